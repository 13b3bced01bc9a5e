// TCP stream parser: frames survive any cut into reads, and bad input is skipped without losing the
// valid frames around it.
#include "link/LinkFrameStream.h"
#include "wire/TcpFrames.h"
#include "support/FakeTcpPeer.h"

#include <gtest/gtest.h>

using tqtest::FakeTcpPeer;
using Bytes = std::vector<uint8_t>;

namespace {

struct Parsed {
    ELinkFrameType type;
    Bytes bytes;
    bool operator==(const Parsed& o) const { return type == o.type && bytes == o.bytes; }
};

std::vector<Parsed> Drain(CLinkFrameStream& s)
{
    std::vector<Parsed> out;
    SLinkFrameView v;
    while (s.Next(v))
        out.push_back({v.type, Bytes(v.data, v.data + v.length)});
    return out;
}

std::vector<Parsed> Feed(const Bytes& stream, size_t chunk, uint32_t header = 8, bool other = false)
{
    CLinkFrameStream s(header);
    s.SetOtherFramesWanted(other);
    std::vector<Parsed> out;
    for (size_t i = 0; i < stream.size(); i += chunk) {
        const size_t n = std::min(chunk, stream.size() - i);
        EXPECT_EQ(s.Append(stream.data() + i, uint32_t(n)), n);
        auto part = Drain(s);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Bytes kReply = FakeTcpPeer::LinkFrame(1, 0x0102030405ull, 1, 0, {0x10, 0x20, 0x30});
const Bytes kNotify = FakeTcpPeer::NotifyFrame(0x010201, 2, 1, {0x41, 0x42});

} // namespace

// The hello and keep-alive frames are byte-exact.
TEST(TcpFrames, HelloAndKeepAliveBytes)
{
    const auto hello = tcpframe::BuildHello(8);
    const Bytes expected = {0x82, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8};
    EXPECT_EQ(Bytes(hello.begin(), hello.end()), expected);
    EXPECT_EQ(tcpframe::BuildHello(0x103)[16], 0x03);

    uint8_t ka[8];
    ASSERT_EQ(tcpframe::BuildKeepAlive(4, ka), 4u);
    EXPECT_EQ(Bytes(ka, ka + 4), (Bytes{0x99, 0x99, 0x04, 0x00}));
    ASSERT_EQ(tcpframe::BuildKeepAlive(8, ka), 8u);
    EXPECT_EQ(Bytes(ka, ka + 8), (Bytes{0x99, 0x99, 0x00, 0x08, 0, 0, 0, 0}));
    EXPECT_EQ(tcpframe::HeaderLengthForLinkKind(4), 8u);
    EXPECT_EQ(tcpframe::HeaderLengthForLinkKind(3), 4u);
    EXPECT_EQ(tcpframe::HeaderLengthForLinkKind(2), 4u);

    const uint8_t echo8[4] = {0x99, 0x99, 0x5A, 0x08};
    EXPECT_TRUE(tcpframe::IsKeepAliveEcho(echo8, 8));
    EXPECT_FALSE(tcpframe::IsKeepAliveEcho(echo8, 4));
}

// A link frame's fields are read from their offsets; a wrong length field or sum is refused.
TEST(TcpFrames, DecodeLinkFrame)
{
    tcpframe::SLinkFrame f;
    ASSERT_TRUE(tcpframe::DecodeLinkFrame(kReply.data(), uint32_t(kReply.size()), f));
    EXPECT_EQ(f.kind, 1);
    EXPECT_EQ(f.replyKey, 0x0102030405ull);
    EXPECT_EQ(f.fragmentCount, 1);
    EXPECT_EQ(f.fragmentIndex, 0);
    ASSERT_EQ(f.payloadLength, 3u);
    EXPECT_EQ(f.payload[2], 0x30);
    ASSERT_TRUE(tcpframe::DecodeLinkFrame(kNotify.data(), uint32_t(kNotify.size()), f));
    EXPECT_EQ(f.notifyId, 0x010201);
    EXPECT_EQ(f.fragmentIndex, 1);

    EXPECT_FALSE(tcpframe::DecodeLinkFrame(kReply.data(), uint32_t(kReply.size()) - 1, f));
    Bytes bad = kReply;
    bad.back() ^= 1;
    EXPECT_FALSE(tcpframe::DecodeLinkFrame(bad.data(), uint32_t(bad.size()), f));
}

// Whatever the read size, the same frames come out, in order.
TEST(LinkFrameStream, FramesIndependentOfReadSizes)
{
    Bytes echo = {0x99, 0x99, 0x00, 0x08, 0, 0, 0, 0};
    const Bytes stream = Cat({kReply, echo, kNotify, kReply});
    const std::vector<Parsed> expected = {{ELinkFrameType::LinkFrame, kReply},
                                          {ELinkFrameType::KeepAliveEcho, echo},
                                          {ELinkFrameType::LinkFrame, kNotify},
                                          {ELinkFrameType::LinkFrame, kReply}};
    for (size_t chunk : {size_t(1), size_t(2), size_t(3), size_t(5), size_t(7), size_t(18), size_t(1000)})
        EXPECT_EQ(Feed(stream, chunk), expected) << "chunk " << chunk;
}

// Bad input between two valid frames: the bad bytes are skipped and both valid frames survive.
TEST(LinkFrameStream, BadInputIsSkippedAndValidFramesSurvive)
{
    Bytes tooShort = kReply;
    tooShort[3] = 10; // shorter than the 18-byte link header
    Bytes negativePayload = kReply;
    negativePayload[3] = 18; // payload length -1
    Bytes badSum = kReply;
    badSum.back() ^= 0x5A;
    const Bytes garbage = {0x13, 0x37, 0xF6, 0x01, 0x99, 0x12, 0x00, 0xF6};
    struct Case {
        const char* name;
        Bytes bad;
    } cases[] = {
        {"frame shorter than its header", Bytes(tooShort.begin(), tooShort.begin() + 10)},
        {"length field makes the payload negative", Bytes(negativePayload.begin(), negativePayload.begin() + 18)},
        {"wrong checksum", badSum},
        {"garbage between frames", garbage},
    };
    for (const auto& c : cases) {
        for (size_t chunk : {size_t(1), size_t(4), size_t(64)}) {
            const auto got = Feed(Cat({kReply, c.bad, kNotify}), chunk);
            ASSERT_EQ(got.size(), 2u) << c.name << " chunk " << chunk;
            EXPECT_EQ(got[0].bytes, kReply) << c.name;
            EXPECT_EQ(got[1].bytes, kNotify) << c.name;
        }
    }
}

// Other frames are taken only while wanted; a header-long frame acknowledges.
TEST(LinkFrameStream, OtherFramesAndAcknowledge)
{
    const Bytes v = FakeTcpPeer::VFrame(0x8081, {1, 2, 3, 4});
    const Bytes ack = FakeTcpPeer::VFrame(0x8000, {}); // 16 bytes: not an ack in 8-byte mode
    const Bytes ack8 = {0x01, 0x80, 0x00, 0x08, 0x00, 0, 0, 0};
    auto got = Feed(Cat({v, ack8, kReply}), 3, 8, true);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, ELinkFrameType::OtherFrame);
    EXPECT_EQ(got[0].bytes, v);
    EXPECT_EQ(got[1].type, ELinkFrameType::Acknowledge);
    EXPECT_EQ(got[2].type, ELinkFrameType::LinkFrame);
    (void)ack;

    // Not wanted: only the link frame comes out.
    got = Feed(Cat({v, ack8, kReply}), 3, 8, false);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes, kReply);

