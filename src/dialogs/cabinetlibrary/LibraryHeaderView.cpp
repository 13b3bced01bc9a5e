/*
 * Sections are painted over Qt's own drawing from a cached list of translated labels. The
 * constructor fills m_listLabels, changeEvent fills it again after a language change, and
 * paintSection reads it by logical index, then draws the divider lines except after the last
 * section.
 */
#include "cabinetlibrary/LibraryHeaderView.h"

#include "cabinetlibrary/HeaderPainting.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int kLastSection = 6;
}

CLibraryHeaderView::CLibraryHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionResizeMode(QHeaderView::Interactive);
    setHighlightSections(false);
    setStretchLastSection(true);
    setSortIndicator(0, Qt::AscendingOrder);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMinimumSectionSize(80);
    m_listLabels = Labels();
}

QStringList CLibraryHeaderView::Labels()
{
    return {tr("Type"),     tr("Firmware"),   tr("Status"),
            tr("Revision"), tr("Source pack"), tr("Resolution"),
            tr("Maximum frame rate")};
}

void CLibraryHeaderView::changeEvent(QEvent* event)
{
    // Only the labels follow a change; nothing else of the header does.
    if (event->type() == QEvent::LanguageChange) {
        m_listLabels = Labels();
        viewport()->update();
    }
}

void CLibraryHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The style may change the painter's state, so it is restored before the label is painted.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();

    const int indent = logicalIndex == 0 ? 10 : 5;
    tqcablib::PaintHeaderLabel(painter, rect, m_listLabels.value(logicalIndex), indent, m_colorBack, m_colorText);

    if (logicalIndex == kLastSection)
        return;
    // For a section whose right edge is 199, the lines stand at x = 197 and 198, and both stop 5
    // pixels short of the top and bottom.
    const int top = rect.top() + 5;
    const int bottom = rect.bottom() - 5;
    const struct {
        int x;
        QColor colour;
    } lines[] = {{rect.right() - 2, QColor(84, 100, 110)}, {rect.right() - 1, QColor(0, 0, 0)}};
    for (const auto& line : lines) {
        painter->setPen(QPen(line.colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawLine(line.x, top, line.x, bottom);
    }
}
