// The processor list control: forwards to the list model and tells the
// observers after the operations that change what the views show.
#include "prclist/ProcessorListControl.h"

#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

int32_t CProcessorListControl::SaveListFile(const std::string& path, bool networkTree)
{
    return g_pPrcListData->SaveListFile(path, networkTree);
}
int32_t CProcessorListControl::CheckListFile(const std::string& path) { return g_pPrcListData->CheckListFile(path); }
int32_t CProcessorListControl::LoadListFile(const std::string& path) { return g_pPrcListData->LoadListFile(path); }
void CProcessorListControl::SetPrcTree(const SProcessorAllNode& root) { g_pPrcListData->SetPrcTree(root); }
void CProcessorListControl::GetPrcTree(SProcessorAllNode& root) { g_pPrcListData->GetPrcTree(root); }
void CProcessorListControl::GetNetworkPrcTree(SProcessorAllNode& root) { g_pPrcListData->GetNetworkPrcTree(root); }

void CProcessorListControl::AddPrcGroup(const SProcessorGroupNode& group, bool notify)
{
    g_pPrcListData->AddPrcGroup(group);
    if (notify)
        Notify(kListChanged);
}

void CProcessorListControl::ForgetProcessor(const QUuid& id)
{
    const SUUID key = ToGuid(id);
    g_pRuntimeData->RemoveSelectedNode(key);
    if (g_pDevicesData)
        g_pDevicesData->RemoveDevice(key);
    g_pRuntimeData->RemovePrcRuntime(key);
}

// A simulator is stopped in network mode; otherwise the processor's
// detection address is dropped.
QUuid CProcessorListControl::RemoveProcessor(const QUuid& id)
{
    if (g_pPrcBasicControl) {
        if (g_pRuntimeData->GetNetworkMode())
            g_pPrcBasicControl->StopSimulator(id);
        else
            g_pPrcBasicControl->RemoveDetectAddress(id);
    }
    ForgetProcessor(id);
    return g_pPrcListData->RemoveNode(id);
}

QUuid CProcessorListControl::RemovePrcGroup(const QUuid& groupId, bool withProcessors)
{
    g_pRuntimeData->RemoveSelectedNode(ToGuid(groupId));
    if (withProcessors) {
        std::vector<SProcessorNode> nodes;
        g_pPrcListData->GetProcessorsOfGroup(groupId, nodes);
        for (const SProcessorNode& node : nodes) {
            if (g_pPrcBasicControl) {
                g_pPrcBasicControl->RemoveDetectAddress(node.id);
                g_pPrcBasicControl->StopSimulator(node.id);
            }
            ForgetProcessor(node.id);
        }
    }
    return g_pPrcListData->RemovePrcGroup(groupId, withProcessors);
}

void CProcessorListControl::MoveProcessorToGroup(const QUuid& id, const QUuid& groupId)
{
    g_pPrcListData->MoveProcessorToGroup(id, groupId);
    Notify(kListChanged);
}

void CProcessorListControl::SetGroupName(const QUuid& groupId, const QString& name)
{
    g_pPrcListData->SetGroupName(groupId, name);
    Notify(kListChanged);
}

void CProcessorListControl::SetProcessorName(const QUuid& id, const QString& name)
{
    g_pPrcListData->SetProcessorName(id, name);
    Notify(kListChanged);
}

void CProcessorListControl::SetProcessorState(const QUuid& id, int32_t state)
{
    g_pPrcListData->SetProcessorState(id, state);
}

void CProcessorListControl::SetProcessorOnline(const QUuid& id, bool online)
{
    g_pPrcListData->SetProcessorOnline(id, online);
    Notify(kListChanged);
}

bool CProcessorListControl::IsProcessorOnline(const QUuid& id) { return g_pPrcListData->IsProcessorOnline(id); }
void CProcessorListControl::SetProcessorNodeInfo(const QUuid& id, const QString& info)
{
    g_pPrcListData->SetProcessorNodeInfo(id, info);
}
void CProcessorListControl::SetNodeExpand(const QUuid& id, bool expand) { g_pPrcListData->SetNodeExpand(id, expand); }
void CProcessorListControl::SetGroupExpand(const QUuid& groupId, bool expand)
{
    g_pPrcListData->SetGroupExpand(groupId, expand);
}
void CProcessorListControl::SetProcessorExpand(const QUuid& id, bool expand)
{
    g_pPrcListData->SetProcessorExpand(id, expand);
}
int32_t CProcessorListControl::GetNetworkProcessorCount() { return g_pPrcListData->GetNetworkProcessorCount(); }
int32_t CProcessorListControl::GetNetworkOnlineCount() { return g_pPrcListData->GetNetworkOnlineCount(); }
int32_t CProcessorListControl::GetProcessorCount() { return g_pPrcListData->GetProcessorCount(); }
int32_t CProcessorListControl::GetOnlineCount() { return g_pPrcListData->GetOnlineCount(); }
int32_t CProcessorListControl::GetNextGroupNumber() { return g_pPrcListData->GetNextGroupNumber(); }
void CProcessorListControl::GetProcessorIPs(std::vector<int32_t>& ips) { g_pPrcListData->GetProcessorIPs(ips); }
int32_t CProcessorListControl::GetNodeKind(const QUuid& id) { return g_pPrcListData->GetNodeKind(id); }
void CProcessorListControl::GetAllProcessors(std::vector<SProcessorNode>& nodes)
{
    g_pPrcListData->GetAllProcessors(nodes);
}
void CProcessorListControl::GetProcessorsOfTree(bool networkTree, std::vector<SProcessorNode>& nodes)
{
    g_pPrcListData->GetProcessorsOfTree(networkTree, nodes);
}
void CProcessorListControl::GetProcessorsOfGroup(const QUuid& groupId, std::vector<SProcessorNode>& nodes)
{
    g_pPrcListData->GetProcessorsOfGroup(groupId, nodes);
}
bool CProcessorListControl::GetProcessor(const QUuid& id, SProcessorNode& node)
{
    return g_pPrcListData->GetProcessor(id, node);
}
