// Z-family frames: header, target mask, payload and trailer of every frame
// kind, byte-exact, with the reply rules each kind gives the chain.
#include "processor/z/CmdAnalysisProtocolZ.h"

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
    int32_t headerKind = 0;
    int32_t matchMode = 0;
    std::vector<uint16_t> matches;
    int32_t expectedCount = -1;
    int32_t expectedSize = -1;
};

SBuilt Build(uint32_t cmd, std::vector<int32_t> ids, const Bytes& payload = {}, uint8_t flags = 0,
             int32_t card = 0, uint16_t expected = 0, uint8_t option = 0, int32_t subType = 0)
{
    CCmdAnalysisProtocolZ a(subType, 0);
    SCmdParam p;
    p.cmd = cmd;
    p.option = option;
    p.pID = ids.empty() ? nullptr : ids.data();
    p.count = int32_t(ids.size());
    p.param1 = card;
    p.param2 = flags;
    p.param3 = expected;
    p.pData = payload.empty() ? nullptr : payload.data();
    p.dataLen = int32_t(payload.size());
    STransaction t;
    SBuilt b;
    b.ok = a.BuildRequest(p, &t);
    b.request.assign(t.GetRequest(), t.GetRequest() + t.GetRequestLength());
    b.wait = t.IsWaitReply();
    b.headerKind = t.GetReplyHeaderKind();
    b.matchMode = t.GetMatchMode();
    b.matches = t.GetMatchConditionList();
    t.GetExpectedReplies(&b.expectedCount, &b.expectedSize);
    EXPECT_EQ(t.GetProtocolType(), 2);
    return b;
}

Bytes Header(std::initializer_list<uint8_t> first, size_t size = 16)
{
    Bytes b(first);
    b.resize(size, 0);
    return b;
}

} // namespace

// Plain command frames: one value to one target, then with the target mask.
TEST(CmdAnalysisProtocolZ, CommandFrameGolden)
{
    SBuilt b = Build(0x8006, {3}, {0x7F});
    ASSERT_TRUE(b.ok);
    Bytes expected = Header({0x12, 0x00, 0x11, 0x00, 0x00, 0x00, 0x03, 0x00});
    expected.push_back(0x7F);
    EXPECT_EQ(b.request, expected);
    EXPECT_FALSE(b.wait);
    EXPECT_TRUE(b.matches.empty());

    b = Build(0x8006, {3, 9}, {0x7F}, 1, 0, 0, 0x05);
    ASSERT_EQ(b.request.size(), 49u);
    EXPECT_EQ(b.request[1], 0x05);
    EXPECT_EQ(b.request[2], 0x31);
    EXPECT_EQ(b.request[3], 0x00);
    EXPECT_EQ(b.request[9], 0x01);
    EXPECT_EQ(b.request[16], 0x08);
    EXPECT_EQ(b.request[17], 0x02);
    EXPECT_EQ(b.request[48], 0x7F);

    b = Build(0x8006, {-1}, {0x7F}, 1);
    for (int i = 16; i < 48; ++i)
        EXPECT_EQ(b.request[size_t(i)], 0xFF) << i;
    EXPECT_EQ(b.request[6], 0xFF);
    EXPECT_EQ(b.request[7], 0xFF);
}

