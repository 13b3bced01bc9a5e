// Request and link frames of the Pelorin link, byte by byte, and the joining
// of pieces.
#include "wire/PelorinFrame.h"
#include "pelorin/PelorinMessage.h"
#include "wire/PelorinPieceJoiner.h"

#include "pelorin/proto/PrcStatuSet.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

using namespace pelorin;

namespace {
std::vector<uint8_t> Bytes(std::initializer_list<int> v)
{
    std::vector<uint8_t> out;
    for (int b : v)
        out.push_back(uint8_t(b));
    return out;
}
} // namespace

// A full request frame, every byte: header fields, payload and checksum.
TEST(PelorinFrame, RequestFrameIsByteExact)
{
    SPelorinRequest head;
    head.commandId = 0x020100;
    head.mode = kModeAwaitAnswer;
    head.tag = 0x1234;
    head.pieceCount = 2;
    head.pieceIndex = 1;
    const uint8_t payload[] = {0x0A, 0x01, 0x41};
    const auto frame = BuildRequestFrame(head, payload, sizeof payload);
    std::vector<uint8_t> expected = Bytes({
        0x02, 0x00, 0x00,                   // 0-2
        36, 0, 0, 0,                        // 3-6 total length n + 33
        0, 0, 0, 0, 0, 0, 0,                // 7-13
        0x01, 0x00,                         // 14-15 exchange mode
        0x02, 0x01, 0x00,                   // 16-18 main, sub, grand
        0x34, 0x12,                         // 19-20 tag
        0, 0, 0,                            // 21-23
        0x02, 0x00, 0x01, 0x00,             // 24-27 count, index
        19, 0x00,                           // 28-29 n + 16
        0, 0,                               // 30-31
        0x0A, 0x01, 0x41,                   // payload
    });
    uint32_t sum = 0;
    for (uint8_t b : expected)
        sum += b;
    expected.push_back(uint8_t(sum));
    EXPECT_EQ(frame, expected);
}

// An empty piece: 33 bytes, length 33, bytes 28-29 hold 16, checksum over the header.
TEST(PelorinFrame, EmptyPieceIsThirtyThreeBytes)
{
    SPelorinRequest head;
    head.commandId = 0x010100;
    head.mode = kModeNoAnswer;
    head.tag = 7;
    const auto frame = BuildRequestFrame(head, nullptr, 0);
    ASSERT_EQ(frame.size(), 33u);
    EXPECT_EQ(tq::LoadU32LE(&frame[3]), 33u);
    EXPECT_EQ(tq::LoadU16LE(&frame[28]), 16);
    EXPECT_EQ(tq::LoadU16LE(&frame[14]), 2);
    EXPECT_EQ(frame[32], Checksum8(frame.data(), 32));
}

// Bytes 16-31 are filled only for ids 0x010100 .. 0x070502.
TEST(PelorinFrame, CommandHeaderOnlyInsideTheIdRange)
{
    struct Case {
        uint32_t id;
        bool headered;
    };
    for (const Case c : {Case{0x010100, true}, Case{0x070502, true}, Case{0x050A03, true}, Case{0x070503, false},
                         Case{0x0100FF, false}, Case{0, false}, Case{0x808080, false}}) {
        SPelorinRequest head;
        head.commandId = c.id;
        head.tag = 0xABCD;
        head.pieceCount = 1;
        const uint8_t payload[] = {1, 2};
        const auto frame = BuildRequestFrame(head, payload, 2);
        bool anySet = false;
        for (int i = 16; i < 32; ++i)
            anySet = anySet || frame[size_t(i)] != 0;
        EXPECT_EQ(anySet, c.headered) << std::hex << c.id;
        if (c.headered) {
            EXPECT_EQ(frame[16], uint8_t(c.id >> 16));
            EXPECT_EQ(frame[17], uint8_t(c.id >> 8));
            EXPECT_EQ(frame[18], uint8_t(c.id));
        }
    }
}

// A piece of 65520 bytes or more wraps the 16-bit field at 28-29 but not the total length.
TEST(PelorinFrame, ShortLengthFieldWrapsTotalDoesNot)
{
    std::vector<uint8_t> payload(65520, 0x55);
    SPelorinRequest head;
    head.commandId = 0x030100;
    const auto frame = BuildRequestFrame(head, payload.data(), payload.size());
    EXPECT_EQ(tq::LoadU32LE(&frame[3]), 65553u);
    EXPECT_EQ(tq::LoadU16LE(&frame[28]), 0);
}

