/*
 * Checks how adapter listings and the raw sender behave when a scripted CNicLoop answers in place
 * of real network hardware. Each test gives the loop its adapters, then calls BuildNetAdapterList
 * or the sender control and compares what comes back. The loop belongs to the fixture, so changes
 * such as a failing count or a missing library last until the end of that test.
 */
#include "hvnnic/HvnNic.h"
#include "hvnnic/NicLoop.h"
#include "link/NetAdapterList.h"
#include "link/RawSender.h"

#include <gtest/gtest.h>

using hvnnic::CNicLoop;
using hvnnic::NicLoopAdapter;

namespace {

class NetAdapterListTest : public ::testing::Test {
protected:
    NetAdapterListTest() : m_scope(&m_loop) {}
    // Declared before m_scope, which is built with its address: members are destroyed in reverse
    // order, so the loop outlives the scope.
    CNicLoop m_loop;
    hvnnic::ScopedNicBackend m_scope;
};

std::vector<std::string> Paths(const std::vector<SNetAdapter>& list)
{
    std::vector<std::string> out;
    for (const auto& a : list)
        out.push_back(a.path);
    return out;
}

} // namespace

// Unusable adapters come first, then connected ones from fastest to slowest.
TEST_F(NetAdapterListTest, OrderAndTexts)
{
    // "gone" and "off" get the same "no connect" text but differ in state. By path alone,
    // descending, "off" would come first, so the expected order shows that the state decides.
    m_loop.SetAdapters({
        {"slow", "Slow NIC", 100},
        {"gone", "Unplugged", NIC_STATE_NO_CARRIER},
        {"fast", "Fast NIC", 1000},
        {"bad", "Broken", NIC_STATE_ERROR},
        {"odd", "Tunnel", NIC_STATE_INVALID},
        {"off", "Disabled", NIC_STATE_ADMIN_DOWN},
        {"unknown", "Virtual", 0},
    });
    // The entry already in the list must vanish: seven adapters go in and exactly seven are
    // expected.
    std::vector<SNetAdapter> list{{"stale", "stale", 1}};
    hvnlink::BuildNetAdapterList(list);
    EXPECT_EQ((std::vector<std::string>{"\\Device\\NPF_bad", "\\Device\\NPF_odd", "\\Device\\NPF_gone",
                                        "\\Device\\NPF_off", "\\Device\\NPF_fast", "\\Device\\NPF_slow",
                                        "\\Device\\NPF_unknown"}),
              Paths(list));
    ASSERT_EQ(7u, list.size());
    EXPECT_EQ("Broken(error)", list[0].text);
    EXPECT_EQ("Tunnel(invalid)", list[1].text);
    EXPECT_EQ("Unplugged(no connect)", list[2].text);
    EXPECT_EQ("Disabled(no connect)", list[3].text);
    EXPECT_EQ("Fast NIC(1000M)", list[4].text);
    EXPECT_EQ(1000, list[4].status);
    EXPECT_EQ("Slow NIC(100M)", list[5].text);
    EXPECT_EQ("Virtual(0M)", list[6].text);
    EXPECT_EQ(0xFFFF, list[0].status);
}

// Equal states are ordered by path, then text, descending; exact repeats appear once.
TEST_F(NetAdapterListTest, TiesAndRepeats)
{
    // The last entry equals the first and is dropped, leaving three. Path b sorts before a, and
    // within path a text y comes before x.
    m_loop.SetAdapters({{"a", "x", 100}, {"b", "x", 100}, {"a", "y", 100}, {"a", "x", 100}});
    std::vector<SNetAdapter> list;
    hvnlink::BuildNetAdapterList(list);
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ("\\Device\\NPF_b", list[0].path);
    EXPECT_EQ("\\Device\\NPF_a", list[1].path);
    EXPECT_EQ("y(100M)", list[1].text);
    EXPECT_EQ("x(100M)", list[2].text);
}

// A refused adapter query drops that adapter only; a failed count gives an empty list.
TEST_F(NetAdapterListTest, FailedQueries)
{
    NicLoopAdapter broken{"mid", "Mid", 100};
    broken.queryFails = true;
    m_loop.SetAdapters({{"one", "One", 1000}, broken, {"two", "Two", 10}});
    std::vector<SNetAdapter> list;
    hvnlink::BuildNetAdapterList(list);
    EXPECT_EQ((std::vector<std::string>{"\\Device\\NPF_one", "\\Device\\NPF_two"}), Paths(list));

    // The list still holds two entries from the call above, so finding it empty shows that a
    // failed count clears it.
    m_loop.SetCountResult(1);
    hvnlink::BuildNetAdapterList(list);
    EXPECT_TRUE(list.empty());
}

// The sender control the manager gets reports what the library accepted and
// every way of stopping ends the sender.
TEST_F(NetAdapterListTest, SenderControlFollowsTheLibrary)
{
    m_loop.SetAdapters({{"eth7", "Seven", 1000}});
    std::unique_ptr<IRawSenderControl> sender = CreateRawSenderControl();
    ASSERT_NE(nullptr, sender);
    EXPECT_TRUE(sender->IsPcapInstalled());
    sender->StopSender();   // nothing running: harmless
    EXPECT_EQ("", m_loop.RunningAdapter());

    // Both the prefixed device path and the bare name used further down start the same adapter,
    // which the loop reports as "eth7".
    EXPECT_TRUE(sender->StartSender("\\Device\\NPF_eth7"));
    EXPECT_EQ("eth7", m_loop.RunningAdapter());
    EXPECT_FALSE(sender->StartSender("\\Device\\NPF_nope"));

    using Stop = void (IRawSenderControl::*)();
    for (Stop stop : {&IRawSenderControl::StopSender, &IRawSenderControl::ClearSendCache,
                      &IRawSenderControl::DestroyAllScreen}) {
        // Each pass needs a running sender first, otherwise the empty name checked after the stop
        // would prove nothing.
        ASSERT_TRUE(sender->StartSender("eth7"));
        ((*sender).*stop)();
        EXPECT_EQ("", m_loop.RunningAdapter());
    }

    m_loop.SetInstalled(false);
    EXPECT_FALSE(sender->IsPcapInstalled());
    // Adapters are still listed while the library is reported as not installed.
    std::vector<SNetAdapter> list;
    sender->GetNetAdapters(list);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("Seven(1000M)", list[0].text);
}
