// Processor detection: the V-family walk over every device set after a
// full search, and the re-detection of the listed processors by their
// stored addresses.
#include "prcbasic/ProcessorBasicControl.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IR7Lock.h"
#include "VelmoraTQControl/IProcessorListControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ManagerEntry.h"
#include "base/ModelAccess.h"
#include "base/ProcessorSets.h"
#include "cabinetlib/KeptPacks.h"
#include "prcbasic/DetectionSupport.h"
#include "tqcommon/Guid.h"

namespace {

using tqctl::DeviceFeature;

constexpr int32_t kDetectLevelShort = 4;
constexpr int32_t kCardOperationRunning = 1;
constexpr int kEventListChanged = 1;
constexpr int kEventNoPelorin = 38;
// The device kind a detected processor is registered with.
constexpr int32_t kProcessorKind = 0;

void SetDetecting(bool on)
{
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetDetecting(on);
    else if (g_pRuntimeData)
        g_pRuntimeData->SetDetecting(on);
}

// Processors of tree 0, through the list control when there is one.
std::vector<SProcessorNode> LocalTree()
{
    std::vector<SProcessorNode> nodes;
    if (g_pPrcListControl)
        g_pPrcListControl->GetProcessorsOfTree(false, nodes);
    else if (g_pPrcListData)
        g_pPrcListData->GetProcessorsOfTree(false, nodes);
    return nodes;
}

// One processor a detection found: the information that holds it, its key
// and a copy of its basic information.
struct SFoundProcessor {
    IProcessorVInfo* info = nullptr;
    uint32_t key = 0;
    SVBasicInfo basic{};
};

// The output-port record detection makes from the library's port record.
SOutputPortInfo PortRecord(const SNetPortRecord& port)
{
    SOutputPortInfo info;
    info.sPortMask.slotNum = static_cast<int32_t>(port.slot);
    info.sPortMask.boardType = static_cast<int32_t>(port.boardType);
    info.sPortMask.sameBoardIndex = 0;
    info.sPortMask.globalPortIndex = static_cast<int32_t>(port.absPort);
    // The three state bytes, taken first, third, second.
    info.bConnected = port.online != 0;
    info.NetworkPortOrder = port.flag2 != 0;
    info.PortBackup = port.flag1 != 0;
    info.sColor = SPortColor{193, 203, 206, 255};
    info.dTransmitRate = 1.0;
    info.dFixedBackupTransmitRate = 1.0;
    return info;
}

// The name text of a basic-information record (64 bytes, not necessarily
// terminated).
QString NameOf(const SVBasicInfo& info)
{
    const size_t length = strnlen(info.name, sizeof info.name);
    return QString::fromUtf8(info.name, static_cast<int>(length));
}

// The model knows a V processor by its model byte, the low byte of the
// basic information's code (0x20000 + model byte).
int32_t ModelTypeCode(const SVBasicInfo& info)
{
    return static_cast<int32_t>(info.modelCode & 0xFFu);
}

// The list keeps a processor's address with its first octet most
// significant; the library's key holds the address in network order.
int32_t ListAddress(uint32_t key)
{
    return static_cast<int32_t>(ntohl(key));
}

SPrcAddress NodeAddress(uint32_t key)
{
    SPrcAddress address;
    address.ip = ListAddress(key);
    address.port = 9999;
    address.udpPort = 9099;
    return address;
}

// A listed processor leaves the models: its selection, device (with its
// cards and library), run-time record and node. Its id is kept for its
// identity, so that it comes back under it.
void ForgetListedProcessor(const SProcessorNode& node)
{
    const SUUID id = ToGuid(node.id);
    tqctl::KeepProcessorId(id);
    g_pRuntimeData->RemoveSelectedNode(id);
    g_pDevicesData->RemoveDevice(id);
    g_pRuntimeData->RemovePrcRuntime(id);
    if (g_pPrcListData)
        g_pPrcListData->RemoveNode(node.id);
}

// The detections in a row that did not find a listed processor, by its
// node's id (0 for one the last detection found). A processor leaves the
// list at the second refresh without its answer: one lost or late datagram
// (every detection asks again within itself, within bounds) does not drop
// it. A node no detection found (one listed by other means) leaves at the
// first.
constexpr int kRefreshesMissedDropped = 2;

std::mutex& MissedLock()
{
    static std::mutex lock;
    return lock;
}

std::map<QUuid, int>& MissedRefreshes()
{
    static std::map<QUuid, int> missed;
    return missed;
}

// A detection found the processor of this id.
void NoteFound(const SUUID& id)
{
    std::lock_guard<std::mutex> guard(MissedLock());
    MissedRefreshes()[ToQUuid(id)] = 0;
}

// Tree 0 is made to list the processors found, once each: a node at the
// address of none is dropped once it was missed at kRefreshesMissedDropped
// detections in a row (it stays listed with its cards until then), a second
// node at the address of one is dropped at once.
void DropProcessorsNotFound(const std::vector<SFoundProcessor>& found)
{
    std::set<int32_t> addresses;
    for (const SFoundProcessor& processor : found)
        addresses.insert(ListAddress(processor.key));
    std::set<int32_t> listed;
    std::vector<SProcessorNode> gone;
    {
        std::lock_guard<std::mutex> guard(MissedLock());
        std::map<QUuid, int>& missed = MissedRefreshes();
        for (const SProcessorNode& node : LocalTree()) {
            if (addresses.count(node.address.ip) != 0) {
                if (!listed.insert(node.address.ip).second)
                    gone.push_back(node);
                continue;
            }
            const auto entry = missed.find(node.id);
            if (entry == missed.end() || ++entry->second >= kRefreshesMissedDropped) {
                if (entry != missed.end())
                    missed.erase(entry);
                gone.push_back(node);
            }
        }
    }
    for (const SProcessorNode& node : gone)
        ForgetListedProcessor(node);
}

void RegisterNewProcessor(const SUUID& id, uint32_t key, const SVBasicInfo& info)
{
    const QString name = NameOf(info);
    g_pDevicesData->AddDevice(id, ModelTypeCode(info), name.toStdString(), kProcessorKind);
    g_pRuntimeData->AddPrcRuntime(id);
    if (g_pPrcListData) {
        SProcessorNode node;
        node.name = name;
        node.id = ToQUuid(id);
        node.bExpand = false;
        node.type = 12;
        node.address = NodeAddress(key);
        g_pPrcListData->AddProcessor(node, false);
    }
    // The network record keeps the key: the cards behind the processor are
    // reached by it.
    if (IPrcStatusData* status = DeviceFeature<IPrcStatusData>(id, tqiid::IPrcStatusData))
        status->SetNetworkParam(SPrcNetworkParam{false, key, 0, 0, 9999});
}

// A processor without a model device (a type the model has no class for)
// is found again by its node in tree 0, so a rerun does not list it twice.
bool ListedAtKey(uint32_t key, SUUID& id)
{
    if (!g_pPrcListData)
        return false;
    SProcessorNode node;
    if (!g_pPrcListData->FindProcessorByAddress(NodeAddress(key), node))
        return false;
    id = ToGuid(node.id);
    return true;
}

// The ports of the processor as this detection found them. A port the
// processor did not describe this time (its answer came after the query's
// short wait) keeps the record held for it: the port has not gone, and the
// next card detection still searches it. A port never described is left out.
void StorePorts(IProcessorVInfo* info, const SUUID& id, uint32_t key, int32_t portCount)
{
    IOutputPort* output = DeviceFeature<IOutputPort>(id, tqiid::IOutputPort);
    if (!output)
        return;
    OutputPortMap held;
    output->GetOutputPortMap(held);
    const auto heldPort = [&held](int32_t absPort) -> const SOutputPortInfo* {
        for (const auto& entry : held) {
            if (entry.second.sPortMask.globalPortIndex == absPort)
                return &entry.second;
        }
        return nullptr;
    };
    OutputPortList ports;
    for (int32_t j = 0; j < portCount; ++j) {
        if (const SNetPortRecord* port = info->GetNetPortInfoByAbsPortIndex(key, j))
            ports.push_back(PortRecord(*port));
        else if (const SOutputPortInfo* before = heldPort(j))
            ports.push_back(*before);
    }
    output->SetOutputPortList(ports);
}

} // namespace

