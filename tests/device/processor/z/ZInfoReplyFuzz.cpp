// Fuzz entry: an untrusted Z information reply through the basic and the
// detail parser and the discovery's type-code parser. A failed parse must
// leave the record exactly as it was. The parsed record then answers every
// query of the Z information, for several link type codes and ports, and
// every text must stay terminated inside its buffer.
#include "discovery/DetectParsers.h"
#include "core/DeviceLink.h"
#include "processor/z/ProcessorZInfo.h"
#include "TQHVNDevice/ZProcessorRecord.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <cstring>
#include <memory>

namespace {

using TextQuery = void (*)(CProcessorZInfo&, int32_t, char*, int32_t*);

// A text query into a buffer of `size` bytes guarded by a sentinel byte.
void CheckText(CProcessorZInfo& info, TextQuery query, int32_t number, int32_t size)
{
    std::string buf(size_t(size) + 1, '\x5A');
    int32_t length = size;
    query(info, number, &buf[0], &length);
    if (buf[size_t(size)] != '\x5A' || length < 0 || length > size)
        std::abort();
    if (size > 0 && buf.find('\0') == std::string::npos)
        std::abort();
}

void RunQueries(const SZProcessorRecord& parsed)
{
    const TextQuery texts[] = {
        [](CProcessorZInfo& i, int32_t n, char* t, int32_t* l) { i.GetProcessorName(n, t, l); },
        [](CProcessorZInfo& i, int32_t n, char* t, int32_t* l) { i.GetTypeName(n, t, l); },
        [](CProcessorZInfo& i, int32_t n, char* t, int32_t* l) { i.GetTypeNameByCode(n, 21, t, l); },
        [](CProcessorZInfo& i, int32_t n, char* t, int32_t* l) { i.GetTypeNameAndVersion(n, t, l); },
        [](CProcessorZInfo& i, int32_t n, char* t, int32_t* l) { i.GetVersionText(n, t, l); },
    };
    for (int32_t linkType : {8, 18, 35, 53}) {
        SDeviceLink link;
        link.processorType = kProcessorZ;
        link.typeCode = linkType;
        link.subType = linkType == 8 ? 1 : 0;
        CProcessorZInfo info(link, nullptr);
        auto* record = new SZProcessorRecord(parsed);
        record->processorNumber = 1;
        info.SetInfo(record);
        for (int32_t number : {1, 2}) {
            for (int32_t port : {-1, 0, 1, 43, 44, 45, 88, 1000}) {
                info.IsPortOnline(number - 1, port);
                info.IsPortOnlineById(number, port);
                info.GetPortArea(number, port);
                int32_t v[4] = {};
                info.GetPortRect(number, port, &v[0], &v[1], &v[2], &v[3]);
            }
            for (int32_t flag : {0, 1})
                info.GetPortCount(number - 1, flag);
            info.GetPortCountById(number);
            for (int32_t w : {0, 1, 497, 1920, 65535})
                if (!std::isfinite(info.GetPortUsePercent(number, w, 1080)))
                    std::abort();
            info.GetMaxInputRate(number);
            info.GetTableRate(number);
            if (!std::isfinite(info.GetBrightnessPercent(number)))
                std::abort();
            info.IsColorTemperatureSet(number);
            info.GetColorTemperature(number);
            info.GetFixedRateFlag(number);
            info.GetDeviceFlag(number);
            info.GetFeatureFlagA1(number);
            info.GetFeatureFlagA7(number);
            info.GetFeatureFlagA40(number);
            for (TextQuery q : texts)
                for (int32_t size : {0, 1, 7, 64, 512})
                    CheckText(info, q, number, size);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto record = std::make_unique<SZProcessorRecord>();
    std::memset(record.get(), 0x3C, sizeof(*record));
    auto before = std::make_unique<SZProcessorRecord>(*record);
    if (CProcessorZInfo::ParseDetectReply(data, size, record.get()) != 0
        && std::memcmp(record.get(), before.get(), sizeof(*record)) != 0)
        std::abort();
    if (record->status.portCount > kZPortCapacity && record->status.portCount != 0x3C)
        std::abort();

    CProcessorZInfo info(SDeviceLink{}, nullptr);
    *before = *record;
    if (info.ParseDetailReply(data, size, record.get()) != 0
        && std::memcmp(record.get(), before.get(), sizeof(*record)) != 0)
        std::abort();

    RunQueries(*record);

    int32_t typeCode = 0;
    uint8_t classFlag = 0;
    if (ProcessorZDetectTypeCode(data, size, &typeCode, &classFlag) == 0 && (typeCode > 255 || classFlag > 1))
        std::abort();
    return 0;
}