// Message lengths split into length / 16000 + 1 pieces of the right sizes.
TEST(PelorinFrame, PiecesOfAMessage)
{
    struct Case {
        size_t length;
        size_t count;
        size_t lastLength;
    };
    for (const Case c : {Case{0, 1, 0}, Case{1, 1, 1}, Case{15999, 1, 15999}, Case{16000, 2, 0},
                         Case{16001, 2, 1}, Case{32000, 3, 0}, Case{32001, 3, 1}}) {
        EXPECT_EQ(PieceCount(c.length), c.count) << c.length;
        EXPECT_EQ(PieceLength(c.length, c.count - 1), c.lastLength) << c.length;
        size_t total = 0;
        for (size_t i = 0; i < c.count; ++i) {
            EXPECT_LE(PieceLength(c.length, i), kPieceBytes);
            total += PieceLength(c.length, i);
        }
        EXPECT_EQ(total, c.length);
    }
}

// Every request gets its own tag, also across threads.
TEST(PelorinFrame, RequestTagsDifferBetweenRequestsAndThreads)
{
    std::set<uint16_t> tags;
    std::mutex m;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                const uint16_t tag = NextRequestTag();
                std::lock_guard<std::mutex> lock(m);
                tags.insert(tag);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(tags.size(), 400u);
}

// The request parser reads back what the builder wrote and refuses bad frames.
TEST(PelorinFrame, RequestParserRoundTripAndBadInput)
{
    SPelorinRequest head;
    head.commandId = 0x050A03;
    head.mode = kModeAwaitAnswer;
    head.tag = 0xBEEF;
    head.pieceCount = 3;
    head.pieceIndex = 2;
    const uint8_t payload[] = {9, 8, 7, 6};
    auto frame = BuildRequestFrame(head, payload, 4);

    SPelorinRequestView view;
    size_t used = 0;
    ASSERT_EQ(ParseRequestFrame(frame.data(), frame.size(), view, used), EFrameParse::Ok);
    EXPECT_EQ(used, frame.size());
    EXPECT_EQ(view.head.commandId, 0x050A03u);
    EXPECT_EQ(view.head.tag, 0xBEEF);
    EXPECT_EQ(view.head.pieceCount, 3);
    EXPECT_EQ(view.head.pieceIndex, 2);
    ASSERT_EQ(view.payloadLength, 4u);
    EXPECT_EQ(view.payload[3], 6);

    // Every prefix is only "truncated", never an error or a read past the end.
    for (size_t cut = 0; cut < frame.size(); ++cut)
        EXPECT_EQ(ParseRequestFrame(frame.data(), cut, view, used), EFrameParse::Truncated) << cut;

    auto bad = frame;
    bad.back() ^= 0x01;
    EXPECT_EQ(ParseRequestFrame(bad.data(), bad.size(), view, used), EFrameParse::BadChecksum);
    EXPECT_EQ(used, bad.size());  // the reader can step over it

    bad = frame;
    bad[0] = 3;
    EXPECT_EQ(ParseRequestFrame(bad.data(), bad.size(), view, used), EFrameParse::Malformed);

    // Index not below the count.
    head.pieceIndex = 3;
    bad = BuildRequestFrame(head, payload, 4);
    EXPECT_EQ(ParseRequestFrame(bad.data(), bad.size(), view, used), EFrameParse::Malformed);

    // A length beyond the one-piece limit is refused before anything is read by it.
    bad = frame;
    tq::StoreU32LE(&bad[3], uint32_t(kMaxRequestFrameBytes + 1));
    EXPECT_EQ(ParseRequestFrame(bad.data(), bad.size(), view, used), EFrameParse::TooLong);
    tq::StoreU32LE(&bad[3], 0xFFFFFFFFu);
    EXPECT_EQ(ParseRequestFrame(bad.data(), bad.size(), view, used), EFrameParse::TooLong);
    tq::StoreU32LE(&bad[3], 32);
    EXPECT_EQ(ParseRequestFrame(bad.data(), bad.size(), view, used), EFrameParse::Malformed);

    // The largest allowed piece still parses.
    std::vector<uint8_t> full(kPieceBytes, 1);
    head.pieceIndex = 0;
    frame = BuildRequestFrame(head, full.data(), full.size());
    EXPECT_EQ(ParseRequestFrame(frame.data(), frame.size(), view, used), EFrameParse::Ok);
}

