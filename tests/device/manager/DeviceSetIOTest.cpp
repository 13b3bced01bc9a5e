// Tests of the command path: routing by target id and by link key, multi-
// target builds, reply copies, completion, deadlines and link loss, against
// the scripted connection and analyser of tests/support.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <memory>
#include <thread>

#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIONet.h"
#include "manager/DeviceSetIOUSB.h"
#include "support/ScriptedAnalysis.h"
#include "support/ScriptedChain.h"
#include "tqcommon/Clock.h"

using tqtest::CScriptedAnalysis;
using tqtest::CScriptedChain;
using tqtest::EAnswerMode;
using tqtest::SChainAnswer;
using tqtest::SSeenParam;

namespace {

uint32_t Ip(const char* text) { return inet_addr(text); }

// A network path with three connections and its analyser.
struct NetFixture {
    explicit NetFixture(bool altClass, bool thirdConnected = true)
    {
        std::unique_ptr<CScriptedAnalysis> a(new CScriptedAnalysis);
        analysis = a.get();
        path.reset(new CDeviceSetIONet(std::move(a), Ip("10.0.0.1"), altClass));
        chains.emplace_back(new CScriptedChain(Ip("10.0.0.1"), 5200, 9099));
        chains.emplace_back(new CScriptedChain(Ip("10.0.0.2"), 5200, 9100));
        chains.emplace_back(new CScriptedChain(Ip("10.0.0.3"), 5201, 0, thirdConnected));
        for (auto& c : chains)
            EXPECT_TRUE(path->AddChain(c.get()));
    }
    std::vector<SSeenParam> Sent(size_t chain)
    {
        std::vector<SSeenParam> out;
        for (const auto& r : chains[chain]->Requests())
            out.push_back(CScriptedAnalysis::Decode(r));
        return out;
    }
    CScriptedAnalysis* analysis = nullptr;
    std::vector<std::unique_ptr<CScriptedChain>> chains;
    std::unique_ptr<CDeviceSetIONet> path;
};

SChainAnswer Answer(int32_t result, std::vector<std::vector<uint8_t>> replies = {},
                    EAnswerMode mode = EAnswerMode::Sync)
{
    SChainAnswer a;
    a.result = result;
    a.replies = std::move(replies);
    a.mode = mode;
    return a;
}

// Without the alternative class the target id goes into the frame and the first connection carries it.
TEST(DeviceSetIONet, SendCmdPutsTargetInFrameOnFirstConnection)
{
    NetFixture f(false);
    const uint8_t payload[3] = {7, 8, 9};
    f.chains[0]->Script(Answer(0));
    EXPECT_EQ(0, f.path->SendCmd(5, 0x8082, 1, 0x1234, 0x55, payload, 3));
    const auto sent = f.Sent(0);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0x8082u, sent[0].cmd);
    EXPECT_EQ(1, sent[0].option);
    EXPECT_EQ(std::vector<int32_t>{5}, sent[0].ids);
    EXPECT_EQ(0x1234, sent[0].param1);
    EXPECT_EQ(0x55, sent[0].param2);
    EXPECT_EQ(0, sent[0].param3);
    EXPECT_EQ((std::vector<uint8_t>{7, 8, 9}), sent[0].data);
    EXPECT_EQ(std::vector<bool>{false}, f.chains[0]->WaitFlags());
    EXPECT_TRUE(f.chains[1]->Requests().empty());
}

// A broadcast target (255, -1, 0xFFFF) is one frame through the first connection when the analyser accepts it.
TEST(DeviceSetIONet, BroadcastTargetIsOneFrame)
{
    for (int32_t target : {255, -1, 0xFFFF}) {
        NetFixture f(false);
        f.chains[0]->Script(Answer(hvn::E_PARTIAL_WRITE));
        EXPECT_EQ(hvn::E_PARTIAL_WRITE, f.path->SendCmd(target, 0x8082, 0, 0, 0, nullptr, 0)) << target;
        const auto sent = f.Sent(0);
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(std::vector<int32_t>{-1}, sent[0].ids);
    }
}

