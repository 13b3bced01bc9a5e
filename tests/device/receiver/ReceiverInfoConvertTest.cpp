// Tests of what the card store makes of reported bytes: the card's 372-byte
// record converted into the stored 412-byte record, and the module data
// block check.
#include "receiver/ReceiverInfo.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>

using namespace rcvcard;

namespace {

struct SField {
    size_t offset;
    size_t size;
};
SField B(size_t offset) { return {offset, 1}; }
SField F(size_t offset, size_t size) { return {offset, size}; }

// A source byte set alone in a zero card record, and the stored fields that change for it.
struct SRow {
    size_t source;
    uint8_t value;
    std::vector<SField> changed;
};

std::vector<SRow> ConversionRows()
{
    std::vector<SRow> rows = {
        // Type code and the flags derived from it.
        {0x01, 16, {F(0x10, 4), B(0x2D), B(0x2F)}},
        {0x01, 4, {F(0x10, 4), B(0x2F)}},
        {0x01, 7, {F(0x10, 4), B(0x2E), B(0x2F)}},
        {0x01, 38, {F(0x10, 4), B(0x2E), B(0x2F), B(0x48), F(0x54, 4)}},
        {0x01, 0xFF, {F(0x10, 4), B(0x2E), B(0x2F), B(0x48), F(0x54, 4)}},
        {0x02, 5, {F(0x14, 4)}},
        {0x03, 5, {F(0x18, 4)}},
        {0x04, 0x7F, {F(0x5C, 4)}},
        {0x04, 0x80, {F(0x5C, 4)}},
        {0x05, 0xFF, {F(0x5C, 4)}},
        {0x06, 0xFF, {F(0x64, 4)}},
        {0x07, 0xFF, {F(0x64, 4)}},
        {0x08, 0x12, {B(0xE5)}},
        {0x09, 0x34, {B(0xE4)}},
        // Card area: x, y, width, height (negative differences stay 0).
        {0x11, 1, {B(0x39)}},
        {0x12, 1, {B(0x38)}},
        {0x13, 0x12, {B(0x3D)}},
        {0x13, 0x80, {F(0x3C, 4)}},
        {0x14, 0x34, {B(0x3C)}},
        {0x15, 1, {B(0x41)}},
        {0x16, 1, {B(0x40)}},
        {0x17, 1, {B(0x45)}},
        {0x18, 1, {B(0x44)}},
        {0x1D, 0xFF, {B(0x24)}},
        {0x40, 0xFF, {B(0xF9)}},
        {0x40, 0xFE, {}},
        {0x41, 0xFF, {B(0xD0), B(0xFA)}},
        {0x41, 0x07, {B(0xD0)}},
        {0x41, 0x08, {B(0xFA)}},
        {0x41, 0xF0, {}},
        {0x46, 0xFF, {B(0x104)}},
        {0x47, 0xFF, {B(0x101)}},
        {0x48, 0xFF, {B(0x105)}},
        {0x49, 0xFF, {B(0x106)}},
        {0x50, 0xFF, {B(0xFB)}},
        {0x51, 0xFF, {B(0xF8)}},
        {0x52, 0xFF, {F(0xA4, 4)}},
        {0x53, 0xFF, {F(0xA0, 4)}},
        {0x54, 0xFF, {}}, // the card's own index is not kept
        {0x55, 0xFF, {}},
        {0x57, 5, {F(0x70, 4)}},
        {0x58, 0xFF, {F(0x70, 4)}},
        {0x59, 5, {F(0x74, 4)}},
        {0x5A, 0xFF, {F(0x74, 4)}},
        {0x5B, 5, {F(0x78, 4)}},
        {0x5C, 0xFF, {F(0x78, 4)}},
        {0x5D, 0x01, {B(0x80)}},
        {0x5D, 0xFF, {B(0x80)}},
        {0x5E, 0xFF, {B(0x81)}},
        {0x60, 0x08, {F(0x7C, 4)}},
        {0x61, 0x08, {F(0x7C, 4)}},
        {0x66, 0x24, {F(0xA8, 2)}},
        {0x67, 0x12, {F(0xAA, 2)}},
        {0x68, 0x31, {F(0xAE, 2)}},
        {0x69, 0x06, {F(0xAC, 2)}},
        {0x6A, 0x23, {F(0xB0, 2)}},
        {0x6B, 0x59, {F(0xB2, 2)}},
        {0x6C, 0x58, {F(0xB4, 2)}},
        {0x6D, 3, {F(0x1C, 4)}},
        {0x6E, 3, {F(0x20, 4)}},
        {0x6F, 0xFF, {B(0x96)}},
        {0x70, 0xFF, {B(0xFC), B(0xFD), B(0xFE), B(0x100), B(0x102), B(0x103)}},
        {0x70, 0x01, {B(0xFC)}},
        {0x70, 0x02, {B(0xFD)}},
        {0x70, 0x04, {B(0xFE)}},
        {0x70, 0x08, {B(0x100)}},
        {0x70, 0x10, {B(0x102)}},
        {0x70, 0x20, {B(0x103)}},
        {0x70, 0xC0, {}}, // bits 6 and 7 are not kept
        {0x73, 1, {B(0x34)}},
        {0x73, 2, {}},
        {0x74, 0xFF, {B(0x30)}},
        {0x78, 0xFF, {B(0xD1)}},
        {0x7D, 0xFF, {}}, // load bits need the load-bits flag of the type
        {0x7E, 0xFF, {B(0x83), B(0x85)}},
        {0x7E, 0x83, {B(0x85)}},
        {0x7E, 0x04, {B(0x83), B(0x85)}},
        {0x7E, 0x40, {B(0x83), B(0x85)}},
        {0x80, 0xFF, {B(0xBC)}},
        {0x81, 0xFF, {B(0xC0)}},
        {0x82, 0xFF, {B(0xC1)}},
        {0x83, 0xFF, {B(0xC4)}},
        {0x84, 0xFF, {B(0xC8)}},
        {0x85, 0xFF, {B(0xCC), B(0xCE)}},
        {0x85, 0x08, {B(0xCC)}},
        {0x85, 0x04, {B(0xCC), B(0xCE)}},
        {0x86, 0xFF, {B(0xCF)}},
        {0xA1, 0xFF, {B(0xD7), B(0xFF)}},
        {0xA1, 0x20, {B(0xD7), B(0xFF)}},
        {0xA1, 0xDF, {B(0xD7)}},
        {0xA1, 0x10, {B(0xD7)}},
        {0xA1, 0x40, {B(0xD7)}},
        {0xAA, 0xFF, {B(0xE0)}},
        {0xAB, 0xFF, {B(0xE1)}},
        {0xAC, 0xFF, {B(0xE2)}},
        {0xAD, 0xFF, {B(0xE3)}},
        {0xAE, 0xFF, {B(0xE7)}},
        {0xAF, 0xFF, {B(0xE6)}},
        {0xB0, 0xFF, {B(0xE9)}},
        {0xB1, 0xFF, {B(0xE8)}},
        {0xB2, 0xFF, {B(0x108), B(0x109)}},
        {0xB2, 0x1F, {B(0x109)}},
        {0xB2, 0xE0, {B(0x108)}},
        {0xB3, 0xFF, {B(0x107), B(0x108)}},
        {0xB3, 0x1F, {B(0x107)}},
        {0xB3, 0x60, {B(0x108)}},
        {0xB3, 0x80, {}}, // bit 15 is not kept
        {0xB4, 0xFF, {B(0xEA), B(0xEB)}},
        {0xB4, 0x01, {B(0xEA)}},
        {0xB4, 0x02, {B(0xEB)}},
        {0xB4, 0xFC, {}},
        {0xB5, 0xFF, {B(0xED)}},
        {0xB6, 0xFF, {B(0xEC)}},
        {0xB7, 0xFF, {B(0xEF)}},
        {0xB8, 0xFF, {B(0xEE)}},
        {0xD9, 0xFF, {B(0x116)}},
        {0xDA, 0xFF, {B(0x117)}},
        {0xED, 0xFF, {B(0x118)}},
        {0xEE, 0xFF, {B(0x119)}},
        {0xF5, 0xFF, {B(0x138)}},
        {0xF6, 0xFF, {B(0x139)}},
        {0xF7, 0xFF, {B(0x12A), B(0x12B), B(0x12C)}},
        {0xF7, 0x03, {B(0x12A)}},
        {0xF7, 0x04, {B(0x12B)}},
        {0xF7, 0x08, {B(0x12C)}},
        {0xF7, 0x80, {B(0x12C)}},
        {0xF8, 0x01, {F(0x130, 4)}},
        {0xF9, 0x01, {F(0x130, 4)}},
        {0xFA, 0x01, {F(0x130, 4)}},
    };
    auto copies = [&rows](size_t source, size_t stored, size_t n, bool bigEndian) {
        for (size_t k = 0; k < n; ++k)
            rows.push_back({source + k, 0xA5, {B(bigEndian ? stored + n - 1 - k : stored + k)}});
    };
    copies(0x1E, 0x25, 8, false);   // eight bytes kept
    copies(0x26, 0x98, 4, true);    // received frames
    copies(0x2A, 0x9C, 4, true);    // error frames
    copies(0x2E, 0x68, 4, true);    // running time
    copies(0x62, 0x6C, 4, true);
    copies(0x81, 0xC0, 2, false);
    copies(0xBD, 0x11A, 16, false); // serial number
    copies(0xCD, 0x10A, 8, false);  // identifiers
    copies(0xD5, 0x112, 4, false);
    copies(0xF1, 0x134, 4, false);  // brightness
    copies(0x114, 0x13C, 48, false); // origin gamut
    copies(0x144, 0x16C, 48, false); // after gamut
    // The controller block (0x9C..0xA9), but the extended flags (rows above).
    for (size_t k = 0; k < 14; ++k) {
        if (0x9C + k != 0xA1)
            rows.push_back({0x9C + k, 0xFF, {B(0xD2 + k)}});
    }
    // The four bytes at 0x42: each kept, and the all-zero flag cleared.
    for (size_t k = 0; k < 4; ++k)
        rows.push_back({0x42 + k, 0xFF, {B(0x86 + k), B(0x84)}});
    return rows;
}

SRcvCardRecord Convert(const SRcvDetectData& card)
{
    SRcvCardRecord r;
    std::memset(&r, 0, sizeof(r));
    CReceiverInfo::ConvertDetectData(card, r);
    return r;
}

SRcvDetectData ZeroCard()
{
    SRcvDetectData d;
    std::memset(&d, 0, sizeof(d));
    return d;
}

std::string Describe(const std::set<size_t>& offsets)
{
    std::ostringstream out;
    out << std::hex;
    for (size_t o : offsets)
        out << " 0x" << o;
    return out.str();
}

} // namespace

