// UDP link against a fake device on loopback: multi-datagram replies, acknowledgements, the
// time-out counted from the last datagram, pacing, and datagrams from other senders.
#include "link/DeviceChainIOUDP.h"
#include "support/FakeUdpPeer.h"
#include "tqcommon/Clock.h"
#include "ChainTestUtil.h"

#include "TQHVNDevice/ResultCodes.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <atomic>

using namespace chaintest;
using tqtest::FakeUdpPeer;

namespace {

uint32_t UdpIp(const char* text)
{
    in_addr a{};
    inet_pton(AF_INET, text, &a);
    return a.s_addr;
}

} // namespace

// A Z reply of 3000 bytes in three datagrams is handled once, when the third arrives.
TEST(UdpChain, ReplyInThreeDatagramsHandledOnce)
{
    FakeUdpPeer peer;
    const Bytes reply = ZFrame(3000, 0x11);
    peer.SetSplitReplies(3, 20);
    peer.SetHandler([&](FakeUdpPeer& p, const FakeUdpPeer::Datagram&) { p.Reply(reply); });
    CDeviceChainIOUDP chain(peer.Address(), peer.Port());
    ASSERT_TRUE(chain.IsConnected());
    Exchange x;
    x.Request({1, 2, 3, 4}, true, 500, 2, 0x1234);
    ASSERT_TRUE(x.Start(chain));
    ASSERT_TRUE(x.Wait());
    EXPECT_EQ(x.Result(), 0);
    EXPECT_EQ(x.Replies(), std::vector<Bytes>{reply});
    ASSERT_EQ(peer.Count(), 1u);
    EXPECT_EQ(peer.Received()[0].bytes, (Bytes{1, 2, 3, 4}));
    peer.Stop(); // its handler uses locals declared after it
}

// The time-out window starts again with every datagram from the device.
TEST(UdpChain, TimeoutCountsFromLastDatagram)
{
    FakeUdpPeer peer;
    const Bytes reply = ZFrame(3000, 0x22);
    peer.SetHandler([&](FakeUdpPeer& p, const FakeUdpPeer::Datagram&) { p.Reply(reply); });
    CDeviceChainIOUDP chain(peer.Address(), peer.Port());

    // Gaps of 250 ms against a 400 ms time-out: 500 ms in all, complete.
    peer.SetSplitReplies(3, 250);
    Exchange ok;
    ok.Request({1}, true, 400, 2);
    ASSERT_TRUE(ok.Start(chain));
    ASSERT_TRUE(ok.Wait());
    EXPECT_EQ(ok.Result(), 0);

    // Gaps of 300 ms against a 150 ms time-out: ends incomplete after the first gap.
    peer.SetSplitReplies(3, 300);
    Exchange late;
    late.Request({2}, true, 150, 2);
    ASSERT_TRUE(late.Start(chain));
    ASSERT_TRUE(late.Wait());
    EXPECT_EQ(late.Result(), hvn::E_REPLY_INCOMPLETE);
    EXPECT_EQ(late.t.GetReplyCount(), 0);

    // The rest of the late reply reaches the idle chain; the next exchange gets its own answer.
    SleepReal(700);
    const Bytes fresh = ZFrame(6, 0x77);
    peer.SetSplitReplies(1, 0);
    peer.SetHandler([&](FakeUdpPeer& p, const FakeUdpPeer::Datagram&) { p.Reply(fresh); });
    Exchange next;
    next.Request({3}, true, 500, 2);
    ASSERT_TRUE(next.Start(chain));
    ASSERT_TRUE(next.Wait());
    EXPECT_EQ(next.Result(), 0);
    EXPECT_EQ(next.Replies(), std::vector<Bytes>{fresh});
    peer.Stop(); // its handler uses locals declared after it
}

