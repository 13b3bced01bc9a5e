#include "TQSidePanelView/TQSidePanelView.h"

#include <QPainter>
#include <QStyleOption>

CTQSidePanelView::CTQSidePanelView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TQSidePanel"));
}

bool CTQSidePanelView::IsProgressRunning()
{
    return m_bConfiguring || m_bUpgrading || m_bBrightnessPending || m_bFrameRatePending;
}

// The panel's controls are filled from the selection; until they exist the
// panel has nothing to refill and only repaints.
void CTQSidePanelView::RefreshWindow() { update(); }

void CTQSidePanelView::paintEvent(QPaintEvent* event)
{
    // Plain widgets draw their style-sheet background only through this primitive.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
