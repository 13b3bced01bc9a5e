/*
 * Compares the spans sent to one card with what its memory returns and turns the result into a
 * fault. Check sorts the spans by block and page, groups those one read can cover, and has
 * ReadAgreed fetch bytes it can rely on. StateOf then sorts each span into held, erased or other,
 * and only erased ones go round again after a rewrite. FaultOf maps the finished tally to a fault.
 * Lost reads add up over all groups, so one bad stretch can end the check for the rest of the
 * card.
 */
#include "rcvop/ConfigReadBack.h"

#include <algorithm>
#include <map>

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "tqcommon/Clock.h"

namespace tqctl {
namespace {

constexpr uint16_t kPagesPerRead = uint16_t(cardflash::kPagesPerRead);
constexpr int32_t kReadBytes = int32_t(cardflash::kPagesPerRead * cardflash::kPageSize);
// After a rewrite, before the card is read again.
constexpr int32_t kRewriteSettleMs = 25;
constexpr uint8_t kErasedByte = 0xFF;

// Block in the high byte makes keys sort by block and then page, and neighbouring pages differ by
// one: block 7, page 6 is 0x0706.
uint16_t KeyOf(const SSentSpan& span) { return uint16_t((span.block << 8) | span.page); }

// Whether the page `key` lies in the read of four pages from `at`.
bool InRead(uint16_t at, uint16_t key) { return uint16_t(key - at) < kPagesPerRead; }

} // namespace

CConfigReadBack::CConfigReadBack(IReceiverOP* op, int32_t link, int32_t port, int32_t card, bool* strayAnswers)
    : m_op(op)
    , m_link(link)
    , m_port(port)
    , m_card(card)
    , m_strayAnswers(strayAnswers)
{
}

CConfigReadBack::EState CConfigReadBack::StateOf(const SSentSpan& span, uint16_t at, const std::vector<uint8_t>& bytes)
{
    // A span at 0x0708 in a read from 0x0706 starts two pages into the bytes. The span must lie
    // within that read, which Check's grouping ensures.
    const size_t offset = size_t(uint16_t(KeyOf(span) - at)) * cardflash::kPageSize;
    const size_t n = std::min(span.bytes.size(), cardflash::kPageSize);
    const uint8_t* held = bytes.data() + offset;
    // Tested before the erased case, so a span that was itself sent as all 0xFF counts as held and
    // is not rewritten. An empty span counts as held too.
    if (std::equal(span.bytes.begin(), span.bytes.begin() + long(n), held))
        return EState::Held;
    if (std::all_of(held, held + n, [](uint8_t b) { return b == kErasedByte; }))
        return EState::Erased;
    return EState::Other;
}

bool CConfigReadBack::ReadAgreed(uint16_t at, const std::vector<const SSentSpan*>& spans, std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> previous;
    std::vector<uint8_t> now(size_t(kReadBytes), 0);
    // Every read uses up a try here, answered or not. With no stray answers possible, answers A,
    // B, B end at the third read: A counts as nothing, the first B as lost, the second B agrees.
    for (int i = 0; i < kReadTries && !GivenUp(); ++i) {
        ++m_asked;
        std::fill(now.begin(), now.end(), uint8_t(0));
        if (m_op->ReadRcvBlock(m_link, m_port, m_card, uint8_t(at >> 8), uint8_t(at), kReadBytes, now.data()) != 0) {
            ++m_lost;
            if (m_strayAnswers)
                *m_strayAnswers = true;
            continue;
        }
        if (m_heard)
            m_heard();
        // Bytes matching every span asked for are accepted at once, even when stray answers are
        // possible. Once they are, nothing else is accepted, so an erased page is then reported as
        // unanswered and not rewritten.
        const bool asSent = std::all_of(spans.begin(), spans.end(),
                                        [&](const SSentSpan* s) { return StateOf(*s, at, now) == EState::Held; });
        if (asSent || (now == previous && !Stray())) {
            bytes = now;
            return true;
        }
        // Once an answer was lost, one may come late and be taken for a
        // later read: other bytes are then not trusted to be the card's.
        if (!previous.empty() || Stray())
            ++m_lost;
        previous = now;
    }
    return false;
}

bool CConfigReadBack::GivenUp() const
{
    // With 4 reads lost, 15 asked gives up (16 > 15) and 16 asked goes on. Four silent reads at
    // the start are enough to end the check.
    return m_lost >= kLostReadsCap || (m_lost >= kLostReadsFloor && 4 * m_lost > m_asked);
}

SReadBackTally CConfigReadBack::Check(const std::vector<SSentSpan>& spans, const std::function<bool()>& linkUsable)
{
    SReadBackTally tally;
    if (!m_op) {
        tally.unanswered = int(spans.size());
        return tally;
    }
    // The spans by their page, read four pages at a time.
    std::map<uint16_t, const SSentSpan*> byKey;
    // Of two spans for the same page the later one is kept, and the pair counts once in the tally.
    for (const SSentSpan& span : spans)
        byKey[KeyOf(span)] = &span;
    auto it = byKey.begin();
    int spansLeft = int(byKey.size());
    while (it != byKey.end()) {
        // A read starts at the first span not yet covered, not at a fixed boundary. Pages 6, 7, 9
        // and 10 of a block make one read from 6 for the first three and another from 10.
        const uint16_t at = it->first;
        std::vector<const SSentSpan*> left;
        for (; it != byKey.end() && InRead(at, it->first); ++it)
            left.push_back(it->second);
        // From here `spansLeft` counts only spans of later groups, so an early return can add it
        // to `left` without counting a span twice.
        spansLeft -= int(left.size());
        for (int round = 0; !left.empty(); ++round) {
            std::vector<uint8_t> bytes;
            if ((linkUsable && !linkUsable()) || !ReadAgreed(at, left, bytes)) {
                // The card does not answer: the rest of it is not read.
                tally.unanswered += int(left.size()) + spansLeft;
                return tally;
            }
            std::vector<const SSentSpan*> erased;
            for (const SSentSpan* span : left) {
                switch (StateOf(*span, at, bytes)) {
                case EState::Held: ++tally.held; break;
                case EState::Erased: erased.push_back(span); break;
                default: ++tally.notHeld; break;
                }
            }
            // A write the card never got goes out once more, bounded.
            if (round == kRewrites || erased.empty()) {
                tally.notHeld += int(erased.size());
                break;
            }
            for (const SSentSpan* span : erased) {
                if (span->rewrite)
                    span->rewrite();
            }
            tq::SleepMs(kRewriteSettleMs);
            // Only the rewritten spans are read again; held and differing ones are already
            // tallied.
            left = erased;
        }
    }
    return tally;
}

IRcvOperationControl::EConfigCardFault CConfigReadBack::FaultOf(const SReadBackTally& tally)
{
    // Spans that differ outweigh unanswered ones: 5 held, 1 not held and 2 unanswered gives
    // enCardHalfWritten. An empty tally gives enCardConfigured.
    if (tally.notHeld > 0)
        return tally.held > 0 ? IRcvOperationControl::enCardHalfWritten : IRcvOperationControl::enCardReadBackDifferent;
    if (tally.unanswered > 0)
        return IRcvOperationControl::enCardUnanswered;
    return IRcvOperationControl::enCardConfigured;
}

} // namespace tqctl
