#pragma once
// The look of the two painted headers of the cabinet library dialog: over
// what Qt painted for a section, a dark background and the label in bold
// white, left-aligned and vertically centred after an indent.
#include <QColor>
#include <QString>

class QPainter;
class QRect;

namespace tqcablib {

void PaintHeaderLabel(QPainter* painter, const QRect& rect, const QString& label, int indent, const QColor& back,
                      const QColor& text);

} // namespace tqcablib
