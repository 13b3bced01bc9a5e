/*
 * Mouse moves and scrolling both end in CheckHoverIndex, which stores the row under the mouse in
 * m_indexHover and m_bHover and asks for a repaint. The paint helpers read that state, and derived
 * views call them from drawRow before QTreeView draws the cells. EndsGroup and ToggleGroupAt serve
 * two-level trees, where a row without a parent is a group.
 */
#include "cabinetlibrary/CabinetRowsView.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

CCabinetRowsView::CCabinetRowsView(QWidget* parent)
    : QTreeView(parent)
{
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_MouseTracking);
}

void CCabinetRowsView::CheckHoverIndex(QMouseEvent* event)
{
    QModelIndex index;
    if (event) {
        index = indexAt(event->localPos().toPoint());
    } else {
        QPoint global = QCursor::pos();
        // mapFromGlobal counts from the top of the whole view, header included, while indexAt
        // counts from the viewport below it. With a 25-pixel header, a cursor 60 pixels below the
        // view's top is tested at 35.
        if (header() && header()->isVisible())
            global.ry() -= header()->height();
        index = indexAt(mapFromGlobal(global));
    }
    m_bHover = index.isValid();
    m_indexHover = m_bHover ? QPersistentModelIndex(index) : QPersistentModelIndex();
    viewport()->update();
}

bool CCabinetRowsView::event(QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        CheckHoverIndex(static_cast<QMouseEvent*>(event));
        return true;
    }
    // The index stays and the flag alone falls, which is enough because PaintRowPlate asks for
    // both.
    if (event->type() == QEvent::Leave)
        m_bHover = false;
    return QAbstractItemView::event(event);
}

void CCabinetRowsView::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging over the rows leaves the selection alone.
    CheckHoverIndex(event);
}

void CCabinetRowsView::verticalScrollbarValueChanged(int value)
{
    CheckHoverIndex(nullptr);
    QTreeView::verticalScrollbarValueChanged(value);
}

void CCabinetRowsView::PaintRowPlate(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    QColor brush = selected ? m_colorSelected : m_colorNormal;
    // The column is not compared, so the whole row lights up; the parent tells equal row numbers
    // of two groups apart.
    if (m_indexHover.isValid() && selectionBehavior() == QAbstractItemView::SelectRows &&
        option.showDecorationSelected && option.state != QStyle::State_None && index.row() == m_indexHover.row() &&
        index.parent() == m_indexHover.parent() && m_bHover)
        brush = selected ? m_colorSelected : m_colorHover;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    const QRect& r = option.rect;
    // In a row 30 pixels high at y = 0 the plate covers 1 to 27, which leaves 28 and 29 to
    // PaintSeparator's strip.
    painter->drawRoundedRect(QRect(r.left(), r.top() + 1, r.width(), r.height() - 3), 5, 5);
    painter->restore();
}

void CCabinetRowsView::PaintSeparator(QPainter* painter, const QRect& rowRect)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(SeparatorColor());
    painter->drawRect(QRect(rowRect.left(), rowRect.top() + rowRect.height() - 2, rowRect.width(), 2));
    painter->restore();
}

bool CCabinetRowsView::EndsGroup(const QModelIndex& index) const
{
    if (index.parent().isValid())
        return !index.sibling(index.row() + 1, 0).isValid();
    return !isExpanded(index);
}

void CCabinetRowsView::ToggleGroupAt(const QPoint& pos)
{
    const QModelIndex index = indexAt(pos);
    // Column 0 is left out because QTreeView's own double click toggles the group there, and a
    // second toggle would undo it.
    if (!index.isValid() || index.parent().isValid() || index.column() == 0)
        return;
    const QModelIndex group = index.sibling(index.row(), 0);
    setExpanded(group, !isExpanded(group));
}
