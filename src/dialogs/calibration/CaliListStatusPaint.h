#pragma once
// The status cell both calibration lists paint the same way: the row's
// status text 12 pixels in, green when the row succeeded, red when it
// failed; a row not run yet keeps the cell's pen and a fixed text width.
#include <QColor>
#include <QRect>

class QPainter;
struct SRowStatusInfo;

namespace tqcali {

inline QColor StatusSucceededColor() { return QColor(67, 194, 65); }
inline QColor StatusFailedColor() { return QColor(194, 65, 65); }

// Paints the status text over the cell (its background is the caller's)
// in a 12-pixel font; the painter is left as it was.
void PaintStatusText(QPainter* painter, const QRect& cell, const SRowStatusInfo& status);

} // namespace tqcali
