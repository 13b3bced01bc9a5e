#include "TQCustomControl/BaseProperty.h"

#include "TQCustomControl/CustomDialog.h"
#include "property/ButtonTitleBar.h"
#include "property/NormalTitleBar.h"
#include "property/TabTitleBar.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kTitleBarHeight = 32;
constexpr int kCollapsedHeight = 33;
constexpr int kFlashStep = 15;
constexpr int kFlashIntervalMs = 10;
} // namespace

CBaseProperty::CBaseProperty(QWidget* parent, QString title)
    : QWidget(parent)
    , m_pParent(parent)
{
    if (QMainWindow* main = GetMainWindow())
        main->installEventFilter(this);
    InitTitleBar();
    InitControl();
    InitStyle();
    SetConnection();
    SetTitle(title);
    SetSwitchOn(false);
    UpdateTitleBar();
    SetIcon(":/image/propertyLogo/freeze.svg");
}

void CBaseProperty::RefreshWindow() {}

void CBaseProperty::UpdateSize()
{
    if (m_pContentLayout == nullptr || !m_bExpanded)
        return;
    const int h = m_pContentLayout->minimumSize().height();
    setMinimumHeight(h);
    setFixedHeight(h + 10);
}

void CBaseProperty::SetBanMouseEvent(bool ban)
{
    m_bBanMouseEvent = ban;
}

void CBaseProperty::UpdateConnect() {}

void CBaseProperty::SetText() {}

QString CBaseProperty::GetTextByID(int)
{
    return QString();
}

void CBaseProperty::ExpandAll()
{
    m_bExpanded = true;
    UpdateSize();
    lower();
}

void CBaseProperty::Collapse()
{
    m_bExpanded = false;
    lower();
    setFixedHeight(kCollapsedHeight);
}

void CBaseProperty::SetControlLayout(QVBoxLayout*) {}

void CBaseProperty::SetTitle(QString text)
{
    m_pNormalBar->SetTitle(text);
    m_pTabBar->SetTitle(text);
    m_pButtonBar->SetTitle(text);
}

QString CBaseProperty::GetTitle()
{
    return m_pNormalBar->GetTitle();
}

void CBaseProperty::SetIcon(QString path)
{
    void* face = nullptr;
    if (m_pButtonBar->QueryInterface(enFace_ButtonTitleBar, &face) && face != nullptr)
        static_cast<IButtonTitleBar*>(face)->SetIcon(path);
}

IPropertyTitleBar* CBaseProperty::GetTitleBar(EnMode mode)
{
    return GetTitleBarUnKown(mode);
}

IPropertyTitleBar* CBaseProperty::GetTitleBarUnKown(int mode)
{
    switch (mode) {
    case enMode_Tab:
        return m_pTabBar;
    case enMode_Button:
        return m_pButtonBar;
    default:
        return m_pNormalBar;
    }
}

QWidget* CBaseProperty::CurrentBarWidget()
{
    return GetTitleBarUnKown(m_enMode)->GetWidget();
}

void CBaseProperty::UpdateTitleBar()
{
    QWidget* normal = m_pNormalBar->GetWidget();
    QWidget* tab = m_pTabBar->GetWidget();
    QWidget* button = m_pButtonBar->GetWidget();
    switch (m_enMode) {
    case enMode_Tab:
        normal->hide();
        button->hide();
        tab->show();
        break;
    case enMode_Button:
        normal->hide();
        tab->hide();
        button->show();
        button->raise();
        break;
    default:
        tab->hide();
        button->hide();
        normal->show();
        break;
    }
}

void CBaseProperty::SetMode(EnMode mode)
{
    if (mode == enMode_Button) {
        setFixedHeight(kCollapsedHeight);
    } else {
        if (m_enMode == enMode_Button && m_bExpanded)
            ExpandAll();
        m_enLastMode = mode;
    }
    m_enMode = mode;
    UpdateTitleBar();
}

void CBaseProperty::SetButtonMode(bool on)
{
    if (on) {
        setFixedHeight(kCollapsedHeight);
        m_enMode = enMode_Button;
        UpdateTitleBar();
    } else {
        SetCheck(false);
        SetMode(m_enLastMode);
    }
}

void CBaseProperty::SetTitleBarVisible(bool visible)
{
    CurrentBarWidget()->setVisible(visible);
}

void CBaseProperty::SetCheck(bool checked)
{
    if (auto* button = dynamic_cast<QAbstractButton*>(m_pButtonBar->GetWidget()))
        button->setChecked(checked);
}

