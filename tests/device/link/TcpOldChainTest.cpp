// Old TCP link of the older media players: reply lengths by command, renewal after idleness,
// synchronous reads with their time-outs and failures.
#include "link/DeviceChainIOTCPOld.h"
#include "support/FakeTcpPeer.h"
#include "tqcommon/Clock.h"
#include "ChainTestUtil.h"

#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

using namespace chaintest;
using tqtest::FakeTcpPeer;
using Kind = FakeTcpPeer::Kind;

// Reply lengths by command (bytes 2-3 big-endian).
TEST(TcpOldChain, ReplyLengthTable)
{
    const uint8_t head[4] = {0, 0, 0x01, 0x02};
    struct Case {
        uint32_t command;
        uint32_t expected;
    } cases[] = {{0x8000, 1024}, {0x8002, 1024}, {0x8094, 5},     {0x8095, 5},
                 {0xFF08, 263},  {0xFF09, 263},  {0xFF59, 263}, {0x8081, 258}};
    for (const auto& c : cases)
        EXPECT_EQ(CDeviceChainIOTCPOld::ReplyLength(c.command, head), c.expected) << std::hex << c.command;
}

// A send after more than 2000 ms of idleness renews the connection first; a send within it does not.
TEST(TcpOldChain, RenewsConnectionAfterIdleness)
{
    tq::VirtualClock clock(1000000000);
    tq::ScopedClock scoped(&clock);
    FakeTcpPeer peer(4);
    CDeviceChainIOTCPOld chain(peer.Address(), peer.Port());
    ASSERT_TRUE(chain.IsConnected());
    ASSERT_TRUE(peer.WaitForConnections(1));

    auto send = [&](uint8_t tag) {
        Exchange x;
        x.Request(FakeTcpPeer::ShortFrame(tag, 0, {1}), false, 500, 1);
        EXPECT_FALSE(x.Start(chain));
        EXPECT_EQ(x.Result(), 0);
    };
    send(1); // never active yet: renewed
    ASSERT_TRUE(peer.WaitForCount(Kind::Request, 1));
    const int afterFirst = peer.ConnectionCount();
    clock.AdvanceUs(2000000);
    send(2);
    ASSERT_TRUE(peer.WaitForCount(Kind::Request, 2));
    EXPECT_EQ(peer.ConnectionCount(), afterFirst);
    clock.AdvanceUs(2001000);
    send(3);
    ASSERT_TRUE(peer.WaitForCount(Kind::Request, 3));
    EXPECT_EQ(peer.ConnectionCount(), afterFirst + 1);
    EXPECT_EQ(peer.Messages().back().connection, afterFirst + 1);
}

// Replies are read inside Execute: 0xFF09 reads bytes 2-3 + 5 bytes; a wrong byte gives a mismatch;
// silence gives a time-out; a 0x8083 read stores its count of replies and reports progress.
TEST(TcpOldChain, SynchronousReads)
{
    FakeTcpPeer peer(4);
    CDeviceChainIOTCPOld chain(peer.Address(), peer.Port());
    ASSERT_TRUE(peer.WaitForConnections(1));

    Bytes ff09(0x10 + 5, 0x31);
    ff09[2] = 0x00;
    ff09[3] = 0x10;
    // A second frame right behind the first stays unread until the next exchange.
    Bytes second = ff09;
    second[4] = 0x32;
    peer.SetHandler([&](FakeTcpPeer& p, const Bytes&) {
        Bytes out = ff09;
        out.insert(out.end(), second.begin(), second.end());
        p.Send(out);
    });
    Exchange a;
    a.Request(FakeTcpPeer::ShortFrame(9, 0xFF, {}), true, 500, 1, 0xFF09);
    EXPECT_FALSE(a.Start(chain));
    EXPECT_EQ(a.Result(), 0);
    EXPECT_EQ(a.Replies(), std::vector<Bytes>{ff09});

    peer.SetHandler(nullptr);
    Exchange m;
    m.Request(FakeTcpPeer::ShortFrame(9, 0xFF, {}), true, 500, 1, 0xFF09);
    const uint16_t cond = MakeMatchCondition(4, 0x30);
    m.t.AddMatchCondition(&cond);
    EXPECT_FALSE(m.Start(chain));
    EXPECT_EQ(m.Result(), hvn::E_REPLY_MISMATCH);

    Exchange t;
    t.Request(FakeTcpPeer::ShortFrame(1, 2, {}), true, 80, 1, 0x1234);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(t.Start(chain));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(75));
    EXPECT_TRUE(t.Result() == hvn::E_REPLY_TIMEOUT) << std::hex << t.Result();

    struct Sink : IProgressSink {
        std::vector<float> seen;
        void OnStarted(uint32_t, uint32_t) override {}
        void OnProgress(uint32_t id1, uint32_t id2, float f, int32_t) override
        {
            if (id1 == 7 && id2 == 9)
                seen.push_back(f);
        }
        void OnNotify(uint32_t, uint32_t, int32_t, int32_t, int32_t, int32_t) override {}
        void OnFinished(uint32_t, uint32_t, int32_t, int32_t, int32_t) override {}
    } sink;
    SProgressRange range;
    range.id1 = 7;
    range.id2 = 9;
    range.startPercent = 0;
    range.endPercent = 100;
    range.pSink = &sink;
    chain.SetProgressRange(&range);
    peer.SetHandler([](FakeTcpPeer& p, const Bytes&) {
        for (int i = 0; i < 2; ++i) {
            Bytes f(24, uint8_t(i));
            f[2] = 0;
            f[3] = 24;
            p.Send(f);
        }
    });
    Exchange r;
    r.Request(FakeTcpPeer::ShortFrame(3, 0x80, {}), true, 500, 1, 0x8083);
    r.t.SetExpectedReplies(2, 5);
    EXPECT_FALSE(r.Start(chain));
    EXPECT_EQ(r.Result(), 0);
    EXPECT_EQ(r.Replies(), (std::vector<Bytes>{Bytes(5, 0), Bytes(5, 1)}));
    EXPECT_EQ(sink.seen, (std::vector<float>{0.5f, 1.0f}));
    chain.SetProgressRange(nullptr);
    peer.Stop(); // its handler uses locals declared after it
}

