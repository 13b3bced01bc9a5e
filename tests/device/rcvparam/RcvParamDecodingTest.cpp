// Decoding chips: enable switches, option bytes, names, the register image
// and the type kept after loading a file.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// The 32-byte buffer starts zeroed and the call is given 31, so the last byte stays 0. That
// matters because GetShowDecodingTypeName adds no terminator when it cuts a name short.
std::string Name(const CHWParamRcvGeneral& p)
{
    char buffer[32] = {};
    EXPECT_EQ(p.GetShowDecodingTypeName(buffer, 31), 0);
    return buffer;
}

// Value of register `reg` in the image, or -1.
int Reg(const CHWParamRcvGeneral& p, uint8_t reg)
{
    // The image opens with 21 pairs of register number and value, 42 bytes in all. Values are
    // bytes, so -1 cannot be mistaken for one.
    const uint8_t* image = p.GetDecodeParam();
    for (int i = 0; i < 21; ++i)
        if (image[2 * i] == reg)
            return image[2 * i + 1];
    return -1;
}

} // namespace

// Each enable writes its type, 5-bit code and option layout; disabling
// clears the code only.
TEST(RcvParamDecoding, EnableSwitches)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    // With a zero module count code the name follows the decoding code and flags; with the default
    // code other selection flags would decide it.
    p->moduleCountCode = 0;

    // The type number and the 5-bit code can differ: type 28 is stored as code 3, and
    // decodingSubType 1 tells it from the other types sharing that code. The option 9 does not fit
    // the low three bits, which end up holding 5.
    p->SetIsICND2019Enabled(true, false, 9);
    EXPECT_EQ(p->decodingChipType, 28);
    EXPECT_EQ(p->decodingFlags >> 3, 3);
    EXPECT_EQ(p->decodingSubType, 1);
    EXPECT_EQ(p->decodingSubType2, 0);
    EXPECT_EQ((p->decodingICNum >> 3) & 1, 1);
    EXPECT_EQ(p->decodingICNum & 7, 5);
    EXPECT_FALSE(p->IsHasICN2018());
    EXPECT_EQ(Name(*p), "ICND2019");

    p->ResetDecoding();
    // IsHasSM5266 still answers true after the disable, so it does not depend on the code, which
    // is 0 by then.
    p->SetIsSM5266Enabled(true);
    p->SetIsSM5266Enabled(false);
    EXPECT_TRUE(p->IsHasSM5266());
    EXPECT_EQ(p->decodingFlags >> 3, 0);

    // Bit 7 is set beforehand to show that the options leave it alone: the result is 0x80 + 0x40 +
    // 0x08 + 5 = 0xCD.
    p->decodingICNum = 0x80;
    p->SetIsTC7559Enabled(true, 3, 5, 1);
    EXPECT_EQ(p->decodingChipType, 30);
    EXPECT_EQ(p->decodingFlags >> 3, 27);
    EXPECT_EQ(p->decodingICNum, 0x80 + 0x40 + 0x08 + 5);

    p->ResetDecoding();
    p->SetIsSM5266Enabled(true);
    // RT5990 is marked by flag 0x04 beside code 1. Its disable differs from the SM5266 one: it
    // drops the flag and leaves code 1 in place.
    p->SetIsRT5990Enabled(true);
    EXPECT_EQ(p->decodingFlags >> 3, 1);
    EXPECT_TRUE(p->decodingFlags & 0x04);
    p->decodingICNum = 0;
    EXPECT_EQ(Name(*p), "RT5990");
    p->SetIsRT5990Enabled(false);
    EXPECT_FALSE(p->decodingFlags & 0x04);
    EXPECT_EQ(p->decodingFlags >> 3, 1);

    struct Case {
        const char* what;
        std::function<void(CHWParamRcvGeneral&)> enable;
        int type;
        int code;
        int icnum;
    };
    const Case cases[] = {
        {"ICN2013", [](CHWParamRcvGeneral& q) { q.SetIsICN2013Enabled(true, 3, 9); }, 2, 2, (2 << 2) | 3},
        {"SL9739 b", [](CHWParamRcvGeneral& q) { q.SetIsSL9739Enabled(true, true, 6); }, 4, 4, 6},
        {"SL9739 !b", [](CHWParamRcvGeneral& q) { q.SetIsSL9739Enabled(true, false, 7); }, 4, 4, 1 << 3},
        {"SM5366", [](CHWParamRcvGeneral& q) { q.SetIsSM5366Enabled(true, true, 2, 3); }, 5, 5, 1 | 4 | 8},
        {"SL9737", [](CHWParamRcvGeneral& q) { q.SetIsSL9737Enabled(true, nullptr); }, 6, 6, 0x0F},
        {"HX6158H", [](CHWParamRcvGeneral& q) { q.SetIsHX6158HEnabled(true, false, 2); }, 9, 9, 22},
        {"HX6158H bad", [](CHWParamRcvGeneral& q) { q.SetIsHX6158HEnabled(true, true, 9); }, 9, 9, 10},
        {"MBI5981", [](CHWParamRcvGeneral& q) { q.SetIsMBI5981Enabled(true, 2); }, 10, 10, 1},
        {"DP32019", [](CHWParamRcvGeneral& q) { q.SetIsDP32019Enabled(true, 1, 3); }, 11, 11, 8 | 3},
        {"SM5368", [](CHWParamRcvGeneral& q) { q.SetIsSM5368Enabled(true, 0); }, 13, 13, 252},
        {"D7266", [](CHWParamRcvGeneral& q) { q.SetIsD7266Enabled(true, 0x5A); }, 14, 14, 0x5A},
        {"TC6960", [](CHWParamRcvGeneral& q) { q.SetIsTC6960Enabled(true, 4, 1, 1); }, 20, 20, 0x40 | 0x08 | 7},
        {"CFD2138SPC", [](CHWParamRcvGeneral& q) { q.SetIsCFD2138SPCEnabled(true, true, 9); }, 23, 23, 8},
        {"TA6018", [](CHWParamRcvGeneral& q) { q.SetIsTA6018Enabled(true, 3); }, 24, 24, 13},
        {"TC6990", [](CHWParamRcvGeneral& q) { q.SetIsTC6990Enabled(true, true, 2, 3); }, 26, 26, 0x40 | 0x10 | 4},
    };
    for (const Case& c : cases) {
        p->ResetDecoding();
        // Options may keep bits already in this byte, as TC7559 does with bit 7, so it must start
        // at 0 for the whole byte to be compared.
        p->decodingICNum = 0;
        c.enable(*p);
        EXPECT_EQ(p->decodingChipType, c.type) << c.what;
        EXPECT_EQ(p->decodingFlags >> 3, c.code) << c.what;
        EXPECT_EQ(p->decodingICNum, c.icnum) << c.what;
    }
    p->ResetDecoding();
    p->SetIsGM5018Enabled(true);
    EXPECT_EQ(p->decodingFlags, (19 << 3) | 0x04);
    EXPECT_EQ(Name(*p), "GM5018");
}

