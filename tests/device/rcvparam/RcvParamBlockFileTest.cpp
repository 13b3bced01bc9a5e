// The structured blocks through whole parameter files: randomised members
// come back after save and load, the load rules of the blocks act on real
// files, and a malformed block fails the load without touching the set.
#include "RcvParamFileFixture.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>

using namespace rcvfile;

namespace {

std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n)
{
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}

std::string RandomText(std::mt19937& rng, size_t maxLength)
{
    std::string t(rng() % (maxLength + 1), 'a');
    for (char& c : t)
        c = char('a' + rng() % 26);
    return t;
}

// A set whose structured-block members hold random values within their
// domains (the rest at defaults).
std::unique_ptr<CHWParamRcvGeneral> RandomSet(std::mt19937& rng)
{
    auto s = std::make_unique<CHWParamRcvGeneral>();
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    s->moduleWidth = uint16_t(any(1, 128));
    s->moduleHeight = uint16_t(any(1, 64));
    s->widthWithVoidLines = s->maxWidth;
    s->heightWithVoidLines = s->maxHeight;
    s->videoSourceBit = uint8_t(any(0, 2) * 2);
    s->useEditedGamma8 = uint8_t(any(0, 1));
    s->useEditedGamma10 = uint8_t(any(0, 1));
    s->useEditedGamma12 = uint8_t(any(0, 1));
    s->gammaTable8Edited = RandomBytes(rng, s->gammaTable8Edited.size());
    s->gammaTable10Edited = RandomBytes(rng, s->gammaTable10Edited.size());
    s->gammaTable12Edited = RandomBytes(rng, s->gammaTable12Edited.size());
    s->grayCaliTableA = RandomBytes(rng, s->grayCaliTableA.size());
    s->grayCaliTableB = RandomBytes(rng, s->grayCaliTableB.size());
    s->grayCaliTableC = RandomBytes(rng, s->grayCaliTableC.size());
    s->grayCaliTableD = RandomBytes(rng, s->grayCaliTableD.size());
    s->grayCaliStepExp = uint8_t(any(0, 255));
    s->paramBuf2576 = RandomBytes(rng, s->paramBuf2576.size());
    s->qwordE114 = (uint64_t(rng()) << 32) | rng();
    s->tripleParam = {uint8_t(any(1, 255)), uint8_t(any(1, 255)), uint8_t(any(1, 255))};
    s->text1 = RandomText(rng, 99);
    s->text2 = RandomText(rng, 49);
    s->rcvsInCabinetFlag = uint8_t(any(0, 1));
    s->cabinetRcvCols = uint8_t(any(0, 7));
    s->cabinetRcvRows = uint8_t(any(0, 4));
    for (auto& b : s->rcvsInCabinetPos)
        b = uint8_t(any(0, 255));
    for (auto& b : s->cabinetWordA)
        b = uint8_t(any(0, 255));
    s->cabinetPosFlag = uint8_t(any(0, 255));
    s->customModulePosEnabled = 1;
    s->customModulePosCount = any(1, 64);
    for (auto& pos : s->customModulePos)
        for (auto& b : pos.bytes)
            b = uint8_t(any(0, 255));
    s->calibrationThreshold = SThresholdParam{{uint16_t(any(0, 65535)), 1, 2, uint16_t(any(0, 65535))}, 9};
    s->switchStatus = uint8_t(any(0, 255));
    s->eepromOptionWord = uint16_t(any(0, 65535));
    s->eepromOptionSwitch = uint8_t(any(0, 1));
    s->eepromOptionInverted = uint8_t(any(0, 1));
    s->screenShowByte = uint8_t(any(0, 255));
    s->editGammaBitsExtend = uint8_t(any(0, 24));
    for (int i = 0; i < 3; ++i) {
        const int hi = any(1, 65535);
        s->gammaFloats[i] = float(double(hi) / 65535.0);
        s->gammaFloats[i + 3] = float(double(any(0, hi)) / 65535.0);
    }
    s->thermalCali = SRcvThermalCaliParam{uint16_t(any(0, 65535)), uint8_t(any(0, 255)),
                                          {20.5f, 25.0f, float(any(26, 50)), float(any(51, 90))}};
    for (int i = 4; i < 36; ++i)
        s->chipCustom6th[i] = uint8_t(any(0, 255));
    for (auto& channel : s->gammaCtrlPt)
        for (auto& b : channel)
            b = uint8_t(any(0, 255));
    s->customScanTableEnabled = 1;
    uint8_t* table = reinterpret_cast<uint8_t*>(&s->customScanTable);
    for (int i = 0; i < 1024; ++i)
        table[i] = uint8_t(any(0, 255));
    s->customScanTable.orderCount = uint8_t(any(1, 32));
    s->customRemappingSheetEnabled = 1;
    for (auto& b : s->customRemappingSheet.bytes)
        b = uint8_t(any(0, 255));
    s->customRemappingSheet.bytes[1] = 0; // the record's spare byte is not stored
    // A void-line table that never decreases.
    uint8_t row = 0, col = 0;
    for (int k = 0; k < 2048; ++k) {
        row = uint8_t(std::min(255, row + any(0, 1) * (k % 97 == 0)));
        col = uint8_t(std::min(255, col + any(0, 1) * (k % 89 == 0)));
        s->voidLineTable[size_t(k)] = row;
        s->voidLineTable[size_t(2048 + k)] = col;
    }
    s->heightWithVoidLines = uint16_t(s->maxHeight + row);
    s->widthWithVoidLines = uint16_t(s->maxWidth + col);
    s->scanScaleRatio = 1.0f; // the base block's load clamps 0 to 0.1
    s->ResetGammaCalcMethod();
    return s;
}

} // namespace

