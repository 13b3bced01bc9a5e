// Korvish modules: the three broadcast parameter packs of their parameter
// programming, and the 512-byte information block written into (or cleared
// from) each listed module as long operations of kind 10. The information
// walks go pair by pair (module index and group, groups from 7 down), each
// pair over the cards that have a module of it.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "calibration/transfer/ModulePairSet.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The 158-byte parameter pack.
constexpr size_t kKorvishPackSize = 158;
constexpr uint8_t kKorvishPackKind = 0x81;
constexpr uint8_t kReadModuleParamOn = 102;
constexpr uint8_t kDataGroupCommand = 5;
constexpr uint8_t kParamFinishOn = 153;
constexpr uint8_t kSendMode = 2;

// The information packs (kind 15).
constexpr uint8_t kEraseSixteen = 237;
constexpr uint8_t kWritePage = 133;
constexpr uint8_t kInfoSector = 0;
// Information pages are 256 bytes apart, so the two chunks of the 512-byte block land on pages 16
// and 17 of sector 0.
constexpr uint8_t kInfoPage = 16;
constexpr uint8_t kClearSector = 2;
constexpr int32_t kInfoChunk = 256;
constexpr uint8_t kInfoMode = 0;
constexpr int32_t kBeforeSwitchMs = 20;
constexpr int32_t kBeforeWriteMs = 20;
constexpr int32_t kBeforeEraseMs = 50;
constexpr int32_t kAfterSwitchOnMs = 25;
constexpr int32_t kAtEndMs = 20;
// Fifteen steps of 200 ms give the erase 3 seconds. No reply is polled, so this fixed time is all
// that separates the erase from the first page write.
constexpr int32_t kEraseWaitSteps = 15;
constexpr int32_t kEraseWaitStepMs = 200;

// Gives the frame that the three parameter packs share. Everything not set here stays zero, so a
// caller fills in only its own bytes. Bytes 3 and 4 hold 0xFFFF where other packs carry a card
// index, which addresses all cards, and `byte7` selects the command.
std::array<uint8_t, kKorvishPackSize> KorvishPack(uint8_t byte7)
{
    std::array<uint8_t, kKorvishPackSize> pack{};
    pack[0] = kKorvishPackKind;
    pack[3] = 0xFF;
    pack[4] = 0xFF;
    pack[5] = 1;
    pack[7] = byte7;
    pack[8] = 0xFF;
    pack[9] = 0xFF;
    return pack;
}

// The walk: pairs in the set's order (groups 7 down to 0, indices rising),
// within a pair the card groups (rcvIndex, portIndex) in order of first
// appearance, each with its first entry of that pair. Pairs outside
// 0..31 x 0..7 are left out.
std::vector<std::vector<const SKorvishModuleInfo*>> KorvishWalk(const SKorvishModuleInfo* entries, int32_t count)
{
    // One pass collects both axes of the walk: the set takes the module pairs, the vector takes
    // each card once. The linear search keeps the cards in list order, which a sorted container
    // would lose.
    CModulePairSet pairs;
    std::vector<std::pair<int32_t, int32_t>> cards;
    for (int32_t i = 0; i < count; ++i) {
        pairs.Add(entries[i].moduleIndex, entries[i].moduleGroup);
        const std::pair<int32_t, int32_t> card{entries[i].rcvIndex, entries[i].portIndex};
        if (std::find(cards.begin(), cards.end(), card) == cards.end())
            cards.push_back(card);
    }
    std::vector<std::vector<const SKorvishModuleInfo*>> walk;
    // With no usable pair the walk is empty. The worker then sends nothing, still sits through its
    // fixed waits and returns its starting value of 1.
    if (!pairs.Begin(CModulePairSet::kWalkInOrder))
        return walk;
    bool more = true;
    // GetNext fills in a pair and also tells whether another follows. The pair that comes with
    // false is therefore still a real one and must be handled before the loop ends.
    while (more) {
        SModulePair pair;
        more = pairs.GetNext(pair);
        std::vector<const SKorvishModuleInfo*> step;
        // Example: entries A (card 0, index 1, group 7), B (card 1, index 1, group 7) and C (card
        // 0, index 0, group 7), all on one port, give the steps {C} and {A, B}. A card without a
        // module of the pair adds nothing.
        for (const auto& card : cards) {
            for (int32_t i = 0; i < count; ++i) {
                const SKorvishModuleInfo& e = entries[i];
                if (e.rcvIndex == card.first && e.portIndex == card.second && e.moduleIndex == pair.index
                    && e.moduleGroup == pair.group) {
                    // The steps hold pointers into the caller's array, so that array must outlive
                    // the walk. The break keeps a repeated entry for the same card and pair from
                    // being sent twice.
                    step.push_back(&e);
                    break;
                }
            }
        }
        walk.push_back(std::move(step));
    }
    return walk;
}

} // namespace

