#include "property/ButtonTitleBar.h"

#include <QIcon>
#include <QMouseEvent>

CButtonTitleBar::CButtonTitleBar(QWidget* parent)
    : QToolButton(parent)
{
    InitControl();
}

void CButtonTitleBar::SetTitle(QString text)
{
    setToolTip(text);
}

QString CButtonTitleBar::GetTitle()
{
    return QString();
}

QWidget* CButtonTitleBar::GetWidget()
{
    return this;
}

bool CButtonTitleBar::QueryInterface(int id, void** out)
{
    if (out == nullptr)
        return false;
    if (id == enFace_ButtonTitleBar)
        *out = static_cast<IButtonTitleBar*>(this);
    else
        *out = static_cast<IPropertyTitleBar*>(this);
    return true;
}

void CButtonTitleBar::SetIcon(QString path)
{
    setIcon(QIcon(path));
    setIconSize(QSize(20, 20));
}

void CButtonTitleBar::InitControl()
{
    setObjectName("PropertyBtn");
    setFixedHeight(32);
    setCheckable(true);
}

void CButtonTitleBar::SetLayout() {}

void CButtonTitleBar::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
}

void CButtonTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}