// Every source byte reaches exactly the stored fields of the layout: one byte
// set at a time in a zero record changes those fields and nothing else, and
// the bytes no field reads change nothing.
TEST(ReceiverInfoConvert, EachSourceByteReachesItsStoredFields)
{
    const SRcvCardRecord base = Convert(ZeroCard());
    std::set<size_t> listedSources;
    for (const SRow& row : ConversionRows()) {
        listedSources.insert(row.source);
        SRcvDetectData card = ZeroCard();
        card.bytes[row.source] = row.value;
        const SRcvCardRecord r = Convert(card);
        std::set<size_t> changed;
        for (size_t i = 0; i < RCV_CARD_RECORD_SIZE; ++i) {
            if (r.bytes[i] != base.bytes[i])
                changed.insert(i);
        }
        std::set<size_t> outside = changed;
        for (const SField& f : row.changed) {
            bool hit = false;
            for (size_t i = f.offset; i < f.offset + f.size; ++i)
                hit |= outside.erase(i) > 0;
            EXPECT_TRUE(hit) << std::hex << "source 0x" << row.source << " = 0x" << int(row.value)
                             << ": stored field 0x" << f.offset << " unchanged";
        }
        EXPECT_TRUE(outside.empty()) << std::hex << "source 0x" << row.source << " = 0x" << int(row.value)
                                     << " also changed" << Describe(outside);
    }
    for (size_t source = 0; source < RCV_DETECT_DATA_SIZE; ++source) {
        if (listedSources.count(source))
            continue;
        for (uint8_t value : {uint8_t(0x01), uint8_t(0xFF)}) {
            SRcvDetectData card = ZeroCard();
            card.bytes[source] = value;
            const SRcvCardRecord r = Convert(card);
            EXPECT_EQ(0, std::memcmp(&r, &base, sizeof(r))) << std::hex << "unread source byte 0x" << source;
        }
    }
}

