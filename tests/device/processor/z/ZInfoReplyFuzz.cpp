// Fuzz entry: an untrusted Z information reply through the basic and the
// detail parser and the discovery's type-code parser. A failed parse must
// leave the record exactly as it was.
#include "discovery/DetectParsers.h"
#include "processor/z/ProcessorZInfo.h"
#include "processor/z/ZProcessorRecord.h"

#include <cstdlib>
#include <cstring>
#include <memory>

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

    CProcessorZInfo info;
    *before = *record;
    if (info.ParseDetailReply(data, size, record.get()) != 0
        && std::memcmp(record.get(), before.get(), sizeof(*record)) != 0)
        std::abort();

    int32_t typeCode = 0;
    uint8_t classFlag = 0;
    if (ProcessorZDetectTypeCode(data, size, &typeCode, &classFlag) == 0 && (typeCode > 255 || classFlag > 1))
        std::abort();
    return 0;
}
