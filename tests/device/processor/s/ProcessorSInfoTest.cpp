// S-family detection reply parsing into the processor record.
#include "processor/s/ProcessorSInfo.h"
#include "TQHVNDevice/RcvLayoutSenderRecord.h"
#include "processor/s/ScDetectBack.h"
#include "processor/base/SendingUnit.h"
#include "core/DeviceLink.h"
#include "processor/base/ModelNames.h"

#include "support/AssertCapture.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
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

namespace {

SDeviceLink SLink(int32_t typeCode = 7)
{
    SDeviceLink link;
    link.deviceClass = 17;
    link.processorType = 1;
    link.typeCode = typeCode;
    return link;
}

SRcvLayoutSenderRecord* NewRecord(int32_t id)
{
    auto* r = new SRcvLayoutSenderRecord(DefaultRcvLayoutSenderRecord());
    r->id = id;
    return r;
}

std::string TypeText(CProcessorSInfo& info, int32_t id, int32_t size = 64)
{
    std::vector<char> buf(size_t(size), 'x');
    int32_t length = size;
    info.GetTypeNameAndVersion(id, buf.data(), &length);
    return std::string(buf.data());
}

} // namespace

// Records stay sorted by id; a second record of one id replaces the first in place.
TEST(ProcessorSInfoQueries, RecordListOrderAndLookups)
{
    CProcessorSInfo info(SLink(), nullptr);
    for (int32_t id : {5, 2, 9})
        info.AddRecord(NewRecord(id));
    ASSERT_EQ(info.GetDeviceCount(), 3);
    EXPECT_EQ(info.GetIdByIndex(0), 2);
    EXPECT_EQ(info.GetIdByIndex(1), 5);
    EXPECT_EQ(info.GetIdByIndex(2), 9);
    EXPECT_EQ(info.GetIdByIndex(3), 0);
    EXPECT_EQ(info.GetIdByIndex(-1), 0);
    EXPECT_EQ(info.GetIndexById(9), 2);
    EXPECT_EQ(info.GetIndexById(4), 0);

    SRcvLayoutSenderRecord* replacement = NewRecord(5);
    replacement->portCount = 6;
    info.AddRecord(replacement);
    EXPECT_EQ(info.GetDeviceCount(), 3);
    EXPECT_EQ(info.GetInfo(1), replacement);
    EXPECT_EQ(info.GetPortCount(1, 0), 6);
    EXPECT_EQ(info.GetPortCountById(5), 6);
    EXPECT_EQ(info.GetPortCountById(4), 0);
    EXPECT_TRUE(info.IsValidIndex(2));
    EXPECT_FALSE(info.IsValidIndex(3));
    EXPECT_EQ(info.GetInfo(3), nullptr);

    info.RemoveRecord(2);
    EXPECT_EQ(info.GetIdByIndex(0), 5);
    EXPECT_FALSE(info.IsDeviceExist(2));
    // The base view reaches the S view and its clear-all.
    IProcessorInfo& base = info;
    EXPECT_EQ(base.GetProcessorSInfo(), static_cast<IProcessorSInfo*>(&info));
    EXPECT_EQ(base.GetProcessorZInfo(), nullptr);
    base.ClearDetectData();
    EXPECT_EQ(info.GetDeviceCount(), 0);
}

// Colour temperature, brightness and the version record, including the absent-id results.
TEST(ProcessorSInfoQueries, BrightnessColourAndVersion)
{
    CProcessorSInfo info(SLink(), nullptr);
    SRcvLayoutSenderRecord* r = NewRecord(1);
    info.AddRecord(r);
    struct { uint8_t hi, lo; int32_t kelvin; } temps[] = {
        {0x19, 0x64, 6500}, {0, 0, 6500}, {0xFF, 0xFF, 6500}, {0x00, 0x50, 80}, {0x12, 0xFF, 0x12FF},
    };
    for (const auto& t : temps) {
        r->colourTemperature[0] = t.hi;
        r->colourTemperature[1] = t.lo;
        EXPECT_EQ(info.GetColorTemperature(1), t.kelvin) << int(t.hi) << " " << int(t.lo);
    }
    EXPECT_EQ(info.GetColorTemperature(2), 0);

    struct { int32_t value; uint8_t linear; float percent; } levels[] = {
        {255, 0, 100.0f}, {128, 0, 18.0f}, {128, 1, 50.0f}, {0, 1, 0.0f},
    };
    for (const auto& l : levels) {
        r->brightness = l.value;
        r->brightnessLinear = l.linear;
        EXPECT_EQ(info.GetBrightnessPercent(1), l.percent) << l.value << " " << int(l.linear);
    }
    EXPECT_EQ(info.GetBrightnessPercent(2), 0.0f);

    r->typeCode = 7;
    r->armVersionMajor = 2;
    r->armVersionMinor = 5;
    r->versionMajor = 1;
    r->versionMinor = 3;
    r->buildNumber[0] = 0x01;
    r->buildNumber[1] = 0x02;
    r->bytesC6[1] = 0xAB;
    r->bytesC6[2] = 0xCD;
    SPrcSVersionInfo v;
    std::memset(&v, 0x55, sizeof(v));
    info.GetVersionInfo(&v, 1);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&v);
    uint8_t expected[40] = {};
    expected[0] = 7; expected[4] = 2; expected[5] = 5; expected[6] = 0x02; expected[7] = 0x01;
    expected[14] = 1; expected[15] = 3; expected[22] = 0xAB; expected[23] = 0xCD;
    EXPECT_EQ(0, std::memcmp(b, expected, 40));
    info.GetVersionInfo(&v, 3);
    EXPECT_EQ(0, std::memcmp(b, std::vector<uint8_t>(40, 0).data(), 40));
}

