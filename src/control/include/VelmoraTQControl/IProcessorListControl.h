/*
 * Gives views one abstract entry to a tree of groups and processors, addressed by QUuid. Whole
 * trees go in and out as SProcessorAllNode, single nodes are edited by id, and flat SProcessorNode
 * lists serve callers that need no hierarchy. Some edits are marked with event 38 and others are
 * not, so a view that makes an unmarked one must refresh itself.
 */
#pragma once
// The processor list as the views see it: the list model's operations, with
// observers told of a change (event 38) and a processor's device, run-time
// object and address removed with its node.
#include <cstdint>
#include <string>
#include <vector>

#include <QString>
#include <QUuid>

#include "VelmoraTQModel/PrcListDataDefine.h"

class CObserver;

// Not a QObject, so positions start at 0 and there are no signals to connect to; Attach is the way
// to hear of changes.
class IProcessorListControl {
public:
    virtual void Attach(CObserver* observer) = 0;                                    //  0
    virtual void Detach(CObserver* observer) = 0;                                    //  1
    virtual int32_t SaveListFile(const std::string& path, bool networkTree) = 0;     //  2
    virtual int32_t CheckListFile(const std::string& path) = 0;                      //  3
    virtual int32_t LoadListFile(const std::string& path) = 0;                       //  4
    virtual void SetPrcTree(const SProcessorAllNode& root) = 0;                      //  5
    virtual void GetPrcTree(SProcessorAllNode& root) = 0;                            //  6
    virtual void GetNetworkPrcTree(SProcessorAllNode& root) = 0;                     //  7
    // When adding several groups, pass notify as false for all but the last: five groups then cost
    // one event 38 instead of five.
    virtual void AddPrcGroup(const SProcessorGroupNode& group, bool notify) = 0;     //  8 event 38 with notify
    virtual QUuid RemovePrcGroup(const QUuid& groupId, bool withProcessors) = 0;     //  9
    virtual QUuid RemoveProcessor(const QUuid& id) = 0;                              // 10
    virtual void MoveProcessorToGroup(const QUuid& id, const QUuid& groupId) = 0;    // 11 event 38
    virtual void SetGroupName(const QUuid& groupId, const QString& name) = 0;        // 12 event 38
    virtual void SetProcessorName(const QUuid& id, const QString& name) = 0;         // 13 event 38
    virtual void SetProcessorState(const QUuid& id, int32_t state) = 0;              // 14
    virtual void SetProcessorOnline(const QUuid& id, bool online) = 0;               // 15 event 38
    virtual bool IsProcessorOnline(const QUuid& id) = 0;                             // 16
    virtual void SetProcessorNodeInfo(const QUuid& id, const QString& info) = 0;     // 17
    virtual void SetNodeExpand(const QUuid& id, bool expand) = 0;                    // 18
    virtual void SetGroupExpand(const QUuid& groupId, bool expand) = 0;              // 19
    virtual void SetProcessorExpand(const QUuid& id, bool expand) = 0;               // 20
    // Holds position 21. Deleting it as useless would shift GetNetworkProcessorCount from 22 to 21
    // and every later operation with it.
    virtual int32_t GetConstant() = 0;                                               // 21 always 2
    virtual int32_t GetNetworkProcessorCount() = 0;                                  // 22
    virtual int32_t GetNetworkOnlineCount() = 0;                                     // 23
    virtual int32_t GetProcessorCount() = 0;                                         // 24
    virtual int32_t GetOnlineCount() = 0;                                            // 25
    virtual int32_t GetNextGroupNumber() = 0;                                        // 26
    // The addresses are signed here but unsigned in AddProcessorByAddress. One with its top bit
    // set reads as negative, so cast to uint32_t before comparing, sorting or printing.
    virtual void GetProcessorIPs(std::vector<int32_t>& ips) = 0;                     // 27
    virtual int32_t GetNodeKind(const QUuid& id) = 0;                                // 28
    virtual void GetAllProcessors(std::vector<SProcessorNode>& nodes) = 0;           // 29
    virtual void GetProcessorsOfTree(bool networkTree, std::vector<SProcessorNode>& nodes) = 0;   // 30
    virtual void GetProcessorsOfGroup(const QUuid& groupId, std::vector<SProcessorNode>& nodes) = 0;  // 31
    // Check the result before using the node, since an id can be unknown to the list.
    virtual bool GetProcessor(const QUuid& id, SProcessorNode& node) = 0;            // 32

protected:
    // Being protected, it stops a delete through this interface from compiling; being non-virtual,
    // it takes no table position, so the numbers above hold. Making it virtual would break that.
    ~IProcessorListControl() = default;
};