// A link frame as the processor sends it, byte by byte, and its parse.
TEST(PelorinFrame, LinkFrameIsByteExactAndParses)
{
    const uint8_t payload[] = {0x08, 0x02};
    SPelorinLinkFrame f;
    f.kind = kKindAnswer;
    f.commandId = 0x020100;
    f.tag = 0x1234;
    f.pieceCount = 1;
    f.pieceIndex = 0;
    f.payload = payload;
    f.payloadLength = 2;
    const auto frame = BuildLinkFrame(f);
    std::vector<uint8_t> expected = Bytes({0xF6, 0x00, 0x00, 21, 0x00, 0, 0, 0, 0x01, 0x02, 0x01, 0x00, 0x34, 0x12,
                                           0x01, 0x00, 0x00, 0x00, 0x08, 0x02});
    uint32_t sum = 0;
    for (uint8_t b : expected)
        sum += b;
    expected.push_back(uint8_t(sum));
    EXPECT_EQ(frame, expected);
    // The answer key: byte 9 highest, then bytes 10-13.
    EXPECT_EQ(AnswerKey(0x020100, 0x1234), 0x0201003412ull);

    SPelorinLinkFrame back;
    size_t used = 0;
    ASSERT_EQ(ParseLinkFrame(frame.data(), frame.size(), back, used), EFrameParse::Ok);
    EXPECT_EQ(used, frame.size());
    EXPECT_EQ(back.kind, 1);
    EXPECT_EQ(back.commandId, 0x020100u);
    EXPECT_EQ(back.tag, 0x1234);
    EXPECT_EQ(back.payloadLength, 2u);

    for (size_t cut = 0; cut < frame.size(); ++cut)
        EXPECT_EQ(ParseLinkFrame(frame.data(), cut, back, used), EFrameParse::Truncated) << cut;
    auto bad = frame;
    bad.back() ^= 0x80;
    EXPECT_EQ(ParseLinkFrame(bad.data(), bad.size(), back, used), EFrameParse::BadChecksum);
    bad = frame;
    bad[8] = 4;  // unknown kind
    bad.back() = Checksum8(bad.data(), bad.size() - 1);
    EXPECT_EQ(ParseLinkFrame(bad.data(), bad.size(), back, used), EFrameParse::Malformed);
    bad = frame;
    bad[3] = 18;  // shorter than header and checksum
    EXPECT_EQ(ParseLinkFrame(bad.data(), bad.size(), back, used), EFrameParse::Malformed);
}

// A link frame whose piece fields cannot be right is malformed even with a
// good checksum, and the reader is told its length to step over it.
TEST(PelorinFrame, LinkFramePieceFieldsChecked)
{
    const uint8_t payload[] = {0x08, 0x01};
    struct Case {
        uint16_t count;
        uint16_t index;
        EFrameParse expected;
    };
    const Case cases[] = {
        {1, 0, EFrameParse::Ok},
        {3, 2, EFrameParse::Ok},
        {0, 0, EFrameParse::Malformed},  // no pieces at all
        {1, 1, EFrameParse::Malformed},  // index not below the count
        {3, 7, EFrameParse::Malformed},
    };
    for (const Case& c : cases) {
        SPelorinLinkFrame f;
        f.kind = kKindNotify;
        f.commandId = 0x010201;
        f.pieceCount = c.count;
        f.pieceIndex = c.index;
        f.payload = payload;
        f.payloadLength = sizeof payload;
        const auto frame = BuildLinkFrame(f);
        SPelorinLinkFrame back;
        size_t used = 0;
        EXPECT_EQ(ParseLinkFrame(frame.data(), frame.size(), back, used), c.expected) << c.count << "/" << c.index;
        EXPECT_EQ(used, frame.size()) << c.count << "/" << c.index;
    }
}

