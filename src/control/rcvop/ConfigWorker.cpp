// The cabinet configuration worker: on a thread-pool thread it makes the
// cards of the progress records belong to one cabinet type. With the sends
// it first gives these cards the type's card layout and parameters, inside
// a card selection of them (CardSelection.h), so that no other card takes
// any, and detects the restarted cards again; then it writes the cabinet
// luminance, the cabinet parameter id into every module and into the card itself,
// each flash write in its steps (erase every card, wait once, write every
// card). The sends name the chosen cards wherever a pack carries a card
// index, so a lost selection frame turns none into a write to another card
// (CabinetConfig.cpp). Each card's results go into the control's per-card
// results; a card counts as configured when it is read back holding what
// was sent: the flash pages of the parameter sends, its luminance, its
// parameter id (ConfigReadBack.h) and every module's cabinet record
// (ConfigModuleCheck.h; a write found lost is made once more, bounded).
// A card that does not is told why: it did not answer, a write was
// refused, it holds none of it, or only part (half-written, which a
// configuration run again repairs). A parameter package that does not load
// stops it before anything is sent.
//
// In network-interface mode a lost adapter link stops the worker before
// the next card; the cards done keep their records. In processor mode a
// watch asks the processor meanwhile whether it still answers: the sends'
// progress holds while it does not, and a processor silent for the watch's
// time stops the worker in the same way (after the layout or parameter
// sends, in the cards' restart wait, before the next card). The worker
// holds the device manager's lock itself only to find the processor to
// watch.
#include "rcvop/RcvOperationControl.h"

#include <algorithm>
#include <cstring>
#include <map>

#include <QList>
#include <QLoggingCategory>

#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IProgressData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "rcvop/CardSelection.h"
#include "rcvop/ConfigModuleCheck.h"
#include "rcvop/ConfigReadBack.h"
#include "rcvop/CardWriteRecords.h"
#include "rcvop/CardWriteTarget.h"
#include "tqcommon/Clock.h"

using tqctl::kCardWriteFailed;

namespace {

// How long each module step of a configuration and each card's read-backs
// took (with their reads and lost reads): a developer's diagnostic, off
// unless the logging rules turn it on
// (QT_LOGGING_RULES="tq.control.config.debug=true").
Q_LOGGING_CATEGORY(ModuleStepsLog, "tq.control.config", QtInfoMsg)

constexpr int32_t kEveryCard = 0xFFFF;
constexpr size_t kCardsPerPort = 1000;
constexpr int32_t kRestartWaits = 100;
constexpr int32_t kRestartWaitMs = 100;
constexpr int32_t kModuleSettleMs = 25;
constexpr int32_t kModuleSteps = 9;
// The steps of a flash write.
constexpr int32_t kErase = 1;
constexpr int32_t kWaitAfterErase = 2;
constexpr int32_t kWriteOnly = 3;
// The module step after which a module counts as having taken the id.
constexpr int32_t kModuleOpened = 2;
// After the last card write, before the cards are read back.
constexpr int32_t kReadBackSettleMs = 25;

bool NetworkInterfaceMode() { return g_pPreferenceControl && g_pPreferenceControl->GetDefaultNetworkMode(); }

uint16_t Luminance(int32_t value) { return uint16_t(std::clamp(value, 0, 0xFFFF)); }

} // namespace

// The modules the configuration writes on a card: those of the module table
// the parameter send put out, each present as the card's record tells where
// it lists the module; without a table, those of the record.
std::vector<tqctl::SConfigModule> CRcvOperationControl::CardModules(const std::vector<tqctl::SConfigModule>& table,
                                                                    const SReceiverStatus* card)
{
    if (table.empty())
        return card ? tqctl::ModulesOfRecord(*card) : std::vector<tqctl::SConfigModule>{};
    std::vector<tqctl::SConfigModule> modules = table;
    if (card) {
        for (tqctl::SConfigModule& m : modules) {
            for (const auto& entry : card->moduleInfos) {
                if (entry.second.jxIndex == m.jx && entry.second.inIndex == m.in)
                    m.valid = entry.second.bValid;
            }
        }
    }
    return modules;
}