void CProcessorBasicControl::ClearProcessorModels()
{
    for (const SProcessorNode& node : LocalTree())
        tqctl::KeepProcessorId(ToGuid(node.id));
    {
        std::lock_guard<std::mutex> guard(MissedLock());
        MissedRefreshes().clear();
    }
    if (g_pRuntimeData) {
        g_pRuntimeData->SetSelectedNodes({});
        g_pRuntimeData->RemoveAllPrcRuntime();
    }
    if (g_pDevicesData)
        g_pDevicesData->RemoveAllDevices();
    if (g_pPrcListData)
        g_pPrcListData->ClearAll();
}

// A receiving-card operation's worker sends through the device sets
// without holding the manager's lock: a search, which rebuilds the sets
// (their connections taken off and put back, a set without one deleted),
// would pull them from under it. While one runs, the processors listed are
// asked instead, the one the operation works through left to the
// operation's own watch (it stays selected and listed to the operation's
// end); a processor that does not answer counts as missed by this refresh,
// and leaves the models and the list as a search would have left it out
// (at the second refresh in a row without its answer). Its connection and
// set stay until the next search. A firmware update holds the manager's
// lock for its whole run: the list then stays as it is until the update has
// ended.
void CProcessorBasicControl::AskListedProcessors(IDeviceManager* manager)
{
    if (!manager->TryLock())
        return;
    QList<QUuid> selected;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(selected);
    const std::vector<tqctl::SVObjects> sources = tqctl::VObjectsOfEverySet(manager);
    std::vector<SProcessorNode> asked;
    std::vector<bool> answered;
    for (const SProcessorNode& node : LocalTree()) {
        if (selected.contains(node.id))
            continue;
        const uint32_t key = htonl(static_cast<uint32_t>(node.address.ip));
        asked.push_back(node);
        answered.push_back(std::any_of(sources.begin(), sources.end(), [key](const tqctl::SVObjects& source) {
            return source.info->GetProcessorBasicInfo(key) && source.op->DetectSimpleInfo(key) >= 0;
        }));
    }
    manager->Unlock();
    std::vector<SProcessorNode> gone;
    {
        std::lock_guard<std::mutex> guard(MissedLock());
        std::map<QUuid, int>& missed = MissedRefreshes();
        for (size_t i = 0; i < asked.size(); ++i) {
            const auto entry = missed.find(asked[i].id);
            if (answered[i]) {
                if (entry != missed.end())
                    entry->second = 0;
                continue;
            }
            if (entry == missed.end() || ++entry->second >= kRefreshesMissedDropped) {
                if (entry != missed.end())
                    missed.erase(entry);
                gone.push_back(asked[i]);
            }
        }
    }
    for (const SProcessorNode& node : gone)
        ForgetListedProcessor(node);
}

