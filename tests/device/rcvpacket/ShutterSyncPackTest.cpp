// The shutter-sync pack and image: frame multiplier, scan pass timing,
// blank time and delay, their order in the pack and the stored values.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ParamPacks.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "PackTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace pp = parampack;
using tqtest::BE16At;
using tqtest::BE24At;
using tqtest::Bytes;

namespace {

Bytes ShutterPack(CHWParamRcvGeneral& p)
{
    Bytes pack = tqtest::PreparedPacks(pp::kShutterSync, 1);
    EXPECT_EQ(CSendAndSaveRcvParam(&p).GetShutterSyncPack(pack.data()), 0);
    return pack;
}

struct SSyncFields {
    unsigned first, step, last;
};

SSyncFields FieldsOf(const Bytes& pack) { return {BE24At(&pack[20]), BE24At(&pack[23]), BE24At(&pack[26])}; }

// Pass time of the ordinary rule: (G fs + close + 5) n s.
double PassTime(CHWParamRcvGeneral& p)
{
    int s = 0, g = 0;
    p.GetChipScrambleAndGclk(s, g);
    return (double(g) * p.GetSerialClockFrequency() + uint16_t(p.GetRcvtCloseTime()) + 5.0) * p.GetScanMode() * s;
}

} // namespace

// Protects the frame multiplier of the three modes.
TEST(ShutterSyncPack, FrameMultiplier)
{
    const struct {
        uint8_t mode;
        float rate, second, angle, expected;
    } cases[] = {
        {0, 60.0f, 60.0f, 360.0f, 1.0f},  {0, 60.0f, 60.0f, 180.0f, 2.0f},  {0, 20.0f, 60.0f, 360.0f, 3.0f},
        {0, 10.0f, 60.0f, 180.0f, 6.0f},  {0, 60.0f, 60.0f, 1.0f, 360.0f}, {1, 60.0f, 30.0f, 360.0f, 4.0f},
        {1, 50.0f, 24.0f, 360.0f, 6.25f}, {2, 60.0f, 23.976f, 90.0f, 3.0f}, {2, 60.0f, 50.0f, 90.0f, 1.0f},
        {0, 60.0f, 60.0f, 0.0f, 0.0f},    {1, 60.0f, 0.0f, 360.0f, 0.0f},
    };
    for (const auto& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->shutterFrameMode = c.mode;
        p->shutterFrameRate = c.rate;
        p->videoFrameRate = c.second;
        p->shutterAngle = c.angle;
        EXPECT_FLOAT_EQ(CSendAndSaveRcvParam(p.get()).GetFrameMultiplier(), c.expected)
            << int(c.mode) << " " << c.rate << " " << c.second << " " << c.angle;
    }
}

// Protects the pack on a fixture: fixed head bytes, the shutter byte, the
// multiplier, the scramble count, blank time, step and delay in their
// places, and the values stored for the next send.
TEST(ShutterSyncPack, FieldsOnAFixture)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->shutterFrameRate = 60.0f;
    p->shutterAngle = 120.0f; // three passes a frame
    p->shutterByte = 0x5C;
    p->chipType = 200; // MBI5253: 15 scrambles of 514 GCLKs
    p->scanMode = 4;
    const double h = 3.0;
    const double V = CHWParamRcvGeneral::GetVsyncNum(60.0);
    const double b = PassTime(*p);
    ASSERT_GT(b, 0.0);
    const double U = V - h * b;
    // Three passes of this length overrun the frame: the step and delay
    // are negative and go out as their low 24 bits.
    const unsigned step = unsigned(int(U / h)) & 0xFFFFFF;
    const unsigned delay = unsigned(int(U - 20000 - 2 * (U / h))) & 0xFFFFFF;
    int s = 0, g = 0;
    p->GetChipScrambleAndGclk(s, g);

    const Bytes pack = ShutterPack(*p);
    EXPECT_EQ(pack[0], 0x85);
    EXPECT_EQ(Bytes(pack.begin() + 1, pack.begin() + 11),
              (Bytes{0x00, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x00, 0x40}));
    EXPECT_EQ(pack[16], 0x5C);
    EXPECT_EQ(pack[17], 3);
    EXPECT_EQ(BE16At(&pack[18]), unsigned(s));
    EXPECT_EQ(FieldsOf(pack).first, 20000u);
    EXPECT_EQ(FieldsOf(pack).step, step);
    EXPECT_EQ(FieldsOf(pack).last, delay);
    EXPECT_EQ(Bytes(pack.begin() + 29, pack.end()), Bytes(pack.size() - 29, 0));
    EXPECT_EQ(Bytes(pack.begin() + 11, pack.begin() + 16), Bytes(5, 0));
    // Not overridden: blank time and step are stored.
    EXPECT_EQ(p->imageOptions.shutterSync.blankTime, 20000);
    EXPECT_EQ(p->imageOptions.shutterSync.step, int(U / h));

    // Output order 1 puts the delay first.
    p->imageOptions.shutterSync.outputOrder = 1;
    const SSyncFields swapped = FieldsOf(ShutterPack(*p));
    EXPECT_EQ(swapped.first, delay);
    EXPECT_EQ(swapped.last, 20000u);

    // A multiplier below 2 has no step; its delay runs over the fraction.
    p->imageOptions.shutterSync.outputOrder = 0;
    p->shutterAngle = 240.0f; // h = 1.5
    const double U2 = V - 1.5 * b;
    const SSyncFields one = FieldsOf(ShutterPack(*p));
    EXPECT_EQ(one.step, 0u);
    EXPECT_EQ(one.last, unsigned(int(U2 - 20000 + 0.5 * b)) & 0xFFFFFF);
}