// Stored bytes the layout does not name stay zero, and the keys are left to the detection.
TEST(ReceiverInfoConvert, UnnamedStoredBytesStayZero)
{
    std::vector<bool> named(RCV_CARD_RECORD_SIZE, false);
    for (const SRow& row : ConversionRows()) {
        for (const SField& f : row.changed)
            std::fill(named.begin() + long(f.offset), named.begin() + long(f.offset + f.size), true);
    }
    // Fields with a fixed value or computed from no single byte.
    for (SField f : {F(kFixed131072, 4), F(kFixed2048, 4), B(kLinkGood), B(kBytes42Zero), F(kDateTime, 16),
                     B(kTemperatureInvalid), B(kHumidityInvalid)})
        std::fill(named.begin() + long(f.offset), named.begin() + long(f.offset + f.size), true);

    for (uint8_t fill : {uint8_t(0xFF), uint8_t(0x5A)}) {
        SRcvDetectData card;
        std::memset(&card, fill, sizeof(card));
        const SRcvCardRecord r = Convert(card);
        for (size_t i = 0; i < RCV_CARD_RECORD_SIZE; ++i) {
            if (!named[i]) {
                EXPECT_EQ(0, r.bytes[i]) << std::hex << "stored byte 0x" << i << " with fill 0x" << int(fill);
            }
        }
        EXPECT_EQ(0, ScIndex(r));
        EXPECT_EQ(0, PortIndex(r));
        EXPECT_EQ(0, RcvIndex(r));
    }
}

