// Parameter file: the base block (block 0x01), built from a parameter set on
// save and written back field by field on load, with the rules for blocks
// of older versions and the colour exchange of the third register.
#include "rcvparam/RcvParamBlockSet.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Offsets of the base record's fields.
enum : int {
    // Bytes 0 to 3 are the record head (length, version, id), so the fields begin at 4. These
    // numbers are the file format itself: moving one makes existing files read wrongly.
    kOffModuleWidth = 4,
    kOffModuleHeight = 5,
    kOffModuleCount = 6,
    // A 16-bit field at an odd offset. Fields are packed without regard to alignment, which is why
    // they go through the record's accessors and byte copies instead of a struct.
    kOffVoidPointCount = 7,
    kOffModuleAuxWord = 9,
    kOffModuleAux1 = 10,
    kOffModuleAux2 = 11,
    kOffColorKind = 12,
    kOffBasicFlags = 28,
    kOffControlFactor = 32,
    kOffScanMode = 36,
    kOffSerialClock = 37,
    kOffGrayLevel = 39,
    kOffMinOE = 40,
    kOffLuminanceDec = 42,
    kOffThirdRegLow = 44,
    kOffThirdRegHigh = 45,
    kOffByte46 = 46,
    // The fourth colour selector lies in front of the first three, so the four cannot be copied as
    // one run.
    kOffColorSwap3 = 47,
    kOffColorSwap0 = 48,
    kOffColorSwap1 = 49,
    kOffColorSwap2 = 50,
    kOffWord51 = 51,
    kOffByte52 = 52,
    kOffGClock = 53,
    kOffRedCurrent = 54,
    kOffGreenCurrent = 55,
    kOffBlueCurrent = 56,
    kOffVirtualRed = 57,
    // Low half of a split field whose high byte is at 520. Chip type 0x0125 is stored as 0x25 here
    // and 0x01 there, and both must be written together.
    kOffChipTypeLow = 58,
    kOffSerialType = 59,
    kOffWord60 = 60,
    kOffLineDir = 64,
    kOffScanMethod = 65,
    kOffSplitStyle = 66,
    kOffLineTimeMode = 67,
    kOffSwapWord = 69,
    kOffByte71 = 71,
    kOffOutputMode = 72,
    kOffGrayCompensation = 73,
    kOffSerialClockHalf = 77,
    kOffSerialClockShadow = 79,
    kOffByte81 = 81,
    kOffOutputExtend = 82,
    kOffByte83 = 83,
    kOffDecodingFlags = 84,
    kOffEditedGamma = 85,
    kOffSpModuleType = 86,
    kOffFrameRate = 87,
    // The physical sizes are split as well, with the high bytes at 594 and 595.
    kOffPhysWidthLow = 91,
    kOffPhysHeightLow = 92,
    kOffHighRefreshStyle = 93,
    // The swap table is stored in pieces: entries 0 to 15 here, 16 to 31 at 126, 32 to 63 at 142
    // and 64 to 127 at 414. The 96 extended entries at 280 are a table of their own.
    kOffSwap0 = 94,
    kOffChipCustom = 110,
    kOffSwap16 = 126,
    kOffSwap32 = 142,
    kOffBaseRefresh = 174,
    kOffMinOEFloat = 178,
    kOffHrScanStyle = 182,
    kOffHubType = 183,
    kOffBlankOpen = 184,
    kOffBlankTail = 188,
    kOffBlankShift = 192,
    kOffMaxWidth = 196,
    kOffMaxHeight = 198,
    // The save may rewrite bytes 207 and 208, which lie inside this record.
    kOffChipControl = 200,
    kOffCalibrationFactor = 220,
    kOffForHwTest = 224,
    kOffChipCustomEx = 228,
    kOffWord232 = 232,
    kOffRefreshIndex = 233,
    kOffPackedModes = 234,
    kOffSumCurrent = 235,
    kOffDecodingICNum = 236,
    kOffChipTypeExLow = 237,
    kOffGlobalConfig = 238,
    kOffVoidLineStart = 244,
    kOffVoidLineCount = 245,
    kOffVoidLineInterval = 246,
    kOffIcn2053Bright = 247,
    kOffSc6618Flag = 248,
    kOffVoidLineFlags = 250,
    kOffMulti0 = 251,
    kOffMulti1 = 252,
    kOffRgbSel = 253,
    kOffMulti2 = 254,
    kOffMultiCode = 255,
    kOffEepromSwitch = 256,
    kOffEepromBytes = 257,
    kOffEepromWord4 = 261,
    kOffEepromWords = 262,
    kOffSwapEx = 280,
    kOffMulti3 = 376,
    kOffMulti4 = 377,
    kOffWord378 = 378,
    kOffNormalScan = 379,
    kOffRefreshIndexNormal = 380,
    kOffAutoReset = 381,
    kOffGammaSwitches = 382,
    // Shared HDR values for blocks before version 10. Later blocks have separate copies for 8-bit
    // at 400 and for 10-bit at 408.
    kOffHdrLegacyWord = 383,
    kOffHdrSummary = 387,
    kOffEditedHdr = 388,
    kOffSeparateHdr = 389,
    kOffCloseEnable = 390,
    kOffCloseSwitch = 392,
    kOffCloseDisable = 394,
    kOffCloseEnd = 396,
    kOffHdrLegacyByte = 398,
    kOffHdrFlags = 399,
    kOffHdr8Word = 400,
    kOffHdr8Byte = 404,
    kOffDecodingFlags2 = 405,
    kOffKeepOrder = 406,
    kOffIncreaseRefresh = 407,
    kOffHdr10Word = 408,
    kOffHdr10Byte = 412,
    kOffMultiLibFlags = 413,
    kOffSwap64 = 414,
    kOffFrameRateIndex = 478,
    kOffExtFlags = 479,
    kOffHx8864Reserve = 483,
    // Three 32-bit words, each holding a start value and a maximum, up to byte 496.
    kOffShowGamma = 485,
    kOffShakeOffset = 497,
    kOffAuxWord = 498,
    kOffAuxSwitch = 502,
    kOffAuxMode = 506,
    kOffScanScale = 508,
    kOffHdr12Word = 512,
    kOffShiftGray = 516,
    kOffToneMapping = 518,
    kOffChipTypeHigh = 520,
    kOffChipTypeExHigh = 521,
    kOffDecodingParam = 522,
    // Low and high byte of the shift time are not neighbours: the interval time sits between them
    // at 587.
    kOffShiftTimeLow = 586,
    kOffIntervalTime = 587,
    kOffShiftTimeHigh = 588,
    kOffCabinetKind = 589,
    kOffDeadPixelGain = 590,
    kOffDecodingChip = 591,
    kOffRemoveLowGray = 592,
    kOffPhotoOpt = 593,
    kOffPhysWidthHigh = 594,
    kOffPhysHeightHigh = 595,
    kOffFreqDivOpt = 596,
    kOffHighFreqMode = 597,
    kOffHwSwReset = 598,
    kOffDebugByte = 599,
    kOffChipVersion = 600,
    // High bytes of three 16-bit values, red, green and blue; their low bytes follow at 608 to
    // 610.
    kOffOhmRHigh = 603,
    kOffOhmGHigh = 604,
    kOffOhmBHigh = 605,
    kOffDclkMode = 607,
    kOffOhmRLow = 608,
    kOffOhmGLow = 609,
    kOffOhmBLow = 610,
    kOffBlankingOpenLevel = 624,
};

// Bits of basicFlags (offset 28).
enum : int {
    kFlagSwitch0 = 0,
    kFlagSwitch1 = 1,
    kFlagSwitch3 = 3,
    kFlagThermalCali = 4,
    kFlagSwitch5 = 5,
    kFlagSpModule = 6,
    kFlagSwitch7 = 7,
    kFlagSwitch10 = 10,
    kFlagSwitch11 = 11,
    kFlagCustomScanTable = 12,
    // One bit for both the 8-bit and the 10-bit gamma switch. Loads use it for blocks before
    // version 10, while bits 24 and 26 serve the later ones. Bit 25 stands in the same relation to
    // bits 28 and 29.
    kFlagLegacySeparateGamma = 13,
    kFlagSwitch14 = 14,
    kFlagSwitch15 = 15,
    kFlagSwitch16 = 16,
    kFlagCalibrationMode = 17,
    kFlagSource10Bit = 18,
    // Stored inverted, like bits 20 and 23: a set bit means off. A block whose flags are all zero
    // therefore loads with these three switches on.
    kFlagNotSwitch19 = 19,
    kFlagNotShowWhenSend = 20,
    kFlagCustomModulePos = 21,
    kFlagSwitch22 = 22,
    kFlagNotRcvOption = 23,
    kFlagSeparateGamma8 = 24,
    kFlagLegacyHdrParam = 25,
    kFlagSeparateGamma10 = 26,
    kFlagHdr8Param = 28,
    kFlagHdr10Param = 29,
    kFlagCustomVoidLine = 30,
    kFlagSource12Bit = 31,
};

// Bits of extFlags (offset 479).
enum : int {
    kExtDecoding1C = 0,
    kExtSwitch1 = 1,
    kExtGammaMethod2 = 3,
    kExtGammaMethod1 = 4,
    kExtUsePS = 5,
    kExtDecoding1D = 6,
    kExtSeparateGamma12 = 7,
    kExtHdr12Byte6 = 8,
    kExtSwitch9 = 9,
    kExtLockRefresh = 10,
    kExtChipExtraByte = 11,
    kExtRemappingSheet = 12,
    kExtGammaCali = 13,
    kExtSwitch14 = 14,
};

