/*
 * Paints the header's sections itself and turns clicks on two painted icons into signals.
 * paintSection records where the check box and the locate icon went, and the mouse handlers test
 * the pointer against those rectangles, so neither reacts before it has been painted. The owner
 * sets the state through SetCheckState, SetEmpty and SetHasFailed; SetEmpty belongs before
 * SetCheckState, which picks the icon from both.
 */
#include "calibration/ReadCaliListHeader.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QToolTip>

namespace {

const char* const kLocateIcon = ":/image/control/writeCaliData/location.svg";
// In the order of the first three EnCheckIcon values, which index them; the constructor appends an
// empty icon for enIconNone.
const char* const kCheckIcons[] = {
    ":/image/control/checkBox/down.svg",
    ":/image/control/checkBox/indeterminate.svg",
    ":/image/control/checkBox/normal.svg",
};

constexpr int kLabelIndent = 12;
constexpr int kLabelWithIcon = 13;
// Without an icon the label starts 20 pixels further right, the icon's 16 and 4 more, so it does
// not slide to the edge when the icon goes.
constexpr int kLabelWithoutIcon = 33;
constexpr int kIconSize = 16;
constexpr int kLocateGap = 3;
constexpr int kLocateTop = 11;
constexpr int kSeparatorInset = 6;

const QColor kSectionFill(48, 50, 54);
const QColor kLabelColour(227, 229, 232);
const QColor kSeparatorLeft(81, 87, 95);
const QColor kSeparatorRight(0, 0, 0);

} // namespace

CReadCaliListHeader::CReadCaliListHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_strLocateIcon(QString::fromLatin1(kLocateIcon))
{
    setHighlightSections(false);
    setStretchLastSection(true);
    installEventFilter(this);
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    setSectionResizeMode(QHeaderView::Interactive);

    SetModuleMode(false);
    m_listCheckIcons = {QIcon(QString::fromLatin1(kCheckIcons[0])), QIcon(QString::fromLatin1(kCheckIcons[1])),
                        QIcon(QString::fromLatin1(kCheckIcons[2])), QIcon(QString())};
    m_iconCheck = QIcon();
}

void CReadCaliListHeader::SetModuleMode(bool moduleMode)
{
    // The number of labels has to agree with StatusSection: seven labels put the status at 6, five
    // put it at 4.
    m_bModuleMode = moduleMode;
    if (moduleMode) {
        m_listLabels = QStringList{tr("Module S/N"), tr("Port"), tr("String pos"), tr("Row"),
                                   tr("Column"),     tr("Type"), tr("Status")};
    } else {
        m_listLabels = QStringList{tr("Cabinet S/N"), tr("Port"), tr("String pos"), tr("Type"), tr("Status")};
    }
}

void CReadCaliListHeader::SetCheckState(int state, bool)
{
    m_nCheckState = state;
    if (state == 2)
        m_nIconIndex = enIconAll;
    else if (state == 1)
        m_nIconIndex = enIconSome;
    else
        m_nIconIndex = enIconHover;
    // Overrides the icon only: state 2 on an empty list is still stored as 2 but shows no box.
    if (m_bEmpty)
        m_nIconIndex = enIconNone;
    m_iconCheck = m_listCheckIcons.value(m_nIconIndex);
    update();
    viewport()->update();
}

void CReadCaliListHeader::SetEmpty(bool empty)
{
    // Shows at the next SetCheckState, or at a mouse move while no row is checked.
    m_bEmpty = empty;
}

void CReadCaliListHeader::SetHasFailed(bool failed)
{
    m_bHasFailed = failed;
}

int CReadCaliListHeader::CheckIcon() const
{
    return m_nIconIndex;
}

QString CReadCaliListHeader::LocateTip() const
{
    return m_bModuleMode ? tr("Click to locate the module where the calibration data read failed")
                         : tr("Click to locate the cabinet where the calibration data read failed");
}

void CReadCaliListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The base class paints first and the fill below covers it; save and restore keep its painter
    // settings out of the drawing that follows.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->fillRect(rect, kSectionFill);

    QFont font(QStringLiteral("normal"));
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(kLabelColour);
    painter->setBrush(Qt::NoBrush);

    const QString label = m_listLabels.value(logicalIndex);
    if (logicalIndex == 0) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.text = label;
        option.icon = m_iconCheck;
        option.iconSize = QSize(kIconSize, kIconSize);
        option.rect = rect;
        option.rect.setLeft(rect.left() + (m_iconCheck.isNull() ? kLabelWithoutIcon : kLabelWithIcon));
        option.palette.setColor(QPalette::WindowText, kLabelColour);
        option.palette.setColor(QPalette::ButtonText, kLabelColour);
        style()->drawControl(QStyle::CE_CheckBoxLabel, &option, painter, this);
        // Taken at the first paint and then kept. Both corners count, so a section at 0,0 gives x
        // 10 to 31 and y 6 to 27, an area of 22 by 22 pixels, larger than the icon.
        if (!m_rectCheck.isValid())
            m_rectCheck = QRect(QPoint(rect.left() + 10, rect.top() + 6), QPoint(rect.left() + 31, rect.top() + 27));
    } else {
        const QRect text(QPoint(rect.left() + kLabelIndent, rect.top()), rect.bottomRight());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label);
        if (m_bHasFailed && logicalIndex == StatusSection()) {
            // Measured with the font set above, so the icon follows the label's real width in any
            // language. A label ending at x 80 puts the icon at 83, and its hit area runs from 83
            // to 98, the icon's 16 pixels.
            const QRect bound = painter->boundingRect(text, Qt::AlignLeft | Qt::AlignVCenter, label);
            const int x = bound.right() + kLocateGap;
            QSvgRenderer renderer(m_strLocateIcon);
            renderer.render(painter, QRectF(x, kLocateTop, kIconSize, kIconSize));
            m_rectLocate = QRect(QPoint(x, kLocateTop), QPoint(x + 15, kLocateTop + 15));
        }
    }
    // The status section is the last one and gets no separator; the others end in two adjacent
    // lines, a lighter and a black one.
    if (logicalIndex != StatusSection()) {
        painter->setPen(kSeparatorLeft);
        painter->drawLine(rect.right() - 1, rect.top() + kSeparatorInset, rect.right() - 1,
                          rect.bottom() - kSeparatorInset);
        painter->setPen(kSeparatorRight);
        painter->drawLine(rect.right(), rect.top() + kSeparatorInset, rect.right(), rect.bottom() - kSeparatorInset);
    }
    painter->restore();
}

void CReadCaliListHeader::mousePressEvent(QMouseEvent* event)
{
    QHeaderView::mousePressEvent(event);
    const QPoint pos = event->localPos().toPoint();
    if (m_rectCheck.contains(pos)) {
        // Only a full check is undone by a click; with none or some rows checked, it checks them
        // all. The state is set after the signal, so it replaces what a directly connected slot
        // may have set.
        if (m_nCheckState == 2) {
            emit SignalSelectAll(false);
            SetCheckState(0, true);
        } else {
            emit SignalSelectAll(true);
            SetCheckState(2, false);
        }
    } else if (m_bHasFailed && m_rectLocate.contains(pos)) {
        // Depends on m_bHasFailed as well, because m_rectLocate keeps its last place after the
        // icon is no longer painted.
        emit FindStatusFail();
    }
}

void CReadCaliListHeader::mouseMoveEvent(QMouseEvent* event)
{
    QHeaderView::mouseMoveEvent(event);
    const QPoint pos = event->localPos().toPoint();
    // With rows checked, the icon chosen by SetCheckState stands. With none checked, this picks up
    // a SetEmpty that no SetCheckState followed.
    if (m_nCheckState == 0) {
        // The empty box shows whenever the list has rows; repainted only
        // when that changes.
        const int wanted = m_bEmpty ? enIconNone : enIconHover;
        if (wanted != m_nIconIndex) {
            m_nIconIndex = wanted;
            m_iconCheck = m_listCheckIcons.value(wanted);
            viewport()->update();
        }
    }
    if (m_bHasFailed && m_rectLocate.contains(pos))
        QToolTip::showText(event->globalPos(), LocateTip(), this);
}