INormalTitleBar* CBaseProperty::NormalFace() const
{
    void* face = nullptr;
    if (m_pNormalBar == nullptr || !m_pNormalBar->QueryInterface(enFace_NormalTitleBar, &face))
        return nullptr;
    return static_cast<INormalTitleBar*>(face);
}

void CBaseProperty::SetSwitchBtnVisible(bool visible)
{
    if (INormalTitleBar* bar = NormalFace())
        bar->SetSwitchBtnVisible(visible);
}

void CBaseProperty::SetSwitchLightVisible(bool visible)
{
    if (INormalTitleBar* bar = NormalFace())
        bar->SetSwitchLightVisible(visible);
}

void CBaseProperty::SetSwitchToolTip(QString text)
{
    if (INormalTitleBar* bar = NormalFace())
        bar->SetSwitchToolTip(text);
}

void CBaseProperty::SetResetBtnVisible(bool visible)
{
    if (INormalTitleBar* bar = NormalFace())
        bar->SetBtnVisible(CNormalTitleBar::enBtn_Reset, visible);
}

void CBaseProperty::SetPinBtnVisible(bool visible)
{
    if (INormalTitleBar* bar = NormalFace())
        bar->SetBtnVisible(CNormalTitleBar::enBtn_Pin, visible);
}

void CBaseProperty::SetCloseBtnVisible(bool visible)
{
    if (INormalTitleBar* bar = NormalFace())
        bar->SetBtnVisible(CNormalTitleBar::enBtn_Close, visible);
}

void CBaseProperty::SetResetBtnEnable(bool enable)
{
    if (INormalTitleBar* bar = NormalFace())
        bar->SetBtnEnable(CNormalTitleBar::enBtn_Reset, enable);
}

bool CBaseProperty::IsSwitchOn()
{
    INormalTitleBar* bar = NormalFace();
    return bar != nullptr && bar->IsSwitchOn();
}

bool CBaseProperty::IsPinLock()
{
    INormalTitleBar* bar = NormalFace();
    return bar != nullptr && bar->IsPinLock();
}

void CBaseProperty::SetPinLock(bool pin)
{
    if (INormalTitleBar* bar = NormalFace())
        bar->SetPinLock(pin);
}

STitleStatus CBaseProperty::GetTitleStatus()
{
    if (INormalTitleBar* bar = NormalFace())
        return bar->GetTitleStatus();
    return STitleStatus();
}

void CBaseProperty::SetSwitchOn(bool on)
{
    INormalTitleBar* bar = NormalFace();
    if (bar == nullptr)
        return;
    // The bar reports a change of its switch to DealSwitch; that report is
    // this call's own and is announced once, below.
    m_bSettingSwitch = true;
    bar->SetSwitchOn(on);
    m_bSettingSwitch = false;
    emit SignalSwitch(on);
    if (signalsBlocked()) {
        blockSignals(false);
        emit SignalSwitchOn(on);
        blockSignals(true);
    }
}

void CBaseProperty::SetSwitchEnable(bool enable)
{
    INormalTitleBar* bar = NormalFace();
    if (bar == nullptr)
        return;
    bar->SetSwitchEnable(enable);
    emit SignalEnable(enable);
}

void CBaseProperty::AddToolBtn(QWidget* widget)
{
    INormalTitleBar* bar = NormalFace();
    if (bar == nullptr || widget == nullptr)
        return;
    bar->AddToolBtn(widget);
    if (!m_vecTitleBtns.contains(widget))
        m_vecTitleBtns.append(widget);
}

void CBaseProperty::SetLayout()
{
    delete layout();
    m_pContentLayout = new QVBoxLayout(this);
    m_pContentLayout->setContentsMargins(12, CurrentBarWidget()->height() + 12, 12, 12);
    m_pContentLayout->setSpacing(10);
    SetControlLayout(m_pContentLayout);
    UpdateSize();
}

void CBaseProperty::BindDailog(QDialog* dialog)
{
    m_pBindDialog = dialog;
    UpdateConnect();
}

void CBaseProperty::CloseBindDialog()
{
    if (m_pBindDialog != nullptr && m_pBindDialog->isEnabled())
        m_pBindDialog->close();
}

void CBaseProperty::Close(bool emitClose)
{
    if (!isVisible())
        return;
    if (emitClose)
        emit SignalClose();
    if (parentWidget() != nullptr && parentWidget()->layout() != nullptr)
        parentWidget()->layout()->removeWidget(this);
    close();
}

