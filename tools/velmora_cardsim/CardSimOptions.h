#pragma once
// The command line of the card simulator.
#include "FaultRates.h"
#include "FaultStart.h"
#include "CardProgram.h"
#include "SimCard.h"

#include <set>
#include <utility>
#include <string>
#include <vector>

namespace cardsim {

// Failure switches for tests and demonstrations. --faults-from holds back
// the faults of the wire (the rates, --late, --drop, --corrupt, the silent
// cards); the others are how the cards behave and hold from the start.
struct SCardSimSwitches {
    int lateMs = 0;               // every answer goes out this much later
    std::set<int> dropKinds;      // packs of these kinds get no answer
    bool corruptAll = false;      // every answer carries a wrong frame type
    std::set<int> corruptKinds;   // answers to these pack kinds carry a wrong frame type
    int silentFrom = -1;          // cards from this index on never answer (-1: all answer)
    std::pair<int, int> silentAfter{-1, -1}; // (card, pack kind): the card falls silent at its first such pack
    SFaultRates rates;            // answers and requests lost, garbled, doubled or late at rates
    SFaultStart faultsFrom;       // the switches above held back until a pack of a kind comes
    std::set<std::pair<int, int>> badCrc; // (card, module index): half images carry a wrong CRC word
    int reloadQueries = 1;        // card queries a card leaves unanswered after an FPGA reload
    int restoreQueries = 1;       // card queries before a factory coefficient restore is done
    int saveBusy = 0;             // card queries answered not ready after a flash area is kept (-1: all)
    int corruptRows = 0;          // answers carrying module data with one byte flipped (the first N)
    int shortReply = 0;           // the flash request whose last frame is cut short (1-based; 0: none)
};

// One byte of the cards' 372-byte information record, set at each start.
struct SRecordByte {
    int offset = 0;
    int value = 0;
    int card = -1;                // -1: every card
};

struct SCardSimOptions {
    std::string name = "cards";
    SChainShape shape;
    SCardSimSwitches switches;
    bool journal = false;         // every frame taken goes into the data folder's journal
    std::vector<SRecordByte> records; // --record, in the order given
    SProgramOptions program;      // --program, --upgrade-queries
};

// Sets the --record bytes on the chain's cards (later ones over earlier ones).
class CCardChain;
void ApplyRecordBytes(const std::vector<SRecordByte>& records, CCardChain& chain);

// A number in decimal or 0x hex within [low, high].
bool ParseNumber(const std::string& text, long low, long high, int& out);
// Numbers 0..high joined by commas (at least one).
bool ParseNumberList(const std::string& text, long high, std::set<int>& out);
// The shape options of the cards (--type, --width, --height, --modules,
// --pixels): true when `name` is one of them, `ok` whether its value holds.
bool ParseShapeOption(const std::string& name, const std::string& value, SChainShape& shape, bool& ok);
// Their lines of the usage text.
std::string ShapeUsage();
// CARD:KIND of --silent-after: a card of the chain (0..255) and a pack kind.
bool ParseSilentAfter(const std::string& text, std::pair<int, int>& out);
// A chain this shape makes is at most 65535 pixels wide (card areas are
// 16-bit positions along it).
bool FitsAlongChain(const SChainShape& shape);

// False with a message in `error` for an unknown switch or a value out of
// range.
bool ParseCardSimOptions(const std::vector<std::string>& args, SCardSimOptions& out, std::string& error);
std::string CardSimUsage();

} // namespace cardsim
