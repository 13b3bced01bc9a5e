/*
 * Puts the control under test on top of a swapped device registry and project control for the
 * lifetime of one scene. The constructor saves two global pointers and aims them at the scene's
 * own members, and the destructor puts them back. In between, interface queries pass through a
 * filter that fails for hidden pairs of processor and interface and forwards the rest, while
 * Targets reads back the recorded commands.
 */
#include "PrcOtherScene.h"

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

namespace tqtest {

bool CFeatureHidingDevices::Hidden(const SUUID& id, const char* iid) const
{
    // The null test must come first, because building a std::string key from a null pointer is
    // undefined.
    return iid && m_hidden.count({id, iid}) > 0;
}

bool CFeatureHidingDevices::QueryCurInterface(const char* iid, void** out)
{
    if (Hidden(g_pRuntimeData->GetCurPrcID(), iid))
        return false;
    return m_real->QueryCurInterface(iid, out);
}

bool CFeatureHidingDevices::QueryDeviceInterface(const SUUID& id, const char* iid, void** out)
{
    if (Hidden(id, iid))
        return false;
    return m_real->QueryDeviceInterface(id, iid, out);
}

CPrcOtherScene::CPrcOtherScene() : m_hiding(g_pDevicesData)
{
    m_savedProjects = g_pProjectManageControl;
    g_pProjectManageControl = &projects;
    m_realDevices = g_pDevicesData;
    g_pDevicesData = &m_hiding;
    for (const CModelProcessor* p : {&first, &second, &third})
        SetOnline(*p, true);
    control.Attach(&observer);
}

CPrcOtherScene::~CPrcOtherScene()
{
    // This body runs before the members are destroyed, so neither the control nor the globals keep
    // a pointer to a dead member.
    control.Detach(&observer);
    g_pDevicesData = m_realDevices;
    g_pProjectManageControl = m_savedProjects;
}

void CPrcOtherScene::SelectAll() { SelectProcessors({&first, &second, &third}); }

void CPrcOtherScene::SetOnline(const CModelProcessor& processor, bool online)
{
    g_pPrcListData->SetProcessorOnline(processor.QId(), online);
}

void CPrcOtherScene::CloseProject(const CModelProcessor& processor)
{
    processor.Feature<IPrcStatusData>(tqiid::IPrcStatusData)->SetCurProjectId(SUUID());
}

std::vector<SUUID> CPrcOtherScene::Targets(const std::string& command) const
{
    std::vector<SUUID> ids;
    for (const SRecordedCall& call : device.pelorin.Calls()) {
        if (call.name != command)
            continue;
        ids.push_back(call.prc);
    }
    return ids;
}

} // namespace tqtest
