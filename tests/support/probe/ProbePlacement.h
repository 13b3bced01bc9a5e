#pragma once
// The probe's report of where a window lies, for tests that read the same
// window back from the window system:
//   placement <class> | <window id> | <x>,<y> <w>x<h> | <pixel ratio>
//   placement-button <path> | <text> | <x>,<y> <w>x<h> | whole|scrolls|clipped
//   placement-end
// The window's geometry is Qt's (frame left out, device-independent
// pixels), its id the native window's; each visible button of the window
// follows with its rectangle in the window and whether all of it shows
// (no parent or the window itself cuts any of it off), or a part hidden by
// a scroll area that shows whole comes in by scrolling it, or it is cut off.
// Without a window: "placement missing".
class QWidget;

namespace tqprobe {

void ReportPlacement(QWidget* window);

} // namespace tqprobe
