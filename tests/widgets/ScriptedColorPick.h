#pragma once
// Answers the eyedropper of the colour controls in place of the screen
// picker, for as long as it lives: a colour, or none (an invalid colour).
#include "TQCustomControl/ScreenColorPick.h"

#include <functional>

class ScriptedColorPick : public IScreenColorPickProvider {
public:
    ScriptedColorPick() { m_pOld = CScreenColorPick::SetProvider(this); }
    ~ScriptedColorPick() override { CScreenColorPick::SetProvider(m_pOld); }

    QColor PickScreenColor() override
    {
        ++calls;
        return answer ? answer() : QColor();
    }

    // Runs while the eyedropper is open; its result is the picked colour.
    std::function<QColor()> answer;
    int calls = 0;

private:
    IScreenColorPickProvider* m_pOld = nullptr;
};
