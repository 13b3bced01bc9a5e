/*
 * Checks how CRuntimeData keeps selections, derives processors from them and reports changes
 * through its setters' return values. Ids are built from small numbers: 0 gives the null id, which
 * stands for the root, and the others match nodes that PopulateRuntime puts in the list. Tests
 * that resolve ids load that tree first, then set a selection and ask for the current processor or
 * the expanded list.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ListFixture.h"

using namespace tqtest;

namespace {
std::vector<SUUID> G(std::initializer_list<uint8_t> ns)
{
    std::vector<SUUID> out;
    for (uint8_t n : ns)
        out.push_back(n == 0 ? SUUID() : ToGuid(Id(n)));
    return out;
}

// Group 1 holds processors 11 and 12; the root holds 31.
void PopulateRuntime(CPrcListData& list)
{
    SProcessorGroupNode g = Group(1, "Group 1");
    g.processors = {Processor(11, "A"), Processor(12, "B")};
    SProcessorAllNode root;
    root.groups = {g};
    root.processors = {Processor(31, "C")};
    list.SetPrcTree(root);
}
} // namespace

// Selections: a change is reported also for another order; each tree has
// its own; a removal takes the network selection first.
TEST(RuntimeData, Selections)
{
    ListAndRuntime m;
    EXPECT_TRUE(m.runtime.SetSelectedNodes(G({11, 12})));
    EXPECT_FALSE(m.runtime.SetSelectedNodes(G({11, 12})));
    EXPECT_TRUE(m.runtime.SetSelectedNodes(G({12, 11})));
    m.runtime.SetNetworkMode(true);
    // Network mode sends this call to the network tree's selection, so the local one still reads
    // {12, 11} below.
    EXPECT_TRUE(m.runtime.SetSelectedNodes(G({31, 11})));
    std::vector<SUUID> ids;
    m.runtime.GetSelectedNodesOf(ids, false);
    EXPECT_EQ(ids, G({12, 11}));
    // 11 is in both selections; with network mode on, only the network one loses it, going from
    // {31, 11} to {31}.
    m.runtime.RemoveSelectedNode(ToGuid(Id(11)));
    m.runtime.GetSelectedNodesOf(ids, true);
    EXPECT_EQ(ids, G({31}));
    m.runtime.GetSelectedNodesOf(ids, false);
    EXPECT_EQ(ids, G({12, 11}));
    // With network mode on, the other selection is the local one, so {12} replaces {12, 11} there.
    EXPECT_TRUE(m.runtime.SetOtherSelectedNodes(G({12})));
    m.runtime.GetSelectedNodesOf(ids, false);
    EXPECT_EQ(ids, G({12}));
}

// The current processor: exactly one selected processor, nothing else.
TEST(RuntimeData, CurrentProcessor)
{
    ListAndRuntime m;
    PopulateRuntime(m.list);
    struct Case {
        const char* what;
        std::vector<SUUID> selection;
        SUUID current;
    };
    const Case cases[] = {
        {"one processor", G({12}), ToGuid(Id(12))},
        {"two processors", G({11, 12}), SUUID()},
        {"a group", G({1}), SUUID()},
        {"the root", G({0}), SUUID()},
        {"nothing", {}, SUUID()},
        {"unknown", G({99}), SUUID()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.runtime.SetSelectedNodes(c.selection);
        EXPECT_EQ(m.runtime.GetCurPrcID(), c.current);
    }
}

// The selected processors: groups expanded without repeats, the root
// standing for every processor whatever else is selected.
TEST(RuntimeData, SelectedProcessorList)
{
    ListAndRuntime m;
    PopulateRuntime(m.list);
    struct Case {
        std::vector<SUUID> selection;
        std::vector<SUUID> processors;
    };
    // Row 1 keeps 12 in front and adds just 11 from group 1. Rows 2 and 3 give tree order, grouped
    // before loose processors, wherever the root stands in the selection. Row 4 drops the unknown
    // 99.
    const Case cases[] = {
        {G({12, 1}), G({12, 11})},
        {G({12, 0}), G({11, 12, 31})},
        {G({0, 12}), G({11, 12, 31})},
        {G({99, 31}), G({31})},
    };
    for (const Case& c : cases) {
        m.runtime.SetSelectedNodes(c.selection);
        // Starts with an unrelated id to show that the call replaces the output instead of
        // appending to it.
        std::vector<SUUID> out = G({5});
        m.runtime.GetSelectedPrcList(out);
        EXPECT_EQ(out, c.processors);
    }
}

// Fresh values and the change reports of the plain fields.
TEST(RuntimeData, FreshValuesAndChanges)
{
    CRuntimeData runtime(nullptr);
    EXPECT_TRUE(runtime.GetRuntimeFlagB());
    EXPECT_TRUE(runtime.GetRuntimeFlagD());
    EXPECT_FALSE(runtime.GetRuntimeFlagA() || runtime.GetRuntimeFlagC() || runtime.GetRuntimeFlagE() ||
                 runtime.GetRuntimeFlagF() || runtime.GetRuntimeFlagG());
    // The counter starts at 1, so setting 1 is no change.
    EXPECT_FALSE(runtime.SetGroupCounter(1));
    EXPECT_TRUE(runtime.SetGroupCounter(2));
    EXPECT_FALSE(runtime.SetProgressInfo(SProgressInfo{}));
    EXPECT_TRUE(runtime.SetProgressInfo(SProgressInfo{1, 2, 3}));
    EXPECT_EQ(runtime.GetProgressInfo(), (SProgressInfo{1, 2, 3}));
    EXPECT_FALSE(runtime.SetNetworkMode(false));
    // Needs more than 32 bits: a stored copy cut to its low half, 2, would make the second call
    // report a change.
    EXPECT_TRUE(runtime.SetRuntimeValue(0x100000002ull));
    EXPECT_FALSE(runtime.SetRuntimeValue(0x100000002ull));
    runtime.SetRuntimeTextA(u"\u7EC4");
    EXPECT_EQ(runtime.GetRuntimeTextA(), u"\u7EC4");
    runtime.SetSelectedRcvList({SRcvCardKey{SOutputMask{1, 2, 3, 4}, 5}});
    std::vector<SRcvCardKey> cards;
    runtime.GetSelectedRcvList(cards);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].index, 5);
    // Without a processor list nothing is current.
    runtime.SetSelectedNodes(G({12}));
    EXPECT_EQ(runtime.GetCurPrcID(), SUUID());
    EXPECT_EQ(runtime.GetCurPrcRuntime(), nullptr);
}
