/*
 * Hosts a property panel in a narrow tool dialog whose title bar stands in for the panel's own,
 * carrying its title, switch, reset and tool buttons. Actions on the title bar reach the current
 * panel through connections made once, while changes in the panel come back through two
 * connections that are replaced at each bind. On show, the height is fitted to the content and
 * limited by the main window's bottom edge.
 */
#include "TQCustomControl/AttachPropertyDialog.h"

#include "TQCustomControl/BaseProperty.h"
#include "property/NormalTitleBar.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kDialogWidth = 280;
// The frame's title strip, which the title bar covers.
constexpr int kTitleStripHeight = 32;
// A hosted panel gives up the height of its own title bar area.
constexpr int kHostedHeightLoss = 40;
// The dialog ends this far above the main window's last row.
constexpr int kMainBottomGap = 30;
} // namespace

CAttachPropertyDialog::CAttachPropertyDialog(QWidget* parent, CBaseProperty* property)
    : CCustomDialog(parent, QString(), true)
{
    setFixedWidth(kDialogWidth);
    setMinimumHeight(70);
    setWindowFlags(windowFlags() | Qt::Tool);
    SetCanMove(false);
    m_pProperty = nullptr;
    Init();
    // Binding writes to the title bar, so the controls must exist by now. It comes before the
    // layout because SetControlLayout takes in a panel only if one is bound.
    BindProperty(property);
    SetLayout();
}

void CAttachPropertyDialog::SetTitle(QString text)
{
    if (m_pTitleBar != nullptr)
        m_pTitleBar->SetTitle(text);
}

void CAttachPropertyDialog::InitControl()
{
    // A repeated call keeps the first controls, so the connections below are never doubled.
    if (m_pTitleBar != nullptr)
        return;
    m_pScrollArea = new QScrollArea(this);
    m_pTitleBar = new CNormalTitleBar(this);
    m_pContainer = new QWidget(this);
    m_pGripLabel = new QLabel(this);

    m_pContainer->setFixedWidth(kDialogWidth);
    m_pContainer->setMouseTracking(true);

    m_pTitleBar->SetBtnVisible(CNormalTitleBar::enBtn_Close, false);
    m_pTitleBar->SetBtnVisible(CNormalTitleBar::enBtn_Pin, false);
    m_pTitleBar->SetBtnVisible(CNormalTitleBar::enBtn_HideProperty, true);

    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the container and makes it its child.
    m_pScrollArea->setWidget(m_pContainer);
    m_pScrollArea->setMouseTracking(true);

    m_pGripLabel->setStyleSheet("QLabel{background:#4C5057;border-radius:1px; min-height:2px; max-height:2px; "
                                "min-width:56px; max-width:56px;}");
    // Presses on the grip go through to the dialog.
    m_pGripLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Made once: they act on whichever panel is hosted when they fire.
    connect(m_pTitleBar, &CNormalTitleBar::SignalButtonClick, this, [this](int id) {
        if (id == CNormalTitleBar::enBtn_Reset && m_pProperty != nullptr)
            emit m_pProperty->SignalReset();
    });
    connect(m_pTitleBar, &CNormalTitleBar::SignalSwitch, this, [this](bool on) {
        if (m_pProperty != nullptr)
            m_pProperty->SetSwitchOn(on);
    });
}

void CAttachPropertyDialog::SetText()
{
    if (m_pProperty != nullptr)
        SetTitle(m_pProperty->GetTitle());
}

void CAttachPropertyDialog::SetControlLayout(QVBoxLayout* body)
{
    // The title bar is placed by resizeEvent and not by a layout, so the top margin of 32 + 2 = 34
    // keeps the content clear of it.
    if (layout() != nullptr)
        layout()->setContentsMargins(2, kTitleStripHeight + 2, 2, 6);
    body->setContentsMargins(0, 0, 0, 0);

    // A widget can hold only one layout, so the old one goes first; deleting it does not delete
    // the widgets it arranged.
    delete m_pContainer->layout();
    auto* column = new QVBoxLayout(m_pContainer);
    if (m_pProperty != nullptr)
        column->addWidget(m_pProperty);
    // Takes up spare height, so the panel stays at the top.
    column->addStretch();

    if (m_pProperty != nullptr)
        body->addWidget(m_pScrollArea, 1);
    body->addWidget(m_pGripLabel, 0, Qt::AlignHCenter | Qt::AlignBottom);
}

