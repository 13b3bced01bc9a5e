// What the model holds of a processor's output and fibre ports, read for
// the current processor or for one named by its id.
#include <algorithm>

#include "VelmoraTQControl/ICabinetControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "outputport/OutputPortControl.h"

namespace tqctl {

// Each query looks up the model's port feature afresh and keeps nothing between calls. The two
// finders in tqctl may give null, and the helpers below turn that into 0 or a default-constructed
// value, so the current-processor and by-id forms of a query share one path. Most details are read
// in two steps: the model turns a global port index into a mask, and the mask then selects the
// port's data.
IOutputPort* CurOutputPort() { return CurFeature<IOutputPort>(tqiid::IOutputPort); }

IOutputPort* OutputPortOf(const QUuid& prcId) { return DeviceFeature<IOutputPort>(ToGuid(prcId), tqiid::IOutputPort); }

} // namespace tqctl

namespace {

// Fail-over roles in which the processor's own backup flags are not shown.
bool HidesBackups(int32_t role) { return role == 1 || role == 2; }

int32_t PortCount(IOutputPort* ports) { return ports ? ports->GetPortMaskCount() : 0; }

// The number goes to a different model lookup than the global index MaskOf takes, so the two
// arguments are not interchangeable.
SOutputMask MaskAt(IOutputPort* ports, int32_t number) { return ports ? ports->GetPortMaskAt(number) : SOutputMask(); }

SOutputMask MaskOf(IOutputPort* ports, int32_t port) { return ports ? ports->GetPortMaskByGlobalIndex(port) : SOutputMask(); }

SOutputPortInfo InfoOf(IOutputPort* ports, int32_t port)
{
    SOutputPortInfo info;
    // The lookup's outcome is not passed on; without a port feature the caller gets the default
    // info and no other sign.
    if (ports)
        ports->GetOutputPortInfo(ports->GetPortMaskByGlobalIndex(port), info);
    return info;
}

} // namespace

int32_t COutputPortControl::GetPortCount() { return PortCount(tqctl::CurOutputPort()); }

int32_t COutputPortControl::GetPortCountOf(const QUuid& prcId) { return PortCount(tqctl::OutputPortOf(prcId)); }

int32_t COutputPortControl::GetFiberCount()
{
    IOutputPort* ports = tqctl::CurOutputPort();
    FiberPortMap fibers;
    if (!ports || !ports->GetFiberPortMap(fibers))
        return 0;
    // The result is the highest global index plus one, not the number of entries: fibres 0 and 3
    // give 4, while GetFiberPortList would list two. An empty map gives 0.
    int32_t count = 0;
    for (const auto& fiber : fibers)
        count = std::max(count, fiber.first.globalPortIndex + 1);
    return count;
}

bool COutputPortControl::GetNetworkPortOrder(int32_t port)
{
    IOutputPort* ports = tqctl::CurOutputPort();
    // False means either a cleared flag or no port feature. SetNetworkPortOrder stores nothing in
    // the model, so the old flag can still be read right after it succeeds.
    return ports && ports->GetNetworkPortOrder(ports->GetPortMaskByGlobalIndex(port));
}

// The union of the cabinets' rectangles, as Qt unites them (a cabinet
// without area adds nothing).
QRect COutputPortControl::GetPortCabinetRect(int32_t port)
{
    QRect bounds;
    auto* layout = tqctl::CurFeature<ICabinetLayout>(tqiid::ICabinetLayout);
    if (!layout)
        return bounds;
    CabinetInfoList cabinets;
    layout->GetCabinetListOfPort(port, cabinets);
    // The result is a bounding box, gaps included: 100 x 100 cabinets at x 0 and x 200 give a
    // width of 300. Without cabinets it stays a null rectangle.
    for (const SCabinetInfo& cabinet : cabinets)
        bounds |= QRect(cabinet.PositonX, cabinet.PositonY, cabinet.Width, cabinet.Height);
    return bounds;
}

SOutputMask COutputPortControl::GetPortMaskAt(int32_t number) { return MaskAt(tqctl::CurOutputPort(), number); }

SOutputMask COutputPortControl::GetPortMaskAtOf(const QUuid& prcId, int32_t number)
{
    return MaskAt(tqctl::OutputPortOf(prcId), number);
}

