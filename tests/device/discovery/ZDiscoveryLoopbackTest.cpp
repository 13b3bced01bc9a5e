// Z-family processors found over real sockets on 127.0.0.1 with the Z
// family's own information-reply parser (the registered default).
#include "support/DiscoveryTestSupport.h"
#include "support/FakeDevices.h"

#include "wire/DetectFrames.h"
#include "discovery/DeviceDiscovery.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace disctest;
using fakedev::Bytes;

namespace {

// A Z information reply frame: F1, 0, the frame length, then an identity
// block with the type code and a status block whose word A has bit 6 (end of
// the cascade) set or clear. `brokenChain` makes the status block announce
// one byte more than the frame holds.
Bytes ZInfoFrame(uint8_t typeCode, bool endOfCascade, bool brokenChain = false)
{
    Bytes identity(17, 0);
    identity[4] = 1;
    identity[6] = 17;
    identity[8] = typeCode;
    Bytes status(114, 0);
    status[4] = 3;
    status[6] = brokenChain ? 115 : 114;
    status[8] = endOfCascade ? 0x40 : 0x00; // word A bit 6
    status[32] = 4;                         // port count
    Bytes frame = {0xF1, 0, 0, 0};
    frame.insert(frame.end(), identity.begin(), identity.end());
    frame.insert(frame.end(), status.begin(), status.end());
    frame[2] = uint8_t(frame.size());
    frame[3] = uint8_t(frame.size() >> 8);
    return frame;
}

// A UDP-class device: the S request gets an S reply with the Z mark, the Z
// request the given frame.
fakedev::Responder ZMarkedUdpDevice(const Bytes& zFrame)
{
    return [zFrame](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 262)
            out.push_back(SReply(0, 0, true, 0, 300));
        else if (request.size() == 62)
            out.push_back(zFrame);
        return out;
    };
}

struct ZLoopbackFixture : ::testing::Test {
    FakeHost host;
    FakePlatform platform;
    void SetUp() override
    {
        platform.realChains = true;
        // Each test adds its simulator's port with the retry flag, as the
        // manager adds simulator ports: a search reply missed on a loaded
        // machine is asked for again.
        host.localPorts.clear();
    }
    // One search through a simulator that names the device's command port on
    // the given link; the discovery is kept for the test's checks.
    std::unique_ptr<CDeviceDiscovery> SearchVia(uint16_t devicePort, uint8_t link)
    {
        fakedev::UdpResponder sim(fakedev::SearchAnswer(devicePort, link, 0));
        host.localPorts = {{sim.Port(), true}};
        auto d = std::make_unique<CDeviceDiscovery>("h", &host, &platform);
        EXPECT_EQ(d->Search(true, nullptr), hvn::E_SEARCH_RAN);
        return d;
    }
};

} // namespace

// The Z family's parser is registered from the start: Z devices are no
// longer dropped for want of a parser.
TEST(ZDetectParser, RegisteredByDefault)
{
    EXPECT_EQ(GetZDetectReplyParser(), &ProcessorZDetectTypeCode);
}

// The type-code parser gives the record's type code and the end-of-cascade
// flag as class flag; a malformed chain is refused.
TEST(ZDetectParser, TypeCodeAndClassFlag)
{
    for (bool end : {true, false}) {
        const Bytes frame = ZInfoFrame(51, end);
        int32_t typeCode = -1;
        uint8_t flag = 9;
        ASSERT_EQ(ProcessorZDetectTypeCode(frame.data() + 4, frame.size() - 4, &typeCode, &flag), 0);
        EXPECT_EQ(typeCode, 51);
        EXPECT_EQ(flag, end ? 1 : 0);
    }
    const Bytes broken = ZInfoFrame(51, true, true);
    int32_t typeCode = -1;
    uint8_t flag = 9;
    EXPECT_EQ(ProcessorZDetectTypeCode(broken.data() + 4, broken.size() - 4, &typeCode, &flag), hvn::E_MALFORMED);
    EXPECT_EQ(typeCode, -1);
    EXPECT_EQ(flag, 9);
}

// A UDP-class device answering the S request with the Z mark and the Z
// request with a block chain is kept as a Z processor with the parsed type
// code; the end-of-cascade flag keeps class 34, its absence gives class 33.
TEST_F(ZLoopbackFixture, ZProcessorOverUdpKeptWithTypeCodeAndClass)
{
    for (bool end : {true, false}) {
        fakedev::UdpResponder device(ZMarkedUdpDevice(ZInfoFrame(51, end)));
        const auto d = SearchVia(device.Port(), 0);
        ASSERT_EQ(d->Records().size(), 1u) << "end of cascade " << end;
        const SDiscoveryRecord* r = d->Records()[0];
        EXPECT_EQ(r->processorType, kProcessorZ);
        EXPECT_EQ(r->typeCode, 51);
        EXPECT_EQ(r->classCode, end ? kClassNetUdpAlt : kClassNetUdp);
        EXPECT_NE(r->pChain, nullptr);
        const auto requests = device.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0], BuildSDetectRequest());
        EXPECT_EQ(requests[1], BuildZDetectRequest());
    }
}

// A TCP-class device goes straight to the Z request; the flag decides
// between class 18 and 17.
TEST_F(ZLoopbackFixture, ZProcessorOverTcpKeptWithTypeCodeAndClass)
{
    for (bool end : {true, false}) {
        fakedev::TcpResponder device([end](const Bytes& request) {
            std::vector<Bytes> out;
            if (request.size() == 62)
                out.push_back(ZInfoFrame(30, end));
            return out;
        });
        const auto d = SearchVia(device.Port(), 1);
        ASSERT_EQ(d->Records().size(), 1u) << "end of cascade " << end;
        const SDiscoveryRecord* r = d->Records()[0];
        EXPECT_EQ(r->processorType, kProcessorZ);
        EXPECT_EQ(r->typeCode, 30);
        EXPECT_EQ(r->classCode, end ? kClassNetTcpAlt : kClassNetTcp);
        const auto requests = device.Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests[0], BuildZDetectRequest());
    }
}

// A Z reply whose block chain is malformed costs the device.
TEST_F(ZLoopbackFixture, MalformedZReplyDropsDevice)
{
    fakedev::UdpResponder device(ZMarkedUdpDevice(ZInfoFrame(51, true, true)));
    const auto d = SearchVia(device.Port(), 0);
    EXPECT_TRUE(d->Records().empty());
    EXPECT_EQ(device.Requests().size(), 2u);
}
