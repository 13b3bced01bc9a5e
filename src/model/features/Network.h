/*
 * Declares a lock-guarded store for video settings and frame images, with setters that report
 * through a bool and getters that return by value. Handing out values means a caller keeps no
 * reference into state that another thread may be changing. Images are held as shared buffers next
 * to a digest, so the bytes, size and digest of one index can be asked for separately.
 */
#pragma once
// Video network and timing settings with the ten frame images; see INetwork.
#include "VelmoraTQModel/INetwork.h"
#include "features/LazyDigest.h"
#include "lock/RWLock.h"

class CNetwork {
public:
    // Runs after the member initialisers below, so where both set a field the value from Reset
    // stays.
    CNetwork() { Reset(); }
    CNetwork(const CNetwork&) = delete;
    CNetwork& operator=(const CNetwork&) = delete;

    bool SetVideoNetworkBitDepth(int32_t depth);
    int32_t GetVideoNetworkBitDepth() const;
    bool SetAdditionalVideoDelay(int32_t delay);
    int32_t GetAdditionalVideoDelay() const;
    bool SetGenlockSource(const SGenlockInfo& source);
    SGenlockInfo GetGenlockSource() const;
    bool SetGenLockFrameMulti(int32_t multiple);
    int32_t GetGenLockFrameMulti() const;
    bool SetPhaseOffset(const SPhaseOffset& offset);
    SPhaseOffset GetPhaseOffset() const;
    bool SetFramerateMulti(const SFramerateMulti& multi);
    SFramerateMulti GetFramerateMulti() const;
    bool SetFrameMultiplexing(const FrameInfoArray& frames);
    FrameInfoArray GetFrameMultiplexing() const;
    bool SetFrameImage(int32_t index, const uint8_t* bytes, uint64_t length);
    // The same, taking over a buffer instead of copying it (null: no bytes).
    bool SetFrameImage(int32_t index, SharedBytes bytes);
    std::string GetFrameImageDigest(int32_t index) const;
    SharedBytes GetFrameImageData(int32_t index) const;
    uint64_t GetFrameImageSize(int32_t index) const;
    std::vector<std::string> GetFrameImageDigestList() const;
    bool SetShutterSync(const SShutterSync& sync);
    SShutterSync GetShutterSync() const;
    bool SetLowLatency(bool lowLatency);
    bool GetLowLatency() const;
    bool SetVirtualPixels(const SVirtualPixels& pixels);
    SVirtualPixels GetVirtualPixels() const;
    // Settings that differ only in a same-board index are equal.
    bool Set3DInfo(const S3DInfo& info);
    S3DInfo Get3DInfo() const;

    void Reset();

private:
    // Buffer and digest belong together: replacing one without the other would make
    // GetFrameImageDigest disagree with GetFrameImageData.
    struct FrameImage {
        SharedBytes bytes;  // null while none was stored
        CLazyDigest digest;
    };

    // Mutable so that the const getters can take it as well.
    mutable CRWLock m_lock;
    int32_t m_bitDepth = 1;
    double m_additionalDelay = 0.0;
    SGenlockInfo m_genlock;
    int32_t m_genlockFrameMulti = 1;
    SPhaseOffset m_phaseOffset;
    SFramerateMulti m_framerateMulti;
    FrameInfoArray m_frames;
    std::array<FrameImage, kFrameCount> m_images;
    SShutterSync m_shutterSync;
    bool m_bLowLatency = false;
    SVirtualPixels m_virtualPixels;
    S3DInfo m_3d;
};
