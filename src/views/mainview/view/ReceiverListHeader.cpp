/*
 * Paints the title row of the card list and turns mouse presses into either a reset or a new sort
 * choice. paintSection records where the reset icon landed, and the mouse handlers test against
 * that rectangle, so the icon reacts only once the error column has been painted. A press on it
 * clears the counters at once and leaves detection to a worker, which reaches the header through
 * the shared task link. The sort column and direction are plain members that a press changes and
 * the owner reads back.
 */
#include "view/ReceiverListHeader.h"

#include "view/ResetTaskLink.h"

#include "TQCustomControl/TextFit.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QSvgRenderer>
#include <QToolTip>

#include <algorithm>
#include <atomic>

namespace {

// One reset detection at a time, for the whole program.
std::atomic_flag s_bDetecting = ATOMIC_FLAG_INIT;

const char* const kResetNormal = ":/image/control/reset/normal.svg";
const char* const kResetDown = ":/image/control/reset/down.svg";
const char* const kSortAscending = ":/image/treeView/headerSort/up2down.png";
const char* const kSortDescending = ":/image/treeView/headerSort/down2up.png";

constexpr int kHeaderHeight = 36;
constexpr int kTitleIndent = 12;
// Equals the icon with its gap on both sides: 3 + 24 + 3 = 30. The title is clipped by this much,
// so it has to follow those two values.
constexpr int kIconRoom = 30;
constexpr int kIconGap = 3;
// Centres the icon in the header's own height: 6 + 24 + 6 = 36.
constexpr int kIconTop = 6;
constexpr int kIconSize = 24;
constexpr int kArrowTop = 3;
constexpr int kArrowWidth = 9;
constexpr int kArrowHeight = 5;
constexpr int kSeparatorInset = 6;
// Room kept between a title and the separator lines at the section's end.
constexpr int kTitleEnd = 4;

const QColor kSectionFill(0x2D, 0x32, 0x37);
const QColor kTitleColour(0xE3, 0xE5, 0xE8);
const QColor kSeparatorLeft(0x51, 0x57, 0x5F);
const QColor kSeparatorRight(0x00, 0x00, 0x00);

} // namespace

CReceiverListHeader::CReceiverListHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_strResetIcon(QString::fromLatin1(kResetNormal))
    , m_pTaskLink(std::make_shared<CResetTaskLink>(this))
{
    setHighlightSections(false);
    setStretchLastSection(true);
    setSortIndicator(0, Qt::AscendingOrder);
    installEventFilter(this);
    setMouseTracking(true);
    setSectionResizeMode(QHeaderView::Interactive);
    setFixedHeight(kHeaderHeight);

    m_pResetNormal = new QSvgRenderer(QString::fromLatin1(kResetNormal), this);
    m_pResetDown = new QSvgRenderer(QString::fromLatin1(kResetDown), this);
    SetShowPort(true);

    // At quit the window goes away after the event loop; a worker finishing
    // later reports to nobody.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The lambda holds its own share of the link, so the link stays valid for the call; the
        // connection itself ends with the header.
        std::shared_ptr<CResetTaskLink> link = m_pTaskLink;
        connect(app, &QCoreApplication::aboutToQuit, this, [link]() { link->Close(); });
    }
}

CReceiverListHeader::~CReceiverListHeader()
{
    // Others may still share the link after this object is gone, so it is closed here rather than
    // left to the release of m_pTaskLink.
    m_pTaskLink->Close();
}

QFont CReceiverListHeader::TitleFont()
{
    QFont font(QStringLiteral("normal"));
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    return font;
}

// With a title 110 pixels wide the sum is 12 + 110 + 3 + 24 + 3 = 152 and the usual 160 stays; at
// 130 pixels it is 172 and wins.
int CReceiverListHeader::ErrorColumnWidth() const
{
    constexpr int kUsualWidth = 160;
    const QFontMetrics metrics(TitleFont(), viewport());
    const int needed = kTitleIndent + metrics.horizontalAdvance(m_lstTitle.value(ErrorColumn())) + kIconGap +
                       kIconSize + kIconGap;
    return std::max(kUsualWidth, needed);
}

int CReceiverListHeader::TitleWidth(int section) const
{
    const QString title = m_lstTitle.value(section);
    if (title.isEmpty())
        return 0;
    // A title 80 pixels wide needs 12 + 80 + 4 = 96.
    return kTitleIndent + tqlook::TextWidth(TitleFont(), title) + kTitleEnd;
}

