// Protects processor detection: V processors found by the device library
// become model devices (registered under their model byte), run-time
// objects and tree-0 nodes (the address in the list's own form) with their
// network record (the library's key) and output ports; a rerun keeps
// identities and replaces the ports (one it got no answer for keeps its
// record); a processor that joins leaves the others their identities; one
// that misses one refresh stays listed, one that misses two leaves, and
// comes back under its former identity; only a search that
// leaves no device set clears the models (a Pelorin-only network keeps its
// listed processors); the listed processors are re-detected by address,
// skipping the busy ones and the addresses already connected, and an
// offline processor with a pending upgrade is asked for its progress.
#include <algorithm>
#include <set>

#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "DetectionFixture.h"

namespace tqtest {
namespace {

constexpr uint32_t kKeyA = 0x0A00A8C0;  // 192.168.0.10 as the library keys it
constexpr uint32_t kKeyB = 0x0B00A8C0;
constexpr uint32_t kKeyC = 0x0C00A8C0;

using ProcessorDetection = FakeDeviceFixture;

IPrcStatusData* Status(const QUuid& id) { return tqctl::DeviceFeature<IPrcStatusData>(ToGuid(id), tqiid::IPrcStatusData); }

OutputPortMap Ports(const QUuid& id)
{
    OutputPortMap map;
    if (IOutputPort* output = tqctl::DeviceFeature<IOutputPort>(ToGuid(id), tqiid::IOutputPort))
        output->GetOutputPortMap(map);
    return map;
}

// A node holds the address with its first octet most significant.
const SProcessorNode* NodeWithKey(const std::vector<SProcessorNode>& nodes, uint32_t key)
{
    for (const SProcessorNode& node : nodes)
        if (static_cast<uint32_t>(node.address.ip) == ntohl(key))
            return &node;
    return nullptr;
}

std::set<QUuid> Ids(const std::vector<SProcessorNode>& nodes)
{
    std::set<QUuid> ids;
    for (const SProcessorNode& node : nodes)
        ids.insert(node.id);
    return ids;
}

TEST_F(ProcessorDetection, TwoProcessorsEnterTheModelAndKeepTheirIdentities)
{
    vInfo.processors = {SFakeVProcessor::Make(kKeyA, 12, "Left wing", 2), SFakeVProcessor::Make(kKeyB, 12, "Right wing", 0)};
    vInfo.processors[0].ports[1].flag2 = 1;  // the third state byte

    ASSERT_TRUE(basic->DetectProcessors());
    EXPECT_FALSE(g_pRuntimeData->IsDetecting());
    ASSERT_EQ(vOp.calls.size(), 1u);
    EXPECT_TRUE(vOp.calls[0].all);
    EXPECT_EQ(vOp.calls[0].param.mode, 4u);
    EXPECT_EQ(vOp.calls[0].param.clearFirst, 0);
    EXPECT_TRUE(std::all_of(std::begin(vOp.calls[0].param.options), std::end(vOp.calls[0].param.options),
                            [](uint8_t b) { return b == 0; }));

    const std::vector<SProcessorNode> first = Tree(false);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(Tree(true).empty());
    for (uint32_t key : {kKeyA, kKeyB}) {
        const SProcessorNode* node = NodeWithKey(first, key);
        ASSERT_NE(node, nullptr) << std::hex << key;
        EXPECT_EQ(node->kind, enProcessorNode);
        EXPECT_EQ(node->type, 12);
        EXPECT_EQ(node->address.port, 9999);
        EXPECT_EQ(node->address.udpPort, 9099);
        EXPECT_FALSE(node->bExpand);
        EXPECT_EQ(node->name, key == kKeyA ? QStringLiteral("Left wing") : QStringLiteral("Right wing"));
        EXPECT_TRUE(HasDevice(node->id));
        EXPECT_NE(g_pRuntimeData->GetPrcRuntime(ToGuid(node->id)), nullptr);
        ASSERT_NE(Status(node->id), nullptr);
        EXPECT_EQ(Status(node->id)->GetNetworkParam(), (SPrcNetworkParam{false, key, 0, 0, 9999}));
        SUUID found;
        ASSERT_TRUE(g_pDevicesData->FindDeviceIdByIp(key, found));
        EXPECT_EQ(ToQUuid(found), node->id);
    }

    const QUuid left = NodeWithKey(first, kKeyA)->id;
    OutputPortMap ports = Ports(left);
    ASSERT_EQ(ports.size(), 2u);
    const SOutputPortInfo& second = std::next(ports.begin())->second;
    EXPECT_EQ(second.sPortMask.slotNum, 24);
    EXPECT_EQ(second.sPortMask.boardType, 128);
    EXPECT_EQ(second.sPortMask.sameBoardIndex, 0);
    EXPECT_EQ(second.sPortMask.globalPortIndex, 1);
    EXPECT_TRUE(second.bConnected);
    EXPECT_TRUE(second.NetworkPortOrder);
    EXPECT_FALSE(second.PortBackup);
    EXPECT_EQ(second.sColor, (SPortColor{193, 203, 206, 255}));
    EXPECT_DOUBLE_EQ(second.dTransmitRate, 1.0);
    EXPECT_DOUBLE_EQ(second.dFixedBackupTransmitRate, 1.0);
    EXPECT_TRUE(Ports(NodeWithKey(first, kKeyB)->id).empty());

    // Rerun: the same identities, the ports replaced by what the processor
    // says now (port 0 went offline); port 1, which it did not describe this
    // time (an answer later than the query's wait), keeps its record, so the
    // cards behind it are still searched.
    vInfo.processors[0].ports[0].online = 0;
    vInfo.processors[0].missing[1] = true;
    ASSERT_TRUE(basic->DetectProcessors());
    EXPECT_EQ(Ids(Tree(false)), Ids(first));
    EXPECT_EQ(g_pDevicesData->GetDeviceCount(), 2);
    ports = Ports(left);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports.begin()->second.sPortMask.globalPortIndex, 0);
    EXPECT_FALSE(ports.begin()->second.bConnected);
    const SOutputPortInfo& kept = std::next(ports.begin())->second;
    EXPECT_EQ(kept.sPortMask.slotNum, 24);
    EXPECT_EQ(kept.sPortMask.globalPortIndex, 1);
    EXPECT_TRUE(kept.bConnected);
    EXPECT_TRUE(kept.NetworkPortOrder);

