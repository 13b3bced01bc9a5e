// S-family detection reply parsing into the processor record.
#include "processor/s/ProcessorSInfo.h"
#include "processor/s/RcvLayoutSenderRecord.h"
#include "processor/s/ScDetectBack.h"

#include "support/AssertCapture.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

SScDetectBack ZeroReply()
{
    SScDetectBack r;
    std::memset(&r, 0, sizeof(r));
    r.bytes[0] = 0xAA;
    return r;
}

// A reply image with the fields the tests check set to distinct values.
SScDetectBack SampleReply()
{
    SScDetectBack r = ZeroReply();
    uint8_t* b = r.bytes;
    b[0x02] = 3;
    b[0x03] = 17;
    const uint8_t port0[8] = {0x10, 0x00, 0x40, 0x00, 0x20, 0x00, 0x80, 0x00};
    std::memcpy(b + 4, port0, 8);
    const uint8_t port5[8] = {0x00, 0x02, 0x00, 0x01, 0x80, 0x07, 0x00, 0x05};
    std::memcpy(b + 0x169, port5, 8);
    b[0x24] = 1;
    b[0x8A] = 1;
    b[0x25] = 200;
    b[0x2F] = 0x19;
    b[0x30] = 0x64;
    b[0x3C] = 0x01; b[0x3D] = 0x02; b[0x3E] = 0x03; b[0x3F] = 0x04;
    b[0x44] = 0xFF; b[0x45] = 0xFF;
    b[0x46] = 0x12; b[0x47] = 0x34;
    b[0x40] = 0x0A; b[0x41] = 0x0B;
    b[0x83] = 0x83; b[0x84] = 0x01;
    b[0x85] = 0x85; b[0x86] = 0x02;
    b[0xA8] = 0xA8; b[0xA9] = 0x03;
    b[0x50] = 0x33;
    b[0x51] = 0x12;
    const uint8_t timeA[7] = {0x23, 0x06, 0x15, 0x09, 0x30, 0x45, 0x07};
    std::memcpy(b + 0x52, timeA, 7);
    b[0x73] = 2;
    b[0x74] = 0x11;
    b[0x75] = 0x50; // low clear, bit 4 set, top bits 01
    b[0xA2] = 0x12; b[0xA3] = 0x34; b[0xA4] = 0x56;
    b[0xAA] = 0x10;
    b[0xC4] = 0x02; b[0xC5] = 0x9A;
    for (int i = 0; i < 9; ++i)
        b[0xDC + i] = uint8_t(0xD1 + i);
    b[0xBE] = 0x08;
    b[0xBF] = 0x03;
    b[0x182] = 0x7F;
    return r;
}

} // namespace

// Parsing a reply fills the record's key fields as the processor reports them.
TEST(ProcessorSInfo, ParsesSampleReply)
{
    const SScDetectBack reply = SampleReply();
    SRcvLayoutSenderRecord rec = DefaultRcvLayoutSenderRecord();
    rec.id = 5;
    ASSERT_EQ(CProcessorSInfo::ParseDetectReply(&reply, &rec), 0);
    EXPECT_EQ(rec.id, 5);
    EXPECT_EQ(rec.statusFlags, 0x3u);
    EXPECT_EQ(rec.typeCode, 18);
    EXPECT_EQ(rec.portCount, 6);
    EXPECT_EQ(rec.versionMajor, 3);
    EXPECT_EQ(rec.versionMinor, 17);
    const int32_t port0[4] = {32, 16, 128, 64};
    const int32_t port5[4] = {0x780, 0x200, 0x500, 0x100};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rec.portAreas[0][i], port0[i]) << i;
        EXPECT_EQ(rec.portAreas[5][i], port5[i]) << i;
        EXPECT_EQ(rec.portAreas[1][i], 0) << i; // defaults overwritten
    }
    EXPECT_EQ(rec.brightness, 200);
    EXPECT_EQ(rec.level2, 0);
    EXPECT_EQ(rec.colourTemperature[0], 0x19);
    EXPECT_EQ(rec.colourTemperature[1], 0x64);
    EXPECT_EQ(rec.value3C, 0x01020304);
    EXPECT_EQ(rec.value44, 0);
    EXPECT_EQ(rec.value46, 0x1234);
    EXPECT_EQ(rec.value40, 0x0A0B); // the 16-bit values are big-endian
    EXPECT_EQ(rec.value83, 0x8301);
    EXPECT_EQ(rec.value85, 0x8502);
    EXPECT_EQ(rec.flashSizeB, 0xA803);
    const uint16_t timeA[8] = {2023, 6, 0, 15, 9, 30, 45, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rec.timeA[i], timeA[i]) << i;
    EXPECT_EQ(rec.timeB[0], 2000);
    EXPECT_EQ(rec.colourDepth, 12);
    EXPECT_EQ(rec.depthKind, 2);
    EXPECT_EQ(rec.state75Low, 1);
    EXPECT_EQ(rec.state75Bit4Clear, 0);
    EXPECT_EQ(rec.state75TopNot01, 0);
    EXPECT_EQ(rec.constantOne, 1);
    EXPECT_EQ(rec.flashBase, 0x123456);
    EXPECT_EQ(rec.upgradeStageADone, 1);
    EXPECT_EQ(rec.upgradeStageBDone, 0);
    EXPECT_EQ(rec.buildNumber[0], 0x02);
    EXPECT_EQ(rec.buildNumber[1], 0x9A);
    EXPECT_EQ(rec.bitBE3, 1);
    EXPECT_EQ(rec.bitBF0, 1);
    EXPECT_EQ(rec.byte182Set, 1);
    EXPECT_EQ(rec.colourLevelB, 0.0f);

    // Reply bytes 0xDC-0xE4 land at record bytes 326 and 328-335; 327 stays 0.
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&rec);
    EXPECT_EQ(raw[326], 0xD1);
    EXPECT_EQ(raw[327], 0);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(raw[327 + i], 0xD1 + i) << i;
}

