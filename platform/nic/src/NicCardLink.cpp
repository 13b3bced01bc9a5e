#include "NicCardLink.h"

#include "hvnnic/HvnNic.h"
#include "hvnnic/NicCardSimLink.h"
#include "hvnnic/NicFrame.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace hvnnic {
namespace {

// Bounds one drain of frames waiting on the connection.
constexpr int kMaxFramesPerDrain = 100000;

// How long a write waits for the simulator to make room before the frame is
// lost. The simulator runs on real time, so this is a kernel wait in real
// time whatever clock the caller's pacing runs on.
constexpr int64_t kRoomWaitMs = 1000;

int64_t RealNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

enum class EReceive { Frame, Skipped, Empty, Gone };

// Takes one packet off the connection. Packets larger than an Ethernet frame
// and packets without the card addresses are skipped.
EReceive ReceiveOne(int fd, uint8_t* buffer, int32_t* length)
{
    uint8_t packet[kCardSimMaxFrame];
    const ssize_t n = ::recv(fd, packet, sizeof packet, MSG_DONTWAIT | MSG_TRUNC);
    if (n < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? EReceive::Empty : EReceive::Gone;
    if (n == 0)
        return EReceive::Gone;   // the simulator closed its end
    const size_t size = static_cast<size_t>(n);
    if (size > kCardSimMaxFrame || !IsCardFrame(packet, size))
        return EReceive::Skipped;
    if (buffer != nullptr) {
        std::memcpy(buffer, packet, size);
        *length = static_cast<int32_t>(size);
    }
    return EReceive::Frame;
}

} // namespace

CNicCardLink::~CNicCardLink()
{
    Close();
}

bool CNicCardLink::Open(const std::string& name)
{
    Close();
    const std::string root = CardSimRootFolder();
    if (root.empty() || !IsValidCardSimName(name))
        return false;
    m_folder = root + name + "/";
    m_fd = ConnectCardSim(m_folder);
    m_open = m_fd >= 0;
    return m_open;
}

void CNicCardLink::Close()
{
    Drop();
    m_open = false;
    m_folder.clear();
}

void CNicCardLink::Drop()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool CNicCardLink::Reconnect()
{
    if (m_fd >= 0)
        return true;
    m_fd = ConnectCardSim(m_folder);
    return m_fd >= 0;
}

int CNicCardLink::Write(const uint8_t* frame, int length)
{
    if (!m_open)
        return hvn::E_SENDER_NOT_RUNNING;
    if (frame == nullptr || length < static_cast<int>(kCardAddressBytes))
        return hvn::E_BAD_ARG;
    // An adapter cannot put a frame larger than an Ethernet frame on the wire.
    if (static_cast<size_t>(length) > kCardSimMaxFrame)
        return hvn::E_NOT_WRITTEN;
    if (!Reconnect())
        return 0;   // nobody on the wire: the frame is lost, as on a pulled cable
    // Frames sent in a burst can outrun the simulator: wait for room, and
    // lose the frame only when none comes within kRoomWaitMs.
    const int64_t deadline = RealNowMs() + kRoomWaitMs;
    for (;;) {
        const ssize_t sent = ::send(m_fd, frame, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0)
            return sent == length ? 0 : hvn::E_PARTIAL_WRITE;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            Drop();
            return 0;   // the simulator went away: the frame is lost
        }
        const int64_t left = deadline - RealNowMs();
        if (left <= 0)
            return 0;   // the simulator stayed behind: the frame is lost
        pollfd pfd{m_fd, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR)
            return 0;
        if (ready > 0 && (pfd.revents & (POLLHUP | POLLERR)) != 0) {
            Drop();
            return 0;
        }
    }
}

int CNicCardLink::ClearReadCache()
{
    if (!m_open)
        return hvn::E_SENDER_NOT_RUNNING;
    if (m_fd < 0)
        return 0;
    for (int i = 0; i < kMaxFramesPerDrain; ++i) {
        const EReceive r = ReceiveOne(m_fd, nullptr, nullptr);
        if (r == EReceive::Empty)
            return 0;
        if (r == EReceive::Gone) {
            Drop();
            return 0;
        }
    }
    return 0;
}

int CNicCardLink::Read(uint8_t* buffer, int32_t* length, int timeoutMs, bool block)
{
    if (buffer == nullptr || length == nullptr)
        return hvn::E_BAD_ARG;
    if (!m_open)
        return hvn::E_SENDER_NOT_RUNNING;
    const int64_t deadline = tq::NowMs() + std::max(0, timeoutMs);
    for (;;) {
        if (m_fd >= 0) {
            const EReceive r = ReceiveOne(m_fd, buffer, length);
            if (r == EReceive::Frame)
                return 0;
            if (r == EReceive::Skipped)
                continue;
            if (r == EReceive::Gone)
                Drop();
        }
        if (!block)
            return hvn::E_REPLY_TIMEOUT;
        const int64_t left = deadline - tq::NowMs();
        if (left <= 0)
            return hvn::E_REPLY_TIMEOUT;
        if (m_fd < 0) {
            // Nothing can arrive: the read waits out its time-out.
            tq::SleepMs(left);
            return hvn::E_REPLY_TIMEOUT;
        }
        pollfd pfd{m_fd, POLLIN, 0};
        const int64_t slice = std::min<int64_t>(left, 60000);
        const int ready = ::poll(&pfd, 1, static_cast<int>(slice));
        if (ready == 0 && slice == left)
            return hvn::E_REPLY_TIMEOUT;
        if (ready < 0 && errno != EINTR)
            return E_FAIL;
    }
}

} // namespace hvnnic
