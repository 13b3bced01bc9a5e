#include "progress/MainOperationProgressThread.h"

#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "tqcommon/Clock.h"

CMainOperationProgressThread::CMainOperationProgressThread(QObject* parent)
    : CBaseThread(parent)
    , m_pControl(g_pRuntimeControl)
{
    if (m_pControl)
        m_pControl->Attach(this);
}

CMainOperationProgressThread::~CMainOperationProgressThread()
{
    if (m_pControl)
        m_pControl->Detach(this);
}

void CMainOperationProgressThread::Update(int code)
{
    if (code != kProgressEvent)
        return;
    Enqueue(code);
    ActivateThread();
}

void CMainOperationProgressThread::Poll()
{
    if (!m_pControl)
        return;
    const SProgressInfo info = m_pControl->GetProgressInfo();
    if (info.type == 0)
        emit ShowProgressBar();
    else if (info.state == 0)
        emit ProgressChange();
    else if (info.state == 1)
        emit Succeeded();
    else
        emit Failed();
}

void CMainOperationProgressThread::ThreadStart()
{
    // The first pass runs at once, so a bar built during an operation picks
    // it up.
    for (;;) {
        if (LoopShouldEnd())
            return;
        if (m_bPause) {
            WaitWhilePaused();
            continue;
        }
        // A poll answers the events queued before it. An event queued while
        // the record is being read (the first pass reads with nothing
        // queued) stays queued, so the record it announced is read again
        // instead of being dropped with the event the poll did answer.
        const bool answersQueued = QueuedCount() > 0;
        Poll();
        const int left = answersQueued ? RemoveFront() : QueuedCount();
        if (left > 0) {
            tq::SleepMs(kPollGapMs);
            continue;
        }
        if (!PauseIfQueueEmpty())
            tq::SleepMs(kPollGapMs);
    }
}
