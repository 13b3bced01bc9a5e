// TCP link against a fake device on loopback: hello, keep-alive, reply keys, fragments,
// notifications, failures and the silence rules.
#include "link/DeviceChainIOTCP.h"
#include "support/FakeTcpPeer.h"
#include "tqcommon/Clock.h"
#include "ChainTestUtil.h"

#include "TQHVNDevice/ResultCodes.h"
#include "assembly/DeviceManager.h"
#include "core/OperationTable.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace chaintest;
using tqtest::FakeTcpPeer;
using Kind = FakeTcpPeer::Kind;

namespace {

constexpr uint16_t kChannel = 9099;

std::unique_ptr<CDeviceChainIOTCP> MakeChain(FakeTcpPeer& peer, int32_t linkKind = 4)
{
    return std::make_unique<CDeviceChainIOTCP>(linkKind, peer.Address(), peer.Port(), kChannel,
                                               [] { return 8; });
}

// A request as the Pelorin analyser builds it: 02 00 00, length at 3-6, then filler.
Bytes PelorinRequest(uint8_t tag, size_t length = 40)
{
    Bytes r(length, tag);
    r[0] = 2;
    r[1] = r[2] = 0;
    r[3] = uint8_t(length);
    r[4] = uint8_t(length >> 8);
    r[5] = uint8_t(length >> 16);
    r[6] = uint8_t(length >> 24);
    return r;
}

Bytes Cat(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

const Bytes kHello = {0x82, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8};
const Bytes kKeepAlive8 = {0x99, 0x99, 0x00, 0x08, 0, 0, 0, 0};

} // namespace

// The first connect sends no hello; every reconnect sends exactly one, before any request.
TEST(TcpChain, HelloAfterEveryReconnectAndOnlyThen)
{
    FakeTcpPeer peer(8);
    auto chain = MakeChain(peer);
    ASSERT_TRUE(chain->IsConnected());
    ASSERT_TRUE(peer.WaitForConnections(1));

    Exchange a;
    a.Request(PelorinRequest(1), false);
    EXPECT_FALSE(a.Start(*chain));
    EXPECT_EQ(a.Result(), 0);
    ASSERT_TRUE(peer.WaitForCount(Kind::Request, 1));
    EXPECT_EQ(peer.Count(Kind::Hello), 0u);

    for (int round = 2; round <= 3; ++round) {
        peer.CloseConnection();
        ASSERT_TRUE(WaitUntil([&] { return !chain->IsConnected(); }));
        Exchange b;
        b.Request(PelorinRequest(uint8_t(round)), false);
        EXPECT_FALSE(b.Start(*chain));
        EXPECT_EQ(b.Result(), 0);
        ASSERT_TRUE(peer.WaitForCount(Kind::Request, size_t(round)));
    }
    const auto messages = peer.Messages();
    std::vector<std::pair<int, Kind>> seen;
    for (const auto& m : messages)
        seen.push_back({m.connection, m.kind});
    const std::vector<std::pair<int, Kind>> expected = {
        {1, Kind::Request}, {2, Kind::Hello}, {2, Kind::Request}, {3, Kind::Hello}, {3, Kind::Request}};
    EXPECT_EQ(seen, expected);
    for (const auto& m : messages) {
        if (m.kind == Kind::Hello) {
            EXPECT_EQ(m.bytes, kHello);
        }
    }
}

// One keep-alive a second on the clock; the device's echoes never complete a transaction.
TEST(TcpChain, KeepAliveEverySecondAndEchoesDropped)
{
    tq::VirtualClock clock(1000000000);
    tq::ScopedClock scoped(&clock);
    FakeTcpPeer peer(8);
    auto chain = MakeChain(peer);
    ASSERT_TRUE(peer.WaitForConnections(1));

    Exchange x;
    x.Request(FakeTcpPeer::VFrame(0x1234, {1, 2}), true, 5000);
    ASSERT_TRUE(x.Start(*chain));
    ASSERT_TRUE(peer.WaitForCount(Kind::Request, 1));

    clock.AdvanceUs(999000);
    SleepReal(40);
    EXPECT_EQ(peer.Count(Kind::KeepAlive), 0u);
    clock.AdvanceUs(1000);
    ASSERT_TRUE(peer.WaitForCount(Kind::KeepAlive, 1));
    clock.AdvanceUs(999000);
    SleepReal(40);
    EXPECT_EQ(peer.Count(Kind::KeepAlive), 1u);
    clock.AdvanceUs(1000);
    ASSERT_TRUE(peer.WaitForCount(Kind::KeepAlive, 2));
    for (const auto& m : peer.Messages()) {
        if (m.kind == Kind::KeepAlive) {
            EXPECT_EQ(m.bytes, kKeepAlive8);
        }
    }

    // Both echoes went back; the transaction is still waiting.
    SleepReal(40);
    EXPECT_FALSE(x.t.IsCompleted());
    const Bytes reply = FakeTcpPeer::VFrame(0x1234, {7, 7, 7});
    ASSERT_TRUE(peer.SendRaw(reply));
    ASSERT_TRUE(x.Wait());
    EXPECT_EQ(x.Result(), 0);
    EXPECT_EQ(x.Replies(), std::vector<Bytes>{reply});

    // 4-byte header mode sends 99 99 04 00.
    FakeTcpPeer peer4(4);
    auto chain4 = MakeChain(peer4, 3);
    ASSERT_TRUE(peer4.WaitForConnections(1));
    clock.AdvanceUs(1000000);
    ASSERT_TRUE(peer4.WaitForCount(Kind::KeepAlive, 1));
    EXPECT_EQ(peer4.Messages().back().bytes, (Bytes{0x99, 0x99, 0x04, 0x00}));
}

// A reply in three fragments (each cut into small reads) completes its transaction once, with three
// replies in arrival order; each fragment restarts the time-out.
TEST(TcpChain, ReplyInThreeFragmentsCompletesOnce)
{
    FakeTcpPeer peer(8);
    const uint64_t key = 0x0102030405ull;
    peer.SetFragmentWrites(5, 1);
    peer.SetHandler([&](FakeTcpPeer& p, const Bytes&) {
        for (uint16_t i = 0; i < 3; ++i) {
            p.Send(FakeTcpPeer::LinkFrame(1, key, 3, i, Bytes(4, uint8_t(0xA0 + i))));
            if (i < 2)
                SleepReal(200);
        }
    });
    auto chain = MakeChain(peer);
    Exchange x;
    x.Request(PelorinRequest(1), true, 350);
    x.Keyed(key);
    ASSERT_TRUE(x.Start(*chain));
    ASSERT_TRUE(x.Wait());
    EXPECT_EQ(x.Result(), 0);
    EXPECT_EQ(x.Replies(), (std::vector<Bytes>{Bytes(4, 0xA0), Bytes(4, 0xA1), Bytes(4, 0xA2)}));
    SleepReal(20);
    EXPECT_EQ(x.notifier.GetPending(), 0);
    EXPECT_EQ(chain->GetPendingCount(), 0u);
    peer.Stop(); // its handler uses locals declared after it
}

// A fragment that goes missing leaves the reply incomplete instead of reporting it whole.
TEST(TcpChain, MissingReplyFragmentGivesIncomplete)
{
    FakeTcpPeer peer(8);
    const uint64_t key = 0x0102030406ull;
    peer.SetHandler([&](FakeTcpPeer& p, const Bytes&) {
        p.Send(FakeTcpPeer::LinkFrame(1, key, 3, 0, {1}));
        p.Send(FakeTcpPeer::LinkFrame(1, key, 3, 2, {3}));
    });
    auto chain = MakeChain(peer);
    Exchange x;
    x.Request(PelorinRequest(1), true, 1000);
    x.Keyed(key);
    ASSERT_TRUE(x.Start(*chain));
    ASSERT_TRUE(x.Wait());
    EXPECT_EQ(x.Result(), hvn::E_REPLY_INCOMPLETE);
    peer.Stop(); // its handler uses locals declared after it
}

// A notification in two fragments is joined and handed on once; one that never completes or grows
// past the cap is dropped, and the link keeps working.
TEST(TcpChain, NotificationsJoinedCappedAndDropped)
{
    FakeTcpPeer peer(8);
    auto chain = MakeChain(peer);
    RecordingSink sink;
    chain->SetNotifySink(&sink);
    ASSERT_TRUE(peer.WaitForConnections(1));

    peer.SetFragmentWrites(3, 1);
    ASSERT_TRUE(peer.Send(FakeTcpPeer::NotifyFrame(0x010201, 2, 0, {'a', 'b'})));
    ASSERT_TRUE(peer.Send(FakeTcpPeer::NotifyFrame(0x010201, 2, 1, {'c'})));
    ASSERT_TRUE(WaitUntil([&] { return sink.Notifies().size() == 1; }));
    auto n = sink.Notifies()[0];
    EXPECT_EQ(n.id, 0x010201);
    EXPECT_EQ(n.payload, (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(n.address, peer.Address());
    EXPECT_EQ(n.port, peer.Port());
    EXPECT_EQ(n.channel, kChannel);

    // Never completed: the first fragment of a three-part notification, then a fresh one of the same id.
    peer.SetFragmentWrites(0, 0);
    ASSERT_TRUE(peer.Send(FakeTcpPeer::NotifyFrame(0x010302, 3, 0, {'x'})));
    ASSERT_TRUE(peer.Send(FakeTcpPeer::NotifyFrame(0x010302, 1, 0, {'y'})));
    ASSERT_TRUE(WaitUntil([&] { return sink.Notifies().size() == 2; }));
    EXPECT_EQ(sink.Notifies()[1].payload, Bytes{'y'});

    // Over the byte cap: dropped; a small one afterwards still arrives.
    chain->SetNotifyLimits(100, 4);
    ASSERT_TRUE(peer.Send(FakeTcpPeer::NotifyFrame(0x010401, 2, 0, Bytes(80, 1))));
    ASSERT_TRUE(peer.Send(FakeTcpPeer::NotifyFrame(0x010401, 2, 1, Bytes(80, 2))));
    ASSERT_TRUE(peer.Send(FakeTcpPeer::NotifyFrame(0x010504, 1, 0, {'z'})));
    ASSERT_TRUE(WaitUntil([&] { return sink.Notifies().size() == 3; }));
    EXPECT_EQ(sink.Notifies()[2].id, 0x010504);
    SleepReal(20);
    EXPECT_EQ(sink.Notifies().size(), 3u);
}

// Failures of one exchange: a byte against a match condition, no answer in time, a request written
// only in part, an empty request.
TEST(TcpChain, MismatchTimeoutPartialWriteAndEmpty)
{
    FakeTcpPeer peer(8);
    auto chain = MakeChain(peer);

    peer.SetHandler([](FakeTcpPeer& p, const Bytes&) { p.Send(FakeTcpPeer::VFrame(0x1235, {9})); });
    Exchange m;
    m.Request(FakeTcpPeer::VFrame(0x1234, {1}), true, 1000);
    const uint16_t cond = MakeMatchCondition(0, 0x34);
    m.t.AddMatchCondition(&cond);
    ASSERT_TRUE(m.Start(*chain));
    ASSERT_TRUE(m.Wait());
    EXPECT_EQ(m.Result(), hvn::E_REPLY_MISMATCH);

    peer.SetHandler(nullptr);
    Exchange t;
    t.Request(PelorinRequest(2), true, 60);
    t.Keyed(0x0A0B0C0D0Eull);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(t.Start(*chain));
    ASSERT_TRUE(t.Wait());
    EXPECT_EQ(t.Result(), hvn::E_REPLY_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(55));

    Exchange e;
    e.Request({}, true);
    EXPECT_FALSE(e.Start(*chain));
    EXPECT_EQ(e.Result(), hvn::E_EMPTY_REQUEST);

    // The device resets the connection after 1 MiB of a 32 MiB request.
    peer.SetResetAfterBytes(1024 * 1024);
    Exchange p;
    p.Request(PelorinRequest(3, 32 * 1024 * 1024), true, 500);
    EXPECT_FALSE(p.Start(*chain));
    EXPECT_EQ(p.Result(), hvn::E_PARTIAL_WRITE);
    EXPECT_EQ(chain->GetPendingCount(), 0u);
}

// A reply that reached the link within its time-out completes its
// transaction even when the receive thread gets to it only after the
// time-out has passed (a loaded machine, or the first pass of a link just
// made for a detection): the link is read before anything is given up.
TEST(TcpChain, AReplyThatCameInTimeCountsWhenItIsReadLate)
{
    tq::VirtualClock clock(1000000000);
    tq::ScopedClock scoped(&clock);
    // A long send holds the link, and so its receive thread, while the reply
    // comes in and the time-out passes. On a loaded machine the device may
    // still take in the whole send before it stops reading: then the case
    // is made again on a new link, a few times at most.
    bool held = false;
    for (int attempt = 0; attempt < 3 && !held; ++attempt) {
        SCOPED_TRACE(attempt);
        FakeTcpPeer peer(8);
        auto chain = MakeChain(peer);
        ASSERT_TRUE(peer.WaitForConnections(1));
        const uint64_t key = 0x0102030407ull;
        Exchange x;
        x.Request(PelorinRequest(1), true, 500);
        x.Keyed(key);
        ASSERT_TRUE(x.Start(*chain));
        ASSERT_TRUE(peer.WaitForCount(Kind::Request, 1));
        peer.SetReading(false);
        SleepReal(20);
        Exchange big;
        big.Request(PelorinRequest(0x5A, 12 * 1024 * 1024), false);
        std::atomic<bool> sent{false};
        std::thread sender([&] {
            big.Start(*chain);
            sent = true;
        });
        EXPECT_TRUE(WaitUntil([&] { return peer.UnreadBytes() > 0 || sent.load(); }));
        SleepReal(50);
        held = !sent.load();
        EXPECT_TRUE(peer.SendRaw(FakeTcpPeer::LinkFrame(1, key, 1, 0, {0xA5})));
        SleepReal(20);
        if (held)
            clock.AdvanceUs(700000);
        peer.SetReading(true);
        sender.join();
        ASSERT_TRUE(x.Wait());
        if (held) {
            EXPECT_EQ(x.Result(), 0);
            EXPECT_EQ(x.Replies(), (std::vector<Bytes>{{0xA5}}));
            EXPECT_EQ(chain->GetPendingCount(), 0u);
        }
    }
    EXPECT_TRUE(held) << "no long send held the link";
}

// A frame exactly one header long finishes only transactions that await no data.
TEST(TcpChain, HeaderOnlyFrameAcknowledgesOnlyDatalessTransactions)
{
    FakeTcpPeer peer(8);
    auto chain = MakeChain(peer);
    const Bytes ack = {0x01, 0x80, 0x00, 0x08, 0x00, 0, 0, 0};

    // A plain query without a reply key: acknowledged.
    Exchange plain;
    plain.Request(FakeTcpPeer::VFrame(0x8001, {}), true, 2000);
    ASSERT_TRUE(plain.Start(*chain));
    ASSERT_TRUE(peer.WaitForCount(Kind::Request, 1));
    ASSERT_TRUE(peer.SendRaw(ack));
    ASSERT_TRUE(plain.Wait());
    EXPECT_EQ(plain.Result(), 0);
    EXPECT_EQ(plain.t.GetReplyCount(), 0);

    // A counted multi-frame read: the acknowledgement does not end it, its frames do.
    Exchange counted;
    counted.Request(FakeTcpPeer::VFrame(0x8083, {}), true, 2000, 4, 0x8083);
    counted.t.SetExpectedReplies(2, 4);
    ASSERT_TRUE(counted.Start(*chain));
    ASSERT_TRUE(peer.WaitForCount(Kind::Request, 2));
    ASSERT_TRUE(peer.SendRaw(ack));
    SleepReal(30);
    EXPECT_FALSE(counted.t.IsCompleted());
    Bytes frame = FakeTcpPeer::VFrame(0x8083, Bytes(12, 0));
    for (int i = 0; i < 4; ++i)
        frame[24 + i] = uint8_t(0x10 + i);
    ASSERT_TRUE(peer.SendRaw(frame));
    ASSERT_TRUE(peer.SendRaw(frame));
    ASSERT_TRUE(counted.Wait());
    EXPECT_EQ(counted.Result(), 0);
    EXPECT_EQ(counted.Replies(), (std::vector<Bytes>{{0x10, 0x11, 0x12, 0x13}, {0x10, 0x11, 0x12, 0x13}}));

    // A keyed answer: the acknowledgement is not its answer.
    const uint64_t key = 0x0102030407ull;
    Exchange keyed;
    keyed.Request(PelorinRequest(4), true, 2000);
    keyed.Keyed(key);
    ASSERT_TRUE(keyed.Start(*chain));
    ASSERT_TRUE(peer.WaitForCount(Kind::Request, 3));
    ASSERT_TRUE(peer.SendRaw(ack));
    SleepReal(30);
    EXPECT_FALSE(keyed.t.IsCompleted());
    ASSERT_TRUE(peer.SendRaw(FakeTcpPeer::LinkFrame(1, key, 1, 0, {5})));
    ASSERT_TRUE(keyed.Wait());
    EXPECT_EQ(keyed.Result(), 0);
    EXPECT_EQ(keyed.Replies(), std::vector<Bytes>{{5}});
}

// Bad input before a valid answer is skipped and the answer still completes its transaction on the
// same connection.
TEST(TcpChain, BadInputKeepsConnectionUsable)
{
    FakeTcpPeer peer(8);
    auto chain = MakeChain(peer);
    ASSERT_TRUE(peer.WaitForConnections(1));
    const Bytes good = FakeTcpPeer::LinkFrame(1, 0, 1, 0, {0});
    Bytes shortHeader = good;
    shortHeader[3] = 10;
    shortHeader.resize(10);
    Bytes negative = good;
    negative[3] = 18;
    negative.resize(18);
    Bytes badSum = good;
    badSum.back() ^= 0x33;
    struct Case {
        const char* name;
        Bytes bad;
    } cases[] = {
        {"link frame shorter than its header", shortHeader},
        {"length field making the payload negative", negative},
        {"wrong checksum", badSum},
        {"garbage between frames", {0x13, 0x37, 0xF6, 0x01, 0x99, 0x12, 0x00, 0x42}},
        {"bad kind", FakeTcpPeer::LinkFrame(7, 0, 1, 0, {1})},
        {"reply key nobody waits for", FakeTcpPeer::LinkFrame(1, 0x0FFFFFFFFFull, 1, 0, {1})},
    };
    uint64_t key = 0x0501000000ull;
    size_t requests = 0;
    for (const auto& c : cases) {
        ++key;
        Exchange x;
        x.Request(PelorinRequest(uint8_t(key)), true, 1000);
        x.Keyed(key);
        ASSERT_TRUE(x.Start(*chain)) << c.name;
        ASSERT_TRUE(peer.WaitForCount(Kind::Request, ++requests)) << c.name;
        const Bytes answer = FakeTcpPeer::LinkFrame(1, key, 1, 0, {uint8_t(key)});
        // Sent in small pieces, so headers are split across reads too.
        peer.SetFragmentWrites(3, 0);
        ASSERT_TRUE(peer.Send(Cat(c.bad, answer))) << c.name;
        peer.SetFragmentWrites(0, 0);
        ASSERT_TRUE(x.Wait()) << c.name;
        EXPECT_EQ(x.Result(), 0) << c.name;
        EXPECT_EQ(x.Replies(), std::vector<Bytes>{{uint8_t(key)}}) << c.name;
    }
    EXPECT_EQ(peer.ConnectionCount(), 1);
}

// A device that closes in the middle of a frame fails what was pending; the next request renews
// the link (with a hello) and is answered.
TEST(TcpChain, PeerClosingMidFrameThenRecovers)
{
    FakeTcpPeer peer(8);
    const uint64_t key = 0x0102030408ull;
    peer.SetHandler([&](FakeTcpPeer& p, const Bytes&) { p.Send(FakeTcpPeer::LinkFrame(1, key, 1, 0, {1, 2, 3})); });
    auto chain = MakeChain(peer);
    peer.SetCloseMidFrameNext();
    Exchange a;
    a.Request(PelorinRequest(1), true, 2000);
    a.Keyed(key);
    ASSERT_TRUE(a.Start(*chain));
    ASSERT_TRUE(a.Wait());
    EXPECT_EQ(a.Result(), hvn::E_LINK_DOWN);

    Exchange b;
    b.Request(PelorinRequest(2), true, 2000);
    b.Keyed(key);
    ASSERT_TRUE(b.Start(*chain));
    ASSERT_TRUE(b.Wait());
    EXPECT_EQ(b.Result(), 0);
    EXPECT_EQ(b.Replies(), (std::vector<Bytes>{{1, 2, 3}}));
    EXPECT_EQ(peer.ConnectionCount(), 2);
    EXPECT_EQ(peer.Count(Kind::Hello), 1u);
    peer.Stop(); // its handler uses locals declared after it
}

// Silence limits: 3000 ms to a remote address, 20000 ms to 127.0.0.1; a failed renewal is reported
// once, and pending transactions then fail with link down.
TEST(TcpChain, SilenceLimitsAndLinkLoss)
{
    struct Case {
        const char* address;
        int64_t limitMs;
    } cases[] = {{"127.0.0.2", 3000}, {"127.0.0.1", 20000}};
    for (const auto& c : cases) {
        tq::VirtualClock clock(1000000000);
        tq::ScopedClock scoped(&clock);
        FakeTcpPeer peer(8, c.address);
        if (!peer.IsListening())
            GTEST_SKIP() << c.address << " is not usable here";
        peer.SetEchoKeepAlive(false);
        auto chain = MakeChain(peer);
        ASSERT_TRUE(peer.WaitForConnections(1));
        Exchange a;
        a.Request(PelorinRequest(1), false);
        EXPECT_FALSE(a.Start(*chain));
        ASSERT_TRUE(peer.WaitForCount(Kind::Request, 1));

        clock.AdvanceUs(c.limitMs * 1000);
        SleepReal(40);
        EXPECT_EQ(peer.ConnectionCount(), 1) << c.address;
        clock.AdvanceUs(1000);
        ASSERT_TRUE(peer.WaitForConnections(2)) << c.address;
        ASSERT_TRUE(peer.WaitForCount(Kind::Hello, 1)) << c.address;
    }

    // Remote link that cannot be renewed.
    tq::VirtualClock clock(1000000000);
    tq::ScopedClock scoped(&clock);
    FakeTcpPeer peer(8, "127.0.0.2");
    peer.SetEchoKeepAlive(false);
    auto chain = MakeChain(peer);
    RecordingSink sink;
    chain->SetNotifySink(&sink);
    Exchange waiting;
    waiting.Request(PelorinRequest(9), true, 100000);
    waiting.Keyed(0x0102030409ull);
    ASSERT_TRUE(waiting.Start(*chain));
    ASSERT_TRUE(peer.WaitForCount(Kind::Request, 1));
    peer.StopListening();
    peer.CloseConnection();
    ASSERT_TRUE(WaitUntil([&] {
        CSocketPlatform probe;
        return !probe.CreateTCPClient(peer.Address(), htons(peer.Port()));
    }));
    ASSERT_TRUE(waiting.Wait());
    EXPECT_EQ(waiting.Result(), hvn::E_LINK_DOWN);
    SleepReal(20);
    clock.AdvanceUs(3001000);
    ASSERT_TRUE(WaitUntil([&] { return sink.Timeouts() == 1; }));
    EXPECT_EQ(sink.LastTimeout(), (std::vector<uint32_t>{peer.Address(), peer.Port(), kChannel}));
    clock.AdvanceUs(1000);
    SleepReal(30);
    EXPECT_EQ(sink.Timeouts(), 1);
}

// Keep-alives and a long request share the socket: the request goes out whole and the keep-alive
// follows it, not inside it.
TEST(TcpChain, KeepAliveDuringLongSendDoesNotCutIt)
{
    tq::VirtualClock clock(1000000000);
    tq::ScopedClock scoped(&clock);
    FakeTcpPeer peer(8);
    auto chain = MakeChain(peer);
    ASSERT_TRUE(peer.WaitForConnections(1));
    peer.SetReading(false);
    const Bytes big = PelorinRequest(0x5A, 12 * 1024 * 1024);
    Exchange x;
    x.Request(big, false);
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        x.Start(*chain);
        sent = true;
    });
    // The transfer has begun once bytes reach the device; it then fills the socket.
    EXPECT_TRUE(WaitUntil([&] { return peer.UnreadBytes() > 0; }));
    SleepReal(50);
    EXPECT_FALSE(sent.load()) << "the request did not fill the socket";
    clock.AdvanceUs(1000000);
    SleepReal(50); // the keep-alive is due and waits for the socket
    peer.SetReading(true);
    sender.join();
    EXPECT_EQ(x.Result(), 0);
    ASSERT_TRUE(peer.WaitForCount(Kind::KeepAlive, 1, 5000));
    ASSERT_TRUE(peer.WaitForCount(Kind::Request, 1, 5000));
    const auto messages = peer.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, Kind::Request);
    EXPECT_EQ(messages[0].bytes == big, true);
    EXPECT_EQ(messages[1].kind, Kind::KeepAlive);
}