    // A third processor joins: the two listed keep their identities (and
    // the first its undescribed port), the third is new; a port never
    // described (the third's second port) is left out.
    vInfo.processors.push_back(SFakeVProcessor::Make(kKeyC, 12, "Centre", 2));
    vInfo.processors[2].missing[1] = true;
    ASSERT_TRUE(basic->DetectProcessors());
    const std::vector<SProcessorNode> third = Tree(false);
    ASSERT_EQ(third.size(), 3u);
    EXPECT_EQ(NodeWithKey(third, kKeyA)->id, left);
    EXPECT_EQ(NodeWithKey(third, kKeyB)->id, NodeWithKey(first, kKeyB)->id);
    EXPECT_EQ(Ids(first).count(NodeWithKey(third, kKeyC)->id), 0u);
    EXPECT_EQ(Ports(left).size(), 2u);
    ports = Ports(NodeWithKey(third, kKeyC)->id);
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports.begin()->second.sPortMask.globalPortIndex, 0);
    EXPECT_EQ(g_pDevicesData->GetDeviceCount(), 3);
    EXPECT_TRUE(observer.Codes().empty());
}

// A processor silent for one refresh (a query or its answer lost) stays
// listed with its device and selection; silent for a second refresh in a
// row it leaves the list, the other processor staying; when it answers
// again it is listed under the identity it had. One answer in between
// starts the count again.
TEST_F(ProcessorDetection, ASilentProcessorLeavesAtTheSecondRefreshAndComesBackAsItself)
{
    const SFakeVProcessor a = SFakeVProcessor::Make(kKeyA, 12, "Left wing", 1);
    const SFakeVProcessor b = SFakeVProcessor::Make(kKeyB, 12, "Right wing", 1);
    vInfo.processors = {a, b};
    ASSERT_TRUE(basic->DetectProcessors());
    const QUuid left = NodeWithKey(Tree(false), kKeyA)->id;
    const QUuid right = NodeWithKey(Tree(false), kKeyB)->id;
    g_pRuntimeData->SetSelectedNodes({ToGuid(left)});

    struct SStep {
        bool answers;
        bool listed;
    };
    // Silent, answers, silent, silent (leaves), silent, answers (back).
    const SStep steps[] = {{false, true}, {true, true}, {false, true}, {false, false}, {false, false}, {true, true}};
    int n = 0;
    for (const SStep& step : steps) {
        SCOPED_TRACE(n++);
        vInfo.processors = step.answers ? std::vector<SFakeVProcessor>{a, b} : std::vector<SFakeVProcessor>{b};
        ASSERT_TRUE(basic->DetectProcessors());
        const std::vector<SProcessorNode> nodes = Tree(false);
        ASSERT_EQ(nodes.size(), step.listed ? 2u : 1u);
        ASSERT_NE(NodeWithKey(nodes, kKeyB), nullptr);
        EXPECT_EQ(NodeWithKey(nodes, kKeyB)->id, right);
        const SProcessorNode* node = NodeWithKey(nodes, kKeyA);
        ASSERT_EQ(node != nullptr, step.listed);
        EXPECT_EQ(HasDevice(left), step.listed);
        if (node) {
            EXPECT_EQ(node->id, left);
        }
        if (!step.answers && step.listed) {
            EXPECT_EQ(Selection(), std::vector<SUUID>{ToGuid(left)});
        }
    }
    EXPECT_EQ(g_pDevicesData->GetDeviceCount(), 2);
}