void CAttachPropertyDialog::BindProperty(CBaseProperty* property)
{
    if (property == nullptr)
        return;
    // Cuts the filter and both connections of the former panel, which could otherwise still change
    // the title bar.
    if (m_pProperty != nullptr)
        m_pProperty->removeEventFilter(this);
    disconnect(m_connSwitchOn);
    disconnect(m_connEnable);
    m_pProperty = property;

    const STitleStatus status = property->GetTitleStatus();
    // Only a panel in normal mode decides about its switch and reset button; for other modes both
    // are hidden.
    if (property->GetMode() != CBaseProperty::enMode_Normal) {
        m_pTitleBar->SetSwitchBtnVisible(false);
        m_pTitleBar->SetBtnVisible(CNormalTitleBar::enBtn_Reset, false);
    } else {
        m_pTitleBar->SetSwitchBtnVisible(status.bSwitchVisible);
        m_pTitleBar->SetSwitchLightVisible(status.bSwitchLightVisible);
        m_pTitleBar->SetBtnVisible(CNormalTitleBar::enBtn_Reset, status.bResetVisible);
        m_pTitleBar->SetSwitchEnable(status.bSwitchEnable);
    }

    property->SetBanMouseEvent(true);
    property->SetTitleBarVisible(false);
    // The dialog now owns the panel and destroys it along with itself, unless the panel is given
    // another parent before that.
    property->setParent(this);
    property->installEventFilter(this);
    // Works from the present height: a panel 300 high becomes 260.
    property->setFixedHeight(property->height() - kHostedHeightLoss);
    if (property->layout() != nullptr)
        property->layout()->setContentsMargins(0, 0, 0, 0);

    SetText();

    m_connSwitchOn = connect(property, &CBaseProperty::SignalSwitchOn, this, [this]() {
        // Without the block, a SignalSwitch from the title bar would send the state straight back
        // to the panel. The former block state is put back afterwards, so an outer block survives.
        const bool blocked = m_pTitleBar->blockSignals(true);
        m_pTitleBar->SetSwitchOn(m_pProperty->IsSwitchOn());
        m_pTitleBar->blockSignals(blocked);
    });
    m_connEnable = connect(property, &CBaseProperty::SignalEnable, this, [this](bool enable) {
        const bool blocked = m_pTitleBar->blockSignals(true);
        m_pTitleBar->SetSwitchEnable(enable);
        m_pTitleBar->blockSignals(blocked);
    });

    const QVector<QWidget*> tools = property->GetAddToTitleBtn();
    for (QWidget* tool : tools)
        m_pTitleBar->AddToolBtn(tool);
}

QMainWindow* CAttachPropertyDialog::GetMainWindow()
{
    return CCustomDialog::GetMainWindow();
}

void CAttachPropertyDialog::resizeEvent(QResizeEvent* event)
{
    CCustomDialog::resizeEvent(event);
    // Covers the base dialog's title exactly and follows it at each resize.
    m_pTitleBar->setGeometry(m_pTitle->geometry());
}

void CAttachPropertyDialog::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    if (m_pProperty != nullptr) {
        m_pProperty->RefreshWindow();
        // The connections report only later changes, so the state at show time is fetched here.
        m_pTitleBar->SetSwitchOn(m_pProperty->IsSwitchOn());
    }
    resize(width(), m_pContainer->minimumSizeHint().height() + 50);
    if (const QMainWindow* main = GetMainWindow()) {
        const int mainBottom = main->geometry().bottom();
        // With the main window's last row at 1000, a dialog bottom of 971 or more is too low; at y
        // 200 the height then becomes 1000 - 200 - 30 = 770. Without a main window there is no
        // limit.
        if (geometry().bottom() >= mainBottom - (kMainBottomGap - 1))
            resize(width(), mainBottom - y() - kMainBottomGap);
    }
}

bool CAttachPropertyDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A cursor set on the dialog also applies to children without their own, so it is dropped once
    // the pointer enters the panel.
    if (watched == m_pProperty && event->type() == QEvent::Enter && cursor().shape() != Qt::ArrowCursor)
        unsetCursor();
    return QDialog::eventFilter(watched, event);
}
