#include "property/TabTitleBar.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVariant>

CTabTitleBar::CTabTitleBar(QWidget* parent)
    : QLabel(parent)
{
    InitControl();
    SetLayout();
}

void CTabTitleBar::SetTitle(QString text)
{
    m_pLabelTitle->setText(text);
}

QString CTabTitleBar::GetTitle()
{
    return m_pLabelTitle->text();
}

QWidget* CTabTitleBar::GetWidget()
{
    return this;
}

bool CTabTitleBar::QueryInterface(int, void** out)
{
    if (out != nullptr)
        *out = nullptr;
    return false;
}

void CTabTitleBar::InitControl()
{
    m_pLabelTitle = new QLabel(this);
    setObjectName("Header");
    setFixedHeight(32);
    setStyleSheet("QLabel#Header{padding-left:0px;}");
    m_pLabelTitle->setObjectName("LabelTitle_12px");
    m_pLabelTitle->setStyleSheet("QLabel#LabelTitle_12px{padding-left:5px; padding-right:5px;}");
    m_pLabelTitle->setProperty("Mode", "Tab");
    m_pLabelTitle->setAlignment(Qt::AlignCenter);
    m_pLabelTitle->setFixedHeight(31);
    m_pLabelTitle->style()->unpolish(m_pLabelTitle);
    m_pLabelTitle->style()->polish(m_pLabelTitle);
}

void CTabTitleBar::SetLayout()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 0);
    layout->addWidget(m_pLabelTitle, 0, Qt::AlignLeft | Qt::AlignBottom);
    layout->addStretch();
}
