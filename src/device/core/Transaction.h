#pragma once
// The record of one command exchange with one device over one connection.
// The sender creates it, an analyser fills the request and the reply rules
// (CCmdAnalysis::BuildRequest), a chain executes it (CDeviceChainIO::Execute:
// writes the request, collects the replies, sets the result and completes
// it), the analyser reads the replies (AnalyzeReply) and the sender copies
// them out. The chain's receive thread and the sending thread use it at the
// same time, so every operation takes the record's own mutex for its whole
// duration; getters return copies.
//
// Chains: a transaction for which Execute returned false is finished when
// Execute returns (set its result with SetResult, never call Complete). One
// for which Execute returned true is held by the chain (AcceptedBy) until
// the chain finishes it with Complete(result), exactly once; Complete
// ignores later calls, so a chain that loses its link can complete
// everything still pending with 0xE0831506 without double signalling.
//
// No exchange outlives its transaction: a transaction that is destroyed or
// reset while a chain still holds it first takes itself back from that
// chain (Detach, CDeviceChainIO::CancelTransaction), so the chain's thread
// never touches it afterwards. A sender that gives up waiting calls Detach
// itself.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class CThreadNotifyCallback;
class ITransactionHolder;

// Size of the data area of one reply frame.
constexpr uint32_t kReplyBufDataSize = 65536;

// One reply frame: length, then the data area (only `length` bytes meaningful).
struct SReplyBuf {
    uint16_t length = 0;
    uint8_t data[kReplyBufDataSize];
};

// Match condition: offset in the low byte, expected value in the high byte
// (0xAA00 requires 0xAA at offset 0).
inline uint16_t MakeMatchCondition(uint8_t offset, uint8_t value) { return static_cast<uint16_t>(offset | (value << 8)); }

class STransaction {
public:
    // Defaults restored by Reset.
    static constexpr int32_t kDefaultTimeoutMs = 500;
    static constexpr uint32_t kDefaultCommand = 0x8000;
    static constexpr int32_t kDefaultMultiReplySize = 1024;

    STransaction();
    ~STransaction();
    STransaction(const STransaction&) = delete;
    STransaction& operator=(const STransaction&) = delete;

    // Takes the transaction back from a chain that still holds it, then
    // frees request, replies and conditions and restores every default
    // (result E_FAIL, time-out 500, command 0x8000, protocol 1, match mode 0,
    // multi-reply off with size 1024, wait-reply off, no expected replies,
    // reply-header kind 0, no notifier, not completed).
    void Reset();

    void SetRequest(const void* data, uint32_t length);
    // The request bytes (owned by the record; valid until the next SetRequest or Reset).
    const uint8_t* GetRequest();
    uint32_t GetRequestLength();

    void SetWaitReply(bool wait);
    bool IsWaitReply();
    void SetCommand(uint32_t command);
    uint32_t GetCommand();
    // 1 S, 2 Z, 4 V and Pelorin, 16 raw-Ethernet processors.
    void SetProtocolType(int32_t type);
    int32_t GetProtocolType();
    // 2: replies are paired with requests by GetMatchKey.
    void SetMatchMode(int32_t mode);
    int32_t GetMatchMode();
    void SetMultiReply(bool on, int32_t size);
    bool IsMultiReply();
    int32_t GetMultiReplySize();
    // 0 none, 1 four bytes, 2 eight bytes, 3 nine bytes.
    void SetReplyHeaderKind(int32_t kind);
    int32_t GetReplyHeaderKind();
    // In match mode 2: OR of the values of the conditions at offsets 9..13,
    // shifted by 32, 24, 16, 8 and 0; 0 otherwise.
    uint64_t GetMatchKey();
    void SetExpectedReplies(int32_t count, int32_t size);
    // False (outputs untouched) until SetExpectedReplies was called.
    bool GetExpectedReplies(int32_t* count, int32_t* size);
    void SetResult(int32_t result);
    int32_t GetResult();
    int32_t GetReplyTotalLength();
    int32_t GetReplyCount();
    // Copies the replies' data one after another, stopping at `capacity`
    // bytes (0xFFFFFFFF: unchecked); returns the bytes written (0 for a null
    // destination or no reply).
    uint32_t CopyReplies(void* destination, uint32_t capacity);
    // A copy of reply `index` (false when out of range).
    bool GetReply(int32_t index, std::vector<uint8_t>& out);
    // On the first reply only: drop its first 4, 8 or 9 bytes (a shorter reply becomes empty).
    void StripReplyHeader4();
    void StripReplyHeader8();
    void StripReplyHeader9();
    void SetTimeout(int32_t ms);
    int32_t GetTimeout();
    void SetNotifier(CThreadNotifyCallback* notifier);
    CThreadNotifyCallback* GetNotifier();
    void AddMatchCondition(const uint16_t* condition);
    // Pointers to the record's own conditions (valid while it lives and is not reset).
    void GetMatchConditions(std::vector<const uint16_t*>& out);
    // A copy of the conditions.
    std::vector<uint16_t> GetMatchConditionList();
    // Appends a copy of the buffer (its first `length` bytes are kept).
    void AddReply(const SReplyBuf* reply);
    // Appends one reply of `length` bytes.
    void AddReply(const uint8_t* data, uint16_t length);

    // Chains: finishes an accepted transaction: sets the result and signals
    // the notifier once. Returns false (and changes nothing) when it was
    // already completed.
    bool Complete(int32_t result);
    bool IsCompleted();
    // Chains: Execute is about to return true; the chain holds the
    // transaction until it completes it or the sender detaches it. Called
    // under the chain's exec mutex, before the chain's thread can see it.
    void AcceptedBy(ITransactionHolder* chain);
    // The chain holding the transaction (null when none).
    ITransactionHolder* GetHolder();
    // Senders: stop waiting. When a chain still holds the transaction it is
    // taken back (its CancelTransaction); after Detach returns no chain thread
    // touches the transaction again and its result stays as it was. Must
    // not be called on a chain's own thread, nor holding the chain's locks.
    void Detach();

private:
    void ResetLocked();
    void StripLocked(uint32_t count);

    std::unique_ptr<uint8_t[]> m_pRequest;
    uint32_t m_requestLength = 0;
    std::vector<std::unique_ptr<SReplyBuf>> m_replies;
    std::deque<uint16_t> m_matchConditions;
    std::mutex m_mutex;
    bool m_waitReply = false;
    int32_t m_replyHeaderKind = 0;
    int32_t m_result = 0;
    bool m_expectedSet = false;
    int32_t m_expectedCount = 0;
    int32_t m_expectedSize = 0;
    int32_t m_timeoutMs = kDefaultTimeoutMs;
    uint32_t m_command = kDefaultCommand;
    int32_t m_protocolType = 1;
    int32_t m_matchMode = 0;
    bool m_multiReply = false;
    int32_t m_multiReplySize = kDefaultMultiReplySize;
    CThreadNotifyCallback* m_pNotifier = nullptr;
    bool m_completed = false;
    ITransactionHolder* m_pHolder = nullptr; // the chain that accepted it, until it completes
};
