#include "hvnnic/HvnNic.h"
#include "hvnnic/NicLoop.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

using hvnnic::CNicLoop;

namespace {

CNicLoop::Frame CardFrame(uint8_t type, uint8_t serial, size_t total = 60)
{
    CNicLoop::Frame f = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x22, 0x22, 0x33, 0x44, 0x55, 0x66, type, serial};
    f.resize(total, 0xA5);
    return f;
}

class NicLoopTest : public ::testing::Test {
protected:
    NicLoopTest() : m_scope(&m_loop)
    {
        m_loop.SetAdapters({{"veth0", "first", 1000}, {"veth1", "second", NIC_STATE_NO_CARRIER, true}});
    }
    CNicLoop m_loop;
    hvnnic::ScopedNicBackend m_scope;
};

} // namespace

// The Nic_ functions reach the installed loop: adapters, counts and refused queries.
TEST_F(NicLoopTest, AdapterQueries)
{
    int32_t count = -1;
    ASSERT_EQ(0, Nic_GetNetAdapterCount(&count, 1));
    EXPECT_EQ(2, count);
    char name[NIC_ADAPTER_TEXT_SIZE];
    char desc[NIC_ADAPTER_TEXT_SIZE];
    uint16_t state = 0;
    ASSERT_EQ(0, Nic_GetNetAdapterInfo(0, name, sizeof name, desc, sizeof desc, &state));
    EXPECT_STREQ("veth0", name);
    EXPECT_STREQ("first", desc);
    EXPECT_EQ(1000, state);
    EXPECT_LT(Nic_GetNetAdapterInfo(1, name, sizeof name, desc, sizeof desc, &state), 0);
    EXPECT_LT(Nic_GetNetAdapterInfo(2, name, sizeof name, desc, sizeof desc, &state), 0);
    EXPECT_LT(Nic_GetNetAdapterInfo(-1, name, sizeof name, desc, sizeof desc, &state), 0);

    m_loop.SetCountResult(-5);
    EXPECT_NE(0, Nic_GetNetAdapterCount(&count, 1));
    EXPECT_EQ(0, Nic_DetectIsInstallWinpCap());
    m_loop.SetInstalled(false);
    EXPECT_LT(Nic_DetectIsInstallWinpCap(), 0);
}

// The sender runs only on a listed adapter, by name or device path, until stopped.
TEST_F(NicLoopTest, SenderLifecycle)
{
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_IsSenderRunning());
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_SenderStart("nope"));
    EXPECT_EQ(0, Nic_SenderStart("\\Device\\NPF_veth0"));
    EXPECT_EQ("veth0", m_loop.RunningAdapter());
    EXPECT_EQ(0, Nic_IsSenderRunning());
    Nic_SenderStop();
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_IsSenderRunning());
    EXPECT_EQ(0, Nic_SenderStart("veth0"));
    Nic_DestroyAllScreen();
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_IsSenderRunning());
    EXPECT_EQ(0, Nic_SenderStart("veth0"));
    Nic_ClearSendCache();
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_IsSenderRunning());
}

// Without a sender nothing is written or read, and the code says why.
TEST_F(NicLoopTest, NoSenderRefusesTraffic)
{
    const auto f = CardFrame(0x01, 0x00);
    uint8_t buf[NIC_MAX_FRAME];
    int32_t len = 0;
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_Write(f.data(), static_cast<int>(f.size())));
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_Read(buf, &len, 10, 0, 0));
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_ClearReadCache());
    EXPECT_TRUE(m_loop.WrittenFrames().empty());
}

// Written frames reach the responder; its answers are read back in order, other
// addresses never arrive, and a blocking read with nothing waits its time-out.
TEST_F(NicLoopTest, ExchangeThroughResponder)
{
    tq::VirtualClock clock;
    tq::ScopedClock scopedClock(&clock);
    ASSERT_EQ(0, Nic_SenderStart("veth0"));
    m_loop.SetResponder([](const CNicLoop::Frame& written, CNicLoop& loop) {
        CNicLoop::Frame stranger = written;
        stranger[0] = 0x02;
        EXPECT_FALSE(loop.PushFrame(stranger));
        loop.PushFrame(CardFrame(0x81, written[13], 64));
        loop.PushFrame(CardFrame(0x82, written[13], 3000));
    });
    const auto request = CardFrame(0x01, 0x07);
    ASSERT_EQ(0, Nic_Write(request.data(), static_cast<int>(request.size())));
    ASSERT_EQ(1u, m_loop.WrittenFrames().size());
    EXPECT_EQ(request, m_loop.WrittenFrames()[0]);

    Nic_SetBlockFlags(1);
    uint8_t buf[NIC_MAX_FRAME];
    int32_t len = 0;
    ASSERT_EQ(0, Nic_Read(buf, &len, 100, 0, 0));
    EXPECT_EQ(64, len);
    EXPECT_EQ(0x81, buf[12]);
    EXPECT_EQ(0x07, buf[13]);
    ASSERT_EQ(0, Nic_Read(buf, &len, 100, 0, 0));
    EXPECT_EQ(NIC_MAX_FRAME, len);   // longer frames are cut to the buffer
    const int64_t before = tq::NowMs();
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, Nic_Read(buf, &len, 250, 0, 0));
    EXPECT_EQ(250, tq::NowMs() - before);

    Nic_SetBlockFlags(0);
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, Nic_Read(buf, &len, 250, 0, 0));
    EXPECT_EQ(250, tq::NowMs() - before);   // no wait without the block flag
}

// Frames received before a cache clear are gone; a scripted failure is passed on.
TEST_F(NicLoopTest, ClearReadCache)
{
    ASSERT_EQ(0, Nic_SenderStart("veth0"));
    m_loop.PushFrame(CardFrame(0x81, 0));
    EXPECT_EQ(0, Nic_ClearReadCache());
    EXPECT_EQ(0u, m_loop.QueuedFrames());
    m_loop.PushFrame(CardFrame(0x81, 0));
    m_loop.SetClearReadCacheResult(-77);
    EXPECT_EQ(-77, Nic_ClearReadCache());
    EXPECT_EQ(1u, m_loop.QueuedFrames());
}

// Frames too short to carry the addresses, or null, are refused before the wire.
TEST_F(NicLoopTest, WriteRejectsBadFrames)
{
    ASSERT_EQ(0, Nic_SenderStart("veth0"));
    const auto f = CardFrame(0x01, 0x00);
    EXPECT_EQ(hvn::E_BAD_ARG, Nic_Write(nullptr, 20));
    EXPECT_EQ(hvn::E_BAD_ARG, Nic_Write(f.data(), 11));
    EXPECT_EQ(hvn::E_BAD_ARG, Nic_Write(f.data(), -1));
    m_loop.SetWriteResult(-9);
    EXPECT_EQ(-9, Nic_Write(f.data(), 60));
    EXPECT_TRUE(m_loop.WrittenFrames().empty());
}
