#include "link/OwedAnswers.h"

#include <algorithm>

#include "TQHVNDevice/CardPacks.h"
#include "core/Transaction.h"
#include "tqcommon/ByteReader.h"

namespace owed {

namespace {

constexpr int32_t kProtocolV = 4;
constexpr uint16_t kFrameQuery = 0x0001;
constexpr uint16_t kFrameCard = 0x00CD;
constexpr size_t kHeader = 16;
constexpr size_t kMaskedHeader = 48;
constexpr uint8_t kFlagMask = 0x01;
constexpr size_t kInfoCodeInQuery = 6;
// Reply frames: the 8-byte reply header, then the block with its info code
// at byte 4; a card's answer behind the 9-byte head, its type at byte 12.
constexpr uint16_t kReplyTypeBlock = 0x00F1;
constexpr uint16_t kReplyTypeShort = 0x0007;
constexpr uint32_t kInfoCodeInReply = 12;
constexpr uint8_t kCardHead = 0xEE;
constexpr uint32_t kCardTypeInReply = 21;
constexpr uint32_t kQuickState = 7;
constexpr uint8_t kQuickMore = 3;
constexpr uint8_t kQuickEnd = 2;
constexpr uint32_t kQuickCommand = 0x8081;
// Raw-Ethernet card frames: the 12 address bytes, then the answer type,
// which the request's first match condition names.
constexpr int32_t kProtocolRaw = 16;
constexpr uint32_t kRawTypeInFrame = 12;
// A card query is the query pack's head alone: bytes from the command on
// are zero up to here.
constexpr size_t kCardQueryHead = 16;

} // namespace

bool IsCardQueryPack(const uint8_t* pack, size_t length)
{
    if (!pack || length < kCardQueryHead || pack[cardpack::kKind] != cardpack::kKindQuery)
        return false;
    for (size_t i = cardpack::kCommand; i < kCardQueryHead; ++i) {
        if (pack[i] != 0)
            return false;
    }
    return tq::LoadU16BE(pack + cardpack::kCardIndexBE) != cardpack::kAllCards;
}

SAnswerShape ShapeOf(STransaction& t)
{
    SAnswerShape none;
    if (t.GetProtocolType() == kProtocolRaw) {
        for (uint16_t condition : t.GetMatchConditionList()) {
            if ((condition & 0xFFu) == kRawTypeInFrame)
                return SAnswerShape{EShape::RawCard, uint8_t(condition >> 8)};
        }
        return none;
    }
    if (t.GetProtocolType() != kProtocolV)
        return none;
    const uint8_t* request = t.GetRequest();
    const uint32_t length = t.GetRequestLength();
    if (!request || length < kHeader)
        return none;
    const uint16_t frame = tq::LoadU16LE(request);
    if (frame == kFrameQuery) {
        const size_t blockAt = (request[9] & kFlagMask) ? kMaskedHeader : kHeader;
        if (length > blockAt + kInfoCodeInQuery)
            return SAnswerShape{EShape::VQuery, request[blockAt + kInfoCodeInQuery]};
        return none;
    }
    if (frame == kFrameCard) {
        const uint32_t command = t.GetCommand();
        if (command == kQuickCommand)
            return SAnswerShape{EShape::QuickRecords, 0};
        if ((command & 0xFF00u) == 0xFF00u)
            return SAnswerShape{EShape::CardAnswer, uint8_t(command & 0xFFu)};
        return SAnswerShape{EShape::CardAny, 0};
    }
    return none;
}

bool Fits(const SAnswerShape& shape, const uint8_t* frame, uint32_t length)
{
    if (!frame || length == 0)
        return false;
    switch (shape.shape) {
    case EShape::Any:
        return true;
    case EShape::VQuery: {
        if (length <= kInfoCodeInReply)
            return false;
        const uint16_t type = tq::LoadU16LE(frame);
        return (type == kReplyTypeBlock || type == kReplyTypeShort) && frame[kInfoCodeInReply] == shape.code;
    }
    case EShape::CardAnswer:
        return length > kCardTypeInReply && frame[0] == kCardHead && frame[kCardTypeInReply] == shape.code;
    case EShape::QuickRecords:
        return length > kQuickState && frame[0] == kCardHead &&
               (frame[kQuickState] == kQuickMore || frame[kQuickState] == kQuickEnd);
    case EShape::CardAny:
        return frame[0] == kCardHead;
    case EShape::RawCard:
        return length > kRawTypeInFrame && frame[kRawTypeInFrame] == shape.code;
    }
    return false;
}

std::vector<uint8_t> COwedAnswers::RequestOf(STransaction& t)
{
    const uint8_t* request = t.GetRequest();
    return request ? std::vector<uint8_t>(request, request + t.GetRequestLength()) : std::vector<uint8_t>();
}

void COwedAnswers::Expire(int64_t nowMs)
{
    m_owed.erase(std::remove_if(m_owed.begin(), m_owed.end(),
                                [nowMs](const SOwed& o) { return o.dueMs + kForgetMs < nowMs; }),
                 m_owed.end());
}

void COwedAnswers::GaveUp(STransaction& t, int64_t sinceMs, int64_t nowMs, bool answered, bool hold)
{
    Expire(nowMs);
    // An answer that nothing tells apart is not waited for: the datagrams
    // queued before a send are dropped as they always were, and a request
    // of another device family does not wait for it.
    const SAnswerShape shape = ShapeOf(t);
    if (shape.shape == EShape::Any)
        return;
    if (m_owed.size() >= kMaxOwed)
        m_owed.pop_front();
    m_owed.push_back(SOwed{RequestOf(t), shape, std::min(sinceMs, nowMs), nowMs, answered, hold});
}

void COwedAnswers::AnsweredAgain(STransaction& t, int64_t nowMs)
{
    // The answer taken may be any sending's: as many answers as were owed
    // are still to come, the last sending's within its time-out, so each
    // is waited for as long.
    const std::vector<uint8_t> request = RequestOf(t);
    for (SOwed& o : m_owed) {
        if (o.request == request)
            o.dueMs = std::max(o.dueMs, nowMs + t.GetTimeout());
    }
}

bool COwedAnswers::OwesSame(STransaction& t)
{
    const std::vector<uint8_t> request = RequestOf(t);
    return std::any_of(m_owed.begin(), m_owed.end(), [&request](const SOwed& o) { return o.request == request; });
}

bool COwedAnswers::SettleRestOfSame(STransaction& t)
{
    const std::vector<uint8_t> request = RequestOf(t);
    const auto it = std::find_if(m_owed.begin(), m_owed.end(),
                                 [&request](const SOwed& o) { return o.request == request && o.answered; });
    if (it == m_owed.end())
        return false;
    m_owed.erase(it);
    ++m_stale;
    return true;
}

int64_t COwedAnswers::SinceOfSame(STransaction& t)
{
    const std::vector<uint8_t> request = RequestOf(t);
    int64_t since = -1;
    for (const SOwed& o : m_owed) {
        if (o.request == request && (since < 0 || o.sinceMs < since))
            since = o.sinceMs;
    }
    return since;
}

bool COwedAnswers::HeldAlike(const SOwed& o, const SAnswerShape& shape, const std::vector<uint8_t>& request)
{
    // Answers of other shapes are told apart when they come; a sending of
    // the same request takes its answer.
    const bool alike = o.shape == shape || shape.shape == EShape::Any;
    return o.hold && alike && o.request != request;
}

int64_t COwedAnswers::SendAfter(STransaction& t, int64_t nowMs)
{
    Expire(nowMs);
    if (m_owed.empty() || !t.IsWaitReply())
        return nowMs;
    const SAnswerShape shape = ShapeOf(t);
    const std::vector<uint8_t> request = RequestOf(t);
    int64_t after = nowMs;
    for (const SOwed& o : m_owed) {
        if (HeldAlike(o, shape, request))
            after = std::max(after, o.dueMs + kGraceMs);
    }
    return after;
}

bool COwedAnswers::OwesAlike(STransaction& t, int64_t nowMs)
{
    Expire(nowMs);
    if (m_owed.empty() || !t.IsWaitReply())
        return false;
    const SAnswerShape shape = ShapeOf(t);
    const std::vector<uint8_t> request = RequestOf(t);
    return std::any_of(m_owed.begin(), m_owed.end(),
                       [&](const SOwed& o) { return HeldAlike(o, shape, request); });
}

void COwedAnswers::Took(STransaction& t, const uint8_t* frame, uint32_t length, int64_t nowMs)
{
    if (!frame || length == 0)
        return;
    if (m_taken.size() >= kMaxTaken)
        m_taken.pop_front();
    m_taken.push_back(STaken{std::vector<uint8_t>(frame, frame + length), RequestOf(t), nowMs});
}

bool COwedAnswers::Settle(const uint8_t* frame, uint32_t length, int64_t nowMs, int64_t* lateTookMs)
{
    Expire(nowMs);
    // A copy of an answer just taken settles what it fits, but came on time
    // (unless it is the same request's: then it answers an earlier sending).
    const STaken* copy = nullptr;
    for (const STaken& taken : m_taken) {
        if (frame && nowMs - taken.atMs <= kCopyWindowMs && taken.frame.size() == length &&
            std::equal(taken.frame.begin(), taken.frame.end(), frame))
            copy = &taken;
    }
    for (auto it = m_owed.begin(); it != m_owed.end(); ++it) {
        if (Fits(it->shape, frame, length)) {
            if (!it->answered && (!copy || copy->request == it->request)) {
                ++m_late;
                if (lateTookMs)
                    *lateTookMs = nowMs - it->sinceMs;
            }
            m_owed.erase(it);
            ++m_stale;
            return true;
        }
    }
    return false;
}

bool COwedAnswers::Any(int64_t nowMs)
{
    Expire(nowMs);
    return !m_owed.empty();
}

} // namespace owed
