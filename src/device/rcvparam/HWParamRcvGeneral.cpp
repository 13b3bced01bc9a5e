// Parameter set: members and lifecycle (construction, reset, copy,
// destruction), change bookkeeping and the process-wide customer id.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chip/AXS6018Lib.h"
#include "chip/ChipTypeClassify.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"

#include <algorithm>
#include <cstring>

// Builds, resets, copies and destroys a receiving card's parameter set, and tracks whether it
// changed and what has to be sent. The constructor sizes the owned buffers and then calls Reset,
// which sets the basic values and ends in ResetIS for the values that depend on the chip type. The
// copy constructor builds a default object and hands over to operator=, which copies the value
// members in one assignment and then puts back what the destination keeps. Change marks go to the
// owner when there is one and stay in the object otherwise. The customer id is one static value
// for the whole process, and operator= reads it to decide what a copy carries over.
int CHWParamRcvGeneral::m_customID = 0;

void g_SetCustomID(int id)
{
    CHWParamRcvGeneral::m_customID = id;
}

int g_GetCustomID()
{
    return CHWParamRcvGeneral::m_customID;
}

int CHWParamRcvGeneral::GetCustomerID() const
{
    return m_customID;
}

namespace {

// Sets size and contents together, so the same call first allocates a buffer and later clears it.
// Repeating it with the same size reuses the storage, so pointers into the buffer stay valid.
void ZeroFill(std::vector<uint8_t>& buffer, size_t size)
{
    buffer.assign(size, 0);
}

// An empty pixel sequence, copied whole instead of built entry by entry.
const std::vector<SPixelSeqEntry>& EmptyPixelSequence()
{
    // Built on the first call and kept for the life of the process, so later constructions pay
    // only for the copy.
    static const std::vector<SPixelSeqEntry> empty(CHWParamRcvGeneral::kPixelSeqEntries, SPixelSeqEntry{0, 0});
    return empty;
}

} // namespace

// Both links may be null, as the copy constructor passes them. They are stored but not owned: the
// destructor does not delete them.
CHWParamRcvGeneral::CHWParamRcvGeneral(IModify* owner, IRcvMaxSize* maxSize)
{
    // Step 1: the zeroed blocks and the records with fixed starting bytes.
    pixelSequence = EmptyPixelSequence();
    voidPointMode = 0;
    voidPointWord1 = 7;
    voidPointWord2 = 1;
    const uint8_t sixth[4] = {24, 0, 10, 7};
    std::memcpy(chipCustom6th, sixth, sizeof(sixth));
    thermalCali = SRcvThermalCaliParam{0, 0, {30.0f, 30.0f, 32.0f, 70.0f}};
    currentByte50 = 50;
    shiftGrayScale = 256;
    eepromOptionSwitch = 1;

    // Step 2: links and library settings.
    modifyOwner = owner;
    rcvMaxSize = maxSize;
    modified = 0;
    needSendMask = 0;
    sc6660Mode = 3;
    sc6660Flag = 1;
    gammaWeight = 1;
    sc6618Flag = 0;

    // Step 3: the owned buffers.
    InitOwnedBuffers();

    // Step 4.
    adjustBaseDACParam = 100;
    adjustPercentDACParam = 0;
    frameParamBlock = SFrameParamBlock{0, 50, 31, 0};
    scanScaleRatio = 0.0f;
    icn2053BrightLevel = IsCNS7153Type() ? 255 : 100;

    // Must stay after InitOwnedBuffers: ResetIS reads the last byte of each half of voidLineTable,
    // and that index exists only once the table has its size.
    Reset();
}