// Protects mode 2: no blank time and no delay, the step from the chip's
// black-field time, unless the stored values override them.
TEST(ShutterSyncPack, ModeTwoAndOverride)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->shutterFrameMode = 2;
    p->videoFrameRate = 50.0f;
    const unsigned step = unsigned(int(p->GetChipBlackFiledTime() / 8.0));
    SSyncFields f = FieldsOf(ShutterPack(*p));
    EXPECT_EQ(f.first, 0u);
    EXPECT_EQ(f.step, step);
    EXPECT_EQ(f.last, 0u);
    EXPECT_EQ(p->imageOptions.shutterSync.blankTime, 0);

    p->imageOptions.shutterSync.overrideTiming = 1;
    p->imageOptions.shutterSync.blankTime = 12345;
    p->imageOptions.shutterSync.step = 678;
    f = FieldsOf(ShutterPack(*p));
    EXPECT_EQ(f.first, 12345u);
    EXPECT_EQ(f.step, 678u);
    EXPECT_EQ(f.last, 0u);
    // Overridden values are not written back.
    EXPECT_EQ(p->imageOptions.shutterSync.blankTime, 12345);
    EXPECT_EQ(p->imageOptions.shutterSync.step, 678);
}

// Protects the blank time of the LS973x decoding chips: 20000 up to a
// 4051 close-time count of 207, k x 96 + 101 from 208 on.
TEST(ShutterSyncPack, Ls973xBlankTime)
{
    const struct {
        int k;
        unsigned blank;
    } cases[] = {{0, 20000}, {207, 20000}, {208, 20069}, {8191, 786437}};
    for (const auto& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->decodingChipType = 6; // LS9737
        ASSERT_TRUE(p->IsLS973xSerialDecodingChip());
        p->closeTimeEnable4051 = uint16_t((c.k << 1) | 1);
        EXPECT_EQ(FieldsOf(ShutterPack(*p)).first, c.blank) << c.k;
    }
    // Other decoders keep 20000 whatever the count.
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->closeTimeEnable4051 = 416;
    EXPECT_EQ(FieldsOf(ShutterPack(*p)).first, 20000u);
}

// Protects the MBI5264's own pass timing from its register block.
TEST(ShutterSyncPack, Mbi5264Timing)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 228;
    p->shutterAngle = 120.0f;
    uint8_t* P = p->chipCustomPlus.bytes;
    P[42] = 0x01;
    P[43] = 0x20; // 288
    P[37] = 10;
    P[48] = 0x05;
    P[49] = 0x89; // C 11, S 2, v 4
    int s = 0, g = 0;
    p->GetChipScrambleAndGclk(s, g);
    const double fs = std::max<int>(p->GetSerialClockFrequency(), 1);
    const double B = 125.0 / (2.0 * fs);
    const double D = 1000.0 / (11.0 / (2.0 * 4.0) * B) * (p->GetShiftTime() + 300 + g) * p->GetScanMode() * s;
    const double V = CHWParamRcvGeneral::GetVsyncNum(60.0);
    const double U = (8.0 * V - 42000.0 / B - D * 3.0) / 8.0;
    const double T = D / 8.0;
    const SSyncFields f = FieldsOf(ShutterPack(*p));
    EXPECT_EQ(f.step, unsigned(int(U / 3.0)) & 0xFFFFFF);
    EXPECT_EQ(f.last, unsigned(int(U - 20000 - 2 * (U / 3.0) + 0.0 * T)) & 0xFFFFFF);
}

// Protects the image: pack bytes 11-74 as data, trailer 0, 64, 1.
TEST(ShutterSyncImage, PackBytesElevenOn)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->shutterAngle = 120.0f;
    p->shutterByte = 0x5C;
    Bytes pack = tqtest::PreparedPacks(pp::kShutterSync, 1);
    pack[3] = 0xFF;
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetShutterSyncPack(pack.data()), 0);
    auto image = tqtest::ClearedImage<SRcvShutterSyncBufForSPIFlash>();
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvShutterSyncBufForSPIFlash(image.get()), 0);
    EXPECT_EQ(Bytes(image->data, image->data + 64), Bytes(pack.begin() + 11, pack.begin() + 75));
    EXPECT_EQ(image->data[5], 0x5C);
    EXPECT_EQ(image->data[64], 0);
    EXPECT_EQ(image->Field(0), 0);
    EXPECT_EQ(image->Field(1), 64);
    EXPECT_EQ(image->Field(2), 1);
    EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvShutterSyncBufForSPIFlash(nullptr), hvn::E_BAD_ARG);
    EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetShutterSyncPack(nullptr), hvn::E_NULL_ARG);
    EXPECT_EQ(CSendAndSaveRcvParam(nullptr).GetShutterSyncPack(pack.data()), hvn::E_NULL_ARG);
}
