#include "TQCustomControl/IconTextHorButton.h"

#include "TQCustomControl/PureImageBtn.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

CIconTextHorButton::CIconTextHorButton(QWidget* parent)
    : QPushButton(parent)
{
    setObjectName("ToolbarPushButton");
    m_pIcon = new CPureImageBtn(this);
    m_pIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pIcon->SetIconSize(18, 18);

    m_pText = new QLabel(this);
    m_pText->setStyleSheet(
        "QLabel{font-size: 12px; font-style: normal; font-weight: 400; line-height: 16px; letter-spacing: 0px;}");

    setFixedHeight(28);
}

void CIconTextHorButton::SetIcon(const QString& path)
{
    m_pIcon->setIcon(QIcon(path));
}

void CIconTextHorButton::SetText(const QString& text)
{
    if (!m_bFixWidth) {
        m_pText->setText(text);
    } else {
        const QString shown = QFontMetrics(font()).elidedText(text, Qt::ElideMiddle, m_pText->width());
        m_pText->setText(shown);
        m_pText->setToolTip(shown == text ? QString() : text);
    }
    SetLayout();
}

void CIconTextHorButton::SetBoard(bool board)
{
    setObjectName(board ? "ToolbarPushButtonBoard" : "ToolbarPushButton");
}

void CIconTextHorButton::SetFixWidth(bool fix)
{
    m_bFixWidth = fix;
}

void CIconTextHorButton::SetLayout()
{
    delete layout();
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addSpacing(4);
    box->addWidget(m_pIcon);
    box->addSpacing(4);
    box->addWidget(m_pText);
    if (!m_bFixWidth) {
        box->addSpacing(4);
        setFixedWidth(box->minimumSize().width());
    }
}

void CIconTextHorButton::hideEvent(QHideEvent* event)
{
    emit SignalHide();
    QWidget::hideEvent(event);
}