// Gives the tables their fixed sizes. The three current-bright buffers are not among them; they
// get their size in the last step of ResetIS.
void CHWParamRcvGeneral::InitOwnedBuffers()
{
    ZeroFill(voidLineTable, kVoidLineTableBytes);
    ZeroFill(paramBuf2576, kParamBuf2576Bytes);
    tripleParam.assign(3, 20);
    ZeroFill(chipParamBuf, kChipParamBufBytes);
    for (auto* table : {&gammaTable8, &gammaTable8Edited, &hdrTable8, &hdrTable8Edited, &hlgTable8, &hlgTable8Edited})
        ZeroFill(*table, kGammaTable8Bytes);
    for (auto* table : {&gammaTable10, &gammaTable10Edited, &hdrTable10, &hdrTable10Edited, &hlgTable10, &hlgTable10Edited})
        ZeroFill(*table, kGammaTable10Bytes);
    for (auto* table : {&gammaTable12, &gammaTable12Edited, &hdrTable12, &hdrTable12Edited, &hlgTable12, &hlgTable12Edited})
        ZeroFill(*table, kGammaTable12Bytes);
    ZeroFill(m_pDecodeParam, kDecodeParamBytes);
    ZeroFill(grayCaliTableA, kGrayCaliTableABytes);
    ZeroFill(grayCaliTableC, kGrayCaliTableCBytes);
    ZeroFill(grayCaliTableB, kGrayCaliTableBBytes);
    ZeroFill(grayCaliTableD, kGrayCaliTableDBytes);
    colorGain = SColorGainParam{0, 1.0f, 1.0f, 1.0f};
    std::memset(&customRemappingSheet, 0, sizeof(customRemappingSheet));
}

// Delegating with null links gives operator= a fully built destination with sized buffers. The
// copy has no owner, so it starts out answering for its own changes, and the fields operator=
// preserves keep their constructor values instead of the source's.
CHWParamRcvGeneral::CHWParamRcvGeneral(const CHWParamRcvGeneral& other)
    : CHWParamRcvGeneral(nullptr, nullptr)
{
    *this = other;
}

// The members are copied as one base-class assignment, not field by field. A field that the
// destination must keep therefore has to be saved before that assignment and restored after it.
CHWParamRcvGeneral& CHWParamRcvGeneral::operator=(const CHWParamRcvGeneral& other)
{
    if (this == &other)
        return *this;

    // What the destination keeps: its own links (a copy must not report to
    // the source's owner or ask the source's size provider), the send mask,
    // the auto reset time, the thermal calibration and, unless customer 31
    // is active, the small-card members.
    const uint32_t keptNeedSendMask = needSendMask;
    const uint8_t keptAutoDataResetTime = autoDataResetTime;
    const SRcvThermalCaliParam keptThermalCali = thermalCali;
    const uint32_t keptSmallCardParam = smallCardParam;
    const uint8_t keptSmallCardByte = smallCardByte;

    // Value members and owned tables: equal-sized vectors copy in place, so
    // every buffer keeps its identity.
    static_cast<SRcvGeneralMembers&>(*this) = static_cast<const SRcvGeneralMembers&>(other);

    // The assignment above has just overwritten these fields with the source's values, so the
    // restore cannot move ahead of it. With customer id 31 the source's two small-card values stay
    // in place; with another id, such as the initial 0, the destination gets its own back.
    needSendMask = keptNeedSendMask;
    autoDataResetTime = keptAutoDataResetTime;
    thermalCali = keptThermalCali;
    if (m_customID != 31) {
        smallCardParam = keptSmallCardParam;
        smallCardByte = keptSmallCardByte;
    }

    // Chip-library objects are never copied; a destination without one gets
    // a fresh, uninitialised object.
    if (!sc6660Lib)
        sc6660Lib = new CSC6660Lib();
    if (!sc6618Lib)
        sc6618Lib = new CSC6618Lib();
    if (!axs6018Lib)
        axs6018Lib = new CAXS6018Lib();
    if (!sc6618MultiLib)
        sc6618MultiLib = new CSC6618MultiLib();
    CopyCabinetModels(other);
    return *this;
}

// Frees the cabinet models and the four chip libraries, which this object owns. A library pointer
// can still be null, since the constructor body creates none and operator= does; deleting null
// does nothing.
CHWParamRcvGeneral::~CHWParamRcvGeneral()
{
    ReleaseCabinetModels();
    delete sc6660Lib;
    delete sc6618Lib;
    delete sc6618MultiLib;
    delete axs6018Lib;
}

