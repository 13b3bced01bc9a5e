// The save sequence of a send-and-save write: every flash image into its
// area, the EEPROM data, then the save commands; and the progress total
// planned for the whole write before its first pack goes out.
#include "rcvpacket/BasicParamSendAndWriter.h"


#include "tqcommon/ResultCodes.h"

namespace {

constexpr int kSourceBits12 = 4;
constexpr uint8_t kSaveSettings = 3;
constexpr uint8_t kSaveRegisterSet = 16;
constexpr uint8_t kMarkerA = 0x77;
constexpr uint8_t kMarkerB = 0x99;
constexpr size_t kMarkerAt = 19;
constexpr size_t kOptionAt = 95;
constexpr float kClosingPauses = 380.0f;   // the pauses after the three EEPROM writers and before the save

} // namespace

int32_t CBasicParamSendAndWriter::WriteImagesToFlash()
{
    if (m_mode != kModeSendAndSave)
        return 0;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    int32_t r = 0;
    // A step, then its counted pause.
    auto step = [this, &r](int32_t result) {
        r = result;
        if (r < 0)
            return false;
        Wait(kStepPauseMs);
        return true;
    };

    if (!step(WriteGammaImage()))
        return r;
    if ((p.gammaSwitchA || p.gammaSwitchB) && !step(WriteHDRGammaImage()))
        return r;
    if (p.GetVideoSoureBit() == kSourceBits12 && p.gammaSwitchB && !step(WriteHLG12BitGammaImage()))
        return r;
    if (!step(WriteHLGInterpolationImage()))
        return r;
    bool chip = true;
    if (p.IsSC6660SeriesChip())
        chip = step(WriteSC6660ParamImage());
    else if (p.IsSC6618SeriesChip())
        chip = step(WriteSC6618ParamImage());
    else if (p.IsSC6618MultiChip())
        chip = step(WriteSC6618MultiParamImage());
    else if (p.IsXM11202GSeries())
        chip = step(WriteXM11202GParamImage());
    else if (p.IsICND2260Series())
        chip = step(WriteICND2260ParamImage());
    else if (p.IsICND3065Series())
        chip = step(WriteICND3065ParamImage());
    if (!chip || !step(WriteParamImage()))
        return r;
    if (p.IsEnableGammaCalibration()) {
        if (!step(WriteGammaCaliImage()) || (p.gammaCaliEnable && !step(WriteGammaCaliNewDeltaImage())))
            return r;
    }
    if (!step(WriteRouteTableExImage()))
        return r;
    if (!m_cards.empty() && SupportsMultiModuleRoute() && p.cabinetKind != 2 && !step(WriteMultiModuleRouteImage()))
        return r;
    if (p.cabinetKind == 2 && !step(WriteShapeTables()))
        return r;
    if (!m_cards.empty()) {
        if (SupportsDataRemapping() && (!step(WriteDataRemappingImage()) || !step(WriteAntiPixelSequenceImage())))
            return r;
        if (SupportsParamBackupEx()
            && (!step(WriteParamBackupExOneImage()) || (SupportsParamBackupExTwo() && !step(WriteParamBackupExTwoImage()))))
            return r;
    }
    if (CHWParamRcvGeneral::m_customID == kCustomerShutterSync && p.IsSupportShutterSync()
        && !step(WriteShutterSyncImage()))
        return r;
    if (CHWParamRcvGeneral::m_customID == kCustomerSmallCards && p.cabinetKind == 0 && !step(WriteSmallCardData()))
        return r;

    // The EEPROM writers' pauses are counted without a report of their own.
    if ((r = WriteEepromImage()) < 0)
        return r;
    Pause(kStepPauseMs);
    m_done += float(kStepPauseMs);
    if ((r = WriteEepromItems()) < 0)
        return r;
    Pause(kStepPauseMs);
    m_done += float(kStepPauseMs);
    if ((r = WriteEepromCurrentInfo()) < 0)
        return r;
    Pause(kStepPauseMs);
    m_done += float(kStepPauseMs);
    Wait(kBeforeSaveMs);

    if ((r = SendSaveCommand(kSaveSettings)) < 0)
        return r;
    const uint8_t* e = m_images->eeprom.bytes;
    if (e[kMarkerAt] == kMarkerA || e[kMarkerAt] == kMarkerB || e[kOptionAt] == 1) {
        Wait(kExtraCommandWaitMs);
        // What the cards make of it is not asked. Listed cards take it
        // each by its index, as every write of theirs.
        if (EveryCard()) {
            m_pOwner->SendCommand102(m_sender, m_port, 0);
        } else {
            for (const int32_t card : m_cards)
                m_pOwner->SendCommand102To(m_sender, m_port, card, 0);
        }
    }
    if (p.IsSCL8080Series() || p.IsXM11202GSeries()) {
        Wait(kExtraCommandWaitMs);
        if ((r = SendSaveCommand(kSaveRegisterSet)) < 0)
            return r;
    }
    return 0;
}

