#pragma once
// The progress bar's worker: observes the run-time control on a thread of
// its own, polls the progress record once for every progress event and
// tells the bar whether the operation runs, succeeded or failed.
#include "TQCustomControl/BaseThread.h"

class CMainOperationProgressThread : public CBaseThread {
    Q_OBJECT
public:
    // The run-time control's event: a progress record changed.
    static constexpr int kProgressEvent = 51;
    // Pause between two polls of queued events.
    static constexpr int kPollGapMs = 10;

    explicit CMainOperationProgressThread(QObject* parent = nullptr);
    ~CMainOperationProgressThread() override;

    void Update(int code) override;

signals:
    void ProgressChange();
    void Succeeded();
    void Failed();
    void ShowProgressBar();

public slots:
    void ThreadStart() override;

private:
    void Poll();
    // The run-time control this worker attached to (null when the control
    // library holds none).
    class IRuntimeControl* m_pControl = nullptr;
};