// Several targets with an analyser that refuses multi-target frames: one frame per target through the first connection.
TEST(DeviceSetIONet, RefusedMultiTargetBuildSendsOneFramePerTarget)
{
    NetFixture f(false);
    f.analysis->refuseMultiTarget = true;
    f.chains[0]->Script(Answer(0));
    f.chains[0]->Script(Answer(hvn::E_REPLY_TIMEOUT));
    f.chains[0]->Script(Answer(0));
    std::vector<SCmdReply*> replies;
    EXPECT_EQ(3, f.path->SendCmdMulti({4, 5, 6}, 0x8082, 0, 0, 0, nullptr, 0, replies));
    ASSERT_EQ(3u, replies.size());
    const auto sent = f.Sent(0);
    ASSERT_EQ(3u, sent.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::vector<int32_t>{4 + i}, sent[i].ids);
        EXPECT_EQ(4 + i, replies[i]->id);
    }
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, replies[1]->result);
    ClearCmdReplies(replies);

    // Accepted: one frame with all targets, one record (the connection's address).
    f.analysis->refuseMultiTarget = false;
    EXPECT_EQ(1, f.path->SendCmdMulti({4, 5, 6}, 0x8082, 0, 0, 0, nullptr, 0, replies));
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(static_cast<int32_t>(Ip("10.0.0.1")), replies[0]->id);
    EXPECT_EQ(5200, replies[0]->port);
    EXPECT_EQ(9099, replies[0]->channel);
    EXPECT_EQ((std::vector<int32_t>{4, 5, 6}), f.Sent(0).back().ids);
    ClearCmdReplies(replies);
}

// When the first connection is down, nothing is sent and one record with result 1 comes back.
TEST(DeviceSetIONet, FirstConnectionDownSendsNothing)
{
    NetFixture f(false);
    f.chains[0]->SetConnected(false);
    std::vector<SCmdReply*> replies;
    EXPECT_EQ(1, f.path->SendCmdMulti({4, 5}, 0x8082, 0, 0, 0, nullptr, 0, replies));
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(1, replies[0]->result);
    EXPECT_TRUE(f.chains[0]->Requests().empty());
    ClearCmdReplies(replies);
}

// With the alternative class a command goes to the connection with the
// target's address, with target id 0, and a target no connection has is
// refused.
TEST(DeviceSetIONet, AltClassRoutesByAddress)
{
    NetFixture f(true);
    EXPECT_EQ(0, f.path->SendCmd(static_cast<int32_t>(Ip("10.0.0.2")), 0x8082, 0, 0, 0, nullptr, 0));
    ASSERT_EQ(1u, f.chains[1]->Requests().size());
    EXPECT_EQ(std::vector<int32_t>{0}, f.Sent(1)[0].ids);
    EXPECT_TRUE(f.chains[0]->Requests().empty());

    // An unknown address (a processor gone, or one of another set): both
    // fail with 0xE0830000 and nothing goes out, on the first connection
    // or any other.
    EXPECT_EQ(hvn::E_BAD_ARG, f.path->SendCmd(static_cast<int32_t>(Ip("10.9.9.9")), 0x8082, 0, 0, 0, nullptr, 0));
    for (size_t i = 0; i < f.chains.size(); ++i)
        EXPECT_EQ(i == 1 ? 1u : 0u, f.chains[i]->Requests().size()) << i;
    uint8_t buf[16];
    int32_t len = 16;
    EXPECT_EQ(hvn::E_BAD_ARG,
              f.path->QueryCmd(static_cast<int32_t>(Ip("10.9.9.9")), 0x8081, 0, 0, 0, nullptr, 0, 100, buf, &len));
    EXPECT_EQ(0, len);
}

