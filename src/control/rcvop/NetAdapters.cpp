// The PC's network adapters, the sender on the current one, and the switch
// between processor mode and network-interface mode.
#include "rcvop/RcvOperationControl.h"

#include <atomic>

#include "TQHVNDevice/IDeviceManager.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "VelmoraTQControl/RunStartAdapter.h"
#include "base/ManagerEntry.h"
#include "rcvop/RunStartAdapter.h"

namespace {

constexpr int32_t kSearchNetwork = 0;
constexpr int32_t kSearchRawEthernet = 3;

// Link speeds 0xFFFC to 0xFFFF mean there is no usable link.
bool HasLink(const SNetAdapterInfo& adapter) { return adapter.status < 0xFFFC || adapter.status > 0xFFFF; }

// The sender goes, with its cache and the screens of the raw-Ethernet library.
void StopSending(IDeviceManager* manager)
{
    manager->ClearSendCache();
    manager->StopSender();
    manager->DestroyAllScreen();
}

} // namespace

void CRcvOperationControl::ApplyNetworkMode(bool on)
{
    if (IsNetworkMode() == on)
        return;
    IDeviceManager* manager = tqctl::DeviceManager();
    if (!manager)
        return;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_bNetworkMode = on;
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    // A processor or card detection holds the manager from start to end: the
    // one running ends before the search mode changes and the models are
    // cleared, so it cannot clear away the stand-in made below.
    R7AutoLock lock(manager);
    manager->SetSearchMode(on ? kSearchRawEthernet : kSearchNetwork);
    if (g_pDevicesData)
        g_pDevicesData->RemoveAllDevices();
    if (g_pRuntimeData)
        g_pRuntimeData->RemoveAllPrcRuntime();
    if (g_pPrcListData)
        g_pPrcListData->ClearAll();
    // Into network-interface mode the stand-in processor comes at once, as
    // at a start in that mode: the library folder's packages and the cards
    // detected next go to it, not to one a later detection would make.
    if (on)
        CreatePlaceholderProcessor();
}

bool CRcvOperationControl::RefreshNetAdapterList()
{
    IDeviceManager* manager = tqctl::DeviceManager();
    if (!manager || !g_pNetAdapterData)
        return false;
    manager->SearchAllDevice(false, nullptr);
    std::vector<SNetAdapter> found;
    manager->GetNetAdapters(found);
    std::vector<SNetAdapterInfo> adapters;
    adapters.reserve(found.size());
    for (const SNetAdapter& a : found)
        adapters.push_back(SNetAdapterInfo{a.path, a.text, a.status});
    const bool changed = g_pNetAdapterData->SetAdapterList(adapters);
    if (adapters.empty())
        return changed;

    // The adapter the run was started on, when this first list holds it,
    // else the first one listed.
    const std::string startName = tqctl::TakeRunStartAdapter();
    SNetAdapterInfo current;
    if (!g_pNetAdapterData->GetCurAdapter(current)) {
        current = adapters.front();
        for (const SNetAdapterInfo& a : adapters) {
            if (IsAdapterNamed(a, startName)) {
                current = a;
                break;
            }
        }
        g_pNetAdapterData->SetCurAdapter(current);
    }
    const bool wasUp = m_bAdapterLinkUp;
    m_bAdapterLinkUp = HasLink(current);
    // Until the link has been seen up once, every refresh starts afresh;
    // once it was up, nothing is sent (also when it went down: the next
    // refresh then restarts the sender).
    if (!wasUp) {
        StopSending(manager);
        if (m_bAdapterLinkUp)
            manager->StartSender(current.name);
    }
    return changed;
}

void CRcvOperationControl::SetNetAdapterConnected(bool connected)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_bAdapterConnected = connected;
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void CRcvOperationControl::GetNetAdapterList(std::vector<SNetAdapterInfo>& adapters)
{
    if (g_pNetAdapterData)
        g_pNetAdapterData->GetAdapterList(adapters);
    else
        adapters.clear();
}

// The model always takes the choice; the sender moves only when it sends on
// another adapter (the link state is not looked at here). The cards of the
// adapter left go with the move: an operation on them would reach the cards
// at the same places behind the new one.
void CRcvOperationControl::SetCurNetAdapter(const SNetAdapterInfo& adapter)
{
    if (g_pNetAdapterData)
        g_pNetAdapterData->SetCurAdapter(adapter);
    IDeviceManager* manager = LookUpCurrent().manager;
    if (!manager)
        return;
    // The whole move under the turn lock. A detection's replies stop the
    // moment the sender stops, so its round can end while the move is still
    // under way: it must find the count changed by then, or it keeps the
    // cards of the adapter left (which the move's clearing then takes away,
    // leaving none). A round that starts meanwhile waits for the move and
    // detects on the sender's new adapter.
    std::lock_guard<std::mutex> guard(m_adapterTurnLock);
    if (manager->GetCurSenderName() != adapter.name) {
        ++m_uAdapterTurn;
        StopSending(manager);
        manager->StartSender(adapter.name);
        ClearRcvStatus();
    }
}

bool CRcvOperationControl::GetCurNetAdapter(SNetAdapterInfo& adapter)
{
    return g_pNetAdapterData && g_pNetAdapterData->GetCurAdapter(adapter);
}