// The length is fixed, so `pack` must point to at least 158 bytes.
int32_t CReceiverOP::SendKorvishPack(int32_t scIndex, int32_t portIndex, const uint8_t* pack)
{
    return SendPackBytes(scIndex, portIndex, kSendMode, pack, int32_t(kKorvishPackSize));
}

// The unnamed card argument has no effect, because the pack is addressed to all cards. The flag
// comes by pointer: null is refused, zero sends command byte 0 and any other value sends 102.
int32_t CReceiverOP::WriteKorVishReadModuleParam(int32_t scIndex, int32_t portIndex, int32_t, const uint8_t* flag)
{
    if (!flag)
        return hvn::E_BAD_ARG;
    const auto pack = KorvishPack(*flag != 0 ? kReadModuleParamOn : 0);
    return SendKorvishPack(scIndex, portIndex, pack.data());
}

int32_t CReceiverOP::WriteKorVishDataGroupParam(int32_t scIndex, int32_t portIndex, int32_t,
                                                const SKorvishDataGroup* group)
{
    if (!group)
        return hvn::E_BAD_ARG;
    auto pack = KorvishPack(kDataGroupCommand);
    // Both words go high byte first: a `first` of 0x1234 puts 0x12 in byte 27 and 0x34 in byte 28.
    pack[26] = group->group;
    pack[27] = uint8_t(group->first >> 8);
    pack[28] = uint8_t(group->first);
    pack[29] = uint8_t(group->second >> 8);
    pack[30] = uint8_t(group->second);
    return SendKorvishPack(scIndex, portIndex, pack.data());
}

// Works like WriteKorVishReadModuleParam with 153 as the on value. With a zero flag the two
// methods send identical bytes.
int32_t CReceiverOP::WriteKorVishParamFinish(int32_t scIndex, int32_t portIndex, int32_t, const uint8_t* flag)
{
    if (!flag)
        return hvn::E_BAD_ARG;
    const auto pack = KorvishPack(*flag != 0 ? kParamFinishOn : 0);
    return SendKorvishPack(scIndex, portIndex, pack.data());
}