// Alternative class, all targets: one transaction per connection, one record per connection.
TEST(DeviceSetIONet, AltClassAllTargetsReachesEveryConnection)
{
    NetFixture f(true);
    f.chains[1]->Script(Answer(hvn::E_LINK_DOWN, {}, EAnswerMode::Async));
    std::vector<SCmdReply*> replies;
    EXPECT_EQ(3, f.path->SendCmdMulti({-1}, 0x8082, 0, 0, 0, nullptr, 0, replies));
    ASSERT_EQ(3u, replies.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(1u, f.chains[i]->Requests().size());
        EXPECT_EQ(static_cast<int32_t>(f.chains[i]->GetIp()), replies[i]->id);
    }
    EXPECT_EQ(0, replies[0]->result);
    EXPECT_EQ(hvn::E_LINK_DOWN, replies[1]->result);
    ClearCmdReplies(replies);

    // Listed targets: a target without a connected connection gets 0xE0830000 at once.
    EXPECT_EQ(3, f.path->SendCmdMulti({static_cast<int32_t>(Ip("10.0.0.2")), static_cast<int32_t>(Ip("10.7.7.7")),
                                       static_cast<int32_t>(Ip("10.0.0.1"))},
                                      0x8082, 0, 0, 0, nullptr, 0, replies));
    ASSERT_EQ(3u, replies.size());
    EXPECT_EQ(static_cast<int32_t>(Ip("10.7.7.7")), replies[0]->id);
    EXPECT_EQ(hvn::E_BAD_ARG, replies[0]->result);
    EXPECT_EQ(2u, f.chains[1]->Requests().size());
    ClearCmdReplies(replies);
}

// QueryCmdMulti without the alternative class sends nothing; with it, each record carries its reply.
TEST(DeviceSetIONet, QueryCmdMulti)
{
    {
        NetFixture f(false);
        std::vector<SCmdReply*> replies;
        EXPECT_EQ(0, f.path->QueryCmdMulti({1, 2}, 0x8081, 0, 0, 0, nullptr, 0, 100, replies));
        EXPECT_TRUE(replies.empty());
        EXPECT_TRUE(f.chains[0]->Requests().empty());
    }
    NetFixture f(true);
    f.chains[0]->Script(Answer(0, {{1, 2, 3}, {4}}, EAnswerMode::Async));
    f.chains[1]->Script(Answer(hvn::E_REPLY_TIMEOUT));
    f.chains[2]->Script(Answer(0, {{9, 9}}));
    std::vector<SCmdReply*> replies;
    EXPECT_EQ(3, f.path->QueryCmdMulti({-1}, 0x8081, 0, 0, 0, nullptr, 0, 250, replies));
    ASSERT_EQ(3u, replies.size());
    ASSERT_EQ(4, replies[0]->dataLength);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), std::vector<uint8_t>(replies[0]->pData, replies[0]->pData + 4));
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, replies[1]->result);
    EXPECT_EQ(nullptr, replies[1]->pData);
    EXPECT_EQ(2, replies[2]->dataLength);
    EXPECT_EQ((std::vector<int32_t>{250, 250, 250}),
              (std::vector<int32_t>{f.chains[0]->Timeouts()[0], f.chains[1]->Timeouts()[0], f.chains[2]->Timeouts()[0]}));
    EXPECT_EQ(1, f.Sent(0)[0].param3);
    ClearCmdReplies(replies);
}

