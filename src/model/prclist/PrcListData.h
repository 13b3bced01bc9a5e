#pragma once
// The processor list behind g_pPrcListData: two trees and an index of which
// tree holds each processor. The list asks the run-time data for the
// network-mode flag while holding its own lock (list lock first).
#include <map>

#include "VelmoraTQModel/IPrcListData.h"
#include "lock/RWLock.h"

class IConfigData;
class IRuntimeData;

class CPrcListData final : public IPrcListData {
public:
    // The run-time data and configuration it consults; null means the
    // published singletons.
    explicit CPrcListData(IRuntimeData* runtime = nullptr, IConfigData* config = nullptr)
        : m_runtime(runtime), m_config(config)
    {
    }

    int32_t SaveListFile(const std::string& path, bool networkTree) override;
    int32_t CheckListFile(const std::string& path) override;
    int32_t LoadListFile(const std::string& path) override;
    void ResetProcessorStates() override;
    void ResetProcessorState(const QUuid& id) override;
    void SetPrcTree(const SProcessorAllNode& root) override;
    void GetPrcTree(SProcessorAllNode& root) override;
    void GetNetworkPrcTree(SProcessorAllNode& root) override;
    bool GetProcessorAddress(const QUuid& id, SPrcAddress& address) override;
    bool FindProcessorByAddress(const SPrcAddress& address, SProcessorNode& node) override;
    void ChangeProcessorId(const SPrcAddress& address, const QUuid& newId) override;
    void AddPrcGroup(const SProcessorGroupNode& group) override;
    void AddProcessor(const SProcessorNode& node, bool networkTree) override;
    QUuid RemovePrcGroup(const QUuid& groupId, bool withProcessors) override;
    QUuid RemoveNode(const QUuid& id) override;
    void ClearAll() override;
    void MoveProcessorToGroup(const QUuid& id, const QUuid& groupId) override;
    void SetGroupName(const QUuid& groupId, const QString& name) override;
    void SetProcessorNodeType(const QUuid& id, int32_t type) override;
    void SetProcessorName(const QUuid& id, const QString& name) override;
    void SetProcessorState(const QUuid& id, int32_t state) override;
    void SetProcessorOnline(const QUuid& id, bool online) override;
    bool IsProcessorOnline(const QUuid& id) override;
    void SetProcessorNodeInfo(const QUuid& id, const QString& info) override;
    void SetProcessorAddress(const QUuid& id, int32_t ip, int32_t port, int32_t udpPort) override;
    void SetProcessorIP(const QUuid& id, int32_t ip) override;
    void SetProcessorPorts(const QUuid& id, int32_t port, int32_t udpPort) override;
    void SetNodeExpand(const QUuid& id, bool expand) override;
    void SetGroupExpand(const QUuid& groupId, bool expand) override;
    void SetProcessorExpand(const QUuid& id, bool expand) override;
    int32_t GetNetworkProcessorCount() override;
    int32_t GetNetworkOnlineCount() override;
    int32_t GetProcessorCount() override;
    int32_t GetOnlineCount() override;
    int32_t GetNextGroupNumber() override;
    void GetProcessorIPs(std::vector<int32_t>& ips) override;
    int32_t GetNodeKind(const QUuid& id) override;
    void GetAllProcessors(std::vector<SProcessorNode>& nodes) override;
    void GetProcessorsOfTree(bool networkTree, std::vector<SProcessorNode>& nodes) override;
    void GetAllProcessorIds(std::vector<QUuid>& ids) override;
    void GetProcessorsOfGroup(const QUuid& groupId, std::vector<SProcessorNode>& nodes) override;
    bool GetProcessor(const QUuid& id, SProcessorNode& node) override;

    // Largest list file read; a larger one is refused as invalid.
    static constexpr size_t kMaxListFileSize = 16u << 20;
    // The list file bytes of a tree (checksum byte, then the XML text).
    static std::string FormatListFile(const SProcessorAllNode& root, bool networkTree);

private:
    // Where a processor node sits: the list that holds it, its position and
    // the group (null for the root's list).
    struct SPlace {
        QList<SProcessorNode>* list = nullptr;
        int index = -1;
        SProcessorGroupNode* group = nullptr;
        SProcessorNode& Node() const { return (*list)[index]; }
    };

    bool NetworkInUse();
    SProcessorAllNode& TreeInUse() { return NetworkInUse() ? m_tree1 : m_tree0; }
    SProcessorAllNode& Tree(bool network) { return network ? m_tree1 : m_tree0; }
    static SPlace Find(SProcessorAllNode& tree, const QUuid& id);
    static SPlace FindByAddress(SProcessorAllNode& tree, const SPrcAddress& address);
    static SProcessorGroupNode* FindGroup(SProcessorAllNode& tree, const QUuid& groupId);
    // The processor through the index (an invalid place when unknown).
    SPlace Lookup(const QUuid& id);
    template <class Change>
    void ChangeProcessor(const QUuid& id, bool resort, Change change);
    static void SortProcessors(QList<SProcessorNode>& list);
    static void SortGroups(QList<SProcessorGroupNode>& groups);
    static std::vector<SProcessorNode> DisplayOrder(const SProcessorAllNode& tree);
    static int32_t CountProcessors(const SProcessorAllNode& tree, bool onlineOnly);
    QString TypeName(int32_t type);

    CRWLock m_lock;
    SProcessorAllNode m_tree0;
    SProcessorAllNode m_tree1;
    std::map<QUuid, bool> m_index;  // false: tree 0, true: tree 1
    IRuntimeData* m_runtime;
    IConfigData* m_config;
};
