// Base block of the parameter file: where each member of a parameter set
// lands in the 768-byte record, the default record, the clamps and rules a
// load applies, the one-of-twelve code and the third-register exchange.
#include "RcvParamFileFixture.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

using namespace rcvfile;

namespace {

// Gives the IEEE 754 bit pattern, so that float members go through the same masked integer compare
// as the other rows; 2.5f becomes 0x40200000. This makes the check exact to the bit, with no
// tolerance.
uint32_t FloatBits(float f)
{
    // memcpy copies the representation without the undefined behaviour of reading a float through
    // a uint32_t pointer.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

// Reads a field of the saved record widened to 32 bits, so one compare serves bytes, words and
// dwords.
uint32_t ReadAt(const SRcvParamBasic& r, int offset, int width)
{
    // A width other than 1 or 2 is read as four bytes, so a mistyped width in the table is not
    // reported here. A row near the end of the record has to leave room for the width it names.
    switch (width) {
    case 1:
        return r.Byte(offset);
    case 2:
        return r.Word(offset);
    default:
        return r.Dword(offset);
    }
}

// One row of the save-direction table: a change to a set, and the bits of the saved record where
// that change has to show.
struct SPokeCase {
    const char* name;
    // Runs on a freshly constructed set. Some rows assign two members, because the bit they look
    // for depends on a second one, such as videoSourceBit for the edited 10-bit gamma.
    std::function<void(CHWParamRcvGeneral&)> poke;
    // Byte offset from the start of the base block, counting its four header bytes.
    int offset;
    int width;
    // Selects the bits the row is about. It may also take in neighbours that have to stay clear:
    // the separate 10-bit gamma row masks bits 13 and 26 and expects bit 26 alone.
    uint32_t mask;
    // Compared in place, not shifted down: packedModeB = 3 is stored from bit 2 upward, so the row
    // expects 0x0C and not 3.
    uint32_t expected;
    // Set to false where the right outcome equals what an untouched set already saves: a frame
    // rate of 0 is written as 60.0f, and keepRegisterOrder is written as 0.
    bool changes = true;
};

// The default record with a card size, so a load needs no module list.
SRcvParamBasic TestBase()
{
    // Starting from the full default record means that a case needs to state just the bytes it is
    // about; all the others hold values the loader accepts.
    SRcvParamBasic base = SRcvParamBasic::Defaults();
    // Words 196 and 198 are where a save puts maxWidth and maxHeight. Without them the load ends
    // in E_FAIL, as the last check of DefaultRecord shows, so tests that expect a load to succeed
    // start from this record.
    base.SetWord(196, 64);
    base.SetWord(198, 64);
    return base;
}

// Loads a hand-built sequence: the record and an empty point table.
int LoadBase(CHWParamRcvGeneral& set, const SRcvParamBasic& base)
{
    // The base block comes first and the point table follows directly behind it. The loader finds
    // the second block through the length in the first two bytes of the first, so a test that
    // resizes the base block must rewrite that length too.
    Bytes seq = BaseBlock(base);
    Append(seq, PointTable(0));
    // LoadBufFromBuffer takes the bare block sequence, whereas LoadFromBuffer, used in
    // MultiParamCodes, is given a whole saved file.
    return set.LoadBufFromBuffer(seq.data(), (unsigned long)seq.size(), false);
}

} // namespace

// Every mapped member of a set lands in its own bytes of the saved base block.
TEST(RcvParamBaseBlock, EachMemberLandsInItsBytes)
{
    using S = CHWParamRcvGeneral;
    // Many pokes are wider than their field to show what the save cuts off: moduleCountCode 0x105
    // leaves 0x05. Members split over two places get a row for each half, as physicalModuleWidth
    // 0x0203 puts 0x03 at 91 and 0x02 at 594. Some members are encoded rather than copied:
    // packedModeA 5 is shifted by five bits to 0xA0, useEditedGamma8 sets two bits (0x03),
    // rgbSelValue 5 is written as 1, and default gamma 1 packs a start of 5 above a 24-bit maximum
    // as 0x05123456. Offsets are part of the file format, so a failing row means that existing
    // files would be read differently.
    const SPokeCase cases[] = {
        {"moduleCountCode", [](S& s) { s.moduleCountCode = 0x105; }, 6, 1, 0xFF, 0x05},
        {"voidPointCount", [](S& s) { s.voidPointCount = 0x1234; }, 7, 2, 0xFFFF, 0x1234},
        {"moduleAuxWord", [](S& s) { s.moduleAuxWord = 0x1FE; }, 9, 1, 0xFF, 0xFE},
        {"moduleAuxByte1", [](S& s) { s.moduleAuxByte1 = 0x11; }, 10, 1, 0xFF, 0x11},
        {"moduleAuxByte2", [](S& s) { s.moduleAuxByte2 = 0x12; }, 11, 1, 0xFF, 0x12},
        {"colorKind", [](S& s) { s.colorKind = 1; }, 12, 1, 0xFF, 1},
        {"colorKindBytes", [](S& s) { s.colorKindBytes[14] = 0x77; }, 27, 1, 0xFF, 0x77},
        {"basicSwitch0", [](S& s) { s.basicSwitch0 = 1; }, 28, 4, 1u << 0, 1u << 0},
        {"basicSwitch1", [](S& s) { s.basicSwitch1 = 1; }, 28, 4, 1u << 1, 1u << 1},
        {"basicSwitch3", [](S& s) { s.basicSwitch3 = 1; }, 28, 4, 1u << 3, 1u << 3},
        {"thermalCaliEnable", [](S& s) { s.thermalCaliEnable = 1; }, 28, 4, 1u << 4, 1u << 4},
        {"basicSwitch5", [](S& s) { s.basicSwitch5 = 1; }, 28, 4, 1u << 5, 1u << 5},
        {"spModuleEnabled", [](S& s) { s.spModuleEnabled = 1; }, 28, 4, 1u << 6, 1u << 6},
        {"basicSwitch7", [](S& s) { s.basicSwitch7 = 1; }, 28, 4, 1u << 7, 1u << 7},
        {"basicSwitch10", [](S& s) { s.basicSwitch10 = 1; }, 28, 4, 1u << 10, 1u << 10},
        {"basicSwitch11", [](S& s) { s.basicSwitch11 = 1; }, 28, 4, 1u << 11, 1u << 11},
        {"customScanTableEnabled", [](S& s) { s.customScanTableEnabled = 1; }, 28, 4, 1u << 12, 1u << 12},
        {"useSeparateGamma8 at 8 bits", [](S& s) { s.useSeparateGamma8 = 1; }, 28, 4, (1u << 13) | (1u << 24),
         (1u << 13) | (1u << 24)},
        {"useSeparateGamma10 at 8 bits", [](S& s) { s.useSeparateGamma10 = 1; }, 28, 4, (1u << 13) | (1u << 26),
         1u << 26},
        {"basicSwitch14", [](S& s) { s.basicSwitch14 = 1; }, 28, 4, 1u << 14, 1u << 14},
        {"basicSwitch15", [](S& s) { s.basicSwitch15 = 1; }, 28, 4, 1u << 15, 1u << 15},
        {"basicSwitch16", [](S& s) { s.basicSwitch16 = 1; }, 28, 4, 1u << 16, 1u << 16},
        {"hrCalibrationMode", [](S& s) { s.hrCalibrationMode = 1; }, 28, 4, 1u << 17, 1u << 17},
        {"10-bit source", [](S& s) { s.videoSourceBit = 2; }, 28, 4, (1u << 18) | (1u << 31), 1u << 18},
        {"12-bit source", [](S& s) { s.videoSourceBit = 4; }, 28, 4, (1u << 18) | (1u << 31), 1u << 31},
        {"basicSwitch19 off", [](S& s) { s.basicSwitch19 = 0; }, 28, 4, 1u << 19, 1u << 19},
        {"show when send", [](S& s) { s.showWhenSendCmd = 1; }, 28, 4, 1u << 20, 0},
        {"customModulePosEnabled", [](S& s) { s.customModulePosEnabled = 1; }, 28, 4, 1u << 21, 1u << 21},
        {"basicSwitch22", [](S& s) { s.basicSwitch22 = 1; }, 28, 4, 1u << 22, 1u << 22},
        {"rcvOptionFlag off", [](S& s) { s.rcvOptionFlag = 0; }, 28, 4, 1u << 23, 1u << 23},
        {"hdr8Param byte 5", [](S& s) { reinterpret_cast<uint8_t*>(&s.hdr8Param)[5] = 1; }, 28, 4,
         (1u << 25) | (1u << 28), (1u << 25) | (1u << 28)},
        {"hdr10Param byte 5", [](S& s) { reinterpret_cast<uint8_t*>(&s.hdr10Param)[5] = 1; }, 28, 4,
         (1u << 25) | (1u << 29), 1u << 29},
        {"customVoidLineEnabled", [](S& s) { s.customVoidLineEnabled = 1; }, 28, 4, 1u << 30, 1u << 30},
        {"chipControlFactor", [](S& s) { s.chipControlFactor = 2.5f; }, 32, 4, ~0u, FloatBits(2.5f)},
        {"minOEWidth", [](S& s) { s.minOEWidth = 0x0102; }, 40, 2, 0xFFFF, 0x0102},
        {"luminanceLevelDec", [](S& s) { s.luminanceLevelDec = 300; }, 42, 2, 0xFFFF, 300},
        {"thirdRegLow", [](S& s) { s.thirdRegLow = 7; }, 44, 1, 0xFF, 7},
        {"thirdRegHigh", [](S& s) { s.thirdRegHigh = 8; }, 45, 1, 0xFF, 8},
        {"basicByte46", [](S& s) { s.basicByte46 = 9; }, 46, 1, 0xFF, 9},
        {"colorSwap3", [](S& s) { s.colorSwap3 = 1; }, 47, 1, 0xFF, 1},
        {"colorSwap0", [](S& s) { s.colorSwap0 = 3; }, 48, 1, 0xFF, 3},
        {"colorSwap1", [](S& s) { s.colorSwap1 = 3; }, 49, 1, 0xFF, 3},
        {"colorSwap2", [](S& s) { s.colorSwap2 = 3; }, 50, 1, 0xFF, 3},
        {"basicWord51", [](S& s) { s.basicWord51 = 0x1F1; }, 51, 1, 0xFF, 0xF1},
        {"basicByte52", [](S& s) { s.basicByte52 = 9; }, 52, 1, 0xFF, 9},
        {"gClock", [](S& s) { s.gClock = 33; }, 53, 1, 0xFF, 33},
        {"virtualRedCurrent", [](S& s) { s.virtualRedCurrent = 12; }, 57, 1, 0xFF, 12},
        {"serialType", [](S& s) { s.serialType = 0x20; }, 59, 1, 0xFF, 0x20},
        {"basicWord60", [](S& s) { s.basicWord60 = 0xA1B2C3D4; }, 60, 4, ~0u, 0xA1B2C3D4},
        {"lineDir", [](S& s) { s.lineDir = 3; }, 64, 1, 0xFF, 3},
        {"splitStyle", [](S& s) { s.splitStyle = 2; }, 66, 1, 0xFF, 2},
        {"hrLineTimeMode", [](S& s) { s.hrLineTimeMode = 1; }, 67, 1, 0xFF, 1},
        {"swapWord", [](S& s) { s.swapWord = 0xBEEF; }, 69, 2, 0xFFFF, 0xBEEF},
        {"basicByte71", [](S& s) { s.basicByte71 = 0x41; }, 71, 1, 0xFF, 0x41},
        {"outputMode", [](S& s) { s.outputMode = 5; }, 72, 1, 0xFF, 5},
        {"grayCompensation", [](S& s) { s.grayCompensation[0] = 3, s.grayCompensation[1] = 4; }, 73, 2, 0xFFFF,
         0x0403},
        {"serialClockHalf", [](S& s) { s.serialClockHalf = 0x1357; }, 77, 2, 0xFFFF, 0x1357},
        {"serialClockShadow", [](S& s) { s.serialClockShadow = 0x2468; }, 79, 2, 0xFFFF, 0x2468},
        {"basicByte81", [](S& s) { s.basicByte81 = 1; }, 81, 1, 0xFF, 1},
        {"outputExtendStyle", [](S& s) { s.outputExtendStyle = 6; }, 82, 1, 0xFF, 6},
        {"basicByte83", [](S& s) { s.basicByte83 = 0; }, 83, 1, 0xFF, 0},
        {"decodingFlags", [](S& s) { s.decodingFlags = 0x40; }, 84, 1, 0xFE, 0x40},
        {"useEditedGamma8", [](S& s) { s.useEditedGamma8 = 1; }, 85, 1, 0xFF, 0x03},
        {"useEditedGamma10 at 10 bits", [](S& s) { s.useEditedGamma10 = 1, s.videoSourceBit = 2; }, 85, 1, 0xFF,
         0x05},
        {"useEditedGamma12", [](S& s) { s.useEditedGamma12 = 1; }, 85, 1, 0xFF, 0x08},
        {"spModuleType", [](S& s) { s.spModuleType = 0x1FF; }, 86, 1, 0xFF, 0xFF},
        {"hrFrameRate", [](S& s) { s.hrFrameRate = 50.0f; }, 87, 4, ~0u, FloatBits(50.0f)},
        {"hrFrameRate 0", [](S& s) { s.hrFrameRate = 0.0f; }, 87, 4, ~0u, FloatBits(60.0f), false},
        {"physicalModuleWidth low", [](S& s) { s.physicalModuleWidth = 0x0203; }, 91, 1, 0xFF, 0x03},
        {"physicalModuleWidth high", [](S& s) { s.physicalModuleWidth = 0x0203; }, 594, 1, 0xFF, 0x02},
        {"physicalModuleHeight low", [](S& s) { s.physicalModuleHeight = 0x0405; }, 92, 1, 0xFF, 0x05},
        {"physicalModuleHeight high", [](S& s) { s.physicalModuleHeight = 0x0405; }, 595, 1, 0xFF, 0x04},
        {"dataSwap 0", [](S& s) { s.dataSwap[0] = 9; }, 94, 1, 0xFF, 9},
        {"chipCustom", [](S& s) { s.chipCustom.bytes[2] = 0x5A; }, 112, 1, 0xFF, 0x5A},
        {"dataSwap 16", [](S& s) { s.dataSwap[16] = 40; }, 126, 1, 0xFF, 40},
        {"dataSwap 32", [](S& s) { s.dataSwap[32] = 41; }, 142, 1, 0xFF, 41},
        {"hrBaseRefresh", [](S& s) { s.hrBaseRefresh = 120.0f; }, 174, 4, ~0u, FloatBits(120.0f)},
        {"hrMinOE", [](S& s) { s.hrMinOE = 12.5f; }, 178, 4, ~0u, FloatBits(12.5f)},
        {"hrScanStyle", [](S& s) { s.hrScanStyle = 0x102; }, 182, 1, 0xFF, 0x02},
        {"hubType", [](S& s) { s.hubType = 7; }, 183, 1, 0xFF, 7},
        {"blankingOpenRatio", [](S& s) { s.blankingOpenRatio = 0.125f; }, 184, 4, ~0u, FloatBits(0.125f)},
        {"blankingTailRatio", [](S& s) { s.blankingTailRatio = 0.375f; }, 188, 4, ~0u, FloatBits(0.375f)},
        {"blankingShiftRatio", [](S& s) { s.blankingShiftRatio = 0.75f; }, 192, 4, ~0u, FloatBits(0.75f)},
        {"maxWidth", [](S& s) { s.maxWidth = 1000; }, 196, 2, 0xFFFF, 1000},
        {"maxHeight", [](S& s) { s.maxHeight = 900; }, 198, 2, 0xFFFF, 900},
        {"chipControl", [](S& s) { s.chipControl.bytes[0] = 0x11; }, 200, 1, 0xFF, 0x11},
        {"hrCalibrationFactor", [](S& s) { s.hrCalibrationFactor = 0.5f; }, 220, 4, ~0u, FloatBits(0.5f)},
        {"forHwTest", [](S& s) { s.forHwTest.bytes[3] = 0x66; }, 227, 1, 0xFF, 0x66},
        {"chipCustomEx", [](S& s) { s.chipCustomEx.value = 0x01020304; }, 228, 4, ~0u, 0x01020304},
        {"basicWord232", [](S& s) { s.basicWord232 = 0x1AB; }, 232, 1, 0xFF, 0xAB},
        {"refreshMultipleIndex", [](S& s) { s.refreshMultipleIndex = 3; }, 233, 1, 0xFF, 3},
        {"packedModeA", [](S& s) { s.packedModeA = 5; }, 234, 1, 0xFF, 0xA0},
        {"packedModeB", [](S& s) { s.packedModeB = 3; }, 234, 1, 0xFF, 0x0C},
        {"basicSwitch19 off (234)", [](S& s) { s.basicSwitch19 = 0; }, 234, 1, 0xFF, 0x02},
        {"basicSwitch14 (234)", [](S& s) { s.basicSwitch14 = 1; }, 234, 1, 0xFF, 0x01},
        {"sumChipCurrent", [](S& s) { s.sumChipCurrent = 99; }, 235, 1, 0xFF, 99},
        {"decodingICNum", [](S& s) { s.decodingICNum = 4; }, 236, 1, 0xFF, 4},
        {"chipTypeEx low", [](S& s) { s.chipTypeEx = 0x0123; }, 237, 1, 0xFF, 0x23},
        {"chipTypeEx high", [](S& s) { s.chipTypeEx = 0x0123; }, 521, 1, 0xFF, 0x01},
        {"chipGlobalConfig", [](S& s) { s.chipGlobalConfig.half = 0x4321; }, 242, 2, 0xFFFF, 0x4321},
        {"voidLineStart", [](S& s) { s.voidLineStart = 3; }, 244, 1, 0xFF, 3},
        {"voidLineCount", [](S& s) { s.voidLineCount = 4; }, 245, 1, 0xFF, 4},
        {"voidLineInterval", [](S& s) { s.voidLineInterval = 5; }, 246, 1, 0xFF, 5},
        {"icn2053BrightLevel", [](S& s) { s.icn2053BrightLevel = 0x150; }, 247, 1, 0xFF, 0x50},
        {"sc6618Flag", [](S& s) { s.sc6618Flag = 1; }, 248, 1, 0xFF, 1},
        {"voidLineFlags", [](S& s) { s.voidLineFlags = 1; }, 250, 1, 0xFF, 0x81},
        {"sc6618MultiParam 0", [](S& s) { s.sc6618MultiParam[0] = 1; }, 251, 1, 0xFF, 1},
        {"sc6618MultiParam 1", [](S& s) { s.sc6618MultiParam[1] = 1; }, 252, 1, 0xFF, 1},
        {"rgbSelValue", [](S& s) { s.rgbSelValue = 5; }, 253, 1, 0xFF, 1},
        {"sc6618MultiParam 2", [](S& s) { s.sc6618MultiParam[2] = 1; }, 254, 1, 0xFF, 1},
        {"eepromSwitch", [](S& s) { s.eepromSwitch = 1; }, 256, 1, 0xFF, 1},
        {"eepromParamBlock 0", [](S& s) { s.eepromParamBlock[0] = 0x1FF; }, 257, 1, 0xFF, 0xFF},
        {"eepromParamBlock 4", [](S& s) { s.eepromParamBlock[4] = 1; }, 261, 1, 0xFF, 1},
        {"eepromParamBlock 5", [](S& s) { s.eepromParamBlock[5] = 0x12345; }, 262, 2, 0xFFFF, 0x2345},
        {"eepromParamBlock 13", [](S& s) { s.eepromParamBlock[13] = 0x777; }, 278, 2, 0xFFFF, 0x777},
        {"dataSwapEx", [](S& s) { s.dataSwapEx[95] = 7; }, 375, 1, 0xFF, 7},
        {"sc6618MultiParam 3", [](S& s) { s.sc6618MultiParam[3] = 1; }, 376, 1, 0xFF, 1},
        {"sc6618MultiParam 4", [](S& s) { s.sc6618MultiParam[4] = 1; }, 377, 1, 0xFF, 1},
        {"basicWord378", [](S& s) { s.basicWord378 = 0x2CD; }, 378, 1, 0xFF, 0xCD},
        {"refreshMultipleIndexNormal", [](S& s) { s.refreshMultipleIndexNormal = 7; }, 380, 1, 0xFF, 7},
        {"autoDataResetTime", [](S& s) { s.autoDataResetTime = 9; }, 381, 1, 0xFF, 9},
        {"gammaSwitchA", [](S& s) { s.gammaSwitchA = 1; }, 382, 1, 0xFF, 1},
        {"gammaSwitchB", [](S& s) { s.gammaSwitchB = 1; }, 382, 1, 0xFF, 2},
        {"hdr12Param byte 7", [](S& s) { reinterpret_cast<uint8_t*>(&s.hdr12Param)[7] = 0; }, 387, 1, 0x08, 0},
        {"HLG 12-bit edited", [](S& s) { s.useEditedHdrHlg[6] = 1; }, 388, 1, 0xFF, 0x40},
        {"HDR 12-bit edited", [](S& s) { s.useEditedHdrHlg[0] = 1; }, 388, 1, 0xFF, 0x20},
        {"HDR 8-bit edited", [](S& s) { s.useEditedHdrHlg[4] = 1; }, 388, 1, 0xFF, 0x03},
        {"HLG 8-bit separate", [](S& s) { s.useEditedHdrHlg[11] = 1; }, 389, 1, 0xFF, 0x08},
        {"closeTimeEnable4051", [](S& s) { s.closeTimeEnable4051 = 301; }, 390, 2, 0xFFFF, 301},
        {"closeTimeSwitch", [](S& s) { s.closeTimeSwitch = 302; }, 392, 2, 0xFFFF, 302},
        {"closeTimeDisable4051", [](S& s) { s.closeTimeDisable4051 = 303; }, 394, 2, 0xFFFF, 303},
        {"closeTimeEnd", [](S& s) { s.closeTimeEnd = 304; }, 396, 2, 0xFFFF, 304},
        {"hdr12Switch", [](S& s) { s.hdr12Switch = 1; }, 399, 1, 0x08, 0x08},
        {"hdr8Param word", [](S& s) { s.hdr8Param.peakLuminance = 4000; }, 400, 4, ~0u, 4000},
        {"hdr8Param word (legacy)", [](S& s) { s.hdr8Param.peakLuminance = 4000; }, 383, 4, ~0u, 4000},
        {"decodingFlags2", [](S& s) { s.decodingFlags2 = 0x21; }, 405, 1, 0xFF, 0x21},
        {"keepRegisterOrder is written as 0", [](S& s) { s.keepRegisterOrder = 1; }, 406, 1, 0xFF, 0, false},
        {"isIncreaseRefresh", [](S& s) { s.isIncreaseRefresh = 1; }, 407, 1, 0xFF, 1},
        {"hdr10Param word", [](S& s) { s.hdr10Param.peakLuminance = 2000; }, 408, 4, ~0u, 2000},
        {"multiLibFlagA", [](S& s) { s.multiLibFlagA = 1; }, 413, 1, 0xFF, 2},
        {"multiLibFlagB", [](S& s) { s.multiLibFlagB = 1; }, 413, 1, 0xFF, 1},
        {"dataSwap 127", [](S& s) { s.dataSwap[127] = 3; }, 477, 1, 0xFF, 3},
        {"inputFrameRateIndex", [](S& s) { s.inputFrameRateIndex = 2; }, 478, 1, 0xFF, 2},
        {"extSwitch1", [](S& s) { s.extSwitch1 = 1; }, 479, 4, 1u << 1, 1u << 1},
        {"gammaCalcMethod 2", [](S& s) { s.gammaCalcMethod = 2; }, 479, 4, 3u << 3, 1u << 3},
        {"gammaCalcMethod 1", [](S& s) { s.gammaCalcMethod = 1; }, 479, 4, 3u << 3, 1u << 4},
        {"usePS", [](S& s) { s.usePS = 1; }, 479, 4, 1u << 5, 1u << 5},
        {"useSeparateGamma12", [](S& s) { s.useSeparateGamma12 = 1; }, 479, 4, 1u << 7, 1u << 7},
        {"hdr12Param byte 6", [](S& s) { reinterpret_cast<uint8_t*>(&s.hdr12Param)[6] = 1; }, 479, 4, 1u << 8,
         1u << 8},
        {"extSwitch9", [](S& s) { s.extSwitch9 = 1; }, 479, 4, 1u << 9, 1u << 9},
        {"chipExtraByte", [](S& s) { s.chipExtraByte = 1; }, 479, 4, 1u << 11, 1u << 11},
        {"customRemappingSheetEnabled", [](S& s) { s.customRemappingSheetEnabled = 1; }, 479, 4, 1u << 12,
         1u << 12},
        {"gammaCaliEnable", [](S& s) { s.gammaCaliEnable = 1; }, 479, 4, 1u << 13, 1u << 13},
        {"extSwitch14", [](S& s) { s.extSwitch14 = 1; }, 479, 4, 1u << 14, 1u << 14},
        {"decoding chip 0x1C", [](S& s) { s.decodingChipType = 0x1C; }, 479, 4, 1u << 0, 1u << 0},
        {"decoding chip 0x1D", [](S& s) { s.decodingChipType = 0x1D; }, 479, 4, 1u << 6, 1u << 6},
        {"ihx8864GammaReserve", [](S& s) { s.ihx8864GammaReserve = 0x0F0F; }, 483, 2, 0xFFFF, 0x0F0F},
        {"showDefault gamma 1", [](S& s) { s.showDefaultStartGamma[1] = 5, s.showDefaultMaxGamma[1] = 0x123456; },
         489, 4, ~0u, 0x05123456},
        {"shakeGammaOffset", [](S& s) { s.shakeGammaOffset = 6; }, 497, 1, 0xFF, 6},
        {"auxWord", [](S& s) { s.auxWord = 0xCAFE0001; }, 498, 4, ~0u, 0xCAFE0001},
        {"auxSwitch", [](S& s) { s.auxSwitch = 1; }, 502, 4, ~0u, 1},
        {"auxMode", [](S& s) { s.auxMode = 0x0102; }, 506, 2, 0xFFFF, 0x0102},
        {"scanScaleRatio", [](S& s) { s.scanScaleRatio = 1.5f; }, 508, 4, ~0u, FloatBits(1.5f)},
        {"hdr12Param word", [](S& s) { s.hdr12Param.peakLuminance = 10000; }, 512, 4, ~0u, 10000},
        {"shiftGrayScale", [](S& s) { s.shiftGrayScale = 0x0101; }, 516, 2, 0xFFFF, 0x0101},
        {"toneMappingFlags", [](S& s) { s.toneMappingFlags = 3; }, 518, 1, 0xFF, 3},
        {"decodingChipParam", [](S& s) { s.decodingChipParam[63] = 0x3F; }, 585, 1, 0xFF, 0x3F},
        {"shiftTime low", [](S& s) { s.shiftTime = 0x0123; }, 586, 1, 0xFF, 0x23},
        {"shiftTime high", [](S& s) { s.shiftTime = 0x0123; }, 588, 1, 0xFF, 0x01},
        {"intervalTime", [](S& s) { s.intervalTime = 17; }, 587, 1, 0xFF, 17},
        {"cabinetKind", [](S& s) { s.cabinetKind = 0x103; }, 589, 1, 0xFF, 3},
        {"deadPixelsCurrentGain", [](S& s) { s.deadPixelsCurrentGain = 18; }, 590, 1, 0xFF, 18},
        {"decodingChipType", [](S& s) { s.decodingChipType = 0x07; }, 591, 1, 0xFF, 0x07},
        {"decoding chip 0x1B wide", [](S& s) { s.decodingChipType = 0x1B, s.decodingFlags = 0x04; }, 591, 1, 0xFF,
         216},
        {"removeLowGrayMode", [](S& s) { s.removeLowGrayMode = 2; }, 592, 1, 0xFF, 2},
        {"photoOptimizationMode", [](S& s) { s.photoOptimizationMode = 3; }, 593, 1, 0xFF, 3},
        {"enableFrequencyDivOpt", [](S& s) { s.enableFrequencyDivOpt = 1; }, 596, 1, 0xFF, 1},
        {"enableHighFreqMode", [](S& s) { s.enableHighFreqMode = 1; }, 597, 1, 0xFF, 1},
        {"chipHwSwReset", [](S& s) { s.chipHwSwReset = 4; }, 598, 1, 0xFF, 4},
        {"chipDebugByte", [](S& s) { s.chipDebugByte = 5; }, 599, 1, 0xFF, 5},
        {"chipVersion", [](S& s) { s.chipVersion = 6; }, 600, 1, 0xFF, 6},
        {"chipOhmValR high", [](S& s) { s.chipOhmValR = 0x1234; }, 603, 1, 0xFF, 0x12},
        {"chipOhmValR low", [](S& s) { s.chipOhmValR = 0x1234; }, 608, 1, 0xFF, 0x34},
        {"chipOhmValG", [](S& s) { s.chipOhmValG = 0x5678; }, 604, 1, 0xFF, 0x56},
        {"chipOhmValB", [](S& s) { s.chipOhmValB = 0x9ABC; }, 610, 1, 0xFF, 0xBC},
        {"chipDCLKMode", [](S& s) { s.chipDCLKMode = 2; }, 607, 1, 0xFF, 2},
        {"blankingOpenLevel", [](S& s) { s.blankingOpenLevel = 9; }, 624, 1, 0xFF, 9},
    };
    // The rows are independent of each other; adding one for a new member needs no change to this
    // loop.
    for (const SPokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set for each row keeps one poke from hiding or causing the effect of another,
        // which matters for the many switches that share the dword at 28.
        CHWParamRcvGeneral set;
        // The untouched set is saved first, to give the baseline for the check that the poke had
        // an effect.
        const uint32_t before = ReadAt(SavedBase(set), c.offset, c.width) & c.mask;
        c.poke(set);
        // The same set is saved a second time, so the poke is the one difference between the two
        // records.
        const uint32_t after = ReadAt(SavedBase(set), c.offset, c.width) & c.mask;
        // This alone could pass for a row whose expected value happens to be the default, which is
        // why the baseline is compared as well.
        EXPECT_EQ(after, c.expected);
        if (c.changes) {
            // A failure here means that the row proves nothing: either the poked value is already
            // the default or the offset and mask miss the field.
            EXPECT_NE(before, after) << "the poke did not change the byte";
        }
    }
}

// The module width is stored as its low byte, 0 written as 255.
TEST(RcvParamBaseBlock, ModuleWidthLowByte)
{
    // The rule traced: 300 is 0x12C, whose low byte is 0x2C, or 44. 256 is 0x100, whose low byte
    // is 0 and so is written as 255, just like a width of 0. 511 is 0x1FF and gives 255 without
    // that rule. Widths 0, 255, 256 and 511 therefore all share one stored byte, and byte 4 alone
    // cannot tell them apart.
    const struct {
        uint16_t width;
        uint8_t byte4;
    } cases[] = {{300, 44}, {256, 255}, {32, 32}, {255, 255}, {511, 255}, {0, 255}};
    for (const auto& c : cases) {
        CHWParamRcvGeneral set;
        set.moduleWidth = c.width;
        // The save has to run before the compact record is checked, because assigning moduleWidth
        // is a plain member write and the refresh happens while saving.
        const SRcvParamBasic base = SavedBase(set);
        EXPECT_EQ(base.Byte(4), c.byte4) << c.width;
        // The set's compact copy is refreshed from the same bytes.
        EXPECT_EQ(set.moduleRecordCompact[0], c.byte4) << c.width;
    }
}

// The default record a load starts from, byte by byte where the format fixes it.
TEST(RcvParamBaseBlock, DefaultRecord)
{
    // These values also fill in for whatever a short block leaves out, so changing one changes how
    // such files load.
    const SRcvParamBasic d = SRcvParamBasic::Defaults();
    // Bytes 0 and 1 hold the block's own length, low byte first.
    EXPECT_EQ(d.Word(0), 768);
    // Byte 2 is the block version, which the load uses to choose its rules for older files; see
    // VersionRules.
    EXPECT_EQ(d.Byte(2), 10);
    // Byte 3 tells the blocks of a file apart; the base block is 1.
    EXPECT_EQ(d.Byte(3), 1);
    // The bit pattern of 2.2f, the chipControlFactor checked further down. Comparing the dword
    // pins the exact bytes.
    EXPECT_EQ(d.Dword(32), 0x400CCCCDu);
    EXPECT_EQ(d.Byte(36), 8);
    EXPECT_EQ(d.Word(37), 8);
    EXPECT_EQ(d.Byte(39), 12);
    // Bytes 48 to 57 in one run: the three colour selectors 1, 2, 3, then bytes 51 and 52, the
    // gClock of 20 at 53, and four bytes of 43 ending with virtualRedCurrent at 57.
    const uint8_t run48[10] = {1, 2, 3, 1, 50, 20, 43, 43, 43, 43};
    EXPECT_EQ(0, std::memcmp(d.bytes + 48, run48, sizeof(run48)));
    // The same 60 that a save writes in place of an hrFrameRate of 0.
    EXPECT_EQ(d.Float(87), 60.0f);
    // The default swap tables are identities, checked at their ends. Entry 16 of dataSwap is at
    // 126, so byte 173 is entry 16 + 47 = 63.
    EXPECT_EQ(d.Byte(126), 16);
    EXPECT_EQ(d.Byte(173), 63);
    EXPECT_EQ(d.Float(178), 8.0f);
    // Last entry of dataSwapEx, a separate 96-entry table that lies between the parts of dataSwap.
    EXPECT_EQ(d.Byte(375), 95);
    // Last entry of dataSwap, whose upper half is stored from byte 414: 414 + 63 = 477 is entry
    // 127.
    EXPECT_EQ(d.Byte(477), 127);
    EXPECT_EQ(d.Word(396), 62);
    EXPECT_EQ(d.Word(516), 256);
    // The halves of this value are not adjacent: 5000 is 0x1388, with 0x13 at 603 and 0x88 at 608.
    EXPECT_EQ(d.Byte(603) << 8 | d.Byte(608), 5000);
    // The same split for the third value: 15000 is 0x3A98, with 0x3A at 605 and 0x98 at 610.
    EXPECT_EQ(d.Byte(605) << 8 | d.Byte(610), 15000);
    EXPECT_EQ(d.Byte(625), 1);

    // A file whose base block is cut after 700 bytes takes the rest from
    // this record.
    CHWParamRcvGeneral set;
    SRcvParamBasic full = TestBase();
    full.SetByte(39, 12);
    Bytes seq = BaseBlock(full);
    // Cuts the block before the point table is appended; the other way round, the cut would remove
    // the table instead.
    seq.resize(700);
    // The stored length must match the cut. 700 is 0x02BC, so the bytes are 0xBC and 0x02, and the
    // point table is looked for at offset 700.
    seq[0] = 700 & 0xFF;
    seq[1] = 700 >> 8;
    Append(seq, PointTable(0));
    // Set to something other than 15000 beforehand, so the check below shows that the load wrote
    // the member and did not just leave it alone.
    set.chipOhmValB = 1;
    ASSERT_EQ(0, set.LoadBufFromBuffer(seq.data(), (unsigned long)seq.size(), false));
    EXPECT_EQ(set.chipOhmValB, 15000);
    EXPECT_FLOAT_EQ(set.chipControlFactor, 2.2f);

    // Without a card size a normal cabinet needs the module list of older
    // files; without it the load fails.
    CHWParamRcvGeneral noSize;
    // The same record with 64 by 64 in words 196 and 198 loads in the other tests, so the missing
    // size is what fails here.
    EXPECT_EQ(LoadBase(noSize, SRcvParamBasic::Defaults()), E_FAIL);
}

// A base block longer than 768 bytes is read up to 768 and the rest skipped.
TEST(RcvParamBaseBlock, LongBlockIsCut)
{
    SRcvParamBasic base = TestBase();
    // Byte 624 is blankingOpenLevel, which lies within the first 768 bytes and so has to survive
    // the cut.
    base.SetByte(624, 7);
    Bytes seq = BaseBlock(base);
    // The filler is deliberately not zero: a loader that moved on by 768 instead of by the stored
    // length would take 0xEEEE for the length of the next block.
    seq.resize(800, 0xEE);
    // 800 is 0x0320, stored as 0x20 and 0x03.
    seq[0] = 800 & 0xFF;
    seq[1] = 800 >> 8;
    Append(seq, PointTable(0));
    CHWParamRcvGeneral set;
    // Success means that the point table was found at offset 800, behind the filler.
    ASSERT_EQ(0, set.LoadBufFromBuffer(seq.data(), (unsigned long)seq.size(), false));
    EXPECT_EQ(set.blankingOpenLevel, 7);
}

// Values a load does not take as they stand.
TEST(RcvParamBaseBlock, LoadClamps)
{
    // The reverse of SPokeCase: the change is made in the record, and the check looks at the set
    // loaded from it.
    struct SClampCase {
        const char* name;
        std::function<void(SRcvParamBasic&)> poke;
        std::function<void(CHWParamRcvGeneral&)> check;
    };
    using S = CHWParamRcvGeneral;
    using R = SRcvParamBasic;
    // Out-of-range values are handled in different ways. The scan ratio is limited to the nearest
    // end of 0.1 to 5, and the shift ratio to 0 to 1, with NaN taken as 0. A shift time above its
    // limit instead falls back to 20: 1025 becomes 20 while 1024 stays, and for chip 0xE4 the
    // limit is 80. Rows on both sides of a limit pin it exactly.
    const SClampCase cases[] = {
        {"open and tail above 1 together", [](R& r) { r.SetFloat(184, 0.8f), r.SetFloat(188, 0.5f); },
         [](S& s) {
             // Each ratio is below 1, but 0.8 + 0.5 = 1.3 is not, so both return to their default
             // of 0.25. They are not scaled down to fit.
             EXPECT_FLOAT_EQ(s.blankingOpenRatio, 0.25f);
             EXPECT_FLOAT_EQ(s.blankingTailRatio, 0.25f);
         }},
        {"negative open", [](R& r) { r.SetFloat(184, -0.1f); }, [](S& s) { EXPECT_EQ(s.blankingOpenRatio, 0.0f); }},
        {"shift above 1", [](R& r) { r.SetFloat(192, 1.5f); }, [](S& s) { EXPECT_EQ(s.blankingShiftRatio, 1.0f); }},
        {"NaN shift", [](R& r) { r.SetFloat(192, std::nanf("")); },
         [](S& s) { EXPECT_EQ(s.blankingShiftRatio, 0.0f); }},
        {"scan ratio 0.01", [](R& r) { r.SetFloat(508, 0.01f); }, [](S& s) { EXPECT_FLOAT_EQ(s.scanScaleRatio, 0.1f); }},
        {"scan ratio 9", [](R& r) { r.SetFloat(508, 9.0f); }, [](S& s) { EXPECT_FLOAT_EQ(s.scanScaleRatio, 5.0f); }},
        {"scan ratio 2", [](R& r) { r.SetFloat(508, 2.0f); }, [](S& s) { EXPECT_FLOAT_EQ(s.scanScaleRatio, 2.0f); }},
        {"shift time 1025", [](R& r) { r.SetByte(586, 1025 & 0xFF), r.SetByte(588, 1025 >> 8); },
         [](S& s) { EXPECT_EQ(s.shiftTime, 20); }},
        {"shift time 1024", [](R& r) { r.SetByte(586, 0), r.SetByte(588, 4); },
         [](S& s) { EXPECT_EQ(s.shiftTime, 1024); }},
        {"chip 0xE4 shift 81", [](R& r) { r.SetByte(58, 0xE4), r.SetByte(586, 81), r.SetByte(588, 0); },
         [](S& s) { EXPECT_EQ(s.shiftTime, 20); }},
        {"chip 0xE4 shift 80", [](R& r) { r.SetByte(58, 0xE4), r.SetByte(586, 80), r.SetByte(588, 0); },
         [](S& s) { EXPECT_EQ(s.shiftTime, 80); }},
        {"close time 0", [](R& r) { r.SetWord(390, 0), r.SetWord(396, 0); },
         [](S& s) {
             // Zero is raised to 1 in both words, the first and the last of the four close times.
             EXPECT_EQ(s.closeTimeEnable4051, 1);
             EXPECT_EQ(s.closeTimeEnd, 1);
         }},
        {"hrLineTimeMode ignored", [](R& r) { r.SetByte(67, 3); }, [](S& s) { EXPECT_EQ(s.hrLineTimeMode, 0); }},
        {"rgb select 7", [](R& r) { r.SetByte(253, 7); }, [](S& s) { EXPECT_EQ(s.GetRgbSelValue(), 7); }},
        {"flag bytes as 0 or 1", [](R& r) { r.SetByte(81, 9), r.SetByte(248, 9), r.SetByte(256, 9); },
         [](S& s) {
             // A stored 9 is reduced to 1, so code that compares these members with 1 works for
             // any nonzero byte in the file.
             EXPECT_EQ(s.basicByte81, 1);
             EXPECT_EQ(s.sc6618Flag, 1);
             EXPECT_EQ(s.eepromSwitch, 1);
         }},
        {"old void-line byte, vertical line", [](R& r) { r.SetByte(250, 0), r.SetByte(64, 2); },
         [](S& s) { EXPECT_EQ(s.voidLineFlags, 1); }},
        {"old void-line byte, horizontal line", [](R& r) { r.SetByte(250, 1), r.SetByte(64, 1); },
         [](S& s) { EXPECT_EQ(s.voidLineFlags, 0); }},
        {"high-refresh style bit 5 dropped", [](R& r) { r.SetByte(93, 0x21); },
         [](S& s) { EXPECT_EQ(s.hrStyleFlags, 0x01u); }},
        {"words 232 and 378 of chip 0x81", [](R& r) { r.SetByte(58, 0x81), r.SetByte(232, 5), r.SetByte(378, 6); },
         [](S& s) {
             // The stored 5 and 6 are dropped because byte 58 names chip 0x81; the chip has to be
             // known before these two words are taken.
             EXPECT_EQ(s.basicWord232, 0u);
             EXPECT_EQ(s.basicWord378, 0u);
         }},
        {"normal refresh index 0 with 379 0", [](R& r) { r.SetByte(380, 0), r.SetByte(379, 0); },
         [](S& s) { EXPECT_EQ(s.refreshMultipleIndexNormal, 15); }},
    };
    for (const SClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case; otherwise a chip number poked by one row would change the
        // limits that apply to the next.
        SRcvParamBasic base = TestBase();
        c.poke(base);
        CHWParamRcvGeneral set;
        // The load has to succeed: these values are corrected, not refused, so files that carry
        // them stay readable.
        ASSERT_EQ(0, LoadBase(set, base));
        c.check(set);
    }
}

// A swap table with an entry out of range among its first 32 is rebuilt
// instead of taken.
TEST(RcvParamBaseBlock, BadSwapTableIsRebuilt)
{
    // The record's own entries 16 to 31 are the identity and in range, so at first nothing in the
    // table is objectionable.
    SRcvParamBasic base = TestBase();
    // Reverses entries 0 to 15. All values stay in range, and the order differs from the identity,
    // so a table taken from the file can be recognised.
    for (int i = 0; i < 16; ++i)
        base.SetByte(94 + i, uint8_t(15 - i));
    CHWParamRcvGeneral good;
    ASSERT_EQ(0, LoadBase(good, base));
    // Entry 0 would be 0 in an identity table; 15 shows that the file's order was taken.
    EXPECT_EQ(good.dataSwap[0], 15);

    // Entry 16 is at byte 126, so this spoils entry 19. The reversed first quarter remains valid,
    // yet it is discarded along with the bad entry.
    base.SetByte(126 + 3, 200);
    CHWParamRcvGeneral bad;
    ASSERT_EQ(0, LoadBase(bad, base));
    // The expected table is built on a copy of the loaded set, so that any setting ResetSwapData
    // depends on is the same in both.
    CHWParamRcvGeneral rebuilt(bad);
    rebuilt.ResetSwapData();
    // Compares all entries, which shows that the whole table was rebuilt and not just the bad
    // entry repaired.
    EXPECT_EQ(0, std::memcmp(bad.dataSwap, rebuilt.dataSwap, sizeof(bad.dataSwap)));
    EXPECT_NE(bad.dataSwap[19], 200);
}

// Each of the twelve sc6618MultiParam bytes 5-16 travels as its own code.
TEST(RcvParamBaseBlock, MultiParamCodes)
{
    // The code is the index minus 4, except that 10 and 11 trade places: 11 has code 6 and 10 has
    // code 7. Deriving the code by subtraction would therefore mix up these two. Bytes 0 to 4 are
    // not in this table because they have bytes of their own in the record.
    const struct {
        int byte;
        uint8_t code;
    } cases[] = {{5, 1},  {6, 2},  {7, 3},  {8, 4},   {9, 5},   {11, 6},
                 {10, 7}, {12, 8}, {13, 9}, {14, 10}, {15, 11}, {16, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        CHWParamRcvGeneral set;
        set.sc6618MultiParam[c.byte] = 1;
        const Bytes file = SaveFile(set);
        ASSERT_FALSE(file.empty());
        // All twelve share record byte 255, so a file can carry just one of them.
        EXPECT_EQ(SavedBase(set).Byte(255), c.code);
        CHWParamRcvGeneral loaded;
        loaded.sc6618MultiParam[7] = 1; // cleared by the load unless named
        // The loader is handed a writable buffer, so it works on a copy of the const file.
        Bytes copy = file;
        ASSERT_EQ(0, loaded.LoadFromBuffer(copy.data(), (unsigned long)copy.size(), false));
        // Checks the whole group: the named byte is 1 and the others are 0, including the preset
        // byte 7, unless byte 7 is the one under test.
        for (int b = 5; b <= 16; ++b)
            EXPECT_EQ(loaded.sc6618MultiParam[b], b == c.byte ? 1 : 0) << b;
    }
    // Two bytes set: the save names the one found first from the top.
    CHWParamRcvGeneral both;
    // Byte 6 has code 2 and byte 12 has code 8. The higher index wins, and the setting of byte 6
    // is not in the file.
    both.sc6618MultiParam[6] = both.sc6618MultiParam[12] = 1;
    EXPECT_EQ(SavedBase(both).Byte(255), 8);
}

// The third register's colour pairs are permuted by the selectors, on save
// and back on load, only for the chips that need it and without a serial type.
TEST(RcvParamBaseBlock, ThirdRegisterExchange)
{
    // Selector values name a word: 2 is the one at 124, 1 the one at 228, 0 the one at 230; 3
    // leaves things in place. Saving scatters, so word i goes to the place its selector names.
    // With 0, 0, 1 the first two both go to 230, where the later 0x2222 stays, the third goes to
    // 228, and 124 keeps 0x1111. Loading gathers, so word i is fetched from that place, and the
    // same selectors give 0x3333, 0x3333, 0x2222. The two directions undo each other when the
    // selectors are a permutation of 0, 1 and 2.
    const struct {
        int chip;
        int serial;
        int s0, s1, s2;
        // Picks the direction. For 1, 2, 0 both directions give the same result; the rows with 0,
        // 0, 1 are the ones that tell them apart.
        bool loading;
        uint16_t a, b, c;
    } cases[] = {
        {47, 0, 1, 2, 0, false, 0x2222, 0x1111, 0x3333},
        {47, 0, 2, 1, 0, false, 0x1111, 0x2222, 0x3333},
        {47, 0, 0, 0, 1, false, 0x1111, 0x3333, 0x2222},
        {47, 0, 1, 2, 0, true, 0x2222, 0x1111, 0x3333},
        {47, 0, 0, 0, 1, true, 0x3333, 0x3333, 0x2222},
        {47, 0, 3, 3, 3, true, 0x1111, 0x2222, 0x3333},
        {47, 1, 1, 2, 0, false, 0x1111, 0x2222, 0x3333},
        {0, 0, 1, 2, 0, false, 0x1111, 0x2222, 0x3333},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chip << " " << c.s0 << c.s1 << c.s2 << " " << c.loading);
        CHWParamRcvGeneral set;
        set.chipType = uint16_t(c.chip);
        set.serialType = uint8_t(c.serial);
        set.colorSwap0 = c.s0;
        set.colorSwap1 = c.s1;
        set.colorSwap2 = c.s2;
        SRcvParamBasic r = SRcvParamBasic::Defaults();
        // Three different values, so a word that was copied, lost or duplicated can be seen in the
        // result.
        r.SetWord(124, 0x1111);
        r.SetWord(228, 0x2222);
        r.SetWord(230, 0x3333);
        // Changes the record in place. The selectors come from the set, not from bytes 48 to 50 of
        // the record, which still hold the defaults 1, 2, 3 here.
        set.ExchangeThirdRegWhenLoadAndSaveFile(r, c.loading);
        EXPECT_EQ(r.Word(124), c.a);
        EXPECT_EQ(r.Word(228), c.b);
        EXPECT_EQ(r.Word(230), c.c);
    }

    // The save applies it to the block it writes.
    CHWParamRcvGeneral set;
    // Repeats the first row of the table, this time through a real save.
    set.chipType = 47;
    set.colorSwap0 = 1;
    set.colorSwap1 = 2;
    set.colorSwap2 = 0;
    // chipCustom starts at byte 110 of the record, so its bytes 14 and 15 form the word at 124.
    set.chipCustom.bytes[14] = 0x11;
    set.chipCustom.bytes[15] = 0x11;
    // Stored low word first: 0x2222 goes to 228 and 0x3333 to 230.
    set.chipCustomEx.value = 0x33332222;
    const SRcvParamBasic saved = SavedBase(set);
    // The words at 124 and 228 have traded places compared with the members, while the one at 230
    // stays, as its selector is 0.
    EXPECT_EQ(saved.Word(124), 0x2222);
    EXPECT_EQ(saved.Word(228), 0x1111);
    EXPECT_EQ(saved.Word(230), 0x3333);
}

// Blocks of older versions: identity swap below 3 (second quarter at 3),
// refresh and blanking defaults below 6, shared 8/10-bit gamma bits below 10.
TEST(RcvParamBaseBlock, VersionRules)
{
    // The versions lie on either side of the rule changes, so moving a limit past one of them
    // fails a row. At 3 the two swap columns differ, because the second quarter is still ignored
    // there.
    const struct {
        int version;
        // What a file of that version is expected to supply itself. The last flag is the other way
        // round: true means that one old bit stands for both the 8-bit and the 10-bit setting.
        bool firstSwapFromFile, secondSwapFromFile, blankingFromFile, sharedGammaBits;
    } cases[] = {
        {2, false, false, false, true}, {3, true, false, false, true}, {5, true, true, false, true},
        {9, true, true, true, true},    {10, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        SRcvParamBasic base = TestBase();
        base.SetByte(2, uint8_t(c.version));
        for (int i = 0; i < 16; ++i) {
            // Both quarters are reversed within their own range, 15 to 0 here and 31 to 16 below.
            // All entries stay valid, so the rebuilding of bad tables does not interfere with what
            // this test measures.
            base.SetByte(94 + i, uint8_t(15 - i));
            base.SetByte(126 + i, uint8_t(31 - i));
        }
        // The three ratios differ from the defaults 0.25, 0.25 and 0.5, and open plus tail is 0.5,
        // so the limit on their sum does not replace them.
        base.SetFloat(184, 0.125f);
        base.SetFloat(188, 0.375f);
        base.SetFloat(192, 0.0625f);
        // Legacy separate-gamma bit and legacy edited-gamma bit only.
        base.SetDword(28, base.Dword(28) | (1u << 13));
        // Bit 0 is the old common bit. A current save adds bit 1 for edited 8-bit gamma (0x03) and
        // bit 2 for 10-bit (0x05), and both are left clear here.
        base.SetByte(85, 0x01);
        CHWParamRcvGeneral set;
        ASSERT_EQ(0, LoadBase(set, base));
        // Where the file's table is ignored the identity applies, so entry 0 is 0 and, on the next
        // line, entry 16 is 16.
        EXPECT_EQ(set.dataSwap[0], c.firstSwapFromFile ? 15 : 0);
        EXPECT_EQ(set.dataSwap[16], c.secondSwapFromFile ? 31 : 16);
        EXPECT_FLOAT_EQ(set.blankingOpenRatio, c.blankingFromFile ? 0.125f : 0.25f);
        EXPECT_FLOAT_EQ(set.blankingTailRatio, c.blankingFromFile ? 0.375f : 0.25f);
        EXPECT_FLOAT_EQ(set.blankingShiftRatio, c.blankingFromFile ? 0.0625f : 0.5f);
        // Below version 10, bit 13 switches on both depths. At version 10 the bits for the
        // individual depths decide, and as these are clear, both members stay 0 although bit 13 is
        // set.
        EXPECT_EQ(set.useSeparateGamma8, c.sharedGammaBits ? 1 : 0);
        EXPECT_EQ(set.useSeparateGamma10, c.sharedGammaBits ? 1 : 0);
        // The same split for the edited tables: byte 85 with just bit 0 set counts for both depths
        // up to version 9 and for neither at 10.
        EXPECT_EQ(set.useEditedGamma8, c.sharedGammaBits ? 1 : 0);
        EXPECT_EQ(set.useEditedGamma10, c.sharedGammaBits ? 1 : 0);
    }
}
