// The cards of a processor as its card status holds them, copied out.
#include <map>
#include <set>
#include <utility>

#include "VelmoraTQControl/IOutputPortControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "outputport/OutputPortControl.h"
#include "receiver/ReceiverControl.h"

namespace {

IRcvStatusData* CurStatus() { return tqctl::CurFeature<IRcvStatusData>(tqiid::IRcvStatusData); }

IRcvStatusData* StatusOf(const QUuid& prcId)
{
    return tqctl::DeviceFeature<IRcvStatusData>(ToGuid(prcId), tqiid::IRcvStatusData);
}

// A port's mask as the output-port control gives it.
SOutputMask PortMask(int32_t port) { return g_pOutputPortControl ? g_pOutputPortControl->GetPortMask(port) : SOutputMask(); }

SOutputMask PortMaskOf(const QUuid& prcId, int32_t port)
{
    return g_pOutputPortControl ? g_pOutputPortControl->GetPortMaskOf(prcId, port) : SOutputMask();
}

// Ports by ascending global index, a later port of one index replacing an
// earlier one; cards by ascending index. The records move into the list's
// own nodes.
int32_t FillList(IRcvStatusData* status, RcvStatusQList& list)
{
    list.clear();
    if (!status)
        return 0;
    RcvStatusMap ports;
    status->GetRcvStatusList(ports);
    std::map<int32_t, RcvStatusPortMap*> byIndex;
    for (auto& port : ports)
        byIndex[port.first.globalPortIndex] = &port.second;
    size_t count = 0;
    for (const auto& port : byIndex)
        count += port.second->size();
    list.reserve(int(count));
    for (const auto& port : byIndex) {
        for (auto& card : *port.second) {
            list.append(SReceiverStatus());
            std::swap(list.last(), card.second);
        }
    }
    return list.size();
}

int32_t FillMap(IRcvStatusData* status, const SOutputMask& mask, RcvStatusQMap& map)
{
    RcvStatusPortMap cards;
    status->GetPortRcvStatusMap(mask, cards);
    for (auto& card : cards)
        map.insert(card.first, std::move(card.second));
    return map.size();
}

} // namespace

// Counted in the model, so no record is copied.
int32_t CReceiverControl::GetRcvCount(int32_t port)
{
    IRcvStatusData* status = CurStatus();
    if (!status)
        return 0;
    if (port < 0)
        return status->GetRcvStatusCount();
    IOutputPort* ports = tqctl::CurOutputPort();
    const SOutputMask mask = ports ? ports->GetPortMaskByGlobalIndex(port) : SOutputMask{0, 0, 0, 0};
    return status->GetPortRcvStatusCount(mask);
}

// The first fibre that is the one asked for gives its ports; else the
// first whose fixed backup is, while it has one, gives the backup's.
int32_t CReceiverControl::GetFiberRcvCount(int32_t fiber)
{
    IRcvStatusData* status = CurStatus();
    if (!status)
        return 0;
    if (fiber < 0)
        return GetRcvCount(-1);
    FiberPortQList fibers;
    if (g_pOutputPortControl)
        g_pOutputPortControl->GetFiberPortList(fibers);
    const std::vector<SOutputMask>* carried = nullptr;
    for (const SFiberPortInfo& info : fibers) {
        if (info.sFiberMask.globalPortIndex == fiber) {
            carried = &info.ports;
            break;
        }
        if (info.bHasFixedBackup && info.sFixedBackupMask.globalPortIndex == fiber) {
            carried = &info.fixedBackupPorts;
            break;
        }
    }
    int32_t count = 0;
    if (carried) {
        for (const SOutputMask& mask : *carried)
            count += status->GetPortRcvStatusCount(mask);
    }
    return count;
}

int32_t CReceiverControl::GetRcvList(RcvStatusQList& list) { return FillList(CurStatus(), list); }

int32_t CReceiverControl::GetPrcRcvList(const QUuid& prcId, RcvStatusQList& list)
{
    return FillList(StatusOf(prcId), list);
}

int32_t CReceiverControl::GetPortRcvMap(int32_t port, RcvStatusQMap& map)
{
    map.clear();
    IRcvStatusData* status = port < 0 ? nullptr : CurStatus();
    return status ? FillMap(status, PortMask(port), map) : 0;
}

int32_t CReceiverControl::GetPrcPortRcvMap(const QUuid& prcId, int32_t port, RcvStatusQMap& map)
{
    map.clear();
    IRcvStatusData* status = port < 0 ? nullptr : StatusOf(prcId);
    return status ? FillMap(status, PortMaskOf(prcId, port), map) : 0;
}

bool CReceiverControl::GetRcvInfo(int32_t port, int32_t card, SReceiverStatus& status)
{
    IRcvStatusData* cards = port < 0 ? nullptr : CurStatus();
    if (!cards)
        return false;
    RcvStatusPortMap onPort;
    cards->GetPortRcvStatusMap(PortMask(port), onPort);
    const auto found = onPort.find(card);
    if (found == onPort.end())
        return false;
    status = std::move(found->second);
    return true;
}

// Ascending as the unsigned ids they are (maker, family, product).
void CReceiverControl::GetParamIdList(QList<int32_t>& ids)
{
    ids.clear();
    IRcvStatusData* status = CurStatus();
    if (!status)
        return;
    RcvStatusMap ports;
    status->GetRcvStatusList(ports);
    std::set<uint32_t> found;
    for (const auto& port : ports) {
        for (const auto& card : port.second) {
            if (const uint32_t id = card.second.GetParamID())
                found.insert(id);
        }
    }
    for (uint32_t id : found)
        ids.append(int32_t(id));
}
