// Per-card progress of the two long card operations, the firmware upgrade
// and the cabinet configuration. The records live in the progress model
// (g_pRcvProgressData); the views poll these operations while a worker
// runs. The records are filled from the device manager's table of long
// operations (18 the firmware transfer, 7 the parameter send, 6 the layout
// send) and from the workers' own per-card results.
#include "rcvop/RcvOperationControl.h"

#include <cmath>
#include <set>

#include "TQHVNDevice/IDeviceManager.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/INetAdapterData.h"
#include "VelmoraTQModel/IProgressData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ManagerEntry.h"

namespace {

constexpr int32_t kKindFirmware = 18;
constexpr int32_t kKindParamSend = 7;
constexpr int32_t kKindLayoutSend = 6;
// After a reset the kinds read this result until their operation runs.
constexpr int32_t kNotRun = 1;
constexpr int32_t kRunning = 1;
constexpr int32_t kIdle = 2;
constexpr int32_t kStatusDone = 2;
// Weights of the shown value.
constexpr double kUpgradeTransferWeight = 0.6;
constexpr double kUpgradeFinishWeight = 0.4;
constexpr double kParamPhaseWeight = 0.59;
constexpr double kLayoutPhaseWeight = 0.39;
constexpr float kConfiguringWithoutSends = 0.98f;

bool Complete(float progress) { return std::fabs(double(progress) - 1.0) < 1e-6; }

std::vector<SRcvCardKey> ProgressKeys()
{
    std::vector<SRcvCardKey> keys;
    if (g_pRcvProgressData)
        g_pRcvProgressData->GetProgressList(keys);
    return keys;
}

float ManagerProgress(IDeviceManager* manager, int32_t kind)
{
    return manager ? manager->GetOperationProgress(kind) : 0.0f;
}

int32_t ManagerResult(IDeviceManager* manager, int32_t kind)
{
    return manager ? manager->GetOperationResult(kind) : kNotRun;
}

} // namespace

bool CRcvOperationControl::IsOperationFinished()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_bUpgrading && !m_bConfiguring)
        return true;
    IProgressData* records = g_pRcvProgressData;
    if (!records)
        return true;
    const std::vector<SRcvCardKey> keys = ProgressKeys();
    bool finished = true;
    for (const SRcvCardKey& key : keys) {
        if (!finished)
            break;
        if (m_bUpgrading) {
            finished = records->GetRcvUpgradePhase(&key) == kStatusDone;
            continue;
        }
        if (m_bSendParamAndLayout && (records->GetRcvConfigPhase(&key) != kStatusDone ||
                                      records->GetRcvConfigCheckPhase(&key) != kStatusDone)) {
            finished = false;
            continue;
        }
        finished = records->IsRcvFinished(&key);
    }
    return finished;
}

bool CRcvOperationControl::UpdateUpgradeProgress()
{
    IProgressData* records = g_pRcvProgressData;
    if (!records)
        return false;
    IDeviceManager* manager = tqctl::DeviceManager();
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const std::vector<SRcvCardKey> keys = ProgressKeys();
    // Once the image is out, the transfer's own end stands: the program
    // read-backs that follow run under the same kind.
    const float p = m_upgradeTransferEnded ? m_upgradeTransferProgress : ManagerProgress(manager, kKindFirmware);
    const int32_t r = m_upgradeTransferEnded ? m_upgradeTransferResult : ManagerResult(manager, kKindFirmware);
    bool changed = false;
    for (const SRcvCardKey& key : keys) {
        changed |= records->SetRcvUpgradeProgress(&key, p);
        changed |= records->SetRcvUpgradeState(&key, r);
    }
    for (const SRcvCardKey& key : keys) {
        const auto found = m_cardResults.find(key);
        const bool held = found != m_cardResults.end();
        changed |= records->SetRcvUpgradeCheckProgress(&key, held ? found->second.upgradeCheckProgress : 0.0f);
        changed |= records->SetRcvUpgradeCheckState(&key, held ? found->second.upgradeCheckState : 0);
    }
    return changed;
}

