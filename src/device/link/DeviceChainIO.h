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
//  - Return true: the transaction was accepted; it is finished later, on the
//    chain's own thread, with STransaction::Complete(result), exactly once
//    (a link that goes down completes every pending transaction with
//    0xE0831506; a transaction that is displaced is completed, never dropped
//    silently).
//  - An empty request ends at once (0xE0830021 on TCP, old TCP and UDP; 0 on
//    raw Ethernet). Without wait-reply a complete send ends it with 0.
//  - CancelTransaction(t): the sender gave up waiting for t; after it returns
//    the chain must not touch t again (t is about to be destroyed).
//
// Execute runs under the exec mutex; receive passes of the chain's threads
// take the same mutex.
#include <cstdint>
#include <memory>
#include <mutex>

#include "TQHVNDevice/ProgressRange.h"
#include "tqcommon/MicrosecondTimer.h"

class STransaction;
class IPelorinAsyncRecallBack;

class CDeviceChainIO {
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
    // 9..11: take the frame held in the receive buffer for a transaction of
    // protocol 1 (S), 2 (Z) or 4 (V); true when the transaction is complete.
    virtual bool HandleReplyS(STransaction* transaction);
    virtual bool HandleReplyZ(STransaction* transaction);
    virtual bool HandleReplyV(STransaction* transaction);
    // The sender stops waiting for an accepted transaction (see above).
    // Nothing to do in the base, which accepts none.
    virtual void CancelTransaction(STransaction* transaction);

    SProgressRange* GetProgressRange();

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
};