int32_t CBasicParamSendAndWriter::EstimateWriteTime()
{
    m_total = float(m_packWeight) * float(m_packs.size());
    if (m_mode != kModeSendAndSave || !m_pParam)
        return 0;
    CHWParamRcvGeneral& p = *m_pParam;
    float t = EstimateFlashImageTime(EFlashImage::Gamma);
    if (p.gammaSwitchA || p.gammaSwitchB)
        t += EstimateFlashImageTime(EFlashImage::HdrGamma);
    if (p.GetVideoSoureBit() == kSourceBits12 && p.gammaSwitchB)
        t += EstimateFlashImageTime(EFlashImage::Hlg12Gamma);
    t += EstimateFlashImageTime(EFlashImage::HlgInterpolation);
    if (p.IsSC6660SeriesChip())
        t += EstimateFlashImageTime(EFlashImage::SC6660);
    else if (p.IsSC6618SeriesChip())
        t += EstimateFlashImageTime(EFlashImage::SC6618);
    else if (p.IsSC6618MultiChip())
        t += EstimateFlashImageTime(EFlashImage::SC6618Multi);
    else if (p.IsXM11202GSeries())
        t += EstimateFlashImageTime(EFlashImage::XM11202G);
    else if (p.IsICND2260Series())
        t += EstimateICND2260ParamTime();
    else if (p.IsICND3065Series())
        t += EstimateICND3065ParamTime();
    t += EstimateParamImageTime();
    if (p.IsEnableGammaCalibration()) {
        t += EstimateFlashImageTime(EFlashImage::GammaCali);
        if (p.gammaCaliEnable)
            t += EstimateFlashImageTime(EFlashImage::GammaCaliNewDelta);
    }
    t += EstimateFlashImageTime(EFlashImage::RouteTableEx);
    if (!m_cards.empty() && SupportsMultiModuleRoute() && p.cabinetKind != 2)
        t += EstimateFlashImageTime(EFlashImage::MultiModuleRoute);
    if (p.cabinetKind == 2)
        t += EstimateShapeTableTime();
    if (!m_cards.empty()) {
        if (SupportsDataRemapping())
            t += EstimateFlashImageTime(EFlashImage::DataRemapping) + EstimateFlashImageTime(EFlashImage::AntiPixelSequence);
        if (SupportsParamBackupEx()) {
            t += EstimateFlashImageTime(EFlashImage::BackupExOne);
            if (SupportsParamBackupExTwo())
                t += EstimateFlashImageTime(EFlashImage::BackupExTwo);
        }
    }
    if (CHWParamRcvGeneral::m_customID == kCustomerShutterSync && p.IsSupportShutterSync())
        t += EstimateFlashImageTime(EFlashImage::ShutterSync);
    if (CHWParamRcvGeneral::m_customID == kCustomerSmallCards && p.cabinetKind == 0)
        t += EstimateSmallCardDataTime();
    t += EstimateEepromImageTime() + EstimateEepromItemsTime() + EstimateEepromCurrentInfoTime()
        + EstimateSaveCommandTime() + kClosingPauses;
    m_total += t;
    return 0;
}