// Pieces join in order; out-of-order, changed counts and oversize messages are refused.
TEST(PelorinFrame, PieceJoinerOrderAndLimits)
{
    CPelorinPieceJoiner j(10);
    const uint8_t a[] = {1, 2, 3}, b[] = {4, 5};
    EXPECT_EQ(j.Add(2, 0, a, 3), CPelorinPieceJoiner::EStep::NeedMore);
    EXPECT_EQ(j.Add(2, 1, b, 2), CPelorinPieceJoiner::EStep::Complete);
    EXPECT_EQ(j.Message(), Bytes({1, 2, 3, 4, 5}));
    EXPECT_TRUE(j.Idle());

    // Index 1 before index 0.
    EXPECT_EQ(j.Add(2, 1, b, 2), CPelorinPieceJoiner::EStep::OutOfOrder);
    // A repeated index.
    EXPECT_EQ(j.Add(3, 0, a, 3), CPelorinPieceJoiner::EStep::NeedMore);
    EXPECT_EQ(j.Add(3, 0, a, 3), CPelorinPieceJoiner::EStep::OutOfOrder);
    EXPECT_TRUE(j.Idle());
    // The count changes in the middle.
    EXPECT_EQ(j.Add(3, 0, a, 3), CPelorinPieceJoiner::EStep::NeedMore);
    EXPECT_EQ(j.Add(4, 1, a, 3), CPelorinPieceJoiner::EStep::OutOfOrder);
    // Count 0 and index beyond the count.
    EXPECT_EQ(j.Add(0, 0, a, 3), CPelorinPieceJoiner::EStep::Malformed);
    EXPECT_EQ(j.Add(2, 2, a, 3), CPelorinPieceJoiner::EStep::Malformed);
    // Beyond the limit of 10 bytes.
    EXPECT_EQ(j.Add(4, 0, a, 3), CPelorinPieceJoiner::EStep::NeedMore);
    EXPECT_EQ(j.Add(4, 1, a, 3), CPelorinPieceJoiner::EStep::NeedMore);
    EXPECT_EQ(j.Add(4, 2, a, 3), CPelorinPieceJoiner::EStep::NeedMore);
    EXPECT_EQ(j.Add(4, 3, a, 3), CPelorinPieceJoiner::EStep::TooLong);
    EXPECT_TRUE(j.Idle());
    // A single empty piece is a complete empty message.
    EXPECT_EQ(j.Add(1, 0, nullptr, 0), CPelorinPieceJoiner::EStep::Complete);
    EXPECT_TRUE(j.Message().empty());
}

// An empty message goes out as the single byte 0; a filled one as its encoding.
TEST(PelorinMessage, SerializeForSendNeverEmpty)
{
    PrcStatuSet::CPrcBlackout off;
    EXPECT_EQ(SerializeForSend(off), Bytes({0}));
    PrcStatuSet::CPrcBlackout on;
    on.set_is_turn_on(true);
    EXPECT_EQ(SerializeForSend(on), Bytes({0x08, 0x01}));
}

// Bytes that do not decode are refused and leave no half-filled message behind.
TEST(PelorinMessage, UndecodableAnswerIsRefused)
{
    ResponseFrame::CSyncResponse r;
    const auto good = Bytes({0x08, 0x02, 0x10, 0x01, 0x20, 0x05});
    EXPECT_EQ(DecodeAnswer(good.data(), good.size(), r, "test"), 0);
    EXPECT_EQ(r.original_op_mainframe(), 2);
    EXPECT_EQ(r.op_result(), 5);

    // Field 1 as varint, then a varint that never ends.
    const auto bad = Bytes({0x08, 0x02, 0x20, 0xFF, 0xFF});
    EXPECT_EQ(DecodeAnswer(bad.data(), bad.size(), r, "test"), hvn::E_MALFORMED);
    EXPECT_EQ(r.original_op_mainframe(), 0);
    // A length-delimited field longer than the data.
    const auto bad2 = Bytes({0x0A, 0x10, 0x01});
    PrcStatuSet::CPrcName name;
    EXPECT_EQ(DecodeAnswer(bad2.data(), bad2.size(), name, "test"), hvn::E_MALFORMED);
    EXPECT_EQ(DecodeAnswer(nullptr, 0, r, "test"), 0);
}