// Every code of the command table maps to its Z byte; codes outside every table build nothing.
TEST(CmdAnalysisProtocolZ, CommandByteTable)
{
    const std::vector<std::pair<uint32_t, uint8_t>> table = {
        {0x8004, 0x6E}, {0x8005, 0x29}, {0x8006, 0x12}, {0x8007, 0x11}, {0x8008, 0x2C}, {0x8009, 0x2D},
        {0x800A, 0x21}, {0x800D, 0x72}, {0x8011, 0x22}, {0x8012, 0x9C}, {0x8013, 0x24}, {0x8014, 0x25},
        {0x8015, 0x26}, {0x8016, 0x27}, {0x8017, 0x33}, {0x8018, 0xB1}, {0x8019, 0x34}, {0x801A, 0x36},
        {0x801B, 0x37}, {0x801C, 0x35}, {0x801D, 0x3F}, {0x801E, 0x68}, {0x801F, 0x92}, {0x8020, 0x91},
        {0x8021, 0x66}, {0x8022, 0x67}, {0x8023, 0x69}, {0x8024, 0x6A}, {0x8025, 0x60}, {0x8026, 0x61},
        {0x8027, 0x6F}, {0x8028, 0x32}, {0x8029, 0x90}, {0x802A, 0x1C}, {0x802B, 0x93}, {0x802C, 0x94},
        {0x802D, 0x1D}, {0x802E, 0x1F}, {0x802F, 0x20}, {0x8030, 0x1E}, {0x8031, 0x23}, {0x8032, 0x95},
        {0x8033, 0x10}, {0x8034, 0x64}, {0x8035, 0x1A}, {0x8036, 0x2F}, {0x8037, 0x16}, {0x8038, 0x59},
        {0x8039, 0x58}, {0x803A, 0x5B}, {0x803C, 0x5E}, {0x803D, 0x5F}, {0x803E, 0x19}, {0x803F, 0x48},
        {0x8040, 0x28}, {0x8041, 0x8D}, {0x8042, 0x14}, {0x8043, 0x38}, {0x8044, 0x3D}, {0x8045, 0x3E},
        {0x8046, 0x40}, {0x8047, 0x15}, {0x8048, 0x13}, {0x8049, 0x62}, {0x804B, 0x80}, {0x804C, 0x81},
        {0x804D, 0x18}, {0x804E, 0x65}, {0x804F, 0x50}, {0x8050, 0x70}, {0x8051, 0x76}, {0x8054, 0x2A},
        {0x8055, 0x2B}, {0x8056, 0xBB}, {0x8057, 0xBA}, {0x8058, 0x87}, {0x805D, 0x73}, {0x805E, 0x74},
        {0x805F, 0x75}, {0x8060, 0x2E}, {0x8061, 0x17}, {0x8062, 0x84}, {0x8064, 0x8B}, {0x806D, 0x97},
        {0x806E, 0x98}, {0x806F, 0x9A}, {0x8070, 0x9B}, {0x8071, 0x96}, {0x8072, 0x79}, {0x8073, 0xC0},
        {0x8074, 0xC1}, {0x8075, 0xC2}, {0x8076, 0xC3}, {0x8077, 0xC4}, {0x8078, 0xC5}, {0x8079, 0xC6},
        {0x807A, 0xC7}, {0x807B, 0x8E}, {0x807C, 0xA2}, {0x807D, 0xA5}, {0x807E, 0xA6}, {0x807F, 0xA8},
        {0x8080, 0xDB}, {0x8089, 0xDD}, {0x808A, 0xAE},
    };
    ASSERT_EQ(table.size(), 105u);
    for (const auto& e : table) {
        const SBuilt b = Build(e.first, {0});
        ASSERT_TRUE(b.ok) << std::hex << e.first;
        EXPECT_EQ(b.request[0], e.second) << std::hex << e.first;
    }
    for (uint32_t cmd : {0x8001u, 0x8002u, 0x800Bu, 0x800Eu, 0x8010u, 0x803Bu, 0x804Au, 0x8065u, 0x806Cu,
                         0x8084u, 0x8086u, 0x808Bu, 0x8091u, 0x8097u}) {
        const SBuilt b = Build(cmd, {0}, {1});
        EXPECT_FALSE(b.ok) << std::hex << cmd;
        EXPECT_TRUE(b.request.empty());
    }
}

// Query frames: the 62-byte information query and the detection frame.
TEST(CmdAnalysisProtocolZ, QueryFrames)
{
    SBuilt b = Build(0x8003, {2}, {1, 2, 3, 4}, 0, 0, 0, 0x09);
    ASSERT_TRUE(b.ok);
    ASSERT_EQ(b.request.size(), 62u);
    Bytes head = Header({0x01, 0x00, 0x3E, 0x00, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00});
    EXPECT_EQ(Bytes(b.request.begin(), b.request.begin() + 16), head);
    EXPECT_EQ(Bytes(b.request.begin() + 16, b.request.begin() + 20), (Bytes{1, 2, 3, 4}));
    EXPECT_TRUE(b.wait);
    EXPECT_EQ(b.headerKind, 1);
    EXPECT_EQ(b.matches, std::vector<uint16_t>{MakeMatchCondition(0, 0xF1)});
    EXPECT_FALSE(Build(0x8003, {2}, Bytes(47, 0)).ok);
    EXPECT_TRUE(Build(0x8003, {2}, Bytes(46, 0)).ok);

    b = Build(0x8000, {1}, Bytes(46, 0), 2, 0, 0, 0, 1);
    ASSERT_EQ(b.request.size(), 62u);
    EXPECT_EQ(b.request[0], 0x01);
    EXPECT_EQ(b.request[9], 0x02);
    EXPECT_EQ(b.request[14], 1);
    EXPECT_EQ(b.matchMode, 1);

    b = Build(0x8063, {1}, {9});
    EXPECT_EQ(b.request[0], 0x85);
    EXPECT_EQ(b.headerKind, 0);
    EXPECT_EQ(b.matches, std::vector<uint16_t>{MakeMatchCondition(0, 0x86)});
}

