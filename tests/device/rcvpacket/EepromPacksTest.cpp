// The card's EEPROM contents: the EEPROM packs, the current and thermal
// packs and the 128-byte EEPROM image, on one fixture whose every source
// value differs.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ParamPacks.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "PackTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace pp = parampack;
using tqtest::BE32At;
using tqtest::Bytes;
using tqtest::PackAt;

namespace {

std::unique_ptr<CHWParamRcvGeneral> EepromSet()
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    for (int i = 0; i < 4; ++i)
        p->eepromParamBlock[i] = 0x101u + unsigned(i); // Y: 01 02 03 04
    p->eepromParamBlock[4] = 1;                        // EEPROM flag
    for (int i = 0; i < 9; ++i)
        p->eepromParamBlock[5 + i] = 0x1001u + unsigned(i); // W_i
    p->eepromSwitch = 1;                                    // EEPROM option
    SRcvImageOptions& o = p->imageOptions;
    o.cardSetting0 = 0xABCD21;
    for (int i = 0; i < 5; ++i)
        o.cardSettings[i] = uint8_t(0x22 + i);
    o.markerFlag1 = 1;
    p->heightWithVoidLines = 0x0203;
    p->widthWithVoidLines = 0x0405;
    p->voidLineFlags = 1;
    p->voidLineStart = 5;
    p->voidLineCount = 6;
    p->voidLineInterval = 7;
    p->eepromOptionSwitch = 1;
    p->chipControlFactor = 2.25f;
    tqtest::SetGammaValues(*p, [](int i) { return 3 * i + 1; });
    const float points[6] = {0.5f, 0.25f, 1.0f, 0.75f, 1.5f, -0.2f}; // low points, then high points
    std::copy(points, points + 6, p->gammaFloats);
    p->calibrationThreshold = SThresholdParam{{10, 300, 64, 0xBEEF}, 0x7A};
    p->seamCoeffThreshold = SThresholdParam{{0, 1, 2, 0xCAFE}, 0x5B};
    p->switchStatus = 0x0F;
    p->frameParamBlock = SFrameParamBlock{1, 0x3231, 0x33, 0x34};
    p->eepromOptionWord = 0x4241;
    p->adjustBaseDACParam = 100;
    p->adjustPercentDACParam = 10;
    p->gammaCaliFlags = 2;
    p->grayCaliStepExp = 2;
    p->screenShake = 0x85;
    CXM11202GRegData xm;
    xm.AddRegEntry(0xD786, 0x61);
    xm.AddRegEntry(0xD796, 0x62);
    xm.AddRegEntry(0xD7A6, 0x63);
    xm.AddRegEntry(0xD0A0, 0x01);
    p->SetXM11202GRegData(xm);
    p->customerFloats[0] = 1.0f;
    p->customerFloats[1] = 2.0f;
    p->customerFloats[2] = -1.0f;
    p->eepromOptionByte = 0x51;
    p->eepromOptionFlag = 0x52;
    p->rcvOptionFlag = 0x53;
    p->eepromOptionByte2 = 0x54;
    p->eepromOptionByte3 = 0x55;
    p->eepromOptionInverted = 0x56;
    p->screenShowByte = 0x57;
    return p;
}

const Bytes kCustomerBlock = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0xBF};

using ImageEntry = std::pair<uint32_t, Bytes>;

std::vector<ImageEntry> EntriesOf(const Bytes& packs, int count, const pp::SPackKind& kind)
{
    std::vector<ImageEntry> entries;
    for (int k = 0; k < count; ++k) {
        const uint8_t* pack = PackAt(packs, kind, k);
        const uint32_t length = BE32At(pack + 10);
        entries.push_back({BE32At(pack + 6), Bytes(pack + 14, pack + 14 + std::min<uint32_t>(length, 256))});
    }
    return entries;
}

