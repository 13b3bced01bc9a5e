// Construction of the receiving-card operation control, the placeholder
// processor of network-interface mode, port masks, the control's flags and
// the progress helpers the detections share.
#include "rcvop/RcvOperationControl.h"

#include "VelmoraTQControl/PoolTask.h"

#include <atomic>
#include <chrono>

#include <QThreadPool>

#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "base/ManagerEntry.h"
#include "base/ModelAccess.h"
#include "tqcommon/Clock.h"

namespace {

constexpr int32_t kUpgradeTableSize = 2048;
constexpr int32_t kCaliOperationCount = 65536;
// Discovery modes of the device manager and the host type the control
// layer announces.
constexpr int32_t kSearchNetwork = 0;
constexpr int32_t kSearchRawEthernet = 3;
constexpr int32_t kHostType = 8;
// The placeholder processor.
constexpr int32_t kPlaceholderType = 12;
const char* const kPlaceholderName = "temp processor";
constexpr int32_t kLoopbackIp = 0x7F000001;  // 127.0.0.1, first octet most significant
constexpr int32_t kPelorinTcpPort = 9999;
constexpr int32_t kSearchUdpPort = 9099;
constexpr int32_t kPollMs = 10;
constexpr int32_t kDetectionProgress = 6;

} // namespace

// The trailing () value-initializes the 2048 table entries, where a plain new[] could leave scalar
// fields indeterminate. The device manager may be null: the control is then still built, with its
// flags and coefficient stores, and just no search mode or host type is announced.
CRcvOperationControl::CRcvOperationControl()
    : m_upgradeCards(new SRcvUpdateInfo[kUpgradeTableSize]())
{
    const bool network = g_pConfigData && g_pConfigData->GetDefaultNetworkMode();
    m_pDeviceManager = tqctl::DeviceManager();
    if (m_pDeviceManager) {
        m_pDeviceManager->SetSearchMode(network ? kSearchRawEthernet : kSearchNetwork);
        m_pDeviceManager->SetHostType(kHostType);
    }
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_bAdapterConnected = true;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_upgradeCount = 0;
        m_upgradeReference = 0;
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    // Created before the two coefficient stores because both take its raw pointer; the control
    // owns all three.
    m_caliOperations = std::make_unique<CCaliOperationData>(kCaliOperationCount);
    m_brightCoef = std::make_unique<CCNewBrightCorrectCoef>(m_caliOperations.get());
    m_chromaCoef = std::make_unique<CCNewChromaCorrectCoef>(m_caliOperations.get());
    if (network) {
        m_bNetworkMode = true;
        CreatePlaceholderProcessor();
    }
}

// A running upgrade or configuration ends first; the coefficient stores go
// before the table they were built on; nothing is said to the device
// manager.
CRcvOperationControl::~CRcvOperationControl()
{
    WaitForWorkers();
    m_chromaCoef.reset();
    m_brightCoef.reset();
    m_caliOperations.reset();
}

// Enters one processor under a fresh id in the device, runtime and list models, selects it, and
// gives it a single output port. Without the device or runtime model it does nothing; the list
// model is optional. Each call adds another processor and removes none, which is why
// ApplyNetworkMode clears the models before calling it.
void CRcvOperationControl::CreatePlaceholderProcessor()
{
    if (!g_pDevicesData || !g_pRuntimeData)
        return;
    const QUuid qid = QUuid::createUuid();
    // The same id in the form the device and runtime models take; the list node keeps the QUuid.
    const SUUID id = ToGuid(qid);
    g_pDevicesData->AddDevice(id, kPlaceholderType, kPlaceholderName, 0);
    g_pRuntimeData->AddPrcRuntime(id);
    if (g_pPrcListData) {
        SProcessorNode node;
        node.id = qid;
        node.type = kPlaceholderType;
        node.address.ip = kLoopbackIp;
        node.address.port = kPelorinTcpPort;
        node.address.udpPort = kSearchUdpPort;
        node.bExpand = false;
        g_pPrcListData->AddProcessor(node, false);
    }
    // Replaces the selection with this one processor, after the runtime model has been given its
    // entry.
    g_pRuntimeData->SetSelectedNodes({id});
    // Link 0: the cards hang on the adapter itself.
    if (auto* status = tqctl::DeviceFeature<IPrcStatusData>(id, tqiid::IPrcStatusData))
        status->SetNetworkParam(SPrcNetworkParam{false, 0, 0, 0, kPelorinTcpPort});
    // The features are looked up by the new id, not through the current selection, and one that is
    // absent is skipped.
    if (auto* output = tqctl::DeviceFeature<IOutputPort>(id, tqiid::IOutputPort)) {
        // One port of global index 0 whose order flag makes detection visit it.
        SOutputPortInfo port;
        port.sPortMask = SOutputMask{0, 0, 0, 0};
        port.NetworkPortOrder = true;
        port.PortBackup = false;
        port.sPrimaryMask = SOutputMask();
        port.dTransmitRate = 1.0;
        port.sColor = SPortColor{193, 203, 206, 255};
        port.bHasFixedBackup = false;
        port.sFixedBackupMask = SOutputMask();
        port.bFixedBackupFlag = false;
        port.dFixedBackupTransmitRate = 1.0;
        output->SetOutputPortList(OutputPortList{port});
    }
}