// A reply header whose length field is below its own four bytes, or beyond
// the receive buffer, is dropped and the well-formed frame behind it is the
// reply; a frame cut short ends in a time-out with nothing stored.
TEST(TcpOldChain, BadLengthFieldsAndTruncatedFrames)
{
    FakeTcpPeer peer(4);
    CDeviceChainIOTCPOld chain(peer.Address(), peer.Port());
    ASSERT_TRUE(peer.WaitForConnections(1));
    const Bytes good = {0x11, 0x22, 0x00, 0x06, 0x33, 0x44};      // length field 6
    const Bytes goodFF09 = {0x11, 0x22, 0x00, 0x01, 0x33, 0x44};  // 1 + 5 bytes
    struct Case {
        const char* what;
        uint32_t command;
        Bytes sent;
        int32_t result;
        std::vector<Bytes> replies;
    } cases[] = {
        {"length 2, below the header", 0x1234, {0xAA, 0xAA, 0x00, 0x02}, 0, {good}},
        {"length 0xFFFF + 5, beyond the buffer", 0xFF09, {0xAA, 0xAA, 0xFF, 0xFF}, 0, {goodFF09}},
        {"announces 10 bytes, 6 arrive", 0x1234, {0x11, 0x22, 0x00, 0x0A, 0x33, 0x44}, hvn::E_REPLY_TIMEOUT, {}},
        {"two bytes of a header", 0x1234, {0x11, 0x22}, hvn::E_REPLY_TIMEOUT, {}},
    };
    for (const Case& c : cases) {
        Bytes out = c.sent;
        if (c.result == 0) {
            const Bytes& behind = c.command == 0xFF09 ? goodFF09 : good;
            out.insert(out.end(), behind.begin(), behind.end());
        }
        peer.SetHandler([out](FakeTcpPeer& p, const Bytes&) { p.Send(out); });
        Exchange x;
        x.Request(FakeTcpPeer::ShortFrame(9, 0xFF, {}), true, c.result == 0 ? 500 : 150, 1, c.command);
        EXPECT_FALSE(x.Start(chain)) << c.what;
        EXPECT_EQ(x.Result(), c.result) << c.what;
        EXPECT_EQ(x.Replies(), c.replies) << c.what;
    }
    peer.Stop();
}

// Without a device: the link is reported down and nothing is written.
TEST(TcpOldChain, NoDevice)
{
    uint32_t address;
    uint16_t port;
    {
        FakeTcpPeer peer(4);
        address = peer.Address();
        port = peer.Port();
    }
    CDeviceChainIOTCPOld chain(address, port);
    EXPECT_FALSE(chain.IsConnected());
    Exchange x;
    x.Request({1, 2, 3, 4}, true);
    EXPECT_FALSE(x.Start(chain));
    EXPECT_EQ(x.Result(), hvn::E_LINK_DOWN);

    CDeviceChainIOTCPOld zero(0, 1);
    Exchange z;
    z.Request({1}, false);
    EXPECT_FALSE(z.Start(zero));
    EXPECT_EQ(z.Result(), hvn::E_LINK_DOWN);
    Exchange e;
    e.Request({}, false);
    EXPECT_FALSE(e.Start(chain));
    EXPECT_EQ(e.Result(), hvn::E_EMPTY_REQUEST);
}
