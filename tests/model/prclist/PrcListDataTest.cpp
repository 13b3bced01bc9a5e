#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ListFixture.h"

using namespace tqtest;

namespace {
std::vector<QUuid> Ids(const std::vector<SProcessorNode>& nodes)
{
    std::vector<QUuid> ids;
    for (const SProcessorNode& n : nodes)
        ids.push_back(n.id);
    return ids;
}

// Group 1 ("Group 1") holds processors 11 and 12 (by name A, B); group 2
// ("Group 2") holds 21; the root holds 31 and 32.
void Populate(CPrcListData& list)
{
    SProcessorGroupNode g1 = Group(1, "Group 1");
    g1.processors = {Processor(11, "A"), Processor(12, "B")};
    g1.processors[0].groupId = g1.processors[1].groupId = g1.id;
    SProcessorGroupNode g2 = Group(2, "Group 2");
    g2.processors = {Processor(21, "C")};
    g2.processors[0].groupId = g2.id;
    SProcessorAllNode root;
    root.groups = {g1, g2};
    root.processors = {Processor(31, "D"), Processor(32, "E")};
    list.SetPrcTree(root);
}
} // namespace

// Node kinds: root for the null id, groups, processors, 0 for unknown ids.
TEST(PrcListData, NodeKinds)
{
    ListAndRuntime m;
    Populate(m.list);
    EXPECT_EQ(m.list.GetNodeKind(QUuid()), enProcAllNode);
    EXPECT_EQ(m.list.GetNodeKind(Id(2)), enProcGroupNode);
    EXPECT_EQ(m.list.GetNodeKind(Id(12)), enProcessorNode);
    EXPECT_EQ(m.list.GetNodeKind(Id(32)), enProcessorNode);
    EXPECT_EQ(m.list.GetNodeKind(Id(99)), enProcEnvalid);
}

