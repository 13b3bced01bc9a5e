#pragma once
// The one place through which the colour controls run the eyedropper. By
// default it runs the screen colour picker modally; tests put a scripted
// provider in its place.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QColor>

class TQCUSTOMCONTROL_EXPORT IScreenColorPickProvider {
public:
    virtual ~IScreenColorPickProvider() = default;
    // The colour taken from the screen, or an invalid colour when none was.
    virtual QColor PickScreenColor() = 0;
};

class TQCUSTOMCONTROL_EXPORT CScreenColorPick {
public:
    // Runs the eyedropper until the operator ends it; an invalid colour when
    // it ended without a sample.
    static QColor PickScreenColor();

    // Puts a provider in place of the picker (nullptr restores it); returns
    // the one it replaces. GUI thread only.
    static IScreenColorPickProvider* SetProvider(IScreenColorPickProvider* provider);
};
