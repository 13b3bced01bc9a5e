#pragma once
// Cards behind a recording card operations object that take the settings
// the side panel sends as receiving cards do: each port's card mask (kind
// 114) chooses the cards that take a pack (a pack naming card -1 reaches
// every card the mask chooses, the brightness pack, which names no card,
// every one of them too), a card left out still answers its card query, and
// a card's information record shows what it took: the brightness in steps
// of 1/4096, the test pattern (on, code, frame rate), the locating beacon,
// the correction switch and its source. Selections can be lost on the way,
// cards can be deaf to packs, and a command can be refused before it goes
// out (the cards never see it).
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TQHVNDevice/ReceiverRecords.h"
#include "support/FakeReceiverOP.h"

namespace tqtest {

class CSettingCards {
public:
    using Place = std::pair<int32_t, int32_t>;   // port, card
    using Bytes = std::vector<uint8_t>;

    // The cards at `places`, each at the full brightness (4096 steps), no
    // pattern, beacon off, correction off.
    CSettingCards(CFakeReceiverOP& ops, const std::vector<Place>& places);

    // The next results of `name` in turn; a negative one is a refusal that
    // never reaches the cards.
    void Refuse(const std::string& name, const std::vector<int32_t>& results);

    SRcvCardRecord& Record(int32_t port, int32_t card) { return *m_records.at({port, card}); }
    uint16_t Brightness(int32_t port, int32_t card);
    // The selections sent, in order: the port and its bitmap.
    std::vector<std::pair<int32_t, Bytes>> masks;
    // The selections lost on the way (sent and logged, never taken), by
    // their number among those sent (0 the first).
    std::set<size_t> lostSelections;
    // The port holds that selection, as an earlier write left it.
    void Hold(int32_t port, const Bytes& mask) { m_held[port] = mask; }
    // Cards that take no pack (they still answer card queries), and cards
    // that take none of their next so many packs.
    std::set<Place> deaf;
    std::map<Place, int> deafFor;

private:
    bool Refused(const std::string& name);
    // The cards of the port a pack naming `card` reaches.
    std::vector<Place> Targets(int32_t port, int32_t card, bool everyCard = false);
    static bool Chosen(const Bytes& mask, int32_t card);

    CFakeReceiverOP& m_ops;
    std::map<Place, std::unique_ptr<SRcvCardRecord>> m_records;
    std::map<int32_t, Bytes> m_held;   // the mask each port holds
    std::map<Place, bool> m_beacon;
    std::map<std::string, std::deque<int32_t>> m_refusals;
};

// The bitmap of the cards given, and of every card.
CSettingCards::Bytes CardBitmap(std::initializer_list<int32_t> cards);
extern const CSettingCards::Bytes kEveryCardBitmap;

} // namespace tqtest