// The fixed values and the defaults of an all-zero card.
TEST(ReceiverInfoConvert, ZeroCardDefaults)
{
    const SRcvCardRecord r = Convert(ZeroCard());
    EXPECT_EQ(131072, GetI32(r, kFixed131072));
    EXPECT_EQ(2048, GetI32(r, kFixed2048));
    EXPECT_EQ(0u, GetU32(r, kLoadValue));
    EXPECT_EQ(1, r.bytes[kLinkGood]);
    EXPECT_EQ(1, r.bytes[kBytes42Zero]);
    EXPECT_EQ(2000, GetU16(r, kDateTime));
    EXPECT_FLOAT_EQ(0.005f, GetF32(r, kVoltage4));
    // Mend: a test-mode period of 0 stores a frame rate of 0, not infinity.
    EXPECT_EQ(0.0f, GetF32(r, kTestFrameRate));
}

// The card area top: plain values keep 12 bits, bit 15 selects the extended coding;
// width and height come from the raw values.
TEST(ReceiverInfoConvert, CardArea)
{
    struct Case {
        uint16_t x0, y0, x1, y1;
        int32_t x, y, width, height;
    } cases[] = {
        {0, 0x1234, 0, 0x1240, 0, 0x234, 0, 0x0C},
        {0, 0x8000, 0, 0x8040, 0, -28480, 0, 0x40},
        {0, 0x7FFF, 0, 0x7FFF, 0, 0xFFF, 0, 0},
        {0, 0xFFFF, 0, 0, 0, -28353, 0, 0},
        {100, 20, 356, 148, 100, 20, 256, 128},
        {300, 0, 200, 0, 300, 0, 0, 0}, // right before left: width 0
    };
    for (const Case& c : cases) {
        SRcvDetectData card = ZeroCard();
        tq::StoreU16BE(card.bytes + rcvdetect::kAreaLeftBE, c.x0);
        tq::StoreU16BE(card.bytes + rcvdetect::kAreaTopBE, c.y0);
        tq::StoreU16BE(card.bytes + rcvdetect::kAreaRightBE, c.x1);
        tq::StoreU16BE(card.bytes + rcvdetect::kAreaBottomBE, c.y1);
        const SRcvCardRecord r = Convert(card);
        EXPECT_EQ(c.x, GetI32(r, kX)) << c.y0;
        EXPECT_EQ(c.y, GetI32(r, kY)) << c.y0;
        EXPECT_EQ(c.width, GetI32(r, kWidth)) << c.y0;
        EXPECT_EQ(c.height, GetI32(r, kHeight)) << c.y0;
    }
}