// The basic information gives 0x20000 plus the model byte: models 12 and 22
// get their device (class by the model byte) with its ports, any other model
// only a node and a run-time object; either is found again by a rerun.
TEST_F(ProcessorDetection, TheModelByteChoosesTheDevice)
{
    struct SCase {
        uint32_t code;
        bool device;
    };
    const SCase cases[] = {{0x2000C, true}, {0x20016, true}, {0x20002, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.code));
        vInfo.processors = {SFakeVProcessor::Make(kKeyA, c.code, "V processor", 2)};
        ASSERT_TRUE(basic->DetectProcessors());
        const std::vector<SProcessorNode> nodes = Tree(false);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0].type, 12);
        EXPECT_EQ(static_cast<uint32_t>(nodes[0].address.ip), 0xC0A8000Au);  // 192.168.0.10
        EXPECT_EQ(HasDevice(nodes[0].id), c.device);
        EXPECT_NE(g_pRuntimeData->GetPrcRuntime(ToGuid(nodes[0].id)), nullptr);
        if (c.device) {
            IPrcBasicData* data = tqctl::DeviceFeature<IPrcBasicData>(ToGuid(nodes[0].id), tqiid::IPrcBasicData);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->GetProcessorType(), int32_t(c.code & 0xFF));
            EXPECT_EQ(basic->GetDeviceLinkInfo(nodes[0].id), (SPrcNetworkParam{false, kKeyA, 0, 0, 9999}));
            EXPECT_EQ(Ports(nodes[0].id).size(), 2u);
        } else {
            EXPECT_EQ(basic->GetDeviceLinkInfo(nodes[0].id), (SPrcNetworkParam{false, 0, 0, 0, 9999}));
        }

        // A rerun finds it again: listed once, the same identity.
        ASSERT_TRUE(basic->DetectProcessors());
        const std::vector<SProcessorNode> again = Tree(false);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].id, nodes[0].id);
        EmptyModel();
    }
}

