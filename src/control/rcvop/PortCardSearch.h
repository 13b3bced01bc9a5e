#pragma once
// The card search of one port, carried on past where the device library's
// walk stopped. A walk asks the cards in chain order and ends at its first
// card query left unanswered, which may be the end of the cable, a card
// whose answer was lost or came late, or a card that does not answer with
// cards after it. The search asks again each position where a card may
// be, looks one position past the last card before it ends the port, and
// keeps what it could not settle: the positions that answered none of
// their queries while a card after them answered, and the queries left
// unanswered by cards that answered another.
//
// The bounds, per position (the walks' asks counted):
//  - a position where a card is expected (a card after it answered, or a
//    count of the cards names it) is asked three times in all;
//  - the end, the first position past every card found and counted, is
//    asked three times in all after a clean walk (every card answered its
//    first ask, the walks ended alike, no late or garbled answer counted),
//    four times after one that lost answers: there the end may be a card
//    whose answers were lost, and a fourth ask costs one short wait;
//  - the position past the end is asked once, for a card behind one that
//    does not answer; two silent positions in a row end the port, and a
//    port whose end a count of the cards confirmed (a clean quick
//    detection) is not asked past it;
//  - two seconds a position at most.
// The waits: the first ask of a position past every card heard of (not the
// position past the end) waits a card query's own time-out; every other
// ask waits only as long as the cards' answers take (DetectOneAgain:
// 60 ms on a link that answers at once). A card's answer to such an ask
// comes at the pace of the answers before it or not at all, and a late
// answer to an earlier ask of the same position is taken by it too; the
// caller asks with the full wait where the link counted late answers.
//
// What this costs: a Detect of a clean chain of four cards on the card
// simulator's virtual adapter (network-interface mode: two walks, then the
// end asked a third time and the place after it once) took 1029 ms before
// the search asked past the walks, 2031 ms with both of those asks
// waiting the full 500 ms, 1149 ms with them short (some 120 ms a port),
// and 271 ms now that each walk's ask past the cards held before it (the
// end of the cable) is as short; in processor mode the quick counts
// confirm a clean port's end and nothing is asked past the walk, whose end
// waits as short. Twenty Detects of the four cards under a fifth of their
// answers lost took 2995 ms each on average with the full waits, 1781 ms
// with the search's short ones, each listing every card.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "tqcommon/DevicesDataDefine.h"

struct SRcvCardRecord;

namespace tqctl {

// How long an ask waits for its answer.
enum class EAskWait {
    Full,    // a card query's own time-out
    Again,   // as long as the cards' answers take
};

// What one card query gave.
enum class ECardAnswer {
    Answered,     // the card's record
    Unanswered,   // nothing in time (lost, late, or no card there)
    Unreadable,   // an answer that could not be used (garbled, another card's)
};

class CPortCardSearch {
public:
    // Asks the card at `index` once; on Answered, `record` is its stored
    // record (borrowed until the port is detected again).
    using Ask = std::function<ECardAnswer(int32_t index, EAskWait wait, const SRcvCardRecord*& record)>;

    static constexpr int kAsksPerCard = 3;
    static constexpr int kAsksAtLossyEnd = 4;
    static constexpr int64_t kAskTimeMs = 2000;
    static constexpr int32_t kLookPast = 1;
    static constexpr int32_t kMaxCard = 1023;

    CPortCardSearch(const SOutputMask& port, Ask ask);

    // A card a walk found.
    void AddFound(SReceiverStatus card);
    // A card query a walk left unanswered at `index` (a walk ends at its first).
    void AddUnanswered(int32_t index);
    // Cards a count names (the positions below it may hold cards); -1: no count.
    void SetCounted(int32_t cards) { m_counted = cards; }
    // The count confirms the port's end: nothing is asked at or past it.
    void SetEndConfirmed(bool confirmed) { m_endConfirmed = confirmed; }
    // The walks lost answers (see the bounds above).
    void SetWalkLossy(bool lossy) { m_walkLossy = lossy; }

    void Run();

    // The cards found, by index, moved out of the search (once; Silent and
    // Lost still tell of them).
    std::vector<SReceiverStatus> TakeFound();
    // Positions below the last card found that answered none of their asks.
    std::vector<int32_t> Silent() const;
    // Card queries left unanswered by cards that answered another.
    int32_t Lost() const;

private:
    int32_t LastCard() const { return m_cards.empty() ? -1 : m_cards.rbegin()->first; }
    // Asks at `index` until it has been asked `asks` times in all; the
    // first ask waits `first`, the others EAskWait::Again.
    bool AskAt(int32_t index, int asks, EAskWait first);

    SOutputMask m_port;
    Ask m_ask;
    std::map<int32_t, SReceiverStatus> m_cards;
    std::map<int32_t, int> m_asked;        // asks without a card's record, by position
    std::map<int32_t, int> m_unanswered;   // of them, those left without an answer
    int32_t m_counted = -1;
    bool m_endConfirmed = false;
    bool m_walkLossy = false;
};

} // namespace tqctl