bool CProcessorBasicControl::DetectProcessors()
{
    SetDetecting(true);
    IDeviceManager* manager = tqctl::DeviceManager();
    if (!manager || !g_pDevicesData || !g_pRuntimeData) {
        ClearProcessorModels();
        SetDetecting(false);
        return false;
    }
    if (g_pRcvOpControl && g_pRcvOpControl->GetOperationState() == kCardOperationRunning) {
        AskListedProcessors(manager);
        SetDetecting(false);
        return true;
    }
    R7AutoLock lock(manager);
    manager->SearchAllDevice(false, nullptr);

    // Every device set's V processors: lone processors of different models
    // are sets of their own, so the current set alone would list only one.
    const std::vector<tqctl::SVObjects> sources = tqctl::VObjectsOfEverySet(manager);
    if (sources.empty()) {
        // Only a search that leaves no device at all finds no processor: a
        // current set without V-family objects is a Pelorin-only network,
        // whose processors (and listed simulators) stay.
        if (!manager->GetCurDeviceSet())
            DropProcessorsNotFound({});
        SetDetecting(false);
        return false;
    }

    std::vector<SFoundProcessor> found;
    for (const tqctl::SVObjects& source : sources) {
        SDetectParam request{};
        request.mode = kDetectLevelShort;
        source.op->DetectAll(&request);
        const int32_t count = source.info->GetCount();
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t key = static_cast<uint32_t>(source.info->GetIdByIndex(i));
            const SVBasicInfo* basic = source.info->GetProcessorBasicInfo(key);
            if (basic)
                found.push_back(SFoundProcessor{source.info, key, *basic});  // borrowed: copied at once
        }
    }

    DropProcessorsNotFound(found);

    for (const SFoundProcessor& processor : found) {
        SUUID id;
        if (!g_pDevicesData->FindDeviceIdByIp(processor.key, id) && !ListedAtKey(processor.key, id)) {
            // One that dropped out and came back is the same processor: its
            // id, and the packages kept here for it.
            const std::string identity =
                tqctl::ProcessorIdentity(NodeAddress(processor.key), kProcessorKind, NameOf(processor.basic));
            if (!tqctl::KeptProcessorId(identity, id))
                id = ToGuid(QUuid::createUuid());
            RegisterNewProcessor(id, processor.key, processor.basic);
            tqctl::RestoreKeptPacks(id);
        }
        NoteFound(id);
        const int32_t portCount = static_cast<int32_t>(processor.basic.values[tqctl::kBasicInfoPortCount]);
        StorePorts(processor.info, id, processor.key, portCount);
    }
    // The selected processor's set is the one its cards are reached through.
    tqctl::UseSetOfSelected(manager);
    SetDetecting(false);
    return true;
}

