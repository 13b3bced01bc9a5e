// Protects the rule that no exchange outlives its transaction, on the two
// chains that keep a transaction after Execute returned (the UDP chain's
// worker, the TCP chain's pending table), each against a fake device on
// loopback: a transaction let go while its chain still holds it (its sender
// gave up waiting for the reply, or never waited for the send) is taken
// back before it is gone. Its notifier hears nothing from the chain after
// the transaction was destroyed, the chain keeps nothing of it, and its
// next exchange gets its own answer. The let-go transactions live on the
// heap, so that a chain touching one after it was freed is a report of the
// address sanitizer (and of the thread sanitizer) instead of a silent
// corruption.
#include "link/DeviceChainIOTCP.h"
#include "link/DeviceChainIOUDP.h"
#include "support/FakeTcpPeer.h"
#include "support/FakeUdpPeer.h"
#include "ChainTestUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

using namespace chaintest;
using tqtest::FakeTcpPeer;
using tqtest::FakeUdpPeer;

namespace {

// Longer than a sender waits here before it lets go, short enough to run
// out within the test.
constexpr int32_t kReplyTimeoutMs = 300;

// One chain kind, its device and the frames it speaks. The device answers
// only while `answering` is set.
struct SLink {
    std::unique_ptr<CDeviceChainIO> chain;
    Bytes request;
    Bytes answer;
    int32_t protocol = 0;
    std::function<size_t()> held; // transactions the chain still keeps
};

// A heap transaction handed to the chain as a device set hands it over.
std::unique_ptr<STransaction> Handed(SLink& link, CThreadNotifyCallback& notifier, bool waitReply, bool* accepted)
{
    auto t = std::make_unique<STransaction>();
    t->SetRequest(link.request.data(), uint32_t(link.request.size()));
    t->SetWaitReply(waitReply);
    t->SetTimeout(kReplyTimeoutMs);
    t->SetProtocolType(link.protocol);
    t->SetCommand(0x1234);
    notifier.SetPending(0);
    t->SetNotifier(&notifier);
    *accepted = link.chain->Execute(t.get());
    if (*accepted)
        notifier.AddPending();
    return t;
}

void ExpectLetGoTakenBack(SLink& link, std::atomic<bool>& answering, CThreadNotifyCallback& lateNotifier)
{
    {
        SCOPED_TRACE("the sender gave up while the reply was awaited");
        bool accepted = false;
        std::unique_ptr<STransaction> t = Handed(link, lateNotifier, true, &accepted);
        ASSERT_TRUE(accepted);
        SleepReal(40);
        t.reset();
        const int32_t afterDestroyed = lateNotifier.GetPending();
        EXPECT_EQ(link.held(), 0u);
        // Past the transaction's time-out: nothing completes it any more.
        SleepReal(kReplyTimeoutMs + 200);
        EXPECT_EQ(lateNotifier.GetPending(), afterDestroyed);
        EXPECT_EQ(link.held(), 0u);
    }
    {
        SCOPED_TRACE("a send nobody waited for");
        for (int i = 0; i < 5; ++i) {
            bool accepted = false;
            Handed(link, lateNotifier, false, &accepted).reset();
        }
        EXPECT_EQ(link.held(), 0u);
    }
    {
        SCOPED_TRACE("the next exchange");
        answering = true;
        Exchange next;
        next.Request(link.request, true, 2000, link.protocol);
        next.Start(*link.chain);
        ASSERT_TRUE(next.Wait());
        EXPECT_EQ(next.Result(), 0);
        EXPECT_EQ(next.Replies(), std::vector<Bytes>{link.answer});
        EXPECT_EQ(link.held(), 0u);
    }
}

} // namespace

TEST(LetGoTransaction, UdpChainTakesItBack)
{
    // Declared first: a chain that kept a freed transaction would still
    // signal it.
    CThreadNotifyCallback lateNotifier;
    std::atomic<bool> answering{false};
    FakeUdpPeer peer;
    const Bytes answer = ZFrame(12, 0x3C);
    peer.SetHandler([&](FakeUdpPeer& p, const FakeUdpPeer::Datagram&) {
        if (answering)
            p.Reply(answer);
    });
    SLink link;
    link.chain = std::make_unique<CDeviceChainIOUDP>(peer.Address(), peer.Port());
    link.request = {0xA5, 0x01, 0x02};
    link.answer = answer;
    link.protocol = 2;
    link.held = [] { return size_t(0); };
    ExpectLetGoTakenBack(link, answering, lateNotifier);
    link.chain.reset();
    peer.Stop(); // its handler uses locals declared after it
}

TEST(LetGoTransaction, TcpChainTakesItBack)
{
    CThreadNotifyCallback lateNotifier;
    std::atomic<bool> answering{false};
    FakeTcpPeer peer(8);
    const Bytes answer = FakeTcpPeer::VFrame(0x1234, {7, 7, 7});
    peer.SetHandler([&](FakeTcpPeer& p, const Bytes&) {
        if (answering)
            p.Send(answer);
    });
    auto* tcp = new CDeviceChainIOTCP(4, peer.Address(), peer.Port(), 9099, [] { return 8; });
    SLink link;
    link.chain.reset(tcp);
    ASSERT_TRUE(peer.WaitForConnections(1));
    link.request = FakeTcpPeer::VFrame(0x1234, {1, 2});
    link.answer = answer;
    link.protocol = 4;
    link.held = [tcp] { return tcp->GetPendingCount(); };
    ExpectLetGoTakenBack(link, answering, lateNotifier);
    link.chain.reset();
    peer.Stop(); // its handler uses locals declared after it
}
