/*
 * Draws the error and progress columns on top of the standard cell painting. The paint method
 * picks the column by index, and the helpers read what they show from the cell's sort key, extra
 * value and silent flag. Text and bar share one set of pixel constants with ProgressWidth, so the
 * measured column width matches what is painted.
 */
#include "view/ReceiverListDelegate.h"

#include "view/ReceiverRows.h"

#include "TQCustomControl/TextFit.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kIndent = 12;
constexpr int kTextWidth = 140;
constexpr int kBarWidth = 140;
constexpr int kBarHeight = 6;
constexpr int kBarRadius = 2;
constexpr int kTextGap = 7;

const QColor kTextColour(0xBA, 0xBE, 0xC4);
const QColor kTrackColour(0x2F, 0x32, 0x37);
const QColor kRunningColour(0xA9, 0xB3, 0xBC);
const QColor kFailedColour(0xC2, 0x41, 0x41);
const QColor kSucceededColour(0x43, 0xC2, 0x41);
const QColor kOverLimitColour(0xD7, 0x45, 0x3D);

} // namespace

CReceiverListDelegate::CReceiverListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

CReceiverListDelegate::SErrorTexts CReceiverListDelegate::ErrorTexts(const QVariant& sortKey)
{
    bool ok = false;
    // Both counters travel in the one 64-bit sort key, so the text shown and the sort order come
    // from the same value. A key that is no number counts as 0 / 0.
    const quint64 key = sortKey.toULongLong(&ok);
    const uint32_t errors = ok ? rcvlist::ErrorsOfKey(key) : 0;
    const uint32_t total = ok ? rcvlist::TotalOfKey(key) : 0;
    return SErrorTexts{QString::number(errors), QString::number(total), rcvlist::ErrorsOverLimit(errors, total)};
}

QColor CReceiverListDelegate::ProgressColour(int state)
{
    // States 0 and 1 do not get this far when painting, as they show text alone. A state not
    // listed gives an invalid colour, which leaves the bar's track empty.
    switch (state) {
    case 2:
        return kRunningColour;
    case 3:
        return kFailedColour;
    case 4:
        return kSucceededColour;
    default:
        return QColor();
    }
}

int CReceiverListDelegate::ProgressWidth(const QFont& font, const QStringList& texts)
{
    QFont cellFont = font;
    // The same pixel size as in PaintProgress; a different one would make the measured width
    // wrong.
    cellFont.setPixelSize(12);
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, tqlook::TextWidth(cellFont, text));
    // The text runs from the gap after the bar to the cell's last pixel.
    return kIndent + kBarWidth + kTextGap + widest + 1;
}

void CReceiverListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // The base class goes first, because its background and selection would otherwise cover the
    // bar and the counts.
    QStyledItemDelegate::paint(painter, option, index);
    // The port column shifts the later columns by one, so the flag has to agree with the columns
    // the model really has.
    const int errorColumn = m_bShowPort ? 5 : 4;
    const int progressColumn = m_bShowPort ? 6 : 5;
    if (index.column() == progressColumn)
        PaintProgress(painter, option.rect, index);
    else if (index.column() == errorColumn)
        PaintErrors(painter, option.rect, index);
}

// Text-only states return early; the others get a track, a coloured fill and the text to the right
// of the bar.
void CReceiverListDelegate::PaintProgress(QPainter* painter, const QRect& r, const QModelIndex& index) const
{
    const QVariant value = index.data(rcvlist::kExtraRole);
    SRowProgressInfo info;
    if (value.canConvert<SRowProgressInfo>())
        info = value.value<SRowProgressInfo>();

    painter->save();
    QFont font = painter->font();
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(kTextColour);
    if (info.nState == 0 || info.nState == 1) {
        painter->drawText(QRect(r.left() + kIndent, r.top(), kTextWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          info.strText);
        painter->restore();
        return;
    }
    const int w = r.width();
    // A cell 100 pixels wide gets a bar of 88. Below the indent the result is negative, and the
    // track and fill are then skipped.
    const int barWidth = w >= kBarWidth + kIndent + 1 ? kBarWidth : w - kIndent;
    // QRect's bottom is top plus height minus one: in a row 36 high the offset is (35 - 5) / 2 =
    // 15, leaving 15 pixels above and below the bar.
    const int y = r.top() + (r.bottom() - r.top() - 5) / 2;
    // Progress is held to 0 to 100 and scaled to the full bar, then cut at the cell's edge: 50
    // gives 70 pixels, but 48 in a cell 60 wide.
    const int fill = std::min(w - kIndent, std::clamp(info.nValue, 0, 100) * kBarWidth / 100);
    // The inner save keeps the text pen, which is needed again after the bar is drawn without an
    // outline.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(kTrackColour);
    if (barWidth > 0)
        painter->drawRoundedRect(QRect(r.left() + kIndent, y, barWidth, kBarHeight), kBarRadius, kBarRadius);
    const QColor colour = ProgressColour(info.nState);
    if (colour.isValid() && fill > 0) {
        painter->setBrush(colour);
        painter->drawRoundedRect(QRect(r.left() + kIndent, y, fill, kBarHeight), kBarRadius, kBarRadius);
    }
    painter->restore();
    const int textLeft = r.left() + kIndent + barWidth + kTextGap;
    // In a cell too narrow for anything beside the bar the text is left out.
    if (textLeft < r.right()) {
        painter->drawText(QRect(QPoint(textLeft, r.top()), QPoint(r.right(), r.bottom())),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, info.strText);
    }
    painter->restore();
}

void CReceiverListDelegate::PaintErrors(QPainter* painter, const QRect& r, const QModelIndex& index) const
{
    // A place that did not answer has no counters to show.
    if (index.data(rcvlist::kSilentRole).toBool())
        return;
    const SErrorTexts texts = ErrorTexts(index.data(rcvlist::kSortRole));
    painter->save();
    QFont font = painter->font();
    font.setPixelSize(12);
    painter->setFont(font);
    // The limit colours the whole text, total included.
    painter->setPen(texts.overLimit ? kOverLimitColour : kTextColour);
    painter->drawText(QRect(r.left() + kIndent, r.top(), kTextWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      texts.errors + QStringLiteral(" / ") + texts.total);
    painter->restore();
}
