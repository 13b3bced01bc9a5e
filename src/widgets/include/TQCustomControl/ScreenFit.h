#pragma once
// Keeps a window on the screen it opens on. The program's windows have the
// sizes their layouts were drawn for; where the screen's available area
// (the window manager's panels left out) holds such a window, its size
// stays. On a smaller area, or a scaled one, the window is held to the
// area, so its lists and tables get less room; where even its content's
// least size is more than the area, the content scrolls. Either way the
// window is then placed wholly on the area, its frame and title strip
// included, so every one of its controls can be reached.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace tqdialog {

struct SScreenFit {
    QRect geometry;       // the window's place and size, its frame left out
    bool scroll = false;  // its content needs more room than that and scrolls
};

// The place of a window now at `geometry` (frame left out), whose frame
// adds `frame` around it and whose content needs at least `least`, inside
// `area`. A window that is held smaller keeps its centre where it can.
TQCUSTOMCONTROL_EXPORT SScreenFit FitIntoArea(const QRect& area, const QRect& geometry, const QSize& least,
                                              const QMargins& frame);

// The area windows are kept in, from a screen's available geometry and its
// pixel ratio: with a fractional ratio a window's edges round to the
// nearest screen pixel, so a pixel is left free on each side.
TQCUSTOMCONTROL_EXPORT QRect WindowArea(const QRect& available, double pixelRatio);
// The same for the screen the window is on (under its centre, else its
// parent's, else its own, else the primary one); empty without any.
TQCUSTOMCONTROL_EXPORT QRect WindowArea(const QWidget* window);

// Holds the top-level window to `area` and places it wholly on it as
// FitIntoArea says: a fixed size becomes the held size, a minimum size is
// lowered to it where it is larger. Content that must scroll is moved into
// a scroll area below a strip of `topStrip` pixels at the window's top that
// lies outside its layout (the dialog frame's title strip). Returns whether
// the window changed.
TQCUSTOMCONTROL_EXPORT bool KeepInArea(QWidget* window, const QRect& area, int topStrip = 0);
// The same on the window's screen (WindowArea).
TQCUSTOMCONTROL_EXPORT bool KeepOnScreen(QWidget* window, int topStrip = 0);

} // namespace tqdialog