std::vector<ImageEntry> ExpectedEntries(const Bytes& coef, bool customer25)
{
    std::vector<ImageEntry> e = {
        {0x41, {0x21, 0x22, 0x23, 0x24, 0x25}},
        {0x4B, {0x26, 0x34}},              // C_5, relay byte 3
        {0x4D, {0x23, 0x00, 0x00, 0x51}},  // gamma 2.25 rounded, O_1
        {0x51, {0x02, 0x03, 0x04, 0x05}},  // void-line area height, width
        {0x55, {0x01, 0x05, 0x06, 0x07, 0x00}},
        {0x6F, {0x01}},
        {0x71, {0x52}},
        {0x7C, {0x52}}, // O_3 0x53 with bit 0 flipped
        {0x7D, {0x54}},
        {0x7E, {0x55, 0x01, 0x7E}}, // O_5, A_1 = 382
        {0xB2, {0x0F}},
        {0xB3, {0x61, 0x62, 0x63, 0x01}},
    };
    if (customer25)
        e.push_back({0xC1, kCustomerBlock});
    // A_2 958, A_3 2302, B_1 574, B_2 1726, B_3 961, K 1, 1, 48.
    e.push_back({0xCE, {0x03, 0xBE, 0x08, 0xFE, 0x02, 0x3E, 0x06, 0xBE, 0x03, 0xC1, 0x00, 0x01, 0x00, 0x01, 0x00, 0x30}});
    e.push_back({0xDE, coef});
    e.push_back({0xE0, {0x0A}});
    e.push_back({0xE2,
                 {0x1F, 0x00, 0xBE, 0x06, 0xC1, 0x06, // T 31, 1726, 1729
                  0xEF, 0xBE, 0x7A,                   // calibration threshold value and byte
                  0x01, 0x00, 0x04, 0x03, 0xC7, 0x03, // S 1, 772, 967
                  0xFE, 0xCA, 0x5B,                   // seam threshold value and byte
                  0x31, 0x32, 0x33,                   // relay 0-2
                  0x41, 0x42,                         // EMC
                  0x0A,                               // DAC 100 x 0.105
                  0x56, 0x57, 0x00, 0x85}});          // O_6, O_7, 0, screen shake
    return e;
}

Bytes BrightCoef(CHWParamRcvGeneral& p)
{
    Bytes coef(2, 0);
    p.GetBrightAdjCoefForEeprom(coef.data());
    return coef;
}

} // namespace

// Protects the EEPROM packs: addresses, lengths and data in their order.
TEST(EepromPacks, EveryEntry)
{
    auto p = EepromSet();
    Bytes packs = tqtest::PreparedPacks(pp::kEeprom, 17);
    int count = 0;
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetEepromPack(packs.data(), &count), 0);
    ASSERT_EQ(count, 16);
    EXPECT_EQ(EntriesOf(packs, count, pp::kEeprom), ExpectedEntries(BrightCoef(*p), false));
    EXPECT_EQ(PackAt(packs, pp::kEeprom, 0)[0], 0x1B);
    EXPECT_EQ(PackAt(packs, pp::kEeprom, 16)[7], 0); // the 17th pack is left
}

// Protects customer 25: its 12-byte block enters at 0xC1 and moves the
// last four entries one place later.
TEST(EepromPacks, Customer25)
{
    tqtest::ScopedCustomerId customer(25);
    auto p = EepromSet();
    Bytes packs = tqtest::PreparedPacks(pp::kEeprom, 17);
    int count = 0;
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetEepromPack(packs.data(), &count), 0);
    ASSERT_EQ(count, 17);
    EXPECT_EQ(EntriesOf(packs, count, pp::kEeprom), ExpectedEntries(BrightCoef(*p), true));
    auto image = tqtest::ClearedImage<SRcvParamBufForEeprom>();
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvParamBufForEeprom(image.get()), 0);
    EXPECT_EQ(Bytes(image->bytes + 54, image->bytes + 66), kCustomerBlock);
}

// Protects the rules of single values: the gamma code rounded for packs
// and truncated for the image (single precision), the relay byte only with
// its flag, equal references giving K = 0, the DAC sign, the marker byte.
TEST(EepromPacks, ValueRules)
{
    const struct {
        float gamma;
        uint8_t rounded, truncated;
    } gammas[] = {{2.25f, 0x23, 0x22}, {2.8f, 0x28, 0x28}, {2.2f, 0x22, 0x22}, {1.0f, 0x10, 0x10}, {2.96f, 0x30, 0x29}};
    for (const auto& g : gammas) {
        auto p = EepromSet();
        p->chipControlFactor = g.gamma;
        Bytes packs = tqtest::PreparedPacks(pp::kEeprom, 17);
        int count = 0;
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetEepromPack(packs.data(), &count), 0);
        EXPECT_EQ(PackAt(packs, pp::kEeprom, 2)[14], g.rounded) << g.gamma;
        auto image = tqtest::ClearedImage<SRcvParamBufForEeprom>();
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvParamBufForEeprom(image.get()), 0);
        EXPECT_EQ(image->bytes[27], g.truncated) << g.gamma;
    }

    auto p = EepromSet();
    p->frameParamBlock.flags = 0;
    for (int c = 0; c < 3; ++c)
        p->gammaFloats[3 + c] = p->gammaFloats[c];
    p->adjustPercentDACParam = 0xF6; // -10 %
    p->imageOptions.markerFlag2 = 1;
    Bytes packs = tqtest::PreparedPacks(pp::kEeprom, 17);
    int count = 0;
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetEepromPack(packs.data(), &count), 0);
    const std::vector<ImageEntry> entries = EntriesOf(packs, count, pp::kEeprom);
    EXPECT_EQ(entries[1], ImageEntry(0x4B, {0x26}));
    EXPECT_EQ(Bytes(entries[12].second.begin() + 10, entries[12].second.end()), Bytes(6, 0)); // K 0, 0, 0
    EXPECT_EQ(entries[15].second[23], 0xF6);
    auto image = tqtest::ClearedImage<SRcvParamBufForEeprom>();
    image->bytes[88] = 0xEE;
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvParamBufForEeprom(image.get()), 0);
    EXPECT_EQ(image->bytes[88], 0xEE);
    EXPECT_EQ(image->bytes[19], 0x99);
    EXPECT_EQ(image->bytes[91], 0xF6);
    EXPECT_EQ(Bytes(image->bytes + 112, image->bytes + 118), Bytes(6, 0));
}

