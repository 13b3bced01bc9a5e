#include "TQCustomControl/CustomItemDelegate.h"

#include <QPainter>
#include <QPainterPath>

CCustomItemDelegate::CCustomItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void CCustomItemDelegate::SetFirstIndexRound(bool round)
{
    m_nFirstRound = round ? 0 : -1;
}

void CCustomItemDelegate::SetLastIndex(int column)
{
    m_nLast = column;
}

void CCustomItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const QRect cell = option.rect;
    const QRectF bar(cell.x(), cell.y() + 1, cell.width(), cell.height() - 4);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(bar, 5, 5, Qt::AbsoluteSize);
    const int c = index.column();
    const int first = m_nFirstRound;
    const int last = m_nLast;
    const QRectF leftSquare(bar.left(), bar.top(), 10, bar.height());
    const QRectF rightSquare(cell.x() + cell.width() - 9, bar.top(), 10, bar.height());
    if (first != last) {
        if (c == first) {
            path.addRect(rightSquare);
        } else if (c == last) {
            path.addRect(leftSquare);
        } else {
            path.addRect(leftSquare);
            path.addRect(rightSquare);
        }
    }

    QColor fill = NormalColor();
    if (option.state & QStyle::State_Selected) {
        fill = SelectedColor();
    } else if (option.state & QStyle::State_MouseOver) {
        fill = HoverColor();
        emit UpdateBranch(index, true);
    }
    painter->setPen(Qt::NoPen);
    painter->fillPath(path, fill);

    painter->setPen(TextColor());
    painter->setBrush(Qt::NoBrush);
    painter->drawText(QRectF(bar.left() + 12, bar.top(), bar.width() - 12, bar.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QWidget* CCustomItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return new QWidget(parent);
}

void CCustomItemDelegate::setEditorData(QWidget*, const QModelIndex&) const {}

void CCustomItemDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}