// Card frames relayed to receiving cards, with their reply rules.
TEST(CmdAnalysisProtocolZ, CardFrames)
{
    Bytes payload(10);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = uint8_t(0xA0 + i);
    SBuilt b = Build(0x8081, {2}, payload, 0, 5);
    ASSERT_TRUE(b.ok);
    ASSERT_EQ(b.request.size(), 30u);
    EXPECT_EQ(Bytes(b.request.begin(), b.request.begin() + 16),
              Header({0xCD, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x02, 0x00, 0x05}));
    EXPECT_EQ(Bytes(b.request.begin() + 16, b.request.begin() + 26), payload);
    EXPECT_EQ(Bytes(b.request.begin() + 26, b.request.end()), Bytes(4, 0));
    EXPECT_TRUE(b.wait);
    EXPECT_EQ(b.matches, std::vector<uint16_t>{MakeMatchCondition(0, 0xEE)});

    b = Build(0xFF59, {1});
    EXPECT_EQ(b.headerKind, 1);
    EXPECT_EQ(b.matches, (std::vector<uint16_t>{MakeMatchCondition(0, 0xEE), MakeMatchCondition(16, 0x59)}));
    EXPECT_EQ(b.request[14], 1);
    EXPECT_EQ(Build(0xFF0D, {1}).headerKind, 0);
    EXPECT_EQ(Build(0xFFD4, {1}).headerKind, 1);

    b = Build(0x8083, {1}, {}, 0, 0, 3);
    EXPECT_EQ(b.request[14], 3);
    EXPECT_EQ(b.expectedCount, 3);
    EXPECT_EQ(b.expectedSize, 1024);

    b = Build(0x8082, {1}, {1});
    EXPECT_FALSE(b.wait);
    EXPECT_TRUE(b.matches.empty());

    // Card frames never carry a mask, whatever the flags say.
    b = Build(0x8081, {2}, {7}, 1);
    EXPECT_EQ(b.request.size(), 21u);
}

// Transfer frames, and the checked data block with its CRC-32 trailer.
TEST(CmdAnalysisProtocolZ, TransferFrames)
{
    Bytes payload = {0x01, 0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE};
    SBuilt b = Build(0x8098, {3}, payload, 2);
    ASSERT_TRUE(b.ok);
    Bytes expected = Header({0x06, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x02});
    expected.insert(expected.end(), {0x01, 0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0x8F, 0x03, 0x58, 0xD1});
    EXPECT_EQ(b.request, expected);
    EXPECT_FALSE(b.wait);
    EXPECT_FALSE(Build(0x8098, {3}, {1, 2, 3}).ok);

    struct Case { uint32_t cmd; uint8_t type; bool wait; int32_t kind; size_t matches; };
    const Case cases[] = {
        {0x8059, 0x06, false, 0, 1}, {0x805B, 0x06, true, 1, 1}, {0x8087, 0xDE, false, 0, 0},
        {0x8088, 0xDF, false, 0, 0}, {0x808E, 0x9F, false, 0, 0},
    };
    for (const Case& c : cases) {
        b = Build(c.cmd, {1}, {5, 6}, 0, 9);
        ASSERT_TRUE(b.ok) << std::hex << c.cmd;
        EXPECT_EQ(b.request.size(), 18u);
        EXPECT_EQ(b.request[0], c.type);
        EXPECT_EQ(b.request[8], 9);
        EXPECT_EQ(b.wait, c.wait) << std::hex << c.cmd;
        EXPECT_EQ(b.headerKind, c.kind) << std::hex << c.cmd;
        EXPECT_EQ(b.matches.size(), c.matches) << std::hex << c.cmd;
    }
    b = Build(0x808C, {1}, {1}, 0, 0, 4);
    EXPECT_EQ(b.request[14], 4);
    EXPECT_EQ(b.expectedCount, 4);

    // A frame beyond the 2048-byte buffer is not built.
    EXPECT_FALSE(Build(0x808E, {1}, Bytes(2048 - 16 + 1, 0)).ok);
    EXPECT_TRUE(Build(0x808E, {1}, Bytes(2048 - 16, 0)).ok);
}

// Broken preconditions are reported with their expressions; the frame is built all the same.
TEST(CmdAnalysisProtocolZ, PreconditionsReported)
{
    tqtest::AssertCapture capture;
    SBuilt b = Build(0x8081, {-1}, {1});
    EXPECT_TRUE(b.ok);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "param.pID[0] != 0xFFFFFFFF");
    EXPECT_EQ(capture.Reports()[0].file, "CmdAnalysisProtocolZ");
    Build(0x8087, {1, 2});
    ASSERT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Reports()[1].expression, "param.count == 1");
    Build(0x8000, {1, 2});
    Build(0x8006, {-1});
    EXPECT_EQ(capture.Count(), 2u);
}

// Kind-1 replies lose their first four bytes.
TEST(CmdAnalysisProtocolZ, AnalyzeReply)
{
    CCmdAnalysisProtocolZ a(0, 0);
    EXPECT_FALSE(a.AnalyzeReply(nullptr));
    const uint8_t reply[6] = {0xF1, 0, 6, 0, 0x11, 0x22};
    STransaction t;
    t.AddReply(reply, 6);
    t.SetReplyHeaderKind(1);
    ASSERT_TRUE(a.AnalyzeReply(&t));
    std::vector<uint8_t> out;
    ASSERT_TRUE(t.GetReply(0, out));
    EXPECT_EQ(out, (Bytes{0x11, 0x22}));
}