// Randomised structured-block members survive save and load, and the
// loaded set saves the same file again.
TEST(RcvParamBlockFile, RandomisedRoundTrip)
{
    std::mt19937 rng(34);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        auto s = RandomSet(rng);
        const Bytes file = SaveFile(*s);
        ASSERT_FALSE(file.empty());
        CHWParamRcvGeneral t;
        Bytes copy = file;
        ASSERT_EQ(t.LoadFromBuffer(copy.data(), (unsigned long)copy.size(), false), 0);
#define TQ_SAME(m) EXPECT_EQ(t.m, s->m) << #m
        TQ_SAME(grayCaliTableA);
        TQ_SAME(grayCaliTableB);
        TQ_SAME(grayCaliTableC);
        TQ_SAME(grayCaliTableD);
        TQ_SAME(grayCaliStepExp);
        TQ_SAME(paramBuf2576);
        TQ_SAME(qwordE114);
        TQ_SAME(tripleParam);
        TQ_SAME(text1);
        TQ_SAME(text2);
        TQ_SAME(rcvsInCabinetFlag);
        TQ_SAME(cabinetRcvCols);
        TQ_SAME(cabinetRcvRows);
        TQ_SAME(cabinetPosFlag);
        TQ_SAME(customModulePosCount);
        TQ_SAME(switchStatus);
        TQ_SAME(eepromOptionWord);
        TQ_SAME(eepromOptionSwitch);
        TQ_SAME(eepromOptionInverted);
        TQ_SAME(screenShowByte);
        TQ_SAME(editGammaBitsExtend);
        TQ_SAME(voidLineTable);
        TQ_SAME(heightWithVoidLines);
        TQ_SAME(widthWithVoidLines);
#undef TQ_SAME
        if (s->useEditedGamma8) {
            EXPECT_EQ(t.gammaTable8Edited, s->gammaTable8Edited);
        }
        if (s->useEditedGamma10 && s->videoSourceBit >= 2) {
            EXPECT_EQ(t.gammaTable10Edited, s->gammaTable10Edited);
        }
        if (s->useEditedGamma12 && s->videoSourceBit == 4) {
            EXPECT_EQ(t.gammaTable12Edited, s->gammaTable12Edited);
        }
        EXPECT_EQ(0, std::memcmp(t.rcvsInCabinetPos, s->rcvsInCabinetPos, sizeof(s->rcvsInCabinetPos)));
        EXPECT_EQ(0, std::memcmp(t.cabinetWordA, s->cabinetWordA, 8));
        EXPECT_EQ(0, std::memcmp(t.customModulePos, s->customModulePos, 10 * size_t(s->customModulePosCount)));
        EXPECT_EQ(0, std::memcmp(&t.calibrationThreshold, &s->calibrationThreshold, 9));
        EXPECT_EQ(0, std::memcmp(t.chipCustom6th + 4, s->chipCustom6th + 4, 32));
        EXPECT_EQ(0, std::memcmp(t.gammaCtrlPt, s->gammaCtrlPt, sizeof(s->gammaCtrlPt)));
        EXPECT_EQ(0, std::memcmp(&t.customScanTable, &s->customScanTable, 1024));
        EXPECT_EQ(0, std::memcmp(&t.customRemappingSheet, &s->customRemappingSheet, sizeof(s->customRemappingSheet)));
        EXPECT_EQ(0, std::memcmp(&t.thermalCali, &s->thermalCali, sizeof(s->thermalCali)));
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(t.gammaFloats[i], s->gammaFloats[i]) << i;
        // The load rules settle in one load (the recomputed gamma tables
        // reset the shown maxima and HDR shifts of a set that never had them
        // computed): the loaded set's file loads to the same file again.
        const Bytes again = SaveFile(t);
        CHWParamRcvGeneral u;
        Bytes againCopy = again;
        ASSERT_EQ(u.LoadFromBuffer(againCopy.data(), (unsigned long)againCopy.size(), false), 0);
        EXPECT_EQ(SaveFile(u), again);
    }
}

