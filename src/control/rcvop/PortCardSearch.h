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
// The bounds, per position: a card expected there (a card after it
// answered, or a count of the cards names it, or it is the first position
// past the last card) is asked three times in all, the walks' asks
// included, and for two seconds at most; the position past that first one
// is asked once. Two silent positions in a row with no card found after
// them end the port. A port whose end a count of the cards confirmed (a
// clean quick detection) is not asked past it.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "tqcommon/DevicesDataDefine.h"

struct SRcvCardRecord;

namespace tqctl {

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
    using Ask = std::function<ECardAnswer(int32_t index, const SRcvCardRecord*& record)>;

    static constexpr int kAsksPerCard = 3;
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
    bool AskAt(int32_t index, int asks);

    SOutputMask m_port;
    Ask m_ask;
    std::map<int32_t, SReceiverStatus> m_cards;
    std::map<int32_t, int> m_asked;        // asks without a card's record, by position
    std::map<int32_t, int> m_unanswered;   // of them, those left without an answer
    int32_t m_counted = -1;
    bool m_endConfirmed = false;
};

} // namespace tqctl
