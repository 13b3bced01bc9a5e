#include "TQCustomControl/IconTextVerButton.h"

#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVariant>
#include <QVBoxLayout>

CIconTextVerButton::CIconTextVerButton(const QString& iconPath, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::WindowFlags())
{
    setFixedWidth(76);

    m_pButton = new QToolButton(this);
    m_pButton->setObjectName("WithColor");
    m_pButton->setProperty("HoverEnable", QStringLiteral("true"));
    m_pButton->setFixedSize(76, 76);
    m_pButton->setIconSize(QSize(32, 32));
    m_pButton->setIcon(QIcon(iconPath));

    m_pText = new QLabel(this);
    m_pText->setFixedHeight(16);
    m_pText->setFixedWidth(71);
    m_pText->setText(caption);
    m_pText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pText->setWordWrap(true);

    SetLayout();
    // The wrapped height at the caption's own width (one or more lines).
    const int wrapped = m_pText->heightForWidth(71);
    m_pText->setFixedHeight(wrapped > 0 ? wrapped : m_pText->sizeHint().height());

    connect(m_pButton, &QToolButton::clicked, this, [this] { emit clicked(); });
}

void CIconTextVerButton::SetIcon(const QIcon& icon)
{
    m_pButton->setIcon(icon);
}

void CIconTextVerButton::SetIcon(const QString& path)
{
    m_pButton->setIcon(QIcon(path));
}

void CIconTextVerButton::SetTitle(const QString& title)
{
    m_pText->setText(title);
}

void CIconTextVerButton::setEnabled(bool enabled)
{
    m_pText->setObjectName(enabled ? "NormalText" : "GrayText");
    m_pText->style()->unpolish(m_pText);
    m_pText->style()->polish(m_pText);
    m_pText->update();
    QWidget::setEnabled(enabled);
}

void CIconTextVerButton::SetLayout()
{
    delete layout();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(5);
    box->addWidget(m_pButton, 0, Qt::AlignHCenter);
    box->addWidget(m_pText, 0, Qt::AlignHCenter);
}
