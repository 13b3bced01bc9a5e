#pragma once
// The processor list: tree 0 (local) and tree 1 (network), and an index of
// which tree holds each processor. "The tree in use" is tree 1 while the
// run-time network-mode flag is set, tree 0 otherwise. The order of the
// operations is the contract with the control library.
//
// List file results: 0 done; 1 nothing to save (empty tree); 2 not a valid
// list (empty, too large, wrong checksum, malformed XML, no TreeType, or for
// the check a network list or one without nodes); 3 the file could not be
// opened (reading) or not put in place (saving); 4 reading or writing
// failed part way.
#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraTQModel/PrcListDataDefine.h"

class IPrcListData {
public:
    virtual int32_t SaveListFile(const std::string& path, bool networkTree) = 0;
    virtual int32_t CheckListFile(const std::string& path) = 0;
    virtual int32_t LoadListFile(const std::string& path) = 0;
    virtual void ResetProcessorStates() = 0;
    virtual void ResetProcessorState(const QUuid& id) = 0;
    virtual void SetPrcTree(const SProcessorAllNode& root) = 0;
    virtual void GetPrcTree(SProcessorAllNode& root) = 0;
    virtual void GetNetworkPrcTree(SProcessorAllNode& root) = 0;
    virtual bool GetProcessorAddress(const QUuid& id, SPrcAddress& address) = 0;
    virtual bool FindProcessorByAddress(const SPrcAddress& address, SProcessorNode& node) = 0;
    virtual void ChangeProcessorId(const SPrcAddress& address, const QUuid& newId) = 0;
    virtual void AddPrcGroup(const SProcessorGroupNode& group) = 0;
    virtual void AddProcessor(const SProcessorNode& node, bool networkTree) = 0;
    // Both return the id to select next.
    virtual QUuid RemovePrcGroup(const QUuid& groupId, bool withProcessors) = 0;
    virtual QUuid RemoveNode(const QUuid& id) = 0;
    virtual void ClearAll() = 0;
    virtual void MoveProcessorToGroup(const QUuid& id, const QUuid& groupId) = 0;
    virtual void SetGroupName(const QUuid& groupId, const QString& name) = 0;
    virtual void SetProcessorNodeType(const QUuid& id, int32_t type) = 0;
    virtual void SetProcessorName(const QUuid& id, const QString& name) = 0;
    virtual void SetProcessorState(const QUuid& id, int32_t state) = 0;
    virtual void SetProcessorOnline(const QUuid& id, bool online) = 0;
    virtual bool IsProcessorOnline(const QUuid& id) = 0;
    virtual void SetProcessorNodeInfo(const QUuid& id, const QString& info) = 0;
    virtual void SetProcessorAddress(const QUuid& id, int32_t ip, int32_t port, int32_t udpPort) = 0;
    virtual void SetProcessorIP(const QUuid& id, int32_t ip) = 0;
    virtual void SetProcessorPorts(const QUuid& id, int32_t port, int32_t udpPort) = 0;
    virtual void SetNodeExpand(const QUuid& id, bool expand) = 0;
    virtual void SetGroupExpand(const QUuid& groupId, bool expand) = 0;
    virtual void SetProcessorExpand(const QUuid& id, bool expand) = 0;
    virtual int32_t GetNetworkProcessorCount() = 0;
    virtual int32_t GetNetworkOnlineCount() = 0;
    virtual int32_t GetProcessorCount() = 0;
    virtual int32_t GetOnlineCount() = 0;
    virtual int32_t GetNextGroupNumber() = 0;
    virtual void GetProcessorIPs(std::vector<int32_t>& ips) = 0;
    virtual int32_t GetNodeKind(const QUuid& id) = 0;
    virtual void GetAllProcessors(std::vector<SProcessorNode>& nodes) = 0;
    virtual void GetProcessorsOfTree(bool networkTree, std::vector<SProcessorNode>& nodes) = 0;
    virtual void GetAllProcessorIds(std::vector<QUuid>& ids) = 0;
    virtual void GetProcessorsOfGroup(const QUuid& groupId, std::vector<SProcessorNode>& nodes) = 0;
    virtual bool GetProcessor(const QUuid& id, SProcessorNode& node) = 0;

protected:
    ~IPrcListData() = default;
};