// Link-level edge cases: a displaced transaction and one pending at destruction are completed;
// a link that cannot be made reports itself lost.
TEST(TcpChain, DisplacedPendingAndDestroyedLinkComplete)
{
    FakeTcpPeer peer(8);
    auto chain = MakeChain(peer);
    ASSERT_TRUE(peer.WaitForConnections(1));
    Exchange first, second;
    first.Request(PelorinRequest(1), true, 5000);
    first.Keyed(0x0102030410ull);
    second.Request(PelorinRequest(2), true, 5000);
    second.Keyed(0x0102030410ull);
    ASSERT_TRUE(first.Start(*chain));
    ASSERT_TRUE(second.Start(*chain));
    ASSERT_TRUE(first.Wait(100));
    EXPECT_EQ(first.Result(), E_FAIL);
    EXPECT_FALSE(second.t.IsCompleted());
    chain.reset();
    EXPECT_TRUE(second.t.IsCompleted());
    EXPECT_EQ(second.Result(), hvn::E_LINK_DOWN);

    // Nobody listens: the object exists unconnected; Execute reports the lost link.
    const uint32_t address = peer.Address();
    const uint16_t port = peer.Port();
    peer.StopListening();
    ASSERT_TRUE(WaitUntil([&] {
        CSocketPlatform probe;
        return !probe.CreateTCPClient(address, htons(port));
    }));
    CDeviceChainIOTCP dead(4, address, port, kChannel);
    EXPECT_FALSE(dead.IsConnected());
    RecordingSink sink;
    dead.SetNotifySink(&sink);
    Exchange x;
    x.Request(PelorinRequest(3), true);
    EXPECT_FALSE(x.Start(dead));
    EXPECT_EQ(x.Result(), E_FAIL);
    EXPECT_EQ(sink.Timeouts(), 1);
    EXPECT_EQ(dead.GetIp(), address);
    EXPECT_EQ(dead.GetPort(), port);
    EXPECT_EQ(dead.GetChannelId(), kChannel);
}

