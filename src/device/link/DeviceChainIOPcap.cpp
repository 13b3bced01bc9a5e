#include "link/DeviceChainIOPcap.h"

#include "hvnnic/HvnNic.h"
#include "hvnnic/NicFrame.h"
#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "core/Transaction.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kCmdStatusRead = 0x8081;
constexpr uint32_t kCmdBlockRead = 0x8083;
constexpr uint32_t kCmdCountedRead = 0x8085;
constexpr uint32_t kCmdGatherRead = 0x8086;
constexpr uint32_t kCmdFirmwareStep = 0x808C;
constexpr uint32_t kCmdCardQuery = 0xFF08;
// Where a card's answer to a card query holds the card's own index.
constexpr size_t kAnswerRecord = cardpack::kFrameOffset + 1;
constexpr size_t kAnswerIndexBE = kAnswerRecord + rcvdetect::kCardIndexBE;
// Slices of the wait for answers owed before a request.
constexpr int64_t kPollMs = 50;

// Sets the library's block flag for one exchange and always clears it again.
class CBlockFlagScope {
public:
    CBlockFlagScope() { Nic_SetBlockFlags(1); }
    ~CBlockFlagScope() { Nic_SetBlockFlags(0); }
    CBlockFlagScope(const CBlockFlagScope&) = delete;
    CBlockFlagScope& operator=(const CBlockFlagScope&) = delete;
};

} // namespace

CDeviceChainIOPcap::CDeviceChainIOPcap()
{
    std::memset(m_frame, 0, sizeof m_frame);
}

CDeviceChainIOPcap::~CDeviceChainIOPcap() = default;

bool CDeviceChainIOPcap::IsConnected()
{
    return Nic_IsSenderRunning() >= 0;
}