// Protects every offset of the image on one fixture; bytes the image does
// not own keep the caller's value.
TEST(EepromImage, EveryOffset)
{
    auto p = EepromSet();
    auto image = tqtest::ClearedImage<SRcvParamBufForEeprom>();
    std::fill(image->bytes, image->bytes + 128, uint8_t(0xEE));
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvParamBufForEeprom(image.get()), 0);
    const uint8_t E = 0xEE;
    const Bytes expected = {
        0x01, 0x10, 0x04, 0x10, 0x07, 0x10, 0x02, 0x10, 0x03, 0x10, // 0: W_0, W_3, W_6, W_1, W_2
        0x05, 0x10, 0x06, 0x10, 0x08, 0x10, 0x09, 0x10,             // 10: W_4, W_5, W_7, W_8
        0x01, 0x77,                                                 // 18: flag, marker
        0x21, 0x22, 0x23, 0x24, 0x25, 0x26, E,                      // 20: C_0 .. C_5
        0x22, 0x00, 0x00, 0x51, E,                                  // 27: gamma truncated, 0, 0, O_1
        0x03, 0x02, 0x05, 0x04,                                     // 32: void-line area
        0x01, 0x05, 0x06, 0x07, 0x00, E,                            // 36: void lines, switch inverted
        0x01, 0x01, 0x01, 0x02, 0x03, 0x04,                         // 42: calibration, option, Y
        E, E, E, E, E, E,                                           // 48
        E, E, E, E, E, E, E, E, E, E, E, E,                         // 54: customer block (customer 25 only)
        0x1F, 0x00, 0xBE, 0x06, 0xC1, 0x06,                         // 66: T
        0xEF, 0xBE, 0x7A, 0x0F,                                     // 72: threshold, switches
        0x01, 0x00, 0x04, 0x03, 0xC7, 0x03,                         // 76: S
        0xFE, 0xCA, 0x5B,                                           // 82: seam threshold
        0x31, 0x32, 0x33, 0x34,                                     // 85: relay 0-3
        0x41, 0x42, 0x0A, 0x56, 0x57, 0x85, 0x54,                   // 89: EMC, DAC, O_6, O_7, shake, O_4
        E, E, 0x55, E,                                              // 96: O_5 at 98
        0x7E, 0x01, 0xBE, 0x03, 0xFE, 0x08,                         // 100: A
        0x3E, 0x02, 0xBE, 0x06, 0xC1, 0x03,                         // 106: B
        0x01, 0x00, 0x01, 0x00, 0x30, 0x00,                         // 112: K
        0x61, 0x62, 0x63, 0x01,                                     // 118: XM11202G bytes
        0x52, 0x52, 0x0A, E, 0x06, 0x00,                            // 122: O_2, O_3 inverted, shift code, 6
    };
    ASSERT_EQ(expected.size(), 128u);
    EXPECT_EQ(Bytes(image->bytes, image->bytes + 128), expected);
    EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvParamBufForEeprom(nullptr), hvn::E_BAD_ARG);
}

// Protects the current packs: the 24-byte current block at 0x0100 and the
// 22-byte thermal block at 0x0127.
TEST(EepromPacks, CurrentAndThermal)
{
    auto p = EepromSet();
    Bytes current(24, 0), thermal(22, 0);
    p->GetRcvCurrentInfoForEeprom(current.data());
    p->GetRcvThermalCaliInfoForEeprom(thermal.data(), 22);
    Bytes packs = tqtest::PreparedPacks(pp::kCurrentEeprom, 2);
    int count = 0;
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetCurrentEepromPack(packs.data(), &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(EntriesOf(packs, count, pp::kCurrentEeprom), (std::vector<ImageEntry>{{0x0100, current}, {0x0127, thermal}}));
    EXPECT_EQ(packs[0], 0x2B);
    tqtest::AssertCapture asserts;
    EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetCurrentEepromPack(nullptr, &count), hvn::E_NULL_ARG);
    EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetEepromPack(packs.data(), nullptr), hvn::E_NULL_ARG);
    EXPECT_TRUE(tqtest::Saw(asserts, "pEepromPack && pPackCount"));
}
