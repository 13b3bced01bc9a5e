// The flat functions of the media players: what the current device's
// detection reply said, read through its processor information. None sends
// anything to the device.
#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "flatapi/FlatFrame.h"

using hvnflat::RunGet;
using hvnflat::RunOp;

namespace {

template <typename Result, typename Call>
Result PlayerValue(const char* function, Call&& call)
{
    return RunGet<IProcessorInfo, Result>(function, &IDeviceManager::GetProcessorInfo, Result(0),
                                          std::forward<Call>(call));
}

// A text: the accessor's result, 0xE0830040 without processor information.
int32_t PlayerText(const char* function, int32_t (IProcessorInfo::*accessor)(char*, int32_t), char* text, int size)
{
    return RunOp<IProcessorInfo>(function, &IDeviceManager::GetProcessorInfo,
                                 [&](IProcessorInfo& info) { return (info.*accessor)(text, size); });
}

} // namespace

extern "C" {

unsigned char HVNCastPodGetIsUSBConnected(void)
{
    return PlayerValue<unsigned char>(__func__, [](IProcessorInfo& info) { return info.GetIsUSBConnected(); });
}

int HVNCastPodGetPortCount(void)
{
    return PlayerValue<int32_t>(__func__, [](IProcessorInfo& info) { return info.GetDetectPortCount(); });
}

int HVNCastPodGetVersion(void)
{
    return PlayerValue<int32_t>(__func__, [](IProcessorInfo& info) { return info.GetVersion(); });
}

int HVNCastPodGetSerial(char* text, int size)
{
    return PlayerText(__func__, &IProcessorInfo::GetSerial, text, size);
}

int HVNCastPodGetIPAddr(char* text, int size)
{
    return PlayerText(__func__, &IProcessorInfo::GetIPAddr, text, size);
}

int HVNCastPodGetType(char* text, int size)
{
    return PlayerText(__func__, &IProcessorInfo::GetType, text, size);
}

int HVNCastPodGetName(char* text, int size)
{
    return PlayerText(__func__, &IProcessorInfo::GetName, text, size);
}

int HVNCastPodGetVersionString(char* text, int size)
{
    return PlayerText(__func__, &IProcessorInfo::GetVersionString, text, size);
}

} // extern "C"
