// Programming the coefficient blocks of LED modules: every module of the
// pair set is switched into programming mode, the sectors of its block area
// erased, the block written page by page (at least 30 ms between two pages
// to one module of a card) and the module switched back; a closing command
// goes to every port concerned. Within a phase the same module of every card
// is handled before the next module. The modules take their pages without a
// word: the brightness byte form reads every module's block back after it
// and writes again the pages that a pack lost or damaged on the way left
// otherwise. Also the two selectors that choose between these and the
// card-assisted transfers.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/CoefBufPair.h"
#include "calibration/transfer/CoefReadForms.h"
#include "calibration/transfer/SendScratch.h"

#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

using namespace coefsend;

namespace {

constexpr int64_t kProgSector = 65536;
constexpr int64_t kProgPage = 256;
constexpr int64_t kProgBlockLimit = 0x20000;
constexpr int64_t kCardLayoutLimitWord = 2097152;
constexpr int64_t kCardLayoutLimit = 1048576;
constexpr uint8_t kProgErase = 0x23;
constexpr uint8_t kProgWrite = 0x85;
// Block areas: brightness or chroma plane 1, chroma plane 2, the card
// layout (with and without the high module address).
constexpr int32_t kFirstSectorLow = 1;
constexpr int32_t kFirstSectorHigh = 8;
constexpr int32_t kSecondSectorLow = 3;
constexpr int32_t kSecondSectorHigh = 21;
constexpr int32_t kCardLayoutSectorWord = 181;
constexpr int32_t kCardLayoutSector = 34;
constexpr int32_t kProgPagePauseMs = 20;
constexpr int32_t kProgShortPagePauseMs = 5;
// The read-back of a module's block: 1 KiB a read, the data from byte 15
// of the answer. Pages that read back other bytes are written again by
// groups of 16, each erased first (and given the erase's time), for this
// many rounds at most.
constexpr int64_t kReadBackBlock = 1024;
constexpr size_t kReadBackData = 15;
constexpr int64_t kPagesPerGroup = 16;
constexpr uint8_t kGroupErase = 0xED;
constexpr int64_t kGroupEraseWaitMs = 200;
constexpr int kResendRounds = 3;

// Largest whole block (h x (w x P + 4)) of the modules of a list.
int64_t LargestBlock(const CCCoefData& list, int64_t pixelBytes, int64_t& pixels)
{
    int64_t most = 0;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const SRcvCoefItem* item = list.GetItem(i);
        if (!item)
            continue;
        for (const SModuleCoefItem* m : item->m_itemMoudleDatas) {
            const int64_t w = int64_t(m->rect.right) - m->rect.left;
            const int64_t h = int64_t(m->rect.bottom) - m->rect.top;
            if (w > 0 && h > 0) {
                most = std::max(most, h * (w * pixelBytes + 4));
                pixels = std::max(pixels, w * h);
            }
        }
    }
    return most;
}

} // namespace

// One block area to program: its list, where it lies, how its image is
// built and how the procedure paces and fails.
struct CaliDataIO::SModuleArea {
    const CCCoefData* list = nullptr;
    int32_t sector = 0;
    int64_t sectors = 0;
    int64_t pages = 0;
    // Builds the module's block into the buffer (zeroed before).
    std::function<int32_t(const SModuleStep&, uint8_t*)> build;
    int32_t pagePauseMs = kProgPagePauseMs;
    bool storeFailure = true;
};

int32_t CaliDataIO::ModuleAreaPlan(const CCCoefData& list, int64_t limit, int64_t& sectors, int64_t& pages)
{
    const int64_t size = std::min<int64_t>(list.GetMaxModuleLength(nullptr), limit);
    pages = CeilDiv(size, kProgPage);
    sectors = CeilDiv(size, kProgSector);
    return pages < 1 ? hvn::E_BAD_ARG : 0;
}

