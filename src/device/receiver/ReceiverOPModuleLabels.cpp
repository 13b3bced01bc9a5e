// Module labels: 512 bytes in pages 0 and 1 of sector 0 of each listed
// module (or of the alternate sector 240), written or cleared as long
// operations of kind 9. The normal area shares its sector with page 16,
// which is read first and written back after the sector was cleared.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ProgressRange.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <vector>

namespace {

// Writes or clears 512-byte labels on a list of modules. The two public calls check the list
// pointer and hand a worker to the launcher; the worker switches each listed module's access on,
// runs the write or the clear, and switches the access off again. Both share one clearing step,
// which for the normal area first saves page 16 of each module, since clearing the sector wipes
// that page too. The saved pages sit in a vector owned by the write or clear call and go back
// last. The order read, clear, wait, write, restore must be kept.
constexpr uint8_t kModulePackKind = 15;
constexpr uint8_t kReadPages = 68;
constexpr uint8_t kClearSector = 35;
constexpr uint8_t kEraseAlternate = 237;
constexpr uint8_t kWritePage = 133;
constexpr uint8_t kLabelSector = 0;
constexpr uint8_t kAlternateSector = 240;
constexpr uint8_t kSharedPage = 16;
constexpr int32_t kLabelChunk = 256;
constexpr int32_t kSaveSlot = 2048;          // one saved reply per entry
constexpr int32_t kSavedPageAt = 15;         // the page in a read reply
constexpr int32_t kReadTimeoutMs = 500;
constexpr uint8_t kSendMode = 2;
constexpr uint8_t kRestoreMode = 0;
constexpr int32_t kBeforeReadMs = 50;
constexpr int32_t kBeforeClearMs = 50;
constexpr int32_t kBeforeWriteMs = 20;
constexpr int32_t kBeforeSwitchMs = 20;
constexpr int32_t kAfterSwitchOnMs = 25;
constexpr int32_t kAtEndMs = 20;
constexpr int32_t kClearWaitSteps = 15;       // 15 x 200 ms after the clear packs
constexpr int32_t kClearWaitStepMs = 200;

// Entries up to the first one that ends the list (or `n`).
int32_t LabelListLength(const SModuleLable* entries, int32_t n)
{
    // A -1 in any of the three indexes ends the list: with a -1 port in the second of three
    // entries the length is 1, and the third entry is not reached.
    int32_t i = 0;
    while (i < n && entries[i].scIndex != -1 && entries[i].portIndex != -1 && entries[i].rcvIndex != -1)
        ++i;
    return i;
}

// Maps step i of n into the caller's percent window, as a fraction of 1: window 20 to 60, step 1
// of 4 gives (40 * 1 / 4 + 20) / 100 = 0.30. n must not be zero.
float WindowFraction(const SProgressRange& range, int32_t i, int32_t n)
{
    const double span = double(range.endPercent) - double(range.startPercent);
    return float((span * i / n + range.startPercent) / 100.0);
}

} // namespace

int32_t CReceiverOP::ReadModuleBlocks(const SModuleLable* entries, int32_t n, uint8_t* buffer)
{
    const int32_t length = LabelListLength(entries, n);
    int32_t result = 0;
    for (int32_t i = 0; i < length; ++i) {
        const SModuleLable& e = entries[i];
        Delay(kBeforeReadMs);
        int32_t replyLength = 0;
        // Each entry's reply goes to the 2048-byte slot of its list position. RestoreModuleBlocks
        // relies on the same layout to find the page again.
        result = QueryPack(
            e.scIndex, e.portIndex, kCmdMemoryRead, 0, kReadTimeoutMs,
            [&](int* l, uint8_t** p) {
                return BuildCommandPackEx(l, p, e.rcvIndex, kModulePackKind, uint8_t(e.moduleA), e.moduleB,
                                          kReadPages, kLabelSector, kSharedPage, 1, nullptr, 0);
            },
            buffer + size_t(kSaveSlot) * size_t(i), kSaveSlot, &replyLength);
        if (result < 0)
            break;
        // A reply without the whole page is no saved page: writing it back
        // would put zeros over the module's page 16.
        if (replyLength < kSavedPageAt + kLabelChunk) {
            // The reply must reach 15 + 256 = 271 bytes. The first short one stops the reading,
            // and ClearLabelSectors then clears no module at all.
            result = hvn::E_REPLY_INCOMPLETE;
            break;
        }
    }
    return result;
}