// The chosen cards of one port, in key order.
struct CRcvOperationControl::SPortGroup {
    SOutputMask mask;
    std::vector<int32_t> cards;
};

// The cards by port, in key order.
std::vector<CRcvOperationControl::SPortGroup> CRcvOperationControl::PortGroups(const std::vector<SRcvCardKey>& keys)
{
    std::vector<SPortGroup> groups;
    for (const SRcvCardKey& key : keys) {
        if (groups.empty() || groups.back().mask != key.sPortMask)
            groups.push_back(SPortGroup{key.sPortMask, {}});
        if (groups.back().cards.size() < kCardsPerPort)
            groups.back().cards.push_back(key.index);
    }
    return groups;
}

void CRcvOperationControl::ConfigWorker()
{
    RunConfiguration();
    std::unique_ptr<tqctl::CProcessorWatch> watch;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    watch.swap(m_processorWatch);
    m_bConfiguring = false;
}

void CRcvOperationControl::EnterConfigStep(int32_t step)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_configStep = step;
}

void CRcvOperationControl::WatchProcessor(int32_t link)
{
    IDeviceManager* manager = LookUpCurrent().manager;
    if (!manager || NetworkInterfaceMode())
        return;
    IProcessorVOP* v = nullptr;
    {
        R7AutoLock lock(manager);
        v = manager->GetProcessorVOP();
    }
    if (!v)
        return;
    auto watch = std::make_unique<tqctl::CProcessorWatch>(
        [v, link] { return v->DetectSimpleInfo(uint32_t(link)) >= 0; });
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_processorWatch = std::move(watch);
    m_heardAnswers = 0;
}

void CRcvOperationControl::HeardSendPhases(double& paramPhase, double& layoutPhase)
{
    // The processor's watch, else in network-interface mode the cards'
    // answers after the sends, tell what was heard; elsewhere the link.
    bool heard = LinkUsable();
    if (m_processorWatch || NetworkInterfaceMode()) {
        const uint64_t answers = m_processorWatch ? m_processorWatch->Answers() : m_cardAnswers;
        heard = answers != m_heardAnswers;
        m_heardAnswers = answers;
    }
    if (heard) {
        m_heardParamPhase = paramPhase;
        m_heardLayoutPhase = layoutPhase;
    }
    paramPhase = m_heardParamPhase;
    layoutPhase = m_heardLayoutPhase;
}

// In network-interface mode the adapter takes every frame whether or not a
// card is behind it: after each send the port is asked a word every card
// of it answers, and the sends' progress shows up to the last answer (in
// processor mode the processor's watch tells it). Asked by the worker
// itself: a query from another thread would hold the card link through its
// wait while the sends wait for it.
void CRcvOperationControl::AskCards(int32_t port, bool network)
{
    tqctl::SCardWriteTarget t;
    if (!network || !tqctl::FindWriteTarget(tqctl::ESelection::ExactlyOne, t))
        return;
    uint16_t word = 0;
    if (t.op->QueryPortWord(t.link, port, 0, &word) < 0)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    ++m_cardAnswers;
}

// The type's layout to each port group's cards, then its parameters (to
// every card at once when every card is chosen). False when a send failed
// in network-interface mode, where the sends' results are known, and when
// the link is gone (the adapter's, or the processor as its watch tells).
bool CRcvOperationControl::SendTypeToCards(const std::vector<SPortGroup>& groups, const SCabinetPackKey& package,
                                           bool allCards, bool network)
{
    int32_t result = 0;
    for (const SPortGroup& group : groups) {
        result = SendCabinetRcvLayout(group.mask.globalPortIndex, group.cards.data(), int32_t(group.cards.size()),
                                      package);
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            m_layoutPortsDone.push_back(group.mask);
        }
        AskCards(group.mask.globalPortIndex, network);
    }
    if (!LinkUsable() || (network && result < 0))
        return false;
    if (!allCards) {
        for (const SPortGroup& group : groups) {
            result = SendCabinetRcvParam(group.mask.globalPortIndex, group.cards.data(), int32_t(group.cards.size()),
                                         package);
            {
                std::lock_guard<std::recursive_mutex> guard(m_lock);
                m_paramPortsDone.push_back(group.mask);
            }
            AskCards(group.mask.globalPortIndex, network);
        }
    } else {
        const int32_t every = kEveryCard;
        result = SendCabinetRcvParam(kEveryCard, &every, 1, package);
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            for (const SPortGroup& group : groups)
                m_paramPortsDone.push_back(group.mask);
        }
        for (const SPortGroup& group : groups)
            AskCards(group.mask.globalPortIndex, network);
    }
    return LinkUsable() && !(network && result < 0);
}