int32_t CaliDataIO::SwitchModulesOnFor(const ModuleWalk& walk, bool sendFirst, bool checked)
{
    for (const auto& steps : walk) {
        for (const SModuleStep& step : steps) {
            if (!sendFirst)
                InsertDelay(m_moduleStepMs);
            const int32_t result = SendSwitchCommand(int32_t(m_senderIndex), step.item->port, step.item->card,
                                                     step.module->idHigh, step.module->idLow, true);
            if (sendFirst)
                tq::SleepMs(m_moduleStepMs);
            m_progressDone += float(m_moduleStepMs);
            ReportProgress(false);
            if (checked && result < 0)
                return result;
        }
    }
    return 0;
}

int32_t CaliDataIO::SwitchModulesOffFor(const ModuleWalk& walk, bool sendFirst)
{
    int32_t result = 0;
    for (const auto& steps : walk) {
        for (const SModuleStep& step : steps) {
            if (!sendFirst)
                InsertDelay(m_moduleStepMs);
            result = SendSwitchCommand(int32_t(m_senderIndex), step.item->port, step.item->card,
                                       step.module->idHigh, step.module->idLow, false);
            if (sendFirst)
                tq::SleepMs(m_moduleStepMs);
            m_progressDone += float(m_moduleStepMs);
            ReportProgress(false);
        }
    }
    return result;
}

int32_t CaliDataIO::ProgramModuleArea(const SModuleArea& area, const ModuleWalk& walk, size_t bufferBytes)
{
    int32_t result = EraseModuleSectors(walk, area.sector, area.sectors, area.storeFailure);
    if (result != 0)
        return result;
    if (IsTransferCancelled())
        return hvn::E_CANCELLED;
    // The buffer holds a module's whole block; the area's pages of it go out.
    std::vector<uint8_t> block(bufferBytes);
    for (int64_t i = 0; i < area.pages; ++i) {
        for (const auto& steps : walk) {
            for (const SModuleStep& step : steps) {
                std::fill(block.begin(), block.end(), uint8_t(0));
                result = area.build(step, block.data());
                if (result < 0) {
                    if (area.storeFailure)
                        SetFailingCard(step.item->port, step.item->card);
                    return result;
                }
                PaceModulePage(*step.item, step.module->idHigh);
                const int64_t address = int64_t(area.sector) * 256 + i;
                InsertDelay(area.pagePauseMs);
                m_progressDone += float(area.pagePauseMs);
                ReportProgress(false);
                result = SendModulePack(step, kProgWrite, uint8_t(address >> 8), uint8_t(address),
                                        block.data() + i * kProgPage);
                if (result != 0) {
                    if (area.storeFailure)
                        SetFailingCard(step.item->port, step.item->card);
                    return result;
                }
                if (IsTransferCancelled())
                    return hvn::E_CANCELLED;
            }
            if (IsTransferCancelled())
                return hvn::E_CANCELLED;
        }
    }
    return 0;
}

int32_t CaliDataIO::CloseModulePorts(bool onThread, bool stopOnFailure, int32_t result)
{
    for (int32_t port : m_pendingPorts) {
        if (onThread)
            tq::SleepMs(10);
        else
            InsertDelay(10);
        m_progressDone += 10.0f;
        ReportProgress(false);
        const int32_t sent =
            m_pReceiverOP ? m_pReceiverOP->SendCommand102(int32_t(m_senderIndex), port, 0) : hvn::E_NULL_ARG;
        if (sent < 0 && stopOnFailure)
            return sent;
        result = sent;
    }
    return result;
}

int32_t CaliDataIO::ProgramOneArea(SModuleArea& area, size_t bufferBytes, bool onThread, bool checkedSwitch)
{
    const ModuleWalk walk = WalkModules(*area.list);
    int32_t result = SwitchModulesOnFor(walk, onThread, checkedSwitch);
    if (result < 0)
        return AbandonModules(walk, result);
    if (onThread)
        tq::SleepMs(25);
    else
        InsertDelay(25);
    result = ProgramModuleArea(area, walk, bufferBytes);
    if (result != 0)
        return AbandonModules(walk, result);
    if (onThread)
        tq::SleepMs(25);
    else
        InsertDelay(25);
    result = SwitchModulesOffFor(walk, onThread);
    if (onThread)
        tq::SleepMs(20);
    else
        InsertDelay(20);
    return CloseModulePorts(onThread, true, result);
}

