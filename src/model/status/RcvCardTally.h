#pragma once
// What the data derived from the cards (per cabinet type: whether the cards
// report different gamuts and the gamut the type takes; the calibration
// type of the cards) needs of the stored cards, in two forms: folded once
// over a list of cards (SummarizeCards), and kept up to date card by card
// while the store changes (CRcvCardTally), so that storing one port's cards
// costs what those cards change, not what every stored card holds.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "VelmoraTQModel/IRcvStatusData.h"

// What the derived data needs of one card: its cabinet type, calibration
// mode, corrected gamut and the gamut it reports for its type (the
// corrected gamut of its first valid module, else its own).
struct SRcvCardDigest {
    uint32_t paramId = 0;
    ERcvCaliMode caliMode = enCaliOff;
    SPColorGamutInfo after;
    SPColorGamutInfo typeGamut;
};
SRcvCardDigest DigestOf(const SReceiverStatus& card);

// Where a card is filed: its port, then its index (the store's order).
struct SRcvCardPos {
    SOutputMask port;
    int32_t index = 0;
};
bool operator<(const SRcvCardPos& a, const SRcvCardPos& b);

// One cabinet type that at least one card with a valid corrected gamut
// carries (type 0 never takes part).
struct SRcvTypeSummary {
    uint32_t paramId = 0;
    // A card of the type has a corrected gamut other than the first one's.
    bool gamutsDiffer = false;
    // The type gamut of the last such card.
    SPColorGamutInfo typeGamut;
};

struct SRcvCardSummary {
    std::vector<SRcvTypeSummary> types;  // ascending type
    size_t cardCount = 0;
    // The mode shared by every card, or enDiffCali when they differ; 0
    // without cards.
    int32_t commonMode = enCaliOff;
    // The first card, and the modes of the cards that have a type.
    bool firstTyped = false;
    int32_t firstMode = enCaliOff;
    size_t typedModeCount = 0;  // distinct modes
    int32_t typedMode = enCaliOff;  // the one mode when typedModeCount is 1

    // The calibration type after walking the cards from the held one: the
    // first card (when it has a type) sets it, and a typed card of another
    // mode makes it enDiffCali.
    int32_t WalkedCalibrationType(int32_t held) const;
};

// Folds a list of cards in its own order (a later card of the same type
// gives the type gamut; the first one is the reference for the gamuts).
SRcvCardSummary SummarizeCards(const std::vector<SRcvCardDigest>& cards);

// The same summary, kept while cards are filed and removed. Each change
// costs the logarithm of the cards held; only a change of a type's first
// card makes the type's cards be compared again, once, when the summary is
// next taken.
class CRcvCardTally {
public:
    // Files (or replaces) the card at pos.
    void Set(const SRcvCardPos& pos, const SRcvCardDigest& card);
    void Erase(const SRcvCardPos& pos);
    void ErasePort(const SOutputMask& port);
    void Clear();
    // Every card's mode becomes mode.
    void SetAllModes(ERcvCaliMode mode);
    // Settles the types whose first card changed, so it needs exclusive access.
    void Summarize(SRcvCardSummary& out);
    size_t CardCount() const { return m_cards.size(); }
    // A card of the type (valid gamut or not) has a corrected gamut other than gamut.
    bool AnyGamutOtherThan(uint32_t paramId, const SPColorGamutInfo& gamut) const;

private:
    struct SType {
        // The type's cards with a valid corrected gamut, in the store's
        // order; the digests live in m_cards (map nodes do not move).
        std::map<SRcvCardPos, const SRcvCardDigest*> cards;
        // Cards whose corrected gamut differs from the first card's.
        size_t differing = 0;
        // The first card changed: differing is counted again.
        bool stale = false;
    };
    using CardMap = std::map<SRcvCardPos, SRcvCardDigest>;

    void Add(const SRcvCardPos& pos, const SRcvCardDigest& card);
    void Drop(const SRcvCardPos& pos, const SRcvCardDigest& card);
    CardMap::iterator EraseAt(CardMap::iterator it);
    static void CountMode(std::map<int32_t, size_t>& modes, int32_t mode, int delta);

    CardMap m_cards;
    std::map<uint32_t, SType> m_types;
    std::map<int32_t, size_t> m_modes;       // every card
    std::map<int32_t, size_t> m_typedModes;  // cards of a type other than 0
};
