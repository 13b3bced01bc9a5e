#pragma once
// Video network and timing settings of one processor: bit depth, delay,
// genlock, phase offset, frame-rate multiplication, frame multiplexing with
// up to ten frame images, shutter sync, low latency, virtual pixels and 3D.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraTQModel/SharedBytes.h"
#include "tqcommon/DevicesDataDefine.h"

struct SPhaseOffset {
    int32_t offset = 0;
    double angleDegree = 0.0;
    double fractionPercent = 0.0;
    int32_t absoluteRows = 0;
    int32_t absolutePixels = 0;
};

struct SFramerateMulti {
    int32_t FramerateMultiMode = 0;
    int32_t FrequencyMultiplication = 1;
    int32_t FramerateMultiplication = 2;
};

// One frame-multiplexing entry.
struct SFrameInfo {
    int32_t eFrameType = 0;
    int32_t iOffsetX = 0;
    int32_t iOffsetY = 0;
    int32_t sColorR = 0;
    int32_t sColorG = 0;
    int32_t sColorB = 0;
    int32_t reserved = 255;  // compared, not saved
};

constexpr int32_t kFrameCount = 10;
using FrameInfoArray = std::array<SFrameInfo, kFrameCount>;

struct SShutterSync {
    int32_t eMode = 0;
    int32_t eShutterPos = 0;
    bool bPrioritiseRefreshRate = true;
    double dShutterSpeed = 120.0;
    double dShutterAngle = 180.0;
    bool bCameraFrameRateMatchGenlock = true;
    double dCameraFrameRateCustom = 60.0;
    int32_t SensorType = 0;
    int32_t ReadoutTime = 0;
};

struct SVirtualPixels {
    int32_t eMode = 0;
    int32_t eRouting = 0;
    int32_t eRow = 0;
    int32_t eCol = 0;
};

// One input of the single-source 3D mode.
struct S3DInput {
    int32_t slotNum = 0;
    int32_t boardType = 0;
    int32_t sameBoardIndex = 0;
    int32_t signalIndex = 0;
    int32_t eSignalType = 0;
    int32_t eSourceFormat = 0;
};

// One eye source of the dual-source 3D mode.
struct S3DEye {
    int32_t slotNum = 0;
    int32_t boardType = 0;
    int32_t sameBoardIndex = 0;
    int32_t signalIndex = 0;
    int32_t eSignalType = -1;
};

struct S3DInfo {
    int32_t eType = 0;
    // single-source mode
    std::vector<S3DInput> inputs;
    bool bLeftPriority = true;
    int32_t iMsDelay = 7, iUsDelay = 768, iNsDelay = 0;
    // dual-source mode
    S3DEye RightEye1;
    int32_t iSourceFormat1 = 0;
    S3DEye LeftEye2;
    S3DEye RightEye2;
    int32_t iSourceFormat2 = 0;
    int32_t P0 = 1, P1 = 3, P2 = 0, P3 = 2;  // eye priority
    int32_t iDoubleMsDelay = 3, iDoubleUsDelay = 884, iDoubleNsDelay = 0;
};

class INetwork {
public:
    virtual bool SetVideoNetworkBitDepth(int32_t depth) = 0;
    virtual int32_t GetVideoNetworkBitDepth() = 0;
    virtual bool SetAdditionalVideoDelay(int32_t delay) = 0;
    virtual int32_t GetAdditionalVideoDelay() = 0;
    virtual bool SetGenlockSource(const SGenlockInfo& source) = 0;
    virtual SGenlockInfo GetGenlockSource() = 0;
    virtual bool SetGenLockFrameMulti(int32_t multiple) = 0;
    virtual int32_t GetGenLockFrameMulti() = 0;
    virtual bool SetPhaseOffset(const SPhaseOffset& offset) = 0;
    virtual SPhaseOffset GetPhaseOffset() = 0;
    virtual bool SetFramerateMulti(const SFramerateMulti& multi) = 0;
    virtual SFramerateMulti GetFramerateMulti() = 0;
    virtual bool SetFrameMultiplexing(const FrameInfoArray& frames) = 0;
    virtual FrameInfoArray GetFrameMultiplexing() = 0;
    // Index 0 to 9, at most kMaxStoredPictureBytes; false when refused or unchanged.
    virtual bool SetFrameImage(int32_t index, const uint8_t* bytes, uint64_t length) = 0;
    virtual std::string GetFrameImageDigest(int32_t index) = 0;
    // The image's bytes, or null; the reference keeps them alive.
    virtual SharedBytes GetFrameImageData(int32_t index) = 0;
    virtual uint64_t GetFrameImageSize(int32_t index) = 0;
    virtual std::vector<std::string> GetFrameImageDigestList() = 0;
    virtual bool SetShutterSync(const SShutterSync& sync) = 0;
    virtual SShutterSync GetShutterSync() = 0;
    virtual bool SetLowLatency(bool lowLatency) = 0;
    virtual bool GetLowLatency() = 0;
    virtual bool SetVirtualPixels(const SVirtualPixels& pixels) = 0;
    virtual SVirtualPixels GetVirtualPixels() = 0;
    virtual bool Set3DInfo(const S3DInfo& info) = 0;
    virtual S3DInfo Get3DInfo() = 0;

protected:
    ~INetwork() = default;
};