// LS9736 IC count, the SL9739 extended option and the name rules.
TEST(RcvParamDecoding, CountsOptionsAndNames)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->SetLS9736ICNum(16);
    EXPECT_EQ(p->GetLS9736ICNum(), 16);
    p->SetLS9736ICNum(0);
    EXPECT_EQ(p->GetLS9736ICNum(), 16);
    p->SetLS9736ICNum(3);
    EXPECT_EQ(p->GetLS9736ICNum(), 3);

    // This setter writes code 4 but leaves the chip type at 0, unlike SetIsSL9739Enabled. Of 0x1F
    // the low four bits arrive, bit 4 does not, and bit 7 is set, giving 0x8F.
    p->SetSL9739ExOption(0x1F);
    EXPECT_EQ(p->decodingFlags >> 3, 4);
    EXPECT_EQ(p->decodingFlags2, 0x8F);
    EXPECT_EQ(p->decodingChipType, 0);

    // With the module count code set (the default) the selection flags decide.
    p->SetIsSL9736Enabled(true, nullptr);
    EXPECT_EQ(Name(*p), "138");
    // The selections pile up without being cleared, so each new name also shows precedence:
    // element 2 beats element 16, and sc6618Flag beats both. Element 10 alone changes nothing.
    p->sc6618MultiParam[10] = 1;
    EXPECT_EQ(Name(*p), "138");
    p->sc6618MultiParam[16] = 1;
    EXPECT_EQ(Name(*p), "LS9737_1");
    p->sc6618MultiParam[2] = 1;
    EXPECT_EQ(Name(*p), "LS9736 yang");
    p->sc6618Flag = 1;
    EXPECT_EQ(Name(*p), "7258");
    p->ResetDecodingShixin();
    EXPECT_EQ(Name(*p), "138");

    // From here the code written by SetIsSL9736Enabled above decides the name, and flag 0x04
    // switches it to another one.
    p->moduleCountCode = 0;
    EXPECT_EQ(Name(*p), "LS9736");
    p->decodingFlags |= 0x04;
    EXPECT_EQ(Name(*p), "DM5953/5958");
    p->ResetDecoding();
    EXPECT_EQ(Name(*p), "no decoding");
    // With no code set, decodingICNum alone separates "595" from "no decoding".
    p->decodingICNum = 1;
    EXPECT_EQ(Name(*p), "595");
    p->decodingICNum = 0;
    p->SetIsFM7261Enabled(true, nullptr);
    EXPECT_EQ(Name(*p), "TC7261");
    p->SetIsSL9739Enabled(true, true, 1);
    EXPECT_EQ(Name(*p), "LS9739");

    char buffer[8];
    // The filler shows that the size counts characters only: three are written and the fourth byte
    // stays '#'.
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(p->GetShowDecodingTypeName(buffer, 3), 0);
    EXPECT_EQ(std::string(buffer, 4), "LS9#");
    EXPECT_EQ(p->GetShowDecodingTypeName(nullptr, 3), int(0xE0830000u));
    EXPECT_EQ(p->GetShowDecodingTypeName(buffer, -2), int(0xE0830000u));

    EXPECT_TRUE(p->IsLS973xSerialDecodingChip());
    EXPECT_FALSE(p->IsNotHasOtherDecodingChip());
    const std::pair<int, bool> other[] = {{0, true}, {2, false}, {5, false}, {8, true}, {17, true}, {27, true},
        {30, false}, {31, true}, {200, true}};
    for (const auto& [type, want] : other) {
        p->decodingChipType = uint8_t(type);
        EXPECT_EQ(p->IsNotHasOtherDecodingChip(), want) << type;
    }
    // Type 3 is shared by several chips, so the subtypes decide: with both at 0 it counts as a
    // decoding chip, with decodingSubType2 at 1 it does not.
    p->decodingChipType = 3;
    p->decodingSubType = 0;
    p->decodingSubType2 = 0;
    EXPECT_FALSE(p->IsNotHasOtherDecodingChip());
    p->decodingSubType2 = 1;
    EXPECT_TRUE(p->IsNotHasOtherDecodingChip());
}