// Temperature and humidity values with their no-sensor flags.
TEST(ReceiverInfoConvert, SensorsAndInvalidFlags)
{
    struct Case {
        uint8_t t0, t1, h0, h1;
        float temperature, humidity;
        uint8_t tInvalid, hInvalid;
    } cases[] = {
        {0x7F, 0xFF, 0xFF, 0xFF, 142.9375f, 255.0f + 255.0f / 100.0f, 1, 1},
        {0x7F, 0xFE, 0xFF, 0x00, 127.0f + 254 * 0.0625f, 255.0f, 0, 0},
        {0xF6, 0x08, 45, 50, -10.0f + 0.5f, 45.5f, 0, 0},
        {25, 0, 0, 99, 25.0f, 0.99f, 0, 0},
    };
    for (const Case& c : cases) {
        SRcvDetectData card = ZeroCard();
        card.bytes[rcvdetect::kTemperature] = c.t0;
        card.bytes[rcvdetect::kTemperatureSixteenths] = c.t1;
        card.bytes[rcvdetect::kHumidity] = c.h0;
        card.bytes[rcvdetect::kHumidityHundredths] = c.h1;
        const SRcvCardRecord r = Convert(card);
        EXPECT_EQ(c.temperature, GetF32(r, kTemperature)) << int(c.t0);
        EXPECT_FLOAT_EQ(c.humidity, GetF32(r, kHumidity)) << int(c.h0);
        EXPECT_EQ(c.tInvalid, r.bytes[kTemperatureInvalid]) << int(c.t0);
        EXPECT_EQ(c.hInvalid, r.bytes[kHumidityInvalid]) << int(c.h0);
    }
}

// BCD date and time in the stored order (year, month, day of week, day, hour, minute, second, ms).
TEST(ReceiverInfoConvert, DateAndTime)
{
    SRcvDetectData card = ZeroCard();
    const uint8_t stamp[7] = {0x24, 0x12, 0x31, 0x02, 0x23, 0x59, 0x58};
    std::memcpy(card.bytes + rcvdetect::kYearBcd, stamp, sizeof(stamp));
    const SRcvCardRecord r = Convert(card);
    const uint16_t expected[8] = {2024, 12, 2, 31, 23, 59, 58, 0};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], GetU16(r, kDateTime + 2 * i)) << i;
}

// Voltages: volts and 255ths; voltage 4 from the converter reading; the 0..28.75 scale.
TEST(ReceiverInfoConvert, VoltagesAndScales)
{
    SRcvDetectData card = ZeroCard();
    card.bytes[rcvdetect::kVoltage1] = 12;
    card.bytes[rcvdetect::kVoltage1 + 1] = 0x80;
    card.bytes[rcvdetect::kVoltage3] = 5;
    card.bytes[rcvdetect::kVoltage3 + 1] = 0xFF;
    tq::StoreU16BE(card.bytes + rcvdetect::kVoltage4BE, 0x0800);
    card.bytes[rcvdetect::kValue52] = 200;
    card.bytes[rcvdetect::kValue53] = 0xFF;
    SRcvCardRecord r = Convert(card);
    EXPECT_FLOAT_EQ(12.0f + 128.0f / 255.0f, GetF32(r, kVoltage1));
    EXPECT_EQ(0.0f, GetF32(r, kVoltage2));
    EXPECT_FLOAT_EQ(6.0f, GetF32(r, kVoltage3));
    EXPECT_FLOAT_EQ(3.305f, GetF32(r, kVoltage4));
    EXPECT_FLOAT_EQ(28.75f, GetF32(r, kScaled53));
    EXPECT_FLOAT_EQ(200.0f, GetF32(r, kValue52));

    tq::StoreU16BE(card.bytes + rcvdetect::kVoltage4BE, 0x0FFF);
    card.bytes[rcvdetect::kValue53] = 0x80;
    r = Convert(card);
    EXPECT_NEAR((4095.0 * 3300.0 / 4096.0 * 2.0 + 5.0) / 1000.0, GetF32(r, kVoltage4), 1e-5);
    EXPECT_NEAR(128.0 / 255.0 * 28.75, GetF32(r, kScaled53), 1e-5);
}

