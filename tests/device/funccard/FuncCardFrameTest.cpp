/*
 * Checks parsing of function card frames into the info record, acceptance of replies, relay
 * payload encoding and the factory tables. The parse tests build a patterned frame, parse it into
 * a zeroed record and compare record bytes by offset with frame bytes by position. They therefore
 * pin the record's memory layout as well as the parser, and moving a field breaks them. The relay
 * tests check encoded payloads byte by byte, and the timing test also decodes them again.
 */
#include "funccard/FuncCardFrame.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const uint8_t* Bytes(const SFuncCardInfo& r) { return reinterpret_cast<const uint8_t*>(&r); }

// A frame whose byte n is (n * 7 + 3) & 0xFF, with frame byte 13 set to `format`.
std::vector<uint8_t> PatternFrame(uint8_t format, size_t size = 1514)
{
    // Multiplying by the odd number 7 gives different values to positions less than 256 apart, so
    // a read from a nearby wrong position shows up.
    std::vector<uint8_t> f(size);
    for (size_t n = 0; n < size; ++n)
        f[n] = uint8_t(n * 7 + 3);
    // This must follow the fill, which would leave 0x5E here (13 * 7 + 3 = 94), and it needs a
    // size of at least 14.
    f[13] = format;
    return f;
}

// The offset counts bytes of the parsed record, not of the frame.
struct Expect {
    size_t offset;
    uint8_t value;
};

void ExpectBytes(const SFuncCardInfo& r, const std::vector<Expect>& list)
{
    for (const Expect& e : list)
        EXPECT_EQ(e.value, Bytes(r)[e.offset]) << "record offset " << e.offset;
}

uint8_t F(const std::vector<uint8_t>& f, size_t n) { return f[n]; }

} // namespace

// Format A (bit 2 of byte 13) fills the extended fields, the clock, the mode fields and the relay conditions.
TEST(FuncCardFrame, FormatA)
{
    auto f = PatternFrame(0x04);
    f[23] = 0x51; // bits 0, 4 and 6: relay groups 0, 1 and 3
    f[72] = 0x00; // layout L0
    // Starting from zero lets the checks below tell untouched areas from written ones.
    SFuncCardInfo r{};
    ParseFuncCardFrame(CFuncCardFrame(f.data(), f.size()), r);

    for (size_t i = 0; i < 292; ++i)
        ASSERT_EQ(0, r.legacyStatus[i]);
    // Long runs are checked at their ends: 334 to 461 and frame bytes 166 to 293 are both 128
    // bytes. From 516 a condition takes 4 record bytes but 5 frame bytes, the second of which is
    // skipped, so condition 6 starts at 516 + 24 = 540 and at frame byte 106 + 30 = 136.
    ExpectBytes(r, {{304, F(f, 17)}, {305, F(f, 18)}, {313, F(f, 103)}, {315, 1}, {316, 0}, {317, 1},
                    {320, F(f, 29)}, {323, F(f, 32)}, {324, F(f, 33)}, {326, F(f, 20)}, {327, F(f, 21)},
                    {328, F(f, 22)}, {329, 1}, {330, 1}, {331, 0}, {332, 1}, {333, uint8_t(F(f, 24) & 1)},
                    {334, F(f, 166)}, {461, F(f, 293)}, {462, uint8_t(F(f, 70) & 1)},
                    {463, uint8_t(F(f, 57) & 1)}, {464, F(f, 72)}, {465, F(f, 73)},
                    // L0: 16-bit F76..77, 32-bit F78..81, F82, F83, 0, F84, F85
                    {466, F(f, 76)}, {467, F(f, 77)}, {468, F(f, 78)}, {471, F(f, 81)}, {472, F(f, 82)},
                    {473, F(f, 83)}, {474, 0}, {475, F(f, 84)}, {476, F(f, 85)},
                    {478, F(f, 55)}, {479, F(f, 56)}, {480, F(f, 53)}, {481, F(f, 54)},
                    {514, F(f, 102)}, {515, F(f, 103)},
                    {516, F(f, 106)}, {517, F(f, 108)}, {518, F(f, 109)}, {519, F(f, 110)},
                    {540, F(f, 136)}, {541, F(f, 138)}, {542, F(f, 139)}, {543, F(f, 140)}});
    // Frame byte 28 is 199 in the pattern, so the expected year is 2199.
    EXPECT_EQ(2000 + F(f, 28), int(r.clockYear));
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ((F(f, 59) >> k) & 1, r.flagBits[k]);
    // Byte 102 is 0xCD here: its low nibble is not full, bit 4 is clear and bit 6 is set, giving
    // 0, 0 and 1.
    const uint8_t x = F(f, 102);
    EXPECT_EQ((x & 0x0F) == 0x0F ? 1 : 0, r.nibbleFullX);
    EXPECT_EQ((x >> 4) & 1, r.bitsX[0]);
    EXPECT_EQ((x >> 6) & 1, r.bit6Of102);
    EXPECT_EQ((F(f, 58) >> 5) & 1, r.bits58[1]);
    // The read-back areas stay zero.
    for (size_t i = 544; i < sizeof(r); ++i)
        ASSERT_EQ(0, Bytes(r)[i]) << i;
}

