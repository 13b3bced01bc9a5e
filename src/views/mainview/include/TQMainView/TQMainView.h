#pragma once
// The main view: the receiving-card list of the current processor, which
// fills the free space of the main window. The main window joins its signal
// and slots to the other views; the view itself talks only to the control
// layer.
#include "TQMainView/TQMainViewExport.h"

#include <QWidget>

class CReceiverListView;

class TQMAINVIEW_EXPORT CTQMainView : public QWidget {
    Q_OBJECT
public:
    explicit CTQMainView(QWidget* parent);

    // Whether the program may close now: no receiving-card operation is
    // unfinished. Without a receiving-card operation control nothing can
    // be running, so closing is allowed.
    bool Quit();
    // Waits until no background work of any main view runs (the program
    // calls it before its control objects are torn down at exit).
    static void WaitForTasks();
    // The cards listed now.
    int RowCount() const;

signals:
    // The selection of receiving cards changed; it is already stored in the
    // run-time control.
    void RcvSelectChanged();
    // The list was filled anew: the number of cards listed may have changed.
    void RowsChanged();
    // The cards were detected again after the reset of their error counters
    // (the detection refills their records meanwhile).
    void CardsReadAgain();

public slots:
    void RefreshShow();
    void UpdateShow();
    // A long operation of the side panel: from its begin to its end the
    // progress column shows it running, and its results at the end.
    void ProgressBegin();
    void ProgressChanged();
    void ProgressFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CReceiverListView* m_pListView = nullptr;
};