// With an owner, the owner's answer is returned and the local flag is not looked at.
bool CHWParamRcvGeneral::IsModified()
{
    if (modifyOwner)
        return modifyOwner->IsModified();
    return modified != 0;
}

// With an owner, the call is only passed on and neither local flag changes. Without one, true sets
// both flags, while false clears only modified: changedSinceSend stays set until ResetIS clears
// it.
void CHWParamRcvGeneral::SetModified(bool value)
{
    if (modifyOwner) {
        modifyOwner->SetModified(value);
        return;
    }
    if (value)
        changedSinceSend = 1;
    modified = value ? 1 : 0;
}

// Adding merges bits into the mask, so 0x1 followed by 0x4 leaves 0x5. When add is false the mask
// argument is ignored and the whole mask becomes 0; single bits cannot be removed here.
void CHWParamRcvGeneral::SetNeedSendParam(unsigned long mask, bool add)
{
    if (add)
        needSendMask |= uint32_t(mask);
    else
        needSendMask = 0;
}

// Goes through SetModified, so a change reported by a chip reaches the owner too. It can only set
// the mark, not clear it.
void CHWParamRcvGeneral::FromChipSetModified()
{
    SetModified(true);
}

void CHWParamRcvGeneral::FromChipSetNeedSendParam(unsigned long mask, bool add)
{
    SetNeedSendParam(mask, add);
}

// Order matters here: the chip type and the maximum sizes are assigned before ResetIS, which
// derives further values from them.
void CHWParamRcvGeneral::Reset()
{
    // Step 1: the basic block.
    colorKind = 2;
    std::memset(colorKindBytes, 0, sizeof(colorKindBytes));
    std::memset(moduleRecordCompact, 0, sizeof(moduleRecordCompact));
    moduleRecordCompact[0] = 32;
    moduleRecordCompact[1] = 32;
    moduleRecordCompact[2] = 1;
    moduleWidth = 32;
    moduleHeight = 32;
    voidPointCount = 0;
    moduleAuxByte1 = 0;
    moduleAuxByte2 = 0;
    physicalModuleWidth = 16;
    physicalModuleHeight = 16;
    serialClockFrequency = 8;
    serialClockHalf = 0;
    serialClockShadow = 0;
    grayLevel = 12;
    thirdRegLow = 0xFF;
    thirdRegHigh = 0xFF;
    basicByte46 = 255;
    luminanceLevelDec = 0;
    basicSwitch14 = 0;
    basicSwitch19 = 1;
    // Tests bit 0 of the flags as they were before this reset, so it has to run before the next
    // line clears them. After the clearing the result would be 1 every time.
    minOEWidth = (decodingFlags & 0x01) ? 8 : 1;
    decodingFlags = 0;
    decodingFlags2 = 0;

    // Step 2.
    gClock = 20;
    storedCurrent1 = storedCurrent2 = storedCurrent3 = virtualRedCurrent = 43;
    basicSwitch11 = 0;
    basicByte52 = 50;
    basicSwitch15 = 0;
    basicWord51 = 1;
    outputMode = 0;
    refreshMultipleIndexNormal = 15;
    chipControlFactor = 2.8f;
    basicWord232 = 0;
    basicWord378 = 0;
    SetScanMode(8);
    chipType = 0;
    outputExtendStyle = 0;
    basicByte83 = 1;
    hrCalibrationMode = 0;
    blankingOpenRatio = 0.25f;
    blankingTailRatio = 0.25f;
    blankingShiftRatio = 0.5f;
    hrStyleFlags = 0;
    maxWidth = 64;
    maxHeight = 64;
    showWhenSendCmd = 0;
    rcvOptionFlag = 1;
    decodingICNum = 0;
    packedModeA = 0;
    basicWord60 = 0;
    hrLineTimeMode = 0;
    lineDir = 0;
    hubType = 0;
    hrFrameRate = 60.0f;
    customScanTableEnabled = 0;
    hrCalibrationFactor = 1.0f;
    scanMethod = 2;
    hrMinOE = 40.0f;
    extSwitch9 = 0;
    packedModeB = 0;
    voidLineStart = voidLineCount = voidLineInterval = voidLineFlags = 0;
    heightWithVoidLines = 0;
    widthWithVoidLines = 0;
    customModulePosEnabled = 0;
    customModulePosCount = 0;
    std::memset(customModulePos, 0, sizeof(customModulePos));
    const uint32_t eeprom[14] = {128, 128, 128, 128, 0, 0xFFFF, 0, 0, 0xFFFF, 0, 0, 0xFFFF, 0, 0};
    std::memcpy(eepromParamBlock, eeprom, sizeof(eeprom));
    screenShowByte = 0;
    chipTypeEx = 0;
    cabinetKind = 0;
    multiCabinetParam[0] = 1;
    multiCabinetParam[1] = 1;

    // Step 3: the cabinet models' settings.
    shapeParam = 0;
    shapeByte = 0;
    smallCardParam = 1;
    smallCardByte = 0;
    ResetCabinetModels();

    // Runs last, so its values win where both methods write the same field. For example, scanMode
    // ends at 32, not at the 8 passed to SetScanMode above.
    ResetIS();
}