// The SL9736 register image at scan counts 1, 8 and 32, and the reports
// for a scan count outside 1..64.
TEST(RcvParamDecoding, SL9736RegisterImage)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->SetIsSL9736Enabled(true, nullptr);
    // Register 0x22 holds 0x80 plus the scan count less one: 0x80 for 1, 0x87 for 8, 0x9F for 32.
    p->scanMode = 1;
    p->ResetDecodingChipPara();
    EXPECT_EQ(Reg(*p, 0x21), 0x90);
    EXPECT_EQ(Reg(*p, 0x1D), 0xBF);
    EXPECT_EQ(Reg(*p, 0x17), 0x87);
    EXPECT_EQ(Reg(*p, 0x28), 0xAA);
    for (uint8_t r : {0x18, 0x19, 0x1A, 0x1B, 0x22})
        EXPECT_EQ(Reg(*p, r), 0x80) << int(r);
    // Channel bytes follow the 42 bytes of pairs. Only bits 0-5 are compared because the reset
    // keeps bits 6-7.
    for (int i = 42; i < 76; ++i)
        EXPECT_EQ(p->GetDecodeParam()[i] & 0x3F, 0) << i;

    p->scanMode = 8;
    p->ResetDecodingChipPara();
    EXPECT_EQ(Reg(*p, 0x18), 0x83);
    EXPECT_EQ(Reg(*p, 0x19), 0x81);
    EXPECT_EQ(Reg(*p, 0x1A), 0x85);
    EXPECT_EQ(Reg(*p, 0x1B), 0x87);
    EXPECT_EQ(Reg(*p, 0x22), 0x87);

    // Both values are planted to show what the reset keeps and clears: the top bits of the channel
    // byte survive, while parameter 40 returns to 0.
    p->m_pDecodeParam[42] = 0xC0;
    p->decodingChipParam[40] = 0x55;
    p->scanMode = 32;
    p->ResetDecodingChipPara();
    EXPECT_EQ(Reg(*p, 0x18), 0x83);
    EXPECT_EQ(Reg(*p, 0x1B), 0x87);
    EXPECT_EQ(Reg(*p, 0x22), 0x9F);
    // Channel byte 0: (P0 - 8 * 14) mod 32 with P0 = 27 is 11; bits 6-7 kept.
    EXPECT_EQ(p->GetDecodeParam()[42], 0xC0 | 11);
    // Channel byte 28: (P0 - 56) mod 32 = 3.
    EXPECT_EQ(p->GetDecodeParam()[42 + 28], 3);
    EXPECT_EQ(p->GetDecodingChipParam()[1], 27);
    EXPECT_EQ(p->GetDecodingChipParam()[0], 19);
    EXPECT_EQ(p->GetDecodingChipParam()[40], 0);

    tqtest::AssertCapture capture;
    p->decodingChipParam[40] = 0x55;
    // A scan count of 65 raises two reports, yet the image is still written, with these registers
    // at 0x80 as for scan count 1, and parameter 40 is still cleared.
    p->scanMode = 65;
    p->ResetDecodingChipPara();
    EXPECT_EQ(capture.Count(), 2u);
    EXPECT_EQ(Reg(*p, 0x22), 0x80);
    EXPECT_EQ(Reg(*p, 0x18), 0x80);
    EXPECT_EQ(p->GetDecodingChipParam()[40], 0);
}