bool CProcessorBasicControl::DetectListedProcessors()
{
    SetDetecting(true);

    std::vector<QUuid> ids;
    if (g_pPrcListData)
        g_pPrcListData->GetAllProcessorIds(ids);
    std::vector<QUuid> toSearch, busyOnline, pendingOffline, idleOffline;
    for (const QUuid& id : ids) {
        const bool pending = IsPrcUpgradePending(id);
        const bool online = g_pPrcListData->IsProcessorOnline(id);
        const bool upgrading = IsPrcUpgrading(id);
        bool busy = false;
        if (g_pRuntimeData) {
            if (IPrcRuntimeData* runtime = g_pRuntimeData->GetPrcRuntime(ToGuid(id)))
                busy = runtime->GetPrcFlagG();
        }
        if (!pending && !upgrading && !busy)
            toSearch.push_back(id);
        else if (online)
            busyOnline.push_back(id);
        else
            toSearch.push_back(id);
        if (!online)
            (pending ? pendingOffline : idleOffline).push_back(id);
    }

    for (const QUuid& id : idleOffline) {
        if (IPrcStatusData* status = DeviceFeature<IPrcStatusData>(ToGuid(id), tqiid::IPrcStatusData))
            status->ClearPrcStatus();
    }

    std::vector<SPrcAddress> addresses;
    for (const QUuid& id : toSearch) {
        SPrcAddress address;
        if (g_pPrcListData && g_pPrcListData->GetProcessorAddress(id, address))
            addresses.push_back(address);
    }
    for (const QUuid& id : toSearch)
        g_pPrcListData->ResetProcessorState(id);

    IDeviceManager* manager = tqctl::DeviceManager();
    if (!manager) {
        Notify(kEventNoPelorin);
        SetDetecting(false);
        return false;
    }
    R7AutoLock lock(manager);
    manager->SearchAllDevice(false, nullptr);

    const std::vector<tqctl::SLinkAddress> present = tqctl::ChainAddressesOf(manager->GetCurDeviceSet());
    std::vector<uint32_t> keptIps;
    std::vector<int32_t> keptPorts;
    for (const SPrcAddress& address : addresses) {
        const uint32_t ip = htonl(static_cast<uint32_t>(address.ip));
        const tqctl::SLinkAddress link{ip, address.udpPort};
        if (tqctl::Contains(present, link))
            continue;
        if (keptIps.size() >= tqctl::kMaxLinkAddresses)
            break;
        keptIps.push_back(ip);
        keptPorts.push_back(address.udpPort);
    }
    std::vector<uint32_t> searchList;
    manager->GetSearchIpList(searchList);
    searchList.insert(searchList.end(), keptIps.begin(), keptIps.end());
    manager->SetSearchIpListEx(searchList);
    if (!keptIps.empty())
        manager->SearchDevicesByAddress(keptIps.data(), keptPorts.data(), static_cast<int32_t>(keptIps.size()));

    // Every device set's Pelorin object detects its own processors: a
    // processor of another kind than the current set's lives in a set of its
    // own.
    const std::vector<IPelorinOP*> pelorins = tqctl::PelorinOPsOf(manager);
    if (pelorins.empty()) {
        Notify(kEventNoPelorin);
        SetDetecting(false);
        return false;
    }
    std::vector<std::string> keep;
    for (const QUuid& id : busyOnline)
        keep.push_back(tq::GuidToText(ToGuid(id)));
    for (IPelorinOP* pelorin : pelorins)
        pelorin->DetectAll(keep);
    for (const QUuid& id : pendingOffline)
        QueryPrcUpgradeProgress(id);

    Notify(kEventListChanged);
    SetDetecting(false);
    return true;
}
