/*
 * Shows an icon beside a word-wrapped text. InitControl has to run before SetControlLayout, which
 * places the widgets it creates.
 */
#include "TQCustomControl/TipControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

CTipControl::CTipControl(QWidget* parent)
    : QWidget(parent)
{
    InitControl();
    SetControlLayout();
}

void CTipControl::InitControl()
{
    m_icon = QIcon(":/image/control/tip/normal.svg");
    m_pBtnIcon = new QToolButton(this);
    m_pLabelText = new QLabel(this);
    m_pLabelText->setWordWrap(true);
    m_pBtnIcon->setIcon(m_icon);
    m_pBtnIcon->setFixedSize(16, 16);
    m_pBtnIcon->setMouseTracking(false);
    // Makes the button a mere picture: mouse events pass through to the widget beneath.
    m_pBtnIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CTipControl::SetControlLayout()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_pBtnIcon, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(m_pLabelText, 1, Qt::AlignLeft | Qt::AlignTop);
}

QString CTipControl::text() const
{
    return m_pLabelText->text();
}

void CTipControl::setText(const QString& text)
{
    m_pLabelText->setText(text);
}

void CTipControl::setIcon(const QIcon& icon)
{
    m_pBtnIcon->setIcon(icon);
}

void CTipControl::resizeEvent(QResizeEvent* event)
{
    // The 4 repeats the row spacing from SetControlLayout and must change with it. At width 200
    // the text gets 200 - 16 - 4 = 180; the floor of 0 covers widths too small for the icon.
    m_pLabelText->setFixedWidth(qMax(0, width() - m_pBtnIcon->width() - 4));
    QWidget::resizeEvent(event);
}
