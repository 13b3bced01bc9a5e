/*
 * Sets up and takes down the surroundings of a receiving-card operation test. The scene's
 * constructor points the global controls at its own members and resets the shared run-time state
 * before it creates the control, then makes the fake card object answer detection calls from
 * per-port maps. Tests fill these maps through PutCards and PutModules with records built by
 * CardRecord and ModuleStates. The answers are raw pointers into the maps, so a port must not be
 * refilled while a detection result is still in use.
 */
#include "RcvOpScene.h"

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

namespace tqtest {

void CProgressRecorder::Update(int eventCode)
{
    if (eventCode != 51 || !g_pRuntimeControl)
        return;
    // The snapshot is taken before the lock, so the mutex is never held during a call into the
    // run-time control.
    const SProgressInfo shown = g_pRuntimeControl->GetProgressInfo();
    std::lock_guard<std::mutex> guard(m_mutex);
    m_records.push_back(shown);
}

std::vector<SProgressInfo> CProgressRecorder::Records() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_records;
}

void CProgressRecorder::Clear()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_records.clear();
}

std::unique_ptr<SRcvCardRecord> CardRecord(int32_t index, int32_t type)
{
    auto r = std::make_unique<SRcvCardRecord>();
    // Fields that a test doesn't set read as zero. The port key is provisional, as PutCards writes
    // the real one.
    std::memset(r->bytes, 0, sizeof r->bytes);
    rcvcard::SetKeys(*r, 0, 0, index);
    rcvcard::SetI32(*r, rcvcard::kTypeCode, type);
    return r;
}

std::unique_ptr<SRcvModuleStateRecord> ModuleStates(int32_t card, const std::vector<SSceneModule>& modules)
{
    auto state = std::make_unique<SRcvModuleStateRecord>();
    state->rcvIndex = card;
    // Left edge of the next module. It advances for absent modules too: the second entry spans 64
    // to 128 whether or not the first is present.
    int32_t x = 0;
    for (const SSceneModule& m : modules) {
        SRcvModuleStateEntry e;
        std::memset(e.bytes, 0, sizeof e.bytes);
        e.bytes[rcvmodulestate::kModuleIndex] = uint8_t(m.jx);
        e.bytes[rcvmodulestate::kModuleGroup] = uint8_t(m.in);
        e.bytes[rcvmodulestate::kPresent] = m.valid ? 1 : 0;
        tq::StoreU32LE(e.bytes + rcvmodulestate::kLeft, uint32_t(x));
        tq::StoreU32LE(e.bytes + rcvmodulestate::kTop, 0);
        tq::StoreU32LE(e.bytes + rcvmodulestate::kRight, uint32_t(x + 64));
        tq::StoreU32LE(e.bytes + rcvmodulestate::kBottom, 32);
        state->entries.push_back(e);
        x += 64;
    }
    return state;
}

CRcvOpScene::CRcvOpScene(std::vector<bool> ports)
{
    manager.SetCurrentSet(&set);
    manager.SetReceiver(&cards);
    g_pRuntimeControl = &runtime;
    g_pReceiverControl = &receivers;
    g_pOutputPortControl = &outputPorts;
    g_pPrcBasicControl = &basic;
    g_pPreferenceControl = &preference;
    g_pCabinetLibControl = &cabinetLibrary;
    // The run-time data is global, so progress, detection flag or selection left by an earlier
    // test would otherwise show up here.
    g_pRuntimeData->SetProgressInfo(SProgressInfo());
    g_pRuntimeData->SetDetecting(false);
    g_pRuntimeData->SetSelectedRcvList({});
    if (auto* status = processor.Feature<IPrcStatusData>(tqiid::IPrcStatusData))
        status->SetNetworkParam(SPrcNetworkParam{false, kSceneLink, 0, 0, 9999});
    OutputPortList list;
    for (size_t i = 0; i < ports.size(); ++i) {
        SOutputPortInfo port;
        port.sPortMask = Port(int32_t(i));
        port.NetworkPortOrder = ports[i];
        list.push_back(port);
    }
    if (auto* output = processor.Feature<IOutputPort>(tqiid::IOutputPort))
        output->SetOutputPortList(list);
    // Processor mode: the control makes no placeholder of its own.
    m_storedMode = g_pConfigData->GetDefaultNetworkMode();
    // Must come before the control is created, as its constructor reads this preference.
    g_pConfigData->SetDefaultNetworkMode(false);
    control = std::make_unique<CRcvOperationControl>();
    // Attached last, so progress stored during construction is not recorded.
    runtime.Attach(&progress);

    // The fake finds what the test put on each port.
    cards.OnFill<int32_t, int32_t, SDetectPortRcvParam>(
        "DetectPortReceivers", [this](int32_t&, int32_t& port, SDetectPortRcvParam& block) {
            std::lock_guard<std::mutex> guard(m_mutex);
            block.count = 0;
            for (auto& card : m_cards[port])
                block.results[block.count++] = card.get();
        });
    cards.OnFill<int32_t, int32_t, SQuickDetectRcvsParam>(
        "DetectAll", [this](int32_t&, int32_t& port, SQuickDetectRcvsParam& block) {
            std::lock_guard<std::mutex> guard(m_mutex);
            block.count = 0;
            for (auto& card : m_cards[port])
                block.results[block.count++] = card.get();
        });
    cards.OnFill<int32_t, int32_t, SDetectModuleStateParam>(
        "DetectModuleStateInfos", [this](int32_t&, int32_t& port, SDetectModuleStateParam& block) {
            std::lock_guard<std::mutex> guard(m_mutex);
            for (auto& state : m_modules[port])
                block.results[block.count++] = state.get();
        });
    cards.OnFill<int32_t, int32_t, int32_t, SRcvCardRecord**>(
        "DetectOne", [this](int32_t&, int32_t& port, int32_t& card, SRcvCardRecord**& record) {
            std::lock_guard<std::mutex> guard(m_mutex);
            // With no matching index the caller's pointer stays as it was; with duplicates the
            // last card wins.
            for (auto& r : m_cards[port]) {
                if (rcvcard::RcvIndex(*r) == card)
                    *record = r.get();
            }
        });
}

CRcvOpScene::~CRcvOpScene()
{
    // The recorder is declared after the run-time control and so is destroyed before it; it has to
    // be detached while both exist.
    runtime.Detach(&progress);
    // The control ends while the global pointers below still lead to live objects.
    control.reset();
    g_pConfigData->SetDefaultNetworkMode(m_storedMode);
    g_pRuntimeData->SetProgressInfo(SProgressInfo());
    g_pRuntimeData->SetDetecting(false);
    g_pCabinetLibControl = nullptr;
    g_pPreferenceControl = nullptr;
    g_pPrcBasicControl = nullptr;
    g_pOutputPortControl = nullptr;
    g_pReceiverControl = nullptr;
    g_pRuntimeControl = nullptr;
}

// Overwrites the port key but keeps each card's index, then replaces the port's earlier cards,
// which are freed.
void CRcvOpScene::PutCards(int32_t port, std::vector<std::unique_ptr<SRcvCardRecord>> found)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    for (auto& card : found)
        rcvcard::SetKeys(*card, 0, port, rcvcard::RcvIndex(*card));
    m_cards[port] = std::move(found);
}

void CRcvOpScene::PutModules(int32_t port, std::vector<std::unique_ptr<SRcvModuleStateRecord>> states)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_modules[port] = std::move(states);
}

} // namespace tqtest
