// V analyser: request frames byte by byte with their reply rules, the
// refusals, and the reply-header stripping.
#include "processor/v/CmdAnalysisProtocolV.h"

#include "core/CmdParam.h"
#include "core/DeviceLink.h"
#include "core/Transaction.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Built {
    bool ok = false;
    Bytes frame;
    bool wait = false;
    int32_t kind = 0;
    std::vector<uint16_t> conditions;
    bool expectedSet = false;
    int32_t expectedCount = 0;
    int32_t expectedSize = 0;
    uint32_t command = 0;
    int32_t protocol = 0;
};

Built Build(uint32_t cmd, const Bytes& payload, std::vector<int32_t> ids = {0}, uint8_t flags = 0,
            int32_t card = 0, uint16_t replyCount = 0, uint8_t sub = 0)
{
    SDeviceLink link;
    link.processorType = kProcessorV;
    CCmdAnalysisProtocolV analysis(link);
    SCmdParam p;
    p.cmd = cmd;
    p.option = sub;
    p.pID = ids.empty() ? nullptr : ids.data();
    p.count = int32_t(ids.size());
    p.param1 = card;
    p.param2 = flags;
    p.param3 = replyCount;
    p.pData = payload.empty() ? nullptr : payload.data();
    p.dataLen = int32_t(payload.size());
    STransaction t;
    Built b;
    b.ok = analysis.BuildRequest(p, &t);
    b.frame.assign(t.GetRequest(), t.GetRequest() + t.GetRequestLength());
    b.wait = t.IsWaitReply();
    b.kind = t.GetReplyHeaderKind();
    b.conditions = t.GetMatchConditionList();
    b.expectedSet = t.GetExpectedReplies(&b.expectedCount, &b.expectedSize);
    b.command = t.GetCommand();
    b.protocol = t.GetProtocolType();
    return b;
}

uint16_t U16(const Bytes& f, size_t at) { return uint16_t(f.at(at) | (f.at(at + 1) << 8)); }

Bytes Payload(size_t n, uint8_t first = 1)
{
    Bytes p(n);
    for (size_t i = 0; i < n; ++i)
        p[i] = uint8_t(first + i);
    return p;
}

} // namespace

// A caller-built query block travels behind a 16-byte header, or a 48-byte one with the target mask.
TEST(CmdAnalysisProtocolV, QueryWithCallerBlock)
{
    const Bytes block = Payload(112);
    const Built plain = Build(0x8099, block, {5});
    ASSERT_TRUE(plain.ok);
    ASSERT_EQ(plain.frame.size(), 128u);
    EXPECT_EQ(U16(plain.frame, 0), 0x0001);
    EXPECT_EQ(U16(plain.frame, 3), 0x0080);
    EXPECT_EQ(U16(plain.frame, 7), 5);
    EXPECT_EQ(U16(plain.frame, 14), 0x0001);
    EXPECT_EQ(Bytes(plain.frame.begin() + 16, plain.frame.end()), block);
    EXPECT_TRUE(plain.wait);
    EXPECT_EQ(plain.kind, 2);
    EXPECT_EQ(plain.protocol, 4);
    EXPECT_EQ(plain.command, 0x8099u);

    const Built masked = Build(0x8099, block, {3, 9}, 0x01);
    ASSERT_TRUE(masked.ok);
    ASSERT_EQ(masked.frame.size(), 160u);
    EXPECT_EQ(U16(masked.frame, 3), 0x00A0);
    EXPECT_EQ(masked.frame[9], 0x01);
    EXPECT_EQ(masked.frame[16], 0x08);
    EXPECT_EQ(masked.frame[17], 0x02);
    for (int i = 18; i < 48; ++i)
        EXPECT_EQ(masked.frame[i], 0) << i;
    EXPECT_EQ(Bytes(masked.frame.begin() + 48, masked.frame.end()), block);

    const Built all = Build(0x8099, block, {0xFFFF}, 0x01);
    ASSERT_TRUE(all.ok);
    EXPECT_EQ(U16(all.frame, 7), 0xFFFF);
    for (int i = 16; i < 48; ++i)
        EXPECT_EQ(all.frame[i], 0xFF) << i;
}

