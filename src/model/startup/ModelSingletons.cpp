/*
 * Builds the six singletons one after another, publishes each through its exported pointer and
 * later deletes them in reverse. Create and Delete do the work for one singleton and tell the
 * optional observer about it.
 */
#include "startup/ModelSingletons.h"

#include "VelmoraTQModel/VelmoraTQModel.h"
#include "config/ConfigData.h"
#include "netadapter/NetAdapterData.h"
#include "prclist/PrcListData.h"
#include "registry/DevicesData.h"
#include "runtime/RuntimeData.h"
#include "status/ProgressData.h"

template <class T, class I>
void CModelSingletons::Create(std::unique_ptr<T>& owner, I*& published, const char* name)
{
    owner = std::make_unique<T>();
    // The observer runs once the object is built but before it is published, so it cannot yet
    // reach it through the exported pointer.
    if (m_observer)
        m_observer(name, true);
    published = owner.get();
}

template <class T>
void CModelSingletons::Delete(std::unique_ptr<T>& owner, const char* name)
{
    if (!owner)
        return;
    // Told before the reset, while the object still exists.
    if (m_observer)
        m_observer(name, false);
    owner.reset();
}

CModelSingletons::CModelSingletons(Observer observer) : m_observer(std::move(observer))
{
    // Keep this order in step with the destructor, which has to mirror it.
    Create(m_runtimeData, g_pRuntimeData, "CRuntimeData");
    Create(m_progressData, g_pRcvProgressData, "CProgressData");
    Create(m_prcListData, g_pPrcListData, "CPrcListData");
    Create(m_netAdapterData, g_pNetAdapterData, "CNetAdapterData");
    Create(m_devicesData, g_pDevicesData, "CDevicesData");
    Create(m_configData, g_pConfigData, "CConfigData");
}

// The configuration goes first and saves its preferences once more; the
// device registry (with every device) before the run-time data.
CModelSingletons::~CModelSingletons()
{
    Delete(m_configData, "CConfigData");
    Delete(m_devicesData, "CDevicesData");
    Delete(m_netAdapterData, "CNetAdapterData");
    Delete(m_prcListData, "CPrcListData");
    Delete(m_progressData, "CProgressData");
    Delete(m_runtimeData, "CRuntimeData");
}
