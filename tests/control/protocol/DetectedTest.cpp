// Protects how a detected processor enters the list and the model: a new
// one gets a node, an id takeover moves the selection, a new address moves
// the node, the same address rewrites only the flags; a processor at an
// address another listed one holds removes that one only while it is
// offline, and the list never holds two nodes for one id.
#include <arpa/inet.h>

#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "ProtocolFixture.h"

namespace tqtest {
namespace {

// Feeds detection reports into the protocol sink and reads the outcome back from the list, device
// and runtime data behind global pointers. Detect sends one report and remembers its id, small
// readers look at the result, and the fixture's destructor takes the remembered ids out again.
// That cleanup matters because the tests reuse the same few addresses, and a node left at one of
// them would change how the next report there is handled.
constexpr uint32_t kHost10 = 0xC0A8000A;  // 192.168.0.10
constexpr uint32_t kHost11 = 0xC0A8000B;

class DetectedTest : public ProtocolFixture {
protected:
    ~DetectedTest() override
    {
        // An id detected several times is listed several times here, so its removals run again on
        // data that is already gone.
        for (const SUUID& id : made) {
            g_pRuntimeData->RemoveSelectedNode(id);
            g_pPrcListData->RemoveNode(ToQUuid(id));
            g_pDevicesData->RemoveDevice(id);
            g_pRuntimeData->RemovePrcRuntime(id);
        }
    }

    SUUID Detect(const SUUID& id, uint32_t hostIp, bool simulator = false, bool online = true, int type = 12)
    {
        made.push_back(id);
        // The report carries the address in network byte order while the list is compared in host
        // order, hence the htonl.
        Sink().OnPrcDetected(Text(id), type, simulator, online ? 1 : 0, htonl(hostIp), 9999, 9099);
        return id;
    }
    static SProcessorNode Node(const SUUID& id)
    {
        SProcessorNode node;
        // A function that returns a value cannot use ASSERT_TRUE, so after a failed lookup the
        // test goes on with a default node.
        EXPECT_TRUE(g_pPrcListData->GetProcessor(ToQUuid(id), node));
        return node;
    }
    // Counts over the whole list, because a lookup by id would not show a second node with the
    // same id.
    static int NodesOf(const SUUID& id)
    {
        std::vector<SProcessorNode> nodes;
        g_pPrcListData->GetAllProcessors(nodes);
        int n = 0;
        for (const SProcessorNode& node : nodes)
            n += node.id == ToQUuid(id);
        return n;
    }
    static bool HasDevice(const SUUID& id)
    {
        IDeviceBase* device = nullptr;
        return g_pDevicesData->GetDevice(id, &device) && device;
    }

