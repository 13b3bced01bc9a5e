// Writes to a virtual adapter when the card simulator is behind: the sender
// waits for room instead of losing frames, and loses a frame only when the
// simulator stays behind for a whole second. The test itself is the
// simulator's end of the wire.
#include "hvnnic/HvnNic.h"
#include "hvnnic/NicCardSimLink.h"
#include "hvnnic/NicFrame.h"
#include "support/TempHome.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/UserDirs.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A listening socket named in a simulator folder, the sender started on its
// adapter, and the accepted connection.
class SlowPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string folder = hvnnic::CardSimRootFolder() + "slow/";
        ASSERT_TRUE(tq::MakeDirectories(folder));
        const std::string socketName = "velmora-niclink-test-" + std::to_string(::getpid());
        listener = hvnnic::ListenCardSim(socketName);
        ASSERT_GE(listener, 0);
        std::ofstream(folder + hvnnic::kCardSimSocketFile) << socketName << "\n";
        ASSERT_EQ(0, Nic_SenderStart("\\Device\\NPF_velmora-cards-slow"));
        peer = ::accept(listener, nullptr, nullptr);
        ASSERT_GE(peer, 0);
    }
    void TearDown() override
    {
        Nic_SenderStop();
        if (peer >= 0)
            ::close(peer);
        if (listener >= 0)
            ::close(listener);
    }

    // A 1000-byte card frame carrying its sequence number.
    static std::vector<uint8_t> Frame(uint32_t sequence)
    {
        std::vector<uint8_t> f(1000, 0x5A);
        hvnnic::WriteCardAddresses(f.data());
        tq::StoreU32BE(f.data() + 12, sequence);
        return f;
    }

    tqtest::TempHome home;
    int listener = -1;
    int peer = -1;
};

} // namespace

// Thousands of frames written faster than the peer reads, with the peer not
// reading at all until the writer has stalled, all arrive in order.
TEST_F(SlowPeer, WritesWaitForRoom)
{
    constexpr uint32_t kFrames = 3000;   // about 3 MB, far more than the socket holds
    std::atomic<uint32_t> written{0};
    auto writer = std::async(std::launch::async, [&] {
        int failures = 0;
        for (uint32_t i = 0; i < kFrames; ++i) {
            const std::vector<uint8_t> f = Frame(i);
            if (Nic_Write(f.data(), int(f.size())) != 0)
                ++failures;
            written.store(i + 1);
        }
        return failures;
    });
    // Start reading once the writer has stopped making progress (it waits
    // for room), or has finished.
    uint32_t last = 0;
    for (int quiet = 0; quiet < 5 && written.load() < kFrames;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const uint32_t now = written.load();
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
    EXPECT_LT(written.load(), kFrames);   // the writer waited

    uint32_t expected = 0;
    uint8_t buffer[2048];
    while (expected < kFrames) {
        pollfd pfd{peer, POLLIN, 0};
        if (::poll(&pfd, 1, 5000) <= 0)
            break;
        const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
        if (n != 1000)
            break;
        if (tq::LoadU32BE(buffer + 12) != expected)
            break;
        ++expected;
    }
    EXPECT_EQ(kFrames, expected);
    EXPECT_EQ(0, writer.get());
}

// A peer that never reads costs each write at most about a second once the
// socket is full; that frame is lost and the write still reports success,
// as a frame lost on a wire.
TEST_F(SlowPeer, FrameLostAfterASecondWithoutRoom)
{
    int64_t longest = 0;
    int writes = 0;
    for (uint32_t i = 0; i < 20000 && longest < 900; ++i, ++writes) {
        const std::vector<uint8_t> f = Frame(i);
        const int64_t start = NowMs();
        EXPECT_EQ(0, Nic_Write(f.data(), int(f.size())));
        longest = std::max(longest, NowMs() - start);
    }
    EXPECT_GE(longest, 900);
    EXPECT_LT(longest, 10000);
    EXPECT_LT(writes, 20000);
}
