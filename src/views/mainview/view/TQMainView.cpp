#include "TQMainView/TQMainView.h"

#include <QPainter>
#include <QStyleOption>

#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

CTQMainView::CTQMainView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TQMainView"));
}

bool CTQMainView::Quit()
{
    IRcvOperationControl* control = g_pRcvOpControl;
    return control == nullptr || control->IsOperationFinished();
}

// The list is rebuilt from the control layer; until it exists the view has
// nothing of its own to refill and only repaints.
void CTQMainView::RefreshShow() { update(); }
void CTQMainView::UpdateShow() { update(); }
void CTQMainView::ProgressBegin() { update(); }
void CTQMainView::ProgressChanged() { update(); }
void CTQMainView::ProgressFinished() { update(); }

void CTQMainView::paintEvent(QPaintEvent* event)
{
    // Plain widgets draw their style-sheet background only through this primitive.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