    std::vector<SUUID> made;
};

TEST_F(DetectedTest, NewProcessorAppearsOnlineExpandedInHostOrder)
{
    const SUUID id = Detect(tq::NewGuid(), kHost10, false, true, 22);
    const SProcessorNode node = Node(id);
    // 0xC0A8000A is above the int32_t range, so addresses are compared as uint32_t.
    EXPECT_EQ(static_cast<uint32_t>(node.address.ip), kHost10);
    EXPECT_EQ(node.address.port, 9999);
    EXPECT_EQ(node.address.udpPort, 9099);
    EXPECT_TRUE(node.bOnline);
    EXPECT_TRUE(node.bExpand);
    EXPECT_EQ(node.type, 22);
    EXPECT_TRUE(node.name.isEmpty());
    EXPECT_TRUE(HasDevice(id));
    EXPECT_NE(g_pRuntimeData->GetPrcRuntime(id), nullptr);
}

TEST_F(DetectedTest, SimulatorRegisteredOfflineIsNamedProcessorInTheNetworkTree)
{
    const SUUID id = Detect(tq::NewGuid(), 0x7F000001, true, false);
    const SProcessorNode node = Node(id);
    EXPECT_EQ(node.name, QStringLiteral("Processor"));
    EXPECT_FALSE(node.bOnline);
    std::vector<SProcessorNode> tree1;
    g_pPrcListData->GetProcessorsOfTree(true, tree1);
    EXPECT_EQ(std::count_if(tree1.begin(), tree1.end(), [&](const SProcessorNode& n) { return n.id == ToQUuid(id); }), 1);
}

TEST_F(DetectedTest, NewIdAtAListedAddressTakesOverTheNodeAndTheSelection)
{
    const SUUID old = Detect(tq::NewGuid(), kHost10);
    // The old id is the whole selection, so the final comparison fails both if it stays and if the
    // new id is merely added.
    g_pRuntimeData->SetSelectedNodes({old});
    const SUUID fresh = Detect(tq::NewGuid(), kHost10);
    EXPECT_EQ(NodesOf(old), 0);
    EXPECT_EQ(NodesOf(fresh), 1);
    std::vector<SUUID> selected;
    g_pRuntimeData->GetSelectedNodes(selected);
    EXPECT_EQ(selected, std::vector<SUUID>{fresh});
}

TEST_F(DetectedTest, KnownProcessorAtANewAddressKeepsItsNode)
{
    const SUUID id = Detect(tq::NewGuid(), kHost10);
    // The name serves as a marker: a newly made node has an empty name, so "Stage" survives only
    // if the node is kept.
    g_pPrcListData->SetProcessorName(ToQUuid(id), QStringLiteral("Stage"));
    Detect(id, kHost11);
    EXPECT_EQ(static_cast<uint32_t>(Node(id).address.ip), kHost11);
    EXPECT_EQ(Node(id).name, QStringLiteral("Stage"));
    EXPECT_EQ(NodesOf(id), 1);

    // The same address again: only the flags are rewritten.
    g_pPrcListData->SetProcessorOnline(ToQUuid(id), false);
    Detect(id, kHost11);
    EXPECT_TRUE(Node(id).bOnline);
    EXPECT_EQ(Node(id).name, QStringLiteral("Stage"));
    EXPECT_EQ(NodesOf(id), 1);
}

TEST_F(DetectedTest, AnOfflineHolderOfTheAddressIsRemoved)
{
    const SUUID mover = Detect(tq::NewGuid(), kHost10);
    const SUUID holder = Detect(tq::NewGuid(), kHost11);
    g_pPrcListData->SetProcessorOnline(ToQUuid(holder), false);
    Detect(mover, kHost11);
    EXPECT_EQ(NodesOf(holder), 0);
    EXPECT_FALSE(HasDevice(holder));
    EXPECT_EQ(static_cast<uint32_t>(Node(mover).address.ip), kHost11);
    EXPECT_EQ(NodesOf(mover), 1);
}

TEST_F(DetectedTest, AnOnlineHolderOfTheAddressStays)
{
    // Both cases of a listed, online holder: the reporter held another
    // address, or already holds this one too.
    for (bool sameStored : {false, true}) {
        SCOPED_TRACE(sameStored);
        const SUUID reporter = Detect(tq::NewGuid(), sameStored ? kHost11 : kHost10);
        const SUUID holder = Detect(tq::NewGuid(), kHost11 + 1);
        g_pPrcListData->SetProcessorAddress(ToQUuid(holder), static_cast<int32_t>(kHost11), 9999, 9099);
        Detect(reporter, kHost11);
        EXPECT_EQ(NodesOf(holder), 1);
        EXPECT_TRUE(HasDevice(holder));
        EXPECT_EQ(NodesOf(reporter), 1);
        EXPECT_EQ(static_cast<uint32_t>(Node(reporter).address.ip), kHost11);
        // Frees kHost11 for the next pass, whose new reporter would otherwise meet a listed
        // processor there.
        g_pPrcListData->RemoveNode(ToQUuid(reporter));
        g_pPrcListData->RemoveNode(ToQUuid(holder));
    }
}

} // namespace
} // namespace tqtest
