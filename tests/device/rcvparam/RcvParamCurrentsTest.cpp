// Drive currents the parameter set combines from the current calculator's
// answers: the virtual red code, the defaults, scaling by an output factor
// and the current-bright record read back from its send image.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "support/ChipParamSet.h"

#include <gtest/gtest.h>

#include <cstring>

using tqtest::ChipParamSet;

namespace {
constexpr int kUnsupported = int(0xE0830003);
}

// The stored virtual red code counts only inside the chip's range, bounds
// included.
TEST(RcvParamCurrents, VirtualRedCurrentInsideTheRange)
{
    ChipParamSet p;
    p.Chip(16);
    ASSERT_EQ(p->GetMinCurrent(), 0);
    const int highest = p->GetMaxCurrent();
    const int fallback = p->GetDefaultCurrent();
    ASSERT_LT(highest, 255);
    struct SCase {
        int stored, shown;
    };
    for (const SCase& c : {SCase{highest, highest}, SCase{highest + 1, fallback}, SCase{0, 0}, SCase{255, fallback}}) {
        p->SetVirtualRedCurrent(uint8_t(c.stored));
        EXPECT_EQ(p->GetVirtualRedCurrent(), c.shown) << c.stored;
    }
    // A chip whose largest code is 255 keeps every stored code.
    ChipParamSet wide;
    wide.Chip(133);
    ASSERT_EQ(wide->GetMaxCurrent(), 255);
    wide->SetVirtualRedCurrent(255);
    EXPECT_EQ(wide->GetVirtualRedCurrent(), 255);
}

// The defaults reach the three stored codes and the virtual red code.
TEST(RcvParamCurrents, SetDefaultCurrent)
{
    for (int chip : {16, 133, 124}) {
        ChipParamSet p;
        p.Chip(chip);
        p->storedCurrent1 = p->storedCurrent2 = p->storedCurrent3 = 7;
        p->SetVirtualRedCurrent(9);
        const int expected = p->GetDefaultCurrent();
        EXPECT_EQ(p->SetDefaultCurrent(), expected) << chip;
        EXPECT_EQ(p->storedCurrent1, expected);
        EXPECT_EQ(p->storedCurrent2, expected);
        EXPECT_EQ(p->storedCurrent3, expected);
        EXPECT_EQ(p->virtualRedCurrent, expected);
    }
}

