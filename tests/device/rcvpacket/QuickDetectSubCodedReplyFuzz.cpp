// Fuzz entry: a reply to the quick detection of the module information,
// module state or update information of cards (the class is the build's
// QUICK_DETECT_CLASS), every field requested.
#include "QuickDetectFuzz.h"

#include "rcvpacket/QuickDetectManForModuleInfo.h"
#include "rcvpacket/QuickDetectManForModuleState.h"
#include "rcvpacket/QuickDetectManForUpdate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Man = QUICK_DETECT_CLASS;
    return quickdetectfuzz::Run<Man>(
        data, size,
        [](Man& man) {
            quickdetectfuzz::Request r;
            const uint8_t extra[2] = {1, 0};
            return man.BuildDetectPack(r.pack, &r.length, true, nullptr, 0, extra, 2);
        },
        [](Man& man, const uint8_t* reply, int32_t length, size_t room, int32_t* count) {
            std::unique_ptr<uint8_t[]> records(new uint8_t[room * Man::kRecordSize]);
            return man.ParseReply(reply, length, records.get(), count);
        });
}
