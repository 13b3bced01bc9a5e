// S-family frames: what the analyser puts on the wire for each command kind
// and the reply rules it gives the chain.
#include "processor/s/CmdAnalysisProtocolS.h"

#include "core/CmdParam.h"
#include "core/Transaction.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct SBuilt {
    bool ok = false;
    Bytes request;
    bool wait = false;
    std::vector<uint16_t> matches;
    int32_t headerKind = 0;
    bool multi = false;
    int32_t multiSize = 0;
    int32_t expectedCount = -1;
    int32_t expectedSize = -1;
};

SBuilt Build(CCmdAnalysis& a, uint32_t cmd, std::vector<int32_t> ids, const Bytes& payload = {}, int32_t card = 0,
             uint16_t expected = 0)
{
    SCmdParam p;
    p.cmd = cmd;
    p.pID = ids.empty() ? nullptr : ids.data();
    p.count = static_cast<int32_t>(ids.size());
    p.param1 = card;
    p.param3 = expected;
    p.pData = payload.empty() ? nullptr : payload.data();
    p.dataLen = static_cast<int32_t>(payload.size());
    STransaction t;
    SBuilt b;
    b.ok = a.BuildRequest(p, &t);
    b.request.assign(t.GetRequest(), t.GetRequest() + t.GetRequestLength());
    b.wait = t.IsWaitReply();
    b.matches = t.GetMatchConditionList();
    b.headerKind = t.GetReplyHeaderKind();
    b.multi = t.IsMultiReply();
    b.multiSize = t.GetMultiReplySize();
    t.GetExpectedReplies(&b.expectedCount, &b.expectedSize);
    EXPECT_EQ(t.GetProtocolType(), 1);
    EXPECT_EQ(t.GetCommand(), cmd);
    return b;
}

} // namespace

// The 0x98 list frame: header, target mask, payload and trailing sum, byte-exact.
TEST(CmdAnalysisProtocolS, ListFrameGolden)
{
    CCmdAnalysisProtocolS a(0, "", 0);
    SBuilt b = Build(a, 0x800A, {2}, {0x64});
    ASSERT_TRUE(b.ok);
    Bytes expected = {0x98, 0x02, 0x00, 0x2B, 0x80, 0x00, 0x00, 0x00, 0x03, 0x04};
    expected.resize(41, 0);
    expected.push_back(0x64);
    expected.push_back(0xB0);
    EXPECT_EQ(b.request, expected);
    EXPECT_FALSE(b.wait);

    // To all processors: every mask bit, byte 1 and byte 8 0xFF.
    b = Build(a, 0x800A, {-1}, {0x64});
    ASSERT_EQ(b.request.size(), 43u);
    EXPECT_EQ(b.request[1], 0xFF);
    EXPECT_EQ(b.request[8], 0xFF);
    for (int i = 9; i < 41; ++i)
        EXPECT_EQ(b.request[size_t(i)], 0xFF) << i;

    // Every list code gets its sub-code at byte 4.
    const std::vector<std::pair<uint32_t, uint8_t>> codes = {
        {0x800A, 0x80}, {0x8010, 0x82}, {0x8011, 0x81}, {0x8023, 0x1C}, {0x8033, 0xFA},
        {0x8037, 0x13}, {0x803E, 0x14}, {0x8047, 0x18}, {0x8048, 0x0A}, {0x8049, 0x22},
        {0x804E, 0x1B}, {0x804F, 0x21}, {0x8050, 0x83}, {0x8054, 0x15}, {0x8060, 0xFC},
        {0x8065, 0x09}, {0x8066, 0x1A}, {0x8068, 0x16}, {0x8069, 0x20}, {0x806C, 0x0F},
    };
    for (const auto& c : codes) {
        b = Build(a, c.first, {0});
        ASSERT_TRUE(b.ok) << std::hex << c.first;
        ASSERT_EQ(b.request.size(), 42u);
        EXPECT_EQ(b.request[4], c.second) << std::hex << c.first;
    }
}