// Fixed queries: a 128-byte frame with the info code at 22 and the parameters from 34, never a mask.
TEST(CmdAnalysisProtocolV, FixedQueriesBuildTheirBlock)
{
    struct Case {
        uint32_t cmd;
        uint8_t info;
    };
    for (const Case c : {Case{0x809A, 0x60}, Case{0x80B7, 0x60}, Case{0x80A2, 0xF0}, Case{0x80C3, 0xA2}}) {
        const Bytes params = Payload(10, 0x40);
        const Built b = Build(c.cmd, params, {7}, 0x01);
        ASSERT_TRUE(b.ok) << std::hex << c.cmd;
        ASSERT_EQ(b.frame.size(), 128u);
        Bytes expected(128, 0);
        expected[0] = 0x01;
        expected[3] = 0x80;
        expected[7] = 7;
        expected[14] = 1;
        expected[22] = c.info;
        std::copy(params.begin(), params.end(), expected.begin() + 34);
        EXPECT_EQ(b.frame, expected) << std::hex << c.cmd;
        EXPECT_EQ(b.kind, 2);
        EXPECT_FALSE(b.wait);
    }
    // 94 parameter bytes fill the block; one more would run past it.
    EXPECT_TRUE(Build(0x809A, Payload(94)).ok);
    tqtest::AssertCapture capture;
    const Built tooLong = Build(0x809A, Payload(95));
    EXPECT_FALSE(tooLong.ok);
    EXPECT_TRUE(tooLong.frame.empty());
    EXPECT_EQ(capture.Count(), 1u);
}

// Other codes: the frame command and reply count field by the command's row.
TEST(CmdAnalysisProtocolV, OwnHeaderCommands)
{
    struct Case {
        uint32_t cmd;
        uint16_t frameCommand;
        uint16_t replyCount;
        bool wait;
        int32_t kind;
    };
    const Case cases[] = {
        {0x809F, 0x809F, 0, false, 2}, // inside the query range, but an ordinary command
        {0x1072, 0x1072, 0, false, 2},
        {0x80C5, 0x004D, 0, false, 0},
        {0x80C4, 0x0001, 1, true, 0},
        {0x805B, 0x0006, 1, true, 2},
        {0x8059, 0x0006, 0, false, 0},
        {0x8002, 0x8002, 1, true, 2},
    };
    const Bytes payload = Payload(6);
    for (const Case& c : cases) {
        const Built b = Build(c.cmd, payload, {2}, 0x02, 0, 0, 0x05);
        ASSERT_TRUE(b.ok) << std::hex << c.cmd;
        ASSERT_EQ(b.frame.size(), 22u) << std::hex << c.cmd;
        EXPECT_EQ(U16(b.frame, 0), c.frameCommand) << std::hex << c.cmd;
        EXPECT_EQ(U16(b.frame, 3), 22);
        EXPECT_EQ(U16(b.frame, 7), 2);
        EXPECT_EQ(U16(b.frame, 14), c.replyCount) << std::hex << c.cmd;
        EXPECT_EQ(b.wait, c.wait) << std::hex << c.cmd;
        EXPECT_EQ(b.kind, c.kind) << std::hex << c.cmd;
        EXPECT_EQ(Bytes(b.frame.begin() + 16, b.frame.end()), payload);
    }
    EXPECT_EQ(Build(0x805B, payload).conditions, std::vector<uint16_t>{MakeMatchCondition(0, 0x07)});

    // A set command to {3, 9} carries the mask; the sub-command and flags pass through.
    const Built list = Build(0x1072, payload, {3, 9}, 0x01, 0, 0, 0x05);
    ASSERT_EQ(list.frame.size(), 48u + 6u);
    EXPECT_EQ(list.frame[2], 0x05);
    EXPECT_EQ(list.frame[16], 0x08);
    EXPECT_EQ(list.frame[17], 0x02);

    // The firmware step expects its replies in 1024-byte units.
    const Built step = Build(0x808C, payload, {0}, 0, 0, 3);
    EXPECT_EQ(U16(step.frame, 0), 0x808C);
    EXPECT_EQ(U16(step.frame, 14), 3);
    EXPECT_TRUE(step.expectedSet);
    EXPECT_EQ(step.expectedCount, 3);
    EXPECT_EQ(step.expectedSize, 1024);
}

