/*
 * Turns a named selection into card keys in two steps: a table gives zero-based (port, card)
 * places for the mode, and Pick looks those places up in the keys its caller passes in. The result
 * therefore holds only keys from that list. A place without a matching key is left out silently,
 * since `why` is filled only for the two-port selection in network-interface mode.
 */
#include "Selections.h"

#include <utility>

namespace selection {
namespace {

// (port, card) places of a selection; port -1 stands for every card.
std::vector<std::pair<int, int>> Places(ESelection selection, bool networkMode)
{
    // TheLastCardAlone, for example, becomes {0, 3} in network-interface mode and {1, 2} in
    // processor mode.
    const int port = networkMode ? 0 : 1;
    const int last = networkMode ? 3 : 2;
    switch (selection) {
    case ESelection::CardOneAlone: return {{port, 0}};
    case ESelection::AMiddleCardAlone: return {{port, 1}};
    case ESelection::TheLastCardAlone: return {{port, last}};
    case ESelection::TwoCardsWithoutCardOne: return {{port, 1}, {port, 2}};
    case ESelection::TwoCardsWithCardOne: return {{port, 0}, {port, 2}};
    case ESelection::OneCardOnEachOfTwoPorts: return {{0, 1}, {1, 1}};
    case ESelection::EveryCard:
    case ESelection::EveryCardBesideASilentCard: return {{-1, -1}};
    }
    return {};
}

} // namespace

const char* SelectionName(ESelection selection)
{
    switch (selection) {
    case ESelection::CardOneAlone: return "card 1 alone";
    case ESelection::AMiddleCardAlone: return "a middle card alone";
    case ESelection::TheLastCardAlone: return "the last card alone";
    case ESelection::TwoCardsWithoutCardOne: return "two cards without card 1";
    case ESelection::TwoCardsWithCardOne: return "two cards with card 1";
    case ESelection::OneCardOnEachOfTwoPorts: return "one card on each of two ports";
    case ESelection::EveryCard: return "every card";
    case ESelection::EveryCardBesideASilentCard: return "every card listed, beside a card that does not answer";
    }
    return "?";
}

std::vector<SRcvCardKey> Pick(ESelection selection, bool networkMode, const std::vector<SRcvCardKey>& all,
                              std::string& why)
{
    // Cleared first, so that a text left from an earlier call is not taken for a refusal of this
    // one.
    why.clear();
    if (networkMode && selection == ESelection::OneCardOnEachOfTwoPorts) {
        why = "in network-interface mode the cards hang on the chosen adapter, one chain: one port (another "
              "adapter's chain is another card list)";
        return {};
    }
    std::vector<SRcvCardKey> picked;
    for (const auto& [port, card] : Places(selection, networkMode)) {
        if (port < 0)
            return all;
        // Keys come out in the order of the places, and a key listed twice in `all` would be
        // picked twice.
        for (const SRcvCardKey& key : all) {
            if (key.sPortMask.globalPortIndex == port && key.index == card)
                picked.push_back(key);
        }
    }
    return picked;
}

} // namespace selection
