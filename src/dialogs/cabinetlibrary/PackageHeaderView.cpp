/*
 * Five image buttons live inside the last header section without being widgets. paintSection draws
 * them and records their rectangles in m_mapBtnRects, and the mouse handlers test positions
 * against those rectangles. The hover id, the pressed id and the disabled map are the shared
 * state; whoever changes them calls RefreshImages, which picks the pictures and repaints. A press
 * leaves as ActionSignal, and the list's current row comes back through UpdateImageState.
 */
#include "cabinetlibrary/PackageHeaderView.h"

#include "cabinetlibrary/HeaderPainting.h"

#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

namespace {

constexpr int kLastSection = 6;
// The position in this array is the button id, so the order must stay that of EButton: id 3,
// enMoveDown, takes its pictures from "down".
const char* const kButtonFolders[] = {"add", "delete", "export", "down", "up"};

// Image(0, "normal") gives ":/image/control/cabinet/add/normal.svg". The id is not checked here;
// ImagesOf does that first.
QString Image(int id, const char* state)
{
    return QStringLiteral(":/image/control/cabinet/%1/%2.svg").arg(QLatin1String(kButtonFolders[id]),
                                                                    QLatin1String(state));
}

} // namespace

CPackageHeaderView::CPackageHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    m_listTips = QStringList{tr("Add"), tr("Delete"), tr(" Export"), tr("Move down"), tr("Move up")};
    m_listLabels = QStringList{tr("Pack name"), tr("Firmware"),      tr("Issue"),  tr("Status"),
                               tr("Source"),    tr("Creation date"), tr("Comment")};
    for (int id = 0; id < kButtons; ++id) {
        const QStringList images = ImagesOf(id);
        m_listImgNormal << images.at(0);
        m_listImgPressed << images.at(1);
        m_listImgDisabled << images.at(2);
        m_listImgHover << images.at(3);
    }
    // This also gives the list its five entries, which RefreshImages later overwrites by index.
    m_listImgCurrent = m_listImgNormal;
    setObjectName(QStringLiteral("CabinetView"));
    setHighlightSections(false);
    setStretchLastSection(true);
    setSortIndicator(0, Qt::AscendingOrder);
    setAttribute(Qt::WA_MouseTracking);
}

QStringList CPackageHeaderView::ImagesOf(int id)
{
    if (id < 0 || id >= kButtons)
        return {};
    return {Image(id, "normal"), Image(id, "down"), Image(id, "disable"), Image(id, "hover")};
}

bool CPackageHeaderView::Disabled(int id)
{
    // A button never marked counts as enabled from now on.
    return m_mapDisabled[id];
}

// The order of the tests is the priority: disabled, pressed, hover, normal. A button that becomes
// disabled during its own action therefore shows the disabled picture, although it is still the
// pressed one.
void CPackageHeaderView::RefreshImages()
{
    for (int i = 0; i < kButtons; ++i) {
        if (Disabled(i))
            m_listImgCurrent[i] = m_listImgDisabled.at(i);
        else if (i == m_nPressedBtn)
            m_listImgCurrent[i] = m_listImgPressed.at(i);
        else if (i == m_nHoverBtn)
            m_listImgCurrent[i] = m_listImgHover.at(i);
        else
            m_listImgCurrent[i] = m_listImgNormal.at(i);
    }
    viewport()->update();
}

void CPackageHeaderView::setModel(QAbstractItemModel* model)
{
    QHeaderView::setModel(model);
    if (!model)
        return;
    for (int i = 0; i < m_listLabels.size(); ++i)
        model->setHeaderData(i, Qt::Horizontal, QVariant(), Qt::UserRole);
}

void CPackageHeaderView::UpdateImageState(QModelIndex index)
{
    // Add is not in this list, so no current row ever disables it.
    const int rowButtons[] = {enExport, enDelete, enMoveDown, enMoveUp};
    if (index != QModelIndex()) {
        for (int id : rowButtons)
            m_mapDisabled[id] = false;
        // Both edge tests run, so in a list of one row move up and move down are off together
        // while export and delete stay on.
        if (index.row() == 0)
            m_mapDisabled[enMoveUp] = true;
        if (!index.sibling(index.row() + 1, index.column()).isValid())
            m_mapDisabled[enMoveDown] = true;
    } else {
        for (int id : rowButtons)
            m_mapDisabled[id] = true;
    }
    RefreshImages();
}

bool CPackageHeaderView::event(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        // No move event comes from outside the header, so the hover picture has to be dropped
        // here.
        m_nHoverBtn = -1;
        RefreshImages();
    }
    return QHeaderView::event(event);
}

void CPackageHeaderView::mousePressEvent(QMouseEvent* event)
{
    m_nPressedBtn = -1;
    const QPoint pos = event->localPos().toPoint();
    int pressed = -1;
    for (int i = 0; i < kButtons && pressed < 0; ++i) {
        // Before the first painting the rectangle is null and contains no point, so a press hits
        // no button.
        if (m_mapBtnRects.value(i).contains(pos) && !Disabled(i))
            pressed = i;
    }
    if (pressed < 0) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    // The action runs inside the signal, its questions included, and the
    // button shows its pressed picture meanwhile.
    m_nPressedBtn = pressed;
    RefreshImages();
    // The pressed picture lasts because a directly connected slot finishes before emit returns; a
    // queued one would run after the reset below.
    emit ActionSignal(pressed);
    m_nPressedBtn = -1;
    RefreshImages();
    QHeaderView::mousePressEvent(event);
}

void CPackageHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->localPos().toPoint();
    int hovered = -1;
    for (int i = 0; i < kButtons && hovered < 0; ++i) {
        // Disabled buttons count as hovered too, so their tips appear, while RefreshImages keeps
        // their disabled picture.
        if (m_mapBtnRects.value(i).contains(pos))
            hovered = i;
    }
    m_nHoverBtn = hovered;
    // An empty text hides the tip that is showing.
    QToolTip::showText(QCursor::pos(), hovered >= 0 ? m_listTips.at(hovered) : QString());
    RefreshImages();
    QHeaderView::mouseMoveEvent(event);
}

void CPackageHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();

    tqcablib::PaintHeaderLabel(painter, rect, m_listLabels.value(logicalIndex), 15, m_colorBack, m_colorText);
    if (logicalIndex != kLastSection)
        return;
    const int h = rect.bottom() - rect.top();
    for (int i = 0; i < kButtons; ++i) {
        // With the section's right edge at 899, the first button starts at 759 and the fifth
        // covers 863 to 888, which leaves 11 pixels free on the right.
        const int left = rect.right() - kButtonsOffset + kButtonWidth * i;
        const QRect button(QPoint(left, 0), QPoint(left + kButtonWidth - 1, h));
        // The mouse handlers rely on this, so a resized section takes its new button positions
        // from the next painting.
        m_mapBtnRects[i] = button;
        // Drawn as an enabled flat button: the pictures themselves show the
        // state (a disabled option would grey them over and draw a frame).
        QStyleOptionButton option;
        option.state = QStyle::State_Enabled;
        option.features = QStyleOptionButton::Flat;
        option.rect = button;
        option.icon = QIcon(m_listImgCurrent.value(i));
        option.iconSize = QSize(kButtonWidth, kButtonWidth);
        style()->drawControl(QStyle::CE_PushButton, &option, painter, this);
    }
}