bool CDeviceChainIOPcap::Execute(STransaction* transaction)
{
    if (transaction == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(m_execMutex);

    const uint32_t requestLength = transaction->GetRequestLength();
    if (requestLength == 0) {
        transaction->SetResult(0);
        return false;
    }
    if (!IsConnected()) {
        transaction->SetResult(hvn::E_SENDER_NOT_RUNNING);
        return false;
    }

    CBlockFlagScope block;
    // Frames that came since the last exchange are no reply to this one.
    // Only an exchange that reads needs them gone: nothing reads between
    // two writes, so clearing before the next exchange that waits discards
    // the same frames, without a system call for every frame of a burst.
    int rc = 0;
    const bool repeated = transaction->IsWaitReply() && m_owed.OwesSame(*transaction);
    if (transaction->IsWaitReply()) {
        rc = DropEarlierFrames(*transaction);
        if (rc < 0) {
            transaction->SetResult(rc);
            return false;
        }
    }
    rc = Nic_Write(transaction->GetRequest(), static_cast<int>(requestLength));
    if (rc < 0) {
        transaction->SetResult(rc);
        return false;
    }
    const int64_t sentMs = tq::NowMs();
    m_pSendTimer->Start();
    if (!transaction->IsWaitReply()) {
        transaction->SetResult(0);
        return false;
    }

    const uint32_t command = transaction->GetCommand();
    // The asking again of a request given up waits as long as the link's
    // late answers took; a request asked the first time, or while the late
    // answer of another request like it is owed, keeps its own wait (see
    // the UDP link).
    if (repeated && !m_owed.OwesAlike(*transaction, tq::NowMs()))
        transaction->SetTimeout(m_wait.Fit(transaction->GetTimeout()));
    const int32_t timeoutMs = transaction->GetTimeout();
    int64_t firstMs = -1;
    // The start of the wait that ended the exchange: the send, or the last frame read.
    int64_t lastMs = sentMs;
    int32_t count = 0;
    int32_t size = 0;
    transaction->GetExpectedReplies(&count, &size);
    const int64_t maxFrames = std::max<int64_t>(kMaxFramesPerExchange, 2 * static_cast<int64_t>(count));
    m_replyCount = 0;
    bool answeredWrong = false;

    for (int64_t frames = 0;; ++frames) {
        if (frames >= maxFrames) {
            // The peer kept sending without completing the exchange.
            transaction->SetResult(hvn::E_REPLY_INCOMPLETE);
            break;
        }
        std::memset(m_frame, 0, sizeof m_frame);
        m_frameLength = 0;
        rc = Nic_Read(m_frame, &m_frameLength, timeoutMs, 0, 0);
        if (rc < 0) {
            // The line stayed quiet for a whole time-out. A gathering read
            // succeeds only when it gathered something.
            const bool gathered = command == kCmdGatherRead && transaction->GetReplyCount() > 0;
            transaction->SetResult(gathered ? 0 : E_FAIL);
            break;
        }
        m_frameLength = std::clamp<int32_t>(m_frameLength, 0, kFrameAreaSize);
        lastMs = tq::NowMs();
        // The late answer to a request given up, or the second copy of an
        // answer taken, is no answer to this one.
        if (AnswersAnotherCard(*transaction)) {
            if (!SettleOwed())
                m_owed.CountStale();
            continue;
        }
        const owed::SAnswerShape shape = owed::ShapeOf(*transaction);
        if (shape.shape != owed::EShape::Any && !owed::Fits(shape, m_frame, uint32_t(m_frameLength)) && SettleOwed())
            continue;
        if (firstMs < 0 && m_frameLength >= int32_t(hvnnic::kCardHeaderBytes))
            firstMs = tq::NowMs();
        const bool ends = HandleReply(transaction);
        if (ends && transaction->GetResult() < 0 && m_frameLength >= int32_t(hvnnic::kCardHeaderBytes)) {
            ++m_garbled;
            answeredWrong = true;
        } else if (m_frameLength >= int32_t(hvnnic::kCardHeaderBytes)) {
            m_owed.Took(*transaction, m_frame, uint32_t(m_frameLength), tq::NowMs());
        }
        if (ends)
            break;
    }
    if (command == kCmdBlockRead && m_watchSurplus && transaction->GetResult() == 0 && SurplusFollows(*transaction))
        ++m_surplus;
    // A request given up may still be answered: its answer is owed. The
    // next request whose answer looks alike waits for it, except after a
    // card query: the card at the end of a chain never answers one, and
    // the answer of another card is told apart by the card's index.
    if (transaction->GetResult() < 0)
        m_owed.GaveUp(*transaction, lastMs, tq::NowMs(), answeredWrong, !IsCardQuery(*transaction));
    else if (repeated)
        m_owed.AnsweredAgain(*transaction, tq::NowMs());
    if (firstMs >= 0 && !answeredWrong)
        m_wait.Answered(firstMs - sentMs);
    return false;
}

int32_t CDeviceChainIOPcap::FitWait(int32_t requestedMs)
{
    std::lock_guard<std::mutex> lock(m_execMutex);
    return m_wait.Fit(requestedMs);
}

bool CDeviceChainIOPcap::SurplusFollows(STransaction& t)
{
    const owed::SAnswerShape shape = owed::ShapeOf(t);
    for (int i = 0; i < kMaxFramesDrained; ++i) {
        m_frameLength = 0;
        if (Nic_Read(m_frame, &m_frameLength, kSurplusQuietMs, 0, 0) < 0)
            return false;
        m_frameLength = std::clamp<int32_t>(m_frameLength, 0, kFrameAreaSize);
        if (m_frameLength < int32_t(hvnnic::kCardHeaderBytes) || SettleOwed())
            continue;
        if (shape.shape == owed::EShape::Any || owed::Fits(shape, m_frame, uint32_t(m_frameLength)))
            return true;
        m_owed.CountStale();
    }
    return false;
}

bool CDeviceChainIOPcap::SettleOwed()
{
    int64_t lateMs = -1;
    if (!m_owed.Settle(m_frame, uint32_t(m_frameLength), tq::NowMs(), &lateMs))
        return false;
    if (lateMs >= 0)
        m_wait.Late(lateMs);
    return true;
}

int CDeviceChainIOPcap::DropEarlierFrames(STransaction& next)
{
    if (!m_owed.Any(tq::NowMs()))
        return Nic_ClearReadCache();
    // Frames are read one by one only while answers are owed. A late answer
    // to a request like this one would pass for its answer: until such an
    // owed answer is due, the frames that come are read off and settled.
    // A card query waits for nothing (see GaveUp above).
    // The wait is also bounded by the time-outs spent on the line: under a
    // clock that does not move while the line is read, the due time would
    // never come.
    int64_t until = IsCardQuery(next) ? tq::NowMs() : m_owed.SendAfter(next, tq::NowMs());
    int64_t budget = until - tq::NowMs();
    for (int i = 0; i < kMaxFramesDrained; ++i) {
        const int64_t now = tq::NowMs();
        const int wait = until > now && budget > 0 ? int(std::min({until - now, kPollMs, budget})) : 0;
        m_frameLength = 0;
        if (Nic_Read(m_frame, &m_frameLength, wait, 0, 0) >= 0) {
            m_frameLength = std::clamp<int32_t>(m_frameLength, 0, kFrameAreaSize);
            if (!SettleOwed())
                m_owed.CountStale();
        } else if (wait == 0) {
            break;
        } else {
            budget -= wait;
        }
        if (until > tq::NowMs() && !IsCardQuery(next))
            until = m_owed.SendAfter(next, tq::NowMs());
    }
    return Nic_ClearReadCache();
}

bool CDeviceChainIOPcap::IsCardQuery(STransaction& t)
{
    if (t.GetCommand() != kCmdCardQuery)
        return false;
    const uint8_t* request = t.GetRequest();
    const size_t length = t.GetRequestLength();
    const size_t pack = cardpack::kFrameOffset;
    return request && length > pack && owed::IsCardQueryPack(request + pack, length - pack);
}

bool CDeviceChainIOPcap::AnswersAnotherCard(STransaction& t) const
{
    if (!IsCardQuery(t) || m_frameLength < int32_t(kAnswerIndexBE + 2))
        return false;
    const uint16_t card = tq::LoadU16BE(t.GetRequest() + cardpack::kFrameOffset + cardpack::kCardIndexBE);
    // The oldest cards answer card 0 in a form of their own.
    if (m_frame[kAnswerRecord + rcvdetect::kFlags] == 0xFF)
        return false;
    if (!Matches(t.GetMatchConditionList()))
        return false;
    return tq::LoadU16BE(m_frame + kAnswerIndexBE) != card;
}

uint64_t CDeviceChainIOPcap::GetLateCount()
{
    std::lock_guard<std::mutex> lock(m_execMutex);
    return m_owed.LateCount();
}

uint64_t CDeviceChainIOPcap::GetGarbledCount()
{
    std::lock_guard<std::mutex> lock(m_execMutex);
    return m_garbled;
}

bool CDeviceChainIOPcap::Matches(const std::vector<uint16_t>& conditions) const
{
    for (uint16_t condition : conditions) {
        const int32_t offset = condition & 0xFF;
        const uint8_t expected = static_cast<uint8_t>(condition >> 8);
        // A byte that did not arrive cannot hold the expected value.
        if (offset >= m_frameLength || m_frame[offset] != expected)
            return false;
    }
    return true;
}

void CDeviceChainIOPcap::StoreReply(STransaction* transaction, int32_t offset, int32_t replyLength)
{
    // The reply length field is 16 bits wide.
    replyLength = std::clamp<int32_t>(replyLength, 0, 0xFFFF);
    std::unique_ptr<SReplyBuf> reply(new SReplyBuf());   // zero-filled
    reply->length = static_cast<uint16_t>(replyLength);
    const int32_t available = std::max(0, m_frameLength - offset);
    const int32_t n = std::min(available, replyLength);
    if (n > 0)
        std::memcpy(reply->data, m_frame + offset, static_cast<size_t>(n));
    transaction->AddReply(reply.get());
}

bool CDeviceChainIOPcap::HandleReply(STransaction* transaction)
{
    if (transaction == nullptr || m_frameLength == 0)
        return false;
    // A frame shorter than the card header (addresses, type, serial) is no
    // card frame: read on.
    if (m_frameLength < static_cast<int32_t>(hvnnic::kCardHeaderBytes))
        return false;

    const uint32_t command = transaction->GetCommand();
    int32_t count = 0;
    int32_t size = 0;
    transaction->GetExpectedReplies(&count, &size);
    size = std::max(0, size);

    switch (command) {
    case kCmdStatusRead:
    case kCmdFirmwareStep:
        transaction->SetResult(0);
        return true;

    case kCmdBlockRead: {
        // Block data follows the card header; a frame that does not hold a
        // whole reply ends the read as incomplete (the short reply is kept,
        // zero-filled, after the complete ones).
        const bool whole = m_frameLength - kBlockReplyOffset >= size;
        StoreReply(transaction, kBlockReplyOffset, size);
        m_replyCount = transaction->GetReplyCount();
        if (!whole) {
            transaction->SetResult(hvn::E_REPLY_INCOMPLETE);
            return true;
        }
        ReportReplyProgress13(m_replyCount, count);
        if (m_replyCount == count) {
            transaction->SetResult(0);
            return true;
        }
        return false;
    }

    case kCmdCountedRead:
        if (!Matches(transaction->GetMatchConditionList()))
            return false;
        StoreReply(transaction, 0, size);
        m_replyCount = transaction->GetReplyCount();
        if (m_replyCount == count) {
            transaction->SetResult(0);
            return true;
        }
        return false;

    case kCmdGatherRead:
        if (!Matches(transaction->GetMatchConditionList()))
            return false;
        StoreReply(transaction, 0, size);
        m_replyCount = transaction->GetReplyCount();
        transaction->SetResult(0);
        return false;   // the exchange ends when the line is quiet

    default:
        // The first card frame decides.
        if (Matches(transaction->GetMatchConditionList())) {
            StoreReply(transaction, 0, m_frameLength);
            transaction->SetResult(0);
        } else {
            transaction->SetResult(E_FAIL);
        }
        return true;
    }
}