// Does not itself assign the chip type, module size or maximum size; it works from the values
// already there. Called without Reset, it gives defaults that suit the current chip.
void CHWParamRcvGeneral::ResetIS()
{
    // Step 1.
    colorSwap0 = 2;
    colorSwap1 = 1;
    colorSwap2 = 0;
    colorSwap3 = 3;
    thirdRegLow = 0xFF;
    thirdRegHigh = 0xFF;
    scanMode = 32;
    hrScanStyle = 0;
    hrBaseRefresh = 60.0f;
    storedCurrent1 = storedCurrent2 = storedCurrent3 = virtualRedCurrent = 43;
    splitStyle = 0;
    spModuleEnabled = 0;
    spModuleType = 0;
    outputMode = 0;
    outputExtendStyle = 0;
    hrCalibrationMode = 0;
    serialType = 0;
    caliParamEnable = 1;
    std::fill(voidLineTable.begin(), voidLineTable.end(), 0);
    std::fill(std::begin(customerFloats), std::end(customerFloats), 0.0f);
    calibrationThreshold = SThresholdParam{{0, 0, 0, 0xFFFF}, 255};
    seamCoeffThreshold = SThresholdParam{{0, 0, 0, 0x8080}, 0x80};
    switchStatus = 0;
    customScanTable.orderCount = scanMode;
    // Fills the identity order, entry i holding i. With scanMode just set to 32 this writes 0 to
    // 31, and the cap stops a larger scan mode from writing beyond 32 entries.
    for (int i = 0; i < std::min<int>(scanMode, 32); ++i)
        customScanTable.order[i] = uint8_t(i);
    voidPointMode = 0;
    voidPointWord1 = 7;
    voidPointWord2 = 1;
    std::memset(voidPointMap, 0, sizeof(voidPointMap));
    std::memset(grayCompensation, 0, sizeof(grayCompensation));
    ResetSwapData();
    chipControlFactor = 2.8f;
    basicSwitch0 = basicSwitch1 = basicSwitch3 = basicSwitch7 = basicSwitch10 = basicSwitch16 = 0;
    basicByte81 = 0;
    thermalCaliEnable = 0;
    swapByte = 0;
    swapWord = 0;
    auxMode = 0;
    auxSwitch = 0;
    auxWord = 0;
    moduleAuxWord = 0;
    largeParamFile = 0;
    videoSourceBit = 0;
    basicByte46 = 255;
    moduleCountCode = 1;
    moduleRecordCompact[2] = 1;

    // Step 2.
    CalGamaTable();

    // Step 3: serial clock by chip class.
    if (IsPWMChip())
        SetSerialClockFrequency(GetChipMaxScanMode() < 33 ? 15 : 7);
    else if (IsNormalChipInclueSerail())
        SetSerialClockFrequency(8);
    if (IsSerialChipEx() || (serialType & 0x01))
        SetSerialClockFrequency(22);
    const int special = GetISSpecialParamSetType();
    if (special == 1)
        SetSerialClockFrequency(10);

    // Step 4: PWM chips start their own grey clock.
    if (IsPWMChip()) {
        chipCustom.bytes[0] = 0x80;
        if (chipType == 257) {
            chipCustom.bytes[1] = 18;
        } else if (chipType == 280) {
            chipCustom.bytes[1] = 9;
            luminanceLevelDec = 112;
        } else {
            chipCustom.bytes[1] = 15;
        }
        // Comes after the choice by chip type because it overrides it: type 257 with special type
        // 2 ends with 69, not 18. For type 280 the luminance level of 112 set above remains.
        if (special == 2)
            chipCustom.bytes[1] = 69;
    }

    // Step 5: refresh multiple.
    refreshMultipleIndex = 15;
    refreshMultipleIndexNormal = 15;
    normalScanMethodOn = 0;
    // The types listed here get 79 whatever their special type is, because the special type is
    // looked at only in the default branch.
    switch (chipType) {
    case 10: case 11: case 162: case 163: case 176: case 177: case 179:
    case 182: case 183: case 184: case 188: case 192: case 259:
        refreshMultipleIndex = 79;
        break;
    default:
        // This test has to come first in the chain: types 87 and 238 keep 15 even if a later
        // condition would also match. A chip that matches nothing keeps the 15 assigned before the
        // switch.
        if (chipType == 87 || chipType == 238 || special == 5 || special == 7)
            refreshMultipleIndex = 15;
        else if (special == 6)
            refreshMultipleIndex = 0;
        else if (IsFM6128Series())
            refreshMultipleIndex = 47;
        break;
    }

    // Step 6: the pixel sequence and the gamma defaults.
    ResetSeqAndGama();

    // Step 7.
    customScanTableEnabled = 0;
    curGray = 0;
    packedModeA = 0;
    packedModeB = 0;
    // Clears the low five bits and keeps the upper three, so 0xFF becomes 0xE0. The next line
    // likewise clears only the top byte of its word and keeps the lower 24 bits.
    basicByte71 &= uint8_t(~0x1F);
    basicWord60 &= 0x00FFFFFFu;
    // The last byte of the table's first half is added to the height, and the last byte of the
    // second half to the width. Step 1 zeroed the table, so a maximum of 64 gives 64.
    heightWithVoidLines = uint16_t(maxHeight + voidLineTable[kVoidLineTableBytes / 2 - 1]);
    widthWithVoidLines = uint16_t(maxWidth + voidLineTable[kVoidLineTableBytes - 1]);
    basicSwitch14 = 0;
    basicSwitch19 = 1;
    hdr12Param = SHdrGammaParam{1000, 256, 0, 1};
    hdr10Param = SHdrGammaParam{1000, 64, 1, 0};
    hdr8Param = SHdrGammaParam{1000, 16, 1, 0};
    closeTimeEnable4051 = 25;
    closeTimeSwitch = 125;
    closeTimeDisable4051 = 125;
    closeTimeEnd = 62;
    ihx8864GammaReserve = 0;
    rcvOptionFlag = 1;
    voidLineStart = voidLineCount = voidLineInterval = voidLineFlags = 0;
    useEditedGamma8 = useEditedGamma10 = useEditedGamma12 = 0;
    useSeparateGamma8 = useSeparateGamma10 = useSeparateGamma12 = 0;
    std::memset(useEditedHdrHlg, 0, sizeof(useEditedHdrHlg));
    gammaSwitchA = 0;
    hdr12Switch = 0;
    toneMappingFlags = 0;
    chipExtraByte = 0;
    inputFrameRateIndex = 0;
    gammaCalcMethod = 0;
    showDefaultMaxGammaOn = 0;
    eepromOptionByte2 = 0;
    shakeGammaOffset = 0;
    keepRegisterOrder = 0;
    const float gammaDefaults[6] = {0.75f, 0.75f, 0.75f, 0.75f, 0.35f, 0.35f};
    std::memcpy(gammaFloats, gammaDefaults, sizeof(gammaDefaults));
    rgbSelValue = chipHwSwReset = chipDebugByte = chipVersion = 0;
    deadPixelsCurrentGain = removeLowGrayMode = enableFrequencyDivOpt = enableHighFreqMode = photoOptimizationMode = 0;
    chipOhmValR = 5000;
    chipOhmValG = 10000;
    chipOhmValB = 15000;
    chipDCLKMode = 0;
    blankingOpenLevel = 1;
    blackFieldPercent = 0.0f;
    shutterFrameRate = 60.0f;
    shutterAngle = 360.0f;
    shutterValue2 = 0;
    // Stands after the steps that call other methods, so a mark set on the way does not survive
    // the reset.
    changedSinceSend = 0;
    std::memset(showDefaultMaxGamma, 0, sizeof(showDefaultMaxGamma));
    std::memset(showDefaultStartGamma, 0, sizeof(showDefaultStartGamma));
    shiftTime = 20;
    removeLowGrayMode = 0;
    cabinetRotation = 0;
    decodingChipType = 0;
    videoFrameRate = 60.0f;

    // Step 8: the current-bright buffers.
    ZeroFill(currentBrightSendData, kCurrentBrightBufBytes);
    ZeroFill(currentBrightBufB, kCurrentBrightBufBytes);
    ZeroFill(currentBrightBufC, kCurrentBrightBufBytes);
    currentBrightAdjLevel = 0;
    currentBrightAdjMode = 0;
}