// Entries of useEditedHdrHlg: an edited-table flag each followed by its
// separate-colour flag.
enum : int { kHdr12 = 0, kHdr10 = 2, kHdr8 = 4, kHlg12 = 6, kHlg10 = 8, kHlg8 = 10 };

// Bits of bytes 388 and 389 naming the even (edited) or odd (separate) entries.
struct SHdrFlagBit {
    // Index of the edited-table flag in useEditedHdrHlg; the separate-colour flag is found at
    // entry + 1.
    int entry;
    int bit;
};
// Entry 6, for instance, is bit 6 of byte 388 and entry 7 is bit 6 of byte 389. Bit 0 is absent
// from the table because it holds the shared flag that blocks before version 10 rely on.
constexpr SHdrFlagBit kHdrFlagBits[] = {
    {kHlg12, 6}, {kHdr12, 5}, {kHlg10, 4}, {kHlg8, 3}, {kHdr10, 2}, {kHdr8, 1},
};

// sc6618MultiParam bytes named by the one-of-twelve code at offset 255
// (index = code - 1).
constexpr int kMultiCodeBytes[12] = {5, 6, 7, 8, 9, 11, 10, 12, 13, 14, 15, 16};
// The order in which the save looks for the set byte.
constexpr int kMultiSearchOrder[11] = {16, 15, 14, 13, 12, 10, 11, 9, 8, 7, 6};

constexpr uint16_t kChipType0010 = 0x0010;
constexpr uint16_t kChipType00E4 = 0x00E4;
constexpr uint16_t kChipType0074 = 0x0074;
constexpr uint16_t kChipTypeEx0131 = 0x0131;
constexpr uint16_t kChipType0107 = 0x0107;

uint8_t Flag(bool on)
{
    return on ? 1 : 0;
}

// The shifted 1 is unsigned because the flags use bit 31 too, which a signed shift could not reach
// cleanly.
uint32_t Bit(bool on, int bit)
{
    return on ? (1u << bit) : 0u;
}

bool DwordBit(const SRcvParamBasic& r, int offset, int bit)
{
    return (r.Dword(offset) >> bit) & 1u;
}

// The 8 stored bytes of an HDR parameter record, by position.
uint8_t HdrByte(const SHdrGammaParam& p, int k)
{
    // The record is addressed by stored position, not by member name, and the copy avoids any
    // assumption on its alignment. The position must be 0 to 7.
    uint8_t raw[sizeof(SHdrGammaParam)];
    std::memcpy(raw, &p, sizeof(raw));
    return raw[k];
}

void SetHdrByte(SHdrGammaParam& p, int k, uint8_t value)
{
    // Read, change one byte, write back, so the other seven bytes survive. The loads rely on this,
    // since they fill a record from several places of the block.
    uint8_t raw[sizeof(SHdrGammaParam)];
    std::memcpy(raw, &p, sizeof(raw));
    raw[k] = value;
    std::memcpy(&p, raw, sizeof(raw));
}

uint32_t HdrWord(const SHdrGammaParam& p)
{
    // Bytes 0 to 3 are joined with the lowest first, which gives the same number on any host.
    // SetHdrWord takes it apart in the same order and leaves bytes 4 to 7 alone.
    uint8_t raw[sizeof(SHdrGammaParam)];
    std::memcpy(raw, &p, sizeof(raw));
    return uint32_t(raw[0]) | (uint32_t(raw[1]) << 8) | (uint32_t(raw[2]) << 16) | (uint32_t(raw[3]) << 24);
}

void SetHdrWord(SHdrGammaParam& p, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        SetHdrByte(p, k, uint8_t(value >> (8 * k)));
}

void PutBytes(SRcvParamBasic& r, int offset, const void* data, size_t n)
{
    // No bounds are checked here: offset + n must lie inside the record, and the same goes for
    // GetBytes.
    std::memcpy(r.bytes + offset, data, n);
}

void GetBytes(const SRcvParamBasic& r, int offset, void* data, size_t n)
{
    std::memcpy(data, r.bytes + offset, n);
}

