/*
 * Draws the cells of the write-calibration list by column: paint() sends the serial, file and
 * status columns to their own painters and leaves the rest to the base class. The module flag
 * decides which columns those are (file 4 and status 5 for cabinets, 6 and 7 for modules), so it
 * has to agree with the column layout of the model. What is drawn beyond plain text comes from
 * item roles that the view fills in when it builds a row. File and status cells get their
 * background from the style first and their own text on top.
 */
#include "calibration/CaliDataListDelegate.h"

#include "calibration/CaliRowInfo.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

namespace {

constexpr int kCellTextIndent = 12;
constexpr int kCellHeight = 36;
// Both roles have the same number but belong to different columns: the found flag sits on the file
// cell, the tab on the serial cell.
constexpr int kFoundRole = Qt::UserRole + 2;
constexpr int kTabRole = Qt::UserRole + 2;

const char* const kTipsStyle =
    "QPushButton {border: none; background-color: transparent; image:url(:/image/control/writeCaliData/tips.svg);}"
    "\t\t\t\t\t\t\t\t  QPushButton:hover {image:url(:/image/control/writeCaliData/tips.svg);} ";

bool IsCheckable(const QModelIndex& index)
{
    return index.flags().testFlag(Qt::ItemIsUserCheckable);
}

} // namespace

CCaliDataListDelegate::CCaliDataListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize CCaliDataListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kCellHeight);
}

// Expects the already shifted cell, as PaintSerial passes it. With a left edge at 22 and a text of
// 100 pixels the icon spans x 162 to 175; both corners belong to a QRect, so it is 14 by 14
// pixels.
QRect CCaliDataListDelegate::TipsRect(const QStyleOptionViewItem& option, const QModelIndex& index, int textWidth)
{
    if (index.column() != 0 || index.data(kTabRole).toInt() != kLowLayerTab ||
        index.data(tqcali::kStatusRole).toBool())
        return QRect();
    const QRect& cell = option.rect;
    return QRect(QPoint(cell.left() + textWidth + 40, cell.top() + 10), QPoint(cell.left() + textWidth + 53, cell.top() + 23));
}

void CCaliDataListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if (index.column() == 0)
        PaintSerial(painter, option, index);
    else if (index.column() == FileColumn())
        PaintFile(painter, option, index);
    else if (index.column() == StatusColumn())
        PaintStatus(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
}

void CCaliDataListDelegate::PaintSerial(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QStyleOptionViewItem shifted(option);
    if (!IsCheckable(index))
        shifted.rect.setLeft(shifted.rect.left() + kUncheckableIndent);
    QStyledItemDelegate::paint(painter, shifted, index);

    const int textWidth = painter->fontMetrics().horizontalAdvance(index.data(Qt::DisplayRole).toString());
    const QRect tips = TipsRect(shifted, index, textWidth);
    if (tips.isNull())
        return;
    QStyleOptionButton button;
    if (auto* widget = qobject_cast<QWidget*>(parent()))
        button.initFrom(widget);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.text.clear();
    button.rect = tips;
    // The icon image comes from the style sheet, so the styled button itself has to be handed to
    // the style as the widget; it is never shown.
    QPushButton painted;
    painted.setMouseTracking(true);
    painted.setStyleSheet(QString::fromLatin1(kTipsStyle));
    painted.style()->drawControl(QStyle::CE_PushButton, &button, painter, &painted);
}

void CCaliDataListDelegate::PaintCellBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const
{
    // The cell's text is painted by the callers, in their colours.
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    // initStyleOption has just filled in the display text; left there, the style would draw it
    // under the callers' own text.
    plain.text.clear();
    const QWidget* widget = plain.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
}

void CCaliDataListDelegate::PaintFile(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    PaintCellBackground(painter, option, index);
    // Read under the status role, which therefore has to be the same number as the role the view
    // stores the file name under.
    const QString text = index.data(tqcali::kStatusRole).toString();
    const bool found = index.data(kFoundRole).toBool();
    painter->save();
    QFont font = painter->font();
    font.setPixelSize(12);
    painter->setFont(font);
    if (!found)
        painter->setPen(FailedColor());
    const QRect& cell = option.rect;
    painter->drawText(QRect(QPoint(cell.left() + kCellTextIndent, cell.top()), cell.bottomRight()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

void CCaliDataListDelegate::PaintStatus(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    PaintCellBackground(painter, option, index);
    tqcali::PaintStatusText(painter, option.rect, tqcali::RowStatusOf(index.data(tqcali::kStatusRole)));
}
