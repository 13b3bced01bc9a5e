/*
 * Condenses the status of many receiving cards into a summary of their calibration modes and of
 * the gamut per card type. SummarizeCards does it in one pass over a list, whereas CRcvCardTally
 * keeps running counts as cards are set and erased, so Summarize has little left to do. A paramId
 * of 0 marks an untyped card, which counts towards the card count and common mode but not towards
 * the types. In the tally, Add and Drop have to mirror each other, or the counts drift away from
 * m_cards.
 */
#include "status/RcvCardTally.h"

#include <iterator>
#include <limits>
#include <set>

SRcvCardDigest DigestOf(const SReceiverStatus& card)
{
    SRcvCardDigest d;
    d.paramId = card.GetParamID();
    d.caliMode = card.eRcvCaliMode;
    d.after = card.after;
    // The card's own gamut is the fallback; the first valid module, in the order of moduleInfos,
    // replaces it.
    d.typeGamut = card.after;
    for (const auto& module : card.moduleInfos) {
        if (module.second.bValid) {
            d.typeGamut = module.second.after;
            break;
        }
    }
    return d;
}

// Sorts by port, then by index, so the cards of one port lie next to each other; ErasePort relies
// on this.
bool operator<(const SRcvCardPos& a, const SRcvCardPos& b)
{
    if (a.port < b.port)
        return true;
    if (b.port < a.port)
        return false;
    return a.index < b.index;
}

// Starts from the first card's mode, or from held if that card is untyped, and keeps it only if
// the typed cards agree with it. With held A, an untyped first card and the typed cards all in
// mode B, the result is enDiffCali. With no typed card the start value stands.
int32_t SRcvCardSummary::WalkedCalibrationType(int32_t held) const
{
    const int32_t start = firstTyped ? firstMode : held;
    if (typedModeCount == 0 || start == enDiffCali)
        return start;
    return (typedModeCount == 1 && typedMode == start) ? start : int32_t(enDiffCali);
}

namespace {

int32_t OneModeOr(const std::set<int32_t>& modes, int32_t otherwise)
{
    return modes.size() == 1 ? *modes.begin() : otherwise;
}

} // namespace

// "First" and "last" follow the order of the list. A type differs when a later card's gamut is
// unlike that of its first card with a valid gamut; the gamut reported is that of the last such
// card.
SRcvCardSummary SummarizeCards(const std::vector<SRcvCardDigest>& cards)
{
    struct SFold {
        SPColorGamutInfo first;
        bool differs = false;
        SPColorGamutInfo last;
    };
    std::map<uint32_t, SFold> folds;
    std::set<int32_t> modes;
    std::set<int32_t> typedModes;
    SRcvCardSummary out;
    for (size_t i = 0; i < cards.size(); ++i) {
        const SRcvCardDigest& card = cards[i];
        modes.insert(card.caliMode);
        if (i == 0) {
            out.firstTyped = card.paramId != 0;
            out.firstMode = card.caliMode;
        }
        if (card.paramId == 0)
            continue;
        typedModes.insert(card.caliMode);
        if (!card.after.IsValid())
            continue;
        const auto seen = folds.find(card.paramId);
        if (seen == folds.end()) {
            folds.emplace(card.paramId, SFold{card.after, false, card.typeGamut});
            continue;
        }
        if (seen->second.first != card.after)
            seen->second.differs = true;
        seen->second.last = card.typeGamut;
    }
    for (const auto& fold : folds)
        out.types.push_back(SRcvTypeSummary{fold.first, fold.second.differs, fold.second.last});
    out.cardCount = cards.size();
    out.commonMode = modes.empty() ? int32_t(enCaliOff) : OneModeOr(modes, enDiffCali);
    out.typedModeCount = typedModes.size();
    out.typedMode = OneModeOr(typedModes, enCaliOff);
    return out;
}

// Only the sign of delta counts. A mode is erased when its count reaches 0, so the map's size is
// the number of distinct modes, which Summarize depends on.
void CRcvCardTally::CountMode(std::map<int32_t, size_t>& modes, int32_t mode, int delta)
{
    if (delta > 0) {
        ++modes[mode];
        return;
    }
    const auto it = modes.find(mode);
    if (it != modes.end() && --it->second == 0)
        modes.erase(it);
}

// card must be the element stored in m_cards, not a temporary, because its address is kept in the
// type's list.
void CRcvCardTally::Add(const SRcvCardPos& pos, const SRcvCardDigest& card)
{
    CountMode(m_modes, card.caliMode, +1);
    if (card.paramId == 0)
        return;
    CountMode(m_typedModes, card.caliMode, +1);
    if (!card.after.IsValid())
        return;
    SType& type = m_types[card.paramId];
    // differing counts the cards unlike the type's first one. For gamuts X, Y, X it is 1. While
    // stale is set the count is not maintained.
    if (!type.cards.empty()) {
        const auto first = type.cards.begin();
        if (pos < first->first)
            type.stale = true;  // a new first card: every card is compared with it again
        else if (!type.stale && first->second->after != card.after)
            ++type.differing;
    }
    type.cards.emplace(pos, &card);
}

