#pragma once
// The shapes of selection every card operation is tried on, and the cards
// each names in either mode. Network-interface mode works on one chain of
// four cards behind one adapter (one port); processor mode on the V
// processor's two ports, two cards on port 0 and three on port 1: the
// selections of one port lie on port 1, so that port 0 is the port beside.
// Beside a silent card, the chain of network-interface mode has a fifth
// card and port 1 of the processor a fourth, each taking frames and never
// answering; the cards listed are the same.
#include <string>
#include <vector>

#include "tqcommon/DevicesDataDefine.h"

namespace selection {

enum class ESelection {
    CardOneAlone,
    AMiddleCardAlone,
    TheLastCardAlone,
    TwoCardsWithoutCardOne,
    TwoCardsWithCardOne,
    OneCardOnEachOfTwoPorts,
    EveryCard,
    // Every card listed, on chains that end in a card that never answers:
    // the program does not list it, so no operation may reach it.
    EveryCardBesideASilentCard,
};

const char* SelectionName(ESelection selection);

// The cards of `all` (every card listed, in key order) that the selection
// names; empty with `why` set when the mode has no such selection.
std::vector<SRcvCardKey> Pick(ESelection selection, bool networkMode, const std::vector<SRcvCardKey>& all,
                              std::string& why);

} // namespace selection
