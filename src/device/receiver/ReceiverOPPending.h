#pragma once
// The card operations whose work is built by later changes. Until then each
// of these slots answers 0xE0830002 (not offered) and does nothing else.
// CReceiverOP derives from this table and overrides what it builds; when an
// operation is built, its row leaves this table and the test that lists it.
// One row serves both interfaces where IReceiverUpgrade names the same
// operation.
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/IReceiverUpgrade.h"
#include "tqcommon/ResultCodes.h"

#define TQ_RCV_PENDING(name, params)                                                                                   \
    int32_t name params override { return hvn::E_NOT_OFFERED; }

class CReceiverOPPending : public IReceiverOP, public IReceiverUpgrade {
public:
    TQ_RCV_PENDING(CaliAttachCoef, (int32_t, CColorCorrectCoef*))
    TQ_RCV_PENDING(CaliSetCoefOrigin, (int32_t, int32_t))
    TQ_RCV_PENDING(CaliSetTransferOption, (uint8_t))
    TQ_RCV_PENDING(CaliSelectDevice, (int32_t))
    TQ_RCV_PENDING(RunCaliCoefTransfer, (const int32_t*, const int32_t*, int32_t, SSendOrSaveCaliCoefParam&))
    TQ_RCV_PENDING(RunCaliCoefTransferByRcv, (const int32_t*, const int32_t*, int32_t, SSendOrSaveCaliCoefParam&))
    TQ_RCV_PENDING(RunCaliCoefTransferByList,
                   (const int32_t*, const int32_t*, const uint16_t*, int32_t, SSendOrSaveCaliCoefParam&))
    TQ_RCV_PENDING(RunCaliCoefTransferByListEx,
                   (const int32_t*, const int32_t*, const uint16_t*, int32_t, SSendOrSaveCaliCoefParam&))
    TQ_RCV_PENDING(ReadbackCaliCoef, (const int32_t*, const int32_t*, int32_t, SReadCaliCoefParamEx&))
    TQ_RCV_PENDING(ReadbackCaliCoefOfCard, (const int32_t*, const int32_t*, int32_t, SReadCaliCoefParam&))
    TQ_RCV_PENDING(ReadbackCaliCoefByList,
                   (const int32_t*, const int32_t*, const uint16_t*, int32_t, SReadCaliCoefParam&))
    TQ_RCV_PENDING(ReadbackCaliCoefByListEx,
                   (const int32_t*, const int32_t*, const uint16_t*, int32_t, SReadCaliCoefParam&))
    TQ_RCV_PENDING(CaliInit, (int32_t, int32_t, int32_t, bool, bool))
    TQ_RCV_PENDING(SendOrSaveCaliCoef, (int32_t, int32_t, int32_t, int32_t, const void*))
    TQ_RCV_PENDING(CaliGetSizeFromCoefFile, (const char*, uint8_t, int32_t*, int32_t*))
    TQ_RCV_PENDING(CaliLoadCoefFromFile, (const char*, int32_t, int32_t, uint8_t, void*))
    TQ_RCV_PENDING(CaliSaveCoefToFile,
                   (const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t, const void*))
    TQ_RCV_PENDING(SendOrSaveModuleCaliCoef, (int32_t, int32_t, SSendOrSaveCaliCoefParam&))
    TQ_RCV_PENDING(ReadbackModuleCaliCoef, (int32_t, int32_t, SReadCaliCoefParam&))
    TQ_RCV_PENDING(SendOrSaveVirtualCaliCoef, (int32_t, int32_t, int32_t, int32_t, const void*))
    TQ_RCV_PENDING(CaliGetSizeFromVirtualCoefFile, (const char*, uint8_t, int32_t*, int32_t*))
    TQ_RCV_PENDING(CaliLoadVirtualChromaCoefFromFile, (const char*, int32_t, int32_t, void*))
    TQ_RCV_PENDING(CaliLoadVirtualBrightCoefFromFile, (const char*, int32_t, int32_t, void*))
    TQ_RCV_PENDING(CaliSaveVirtualChromaCoefToFile,
                   (const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const void*))
    TQ_RCV_PENDING(CaliSaveVirtualBrightCoefToFile,
                   (const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const void*))
    TQ_RCV_PENDING(SendBasicParamPacks, (int32_t, uint8_t, int32_t, const SRcvParamPackSelect*))
    TQ_RCV_PENDING(WriteTableBlocks, (int32_t, int32_t, int32_t, const SRcvTableBlockParam*))
    TQ_RCV_PENDING(DetectPixels, (int32_t, int32_t, int32_t, SPixelDetectInfoParam*))
    TQ_RCV_PENDING(ReadModuleParamRecord, (int32_t, int32_t, int32_t, uint8_t, uint8_t, uint8_t*))
    TQ_RCV_PENDING(Delay20, ())
    TQ_RCV_PENDING(ModuleSwitchOn, (int32_t, int32_t, int32_t, uint8_t, uint8_t))
    TQ_RCV_PENDING(Delay50, ())
    TQ_RCV_PENDING(ModuleSwitchOff, (int32_t, int32_t, int32_t, uint8_t, uint8_t))
    TQ_RCV_PENDING(WriteModuleParamRecord, (int32_t, int32_t, int32_t, uint8_t, uint8_t, const uint8_t*))
    TQ_RCV_PENDING(WritePortAreaRecord, (int32_t, int32_t, int32_t, const SPortAreaRecord*))
    TQ_RCV_PENDING(SetColorGamutCoef2, (int32_t, int32_t, int32_t, const SGamutCoefRecord*))
    TQ_RCV_PENDING(ReadFlashChunk, (int32_t, int32_t, int32_t, SFlashChunkRead*))
    TQ_RCV_PENDING(ReloadRcvFpga, (int32_t, int32_t, int32_t, STransparentSendLoadRcvFpga&))
    TQ_RCV_PENDING(SetModuleBrightRatio, (int32_t, int32_t, int32_t, float))
    TQ_RCV_PENDING(SendKind47Pack, (int32_t, uint8_t, int32_t, const SKind47Record*))
    TQ_RCV_PENDING(WriteKorVishAutoOrder, (int32_t, int32_t, uint16_t, const uint16_t*))
    TQ_RCV_PENDING(MarkNumberEnable, (int32_t, int32_t, int32_t, uint8_t))
    TQ_RCV_PENDING(MarkPositionEnable, (int32_t, int32_t, int32_t, uint8_t))
    TQ_RCV_PENDING(SetRcvTestMode, (int32_t, int32_t, int32_t, const SRcvTestModeParam*))
    TQ_RCV_PENDING(SetMarkArea, (int32_t, uint8_t, int32_t, const SMarkAreaParam*))
    TQ_RCV_PENDING(SendRcvSettingPack, (int32_t, int32_t, int32_t, const SRcvSettingParam*))
    TQ_RCV_PENDING(SendKind97Pack, (int32_t, int32_t, int32_t, const uint8_t*))
    TQ_RCV_PENDING(SendGammaTables, (int32_t, int32_t, int32_t, const SGammaTablesParam*))
    TQ_RCV_PENDING(SendKind124Pack, (int32_t, int32_t, int32_t, const uint8_t*))
    TQ_RCV_PENDING(SendKind128Pack, (int32_t, int32_t, int32_t, const uint16_t*))
    TQ_RCV_PENDING(WriteKorVishParamToModule, (int32_t, int32_t, int32_t, const uint8_t*))
    TQ_RCV_PENDING(WriteKorVishReadModuleParam, (int32_t, int32_t, int32_t, const uint8_t*))
    TQ_RCV_PENDING(WriteKorVishDataGroupParam, (int32_t, int32_t, int32_t, const SKorvishDataGroup*))
    TQ_RCV_PENDING(WriteKorVishParamFinish, (int32_t, int32_t, int32_t, const uint8_t*))
    TQ_RCV_PENDING(SendKind234Packs, (int32_t, int32_t, const int32_t*, int32_t, const uint8_t*))
    TQ_RCV_PENDING(ReadModuleMemory,
                   (int32_t, int32_t, int32_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t*, int32_t, uint8_t))
    TQ_RCV_PENDING(WriteModulePage,
                   (int32_t, int32_t, int32_t, uint8_t, uint8_t, uint8_t, uint8_t, const uint8_t*, int32_t, uint8_t))
    TQ_RCV_PENDING(SendRcvParamFrames, (int32_t, const SRcvParamHolder*))
    TQ_RCV_PENDING(SavePortArea, (int32_t, int32_t, int32_t, const SPortAreaParam*))
    TQ_RCV_PENDING(SendModuleLabel, (const SModuleLable*, int32_t, SModuleLableOPParam&))
    TQ_RCV_PENDING(ClearModuleLabel, (const SModuleLable*, int32_t, SModuleLableOPParam&))
    TQ_RCV_PENDING(SaveRcvLayoutToDevice, (SSetLayoutParam*))
    TQ_RCV_PENDING(ReadbackRcvBasicParam, (int32_t, int32_t, int32_t, SRcvBasicParamInfoEx*))
    TQ_RCV_PENDING(SendBasicParamImmediate, (int32_t, int32_t, const int32_t*, int32_t, const SBasicParamImmediate*))
    TQ_RCV_PENDING(SendSaveBasicParam, (int32_t, int32_t, const int32_t*, int32_t, SSendSaveBasicParam&))
    TQ_RCV_PENDING(SavePictureEx, (int32_t, int32_t, int32_t, SPictureSaveParamEx&))
    TQ_RCV_PENDING(PreviewPicture, (int32_t, int32_t, int32_t, SPreviewPictureParam&))
    TQ_RCV_PENDING(RestoreFactoryParam, (int32_t, int32_t, const int32_t*, int32_t, SRestoreFactoryParam*))
    TQ_RCV_PENDING(RestoreFactoryCaliCoef, (int32_t, int32_t, int32_t, SRestoreFactoryCalibrationCoef&))
    TQ_RCV_PENDING(SaveBasicParamFromFile, (const char*, int32_t, int32_t, const int32_t*, int32_t))
    TQ_RCV_PENDING(SaveRcvLayoutFromFile, (const char*, uint8_t, uint8_t))
    TQ_RCV_PENDING(SavePicture, (int32_t, int32_t, int32_t, SPictureSaveParam&))
    TQ_RCV_PENDING(SendKorvishModuleInfo, (const SKorvishModuleInfo*, int32_t, SModuleLableOPParam*))
    TQ_RCV_PENDING(ClearKorvishModuleInfo, (const SKorvishModuleInfo*, int32_t, SModuleLableOPParam*))
    TQ_RCV_PENDING(GetCabinetSummary, (int32_t*, SRcvCabinetSummary*))
    TQ_RCV_PENDING(SendKind133Pack, (int32_t, int32_t, uint16_t, const SKind133Record*))
    TQ_RCV_PENDING(SendKind99Pack, (int32_t, int32_t, int32_t, int32_t, int32_t))
    TQ_RCV_PENDING(DetectUpdateInfo, (int32_t, int32_t, SRcvUpdateQuery&))
    TQ_RCV_PENDING(QuickUpgradeRcv, (int32_t, int32_t, int32_t, SQuickUpgradeRcvParam&))
    TQ_RCV_PENDING(SlowUpgradeRcv, (int32_t, int32_t, int32_t, SSlowUpgradeRcvParam&))
    TQ_RCV_PENDING(QuickReadRcvUpgradeProgram, (int32_t, int32_t, int32_t, SQuickReadRcvUpgradeProgramParam&))
    TQ_RCV_PENDING(ReadRcvUpgradeProgram, (int32_t, int32_t, int32_t, SReadRcvUpgradeProgramParam&))
    TQ_RCV_PENDING(UpgradeModuleProgram, (int32_t, int32_t, int32_t, uint8_t, uint8_t, SUpgradeModuleProgramParam&))
    TQ_RCV_PENDING(WriteFontToRcv, (int32_t, int32_t, int32_t, SWriteFontToRcvParam&))
    TQ_RCV_PENDING(WriteFontOrLogoToRcvLcd, (int32_t, int32_t, int32_t, SWriteFontOrLogoToRcvLcdParam&))
    TQ_RCV_PENDING(OtherRcvFirmwareUpgrade, (int32_t, int32_t, int32_t, SOtherRcvFirmwareUpgradeParam&))
    TQ_RCV_PENDING(NoOperation236, ())
    TQ_RCV_PENDING(NoOperation237, ())
    TQ_RCV_PENDING(BuildRcvParamFrames, (std::vector<CSendControl*>&, int32_t, int32_t, CHWParamReceiver*, int32_t))
    TQ_RCV_PENDING(BuildRcvLayoutFrames,
                   (CRcvLayout*, std::vector<CSendControl*>&, int32_t, int32_t, CHWParamReceiver*))
};

#undef TQ_RCV_PENDING