// The smoothing counter changes here, under the control's lock (two views
// poll at once).
bool CRcvOperationControl::UpdateConfigProgress()
{
    IProgressData* records = g_pRcvProgressData;
    if (!records)
        return false;
    IDeviceManager* manager = tqctl::DeviceManager();
    const int32_t total = g_pReceiverControl ? g_pReceiverControl->GetRcvCount(-1) : 0;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const std::vector<SRcvCardKey> keys = ProgressKeys();
    std::set<SOutputMask> ports;
    for (const SRcvCardKey& key : keys)
        ports.insert(key.sPortMask);
    const int32_t portCount = int32_t(ports.size());
    if (portCount == 0)
        return false;
    const double e = 1.0 / double(portCount);

    // The layout phase: one share per port whose layout went out, and the
    // running send's progress within the next share.
    double f = 1.0;
    const int32_t layoutsDone = int32_t(m_layoutPortsDone.size());
    if (layoutsDone < portCount) {
        float c = ManagerProgress(manager, kKindLayoutSend);
        if (c == 1.0f)
            c = 0.0f;  // the send of the next port has not begun
        f = (double(layoutsDone) + double(c)) * e;
    }

    // The parameter phase: one broadcast send for all cards, else one send a
    // port, each ending at 1.0 before the next begins. The counter stands
    // in for the ports whose send ended while the send's own progress reads
    // 1.0, advancing at most one port past the ports issued.
    const float g = ManagerProgress(manager, kKindParamSend);
    double h = double(g);
    if (int32_t(keys.size()) != total) {
        const int32_t paramsDone = int32_t(m_paramPortsDone.size());
        if (g != 1.0f)
            m_bCounterArmed = true;
        if (f == 1.0 && (g != 1.0f || m_bCounterArmed)) {
            if (m_portCounter + 1 <= portCount)
                ++m_portCounter;
            if (m_portCounter > paramsDone + 1)
                --m_portCounter;
            m_bCounterArmed = false;
        }
        if (paramsDone >= portCount)
            h = 1.0;
        else if (g == 1.0f)
            h = double(m_portCounter) * e;
        else
            h = (double(paramsDone) + double(g)) * e;
    }

    const int32_t s7 = ManagerResult(manager, kKindParamSend);
    const int32_t s6 = ManagerResult(manager, kKindLayoutSend);
    // Frames sent after the last answer may have gone into nothing: they
    // show once an answer comes after them.
    HeardSendPhases(h, f);
    bool changed = false;
    if (m_bSendParamAndLayout) {
        for (const SRcvCardKey& key : keys) {
            changed |= records->SetRcvConfigProgress(&key, float(h));
            changed |= records->SetRcvConfigCheckProgress(&key, float(f));
            changed |= records->SetRcvConfigState(&key, s7);
            changed |= records->SetRcvConfigCheckState(&key, s6);
        }
    }
    for (const SRcvCardKey& key : keys) {
        const auto found = m_cardResults.find(key);
        const tqctl::SRcvCardResult none{0, 0.0f, 0, 0, 0, 0};
        const tqctl::SRcvCardResult& entry = found != m_cardResults.end() ? found->second : none;
        changed |= records->SetRcvFinished(&key, entry.overallValue == tqctl::kCardDone);
        changed |= records->SetRcvOverallState(&key, entry.overallState);
        changed |= records->SetRcvResultCode(&key, entry.resultCode);
        changed |= records->SetRcvRetryCount(&key, entry.retryCount);
    }
    return changed;
}

void CRcvOperationControl::SetRcvProgressList(const std::vector<SRcvCardKey>& cards)
{
    if (g_pRcvProgressData)
        g_pRcvProgressData->InitProgressList(cards);
}

tqctl::SCardsOwner CRcvOperationControl::ListedCardsOwner() const
{
    tqctl::SCardsOwner owner;
    owner.network = g_pPreferenceControl ? g_pPreferenceControl->GetDefaultNetworkMode() : IsNetworkMode();
    if (owner.network) {
        SNetAdapterInfo adapter;
        if (g_pNetAdapterData && g_pNetAdapterData->GetCurAdapter(adapter))
            owner.adapter = adapter.name;
        return owner;
    }
    QList<QUuid> selected;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(selected);
    if (selected.size() == 1) {
        owner.processor = selected.front();
        if (g_pPrcBasicControl)
            owner.address = g_pPrcBasicControl->GetDeviceLinkInfo(owner.processor).ipAddress;
    }
    return owner;
}

bool CRcvOperationControl::RecordsOfListedCards() const
{
    const tqctl::SCardsOwner listed = ListedCardsOwner();
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_resultsOwner.Same(listed);
}

// The views get the records of the cards listed only: another processor's
// (or adapter's) cards at the same ports and places have no results here.
void CRcvOperationControl::GetRcvProgressList(std::vector<SRcvCardKey>& cards)
{
    cards.clear();
    if (RecordsOfListedCards())
        cards = ProgressKeys();
}

