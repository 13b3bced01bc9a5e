#pragma once
// The processor list control: the list model's operations for the views,
// with observers told when the list changed (event 38), and the tear-down
// of a processor's run-time object, device and detection address before
// the model drops its node. It keeps no list data of its own.
#include "VelmoraTQControl/IProcessorListControl.h"
#include "VelmoraTQControl/ObserverPattern.h"

class CProcessorListControl final : public IProcessorListControl, public CSubject {
public:
    static constexpr int kListChanged = 38;

    void Attach(CObserver* observer) override { CSubject::Attach(observer); }
    void Detach(CObserver* observer) override { CSubject::Detach(observer); }
    int32_t SaveListFile(const std::string& path, bool networkTree) override;
    int32_t CheckListFile(const std::string& path) override;
    int32_t LoadListFile(const std::string& path) override;
    void SetPrcTree(const SProcessorAllNode& root) override;
    void GetPrcTree(SProcessorAllNode& root) override;
    void GetNetworkPrcTree(SProcessorAllNode& root) override;
    void AddPrcGroup(const SProcessorGroupNode& group, bool notify) override;
    QUuid RemovePrcGroup(const QUuid& groupId, bool withProcessors) override;
    QUuid RemoveProcessor(const QUuid& id) override;
    void MoveProcessorToGroup(const QUuid& id, const QUuid& groupId) override;
    void SetGroupName(const QUuid& groupId, const QString& name) override;
    void SetProcessorName(const QUuid& id, const QString& name) override;
    void SetProcessorState(const QUuid& id, int32_t state) override;
    void SetProcessorOnline(const QUuid& id, bool online) override;
    bool IsProcessorOnline(const QUuid& id) override;
    void SetProcessorNodeInfo(const QUuid& id, const QString& info) override;
    void SetNodeExpand(const QUuid& id, bool expand) override;
    void SetGroupExpand(const QUuid& groupId, bool expand) override;
    void SetProcessorExpand(const QUuid& id, bool expand) override;
    int32_t GetConstant() override { return 2; }
    int32_t GetNetworkProcessorCount() override;
    int32_t GetNetworkOnlineCount() override;
    int32_t GetProcessorCount() override;
    int32_t GetOnlineCount() override;
    int32_t GetNextGroupNumber() override;
    void GetProcessorIPs(std::vector<int32_t>& ips) override;
    int32_t GetNodeKind(const QUuid& id) override;
    void GetAllProcessors(std::vector<SProcessorNode>& nodes) override;
    void GetProcessorsOfTree(bool networkTree, std::vector<SProcessorNode>& nodes) override;
    void GetProcessorsOfGroup(const QUuid& groupId, std::vector<SProcessorNode>& nodes) override;
    bool GetProcessor(const QUuid& id, SProcessorNode& node) override;

private:
    // The steps that take a processor out of everything but the list.
    static void ForgetProcessor(const QUuid& id);
};