int32_t CReceiverOP::RestoreModuleBlocks(const SModuleLable* entries, int32_t n, const uint8_t* buffer)
{
    // The buffer must have been filled by ReadModuleBlocks for the same list, because pages are
    // matched to modules by position only.
    const int32_t length = LabelListLength(entries, n);
    int32_t result = 0;
    for (int32_t i = 0; i < length; ++i) {
        const SModuleLable& e = entries[i];
        // The page starts 15 bytes into its slot, so entry 2 is taken from 2 * 2048 + 15 = 4111.
        const uint8_t* saved = buffer + size_t(kSaveSlot) * size_t(i) + kSavedPageAt;
        Delay(kBeforeWriteMs);
        result = SendPack(e.scIndex, e.portIndex, kRestoreMode, [&](int* l, uint8_t** p) {
            return BuildCommandPack(l, p, e.rcvIndex, uint8_t(e.moduleA), e.moduleB, kWritePage, kLabelSector,
                                    kSharedPage, 0, saved, kLabelChunk);
        });
        if (result < 0)
            break;
    }
    return result;
}

// Reads all the pages before it clears the first sector, so a module that cannot be read stops the
// operation while every label is still intact.
int32_t CReceiverOP::ClearLabelSectors(const SModuleLable* entries, int32_t n, const SModuleLableOPParam& param,
                                       std::vector<uint8_t>& saved, bool& readFailed)
{
    const bool alternate = param.alternateArea != 0;
    saved.assign(size_t(kSaveSlot) * size_t(std::max(n, 0)), 0);
    // Tells the callers a failed read, after which they must not write or restore, from a failed
    // clear, when some sectors may already be empty and need their page 16 back.
    readFailed = false;
    int32_t result = 0;
    if (!alternate) {
        result = ReadModuleBlocks(entries, n, saved.data());
        if (result < 0) {
            readFailed = true;
            return result;
        }
    }
    const int32_t length = LabelListLength(entries, n);
    for (int32_t i = 0; i < length; ++i) {
        const SModuleLable& e = entries[i];
        Delay(kBeforeClearMs);
        result = SendPack(e.scIndex, e.portIndex, kSendMode, [&](int* l, uint8_t** p) {
            return BuildCommandPack(l, p, e.rcvIndex, uint8_t(e.moduleA), e.moduleB,
                                    alternate ? kEraseAlternate : kClearSector,
                                    alternate ? kAlternateSector : kLabelSector, 0, 0, nullptr, 0);
        });
        if (result < 0)
            break;
    }
    // Waits 3 seconds in all, once for the whole list and also after a failed send, so that no
    // page is written while a module may still be clearing.
    for (int32_t i = 0; i < kClearWaitSteps; ++i)
        tq::SleepMs(kClearWaitStepMs);
    return result;
}

int32_t CReceiverOP::EraseModuleLabels(const SModuleLable* entries, int32_t n, const SModuleLableOPParam& param)
{
    std::vector<uint8_t> saved;
    bool readFailed = false;
    int32_t result = ClearLabelSectors(entries, n, param, saved, readFailed);
    if (readFailed)
        return result;
    // Only the normal area shares its sector with page 16. For the alternate sector nothing was
    // saved, so the buffer holds just zeros and must not be sent.
    if (param.alternateArea == 0)
        result = RestoreModuleBlocks(entries, n, saved.data());
    return result;
}

