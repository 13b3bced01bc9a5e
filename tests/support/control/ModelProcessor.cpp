/*
 * Builds a processor in the global model stores for a test and takes it out again on destruction.
 * The constructor makes a fresh id and registers it as a device, then as a run-time object, then
 * as a list node, and the accessors look everything up again by that id. The stores are
 * process-wide, so two objects alive together share one selection.
 */
#include "support/control/ModelProcessor.h"

#include <vector>

#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "tqcommon/Guid.h"

namespace tqtest {

CModelProcessor::CModelProcessor(int32_t canvasWidth, int32_t canvasHeight, bool select) : m_id(tq::NewGuid())
{
    g_pDevicesData->AddDevice(m_id, 12, "test processor", 0);
    g_pRuntimeData->AddPrcRuntime(m_id);
    SProcessorNode node;
    node.id = ToQUuid(m_id);
    node.name = QStringLiteral("test processor");
    g_pPrcListData->AddProcessor(node, false);

    SNewProjectParam project;
    project.projectId = tq::NewGuid();
    project.layerId = tq::NewGuid();
    project.layerName = "Tier 1";
    project.canvasWidth = canvasWidth;
    project.canvasHeight = canvasHeight;
    void* status = nullptr;
    // The project is created through the device's own status interface, so the device must already
    // be added. If the interface isn't found, no project is made and construction goes on.
    if (g_pDevicesData->QueryDeviceInterface(m_id, tqiid::IPrcStatusData, &status))
        static_cast<IPrcStatusData*>(status)->CreateProject(project);
    // This replaces the whole selection, so a processor built later with select on deselects
    // earlier ones.
    if (select)
        g_pRuntimeData->SetSelectedNodes({m_id});
}

CModelProcessor::~CModelProcessor()
{
    std::vector<SUUID> selected;
    g_pRuntimeData->GetSelectedNodes(selected);
    std::vector<SUUID> kept;
    for (const SUUID& id : selected) {
        if (id != m_id)
            kept.push_back(id);
    }
    // The id leaves the selection before its run-time object goes, so the selection doesn't name a
    // removed processor. Other selected ids keep their order.
    g_pRuntimeData->SetSelectedNodes(kept);
    g_pRuntimeData->RemovePrcRuntime(m_id);
    g_pPrcListData->RemoveNode(ToQUuid(m_id));
    g_pDevicesData->RemoveDevice(m_id);
}

QUuid CModelProcessor::QId() const { return ToQUuid(m_id); }

IPrcRuntimeData* CModelProcessor::Runtime() const { return g_pRuntimeData->GetPrcRuntime(m_id); }

void* CModelProcessor::RawFeature(const char* iid) const
{
    void* found = nullptr;
    return g_pDevicesData->QueryDeviceInterface(m_id, iid, &found) ? found : nullptr;
}

void SelectProcessors(std::initializer_list<const CModelProcessor*> processors)
{
    std::vector<SUUID> ids;
    for (const CModelProcessor* processor : processors)
        ids.push_back(processor->Id());
    g_pRuntimeData->SetSelectedNodes(ids);
}

} // namespace tqtest