// Without an output-port model for the current processor the index itself becomes the last field
// of the mask: port 3 gives {0, 0, 0, 3}.
SOutputMask CRcvOperationControl::GetPortInfo(int32_t port)
{
    IOutputPort* output = tqctl::CurFeature<IOutputPort>(tqiid::IOutputPort);
    return output ? output->GetPortMaskByGlobalIndex(port) : SOutputMask{0, 0, 0, port};
}

bool CRcvOperationControl::IsNetworkMode() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_bNetworkMode;
}

bool CRcvOperationControl::IsAdapterConnected() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_bAdapterConnected;
}

bool CRcvOperationControl::CardsChanged() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_bCardsChanged;
}

void CRcvOperationControl::SetUpgrading(bool on)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_bUpgrading = on;
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void CRcvOperationControl::SetConfiguring(bool on)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_bConfiguring = on;
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void CRcvOperationControl::ClearCardsChanged()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_bCardsChanged = false;
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

bool CRcvOperationControl::MayReportProgress() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return !m_bUpgrading && !m_bConfiguring;
}

// Only progress of type 6, the detections' own, is held back while an upgrade or a configuration
// runs; other types pass at any time. Without a runtime control nothing is reported.
void CRcvOperationControl::Report(int32_t type, int32_t state, int32_t value) const
{
    if (!g_pRuntimeControl || (type == kDetectionProgress && !MayReportProgress()))
        return;
    g_pRuntimeControl->SetProgressInfo(SProgressInfo{type, state, value});
}

// Polls one manager operation every 10 ms and maps its progress into the caller's share of the
// bar: base 50, span 0.5 and a progress of 60 give 80. Returns true once the operation is idle,
// and false as soon as the mapped value reaches 100, even if the operation is still running. If it
// is idle at the first look, `last` keeps the caller's value.
bool CRcvOperationControl::FollowPhase(IDeviceManager* manager, int32_t kind, double base, double span,
                                       int32_t& last) const
{
    while (!manager->IsOperationIdle(kind)) {
        last = int32_t(base + double(manager->GetOperationProgress(kind)) * span);
        Report(kDetectionProgress, 0, last);
        if (last > 99)
            return false;
        tq::SleepMs(kPollMs);
    }
    return true;
}

// Lets one worker run at a time. Returns false when another holds the slot or when `prepare`
// refuses; true means the work was handed to the pool, not that it has finished. `prepare` runs on
// the caller's thread before this returns, while `work` is moved into the task and outlives the
// call.
bool CRcvOperationControl::StartWorker(const std::function<bool()>& prepare, std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> guard(m_workerMutex);
        if (m_workers > 0)
            return false;
        // The slot is taken before `prepare` runs, so a second caller is turned away meanwhile and
        // WaitForWorkers already waits for this one.
        ++m_workers;
    }
    bool prepared = false;
    {
        // m_workerMutex has been released by now, so the two locks are never nested here. m_lock
        // is recursive, so `prepare` may call methods of the control that take it again.
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        prepared = prepare();
    }
    if (!prepared) {
        // Gives the slot back and wakes waiters, as no task will do it for a refused start.
        std::lock_guard<std::mutex> guard(m_workerMutex);
        --m_workers;
        m_workerDone.notify_all();
        return false;
    }
    tqctl::StartPoolTask([this, work = std::move(work)] {
        work();
        // Notifying with the mutex held keeps a waiting destructor from going on, and destroying
        // the condition variable, until the task has finished with both.
        std::lock_guard<std::mutex> guard(m_workerMutex);
        --m_workers;
        m_workerDone.notify_all();
    });
    return true;
}

bool CRcvOperationControl::WorkerRunning() const
{
    std::lock_guard<std::mutex> guard(m_workerMutex);
    return m_workers > 0;
}

// A negative time-out waits without limit and returns true. Otherwise false means a worker was
// still counted when the time ran out; 0 just tests the count. A worker must not call this on
// itself, since its own count falls only after its work returns.
bool CRcvOperationControl::WaitForWorkers(int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_workerMutex);
    const auto none = [this] { return m_workers == 0; };
    if (timeoutMs < 0) {
        m_workerDone.wait(guard, none);
        return true;
    }
    return m_workerDone.wait_for(guard, std::chrono::milliseconds(timeoutMs), none);
}

// The preference's mode decides when there is a preference control, the control's own flag only
// without one. In network-interface mode the adapter flag alone answers, and the processor watch
// is not consulted.
bool CRcvOperationControl::LinkUsable() const
{
    const bool network = g_pPreferenceControl ? g_pPreferenceControl->GetDefaultNetworkMode() : IsNetworkMode();
    if (network)
        return IsAdapterConnected();
    // A processor its watch has heard nothing of for the watch's time.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // No watch counts as usable; with one, the link is given up after ten asks in a row without an
    // answer.
    return !m_processorWatch || !m_processorWatch->Silent();
}

// Looks the card up and adds an entry if there is none, so the caller always gets a reference to a
// stored result. An entry added here carries retryCount -1 instead of the default 0. No lock is
// taken here.
tqctl::SRcvCardResult& CRcvOperationControl::CardResult(const SRcvCardKey& key)
{
    auto found = m_cardResults.find(key);
    if (found == m_cardResults.end())
        found = m_cardResults.emplace(key, tqctl::UnpreparedCardResult()).first;
    return found->second;
}