// Bit 7 is the switch and bits 0 to 2 hold the level minus one: 0x85 reads as on, level 6. When
// the switch is off the level is reported as 0, whatever the low bits hold.
void CHWParamRcvGeneral::GetScreenShakeParam(unsigned char& on, unsigned char& level) const
{
    on = (screenShake & 0x80) ? 1 : 0;
    level = on ? uint8_t((screenShake & 0x07) + 1) : 0;
}

// Expects on to be 0 or 1, since it is shifted straight into bit 7, and a level from 1 to 8 while
// on.
void CHWParamRcvGeneral::SetScreenShakeParam(unsigned char on, unsigned char level)
{
    // Chip types 100 and 159 also hand the shake mode to their vendor
    // library as its gamma bit count.
    if ((chipType == 100 || chipType == 159) && sc6618MultiLib) {
        // While the shake is on, only levels 2 and 6 select a bit count. Another level leaves the
        // library's setting as it was, though the parameter block is still generated again.
        if (on == 0)
            sc6618MultiLib->SetGammaBits(16);
        else if (level == 2)
            sc6618MultiLib->SetGammaBits(18);
        else if (level == 6)
            sc6618MultiLib->SetGammaBits(22);
        // The chip parameter block depends on the gamma bit count.
        GenSC6618MultiParamToBuf();
    }
    // Bits 3 to 6 are carried over from the old byte. On with level 6 stores 0x80 and 5, giving
    // 0x85 if those bits are clear. Level 0 wraps to 7 in the low bits, which reads back as level
    // 0 while the switch is off.
    screenShake = uint8_t((on << 7) | (screenShake & 0x78) | ((level - 1) & 0x07));
}

// Reduces the stored state to off, level 2 or level 6, the three cases for which
// SetScreenShakeParam sets a gamma bit count. The mask 0x06 is non-zero for stored values 2 to 7,
// so levels 3 to 8 become 6 and levels 1 and 2 become 2. Running it again changes nothing: level 6
// is stored as 5, which matches the mask, and level 2 as 1, which does not.
void CHWParamRcvGeneral::ResetScreenShakeParam()
{
    if ((screenShake & 0x80) && (screenShake & 0x06))
        SetScreenShakeParam(1, 6);
    else if (screenShake & 0x80)
        SetScreenShakeParam(1, 2);
    else
        SetScreenShakeParam(0, 0);
}
