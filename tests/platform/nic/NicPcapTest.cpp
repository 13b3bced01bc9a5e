#include "hvnnic/HvnNic.h"
#include "hvnnic/NicAdapterScan.h"
#include "support/RawFramePort.h"
#include "support/VethPairNamespace.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

const uint8_t kCardDst[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};

std::vector<uint8_t> PcapCardFrame(uint8_t type, uint8_t serial, size_t total)
{
    std::vector<uint8_t> f = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x22, 0x22, 0x33, 0x44, 0x55, 0x66, type, serial};
    for (size_t i = f.size(); i < total; ++i)
        f.push_back(static_cast<uint8_t>(i));
    return f;
}

} // namespace

// Without a running sender the capture backend refuses every transfer with the sender code.
TEST(NicPcap, NoSenderRefusesTraffic)
{
    Nic_SenderStop();
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_IsSenderRunning());
    const auto f = PcapCardFrame(0x01, 0, 60);
    uint8_t buf[NIC_MAX_FRAME];
    int32_t len = 0;
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_Write(f.data(), static_cast<int>(f.size())));
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_Read(buf, &len, 10, 0, 0));
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_ClearReadCache());
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_SenderStart("tq_no_such_adapter"));
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_IsSenderRunning());
    EXPECT_EQ(hvn::E_BAD_ARG, Nic_SenderStart(nullptr));
    EXPECT_EQ(hvn::E_BAD_ARG, Nic_SenderStart("\\Device\\NPF_"));
}

// A process without CAP_NET_RAW is told the capture library is unusable and the
// sender does not run (checked in a child that drops every capability).
TEST(NicPcap, WithoutRawCapabilitySenderNotRunning)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (syscall(SYS_capset, &header, data) != 0)
            _exit(10);
        if (Nic_DetectIsInstallWinpCap() >= 0)
            _exit(11);
        if (Nic_SenderStart("lo") != hvn::E_SENDER_NOT_RUNNING)
            _exit(12);
        if (Nic_IsSenderRunning() != hvn::E_SENDER_NOT_RUNNING)
            _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

// With root rights the capture library opens a raw handle.
TEST(NicPcap, InstalledWhenRawHandleOpens)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root (or CAP_NET_RAW) to open a raw capture handle";
    EXPECT_EQ(0, Nic_DetectIsInstallWinpCap());
}

// Real frames through libpcap on a veth pair of the test's own namespace:
// written bytes arrive unchanged; only card frames are read back, in order;
// a cache clear discards earlier frames; a quiet line times out.
TEST(NicPcap, ExchangeOnVethPair)
{
    tqtest::CVethPairNamespace ns;
    if (!ns.SkipReason().empty())
        GTEST_SKIP() << ns.SkipReason();
    tqtest::CVethPairNamespace::ScopedEnter enter(ns);
    ASSERT_TRUE(enter.Entered());

    // The namespace's adapters are what the scan sees, never loopback.
    int32_t count = 0;
    ASSERT_EQ(0, Nic_GetNetAdapterCount(&count, 1));
    EXPECT_EQ(2, count);

    tqtest::CRawFramePort card(ns.EndB());
    ASSERT_TRUE(card.IsOpen()) << card.Error();
    ASSERT_EQ(0, Nic_SenderStart(("\\Device\\NPF_" + ns.EndA()).c_str()));
    ASSERT_EQ(0, Nic_IsSenderRunning());

    const auto request = PcapCardFrame(0x01, 0x05, 80);
    ASSERT_EQ(0, Nic_Write(request.data(), static_cast<int>(request.size())));
    EXPECT_EQ(request, card.Receive(kCardDst, 1000));

    // Frames for other addresses first, then two card frames.
    auto stranger = PcapCardFrame(0x81, 0x05, 60);
    stranger[0] = 0x02;
    auto ipv4 = stranger;
    ipv4[12] = 0x08;
    ipv4[13] = 0x00;
    ASSERT_TRUE(card.Send(stranger));
    ASSERT_TRUE(card.Send(ipv4));
    const auto reply1 = PcapCardFrame(0x81, 0x05, 64);
    const auto reply2 = PcapCardFrame(0x82, 0x05, 1500);
    ASSERT_TRUE(card.Send(reply1));
    ASSERT_TRUE(card.Send(reply2));

    Nic_SetBlockFlags(1);
    uint8_t buf[NIC_MAX_FRAME];
    int32_t len = 0;
    ASSERT_EQ(0, Nic_Read(buf, &len, 1000, 0, 0));
    EXPECT_EQ(reply1, std::vector<uint8_t>(buf, buf + len));
    ASSERT_EQ(0, Nic_Read(buf, &len, 1000, 0, 0));
    EXPECT_EQ(reply2, std::vector<uint8_t>(buf, buf + len));
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, Nic_Read(buf, &len, 50, 0, 0));

    // A frame that came before the clear is discarded.
    ASSERT_TRUE(card.Send(reply1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(0, Nic_ClearReadCache());
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, Nic_Read(buf, &len, 50, 0, 0));

    Nic_SetBlockFlags(0);
    Nic_SenderStop();
    EXPECT_EQ(hvn::E_SENDER_NOT_RUNNING, Nic_IsSenderRunning());
}