// Card frames: the short 0xCC header for 0x8081, the long 0xCD header for the card codes.
TEST(CmdAnalysisProtocolS, CardFramesGolden)
{
    CCmdAnalysisProtocolS a(0, "", 0);
    SBuilt b = Build(a, 0x8081, {1}, {0xA1, 0xA2}, 0x13);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.request, (Bytes{0xCC, 0x13, 0x00, 0x0A, 0xA1, 0xA2, 0, 0, 0, 0}));
    EXPECT_TRUE(b.wait);
    EXPECT_TRUE(b.multi);
    EXPECT_EQ(b.multiSize, 6);
    EXPECT_EQ(b.matches, (std::vector<uint16_t>{MakeMatchCondition(0, 0xEE)}));

    b = Build(a, 0xFF0D, {3}, {}, 5);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.request, (Bytes{0xCD, 0x03, 0x05, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(b.wait);
    EXPECT_EQ(b.headerKind, 0);
    EXPECT_EQ(b.matches, (std::vector<uint16_t>{MakeMatchCondition(0, 0xEE), MakeMatchCondition(16, 0x0D)}));

    // Only these three card codes strip a 4-byte reply header.
    for (uint32_t cmd : {0xFF08u, 0xFF09u, 0xFF59u, 0xFF14u, 0xFFF8u}) {
        b = Build(a, cmd, {0});
        EXPECT_EQ(b.headerKind, (cmd == 0xFF08 || cmd == 0xFF09 || cmd == 0xFF59) ? 1 : 0) << std::hex << cmd;
    }

    b = Build(a, 0x8083, {2}, {0x01}, 7, 3);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.request, (Bytes{0xCD, 0x02, 0x07, 0x00, 0x0A, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(b.expectedCount, 3);
    EXPECT_EQ(b.expectedSize, 1024);
}

// Detection, raw codes, waits and the codes the family does not know.
TEST(CmdAnalysisProtocolS, RawCodesAndReplyRules)
{
    CCmdAnalysisProtocolS a(0, "", 0);
    SBuilt b = Build(a, 0x8000, {3});
    ASSERT_TRUE(b.ok);
    ASSERT_EQ(b.request.size(), 262u);
    EXPECT_EQ(b.request[0], 0xAA);
    EXPECT_EQ(b.request[1], 0x44);
    EXPECT_EQ(b.request[2], 0x30);
    EXPECT_TRUE(b.wait);
    EXPECT_EQ(b.matches, (std::vector<uint16_t>{MakeMatchCondition(0, 0xAA)}));
    EXPECT_FALSE(Build(a, 0x8000, {1, 2}).ok);

    // 0x8005 waits for a single processor, not for all.
    b = Build(a, 0x8005, {0}, {1, 2, 3});
    EXPECT_TRUE(b.ok);
    EXPECT_EQ(b.request, (Bytes{1, 2, 3}));
    EXPECT_TRUE(b.wait);
    EXPECT_FALSE(Build(a, 0x8005, {-1}, {1}).wait);

    b = Build(a, 0x8093, {1}, {9});
    EXPECT_TRUE(b.wait);
    EXPECT_EQ(b.matches.size(), 1u);
    b = Build(a, 0x8093, {-1}, {9});
    EXPECT_FALSE(b.wait);
    EXPECT_TRUE(b.matches.empty());

    b = Build(a, 0x808C, {0}, {}, 0, 4);
    EXPECT_TRUE(b.wait);
    EXPECT_TRUE(b.multi);
    EXPECT_EQ(b.expectedCount, 4);

    for (uint32_t cmd : {0x8006u, 0x8007u, 0x8024u, 0x8097u, 0x808Du}) {
        b = Build(a, cmd, {0}, {5});
        EXPECT_TRUE(b.ok) << std::hex << cmd;
        EXPECT_FALSE(b.wait) << std::hex << cmd;
        EXPECT_EQ(b.request, Bytes{5});
    }

    b = Build(a, 0x8099, {0}, {5});
    EXPECT_FALSE(b.ok);
    EXPECT_TRUE(b.request.empty());
    EXPECT_FALSE(Build(a, 0x8081, {1, 2}).ok);
}

// A broadcast where one processor is needed is reported, and the frame is built anyway.
TEST(CmdAnalysisProtocolS, BroadcastToSingleTargetCommandIsReported)
{
    CCmdAnalysisProtocolS a(0, "", 0);
    tqtest::AssertCapture capture;
    SBuilt b = Build(a, 0xFF0D, {-1}, {}, 5);
    EXPECT_TRUE(b.ok);
    EXPECT_EQ(b.request[1], 0xFF);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "param.pID[0] != 0xFFFFFFFF");
    EXPECT_EQ(capture.Reports()[0].file, "CmdAnalysisProtocolS");

    Build(a, 0x8083, {1, 2});
    ASSERT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Reports()[1].expression, "param.count == 1");

    Build(a, 0x8096, {-1});
    EXPECT_EQ(capture.Reports().back().expression, "param.pID[0] != 0xffffffff");
}

// Payloads that cannot be framed build nothing.
TEST(CmdAnalysisProtocolS, UnframablePayloadsAreRefused)
{
    CCmdAnalysisProtocolS a(0, "", 0);
    SCmdParam p;
    int32_t id = 0;
    p.pID = &id;
    p.count = 1;
    STransaction t;
    p.cmd = 0x800A;
    p.dataLen = 4; // null payload with a length
    EXPECT_FALSE(a.BuildRequest(p, &t));
    std::vector<uint8_t> big(0xFFFF - 41, 0);
    p.pData = big.data();
    p.dataLen = static_cast<int32_t>(big.size()); // 16-bit total length would overflow
    EXPECT_FALSE(a.BuildRequest(p, &t));
    EXPECT_EQ(t.GetRequestLength(), 0u);
    p.dataLen -= 1;
    EXPECT_TRUE(a.BuildRequest(p, &t));
    EXPECT_EQ(t.GetRequestLength(), 0xFFFFu);
    p.cmd = 0xFF0D;
    p.dataLen = 0xFFFF - 8;
    EXPECT_FALSE(a.BuildRequest(p, &t));
}

// The media-player twin sends list commands raw and picks its card header by model.
TEST(CmdAnalysisProtocolS, PlayerTwin)
{
    CCmdAnalysisProtocolSCastPod player("m10", 0);
    SBuilt b = Build(player, 0x800A, {2}, {0x64});
    EXPECT_TRUE(b.ok);
    EXPECT_EQ(b.request, Bytes{0x64});
    EXPECT_FALSE(b.wait);
    b = Build(player, 0x8033, {0});
    EXPECT_TRUE(b.multi);
    EXPECT_EQ(b.multiSize, 1024);

    b = Build(player, 0x8082, {1}, {0xAB}, 2);
    EXPECT_EQ(b.request, (Bytes{0xCC, 0x12, 0x00, 0x09, 0xAB, 0, 0, 0, 0}));
    EXPECT_TRUE(b.multi);
    EXPECT_EQ(b.multiSize, 6);
    EXPECT_FALSE(b.wait);

    CCmdAnalysisProtocolSCastPod longHeader("p6", 0);
    b = Build(longHeader, 0x8082, {1}, {0xAB}, 2);
    EXPECT_EQ(b.request, (Bytes{0xCD, 0x01, 0x02, 0x00, 0x0A, 0xAB, 0, 0, 0, 0}));
    EXPECT_FALSE(b.multi);

    tqtest::AssertCapture capture;
    Build(player, 0xFF0D, {-1});
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].file, "CmdAnalysisProtocolSCastPod");
}

// Replies of header kind 1 lose their first four bytes; others pass unchanged.
TEST(CmdAnalysisProtocolS, AnalyzeReplyStripsKindOneHeader)
{
    CCmdAnalysisProtocolS a(0, "", 0);
    EXPECT_FALSE(a.AnalyzeReply(nullptr));
    const uint8_t reply[6] = {1, 2, 3, 4, 5, 6};
    STransaction t;
    t.AddReply(reply, 6);
    ASSERT_TRUE(a.AnalyzeReply(&t));
    EXPECT_EQ(t.GetReplyTotalLength(), 6);
    t.SetReplyHeaderKind(1);
    ASSERT_TRUE(a.AnalyzeReply(&t));
    std::vector<uint8_t> out;
    ASSERT_TRUE(t.GetReply(0, out));
    EXPECT_EQ(out, (Bytes{5, 6}));
}