int32_t CReceiverOP::WriteModuleLabels(const SModuleLable* entries, int32_t n, const SModuleLableOPParam& param)
{
    std::vector<uint8_t> saved;
    bool readFailed = false;
    int32_t result = ClearLabelSectors(entries, n, param, saved, readFailed);
    if (readFailed)
        return result;
    const bool alternate = param.alternateArea != 0;
    // Chunk 0 of every module, then chunk 1; a failed send ends its pass.
    for (int32_t chunk = 0; chunk < 2; ++chunk) {
        // Chunk 0 carries label bytes 0-255 to page 0, chunk 1 carries bytes 256-511 to page 1.
        for (int32_t i = 1; i <= n; ++i) {
            if (param.progress)
                ReportProgress(kOpModuleLabel, WindowFraction(*param.progress, i, n));
            const SModuleLable& e = entries[i - 1];
            // Same end rule as LabelListLength, tested here because this loop runs to n for the
            // progress steps.
            if (e.scIndex == -1 || e.portIndex == -1 || e.rcvIndex == -1)
                break;
            Delay(kBeforeWriteMs);
            result = SendPack(e.scIndex, e.portIndex, kSendMode, [&](int* l, uint8_t** p) {
                return BuildCommandPack(l, p, e.rcvIndex, uint8_t(e.moduleA), e.moduleB, kWritePage,
                                        alternate ? kAlternateSector : kLabelSector, uint8_t(chunk), 0,
                                        e.label + kLabelChunk * chunk, kLabelChunk);
            });
            if (result < 0)
                break;
        }
    }
    // Comes after both label pages and after the clear, which would otherwise wipe the restored
    // page again.
    if (!alternate)
        result = RestoreModuleBlocks(entries, n, saved.data());
    return result;
}

int32_t CReceiverOP::ModuleLabelWorker(const SModuleLable* entries, int32_t n, const SModuleLableOPParam& param,
                                       bool write)
{
    // With no entries there is no access to switch, and the length of the list need not be worked
    // out.
    if (n < 1) {
        tq::SleepMs(kAfterSwitchOnMs);
        return write ? WriteModuleLabels(entries, n, param) : EraseModuleLabels(entries, n, param);
    }
    const int32_t length = LabelListLength(entries, n);
    for (int32_t i = 0; i < length; ++i) {
        // Only the clear reports progress here; the write reports its own for each page it sends.
        if (!write && param.progress)
            ReportProgress(kOpModuleLabel, WindowFraction(*param.progress, i + 1, n));
        const SModuleLable& e = entries[i];
        Delay(kBeforeSwitchMs);
        SendSwitchCommand(e.scIndex, e.portIndex, e.rcvIndex, uint8_t(e.moduleA), e.moduleB, 1);
    }
    tq::SleepMs(kAfterSwitchOnMs);
    int32_t result = write ? WriteModuleLabels(entries, n, param) : EraseModuleLabels(entries, n, param);
    // The access is closed again whatever the labels gave; the last
    // switch-off decides the result.
    for (int32_t i = 0; i < length; ++i) {
        const SModuleLable& e = entries[i];
        Delay(kBeforeSwitchMs);
        result = SendSwitchCommand(e.scIndex, e.portIndex, e.rcvIndex, uint8_t(e.moduleA), e.moduleB, 0);
    }
    tq::SleepMs(kAtEndMs);
    return result;
}

int32_t CReceiverOP::SendModuleLabel(const SModuleLable* entries, int32_t count, SModuleLableOPParam& param)
{
    if (!entries)
        return hvn::E_BAD_ARG;
    // The worker uses the caller's list and parameters in place, without a copy, so both must stay
    // alive until the launched operation has ended.
    return m_launcher.Launch(kOpModuleLabel, param.progress != nullptr, [this, entries, count, &param] {
        return ModuleLabelWorker(entries, count, param, true);
    });
}

int32_t CReceiverOP::ClearModuleLabel(const SModuleLable* entries, int32_t count, SModuleLableOPParam& param)
{
    if (!entries)
        return hvn::E_BAD_ARG;
    return m_launcher.Launch(kOpModuleLabel, param.progress != nullptr, [this, entries, count, &param] {
        return ModuleLabelWorker(entries, count, param, false);
    });
}