int32_t CaliDataIO::ProgramModuleBright(bool wordForm)
{
    SModuleArea area;
    area.list = &m_ccpData;
    if (ModuleAreaPlan(m_ccpData, kProgBlockLimit, area.sectors, area.pages) != 0)
        return hvn::E_BAD_ARG;
    area.sector = IsHighModuleAddress() ? kFirstSectorHigh : kFirstSectorLow;
    int64_t pixels = 0;
    const int64_t blockBytes = LargestBlock(m_ccpData, wordForm ? 8 : 4, pixels);
    const size_t bufferBytes = size_t(std::max(blockBytes, area.pages * kProgPage));
    const auto scratch = NewScratch(pixels, NeutralBright());
    if (!scratch)
        return E_FAIL;
    area.storeFailure = !wordForm;
    area.build = [this, scratch, wordForm](const SModuleStep& step, uint8_t* buffer) {
        SCoefBufPair images;
        images.first = buffer;
        const int32_t built = wordForm ? BuildBrightWordImage(images, scratch.get(), step.module->rect)
                                       : BuildBrightByteImage(images, scratch.get(), step.module->rect);
        images.first = nullptr;   // the pair does not own the buffer
        return built;
    };
    int32_t result = ProgramOneArea(area, bufferBytes, wordForm, true);
    if (wordForm)
        return result;
    // The byte form's modules are read back; the groups of pages that hold
    // other bytes than the block are erased and written again, a bounded
    // number of rounds.
    for (int round = 0; result == 0; ++round) {
        const ModuleWalk walk = WalkModules(*area.list);
        std::vector<SModuleGroups> differ;
        result = ReadBackModuleArea(area, walk, bufferBytes, differ);
        if (result < 0 || differ.empty())
            return result;
        if (round == kResendRounds) {
            SetFailingCard(differ.front().step->item->port, differ.front().step->item->card);
            return hvn::E_CHECK_FAILED;
        }
        result = WriteModuleGroupsAgain(area, differ, bufferBytes);
    }
    return result;
}

int32_t CaliDataIO::ReadBackModuleArea(const SModuleArea& area, const ModuleWalk& walk, size_t bufferBytes,
                                       std::vector<SModuleGroups>& differ)
{
    std::vector<uint8_t> block(bufferBytes);
    std::vector<uint8_t> reply;
    for (const auto& steps : walk) {
        for (const SModuleStep& step : steps) {
            std::fill(block.begin(), block.end(), uint8_t(0));
            const int32_t built = area.build(step, block.data());
            if (built < 0)
                return built;
            const int64_t w = int64_t(step.module->rect.right) - step.module->rect.left;
            const int64_t h = int64_t(step.module->rect.bottom) - step.module->rect.top;
            const int64_t bytes = std::min({int64_t(coefread::ModuleImageBytes(w, h, 4)), area.pages * kProgPage,
                                            int64_t(bufferBytes)});
            const uint16_t id = uint16_t(step.module->idHigh << 8 | step.module->idLow);
            SModuleGroups module{&step, {}};
            for (int64_t b = 0; b * kReadBackBlock < bytes; ++b) {
                if (IsTransferCancelled())
                    return hvn::E_CANCELLED;
                const int32_t read =
                    QueryModuleBlock(step.item->port, step.item->card, id, uint8_t(area.sector), b, reply);
                const int64_t from = b * kReadBackBlock;
                const int64_t part = std::min(kReadBackBlock, bytes - from);
                // "No data": the module holds nothing of its block.
                const bool held = read == 0 && std::memcmp(reply.data() + kReadBackData, block.data() + from,
                                                           size_t(part)) == 0;
                // A read-back left unanswered through its askings (its
                // result the line's: E_FAIL, a time-out) tells the card as
                // not answering.
                if (read != 0 && read != hvn::E_REPLY_REJECTED) {
                    SetFailingCard(step.item->port, step.item->card);
                    if (read > 0)
                        return hvn::E_REPLY_INCOMPLETE;
                    return IsLostReadAnswer(read) ? hvn::E_REPLY_TIMEOUT : read;
                }
                const int64_t group = from / (kPagesPerGroup * kProgPage);
                if (!held && (module.groups.empty() || module.groups.back() != group))
                    module.groups.push_back(group);
            }
            if (!module.groups.empty())
                differ.push_back(module);
        }
    }
    return 0;
}

