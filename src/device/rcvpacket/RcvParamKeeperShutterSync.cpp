// The parameter keeper for camera-synchronised walls: the parameter file
// chosen by frame rate from a shutter-sync folder, and the gamma settings
// with the packet list that carries them.
#include "rcvpacket/RcvParamKeeper.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "chipcalc/GammaTableCalculator.h"
#include "rcvparam/packs/PackMath.h"
#include "rcvpacket/RcvCommandManager.h"
#include "rcvpacket/ShutterSyncManager.h"
#include "tqcommon/ResultCodes.h"

#include <string>

namespace {

constexpr int32_t kModeShutterAngle = 0;
constexpr int32_t kModeShutterRate = 1;
constexpr float kFullTurn = 360.0f;
constexpr uint8_t kGammaMethodCommon = 2;
constexpr int32_t kDepth8 = 0x01, kDepth10 = 0x02, kDepth12 = 0x04;

} // namespace

float CRcvParamKeeper::ShutterLookupRate(float rate, float angle, bool useAngle)
{
    if (!useAngle)
        angle = kFullTurn;
    if (!(angle > 1.0f))
        return 60.0f;
    float lookup = kFullTurn / angle * rate;
    if (lookup <= 24.0f)
        lookup *= 3.0f;
    else if (lookup < 48.0f)
        lookup *= 2.0f;
    return lookup;
}

int32_t CRcvParamKeeper::LoadShutterSyncParamFile(const char* folder, float rate, float angle, bool useAngle)
{
    if (!folder)
        return E_FAIL;
    std::string base = folder;
    if (base.empty() || base.back() != '/')
        base += '/';
    if (!m_pShutterSync->LoadFromFile((base + kFrameRateFile).c_str()))
        return E_FAIL;
    const char* name = m_pShutterSync->GetFileNameByFrameRate(ShutterLookupRate(rate, angle, useAngle));
    if (!name)
        return E_FAIL;
    const int32_t loaded = m_pParam->LoadFromFile((base + name).c_str());
    if (loaded != 0)
        return loaded;
    m_holdsLoadedSet = true;
    (void)ConvertModuleDataAfterLoad();
    return 0;
}

int32_t CRcvParamKeeper::InitParamFromShutterSyncFile(const SShutterSyncInitParam* param)
{
    if (!param)
        return hvn::E_NULL_ARG;
    const SShutterSyncInitParam request = *param;
    const float rate = request.mode == 2 ? request.videoFrameRate : request.shutterFrameRate;
    const int32_t loaded =
        LoadShutterSyncParamFile(request.folder, rate, request.shutterAngle, request.useAngle != 0);
    CHWParamRcvGeneral& p = *m_pParam;
    m_shutterFileLoaded = loaded == 0 ? 1 : 0;
    p.shutterFrameMode = uint8_t(request.mode);
    if (loaded != 0) {
        p.shutterFrameRate = request.shutterFrameRate;
        p.SetVideoFrameRate(request.videoFrameRate);
        p.shutterAngle = request.mode == kModeShutterAngle ? request.shutterAngle : kFullTurn;
        return loaded;
    }
    switch (request.mode) {
    case kModeShutterAngle:
        p.shutterFrameRate = request.shutterFrameRate;
        p.SetVideoFrameRate(request.videoFrameRate);
        p.shutterAngle = request.shutterAngle;
        return 0;
    case kModeShutterRate:
        p.SetVideoFrameRate(request.videoFrameRate);
        p.shutterFrameRate = request.shutterFrameRate;
        p.shutterAngle = kFullTurn;
        return 0;
    default:
        p.shutterFrameRate = request.shutterFrameRate;
        p.shutterAngle = kFullTurn;
        return ApplyVideoFrameRate(rcvpacket::TruncToInt(request.videoFrameRate));
    }
}

// Each calculated table is taken into the table that is sent unless the
// user edited that one; the depths the video source uses.
void CRcvParamKeeper::RefreshGammaTables()
{
    m_pParam->ReCalAllGamaTable();
}

int32_t CRcvParamKeeper::GetShutterSyncData(SShutterSyncDataParam* param)
{
    if (!param)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    p.imageOptions.shutterSync.enable = m_shutterFileLoaded;
    p.imageOptions.shutterSync.option = uint8_t(param->syncOption);
    p.chipControlFactor = param->gamma;

    if (!(p.GetIsHasChipGammaTable() && p.gammaCalcMethod != kGammaMethodCommon)) {
        // Marked first: the calculation then changes the values only for
        // the chip's own gamma method.
        p.showDefaultMaxGammaOn = 1;
        CGammaTableCalculator(&p).ResetShowDefaultMaxGamma(double(param->maxGreyScale));
    }
    const uint32_t hdr = uint32_t(param->hdrValue);
    if (param->depthBits & kDepth8)
        p.hdr8Param.peakLuminance = hdr;
    if (param->depthBits & kDepth10)
        p.hdr10Param.peakLuminance = hdr;
    if (param->depthBits & kDepth12)
        p.hdr12Param.peakLuminance = hdr;
    if (param->gradix != 0)
        p.SetScreenShakeParam(1, 6);
    else
        p.SetScreenShakeParam(0, 0);
    p.SetGammaCalibrationEnable(param->gammaCalibration != 0);
    RefreshGammaTables();

    const int32_t built =
        m_pCommands->GetShutterSyncData(param->buffers, param->sizes, &param->count, param->depthBits, param->family);
    return built < 0 ? built : 0;
}
