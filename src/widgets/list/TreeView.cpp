#include "TQCustomControl/TreeView.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

CTreeView::CTreeView(QWidget* parent)
    : QTreeView(parent)
{
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAttribute(Qt::WA_MouseTracking);
    setRootIsDecorated(false);
    header()->setVisible(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void CTreeView::ScrollColumnIntoView(int column)
{
    QHeaderView* columns = header();
    if (column < 0 || column >= columns->count() || columns->isSectionHidden(column))
        return;
    // The scroll range follows the columns' widths only once laid out.
    executeDelayedItemsLayout();
    updateGeometries();
    QScrollBar* bar = horizontalScrollBar();
    if (horizontalScrollMode() == QAbstractItemView::ScrollPerItem) {
        const int visual = columns->visualIndex(column);
        if (visual < bar->value() || columns->sectionViewportPosition(column) + columns->sectionSize(column) >
                                         viewport()->width())
            bar->setValue(visual);
        return;
    }
    const int left = columns->sectionPosition(column);
    const int right = left + columns->sectionSize(column);
    const int room = viewport()->width();
    int value = bar->value();
    if (right - value > room)
        value = right - room;
    if (left < value || right - left > room)
        value = left;
    bar->setValue(value);
}

void CTreeView::CheckHoverIndex(QMouseEvent* event)
{
    QModelIndex index;
    if (event) {
        index = indexAt(event->localPos().toPoint());
    } else {
        QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
        if (!isHeaderHidden())
            pos.ry() -= header()->height();
        index = indexAt(pos);
    }
    if (index.isValid()) {
        m_bHover = true;
        m_indexHover = index;
    } else {
        m_bHover = false;
        m_indexHover = QPersistentModelIndex();
    }
    viewport()->update();
}

QModelIndex CTreeView::GetLastValidIndex() const
{
    QModelIndex last;
    const int limit = height() - 1;
    for (int y = 0; y <= limit; y += m_nRowHeight) {
        const QModelIndex index = indexAt(QPoint(10, y));
        if (!index.isValid())
            break;
        last = index;
        if (m_nRowHeight <= 0)
            break;
    }
    return last;
}

void CTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);

    const bool hovered = selectionBehavior() == QAbstractItemView::SelectRows
                         && option.showDecorationSelected && option.state != QStyle::State_None
                         && m_bHover && m_indexHover.isValid() && index.row() == m_indexHover.row()
                         && index.parent() == m_indexHover.parent();
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    QColor colour;
    if (hovered)
        colour = selected ? SelectedColor() : HoverColor();
    else if (selected)
        colour = SelectedColor();
    else
        colour = (index.row() % 2 == 1) ? OddColor() : EvenColor();
    painter->setBrush(colour);
    painter->drawRoundedRect(option.rect, 4.0, 4.0, Qt::AbsoluteSize);
    painter->restore();
    QTreeView::drawRow(painter, option, index);
}

void CTreeView::paintEvent(QPaintEvent* event)
{
    if (!indexAt(QPoint(width() - 11, height() - 11)).isValid()) {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        const QModelIndex lastIndex = GetLastValidIndex();
        const int c = lastIndex.isValid() ? lastIndex.row() : -1;
        int left = 0;
        int top = 0;
        int right = width();
        QAbstractItemModel* m = model();
        if (m && lastIndex.isValid()) {
            const QModelIndex first = m->index(c, 0, lastIndex.parent());
            const QModelIndex lastColumn = m->index(c, m->columnCount(lastIndex.parent()) - 1, lastIndex.parent());
            if (first.isValid() && lastColumn.isValid()) {
                const QRect a = visualRect(first);
                const QRect b = visualRect(lastColumn);
                left = a.left();
                top = a.bottom() + 1;
                right = b.right() + 1;
            }
        }
        for (int k = 0; top + k * m_nRowHeight <= height() && m_nRowHeight > 0; ++k) {
            const int row = c + 1 + k;
            painter.setBrush(row % 2 == 1 ? OddColor() : EvenColor());
            painter.drawRoundedRect(QRect(left, top + k * m_nRowHeight, right - left, m_nRowHeight),
                                    4.0, 4.0, Qt::AbsoluteSize);
        }
        painter.end();
    }
    QTreeView::paintEvent(event);
}

void CTreeView::mouseMoveEvent(QMouseEvent* event)
{
    // Not passed on: a drag over the rows does not extend the selection.
    CheckHoverIndex(event);
}

bool CTreeView::event(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        m_bHover = false;
    return QAbstractItemView::event(event);
}

void CTreeView::verticalScrollbarValueChanged(int value)
{
    CheckHoverIndex(nullptr);
    QTreeView::verticalScrollbarValueChanged(value);
}

void CTreeView::horizontalScrollbarValueChanged(int value)
{
    QAbstractItemView::horizontalScrollbarValueChanged(value);
}