float CRcvOperationControl::GetRcvProgressValue(const SRcvCardKey& card)
{
    IProgressData* records = g_pRcvProgressData;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!records || (!m_bUpgrading && !m_bConfiguring))
        return 1.0f;
    if (m_bUpgrading) {
        const float a = records->GetRcvUpgradeProgress(&card);
        const float b = records->GetRcvUpgradeCheckProgress(&card);
        return Complete(b) ? b : float(kUpgradeTransferWeight * double(a) + kUpgradeFinishWeight * double(b));
    }
    // A card done but failed keeps what it reached: only a configured card
    // shows a whole bar.
    if (records->IsRcvFinished(&card) && !ConfigurationFailed(*records, card))
        return 1.0f;
    if (!m_bSendParamAndLayout)
        return kConfiguringWithoutSends;
    return float(kParamPhaseWeight * double(records->GetRcvConfigProgress(&card)) +
                 kLayoutPhaseWeight * double(records->GetRcvConfigCheckProgress(&card)));
}

int32_t CRcvOperationControl::GetRcvOperationResult(const SRcvCardKey& card)
{
    IProgressData* records = g_pRcvProgressData;
    const bool listed = RecordsOfListedCards();
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_bUpgrading || m_bConfiguring || !listed)
        return 0;
    if (!records)
        return -1;
    if (m_bLastWasUpgrade)
        return records->GetRcvUpgradeState(&card) != 0 || records->GetRcvUpgradeCheckState(&card) != 0 ? -1 : 0;
    return ConfigurationFailed(*records, card) ? -1 : 0;
}

int32_t CRcvOperationControl::GetConfigCardFault(const SRcvCardKey& card)
{
    IProgressData* records = g_pRcvProgressData;
    const bool listed = RecordsOfListedCards();
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_bUpgrading || m_bConfiguring || !listed || m_bLastWasUpgrade || !records)
        return enCardConfigured;
    const auto found = m_cardResults.find(card);
    if (found == m_cardResults.end() || !ConfigurationFailed(*records, card))
        return enCardConfigured;
    // A card the configuration failed before its read-back told anything
    // was left when the link went.
    return found->second.configFault != enCardConfigured ? found->second.configFault : int32_t(enCardUnanswered);
}

bool CRcvOperationControl::ConfigurationFailed(IProgressData& records, const SRcvCardKey& card) const
{
    const bool cardWrites = records.GetRcvOverallState(&card) != 0 || records.GetRcvResultCode(&card) != 0 ||
                            records.GetRcvRetryCount(&card) != 0;
    const bool sends = m_bSendParamAndLayout &&
                       (records.GetRcvConfigState(&card) != 0 || records.GetRcvConfigCheckState(&card) != 0);
    return cardWrites || sends;
}

int32_t CRcvOperationControl::GetOperationState()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_bUpgrading || m_bConfiguring ? kRunning : kIdle;
}

int32_t CRcvOperationControl::GetConfigStep()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_bConfiguring ? m_configStep : int32_t(enConfigSending);
}

// While a worker runs nothing changes: the running operation keeps its
// flags (the main window keeps refusing to close) and the device manager's
// record of its transfer.
void CRcvOperationControl::InitRcvProgress()
{
    if (WorkerRunning())
        return;
    const tqctl::SCardsOwner owner = ListedCardsOwner();
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_resultsOwner = owner;
        std::vector<SRcvCardKey> selected;
        if (g_pRuntimeData)
            g_pRuntimeData->GetSelectedRcvList(selected);
        if (g_pRcvProgressData) {
            g_pRcvProgressData->ClearProgressList();
            g_pRcvProgressData->InitProgressList(selected);
        }
        m_configStep = enConfigSending;
        m_bUpgrading = false;
        m_bConfiguring = false;
        m_bLastWasUpgrade = false;
        m_cardResults.clear();
        for (const SRcvCardKey& key : selected)
            m_cardResults[key] = tqctl::SRcvCardResult();
        m_layoutPortsDone.clear();
        m_paramPortsDone.clear();
        m_heardAnswers = 0;
        m_cardAnswers = 0;
        m_heardParamPhase = 0.0;
        m_heardLayoutPhase = 0.0;
    }
    // The device manager's records only after the control's lock is given
    // back: the upgrade worker takes the two the other way round.
    const SCurrentObjects current = LookUpCurrent();
    if (!current.manager || !current.receiverOP)
        return;
    for (const int32_t kind : {kKindFirmware, kKindParamSend, kKindLayoutSend}) {
        current.manager->BeginOperation(kind);
        current.manager->EndOperation(kind, true);
    }
}
