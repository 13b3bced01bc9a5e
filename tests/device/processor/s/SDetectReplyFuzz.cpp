// Fuzz entry: any 512 bytes as an S detection reply, parsed into a record
// that is then held by the S information and asked every query.
#include "TQHVNDevice/RcvLayoutSenderRecord.h"
#include "core/DeviceLink.h"
#include "processor/s/ProcessorSInfo.h"
#include "processor/s/ScDetectBack.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SScDetectBack reply;
    std::memset(&reply, 0, sizeof(reply));
    std::memcpy(reply.bytes, data, size < sizeof(reply.bytes) ? size : sizeof(reply.bytes));
    auto* record = new SRcvLayoutSenderRecord(DefaultRcvLayoutSenderRecord());
    if (CProcessorSInfo::ParseDetectReply(&reply, record) != 0)
        std::abort();
    record->id = 3;

    SDeviceLink link;
    link.processorType = 1;
    link.typeCode = record->typeCode;
    CProcessorSInfo info(link, nullptr);
    info.AddRecord(record);
    IProcessorSInfo& s = info;
    if (s.GetInfo(0) != record || s.FindById(3) != record || s.GetDeviceCount() != 1)
        std::abort();
    char text[64];
    int32_t length = sizeof(text);
    s.GetTypeName(0, text, &length);
    length = sizeof(text);
    s.GetTypeNameAndVersion(3, text, &length);
    if (std::memchr(text, 0, sizeof(text)) == nullptr)
        std::abort();
    s.IsBrightnessLinear(3);
    const float percent = s.GetBrightnessPercent(3);
    if (!(percent >= 0.0f && percent <= 100.0f))
        std::abort();
    s.GetBrightness(3);
    s.HasColorTemperature(3);
    s.GetColorTemperature(3);
    SPrcSVersionInfo version;
    s.GetVersionInfo(&version, 3);
    for (int32_t w : {1, 497, 1920, 65535})
        if (std::isnan(s.GetPortUsePercent(3, w, 1080)))
            std::abort();
    s.GetDeviceFlag(3);
    for (int32_t port = -1; port <= 6; ++port) {
        s.GetPortArea(3, port);
        int32_t l = 0, t = 0, r = 0, b = 0;
        info.GetPortRect(3, port, &l, &t, &r, &b);
    }
    s.GetStatusBit4(3);
    info.GetPortCount(0, 0);
    return 0;
}