// The node to select after a removal: the previous processor, the group,
// the last group, or the null id.
TEST(PrcListData, RemoveNodeSelectsTheNeighbour)
{
    struct Case {
        uint8_t removed;
        QUuid next;
    };
    const Case cases[] = {{12, Id(11)}, {11, Id(1)}, {32, Id(31)}, {31, Id(2)}, {99, QUuid()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        ListAndRuntime m;
        Populate(m.list);
        EXPECT_EQ(m.list.RemoveNode(Id(c.removed)), c.next);
        SProcessorNode gone;
        EXPECT_FALSE(m.list.GetProcessor(Id(c.removed), gone));
    }
    ListAndRuntime m;
    m.list.AddProcessor(Processor(31, "D"), false);
    EXPECT_EQ(m.list.RemoveNode(Id(31)), QUuid());  // no groups left to select
}

// Removing a group: its processors go with it (and leave the index) or
// move to the root with null group ids; the previous group is selected.
TEST(PrcListData, RemoveGroup)
{
    ListAndRuntime m;
    Populate(m.list);
    EXPECT_EQ(m.list.RemovePrcGroup(Id(2), false), Id(1));
    SProcessorNode moved;
    ASSERT_TRUE(m.list.GetProcessor(Id(21), moved));
    EXPECT_TRUE(moved.groupId.isNull());
    EXPECT_EQ(m.list.GetNodeKind(Id(2)), enProcEnvalid);
    SProcessorAllNode tree;
    m.list.GetPrcTree(tree);
    EXPECT_EQ(tree.processors.size(), 3);

    EXPECT_EQ(m.list.RemovePrcGroup(Id(1), true), QUuid());
    SPrcAddress address;
    EXPECT_FALSE(m.list.GetProcessorAddress(Id(11), address));
    EXPECT_EQ(m.list.GetProcessorCount(), 3);
    EXPECT_EQ(m.list.RemovePrcGroup(Id(7), true), QUuid());
}

// Moving a processor between groups and the root; an unknown group keeps
// it where it is.
TEST(PrcListData, MoveProcessorToGroup)
{
    ListAndRuntime m;
    Populate(m.list);
    m.list.MoveProcessorToGroup(Id(31), Id(2));
    std::vector<SProcessorNode> members;
    m.list.GetProcessorsOfGroup(Id(2), members);
    EXPECT_EQ(Ids(members), (std::vector<QUuid>{Id(21), Id(31)}));
    EXPECT_EQ(members[1].groupId, Id(2));

    m.list.MoveProcessorToGroup(Id(31), Id(77));  // no such group
    m.list.GetProcessorsOfGroup(Id(2), members);
    EXPECT_EQ(members.size(), 2u);

    m.list.MoveProcessorToGroup(Id(31), QUuid());
    SProcessorNode node;
    ASSERT_TRUE(m.list.GetProcessor(Id(31), node));
    EXPECT_TRUE(node.groupId.isNull());
    m.list.MoveProcessorToGroup(Id(32), QUuid());  // already ungrouped: unchanged
    std::vector<SProcessorNode> all;
    m.list.GetAllProcessors(all);
    EXPECT_EQ(Ids(all), (std::vector<QUuid>{Id(11), Id(12), Id(21), Id(31), Id(32)}));
}

// Setters through the index: the type brings its model text; an address
// change re-sorts, an IP change alone does not.
TEST(PrcListData, SettersAndSorting)
{
    ListAndRuntime m;
    m.list.AddProcessor(Processor(1, "X", Ip(10, 0, 0, 1)), false);
    m.list.AddProcessor(Processor(2, "X", Ip(10, 0, 0, 2)), false);
    m.list.SetProcessorNodeType(Id(1), 12);
    m.list.SetProcessorNodeType(Id(2), 5);
    SProcessorNode node;
    m.list.GetProcessor(Id(1), node);
    EXPECT_EQ(node.modelText, "W7m");
    m.list.GetProcessor(Id(2), node);
    EXPECT_EQ(node.modelText, "Unknown");

    std::vector<SProcessorNode> all;
    m.list.SetProcessorIP(Id(1), Ip(10, 0, 0, 9));
    m.list.GetAllProcessors(all);
    EXPECT_EQ(Ids(all), (std::vector<QUuid>{Id(1), Id(2)}));
    m.list.SetProcessorAddress(Id(1), Ip(10, 0, 0, 9), 9999, 9099);
    m.list.GetAllProcessors(all);
    EXPECT_EQ(Ids(all), (std::vector<QUuid>{Id(2), Id(1)}));

    m.list.SetProcessorOnline(Id(2), true);
    EXPECT_TRUE(m.list.IsProcessorOnline(Id(2)));
    EXPECT_FALSE(m.list.IsProcessorOnline(QUuid()));
    EXPECT_EQ(m.list.GetOnlineCount(), 1);
    m.list.SetProcessorState(Id(2), 3);
    m.list.SetProcessorNodeInfo(Id(2), "Show");
    m.list.ResetProcessorState(Id(2));
    m.list.GetProcessor(Id(2), node);
    EXPECT_FALSE(node.bOnline);
    EXPECT_EQ(node.type, 0);
    EXPECT_TRUE(node.infoText.isEmpty());
    m.list.SetProcessorName(Id(99), "nobody");  // unknown ids change nothing
    EXPECT_EQ(m.list.GetProcessorCount(), 2);
}

// Two nodes equal in every ordered field collapse into one on sorting.
TEST(PrcListData, DuplicatesCollapse)
{
    ListAndRuntime m;
    m.list.AddProcessor(Processor(1, "X"), false);
    m.list.AddProcessor(Processor(1, "X"), false);
    EXPECT_EQ(m.list.GetProcessorCount(), 1);
}

// The next group number: 1 without groups or matches, the largest plus one,
// and no overflow past the largest int.
TEST(PrcListData, NextGroupNumber)
{
    ListAndRuntime m;
    EXPECT_EQ(m.list.GetNextGroupNumber(), 1);
    m.list.AddPrcGroup(Group(1, "Stage"));
    EXPECT_EQ(m.list.GetNextGroupNumber(), 1);
    m.list.AddPrcGroup(Group(2, "Group 3"));
    m.list.AddPrcGroup(Group(3, "Group 10"));
    EXPECT_EQ(m.list.GetNextGroupNumber(), 11);
    m.list.AddPrcGroup(Group(4, "Group 2147483647"));
    EXPECT_EQ(m.list.GetNextGroupNumber(), INT_MAX);
    SProcessorAllNode tree;
    m.list.GetPrcTree(tree);
    ASSERT_EQ(tree.groups.size(), 4);
    EXPECT_EQ(tree.groups[0].name, "Group 3");  // sorted by number, then by name
    EXPECT_EQ(tree.groups[1].name, "Group 10");
}

// The tree in use follows the network-mode flag; counts and IPs read tree 0
// whatever the flag; an id in both trees is indexed to tree 1.
TEST(PrcListData, TreesAndNetworkMode)
{
    ListAndRuntime m;
    m.list.AddProcessor(Processor(1, "Local", Ip(10, 0, 0, 1)), false);
    m.runtime.SetNetworkMode(true);
    SProcessorAllNode network;
    network.processors = {Processor(1, "Both", Ip(10, 0, 0, 2)), Processor(2, "Net", Ip(10, 0, 0, 3))};
    m.list.SetPrcTree(network);
    EXPECT_EQ(m.list.GetNetworkProcessorCount(), 2);
    EXPECT_EQ(m.list.GetProcessorCount(), 1);
    std::vector<int32_t> ips;
    m.list.GetProcessorIPs(ips);
    EXPECT_EQ(ips, (std::vector<int32_t>{Ip(10, 0, 0, 1)}));
    SPrcAddress address;
    ASSERT_TRUE(m.list.GetProcessorAddress(Id(1), address));
    EXPECT_EQ(address.ip, Ip(10, 0, 0, 2));  // indexed to tree 1
    std::vector<SProcessorNode> all;
    m.list.GetAllProcessors(all);
    EXPECT_EQ(all.size(), 2u);
    m.list.AddPrcGroup(Group(5, "Group 1"));
    m.runtime.SetNetworkMode(false);
    EXPECT_EQ(m.list.GetNodeKind(Id(5)), enProcGroupNode);
    SProcessorAllNode local;
    m.list.GetPrcTree(local);
    EXPECT_TRUE(local.groups.isEmpty());
    std::vector<QUuid> ids;
    m.list.GetAllProcessorIds(ids);
    EXPECT_EQ(ids, (std::vector<QUuid>{Id(1), Id(1), Id(2)}));

    SProcessorNode found;
    ASSERT_TRUE(m.list.FindProcessorByAddress(SPrcAddress{Ip(10, 0, 0, 3), 9999, 9099}, found));
    EXPECT_EQ(found.id, Id(2));
    m.list.ChangeProcessorId(SPrcAddress{Ip(10, 0, 0, 3), 9999, 9099}, Id(8));
    EXPECT_TRUE(m.list.GetProcessorAddress(Id(8), address));
    EXPECT_FALSE(m.list.GetProcessorAddress(Id(2), address));
    m.list.ClearAll();
    EXPECT_EQ(m.list.GetNetworkProcessorCount() + m.list.GetProcessorCount(), 0);
}

// Expand flags: the root for the null id, a group before its processors.
TEST(PrcListData, ExpandFlags)
{
    ListAndRuntime m;
    Populate(m.list);
    m.list.SetNodeExpand(QUuid(), true);
    m.list.SetNodeExpand(Id(2), true);
    m.list.SetNodeExpand(Id(32), true);
    m.list.SetGroupExpand(Id(1), true);
    m.list.SetProcessorExpand(Id(11), true);
    SProcessorAllNode tree;
    m.list.GetPrcTree(tree);
    EXPECT_TRUE(tree.bExpand);
    EXPECT_TRUE(tree.groups[0].bExpand && tree.groups[1].bExpand);
    EXPECT_TRUE(tree.groups[0].processors[0].bExpand);
    EXPECT_TRUE(tree.processors[1].bExpand);
}

// List operations and selections from several threads at once (clean under
// the thread sanitizer; the list's lock comes before the run-time lock).
TEST(PrcListData, ConcurrentUse)
{
    ListAndRuntime m;
    Populate(m.list);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&m, t] {
            for (int i = 0; i < 300; ++i) {
                const uint8_t n = static_cast<uint8_t>(100 + (i % 20));
                switch ((i + t) % 5) {
                case 0:
                    m.list.AddProcessor(Processor(n, "T"), (i & 1) != 0);
                    break;
                case 1:
                    m.list.RemoveNode(Id(n));
                    break;
                case 2:
                    m.runtime.SetSelectedNodes({ToGuid(Id(n))});
                    m.runtime.GetCurPrcID();
                    break;
                case 3: {
                    std::vector<SUUID> ids;
                    m.runtime.GetSelectedPrcList(ids);
                    m.runtime.SetNetworkMode((i & 2) != 0);
                    break;
                }
                default:
                    m.list.SetProcessorName(Id(n), "U");
                    m.list.GetProcessorCount();
                    break;
                }
            }
        });
    }
    for (auto& th : threads)
        th.join();
    std::vector<SProcessorNode> all;
    m.list.GetProcessorsOfTree(false, all);
    EXPECT_GE(all.size(), 5u);
}