// V multi-frame reads: 0x8083 stores the expected size from byte 24 and reports progress under
// kind 13; 0x8081 stores parts and ends with the frame whose bit 0 of byte 7 is clear.
TEST(TcpChain, VMultiFrameReads)
{
    COperationTable::Global().ResetAll();
    FakeTcpPeer peer(8);
    auto chain = MakeChain(peer);
    struct NullSink : IProgressSink {
        void OnStarted(uint32_t, uint32_t) override {}
        void OnProgress(uint32_t, uint32_t, float, int32_t) override {}
        void OnNotify(uint32_t, uint32_t, int32_t, int32_t, int32_t, int32_t) override {}
        void OnFinished(uint32_t, uint32_t, int32_t, int32_t, int32_t) override {}
    } progressSink;
    SProgressRange range;
    range.startPercent = 0;
    range.endPercent = 100;
    range.pSink = &progressSink;
    chain->SetProgressRange(&range);

    Exchange r;
    r.Request(FakeTcpPeer::VFrame(0x8083, {}), true, 2000, 4, 0x8083);
    r.t.SetExpectedReplies(3, 2);
    ASSERT_TRUE(r.Start(*chain));
    ASSERT_TRUE(peer.WaitForCount(Kind::Request, 1));
    for (int i = 0; i < 3; ++i) {
        Bytes f = FakeTcpPeer::VFrame(0x8083, Bytes(10, 0));
        f[24] = uint8_t(i);
        f[25] = 0xCC;
        ASSERT_TRUE(peer.SendRaw(f));
        if (i == 1) {
            EXPECT_TRUE(WaitUntil([] { return COperationTable::Global().GetProgress(kOpReadCaliCoef) > 0.6f; }));
            EXPECT_NEAR(COperationTable::Global().GetProgress(kOpReadCaliCoef), 0.66f, 0.001f);
            EXPECT_FALSE(r.t.IsCompleted());
        }
    }
    ASSERT_TRUE(r.Wait());
    EXPECT_EQ(r.Result(), 0);
    EXPECT_EQ(r.Replies(), (std::vector<Bytes>{{0, 0xCC}, {1, 0xCC}, {2, 0xCC}}));
    EXPECT_NEAR(COperationTable::Global().GetProgress(kOpReadCaliCoef), 1.0f, 0.001f);
    chain->SetProgressRange(nullptr);

    Exchange m;
    m.Request(FakeTcpPeer::VFrame(0x8081, {}), true, 2000, 4, 0x8081);
    ASSERT_TRUE(m.Start(*chain));
    ASSERT_TRUE(peer.WaitForCount(Kind::Request, 2));
    Bytes part = FakeTcpPeer::VFrame(0x80EE, {1});
    part[0] = 0xEE;
    part[7] = 1;
    Bytes last = part;
    last[7] = 0;
    ASSERT_TRUE(peer.SendRaw(part));
    ASSERT_TRUE(peer.SendRaw(last));
    ASSERT_TRUE(m.Wait());
    EXPECT_EQ(m.Result(), 0);
    EXPECT_EQ(m.Replies(), std::vector<Bytes>{part});
    COperationTable::Global().ResetAll();
}

