// Chroma coefficients of single LED modules, module by module: every module
// of the pair set is switched into coefficient mode, its two word-image
// areas erased and written in 256-byte packs, and switched back; command
// 102 closes every pending port. Also the module walk and the pacing the
// module programming shares.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/CoefBufPair.h"
#include "calibration/transfer/SendScratch.h"

#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace coefsend;

namespace {

constexpr uint32_t kCmdModulePack = 0x8082;
constexpr int64_t kModuleSector = 65536;
constexpr int64_t kModulePage = 256;
// Most bytes one module area takes: two sectors, 512 pages.
constexpr int64_t kModuleAreaLimit = 0x20000;
constexpr int64_t kModuleEraseStepMs = 200;
// Least time between two pages to one module of one card.
constexpr int64_t kModulePacingMs = 30;
constexpr uint8_t kModuleErase = 0x23;
constexpr uint8_t kModuleProgram = 0x85;
// First sectors of the two word-image areas of a module.
constexpr int32_t kChromaFirstSector = 8;
constexpr int32_t kChromaSecondSector = 21;

// Sectors and pages of a module area of `length` bytes (cut to two sectors).
void ModuleAreaShape(int64_t length, int64_t& bytes, int64_t& sectors, int64_t& pages)
{
    bytes = std::min(length, kModuleAreaLimit);
    sectors = CeilDiv(bytes, kModuleSector);
    pages = CeilDiv(bytes, kModulePage);
}

} // namespace

CaliDataIO::ModuleWalk CaliDataIO::WalkModules(const CCCoefData& list)
{
    ModuleWalk walk;
    if (!m_modulePairs.Begin(CModulePairSet::kWalkInOrder))
        return walk;
    SModulePair pair;
    bool more = true;
    while (more) {
        more = m_modulePairs.GetNext(pair);
        std::vector<SModuleStep> steps;
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            SRcvCoefItem* item = list.GetItem(i);
            SModuleCoefItem* module = item ? item->FindModuleItem(pair.index, pair.group) : nullptr;
            if (module)
                steps.push_back({item, module});
        }
        walk.push_back(std::move(steps));
    }
    return walk;
}

void CaliDataIO::PaceModulePage(SRcvCoefItem& item, int32_t index)
{
    if (index < 0 || index >= kModulePacingSlots)
        index = 0;   // every index is one of 0..31; the first slot guards the rest
    uint64_t& last = item.m_lastSendTicks[index];
    if (last != 0) {
        const int64_t elapsed = tq::NowMs() - int64_t(last);
        if (elapsed >= 0 && elapsed < kModulePacingMs)
            tq::SleepMs(kModulePacingMs - elapsed);
    }
    // Never 0, which stands for "nothing sent yet".
    last = uint64_t(std::max<int64_t>(1, tq::NowMs()));
}

int32_t CaliDataIO::SendModulePack(const SModuleStep& step, uint8_t command, uint8_t p9, uint8_t p10,
                                   const uint8_t* body)
{
    int length = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildCommandPack(&length, &raw, step.item->card, step.module->idHigh, step.module->idLow,
                                           command, p9, p10, 0, body, body ? int(kModulePage) : 0);
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    if (!m_pDeviceSetIO)
        return hvn::E_NULL_ARG;
    return m_pDeviceSetIO->SendCmd(int32_t(m_senderIndex), kCmdModulePack, 0, uint16_t(step.item->port), 0,
                                   pack.get(), length);
}

int32_t CaliDataIO::SwitchWalkedModules(const ModuleWalk& walk, bool on, bool paceOnThread)
{
    int32_t result = 0;
    for (const auto& steps : walk) {
        for (const SModuleStep& step : steps) {
            result = SendSwitchCommand(int32_t(m_senderIndex), step.item->port, step.item->card, step.module->idHigh,
                                       step.module->idLow, on);
            if (paceOnThread)
                tq::SleepMs(m_moduleStepMs);
            else
                InsertDelay(m_moduleStepMs);
            m_progressDone += float(m_moduleStepMs);
            ReportProgress(false);
        }
    }
    return result;
}

int32_t CaliDataIO::AbandonModules(const ModuleWalk& walk, int32_t failure)
{
    // Modules left in programming mode misbehave until the wall is power
    // cycled: every one of them is switched off, whatever answers.
    for (const auto& steps : walk)
        for (const SModuleStep& step : steps)
            SendSwitchCommand(int32_t(m_senderIndex), step.item->port, step.item->card, step.module->idHigh,
                              step.module->idLow, false);
    return failure;
}

