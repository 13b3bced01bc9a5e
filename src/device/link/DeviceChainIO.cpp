/*
 * Gives links neutral defaults to override, along with shared code for waiting, progress and send
 * pacing. RunAndWait drives the virtual Execute and blocks on the notifier, while the progress
 * methods publish to the global operation table as replies are counted. The progress window is
 * shared between threads under its own mutex.
 */
#include "link/DeviceChainIO.h"

#include <cmath>

#include "core/OperationTable.h"
#include "core/ThreadNotifyCallback.h"
#include "core/Transaction.h"
#include "tqcommon/Clock.h"

CDeviceChainIO::CDeviceChainIO() : m_pSendTimer(new CMicrosecondTimer) {}

CDeviceChainIO::~CDeviceChainIO() = default;

void CDeviceChainIO::SetNotifySink(IPelorinAsyncRecallBack*) {}

uint32_t CDeviceChainIO::GetIp() { return 0; }

int32_t CDeviceChainIO::GetPort() { return 0; }

uint16_t CDeviceChainIO::GetChannelId() { return 0; }

bool CDeviceChainIO::IsConnected() { return false; }

uint64_t CDeviceChainIO::GetLateCount() { return 0; }

uint64_t CDeviceChainIO::GetGarbledCount() { return 0; }

void CDeviceChainIO::SetProgressRange(SProgressRange* range)
{
    std::lock_guard<std::mutex> lock(m_rangeMutex);
    m_pProgressRange = range;
}

// The lock covers the pointer read only; the borrowed window must outlive the caller's use of it.
SProgressRange* CDeviceChainIO::GetProgressRange()
{
    std::lock_guard<std::mutex> lock(m_rangeMutex);
    return m_pProgressRange;
}

bool CDeviceChainIO::Execute(STransaction*) { return false; }

int32_t CDeviceChainIO::FitWait(int32_t requestedMs) { return requestedMs; }

bool CDeviceChainIO::HandleReplyS(STransaction*) { return false; }

bool CDeviceChainIO::HandleReplyZ(STransaction*) { return false; }

bool CDeviceChainIO::HandleReplyV(STransaction*) { return false; }

void CDeviceChainIO::CancelTransaction(STransaction*) {}

bool CDeviceChainIO::RunAndWait(STransaction* transaction, CThreadNotifyCallback& notifier)
{
    if (!transaction)
        return true;
    notifier.SetPending(0);
    transaction->SetNotifier(&notifier);
    // False from Execute means the transaction has already finished, so there is nothing to wait
    // for and its result can be read at once.
    if (!Execute(transaction))
        return true;
    notifier.AddPending();
    if (notifier.WaitAllDone(transaction->GetTimeout() + CThreadNotifyCallback::kWaitMarginMs))
        return true;
    // Detaching stops the chain from touching the transaction, so the completion state read next
    // is final. A reply that lands between the time-out and this call still counts as completed.
    transaction->Detach();
    return transaction->IsCompleted();
}

void CDeviceChainIO::ReportReplyProgress13(int32_t replies, int32_t count)
{
    float fraction = 0.0f;
    {
        std::lock_guard<std::mutex> lock(m_rangeMutex);
        if (!m_pProgressRange || !m_pProgressRange->pSink || count <= 0)
            return;
        fraction = m_pProgressRange->FractionAt(replies, count);
        // After 0.50 a step to 0.505 is dropped and 0.52 is stored. The reference moves only on a
        // report, so small steps add up.
        if (std::fabs(fraction - m_lastProgress) <= 0.01f)
            return;
        m_lastProgress = fraction;
    }
    // Called after the lock is released, so the table's work never runs under m_rangeMutex.
    COperationTable::Global().SetProgress(kOpReadCaliCoef, fraction);
}

void CDeviceChainIO::ReportReplyProgress18(int32_t replies, int32_t count)
{
    {
        std::lock_guard<std::mutex> lock(m_rangeMutex);
        if (!m_pProgressRange || !m_pProgressRange->pSink || count <= 0)
            return;
    }
    // Here the window only gates reporting and its range is not applied: 3 of 4 replies give 0.75.
    COperationTable::Global().SetProgress(kOpFirmware, static_cast<float>(replies) / static_cast<float>(count));
}

void CDeviceChainIO::ReportReplyProgress(int32_t kind, int32_t replies, int32_t count)
{
    if (kind == 13)
        ReportReplyProgress13(replies, count);
    else if (kind == 18)
        ReportReplyProgress18(replies, count);
}

void CDeviceChainIO::PaceSend(uint32_t pacingUs)
{
    for (;;) {
        const uint32_t elapsed = m_pSendTimer->GetElapsedUsNow();
        if (elapsed > pacingUs)
            break;
        // With 300 of 500 us elapsed this sleeps 201, as the wait must be exceeded, not just met.
        // The loop measures again in case the sleep ends early.
        tq::SleepUs(int64_t(pacingUs - elapsed) + 1);
    }
}
