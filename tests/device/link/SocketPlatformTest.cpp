// Socket wrapper: bounded connects, poll deadlines, peer loss and datagram filtering on loopback.
#include "link/SocketPlatform.h"
#include "support/FakeTcpPeer.h"
#include "support/FakeUdpPeer.h"

#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

using tqtest::FakeTcpPeer;
using tqtest::FakeUdpPeer;

namespace {

uint32_t Ip(const char* text)
{
    in_addr a{};
    inet_pton(AF_INET, text, &a);
    return a.s_addr;
}

int64_t ElapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

// A loopback port that refuses connections: bound, never listening.
struct RefusingPort {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    uint16_t port = 0;
    RefusingPort()
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = Ip("127.0.0.1");
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = a.sin_port;
    }
    ~RefusingPort() { ::close(fd); }
};

// A listener whose accept queue is full, so further handshakes get no answer.
struct SilentListener {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    std::vector<int> fillers;
    uint16_t port = 0;
    SilentListener()
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = Ip("127.0.0.1");
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 0);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = a.sin_port;
        for (int i = 0; i < 4; ++i) {
            const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
            fillers.push_back(c);
        }
    }
    ~SilentListener()
    {
        for (int c : fillers)
            ::close(c);
        ::close(fd);
    }
};

} // namespace

// Address 0 fails at once and creates no socket.
TEST(SocketPlatform, TcpClientToAddressZeroFailsWithoutSocket)
{
    CSocketPlatform s;
    EXPECT_FALSE(s.CreateTCPClient(0, htons(9999)));
    EXPECT_EQ(s.GetHandle(), -1);
    EXPECT_FALSE(s.IsReady());
}

// A refused connect is read from SO_ERROR and reported at once; sends then fail.
TEST(SocketPlatform, RefusedConnectFailsAndSendReturnsMinusOne)
{
    RefusingPort refusing;
    CSocketPlatform s;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.CreateTCPClient(Ip("127.0.0.1"), refusing.port));
    EXPECT_LT(ElapsedMs(t0), 1000);
    EXPECT_FALSE(s.IsReady());
    const uint8_t b[4] = {1, 2, 3, 4};
    EXPECT_EQ(s.Send(b, 4), -1);
    EXPECT_EQ(s.SendWithin(b, 4, 10), -1);
    uint8_t r[4];
    EXPECT_EQ(s.RecvWithin(r, 4, 0), CSocketPlatform::kClosed);
}

// A peer that never completes the handshake leaves the client unconnected after the connect time-out.
TEST(SocketPlatform, SilentPeerConnectGivesUpAfterTimeout)
{
    SilentListener silent;
    CSocketPlatform s;
    s.SetConnectTimeout(150);
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = s.CreateTCPClient(Ip("127.0.0.1"), silent.port);
    const int64_t took = ElapsedMs(t0);
    if (ok)
        GTEST_SKIP() << "the kernel completed the handshake despite the full accept queue";
    EXPECT_GE(took, 140);
    EXPECT_LT(took, 1500);
}

