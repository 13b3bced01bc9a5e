#include "base/InterfaceControl.h"

#include "TQHVNDevice/IDeviceManager.h"
#include "base/ManagerEntry.h"
#include "base/ProcessorSets.h"
#include "tqcommon/Assert.h"

SCurrentObjects CInterfaceControl::LookUpCurrent()
{
    SCurrentObjects found;
    found.manager = tqctl::DeviceManager();
    TQ_ASSERT(found.manager);
    if (!found.manager)
        return found;
    R7AutoLock lock(found.manager);
    // The selected processor's own set serves its cards; a processor gone
    // from the network leaves no card objects (the current set's would
    // reach another processor's cards).
    const bool gone = tqctl::UseSetOfSelected(found.manager) == tqctl::EProcessorSet::Gone;
    found.pelorin = found.manager->GetPelorinOP();
    if (gone)
        return found;
    found.receiverOP = found.manager->GetReceiverOP();
    found.receiverUpgrade = found.manager->GetReceiverUpgrade();
    found.receiverInfo = found.manager->GetReceiverInfo();
    return found;
}

bool CInterfaceControl::Refresh()
{
    // Nothing of an earlier device set survives a refresh, whatever the
    // current set offers now.
    const SCurrentObjects found = LookUpCurrent();
    m_pDeviceManager = found.manager;
    m_pPelorinOP = found.pelorin;
    m_pReceiverOP = found.receiverOP;
    m_pReceiverUpgrade = found.receiverUpgrade;
    m_pReceiverInfo = found.receiverInfo;
    return m_pPelorinOP != nullptr;
}
