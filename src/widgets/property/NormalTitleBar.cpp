#include "property/NormalTitleBar.h"

#include "TQCustomControl/Separator.h"
#include "TQCustomControl/SwitchButton.h"
#include "TQCustomControl/SwitchLight.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QStyle>
#include <QToolButton>
#include <QVariant>

CNormalTitleBar::CNormalTitleBar(QWidget* parent)
    : QLabel(parent)
{
    InitControl();
    InitStyle();
    SetLayout();
    SetConnection();
    SetText();
}

void CNormalTitleBar::SetTitle(QString text)
{
    m_pLabelTitle->setText(text);
}

QString CNormalTitleBar::GetTitle()
{
    return m_pLabelTitle->text();
}

QWidget* CNormalTitleBar::GetWidget()
{
    return this;
}

void CNormalTitleBar::SetSwitchBtnVisible(bool visible)
{
    m_pSwitchBtn->setVisible(visible);
    m_bSwitchVisible = visible;
}

void CNormalTitleBar::SetSwitchLightVisible(bool visible)
{
    m_bSwitchLightVisible = visible;
    m_pSwitchLight->setVisible(visible);
}

void CNormalTitleBar::SetSwitchToolTip(QString text)
{
    m_bCustomSwitchTip = true;
    m_pSwitchBtn->setToolTip(text);
}

void CNormalTitleBar::SetBtnVisible(int id, bool visible)
{
    QToolButton* btn = m_mapTitleBtns.value(id);
    if (btn == nullptr)
        return;
    if (id == enBtn_Reset)
        m_bResetVisible = visible;
    if (id == enBtn_HideProperty)
        m_pSeparator->setVisible(visible);
    btn->setVisible(visible);
}

void CNormalTitleBar::SetBtnEnable(int id, bool enable)
{
    QToolButton* btn = m_mapTitleBtns.value(id);
    if (btn == nullptr)
        return;
    if (id == enBtn_Reset)
        m_bResetEnable = enable;
    btn->setEnabled(enable);
}

void CNormalTitleBar::SetTitleVisible(bool visible)
{
    m_pLabelTitle->setVisible(visible);
}

void CNormalTitleBar::SetSwitchOn(bool on)
{
    m_bSwitchOn = on;
    m_pSwitchBtn->setChecked(on);
    m_pSwitchLight->SetChecked(on);
}

bool CNormalTitleBar::IsSwitchOn()
{
    return m_bSwitchOn;
}

bool CNormalTitleBar::IsPinLock()
{
    return m_bPinLock;
}

void CNormalTitleBar::SetPinLock(bool pin)
{
    m_bPinLock = pin;
    m_mapTitleBtns.value(enBtn_Pin)->setChecked(pin);
}

bool CNormalTitleBar::QueryInterface(int id, void** out)
{
    if (out == nullptr)
        return false;
    if (id == enFace_NormalTitleBar) {
        *out = static_cast<INormalTitleBar*>(this);
        return true;
    }
    *out = nullptr;
    return false;
}

void CNormalTitleBar::AddToolBtn(QWidget* widget)
{
    auto* row = qobject_cast<QHBoxLayout*>(layout());
    if (row == nullptr || widget == nullptr)
        return;
    row->insertWidget(row->indexOf(m_mapTitleBtns.value(enBtn_Close)), widget);
    row->addSpacing(3);
}

void CNormalTitleBar::SetSwitchEnable(bool enable)
{
    m_bSwitchEnable = enable;
    m_pSwitchBtn->setEnabled(enable);
    m_pSwitchLight->setEnabled(enable);
}

STitleStatus CNormalTitleBar::GetTitleStatus()
{
    STitleStatus status;
    status.bResetVisible = m_bResetVisible;
    status.bResetEnable = m_bResetEnable;
    status.bSwitchLightVisible = m_bSwitchLightVisible;
    status.bSwitchVisible = m_bSwitchVisible;
    status.bSwitchEnable = m_bSwitchEnable;
    status.bPinLock = m_bPinLock;
    status.bSwitchOn = m_bSwitchOn;
    return status;
}