// Port areas, rectangles and the port load of every colour depth and timing form.
TEST(ProcessorSInfoQueries, PortGeometryAndLoad)
{
    CProcessorSInfo info(SLink(), nullptr);
    SRcvLayoutSenderRecord* r = NewRecord(4);
    info.AddRecord(r);
    const SPortArea a = info.GetPortArea(4, 1);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 512);
    EXPECT_EQ(a.width, 1280);
    EXPECT_EQ(a.height, 512);
    EXPECT_EQ(info.GetPortArea(4, 6).width, 0);
    EXPECT_EQ(info.GetPortArea(5, 0).width, 0);

    int32_t rect[4] = {-7, -7, -7, -7};
    info.GetPortRect(4, 1, &rect[0], &rect[1], &rect[2], &rect[3]);
    EXPECT_EQ(rect[0], 0);
    EXPECT_EQ(rect[1], 512);
    EXPECT_EQ(rect[2], 1280);
    EXPECT_EQ(rect[3], 1024);
    int32_t untouched[4] = {-7, -7, -7, -7};
    info.GetPortRect(4, 6, &untouched[0], &untouched[1], &untouched[2], &untouched[3]);
    info.GetPortRect(4, -1, &untouched[0], &untouched[1], &untouched[2], &untouched[3]);
    info.GetPortRect(9, 0, &untouched[0], &untouched[1], &untouched[2], &untouched[3]);
    for (int32_t v : untouched)
        EXPECT_EQ(v, -7);

    struct Case { int32_t depth, timing; double load; };
    // 1920 x 1080: f = 5980 (8 bit), 1539 * 5 + 4 * 60 + 67 = 8002 (10 bit),
    // 1541 * 6 + 5 * 132 + 67 = 9973 (12 bit), 1920 * 24 / 8 + 16 = 5776 (timing flag).
    const Case cases[] = {
        {8, 0, 1080 / (655360.0 / 1920)},
        {10, 0, 1080 / (2083333.3333333333 / 8002)},
        {12, 0, 1080 / (2083333.3333333333 / 9973)},
        {8, 1, 1080 / (655360.0 / 1920)},
        {12, 1, 1080 / (655360.0 / 1920)},
    };
    for (const Case& c : cases) {
        r->colourDepth = c.depth;
        r->portTimingFlag = c.timing;
        EXPECT_NEAR(info.GetPortUsePercent(4, 1920, 1080), c.load, 1e-9) << c.depth << " " << c.timing;
    }
    r->colourDepth = 8;
    r->portTimingFlag = 0;
    EXPECT_NEAR(info.GetPortUsePercent(4, 1920, 1080), 3.164, 0.0005);
    // Clock-bound: 8 bits, width 497 gives f = 1542 + 16, fewer rows than the pixel budget.
    EXPECT_NEAR(info.GetPortUsePercent(4, 4000, 100), 100 / std::min(655360.0 / 4000,
                2083333.3333333333 / (1542 * 8 + 3 * 24 + 67)), 1e-9);
    EXPECT_EQ(info.GetPortUsePercent(4, 0, 1080), 0.0);
    EXPECT_EQ(info.GetPortUsePercent(4, 1920, 0), 0.0);
    EXPECT_EQ(info.GetPortUsePercent(8, 1920, 1080), 0.0);
}

