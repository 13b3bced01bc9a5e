// Reordering panels by dragging their titles, exclusive checking of panels
// in button mode, and the dialog that stays beside a panel's button bar.
#include "TQCustomControl/BaseProperty.h"

#include <QBoxLayout>
#include <QDialog>
#include <QMouseEvent>

#include <cstdlib>

namespace {
// A press this close to the bottom edge of an expanded tab panel shows the
// resize cursor.
constexpr int kBottomGrip = 4;
// A drag starts beyond this Manhattan distance.
constexpr int kDragThreshold = 4;

// Last row of a widget (edges are inclusive).
int BottomEdge(const QWidget* w)
{
    return w->y() + w->height() - 1;
}
} // namespace

QList<CBaseProperty*> CBaseProperty::Siblings() const
{
    if (parentWidget() == nullptr)
        return {};
    return parentWidget()->findChildren<CBaseProperty*>("BaseProperty");
}

void CBaseProperty::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->localPos().toPoint();
    m_ptPress = pos;
    if (CurrentBarWidget()->geometry().contains(pos)) {
        raise();
        m_ptStartPos = this->pos();
        m_ptRefPos = this->pos();
        m_nDragState = 1;
        UpdateWidgetMap();
        return;
    }
    const QPoint inParent = mapToParent(pos);
    if (std::abs(inParent.y() - BottomEdge(this)) <= kBottomGrip && m_bExpanded && m_enMode == enMode_Tab) {
        setCursor(Qt::SizeVerCursor);
        m_nDragState = 2;
    } else {
        setCursor(Qt::ArrowCursor);
        m_nDragState = 0;
    }
}

void CBaseProperty::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && m_nDragState == 1)
        DealMouseMoveInTitleBar(event->localPos().toPoint());
}

void CBaseProperty::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    DealMouseRelease();
}

void CBaseProperty::DealMouseMoveInTitleBar(QPoint pos)
{
    if (parentWidget() == nullptr)
        return;
    const QPoint delta = pos - m_ptPress;
    if (std::abs(delta.x()) + std::abs(delta.y()) <= kDragThreshold)
        return;
    const int y = mapToParent(delta).y();
    const bool hasLayout = parentWidget()->layout() != nullptr;
    bool free = true;
    for (CBaseProperty* sibling : Siblings()) {
        if (sibling == this || !sibling->isVisible())
            continue;
        const int siblingTop = sibling->y();
        const int siblingBottom = BottomEdge(sibling);
        if (y < siblingBottom)
            free = false;
        const int middle = (siblingTop + siblingBottom) / 2;
        if (this->y() < middle && middle < BottomEdge(this)) {
            // Dragged over the sibling's middle row: the two trade places.
            if (m_ptRefPos.y() > siblingTop)
                sibling->move(sibling->x(), siblingTop + height());
            else
                sibling->move(sibling->x(), siblingTop - height());
            m_ptRefPos.setY(siblingTop);
            if (hasLayout) {
                const int i = m_mapWidgets.key(sibling, 0);
                const int j = m_mapWidgets.key(this, 0);
                m_mapWidgets[j] = sibling;
                m_mapWidgets[i] = this;
            }
        }
    }
    if (!free) {
        m_bExchanged = true;
        move(x(), y < 0 ? 0 : y);
        return;
    }
    // Below every visible sibling: snap under the nearest one.
    if (CBaseProperty* adjacent = GetAdjacentWidget())
        move(x(), BottomEdge(adjacent) + 1);
}

void CBaseProperty::DealMouseRelease()
{
    if (m_bExchanged) {
        auto* box = parentWidget() != nullptr ? qobject_cast<QBoxLayout*>(parentWidget()->layout()) : nullptr;
        if (box != nullptr) {
            for (auto it = m_mapWidgets.constBegin(); it != m_mapWidgets.constEnd(); ++it) {
                if (it.value() != nullptr)
                    box->insertWidget(it.key(), it.value());
            }
        }
        emit SignalExchangedPos();
    } else if (m_enMode == enMode_Button) {
        for (CBaseProperty* panel : Siblings())
            panel->SetCheck(false);
        SetCheck(true);
    }
    m_bExchanged = false;
    m_nDragState = 0;
    setCursor(Qt::ArrowCursor);
    update();
}

void CBaseProperty::UpdateWidgetMap()
{
    m_mapWidgets.clear();
    if (parentWidget() == nullptr || parentWidget()->layout() == nullptr)
        return;
    QLayout* layout = parentWidget()->layout();
    for (CBaseProperty* panel : Siblings()) {
        if (panel->isVisible())
            m_mapWidgets[layout->indexOf(panel)] = panel;
    }
}

CBaseProperty* CBaseProperty::GetAdjacentWidget()
{
    CBaseProperty* nearest = nullptr;
    int best = 0;
    const int bottom = BottomEdge(this);
    for (CBaseProperty* panel : Siblings()) {
        if (panel == this || !panel->isVisible())
            continue;
        const int distance = std::abs(panel->y() - bottom);
        if (nearest == nullptr || distance < best) {
            nearest = panel;
            best = distance;
        }
    }
    return nearest;
}

void CBaseProperty::MoveDialog()
{
    UpdateWidgetMap();
    if (m_pBindDialog == nullptr)
        return;
    PlaceDialog();
}

void CBaseProperty::PlaceDialog()
{
    if (m_pBindDialog == nullptr)
        return;
    const QWidget* bar = m_pButtonBar->GetWidget();
    QPoint anchor = bar->pos();
    // Only read: an empty entry under 0 would later be inserted into the
    // parent's layout as a null widget.
    if (m_mapWidgets.value(0, nullptr) == this)
        anchor = QPoint(bar->x(), BottomEdge(bar));
    m_pBindDialog->move(mapToGlobal(QPoint(anchor.x() - m_pBindDialog->width(), anchor.y())));
}
