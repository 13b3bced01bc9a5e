// The fake Pelorin processor speaks the link as the codec defines it: it
// echoes keep-alives, joins request pieces, answers in fragmented link frames
// that echo the request's tag, and pushes notifications.
#include "support/FakePelorinProcessor.h"

#include "wire/PelorinFrame.h"
#include "pelorin/PelorinMessage.h"
#include "wire/PelorinPieceJoiner.h"
#include "pelorin/proto/ResponseFrame.pb.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

using tqtest::FakePelorinProcessor;

namespace {

// A bare TCP client that reads link frames with the codec.
class RawClient {
public:
    explicit RawClient(uint16_t port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        m_ok = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() { ::close(m_fd); }
    bool Ok() const { return m_ok; }
    void Send(const std::vector<uint8_t>& b) { ::send(m_fd, b.data(), b.size(), MSG_NOSIGNAL); }
    // Reads bytes until `n` are buffered or 2 s pass.
    bool ReadAtLeast(size_t n)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (m_in.size() < n && std::chrono::steady_clock::now() < end) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                uint8_t buf[4096];
                const ssize_t r = ::recv(m_fd, buf, sizeof buf, 0);
                if (r <= 0)
                    return false;
                m_in.insert(m_in.end(), buf, buf + r);
            }
        }
        return m_in.size() >= n;
    }
    // The next link frame (copied), or false.
    bool NextFrame(pelorin::SPelorinLinkFrame& f, std::vector<uint8_t>& payload)
    {
        for (;;) {
            size_t used = 0;
            const auto r = pelorin::ParseLinkFrame(m_in.data(), m_in.size(), f, used);
            if (r == pelorin::EFrameParse::Ok) {
                payload.assign(f.payload, f.payload + f.payloadLength);
                m_in.erase(m_in.begin(), m_in.begin() + std::ptrdiff_t(used));
                f.payload = nullptr;
                return true;
            }
            if (r != pelorin::EFrameParse::Truncated)
                return false;
            if (!ReadAtLeast(std::max(used, m_in.size() + 1)))
                return false;
        }
    }
    std::vector<uint8_t>& In() { return m_in; }

private:
    int m_fd = -1;
    bool m_ok = false;
    std::vector<uint8_t> m_in;
};

std::vector<uint8_t> Request(uint32_t id, uint16_t mode, uint16_t tag, uint16_t count, uint16_t index,
                             const std::vector<uint8_t>& payload)
{
    pelorin::SPelorinRequest h;
    h.commandId = id;
    h.mode = mode;
    h.tag = tag;
    h.pieceCount = count;
    h.pieceIndex = index;
    return pelorin::BuildRequestFrame(h, payload.data(), payload.size());
}

} // namespace

// Hello and keep-alive are recognised, keep-alives echoed.
TEST(FakePelorinProcessor, HelloAndKeepAlive)
{
    FakePelorinProcessor fake;
    RawClient c(fake.Port());
    ASSERT_TRUE(c.Ok());
    std::vector<uint8_t> hello(17, 0);
    hello[0] = 0x82;
    hello[3] = 17;
    hello[16] = 8;
    const std::vector<uint8_t> keepAlive = {0x99, 0x99, 0x00, 0x08, 0, 0, 0, 0};
    c.Send(hello);
    c.Send(keepAlive);
    ASSERT_TRUE(c.ReadAtLeast(8));
    EXPECT_EQ(std::vector<uint8_t>(c.In().begin(), c.In().begin() + 8), keepAlive);
    EXPECT_EQ(fake.HelloCount(), 1);
    EXPECT_EQ(fake.KeepAliveCount(), 1);
}