// The type code: byte 0xA1 = 4 wins over bytes 0x50-0x51; without the 0x33
// marker the code is 0; the port count follows the type code.
TEST(ProcessorSInfo, TypeCodeAndPortCount)
{
    struct Case { uint8_t a1, b50, b51; int32_t type, ports; };
    const Case cases[] = {
        {4, 0x33, 0x12, 4, 2}, {0, 0x33, 0x12, 18, 6}, {0, 0x32, 0x12, 0, 2},
        {0, 0x33, 7, 7, 4},    {0, 0x33, 47, 47, 4},   {0, 0x33, 103, 103, 1},
    };
    for (const Case& c : cases) {
        SScDetectBack reply = ZeroReply();
        reply.bytes[0xA1] = c.a1;
        reply.bytes[0x50] = c.b50;
        reply.bytes[0x51] = c.b51;
        SRcvLayoutSenderRecord rec = DefaultRcvLayoutSenderRecord();
        ASSERT_EQ(CProcessorSInfo::ParseDetectReply(&reply, &rec), 0);
        EXPECT_EQ(rec.typeCode, c.type) << int(c.b51);
        EXPECT_EQ(rec.portCount, c.ports) << int(c.b51);
    }
}

// For type code 2 the first 21 bytes of the 0x100 block come from 0x8C-0xA0.
TEST(ProcessorSInfo, TypeTwoBlockReplacement)
{
    SScDetectBack reply = ZeroReply();
    reply.bytes[0x50] = 0x33;
    reply.bytes[0x51] = 2;
    for (int i = 0; i < 21; ++i)
        reply.bytes[0x8C + i] = uint8_t(0x80 + i);
    for (int i = 0; i < 64; ++i)
        reply.bytes[0x100 + i] = uint8_t(i + 1);
    SRcvLayoutSenderRecord rec = DefaultRcvLayoutSenderRecord();
    ASSERT_EQ(CProcessorSInfo::ParseDetectReply(&reply, &rec), 0);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(rec.block100[i], 0x80 + i) << i;
    for (int i = 21; i < 64; ++i)
        EXPECT_EQ(rec.block100[i], i + 1) << i;
}

// The defaults a new record shows before any reply.
TEST(ProcessorSInfo, DefaultRecord)
{
    const SRcvLayoutSenderRecord rec = DefaultRcvLayoutSenderRecord();
    EXPECT_EQ(rec.statusFlags, 1u);
    EXPECT_EQ(rec.typeCode, 3);
    EXPECT_EQ(rec.portCount, 2);
    EXPECT_EQ(rec.portAreas[0][2], 1280);
    EXPECT_EQ(rec.portAreas[1][1], 512);
    EXPECT_EQ(rec.brightness, 255);
    EXPECT_EQ(rec.colourLevelA, 0.0f);
    EXPECT_EQ(rec.colourLevelB, 1.0f);
    EXPECT_EQ(rec.colourLevelC, 1.0f);
    EXPECT_EQ(rec.bitBF0, 0);
}

// A missing reply is reported as a consistency failure and changes nothing.
TEST(ProcessorSInfo, MissingReplyIsReported)
{
    tqtest::AssertCapture capture;
    SRcvLayoutSenderRecord rec = DefaultRcvLayoutSenderRecord();
    EXPECT_EQ(CProcessorSInfo::ParseDetectReply(nullptr, &rec), hvn::E_NULL_ARG);
    EXPECT_EQ(rec.typeCode, 3);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "pScDetectBack");
}