// Runs the phases in a fixed order: access on, erase, wait, write (only when `write` is set),
// access off. A negative send ends just the phase it happens in, because `stop` is reset before
// the next one, so modules already switched on still get to the switch-off phase.
int32_t CReceiverOP::KorvishInfoWorker(const SKorvishModuleInfo* entries, int32_t count,
                                       const SModuleLableOPParam* param, bool write)
{
    const auto walk = KorvishWalk(entries, count);
    const SProgressRange* range = param ? param->progress : nullptr;
    const int32_t pairs = int32_t(walk.size());
    int32_t result = 1;
    // Builds and sends one pack. `built` is handed back separately so that the caller can tell a
    // pack that could not be built from one that failed to send.
    auto sendInfoPack = [&](const SKorvishModuleInfo& e, uint8_t command, uint8_t sector, uint8_t page,
                            const uint8_t* body, int32_t bodyLength, int32_t& built) {
        int length = 0;
        uint8_t* raw = nullptr;
        built = BuildCommandPack(&length, &raw, e.rcvIndex, uint8_t(e.moduleIndex), uint8_t(e.moduleGroup), command,
                                 sector, page, 0, body, bodyLength);
        // Takes ownership before `built` is checked, so the array is released on both paths.
        std::unique_ptr<uint8_t[]> pack(raw);
        if (built != 0)
            return built;
        return SendPackBytes(e.scIndex, e.portIndex, kInfoMode, pack.get(), length);
    };

    // Module access on, pair by pair.
    bool stop = false;
    for (int32_t k = 0; k < pairs && !stop; ++k) {
        // Only a clear reports progress, and only in this phase. With a range of 0 to 100 and four
        // pairs the reports are 0.25, 0.5, 0.75 and 1.0, each made before its pair is switched.
        if (!write && range) {
            const double span = double(range->endPercent) - double(range->startPercent);
            ReportProgress(kOpKorvishInfo, float((range->startPercent + span * (k + 1) / pairs) / 100.0));
        }
        for (const SKorvishModuleInfo* e : walk[size_t(k)]) {
            Delay(kBeforeSwitchMs);
            result = SendSwitchCommand(e->scIndex, e->portIndex, e->rcvIndex, uint8_t(e->moduleIndex),
                                       uint8_t(e->moduleGroup), 1);
            // A write carries on past a failed switch-on, while a clear ends the phase at the
            // first negative result.
            if (!write && result < 0) {
                stop = true;
                break;
            }
        }
    }
    tq::SleepMs(kAfterSwitchOnMs);

    // The erase (the information pages, or the clear of sector 2).
    stop = false;
    for (size_t k = 0; k < walk.size() && !stop; ++k) {
        for (const SKorvishModuleInfo* e : walk[k]) {
            Delay(kBeforeEraseMs);
            int32_t built = 0;
            const int32_t sent = write ? sendInfoPack(*e, kEraseSixteen, kInfoSector, kInfoPage, nullptr, 0, built)
                                       : sendInfoPack(*e, kEraseSixteen, kClearSector, 0, nullptr, 0, built);
            if (sent < 0) {
                stop = true;
                break;
            }
        }
    }
    for (int32_t i = 0; i < kEraseWaitSteps; ++i)
        tq::SleepMs(kEraseWaitStepMs);

    // The two chunks of each module's information.
    for (int32_t chunk = 0; write && chunk < 2; ++chunk) {
        // Every module is offered chunk 0 before any gets chunk 1. A failed send in the first
        // round does not keep the second from running.
        stop = false;
        for (size_t k = 0; k < walk.size() && !stop; ++k) {
            for (const SKorvishModuleInfo* e : walk[k]) {
                Delay(kBeforeWriteMs);
                int32_t built = 0;
                // Chunk 0 takes info bytes 0 to 255 to page 16, chunk 1 takes bytes 256 to 511 to
                // page 17.
                const int32_t sent = sendInfoPack(*e, kWritePage, kInfoSector, uint8_t(kInfoPage + chunk),
                                                  e->info + kInfoChunk * chunk, kInfoChunk, built);
                if (built != 0)
                    return built;
                if (sent < 0) {
                    stop = true;
                    break;
                }
            }
        }
    }

    // Module access off; the last switch-off decides the result.
    stop = false;
    for (size_t k = 0; k < walk.size() && !stop; ++k) {
        for (const SKorvishModuleInfo* e : walk[k]) {
            Delay(kBeforeSwitchMs);
            result = SendSwitchCommand(e->scIndex, e->portIndex, e->rcvIndex, uint8_t(e->moduleIndex),
                                       uint8_t(e->moduleGroup), 0);
            // A write goes on to switch off the remaining modules whatever one of them answers. A
            // clear stops here, and that negative value becomes the result.
            if (!write && result < 0) {
                stop = true;
                break;
            }
        }
    }
    tq::SleepMs(kAtEndMs);
    return result;
}

int32_t CReceiverOP::SendKorvishModuleInfo(const SKorvishModuleInfo* entries, int32_t count,
                                           SModuleLableOPParam* param)
{
    if (!entries)
        return hvn::E_BAD_ARG;
    // The work runs asynchronously only when there is a progress range to report through. The
    // lambda keeps the bare pointers, so `entries` and `param` must stay valid until the worker
    // has finished.
    const bool async = param && param->progress;
    return m_launcher.Launch(kOpKorvishInfo, async, [this, entries, count, param] {
        return KorvishInfoWorker(entries, count, param, true);
    });
}

// Shares the worker and the operation kind with SendKorvishModuleInfo. The entries serve only as
// addresses here; their `info` bytes are not read.
int32_t CReceiverOP::ClearKorvishModuleInfo(const SKorvishModuleInfo* entries, int32_t count,
                                            SModuleLableOPParam* param)
{
    if (!entries)
        return hvn::E_BAD_ARG;
    const bool async = param && param->progress;
    return m_launcher.Launch(kOpKorvishInfo, async, [this, entries, count, param] {
        return KorvishInfoWorker(entries, count, param, false);
    });
}