    // 4-byte header mode: length at bytes 2-3, echo 99 99 04 00.
    const Bytes s = FakeTcpPeer::ShortFrame(0x55, 0xAA, {9, 9});
    got = Feed(Cat({s, Bytes{0x99, 0x99, 0x04, 0x00}, Bytes{1, 2, 4, 0}}), 1, 4, true);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].bytes, s);
    EXPECT_EQ(got[1].type, ELinkFrameType::KeepAliveEcho);
    EXPECT_EQ(got[2].type, ELinkFrameType::Acknowledge);
}

// After a broken frame, other frames wait for a sync point (a checked link frame or an echo).
TEST(LinkFrameStream, ResyncEndsAtEchoOrLinkFrame)
{
    CLinkFrameStream s(8);
    s.SetOtherFramesWanted(true);
    const Bytes v = FakeTcpPeer::VFrame(0x8081, {1, 2});
    Bytes badSum = kReply;
    badSum.back() ^= 1;
    const Bytes echo = {0x99, 0x99, 0x00, 0x08, 0, 0, 0, 0};
    s.Append(badSum.data(), uint32_t(badSum.size()));
    s.Append(v.data(), uint32_t(v.size()));
    EXPECT_TRUE(Drain(s).empty());
    EXPECT_TRUE(s.InResync());
    s.Append(echo.data(), uint32_t(echo.size()));
    s.Append(v.data(), uint32_t(v.size()));
    const auto got = Drain(s);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, ELinkFrameType::KeepAliveEcho);
    EXPECT_EQ(got[1].bytes, v);
    EXPECT_FALSE(s.InResync());
}

// A partial frame declared stale gives way, and a frame that follows it is found.
TEST(LinkFrameStream, StalePartialFrameGivesWay)
{
    CLinkFrameStream s(8);
    s.SetOtherFramesWanted(false);
    const Bytes longReply = FakeTcpPeer::LinkFrame(1, 7, 1, 0, Bytes(200, 0x11));
    const Bytes head(longReply.begin(), longReply.begin() + 12); // a frame cut short by its sender
    s.Append(head.data(), uint32_t(head.size()));
    s.Append(kNotify.data(), uint32_t(kNotify.size()));
    EXPECT_TRUE(Drain(s).empty()); // still waiting for the first frame's bytes
    s.DropStalePartial();
    const auto got = Drain(s);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes, kNotify);
    EXPECT_EQ(s.Buffered(), 0u);
}

// The largest frame fits next to a full read, and the room is never exhausted by frames taken.
TEST(LinkFrameStream, LargestFrameAndBufferRoom)
{
    Bytes payload(0xFFFF - 19, 0xA5);
    const Bytes big = FakeTcpPeer::LinkFrame(2, 0x0102030000ull, 1, 0, payload);
    ASSERT_EQ(big.size(), 0xFFFFu);
    CLinkFrameStream s(8);
    for (int round = 0; round < 5; ++round) {
        size_t fed = 0;
        std::vector<Parsed> got;
        while (fed < big.size()) {
            const uint32_t room = s.WriteRoom();
            ASSERT_GE(room, 65536u);
            const size_t n = std::min<size_t>(std::min<size_t>(room, 40000), big.size() - fed);
            std::copy(big.begin() + long(fed), big.begin() + long(fed + n), s.WritePtr());
            s.Commit(uint32_t(n));
            fed += n;
            auto part = Drain(s);
            got.insert(got.end(), part.begin(), part.end());
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].bytes.size(), 0xFFFFu);
    }
}
