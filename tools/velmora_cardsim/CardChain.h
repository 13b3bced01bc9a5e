#pragma once
// A chain of simulated receiving cards behind one port: takes every frame
// that arrives on the wire and gives back the frames the cards answer with.
// Every frame is untrusted: anything short, misaddressed, of an unknown kind
// or with a length field beyond the frame is ignored (and counted as an
// error by the card it names).
#include "CardFlashAreas.h"
#include "CardProgram.h"
#include "SimCard.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cardsim {

using Frame = std::vector<uint8_t>;

// The packs of a parameter send the cards take (CardChainParams.cpp): basic
// parameters, void points and lines, pixel sequences, scan tables, gamma and
// gamma calibration, chip registers, routes, remapping, module positions,
// shutter sync, current exchange and the EEPROM packs, of which these two
// write their data at its register address.
constexpr uint8_t kKindEepromParams = 0x1B;
constexpr uint8_t kKindEepromInfo = 0x2B;
bool IsParameterPackKind(uint8_t kind);
// EEPROM packs: address at 6-9, byte count at 10-13 (both big-endian), the
// bytes from 14.
constexpr size_t kEepromAddressBE = 6;
constexpr size_t kEepromCountBE = 10;
constexpr size_t kEepromData = 14;
// Single control packs a card takes without keeping anything of them (the
// setting pack, the picture preview, marks of areas and the like).
bool IsControlPackKind(uint8_t kind);
// The brightness ratios of the 128 modules behind a card as the last kind-41
// pack gave them (8 bytes a module), kept in the state file's section "BRAT".
constexpr uint32_t kSectionBrightRatios = 0x54415242;

// The cards of the chain a frame reaches: every card it names, or of those
// every card but one, or that one alone (a fault on one card's line).
struct SReach {
    enum EWhich { Every, AllBut, Only };
    EWhich which = Every;
    int card = -1;
    bool Includes(int k) const { return which == Every || (which == Only) == (k == card); }
};

// The card an answer comes from and where its data lie in the frame (a card
// record, the bytes read, the points found): the bytes after its head.
struct SAnswerFrom {
    int card = -1;
    size_t dataAt = 0;
    size_t dataBytes = 0;
};

class CCardChain {
public:
    // Fresh cards of the given shape.
    CCardChain(const std::string& name, const SChainShape& shape);

    const std::string& Name() const { return m_name; }
    int CardCount() const { return static_cast<int>(m_cards.size()); }
    SSimCard& Card(int index) { return m_cards[size_t(index)]; }
    const SSimCard& Card(int index) const { return m_cards[size_t(index)]; }

    // Cards from this index on keep taking frames but never answer.
    void SetSilentFrom(int index) { m_silentFrom = index; }
    // Card `card` falls silent at the first pack of kind `kind` that
    // reaches it: it takes that pack and every later frame, and answers none.
    void SetSilentAfter(int card, int kind) { m_silentAfter = {card, kind}; }
    // The module data images of `card` carry a wrong CRC word for module
    // index `module`.
    void SetBadCrc(int card, int module) { m_badCrc.insert({card, module}); }
    // After an FPGA reload (kind 38, command 52) a card leaves this many card
    // queries unanswered, then answers with status bit 2 set (cleared by the
    // next reload).
    void SetReloadQueries(int queries) { m_reloadQueries = queries; }
    // After the factory coefficient restore (parameter command 113) a card
    // answers this many card queries with status bit 2 clear, then with it
    // set. The factory parameter restore (command 112) puts the card's
    // registers back to those of a new card.
    void SetRestoreQueries(int queries) { m_restoreQueries = queries; }
    // After it kept a flash area a card answers this many card queries with
    // status bit 1 (ready) clear; kSaveBusyNever: every later one.
    static constexpr int kSaveBusyNever = -1;
    void SetSaveBusy(int queries) { m_saveBusy = queries; }
    // The first `answers` answers carrying module data get one data byte flipped.
    void SetCorruptRows(int answers) { m_corruptRows = answers; }
    // The n-th flash request (1-based) gets its last frame cut short.
    void SetShortReply(int n) { m_shortReply = n; }