// Link quality: bad only when frames were counted and the error rate passes 0.1 per million.
TEST(ReceiverInfoConvert, LinkQuality)
{
    struct Case {
        uint32_t framesIn256;
        uint32_t errors;
        uint8_t good;
    } cases[] = {
        {0, 0, 1},
        {0, 1000, 1},              // no frames: nothing to judge
        {390625, 10, 1},           // 1e8 frames, 10 errors: exactly 0.1 per million
        {390625, 11, 0},           // just above
        {390624, 10, 0},           // one unit fewer frames: just above
        {1, 0, 1},
        {1, 1, 0},
        {0xFFFFFFFF, 0xFFFFFFFF, 0},
        {0xFFFFFFFF, 109951, 1},   // 1.0995e12 frames: about 0.09999 per million
    };
    for (const Case& c : cases) {
        SRcvDetectData card = ZeroCard();
        tq::StoreU32BE(card.bytes + rcvdetect::kFramesReceivedBE, c.framesIn256);
        tq::StoreU32BE(card.bytes + rcvdetect::kFrameErrorsBE, c.errors);
        const SRcvCardRecord r = Convert(card);
        EXPECT_EQ(c.good, r.bytes[kLinkGood]) << c.framesIn256 << " " << c.errors;
        EXPECT_EQ(c.framesIn256, GetU32(r, kFramesReceived));
        EXPECT_EQ(c.errors, GetU32(r, kFrameErrors));
    }
}

// Type-class flags and the load value, which needs the load-bits flag (type >= 128 or 38).
TEST(ReceiverInfoConvert, TypeClassesAndLoadValue)
{
    struct Case {
        uint8_t type;
        uint8_t loadBits;
        uint8_t a, b, c, loadFlag;
        uint32_t load;
    } cases[] = {
        {0, 0x3E, 0, 0, 0, 0, 0},
        {4, 0x3E, 0, 0, 1, 0, 0},           // no flag B: no load value
        {7, 0x3E, 0, 1, 1, 0, 0},           // flag B, but no load-bits flag: 0
        {16, 0, 1, 0, 1, 0, 0},
        {17, 0x3E, 0, 1, 1, 0, 0},
        {38, 0, 0, 1, 1, 1, 1u << 28},      // flag B, no load bits: the default
        {38, 0x3E, 0, 1, 1, 1, 0xF8000000u},
        {38, 0x02, 0, 1, 1, 1, 0x08000000u},
        {38, 0xC1, 0, 1, 1, 1, 0x00000000u}, // bits 0, 6, 7 are not load bits
        {144, 0x20, 1, 1, 1, 1, 0x80000000u}, // 144 & 0x7F = 16: flag A as well
        {128, 0, 0, 1, 1, 1, 1u << 28},
    };
    for (const Case& c : cases) {
        SRcvDetectData card = ZeroCard();
        card.bytes[rcvdetect::kTypeCode] = c.type;
        card.bytes[rcvdetect::kLoadBits] = c.loadBits;
        const SRcvCardRecord r = Convert(card);
        EXPECT_EQ(c.type, TypeCode(r));
        EXPECT_EQ(c.a, r.bytes[kClassA]) << int(c.type);
        EXPECT_EQ(c.b, r.bytes[kClassB]) << int(c.type);
        EXPECT_EQ(c.c, r.bytes[kClassC]) << int(c.type);
        EXPECT_EQ(c.loadFlag, r.bytes[kLoadBitsFlag]) << int(c.type);
        EXPECT_EQ(c.load, GetU32(r, kLoadValue)) << int(c.type) << " " << int(c.loadBits);
    }
}

