// One V query through the real command path, the V analyser and a TCP chain
// to a fake V device on 127.0.0.1.
#include "link/DeviceChainIOTCP.h"
#include "manager/DeviceSetIONet.h"
#include "processor/v/CmdAnalysisProtocolV.h"
#include "support/FakeVProcessor.h"

#include "core/DeviceLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using tqtest::FakeVProcessor;

// The device receives the 128-byte query byte for byte; the caller gets the block without the reply header.
TEST(VExchange, QueryOverTcpChain)
{
    FakeVProcessor device;
    std::vector<uint8_t> block(40, 0);
    block[4] = 0x60;
    block[6] = 40;
    block[16] = 0x02;
    block[39] = 0x5A;
    device.SetBlock(2, 0x60, block);

    SDeviceLink link;
    link.processorType = kProcessorV;
    link.deviceClass = kClassNetTcp;
    CDeviceSetIONet path(std::make_unique<CCmdAnalysisProtocolV>(link), device.AddressNetworkOrder(), false);
    auto chain = std::make_unique<CDeviceChainIOTCP>(4, device.AddressNetworkOrder(), device.Port(), 9099,
                                                     [] { return 8; });
    ASSERT_TRUE(chain->IsConnected());
    ASSERT_TRUE(path.AddChain(chain.get()));

    std::vector<uint8_t> query(112, 0);
    query[6] = 0x60;
    std::vector<uint8_t> reply(4096, 0xEE);
    int32_t length = int32_t(reply.size());
    ASSERT_EQ(path.QueryCmd(2, 0x8099, 0, 0, 0, query.data(), int32_t(query.size()), 1000, reply.data(), &length),
              0);
    ASSERT_EQ(length, 40);
    EXPECT_EQ(std::vector<uint8_t>(reply.begin(), reply.begin() + 40), block);
    EXPECT_EQ(reply[40], 0xEE);

    const auto requests = device.Requests();
    ASSERT_EQ(requests.size(), 1u);
    std::vector<uint8_t> expected(16, 0);
    expected[0] = 0x01;
    expected[3] = 0x80;
    expected[7] = 2;
    expected[14] = 1;
    expected.insert(expected.end(), query.begin(), query.end());
    EXPECT_EQ(requests[0], expected);

    // A processor without an answer: the query times out and nothing is copied.
    length = int32_t(reply.size());
    EXPECT_LT(path.QueryCmd(5, 0x8099, 0, 0, 0, query.data(), int32_t(query.size()), 100, reply.data(), &length), 0);
    EXPECT_EQ(length, 0);

    path.ClearChains();
    chain.reset();
}