void CBaseProperty::BlockSignals(bool block)
{
    blockSignals(block);
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children)
        child->blockSignals(block);
}

void CBaseProperty::Splash()
{
    m_nFlashAlpha = 255;
    update();
    m_pFlashTimer->start(kFlashIntervalMs);
}

void CBaseProperty::FlashStep()
{
    m_nFlashAlpha -= kFlashStep;
    if (m_nFlashAlpha <= 0) {
        m_nFlashAlpha = 0;
        m_pFlashTimer->stop();
    }
    update();
}

QMainWindow* CBaseProperty::GetMainWindow()
{
    return CCustomDialog::GetMainWindow();
}

QHBoxLayout* CBaseProperty::GetLeft2RightLayout(QWidget* left, QWidget* right, int flags)
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (flags & 1)
        row->addStretch();
    if (left != nullptr)
        row->addWidget(left);
    if (flags & 16)
        row->addStretch();
    if (right != nullptr)
        row->addWidget(right);
    if (flags & 256)
        row->addStretch();
    return row;
}

void CBaseProperty::InitTitleBar()
{
    m_pButtonBar = new CButtonTitleBar(this);
    m_pTabBar = new CTabTitleBar(this);
    m_pNormalBar = new CNormalTitleBar(this);
}

void CBaseProperty::InitControl()
{
    m_pFlashTimer = new QTimer(this);
}

void CBaseProperty::InitStyle()
{
    setObjectName("BaseProperty");
    setMouseTracking(true);
}

void CBaseProperty::SetConnection()
{
    auto* normal = static_cast<CNormalTitleBar*>(m_pNormalBar);
    connect(normal, SIGNAL(SignalSwitch(bool)), this, SLOT(DealSwitch(bool)));
    connect(normal, SIGNAL(SignalButtonClick(int)), this, SLOT(DealTitleBar(int)));
    connect(m_pFlashTimer, &QTimer::timeout, this, &CBaseProperty::FlashStep);
}

QSize CBaseProperty::sizeHint() const
{
    return minimumSizeHint();
}

void CBaseProperty::DealTitleBar(int id)
{
    switch (id) {
    case CNormalTitleBar::enBtn_Reset:
        emit SignalReset();
        break;
    case CNormalTitleBar::enBtn_Pin:
        emit SignalPin();
        break;
    case CNormalTitleBar::enBtn_Close:
        Close(true);
        break;
    default:
        break;
    }
}

void CBaseProperty::DealSwitch(bool bChecked)
{
    if (m_bSettingSwitch)
        return;
    emit SignalSwitch(bChecked);
}

bool CBaseProperty::event(QEvent* event)
{
    if (m_bBanMouseEvent) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return false;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

bool CBaseProperty::eventFilter(QObject* watched, QEvent* event)
{
    if (qobject_cast<QMainWindow*>(watched) != nullptr) {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_pBindDialog != nullptr
            && m_pBindDialog->isVisible())
            PlaceDialog();
        return false;
    }
    if (watched != nullptr && watched->inherits("QDoubleSpinBox") && event->type() == QEvent::Wheel) {
        auto* spin = qobject_cast<QWidget*>(watched);
        if (spin != nullptr && !spin->hasFocus()) {
            // Unfocused: the value stays and the wheel goes on to the
            // parents, so a scroll area around the panels scrolls.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CBaseProperty::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (m_enMode != enMode_Normal)
        return;
    const QWidget* bar = m_pNormalBar->GetWidget();
    if (!QRect(0, 0, bar->width(), bar->height()).contains(event->localPos().toPoint()))
        return;
    if (m_bExpanded)
        Collapse();
    else
        ExpandAll();
    emit SignalChangeHeight();
}

void CBaseProperty::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(0, 0, width(), height()), QColor(28, 30, 33));
    painter.fillRect(QRect(0, 0, width(), height()), QColor(47, 50, 55, m_nFlashAlpha));
}

void CBaseProperty::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
}

void CBaseProperty::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CurrentBarWidget()->setGeometry(0, 0, width(), kTitleBarHeight);
}

void CBaseProperty::closeEvent(QCloseEvent* event)
{
    SetCheck(false);
    QWidget::closeEvent(event);
}

void CBaseProperty::hideEvent(QHideEvent* event)
{
    SetCheck(false);
    QWidget::hideEvent(event);
}

void CBaseProperty::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        SetText();
    QWidget::changeEvent(event);
}