// False when it stopped early.
bool CRcvOperationControl::RunConfiguration()
{
    if (!LookUpCurrent().receiverOP || !g_pReceiverControl || !g_pRuntimeControl)
        return false;
    const int32_t total = g_pReceiverControl->GetRcvCount(-1);
    std::vector<SRcvCardKey> keys;
    if (g_pRcvProgressData)
        g_pRcvProgressData->GetProgressList(keys);
    const std::vector<SPortGroup> groups = PortGroups(keys);
    QList<QUuid> selected;
    g_pRuntimeControl->GetSelectedPrcList(selected);
    if (selected.size() != 1)
        return false;
    SCabinetParam cabinet;
    bool sends = false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        cabinet = m_cabinetConfig;
        sends = m_bSendParamAndLayout;
    }
    const SCabinetPackKey package{cabinet.paramID, cabinet.packID};
    std::vector<SSentCardPage> sentPages;
    const bool network = NetworkInterfaceMode();
    if (sends && g_pPrcBasicControl)
        WatchProcessor(int32_t(g_pPrcBasicControl->GetDeviceLinkInfo(selected.front()).ipAddress));
    const bool allCards = int32_t(keys.size()) == total;

    if (sends) {
        // The sends tell only that they failed: why, is kept for the operator.
        const int32_t fault = ConfigPackageFault(cabinet);
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            m_configPackageFault = fault;
        }
        // A package that does not load is refused before anything goes out,
        // in either mode and whatever the number of cards: no card takes a
        // type whose parameters it did not get. The cards keep their
        // records as the operation left them, which read as failed.
        if (fault != enPackageLoaded)
            return false;
        // The layout and the parameters reach the chosen cards alone: each
        // port selects them (none on a port without any) before the first
        // send, and every card again after the last, however the sends end.
        // Cards that cannot be selected are sent nothing.
        tqctl::SCardWriteTarget t;
        if (!tqctl::FindWriteTarget(tqctl::ESelection::ExactlyOne, t))
            return false;
        // The pages the sends put out are kept for the read-back: none of
        // an earlier send.
        t.op->TakeSentParamPages(sentPages);
        const bool sent = tqctl::SelectOnly(t.op, t.link, keys) >= 0 && SendTypeToCards(groups, package, allCards, network);
        tqctl::SelectEveryCard(t.op, t.link, tqctl::kSelectionEveryPort);
        t.op->TakeSentParamPages(sentPages);
        if (!sent) {
            // With the link still there, a send was refused; else the cards
            // were left unanswered.
            if (LinkUsable())
                TellEveryCard(keys, enCardRefused);
            return false;
        }
        // The cards restart with their new parameters.
        EnterConfigStep(enConfigRestarting);
        for (int32_t i = 0; i < kRestartWaits; ++i) {
            if (!LinkUsable())
                return false;
            tq::SleepMs(kRestartWaitMs);
        }
        EnterConfigStep(enConfigDetecting);
        if (allCards) {
            if (network)
                DetectReceiversDirect();
            else
                DetectReceivers(selected.front(), nullptr, false);
        } else {
            for (const SRcvCardKey& key : keys) {
                if (!LinkUsable())
                    return false;
                DetectOneReceiver(key.sPortMask.globalPortIndex, key.index);
            }
        }
    }

    // The card writes name their cards: every card of the chosen cards'
    // ports is selected again first, whatever an earlier operation's lost
    // frame left (CardSelection.h).
    EnterConfigStep(enConfigWriting);
    {
        tqctl::SCardWriteTarget t;
        if (tqctl::FindWriteTarget(tqctl::ESelection::ExactlyOne, t))
            tqctl::SelectEveryCardOn(t.op, t.link, keys);
    }
    // Cabinet luminance.
    const uint16_t luminance = Luminance(cabinet.maxLuminance);
    for (const SRcvCardKey& key : keys) {
        if (!LinkUsable())
            return false;
        const int32_t result = WriteCabinetLuminance(key.sPortMask.globalPortIndex, key.index, luminance, kErase);
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        tqctl::SRcvCardResult& entry = CardResult(key);
        entry.resultCode = result < 0 ? kCardWriteFailed : 0;
        entry.configFault = result < 0 ? enCardRefused : enCardConfigured;
    }
    WriteCabinetLuminance(0, 0, luminance, kWaitAfterErase);
    for (const SRcvCardKey& key : keys) {
        if (!LinkUsable())
            return false;
        const int32_t result = WriteCabinetLuminance(key.sPortMask.globalPortIndex, key.index, luminance, kWriteOnly);
        if (result < 0) {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            CardResult(key).resultCode = kCardWriteFailed;
            CardResult(key).configFault = enCardRefused;
        }
    }

    // The cabinet parameter id into every module: the odd steps once, the
    // even ones module by module. The modules are those of the module
    // table the parameter send gave the card, else those its record lists.
    const std::vector<tqctl::SConfigModule> sentTable = sends ? tqctl::ModulesOfSentTable(sentPages)
                                                              : std::vector<tqctl::SConfigModule>{};
    std::map<SRcvCardKey, std::vector<tqctl::SConfigModule>> modules;
    for (const SRcvCardKey& key : keys) {
        SReceiverStatus status;
        const bool listed = g_pReceiverControl->GetRcvInfo(key.sPortMask.globalPortIndex, key.index, status);
        modules[key] = CardModules(sentTable, listed ? &status : nullptr);
    }
    std::map<SRcvCardKey, std::vector<bool>> taken;
    for (int32_t step = 1; step <= kModuleSteps; ++step) {
        const int64_t begun = tq::NowMs();
        if (step % 2 == 1) {
            WriteModuleParamId(0, 0, 0, 0, cabinet, step);
        } else {
            for (const SRcvCardKey& key : keys) {
                if (!LinkUsable())
                    return false;
                std::vector<bool>& took = taken[key];
                took.resize(modules[key].size(), false);
                for (size_t i = 0; i < modules[key].size(); ++i) {
                    const tqctl::SConfigModule& m = modules[key][i];
                    const int32_t result =
                        WriteModuleParamId(key.sPortMask.globalPortIndex, key.index, m.jx, m.in, cabinet, step);
                    if (step == kModuleOpened)
                        took[i] = m.valid && result >= 0;
                    else if (!m.valid || result < 0)
                        took[i] = false;
                }
            }
            if (step == kModuleOpened)
                tq::SleepMs(kModuleSettleMs);
        }
        qCDebug(ModuleStepsLog).noquote()
            << QStringLiteral("SetModuleCabinetInfo %1 time = %2").arg(step).arg(tq::NowMs() - begun);
    }

    // Each module read back: one that does not hold the record is written
    // again (bounded). A module counts as having taken the id only when it
    // holds it.
    tqctl::SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(tqctl::ESelection::ExactlyOne, t))
        return false;
    // The card link of network-interface mode cannot tell which read an
    // answer is for; the processor's link drops an answer to a request
    // given up.
    bool strayAnswers = false;
    // A read the processor answered tells its watch that it answers.
    const std::function<void()> heard = [this] {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (m_processorWatch)
            m_processorWatch->Heard();
    };
    const std::vector<uint8_t> moduleBlock = tqctl::ModuleCabinetBlock(tqctl::ModuleParamIdRecord(cabinet.paramID));
    std::map<SRcvCardKey, tqctl::SModuleTally> moduleTallies;
    for (const SRcvCardKey& key : keys) {
        if (!LinkUsable())
            return false;
        const int32_t port = key.sPortMask.globalPortIndex;
        const int32_t card = key.index;
        std::vector<tqctl::SConfigModule> present;
        for (const tqctl::SConfigModule& m : modules[key]) {
            if (m.valid)
                present.push_back(m);
        }
        tqctl::CModuleReadBack readBack(t.op, t.link, port, card, network ? &strayAnswers : nullptr);
        readBack.OnAnswer(heard);
        const int64_t readBegun = tq::NowMs();
        moduleTallies[key] = readBack.Check(
            present, moduleBlock,
            [this, port, card, &cabinet, &t, &key](const std::vector<tqctl::SConfigModule>& again) {
                // A write repeated is selected for again; its steps as the
                // first write's, the modules together.
                tqctl::SelectEveryCardOn(t.op, t.link, {key});
                for (int32_t step = 1; step <= kModuleSteps; ++step) {
                    if (step % 2 == 1) {
                        WriteModuleParamId(0, 0, 0, 0, cabinet, step);
                        continue;
                    }
                    for (const tqctl::SConfigModule& m : again)
                        WriteModuleParamId(port, card, m.jx, m.in, cabinet, step);
                    if (step == kModuleOpened)
                        tq::SleepMs(kModuleSettleMs);
                }
            },
            [this] { return LinkUsable(); });
        qCDebug(ModuleStepsLog).noquote()
            << QStringLiteral("module read-back of card %1 of port %2: %3 modules, %4 reads, %5 lost, time = %6")
                   .arg(card).arg(port).arg(present.size()).arg(readBack.Asked()).arg(readBack.Lost())
                   .arg(tq::NowMs() - readBegun);
        std::vector<bool>& took = taken[key];
        took.resize(modules[key].size(), false);
        for (size_t i = 0; i < modules[key].size(); ++i) {
            const tqctl::SConfigModule& m = modules[key][i];
            took[i] = m.valid && std::any_of(present.begin(), present.end(), [&](const tqctl::SConfigModule& p) {
                return p.jx == m.jx && p.in == m.in && p.held;
            });
        }
    }

    // The cabinet parameter id into the card; its redora-ZAZ field is left 0
    // when every module of the card took the id.
    for (const SRcvCardKey& key : keys) {
        if (!LinkUsable())
            return false;
        const int32_t result = WriteCabinetParamId(key.sPortMask.globalPortIndex, key.index, cabinet, false, kErase);
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        tqctl::SRcvCardResult& entry = CardResult(key);
        entry.overallState = result < 0 ? kCardWriteFailed : 0;
        entry.retryCount = entry.overallState;
        if (result < 0)
            entry.configFault = enCardRefused;
    }
    WriteCabinetParamId(0, 0, cabinet, false, kWaitAfterErase);
    std::map<SRcvCardKey, bool> written;
    for (const SRcvCardKey& key : keys) {
        if (!LinkUsable())
            return false;
        const std::vector<bool>& took = taken[key];
        const bool zazZero = !took.empty() && std::all_of(took.begin(), took.end(), [](bool held) { return held; });
        const int32_t result =
            WriteCabinetParamId(key.sPortMask.globalPortIndex, key.index, cabinet, zazZero, kWriteOnly);
        written[key] = zazZero;
        if (result < 0) {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            tqctl::SRcvCardResult& entry = CardResult(key);
            entry.overallState = kCardWriteFailed;
            entry.retryCount = kCardWriteFailed;
            entry.configFault = enCardRefused;
            written.erase(key);
        }
    }

    // The card writes expect no answer: they go out as well to a processor
    // or card that stopped answering. Each card is read back and counts as
    // configured only when it holds what was sent.
    EnterConfigStep(enConfigChecking);
    tq::SleepMs(kReadBackSettleMs);
    for (const SRcvCardKey& key : keys) {
        if (!LinkUsable())
            return false;
        int32_t fault = enCardRefused;
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            fault = CardResult(key).configFault;
        }
        const auto it = written.find(key);
        if (fault == enCardConfigured && it != written.end()) {
            const std::vector<tqctl::SSentSpan> spans = SentSpans(t, key, cabinet, it->second, luminance, sentPages);
            tqctl::CConfigReadBack readBack(t.op, t.link, key.sPortMask.globalPortIndex, key.index,
                                            network ? &strayAnswers : nullptr);
            readBack.OnAnswer(heard);
            const int64_t readBegun = tq::NowMs();
            fault = tqctl::CConfigReadBack::FaultOf(readBack.Check(spans, [this] { return LinkUsable(); }));
            qCDebug(ModuleStepsLog).noquote()
                << QStringLiteral("read-back of card %1 of port %2: %3 spans, %4 reads, %5 lost, time = %6")
                       .arg(key.index).arg(key.sPortMask.globalPortIndex).arg(spans.size()).arg(readBack.Asked())
                       .arg(readBack.Lost()).arg(tq::NowMs() - readBegun);
            const tqctl::SModuleTally& tally = moduleTallies[key];
            // Modules without the record leave the card half-written; modules
            // that did not answer leave what it holds unknown.
            if (fault == enCardConfigured && tally.notHeld > 0)
                fault = enCardHalfWritten;
            else if (fault == enCardConfigured && tally.unanswered > 0)
                fault = enCardUnanswered;
        } else if (fault == enCardConfigured) {
            fault = enCardRefused;
        }
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        tqctl::SRcvCardResult& entry = CardResult(key);
        entry.configFault = fault;
        if (fault != enCardConfigured) {
            entry.overallState = kCardWriteFailed;
            entry.retryCount = kCardWriteFailed;
        }
        entry.overallValue = tqctl::kCardDone;
    }
    return true;
}

