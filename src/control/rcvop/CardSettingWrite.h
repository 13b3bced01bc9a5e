#pragma once
// A setting written to the listed cards of a port and read back: the test
// pattern and its frame rate, the locating beacon, the colour correction
// and the calibration mode. No card answers these packs, so a card is told
// set only when its information record, read back by a card query, shows
// what was sent; a card that shows something else is sent it again, by its
// index and after every card of the port is selected again (a lost
// selection may have left the port narrowed), at most four times. The model
// records what each card that answered reads back.
//
// The packs name their card (bytes 3-4): a port whose every listed card is
// chosen gets one command for the whole port inside a selection of the
// listed cards (a card that never answers is not listed and takes
// nothing), any other port one command a chosen card, after every card of
// the port is selected again, so that no selection an earlier operation
// left keeps a card from its pack.
#include <cstdint>
#include <functional>
#include <set>

#include "TQHVNDevice/ReceiverRecords.h"
#include "tqcommon/DevicesDataDefine.h"

class IRcvStatusData;

namespace tqctl {

struct SCardWriteTarget;
class CCardReadBack;

// Rounds of a setting (and of a brightness): the send, then at most four
// sends again. Under one frame in five lost a send by index fails one time
// in five, four in a row one time in 625.
constexpr int32_t kSettingRounds = 5;

// What became of the chosen cards of one write, and of the cards beside
// them on their ports that a lost selection let it reach.
struct SCardWriteOutcome {
    int32_t cards = 0;        // chosen cards written to
    int32_t confirmed = 0;    // read back holding what was sent
    int32_t refused = 0;      // a command to them was refused
    int32_t unanswered = 0;   // no answer to the read-back: what they hold is not known
    int32_t different = 0;    // read back holding something else, also after it was sent again
    int32_t putBack = 0;      // not chosen, found changed by the write and put back
    int32_t notPutBack = 0;   // not chosen, found changed, and not put back (or not answering since)
    int32_t notChecked = 0;   // not chosen, a send may have reached them, and their read-back went unanswered
    // Every chosen card holds what was sent and no card beside them is
    // known to be left changed (one not checked is told, not failed).
    bool AllConfirmed() const { return refused == 0 && unanswered == 0 && different == 0 && notPutBack == 0; }
    SCardWriteOutcome& operator+=(const SCardWriteOutcome& other);
};

struct SCardSetting {
    // The command to the card (-1: every card of the port); its result.
    std::function<int32_t(int32_t port, int32_t card)> send;
    // Whether a card's record shows what was sent.
    std::function<bool(const SRcvCardRecord&)> holds;
    // Each card by its index, also where the listed cards are the port's.
    bool byIndexOnly = false;
};

// The setting to the listed cards of the port, each read back and sent
// again while it shows something else; the model records the test
// pattern, frame rate, beacon and calibration mode each card read back.
// The read-backs go through `reads`, one for the whole write. Adds the
// cards to `outcome`.
void WritePortSetting(const SCardWriteTarget& target, IRcvStatusData* status, const SOutputMask& mask,
                      const std::set<int32_t>& listed, const SCardSetting& setting, CCardReadBack& reads,
                      SCardWriteOutcome& outcome);

// The settings a card's record shows, into the model: test pattern and
// frame rate, beacon, calibration mode.
void RecordShownSettings(IRcvStatusData* status, const SOutputMask& mask, int32_t card, const SRcvCardRecord& record);

// Whether a record shows the test-mode record sent (the pattern on or off,
// its code, the frame rate to a ten-thousandth); the beacon bits aside.
bool ShowsTestMode(const SRcvCardRecord& record, const SRcvTestModeParam& sent);
// Whether a record shows the locating beacon on or off.
bool ShowsBeacon(const SRcvCardRecord& record, bool on);
// Whether a record shows the correction switch of `kind` (0 off, 0x77
// brightness, 0x99 colour) and, where it is on, the coefficients from the
// modules exactly when `source` is not 0.
bool ShowsCorrection(const SRcvCardRecord& record, uint8_t kind, uint8_t source);

// The outcome of the calling thread's last write of a setting or of the
// brightness to a list of cards (none before).
void KeepWriteOutcome(const SCardWriteOutcome& outcome);
SCardWriteOutcome LastWriteOutcome();

} // namespace tqctl
