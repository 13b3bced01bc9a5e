/*
 * Picks a screen colour through the registered provider or, without one, through a modal picker
 * window run and deleted here.
 */
#include "TQCustomControl/ScreenColorPick.h"

#include "color/ColorPickerWidget.h"

namespace {
IScreenColorPickProvider* g_pProvider = nullptr;
} // namespace

QColor CScreenColorPick::PickScreenColor()
{
    if (g_pProvider)
        return g_pProvider->PickScreenColor();
    auto* picker = new CColorPickerWidget(nullptr);
    picker->exec();
    const QColor color = picker->GetColor();
    delete picker;
    return color;
}

// Returns the previous provider so the caller can restore it; null selects the picker window.
IScreenColorPickProvider* CScreenColorPick::SetProvider(IScreenColorPickProvider* provider)
{
    IScreenColorPickProvider* old = g_pProvider;
    g_pProvider = provider;
    return old;
}
