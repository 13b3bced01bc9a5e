// Creates the model's singletons when the library is loaded, in the order
// later ones may rely on, and deletes them in the reverse order when it is
// unloaded. The exported pointers are published only once their object is
// fully built; they are not cleared at unload. (The pointers themselves are
// defined apart, so classes that reach their neighbours through them can be
// linked into tests without this unit.)
#include <memory>

#include "VelmoraTQModel/VelmoraTQModel.h"
#include "config/ConfigData.h"
#include "netadapter/NetAdapterData.h"
#include "prclist/PrcListData.h"
#include "registry/DevicesData.h"
#include "runtime/RuntimeData.h"
#include "status/ProgressData.h"

CVelmoraTQModel::CVelmoraTQModel() = default;

namespace {

class CModelSingletons {
public:
    CModelSingletons()
    {
        // Order: run-time data, progress data, processor list, adapters,
        // device registry, configuration. Each is published once built.
        m_runtimeData = std::make_unique<CRuntimeData>();
        g_pRuntimeData = m_runtimeData.get();
        m_progressData = std::make_unique<CProgressData>();
        g_pRcvProgressData = m_progressData.get();
        m_prcListData = std::make_unique<CPrcListData>();
        g_pPrcListData = m_prcListData.get();
        m_netAdapterData = std::make_unique<CNetAdapterData>();
        g_pNetAdapterData = m_netAdapterData.get();
        m_devicesData = std::make_unique<CDevicesData>();
        g_pDevicesData = m_devicesData.get();
        m_configData = std::make_unique<CConfigData>();
        g_pConfigData = m_configData.get();
    }
    ~CModelSingletons()
    {
        // Reverse order; the configuration saves its preferences once more.
        m_configData.reset();
        m_devicesData.reset();
        m_netAdapterData.reset();
        m_prcListData.reset();
        m_progressData.reset();
        m_runtimeData.reset();
    }

private:
    std::unique_ptr<CRuntimeData> m_runtimeData;
    std::unique_ptr<CProgressData> m_progressData;
    std::unique_ptr<CPrcListData> m_prcListData;
    std::unique_ptr<CNetAdapterData> m_netAdapterData;
    std::unique_ptr<CDevicesData> m_devicesData;
    std::unique_ptr<CConfigData> m_configData;
};

const CModelSingletons g_singletons;

} // namespace
