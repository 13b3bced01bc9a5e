// Settings to the listed cards of a port, read back from each card and sent
// again to a card that shows something else.
#include "rcvop/CardSettingWrite.h"

#include <cmath>

#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "rcvop/CardReadBack.h"
#include "rcvop/CardSelection.h"
#include "rcvop/CardWriteTarget.h"
#include "rcvop/RcvStatusBuilder.h"

namespace tqctl {

namespace {

constexpr int32_t kWholePort = -1;
// The low two bits of the test-mode byte are read as one number, and only the value 3 means the
// beacon is shown.
constexpr uint8_t kModeBits = 0x03;
constexpr uint8_t kIdentifyShown = 3;
constexpr uint8_t kCorrectionKindBits = 0x03;
constexpr uint8_t kFromModulesBit = 0x04;
constexpr uint8_t kBrightnessCorrection = 0x77;
constexpr uint8_t kColorCorrection = 0x99;
// The frame rate a card shows comes back from its period in ticks of its
// clock: within a ten-thousandth of the rate sent.
constexpr double kRateTolerance = 1e-4;

// One outcome a thread, so writes running on two threads don't overwrite each other's counts.
// Before a thread's first write all counts are 0, for which AllConfirmed gives true.
thread_local SCardWriteOutcome t_lastOutcome;

// Turns the kind byte of the command into the two-bit number the card's record shows for it: 0x77
// becomes 1, 0x99 becomes 2. Any other byte counts as off.
uint8_t CorrectionKindOf(uint8_t kind)
{
    if (kind == kBrightnessCorrection)
        return 1;
    if (kind == kColorCorrection)
        return 2;
    return 0;
}

} // namespace

// Adds field by field: a count added to the struct must be added here too, or it is lost when
// outcomes are summed.
SCardWriteOutcome& SCardWriteOutcome::operator+=(const SCardWriteOutcome& other)
{
    cards += other.cards;
    confirmed += other.confirmed;
    refused += other.refused;
    unanswered += other.unanswered;
    different += other.different;
    putBack += other.putBack;
    notPutBack += other.notPutBack;
    notChecked += other.notChecked;
    return *this;
}

void RecordShownSettings(IRcvStatusData* status, const SOutputMask& mask, int32_t card, const SRcvCardRecord& record)
{
    if (!status)
        return;
    const SReceiverStatus shown = StatusFromRecord(record, mask);
    status->SetRcvTestMode(mask, card, shown.eRcvTestMode, shown.fTestModeFrameRate);
    status->SetBeaconEnable(mask, card, shown.bBeaconEnable);
    status->SetRcvCaliMode(mask, card, shown.eRcvCaliMode);
}

// The pattern code is compared only while the pattern is on, but the frame rate in both cases. The
// tolerance scales with the rate sent: for 60 a card may show up to 0.006 more or less, for 0 it
// must show exactly 0.
bool ShowsTestMode(const SRcvCardRecord& r, const SRcvTestModeParam& sent)
{
    const bool on = sent.mode == 1;
    if ((rcvcard::GetU8(r, rcvcard::kTestPattern) != 0) != on)
        return false;
    if (on && rcvcard::GetU8(r, rcvcard::kTestPatternNumber) != sent.extra)
        return false;
    const double shown = double(rcvcard::GetF32(r, rcvcard::kTestFrameRate));
    return std::fabs(shown - double(sent.rate)) <= kRateTolerance * double(sent.rate);
}

bool ShowsBeacon(const SRcvCardRecord& r, bool on)
{
    return ((rcvcard::GetU8(r, rcvcard::kTestMode) & kModeBits) == kIdentifyShown) == on;
}

// For kind 0x99 and source 0 a state of 0x02 matches, while 0x06 does not, as its bit 0x04 says
// the coefficients come from the modules. With the correction off that bit is ignored.
bool ShowsCorrection(const SRcvCardRecord& r, uint8_t kind, uint8_t source)
{
    const uint8_t state = rcvcard::GetU8(r, rcvcard::kCaliState);
    const uint8_t wanted = CorrectionKindOf(kind);
    if ((state & kCorrectionKindBits) != wanted)
        return false;
    return wanted == 0 || ((state & kFromModulesBit) != 0) == (source != 0);
}

// Sends first, then reads back in rounds over `pending`, the cards whose last send was accepted
// and is still unchecked. Each listed card ends in exactly one of confirmed, refused, unanswered
// or different.
void WritePortSetting(const SCardWriteTarget& t, IRcvStatusData* status, const SOutputMask& mask,
                      const std::set<int32_t>& listed, const SCardSetting& setting, CCardReadBack& reads,
                      SCardWriteOutcome& outcome)
{
    const int32_t port = mask.globalPortIndex;
    outcome.cards += int32_t(listed.size());
    std::set<int32_t> pending;
    if (!setting.byIndexOnly && NamesWholePort(mask, listed)) {
        // The negative result may come from the selection, the send or the release after it; in
        // each case all listed cards count as refused and none is read back.
        if (SendToListedCards(t.op, t.link, port, listed, [&] { return setting.send(port, kWholePort); }) < 0) {
            outcome.refused += int32_t(listed.size());
            return;
        }
        pending = listed;
    } else {
        const int32_t selected = SelectEveryCard(t.op, t.link, port);
        for (int32_t card : listed) {
            // After a refused selection nothing is sent, and every listed card counts as refused.
            if (selected < 0 || setting.send(port, card) < 0)
                ++outcome.refused;
            else
                pending.insert(card);
        }
    }
    // Round 1 checks the first send and round 5 the fourth repeat, so a card gets at most five
    // sends and the last one is still read back.
    for (int32_t round = 1; !pending.empty(); ++round) {
        std::set<int32_t> different;
        for (int32_t card : pending) {
            SRcvCardRecord record;
            // A card that doesn't answer leaves the rounds here: it is not sent the setting again,
            // since nothing shows that it needs it.
            if (!reads.Read(port, card, record)) {
                ++outcome.unanswered;
                continue;
            }
            // Recorded before the comparison, so the model follows what the card really holds even
            // when that is not what was sent.
            RecordShownSettings(status, mask, card, record);
            if (setting.holds(record))
                ++outcome.confirmed;
            else
                different.insert(card);
        }
        // Emptied so that only cards whose repeat was accepted enter the next round; with none
        // left the loop ends.
        pending.clear();
        if (different.empty())
            break;
        if (round == kSettingRounds) {
            outcome.different += int32_t(different.size());
            break;
        }
        // Sent again by index, every card of the port selected first.
        const int32_t selected = SelectEveryCard(t.op, t.link, port);
        for (int32_t card : different) {
            if (selected < 0 || setting.send(port, card) < 0)
                ++outcome.refused;
            else
                pending.insert(card);
        }
    }
}

void KeepWriteOutcome(const SCardWriteOutcome& outcome) { t_lastOutcome = outcome; }

SCardWriteOutcome LastWriteOutcome() { return t_lastOutcome; }

} // namespace tqctl