// Card frames: 22-byte header, the card index at 16-17, the short or long form by command.
TEST(CmdAnalysisProtocolV, CardFrames)
{
    const Bytes payload = Payload(10);
    const Built write = Build(0x8082, payload, {4}, 0, 255);
    ASSERT_TRUE(write.ok);
    Bytes expected(22, 0);
    expected[0] = 0xCD;
    expected[3] = 32;
    expected[7] = 4;
    expected[16] = expected[17] = 0xFF;
    expected[20] = 10;
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(write.frame, expected);
    EXPECT_FALSE(write.wait);

    const Built list = Build(0xFF09, payload, {2}, 0, 7);
    ASSERT_TRUE(list.ok);
    ASSERT_EQ(list.frame.size(), 36u);
    EXPECT_EQ(U16(list.frame, 3), 36);
    EXPECT_EQ(U16(list.frame, 14), 1);
    EXPECT_EQ(U16(list.frame, 16), 7);
    EXPECT_EQ(U16(list.frame, 20), 14);
    EXPECT_EQ(Bytes(list.frame.begin() + 32, list.frame.end()), Bytes(4, 0));
    EXPECT_EQ(list.conditions, (std::vector<uint16_t>{MakeMatchCondition(0, 0xEE), MakeMatchCondition(21, 0x09)}));
    EXPECT_EQ(list.kind, 3);
    EXPECT_TRUE(list.wait);
    EXPECT_EQ(Build(0xFF0D, payload, {2}).kind, 0);

    const Built read = Build(0x8083, payload, {1}, 0, 0, 3);
    EXPECT_EQ(U16(read.frame, 14), 3);
    EXPECT_EQ(U16(read.frame, 20), 10);
    EXPECT_EQ(read.expectedCount, 3);
    EXPECT_EQ(read.expectedSize, 1024);
}

// Addressing mistakes of the caller are reported; a card frame to several targets or to every
// target (0x8082 takes the all-targets id), a missing target list or an overlong frame builds
// nothing.
TEST(CmdAnalysisProtocolV, AddressingChecks)
{
    const Bytes payload = Payload(4);
    struct SCase {
        uint32_t command;
        std::vector<int32_t> ids;
        const char* expression; // the check reported, nullptr for a frame that is built
    };
    const SCase cases[] = {
        {0x8081, {1, 2}, "param.count == 1"},
        {0x8081, {-1}, "param.pID[0] != 0xFFFFFFFF"},
        {0x8082, {1, 2}, "param.count == 1"},
        {0x8082, {-1}, nullptr},
        {0x8083, {1, 2}, "param.count == 1"},
        {0x8083, {-1}, "param.pID[0] != 0xFFFFFFFF"},
        {0xFF09, {1, 2}, "param.count == 1"},
        {0xFF09, {-1}, "param.pID[0] != 0xFFFFFFFF"},
        {0xFFF4, {3, 4, 5}, "param.count == 1"},
        {0xFFF4, {-1}, "param.pID[0] != 0xFFFFFFFF"},
        {0xFFF4, {3}, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.command << " targets " << c.ids.size());
        tqtest::AssertCapture capture;
        const Built b = Build(c.command, payload, c.ids, 0, 0, 1);
        EXPECT_EQ(b.protocol, 4);
        EXPECT_EQ(b.command, c.command);
        const auto reports = capture.Reports();
        if (!c.expression) {
            EXPECT_TRUE(b.ok);
            EXPECT_FALSE(b.frame.empty());
            EXPECT_TRUE(reports.empty());
            continue;
        }
        EXPECT_FALSE(b.ok);
        EXPECT_TRUE(b.frame.empty());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].expression, c.expression);
        EXPECT_EQ(reports[0].file, "CmdAnalysisProtocolV");
    }
    {
        tqtest::AssertCapture capture;
        EXPECT_FALSE(Build(0x8099, payload, {}).ok);
        EXPECT_FALSE(Build(0x1072, Payload(0xFFFF - 16 + 1)).ok);
        EXPECT_TRUE(Build(0x1072, Payload(0xFFFF - 16)).ok);
        EXPECT_FALSE(Build(0x8082, Payload(0xFFFF - 22 + 1)).ok);
        EXPECT_FALSE(Build(0xFF09, Payload(0xFFFF - 26 + 1)).ok);
    }
}