// Test mode: the pattern fields and the frame rate from the 125 MHz period.
TEST(ReceiverInfoConvert, TestModeAndFrameRate)
{
    SRcvDetectData card = ZeroCard();
    card.bytes[rcvdetect::kTestMode] = uint8_t((19 << 3) | 0x04 | 0x03);
    card.bytes[rcvdetect::kTestPeriodBE] = 0x1F; // 2083333
    card.bytes[rcvdetect::kTestPeriodBE + 1] = 0xCA;
    card.bytes[rcvdetect::kTestPeriodBE + 2] = 0x05;
    SRcvCardRecord r = Convert(card);
    EXPECT_EQ(3, r.bytes[kTestMode]);
    EXPECT_EQ(1, r.bytes[kTestPattern]);
    EXPECT_EQ(19, r.bytes[kTestPatternNumber]);
    EXPECT_NEAR(60.0f, GetF32(r, kTestFrameRate), 60.0f * 1e-6f);

    card.bytes[rcvdetect::kTestPeriodBE] = 0xFF;
    card.bytes[rcvdetect::kTestPeriodBE + 1] = 0xFF;
    card.bytes[rcvdetect::kTestPeriodBE + 2] = 0xFF;
    r = Convert(card);
    EXPECT_FLOAT_EQ(float(0.125e9 / 16777215.0), GetF32(r, kTestFrameRate));

    std::memset(card.bytes + rcvdetect::kTestPeriodBE, 0, 3);
    r = Convert(card);
    EXPECT_EQ(0.0f, GetF32(r, kTestFrameRate));
    EXPECT_FALSE(std::isinf(GetF32(r, kTestFrameRate)));
}

// The module block check: a matching CRC marks the item valid and copies the
// content the item keeps; a flipped byte of the record marks it invalid.
TEST(ReceiverInfoConvert, ModuleBlockCrc)
{
    struct Case {
        EModuleBlockItem kind;
        size_t recordSize;
        size_t contentSize;
    } cases[] = {{EModuleBlockItem::Cabinet, 32, 14},
                 {EModuleBlockItem::MaxBright, 32, 2},
                 {EModuleBlockItem::Uid, 32, 16},
                 {EModuleBlockItem::Gamut, 48, 48}};
    for (const Case& c : cases) {
        uint8_t record[48];
        for (size_t i = 0; i < sizeof(record); ++i)
            record[i] = uint8_t(0x41 + i * 7);
        uint8_t block[252] = {};
        std::memcpy(block, record, c.recordSize);
        const uint32_t crc = Crc32(block, sizeof(block));

        uint8_t item[64];
        std::memset(item, 0xEE, sizeof(item));
        CReceiverInfo::CheckModuleBlockCrc(c.kind, record, crc, item);
        EXPECT_EQ(1, item[0]) << c.contentSize;
        EXPECT_EQ(0xEE, item[1]);
        EXPECT_EQ(0xEE, item[2]);
        EXPECT_EQ(0, std::memcmp(item + 3, record, c.contentSize)) << c.contentSize;
        EXPECT_EQ(0xEE, item[3 + c.contentSize]) << c.contentSize;

        for (size_t flipped : {size_t(0), c.contentSize - 1, c.recordSize - 1}) {
            uint8_t bad[48];
            std::memcpy(bad, record, sizeof(bad));
            bad[flipped] ^= 0x01;
            CReceiverInfo::CheckModuleBlockCrc(c.kind, bad, crc, item);
            EXPECT_EQ(0, item[0]) << c.contentSize << " flipped " << flipped;
            EXPECT_EQ(0, std::memcmp(item + 3, bad, c.contentSize));
        }
        // Bytes past the record are not part of the block.
        uint8_t tail[48];
        std::memcpy(tail, record, sizeof(tail));
        if (c.recordSize < sizeof(tail)) {
            tail[c.recordSize] ^= 0xFF;
            CReceiverInfo::CheckModuleBlockCrc(c.kind, tail, crc, item);
            EXPECT_EQ(1, item[0]);
        }
    }
}