float Clamp01(float v)
{
    // The negated comparison is also true for a NaN, which a damaged file can contain, so it
    // becomes 0 along with the negative values.
    if (!(v >= 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// Register word of chip type 0x0010 from a current code.
uint16_t CurrentWord0010(uint8_t current)
{
    // The code is limited to 6 bits, rotated right by 4 within 16 bits and joined with the fixed
    // bits 0x0084. For 43 (0x2B) the rotation gives 0xB002 and the result is 0xB086; codes from 63
    // up all give the same word.
    const uint16_t c = std::min<uint16_t>(current, 63);
    const uint16_t rotated = uint16_t((c >> 4) | (c << 12));
    return uint16_t(rotated | 0x0084);
}

} // namespace

// Builds a complete record for a set that has no block to read. Everything not named below stays
// 0, so a new field whose neutral value is not 0 needs a line of its own here.
SRcvParamBasic SRcvParamBasic::Defaults()
{
    SRcvParamBasic r;
    std::memset(r.bytes, 0, sizeof(r.bytes));
    r.SetWord(0, kSize);
    r.SetByte(2, kBlockVersion);
    r.SetByte(3, kBlockId);
    r.SetByte(kOffModuleWidth, 32);
    r.SetByte(kOffModuleHeight, 32);
    r.SetByte(kOffModuleCount, 1);
    r.SetWord(kOffColorKind, 2);
    r.SetFloat(kOffControlFactor, 2.2f);
    r.SetByte(kOffScanMode, 8);
    r.SetWord(kOffSerialClock, 8);
    r.SetByte(kOffGrayLevel, 12);
    r.SetWord(kOffMinOE, 1);
    r.SetByte(kOffThirdRegLow, 255);
    r.SetByte(kOffThirdRegHigh, 255);
    r.SetByte(kOffByte46, 255);
    // Ten neighbouring bytes from 48 on: colour selectors 1, 2 and 3, then 1 and 50 for bytes 51
    // and 52, 20 for the GCLK byte at 53, and 43 for each of the three currents and the virtual
    // red.
    const uint8_t run48[10] = {1, 2, 3, 1, 50, 20, 43, 43, 43, 43};
    PutBytes(r, kOffColorSwap0, run48, sizeof(run48));
    r.SetFloat(kOffFrameRate, 60.0f);
    // Identity mapping: byte 126 + i holds 16 + i, so each of these entries points to itself. The
    // runs at 142 and 414 continue it up to entry 127.
    for (int i = 0; i < 16; ++i)
        r.SetByte(kOffSwap16 + i, uint8_t(16 + i));
    for (int i = 0; i < 32; ++i)
        r.SetByte(kOffSwap32 + i, uint8_t(32 + i));
    r.SetFloat(kOffMinOEFloat, 8.0f);
    r.SetFloat(kOffCalibrationFactor, 1.0f);
    r.SetByte(kOffIcn2053Bright, 100);
    for (int i = 0; i < 96; ++i)
        r.SetByte(kOffSwapEx + i, uint8_t(i));
    r.SetByte(kOffRefreshIndexNormal, 16);
    r.SetDword(kOffHdrLegacyWord, 1000);
    r.SetWord(kOffCloseEnable, 25);
    r.SetWord(kOffCloseSwitch, 125);
    r.SetWord(kOffCloseDisable, 125);
    r.SetWord(kOffCloseEnd, 62);
    r.SetByte(kOffHdrLegacyByte, 64);
    r.SetDword(kOffHdr8Word, 1000);
    r.SetByte(kOffHdr8Byte, 16);
    r.SetDword(kOffHdr10Word, 1000);
    r.SetByte(kOffHdr10Byte, 64);
    for (int i = 0; i < 64; ++i)
        r.SetByte(kOffSwap64 + i, uint8_t(64 + i));
    r.SetDword(kOffHdr12Word, 1000);
    r.SetWord(kOffShiftGray, 256);
    // Read as one number the two bytes give 20 * 256 + 20 = 5140. That is outside the range the
    // load accepts, so this record loads with a shift time of 20.
    r.SetByte(kOffShiftTimeLow, 20);
    r.SetByte(kOffShiftTimeHigh, 20);
    // Together with the low bytes below, the values are 0x1388, 0x2710 and 0x3A98, that is 5000,
    // 10000 and 15000.
    r.SetByte(kOffOhmRHigh, 0x13);
    r.SetByte(kOffOhmGHigh, 0x27);
    r.SetByte(kOffOhmBHigh, 0x3A);
    r.SetByte(kOffOhmRLow, 0x88);
    r.SetByte(kOffOhmGLow, 0x10);
    r.SetByte(kOffOhmBLow, 0x98);
    r.SetByte(621, 1);
    r.SetByte(kOffBlankingOpenLevel, 1);
    r.SetByte(625, 1);
    return r;
}

// Moves three register words between their order in the set and their order in the file. Each
// colour selector names the place of its word: 2 stands for the first, 1 for the second and 0 for
// the third. Saving sends the words to these places and loading fetches them back, so on a load
// the selectors and the serial type must already be the ones saved with the block.
void CHWParamRcvGeneral::ExchangeThirdRegWhenLoadAndSaveFile(SRcvParamBasic& block, bool loading)
{
    if (!IsNeedExChangeReg3() || serialType != 0)
        return;
    constexpr int kA = 124, kB = 228, kC = 230;
    // All three words are read before any is written, so the moves act as one exchange and no word
    // is overwritten before it has been used.
    const uint16_t a = block.Word(kA), b = block.Word(kB), c = block.Word(kC);
    const int s0 = colorSwap0, s1 = colorSwap1, s2 = colorSwap2;
    if (!loading) {
        // With the selectors 1, 2 and 3 the first word goes to the second place, the second to the
        // first, and the third stays, since 3 names no place. A selector that names the word's own
        // place needs no move either.
        if (s0 == 1)
            block.SetWord(kB, a);
        else if (s0 == 0)
            block.SetWord(kC, a);
        if (s1 == 2)
            block.SetWord(kA, b);
        else if (s1 == 0)
            block.SetWord(kC, b);
        if (s2 == 2)
            block.SetWord(kA, c);
        else if (s2 == 1)
            block.SetWord(kB, c);
    } else {
        // The inverse of the save: each word is taken from the place its selector names. With 1, 2
        // and 3 the first and second words change back.
        if (s0 == 1)
            block.SetWord(kA, b);
        else if (s0 == 0)
            block.SetWord(kA, c);
        if (s1 == 2)
            block.SetWord(kB, a);
        else if (s1 == 0)
            block.SetWord(kB, c);
        if (s2 == 2)
            block.SetWord(kC, a);
        else if (s2 == 1)
            block.SetWord(kC, b);
    }
}

namespace rcvparam {

// Turns the set into one full record. Fields are taken partly from members and partly from
// getters, and some are stored twice: in the form for blocks from version 10 on and in the shared
// form used before. The set is not const because its compact module record is refreshed on the
// way.
SRcvParamBasic BuildBaseBlock(CHWParamRcvGeneral& s)
{
    SRcvParamBasic r;
    std::memset(r.bytes, 0, sizeof(r.bytes));
    r.SetWord(0, SRcvParamBasic::kSize);
    r.SetByte(2, SRcvParamBasic::kBlockVersion);
    r.SetByte(3, SRcvParamBasic::kBlockId);

    // The module record, also kept by the set as its compact copy.
    const uint8_t width = uint8_t(s.moduleWidth);
    const uint8_t height = uint8_t(s.moduleHeight);
    // One byte is available, and 0 is replaced by 255. A module 256 wide has a low byte of 0 and
    // is therefore written as 255.
    r.SetByte(kOffModuleWidth, width ? width : 255);
    r.SetByte(kOffModuleHeight, height ? height : 255);
    r.SetByte(kOffModuleCount, uint8_t(s.moduleCountCode));
    r.SetWord(kOffVoidPointCount, s.voidPointCount);
    r.SetByte(kOffModuleAuxWord, uint8_t(s.moduleAuxWord));
    r.SetByte(kOffModuleAux1, s.moduleAuxByte1);
    r.SetByte(kOffModuleAux2, s.moduleAuxByte2);
    // Copied back out of the record just written, so the compact copy in the set and the block
    // always agree byte for byte after a build.
    GetBytes(r, kOffModuleWidth, s.moduleRecordCompact, sizeof(s.moduleRecordCompact));

    r.SetByte(kOffColorKind, s.colorKind);
    PutBytes(r, kOffColorKind + 1, s.colorKindBytes, sizeof(s.colorKindBytes));

    const uint8_t vsb = s.videoSourceBit;
    // The source code is 0 for 8 bits, 2 for 10 bits and 4 for 12 bits. The three tests decide
    // below which depth's settings go into the shared bits.
    const bool src8 = vsb == 0, src10 = vsb == 2, src12 = vsb == 4;
    const bool hdr8Byte5 = HdrByte(s.hdr8Param, 5) != 0, hdr10Byte5 = HdrByte(s.hdr10Param, 5) != 0;
    uint32_t flags = 0;
    flags |= Bit(s.basicSwitch0, kFlagSwitch0) | Bit(s.basicSwitch1, kFlagSwitch1) | Bit(s.basicSwitch3, kFlagSwitch3);
    flags |= Bit(s.thermalCaliEnable, kFlagThermalCali) | Bit(s.basicSwitch5, kFlagSwitch5);
    flags |= Bit(s.spModuleEnabled, kFlagSpModule) | Bit(s.basicSwitch7, kFlagSwitch7);
    flags |= Bit(s.basicSwitch10, kFlagSwitch10) | Bit(s.basicSwitch11, kFlagSwitch11);
    flags |= Bit(s.customScanTableEnabled, kFlagCustomScanTable);
    // The shared bit follows the depth in use: with a 10-bit source it repeats the 10-bit switch
    // and ignores the 8-bit one. A 12-bit source leaves it clear.
    flags |= Bit((s.useSeparateGamma8 && src8) || (s.useSeparateGamma10 && src10), kFlagLegacySeparateGamma);
    flags |= Bit(s.basicSwitch14, kFlagSwitch14) | Bit(s.basicSwitch15, kFlagSwitch15);
    flags |= Bit(s.basicSwitch16, kFlagSwitch16) | Bit(s.hrCalibrationMode, kFlagCalibrationMode);
    flags |= Bit(src10, kFlagSource10Bit) | Bit(!s.basicSwitch19, kFlagNotSwitch19);
    flags |= Bit(!s.IsShowWhenSendCmd(), kFlagNotShowWhenSend);
    flags |= Bit(s.customModulePosEnabled, kFlagCustomModulePos) | Bit(s.basicSwitch22, kFlagSwitch22);
    flags |= Bit(!s.GetRcvOptionFlag(), kFlagNotRcvOption) | Bit(s.useSeparateGamma8, kFlagSeparateGamma8);
    flags |= Bit((hdr8Byte5 && src8) || (hdr10Byte5 && src10), kFlagLegacyHdrParam);
    flags |= Bit(s.useSeparateGamma10, kFlagSeparateGamma10);
    flags |= Bit(hdr8Byte5, kFlagHdr8Param) | Bit(hdr10Byte5, kFlagHdr10Param);
    flags |= Bit(s.customVoidLineEnabled, kFlagCustomVoidLine) | Bit(src12, kFlagSource12Bit);
    r.SetDword(kOffBasicFlags, flags);

    r.SetFloat(kOffControlFactor, s.chipControlFactor);
    r.SetByte(kOffScanMode, s.GetScanMode());
    r.SetWord(kOffSerialClock, s.GetSerialClockFrequency());
    r.SetByte(kOffGrayLevel, s.GetGrayLevel());
    r.SetWord(kOffMinOE, s.minOEWidth);
    r.SetWord(kOffLuminanceDec, s.GetLuminanceLevelDec());
    r.SetByte(kOffThirdRegLow, s.thirdRegLow);
    r.SetByte(kOffThirdRegHigh, s.thirdRegHigh);
    r.SetByte(kOffByte46, s.basicByte46);
    r.SetByte(kOffColorSwap3, uint8_t(s.colorSwap3));
    r.SetByte(kOffColorSwap0, uint8_t(s.colorSwap0));
    r.SetByte(kOffColorSwap1, uint8_t(s.colorSwap1));
    r.SetByte(kOffColorSwap2, uint8_t(s.colorSwap2));
    r.SetByte(kOffWord51, uint8_t(s.basicWord51));
    r.SetByte(kOffByte52, s.basicByte52);
    r.SetByte(kOffGClock, s.gClock);
    r.SetByte(kOffRedCurrent, s.GetRedCurrent());
    r.SetByte(kOffGreenCurrent, s.GetGreenCurrent());
    r.SetByte(kOffBlueCurrent, s.GetBlueCurrent());
    r.SetByte(kOffVirtualRed, s.virtualRedCurrent);
    const uint16_t chip = s.GetChipType();
    r.SetByte(kOffChipTypeLow, uint8_t(chip));
    r.SetByte(kOffChipTypeHigh, uint8_t(chip >> 8));
    r.SetByte(kOffSerialType, s.serialType);
    r.SetDword(kOffWord60, s.basicWord60);
    r.SetByte(kOffLineDir, uint8_t(s.lineDir));

    // Low four bits: the method; high four bits: a refresh index. PWM chips and method 0 drop the
    // high part, and scans without double buffering then get the current index there. Method 3
    // with index 15 is stored as 0xF3.
    uint8_t method = s.scanMethod;
    if (s.IsPWMChip() || (method & 0x0F) == 0)
        method &= 0x0F;
    if (!s.IsDoubleBufScan())
        method = uint8_t((method & 0x0F) | ((s.refreshMultipleIndex & 0x0F) << 4));
    r.SetByte(kOffScanMethod, method);
    r.SetByte(kOffSplitStyle, s.splitStyle);
    r.SetByte(kOffLineTimeMode, s.hrLineTimeMode);
    r.SetWord(kOffSwapWord, s.swapWord);
    r.SetByte(kOffByte71, s.basicByte71);
    r.SetByte(kOffOutputMode, s.outputMode);
    PutBytes(r, kOffGrayCompensation, s.grayCompensation, 2);
    r.SetWord(kOffSerialClockHalf, s.serialClockHalf);
    r.SetWord(kOffSerialClockShadow, s.serialClockShadow);
    r.SetByte(kOffByte81, s.basicByte81);
    r.SetByte(kOffOutputExtend, s.outputExtendStyle);
    r.SetByte(kOffByte83, s.basicByte83);
    // Bit 0 is added when the 8 ns output enable is on, whatever decodingFlags itself holds in
    // that bit.
    r.SetByte(kOffDecodingFlags, uint8_t(s.decodingFlags | (s.Is8nsOeEnable() ? 1 : 0)));
    // Bits 3, 2 and 1 stand for the 12-bit, 10-bit and 8-bit edited tables, and bit 0 repeats the
    // one that fits the source. An edited 10-bit table with a 10-bit source gives 4 + 1 = 5.
    r.SetByte(kOffEditedGamma, uint8_t((s.useEditedGamma12 ? 8 : 0) | (s.useEditedGamma10 ? 4 : 0) |
                                       (s.useEditedGamma8 ? 2 : 0) |
                                       Flag((s.useEditedGamma8 && src8) || (s.useEditedGamma10 && src10))));
    r.SetByte(kOffSpModuleType, uint8_t(s.spModuleType));
    // 0 counts as not set and is stored as 60, so the file never carries a frame rate of 0.
    r.SetFloat(kOffFrameRate, s.hrFrameRate == 0.0f ? 60.0f : s.hrFrameRate);
    r.SetByte(kOffPhysWidthLow, uint8_t(s.physicalModuleWidth));
    r.SetByte(kOffPhysWidthHigh, uint8_t(s.physicalModuleWidth >> 8));
    r.SetByte(kOffPhysHeightLow, uint8_t(s.physicalModuleHeight));
    r.SetByte(kOffPhysHeightHigh, uint8_t(s.physicalModuleHeight >> 8));
    r.SetByte(kOffHighRefreshStyle, uint8_t(s.HR_GetHighRefreshStyle()));

    PutBytes(r, kOffSwap0, s.dataSwap, 16);
    const SChipCustom custom = s.GetChipCustom();
    PutBytes(r, kOffChipCustom, custom.bytes, sizeof(custom.bytes));
    PutBytes(r, kOffSwap16, s.dataSwap + 16, 16);
    PutBytes(r, kOffSwap32, s.dataSwap + 32, 32);
    r.SetFloat(kOffBaseRefresh, s.hrBaseRefresh);
    r.SetFloat(kOffMinOEFloat, s.hrMinOE);
    r.SetByte(kOffHrScanStyle, uint8_t(s.hrScanStyle));
    r.SetByte(kOffHubType, uint8_t(s.hubType));
    r.SetFloat(kOffBlankOpen, s.blankingOpenRatio);
    r.SetFloat(kOffBlankTail, s.blankingTailRatio);
    r.SetFloat(kOffBlankShift, s.blankingShiftRatio);
    r.SetWord(kOffMaxWidth, s.maxWidth);
    r.SetWord(kOffMaxHeight, s.maxHeight);
    const SChipControl control = s.GetChipControl();
    PutBytes(r, kOffChipControl, control.bytes, sizeof(control.bytes));
    // These two bytes belong to the control record copied just before, so the order matters:
    // written earlier, they would be overwritten. The second is an eighth of the minimum OE,
    // rounded, so 8.0 gives 1 and 20.0 gives 3.
    if (s.IsSpecialNotPWMType()) {
        r.SetByte(207, uint8_t(s.curGray & 0x0F));
        r.SetByte(208, uint8_t(int(std::round(double(s.hrMinOE) * 0.125))));
    }
    r.SetFloat(kOffCalibrationFactor, s.hrCalibrationFactor);
    const SForHwTest hwTest = s.GetForHwTest();
    PutBytes(r, kOffForHwTest, hwTest.bytes, sizeof(hwTest.bytes));
    r.SetDword(kOffChipCustomEx, s.GetChipCustomEX().value);
    r.SetByte(kOffWord232, uint8_t(s.basicWord232));
    r.SetByte(kOffRefreshIndex, s.refreshMultipleIndex);
    // Mode A takes bits 5 to 7 and mode B bits 2 to 4. With A = 5, B = 3 and both switches on the
    // byte is 0xAD. The load reads the two modes from here but takes the switches from basicFlags.
    r.SetByte(kOffPackedModes, uint8_t(((s.packedModeA & 0x07) << 5) | ((s.packedModeB & 0x07) << 2) |
                                       (s.basicSwitch19 ? 0 : 2) | (s.basicSwitch14 ? 1 : 0)));
    r.SetByte(kOffSumCurrent, s.GetSumChipCurrent());
    r.SetByte(kOffDecodingICNum, s.decodingICNum);
    const uint16_t chipEx = s.GetChipTypeEx();
    r.SetByte(kOffChipTypeExLow, uint8_t(chipEx));
    r.SetByte(kOffChipTypeExHigh, uint8_t(chipEx >> 8));
    const SChipGrobalConfig global = s.GetChipGrobalConfig();
    r.SetDword(kOffGlobalConfig, global.word);
    r.SetWord(kOffGlobalConfig + 4, global.half);
    r.SetByte(kOffVoidLineStart, s.voidLineStart);
    r.SetByte(kOffVoidLineCount, s.voidLineCount);
    r.SetByte(kOffVoidLineInterval, s.voidLineInterval);
    r.SetByte(kOffIcn2053Bright, uint8_t(s.GetICN2053BrightLevel()));
    r.SetByte(kOffSc6618Flag, s.sc6618Flag);
    // Bit 7 marks bit 0 as meaningful. Without the mark a load derives the flag from the line
    // direction instead.
    r.SetByte(kOffVoidLineFlags, uint8_t((s.voidLineFlags & 0x01) | 0x80));
    r.SetByte(kOffMulti0, s.sc6618MultiParam[0]);
    r.SetByte(kOffMulti1, s.sc6618MultiParam[1]);
    r.SetByte(kOffRgbSel, Flag(s.GetRgbSelValue() != 0));
    r.SetByte(kOffMulti2, s.sc6618MultiParam[2]);
    // One code has room for one of the twelve bytes, so if several are set the first in the search
    // order wins. Byte 10 is at index 6 of the code table and becomes code 7, which the load turns
    // back into byte 10.
    uint8_t code = 0;
    for (int byte : kMultiSearchOrder) {
        if (s.sc6618MultiParam[byte]) {
            code = uint8_t(std::find(std::begin(kMultiCodeBytes), std::end(kMultiCodeBytes), byte) -
                           std::begin(kMultiCodeBytes) + 1);
            break;
        }
    }
    // Byte 5 is not in the search order and counts only when none of the other eleven is set.
    if (code == 0 && s.sc6618MultiParam[5])
        code = 1;
    r.SetByte(kOffMultiCode, code);
    r.SetByte(kOffEepromSwitch, s.eepromSwitch);
    // The EEPROM parameters have mixed widths: entries 0 to 4 take one byte each and entries 5 to
    // 13 two bytes each, filling 262 to 279.
    for (int i = 0; i < 4; ++i)
        r.SetByte(kOffEepromBytes + i, uint8_t(s.eepromParamBlock[i]));
    r.SetByte(kOffEepromWord4, uint8_t(s.eepromParamBlock[4]));
    for (int i = 0; i < 9; ++i)
        r.SetWord(kOffEepromWords + 2 * i, uint16_t(s.eepromParamBlock[5 + i]));
    PutBytes(r, kOffSwapEx, s.dataSwapEx, 96);
    r.SetByte(kOffMulti3, s.sc6618MultiParam[3]);
    r.SetByte(kOffMulti4, s.sc6618MultiParam[4]);
    r.SetByte(kOffWord378, uint8_t(s.basicWord378));
    r.SetByte(kOffNormalScan, s.IsSupportNormalScanMethod() ? s.normalScanMethodOn : 0);
    r.SetByte(kOffRefreshIndexNormal, s.refreshMultipleIndexNormal);
    r.SetByte(kOffAutoReset, s.GetAutoDataResetTime());
    r.SetByte(kOffGammaSwitches, uint8_t((s.gammaSwitchA ? 1 : 0) | (s.gammaSwitchB ? 2 : 0)));

    // The shared HDR values come from the 10-bit record for a 10-bit source and from the 8-bit
    // record otherwise, which includes 12-bit sources.
    const SHdrGammaParam& legacy = src10 ? s.hdr10Param : s.hdr8Param;
    r.SetDword(kOffHdrLegacyWord, HdrWord(legacy));
    r.SetByte(kOffHdrLegacyByte, HdrByte(legacy, 4));
    const bool h8b6 = HdrByte(s.hdr8Param, 6) != 0, h10b6 = HdrByte(s.hdr10Param, 6) != 0;
    const bool h8b7 = HdrByte(s.hdr8Param, 7) != 0, h10b7 = HdrByte(s.hdr10Param, 7) != 0;
    // The same pattern as for the edited gamma tables: bit 3 for 12 bits, 2 for 10 bits, 1 for 8
    // bits and bit 0 for the depth in use.
    r.SetByte(kOffHdrSummary, uint8_t((HdrByte(s.hdr12Param, 7) ? 8 : 0) | (h10b6 ? 4 : 0) | (h8b6 ? 2 : 0) |
                                      Flag((h8b6 && src8) || (h10b6 && src10))));
    // The first pass collects the edited-table flags for byte 388 and the second the
    // separate-colour flags for byte 389. Both use the same bit numbers, so a change in the table
    // affects the two bytes alike.
    for (int odd = 0; odd < 2; ++odd) {
        uint8_t bits = 0;
        for (const SHdrFlagBit& f : kHdrFlagBits) {
            if (s.useEditedHdrHlg[f.entry + odd])
                bits = uint8_t(bits | (1 << f.bit));
        }
        if ((s.useEditedHdrHlg[kHdr8 + odd] && src8) || (s.useEditedHdrHlg[kHdr10 + odd] && src10))
            bits |= 1;
        r.SetByte(odd ? kOffSeparateHdr : kOffEditedHdr, bits);
    }
    r.SetWord(kOffCloseEnable, s.GetCloseTimeEnable4051());
    r.SetWord(kOffCloseSwitch, s.GetCloseTimeSwitch());
    r.SetWord(kOffCloseDisable, s.GetCloseTimeDisable4051());
    r.SetWord(kOffCloseEnd, s.GetCloseTimeEnd());
    r.SetByte(kOffHdrFlags, uint8_t((s.hdr12Switch ? 8 : 0) | (h10b7 ? 4 : 0) | (h8b7 ? 2 : 0) |
                                    Flag((h8b7 && src8) || (h10b7 && src10))));
    r.SetDword(kOffHdr8Word, HdrWord(s.hdr8Param));
    r.SetByte(kOffHdr8Byte, HdrByte(s.hdr8Param, 4));
    r.SetByte(kOffDecodingFlags2, s.decodingFlags2);
    r.SetByte(kOffKeepOrder, 0);
    r.SetByte(kOffIncreaseRefresh, s.GetIsIncreaseRefresh());
    r.SetDword(kOffHdr10Word, HdrWord(s.hdr10Param));
    r.SetByte(kOffHdr10Byte, HdrByte(s.hdr10Param, 4));
    r.SetByte(kOffMultiLibFlags, uint8_t((s.multiLibFlagA ? 2 : 0) | (s.multiLibFlagB ? 1 : 0)));
    PutBytes(r, kOffSwap64, s.dataSwap + 64, 64);
    r.SetByte(kOffFrameRateIndex, s.GetInPutFrameRateIndex());

    uint32_t ext = 0;
    // Decoding chip types 0x1C and 0x1D each have a bit of their own here, in addition to the type
    // byte at 591.
    ext |= Bit(s.decodingChipType == 0x1C, kExtDecoding1C) | Bit(s.extSwitch1, kExtSwitch1);
    ext |= Bit(s.gammaCalcMethod == 2, kExtGammaMethod2) | Bit(s.gammaCalcMethod == 1, kExtGammaMethod1);
    ext |= Bit(s.usePS, kExtUsePS) | Bit(s.decodingChipType == 0x1D, kExtDecoding1D);
    ext |= Bit(s.useSeparateGamma12, kExtSeparateGamma12) | Bit(HdrByte(s.hdr12Param, 6), kExtHdr12Byte6);
    ext |= Bit(s.extSwitch9, kExtSwitch9);
    // The lock bit is stored just for these two chip types. The load tests the same two, so for
    // other chips the bit stays 0 and is not looked at.
    if (chip == kChipType0074 || chipEx == kChipTypeEx0131)
        ext |= Bit(s.GetLockRefresh() & 0x01, kExtLockRefresh);
    ext |= Bit(s.GetChipExtraByte(), kExtChipExtraByte) | Bit(s.customRemappingSheetEnabled, kExtRemappingSheet);
    ext |= Bit(s.gammaCaliEnable, kExtGammaCali) | Bit(s.extSwitch14, kExtSwitch14);
    r.SetDword(kOffExtFlags, ext);

    r.SetWord(kOffHx8864Reserve, s.GetIHX8864GammaReserve());
    for (int i = 0; i < 3; ++i) {
        // The start value takes the top byte and the maximum the lower 24 bits: 2 and 1000 become
        // 0x020003E8. A larger maximum is cut so that it cannot spill into the start value.
        r.SetDword(kOffShowGamma + 4 * i, (uint32_t(s.showDefaultStartGamma[i]) << 24) |
                                              (uint32_t(s.showDefaultMaxGamma[i]) & 0x00FFFFFFu));
    }
    r.SetByte(kOffShakeOffset, s.shakeGammaOffset);
    r.SetDword(kOffAuxWord, s.auxWord);
    r.SetDword(kOffAuxSwitch, s.auxSwitch ? 1 : 0);
    r.SetWord(kOffAuxMode, s.auxMode);
    r.SetFloat(kOffScanScale, s.GetScanScaleRatio());
    r.SetDword(kOffHdr12Word, HdrWord(s.hdr12Param));
    r.SetWord(kOffShiftGray, s.shiftGrayScale);
    r.SetByte(kOffToneMapping, s.toneMappingFlags);
    PutBytes(r, kOffDecodingParam, s.decodingChipParam, sizeof(s.decodingChipParam));
    const uint16_t shift = s.GetShiftTime();
    r.SetByte(kOffShiftTimeLow, uint8_t(shift));
    r.SetByte(kOffShiftTimeHigh, uint8_t(shift >> 8));
    r.SetByte(kOffIntervalTime, s.GetIntervalTime());
    r.SetByte(kOffCabinetKind, uint8_t(s.cabinetKind));
    r.SetByte(kOffDeadPixelGain, s.deadPixelsCurrentGain);
    // Type 0x1B with bit 2 of the decoding flags set is stored under the separate code 216. On
    // load the flags and this byte go to GetNewDecodeChipType together.
    const bool decodingWide = s.decodingChipType == 0x1B && (s.decodingFlags & 0x04);
    r.SetByte(kOffDecodingChip, decodingWide ? 216 : s.decodingChipType);
    r.SetByte(kOffRemoveLowGray, s.removeLowGrayMode);
    r.SetByte(kOffPhotoOpt, s.photoOptimizationMode);
    r.SetByte(kOffFreqDivOpt, s.enableFrequencyDivOpt);
    r.SetByte(kOffHighFreqMode, s.enableHighFreqMode);
    r.SetByte(kOffHwSwReset, s.chipHwSwReset);
    r.SetByte(kOffDebugByte, s.chipDebugByte);
    r.SetByte(kOffChipVersion, s.chipVersion);
    r.SetByte(kOffOhmRHigh, uint8_t(s.chipOhmValR >> 8));
    r.SetByte(kOffOhmGHigh, uint8_t(s.chipOhmValG >> 8));
    r.SetByte(kOffOhmBHigh, uint8_t(s.chipOhmValB >> 8));
    r.SetByte(kOffDclkMode, s.chipDCLKMode);
    r.SetByte(kOffOhmRLow, uint8_t(s.chipOhmValR));
    r.SetByte(kOffOhmGLow, uint8_t(s.chipOhmValG));
    r.SetByte(kOffOhmBLow, uint8_t(s.chipOhmValB));
    r.SetByte(kOffBlankingOpenLevel, s.blankingOpenLevel);

    // Has to come last: it rearranges the words at 124, 228 and 230, which must already contain
    // the chip custom records copied above.
    s.ExchangeThirdRegWhenLoadAndSaveFile(r, false);
    return r;
}

void WriteBaseBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // The record is built afresh on each write, so changes made to the set since the last save are
    // included.
    const SRcvParamBasic r = BuildBaseBlock(set);
    out.Bytes(r.bytes, sizeof(r.bytes));
}

// Fills in what older blocks do not carry, in the record itself, so the later steps need no
// version tests for these fields. It must run before the refresh, blanking and swap fields are
// read. A version 3 block gets swap entries 16 to 31 and the four floats; versions 4 and 5 get the
// floats alone.
void AdjustBaseForVersion(SRcvParamBasic& r, int version)
{
    if (version >= 6)
        return;
    if (version < 3) {
        for (int i = 0; i < 16; ++i)
            r.SetByte(kOffSwap0 + i, uint8_t(i));
    }
    if (version <= 3) {
        for (int i = 0; i < 16; ++i)
            r.SetByte(kOffSwap16 + i, uint8_t(16 + i));
    }
    r.SetFloat(kOffBaseRefresh, 60.0f);
    r.SetFloat(kOffBlankOpen, 0.25f);
    r.SetFloat(kOffBlankTail, 0.25f);
    r.SetFloat(kOffBlankShift, 0.5f);
}

// First of the steps that carry the record into the set. Most of the later ones rely on it: it
// sets the colour selectors, the clock and the scan mode, and it corrects register words inside
// the record that are read afterwards. That is why the block set is not const.
void ApplyBaseModuleAndFlags(CHWParamRcvGeneral& s, SRcvParamBlockSet& blocks)
{
    SRcvParamBasic& r = blocks.base;

    // Step 1: the module record (the full one comes with its own block).
    GetBytes(r, kOffModuleWidth, s.moduleRecordCompact, sizeof(s.moduleRecordCompact));
    s.moduleWidth = r.Byte(kOffModuleWidth);
    s.moduleHeight = r.Byte(kOffModuleHeight);
    s.moduleCountCode = r.Byte(kOffModuleCount);
    s.voidPointCount = r.Word(kOffVoidPointCount);
    s.moduleAuxWord = r.Byte(kOffModuleAuxWord);
    s.moduleAuxByte1 = r.Byte(kOffModuleAux1);
    s.moduleAuxByte2 = r.Byte(kOffModuleAux2);

    // Step 2: colour kind and the switches of basicFlags.
    s.colorKind = r.Byte(kOffColorKind);
    GetBytes(r, kOffColorKind + 1, s.colorKindBytes, sizeof(s.colorKindBytes));
    // Yields 0 or 1 for one bit of basicFlags, so each switch in the set holds a clean 0 or 1.
    auto flag = [&](int bit) { return Flag(DwordBit(r, kOffBasicFlags, bit)); };
    s.basicSwitch0 = flag(kFlagSwitch0);
    s.basicSwitch1 = flag(kFlagSwitch1);
    s.basicSwitch3 = flag(kFlagSwitch3);
    s.thermalCaliEnable = flag(kFlagThermalCali);
    s.basicSwitch5 = flag(kFlagSwitch5);
    s.spModuleEnabled = flag(kFlagSpModule);
    s.basicSwitch7 = flag(kFlagSwitch7);
    s.basicSwitch10 = flag(kFlagSwitch10);
    s.basicSwitch11 = flag(kFlagSwitch11);
    s.customScanTableEnabled = flag(kFlagCustomScanTable);
    s.basicSwitch14 = flag(kFlagSwitch14);
    // Negated because the file stores the opposite; the same holds for the two setters with a
    // negation below.
    s.basicSwitch19 = uint8_t(!flag(kFlagNotSwitch19));
    s.SetIsShowWhenSendCmd(uint8_t(!flag(kFlagNotShowWhenSend)));
    s.basicSwitch22 = flag(kFlagSwitch22);
    s.SetRcvOptionFlag(uint8_t(!flag(kFlagNotRcvOption)));
    s.basicSwitch15 = flag(kFlagSwitch15);
    s.customVoidLineEnabled = flag(kFlagCustomVoidLine);
    s.CalGamaTable();
    s.basicSwitch16 = flag(kFlagSwitch16);
    // Bit 18 is asked first, so a record with both source bits set loads as a 10-bit source.
    s.videoSourceBit = flag(kFlagSource10Bit) ? 2 : (flag(kFlagSource12Bit) ? 4 : 0);
    s.hrCalibrationMode = flag(kFlagCalibrationMode);

    // Step 3.
    s.hrFrameRate = r.Float(kOffFrameRate);
    s.hrCalibrationFactor = r.Float(kOffCalibrationFactor);
    SForHwTest hwTest;
    GetBytes(r, kOffForHwTest, hwTest.bytes, sizeof(hwTest.bytes));
    s.SetForHwTest(hwTest);
    s.keepRegisterOrder = uint8_t(r.Byte(kOffKeepOrder) & 0x01);
    s.SetIsIncreaseRefresh(Flag(r.Byte(kOffIncreaseRefresh) != 0));
    // Without the mark in bit 7 the flag comes from the line direction: 1 for directions 2 and up,
    // 0 for 0 and 1.
    const uint8_t voidFlags = r.Byte(kOffVoidLineFlags);
    if (voidFlags & 0x80)
        s.voidLineFlags = uint8_t(voidFlags & 0x01);
    else
        s.voidLineFlags = Flag(r.Byte(kOffLineDir) >= 2);
    s.voidLineStart = r.Byte(kOffVoidLineStart);
    s.voidLineCount = r.Byte(kOffVoidLineCount);
    s.voidLineInterval = r.Byte(kOffVoidLineInterval);
    s.SetICN2053BrightLevel(r.Byte(kOffIcn2053Bright));
    s.sc6618Flag = Flag(r.Byte(kOffSc6618Flag) != 0);
    s.sc6618MultiParam[0] = Flag(r.Byte(kOffMulti0) != 0);
    s.sc6618MultiParam[1] = Flag(r.Byte(kOffMulti1) != 0);
    s.sc6618MultiParam[2] = Flag(r.Byte(kOffMulti2) != 0);
    s.sc6618MultiParam[3] = Flag(r.Byte(kOffMulti3) != 0);
    s.sc6618MultiParam[4] = Flag(r.Byte(kOffMulti4) != 0);
    // All twelve are cleared first, so a byte set by an earlier load does not remain next to the
    // new one. A code of 0 or above 12 then leaves all of them off.
    for (int i = 5; i <= 16; ++i)
        s.sc6618MultiParam[i] = 0;
    const uint8_t code = r.Byte(kOffMultiCode);
    if (code >= 1 && code <= 12)
        s.sc6618MultiParam[kMultiCodeBytes[code - 1]] = 1;
    s.SetRgbSelValue(r.Byte(kOffRgbSel));

    // Step 4.
    s.multiLibFlagA = Flag(r.Bit(kOffMultiLibFlags, 1));
    s.multiLibFlagB = Flag(r.Bit(kOffMultiLibFlags, 0));
    s.eepromSwitch = Flag(r.Byte(kOffEepromSwitch) != 0);
    for (int i = 0; i < 4; ++i)
        s.eepromParamBlock[i] = r.Byte(kOffEepromBytes + i);
    s.eepromParamBlock[4] = Flag(r.Byte(kOffEepromWord4) != 0);
    for (int i = 0; i < 9; ++i)
        s.eepromParamBlock[5 + i] = r.Word(kOffEepromWords + 2 * i);
    s.SetInPutFrameRateIndex(r.Byte(kOffFrameRateIndex));
    s.SetIHX8864GammaReserve(r.Word(kOffHx8864Reserve));

    // Step 5: chip-specific bytes, by the chip types the block names.
    const uint16_t chip = r.ChipType();
    const uint16_t chipEx = r.ChipTypeEx();
    // The two bytes are joined and tested against a range: 20 to 80 for chip type 0x00E4, up to
    // 1024 for others. High byte 1 and low byte 44 give 300, which most chips keep and 0x00E4
    // replaces by 20.
    const int shift = r.Byte(kOffShiftTimeHigh) * 256 + r.Byte(kOffShiftTimeLow);
    const bool shiftValid = chip == kChipType00E4 ? (shift >= 20 && shift <= 80) : shift <= 1024;
    s.SetShiftTime(uint16_t(shiftValid ? shift : 20));
    // For chips not named in these tests the setters are not called, so the set keeps the values
    // it had before the load.
    if (chip == 0x0118 || chip == 0x0125) {
        s.SetIntervalTime(r.Byte(kOffIntervalTime));
        s.SetDeadPixelsCurrentGain(r.Byte(kOffDeadPixelGain));
    }
    if (chipEx == 0x010A || chip == 0x0125)
        s.SetRemoveLowGrayMode(r.Byte(kOffRemoveLowGray));
    if (chipEx == 0x0124 || chipEx == 0x0126 || chip == 0x012A || chip == 0x012C)
        s.SetEnableFrequencyDivOpt(r.Byte(kOffFreqDivOpt));
    if (chip == 0x0125)
        s.SetEnableHighFreqMode(r.Byte(kOffHighFreqMode));
    s.SetPhotoOptimizationMode(r.Byte(kOffPhotoOpt));
    s.SetChipHwSwReset(r.Byte(kOffHwSwReset));
    s.SetChipDebugByte(r.Byte(kOffDebugByte));
    s.SetChipVersion(r.Byte(kOffChipVersion));
    s.SetChipOhmValR(uint16_t(r.Byte(kOffOhmRHigh) << 8 | r.Byte(kOffOhmRLow)));
    s.SetChipOhmValG(uint16_t(r.Byte(kOffOhmGHigh) << 8 | r.Byte(kOffOhmGLow)));
    s.SetChipOhmValB(uint16_t(r.Byte(kOffOhmBHigh) << 8 | r.Byte(kOffOhmBLow)));
    s.SetChipDCLKMode(r.Byte(kOffDclkMode));
    s.SetBlankingOpenLevel(r.Byte(kOffBlankingOpenLevel));

    // Step 6.
    s.cabinetKind = blocks.Has(kBlockShapeModule) ? 2 : r.Byte(kOffCabinetKind);
    s.chipControlFactor = r.Float(kOffControlFactor);
    s.customModulePosEnabled = flag(kFlagCustomModulePos);
    // For these two chip types both values are forced to 0, whatever the block says.
    const bool noWords = chip == 0x0081 || chip == 0x0037;
    s.basicWord232 = noWords ? 0 : r.Byte(kOffWord232);
    s.basicWord378 = noWords ? 0 : r.Byte(kOffWord378);

    // Step 7: scan, clocks and the colour selectors.
    s.scanMethod = r.Byte(kOffScanMethod);
    s.splitStyle = r.Byte(kOffSplitStyle);
    s.hrLineTimeMode = 0;
    s.basicByte71 = r.Byte(kOffByte71);
    s.SetScanMode(r.Byte(kOffScanMode));
    if (s.serialClockFrequency != r.Word(kOffSerialClock))
        s.serialClockFrequency = r.Word(kOffSerialClock);
    s.serialClockHalf = r.Word(kOffSerialClockHalf);
    s.serialClockShadow = r.Word(kOffSerialClockShadow);
    s.auxSwitch = Flag(r.Dword(kOffAuxSwitch) != 0);
    s.auxWord = r.Dword(kOffAuxWord);
    s.auxMode = r.Word(kOffAuxMode);
    s.SetGrayLevel(r.Byte(kOffGrayLevel));
    s.minOEWidth = r.Word(kOffMinOE);
    s.SetLuminanceLevelDec(r.Word(kOffLuminanceDec));
    s.thirdRegLow = r.Byte(kOffThirdRegLow);
    s.thirdRegHigh = r.Byte(kOffThirdRegHigh);
    s.basicByte46 = r.Byte(kOffByte46);
    s.colorSwap0 = r.Byte(kOffColorSwap0);
    s.colorSwap1 = r.Byte(kOffColorSwap1);
    s.colorSwap2 = r.Byte(kOffColorSwap2);
    s.colorSwap3 = r.Byte(kOffColorSwap3);
    s.basicWord51 = r.Byte(kOffWord51);
    s.basicByte52 = r.Byte(kOffByte52);
    s.SetGClock(r.Byte(kOffGClock));

    // Step 8.
    s.decodingICNum = r.Byte(kOffDecodingICNum);
    s.decodingFlags2 = r.Byte(kOffDecodingFlags2);
    s.chipTypeEx = chipEx;
    s.packedModeA = uint8_t(r.Byte(kOffPackedModes) >> 5);
    s.packedModeB = uint8_t((r.Byte(kOffPackedModes) >> 2) & 0x07);
    // Kept between 0.1 and 5.0. The negated comparison sends a NaN to 0.1 as well, and so does the
    // 0 of a record that never had this field filled.
    const float scale = r.Float(kOffScanScale);
    s.SetScanScaleRatio(!(scale >= 0.1f) ? 0.1f : (scale > 5.0f ? 5.0f : scale));
    s.SetSumChipCurrent(r.Byte(kOffSumCurrent));
    s.SetAutoDataResetTime(r.Byte(kOffAutoReset));

    // Step 9: blocks before version 7 of chip type 0x0010 carry the
    // currents only in the current bytes.
    if (chip == kChipType0010 && blocks.baseVersion <= 6) {
        // Register words 1 to 3 of the chip custom record at 110. They are rewritten in the block
        // and not in the set, so whoever takes the chip custom record from the block must do it
        // after this step.
        const int w112 = kOffChipCustom + 2, w114 = kOffChipCustom + 4, w116 = kOffChipCustom + 6;
        r.SetWord(w114, CurrentWord0010(r.Byte(kOffGreenCurrent)));
        r.SetWord(w116, CurrentWord0010(r.Byte(kOffBlueCurrent)));
        // Up to version 5 the red word is rebuilt like the other two. A version 6 block has its
        // own red word, which is kept as it is when both bits of 0x0084 are set.
        if (blocks.baseVersion <= 5) {
            r.SetWord(w112, CurrentWord0010(r.Byte(kOffRedCurrent)));
        } else if ((r.Word(w112) & 0x0084) != 0x0084) {
            const uint16_t w = uint16_t(r.Word(w112) | 0x0084);
            r.SetWord(w112, uint16_t((w >> 8) | (w << 8)));
        }
    }

    // Step 10: close times (0 is not a time).
    auto atLeast1 = [](uint16_t v) { return uint16_t(v == 0 ? 1 : v); };
    // A stored 0 becomes 1, and other values pass unchanged.
    s.SetCloseTimeEnable4051(atLeast1(r.Word(kOffCloseEnable)));
    s.SetCloseTimeSwitch(atLeast1(r.Word(kOffCloseSwitch)));
    s.SetCloseTimeDisable4051(atLeast1(r.Word(kOffCloseDisable)));
    s.SetCloseTimeEnd(atLeast1(r.Word(kOffCloseEnd)));

    // Step 11.
    s.SetRedCurrent(r.Byte(kOffRedCurrent));
    s.SetGreenCurrent(r.Byte(kOffGreenCurrent));
    s.SetBlueCurrent(r.Byte(kOffBlueCurrent));
    s.SetVirtualRedCurrent(r.Byte(kOffVirtualRed));
}

// Carries the void-point record into the set, beginning with a default record of the full block
// size. The base record must be loaded already, as its chip type is looked at in the end.
void ApplyVoidPointBlock(CHWParamRcvGeneral& s, SRcvParamBlockSet& blocks)
{
    // The void-point set a load starts from: mode 0, words 7 and 1, no map.
    std::vector<uint8_t> defaults(kVoidPointBlockBytes, 0);
    // A complete record is laid out, head included: length at 0, version at 2, id at 3, mode at 4,
    // the two words at 8 and 12, and the map from 16 on.
    tq::StoreU16LE(&defaults[0], uint16_t(kVoidPointBlockBytes));
    defaults[2] = kBlockVersion;
    defaults[3] = kBlockVoidPoints;
    tq::StoreU32LE(&defaults[8], 7);
    tq::StoreU32LE(&defaults[12], 1);
    const std::vector<uint8_t> rec = blocks.Record(kBlockVoidPoints, std::move(defaults));
    s.voidPointMode = int32_t(tq::LoadU32LE(&rec[4]));
    s.voidPointWord1 = tq::LoadU32LE(&rec[8]);
    s.voidPointWord2 = tq::LoadU32LE(&rec[12]);
    std::memcpy(s.voidPointMap, &rec[16], sizeof(s.voidPointMap));
    // The type is read from the block because the set's own chipType is assigned only in step 13,
    // in ApplyBaseChipAndMisc.
    if (blocks.base.ChipType() == kChipType0107)
        s.CreateAXS6018Lib();
}

// Sets the chip type and everything that depends on it. A missing module list is reported at the
// very end, when the fields have already been changed, so after a failure the set is partly
// loaded.
int ApplyBaseChipAndMisc(CHWParamRcvGeneral& s, SRcvParamBlockSet& blocks)
{
    SRcvParamBasic& r = blocks.base;

    // Step 13: the chip. Without chip libraries a library chip falls back to
    // the conventional chip.
    s.chipType = r.ChipType();
    // The series tests look at the set's chipType, so it has to be assigned first. The type is
    // cleared in the record too, because later steps ask the record and would otherwise still see
    // the library chip.
    if (blocks.skipChipLibraries && (s.IsSC6660SeriesChip() || s.IsSC6618SeriesChip() || s.IsSC6618MultiChip())) {
        s.chipType = 0;
        r.SetByte(kOffChipTypeLow, 0);
        r.SetByte(kOffChipTypeHigh, 0);
    }
    s.serialType = r.Byte(kOffSerialType);
    s.basicWord60 = r.Dword(kOffWord60);
    s.basicByte81 = Flag(r.Byte(kOffByte81) != 0);
    s.basicByte83 = Flag(r.Byte(kOffByte83) != 0);
    auto ext = [&](int bit) { return Flag(DwordBit(r, kOffExtFlags, bit)); };
    s.extSwitch1 = ext(kExtSwitch1);
    // Changes one byte of the 12-bit HDR record; ApplyBaseGammaSwitches fills its first four bytes
    // and byte 7.
    SetHdrByte(s.hdr12Param, 6, ext(kExtHdr12Byte6));
    s.decodingSubType = ext(kExtDecoding1C);
    s.decodingSubType2 = ext(kExtDecoding1D);
    s.gammaCalcMethod = ext(kExtGammaMethod2) ? 2 : 0;
    s.ResetGammaCalcMethod();
    s.swapWord = r.Word(kOffSwapWord);
    s.lineDir = r.Byte(kOffLineDir);
    s.outputMode = r.Byte(kOffOutputMode);
    s.outputExtendStyle = r.Byte(kOffOutputExtend);
    s.decodingFlags = r.Byte(kOffDecodingFlags);
    // The type depends on both bytes, as older and newer blocks name the decoding chip in
    // different places.
    s.decodingChipType = s.GetNewDecodeChipType(r.Byte(kOffDecodingFlags), r.Byte(kOffDecodingChip));
    s.usePS = ext(kExtUsePS);
    s.extSwitch9 = ext(kExtSwitch9);
    s.SetChipExtraByte(ext(kExtChipExtraByte));
    if (s.chipType == kChipType0074 || r.ChipTypeEx() == kChipTypeEx0131)
        s.SetLockRefresh(ext(kExtLockRefresh));
    s.customRemappingSheetEnabled = ext(kExtRemappingSheet);
    s.gammaCaliEnable = ext(kExtGammaCali);
    s.extSwitch14 = ext(kExtSwitch14);

    // Step 14.
    for (int i = 0; i < 3; ++i) {
        // Undoes the packing of the save: 0x020003E8 gives a start of 2 and a maximum of 1000.
        const uint32_t word = r.Dword(kOffShowGamma + 4 * i);
        s.showDefaultStartGamma[i] = int32_t(word >> 24);
        s.showDefaultMaxGamma[i] = int32_t(word & 0x00FFFFFFu);
    }
    s.shakeGammaOffset = r.Byte(kOffShakeOffset);
    s.physicalModuleWidth = uint16_t(r.Byte(kOffPhysWidthHigh) << 8 | r.Byte(kOffPhysWidthLow));
    s.physicalModuleHeight = uint16_t(r.Byte(kOffPhysHeightHigh) << 8 | r.Byte(kOffPhysHeightLow));
    s.hubType = r.Byte(kOffHubType);
    // Bit 0x20 of the stored style is dropped on every load. Bit 0x10 may be replaced in the next
    // step.
    s.hrStyleFlags = uint32_t(r.Byte(kOffHighRefreshStyle) & ~0x20);
    s.maxWidth = r.Word(kOffMaxWidth);
    s.maxHeight = r.Word(kOffMaxHeight);

    // Step 15: the normal scan method.
    s.normalScanMethodOn = 0;
    // Whether the method is supported is asked again here, so a set byte in the file has no effect
    // on a chip that lacks it. When it is on, style bit 0x10 follows and the grey level is one
    // above the stored value, 13 for a stored 12. This overrides the level set in step 7.
    if (s.IsSupportNormalScanMethod()) {
        s.normalScanMethodOn = Flag(r.Byte(kOffNormalScan) != 0);
        s.hrStyleFlags = (s.hrStyleFlags & ~0x10u) | (s.normalScanMethodOn ? 0x10u : 0u);
        if (s.normalScanMethodOn)
            s.SetGrayLevel(uint8_t(r.Byte(kOffGrayLevel) + 1));
    }

    // Step 16: refresh multiples; double-buffer and MBI5124-type scans
    // need at least 15.
    s.refreshMultipleIndex = r.Byte(kOffRefreshIndex);
    s.refreshMultipleIndexNormal = r.Byte(kOffRefreshIndexNormal);
    // Both bytes being 0 is taken as a field that was never filled, and the index falls back to
    // 15. A stored 0 with the normal scan byte set is kept.
    if (r.Byte(kOffRefreshIndexNormal) == 0 && r.Byte(kOffNormalScan) == 0)
        s.refreshMultipleIndexNormal = 15;
    if (s.IsDoubleBufScan() || s.IsMBI5124Scan()) {
        // The reference picks the index that is in force, so the minimum is applied to that one
        // and the other keeps its stored value. An index of 8 is raised to 15, and 20 stays.
        uint8_t& index = (s.IsSupportNormalScanMethod() && s.normalScanMethodOn) ? s.refreshMultipleIndexNormal
                                                                                 : s.refreshMultipleIndex;
        if (index < 15)
            index = 15;
    }

    // Step 17: a normal cabinet without a card size takes it from the
    // module list of older files.
    if (BaseNeedsModuleList(blocks) && !blocks.Has(kBlockModuleList))
        return E_FAIL;
    return 0;
}

// Either dimension being 0 is enough, but only for cabinet kind 0. A shape-module block makes the
// kind 2, as in step 6, so such files do not need the list. It reads the record alone and can be
// called before anything is applied.
bool BaseNeedsModuleList(const SRcvParamBlockSet& blocks)
{
    const SRcvParamBasic& r = blocks.base;
    const int cabinetKind = blocks.Has(kBlockShapeModule) ? 2 : r.Byte(kOffCabinetKind);
    return cabinetKind == 0 && (r.Word(kOffMaxWidth) == 0 || r.Word(kOffMaxHeight) == 0);
}

void PrepareBaseChipRegisters(CHWParamRcvGeneral& s, SRcvParamBlockSet& blocks)
{
    // A PWM chip's grey-clock register carries the serial clock.
    SRcvParamBasic& r = blocks.base;
    // A set top bit means that the register is already filled, and it is then left alone.
    // Otherwise the clock goes in with the high byte first: 300 (0x012C) becomes 0x81 and 0x2C.
    // The clock and chip type must have been applied to the set before.
    if (s.IsPWMChip() && !(r.Byte(kOffChipCustom) & 0x80)) {
        const uint16_t f = s.GetSerialClockFrequency();
        r.SetByte(kOffChipCustom, uint8_t(0x80 | ((f >> 8) & 0x7F)));
        r.SetByte(kOffChipCustom + 1, uint8_t(f));
    }
}

// Needs the chip type, the chip custom records and the global configuration in the set, because
// the GCLK counts are derived from them.
void ApplyBaseControlAndSwap(CHWParamRcvGeneral& s, SRcvParamBlockSet& blocks)
{
    SRcvParamBasic& r = blocks.base;

    // Step 18, second half: currents inside the chip's range, the chip
    // control record and its GCLK counts.
    s.MakeCurrentOfDeadPixcelValid(r);
    SChipControl control;
    GetBytes(r, kOffChipControl, control.bytes, sizeof(control.bytes));
    s.SetChipControl(control);
    // The record is stored, read back, completed with the counts and stored again, so the final
    // state contains both the file's bytes and the derived counts.
    SChipControl counted = s.GetChipControl();
    s.SetGclkNumsOfChipControlByChipCustom(counted, s.GetChipCustom(), s.GetChipGrobalConfig(),
                                           s.GetChipCustomPlus(), s.GetChipType());
    s.SetChipControl(counted);

    // Step 19: high refresh and blanking; the open and tail shares
    // together never exceed the line.
    s.hrBaseRefresh = r.Float(kOffBaseRefresh);
    s.HR_SetMinOE(r.Float(kOffMinOEFloat));
    s.HR_SetScanStyle(r.Byte(kOffHrScanStyle));
    // Each share is limited to 0 to 1 by itself before the sum is looked at. Shares of 0.7 and 0.5
    // add up to 1.2, so both are reset to 0.25, while the shift share is kept.
    float open = Clamp01(r.Float(kOffBlankOpen));
    float tail = Clamp01(r.Float(kOffBlankTail));
    const float shift = Clamp01(r.Float(kOffBlankShift));
    if (open + tail > 1.0f)
        open = tail = 0.25f;
    s.blankingOpenRatio = open;
    s.blankingTailRatio = tail;
    s.blankingShiftRatio = shift;

    // Step 20: the data swap, unless its first entries are out of range.
    bool valid = true;
    // The first 32 entries are the ones tested: 0 to 128 and 255 are accepted, while a 200 rejects
    // the table. The decision covers all pieces at once, so the set never mixes stored entries
    // with reset ones.
    for (int i = 0; i < 16; ++i) {
        for (int offset : {kOffSwap0, kOffSwap16}) {
            const uint8_t v = r.Byte(offset + i);
            if (v > 128 && v != 255)
                valid = false;
        }
    }
    if (valid) {
        GetBytes(r, kOffSwap0, s.dataSwap, 16);
        GetBytes(r, kOffSwap16, s.dataSwap + 16, 16);
        GetBytes(r, kOffSwap32, s.dataSwap + 32, 32);
        GetBytes(r, kOffSwap64, s.dataSwap + 64, 64);
        GetBytes(r, kOffSwapEx, s.dataSwapEx, 96);
    } else {
        s.ResetSwapData();
    }
}

// Kept apart from the other steps so that the caller can place it separately in the load order.
// Both bytes are copied as stored.
void ApplyBaseGrayCompensation(CHWParamRcvGeneral& s, const SRcvParamBlockSet& blocks)
{
    GetBytes(blocks.base, kOffGrayCompensation, s.grayCompensation, 2);
}

// Applies the gamma and HDR switches. For the 8-bit and 10-bit settings the block version decides
// which bits count; the rest is read the same way for all versions. The records are filled byte by
// byte, so each position named here must match the one used in BuildBaseBlock.
void ApplyBaseGammaSwitches(CHWParamRcvGeneral& s, const SRcvParamBlockSet& blocks)
{
    const SRcvParamBasic& r = blocks.base;
    const uint8_t edited = r.Byte(kOffEditedGamma);
    const uint8_t summary = r.Byte(kOffHdrSummary);
    const uint8_t hdrFlags = r.Byte(kOffHdrFlags);
    const uint8_t editedHdr = r.Byte(kOffEditedHdr);
    const uint8_t separateHdr = r.Byte(kOffSeparateHdr);
    auto flag = [&](int bit) { return Flag(DwordBit(r, kOffBasicFlags, bit)); };
    auto bit = [](uint8_t byte, int b) { return Flag((byte >> b) & 1); };

    if (blocks.baseVersion < 10) {
        // Older blocks share one bit between the 8-bit and 10-bit switches.
        s.SetUseSeparateGamma8bit(flag(kFlagLegacySeparateGamma));
        s.SetUseSeparateGamma10bit(flag(kFlagLegacySeparateGamma));
        SetHdrByte(s.hdr8Param, 5, flag(kFlagLegacyHdrParam));
        SetHdrByte(s.hdr10Param, 5, flag(kFlagLegacyHdrParam));
        s.SetUseModifiedGamma8bit(bit(edited, 0));
        s.SetUseModifiedGamma10bit(bit(edited, 0));
        // Both depths get the same values, as such a block does not say which depth they were
        // meant for.
        for (SHdrGammaParam* p : {&s.hdr8Param, &s.hdr10Param}) {
            SetHdrByte(*p, 6, bit(summary, 0));
            SetHdrByte(*p, 7, bit(hdrFlags, 0));
            SetHdrWord(*p, r.Dword(kOffHdrLegacyWord));
            SetHdrByte(*p, 4, r.Byte(kOffHdrLegacyByte));
        }
        s.useEditedHdrHlg[kHdr8] = s.useEditedHdrHlg[kHdr10] = bit(editedHdr, 0);
        s.useEditedHdrHlg[kHdr8 + 1] = s.useEditedHdrHlg[kHdr10 + 1] = bit(separateHdr, 0);
    } else {
        // From version 10 on each depth has its own bit, so the shared bits are ignored. An
        // edited-gamma byte of 5, for example, switches on the 10-bit table through bit 2 and
        // leaves the 8-bit one off, although bit 0 is set.
        s.SetUseSeparateGamma8bit(flag(kFlagSeparateGamma8));
        s.SetUseSeparateGamma10bit(flag(kFlagSeparateGamma10));
        SetHdrByte(s.hdr8Param, 5, flag(kFlagHdr8Param));
        SetHdrByte(s.hdr10Param, 5, flag(kFlagHdr10Param));
        s.SetUseModifiedGamma8bit(bit(edited, 1));
        s.SetUseModifiedGamma10bit(bit(edited, 2));
        SetHdrByte(s.hdr8Param, 6, bit(summary, 1));
        SetHdrByte(s.hdr10Param, 6, bit(summary, 2));
        SetHdrByte(s.hdr8Param, 7, bit(hdrFlags, 1));
        SetHdrByte(s.hdr10Param, 7, bit(hdrFlags, 2));
        // Bytes 0 to 3 come from the word and byte 4 from its own field, while bytes 5 to 7 are
        // the switches set above. The writes touch different bytes, so their order does not
        // matter.
        SetHdrWord(s.hdr8Param, r.Dword(kOffHdr8Word));
        SetHdrByte(s.hdr8Param, 4, r.Byte(kOffHdr8Byte));
        SetHdrWord(s.hdr10Param, r.Dword(kOffHdr10Word));
        SetHdrByte(s.hdr10Param, 4, r.Byte(kOffHdr10Byte));
        s.useEditedHdrHlg[kHdr8] = bit(editedHdr, 1);
        s.useEditedHdrHlg[kHdr10] = bit(editedHdr, 2);
        s.useEditedHdrHlg[kHdr8 + 1] = bit(separateHdr, 1);
        s.useEditedHdrHlg[kHdr10 + 1] = bit(separateHdr, 2);
    }

    // The 12-bit and HLG switches have bits of their own in every version.
    s.SetUseModifiedGamma12bit(bit(edited, 3));
    s.SetUseSeparateGamma12bit(Flag(DwordBit(r, kOffExtFlags, kExtSeparateGamma12)));
    SetHdrWord(s.hdr12Param, r.Dword(kOffHdr12Word));
    s.shiftGrayScale = r.Word(kOffShiftGray);
    s.toneMappingFlags = r.Byte(kOffToneMapping);
    SetHdrByte(s.hdr12Param, 7, bit(summary, 3));
    s.hdr12Switch = bit(hdrFlags, 3);
    s.gammaSwitchA = bit(r.Byte(kOffGammaSwitches), 0);
    s.gammaSwitchB = bit(r.Byte(kOffGammaSwitches), 1);
    // Covers the 12-bit HDR entries and the three HLG ones. The 8-bit and 10-bit HDR entries are
    // passed over because the version-dependent branch has set them, and reading bits 1 and 2 here
    // would undo that for blocks before version 10.
    for (const SHdrFlagBit& f : kHdrFlagBits) {
        if (f.entry == kHdr8 || f.entry == kHdr10)
            continue;
        s.useEditedHdrHlg[f.entry] = bit(editedHdr, f.bit);
        s.useEditedHdrHlg[f.entry + 1] = bit(separateHdr, f.bit);
    }
}

} // namespace rcvparam