int32_t CaliDataIO::WriteModuleGroupsAgain(const SModuleArea& area, const std::vector<SModuleGroups>& differ,
                                           size_t bufferBytes)
{
    std::vector<uint8_t> block(bufferBytes);
    for (const SModuleGroups& module : differ) {
        const SModuleStep& step = *module.step;
        std::fill(block.begin(), block.end(), uint8_t(0));
        int32_t result = area.build(step, block.data());
        if (result < 0)
            return result;
        SendSwitchCommand(int32_t(m_senderIndex), step.item->port, step.item->card, step.module->idHigh,
                          step.module->idLow, true);
        tq::SleepMs(25);
        for (int64_t group : module.groups) {
            const int64_t first = group * kPagesPerGroup;
            const int64_t at = int64_t(area.sector) * 256 + first;
            result = SendModulePack(step, kGroupErase, uint8_t(at >> 8), uint8_t(at), nullptr);
            if (result == 0) {
                WaitStep(kGroupEraseWaitMs, 0.0f);
                for (int64_t i = first; i < std::min(first + kPagesPerGroup, area.pages) && result == 0; ++i) {
                    PaceModulePage(*step.item, step.module->idHigh);
                    InsertDelay(area.pagePauseMs);
                    const int64_t address = int64_t(area.sector) * 256 + i;
                    result = SendModulePack(step, kProgWrite, uint8_t(address >> 8), uint8_t(address),
                                            block.data() + i * kProgPage);
                }
            }
            if (result != 0 || IsTransferCancelled()) {
                SendSwitchCommand(int32_t(m_senderIndex), step.item->port, step.item->card, step.module->idHigh,
                                  step.module->idLow, false);
                return result != 0 ? result : hvn::E_CANCELLED;
            }
        }
        tq::SleepMs(25);
        SendSwitchCommand(int32_t(m_senderIndex), step.item->port, step.item->card, step.module->idHigh,
                          step.module->idLow, false);
        tq::SleepMs(20);
    }
    return CloseModulePorts(true, true, 0);
}

int32_t CaliDataIO::ProgramModuleBright8()
{
    return ProgramModuleBright(false);
}

int32_t CaliDataIO::ProgramModuleBright14()
{
    return ProgramModuleBright(true);
}

int32_t CaliDataIO::ProgramModuleCardLayout(uint8_t option1, uint8_t option2)
{
    const bool word = IsWordCoefFormat();
    SModuleArea area;
    area.list = &m_ccpData;
    if (ModuleAreaPlan(m_ccpData, word ? kCardLayoutLimitWord : kCardLayoutLimit, area.sectors, area.pages) != 0)
        return hvn::E_BAD_ARG;
    area.sector = word && !IsHighModuleAddress() ? kCardLayoutSectorWord : kCardLayoutSector;
    int64_t pixels = 0;
    const int64_t blockBytes = LargestBlock(m_ccpData, word ? 8 : 4, pixels);
    const size_t bufferBytes = size_t(std::max(blockBytes, area.pages * kProgPage));
    const auto scratch = NewScratch(pixels, NeutralBright());
    if (!scratch)
        return E_FAIL;
    area.storeFailure = false;
    area.build = [this, scratch, option1, option2](const SModuleStep& step, uint8_t* buffer) {
        SCoefBufPair images;
        images.first = buffer;
        const int32_t built = BuildBrightMarkedImage(images, scratch.get(), step.module->rect, false, false,
                                                     option1 != 0, option2 != 0);
        images.first = nullptr;
        return built;
    };
    // The module packs expect no answer: the cards are asked afterwards.
    return ConfirmListAnswers(ProgramOneArea(area, bufferBytes, false, true), m_ccpData);
}

