#include "base/InterfaceControl.h"

#include "TQHVNDevice/IDeviceManager.h"
#include "base/ManagerEntry.h"
#include "tqcommon/Assert.h"

bool CInterfaceControl::Refresh()
{
    // Nothing of an earlier device set survives a refresh, whatever the
    // current set offers now.
    m_pPelorinOP = nullptr;
    m_pReceiverOP = nullptr;
    m_pReceiverUpgrade = nullptr;
    m_pReceiverInfo = nullptr;
    m_pDeviceManager = tqctl::DeviceManager();
    TQ_ASSERT(m_pDeviceManager);
    if (!m_pDeviceManager)
        return false;
    R7AutoLock lock(m_pDeviceManager);
    m_pPelorinOP = m_pDeviceManager->GetPelorinOP();
    m_pReceiverOP = m_pDeviceManager->GetReceiverOP();
    m_pReceiverUpgrade = m_pDeviceManager->GetReceiverUpgrade();
    m_pReceiverInfo = m_pDeviceManager->GetReceiverInfo();
    return m_pPelorinOP != nullptr;
}