// SL9735, SL9737_1 and MBI5988 images; other decoders change nothing.
TEST(RcvParamDecoding, OtherRegisterImages)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->SetIsSL9735Enabled(true);
    p->m_pDecodeParam[50] = 0x3F;
    p->ResetDecodingChipPara();
    EXPECT_EQ(Reg(*p, 0x22), 0x87);
    EXPECT_EQ(Reg(*p, 0x14), 0xBA);
    EXPECT_EQ(Reg(*p, 0x1B), 0x81);
    EXPECT_EQ(p->GetDecodeParam()[50], 0);

    p->SetIsSL9737_1Enabled(true, nullptr);
    p->scanMode = 16;
    // The SL9737_1 reset leaves this parameter as it was, whereas the SL9736 reset overwrites it.
    p->decodingChipParam[0] = 0x21;
    p->ResetDecodingChipPara();
    EXPECT_EQ(Reg(*p, 0x12), 0x9B);
    EXPECT_EQ(Reg(*p, 0x22), 0x8F);
    // P0 = (-9) mod 16 = 7; (7 - 240) mod 16 = 7.
    EXPECT_EQ(Reg(*p, 0x18), 0x87);
    EXPECT_EQ(p->decodingChipParam[0], 0x21);

    p->SetIsMBI5988Enabled(true, 1);
    // Enabling the chip already sets this bit, before any reset of the image.
    EXPECT_EQ(p->GetDecodeParam()[2] & 0x80, 0x80);
    // Two bytes are planted to show the reach of this reset: byte 10 is cleared, byte 60 is left
    // alone.
    p->m_pDecodeParam[60] = 0x44;
    p->m_pDecodeParam[10] = 0x44;
    p->ResetDecodingChipPara();
    const uint8_t head[4] = {0x50, 0x00, 0x80, 0x0A};
    EXPECT_EQ(std::memcmp(p->GetDecodeParam(), head, 4), 0);
    EXPECT_EQ(p->GetDecodeParam()[10], 0);
    EXPECT_EQ(p->GetDecodeParam()[60], 0x44);

    // The copy is taken before the enable, so neither the enable nor the reset may touch the image
    // for D7266.
    std::vector<uint8_t> before = p->m_pDecodeParam;
    p->SetIsD7266Enabled(true, 1);
    p->ResetDecodingChipPara();
    EXPECT_EQ(p->m_pDecodeParam, before);
}

// The decoding type kept after a file load.
TEST(RcvParamDecoding, NewDecodeChipType)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->decodingSubType = 0;
    p->decodingSubType2 = 1;
    // The first argument is a flags byte with the code in its top five bits: 0x18 is code 3 and
    // 0x28 is code 5. A second argument of 0 lets the code and subtypes pick the type.
    EXPECT_EQ(p->GetNewDecodeChipType(0x18, 0), 29);
    p->decodingSubType = 1;
    EXPECT_EQ(p->GetNewDecodeChipType(0x18, 0), 28);
    p->decodingSubType = 0;
    p->decodingSubType2 = 0;
    EXPECT_EQ(p->GetNewDecodeChipType(0x18, 0), 3);
    EXPECT_EQ(p->GetNewDecodeChipType(0x28, 0), 5);
    // A nonzero type from the file wins over the code: 13 is kept although the code says 5.
    EXPECT_EQ(p->GetNewDecodeChipType(0x28, 13), 13);
    // The arguments are the same in both calls below, so the object's own flag 0x04 is what turns
    // 216 into 27.
    p->decodingFlags = 0x04;
    EXPECT_EQ(p->GetNewDecodeChipType(0x0C, 216), 27);
    p->decodingFlags = 0;
    EXPECT_EQ(p->GetNewDecodeChipType(0x0C, 216), 216);
}