void CReceiverListHeader::SetShowPort(bool bShowPort)
{
    m_lstTitle.clear();
    m_bShowPort = bShowPort;
    // Offset and titles must change together: without "Port" the error title is entry 4 of the
    // list, and ErrorColumn() gives 5 - 1 = 4.
    m_nColOffset = 1;
    if (bShowPort) {
        m_lstTitle << tr("Port");
        m_nColOffset = 0;
    }
    m_lstTitle << tr("String position") << tr("Type") << tr("S/N") << tr("Firmware") << tr("Error/Total packets")
               << tr("Progress") << tr("Failed module") << tr("Temperature") << tr("Humidity") << tr("Voltage")
               << tr("Author") << tr("Timestamp");
    viewport()->update();
}

void CReceiverListHeader::SetEnabled(bool bEnable)
{
    m_bEnabled = bEnable;
    setEnabled(bEnable);
    viewport()->update();
}

void CReceiverListHeader::SetSortColumn(int column)
{
    // Leaves the direction and m_bSortChosen alone, so a column set by the program does not count
    // as the operator's choice.
    m_nSortColumn = column;
    viewport()->update();
}

void CReceiverListHeader::SetResetIcon(const QString& path)
{
    // Stores the path only; a caller that needs the change on screen repaints the viewport itself.
    m_strResetIcon = path;
}

// An edge belongs to the section on its left. With a section starting at 100, 80 wide, and a grip
// of 4, x = 102 is the edge of the visible section before it and x = 177 is its own edge. Hidden
// sections are passed over, and the left edge of the first visible section belongs to none.
bool CReceiverListHeader::IsOnSectionEdge(int x) const
{
    const int visual = visualIndexAt(x);
    if (visual < 0)
        return false;
    const int logical = logicalIndex(visual);
    const int start = sectionViewportPosition(logical);
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    int edgeOf = -1;
    if (x < start + grip) {
        for (int v = visual - 1; v >= 0; --v) {
            if (!isSectionHidden(logicalIndex(v))) {
                edgeOf = logicalIndex(v);
                break;
            }
        }
    } else if (x > start + sectionSize(logical) - grip) {
        edgeOf = logical;
    }
    // A section whose mode is not Interactive cannot be dragged, so a press near its edge still
    // counts as a sort.
    return edgeOf >= 0 && sectionResizeMode(edgeOf) == QHeaderView::Interactive;
}

void CReceiverListHeader::mousePressEvent(QMouseEvent* e)
{
    if (!m_bEnabled || m_bPressBusy)
        return;
    // A press that arrives while this one is still being handled is dropped by the test above.
    m_bPressBusy = true;
    const QPoint pos = e->localPos().toPoint();
    // A press on the icon is not passed to the base class, so it neither sorts nor resizes.
    if (m_rcReset.contains(pos)) {
        if (IRcvOperationControl* control = g_pRcvOpControl)
            control->ClearCableError();
        CResetTaskLink::Start(m_pTaskLink, &CReceiverListHeader::RcvDetectThread);
    } else {
        // A press on a section edge starts a resize, not a sort.
        const bool resizing = cursor().shape() == Qt::SplitHCursor || IsOnSectionEdge(pos.x());
        QHeaderView::mousePressEvent(e);
        if (!resizing) {
            m_ptPress = pos;
            const int section = logicalIndexAt(pos.x());
            // Past the last section the index is -1 and the sort stays as it was.
            if (section >= 0) {
                m_bSortChosen = true;
                // The same column flips its direction, another one starts ascending. From the
                // initial column 0 ascending, a press on 0 gives descending, and a press on 3
                // after that gives 3 ascending.
                if (section == m_nSortColumn) {
                    m_bSortAscending = !m_bSortAscending;
                } else {
                    m_nSortColumn = section;
                    m_bSortAscending = true;
                }
            }
            viewport()->update();
        }
    }
    m_bPressBusy = false;
}

void CReceiverListHeader::mouseMoveEvent(QMouseEvent* e)
{
    QHeaderView::mouseMoveEvent(e);
    if (!m_bEnabled)
        return;
    if (m_rcReset.contains(e->localPos().toPoint())) {
        SetResetIcon(QString::fromLatin1(kResetDown));
        // Tool tip and repaint happen only when the pointer enters the icon, not on each move
        // inside it.
        if (!m_bResetHover) {
            m_bResetHover = true;
            QToolTip::showText(e->screenPos().toPoint(), tr("Reset"), this);
            viewport()->update();
        }
    } else {
        SetResetIcon(QString::fromLatin1(kResetNormal));
        if (m_bResetHover) {
            m_bResetHover = false;
            viewport()->update();
        }
    }
}

