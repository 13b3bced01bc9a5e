#include "core/Transaction.h"

#include <algorithm>
#include <cstring>

#include "TQHVNDevice/ResultCodes.h"
#include "core/ThreadNotifyCallback.h"
#include "core/ITransactionHolder.h"

STransaction::STransaction()
{
    ResetLocked();
}

STransaction::~STransaction()
{
    // A chain that still holds it gives it up first (a sender that returned
    // without waiting, or gave up waiting).
    Detach();
    // A chain thread that completed this transaction may still be leaving
    // Complete when the waiter wakes and lets the transaction go: wait until
    // it has released the mutex before the object disappears.
    std::lock_guard<std::mutex> lock(m_mutex);
}

void STransaction::AcceptedBy(ITransactionHolder* chain)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pHolder = m_completed ? nullptr : chain;
}

ITransactionHolder* STransaction::GetHolder()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pHolder;
}

void STransaction::Detach()
{
    ITransactionHolder* chain = GetHolder();
    if (!chain)
        return;
    // Not under the record's mutex: the chain's thread may be completing
    // this very transaction and needs it.
    chain->CancelTransaction(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pHolder = nullptr;
}

void STransaction::ResetLocked()
{
    m_pRequest.reset();
    m_requestLength = 0;
    m_replies.clear();
    m_matchConditions.clear();
    m_waitReply = false;
    m_replyHeaderKind = 0;
    m_result = E_FAIL;
    m_expectedSet = false;
    m_expectedCount = 0;
    m_expectedSize = 0;
    m_timeoutMs = kDefaultTimeoutMs;
    m_command = kDefaultCommand;
    m_protocolType = 1;
    m_matchMode = 0;
    m_multiReply = false;
    m_multiReplySize = kDefaultMultiReplySize;
    m_pNotifier = nullptr;
    m_completed = false;
    m_pHolder = nullptr;
}

void STransaction::Reset()
{
    Detach();
    std::lock_guard<std::mutex> lock(m_mutex);
    ResetLocked();
}

void STransaction::SetRequest(const void* data, uint32_t length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pRequest.reset();
    m_requestLength = 0;
    if (length == 0)
        return;
    m_pRequest.reset(new uint8_t[length]);
    if (data)
        std::memcpy(m_pRequest.get(), data, length);
    else
        std::memset(m_pRequest.get(), 0, length);
    m_requestLength = length;
}

const uint8_t* STransaction::GetRequest()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pRequest.get();
}

uint32_t STransaction::GetRequestLength()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestLength;
}

#define TQ_TRANSACTION_ACCESSORS(Setter, Getter, Type, field) \
    void STransaction::Setter(Type v)                          \
    {                                                          \
        std::lock_guard<std::mutex> lock(m_mutex);             \
        field = v;                                             \
    }                                                          \
    Type STransaction::Getter()                                \
    {                                                          \
        std::lock_guard<std::mutex> lock(m_mutex);             \
        return field;                                          \
    }

TQ_TRANSACTION_ACCESSORS(SetWaitReply, IsWaitReply, bool, m_waitReply)
TQ_TRANSACTION_ACCESSORS(SetCommand, GetCommand, uint32_t, m_command)
TQ_TRANSACTION_ACCESSORS(SetProtocolType, GetProtocolType, int32_t, m_protocolType)
TQ_TRANSACTION_ACCESSORS(SetMatchMode, GetMatchMode, int32_t, m_matchMode)
TQ_TRANSACTION_ACCESSORS(SetReplyHeaderKind, GetReplyHeaderKind, int32_t, m_replyHeaderKind)
TQ_TRANSACTION_ACCESSORS(SetResult, GetResult, int32_t, m_result)
TQ_TRANSACTION_ACCESSORS(SetTimeout, GetTimeout, int32_t, m_timeoutMs)
TQ_TRANSACTION_ACCESSORS(SetNotifier, GetNotifier, CThreadNotifyCallback*, m_pNotifier)
#undef TQ_TRANSACTION_ACCESSORS

void STransaction::SetMultiReply(bool on, int32_t size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_multiReply = on;
    m_multiReplySize = size;
}

