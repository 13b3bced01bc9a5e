#pragma once
// The complete parameter set of one LED receiving card: driver-IC choice and
// register records, module geometry, scan and clocks, grey depth and gamma
// tables, currents, module positions and routes, void pixels and lines,
// decoding chip, and the process-wide customer id. A passive value object:
// it talks to no device. Its operations are split over one source file per
// area (lifecycle, chips, scan, refresh, gamma, currents, geometry).
#include "TQHVNDevice/BasicPackOptions.h"
#include "TQHVNDevice/ChipRecords.h"
#include "TQHVNDevice/ChipRegData.h"
#include "TQHVNDevice/IChipSetting.h"
#include "TQHVNDevice/IModify.h"
#include "TQHVNDevice/IMoudleInfo.h"
#include "TQHVNDevice/IRcvMaxSize.h"
#include "TQHVNDevice/ModuleBlockTypes.h"
#include "TQHVNDevice/RcvImageOptions.h"
#include "TQHVNDevice/RcvParamBasic.h"
#include "TQHVNDevice/RcvParamImages.h"
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>
#include <string>
#include <vector>

class CMultiModuleData;
class CNormalRouteType;
struct SPixelOffset;
class CShapeModuleData;
class CSmallCardData;
class CSC6660Lib;
class CSC6618Lib;
class CSC6618MultiLib;
class CAXS6018Lib;
class CChipTypeClassify;

// The value members of a parameter set, grouped by meaning. Holders and the
// packet builders read many of them directly; setters store without
// validating. Owned tables are vectors that keep their storage when a set is
// assigned (equal sizes copy in place).
struct SRcvGeneralMembers {
    static constexpr int kModulePosCount = 64;
    static constexpr int kVoidPointMapBytes = 4096;
    static constexpr int kCurrentBrightParamBytes = 150;
    static constexpr int kRcvsInCabinetPosBytes = 28;


    // Bookkeeping.
    uint8_t modified = 0;
    uint8_t changedSinceSend = 0;
    uint32_t needSendMask = 0;

    // Module geometry, routing and colour.
    uint16_t moduleWidth = 0;
    uint16_t moduleHeight = 0;
    uint16_t physicalModuleWidth = 0;
    uint16_t physicalModuleHeight = 0;
    uint16_t voidPointCount = 0;
    int32_t lineDir = 0;
    int32_t hubType = 0;
    uint8_t splitStyle = 0;
    uint8_t outputMode = 0;
    uint8_t outputExtendStyle = 0;
    uint8_t colorKind = 0;
    // The fifteen bytes stored after colorKind in the base block.
    uint8_t colorKindBytes[15] = {};
    int32_t colorSwap0 = 0;
    int32_t colorSwap1 = 0;
    int32_t colorSwap2 = 0;
    int32_t colorSwap3 = 0;
    uint8_t spModuleEnabled = 0;
    uint32_t spModuleType = 0;
    std::vector<SPixelSeqEntry> pixelSequence;
    uint8_t customModulePosEnabled = 0;
    int32_t customModulePosCount = 0;
    SModulePos customModulePos[kModulePosCount] = {};
    int32_t voidPointMode = 0;
    uint32_t voidPointWord1 = 0;
    uint32_t voidPointWord2 = 0;
    uint8_t voidPointMap[kVoidPointMapBytes] = {};
    uint8_t customVoidLineEnabled = 0;
    std::vector<uint8_t> voidLineTable;
    uint8_t voidLineStart = 0;
    uint8_t voidLineCount = 0;
    uint8_t voidLineInterval = 0;
    uint8_t voidLineFlags = 0;
    uint16_t heightWithVoidLines = 0;
    uint16_t widthWithVoidLines = 0;
    uint16_t maxWidth = 0;
    uint16_t maxHeight = 0;
    uint8_t dataSwap[128] = {};
    uint8_t dataSwapEx[96] = {};
    uint8_t swapReserved[16] = {};
    uint8_t swapByte = 0;
    uint16_t swapWord = 0;
    int32_t cabinetKind = 0;
    uint8_t cabinetRotation = 0;
    uint8_t cabinetRcvCols = 0;
    uint8_t cabinetRcvRows = 0;
    uint8_t rcvsInCabinetFlag = 0;
    uint8_t rcvsInCabinetPos[kRcvsInCabinetPosBytes] = {};
    uint32_t multiCabinetParam[2] = {};
    uint32_t shapeParam = 0;
    uint8_t shapeByte = 0;
    uint32_t smallCardParam = 0;
    uint8_t smallCardByte = 0;

    // Scan, clocks and timing.
    uint8_t scanMode = 0;
    uint8_t scanMethod = 0;
    SScanTable customScanTable = {};
    uint8_t customScanTableEnabled = 0;
    uint16_t serialClockFrequency = 0;
    uint16_t serialClockHalf = 0;
    uint16_t serialClockShadow = 0;
    uint16_t minOEWidth = 0;
    uint16_t luminanceLevelDec = 0;
    float blankingOpenRatio = 0.0f;
    float blankingTailRatio = 0.0f;
    float blankingShiftRatio = 0.0f;
    uint8_t refreshMultipleIndex = 0;
    uint8_t refreshMultipleIndexNormal = 0;
    uint8_t hrLineTimeMode = 0;
    float hrCalibrationFactor = 0.0f;
    uint8_t hrCalibrationMode = 0;
    float hrFrameRate = 0.0f;
    float hrBaseRefresh = 0.0f;
    float hrMinOE = 0.0f;
    int32_t hrScanStyle = 0;
    uint32_t hrStyleFlags = 0;
    uint8_t normalScanMethodOn = 0;
    uint16_t closeTimeEnable4051 = 0;
    uint16_t closeTimeSwitch = 0;
    uint16_t closeTimeDisable4051 = 0;
    uint16_t closeTimeEnd = 0;
    uint16_t shiftTime = 0;
    uint8_t isIncreaseRefresh = 0;
    uint8_t lockRefresh = 0;
    uint8_t inputFrameRateIndex = 0;
    float videoFrameRate = 0.0f;
    float scanScaleRatio = 0.0f;
    float shutterFrameRate = 0.0f;
    float shutterAngle = 0.0f;
    uint8_t shutterFrameMode = 0;
    uint16_t shutterValue1 = 0;
    uint16_t shutterValue2 = 0;
    uint8_t shutterByte = 0;

    // Grey, gamma and currents.
    uint8_t grayLevel = 0;
    int32_t curGray = 0;
    uint8_t gClock = 0;
    uint8_t storedCurrent1 = 0;
    uint8_t storedCurrent2 = 0;
    uint8_t storedCurrent3 = 0;
    uint8_t virtualRedCurrent = 0;
    uint8_t sumChipCurrent = 0;
    uint32_t gammaWeight = 0;
    std::vector<uint8_t> gammaTable8, gammaTable10, gammaTable12;
    std::vector<uint8_t> gammaTable8Edited, gammaTable10Edited, gammaTable12Edited;
    std::vector<uint8_t> hdrTable8, hdrTable10, hdrTable12;
    std::vector<uint8_t> hdrTable8Edited, hdrTable10Edited, hdrTable12Edited;
    std::vector<uint8_t> hlgTable8, hlgTable10, hlgTable12;
    std::vector<uint8_t> hlgTable8Edited, hlgTable10Edited, hlgTable12Edited;
    SHdrGammaParam hdr12Param = {};
    SHdrGammaParam hdr10Param = {};
    SHdrGammaParam hdr8Param = {};
    uint8_t useEditedGamma8 = 0;
    uint8_t useEditedGamma10 = 0;
    uint8_t useEditedGamma12 = 0;
    uint8_t useSeparateGamma8 = 0;
    uint8_t useSeparateGamma10 = 0;
    uint8_t useSeparateGamma12 = 0;
    uint8_t useEditedHdrHlg[12] = {};
    uint8_t usePS = 0;
    uint8_t toneMappingFlags = 0;
    uint8_t videoSourceBit = 0;
    uint8_t gammaCaliFlags = 0;
    // Kept beside gammaCaliFlags in the parameter file (block 0x8A).
    uint8_t editGammaBitsExtend = 0;
    uint8_t gammaCalcMethod = 0;
    uint8_t screenShake = 0;
    uint8_t showDefaultMaxGammaOn = 0;
    int32_t showDefaultMaxGamma[3] = {};
    int32_t showDefaultStartGamma[3] = {};
    uint8_t shakeGammaOffset = 0;
    uint8_t gammaCtrlPt[4][129] = {};
    uint8_t gammaCtrlPt10Bit[4][129] = {};
    float gammaFloats[6] = {};
    std::vector<uint8_t> grayCaliTableA, grayCaliTableB, grayCaliTableC, grayCaliTableD;
    uint8_t grayCaliStepExp = 0;
    uint8_t gammaCaliEnable = 0;
    uint8_t grayCompensation[8] = {};
    uint8_t switchStatus = 0;
    uint8_t caliParamEnable = 0;
    float customerFloats[3] = {};
    SThresholdParam calibrationThreshold = {};
    SThresholdParam seamCoeffThreshold = {};
    uint8_t currentBrightParam[kCurrentBrightParamBytes] = {};
    std::vector<uint8_t> currentBrightSendData, currentBrightBufB, currentBrightBufC;
    uint8_t currentBrightAdjLevel = 0;
    uint8_t currentBrightAdjMode = 0;
    uint8_t adjustBaseDACParam = 0;
    uint8_t adjustPercentDACParam = 0;
    uint8_t deadPixelsCurrentGain = 0;
    uint8_t removeLowGrayMode = 0;
    uint8_t enableFrequencyDivOpt = 0;
    uint8_t enableHighFreqMode = 0;
    uint8_t photoOptimizationMode = 0;
    int32_t icn2053BrightLevel = 0;
    uint16_t ihx8864GammaReserve = 0;
    SColorGainParam colorGain = {};
    uint8_t thermalCaliEnable = 0;
    SRcvThermalCaliParam thermalCali = {};
    uint8_t extraCurrentBytes[3] = {};
    uint8_t currentByte50 = 0;
    uint16_t shiftGrayScale = 0;
    // Curve of the common gamma table: 0 power law with a straight segment
    // at black, 1 and 2 plain power law, 3 HLG; the second byte serves 10-
    // and 12-bit video sources.
    uint8_t gammaCurveType = 0;
    uint8_t gammaCurveTypeHighBit = 0;
    // The PQ and the HLG curve raised to gamma / 2.4; the chip calculation's
    // exponent adjustment.
    uint8_t pqFollowGamma = 0;
    uint8_t hlgFollowGamma = 0;
    uint8_t gammaExponentAdjust = 0;