SOutputMask COutputPortControl::GetPortMask(int32_t port) { return MaskOf(tqctl::CurOutputPort(), port); }

SOutputMask COutputPortControl::GetPortMaskOf(const QUuid& prcId, int32_t port)
{
    return MaskOf(tqctl::OutputPortOf(prcId), port);
}

SOutputPortInfo COutputPortControl::GetOutputPortInfo(int32_t port) { return InfoOf(tqctl::CurOutputPort(), port); }

SOutputPortInfo COutputPortControl::GetOutputPortInfoOf(const QUuid& prcId, int32_t port)
{
    return InfoOf(tqctl::OutputPortOf(prcId), port);
}

void COutputPortControl::GetFixedBackupPrimary(int32_t port, bool& isBackup, SOutputMask& primary)
{
    // Both outputs are reset before the first return, so a caller's old values never pass for an
    // answer.
    isBackup = false;
    primary = SOutputMask();
    IOutputPort* ports = tqctl::CurOutputPort();
    OutputPortMap all;
    if (!ports || !ports->GetOutputPortMap(all))
        return;
    for (const auto& entry : all) {
        const SOutputPortInfo& info = entry.second;
        // The search runs backwards, from backup to primary: if port 2 names port 6 as its fixed
        // backup, asking for 6 yields port 2's mask. The flag must be tested too, as the backup
        // mask counts only when it is set. The first match in map order wins.
        if (info.bHasFixedBackup && info.sFixedBackupMask.globalPortIndex == port) {
            isBackup = true;
            primary = info.sPortMask;
            return;
        }
    }
}

bool COutputPortControl::HasFixedBackupPort()
{
    IOutputPort* ports = tqctl::CurOutputPort();
    OutputPortMap all;
    if (!ports || !ports->GetOutputPortMap(all))
        return false;
    return std::any_of(all.begin(), all.end(), [](const auto& entry) { return entry.second.bHasFixedBackup; });
}

QColor COutputPortControl::GetNetworkPortColor(int32_t port)
{
    IOutputPort* ports = tqctl::CurOutputPort();
    if (!ports)
        return QColor();
    const SPortColor c = ports->GetNetworkPortColor(ports->GetPortMaskByGlobalIndex(port));
    // One component outside 0 to 255, alpha included, makes the whole colour invalid, which
    // callers can tell from black through isValid().
    for (int32_t component : {c.r, c.g, c.b, c.a}) {
        if (component < 0 || component > 255)
            return QColor();
    }
    return QColor(c.r, c.g, c.b, c.a);
}

bool COutputPortControl::IsBackupPort(int32_t port, bool ignoreFailOverRole)
{
    // Roles 1 and 2 answer false before the model is asked. Without the basic control the role is
    // unknown and the model's flag decides.
    if (!ignoreFailOverRole && g_pPrcBasicControl && HidesBackups(g_pPrcBasicControl->GetFailOverRole()))
        return false;
    IOutputPort* ports = tqctl::CurOutputPort();
    return ports && ports->IsPortBackup(ports->GetPortMaskByGlobalIndex(port));
}

SFiberPortInfo COutputPortControl::GetFiberPortInfo(int32_t fiber)
{
    IOutputPort* ports = tqctl::CurOutputPort();
    return ports ? ports->GetFiberPortInfo(ports->GetFiberMaskByIndex(fiber)) : SFiberPortInfo();
}

void COutputPortControl::GetFiberPortList(FiberPortQList& list)
{
    // Clearing first means a failed read leaves an empty list, not the previous entries.
    list.clear();
    IOutputPort* ports = tqctl::CurOutputPort();
    FiberPortMap fibers;
    if (!ports || !ports->GetFiberPortMap(fibers))
        return;
    std::vector<SFiberPortInfo> ordered;
    ordered.reserve(fibers.size());
    for (const auto& fiber : fibers)
        ordered.push_back(fiber.second);
    // The order comes from the mask inside each info, not from the map key; equal indexes keep
    // their map order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const SFiberPortInfo& a, const SFiberPortInfo& b) {
        return a.sFiberMask.globalPortIndex < b.sFiberMask.globalPortIndex;
    });
    for (SFiberPortInfo& fiber : ordered)
        list.append(std::move(fiber));
}
