/*
 * A thin light bar that can be switched from code or, when enabled, by a left click. SetChecked
 * keeps the flag, the glow and the Status property in step; the style sheet can select on that
 * property.
 */
#include "TQCustomControl/SwitchLight.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QStyle>
#include <QVariant>

CSwitchLight::CSwitchLight(QWidget* parent)
    : QLabel(parent)
{
    InitControl();
}

void CSwitchLight::InitControl()
{
    m_pGlow = new QGraphicsDropShadowEffect(this);
    m_pGlow->setBlurRadius(6);
    m_pGlow->setOffset(0, 0);
    m_pGlow->setColor(QColor(255, 255, 255, 255));
    setGraphicsEffect(m_pGlow);
    setObjectName("SwitchLight");
    setFixedSize(32, 5);
    setProperty("Status", "UnChecked");
    m_bChecked = false;
    m_pGlow->setEnabled(false);
}

// Emits nothing itself; ToggleChanged comes from the mouse handler alone.
void CSwitchLight::SetChecked(bool on)
{
    if (on == m_bChecked)
        return;
    setProperty("Status", on ? "Checked" : "UnChecked");
    m_pGlow->setEnabled(on);
    // A changed property does not restyle the widget by itself, so the style is applied anew after
    // the property is set.
    style()->unpolish(this);
    style()->polish(this);
    update();
    m_bChecked = on;
}

void CSwitchLight::SetMouseTrackEnable(bool enable)
{
    setAttribute(Qt::WA_MouseTracking, enable);
    m_bClickable = enable;
}

void CSwitchLight::SetRadius(int radius)
{
    // Replaces whatever style sheet was set on this label before.
    setStyleSheet(QString("QLabel#SwitchLight{ border-radius:%1 }").arg(radius));
}

void CSwitchLight::mousePressEvent(QMouseEvent* event)
{
    // The press stays here whether or not it toggles: it never reaches the
    // parent.
    event->accept();
    if (event->button() != Qt::LeftButton || !m_bClickable)
        return;
    SetChecked(!m_bChecked);
    emit ToggleChanged(m_bChecked);
}