// An all-zero edited 12-bit block with its flag set loads the calculated
// table as the edited one.
TEST(RcvParamBlockFile, ZeroEdited12BitTableTakesCalculated)
{
    CHWParamRcvGeneral s;
    s.videoSourceBit = 4;
    s.useEditedGamma12 = 1;
    std::fill(s.gammaTable12Edited.begin(), s.gammaTable12Edited.end(), uint8_t(0));
    Bytes file = SaveFile(s);
    CHWParamRcvGeneral t;
    std::fill(t.gammaTable12Edited.begin(), t.gammaTable12Edited.end(), uint8_t(0x33));
    ASSERT_EQ(t.LoadFromBuffer(file.data(), (unsigned long)file.size(), false), 0);
    EXPECT_EQ(t.useEditedGamma12, 1);
    EXPECT_EQ(t.gammaTable12Edited, t.gammaTable12);
    // The calculated table is the one the loaded settings give.
    const std::vector<uint8_t> loaded = t.gammaTable12;
    t.Cal12BitGamaTable();
    EXPECT_EQ(t.gammaTable12, loaded);
    EXPECT_NE(std::count(loaded.begin(), loaded.end(), uint8_t(0)), std::ptrdiff_t(loaded.size()));
}

// A structured block a reader refuses (a text without its zero, a module
// position count above 64, a register count past its block) fails the
// whole load with 0xE0830013 and leaves the set as it was.
TEST(RcvParamBlockFile, MalformedBlockChangesNothing)
{
    CHWParamRcvGeneral s;
    s.text1 = "saved";
    s.customModulePosEnabled = 1;
    s.customModulePosCount = 2;
    const Bytes sequence = SaveSequence(s);
    const auto blocks = BlockList(sequence);
    struct Damage {
        uint8_t id;
        size_t at;
        uint8_t value;
    };
    const Damage damages[] = {{0xCD, 57 + 99, 'x'}, {0x81, 4, 65}};
    for (const Damage& d : damages) {
        ASSERT_TRUE(blocks.count(d.id)) << int(d.id);
        Bytes bad = sequence;
        if (d.id == 0xCD)
            std::fill(bad.begin() + std::ptrdiff_t(blocks.at(d.id).offset + 57),
                      bad.begin() + std::ptrdiff_t(blocks.at(d.id).offset + 157), uint8_t('x'));
        else
            bad[blocks.at(d.id).offset + d.at] = d.value;
        CHWParamRcvGeneral t;
        t.text1 = "before";
        t.customModulePosCount = 5;
        EXPECT_EQ(t.LoadBufFromBuffer(bad.data(), (unsigned long)bad.size(), false), hvn::E_MALFORMED) << int(d.id);
        EXPECT_EQ(t.text1, "before");
        EXPECT_EQ(t.customModulePosCount, 5);
    }
}