// QueryCmd copies exactly the caller's capacity and asks for capacity / 1024 in param3.
TEST(DeviceSetIONet, QueryCmdCopiesAtMostCapacity)
{
    NetFixture f(false);
    std::vector<uint8_t> big(3000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    f.chains[0]->Script(Answer(0, {big}));
    std::vector<uint8_t> out(2100, 0xEE);
    int32_t len = 2050;
    EXPECT_EQ(0, f.path->QueryCmd(3, 0x8081, 0, 0, 0, nullptr, 0, 300, out.data(), &len));
    EXPECT_EQ(2050, len);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 2050, big.begin()));
    EXPECT_EQ(0xEE, out[2050]);
    EXPECT_EQ(2, f.Sent(0)[0].param3);
    EXPECT_EQ(std::vector<bool>{true}, f.chains[0]->WaitFlags());
    EXPECT_EQ(std::vector<int32_t>{300}, f.chains[0]->Timeouts());

    // A rejected reply is a failure and copies nothing.
    f.analysis->refuseReply = true;
    f.chains[0]->Script(Answer(0, {big}));
    len = 100;
    EXPECT_EQ(hvn::E_REPLY_REJECTED, f.path->QueryCmd(3, 0x8081, 0, 0, 0, nullptr, 0, 300, out.data(), &len));
    EXPECT_EQ(0, len);
    // The analyser strips headers before the copy.
    f.analysis->refuseReply = false;
    f.analysis->stripHeader4 = true;
    f.chains[0]->Script(Answer(0, {{1, 2, 3, 4, 5, 6}}));
    len = 100;
    EXPECT_EQ(0, f.path->QueryCmd(3, 0x8081, 0, 0, 0, nullptr, 0, 300, out.data(), &len));
    EXPECT_EQ(2, len);
    EXPECT_EQ(5, out[0]);
}

// Connection-addressed commands go to the connection with that address, port and channel, with option and params in param3..5.
TEST(DeviceSetIONet, RoutingByLinkKey)
{
    NetFixture f(false);
    SChainKey key{Ip("10.0.0.2"), 5200, 9100};
    const uint8_t payload[2] = {0xAB, 0xCD};
    EXPECT_EQ(0, f.path->PostCmdToChain(&key, 0x010200, 3, 0x10005, 2, payload, 2));
    auto sent = f.Sent(1);
    ASSERT_EQ(1u, sent.size());
    EXPECT_TRUE(sent[0].ids.empty());
    EXPECT_EQ(0, sent[0].option);
    EXPECT_EQ(3, sent[0].param3);
    EXPECT_EQ(5, sent[0].param4); // 16 bits
    EXPECT_EQ(2, sent[0].param5);
    EXPECT_EQ(std::vector<bool>{false}, f.chains[1]->WaitFlags());

    SChainKey wrongChannel{Ip("10.0.0.2"), 5200, 9099};
    EXPECT_EQ(hvn::E_NULL_ARG, f.path->PostCmdToChain(&wrongChannel, 1, 0, 0, 0, nullptr, 0));

    f.chains[1]->Script(Answer(0, {{1, 2, 3}}, EAnswerMode::Async));
    uint8_t out[8] = {};
    int32_t len = 8;
    EXPECT_EQ(0, f.path->QueryCmdToChain(&key, 0x010300, 1, 0, 0, nullptr, 0, 200, out, &len));
    EXPECT_EQ(3, len);
    EXPECT_EQ(3, out[2]);

    f.chains[1]->Script(Answer(0, {{5, 6}}));
    SCmdReply* reply = nullptr;
    EXPECT_EQ(0, f.path->QueryCmdToChainEx(&key, 0x010300, 1, 0, 0, nullptr, 0, 200, &reply));
    ASSERT_NE(nullptr, reply);
    EXPECT_EQ(static_cast<int32_t>(Ip("10.0.0.2")), reply->id);
    EXPECT_EQ(5200, reply->port);
    EXPECT_EQ(9100, reply->channel);
    EXPECT_EQ(2, reply->dataLength);
    delete reply;
    f.chains[1]->Script(Answer(hvn::E_REPLY_TIMEOUT));
    reply = nullptr;
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.path->QueryCmdToChainEx(&key, 0x010300, 1, 0, 0, nullptr, 0, 200, &reply));
    EXPECT_EQ(nullptr, reply);
}