    // Driver IC and chip registers.
    uint16_t chipType = 0;
    uint16_t chipTypeEx = 0;
    uint8_t serialType = 0;
    SChipCustom chipCustom = {};
    SChipCustomEX chipCustomEx = {};
    SChipCustomPlus chipCustomPlus = {};
    SChipControl chipControl = {};
    SChipGrobalConfig chipGlobalConfig = {};
    SChipCustom5th chipCustom5th = {};
    uint8_t chipCustom6th[36] = {};
    CXM11202GRegData xm11202gRegData;
    CICNChipRegData icnd2260RegData;
    CICND3065ChipData icnd3065RegData;
    uint8_t decodingFlags = 0;
    uint8_t decodingFlags2 = 0;
    uint8_t decodingSubType = 0;
    uint8_t decodingSubType2 = 0;
    uint8_t decodingICNum = 0;
    uint8_t decodingChipType = 0;
    uint8_t decodingChipParam[64] = {};
    std::vector<uint8_t> m_pDecodeParam;
    uint32_t sc6660Mode = 0;
    uint8_t sc6660Flag = 0;
    uint8_t sc6618Flag = 0;
    uint8_t sc6618MultiParam[17] = {};
    uint32_t sc6618MultiWord = 0;
    std::vector<uint8_t> chipParamBuf;
    uint8_t rgbSelValue = 0;
    uint8_t chipHwSwReset = 0;
    uint8_t chipDebugByte = 0;
    uint8_t chipVersion = 0;
    uint8_t chipDCLKMode = 0;
    uint16_t chipOhmValR = 0;
    uint16_t chipOhmValG = 0;
    uint16_t chipOhmValB = 0;
    uint8_t blankingOpenLevel = 0;
    float blackFieldPercent = 0.0f;
    // Black padding of a scrambled frame (eight 8 ns ticks a unit).
    uint16_t insertBlackValue = 0;
    uint8_t chipExtraByte = 0;
    uint8_t intervalTime = 0;
    uint8_t autoDataResetTime = 0;
    uint8_t showWhenSendCmd = 0;
    float chipControlFactor = 0.0f;
    uint8_t thirdRegLow = 0;
    uint8_t thirdRegHigh = 0;

    // Other members kept with the file and the card images.
    SForHwTest forHwTest = {};
    uint8_t rcvOptionFlag = 0;
    SFrameParamBlock frameParamBlock = {};
    SDataRemappingSheet customRemappingSheet = {};
    uint8_t customRemappingSheetEnabled = 0;
    std::vector<uint8_t> tripleParam;
    std::vector<uint8_t> paramBuf2576;
    uint64_t qwordE114 = 0;
    std::string text1;
    std::string text2;
    uint32_t eepromParamBlock[14] = {};
    uint8_t largeParamFile = 0;
    uint8_t moduleRecordCompact[8] = {};
    uint16_t moduleCountCode = 0;
    uint16_t moduleAuxWord = 0;
    uint8_t moduleAuxByte1 = 0;
    uint8_t moduleAuxByte2 = 0;
    uint8_t basicSwitch0 = 0, basicSwitch1 = 0, basicSwitch3 = 0, basicSwitch5 = 0;
    uint8_t basicSwitch7 = 0, basicSwitch10 = 0, basicSwitch11 = 0, basicSwitch14 = 0;
    uint8_t basicSwitch15 = 0, basicSwitch16 = 0, basicSwitch19 = 0, basicSwitch22 = 0;
    uint8_t basicByte46 = 0, basicByte52 = 0, basicByte71 = 0, basicByte81 = 0, basicByte83 = 0;
    int32_t basicWord51 = 0;
    uint32_t basicWord232 = 0;
    uint32_t basicWord378 = 0;
    uint32_t basicWord60 = 0;
    uint8_t packedModeA = 0;
    uint8_t packedModeB = 0;
    uint8_t extSwitch1 = 0, extSwitch9 = 0, extSwitch14 = 0;
    uint8_t gammaSwitchA = 0, gammaSwitchB = 0, hdr12Switch = 0;
    uint8_t keepRegisterOrder = 0;
    uint8_t multiLibFlagA = 0, multiLibFlagB = 0;
    uint8_t eepromSwitch = 0;
    uint32_t auxWord = 0;
    uint8_t auxSwitch = 0;
    uint16_t auxMode = 0;
    uint8_t screenShowByte = 0;
    uint16_t eepromOptionWord = 0;
    uint8_t eepromOptionByte = 0;
    uint8_t eepromOptionSwitch = 0;
    uint8_t eepromOptionFlag = 0;
    uint8_t eepromOptionByte2 = 0;
    uint8_t eepromOptionByte3 = 0;
    uint8_t eepromOptionInverted = 0;
    uint16_t extParamWord = 0;
    uint8_t cabinetWordA[8] = {};
    uint8_t cabinetWordB[8] = {};
    uint8_t cabinetPosFlag = 0;

    // Settings only the basic parameter pack carries.
    SBasicPackOptions basicPack;
    // Settings of the other packs and images without a place in the file.
    SRcvImageOptions imageOptions;
};