int32_t CaliDataIO::ProgramModuleChroma8()
{
    SModuleArea first;
    SModuleArea second;
    first.list = &m_ccpData;
    second.list = &m_chcpData;
    if (m_ccpData.GetCount() <= 0 || m_chcpData.GetCount() != m_ccpData.GetCount())
        return hvn::E_BAD_ARG;
    if (ModuleAreaPlan(m_ccpData, kProgBlockLimit, first.sectors, first.pages) != 0
        || ModuleAreaPlan(m_chcpData, kProgBlockLimit, second.sectors, second.pages) != 0)
        return hvn::E_BAD_ARG;
    const bool high = IsHighModuleAddress();
    first.sector = high ? kFirstSectorHigh : kFirstSectorLow;
    second.sector = high ? kSecondSectorHigh : kSecondSectorLow;
    // Plane 2 is paced short on devices without a network link.
    second.pagePauseMs = m_isNetLink ? kProgPagePauseMs : kProgShortPagePauseMs;

    int64_t pixels = 0;
    const int64_t blockBytes =
        std::max(LargestBlock(m_ccpData, 4, pixels), LargestBlock(m_chcpData, 4, pixels));
    const size_t bufferBytes =
        size_t(std::max({blockBytes, first.pages * kProgPage, second.pages * kProgPage}));
    const auto scratch = NewScratch(pixels, NeutralChroma());
    auto other = std::make_shared<std::vector<uint8_t>>(bufferBytes);
    if (!scratch)
        return E_FAIL;
    // Both planes are built at once; each area keeps its own.
    auto build = [this, scratch, other](const SModuleStep& step, uint8_t* buffer, bool secondPlane) {
        std::fill(other->begin(), other->end(), uint8_t(0));
        SCoefBufPair images;
        images.first = secondPlane ? other->data() : buffer;
        images.second = secondPlane ? buffer : other->data();
        const int32_t built = BuildChromaByteImages(images, scratch.get(), step.module->rect);
        images.first = nullptr;
        images.second = nullptr;
        return built;
    };
    first.build = [build](const SModuleStep& step, uint8_t* buffer) { return build(step, buffer, false); };
    second.build = [build](const SModuleStep& step, uint8_t* buffer) { return build(step, buffer, true); };

    const ModuleWalk walk1 = WalkModules(m_ccpData);
    const ModuleWalk walk2 = WalkModules(m_chcpData);
    SwitchModulesOnFor(walk1, false, false);
    InsertDelay(25);
    int32_t result = ProgramModuleArea(first, walk1, bufferBytes);
    if (result != 0)
        return AbandonModules(walk1, result);
    InsertDelay(20);
    result = ProgramModuleArea(second, walk2, bufferBytes);
    if (result != 0)
        return AbandonModules(walk1, result);
    InsertDelay(25);
    result = SwitchModulesOffFor(walk2, false);
    InsertDelay(20);
    return CloseModulePorts(false, false, result);
}

// The module packs expect no answer: after them the cards are asked whether
// they still answer. The flash sends end waiting for the cards themselves.
int32_t CaliDataIO::ProgramModules8(bool chroma, bool flashPack)
{
    if (chroma)
        return flashPack ? SendChromaCoefToFlash(true, 0) : ConfirmListAnswers(ProgramModuleChroma8(), m_ccpData);
    return flashPack ? SendBrightCoefToFlash(true, 0) : ConfirmListAnswers(ProgramModuleBright8(), m_ccpData);
}

int32_t CaliDataIO::ProgramModules14(bool chroma, bool flashPack, uint8_t option1, uint8_t option2)
{
    if (chroma)
        return flashPack ? SendCardsByFlashPack(true, option2, 0)
                         : ConfirmListAnswers(SendModuleChromaCoef(), m_ccpData);
    return flashPack ? SendCardCoefToFlashEx(true, option1 != 0, option2, 0)
                     : ConfirmListAnswers(ProgramModuleBright14(), m_ccpData);
}
