#pragma once
// The simulated cards' own state, as their simulators keep it in their state
// files: read once the simulators stopped, compared card by card, and told
// in words where two states differ. The frame counters move with every
// frame a card takes (a detection too), so they are no part of what a card
// holds.
#include <map>
#include <string>
#include <vector>

#include "SimCard.h"
#include "tqcommon/DevicesDataDefine.h"

namespace selection {

// Cards by their place alone: port mask {0, 0, 0, port}. The model's keys
// carry the port's board as well; PlaceOf drops it.
using CardStates = std::map<SRcvCardKey, cardsim::SSimCard>;
SRcvCardKey PlaceOf(const SRcvCardKey& key);
SRcvCardKey PlaceKey(int port, int card);

// "port P card K" as the tests name a card (both counted from 0).
std::string Place(const SRcvCardKey& key);

// A state file's card; false when the file is missing or no state file.
bool LoadStateFile(const std::string& path, cardsim::SSimCard& card);
bool SaveStateFile(const std::string& path, const cardsim::SSimCard& card);

// What differs between two states of one card, in words (at most a few
// lines per part: record, registers, card memory, tagged sections);
// empty when the card holds the same.
std::vector<std::string> Differences(const cardsim::SSimCard& before, const cardsim::SSimCard& after);

// The lines joined for a test message.
std::string Lines(const std::vector<std::string>& lines);

// The bytes of card memory from (block, page) on, `count` bytes.
std::vector<uint8_t> MemoryBytes(const cardsim::SSimCard& card, uint8_t block, uint8_t page, size_t count);

// `into` with the pages of card memory block `block` as `from` holds them
// (a part of the card a cell decodes itself, or not at all).
void TakeBlock(cardsim::SSimCard& into, const cardsim::SSimCard& from, uint8_t block);

} // namespace selection