// Bases: IModify first (its table is the class's own), then IMoudleInfo and
// IChipSetting, whose calls adjust to the whole object and run the class's
// code; the value members follow them.
class TQHVNDEVICE_EXPORT CHWParamRcvGeneral : public IModify,
                                             public IMoudleInfo,
                                             public IChipSetting,
                                             public SRcvGeneralMembers {
public:
    // Sizes of the owned tables and buffers.
    static constexpr int kPixelSeqEntries = 16384;
    static constexpr int kVoidLineTableBytes = 4096;
    static constexpr int kParamBuf2576Bytes = 2576;
    static constexpr int kChipParamBufBytes = 16384;
    static constexpr int kGammaTable8Bytes = 2304;
    static constexpr int kGammaTable10Bytes = 9216;
    static constexpr int kGammaTable12Bytes = 36864;
    static constexpr int kDecodeParamBytes = 76;
    static constexpr int kGrayCaliTableABytes = 6144;
    static constexpr int kGrayCaliTableBBytes = 6144;
    static constexpr int kGrayCaliTableCBytes = 18432;
    static constexpr int kGrayCaliTableDBytes = 36864;
    static constexpr int kCurrentBrightBufBytes = 256;

    CHWParamRcvGeneral(IModify* owner = nullptr, IRcvMaxSize* maxSize = nullptr);
    CHWParamRcvGeneral(const CHWParamRcvGeneral& other);
    CHWParamRcvGeneral& operator=(const CHWParamRcvGeneral& other);

    // --- IModify and change bookkeeping -----------------------------------
    bool IsModified() override;
    void SetModified(bool modified) override;
    ~CHWParamRcvGeneral() override;
    void SetNeedSendParam(unsigned long mask, bool add) override;

    // --- IMoudleInfo -------------------------------------------------------
    unsigned short GetMoudleWidth() override { return moduleWidth; }
    unsigned short GetMoudleHeight() override { return moduleHeight; }
    int GetMoudleLineDir() override { return lineDir; }
    int GetSplitSegment() override;

    // --- identity and change reports --------------------------------------
    unsigned short GetChipTypeEx() const override { return chipTypeEx; }
    unsigned short GetChipType() const override { return chipType; }
    void FromChipSetModified() override;
    void FromChipSetNeedSendParam(unsigned long mask, bool add) override;
    int FromChipSetSckFrequency(unsigned short value) override;
    unsigned char FromChipGetScanMode() override;
    // The card scan length with its low 16 bits divided by the split
    // segment count.
    unsigned int GetRcvCardScanLen() override;
    // Stores the level unchecked and writes it into the register images.
    void SetGrayLevel(unsigned char level) override;
    // Refresh rate of the chips with a line-timing model; a negative result
    // is the failure code of the timing routine. Writes the brightness
    // efficiency through ratio when it is not null.
    int CalRefreshFreqForAccurate(float* ratio) override;
    void SetCurGray(int value) override { curGray = value; }
    int GetCurGray() override { return curGray; }
    void SetGClock(unsigned char value) override { gClock = value; }
    unsigned char IsShowWhenSendCmd() override { return showWhenSendCmd; }
    void SetIsShowWhenSendCmd(unsigned char value) override { showWhenSendCmd = value; }
    virtual unsigned char GetRcvOptionFlag() { return rcvOptionFlag; }
    virtual void SetRcvOptionFlag(unsigned char value) { rcvOptionFlag = value; }
    virtual unsigned char GetVoidLineStart() const { return voidLineStart; }
    virtual void SetVoidLineStart(unsigned char value) { voidLineStart = value; }
    virtual unsigned char GetVoidLineCount() const { return voidLineCount; }
    virtual void SetVoidLineCount(unsigned char value) { voidLineCount = value; }
    virtual unsigned char GetVoidLineInterval() const { return voidLineInterval; }
    virtual void SetVoidLineInterval(unsigned char value) { voidLineInterval = value; }
    virtual bool IsVoidLineByCol() const { return (voidLineFlags & 0x01) != 0; }
    virtual void SetVoidLineMode(unsigned char value) { voidLineFlags = value; }
    unsigned short FromChipGetSckFrequency() override;

    // --- register records (copied by value) --------------------------------
    SChipCustom GetChipCustom() const override { return chipCustom; }
    void SetChipCustom(const SChipCustom& value) override { chipCustom = value; }
    SChipCustomEX GetChipCustomEX() const override { return chipCustomEx; }
    void SetChipCustomEX(const SChipCustomEX& value) override { chipCustomEx = value; }
    SChipCustomPlus GetChipCustomPlus() const override { return chipCustomPlus; }
    void SetChipCustomPlus(const SChipCustomPlus& value) override { chipCustomPlus = value; }
    CXM11202GRegData GetXM11202GRegData() const override { return xm11202gRegData; }
    void SetXM11202GRegData(const CXM11202GRegData& value) override { xm11202gRegData = value; }
    CICNChipRegData GetICND2260RegData() const override { return icnd2260RegData; }
    void SetICND2260RegData(const CICNChipRegData& value) override { icnd2260RegData = value; }
    CICND3065ChipData GetICND3065RegData() const override { return icnd3065RegData; }
    void SetICND3065RegData(const CICND3065ChipData& value) override { icnd3065RegData = value; }
    SChipGrobalConfig GetChipGrobalConfig() const override { return chipGlobalConfig; }
    void SetChipGrobalConfig(const SChipGrobalConfig& value) override { chipGlobalConfig = value; }
    SChipCustom5th GetChipCustom5th() const override { return chipCustom5th; }
    void SetChipCustom5th(const SChipCustom5th& value) override { chipCustom5th = value; }
    SChipControl GetChipControl() const override { return chipControl; }
    void SetChipControl(const SChipControl& value) override { chipControl = value; }
    // The chip control record's defaults for the chip in force (byte 17
    // cleared; chips without defaults get an all-zero record).
    void ResetChipControl() override;

    // --- drive currents (the chip current calculator) ------------------------
    // Range of the chip's current codes and its default code.
    unsigned char GetMaxCurrent() override;
    unsigned char GetMinCurrent() override;
    unsigned char GetDefaultCurrent() override;
    // The code of a colour held in the registers (the default code when it
    // lies outside the range).
    unsigned char GetRedCurrent() override;
    unsigned char GetGreenCurrent() override;
    unsigned char GetBlueCurrent() override;
    // The stored virtual red code when it lies in the chip's range, else the
    // chip's default code.
    unsigned char GetVirtualRedCurrent() override;
    // A colour's current as a fraction of the nominal current; 255.0 for
    // chips without a scale.
    float GetRedCurrentByPercent() override;
    float GetGreenCurrentByPercent() override;
    float GetBlueCurrentByPercent() override;
    // 0, or 0xE0830003 when the chip's code cannot be written.
    int SetRedCurrent(unsigned char value) override;
    int SetGreenCurrent(unsigned char value) override;
    int SetBlueCurrent(unsigned char value) override;
    void SetRedCurrentByPercent(float fraction) override;
    void SetGreenCurrentByPercent(float fraction) override;
    void SetBlueCurrentByPercent(float fraction) override;
    // --- plain accessors ---------------------------------------------------
    void SetVirtualRedCurrent(unsigned char value) override { virtualRedCurrent = value; }
    // The three stored codes and the virtual red code become the chip's
    // default; returns it.
    unsigned char SetDefaultCurrent() override;
    // The code of a fraction (255 for chips without a scale), the three
    // stored fractions, and all three codes written from fractions.
    virtual void GetCurrentByPercent(float fraction, unsigned char* code);
    virtual void GetCurrentByPercent(float fraction, unsigned short* code);
    virtual void GetCurrentPercent(float* red, float* green, float* blue);
    virtual void SetCurrentByPercent(float red, float green, float blue);
    unsigned char GetSumChipCurrent() const override { return sumChipCurrent; }
    void SetSumChipCurrent(unsigned char value) override { sumChipCurrent = value; }
    unsigned char GetLockRefresh() const override { return lockRefresh; }
    void SetLockRefresh(unsigned char value) override { lockRefresh = value; }
    virtual void SetChipExtraByte(unsigned char value) { chipExtraByte = value; }
    virtual unsigned char GetChipExtraByte() const { return chipExtraByte; }
    void GetFrameRateAndVsncTime(int& rate, int& vsync) override;
    // Recomputes the shutter-sync words of the register record for the
    // frame rate in force.
    virtual void UpdateSCTShutterChipDataByFrameRate();
    unsigned char GetAutoDataResetTime() const override { return autoDataResetTime; }
    void SetAutoDataResetTime(unsigned char value) override { autoDataResetTime = value; }
    unsigned short GetCloseTimeEnable4051() const override { return closeTimeEnable4051; }
    void SetCloseTimeEnable4051(unsigned short value) override { closeTimeEnable4051 = value; }
    unsigned short GetCloseTimeSwitch() const override { return closeTimeSwitch; }
    void SetCloseTimeSwitch(unsigned short value) override { closeTimeSwitch = value; }
    unsigned short GetCloseTimeDisable4051() const override { return closeTimeDisable4051; }
    void SetCloseTimeDisable4051(unsigned short value) override { closeTimeDisable4051 = value; }
    unsigned short GetCloseTimeEnd() const override { return closeTimeEnd; }
    void SetCloseTimeEnd(unsigned short value) override { closeTimeEnd = value; }
    // Close time per scan line (callers use the low 16 bits).
    unsigned int GetRcvtCloseTime() override;
    // Register-defined dark time of the MBI5264, MBI5754, MBI5759 and
    // MBI5265 families, less a close time in ticks; in ticks, 0 for other
    // chips.
    virtual int GetRcvtCloseTimeBySpecialMethod(unsigned short closeTime);
    // DCLK cycles left in a 1/60-s frame after the chip's refreshes.
    int GetDclkNumberLeft() override;
    // Blank time in microseconds of the ICN2076, ICN2200 and ICND2210; -1
    // for other chips.
    int GetBlankTime() override;
    // Dark time of the HX6158H decoder; 0 for any other decoder.
    virtual int GetHX6158BKTime();
    void SetIsIncreaseRefresh(unsigned char value) override { isIncreaseRefresh = value; }
    unsigned char GetIsIncreaseRefresh() const override { return isIncreaseRefresh; }
    bool IsHasColorExchange() const override;
    void SetInPutFrameRateIndex(unsigned char index) override;
    virtual void SetParamFrameRate(unsigned char rate);
    unsigned char GetInPutFrameRateIndex() const override { return inputFrameRateIndex; }
    unsigned char GetAdjustBaseDACParam() const override { return adjustBaseDACParam; }
    void SetAdjustBaseDACParam(unsigned char value) override { adjustBaseDACParam = value; }
    unsigned char GetAdjustPercentDACParam() const override { return adjustPercentDACParam; }
    void SetAdjustPercentDACParam(unsigned char value) override { adjustPercentDACParam = value; }
    // Vendor chip-library objects (null when absent; callers borrow them)
    // and the chip parameter block each one generates into chipParamBuf.
    CSC6660Lib* GetSC6660Lib() const override { return sc6660Lib; }
    void GenSC6660ParamToBuf() override;
    CSC6618Lib* GetSC6618Lib() const override { return sc6618Lib; }
    void GenSC6618ParamToBuf() override;
    CSC6618MultiLib* GetSC6618MultiLib() const override { return sc6618MultiLib; }
    void GenSC6618MultiParamToBuf() override;
    CAXS6018Lib* GetAXS6018Lib() const override { return axs6018Lib; }
    // Fills the record handed to the AXS6018 library; the caller provides
    // the 14-word array (nothing is written there when it is null).
    void GetAXS6018Param(structParamAxs6018* param) override;
    int GetICN2053BrightLevel() const override { return icn2053BrightLevel; }
    void SetICN2053BrightLevel(int value) override { icn2053BrightLevel = value; }
    unsigned short GetIHX8864GammaReserve() const override { return ihx8864GammaReserve; }
    void SetIHX8864GammaReserve(unsigned short value) override { ihx8864GammaReserve = value; }
    unsigned short GetShiftTime() const override { return shiftTime; }
    void SetShiftTime(unsigned short value) override { shiftTime = value; }
    unsigned char GetIntervalTime() const override { return intervalTime; }
    void SetIntervalTime(unsigned char value) override { intervalTime = value; }
    unsigned char GetDeadPixelsCurrentGain() const override { return deadPixelsCurrentGain; }
    void SetDeadPixelsCurrentGain(unsigned char value) override { deadPixelsCurrentGain = value; }
    unsigned char GetRemoveLowGrayMode() const override { return removeLowGrayMode; }
    void SetRemoveLowGrayMode(unsigned char value) override { removeLowGrayMode = value; }
    unsigned char GetEnableFrequencyDivOpt() const override { return enableFrequencyDivOpt; }
    void SetEnableFrequencyDivOpt(unsigned char value) override { enableFrequencyDivOpt = value; }
    unsigned char GetEnableHighFreqMode() const override { return enableHighFreqMode; }
    void SetEnableHighFreqMode(unsigned char value) override { enableHighFreqMode = value; }
    unsigned char GetPhotoOptimizationMode() const override { return photoOptimizationMode; }
    void SetPhotoOptimizationMode(unsigned char value) override { photoOptimizationMode = value; }
    unsigned char GetChipHwSwReset() const override { return chipHwSwReset; }
    void SetChipHwSwReset(unsigned char value) override { chipHwSwReset = value; }
    unsigned char GetChipDebugByte() const override { return chipDebugByte; }
    void SetChipDebugByte(unsigned char value) override { chipDebugByte = value; }
    unsigned char GetChipVersion() const override { return chipVersion; }
    void SetChipVersion(unsigned char value) override { chipVersion = value; }
    unsigned short GetChipOhmValR() const override { return chipOhmValR; }
    void SetChipOhmValR(unsigned short value) override { chipOhmValR = value; }
    unsigned short GetChipOhmValG() const override { return chipOhmValG; }
    void SetChipOhmValG(unsigned short value) override { chipOhmValG = value; }
    unsigned short GetChipOhmValB() const override { return chipOhmValB; }
    void SetChipOhmValB(unsigned short value) override { chipOhmValB = value; }
    unsigned char GetChipDCLKMode() const override { return chipDCLKMode; }
    void SetChipDCLKMode(unsigned char value) override { chipDCLKMode = value; }
    unsigned char GetBlankingOpenLevel() const override { return blankingOpenLevel; }
    void SetBlankingOpenLevel(unsigned char value) override { blankingOpenLevel = value; }
    // Keeps the blanking switch point inside the close time; false (nothing
    // changed) when it cannot.
    virtual bool IsBlankingOpenLevelValid();
    int GetCustomerID() const override;
    virtual SRcvThermalCaliParam GetThermalCaliInfo() const { return thermalCali; }
    virtual void SetThermalCaliInfo(const SRcvThermalCaliParam& value) { thermalCali = value; }
    // Copies the 150-byte current-bright record out of / into a caller buffer
    // of at least that size; 0, or 0xE0830000 for a null or short buffer.
    virtual int GetCurrentBrightParam(unsigned char* buffer, int length) const;
    virtual int SetCurrentBrightParam(const unsigned char* buffer, int length);
    virtual unsigned char* GetCurrentBrightSendData() { return currentBrightSendData.data(); }
    virtual unsigned char* GetCurrentBrightBufB() { return currentBrightBufB.data(); }
    virtual unsigned char* GetCurrentBrightBufC() { return currentBrightBufC.data(); }
    virtual unsigned char GetCurrentBrightAdjLevel() const { return currentBrightAdjLevel; }
    virtual void SetCurrentBrightAdjLevel(unsigned char value) { currentBrightAdjLevel = value; }
    virtual unsigned char GetCurrentBrightAdjMode() const { return currentBrightAdjMode; }
    virtual void SetCurrentBrightAdjMode(unsigned char value) { currentBrightAdjMode = value; }
    // Customer 30 with an MBI5253 or an ICND2153-compatible chip.
    virtual bool IsSupportCurrentBrightAdj() const;
    // Rebuilds the record from the send image (gain codes read back as gain
    // values, every third c value one higher); the argument is unused.
    virtual void UpdateBrightCurrentParam(int unused);
    // Copies the record into the send image (the gain codes are not written).
    virtual void UpdateCurrentBrightSendData();
    // Register word carrying a gain value, and the gain value of a word.
    virtual unsigned short GetChipCurrentData(unsigned short value, unsigned char colour);
    virtual unsigned short GetChipCurrentGainVal(unsigned short word);
    // Zero-fills the send image and the two other buffers, level and mode.
    virtual void ResetBrightCurrentParam();
    // The chip's display name (UTF-8): the extended chip type's record when
    // that is not 0, else the chip type's; empty when there is no record.
    std::string GetChipTypeName() const override;
    unsigned short GetLuminanceLevelDec() const override { return luminanceLevelDec; }
    bool IsHasSL9739() const override;
    unsigned char GetRgbSelValue() const override { return rgbSelValue; }
    void SetRgbSelValue(unsigned char value) override { rgbSelValue = value; }
    unsigned char GetScanMode() const override { return scanMode; }
    int GetChipRegisterType() const override;
    // The serial clock code in force: the stored setting, or the fixed code
    // of a lamp chip.
    unsigned short GetSerialClockFrequency() const override;
    void SetLuminanceLevelDec(unsigned short value) override { luminanceLevelDec = value; }
    void HR_SetMinOE(float oe) override;
    unsigned char GetVideoSoureBit() const override { return videoSourceBit; }
    // The chip's tables for the video source: 12 bits for a 12-bit source,
    // 10 bits for a 10- or 12-bit source, then always 8 bits.
    void FromChipCalGamaTable() override;
    unsigned char IsUseModifiedGamma8bit() const override { return useEditedGamma8; }
    void SetUseModifiedGamma8bit(unsigned char value) override { useEditedGamma8 = value; }
    void SetUseSeparateGamma8bit(unsigned char value) override { useSeparateGamma8 = value; }
    unsigned char IsUseModifiedGamma10bit() const override { return useEditedGamma10; }
    void SetUseModifiedGamma10bit(unsigned char value) override { useEditedGamma10 = value; }
    void SetUseSeparateGamma10bit(unsigned char value) override { useSeparateGamma10 = value; }
    unsigned char IsUseModifiedGamma12bit() const override { return useEditedGamma12; }
    virtual void SetUseModifiedGamma12bit(unsigned char value) { useEditedGamma12 = value; }
    virtual void SetUseSeparateGamma12bit(unsigned char value) { useSeparateGamma12 = value; }
    void SetForHwTest(SForHwTest value) override { forHwTest = value; }
    SForHwTest GetForHwTest() const override { return forHwTest; }
    // Driver chips along one segment of a scan line.
    unsigned int GetChipNumber() override;
    // Runs the default scan-table computation on a table of its own and
    // drops the table (what it did to the chip libraries remains).
    void CalScanTable() override;
    // OE time in ns that makes a frame fill the base refresh.
    float HR_GetMaxMinOEFromSegmentAndRefresh() override;
    void ResetSwapData() override;
    float GetScanScaleRatio() const override { return scanScaleRatio; }
    void SetScanScaleRatio(float value) override { scanScaleRatio = value; }
    // Whether the frame holds the scrambled display: 0 fits, 1 too long, 2
    // more than 200000 ns left (0 for chips without a check).
    int IsShowTimeEnoughToDisplay() override;
    // Nanoseconds left in the frame (MBI5264 only), and those beyond 200000.
    virtual double GetChipBlackFiledTime();
    virtual double GetBlackFiledTimeDiffValue();
    virtual void ResetDecodingChipPara();
    float GetBlackFieldPercent() const override { return blackFieldPercent; }
    virtual unsigned short GetShutterValue1() const { return shutterValue1; }
    virtual void SetShutterValue1(unsigned short value) { shutterValue1 = value; }
    virtual unsigned short GetShutterValue2() const { return shutterValue2; }
    virtual void SetShutterValue2(unsigned short value) { shutterValue2 = value; }
    // Lowers the base refresh to what an OE of 4 ns (8 ns for double-buffer
    // and MBI5124-type scan) allows.
    void UpDateBaseRefresh() override;

    // Maximum card size (the provider's answer when one is set).
    virtual int GetRcvMaxWidth();
    virtual int GetRcvMaxHeight();

    // --- parameter file ----------------------------------------------------
    // Buffer size a save needs: an upper bound (the save reports the exact
    // length), with or without the 20-byte head and 4-byte checksum.
    int GetFileLength(bool withHead);
    // The file image (with head: headed, compressed when large; without
    // head: the plain block sequence). length: capacity in, bytes written
    // out. 0, 0xE083101A (capacity below GetFileLength), 0xE0830004
    // (capacity below the compressed image), E_FAIL (compression failed).
    int SaveToBuffer(unsigned char* buffer, int& length, bool withHead);
    // Writes the headed image to a temporary file beside the path and
    // renames it over the path once complete. 0xE0830012 when it cannot.
    int SaveToFile(const char* path);
    // Loads a whole file image. On any failure the set is left as it was.
    int LoadFromBuffer(unsigned char* buffer, unsigned long length, bool skipChipLibraries);
    // Loads a bare block sequence. On any failure the set is left as it was.
    int LoadBufFromBuffer(unsigned char* blocks, unsigned long length, bool skipChipLibraries);
    // Checks head and checksum of a file image; for the compressed form sets
    // length to the inflated image size and compressed to true.
    int LoadHeadFromBuffer(unsigned char* buffer, unsigned long& length, bool& compressed);
    int LoadFromFile(const char* path);
    // Permutes the third register's colour pairs of a base block by the
    // colour exchange (save: loading false; load: true).
    void ExchangeThirdRegWhenLoadAndSaveFile(SRcvParamBasic& block, bool loading);

    // --- lifecycle ---------------------------------------------------------
    void Reset();
    void ResetIS();

    // --- customer id (process-wide) ----------------------------------------
    static int m_customID;

    // --- non-virtual accessors ---------------------------------------------
    int GetLineDir() { return lineDir; }
    void RestForHwTest() { forHwTest = SForHwTest{}; }
    unsigned short GetMaxWidth() const { return maxWidth; }
    void SetMaxWidth(unsigned short value) { maxWidth = value; }
    unsigned short GetMaxHeight() const { return maxHeight; }
    void SetMaxHeight(unsigned short value) { maxHeight = value; }
    int GetMaxWidthByVoidCol(int width);
    int GetMaxHeightByVoidRow(int height);
    bool IsMaxSizeValid(int width, int height) const;
    unsigned char GetScanMethod_Low() const;
    bool IsNormalScanMethodOn() const { return normalScanMethodOn != 0; }
    void GetScreenShakeParam(unsigned char& on, unsigned char& level) const;
    void SetScreenShakeParam(unsigned char on, unsigned char level);
    void ResetScreenShakeParam();
    void SetColorSource(int a, int b, int c, int d);
    void SetVideoFrameRate(float rate) { videoFrameRate = rate; }
    float GetVideoFrameRate() const { return videoFrameRate; }
    static int GetVsyncNum(double rate);
    static int GetParamFrameMultiNum(float rate);

    // --- module positions and line direction -------------------------------
    // Default module-position list for the line direction and split: fills
    // up to 64 records and the count; 0, or E_FAIL with a count of 0.
    int GetDefaultModulePos(int* pCount, SModulePos* pModulePos);
    int GetDefaultModulePosR2L(int* pCount, SModulePos* pModulePos);
    int GetDefaultModulePosL2R(int* pCount, SModulePos* pModulePos);
    int GetDefaultModulePosT2B(int* pCount, SModulePos* pModulePos);
    int GetDefaultModulePosB2T(int* pCount, SModulePos* pModulePos);
    bool GetIsSetCustomModulePosSusseed();
    void ResetCustomModulePosPosInfo();
    void SetModulePos_R90();
    void SetModulePos_R180();
    void SetModulePos_R270();
    void SetModulePos_Mirror();
    void UpdateModulePos(int oldDir, int newDir);
    void UpdateModulePos_RL(int newDir);
    void UpdateModulePos_LR(int newDir);
    void UpdateModulePos_TB(int newDir);
    void UpdateModulePos_BT(int newDir);
    void UpdateMulti_ModulePos(int oldRotation, int newRotation);
    void UpdateShape_ModulePos(int oldRotation, int newRotation);
    void SetLineDir(int dir) { lineDir = dir; }
    void SetLineDirEx(int dir);
    bool IsLineDirHorizontal() const { return unsigned(lineDir) <= 1; }
    int GetMaxInLineDir();
    int GetMaxInLineDirEx(short extent);
    int GetMaxVertLineDir();
    int GetModuleCountInLineDir();
    int GetModuleCountVertLineDir();
    int GetModuleInputCount() const;
    int GetSplitStyle() const { return (splitStyle >> 1) & 0x01; }
    int GetOutputCount() const;
    int GetOutputCountEx() const;
    int GetRealOutPutCount() const;
    void SetOutputExtendStyle(unsigned char style);
    int GetOutPutModel() const { return (outputExtendStyle & 0x0F) >> 1; }
    int GetChipPinCount() const { return 16; }
    void SetSerialType(int type);
    int GetSerialType() const { return (serialType & 0x01) ? serialType >> 4 : 0; }
    void SetHubType(int type) { hubType = type; }
    int GetHubType() const { return hubType; }
    int GetSpMoudleSetting() const;

    // --- void lines, void points and pixel sequence --------------------------
    bool ChangeVoidLineDataFromNormalToCustom();
    // Fills the 8192-byte anti-void-line table (rows, then columns).
    void GetAntiVoidLineParam(unsigned char* table);
    // The column half (Info) and the row half (InfoEx), 4096 bytes each.
    void GetAntiVoidLineInfo(unsigned char* out, int size);
    void GetAntiVoidLineInfoEx(unsigned char* out, int size);
    void DoExchangeVoidRowCol();
    // Mirrors one 2048-entry half over an extent of n real lines.
    void ReserveVoidRowCol(unsigned char* half, int n);
    void CalMulti_ModuleVoidLineInfo(int oldRotation, int newRotation);
    void ExchangeVoidLineInfo(int newLineDir);
    unsigned short GetVoidPointCount() const { return voidPointCount; }
    int RealPointToVoidPoint(int point);
    int VoidPointToRealPoint(int position);
    int CalVoidPointIndex(int point);
    // Void-point map code 2 at a data position (0..16383; false outside).
    bool IsVoidPointAt(int position) const;
    // Entry of the pixel sequence; null outside 0..16383.
    SPixelSequence* GetPixelSequence(int index);
    void SetPixelSequence(int index, SPixelSequence* entry);
    int GetPixelRoutingStepCount();
    int GetAntiPixelSequence(SAntiPixelSequencePack* packs, int* count);
    void GetOneLineAntiPixelSequence(unsigned short* values, int count);

    // --- output data swap and data groups ------------------------------------
    void ChangeSwapData(int from, int to);
    int GetColorSwap() const;
    bool IsValidSwapOneOneCorresponding();
    bool IsSwapOneOneCorresponding() { return IsValidSwapOneOneCorresponding(); }
    int FindOutputAddress(unsigned char group);
    int GetGroupIndexFromDataSwap(int group, const unsigned char* table) const;
    void GetNormalModuleRowCol(int& rows, int& cols);
    int GetModuleIndexFromActualPos(int index, int line, int segment);
    int DealNormalDataGroup();
    void ResetShapeModuleDataGroup();
    int GetOneDataGroupDataLen();

    // --- normal routes and cabinet conversions --------------------------------
    // Sizes the route type of a normal cabinet: chip passes per module and
    // scan line, passes of one data group, and the group's size. 0;
    // 0xE0830001 without a route type; E_FAIL (route type unchanged) for a
    // chip without channels or a card grid without rows or columns.
    int InitNormalRouteType(int& passes, int& groupPasses, int& groupWidth, int& groupHeight);
    // Fill route 0 of the normal route type for one line direction.
    void SetNormalRoute_RL(int passes, int groupPasses, int groupWidth, int groupHeight);
    void SetNormalRoute_LR(int passes, int groupPasses, int groupWidth, int groupHeight);
    void SetNormalRoute_TB(int passes, int groupPasses, int groupWidth, int groupHeight);
    void SetNormalRoute_BT(int passes, int groupPasses, int groupWidth, int groupHeight);
    // Moves the first passes x channels route entries over the void points;
    // the route must hold that many entries.
    void CalMultiRouteWithVoid(int passes, SPixelOffset* route);
    int DealNormalRouteType();
    int Normal_Module2Multi();
    int Multi_ModuleDataConversion();
    int DoSmallCardDataConversion();
    int DoShapeModuleDataConversion();
    // A multi-module cabinet's size from its data groups, then the module
    // size and scan of its largest modules (with the pixel sequence and the
    // gamma defaults when the size is known).
    void ResetMulti_CabinetInfo(int clearCustom);
    void SetMultiCabinetSize(int clearCustom);
    void ResetShape_CabinetInfo(int clearCustom);
    void SetShapeCabinetSize(int clearCustom);
    void SetCabinetRotationAngleEx(unsigned char rotation);
    // Copies one byte per card of the cabinet grid (at most 28).
    void SetRcvsInCabinetPos(unsigned char* positions);

    // --- chip point lists and module blocks -----------------------------------
    int GetChipPointInfos(std::vector<SChipPointsInfo>& chips);
    int GetLogicalMoudleBlockInfo(std::vector<SMoudleBlockInfo>& blocks, int width, int height);
    int GetPysicalMoudleBlockInfo(std::vector<SMoudleBlockInfo>& blocks, int width, int height);
    void InitFlashMoudleIndex(std::vector<SMoudleBlockInfo>& blocks, SRect area, int inputs, int lineDir, bool physical);
    int GetCardChipPointInfos(int width, int height, SRcvChipPointsInfo& info);

    // --- register defaults ----------------------------------------------------
    // Puts the register images back to the defaults of the chip in force: the
    // common prologue (frame-rate index, chip control defaults, custom DCLK
    // word, C2..C15 and the EX record cleared), then the chip's default set.
    // A chip without a set only gets serialType 0.
    void ResetChipCustom();

    // --- scan mode and register scan -----------------------------------------
    void SetScanMode(unsigned char scan);
    void SetChipRegScan(unsigned char scan);
    unsigned short GetOneScanLen() const;
    unsigned short GetOneScanLenExtra() const;
    unsigned short GetCardScanLen();
    unsigned short GetCardScanLenExtra();
    unsigned short GetSmartMaxPsc() const;
    int GetMaxScan(int, int b) const { return b; }
    bool IsRcvWidthValid1(int width);
    // The largest width and height (at most 2048) the card can drive with
    // the settings in force, and whether a width or height can be set.
    int GetMaxWidthByCal();
    int GetMaxHeightByCal();
    bool IsRcvWidthValid(int width);
    bool IsRcvHeightValid(int height);

    // --- grey levels ---------------------------------------------------------
    // Effective level: an unsupported stored level becomes the chip's
    // default, chips whose registers fix the depth read it back (and store
    // it); one less with the normal scan method on.
    unsigned char GetGrayLevel();
    void SetRegisterGray();
    // Level mask of the chip: bit L-1 for level L.
    unsigned long GetSupporttedGray() const;
    bool IsGrayLevelSupportted(int level) const;
    bool IsGrayLevelInSupportMask(int level) const;
    unsigned char GetDefaultGray() const;
    int GetShowGrayLevel(int level) const;
    // Grey steps shown to the operator.
    int GetShowGrayValue();
    // 1 << (level - 1); 0 (after a report) outside 1..20.
    static unsigned long GrayLevelToBitMask(int level);
    // Level of a single-bit mask; any other mask is reported and gives 16.
    static int BitMaskToGrayLevel(unsigned long mask);
    void SetGrayCompensation(int index, int value);
    int GetGrayCompensation(int index) const;
    // The largest OE width up to target (at most 1536) that keeps the
    // refresh at 100 Hz or more; minOEWidth is left as it was.
    int CalSuitableLightInc(int target);
    int CalMaxLightInc();
    // Lower the grey level step by step until the OE width reaches the
    // module extent in the line direction (or half of it); both store the
    // new OE width (the half extent for ChangeBrightToHalf) and return the
    // width found.
    int ChangeBrightToMax();
    int ChangeBrightToHalf();

    // --- high-refresh mode -----------------------------------------------------
    // Segment index k in force (refresh segments per frame minus one).
    int GetRefreshSegmentIndex() const;
    int GetMinOE();
    void HR_SetScanStyle(int style);
    int HR_GetFrameRefreshCount() const;
    // hrStyleFlags after bit 5 is set from the scan method.
    int HR_GetHighRefreshStyle();
    int HR_GetMaxBaseRefresh();
    int HR_GetMaxBaseRefreshForMulti(int oe);
    bool HR_SetOEToMax(bool lowerRefresh);
    void UpdateForHighRefresh();

    // --- close time and frame time ---------------------------------------------
    int GetAddCloseTime();
    // Ticks to shift one scan line of one segment: GetTranTimeWide() held
    // at the int range (the card's longest lines at the slowest clock take
    // more ticks than an int holds; the timing formulas use the wide value).
    int GetTranTime();
    long long GetTranTimeWide();
    // Duration of one frame in ns (the largest int when it does not fit).
    int GetOneFrameTime(int oe, bool noBlank);
    // Spare ticks per grey-bit period at a refresh rate, minus 36; 0 without
    // a rate, scan count or grey depth.
    int CalDelta(int refresh);
    unsigned short GetMaxCardScanLenEx();

    // --- refresh rate -----------------------------------------------------------
    // Refresh rate in Hz; writes the brightness efficiency (0..1) through
    // effic when it is not null. 0 (efficiency 0) when the timing routine
    // fails or a vendor family's library object is missing.
    unsigned int CalRefreshFreq(float* effic);
    unsigned int GetShowRefreshFreq();
    // The efficiency CalRefreshFreq writes, 1.0 for chips that write none.
    float GetShowBrightEffic();
    // Longest line a PWM chip chain can shift at a frame rate (16 pixels a
    // chip); -1 for other chips and when no chain length can be given.
    int GetPWMMaxLen(float frameRate);
    // Register groups the chips send per data group (5 for the ICN2055,
    // ICN2065 and ICND2153, else 1).
    int GetChipSendRegNum() const;
    // Most frames a second the module data path carries at the DCLK setting,
    // and the DCLK setting that carries `frames` a second; 0 when the setting,
    // the data group or the frame count is 0.
    unsigned int GetModuleMaxFrame();
    unsigned int GetModuleMinDCLK(int frames);

    // --- currents ------------------------------------------------------------
    // A factor 0..1 as a 12-bit code left-aligned in 16 bits (1.0 -> 0xFFF0).
    static unsigned short GetTemperatureSendData(float t);
    // Percentage of a given code (-100.0 for chips without a scale), also
    // stored in *percent.
    float GetPercentByCurrent(float* percent, unsigned short code);
    void GetCurrentBorder(unsigned short& lowest, unsigned short& highest);
    int GetCurrentPosInReg(unsigned char& reg, unsigned char& firstBit, unsigned char& lastBit);
    unsigned char GetCurrentAddressNew(unsigned char* out);
    int GetCurrentFrameNum();
    // Lowers the codes held in custom (not the set's own registers).
    void DropCurrent(SChipCustom& custom);
    int GetCurrentSegmentBuf(unsigned char* buffer, unsigned long length);
    // Scales the codes of the colours in the mask (bit 0 red, 1 green, 2
    // blue) by factor within the chip's range; 0, or the first negative
    // result of a colour's setter.
    int SetCurrentByOutputPercent(float factor, unsigned char colours);
    // Clamps the three current bytes of a loaded base block into the range
    // of its chip (ICN2055/ICN2065, DP3263, DP5525) and returns the range's
    // top; other chips' blocks are left alone (result 0).
    int MakeCurrentOfDeadPixcelValid(SRcvParamBasic& block);

    // --- chip timing -------------------------------------------------------------
    // Chips one data line can chain at a frame rate; -1 when not applicable.
    int GetPWMMaxChipCount(float frameRate);
    int GetGclkCountPerScan();
    int GetRefreshFreqICN2053_8X();
    void GetChipScrambleAndGclk(int& scramble, int& gclk);
    float GetChipBriPercent();
    // Stores the insert-black value (insertBlackValue).
    void CalChipInsertBlackVal();

    // --- DCLK and GCLK clocks ------------------------------------------------
    bool SetSerialClockFrequency(unsigned short value);
    double GetShowDclk() const;
    bool IsUseSelfFreqTable() const;
    void GetFreqTable(int* values, int& count) const;
    // GCLK for display, "%.1f MHz" with a decimal point; reading it also
    // writes the range codes of the MBI5754/MBI5759 in DLL mode.
    std::string GetGclkClockFrequencyByChip();
    float CalPwmGclk();
    unsigned char Get8nsOeEnableInfo() const { return decodingFlags; }

    // --- driver-IC table (process-wide) ------------------------------------
    static int GetChipTypeCount();
    // Record at a table index; null outside 0..274.
    static SChipTypeItem* GetChipType(int index);
    static int FindClipType(int id);
    // Index of the first record named exactly `name` (UTF-8), or -1 (also
    // for a null name).
    static int FindChipName(const char* name);
    // Replaces a record's name for the whole process; indexes outside
    // 0..274 and a null name are ignored.
    static void InitChipName(int index, const char* name);
    static std::string GetChiNameByType(int id);
    int GetShowChipTypeName(char* buffer, int length) const;
    // Comma-separated names of a list of chip ids as a card reports them
    // (one byte an id, or 0xFE and a big-endian 16-bit id). The bounded form
    // stops at the end of `listBytes`.
    static std::string GetSupportChipNames(const unsigned char* list, int count);
    static std::string GetSupportChipNames(const unsigned char* list, int count, size_t listBytes);

    // --- chip classification -----------------------------------------------
    bool IsNormalChip() const;
    bool IsChipHasOE() const;
    bool IsNormalChipInclueSerail() const;
    bool IsNormalChipSerail() const;
    bool IsSerialChipEx() const;
    bool IsPWMChip() const;
    bool IsUseSelfGCK() const;
    bool IsSoftSyncPWMChip() const;
    bool IsSpecialNotPWMType() const;
    bool IsHasGCLKRatioSetting() const;
    bool IsLampChip() const;
    bool IsFixationSerialFrequency() const;
    bool IsLampDclkSeries() const;
    bool IsMultiRegisterChip() const;
    bool IsMultiRegisterDecodingChip() const;
    bool IsHighRefreshValid() const;
    bool Is8nsOeEnable() const;
    bool IsSupportColorChange() const;
    bool IsSupportNewColorExchange() const;
    bool IsNeedExChangeReg2() const;
    bool IsNeedExChangeReg3() const;
    bool IsNeed16BitGrayWhenSend() const;
    bool IsChipSupportInsertBlack() const;
    bool IsShowChipParamButton() const;
    bool IsNeedDestroyWndWhenUpdate() const;
    bool IsShixinReducedChip() const;
    bool IsShixinHasDecoding() const;
    bool IsSC6660SeriesChip() const;
    bool IsSC6618SeriesChip() const;
    bool IsSC6618MultiChip() const;
    bool IsLS9929Series() const;
    bool IsLS9929Type() const;
    bool IsLS9935Type() const;
    bool IsLS9960Type() const;
    bool IsLS9961Type() const;
    bool IsLS9917Series() const;
    bool IsICN2053Series() const;
    bool IsICN2055Series() const;
    bool IsICN2076Series() const;
    bool IsICN2200Series() const;
    bool IsICND2112Type() const;
    bool IsICND2163Type() const;
    bool IsICND2152Series() const;
    bool IsICND2168Series() const;
    bool IsICND2260Series() const;
    bool IsICND2263Series() const;
    bool IsICND3065Series() const;
    bool IsCNS7153Type() const;
    bool IsHX8864Series() const;
    bool IsDP3263Series() const;
    bool IsDP5525Series() const;
    bool IsDP5125SeriesCLKMode() const;
    bool IsFM6128Series() const;
    bool IsFM6356Series() const;
    bool IsFM6363Series() const;
    bool IsFM6565Series() const;
    bool IsSM16159Series() const;
    bool IsSM16188PSeries() const;
    bool IsSM16259Series() const;
    bool IsSM16388Series() const;
    bool IsSM16389Series() const;
    bool IsSM16803Series() const;
    bool IsSM16813PSeries() const;
    bool IsSUM2028Series() const;
    bool IsSUM2033Series() const;
    bool IsSUM2131Series() const;
    bool IsMY9748Series() const;
    bool IsMY9758Series() const;
    bool IsMBI5125Series() const;
    bool IsMBI5253Series() const;
    bool IsMBI5254Series() const;
    bool IsMBI5264Series() const;
    bool IsMBI5265Series() const;
    bool IsMBI5353BSeries() const;
    bool IsMBI5850Series() const;
    bool IsMBI5754SeriesDLLMode() const;
    bool IsMBI5759SeriesDLLMode() const;
    bool IsSCL8060Chip() const;
    bool IsSCL8080Series() const;
    bool IsSupportSCL6BitFCCL() const;
    bool Is1812_1804Type() const;
    bool IsTM2908Series() const;
    bool IsUCSChipSerail() const;
    bool IsHBS1910Series() const;
    bool IsDM413Series() const;
    bool IsTLC5971Series() const;
    bool IsTLC6983Series() const;
    bool IsCFD555ASeries() const;
    bool IsD8027Series() const;
    bool IsGW6808Series() const;
    bool IsXM11202GSeries() const;
    bool IsSupportChipLowBright() const;
    bool IsAXS6018Series() const;
    bool IsSupportShutterSync() const;
    bool IsGclkAndDclkLinkage() const;
    bool IsSupportNormalScanMethod() const;
    bool IsMBI5124Scan() const;
    bool IsDoubleBufScan() const;
    bool IsNeedDropGrayWhenCalGammaTable() const;
    bool IsSupport10bitVideo() const;
    bool IsSupport1FrameDelay() const;
    bool IsSupportLargeLoad();
    bool GetIsUsePS() const;
    bool IsSuppotNotFullColor(int chipType) const;
    bool IsNeedMovePopupDlg(int page) const;
    int GetISSpecialParamSetType() const;
    int GetChipBaseType(int id) const;
    int GetChipTypeExPosition(int chipTypeEx, int& index) const;
    int GetChipSerialType() const;
    int GetChipChannals() const;
    int GetChipMaxScanMode() const;
    int GetGrayLevelCalType() const;
    // Time of one refresh without line blanking, in 8 ns ticks, and its
    // dark part; see CRefreshTimeCalculator.
    int GetOneRefreshTimeNormalScanNoBlank(double& refreshTime, double& part) const;
    int GetChipDataSendType() const;
    int GetDoubleBufRegCount() const;

    // --- scan tables ----------------------------------------------------------
    // Reads a scan-table text file into table: 0, E_FAIL for a null path or
    // table, 0xE0830012 when the file cannot be opened (the table is then
    // cleared as for an empty file).
    int LoadFromFile(const char* path, SScanTable* table);
    // The scan table of the current settings; CalScanTalbe forwards to it.
    void CalScanTalbeDefault(SScanTable& table);
    void CalScanTalbe(SScanTable& table) { CalScanTalbeDefault(table); }
    // Double-buffer and MBI5124-type records; the caller sets the header
    // bytes (0x80 at 0, the mode at 9, 3 at 12) first.
    void CalScanTalbeDefault(SScanTableEx& table);
    void CalScanTalbe(SScanTableEx& table) { CalScanTalbeDefault(table); }
    void CalScanTalbeDefault(SScanTableEx_5124& table);
    void CalScanTalbe(SScanTableEx_5124& table) { CalScanTalbeDefault(table); }
    // Group and switch-bit pass of the SC6618-multi chips.
    void CalScanTalbeSwitchInfo(SScanTable* table);
    const unsigned char* GetCustomScanTable() const
    {
        return reinterpret_cast<const unsigned char*>(&customScanTable);
    }
    // Multi-refresh tables: the top `count` grey bits split into refresh
    // groups of their own; the even styles rearrange the table so long and
    // short periods alternate.
    void CalMultiRefreshScanTalbe(SScanTable& table, int count);
    void CalScanTalbeStyle1(SScanTable& table);
    void CalScanTalbeStyle2(SScanTable& table);
    void CalScanTalbeStyle3(SScanTable& table);
    void CalScanTalbeStyle4(SScanTable& table);
    void CalScanTalbeStyle5(SScanTable& table);
    void CalScanTalbeStyle6(SScanTable& table);
    // Interleaves src's steps, regroups them; src ends with the interleaved
    // table and dst with its mirror image.
    void RearraneScanTalbe(SScanTable& src, SScanTable& dst);
    // The table for a refresh multiple of 2..16 (left cleared when the OE in
    // force is longer than the multiple allows).
    void CalScanTalbeMulti(SScanTable& table, int multi);
    // Every grey bit the same duration (line shift time times factor).
    void CalScanTalbeForCalibration(SScanTable& table, float factor);

    // --- GCLK counts of the chip control record ---------------------------------
    // Writes the GCLK counts per scan line of the chip into control (and
    // the few mode bytes some chips need); chips without a rule leave it.
    void SetGclkNumsOfChipControlByChipCustom(SChipControl& control, SChipCustom custom, SChipGrobalConfig global,
                                              SChipCustomPlus plus, int chipType);

    // --- gamma calculation method -------------------------------------------
    // Chips whose gamma table comes from the chip family's own calculation.
    bool GetIsHasChipGammaTable() const;
    // Settles gammaCalcMethod: 0 becomes 1 (chip calculation) for chips with
    // a chip gamma table and 2 (common curve) for the others; 1 becomes 2 on
    // a chip without one; 2 stays.
    void ResetGammaCalcMethod();
    // Whether the chip calculation offers the gamma-exponent adjustment.
    bool GetisSupportGammaTableExponentAdjust() const;

    // --- gamma tables (the gamma table calculator) ---------------------------
    // The 8-, 10- and 12-bit tables by the chip's own calculation or the
    // common curve.
    void CalGamaTable();
    void Cal10BitGamaTable();
    void Cal12BitGamaTable();
    // The tables' maximum gamma value, truncated.
    int GetGammaMaxValue();
    // The shown maximum gamma for shake off, 2 and 6 bits (the user's values
    // stay while the common curve is chosen).
    void ResetShowDefaultMaxGamma();
    // HDR (PQ) and HLG tables of each depth.
    void CalHDR8bitGamaTable();
    void CalHDR10bitGamaTable();
    void CalHDR12bitGamaTable();
    void CalHLG8bitGamaTable();
    void CalHLG10bitGamaTable();
    void CalHLG12bitGamaTable();
    // The default shift grey scale of a depth's HDR table, stored in its
    // record and returned.
    int SetDefaultShiftGrayScale8bit();
    int SetDefaultShiftGrayScale10bit();
    int SetDefaultShiftGrayScale12bit();

    // --- gamma table format (3-byte entries, most significant first) ------
    // Reads 2^depthBits entries (3 x as many with allColours), shifted down
    // to `bits` bits unless bits is 24.
    void GammaConversion(unsigned char* data, int* values, int bits, int depthBits, bool allColours);
    // Writes 3 x 2^depthBits entries shifted up from `bits` bits.
    void GammaConversionEx(int* values, unsigned char* data, int bits, int depthBits);
    void GetOneGammaData(unsigned char* data, unsigned long value, int index);
    void ExchangeGammaData(unsigned char* data, int a, int b);
    // Position of a colour's entry (1 red, 2 green, 3 blue) in a table.
    int GetIndexFromSeperateGrid(int depthBits, int index, int colour, int gridKind);
    // Position of a colour's entry in an 8-bit table (2 green, 3 blue,
    // anything else the index itself).
    int GetRGBGammaTableIndex(unsigned short index, int colour);

    // --- gamma tables: read-outs, maxima and settings -------------------------
    // Sizes of the per-depth tables in entries per colour.
    static constexpr int kGammaEntries8 = 256;
    static constexpr int kGammaEntries10 = 1024;
    static constexpr int kGammaEntries12 = 4096;
    // Positions in useEditedHdrHlg: the edited flag of a table, its
    // separate-colour flag one byte further.
    static constexpr int kEditedHdr12 = 0;
    static constexpr int kEditedHdr10 = 2;
    static constexpr int kEditedHdr8 = 4;
    static constexpr int kEditedHlg12 = 6;
    static constexpr int kEditedHlg10 = 8;
    static constexpr int kEditedHlg8 = 10;

    // Recalculates every table the video source uses (ordinary, HDR and HLG
    // at 8 bits, 10 bits for 10- and 12-bit sources, 12 bits for 12-bit
    // ones); each edited table follows its calculated one unless its own
    // flag is set.
    void ReCalAllGamaTable();
    // The pixel sequence of the module and scan in force, then the gamma
    // defaults and the 8-bit table.
    void ResetSeqAndGama();
    // Calculate one table and hand out its (calculated) buffer.
    unsigned char* GetCal10bitGamaTable();
    unsigned char* GetCal12bitGamaTable();
    unsigned char* GetCalHDR8bitGamaTable();
    unsigned char* GetCalHDR10bitGamaTable();
    unsigned char* GetCalHDR12bitGamaTable();
    unsigned char* GetCalHLG8bitGamaTable();
    unsigned char* GetCalHLG10bitGamaTable();
    unsigned char* GetCalHLG12bitGamaTable();
    // Copy the table of the depth in use into out (its size): the edited
    // table while its flag is set, else the table calculated first. 0, or
    // 0xE0830000 for a null buffer (nothing calculated then).
    int Get10bitGammaTable(unsigned char* out);
    int Get12bitGammaTable(unsigned char* out);
    int GetHDR8bitGammaTable(unsigned char* out);
    int GetHDR10bitGammaTable(unsigned char* out);
    int GetHDR12bitGammaTable(unsigned char* out);
    int GetHLG8bitGammaTable(unsigned char* out);
    int GetHLG10bitGammaTable(unsigned char* out);
    int GetHLG12bitGammaTable(unsigned char* out);
    // The calculated 8-bit table (no calculation).
    unsigned char* GetGamaTable() { return gammaTable8.data(); }
    // Copies the 8-bit table in use (2304 bytes) into out, as a card gets
    // it: ICN2053 entries shifted down to the chip's depth, the SC6660's
    // calculated table weighted. The stored tables never change. 0, or
    // 0xE0830000 for a null buffer.
    int Get8bitGammaTalbe(unsigned char* out);
    // The 768 entries of the 8-bit table in use as numbers, shifted down by 8
    // unless the shown edit depth is 24 bits. Nothing for a null pointer.
    void GetGammaTable(uint32_t* values);
    // Red entries 0..count-1 (count limited to 256) of the 8-bit table in
    // use, as fractions of entry 255 (0 when that is 0).
    void GetNormalizedGammaTable(float* values, int count);
    // Upper 16 bits of each colour's last entry of the 8-bit table in use.
    void GetGammaMaxValue(int& red, int& green, int& blue);
    // Entry 255 of the 8-bit table in use at the shown edit depth.
    int GetMaxGammaTableValue();
    // The last red entry of the HLG table of 12, 10 or (any other value) 8
    // bits at the extended edit depth.
    int GetGammaMaxValue_HLG(int bits);
    // Bits of an edited table entry: the shown grey level of the edit
    // level; the extended form adds the screen-shake level when it is on.
    unsigned char GetEditGammaBits();
    unsigned char GetEditGammaBitsExtend();
    int GetGammaWeight() const { return int(gammaWeight); }
    // Clears the edited and separate-colour flags of every table.
    void ResetGammaTableModifiedFlag();
    void ResetShowDefaultStartGamma();

    // Tone mapping per video-source code 0, 2 and 4 (kind 1 or 2 on, 0 off).
    void SetEnableToneMapping(unsigned char code, unsigned char kind);
    // For codes 0, 2 and 4 stores the code's kind into kind; for any other
    // code kind is left. True when kind is 1 or 2.
    bool GetIsEnableToneMapping(unsigned char code, unsigned char& kind) const;

    // Gamma control points of channels 0..3: a count and 16 x and y values.
    // False, nothing written, for another channel (reported), a null array
    // or a count above 16.
    static constexpr int kGammaCtrlPtCount = 16;
    bool GetGammaCtrlPt(int channel, unsigned char* count, float* x, float* y) const;
    bool SetGammaCtrlPt(int channel, unsigned char count, const float* x, const float* y);
    bool GetGammaCtrlPt10Bit(int channel, unsigned char* count, float* x, float* y) const;
    bool SetGammaCtrlPt10Bit(int channel, unsigned char count, const float* x, const float* y);
    // Sets the four counts to 0 (the positions stay).
    void ClearGammaCtrlPt();
    void ClearGammaCtrlPt10Bit();

    // Bits of switchStatus.
    void SetGammaMappingSwitchStatus(bool on);
    void SetFCCLFineTuningSwitchStatus(bool on);
    void SetCalibrationThresholdSwitchStatus(bool on);
    void SetSeamCoeffThresholdSwitchStatus(bool on);
    bool GetGammaMappingSwitchStatus() const { return (switchStatus & 0x01) != 0; }
    bool GetFCCLFineTuningSwitchStatus() const { return (switchStatus & 0x02) != 0; }
    bool GetCalibrationThresholdSwitchStatus() const { return (switchStatus & 0x04) != 0; }
    bool GetSeamCoeffThresholdSwitchStatus() const { return (switchStatus & 0x08) != 0; }

    // --- gamma calibration data ------------------------------------------------
    // Bits 0-1 of gammaCaliFlags: 2 on, 0 off (bits 2-7 kept).
    bool IsEnableGammaCalibration() const { return (gammaCaliFlags & 0x03) == 2; }
    void SetGammaCalibrationEnable(bool on);
    // Fills the four calibration tables from measured data as differences
    // from the identity: 3 x 1024 grey codes, 3 x 1024 curve values (at
    // least 3072 each) and 3 x 3072 output levels (at least 9216). Nothing
    // is written for shorter inputs or a null array.
    void GrayDataConversion(int* gray, int grayCount, float* curve, int curveCount, int* values, int valuesCount);
    // Black level of the control screen: entry 0 of every colour of each
    // table in use is cleared, then that of the colour (0 red, 1 green, 2
    // blue, 3 all) gets value at the edit depth.
    void ModifyGammaCaliControlScreenGama(int value, int colour);
    // Entry index of a colour (1 red, 2 green, 3 blue) whose value in the
    // 8-bit table in use equals value; 0 when none does.
    int GetRGBGammaTableIndexByThreshold(unsigned short value, int colour);
    float GetDoubleCaliThresholdByGammaValue(unsigned short value, int colour);

    // --- decoding chips ----------------------------------------------------
    void SetIsSM5266Enabled(bool enable);
    void SetIsICN2013Enabled(bool enable, int type, int kind);
    void SetIsICN2018Enabled(bool enable, bool b, int c);
    void SetIsSL9739Enabled(bool enable, bool b, int c);
    void SetIsSM5366Enabled(bool enable, bool b, unsigned char c, unsigned char d);
    void SetIsSL9737Enabled(bool enable, unsigned char* unused);
    void SetIsFM7261Enabled(bool enable, unsigned char* unused);
    void SetIsHX6158HEnabled(bool enable, bool b, unsigned char type);
    void SetIsMBI5981Enabled(bool enable, unsigned char type);
    void SetIsDP32019Enabled(bool enable, unsigned char b, unsigned char c);
    void SetIsDP32020Enabled(bool enable, unsigned char b, unsigned char c);
    void SetIsSM5368Enabled(bool enable, unsigned char b);
    void SetIsD7266Enabled(bool enable, unsigned char value);
    void SetIsTC7239Enabled(bool enable);
    void SetIsSL9736Enabled(bool enable, unsigned char* unused);
    void SetIsSL9735Enabled(bool enable);
    void SetIsGM5018Enabled(bool enable);
    void SetIsTC6960Enabled(bool enable, unsigned char type, unsigned char b, unsigned char c);
    void SetIsMBI5988Enabled(bool enable, unsigned char option);
    void SetIsSM5188Enabled(bool enable, unsigned char b);
    void SetIsCFD2138SPCEnabled(bool enable, bool b, unsigned char type);
    void SetIsTA6018Enabled(bool enable, unsigned char type);
    void SetIsSL9737_1Enabled(bool enable, unsigned char* unused);
    void SetIsTC6990Enabled(bool enable, bool b, int c, int type);
    void SetIsRT5990Enabled(bool enable);
    void SetIsICND2019Enabled(bool enable, bool b, int c);
    void SetIsVOD5958Enabled(bool enable, bool b, int c);
    void SetIsTC7559Enabled(bool enable, unsigned char type, unsigned char b, unsigned char c);
    void SetIsSL9739EnabledEx(bool enable, unsigned char option);
    void SetSL9739ExOption(int option);
    void SetDecodingOptionLow3(int value);
    bool IsHasSM5266() const;
    bool IsHasICN2013() const;
    bool IsHasICN2018() const;
    bool IsHasSM5366() const;
    bool IsHasSL9737() const;
    bool IsHasFM7261() const;
    bool IsHasHX6158H() const;
    bool IsHasMBI5981() const;
    bool IsHasDP32019() const;
    bool IsHasDP32020() const;
    bool IsHasSM5368() const;
    bool IsHasD7266() const;
    bool IsHasTC7239() const;
    bool IsHasSL9736() const;
    bool IsHasSL9735() const;
    bool IsHasGM5018() const;
    bool IsHasTC6960() const;
    bool IsHasMBI5988() const;
    bool IsHasSM5188() const;
    bool IsHasCFD2138SPC() const;
    bool IsHasTA6018() const;
    bool IsHasSL9737_1() const;
    bool IsHasTC6990() const;
    bool IsHasRT5990() const;
    bool IsHasICND2019() const;
    bool IsHasVOD5958() const;
    bool IsHasTC7559() const;
    void SetLS9736ICNum(unsigned char count);
    int GetLS9736ICNum() const;
    void ResetDecoding();
    void ResetDecodingShixin();
    bool IsNotHasOtherDecodingChip() const;
    bool IsLS973xSerialDecodingChip() const;
    int GetShowDecodingTypeName(char* buffer, int length) const;
    std::string GetDecodingTypeName() const;
    unsigned char GetNewDecodeChipType(unsigned char flags, unsigned char storedType) const;
    const unsigned char* GetDecodeParam() const { return m_pDecodeParam.data(); }
    const unsigned char* GetDecodingChipParam() const { return decodingChipParam; }

    // --- current block ------------------------------------------------------
    // Writes the 24-byte current block of the card's EEPROM image to out.
    void GetRcvCurrentInfoForEeprom(unsigned char* out);
    // The brightness adjustment coefficient of the gamma maxima (2 bytes,
    // high byte first; 00 00 when every maximum is 0).
    void GetBrightAdjCoefForEeprom(unsigned char* out);
    // The 22-byte thermal calibration block (bytes 12-15 are not written);
    // nothing when size is below 22.
    void GetRcvThermalCaliInfoForEeprom(unsigned char* out, int size);
    // The current exchange buffer: one byte per data group, the module code
    // of the module its cell of the cabinet grid covers. Writes only bytes
    // below len; 0, or 0xE0830000 for a null buffer.
    int GetCurrentExchangeBuf(unsigned char* buf, unsigned long len);

    // --- flash and EEPROM images of the card ---------------------------------
    // Each fills the caller's record (cleared by the caller) through a pack
    // builder made for this set and returns its code: 0, 0xE0830000 for a
    // null record, or the builder's failure.
    int GetRcvParamBufForSPIFlash(SRcvParamBufForSPIFlash* image);
    int GetRcvParamBackupExOneBufForSPIFlash(SRcvParamBackupExBufForSPIFlash* image);
    int GetRcvParamBackupExTwoBufForSPIFlash(SRcvParamBackupExBufForSPIFlash* image);
    int GetRcvParamBufForEeprom(SRcvParamBufForEeprom* image);
    // The flag is handed on; the builders do not use it.
    int GetRcvGammaTableBufForSPIFlash(SRcvGammaTableBufForSPIFlash* image, bool flag);
    int GetRcvHDRGammaTableBufForSPIFlash(SRcvGammaTableBufForSPIFlash* image, bool flag);
    int GetRcvHLG12BitGammaTableBufForSPIFlash(SRcvGammaTableBufForSPIFlash* image, bool flag);
    int GetRcvHLGInterpolationBufForSPIFlash(SRcvHLGInterpolationBufForSPIFlash* image, bool flag);
    int GetRcvGammaCaliBufForSPIFlash(SRcvGammaCaliBufForSPIFlash* image);
    int GetRcvGammaCaliNewDeltaBufForSPIFlash(SRcvGammaCaliNewDeltaBufForSPIFlash* image);
    int GetRcvXM11202GParamBufForSPIFlash(SRcvXM11202GParamBufForSPIFlash* image);
    int GetRcvICND2260ParamBufForSPIFlash(SRcvICND2260ParamBufForSPIFlash* image);
    int GetRcvICND3065ParamBufForSPIFlash(SRcvICND3065ParamBufForSPIFlash* image);
    int GetRcvSC6660ParamBufForSPIFlash(SRcvSC6660ParamBufForSPIFlash* image);
    int GetRcvSC6618ParamBufForSPIFlash(SRcvSC6618ParamBufForSPIFlash* image);
    int GetRcvSC6618MultiParamBufForSPIFlash(SRcvSC6618MultiParamBufForSPIFlash* image);
    // value: the entries one segment of the sheet may hold.
    int GetRcvDataRemappingSheetBufForSPIFlash(SRcvDataRemappingSheetBufForSPIFlash* image, int value);
    int GetRcvAntiPixelSequenceBufForSPIFlash(SRcvAntiPixelSequenceBufForSPIFlash* image);
    int GetRcvMulti_ModuleRouteBufForSPIFlash(SRcvMultiModuleParamBufForSPIFlash* image);
    int GetRcvRouteTableExBufForSPIFlash(SRcvRouteTableExBufForSPIFlash* image);
    int GetRcvShutterSyncBufForSPIFlash(SRcvShutterSyncBufForSPIFlash* image);

    // --- vendor chip-library objects (each creator answers 1) --------------
    // The SC6660 object from the configuration file of the mode (or of
    // sc6660Mode).
    int CreateBasicSC6660Lib(int mode);
    // The SC6618 object from "pm.dat"; an existing object is only refreshed
    // unless recreate is set.
    int CreateBasicSC6618Lib(int mode, bool recreate);
    // The SC6618-multi object from the configuration file of the chip and
    // its selection flags; an existing object is only refreshed unless
    // recreate is set.
    int CreateBasicSC6618MultiLib(int chipType, bool recreate);
    // Objects from configuration images held in memory. An existing SC6660
    // object is kept; the SC6618 object is replaced.
    int CreateConfigSC6660Lib(unsigned char* data, int length, int mode);
    int CreateConfigSC6618Lib(unsigned char* data, int mode, int length);
    // The SC6618-multi object from an image of the chip type, followed by
    // the gamma table, the parameter block and the scan table it drives.
    int CreateConfigSC6618MultiLib(unsigned char* data, int chipType, int length);
    int CreateAXS6018Lib();

    // --- chip gamma tables (each runs the gamma table calculator's
    // operation of the same name) ---------------------------------------------
    void CalGammaTableForSC6660();
    void CalGammaTableForSC6618();
    void CalGammaTableForSC6618Multi();
    // The SC curves for a given gamma into a caller's buffer of at least 1152
    // bytes.
    void CalGammaTableForSC6660(float gamma, unsigned char* table);
    void CalGammaTableForSC6618(float gamma, unsigned char* table);
    void CalGammaTableForSC6618Multi(float gamma, unsigned char* table);
    void CalGammaTableForICN2053();
    void Cal10bitGammaTableForICN2053();
    void CalGammaTableForICN2055();
    void Cal10bitGammaTableForICN2055();
    void CalGammaTableForICN2112();
    void Cal10bitGammaTableForICN2112();
    void CalGammaTableForCNSChip();
    // The AXS6018 8-bit table (nothing without the library object).
    void CalGammaTableForAXS6018();

private:
    friend class CChipTypeClassify;

    void InitOwnedBuffers();
    void ResetPixelSequence();
    void WriteDecodingCode(unsigned char code);
    // The scan-dependent channel and register bytes of the SL9736 and
    // SL9737_1 decoders (one writer for the reset and for SetScanMode).
    void WriteDecoderScan(int scan);
    // The SUM2028 mask from the number of whole scans in a 16.7 ms frame.
    uint32_t Sum2028Mask() const;
    // The level a chip's register images fix; false when they fix none.
    bool DeriveGrayFromRegisters(int& level);
    // DCLK cycles to shift one scan line of one segment, computed wide, and
    // held at the int range.
    long long GetLineShiftLengthWide();
    int GetLineShiftLength();
    // The refresh rules outside the chip-family table: the generic frame
    // time and high-refresh mode.
    unsigned int CalGenericRefreshFreq(float* effic);
    unsigned int CalHighRefreshFreq(float* effic);
    // The refresh a register-derived grey level depends on; false while a
    // refresh computation is already asking for the level.
    bool RefreshForGrayLevel(uint64_t& refresh);
    // The longest scan length the card supports, and the capacity rule of
    // GetMaxWidthByCal (width) and GetMaxHeightByCal.
    int GetCardScanCapacity();
    int GetMaxExtentByCal(bool width);
    // The loop of ChangeBrightToMax/ChangeBrightToHalf.
    int LowerGrayForLightInc(int target);
    // The owned cabinet models (routes, multi-module, small-card and shaped
    // module data): created by Reset, copied by assignment, freed on destruction.
    void ResetCabinetModels();
    void CopyCabinetModels(const CHWParamRcvGeneral& other);
    void ReleaseCabinetModels();
    // Route positions that are not void points, in place of the first n
    // entries (void positions become 0xFFFFFFFF).
    void SkipVoidPointsInRoute(int n, SPixelOffset* route);
    // Shared walk of the four route fills (dir 0..3).
    void FillNormalRoute(int dir, int passes, int groupPasses, int groupWidth, int groupHeight);
    void UpdateSizeFromMultiModule(int clearCustom);
    void UpdateSizeFromShapeModule(int clearCustom);
    // The card size from cabinet bounds of width x height.
    void UpdateSizeFromBounds(int width, int height, int clearCustom);
    int GetMoudleBlockInfo(std::vector<SMoudleBlockInfo>& blocks, int width, int height, bool physical);
    // Copies the edited table while it is in use, else calculates and copies
    // the calculated one.
    int CopyGammaTableInUse(unsigned char* out, uint8_t editedInUse, std::vector<uint8_t>& edited,
                            std::vector<uint8_t>& calculated, void (CHWParamRcvGeneral::*calculate)());
    // Trims the custom void-line table to a W x H area and returns the real
    // size behind it.
    void TrimVoidLinesToArea(int& width, int& height);

public:
    // Links and owned objects (never copied between sets).
    IModify* modifyOwner = nullptr;
    IRcvMaxSize* rcvMaxSize = nullptr;
    CMultiModuleData* multiModuleData = nullptr;
    CNormalRouteType* normalRoute = nullptr;
    CShapeModuleData* shapeModuleData = nullptr;
    CSmallCardData* smallCardData = nullptr;
    CSC6660Lib* sc6660Lib = nullptr;
    CSC6618Lib* sc6618Lib = nullptr;
    CSC6618MultiLib* sc6618MultiLib = nullptr;
    CAXS6018Lib* axs6018Lib = nullptr;

private:
    // Set while a grey level is derived from the refresh rate (never copied).
    bool m_grayFromRefreshBusy = false;
};

// The process-wide customer id; exported as C functions for programs that
// load the device library.
extern "C" {
TQHVNDEVICE_EXPORT void g_SetCustomID(int id);
TQHVNDEVICE_EXPORT int g_GetCustomID();
}