void CReceiverListHeader::leaveEvent(QEvent* e)
{
    // No move event follows once the pointer is outside, so the hover state has to be undone here.
    if (m_bResetHover) {
        m_bResetHover = false;
        SetResetIcon(QString::fromLatin1(kResetNormal));
        viewport()->update();
    }
    QWidget::leaveEvent(e);
}

void CReceiverListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();

    painter->save();
    painter->setPen(Qt::NoPen);
    // Covers what the base class has just drawn, its own text and sort indicator included.
    painter->fillRect(rect, kSectionFill);

    // The progress column shows no arrow even when it is the sort column.
    if (logicalIndex == m_nSortColumn && logicalIndex != ProgressColumn() && m_bEnabled) {
        static const QPixmap ascending(QString::fromLatin1(kSortAscending));
        static const QPixmap descending(QString::fromLatin1(kSortDescending));
        // For a section from 100 with width 160 the arrow starts at 100 + 80 - 4 = 176 and spans 9
        // pixels, centred on 180.
        const QRect arrow(rect.left() + rect.width() / 2 - 4, kArrowTop, kArrowWidth, kArrowHeight);
        painter->drawPixmap(arrow, m_bSortAscending ? ascending : descending);
    }

    painter->setFont(TitleFont());
    painter->setPen(kTitleColour);
    painter->setBrush(Qt::NoBrush);
    const bool errorColumn = logicalIndex == ErrorColumn();
    QRect textRect(QPoint(rect.left() + kTitleIndent, rect.top()),
                   QPoint(rect.right() - (errorColumn ? kIconRoom : 0), rect.bottom()));
    const QString title = m_lstTitle.value(logicalIndex);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);

    if (logicalIndex != LastColumn()) {
        painter->setPen(kSeparatorLeft);
        painter->drawLine(rect.right() - 1, rect.top() + kSeparatorInset, rect.right() - 1,
                          rect.bottom() - kSeparatorInset);
        painter->setPen(kSeparatorRight);
        painter->drawLine(rect.right(), rect.top() + kSeparatorInset, rect.right(), rect.bottom() - kSeparatorInset);
    }

    if (errorColumn) {
        // The icon follows the measured title, not the section's end, so it moves with the
        // language and the font.
        const QRect bounds = painter->boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);
        const QRect icon(bounds.right() + kIconGap, kIconTop, kIconSize, kIconSize);
        QSvgRenderer* renderer = m_strResetIcon == QLatin1String(kResetDown) ? m_pResetDown : m_pResetNormal;
        if (renderer->isValid())
            renderer->render(painter, icon);
        // Kept in viewport coordinates, the same ones the mouse handlers compare with.
        m_rcReset = icon;
    }
    painter->restore();
}

int CReceiverListHeader::RunningTaskCount()
{
    return CResetTaskLink::RunningCount();
}

void CReceiverListHeader::WaitForTasks()
{
    CResetTaskLink::WaitForAll();
}

unsigned int CReceiverListHeader::RcvDetectThread(void* lParam)
{
    auto* link = static_cast<CResetTaskLink*>(lParam);
    // test_and_set returns the earlier value: a second worker leaves here without signalling and
    // without clearing a flag that is not its own. The null test comes first so that a missing
    // link does not take the flag.
    if (!link || s_bDetecting.test_and_set())
        return 0;
    IRcvOperationControl* control = g_pRcvOpControl;
    if (control && g_pPreferenceControl && g_pPreferenceControl->GetDefaultNetworkMode()) {
        control->DetectReceiversDirect();
    } else if (control) {
        QList<QUuid> selected;
        if (g_pRuntimeControl)
            g_pRuntimeControl->GetSelectedPrcList(selected);
        // Outside network mode detection needs exactly one selected entry; with none or several it
        // is skipped, yet the signal below still goes out, as the counters were cleared before.
        if (selected.size() == 1) {
            RcvStatusMap cards;
            control->DetectReceivers(selected.front(), &cards, false);
        }
    }
    link->WithHeader([](CReceiverListHeader* header) { emit header->ClearCableError(); });
    // Each path that took the flag reaches this line; an early return added above would block
    // later detections for good.
    s_bDetecting.clear();
    return 0;
}