    // Handles one frame from the wire; the answers in the order the cards
    // send them (card 0 first).
    std::vector<Frame> HandleFrame(const uint8_t* frame, size_t length);
    // The same, for the cards `reach` leaves of those the frame names; where
    // `from` is given it gets the card and the data of each answer.
    std::vector<Frame> HandleFrame(const uint8_t* frame, size_t length, const SReach& reach,
                                   std::vector<SAnswerFrom>* from);
    // Whether card `card` takes the frame (it names the card, or every card,
    // and the card mask lets it through); nothing changes.
    bool Reaches(const uint8_t* frame, size_t length, int card) const;
    // The data a request frame carries for the cards to keep or use (a page,
    // register bytes, a table, a mask), as [at, at + bytes) of the frame;
    // false for a frame without any (a query, a read, an erase).
    static bool RequestData(const uint8_t* frame, size_t length, size_t& at, size_t& bytes);
    // Frames taken by cards that had fallen silent (--silent-from,
    // --silent-after) since the start.
    uint64_t SilentFrames() const { return m_silentFrames; }

    // The program areas, update information and readiness of the cards
    // (CardChainUpgrade.cpp).
    void SetProgramOptions(const SProgramOptions& options) { m_program = options; }
    const SProgramOptions& ProgramOptions() const { return m_program; }
    // Whether a card is in upgrade mode (kind 35 on, not yet off).
    bool InUpgradeMode(int card) const { return m_upgradeMode.count(card) != 0; }

    // Cards whose kept state (records, registers, card memory) changed since
    // the last call; the frame counters alone do not count.
    std::set<int> TakeChanged();

    // A processor's quick detection of every card of the port (pack `pack`
    // of `n` bytes, CardPacks.h): true when the pack is one, with the bytes
    // each answering card gives in `answers` (in chain order): of its
    // information record, its module-state record or its update
    // information. A detection of the information record is a card query
    // to every card of the port. A request for a record the cards do not
    // know is none (false); one whose list runs past the pack is refused
    // like any bad pack (true, no answers).
    // Only the cards `reach` leaves take it; `cards`, where given, gets the
    // card of each answer.
    bool QuickDetect(const uint8_t* pack, size_t n, std::vector<std::vector<uint8_t>>& answers,
                     const SReach& reach = SReach(), std::vector<int>* cards = nullptr);

    // The card's information record as a card query reports it now.
    SRcvDetectData DetectRecord(int index) const;
    // The 40-byte module-state record of a card: the modules of its table present.
    std::vector<uint8_t> ModuleStateRecord(int index) const;

private:
    // The cards an index addresses, less those the card mask leaves out and
    // those the reach of the frame being handled leaves out.
    std::vector<int> Targets(uint16_t index, bool masked = true) const;
    // The cards the frame's pack names (the pack of `n` bytes, at least its head).
    std::vector<int> PackTargets(const uint8_t* pack) const;
    std::vector<Frame> HandleReached(const uint8_t* frame, size_t length);
    // An answer of card k: `dataAt`, `dataBytes` where its data lie.
    void Answer(int k, Frame f, size_t dataAt, size_t dataBytes, std::vector<Frame>& out);
    bool Selected(int card) const;
    void HandleCardMask(const uint8_t* pack, size_t n, const std::vector<int>& targets);
    // Card `card` takes a frame with a pack of this kind (counted; it may
    // fall silent at it, see SetSilentAfter).
    void TakeFrame(int card, uint8_t kind);
    bool Answers(int card) const;
    Frame Reply(uint8_t type, size_t length) const;

    void HandleQuery(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out);
    void HandleParam(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out);
    void HandleRegister(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out);
    void HandleMarks(const uint8_t* pack, size_t n, const std::vector<int>& targets);
    // Seam regions (kind 88, CardChainSeams.cpp).
    void HandleRegion(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out);
    void Refuse(const std::vector<int>& targets);
    // Layout writes: a port's area table (kind 2, read by every card) and
    // one card's output-offset bytes (kind 17).
    void HandleAreaTable(const uint8_t* pack, size_t n, const std::vector<int>& targets);
    void HandleOutputOffset(const uint8_t* pack, size_t n, const std::vector<int>& targets);

    // The modules behind the cards (CardChainModules.cpp): kind-15 module
    // packs, module data reads and module information among the kind-7
    // queries (true when the query was one of them), pixel detection.
    void HandleModulePack(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out);
    bool HandleModuleQuery(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out);
    void HandlePixels(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out);
    // Flash areas of kind-26 packs (CardFlashAreas.cpp).
    void HandleFlash(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out);
    // Card memory of parameter packs: the pages of (first, first + pages)
    // erased, one page written from the pack's body.
    void ErasePages(const std::vector<int>& targets, uint16_t first, uint16_t pages);
    void WritePage(const uint8_t* pack, size_t n, const std::vector<int>& targets, uint16_t key);
    // Whether a parameter pack of this kind and command writes a page from its body.
    static bool WritesPage(uint8_t kind, uint8_t command);

