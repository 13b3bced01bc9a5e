#pragma once
// The main view: the receiving-card list of the current processor, which
// fills the free space of the main window. The main window joins its signal
// and slots to the other views; the view itself talks only to the control
// layer.
#include "TQMainView/TQMainViewExport.h"

#include <QWidget>

class TQMAINVIEW_EXPORT CTQMainView : public QWidget {
    Q_OBJECT
public:
    explicit CTQMainView(QWidget* parent);

    // Whether the program may close now: no receiving-card operation is
    // unfinished. Without a receiving-card operation control nothing can
    // be running, so closing is allowed.
    bool Quit();

signals:
    void RcvSelectChanged();

public slots:
    void RefreshShow();
    void UpdateShow();
    void ProgressBegin();
    void ProgressChanged();
    void ProgressFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
};
