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
        Poll();
        if (RemoveFront() > 0) {
            tq::SleepMs(kPollGapMs);
            continue;
        }
        if (!PauseIfQueueEmpty())
            tq::SleepMs(kPollGapMs);
    }
}
