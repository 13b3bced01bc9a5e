/*
 * Declares an abstract interface with no data members and no bodies beyond a defaulted destructor,
 * so the values behind these calls live in the implementing object. Chip-library code reads
 * settings through the getters, hands values back through the setters and signals changes through
 * the report calls. Small values travel as plain integers or floats, while register records travel
 * as whole structures, which is why both sides must agree on the record layouts as well as on the
 * order of the calls.
 */
#pragma once
// What a parameter set offers the chip-library code: chip identity, change
// reports, clocks and scan, grey and gamma, refresh and blanking, currents,
// register records and chip options. The parameter set implements it; every
// call runs the set's own operation of the same name. The slot order is
// fixed: chip-library code built apart from this library calls by slot.
#include "TQHVNDevice/ChipRecords.h"
#include "TQHVNDevice/ChipRegData.h"
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <string>

// Forward declarations are enough here because the interface only passes pointers to these
// classes. Code that calls into a library object needs that class's full definition, whereas the
// records returned by value come from the included headers.
class CSC6660Lib;
class CSC6618Lib;
class CSC6618MultiLib;
class CAXS6018Lib;

// The order of declaration is part of the contract. Inserting, removing or regrouping a call
// shifts the ones after it, and a separately built caller would then run the wrong function
// without any build error. The same holds for changing a parameter or return type. A new call
// belongs after the last existing one, and an override must repeat the const qualifier exactly, or
// the implementing class stays abstract.
class TQHVNDEVICE_EXPORT IChipSetting {
public:
    virtual unsigned short GetChipType() const = 0;
    virtual unsigned short GetChipTypeEx() const = 0;
    // Change reports of a chip library: SetModified(true) and SetNeedSendParam
    // through the object's own table.
    virtual void FromChipSetModified() = 0;
    // The mask is an unsigned long, which is 32 bits wide on Windows and 64 bits on most 64-bit
    // Unix systems, so portable code should keep its mask bits within the low 32.
    virtual void FromChipSetNeedSendParam(unsigned long mask, bool add) = 0;
    // 1 when the serial clock code changed (value, half, shadow written), 0
    // when it already held the value.
    virtual int FromChipSetSckFrequency(unsigned short value) = 0;
    virtual unsigned short FromChipGetSckFrequency() = 0;
    virtual unsigned short GetLuminanceLevelDec() const = 0;
    virtual void SetLuminanceLevelDec(unsigned short value) = 0;
    virtual unsigned char FromChipGetScanMode() = 0;
    virtual void SetGrayLevel(unsigned char level) = 0;
    virtual int CalRefreshFreqForAccurate(float* ratio) = 0;
    virtual void SetCurGray(int value) = 0;
    virtual int GetCurGray() = 0;
    virtual void SetGClock(unsigned char value) = 0;
    // This is an unsigned char and not a bool, so the type can carry 0 to 255. Test it against
    // zero instead of comparing it with true, since a value of 2 counts as set but is not equal to
    // true.
    virtual unsigned char IsShowWhenSendCmd() = 0;
    virtual void SetIsShowWhenSendCmd(unsigned char value) = 0;
    // Register records, copied whole.
    virtual SChipCustom GetChipCustom() const = 0;
    // The matching getter returns a copy, so editing that copy changes nothing in the set until it
    // is passed back here. To change one field, get the record, edit it and set it again. Two
    // callers that both start from the same copy overwrite each other: the later set also puts
    // back the old values of the fields the earlier one changed.
    virtual void SetChipCustom(const SChipCustom& value) = 0;
    virtual SChipCustomEX GetChipCustomEX() const = 0;
    virtual void SetChipCustomEX(const SChipCustomEX& value) = 0;
    virtual SChipCustomPlus GetChipCustomPlus() const = 0;
    virtual void SetChipCustomPlus(const SChipCustomPlus& value) = 0;
    virtual SChipGrobalConfig GetChipGrobalConfig() const = 0;
    virtual void SetChipGrobalConfig(const SChipGrobalConfig& value) = 0;
    virtual SChipCustom5th GetChipCustom5th() const = 0;
    virtual void SetChipCustom5th(const SChipCustom5th& value) = 0;
    virtual SChipControl GetChipControl() const = 0;
    virtual void SetChipControl(const SChipControl& value) = 0;
    virtual void ResetChipControl() = 0;
    // Drive current codes and fractions of the chip in force.
    virtual unsigned char GetMaxCurrent() = 0;
    virtual unsigned char GetMinCurrent() = 0;
    virtual unsigned char GetDefaultCurrent() = 0;
    virtual unsigned char GetRedCurrent() = 0;
    virtual unsigned char GetGreenCurrent() = 0;
    virtual unsigned char GetBlueCurrent() = 0;
    virtual unsigned char GetVirtualRedCurrent() = 0;
    virtual float GetRedCurrentByPercent() = 0;
    virtual float GetGreenCurrentByPercent() = 0;
    virtual float GetBlueCurrentByPercent() = 0;
    // The current code is one byte, and a wider argument is narrowed before the call is made: 256
    // arrives as 0 and 300 as 44. Check the range in the caller, because the implementation cannot
    // see the lost bits.
    virtual int SetRedCurrent(unsigned char value) = 0;
    virtual int SetGreenCurrent(unsigned char value) = 0;
    virtual int SetBlueCurrent(unsigned char value) = 0;
    // The argument is a fraction in spite of the name, matching what the ByPercent getters return,
    // so a value read from one can be passed to the other without scaling by 100.
    virtual void SetRedCurrentByPercent(float fraction) = 0;
    virtual void SetGreenCurrentByPercent(float fraction) = 0;
    virtual void SetBlueCurrentByPercent(float fraction) = 0;
    virtual void SetVirtualRedCurrent(unsigned char value) = 0;
    // Unlike the colour setters, this takes no value; it returns an unsigned char instead.
    virtual unsigned char SetDefaultCurrent() = 0;
    virtual unsigned char GetSumChipCurrent() const = 0;
    virtual void SetSumChipCurrent(unsigned char value) = 0;
    virtual unsigned char GetLockRefresh() const = 0;
    virtual void SetLockRefresh(unsigned char value) = 0;
    virtual unsigned char GetAutoDataResetTime() const = 0;
    virtual void SetAutoDataResetTime(unsigned char value) = 0;
    // The chip's gamma tables for the video source.
    virtual void FromChipCalGamaTable() = 0;
    // Vendor chip-library objects (null while absent; the set owns them) and
    // the parameter blocks they generate into the chip parameter buffer.
    virtual CSC6660Lib* GetSC6660Lib() const = 0;
    // Takes no arguments and returns nothing, so the caller learns of no failure here. Test the
    // pointer from the matching library getter first when the outcome depends on that library
    // being present.
    virtual void GenSC6660ParamToBuf() = 0;
    virtual void SetNeedSendParam(unsigned long mask, bool add) = 0;
    // Takes the flag as an argument, so it can also clear the modified state, which the
    // argument-free report call cannot do.
    virtual void SetModified(bool modified) = 0;
    virtual void ResetSwapData() = 0;
    virtual CSC6618Lib* GetSC6618Lib() const = 0;
    virtual void GenSC6618ParamToBuf() = 0;
    // Fetched separately from the other SC6618 object and of an unrelated pointer type, so a
    // non-null result from one getter says nothing about the other; test each before use.
    virtual CSC6618MultiLib* GetSC6618MultiLib() const = 0;
    virtual void GenSC6618MultiParamToBuf() = 0;
    virtual void CalScanTable() = 0;
    virtual unsigned char GetRgbSelValue() const = 0;
    virtual void SetRgbSelValue(unsigned char value) = 0;
    virtual CAXS6018Lib* GetAXS6018Lib() const = 0;
    virtual void GetAXS6018Param(structParamAxs6018* param) = 0;
    virtual int GetICN2053BrightLevel() const = 0;
    virtual void SetICN2053BrightLevel(int value) = 0;
    virtual unsigned char IsUseModifiedGamma8bit() const = 0;
    virtual void SetUseModifiedGamma8bit(unsigned char value) = 0;
    virtual void SetUseSeparateGamma8bit(unsigned char value) = 0;
    virtual unsigned char IsUseModifiedGamma10bit() const = 0;
    // Read-only through this interface: the 8-bit and 10-bit variants have setters, this one has
    // none. It sits between the 10-bit getter and setter, and that position must be kept.
    virtual unsigned char IsUseModifiedGamma12bit() const = 0;
    virtual void SetUseModifiedGamma10bit(unsigned char value) = 0;
    virtual void SetUseSeparateGamma10bit(unsigned char value) = 0;
    // The four parts of the close time.
    virtual unsigned short GetCloseTimeEnable4051() const = 0;
    // Each part is 16 bits wide. Four parts at the limit of 65535 add up to 262140, so keep a
    // total in an int or wider, not in an unsigned short.
    virtual void SetCloseTimeEnable4051(unsigned short value) = 0;
    virtual unsigned short GetCloseTimeSwitch() const = 0;
    virtual void SetCloseTimeSwitch(unsigned short value) = 0;
    virtual unsigned short GetCloseTimeDisable4051() const = 0;
    virtual void SetCloseTimeDisable4051(unsigned short value) = 0;
    virtual unsigned short GetCloseTimeEnd() const = 0;
    virtual void SetCloseTimeEnd(unsigned short value) = 0;
    // Returns a std::string by value, so the caller and the implementation must be built with
    // compatible standard libraries and be able to free each other's heap memory.
    virtual std::string GetChipTypeName() const = 0;
    virtual bool IsHasSL9739() const = 0;
    virtual unsigned int GetRcvCardScanLen() = 0;
    virtual unsigned int GetRcvtCloseTime() = 0;
    virtual void SetIsIncreaseRefresh(unsigned char value) = 0;
    virtual unsigned char GetIsIncreaseRefresh() const = 0;
    virtual bool IsHasColorExchange() const = 0;
    virtual int GetDclkNumberLeft() = 0;
    virtual int GetBlankTime() = 0;
    virtual unsigned char GetAdjustBaseDACParam() const = 0;
    virtual void SetAdjustBaseDACParam(unsigned char value) = 0;
    virtual unsigned char GetAdjustPercentDACParam() const = 0;
    virtual void SetAdjustPercentDACParam(unsigned char value) = 0;
    virtual int GetChipRegisterType() const = 0;
    virtual SForHwTest GetForHwTest() const = 0;
    // Takes its record by value where the other record setters take a const reference. Switching
    // it to a reference would look harmless in source but changes how the argument is passed,
    // which breaks callers that are not rebuilt.
    virtual void SetForHwTest(SForHwTest value) = 0;
    virtual void SetInPutFrameRateIndex(unsigned char index) = 0;
    virtual unsigned char GetInPutFrameRateIndex() const = 0;
    virtual unsigned char GetVideoSoureBit() const = 0;
    // Both results come back through the references, so the caller supplies two int variables;
    // there is no return value to test.
    virtual void GetFrameRateAndVsncTime(int& rate, int& vsync) = 0;
    virtual float GetBlackFieldPercent() const = 0;
    virtual unsigned short GetIHX8864GammaReserve() const = 0;
    virtual void SetIHX8864GammaReserve(unsigned short value) = 0;
    virtual float GetScanScaleRatio() const = 0;
    virtual void SetScanScaleRatio(float value) = 0;
    virtual int IsShowTimeEnoughToDisplay() = 0;
    // Register lists of the serial and multi-register chips, copied whole.
    virtual CXM11202GRegData GetXM11202GRegData() const = 0;
    virtual void SetXM11202GRegData(const CXM11202GRegData& value) = 0;
    virtual unsigned short GetShiftTime() const = 0;
    virtual void SetShiftTime(unsigned short value) = 0;
    virtual float HR_GetMaxMinOEFromSegmentAndRefresh() = 0;
    virtual void HR_SetMinOE(float oe) = 0;
    virtual unsigned char GetIntervalTime() const = 0;
    virtual void SetIntervalTime(unsigned char value) = 0;
    virtual unsigned char GetDeadPixelsCurrentGain() const = 0;
    virtual void SetDeadPixelsCurrentGain(unsigned char value) = 0;
    virtual unsigned char GetRemoveLowGrayMode() const = 0;
    virtual void SetRemoveLowGrayMode(unsigned char value) = 0;
    virtual unsigned short GetSerialClockFrequency() const = 0;
    virtual unsigned char GetScanMode() const = 0;
    virtual int GetCustomerID() const = 0;
    virtual unsigned char GetEnableFrequencyDivOpt() const = 0;
    virtual void SetEnableFrequencyDivOpt(unsigned char value) = 0;
    virtual unsigned char GetEnableHighFreqMode() const = 0;
    virtual void SetEnableHighFreqMode(unsigned char value) = 0;
    virtual unsigned char GetPhotoOptimizationMode() const = 0;
    virtual void SetPhotoOptimizationMode(unsigned char value) = 0;
    virtual unsigned char GetChipHwSwReset() const = 0;
    virtual void SetChipHwSwReset(unsigned char value) = 0;
    virtual CICNChipRegData GetICND2260RegData() const = 0;
    virtual void SetICND2260RegData(const CICNChipRegData& value) = 0;
    virtual CICND3065ChipData GetICND3065RegData() const = 0;
    virtual void SetICND3065RegData(const CICND3065ChipData& value) = 0;
    virtual unsigned int GetChipNumber() = 0;
    virtual unsigned char GetChipDebugByte() const = 0;
    virtual void SetChipDebugByte(unsigned char value) = 0;
    virtual unsigned char GetChipVersion() const = 0;
    virtual void SetChipVersion(unsigned char value) = 0;
    virtual unsigned short GetChipOhmValR() const = 0;
    virtual void SetChipOhmValR(unsigned short value) = 0;
    virtual unsigned short GetChipOhmValG() const = 0;
    virtual void SetChipOhmValG(unsigned short value) = 0;
    virtual unsigned short GetChipOhmValB() const = 0;
    virtual void SetChipOhmValB(unsigned short value) = 0;
    virtual unsigned char GetChipDCLKMode() const = 0;
    virtual void SetChipDCLKMode(unsigned char value) = 0;
    virtual void UpDateBaseRefresh() = 0;
    virtual unsigned char GetBlankingOpenLevel() const = 0;
    virtual void SetBlankingOpenLevel(unsigned char value) = 0;

protected:
    // Protected and non-virtual, so code holding only an IChipSetting pointer cannot delete the
    // object, and its lifetime stays with whoever owns the concrete type. It also takes no slot in
    // the table; making it virtual would add to the table that separately built code relies on.
    ~IChipSetting() = default;
};