    // The cards' own firmware (CardChainUpgrade.cpp): the update
    // information of the quick detection, upgrade mode (kind 35), the flash
    // requests that read the flash back, the program areas' effects on the
    // card's status, the finish item list, and the card queries that bring
    // an upgraded card back.
    void HandleUpdateQuery(const std::vector<int>& targets, std::vector<Frame>& out);
    void HandleUpgradeMode(const uint8_t* pack, size_t n, const std::vector<int>& targets);
    void HandleFlashRequest(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out);
    void ProgramAreaOpened(int card);
    void ProgramAreaClosed(int card);
    // An item list naming the checksum of a card's last program image: the
    // card runs it. A pack too short for the checksum is refused.
    void TakeFinishList(const uint8_t* pack, size_t n, const std::vector<int>& targets);
    void CountCardQuery(int card);
    // EEPROM packs (kinds 0x1B and 0x2B): the data at its register address.
    void HandleEepromPack(const uint8_t* pack, size_t n, const std::vector<int>& targets);
    // Control packs (CardChainControls.cpp): the modules' brightness ratios
    // (kind 41, for every card of the chain), the reload and the queries a
    // reloading card leaves unanswered.
    void HandleBrightRatio(const uint8_t* pack, size_t n);
    void BeginReload(const std::vector<int>& targets);
    // True when card k does not answer this card query (it is reloading).
    bool ReloadSilent(int k);
    // The factory restores: coefficients (status bit 2 cleared until the
    // queries have passed) and parameters (the registers of a new card).
    void BeginCoefRestore(const std::vector<int>& targets);
    void CountRestoreQuery(int k);
    void RestoreFactoryRegisters(const std::vector<int>& targets);
    // Card k has kept a flash area: it is busy storing it.
    void BeginSaveBusy(int k);
    // Clears the ready bit of card k's answer while it is busy storing.
    void ApplySaveBusy(int k, SRcvDetectData& record);

    std::string m_name;
    SChainShape m_shape;
    SReach m_reach;                          // of the frame being handled
    std::vector<SAnswerFrom> m_answerFrom;   // of its answers so far
    uint64_t m_silentFrames = 0;
    std::vector<SSimCard> m_cards;
    int m_silentFrom = 1 << 30;
    std::pair<int, int> m_silentAfter{-1, -1};   // (card, kind)
    bool m_silencedAfter = false;                // that card has fallen silent
    std::set<int> m_changed;
    std::set<int> m_pixelsFound;   // cards whose pixel detection ran
    std::set<std::pair<int, int>> m_badCrc;   // (card, module index)
    // The last card mask (kind 114): bit k of the bitmap (byte k / 8, bit
    // k % 8) selects card k; cards left out take no pack until a mask
    // selects them again, but still answer the queries (kind 7) that name
    // them. All cards at start.
    std::array<uint8_t, 256> m_mask;
    std::map<int, SOpenFlashArea> m_openAreas; // by card: the area being filled (never kept)
    int m_reloadQueries = 1;
    int m_restoreQueries = 1;
    std::map<int, int> m_restoreLeft;  // by card: queries before a coefficient restore is done
    std::map<int, int> m_reloadLeft;   // by card: the queries a reloading card still leaves unanswered
    // By card: flash data taken while no area was open (at most
    // kMaxFlashAreaBytes), in order; a program area opened next starts from
    // it (an image sent data first). Never kept.
    struct SLooseData {
        uint32_t address;
        std::vector<uint8_t> bytes;
    };
    std::map<int, std::vector<SLooseData>> m_looseData;
    std::map<int, size_t> m_looseBytes;
    SProgramOptions m_program;
    std::set<int> m_upgradeMode;       // never kept
    std::map<int, int> m_readyAfter;   // by card: queries until an upgraded card is ready again
    int m_saveBusy = 0;
    int m_corruptRows = 0;
    int m_shortReply = 0;
    int m_flashRequests = 0;
    // Flips a byte of module data while answers are still to be corrupted.
    void CorruptModuleData(uint8_t* data, size_t n);
    std::map<int, int> m_busyLeft;     // by card: the card queries a storing card still answers not ready
};

} // namespace cardsim