void CNormalTitleBar::InitControl()
{
    setObjectName("Header");
    setFixedHeight(32);
    // The controls start as children of the bar's parent; the layout moves
    // them into the bar.
    QWidget* owner = parentWidget();
    m_pLabelTitle = new QLabel(this);
    m_pSwitchBtn = new CSwitchButton(owner);
    m_pSwitchLight = new CSwitchLight(owner);
    m_pSeparator = new CSeparator(owner, QFrame::VLine, CSeparator::enSeparatorLight);
    for (int id = enBtn_Reset; id <= enBtn_HideProperty; ++id) {
        auto* btn = new QToolButton(owner);
        btn->setMouseTracking(true);
        btn->setObjectName("PropertyTitle");
        m_mapTitleBtns.insert(id, btn);
    }
    setStyleSheet("QLabel#Header{padding-left:12px;}");
    m_pLabelTitle->setStyleSheet("QLabel#LabelTitle_12px{margin-left:0px; margin-right:0px;}");
    m_pLabelTitle->setProperty("Mode", "");
    m_pLabelTitle->style()->unpolish(m_pLabelTitle);
    m_pLabelTitle->style()->polish(m_pLabelTitle);
    m_pSeparator->hide();
}

void CNormalTitleBar::InitStyle()
{
    m_pLabelTitle->setObjectName("LabelTitle_12px");
    m_pLabelTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_mapTitleBtns.value(enBtn_Reset)->setIcon(QIcon(":/image/control/reset/reset.svg"));
    QIcon pin;
    pin.addFile(":/image/control/pin/pin_unselected.svg", QSize(18, 18), QIcon::Normal, QIcon::Off);
    pin.addFile(":/image/control/pin/pin_selected.svg", QSize(18, 18), QIcon::Normal, QIcon::On);
    QToolButton* pinBtn = m_mapTitleBtns.value(enBtn_Pin);
    pinBtn->setIcon(pin);
    pinBtn->setCheckable(true);
    m_mapTitleBtns.value(enBtn_Close)->setIcon(QIcon(":/image/control/close/close.svg"));
    QToolButton* hideBtn = m_mapTitleBtns.value(enBtn_HideProperty);
    hideBtn->setIcon(QIcon(":/image/toolbar/doubleArrowRight.svg"));
    hideBtn->setIconSize(QSize(10, 10));

    m_pSwitchLight->setFixedSize(26, 10);
    m_pSwitchLight->SetRadius(5);
    m_pSwitchLight->SetMouseTrackEnable(true);
    SetSwitchLightVisible(false);
    hideBtn->hide();
}

void CNormalTitleBar::SetLayout()
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(4);
    row->setContentsMargins(2, 2, 4, 2);
    row->addWidget(m_pSwitchBtn);
    row->addWidget(m_pSwitchLight);
    row->addWidget(m_pLabelTitle);
    row->addStretch();
    row->addWidget(m_mapTitleBtns.value(enBtn_Reset));
    row->addWidget(m_mapTitleBtns.value(enBtn_Pin));
    row->addWidget(m_mapTitleBtns.value(enBtn_Close));
    row->addWidget(m_pSeparator);
    row->addWidget(m_mapTitleBtns.value(enBtn_HideProperty));
}

void CNormalTitleBar::SetConnection()
{
    connect(m_pSwitchBtn, &QToolButton::toggled, this, &CNormalTitleBar::OnSwitchToggled);
    connect(m_pSwitchLight, &CSwitchLight::ToggleChanged, this, &CNormalTitleBar::OnSwitchToggled);
    for (auto it = m_mapTitleBtns.constBegin(); it != m_mapTitleBtns.constEnd(); ++it) {
        const int id = it.key();
        connect(it.value(), &QToolButton::clicked, this, [this, id]() { OnButtonClicked(id); });
    }
    QToolButton* pinBtn = m_mapTitleBtns.value(enBtn_Pin);
    connect(pinBtn, &QToolButton::toggled, this, [this, pinBtn]() { m_bPinLock = pinBtn->isChecked(); });
}

void CNormalTitleBar::OnSwitchToggled(bool on)
{
    m_bSwitchOn = on;
    emit SignalSwitch(on);
}

void CNormalTitleBar::OnButtonClicked(int id)
{
    if (id == enBtn_HideProperty) {
        if (parentWidget() != nullptr)
            parentWidget()->close();
    } else if (id == enBtn_Close) {
        m_bPinLock = false;
        m_mapTitleBtns.value(enBtn_Pin)->setChecked(false);
    }
    emit SignalButtonClick(id);
}

void CNormalTitleBar::SetText()
{
    if (!m_bCustomSwitchTip)
        m_pSwitchBtn->setToolTip(tr("Enable"));
    m_mapTitleBtns.value(enBtn_Reset)->setToolTip(tr("Reset to defaults"));
    m_mapTitleBtns.value(enBtn_Pin)->setToolTip(tr("Pin"));
    m_mapTitleBtns.value(enBtn_Close)->setToolTip(tr("Close"));
    m_mapTitleBtns.value(enBtn_HideProperty)->setToolTip(tr("Hide the properties"));
}

void CNormalTitleBar::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        SetText();
}
