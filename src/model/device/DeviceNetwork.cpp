// INetwork of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/Network.h"

bool CDeviceBase::SetVideoNetworkBitDepth(int32_t depth)
{
    return Marked<MarksDevice("INetwork", "SetVideoNetworkBitDepth")>(m_network->SetVideoNetworkBitDepth(depth));
}

int32_t CDeviceBase::GetVideoNetworkBitDepth()
{
    return m_network->GetVideoNetworkBitDepth();
}

bool CDeviceBase::SetAdditionalVideoDelay(int32_t delay)
{
    return Marked<MarksDevice("INetwork", "SetAdditionalVideoDelay")>(m_network->SetAdditionalVideoDelay(delay));
}

int32_t CDeviceBase::GetAdditionalVideoDelay()
{
    return m_network->GetAdditionalVideoDelay();
}

bool CDeviceBase::SetGenlockSource(const SGenlockInfo& source)
{
    return Marked<MarksDevice("INetwork", "SetGenlockSource")>(m_network->SetGenlockSource(source));
}

SGenlockInfo CDeviceBase::GetGenlockSource()
{
    return m_network->GetGenlockSource();
}

bool CDeviceBase::SetGenLockFrameMulti(int32_t multiple)
{
    return Marked<MarksDevice("INetwork", "SetGenLockFrameMulti")>(m_network->SetGenLockFrameMulti(multiple));
}

int32_t CDeviceBase::GetGenLockFrameMulti()
{
    return m_network->GetGenLockFrameMulti();
}

bool CDeviceBase::SetPhaseOffset(const SPhaseOffset& offset)
{
    return Marked<MarksDevice("INetwork", "SetPhaseOffset")>(m_network->SetPhaseOffset(offset));
}

SPhaseOffset CDeviceBase::GetPhaseOffset()
{
    return m_network->GetPhaseOffset();
}

bool CDeviceBase::SetFramerateMulti(const SFramerateMulti& multi)
{
    return Marked<MarksDevice("INetwork", "SetFramerateMulti")>(m_network->SetFramerateMulti(multi));
}

SFramerateMulti CDeviceBase::GetFramerateMulti()
{
    return m_network->GetFramerateMulti();
}

bool CDeviceBase::SetFrameMultiplexing(const FrameInfoArray& frames)
{
    return Marked<MarksDevice("INetwork", "SetFrameMultiplexing")>(m_network->SetFrameMultiplexing(frames));
}

FrameInfoArray CDeviceBase::GetFrameMultiplexing()
{
    return m_network->GetFrameMultiplexing();
}

bool CDeviceBase::SetFrameImage(int32_t index, const uint8_t* bytes, uint64_t length)
{
    return Marked<MarksDevice("INetwork", "SetFrameImage")>(m_network->SetFrameImage(index, bytes, length));
}

std::string CDeviceBase::GetFrameImageDigest(int32_t index)
{
    return m_network->GetFrameImageDigest(index);
}

SharedBytes CDeviceBase::GetFrameImageData(int32_t index)
{
    return m_network->GetFrameImageData(index);
}

uint64_t CDeviceBase::GetFrameImageSize(int32_t index)
{
    return m_network->GetFrameImageSize(index);
}

std::vector<std::string> CDeviceBase::GetFrameImageDigestList()
{
    return m_network->GetFrameImageDigestList();
}

bool CDeviceBase::SetShutterSync(const SShutterSync& sync)
{
    return Marked<MarksDevice("INetwork", "SetShutterSync")>(m_network->SetShutterSync(sync));
}

SShutterSync CDeviceBase::GetShutterSync()
{
    return m_network->GetShutterSync();
}

bool CDeviceBase::SetLowLatency(bool lowLatency)
{
    return Marked<MarksDevice("INetwork", "SetLowLatency")>(m_network->SetLowLatency(lowLatency));
}

bool CDeviceBase::GetLowLatency()
{
    return m_network->GetLowLatency();
}

bool CDeviceBase::SetVirtualPixels(const SVirtualPixels& pixels)
{
    return Marked<MarksDevice("INetwork", "SetVirtualPixels")>(m_network->SetVirtualPixels(pixels));
}

SVirtualPixels CDeviceBase::GetVirtualPixels()
{
    return m_network->GetVirtualPixels();
}

bool CDeviceBase::Set3DInfo(const S3DInfo& info)
{
    return Marked<MarksDevice("INetwork", "Set3DInfo")>(m_network->Set3DInfo(info));
}

S3DInfo CDeviceBase::Get3DInfo()
{
    return m_network->Get3DInfo();
}
