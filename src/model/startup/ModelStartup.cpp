// Creates the model's singletons when the library is loaded, in the order
// later ones may rely on, and deletes them in the reverse order when it is
// unloaded. The exported pointers are published only once their object is
// fully built; they are not cleared at unload.
#include <memory>

#include "VelmoraTQModel/VelmoraTQModel.h"
#include "config/ConfigData.h"
#include "netadapter/NetAdapterData.h"

extern "C" {
INetAdapterData* g_pNetAdapterData = nullptr;
IConfigData* g_pConfigData = nullptr;
}

CVelmoraTQModel::CVelmoraTQModel() = default;

namespace {

class CModelSingletons {
public:
    CModelSingletons()
    {
        // Order: run-time data, progress data, processor list, adapters,
        // device registry, configuration. Each is published once built.
        m_netAdapterData = std::make_unique<CNetAdapterData>();
        g_pNetAdapterData = m_netAdapterData.get();
        m_configData = std::make_unique<CConfigData>();
        g_pConfigData = m_configData.get();
    }
    ~CModelSingletons()
    {
        // Reverse order; the configuration saves its preferences once more.
        m_configData.reset();
        m_netAdapterData.reset();
    }

private:
    std::unique_ptr<CNetAdapterData> m_netAdapterData;
    std::unique_ptr<CConfigData> m_configData;
};

const CModelSingletons g_singletons;

} // namespace
