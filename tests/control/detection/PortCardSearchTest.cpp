// Protects the bounds of a port's card search against a scripted chain
// whose cards and lost answers the test sets: which places it asks, how
// often and how long each ask waits (three asks a place where a card may
// be, the walks' asks counted, four at the end of a walk that lost
// answers, one place looked past, two silent places in a row end it, two
// seconds a place; a card query's own wait only for the first ask of a
// place nothing was heard of), what it lists, the places it tells as
// looked past and the queries it tells as lost.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TQHVNDevice/ReceiverRecords.h"
#include "rcvop/PortCardSearch.h"
#include "tqcommon/Clock.h"

namespace {

using tqctl::CPortCardSearch;
using tqctl::EAskWait;
using tqctl::ECardAnswer;

const SOutputMask kPort{1, 2, 0, 0};

// Cards at the places given; a card's first `lost` asks go unanswered, its
// `unreadable` asks after them are answered garbled. Each ask that gets no
// record waits out its wait on the clock (a card query's own, or the short
// one of an ask again). The asks are noted as "4F" (place 4, the full
// wait) or "4a" (again), in order.
class CScriptedChain {
public:
    struct SCard {
        int lost = 0;
        int unreadable = 0;
    };
    explicit CScriptedChain(std::map<int32_t, SCard> cards, int64_t fullMs = 500, int64_t againMs = 60)
        : m_cards(std::move(cards)), m_fullMs(fullMs), m_againMs(againMs)
    {
    }
    CPortCardSearch::Ask Asker()
    {
        return [this](int32_t index, EAskWait wait, const SRcvCardRecord*& record) {
            const bool full = wait == EAskWait::Full;
            asked += (asked.empty() ? "" : " ") + std::to_string(index) + (full ? "F" : "a");
            const auto card = m_cards.find(index);
            if (card == m_cards.end() || card->second.lost > 0) {
                if (card != m_cards.end())
                    --card->second.lost;
                m_clock.AdvanceUs((full ? m_fullMs : m_againMs) * 1000);
                return ECardAnswer::Unanswered;
            }
            if (card->second.unreadable > 0) {
                --card->second.unreadable;
                return ECardAnswer::Unreadable;
            }
            m_records.push_back(std::make_unique<SRcvCardRecord>());
            std::memset(m_records.back()->bytes, 0, sizeof m_records.back()->bytes);
            rcvcard::SetKeys(*m_records.back(), 0, 0, index);
            record = m_records.back().get();
            return ECardAnswer::Answered;
        };
    }
    // A card as a walk found it.
    static SReceiverStatus Found(int32_t index)
    {
        SReceiverStatus s;
        s.sPortMask = kPort;
        s.index = index;
        return s;
    }
    std::string asked;

private:
    tq::VirtualClock m_clock;
    tq::ScopedClock m_scoped{&m_clock};
    std::map<int32_t, SCard> m_cards;
    int64_t m_fullMs;
    int64_t m_againMs;
    std::vector<std::unique_ptr<SRcvCardRecord>> m_records;
};

std::vector<int32_t> IndexesOf(const std::vector<SReceiverStatus>& cards)
{
    std::vector<int32_t> indexes;
    for (const SReceiverStatus& s : cards)
        indexes.push_back(s.index);
    return indexes;
}

TEST(PortCardSearch, AsksWhereACardMayBeWithinItsBoundsAndTellsWhatItCouldNotSettle)
{
    struct SCase {
        const char* what;
        std::map<int32_t, CScriptedChain::SCard> chain;
        std::vector<int32_t> walked;       // cards the walks found
        std::vector<int32_t> walkEnds;     // where each walk ended unanswered
        int32_t counted;
        bool confirmed;
        bool lossy;                        // the walks lost answers
        const char* asked;
        std::vector<int32_t> found;
        std::vector<int32_t> silent;
        int32_t lost;
    };
    const SCase cases[] = {
        {"a clean chain after two walks: its end asked once more, the place after it once, both briefly",
         {{0, {}}, {1, {}}, {2, {}}, {3, {}}}, {0, 1, 2, 3}, {4, 4}, 4, false, false, "4a 5a", {0, 1, 2, 3}, {}, 0},
        {"a clean port whose count confirms its end: nothing asked",
         {{0, {}}, {1, {}}}, {0, 1}, {2}, 2, true, false, "", {0, 1}, {}, 0},
        {"an empty chain: its first place three times in all, the next once",
         {}, {}, {0, 0}, 0, false, false, "0a 1a", {}, {}, 0},
        {"a silent second card: looked past, the cards after it found, a new end asked at its full wait first",
         {{0, {}}, {2, {}}, {3, {}}}, {0}, {1, 1}, 1, false, false, "1a 2a 3F 4F 4a 4a 5a", {0, 2, 3}, {1}, 0},
        {"two answers lost to the walks: the third ask finds the card, the end is asked four times",
         {{0, {}}, {1, {}}, {2, {}}}, {0, 1}, {2, 2}, 2, false, false, "2a 3F 3a 3a 3a 4a", {0, 1, 2}, {}, 2},
        {"a walk that lost answers: the cards the other walk found asked briefly, the end four times in all",
         {{0, {}}, {1, {}}, {2, {}}, {3, {}}}, {0, 1}, {4, 2}, 4, false, true, "2a 3a 4a 4a 4a 5a", {0, 1, 2, 3},
         {}, 1},
        {"cards a count names past the walk's end, one losing another answer",
         {{0, {}}, {1, {1, 0}}, {2, {}}}, {0}, {1}, 3, false, true, "1a 1a 2a 3F 3a 3a 3a 4a", {0, 1, 2}, {}, 2},
        {"garbled answers take asks, are not told lost",
         {{0, {}}, {1, {0, 1}}}, {0}, {}, -1, false, false, "1F 1a 2F 2a 2a 3a", {0, 1}, {}, 0},
        {"two silent places in a row end the port: the card after them is not asked",
         {{0, {}}, {1, {100, 0}}, {2, {100, 0}}, {3, {}}}, {0}, {1}, -1, false, false, "1a 1a 2a", {0}, {}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedChain chain(c.chain);
        CPortCardSearch search(kPort, chain.Asker());
        for (int32_t index : c.walked)
            search.AddFound(CScriptedChain::Found(index));
        for (int32_t index : c.walkEnds)
            search.AddUnanswered(index);
        search.SetCounted(c.counted);
        search.SetEndConfirmed(c.confirmed);
        search.SetWalkLossy(c.lossy);
        search.Run();
        EXPECT_EQ(chain.asked, c.asked);
        EXPECT_EQ(IndexesOf(search.TakeFound()), c.found);
        EXPECT_EQ(search.Silent(), c.silent);
        EXPECT_EQ(search.Lost(), c.lost);
    }
}

// A place is asked for two seconds at most, however few asks that leaves.
TEST(PortCardSearch, APlaceIsAskedForTwoSecondsAtMost)
{
    CScriptedChain chain({{0, {}}}, 1500, 1500);
    CPortCardSearch search(kPort, chain.Asker());
    search.AddFound(CScriptedChain::Found(0));
    search.Run();
    EXPECT_EQ(chain.asked, "1F 1a 2a");
}

// A port full of cards: no place past the last one a port can hold is asked.
TEST(PortCardSearch, NoPlacePastTheLastAPortHoldsIsAsked)
{
    std::map<int32_t, CScriptedChain::SCard> cards;
    for (int32_t k = 0; k <= CPortCardSearch::kMaxCard; ++k)
        cards[k] = {};
    CScriptedChain chain(cards);
    CPortCardSearch search(kPort, chain.Asker());
    search.AddFound(CScriptedChain::Found(0));
    search.AddUnanswered(1);
    search.Run();
    EXPECT_EQ(search.TakeFound().size(), size_t(CPortCardSearch::kMaxCard + 1));
    ASSERT_FALSE(chain.asked.empty());
    EXPECT_EQ(chain.asked.substr(chain.asked.rfind(' ') + 1), std::to_string(CPortCardSearch::kMaxCard) + "F");
    EXPECT_EQ(search.Lost(), 1);
}

} // namespace
