#pragma once
// The command line of the simulated V processor.
#include "FaultRates.h"
#include "FaultStart.h"
#include "SimCard.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vsim {

// The UDP port every V processor takes the search on.
constexpr int kSearchPort = 9099;

// Failure switches. Codes name V queries by their info code (0x00..0xFF)
// and card frames by their command word: 0x8081 the quick detection,
// 0xFF00 + the card's answer type for the frames a card answers (0xFF08 the
// card query, 0xFF09 the memory read, ...).
struct SVSimSwitches {
    int lateMs = 0;              // every answer but the search reply goes out this much later
    std::set<int> drop;          // no answer
    bool corruptAll = false;     // every answer corrupt
    std::set<int> corrupt;       // these answers corrupt: a wrong info code, a relayed frame without 0xEE
    int silentFrom = -1;         // cards from this index on (every port) never answer
    // (card, pack kind): the card falls silent at its first such pack, on
    // port `silentAfterPort` (every port when -1).
    std::pair<int, int> silentAfter{-1, -1};
    int silentAfterPort = -1;
    // The cards' answers relayed (and the records of a quick detection)
    // lost, garbled or doubled at rates, and the card frames lost, garbled,
    // doubled or late on their way to the cards.
    cardsim::SFaultRates rates;
    // The switches above held back until a pack of a kind comes to the cards.
    cardsim::SFaultStart faultsFrom;
};

struct SVSimOptions {
    std::string name = "velmora-v";
    int model = 12;              // the model byte of the basic information
    int ports = 4;               // net ports of the output board, 1..64
    int port = 9100;             // the UDP command port the search reply names
    std::map<int, int> chains;   // port -> cards behind it
    cardsim::SChainShape shape;  // of every card (cards per chain from `chains`)
    SVSimSwitches switches;
};

// False with a message in `error` for an unknown option or a value out of
// range.
bool ParseVSimOptions(const std::vector<std::string>& args, SVSimOptions& out, std::string& error);
std::string VSimUsage();

} // namespace vsim
