#pragma once
// Answers every driver-IC question of a receiving-card parameter set: the
// yes/no predicates and the code and number lookups. Built on the stack over
// one parameter set for one question; it holds nothing but the pointer.
#include "TQHVNDevice/TQHVNDeviceExport.h"

class CHWParamRcvGeneral;

class TQHVNDEVICE_EXPORT CChipTypeClassify {
public:
    explicit CChipTypeClassify(const CHWParamRcvGeneral* pParamRevGeneral);
    ~CChipTypeClassify() = default;

    // Chip type alone.
    bool Is1812_1804Type() const;
    bool IsUCSChipSerail() const;
    bool IsShixinReducedChip() const;
    bool IsSC6660SeriesChip() const;
    bool IsSC6618SeriesChip() const;
    bool IsSC6618MultiChip() const;
    bool IsSoftSyncPWMChip() const;
    bool IsSCL8060Chip() const;
    bool IsNormalChipInclueSerail() const;
    bool IsNormalChipSerail() const;
    bool IsSupportNormalScanMethod() const;
    bool IsLS9929Series() const;
    bool IsLS9929Type() const;
    bool IsLS9935Type() const;
    bool IsLS9960Type() const;
    bool IsLS9961Type() const;
    bool IsLS9917Series() const;
    bool IsICN2055Series() const;
    bool IsICN2200Series() const;
    bool IsICN2053Series() const;
    bool IsICN2076Series() const;
    bool IsICND2112Type() const;
    bool IsICND2163Type() const;
    bool IsICND2168Series() const;
    bool IsICND2152Series() const;
    bool IsICND2260Series() const;
    bool IsICND2263Series() const;
    bool IsICND3065Series() const;
    bool IsCNS7153Type() const;
    bool IsDP3263Series() const;
    bool IsDP5525Series() const;
    bool IsHX8864Series() const;
    bool IsFM6128Series() const;
    bool IsDM413Series() const;
    bool IsHBS1910Series() const;
    bool IsLampDclkSeries() const;
    bool IsMBI5125Series() const;
    bool IsMBI5253Series() const;
    bool IsMBI5254Series() const;
    bool IsMBI5264Series() const;
    bool IsMBI5265Series() const;
    bool IsMBI5353BSeries() const;
    bool IsMBI5850Series() const;
    bool IsSM16813PSeries() const;
    bool IsSM16188PSeries() const;
    bool IsSM16159Series() const;
    bool IsSM16259Series() const;
    bool IsSM16389Series() const;
    bool IsSM16803Series() const;
    bool IsTLC5971Series() const;
    bool IsTLC6983Series() const;
    bool IsSUM2028Series() const;
    bool IsSUM2033Series() const;
    bool IsSUM2131Series() const;
    bool IsMY9748Series() const;
    bool IsMY9758Series() const;
    bool IsSCL8080Series() const;
    bool IsCFD555ASeries() const;
    bool IsD8027Series() const;
    bool IsGW6808Series() const;
    bool IsXM11202GSeries() const;
    bool IsTM2908Series() const;
    bool IsAXS6018Series() const;
    bool IsNeedDestroyWndWhenUpdate() const;
    bool IsNeedDropGrayWhenCalGammaTable() const;
    bool IsNeedExChangeReg3() const;
    bool IsSpecialNotPWMType() const;

    // The larger classes.
    bool IsPWMChip() const;
    bool IsHasGCLKRatioSetting() const;
    bool IsSupportColorChange() const;
    bool IsLampChip() const;
    bool IsFixationSerialFrequency() const;
    bool IsHighRefreshValid() const;
    bool IsNeedExChangeReg2() const;
    bool IsShixinHasDecoding() const;
    bool IsSupportNewColorExchange() const;
    bool IsNormalChip() const;

    // Also read the extended chip type.
    bool IsFM6356Series() const;
    bool IsFM6565Series() const;
    bool IsFM6363Series() const;
    bool IsDP5125SeriesCLKMode() const;
    bool IsSM16388Series() const;
    bool IsNeed16BitGrayWhenSend() const;
    bool IsShowChipParamButton() const;

    // Also read other settings of the parameter set.
    bool IsMultiRegisterChip() const;
    bool IsMultiRegisterDecodingChip() const;
    bool IsSerialChipEx() const;
    bool IsMBI5124Scan() const;
    bool IsDoubleBufScan() const;
    bool IsMBI5754SeriesDLLMode() const;
    bool IsMBI5759SeriesDLLMode() const;
    bool IsChipSupportInsertBlack() const;

    // On an argument.
    bool IsSuppotNotFullColor(int chipType) const;
    bool IsNeedMovePopupDlg(int page) const;

    // Lookups.
    int GetChipBaseType(int chipType) const;
    int GetChipChannals() const;
    int GetChipMaxScanMode() const;
    int GetGrayLevelCalType() const;
    int GetChipDataSendType() const;
    int GetChipRegisterType() const;
    int GetChipSerialType() const;
    int GetISSpecialParamSetType() const;
    int GetDoubleBufRegCount() const;
    int GetChipTypeExPosition(int chipTypeEx, int& index) const;

private:
    int Type() const;
    int TypeEx() const;

    const CHWParamRcvGeneral* pParamRevGeneral;
};