// Format A with mode byte 3 uses layout L3 for the mode fields.
TEST(FuncCardFrame, FormatAModeLayout3)
{
    auto f = PatternFrame(0x04);
    f[72] = 3;
    SFuncCardInfo r{};
    ParseFuncCardFrame(CFuncCardFrame(f.data(), f.size()), r);
    // Offsets 475 and 476 expect constants in this layout, where L0 takes them from the frame.
    ExpectBytes(r, {{466, F(f, 84)}, {467, F(f, 76)}, {468, F(f, 77)}, {471, F(f, 80)}, {472, F(f, 81)},
                    {473, F(f, 82)}, {474, F(f, 85)}, {475, 0x0F}, {476, 0x55}});
}

// Format B copies the legacy block and ends the chain; format C reads the raw-frame positions.
TEST(FuncCardFrame, FormatsBAndC)
{
    auto fb = PatternFrame(0x01);
    SFuncCardInfo b{};
    ParseFuncCardFrame(CFuncCardFrame(fb.data(), fb.size()), b);
    // The block covers frame bytes 13 to 304, so the last one is also the byte expected at record
    // offset 461.
    EXPECT_EQ(0, std::memcmp(b.legacyStatus, fb.data() + 13, 292));
    ExpectBytes(b, {{304, F(fb, 18)}, {305, F(fb, 19)}, {313, F(fb, 106)}, {315, 0}, {316, 0}, {317, 0},
                    {318, 0}, {326, F(fb, 21)}, {328, F(fb, 23)}, {329, 0}, {334, F(fb, 177)},
                    {461, F(fb, 304)}, {464, 0}, {509, 0}, {514, 0}});
    EXPECT_EQ((F(fb, 105) >> 5) & 1, b.bitsX[1]);
    EXPECT_EQ((F(fb, 61) >> 3) & 1, b.flagBits[3]);

    auto fc = PatternFrame(0x02);
    SFuncCardInfo c{};
    ParseFuncCardFrame(CFuncCardFrame(fc.data(), fc.size()), c);
    // Format C reads as far as frame byte 788, which the default frame size covers. Offset 0 stays
    // zero because the legacy block is not copied.
    ExpectBytes(c, {{0, 0}, {304, F(fc, 783)}, {305, F(fc, 784)}, {313, 1}, {315, 0}, {316, 1}, {317, 0},
                    {326, F(fc, 788)}, {327, 0}, {328, F(fc, 554)}, {505, 0}});
    EXPECT_EQ((F(fc, 785) >> 6) & 1, c.flagBits[6]);
}

// A frame shorter than its format reads zeros past its end instead of running off the buffer.
TEST(FuncCardFrame, ShortFrameReadsZeros)
{
    // Twenty bytes still include the format byte at 13, but not the positions near 783 that format
    // C reads.
    auto f = PatternFrame(0x02, 20);
    SFuncCardInfo c{};
    ParseFuncCardFrame(CFuncCardFrame(f.data(), f.size()), c);
    EXPECT_EQ(0, int(c.statusWord1));
    EXPECT_EQ(1, c.rawFrameFormat);
    SFuncCardInfo empty{};
    ParseFuncCardFrame(CFuncCardFrame(nullptr, 0), empty);
    // With no data the format byte reads as zero, and such a frame is handled as the raw format.
    EXPECT_EQ(1, empty.rawFrameFormat);
}

