#pragma once
// One connection to a device (raw Ethernet, TCP, old-style TCP or UDP). A
// chain sends the request of a transaction unchanged (the analyser built
// every byte), collects the reply frames into it, decides when it is
// complete and sets its result. Chains are created by the discovery, owned
// by the device manager's link records and borrowed by the device sets.
//
// Contract of one execution (Execute):
//  - The caller has reset and filled the transaction (the analyser's
//    BuildRequest), set wait-reply, time-out and its notifier.
//  - Return false: the transaction is finished when Execute returns; its
//    result is set with STransaction::SetResult (or left at E_FAIL).
//    Never call Complete or NotifyDone for it.
//  - Return true: the transaction was accepted. Before returning, still
//    under the exec mutex, the chain marks itself as its holder
//    (STransaction::AcceptedBy). It is finished later, on the chain's own
//    thread, with STransaction::Complete(result), exactly once (a link that
//    goes down completes every pending transaction with 0xE0831506; a
//    transaction that is displaced is completed, never dropped silently);
//    Complete ends the hold.
//  - An empty request ends at once (0xE0830021 on TCP, old TCP and UDP; 0 on
//    raw Ethernet). Without wait-reply a complete send ends it with 0.
//  - CancelTransaction(t): the sender gives t up (it stopped waiting, or t
//    is being destroyed or reset: STransaction::Detach calls it). When it
//    returns, no thread of the chain touches t again. A transaction not yet
//    started is dropped unsent and not completed; one the UDP worker is
//    running is waited for (its exchange ends as it would have, at most its
//    time-out after the last datagram, and is completed); one in the TCP
//    chain's pending table leaves it uncompleted. Called on the sender's
//    thread, never on the chain's own threads or with the chain's locks
//    held.
//
// Execute runs under the exec mutex; receive passes of the chain's threads
// take the same mutex. The raw-Ethernet and old TCP chains finish every
// transaction inside Execute and never hold one.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "TQHVNDevice/ProgressRange.h"
#include "core/ITransactionHolder.h"
#include "tqcommon/MicrosecondTimer.h"

class CThreadNotifyCallback;
class STransaction;
class IPelorinAsyncRecallBack;

class CDeviceChainIO : public ITransactionHolder {
public:
    CDeviceChainIO();
    // 1
    virtual ~CDeviceChainIO();
    CDeviceChainIO(const CDeviceChainIO&) = delete;
    CDeviceChainIO& operator=(const CDeviceChainIO&) = delete;

    // 2: asynchronous callback for link-lost and notifications (kept by the TCP chain).
    virtual void SetNotifySink(IPelorinAsyncRecallBack* sink);
    // 3: remote IPv4 address, network byte order; 0 in the base.
    virtual uint32_t GetIp();
    // 4: remote port, host order; 0 in the base.
    virtual int32_t GetPort();
    // 5: the channel id given at construction (TCP only); 0 in the base.
    virtual uint16_t GetChannelId();
    // 6: whether the link can carry a request now; false in the base.
    virtual bool IsConnected();
    // 7: stores the progress window (borrowed; null for none).
    virtual void SetProgressRange(SProgressRange* range);
    // 8: see the contract above; the base finishes nothing and returns false.
    virtual bool Execute(STransaction* transaction);
    // The wait this link gives the asking again of a request given up whose
    // own time-out is `requestedMs`: longer where its answers have been
    // seen to come after their wait (bounded, LinkWait.h); the request's
    // own in the base. Execute applies it to such transactions.
    virtual int32_t FitWait(int32_t requestedMs);
    // 9..11: take the frame held in the receive buffer for a transaction of
    // protocol 1 (S), 2 (Z) or 4 (V); true when the transaction is complete.
    virtual bool HandleReplyS(STransaction* transaction);
    virtual bool HandleReplyZ(STransaction* transaction);
    virtual bool HandleReplyV(STransaction* transaction);
    // The sender gives up an accepted transaction (see above). Nothing to
    // do in the base, which accepts none.
    void CancelTransaction(STransaction* transaction) override;

    SProgressRange* GetProgressRange();

    // Answers that came after their request was given up, and answers that
    // fit no request (garbled), counted since the chain was made; 0 in the
    // base, which waits for none.
    virtual uint64_t GetLateCount();
    virtual uint64_t GetGarbledCount();

    // A block read's (0x8083) frames name no offset: a frame doubled on the
    // way is stored as the next block, and the read comes whole with other
    // blocks' bytes in their places while its last frames are still to
    // come. While asked to watch (a read that holds more than one frame),
    // a link that can see it counts each whole block read that more of its
    // answer follows; 0 in the base, which sees none.
    void WatchSurplus(bool on) { m_watchSurplus = on; }
    uint64_t GetSurplusCount() const { return m_surplus; }

    // One transaction on this chain, waited for: Execute with `notifier` as
    // its notifier; an accepted transaction is waited for until it completes
    // or nothing arrived for its time-out plus
    // CThreadNotifyCallback::kWaitMarginMs, and is then detached (it keeps
    // the result it had). False when it was given up.
    bool RunAndWait(STransaction* transaction, CThreadNotifyCallback& notifier);

protected:
    // Progress of a multi-reply read under kind 13: with a window that has a
    // sink, percent = start + (end - start) x replies / count (integer),
    // stored as a fraction when it moved by more than 0.01 since the last one.
    void ReportReplyProgress13(int32_t replies, int32_t count);
    // Progress under kind 18: replies / count after every stored reply, without filter.
    void ReportReplyProgress18(int32_t replies, int32_t count);
    // The progress a reply rule names: kind 13 or 18 as above, any other
    // kind reports nothing.
    void ReportReplyProgress(int32_t kind, int32_t replies, int32_t count);
    // Waits (through the clock seam) until more than pacingUs have passed
    // since the last completed send.
    void PaceSend(uint32_t pacingUs);

    std::mutex m_execMutex;        // serialises Execute with the chain's receive work
    std::mutex m_keepAliveMutex;   // the TCP chain's keep-alive thread
    std::mutex m_rangeMutex;       // guards m_pProgressRange and m_lastProgress
    SProgressRange* m_pProgressRange = nullptr;
    std::unique_ptr<CMicrosecondTimer> m_pSendTimer; // restarted at every completed send
    int32_t m_replyCount = 0;      // replies of the transaction under way
    float m_lastProgress = 0.0f;   // last reported fraction
    std::atomic<bool> m_watchSurplus{false};
    std::atomic<uint64_t> m_surplus{0};
};