// Making a link is no news: a connect writes nothing to the program's
// standard output or standard error (only failures are reported there).
TEST(SocketPlatform, TcpClientConnectWritesNothing)
{
    FakeTcpPeer peer(8);
    ASSERT_TRUE(peer.IsListening());
    CSocketPlatform s;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool connected = s.CreateTCPClient(peer.Address(), peer.PortNet());
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(connected);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

// Connected transfers: bytes arrive, a read with nothing there returns 0 within its deadline, and a
// closed peer turns the socket unready.
TEST(SocketPlatform, TcpTransferTimeoutAndPeerClose)
{
    FakeTcpPeer peer(8);
    ASSERT_TRUE(peer.IsListening());
    CSocketPlatform s;
    ASSERT_TRUE(s.CreateTCPClient(peer.Address(), peer.PortNet()));
    EXPECT_TRUE(s.IsReady());
    EXPECT_FALSE(s.WasReconnected());
    ASSERT_TRUE(peer.WaitForConnections(1));

    const std::vector<uint8_t> frame = FakeTcpPeer::VFrame(0x1234, {1, 2, 3});
    EXPECT_EQ(s.SendWithin(frame.data(), int(frame.size()), 100), int(frame.size()));
    ASSERT_TRUE(peer.WaitForCount(FakeTcpPeer::Kind::Request, 1));
    EXPECT_EQ(peer.Requests()[0], frame);

    uint8_t buf[64];
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(s.RecvWithin(buf, sizeof buf, 30), 0);
    EXPECT_GE(ElapsedMs(t0), 25);
    EXPECT_EQ(s.RecvWithin(buf, sizeof buf, 0), 0);

    ASSERT_TRUE(peer.SendRaw({9, 8, 7}));
    int got = 0;
    for (int i = 0; i < 50 && got == 0; ++i)
        got = s.RecvWithin(buf, sizeof buf, 20);
    ASSERT_EQ(got, 3);
    EXPECT_EQ(buf[0], 9);

    peer.CloseConnection();
    int r = 0;
    for (int i = 0; i < 100 && r == 0; ++i)
        r = s.RecvWithin(buf, sizeof buf, 20);
    EXPECT_EQ(r, CSocketPlatform::kClosed);
    EXPECT_FALSE(s.IsReady());

    EXPECT_TRUE(s.Reconnect());
    EXPECT_TRUE(s.WasReconnected());
    EXPECT_TRUE(peer.WaitForConnections(2));
}

// A send to a peer that does not read stops at its deadline with the count written so far.
TEST(SocketPlatform, SendStopsAtDeadlineWithPartialCount)
{
    FakeTcpPeer peer(8);
    peer.SetReading(false);
    CSocketPlatform s;
    ASSERT_TRUE(s.CreateTCPClient(peer.Address(), peer.PortNet()));
    s.SetSendBufSize(16384);
    std::vector<uint8_t> big(32 * 1024 * 1024, 0x55);
    const auto t0 = std::chrono::steady_clock::now();
    const int written = s.SendWithin(big.data(), int(big.size()), 60);
    EXPECT_GT(written, 0);
    EXPECT_LT(written, int(big.size()));
    EXPECT_GE(ElapsedMs(t0), 50);
    EXPECT_LT(ElapsedMs(t0), 2000);
    // Non-blocking with a full buffer: nothing written.
    EXPECT_EQ(s.SendWithin(big.data(), 1024, 0), -1);
}

// UDP: datagrams reach the remote and come back with their sender; once connected to the remote,
// a datagram from another address is not delivered.
TEST(SocketPlatform, UdpSendReceiveAndSenderFilter)
{
    FakeUdpPeer device("127.0.0.1");
    FakeUdpPeer intruder("127.0.0.2");
    ASSERT_TRUE(device.IsOpen());
    if (!intruder.IsOpen())
        GTEST_SKIP() << "127.0.0.2 is not usable here";
    device.SetHandler([](FakeUdpPeer& p, const FakeUdpPeer::Datagram& d) { p.Reply({0xAB, d.bytes[0]}); });

    CSocketPlatform s;
    ASSERT_TRUE(s.CreateUDPClient(device.Address(), htons(device.Port()), 0, 0));
    EXPECT_TRUE(s.IsReady());
    const uint8_t req[1] = {7};
    EXPECT_EQ(s.SendTo(req, 1), 1);
    uint8_t buf[16];
    uint32_t from = 0;
    uint16_t fromPort = 0;
    int n = s.RecvFromWithin(buf, sizeof buf, 1000, &from, &fromPort);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(buf[1], 7);
    EXPECT_EQ(from, device.Address());
    EXPECT_EQ(ntohs(fromPort), device.Port());

    ASSERT_TRUE(s.ConnectUDPToRemote());
    uint32_t local = 0;
    uint16_t localPort = 0;
    ASSERT_TRUE(s.GetLocalAddress(&local, &localPort));
    ASSERT_TRUE(intruder.SendTo(Ip("127.0.0.1"), ntohs(localPort), {0xEF, 1, 2}));
    EXPECT_EQ(s.RecvFromWithin(buf, sizeof buf, 50, nullptr, nullptr), 0);
    EXPECT_EQ(s.SendTo(req, 1), 1);
    n = s.RecvFromWithin(buf, sizeof buf, 1000, &from, nullptr);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(from, device.Address());
}

// Option setters need a socket.
TEST(SocketPlatform, OptionSettersFailWithoutSocket)
{
    CSocketPlatform s;
    EXPECT_FALSE(s.SetBroadcast(true));
    EXPECT_FALSE(s.SetSendTimeout(10));
    EXPECT_FALSE(s.SetRecvTimeout(10));
    EXPECT_FALSE(s.SetSendBufSize(4096));
    EXPECT_FALSE(s.SetRecvBufSize(4096));
    EXPECT_EQ(s.WaitReady(true, false, false, 0, 1), -1);
    EXPECT_TRUE(s.IsBlocking());
}
