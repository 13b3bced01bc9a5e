// Processor detection: the V-family walk over every device set after a
// full search, and the re-detection of the listed processors by their
// stored addresses.
#include "prcbasic/ProcessorBasicControl.h"

#include <arpa/inet.h>
#include <cstring>
#include <set>
#include <utility>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IR7Lock.h"
#include "VelmoraTQControl/IProcessorListControl.h"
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
constexpr int kEventListChanged = 1;
constexpr int kEventNoPelorin = 38;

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

// Whether tree 0 holds the processors found, and no other: as many nodes,
// and each node at the address of a processor found.
bool ListsExactly(const std::vector<SFoundProcessor>& found)
{
    const std::vector<SProcessorNode> nodes = LocalTree();
    if (nodes.size() != found.size())
        return false;
    std::multiset<int32_t> addresses;
    for (const SFoundProcessor& processor : found)
        addresses.insert(ListAddress(processor.key));
    for (const SProcessorNode& node : nodes) {
        const auto at = addresses.find(node.address.ip);
        if (at == addresses.end())
            return false;
        addresses.erase(at);
    }
    return true;
}

void RegisterNewProcessor(const SUUID& id, uint32_t key, const SVBasicInfo& info)
{
    const QString name = NameOf(info);
    g_pDevicesData->AddDevice(id, ModelTypeCode(info), name.toStdString(), 0);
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
    if (g_pRuntimeData) {
        g_pRuntimeData->SetSelectedNodes({});
        g_pRuntimeData->RemoveAllPrcRuntime();
    }
    if (g_pDevicesData)
        g_pDevicesData->RemoveAllDevices();
    if (g_pPrcListData)
        g_pPrcListData->ClearAll();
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
    R7AutoLock lock(manager);
    manager->SearchAllDevice(false, nullptr);

    // Every device set's V processors: lone processors of different models
    // are sets of their own, so the current set alone would list only one.
    const std::vector<tqctl::SVObjects> sources = tqctl::VObjectsOfEverySet(manager);
    if (sources.empty()) {
        // Only a search that leaves no device at all clears the models: a
        // current set without V-family objects is a Pelorin-only network,
        // whose processors (and listed simulators) stay.
        if (!manager->GetCurDeviceSet())
            ClearProcessorModels();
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

    // Tree 0 lists exactly the processors found: when it holds others (one
    // that no longer answers among them), every processor is found anew.
    if (!ListsExactly(found))
        ClearProcessorModels();

    for (const SFoundProcessor& processor : found) {
        SUUID id;
        if (!g_pDevicesData->FindDeviceIdByIp(processor.key, id) && !ListedAtKey(processor.key, id)) {
            id = ToGuid(QUuid::createUuid());
            RegisterNewProcessor(id, processor.key, processor.basic);
            // One that dropped out and came back finds the packages kept
            // here for it, whatever its new id.
            tqctl::RestoreKeptPacks(id);
        }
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
