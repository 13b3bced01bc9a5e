// Tests of the analyser base helpers (target masks, bit fields, checksum, model text).
#include <gtest/gtest.h>

#include <cstring>

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/ResultCodes.h"
#include "link/CmdAnalysis.h"
#include "core/DeviceLink.h"
#include "support/AssertCapture.h"

namespace {

bool Bit(const uint8_t* mask, int n) { return (mask[n / 8] >> (n % 8)) & 1; }

// Target masks: listed numbers below 256 set their bit; the count is 1 + the largest.
TEST(CmdAnalysis, BuildTargetMask)
{
    uint8_t mask[32] = {};
    uint16_t outCount = 0;
    const int32_t list[] = {3, 300, 9};
    EXPECT_EQ(0, CCmdAnalysis::BuildTargetMask(list, 3, mask, &outCount));
    EXPECT_EQ(301, outCount);
    for (int n = 0; n < 256; ++n)
        EXPECT_EQ(n == 3 || n == 9, Bit(mask, n)) << n;

    for (int32_t all : {-1, 0xFFFF}) {
        uint8_t m[32] = {};
        uint16_t c = 0;
        EXPECT_EQ(0, CCmdAnalysis::BuildTargetMask(&all, 1, m, &c));
        EXPECT_EQ(255, c);
        for (uint8_t b : m)
            EXPECT_EQ(0xFF, b);
    }

    uint8_t untouched[32] = {};
    uint16_t c = 42;
    EXPECT_EQ(hvn::E_BAD_ARG, CCmdAnalysis::BuildTargetMask(list, 0, untouched, &c));
    EXPECT_EQ(hvn::E_BAD_ARG, CCmdAnalysis::BuildTargetMask(nullptr, 3, untouched, &c));
    EXPECT_EQ(42, c);
    for (uint8_t b : untouched)
        EXPECT_EQ(0, b);

    // A negative number (other than a leading -1) sets nothing and writes nowhere outside the mask.
    uint8_t guarded[34] = {};
    const int32_t odd[] = {1, -8, 255};
    EXPECT_EQ(0, CCmdAnalysis::BuildTargetMask(odd, 3, guarded + 1, nullptr));
    EXPECT_EQ(0, guarded[0]);
    EXPECT_EQ(0, guarded[33]);
    EXPECT_TRUE(Bit(guarded + 1, 1));
    EXPECT_TRUE(Bit(guarded + 1, 255));
}

// Bit fields replace exactly the chosen bits; a bad field is reported and leaves the byte.
TEST(CmdAnalysis, WriteBitsInByte)
{
    struct Case {
        uint8_t before;
        int start, count;
        uint32_t value;
        uint8_t after;
    } cases[] = {
        {0xFF, 2, 3, 0, 0xE3}, {0x00, 0, 8, 0x1A5, 0xA5}, {0x00, 7, 1, 1, 0x80}, {0xF0, 0, 4, 0xF, 0xFF},
    };
    tqtest::AssertCapture capture;
    for (const Case& c : cases) {
        uint8_t b = c.before;
        CCmdAnalysis::WriteBitsInByte(&b, c.start, c.count, c.value);
        EXPECT_EQ(c.after, b);
    }
    EXPECT_EQ(0u, capture.Count());

    for (auto bad : {std::pair<int, int>{2, 0}, {8, 1}, {-1, 2}, {5, 4}}) {
        uint8_t b = 0x5A;
        CCmdAnalysis::WriteBitsInByte(&b, bad.first, bad.second, 0xFF);
        EXPECT_EQ(0x5A, b);
    }
    const auto reports = capture.Reports();
    ASSERT_EQ(4u, reports.size());
    EXPECT_EQ("CmdAnalysis", reports[0].file);
    EXPECT_EQ("((startBitPos >= 0) && (startBitPos < 8)) && ((bitCount + startBitPos <= 8) && ( bitCount > 0))",
              reports[0].expression);
}

// The checksum is the 8-bit wrapping byte sum.
TEST(CmdAnalysis, ByteSum)
{
    const uint8_t bytes[] = {0xFF, 0x02, 0x10};
    EXPECT_EQ(0x11, CCmdAnalysis::ByteSum(bytes, 3));
    EXPECT_EQ(0, CCmdAnalysis::ByteSum(bytes, 0));
}

class TestAnalysis : public CCmdAnalysis {
public:
    using CCmdAnalysis::CCmdAnalysis;
    bool BuildRequest(const SCmdParam&, STransaction*) override { return false; }
    bool AnalyzeReply(STransaction*) override { return false; }
};

// The analyser keeps the link's sub-type, type code and the model name of its detect data.
TEST(CmdAnalysis, KeepsLinkFields)
{
    uint8_t detect[kDetectDataSize] = {};
    std::memcpy(detect + CCmdAnalysis::kModelNameOffset, "MODEL-16-CHARS-X", 16); // no terminator
    SDeviceLink link;
    link.subType = 2;
    link.typeCode = 12;
    link.pDetectData = detect;
    TestAnalysis a(link);
    EXPECT_EQ(2, a.GetSubType());
    EXPECT_EQ(12, a.GetTypeCode());
    EXPECT_EQ("MODEL-16-CHARS-X", a.GetModel());

    link.pDetectData = nullptr;
    TestAnalysis b(link);
    EXPECT_EQ("", b.GetModel());
}

} // namespace
