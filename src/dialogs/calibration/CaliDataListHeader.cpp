/*
 * Paints the list's header sections and turns clicks on two hot areas into signals: the select-all
 * box in the first section and the locate icon in the status section. The areas are recorded by
 * paintSection, so neither reacts before it was painted. SetCheckState picks the box icon from the
 * state and the hidden and enabled flags, which must therefore be set before it. A click on the
 * box changes the state first and signals afterwards, so the receiver can still correct it.
 */
#include "calibration/CaliDataListHeader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QToolTip>

namespace {

const char* const kLocateIconPath = ":/image/control/writeCaliData/location.svg";
// In the order of EnCheckIcon, whose values index the list built from these paths; the constructor
// appends an empty icon for enIconNothing.
const char* const kCheckIconPaths[] = {
    ":/image/control/checkBox/down.svg",
    ":/image/control/checkBox/indeterminate.svg",
    ":/image/control/checkBox/normal.svg",
};

constexpr int kTitleIndent = 12;
constexpr int kBoxTitleShiftWithIcon = 13;
constexpr int kBoxTitleShiftWithoutIcon = 33;
constexpr int kHeaderIconSize = 16;
constexpr int kLocateGap = 3;
constexpr int kLocateTop = 11;
constexpr int kLineInset = 6;

QColor SectionBackground() { return QColor(0x30, 0x32, 0x36); }
QColor TitleColour() { return QColor(0xE3, 0xE5, 0xE8); }
QColor LineLight() { return QColor(0x51, 0x57, 0x5F); }
QColor LineDark() { return QColor(0x00, 0x00, 0x00); }

} // namespace

CCaliDataListHeader::CCaliDataListHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_strLocateIcon(QString::fromLatin1(kLocateIconPath))
{
    setHighlightSections(false);
    setStretchLastSection(true);
    setMouseTracking(true);
    setSectionResizeMode(QHeaderView::Interactive);
    for (const char* path : kCheckIconPaths)
        m_listCheckIcon << QIcon(QString::fromLatin1(path));
    m_listCheckIcon << QIcon();
    SetModuleMode(false);
}

// The number and order of titles must match the model's columns: six for cabinets, eight for
// modules, with the status last at index 5 or 7 as StatusSection() tells. Titles already on screen
// stay until the next repaint.
void CCaliDataListHeader::SetModuleMode(bool moduleMode)
{
    m_bModule = moduleMode;
    m_listTitle = QStringList{moduleMode ? tr("Module S/N") : tr("Cabinet S/N"), tr("Port"), tr("String pos")};
    if (moduleMode)
        m_listTitle << tr("Row") << tr("Column");
    m_listTitle << tr("Type") << tr("Calibration File") << tr("Status");
}

void CCaliDataListHeader::ShowIcon(int icon)
{
    m_nCheckIcon = icon;
    m_iconCheck = m_listCheckIcon.value(icon);
}

// Changing the hidden or enabled flag later does not change the icon; this has to be called again
// for that.
void CCaliDataListHeader::SetCheckState(int state, bool)
{
    m_nCheckState = state;
    if (m_bCheckBoxHidden)
        ShowIcon(enIconNothing);
    else if (state == 2)
        ShowIcon(enIconChecked);
    else if (state == 1)
        ShowIcon(enIconPartly);
    else
        // Unticked, the box is drawn empty whenever a row can be ticked, as
        // the read list draws it, not only under the pointer.
        ShowIcon(BoxReacts() ? enIconEmptyBox : enIconNothing);
    viewport()->update();
}

QString CCaliDataListHeader::LocateToolTip() const
{
    return m_bModule ? tr("Click to locate the module where the calibration data write failed")
                     : tr("Click to locate the cabinet where the calibration data write failed");
}

void CCaliDataListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    // The base class may leave the painter altered, hence the save and restore around it; what it
    // drew is covered by the fill below.
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->fillRect(rect, SectionBackground());

    QFont font(QStringLiteral("normal"));
    font.setPixelSize(12);
    font.setWeight(75);
    painter->setFont(font);
    painter->setPen(TitleColour());
    painter->setBrush(Qt::NoBrush);

    const QString title = m_listTitle.value(logicalIndex);
    if (logicalIndex == 0) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.text = title;
        option.icon = m_iconCheck;
        option.iconSize = QSize(kHeaderIconSize, kHeaderIconSize);
        option.rect = rect;
        // Without an icon the title moves 20 pixels further right (33 instead of 13), which makes
        // up for the 16-pixel icon and the gap after it, so the title keeps its place when the box
        // comes and goes.
        option.rect.setLeft(rect.left() + (m_iconCheck.isNull() ? kBoxTitleShiftWithoutIcon : kBoxTitleShiftWithIcon));
        option.palette.setColor(QPalette::ButtonText, TitleColour());
        option.palette.setColor(QPalette::WindowText, TitleColour());
        style()->drawControl(QStyle::CE_CheckBoxLabel, &option, painter, this);
        // Recorded at the first paint and kept from then on; 22 by 22 pixels, a little larger than
        // the icon.
        if (m_rectCheckBox.isNull())
            m_rectCheckBox = QRect(QPoint(rect.left() + 10, rect.top() + 6), QPoint(rect.left() + 31, rect.top() + 27));
    } else {
        const QRect area(QPoint(rect.left() + kTitleIndent, rect.top()), QPoint(rect.right() + 1, rect.bottom()));
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, title);
        if (m_bShowLocate && logicalIndex == StatusSection()) {
            const QRect bound = painter->boundingRect(area, Qt::AlignLeft | Qt::AlignVCenter, title);
            const int x = bound.right() + kLocateGap;
            QSvgRenderer(m_strLocateIcon).render(painter, QRectF(x, kLocateTop, kHeaderIconSize, kHeaderIconSize));
            // The corners are inclusive, so this covers exactly the 16 by 16 pixels of the icon.
            m_rectLocate = QRect(QPoint(x, kLocateTop), QPoint(x + 15, kLocateTop + 15));
        }
    }
    if (logicalIndex != StatusSection()) {
        painter->setPen(LineLight());
        painter->drawLine(rect.right() - 1, rect.top() + kLineInset, rect.right() - 1, rect.bottom() - kLineInset);
        painter->setPen(LineDark());
        painter->drawLine(rect.right(), rect.top() + kLineInset, rect.right(), rect.bottom() - kLineInset);
    }
    painter->restore();
}

void CCaliDataListHeader::mousePressEvent(QMouseEvent* event)
{
    QHeaderView::mousePressEvent(event);
    const QPoint pos = event->pos();
    if (m_rectCheckBox.contains(pos)) {
        if (!BoxReacts())
            return;
        // Partly checked counts as not checked here: a click in state 1 selects all, and only a
        // click in state 2 clears.
        if (m_nCheckState == 2) {
            SetCheckState(0, true);
            emit SignalSelectAll(false);
        } else {
            SetCheckState(2, false);
            emit SignalSelectAll(true);
        }
    } else if (m_bShowLocate && m_rectLocate.contains(pos)) {
        emit FindStatusFail();
    }
}

void CCaliDataListHeader::mouseMoveEvent(QMouseEvent* event)
{
    QHeaderView::mouseMoveEvent(event);
    const QPoint pos = event->pos();
    // The rectangle of an earlier paint outlives the icon, so the flag is tested with it.
    if (m_bShowLocate && m_rectLocate.contains(pos))
        QToolTip::showText(event->globalPos(), LocateToolTip(), this);
}
