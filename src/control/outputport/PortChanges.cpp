// Changes of the current processor's ports: the colour, the order flag and
// the backup relations of ports and fibres. Each goes to the processor
// first; the model follows once the processor took it.
#include <vector>

#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "TQHVNDevice/ResultCodes.h"
#include "VelmoraTQControl/ICabinetControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "base/ModelAccess.h"
#include "outputport/OutputPortControl.h"

namespace {

std::vector<SPrcPortBackup> BackupCommand(const PortBackupMap& primaries, bool backup)
{
    std::vector<SPrcPortBackup> entries;
    entries.reserve(size_t(primaries.size()));
    for (auto entry = primaries.cbegin(); entry != primaries.cend(); ++entry)
        entries.push_back(SPrcPortBackup{entry.key(), backup, entry.value()});
    return entries;
}

// The cabinets of a port whose backup relation changed, without the
// cabinet control's own event.
void DeleteCabinetsOf(int32_t port)
{
    if (g_pCabinetControl)
        g_pCabinetControl->DeletePortCabinets(port, false);
}

} // namespace

// True only when the processor took the colour and the model holds the port.
bool COutputPortControl::SetNetworkPortColor(int32_t port, const QColor& color)
{
    if (!Refresh())
        return false;
    const SPrcPortColor command{port, color.red(), color.green(), color.blue(), color.alpha()};
    if (m_pPelorinOP->SetNetworkPortColor(tqctl::CurPrcId(), command) < 0)
        return false;
    IOutputPort* ports = tqctl::CurOutputPort();
    if (!ports)
        return false;
    const SOutputMask mask = ports->GetPortMaskByGlobalIndex(port);
    if (mask.globalPortIndex != port)
        return false;
    if (ports->SetNetworkPortColor(mask, SPortColor{command.red, command.green, command.blue, command.alpha}))
        Notify(kEventPortsChanged);
    return true;
}

// The model's order flag comes back with the processor's port report.
int32_t COutputPortControl::SetNetworkPortOrder(int32_t port, bool enable)
{
    if (!Refresh())
        return E_FAIL;
    return m_pPelorinOP->SetNetworkPortOrder(tqctl::CurPrcId(), SPrcPortOrder{port, enable});
}

bool COutputPortControl::SetPortBackups(const PortBackupMap& primaries, bool backup)
{
    if (!Refresh())
        return false;
    if (m_pPelorinOP->SetNetportBackup(tqctl::CurPrcId(), BackupCommand(primaries, backup)) < 0)
        return false;
    IOutputPort* ports = tqctl::CurOutputPort();
    if (!ports)
        return false;
    for (auto entry = primaries.cbegin(); entry != primaries.cend(); ++entry) {
        const SOutputMask mask = ports->GetPortMaskByGlobalIndex(entry.key());
        const SOutputMask primary = backup ? ports->GetPortMaskByGlobalIndex(entry.value()) : SOutputMask();
        if (ports->SetPortBackup(mask, backup, primary))
            DeleteCabinetsOf(entry.key());
    }
    Notify(kEventCabinetsChanged);
    Notify(kEventPortsChanged);
    return true;
}

void COutputPortControl::SetFiberBackups(const PortBackupMap& primaries, bool backup)
{
    if (!Refresh())
        return;
    if (m_pPelorinOP->SetFiberBackup(tqctl::CurPrcId(), BackupCommand(primaries, backup)) < 0)
        return;
    IOutputPort* ports = tqctl::CurOutputPort();
    if (!ports)
        return;
    for (auto entry = primaries.cbegin(); entry != primaries.cend(); ++entry) {
        const SOutputMask mask = ports->GetFiberMaskByIndex(entry.key());
        const SOutputMask primary = backup ? ports->GetFiberMaskByIndex(entry.value()) : SOutputMask();
        if (!ports->SetFiberBackup(mask, backup, primary))
            continue;
        for (const SOutputMask& carried : ports->GetFiberPortInfo(mask).ports)
            DeleteCabinetsOf(carried.globalPortIndex);
    }
    Notify(kEventCabinetsChanged);
    Notify(kEventPortsChanged);
}