int32_t CaliDataIO::EraseModuleSectors(const ModuleWalk& walk, int32_t firstSector, int64_t sectors,
                                       bool storeFailure)
{
    for (int64_t r = 0; r < sectors; ++r) {
        for (const auto& steps : walk) {
            for (const SModuleStep& step : steps) {
                const int32_t result = SendModulePack(step, kModuleErase, uint8_t(firstSector + r), 0, nullptr);
                if (result != 0) {
                    if (storeFailure)
                        SetFailingCard(step.item->port, step.item->card);
                    return result;
                }
                m_progressDone += float(m_erasePackUnits);
                ReportProgress(false);
            }
        }
        for (int64_t waited = 0; waited < m_moduleEraseWaitMs; waited += kModuleEraseStepMs)
            WaitStep(std::min<int64_t>(kModuleEraseStepMs, m_moduleEraseWaitMs - waited), float(kModuleEraseStepMs));
    }
    return 0;
}

int32_t CaliDataIO::SendModuleChromaCoef()
{
    const int64_t lengthA = m_ccpData.GetMaxModuleLength(nullptr);
    const int64_t lengthB = m_chcpData.GetMaxModuleLength(nullptr);
    int64_t bytesA = 0, sectorsA = 0, pagesA = 0;
    int64_t bytesB = 0, sectorsB = 0, pagesB = 0;
    ModuleAreaShape(lengthA, bytesA, sectorsA, pagesA);
    ModuleAreaShape(lengthB, bytesB, sectorsB, pagesB);
    if (m_ccpData.GetCount() <= 0 || m_ccpData.GetCount() != m_chcpData.GetCount() || pagesA < 1 || pagesB < 1)
        return hvn::E_BAD_ARG;

    // The buffers hold the largest module's whole images; only the area's
    // bytes go out. The scratch array takes the largest module area.
    int64_t pixels = 0;
    int64_t imageBytes = 0;
    for (const CCCoefData* list : {&m_ccpData, &m_chcpData}) {
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            const SRcvCoefItem* item = list->GetItem(i);
            for (const SModuleCoefItem* m : item ? item->m_itemMoudleDatas : std::vector<SModuleCoefItem*>{}) {
                const int64_t w = int64_t(m->rect.right) - m->rect.left;
                const int64_t h = int64_t(m->rect.bottom) - m->rect.top;
                if (w > 0 && h > 0) {
                    pixels = std::max(pixels, w * h);
                    imageBytes = std::max(imageBytes, w * h * 8 + h * 4);
                }
            }
        }
    }
    const size_t bufferBytes = size_t(std::max({imageBytes, pagesA * kModulePage, pagesB * kModulePage}));
    SCoefBufPair images;
    const auto scratch = NewScratch(pixels, NeutralChroma());
    if (!images.Allocate(bufferBytes) || !scratch)
        return E_FAIL;

    const ModuleWalk first = WalkModules(m_ccpData);
    const ModuleWalk second = WalkModules(m_chcpData);

    // Switch-on answers are not examined: a module that did not switch shows
    // in the erase that follows.
    SwitchWalkedModules(first, true, true);
    tq::SleepMs(25);

    struct SImagePass {
        const ModuleWalk* walk;
        int32_t sector;
        int64_t sectors;
        int64_t pages;
        bool second;
    };
    const SImagePass passes[2] = {{&first, kChromaFirstSector, sectorsA, pagesA, false},
                                  {&second, kChromaSecondSector, sectorsB, pagesB, true}};
    for (const SImagePass& pass : passes) {
        int32_t result = EraseModuleSectors(*pass.walk, pass.sector, pass.sectors, false);
        if (result != 0)
            return AbandonModules(first, result);
        if (IsTransferCancelled())
            return AbandonModules(first, hvn::E_CANCELLED);
        for (int64_t c = 0; c < pass.pages; ++c) {
            for (const auto& steps : *pass.walk) {
                for (const SModuleStep& step : steps) {
                    // A shorter module's pages end in zeros, never in the
                    // previous module's bytes.
                    std::fill(images.first, images.first + bufferBytes, uint8_t(0));
                    std::fill(images.second, images.second + bufferBytes, uint8_t(0));
                    result = BuildChromaWordImages(images, scratch.get(), step.module->rect);
                    if (result < 0)
                        return AbandonModules(first, result);
                    PaceModulePage(*step.item, step.module->idHigh);
                    const uint8_t* image = pass.second ? images.second : images.first;
                    InsertDelay(m_netPackDelayMs);
                    m_progressDone += float(m_netPackDelayMs);
                    result = SendModulePack(step, kModuleProgram, uint8_t(pass.sector + c / 256), uint8_t(c % 256),
                                            image + c * kModulePage);
                    ReportProgress(false);
                    if (result != 0)
                        return AbandonModules(first, result);
                    if (IsTransferCancelled())
                        return AbandonModules(first, hvn::E_CANCELLED);
                }
                if (IsTransferCancelled())
                    return AbandonModules(first, hvn::E_CANCELLED);
            }
        }
    }

    tq::SleepMs(25);
    int32_t result = SwitchWalkedModules(second, false, true);
    tq::SleepMs(20);
    for (int32_t port : m_pendingPorts) {
        WaitStep(10, 10.0f);
        result = m_pReceiverOP ? m_pReceiverOP->SendCommand102(int32_t(m_senderIndex), port, 0) : hvn::E_NULL_ARG;
    }
    return result;
}