// A two-piece synchronous message: each piece is acknowledged with its own tag,
// the joined message is recorded, answers come in fragments of the set size.
TEST(FakePelorinProcessor, JoinsPiecesAndAnswersInFragments)
{
    FakePelorinProcessor fake;
    auto f = fake.GetFailures();
    f.fragmentBytes = 3;
    fake.SetFailures(f);
    RawClient c(fake.Port());
    ASSERT_TRUE(c.Ok());
    c.Send(Request(0x020100, 1, 0x1111, 2, 0, {1, 2, 3}));
    c.Send(Request(0x020100, 1, 0x2222, 2, 1, {4}));
    ASSERT_TRUE(fake.WaitForRequests(1, 2000));
    const auto reqs = fake.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].message, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(reqs[0].pieceCount, 2);

    for (uint16_t tag : {uint16_t(0x1111), uint16_t(0x2222)}) {
        CPelorinPieceJoiner joiner(1024);
        pelorin::SPelorinLinkFrame fr;
        std::vector<uint8_t> payload;
        CPelorinPieceJoiner::EStep step = CPelorinPieceJoiner::EStep::NeedMore;
        int frames = 0;
        while (step == CPelorinPieceJoiner::EStep::NeedMore) {
            ASSERT_TRUE(c.NextFrame(fr, payload));
            EXPECT_EQ(fr.kind, pelorin::kKindAnswer);
            EXPECT_EQ(fr.commandId, 0x020100u);
            EXPECT_EQ(fr.tag, tag);
            EXPECT_LE(payload.size(), 3u);
            step = joiner.Add(fr.pieceCount, fr.pieceIndex, payload.data(), payload.size());
            ++frames;
        }
        ASSERT_EQ(step, CPelorinPieceJoiner::EStep::Complete);
        EXPECT_GT(frames, 1);
        ResponseFrame::CSyncResponse ack;
        ASSERT_EQ(pelorin::DecodeAnswer(joiner.Message().data(), joiner.Message().size(), ack, "test"), 0);
        EXPECT_EQ(ack.original_op_mainframe(), 2);
        EXPECT_EQ(ack.original_op_subframe(), 1);
    }
    EXPECT_TRUE(fake.ProtocolErrors().empty());
}

// Handlers from a table answer their command; posted requests get nothing;
// pushed notifications are kind 2 frames; bad request frames are reported.
TEST(FakePelorinProcessor, HandlerTableNotificationsAndBadFrames)
{
    FakePelorinProcessor fake;
    fake.SetHandlers({{0x010100, [](const FakePelorinProcessor::Request&) {
                           FakePelorinProcessor::Reply r;
                           r.payload = {0x0A, 0x01, 0x58};
                           return r;
                       }}});
    RawClient c(fake.Port());
    ASSERT_TRUE(c.Ok());
    c.Send(Request(0x020700, 2, 5, 1, 0, {0x08, 0x01}));  // posted: no answer
    c.Send(Request(0x010100, 1, 6, 1, 0, {0x0A, 0x01, 0x00}));
    pelorin::SPelorinLinkFrame fr;
    std::vector<uint8_t> payload;
    ASSERT_TRUE(c.NextFrame(fr, payload));
    EXPECT_EQ(fr.commandId, 0x010100u);
    EXPECT_EQ(fr.tag, 6);
    EXPECT_EQ(payload, (std::vector<uint8_t>{0x0A, 0x01, 0x58}));

    fake.PushNotification(0x010301, {1, 2, 3, 4, 5}, 2);
    for (uint16_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(c.NextFrame(fr, payload));
        EXPECT_EQ(fr.kind, pelorin::kKindNotify);
        EXPECT_EQ(fr.pieceCount, 3);
        EXPECT_EQ(fr.pieceIndex, i);
    }

    auto bad = Request(0x020100, 1, 7, 1, 0, {1});
    bad.back() ^= 1;
    c.Send(bad);
    c.Send(Request(0x020200, 1, 8, 1, 0, {}));
    ASSERT_TRUE(fake.WaitForRequests(3, 2000));
    ASSERT_EQ(fake.ProtocolErrors().size(), 1u);
    EXPECT_NE(fake.ProtocolErrors()[0].find("checksum"), std::string::npos);
}