namespace {

// Runs AnalyzeReply on one reply after BuildRequest of `cmd`; returns the first reply afterwards.
Bytes Analyze(uint32_t cmd, const Bytes& reply)
{
    SDeviceLink link;
    link.processorType = kProcessorV;
    CCmdAnalysisProtocolV analysis(link);
    const int32_t id = 0;
    SCmdParam p;
    p.cmd = cmd;
    p.pID = &id;
    p.count = 1;
    STransaction t;
    EXPECT_TRUE(analysis.BuildRequest(p, &t));
    t.AddReply(reply.empty() ? nullptr : reply.data(), uint16_t(reply.size()));
    EXPECT_TRUE(analysis.AnalyzeReply(&t));
    Bytes out;
    t.GetReply(0, out);
    return out;
}

} // namespace

// The 8-byte reply header goes only when it is recognised; the card header is 9 bytes.
TEST(CmdAnalysisProtocolV, ReplyHeaders)
{
    Bytes agreeing = {0xF1, 0x00, 0x00, 12, 0, 9, 9, 9, 1, 2, 3, 4};
    EXPECT_EQ(Analyze(0x8099, agreeing), (Bytes{1, 2, 3, 4}));
    Bytes otherLength = agreeing;
    otherLength[3] = 13;
    EXPECT_EQ(Analyze(0x8099, otherLength), otherLength);
    Bytes seven = {0x07, 0x00, 0, 0xAA, 0xBB, 0, 0, 0, 5, 6};
    EXPECT_EQ(Analyze(0x8099, seven), (Bytes{5, 6}));
    Bytes unknown = {0xF2, 0x00, 0, 10, 0, 0, 0, 0, 5, 6};
    EXPECT_EQ(Analyze(0x8099, unknown), unknown);
    Bytes card = Payload(12);
    EXPECT_EQ(Analyze(0xFF09, card), Bytes(card.begin() + 9, card.end()));
    // Without a header kind nothing is touched.
    EXPECT_EQ(Analyze(0x80C5, seven), seven);

    // Replies shorter than their header, down to none, stay as they are.
    for (size_t n = 0; n < 9; ++n) {
        Bytes shortV = {0x07, 0x00, 0, uint8_t(n), 0, 0, 0, 0};
        shortV.resize(std::min<size_t>(n, 8));
        if (n < 8) {
            EXPECT_EQ(Analyze(0x8099, shortV), shortV) << n;
        }
        const Bytes shortCard = Payload(n);
        EXPECT_EQ(Analyze(0xFF09, shortCard), shortCard) << n;
    }
    SDeviceLink link;
    CCmdAnalysisProtocolV analysis(link);
    EXPECT_FALSE(analysis.AnalyzeReply(nullptr));
}