// A key that matches no connected connection gets 0xE0830000 while the other keys are queried.
TEST(DeviceSetIONet, QueryCmdToChainsWithMissingKey)
{
    NetFixture f(false, false);
    f.chains[0]->Script(Answer(0, {{1}}, EAnswerMode::Async));
    f.chains[1]->Script(Answer(0, {{2, 2}}));
    std::vector<SChainKey> keys{{Ip("10.0.0.1"), 5200, 9099},
                                {Ip("10.0.0.3"), 5201, 0}, // not connected
                                {Ip("10.0.0.2"), 5200, 9100},
                                {Ip("10.5.5.5"), 1, 2}};
    std::vector<SCmdReply*> replies;
    EXPECT_EQ(4, f.path->QueryCmdToChains(keys, 0x010300, 0, 0, 0, nullptr, 0, 200, replies));
    ASSERT_EQ(4u, replies.size());
    EXPECT_EQ(hvn::E_BAD_ARG, replies[0]->result);
    EXPECT_EQ(static_cast<int32_t>(Ip("10.0.0.3")), replies[0]->id);
    EXPECT_EQ(hvn::E_BAD_ARG, replies[1]->result);
    EXPECT_EQ(2, replies[1]->channel);
    EXPECT_EQ(1, replies[2]->dataLength);
    EXPECT_EQ(2, replies[3]->dataLength);
    EXPECT_TRUE(f.chains[2]->Requests().empty());
    ClearCmdReplies(replies);

    // A first address of -1 means every connection.
    EXPECT_EQ(3, f.path->QueryCmdToChains({{0xFFFFFFFFu, 0, 0}}, 0x010300, 0, 0, 0, nullptr, 0, 200, replies));
    ClearCmdReplies(replies);
    EXPECT_EQ(1u, f.chains[2]->Requests().size());

    EXPECT_EQ(2, f.path->SendCmdToChains({{Ip("10.0.0.2"), 5200, 9100}, {Ip("10.0.0.3"), 5201, 0}}, 1, 0, 0, 0,
                                         nullptr, 0, replies));
    EXPECT_EQ(hvn::E_BAD_ARG, replies[0]->result);
    EXPECT_EQ(0, replies[1]->result);
    ClearCmdReplies(replies);
}

// Connections: no duplicates, removal by address, the notify sink handed to every connection.
TEST(DeviceSetIONet, ConnectionManagement)
{
    NetFixture f(false);
    EXPECT_FALSE(f.path->AddChain(f.chains[1].get()));
    std::vector<CDeviceChainIO*> list;
    f.path->GetChains(list);
    EXPECT_EQ(3u, list.size());
    auto* sink = reinterpret_cast<IPelorinAsyncRecallBack*>(0x1000);
    f.path->SetNotifySink(sink);
    for (auto& c : f.chains)
        EXPECT_EQ(sink, c->NotifySink());
    CScriptedChain late(Ip("10.0.0.4"), 1);
    EXPECT_TRUE(f.path->AddChain(&late));
    EXPECT_EQ(sink, late.NotifySink());
    EXPECT_TRUE(f.path->RemoveChain(Ip("10.0.0.2")));
    f.path->GetChains(list);
    EXPECT_EQ(3u, list.size());
    EXPECT_TRUE(f.path->ClearChains());
    f.path->GetChains(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Ip("10.0.0.1"), f.path->GetLinkId());
}