// Reply acceptance by processor family, for detection and for the read-backs.
TEST(FuncCardFrame, LocateByFamily)
{
    std::vector<uint8_t> reply(64, 0);
    // Clears the whole reply before placing the three marker bytes, so length fields set earlier
    // are lost and must be written after this call.
    auto mark = [&](size_t start) {
        std::fill(reply.begin(), reply.end(), 0);
        reply[start + 6] = 0x11;
        reply[start + 7] = 0x22;
        reply[start + 8] = 0x33;
    };
    // A value no case expects, so the check for 4 proves that the call wrote it.
    size_t start = 99;
    const auto D = EFuncCardReplyCheck::Detection;
    const auto R = EFuncCardReplyCheck::Readback;
    const auto N = EFuncCardReplyCheck::NameReadback;

    mark(4);
    EXPECT_TRUE(LocateFuncCardFrame(D, 1, 0, reply.data(), reply.size(), 40, start));
    EXPECT_EQ(4u, start);
    EXPECT_FALSE(LocateFuncCardFrame(D, 1, 0, reply.data(), reply.size(), 0, start)); // empty reply
    EXPECT_TRUE(LocateFuncCardFrame(D, 2, 1, reply.data(), reply.size(), 40, start)); // sub-type 1 first
    EXPECT_FALSE(LocateFuncCardFrame(D, 2, 0, reply.data(), reply.size(), 40, start)); // length field 0
    reply[2] = 40;
    EXPECT_TRUE(LocateFuncCardFrame(D, 2, 0, reply.data(), reply.size(), 40, start));
    EXPECT_FALSE(LocateFuncCardFrame(D, 2, 0, reply.data(), reply.size(), 41, start));
    // Read-backs test type 2 before sub-type 1: the length field must match.
    reply[2] = 0;
    EXPECT_FALSE(LocateFuncCardFrame(R, 2, 1, reply.data(), reply.size(), 40, start));

    mark(9);
    reply[3] = 50;
    EXPECT_TRUE(LocateFuncCardFrame(D, 4, 0, reply.data(), reply.size(), 50, start));
    EXPECT_EQ(9u, start);
    EXPECT_TRUE(LocateFuncCardFrame(R, 4, 2, reply.data(), reply.size(), 50, start));

    std::fill(reply.begin(), reply.end(), 0);
    // Type 16 is accepted here without the marker, on a non-empty reply alone.
    EXPECT_TRUE(LocateFuncCardFrame(D, 16, 0, reply.data(), reply.size(), 5, start));
    EXPECT_EQ(0u, start);
    EXPECT_FALSE(LocateFuncCardFrame(D, 16, 0, reply.data(), reply.size(), 0, start));
    EXPECT_TRUE(LocateFuncCardFrame(D, 7, 0, reply.data(), reply.size(), 0, start)); // other types: always
    EXPECT_TRUE(LocateFuncCardFrame(R, 16, 0, reply.data(), reply.size(), 5, start));
    EXPECT_FALSE(LocateFuncCardFrame(N, 16, 0, reply.data(), reply.size(), 5, start)); // names need the marker
    mark(0);
    EXPECT_TRUE(LocateFuncCardFrame(N, 16, 0, reply.data(), reply.size(), 0, start));
    bool unknown = false;
    // The type 7 that detection accepts is refused for a read-back and reported through the flag.
    EXPECT_FALSE(LocateFuncCardFrame(R, 7, 0, reply.data(), reply.size(), 5, start, &unknown));
    EXPECT_TRUE(unknown);
    // A reply buffer too short for the header fields reads zeros.
    EXPECT_FALSE(LocateFuncCardFrame(D, 4, 0, reply.data(), 2, 2, start));
}

// Byte 0 of a timing reply chooses the group; encode and decode are inverse.
TEST(FuncCardFrame, RelayTimingGroups)
{
    SRelayTimingGroup src{};
    src.settings[0] = 0xAB;
    src.settings[1] = 0xCD;
    // Values run from 1 to 9 * 16 + 12 = 156, all distinct and non-zero, so a swapped or dropped
    // byte is noticed.
    for (int k = 0; k < 10; ++k)
        for (int j = 0; j < 12; ++j)
            src.entries[k][j] = uint8_t(k * 16 + j + 1);

    struct Case { uint8_t selector; int group; };
    // A full low nibble gives group 0 even with bit 4 set, as in 0x1F. Otherwise the lowest of
    // bits 4 to 6 decides: 0x30 gives 1 and 0x60 gives 2.
    const Case cases[] = {{0x1F, 0}, {0x0F, 0}, {0x10, 1}, {0x30, 1}, {0x60, 2}, {0x20, 2}, {0x40, 3}};
    for (const Case& c : cases) {
        src.groupMask = c.selector;
        // Left uninitialised, so the encoder itself has to write the zero gaps.
        uint8_t payload[kRelayTimingPayloadSize];
        EncodeRelayTiming(src, payload);
        EXPECT_EQ(0, payload[3]);
        EXPECT_EQ(0, payload[16 + 3]);   // entry gaps stay zero
        EXPECT_EQ(0, payload[16 + 14]);
        // Entries are 16 bytes apart from byte 16, so entry 1 starts at 32. Its byte 6, value 23,
        // lands at 8 because two gap bytes precede it.
        EXPECT_EQ(src.entries[1][6], payload[32 + 8]);
        SRelayTimingGroup groups[4] = {};
        EXPECT_EQ(c.group, DecodeRelayTiming(CFuncCardFrame(payload, sizeof(payload)), groups));
        EXPECT_EQ(0, std::memcmp(&src, &groups[c.group], sizeof(src))) << int(c.selector);
    }

    tqtest::AssertCapture capture;
    // 0x80 selects no group: the decoder reports one assertion, falls back to group 0 and still
    // stores the selector there.
    uint8_t none[kRelayTimingPayloadSize] = {0x80};
    SRelayTimingGroup groups[4] = {};
    EXPECT_EQ(0, DecodeRelayTiming(CFuncCardFrame(none, sizeof(none)), groups));
    ASSERT_EQ(1u, capture.Count());
    EXPECT_EQ("0", capture.Reports()[0].expression);
    EXPECT_EQ("FuncCardInfo", capture.Reports()[0].file);
    EXPECT_EQ(0x80, groups[0].groupMask);
}