// Scaling the selected colours by an output factor within the chip's range;
// the first setter failure ends the operation.
TEST(RcvParamCurrents, SetCurrentByOutputPercent)
{
    ChipParamSet p;
    p.Chip(16);
    ASSERT_EQ(p->GetMaxCurrent(), 63);
    ASSERT_EQ(p->SetRedCurrent(40), 0);
    ASSERT_EQ(p->SetGreenCurrent(30), 0);
    ASSERT_EQ(p->SetBlueCurrent(41), 0);
    EXPECT_EQ(p->SetCurrentByOutputPercent(0.5f, 5), 0);
    EXPECT_EQ(p->GetRedCurrent(), 20);
    EXPECT_EQ(p->GetGreenCurrent(), 30);
    EXPECT_EQ(p->GetBlueCurrent(), 20);

    // Growing past the largest code stops at it.
    EXPECT_EQ(p->SetCurrentByOutputPercent(3.0f, 2), 0);
    EXPECT_EQ(p->GetGreenCurrent(), 63);

    // A chip whose codes cannot be written reports it; nothing changes.
    ChipParamSet q;
    q.Chip(184).Custom(3, 0x8C).Custom(2, 0x05);
    const SChipCustom before = q->GetChipCustom();
    EXPECT_EQ(q->SetCurrentByOutputPercent(0.5f, 7), kUnsupported);
    const SChipCustom after = q->GetChipCustom();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

// A round trip through the send image: a keeps its low byte only, every
// third c value grows by 1 (255 stays), gain words come back as gain values.
TEST(RcvParamCurrents, CurrentBrightRoundTrip)
{
    ChipParamSet p;
    p.Chip(200);
    uint8_t record[CHWParamRcvGeneral::kCurrentBrightParamBytes];
    for (int i = 0; i < CHWParamRcvGeneral::kCurrentBrightParamBytes; ++i)
        record[i] = uint8_t(7 * i + 3);
    record[30 + 3 * 4 + 2] = 255;
    ASSERT_EQ(p->SetCurrentBrightParam(record, sizeof record), 0);
    p->UpdateCurrentBrightSendData();
    uint8_t* image = p->GetCurrentBrightSendData();
    for (int i = 0; i < 30; ++i) {
        image[64 + 2 * i] = uint8_t(i);
        image[65 + 2 * i] = uint8_t(0x40 + i);
    }
    p->UpdateBrightCurrentParam(0);

    uint8_t back[CHWParamRcvGeneral::kCurrentBrightParamBytes];
    ASSERT_EQ(p->GetCurrentBrightParam(back, sizeof back), 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(back[2 * i], record[2 * i]) << i;
        EXPECT_EQ(back[2 * i + 1], 0) << i;
        EXPECT_EQ(back[20 + i], record[20 + i]) << i;
        EXPECT_EQ(back[30 + 3 * i], record[30 + 3 * i]) << i;
        EXPECT_EQ(back[31 + 3 * i], record[31 + 3 * i]) << i;
        const int third = record[32 + 3 * i];
        EXPECT_EQ(back[32 + 3 * i], third == 255 ? 255 : third + 1) << i;
        for (int k = 0; k < 3; ++k) {
            const int n = 3 * i + k;
            const uint16_t gain = p->GetChipCurrentGainVal(uint16_t(n << 8 | (0x40 + n)));
            EXPECT_EQ(back[60 + 2 * n] | back[61 + 2 * n] << 8, gain) << n;
            EXPECT_EQ(back[120 + n], record[120 + n]) << n;
        }
    }
}

// A loaded base block's three currents are clamped into their chip's range;
// other chips' blocks stay as they are.
TEST(RcvParamCurrents, DeadPixelCurrentsOfALoadedBlock)
{
    struct SCase {
        int chip, second;
        int in[3];
        int out[3];
        int result;
    };
    const SCase cases[] = {
        {194, 0, {10, 100, 250}, {20, 100, 200}, 200},   // ICN2065
        {193, 0, {19, 20, 201}, {20, 20, 200}, 200},     // ICN2055
        {229, 115, {16, 255, 25}, {25, 255, 25}, 255},   // DP5525 with DP3265
        {229, 0, {16, 255, 17}, {17, 254, 17}, 254},     // DP5525 alone
        {229, 305, {0, 24, 26}, {25, 25, 26}, 255},      // DP5525 with DP3269
        {116, 0, {0, 24, 255}, {25, 25, 255}, 255},      // DP3263
        {16, 0, {0, 1, 255}, {0, 1, 255}, 0},            // no range
        {16 + 256 * 1, 0, {0, 1, 255}, {0, 1, 255}, 0},  // high byte of the chip type counts
    };
    CHWParamRcvGeneral p;
    for (const SCase& c : cases) {
        SRcvParamBasic block = SRcvParamBasic::Defaults();
        block.SetByte(58, uint8_t(c.chip));
        block.SetByte(520, uint8_t(c.chip >> 8));
        block.SetByte(237, uint8_t(c.second));
        block.SetByte(521, uint8_t(c.second >> 8));
        for (int i = 0; i < 3; ++i)
            block.SetByte(207 + i, uint8_t(c.in[i]));
        const SRcvParamBasic before = block;
        EXPECT_EQ(p.MakeCurrentOfDeadPixcelValid(block), c.result) << c.chip;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(block.Byte(207 + i), c.out[i]) << c.chip << " colour " << i;
        // Nothing else in the block changes.
        for (int b = 0; b < SRcvParamBasic::kSize; ++b) {
            if (b < 207 || b > 209) {
                ASSERT_EQ(block.Byte(b), before.Byte(b)) << c.chip << " byte " << b;
            }
        }
    }
}