// Needs the digest exactly as it was added, since its mode, paramId and gamut decide which counts
// go down.
void CRcvCardTally::Drop(const SRcvCardPos& pos, const SRcvCardDigest& card)
{
    CountMode(m_modes, card.caliMode, -1);
    if (card.paramId == 0)
        return;
    CountMode(m_typedModes, card.caliMode, -1);
    if (!card.after.IsValid())
        return;
    const auto held = m_types.find(card.paramId);
    if (held == m_types.end())
        return;
    SType& type = held->second;
    const auto it = type.cards.find(pos);
    if (it == type.cards.end())
        return;
    // Without its first card the type has lost its yardstick, so the count is left for Summarize
    // to redo.
    if (it == type.cards.begin())
        type.stale = true;
    else if (!type.stale && type.cards.begin()->second->after != card.after)
        --type.differing;
    type.cards.erase(it);
    // An empty type is removed at once, so Summarize can use the first and last card without a
    // check.
    if (type.cards.empty())
        m_types.erase(held);
}

CRcvCardTally::CardMap::iterator CRcvCardTally::EraseAt(CardMap::iterator it)
{
    // Must come before the erase: the type's list points to this digest.
    Drop(it->first, it->second);
    return m_cards.erase(it);
}

void CRcvCardTally::Set(const SRcvCardPos& pos, const SRcvCardDigest& card)
{
    auto it = m_cards.find(pos);
    if (it != m_cards.end()) {
        // The old digest is taken out of the counts before it is overwritten; afterwards its old
        // mode and type would be lost.
        Drop(pos, it->second);
        it->second = card;
    } else {
        it = m_cards.emplace(pos, card).first;
    }
    Add(pos, it->second);
}

void CRcvCardTally::Erase(const SRcvCardPos& pos)
{
    const auto it = m_cards.find(pos);
    if (it != m_cards.end())
        EraseAt(it);
}

void CRcvCardTally::ErasePort(const SOutputMask& port)
{
    // The smallest possible index makes the search land on the port's first card.
    auto it = m_cards.lower_bound(SRcvCardPos{port, std::numeric_limits<int32_t>::min()});
    while (it != m_cards.end() && !(port < it->first.port))
        it = EraseAt(it);
}

void CRcvCardTally::Clear()
{
    m_cards.clear();
    m_types.clear();
    m_modes.clear();
    m_typedModes.clear();
}

// Edits the cards in place, so the pointers held by the types stay valid; the types need no
// update, as they depend on gamuts and not on modes.
void CRcvCardTally::SetAllModes(ERcvCaliMode mode)
{
    // Summed before the maps are cleared, since the number of typed cards is stored nowhere else.
    size_t typed = 0;
    for (const auto& count : m_typedModes)
        typed += count.second;
    for (auto& card : m_cards)
        card.second.caliMode = mode;
    m_modes.clear();
    m_typedModes.clear();
    if (!m_cards.empty())
        m_modes[mode] = m_cards.size();
    if (typed != 0)
        m_typedModes[mode] = typed;
}

void CRcvCardTally::Summarize(SRcvCardSummary& out)
{
    out = SRcvCardSummary();
    out.types.reserve(m_types.size());
    for (auto& entry : m_types) {
        SType& type = entry.second;
        // The comparison with the first card is repeated only for types whose first card changed,
        // and then once for however many changes came before.
        if (type.stale) {
            const SPColorGamutInfo& first = type.cards.begin()->second->after;
            type.differing = 0;
            for (auto it = std::next(type.cards.begin()); it != type.cards.end(); ++it) {
                if (it->second->after != first)
                    ++type.differing;
            }
            type.stale = false;
        }
        out.types.push_back(SRcvTypeSummary{entry.first, type.differing != 0, type.cards.rbegin()->second->typeGamut});
    }
    out.cardCount = m_cards.size();
    // With no cards, the mode fields keep the defaults of SRcvCardSummary.
    if (!m_modes.empty())
        out.commonMode = m_modes.size() == 1 ? m_modes.begin()->first : int32_t(enDiffCali);
    if (!m_cards.empty()) {
        const SRcvCardDigest& first = m_cards.begin()->second;
        out.firstTyped = first.paramId != 0;
        out.firstMode = first.caliMode;
    }
    out.typedModeCount = m_typedModes.size();
    if (m_typedModes.size() == 1)
        out.typedMode = m_typedModes.begin()->first;
}

// Scans the cards themselves and not m_types, so cards whose gamut is not valid are compared too.
// No card of this type gives false.
bool CRcvCardTally::AnyGamutOtherThan(uint32_t paramId, const SPColorGamutInfo& gamut) const
{
    for (const auto& card : m_cards) {
        if (card.second.paramId == paramId && card.second.after != gamut)
            return true;
    }
    return false;
}