void CRcvOperationControl::TellEveryCard(const std::vector<SRcvCardKey>& keys, int32_t fault)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const SRcvCardKey& key : keys)
        CardResult(key).configFault = fault;
}

// What the card was sent, each part with its write once more: the pages of
// the parameter sends, its luminance (little-endian, as the card keeps it)
// and the parameter id record written last.
std::vector<tqctl::SSentSpan> CRcvOperationControl::SentSpans(const tqctl::SCardWriteTarget& t,
                                                              const SRcvCardKey& key, const SCabinetParam& cabinet,
                                                              bool zazZero, uint16_t luminance,
                                                              const std::vector<SSentCardPage>& pages)
{
    const int32_t port = key.sPortMask.globalPortIndex;
    const int32_t card = key.index;
    std::vector<tqctl::SSentSpan> spans;
    for (const SSentCardPage& page : pages) {
        tqctl::SSentSpan span;
        span.block = page.block;
        span.page = page.page;
        span.bytes.assign(page.bytes.begin(), page.bytes.end());
        span.rewrite = [t, key, port, card, page] {
            tqctl::SelectEveryCardOn(t.op, t.link, {key});
            return t.op->WriteRcvBlock(t.link, port, card, page.block, page.page, page.bytes.data());
        };
        spans.push_back(std::move(span));
    }
    tqctl::SSentSpan held;
    held.block = cardflash::kColorBlock2;
    held.bytes = {uint8_t(luminance & 0xFF), uint8_t(luminance >> 8)};
    held.rewrite = [this, t, key, port, card, luminance] {
        tqctl::SelectEveryCardOn(t.op, t.link, {key});
        return WriteCabinetLuminance(port, card, luminance, kWriteOnly);
    };
    spans.push_back(std::move(held));
    const SColorBlockRecord record = tqctl::CardParamIdRecord(cabinet.paramID, zazZero);
    tqctl::SSentSpan id;
    id.block = cardflash::kColorBlock;
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&record);
    id.bytes.assign(raw, raw + sizeof record);
    id.rewrite = [this, t, key, port, card, cabinet, zazZero] {
        tqctl::SelectEveryCardOn(t.op, t.link, {key});
        return WriteCabinetParamId(port, card, cabinet, zazZero, kWriteOnly);
    };
    spans.push_back(std::move(id));
    return spans;
}
