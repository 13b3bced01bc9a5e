#include "hvnnic/HvnNic.h"
#include "link/DeviceChainIOPcap.h"
#include "link/RawSender.h"
#include "core/Transaction.h"
#include "support/RawFramePort.h"
#include "support/VethPairNamespace.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

using Frame = std::vector<uint8_t>;

const uint8_t kCardDst[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};

Frame VethCardFrame(uint8_t type, uint8_t serial, size_t total, uint8_t seed)
{
    Frame f = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x22, 0x22, 0x33, 0x44, 0x55, 0x66, type, serial};
    for (size_t i = f.size(); i < total; ++i)
        f.push_back(static_cast<uint8_t>(seed + i));
    return f;
}

// A card stand-in on the far end of the veth pair: answers each request frame
// (type byte 0x05 or 0x06) with a frame for another address, a card frame of
// the wrong type, and `answers` frames of the reply type (0x80 | type) that
// echo the request's serial number.
void RunCard(const tqtest::CVethPairNamespace& ns, int requests, int answers,
             std::promise<bool>& ready, std::atomic<int>& answered)
{
    tqtest::CVethPairNamespace::ScopedEnter enter(ns);
    tqtest::CRawFramePort port(ns.EndB());
    ready.set_value(enter.Entered() && port.IsOpen());
    if (!port.IsOpen())
        return;
    for (int r = 0; r < requests; ++r) {
        const Frame request = port.Receive(kCardDst, 2000);
        if (request.size() < 14)
            return;
        const uint8_t type = request[12];
        const uint8_t serial = request[13];
        Frame stranger = VethCardFrame(0x80 | type, serial, 60, 0);
        stranger[6] = 0x02;   // another sender
        port.Send(stranger);
        port.Send(VethCardFrame(0x7F, serial, 60, 0));
        for (int i = 0; i < answers; ++i)
            port.Send(VethCardFrame(static_cast<uint8_t>(0x80 | type), serial, 64, static_cast<uint8_t>(i * 10)));
        ++answered;
    }
}

void Prepare(STransaction& t, uint32_t command, uint8_t serial, int32_t count, int32_t size, int32_t timeoutMs)
{
    const Frame request = VethCardFrame(static_cast<uint8_t>(command & 0x7F), serial, 60, 0);
    t.SetRequest(request.data(), static_cast<uint32_t>(request.size()));
    t.SetCommand(command);
    t.SetProtocolType(16);
    t.SetWaitReply(true);
    t.SetTimeout(timeoutMs);
    t.SetExpectedReplies(count, size);
    const uint16_t c1 = MakeMatchCondition(12, static_cast<uint8_t>(0x80 | (command & 0x7F)));
    const uint16_t c2 = MakeMatchCondition(13, serial);
    t.AddMatchCondition(&c1);
    t.AddMatchCondition(&c2);
}

} // namespace

// A real exchange through libpcap on a veth pair inside the test's own network
// namespace: the request reaches the card unchanged, stray frames are skipped,
// the counted read ends with its count and the gathering read at the quiet line.
TEST(RawChainVeth, ExchangeWithCardOnVethPair)
{
    tqtest::CVethPairNamespace ns;
    if (!ns.SkipReason().empty())
        GTEST_SKIP() << ns.SkipReason();
    tqtest::CVethPairNamespace::ScopedEnter enter(ns);
    ASSERT_TRUE(enter.Entered());

    CRawSender sender;
    ASSERT_TRUE(sender.StartSender("\\Device\\NPF_" + ns.EndA()));
    CDeviceChainIOPcap chain;
    ASSERT_TRUE(chain.IsConnected());

    std::promise<bool> ready;
    std::atomic<int> answered{0};
    std::thread card(RunCard, std::cref(ns), 2, 3, std::ref(ready), std::ref(answered));
    const bool cardReady = ready.get_future().get();

    STransaction counted;
    STransaction gathered;
    if (cardReady) {
        Prepare(counted, 0x8085, 0x21, 2, 64, 1000);
        EXPECT_FALSE(chain.Execute(&counted));
        Prepare(gathered, 0x8086, 0x22, 0, 64, 150);
        EXPECT_FALSE(chain.Execute(&gathered));
    }
    card.join();
    sender.StopSender();
    EXPECT_FALSE(chain.IsConnected());
    ASSERT_TRUE(cardReady) << "the card stand-in could not open " << ns.EndB();

    EXPECT_EQ(2, answered.load());
    EXPECT_EQ(0, counted.GetResult());
    ASSERT_EQ(2, counted.GetReplyCount());
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> reply;
        ASSERT_TRUE(counted.GetReply(i, reply));
        EXPECT_EQ(VethCardFrame(0x85, 0x21, 64, static_cast<uint8_t>(i * 10)), reply) << i;
    }
    EXPECT_EQ(0, gathered.GetResult());
    EXPECT_EQ(3, gathered.GetReplyCount());
}