// The automatic relay payload spreads each 4-byte condition over 5 bytes from byte 4.
TEST(FuncCardFrame, RelayAutoPayload)
{
    SRelayAutoCtrlCondition c{};
    c.header[0] = 0;
    c.header[1] = 1;
    for (auto& cond : c.conditions)
        cond = {0, 60, 600};
    c.conditions[6] = {7, 8, 0x1234};
    uint8_t out[kRelayAutoPayloadSize];
    EncodeRelayAutoCtrl(c, out);
    // The 16-bit value goes low byte first: 600 is 0x0258, hence 0x58, 0x02.
    const uint8_t first[9] = {0, 1, 0, 0, 0, 0, 60, 0x58, 0x02};
    EXPECT_EQ(0, std::memcmp(out, first, sizeof(first)));
    const uint8_t last[5] = {7, 0, 8, 0x34, 0x12};
    // Condition 6 starts at 4 + 6 * 5 = 34 and ends at 38; the rest of the payload must be zero.
    EXPECT_EQ(0, std::memcmp(out + 34, last, sizeof(last)));
    for (int i = 39; i < kRelayAutoPayloadSize; ++i)
        EXPECT_EQ(0, out[i]);
}

// The factory curve and luxmeter table hold the documented constants and end points.
TEST(FuncCardFrame, FactoryTables)
{
    uint8_t curve[kFuncCardBrightCurveSize];
    BuildDefaultBrightCurve(curve);
    EXPECT_EQ(15, curve[3]);
    EXPECT_EQ(0x32, curve[7]);
    EXPECT_EQ(0x32, curve[8]);
    EXPECT_EQ(100, curve[10]);
    EXPECT_EQ(0x0F, curve[14]);
    EXPECT_EQ(0x55, curve[15]);
    auto u16 = [&](size_t pos) { return int(curve[pos] | (curve[pos + 1] << 8)); };
    // Two tables of 256 16-bit entries follow the 16-byte head, the second at 16 + 512 = 528. It
    // holds the first table's values raised to the power 0.4 on a 0 to 65535 scale, so 9830
    // becomes about 30680.
    EXPECT_EQ(9830, u16(16));
    EXPECT_EQ(55704, u16(16 + 2 * 255));
    EXPECT_EQ(int(std::lround(65535.0 * std::pow(9830.0 / 65535.0, 0.4))), u16(528));
    EXPECT_EQ(int(std::lround(65535.0 * std::pow(55704.0 / 65535.0, 0.4))), u16(528 + 2 * 255));
    for (int i = 1; i < 256; ++i)
        ASSERT_GT(u16(16 + 2 * i), u16(16 + 2 * (i - 1)));

    uint8_t lux[kFuncCardLuxmeterTableSize];
    BuildDefaultLuxmeterTable(lux);
    EXPECT_EQ(0xAA, lux[0]);
    EXPECT_EQ(0xCC, lux[1]);
    EXPECT_EQ(0, lux[2]);
    EXPECT_EQ(180, lux[34]);
    // Entry 255 is 255 * 180 = 45900, or 0xB34C, stored low byte first after a 32-byte head.
    EXPECT_EQ(45900 & 0xFF, lux[32 + 510]);
    EXPECT_EQ(45900 >> 8, lux[32 + 511]);
}