bool STransaction::IsMultiReply()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_multiReply;
}

int32_t STransaction::GetMultiReplySize()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_multiReplySize;
}

uint64_t STransaction::GetMatchKey()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_matchMode != 2)
        return 0;
    uint64_t key = 0;
    for (uint16_t c : m_matchConditions) {
        const uint8_t offset = static_cast<uint8_t>(c & 0xFF);
        const uint64_t value = static_cast<uint8_t>(c >> 8);
        switch (offset) {
        case 9: key |= value << 32; break;
        case 10: key |= value << 24; break;
        case 11: key |= value << 16; break;
        case 12: key |= value << 8; break;
        case 13: key |= value; break;
        default: break;
        }
    }
    return key;
}

void STransaction::SetExpectedReplies(int32_t count, int32_t size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_expectedCount = count;
    m_expectedSize = size;
    m_expectedSet = true;
}

bool STransaction::GetExpectedReplies(int32_t* count, int32_t* size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_expectedSet)
        return false;
    if (count)
        *count = m_expectedCount;
    if (size)
        *size = m_expectedSize;
    return true;
}

int32_t STransaction::GetReplyTotalLength()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t total = 0;
    for (const auto& r : m_replies)
        total += r->length;
    return total;
}

int32_t STransaction::GetReplyCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int32_t>(m_replies.size());
}

uint32_t STransaction::CopyReplies(void* destination, uint32_t capacity)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!destination || m_replies.empty())
        return 0;
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint32_t written = 0;
    for (const auto& r : m_replies) {
        uint32_t n = r->length;
        if (capacity != 0xFFFFFFFFu)
            n = std::min<uint32_t>(n, capacity - written);
        std::memcpy(out + written, r->data, n);
        written += n;
        if (capacity != 0xFFFFFFFFu && written >= capacity)
            break;
    }
    return written;
}

bool STransaction::GetReply(int32_t index, std::vector<uint8_t>& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || index >= static_cast<int32_t>(m_replies.size()))
        return false;
    const SReplyBuf& r = *m_replies[index];
    out.assign(r.data, r.data + r.length);
    return true;
}

void STransaction::StripLocked(uint32_t count)
{
    if (m_replies.empty())
        return;
    SReplyBuf& r = *m_replies.front();
    if (r.length <= count) {
        r.length = 0;
        return;
    }
    std::memmove(r.data, r.data + count, r.length - count);
    r.length = static_cast<uint16_t>(r.length - count);
}

void STransaction::StripReplyHeader4()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    StripLocked(4);
}

void STransaction::StripReplyHeader8()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    StripLocked(8);
}

void STransaction::StripReplyHeader9()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    StripLocked(9);
}

void STransaction::AddMatchCondition(const uint16_t* condition)
{
    if (!condition)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_matchConditions.push_back(*condition);
}

void STransaction::GetMatchConditions(std::vector<const uint16_t*>& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    out.clear();
    for (const uint16_t& c : m_matchConditions)
        out.push_back(&c);
}

std::vector<uint16_t> STransaction::GetMatchConditionList()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<uint16_t>(m_matchConditions.begin(), m_matchConditions.end());
}

void STransaction::AddReply(const SReplyBuf* reply)
{
    if (!reply)
        return;
    AddReply(reply->data, reply->length);
}

void STransaction::AddReply(const uint8_t* data, uint16_t length)
{
    std::unique_ptr<SReplyBuf> copy(new SReplyBuf);
    copy->length = data ? length : 0;
    if (copy->length)
        std::memcpy(copy->data, data, copy->length);
    std::memset(copy->data + copy->length, 0, kReplyBufDataSize - copy->length);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies.push_back(std::move(copy));
    if (m_pNotifier)
        m_pNotifier->NoteActivity();
}

bool STransaction::Complete(int32_t result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_completed)
        return false;
    m_completed = true;
    m_pHolder = nullptr;
    m_result = result;
    if (m_pNotifier)
        m_pNotifier->NotifyDone();
    return true;
}

bool STransaction::IsCompleted()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_completed;
}