// Without its own source, the hello carries the process-wide device manager's host type.
TEST(TcpChain, HelloCarriesManagerHostType)
{
    CDeviceManager* manager = CDeviceManager::GetInstance();
    const int32_t saved = manager->GetHostType();
    manager->SetHostType(5);
    FakeTcpPeer peer(8);
    CDeviceChainIOTCP chain(4, peer.Address(), peer.Port(), kChannel);
    ASSERT_TRUE(peer.WaitForConnections(1));
    peer.CloseConnection();
    ASSERT_TRUE(WaitUntil([&] { return !chain.IsConnected(); }));
    Exchange x;
    x.Request(PelorinRequest(1), false);
    EXPECT_FALSE(x.Start(chain));
    ASSERT_TRUE(peer.WaitForCount(Kind::Hello, 1));
    EXPECT_EQ(peer.Messages()[0].bytes[16], 5);
    manager->SetHostType(saved);
}

// Replacing the notify sink waits for a callback of the old sink that runs
// on the receive thread, so the old sink's owner may be destroyed right after.
TEST(TcpChain, SinkReplacementWaitsForRunningCallback)
{
    struct BlockingSink : RecordingSink {
        std::mutex m;
        std::condition_variable cv;
        bool inside = false, release = false;
        void OnAsyncNotify(uint32_t address, uint32_t port, uint32_t channel, int32_t id, const uint8_t* payload,
                           int32_t length) override
        {
            std::unique_lock<std::mutex> lock(m);
            inside = true;
            cv.notify_all();
            cv.wait_for(lock, std::chrono::seconds(5), [&] { return release; });
            lock.unlock();
            RecordingSink::OnAsyncNotify(address, port, channel, id, payload, length);
        }
    } sink;
    FakeTcpPeer peer(8);
    auto chain = MakeChain(peer);
    chain->SetNotifySink(&sink);
    ASSERT_TRUE(peer.WaitForConnections(1));
    ASSERT_TRUE(peer.Send(FakeTcpPeer::NotifyFrame(0x010201, 1, 0, {'a'})));
    {
        std::unique_lock<std::mutex> lock(sink.m);
        ASSERT_TRUE(sink.cv.wait_for(lock, std::chrono::seconds(5), [&] { return sink.inside; }));
    }
    std::atomic<bool> replaced{false};
    std::thread detacher([&] {
        chain->SetNotifySink(nullptr);
        replaced = true;
    });
    SleepReal(100);
    EXPECT_FALSE(replaced.load());  // the callback is still running
    {
        std::lock_guard<std::mutex> lock(sink.m);
        sink.release = true;
    }
    sink.cv.notify_all();
    detacher.join();
    EXPECT_TRUE(replaced.load());
    EXPECT_EQ(sink.Notifies().size(), 1u);
    // A sink that detaches itself from inside its own callback is not waited for.
    struct SelfDetachingSink : RecordingSink {
        CDeviceChainIOTCP* chain = nullptr;
        std::atomic<bool> detached{false};
        void OnAsyncNotify(uint32_t, uint32_t, uint32_t, int32_t, const uint8_t*, int32_t) override
        {
            const auto start = std::chrono::steady_clock::now();
            chain->SetNotifySink(nullptr);
            detached = std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1000);
        }
    } self;
    self.chain = chain.get();
    chain->SetNotifySink(&self);
    ASSERT_TRUE(peer.Send(FakeTcpPeer::NotifyFrame(0x010201, 1, 0, {'b'})));
    ASSERT_TRUE(WaitUntil([&] { return self.detached.load(); }));
}