// Without an analyser every command fails with 0xE0830001 and the counting ones return 0.
TEST(DeviceSetIONet, NoAnalyser)
{
    CDeviceSetIONet path(nullptr, 0, false);
    CScriptedChain chain(Ip("10.0.0.1"), 1);
    path.AddChain(&chain);
    std::vector<SCmdReply*> replies;
    SChainKey key{Ip("10.0.0.1"), 1, 0};
    EXPECT_EQ(hvn::E_NULL_ARG, path.SendCmd(1, 1, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(hvn::E_NULL_ARG, path.QueryCmd(1, 1, 0, 0, 0, nullptr, 0, 10, nullptr, nullptr));
    EXPECT_EQ(hvn::E_NULL_ARG, path.PostCmdToChain(&key, 1, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(0, path.SendCmdMulti({1, 2}, 1, 0, 0, 0, nullptr, 0, replies));
    EXPECT_EQ(0, path.QueryCmdToChains({key}, 1, 0, 0, 0, nullptr, 0, 10, replies));
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(chain.Requests().empty());
}

// A transaction completed later on the connection's thread is waited for; a
// link that drops completes it with 0xE0831506 instead of leaving it waiting.
TEST(DeviceSetIONet, AsyncCompletionAndLinkDown)
{
    NetFixture f(false);
    f.chains[0]->Script(Answer(0, {{1, 2}}, EAnswerMode::Async));
    uint8_t out[4];
    int32_t len = 4;
    EXPECT_EQ(0, f.path->QueryCmd(1, 0x8081, 0, 0, 0, nullptr, 0, 200, out, &len));
    EXPECT_EQ(2, len);

    f.chains[0]->Script(Answer(0, {}, EAnswerMode::Held));
    std::thread dropper([&] {
        while (f.chains[0]->PendingCount() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        f.chains[0]->FailPendingLinkDown();
    });
    len = 4;
    EXPECT_EQ(hvn::E_LINK_DOWN, f.path->QueryCmd(1, 0x8081, 0, 0, 0, nullptr, 0, 60000, out, &len));
    dropper.join();
    EXPECT_EQ(0, len);
}

// A connection that never completes no longer hangs the caller: the wait ends
// after the time-out plus the margin, the transaction is taken back and reads E_FAIL.
TEST(DeviceSetIONet, NeverCompletedTransactionIsTakenBack)
{
    tq::VirtualClock clock(5000000);
    tq::ScopedClock scoped(&clock);
    NetFixture f(false);
    f.chains[0]->Script(Answer(0, {}, EAnswerMode::Never));
    std::atomic<bool> done{false};
    std::thread advancer([&] {
        while (!done) {
            clock.AdvanceUs(200 * 1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    uint8_t out[4];
    int32_t len = 4;
    const int32_t r = f.path->QueryCmd(1, 0x8081, 0, 0, 0, nullptr, 0, 500, out, &len);
    done = true;
    advancer.join();
    EXPECT_EQ(E_FAIL, r);
    EXPECT_EQ(1, f.chains[0]->CancelledCount());
    EXPECT_EQ(0, f.chains[0]->PendingCount());
}

// The single-connection path: target ids in the frame, build refusals and missing connection reported, no link keys.
TEST(DeviceSetIOUSB, SingleConnectionPath)
{
    std::unique_ptr<CScriptedAnalysis> a(new CScriptedAnalysis);
    CScriptedAnalysis* analysis = a.get();
    CDeviceSetIOUSB path(std::move(a), 0);
    EXPECT_EQ(hvn::E_NULL_ARG, path.SendCmd(1, 0x8082, 0, 0, 0, nullptr, 0));
    std::vector<SCmdReply*> replies;
    EXPECT_EQ(hvn::E_NULL_ARG, path.SendCmdMulti({1, 2}, 0x8082, 0, 0, 0, nullptr, 0, replies));

    CScriptedChain chain(0, 0);
    EXPECT_TRUE(path.AddChain(&chain));
    EXPECT_FALSE(path.RemoveChain(Ip("10.0.0.1")));
    EXPECT_EQ(0, path.SendCmd(7, 0x8082, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(std::vector<int32_t>{7}, CScriptedAnalysis::Decode(chain.Requests()[0]).ids);

    analysis->refuseAll = true;
    EXPECT_EQ(hvn::E_NOT_WRITTEN, path.SendCmd(7, 0x8082, 0, 0, 0, nullptr, 0));
    analysis->refuseAll = false;

    chain.Script(Answer(0, {{1, 2, 3}}));
    uint8_t out[8];
    int32_t len = 8;
    EXPECT_EQ(0, path.QueryCmd(7, 0x8081, 0, 0, 0, nullptr, 0, 100, out, &len));
    EXPECT_EQ(3, len);
    analysis->refuseReply = true;
    chain.Script(Answer(0, {{1, 2, 3}}));
    EXPECT_EQ(hvn::E_REPLY_REJECTED, path.QueryCmd(7, 0x8081, 0, 0, 0, nullptr, 0, 100, out, &len));
    analysis->refuseReply = false;

    // Several targets refused as one frame: one frame per target.
    analysis->refuseMultiTarget = true;
    EXPECT_EQ(3, path.SendCmdMulti({1, 2, 3}, 0x8082, 0, 0, 0, nullptr, 0, replies));
    EXPECT_EQ(3u, replies.size());
    ClearCmdReplies(replies);
    EXPECT_EQ(0, path.QueryCmdMulti({1}, 1, 0, 0, 0, nullptr, 0, 10, replies));

    SChainKey key{0, 0, 0};
    EXPECT_EQ(hvn::E_NOT_OFFERED, path.PostCmdToChain(&key, 1, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(hvn::E_NOT_OFFERED, path.QueryCmdToChain(&key, 1, 0, 0, 0, nullptr, 0, 10, out, &len));
    EXPECT_EQ(0, path.QueryCmdToChains({key}, 1, 0, 0, 0, nullptr, 0, 10, replies));

    EXPECT_TRUE(path.RemoveChain(0));
    std::vector<CDeviceChainIO*> list;
    path.GetChains(list);
    EXPECT_TRUE(list.empty());
}

// A refused per-target build on the single-connection path stops the walk, and the count says how many records were added.
TEST(DeviceSetIOUSB, RefusalStopsTheWalk)
{
    struct RefuseThird : CScriptedAnalysis {
        bool BuildRequest(const SCmdParam& p, STransaction* t) override
        {
            if (p.count > 1 || (p.count == 1 && p.pID[0] == 3))
                return false;
            return CScriptedAnalysis::BuildRequest(p, t);
        }
    };
    CDeviceSetIOUSB path(std::unique_ptr<CCmdAnalysis>(new RefuseThird), 0);
    CScriptedChain chain(0, 0);
    path.AddChain(&chain);
    std::vector<SCmdReply*> replies;
    EXPECT_EQ(3, path.SendCmdMulti({1, 2, 3, 4}, 0x8082, 0, 0, 0, nullptr, 0, replies));
    ASSERT_EQ(3u, replies.size());
    EXPECT_EQ(hvn::E_NOT_WRITTEN, replies[2]->result);
    EXPECT_EQ(2u, chain.Requests().size());
    ClearCmdReplies(replies);
}

// The base path refuses everything.
TEST(DeviceSetIO, BaseRefuses)
{
    CDeviceSetIO path(nullptr, 42);
    std::vector<SCmdReply*> replies;
    SChainKey key;
    EXPECT_EQ(hvn::E_NOT_OFFERED, path.SendCmd(1, 1, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(hvn::E_NOT_OFFERED, path.QueryCmd(1, 1, 0, 0, 0, nullptr, 0, 1, nullptr, nullptr));
    EXPECT_EQ(hvn::E_NOT_OFFERED, path.PostCmdToChain(&key, 1, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(hvn::E_NOT_OFFERED, path.QueryCmdToChainEx(&key, 1, 0, 0, 0, nullptr, 0, 1, nullptr));
    EXPECT_EQ(0, path.SendCmdMulti({1}, 1, 0, 0, 0, nullptr, 0, replies));
    EXPECT_FALSE(path.AddChain(nullptr));
    EXPECT_EQ(42u, path.GetLinkId());
}

} // namespace
