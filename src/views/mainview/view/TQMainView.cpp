/*
 * Fills a widget with the card list, relays the list's signals and turns each outside call into an
 * ordered series of list calls. A long operation goes through ProgressBegin, ProgressChanged and
 * ProgressFinished: the begin locks the header and forces the running display, the finish undoes
 * both and rebuilds the rows. A language change rebuilds them too, so both paths put the progress
 * texts back afterwards.
 */
#include "TQMainView/TQMainView.h"

#include "view/ReceiverListHeader.h"
#include "view/ReceiverListView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOption>

#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

CTQMainView::CTQMainView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TQMainView"));
    m_pListView = new CReceiverListView(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pListView);
    connect(m_pListView, &CReceiverListView::RcvSelectChanged, this, &CTQMainView::RcvSelectChanged);
    connect(m_pListView, &CReceiverListView::RowsChanged, this, &CTQMainView::RowsChanged);
    connect(m_pListView, &CReceiverListView::CardsReadAgain, this, &CTQMainView::CardsReadAgain);
}

bool CTQMainView::Quit()
{
    // Only answers whether the operation control is idle, or absent; it neither stops nor waits
    // for anything.
    IRcvOperationControl* control = g_pRcvOpControl;
    return control == nullptr || control->IsOperationFinished();
}

void CTQMainView::WaitForTasks()
{
    CReceiverListHeader::WaitForTasks();
}

int CTQMainView::RowCount() const
{
    return m_pListView->RowCount();
}

void CTQMainView::RefreshShow()
{
    m_pListView->RefreshRows();
}

void CTQMainView::UpdateShow()
{
    m_pListView->UpdateRows();
}

void CTQMainView::ProgressBegin()
{
    m_pListView->SetEnabled(false);
    // Set before UpdateProgress, so that this first update already shows the operation as running.
    m_pListView->SetOperationRunning(true);
    m_pListView->UpdateProgress();
    m_pListView->ShowProgressColumn();
}

void CTQMainView::ProgressChanged()
{
    m_pListView->UpdateProgress();
}

void CTQMainView::ProgressFinished()
{
    m_pListView->SetEnabled(true);
    // Cleared before the update below, which would otherwise still show a running operation. The
    // rebuild puts "N/A" in the progress column, so UpdateProgress must follow it to bring in the
    // results.
    m_pListView->SetOperationRunning(false);
    m_pListView->RefreshRows();
    m_pListView->UpdateProgress();
    // The results are what the operator looks for now.
    m_pListView->ShowProgressColumn();
}

void CTQMainView::paintEvent(QPaintEvent* event)
{
    // Plain widgets draw their style-sheet background only through this primitive.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

void CTQMainView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Results the progress column shows stay, in the new language.
        const bool progressShown = m_pListView->ProgressShown();
        // ProgressShown is read before this point because the refill resets it; read afterwards,
        // it would lose the results.
        m_pListView->Retitle();
        m_pListView->RefreshRows();
        if (progressShown)
            m_pListView->UpdateProgress();
        return;
    }
    QWidget::changeEvent(event);
}