// 0x8082 succeeds only with its acknowledgement; other commands ignore acknowledgements.
TEST(UdpChain, AcknowledgementRules)
{
    FakeUdpPeer peer;
    CDeviceChainIOUDP chain(peer.Address(), peer.Port());

    peer.SetHandler([](FakeUdpPeer& p, const FakeUdpPeer::Datagram&) { p.Reply({0xEF, 0x00, 0x01}); });
    Exchange acked;
    acked.Request({0x82}, true, 1000, 1, 0x8082);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(acked.Start(chain));
    ASSERT_TRUE(acked.Wait());
    EXPECT_EQ(acked.Result(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(800));

    peer.SetHandler(nullptr);
    Exchange silent;
    silent.Request({0x82}, true, 60, 1, 0x8082);
    ASSERT_TRUE(silent.Start(chain));
    ASSERT_TRUE(silent.Wait());
    EXPECT_EQ(silent.Result(), hvn::E_REPLY_INCOMPLETE);

    const Bytes data = {0x10, 0x20, 0x30};
    peer.SetHandler([&](FakeUdpPeer& p, const FakeUdpPeer::Datagram&) {
        p.Reply({0xEF, 0x01});
        p.Reply(data);
    });
    Exchange other;
    other.Request({0x99}, true, 1000, 1, 0x8001);
    ASSERT_TRUE(other.Start(chain));
    ASSERT_TRUE(other.Wait());
    EXPECT_EQ(other.Result(), 0);
    EXPECT_EQ(other.Replies(), std::vector<Bytes>{data}); // an S datagram is one frame
    peer.Stop(); // its handler uses locals declared after it
}

// A datagram from another address is neither a reply nor a sign of life.
TEST(UdpChain, DatagramFromAnotherSenderIgnored)
{
    FakeUdpPeer peer("127.0.0.1");
    FakeUdpPeer intruder("127.0.0.2");
    if (!intruder.IsOpen())
        GTEST_SKIP() << "127.0.0.2 is not usable here";
    const Bytes genuine = ZFrame(8, 0x01);
    const Bytes forged = ZFrame(8, 0x66);
    CDeviceChainIOUDP chain(peer.Address(), peer.Port());
    // The chain's port is the request's source port (asking the chain would
    // wait for its socket, which the exchange holds while it listens).
    peer.SetHandler([&](FakeUdpPeer& p, const FakeUdpPeer::Datagram& request) {
        intruder.SendTo(UdpIp("127.0.0.1"), request.fromPort, forged);
        SleepReal(20);
        p.Reply(genuine);
    });
    Exchange x;
    x.Request({1}, true, 1000, 2);
    ASSERT_TRUE(x.Start(chain));
    ASSERT_TRUE(x.Wait());
    EXPECT_EQ(x.Result(), 0);
    EXPECT_EQ(x.Replies(), std::vector<Bytes>{genuine});

    peer.SetHandler([&](FakeUdpPeer&, const FakeUdpPeer::Datagram& request) {
        for (int i = 0; i < 6; ++i) {
            intruder.SendTo(UdpIp("127.0.0.1"), request.fromPort, forged);
            SleepReal(40);
        }
    });
    Exchange y;
    y.Request({2}, true, 100, 2);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(y.Start(chain));
    ASSERT_TRUE(y.Wait());
    EXPECT_EQ(y.Result(), hvn::E_REPLY_INCOMPLETE);
    // Extended by the forged datagrams it would last 340 ms or more.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(250));
    SleepReal(250);
    peer.Stop(); // its handler uses locals declared after it
}

// Mismatch, no-reply sends, 0x8067, the empty request, and a malformed length field.
TEST(UdpChain, MismatchNoReplyEmptyAndMalformed)
{
    FakeUdpPeer peer;
    CDeviceChainIOUDP chain(peer.Address(), peer.Port());

    peer.SetHandler([](FakeUdpPeer& p, const FakeUdpPeer::Datagram&) { p.Reply(ZFrame(6, 0x35)); });
    Exchange m;
    m.Request({1}, true, 1000, 2);
    const uint16_t cond = MakeMatchCondition(5, 0x34);
    m.t.AddMatchCondition(&cond);
    ASSERT_TRUE(m.Start(chain));
    ASSERT_TRUE(m.Wait());
    EXPECT_EQ(m.Result(), hvn::E_REPLY_MISMATCH);

    peer.SetHandler(nullptr);
    Exchange n;
    n.Request({7, 7}, false);
    ASSERT_TRUE(n.Start(chain));
    ASSERT_TRUE(n.Wait());
    EXPECT_EQ(n.Result(), 0);
    Exchange q;
    q.Request({8}, true, 5000, 1, 0x8067);
    ASSERT_TRUE(q.Start(chain));
    ASSERT_TRUE(q.Wait(1000));
    EXPECT_EQ(q.Result(), 0);
    ASSERT_TRUE(peer.WaitForCount(3));

    Exchange e;
    e.Request({}, true);
    EXPECT_FALSE(e.Start(chain));
    EXPECT_EQ(e.Result(), hvn::E_EMPTY_REQUEST);

    // A length field shorter than its header is dropped; the good frame after it completes.
    peer.SetHandler([](FakeUdpPeer& p, const FakeUdpPeer::Datagram&) {
        p.Reply({0x5A, 0x01, 0x02, 0x00, 0x09});
        p.Reply(ZFrame(5, 0x44));
    });
    Exchange g;
    g.Request({9}, true, 1000, 2);
    ASSERT_TRUE(g.Start(chain));
    ASSERT_TRUE(g.Wait());
    EXPECT_EQ(g.Result(), 0);
    EXPECT_EQ(g.Replies(), std::vector<Bytes>{ZFrame(5, 0x44)});
}

// Sends are spaced at least 6 ms apart on the clock.
TEST(UdpChain, SendsArePaced)
{
    tq::VirtualClock clock(1000000000);
    tq::ScopedClock scoped(&clock);
    FakeUdpPeer peer;
    CDeviceChainIOUDP chain(peer.Address(), peer.Port());
    for (int i = 0; i < 3; ++i) {
        Exchange x;
        x.Request({uint8_t(i)}, false);
        ASSERT_TRUE(x.Start(chain));
        ASSERT_TRUE(x.Wait());
    }
    ASSERT_TRUE(peer.WaitForCount(3));
    EXPECT_GE(clock.TotalSleptUs(), 3 * 6000);
    EXPECT_LT(clock.TotalSleptUs(), 3 * 6000 + 100);
}

// V multi-frame read over UDP: parts with bits 0-1 of byte 7 equal to 3 are stored, 2 ends it.
TEST(UdpChain, VMultiFrameRead)
{
    FakeUdpPeer peer;
    Bytes part(16, 0);
    part[0] = 0xEE;
    part[3] = 16;
    part[7] = 3;
    Bytes last = part;
    last[7] = 2;
    Bytes odd = part;
    odd[7] = 1;
    peer.SetHandler([&](FakeUdpPeer& p, const FakeUdpPeer::Datagram&) {
        p.Reply(part);
        p.Reply(odd);
        p.Reply(part);
        p.Reply(last);
    });
    CDeviceChainIOUDP chain(peer.Address(), peer.Port());
    Exchange x;
    x.Request({1}, true, 1000, 4, 0x8081);
    ASSERT_TRUE(x.Start(chain));
    ASSERT_TRUE(x.Wait());
    EXPECT_EQ(x.Result(), 0);
    EXPECT_EQ(x.Replies(), (std::vector<Bytes>{part, part}));
    peer.Stop(); // its handler uses locals declared after it
}

// Answers matched to their requests. A V processor query names its info
// code at byte 6 of its block and its answer at frame byte 12; a card's
// answer behind the processor names its type at frame byte 21. Each answer
// here carries a marker byte of the request it answers.
namespace {

Bytes VQuery(uint8_t infoCode)
{
    Bytes request(24, 0);
    request[0] = 0x01;  // a processor query
    request[16 + 6] = infoCode;
    return request;
}

Bytes VQueryAnswer(uint8_t infoCode, uint8_t marker)
{
    Bytes answer(20, 0);
    answer[0] = 0xF1;
    answer[3] = 20;
    answer[12] = infoCode;
    answer[13] = marker;
    return answer;
}

Bytes CardRead(uint8_t page)
{
    Bytes request(24, 0);
    request[0] = 0xCD;  // a card frame through the processor
    request[20] = page;
    return request;
}

Bytes CardAnswer(uint8_t type, uint8_t marker)
{
    Bytes answer(28, 0);
    answer[0] = 0xEE;
    answer[3] = 28;
    answer[21] = type;
    answer[22] = marker;
    return answer;
}

constexpr uint32_t kCardReadCommand = 0xFF37;

} // namespace

// A query given up is answered late, just before the answer to the next
// query of another info code: the late one is dropped and counted, the
// next query takes its own answer.
TEST(UdpChain, ALateAnswerOfAnotherKindIsDroppedAndCounted)
{
    FakeUdpPeer peer;
    const Bytes late = VQueryAnswer(0x10, 0xA1);
    const Bytes own = VQueryAnswer(0x20, 0xB2);
    peer.SetHandler([&](FakeUdpPeer& p, const FakeUdpPeer::Datagram& request) {
        if (request.bytes == VQuery(0x20)) {
            p.Reply(late);
            p.Reply(own);
        }
    });
    CDeviceChainIOUDP chain(peer.Address(), peer.Port());
    Exchange given;
    given.Request(VQuery(0x10), true, 80, 4, 0x0001);
    ASSERT_TRUE(given.Start(chain));
    ASSERT_TRUE(given.Wait());
    EXPECT_EQ(given.Result(), hvn::E_REPLY_INCOMPLETE);

    Exchange next;
    next.Request(VQuery(0x20), true, 500, 4, 0x0001);
    ASSERT_TRUE(next.Start(chain));
    ASSERT_TRUE(next.Wait());
    EXPECT_EQ(next.Result(), 0);
    EXPECT_EQ(next.Replies(), std::vector<Bytes>{own});
    EXPECT_EQ(chain.GetStaleCount(), 1u);
    peer.Stop(); // its handler uses locals declared after it
}

// Card reads whose answers look alike (the same answer type): the read
// after one given up goes out once the late answer is due, and never takes
// that answer for its own. A read sent again unchanged takes the late
// answer to its first sending (the same question), and the second answer
// it then gets is dropped and counted instead of answering the next read.
TEST(UdpChain, AnswersThatLookAlikeAnswerTheirOwnRequest)
{
    struct SCase {
        const char* what;
        uint8_t secondPage;     // the page the second read asks for
    };
    const SCase cases[] = {
        {"another read after one given up", 0x02},
        {"the same read again, then another", 0x01},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeUdpPeer peer;
        std::atomic<int> firstReads{0};
        // The first read of page 1 is answered 150 ms late, every other at once.
        peer.SetHandler([&](FakeUdpPeer& p, const FakeUdpPeer::Datagram& request) {
            const uint8_t page = request.bytes.size() > 20 ? request.bytes[20] : 0;
            if (page == 0x01 && firstReads++ == 0)
                SleepReal(150);
            p.Reply(CardAnswer(0x37, page));
        });
        CDeviceChainIOUDP chain(peer.Address(), peer.Port());
        Exchange first;
        first.Request(CardRead(0x01), true, 60, 4, kCardReadCommand);
        ASSERT_TRUE(first.Start(chain));
        ASSERT_TRUE(first.Wait());
        EXPECT_EQ(first.Result(), hvn::E_REPLY_INCOMPLETE);

        Exchange second;
        second.Request(CardRead(c.secondPage), true, 500, 4, kCardReadCommand);
        ASSERT_TRUE(second.Start(chain));
        ASSERT_TRUE(second.Wait());
        EXPECT_EQ(second.Result(), 0);
        EXPECT_EQ(second.Replies(), std::vector<Bytes>{CardAnswer(0x37, c.secondPage)});

        Exchange third;
        third.Request(CardRead(0x03), true, 500, 4, kCardReadCommand);
        ASSERT_TRUE(third.Start(chain));
        ASSERT_TRUE(third.Wait());
        EXPECT_EQ(third.Result(), 0);
        EXPECT_EQ(third.Replies(), std::vector<Bytes>{CardAnswer(0x37, 0x03)});
        // One answer was dropped: the first read's late one, or for the
        // read sent again the second of the two it got.
        EXPECT_EQ(chain.GetStaleCount(), 1u);
        EXPECT_EQ(peer.Count(), 3u);
        peer.Stop(); // its handler uses locals declared after it
    }
}

// A processor's quick detection answers with one datagram a card record
// (0xEE, byte 7 = 3) and an end (byte 7 = 2); the records carry their
// card's index at byte 16. The first answer's second record comes garbled
// (its head 0x6E, as a bit fault on the way leaves it): the detection is
// given up at once, and the end of that answer still comes. The detection
// asked again takes its own two records, not the end left over, and no
// answer is counted late: none came after its wait. A third detection (of
// another port) settles whatever was left, so a late count would show.
TEST(UdpChain, AQuickDetectionGivenUpOnAGarbledRecordIsAnsweredWhenAskedAgain)
{
    auto frame = [](uint8_t head, uint8_t state, uint8_t card) {
        Bytes f(24, 0);
        f[0] = head;
        f[3] = 24;
        f[7] = state;
        f[16] = card;
        return f;
    };
    const Bytes record0 = frame(0xEE, 3, 0);
    const Bytes record1 = frame(0xEE, 3, 1);
    const Bytes garbled1 = frame(0x6E, 3, 1);
    const Bytes end = frame(0xEE, 2, 0);
    auto detection = [](uint8_t port) {
        Bytes request(32, 0);
        request[0] = 0xCD;
        request[1] = port;
        return request;
    };
    FakeUdpPeer peer;
    std::atomic<int> asked{0};
    peer.SetHandler([&](FakeUdpPeer& p, const FakeUdpPeer::Datagram&) {
        const bool first = asked++ == 0;
        if (!first)
            SleepReal(30); // the answer left over is there before this one
        p.Reply(record0);
        p.Reply(first ? garbled1 : record1);
        p.Reply(end);
    });
    CDeviceChainIOUDP chain(peer.Address(), peer.Port());
    auto detect = [&](Exchange& x, uint8_t port) {
        x.Request(detection(port), true, 800, 4, 0x8081);
        const uint16_t head = MakeMatchCondition(0, 0xEE);
        x.t.AddMatchCondition(&head);
        ASSERT_TRUE(x.Start(chain));
        ASSERT_TRUE(x.Wait());
    };
    Exchange first;
    detect(first, 0);
    EXPECT_EQ(first.Result(), hvn::E_REPLY_MISMATCH);
    EXPECT_EQ(chain.GetGarbledCount(), 1u);

    Exchange again;
    detect(again, 0);
    EXPECT_EQ(again.Result(), 0);
    EXPECT_EQ(again.Replies(), (std::vector<Bytes>{record0, record1}));

    Exchange other;
    detect(other, 1);
    EXPECT_EQ(other.Result(), 0);
    EXPECT_EQ(other.Replies(), (std::vector<Bytes>{record0, record1}));
    EXPECT_EQ(chain.GetLateCount(), 0u) << "an answer told late, yet each came within its wait";
    EXPECT_EQ(chain.GetGarbledCount(), 1u);
    EXPECT_EQ(peer.Count(), 3u);
    peer.Stop(); // its handler uses locals declared after it
}

// A request given up holds the next request whose answer looks alike until
// its answer is due (COwedAnswers::kGraceMs past it), so that a late answer
// is not taken for the next one's; a card query does not: the card past
// the end of a chain never answers it, and a card's answer to it names the
// card. Requests through the processor: the 22-byte card frame head, then
// the card pack (kind 7 at its byte 0, the card's index at bytes 3-4; a
// card query has nothing from byte 5 on, a module read its 0xFF at byte 5).
TEST(UdpChain, ACardQueryGivenUpHoldsNoRequestAfterIt)
{
    auto cardFrame = [](uint8_t card, bool query) {
        Bytes request(22 + 32, 0);
        request[0] = 0xCD;
        request[3] = uint8_t(request.size());
        request[22] = 7;
        request[22 + 4] = card;
        if (!query)
            request[22 + 5] = 0xFF;
        return request;
    };
    struct SCase {
        const char* what;
        bool query;
        bool held;
    };
    const SCase cases[] = {
        {"a card query of the place past the chain", true, false},
        {"a module read", false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeUdpPeer peer;
        // Card 4 does not answer; card 0 answers at once.
        peer.SetHandler([&](FakeUdpPeer& p, const FakeUdpPeer::Datagram& request) {
            if (request.bytes.size() > 26 && request.bytes[26] == 0)
                p.Reply(CardAnswer(0x08, 0));
        });
        CDeviceChainIOUDP chain(peer.Address(), peer.Port());
        Exchange past;
        past.Request(cardFrame(4, c.query), true, 60, 4, 0xFF08);
        ASSERT_TRUE(past.Start(chain));
        ASSERT_TRUE(past.Wait());
        EXPECT_EQ(past.Result(), hvn::E_REPLY_INCOMPLETE);
        const int64_t start = tq::NowMs();
        Exchange next;
        next.Request(cardFrame(0, true), true, 500, 4, 0xFF08);
        ASSERT_TRUE(next.Start(chain));
        ASSERT_TRUE(next.Wait());
        const int64_t tookMs = tq::NowMs() - start;
        EXPECT_EQ(next.Result(), 0);
        if (c.held) {
            EXPECT_GE(tookMs, owed::COwedAnswers::kGraceMs - 10);
        } else {
            EXPECT_LT(tookMs, owed::COwedAnswers::kGraceMs / 2);
        }
        peer.Stop(); // its handler uses locals declared after it
    }
}
