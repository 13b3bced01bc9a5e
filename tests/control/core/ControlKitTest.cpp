// Protects the control tests' fakes, which later control tests rely on:
// the recorder keeps its own copy of the arguments, scripted results come in
// order, a host action may run on another thread before the call returns,
// and the fake manager keeps ports, addresses and lists as a manager does.
#include <gtest/gtest.h>

#include <thread>

#include "tqcommon/Guid.h"

#include "support/control/ScopedFakeManager.h"
#include "support/control/FakePelorinOP.h"

namespace {

TEST(ControlKit, RecorderCopiesArgumentsAndAnswersItsScript)
{
    tqtest::CFakePelorinOP pelorin;
    pelorin.SetResult("DeleteCabinet", 7);
    pelorin.QueueResults("DeleteCabinet", {-1, -2});
    std::vector<std::string> ids{"A", "B"};
    const GUID processor = tq::NewGuid();
    EXPECT_EQ(pelorin.DeleteCabinet(processor, ids), -1);
    ids.push_back("C");
    EXPECT_EQ(pelorin.DeleteCabinet(processor, ids), -2);
    EXPECT_EQ(pelorin.DeleteCabinet(processor, ids), 7);

    const auto calls = pelorin.Calls();
    ASSERT_EQ(calls.size(), 3u);
    const auto* first = calls[0].Args<GUID, std::vector<std::string>>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::get<1>(*first), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(calls[0].Args<GUID>(), nullptr);
}

TEST(ControlKit, HostActionRunsInlineOrOnAnotherThreadBeforeTheCallReturns)
{
    tqtest::CFakePelorinOP pelorin;
    std::thread::id ranOn;
    pelorin.OnCall("DetectPrcBasicInfo", [&] { ranOn = std::this_thread::get_id(); }, true);
    pelorin.DetectPrcBasicInfo(GUID());
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());

    // The action may call the object again.
    pelorin.OnCall("DetectPrcStatusInfo", [&] { pelorin.DetectPrcLogInfo(GUID()); });
    pelorin.DetectPrcStatusInfo(GUID());
    EXPECT_EQ(pelorin.CountOf("DetectPrcLogInfo"), 1u);
}

TEST(ControlKit, FakeManagerKeepsPortsAddressesAndTheCurrentSet)
{
    tqtest::CFakeDeviceManager manager;
    const int32_t ports[] = {9100, 9101, 9100};
    manager.AddLocalPorts(ports, 3);
    manager.RemoveLocalPort(9099);
    manager.RemoveLocalPort(9101);
    EXPECT_EQ(manager.LocalPorts(), (std::vector<int32_t>{9099, 9100}));
    manager.SetTcpPortFor(9100, 10100);
    EXPECT_EQ(manager.GetTcpPortByUdpPort(9100), 10100);
    EXPECT_EQ(manager.GetTcpPortByUdpPort(9101), -1);

    const uint32_t search[] = {3, 1, 3};
    manager.SetSearchIpList(search, 3);
    std::vector<uint32_t> list;
    manager.GetSearchIpList(list);
    EXPECT_EQ(list, (std::vector<uint32_t>{1, 3}));

    tqtest::CFakeDeviceSet set;
    set.SetChainAddresses({{0x0100007F, 9999}, {0x0200007F, 10000}});
    manager.SetCurrentSet(&set);
    uint32_t addresses[512];
    int32_t channels[512];
    ASSERT_EQ(manager.GetCurDeviceSet()->GetChainAddresses(addresses, channels), 2);
    EXPECT_EQ(addresses[1], 0x0200007Fu);
    EXPECT_EQ(channels[1], 10000);

    {
        R7AutoLock outer(&manager);
        R7AutoLock inner(&manager);
        EXPECT_EQ(manager.LockDepth(), 2);
    }
    EXPECT_EQ(manager.LockCalls(), 2);
    EXPECT_EQ(manager.UnlockCalls(), 2);
    EXPECT_EQ(manager.CountOf("SetSearchIpList"), 1u);
}

} // namespace