TEST_F(ProcessorDetection, OnlyASearchWithoutADeviceSetClearsTheModels)
{
    struct SCase {
        const char* what;
        bool currentSet;
        bool cleared;
    };
    const SCase cases[] = {
        {"Pelorin-only network: a set without V objects", true, false},
        {"nothing found: no current set", false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QUuid listed = Listed(0xC0A8000A, true);
        g_pRuntimeData->SetSelectedNodes({ToGuid(listed)});
        device.manager.SetProcessorV(nullptr, nullptr);
        device.manager.SetCurrentSet(c.currentSet ? &device.set : nullptr);

        EXPECT_FALSE(basic->DetectProcessors());
        EXPECT_FALSE(g_pRuntimeData->IsDetecting());
        EXPECT_EQ(Tree(false).size(), c.cleared ? 0u : 1u);
        EXPECT_EQ(HasDevice(listed), !c.cleared);
        EXPECT_EQ(Selection().empty(), c.cleared);
        EmptyModel();
    }
}

TEST_F(ProcessorDetection, ListedProcessorsAreSearchedByAddressUnlessBusyOrConnected)
{
    const QUuid idle = Listed(0xC0A8000A, true);
    const QUuid upgrading = Listed(0xC0A8000B, true);
    const QUuid offline = Listed(0xC0A8000C, false);
    const QUuid connected = Listed(0xC0A8000D, true);
    const QUuid pending = Listed(0xC0A8000E, false);
    Status(upgrading)->SetUpgrading(true);
    SPrcUpgradeInfo board;
    board.slot_number = 24;
    board.board_type = 128;
    ASSERT_TRUE(Status(pending)->SetUpgradeItems({board}));
    SUpgradeItemState running;
    running.status = 2;
    Status(pending)->SetUpgradeItemState(board, running);
    ASSERT_TRUE(basic->IsPrcUpgradePending(pending));
    Status(offline)->SetUpgradeFilePath("old.fw");
    Status(idle)->SetUpgradeFilePath("kept.fw");
    device.set.SetChainAddresses({{htonl(0xC0A8000D), 9099}});
    const uint32_t earlier = htonl(0x7F000001);
    device.manager.SetSearchIpListEx({earlier});
    device.manager.ClearCalls();

    ASSERT_TRUE(basic->DetectListedProcessors());
    EXPECT_FALSE(g_pRuntimeData->IsDetecting());
    EXPECT_EQ(device.manager.CountOf("SearchAllDevice"), 1u);
    const auto searches = device.manager.AddressSearches();
    ASSERT_EQ(searches.size(), 1u);
    const std::vector<std::pair<uint32_t, int32_t>> expected = {
        {htonl(0xC0A8000A), 9099}, {htonl(0xC0A8000C), 9099}, {htonl(0xC0A8000E), 9099}};
    std::vector<std::pair<uint32_t, int32_t>> searched = searches[0];
    std::sort(searched.begin(), searched.end());
    EXPECT_EQ(searched, expected);
    std::vector<uint32_t> list = device.manager.SearchList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), earlier);
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list, (std::vector<uint32_t>{earlier, htonl(0xC0A8000A), htonl(0xC0A8000C), htonl(0xC0A8000E)}));

    // The busy processor keeps its link through the Pelorin detect-all.
    const auto calls = device.pelorin.Calls();
    const auto all = std::find_if(calls.begin(), calls.end(), [](const SRecordedCall& c) { return c.name == "DetectAll"; });
    ASSERT_NE(all, calls.end());
    const auto* kept = all->Args<std::vector<std::string>>();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::get<0>(*kept), std::vector<std::string>{tq::GuidToText(ToGuid(upgrading))});

    // The offline processor with a pending upgrade is asked for its
    // progress after the detect-all.
    const auto asked = std::find_if(all, calls.end(), [](const SRecordedCall& c) {
        return c.name == "AskForUpgradeProcess";
    });
    ASSERT_NE(asked, calls.end());
    EXPECT_EQ(device.pelorin.CountOf("AskForUpgradeProcess"), 1u);

    // The offline processor without an upgrade forgets its upgrade data;
    // the online one keeps it.
    std::string path;
    Status(offline)->GetUpgradeFilePath(path);
    EXPECT_TRUE(path.empty());
    Status(idle)->GetUpgradeFilePath(path);
    EXPECT_EQ(path, "kept.fw");
    EXPECT_EQ(observer.Codes(), std::vector<int>{1});
    (void)connected;
}

TEST_F(ProcessorDetection, ListedDetectionWithoutProcessorsOrWithoutPelorin)
{
    // Nothing listed: no address search, an empty detect-all, event 1.
    ASSERT_TRUE(basic->DetectListedProcessors());
    EXPECT_TRUE(device.manager.AddressSearches().empty());
    ASSERT_EQ(device.pelorin.CountOf("DetectAll"), 1u);
    EXPECT_EQ(observer.Codes(), std::vector<int>{1});

    // No Pelorin object: the addresses are still searched, then event 38.
    observer.Clear();
    Listed(0xC0A8000A, true);
    CFakeDeviceSet bare;
    device.manager.SetCurrentSet(&bare);
    EXPECT_FALSE(basic->DetectListedProcessors());
    EXPECT_EQ(device.manager.AddressSearches().size(), 1u);
    EXPECT_EQ(observer.Codes(), std::vector<int>{38});
    EXPECT_FALSE(g_pRuntimeData->IsDetecting());
}

} // namespace
} // namespace tqtest