// Model name and version text by type code, and a short buffer cut with its terminator.
TEST(ProcessorSInfoQueries, TypeNameAndVersionText)
{
    CProcessorSInfo info(SLink(), nullptr);
    SRcvLayoutSenderRecord* r = NewRecord(0);
    info.AddRecord(r);
    r->typeCode = 7;
    r->versionMajor = 1;
    r->versionMinor = 0;
    r->armVersionMajor = 2;
    r->armVersionMinor = 5;
    r->buildNumber[0] = 1;
    r->buildNumber[1] = 2;
    EXPECT_EQ(TypeText(info, 0), std::string(GetSFamilyDisplayName(7)) + "1.0 ARM 2.05(258)");
    r->versionMinor = 3;
    r->armVersionMinor = 0;
    EXPECT_EQ(TypeText(info, 0), std::string(GetSFamilyDisplayName(7)) + "1.03 ARM 2.0(258)");

    r->typeCode = 60;
    r->versionMinor = 0;
    EXPECT_EQ(TypeText(info, 0), "Unknow Type 1.0");

    r->typeCode = 100;
    r->modelVariant = 1;
    EXPECT_EQ(TypeText(info, 0), std::string(GetSFamilyShortName(1)) + " 1.0");
    r->modelVariant = 0;
    EXPECT_EQ(TypeText(info, 0), std::string(GetSFamilyShortName(0)) + " 1.0");
    EXPECT_NE(std::string(GetSFamilyShortName(0)), GetSFamilyShortName(1));

    // Cut to the buffer with room for the terminator; the length reports the whole text.
    r->typeCode = 60;
    char small[6];
    std::memset(small, 'x', sizeof(small));
    int32_t length = sizeof(small);
    info.GetTypeNameAndVersion(0, small, &length);
    EXPECT_STREQ(small, "Unkno");
    EXPECT_EQ(length, 15);

    // Absent id: the buffer is zeroed and the length stays.
    char buf[8];
    std::memset(buf, 'x', sizeof(buf));
    length = sizeof(buf);
    info.GetTypeNameAndVersion(42, buf, &length);
    EXPECT_EQ(length, 8);
    for (char c : buf)
        EXPECT_EQ(c, 0);

    // The device's model name comes from the detected type code.
    char name[32] = {};
    int32_t nameLength = sizeof(name);
    info.GetTypeName(0, name, &nameLength);
    char expected[32] = {};
    int32_t expectedLength = sizeof(expected);
    GetProcessorModelName(7, expected, &expectedLength);
    EXPECT_STREQ(name, expected);
}

// Every S display name ends in one blank; the codes outside the table have none.
TEST(ProcessorSInfoQueries, DisplayNameTable)
{
    for (int32_t code : {2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 18, 19, 47}) {
        const char* name = GetSFamilyDisplayName(code);
        ASSERT_NE(name, nullptr) << code;
        const std::string s(name);
        EXPECT_EQ(s.back(), ' ') << code;
        EXPECT_NE(s[s.size() - 2], ' ') << code;
    }
    EXPECT_STREQ(GetSFamilyDisplayName(2), GetSFamilyDisplayName(19));
    EXPECT_STRNE(GetSFamilyDisplayName(3), GetSFamilyDisplayName(6));
    EXPECT_EQ(GetSFamilyDisplayName(5), nullptr);
}

// Protects the one lookup of a sending unit's place: a lone processor keyed
// by its address is counted at its position, as chain positions and raw
// positions are; a key not held stays a position.
TEST(ProcessorSInfoQueries, SendingUnitsAreCountedAtTheirPosition)
{
    CProcessorSInfo lone(SLink(3), nullptr);
    const int32_t address = 0x0100007F;  // 127.0.0.1 as the link keeps it
    lone.AddRecord(NewRecord(address));
    EXPECT_EQ(lone.GetPortCount(address, 0), 0) << "ports are looked up by position";
    EXPECT_EQ(sendingunit::Position(lone, address), 0);
    EXPECT_EQ(sendingunit::PortCount(lone, address), 2);
    EXPECT_EQ(sendingunit::PortCount(lone, 0), 2) << "a position is taken as it is";
    EXPECT_EQ(sendingunit::PortCount(lone, 1), 0);

    CProcessorSInfo chain(SLink(7), nullptr);
    for (int32_t id : {0, 1})
        chain.AddRecord(NewRecord(id));
    EXPECT_EQ(sendingunit::Position(chain, 1), 1);
    EXPECT_EQ(sendingunit::PortCount(chain, 1), 2);
}
