// Fuzz entry: a reply to the quick detection of card information records.
#include "QuickDetectFuzz.h"

#include "rcvpacket/QuickDetectMan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // 50 bytes of the record: flags, type, valid length, field 22's skipped
    // byte, version, both flag bytes, field 68's moved place.
    static const int32_t kIds[] = {0, 1, 13, 22, 23, 33, 44, 51, 68, 12, 53};
    return quickdetectfuzz::Run<CQuickDetectMan>(
        data, size,
        [](CQuickDetectMan& man) {
            quickdetectfuzz::Request r;
            return man.BuildDetectPack(r.pack, &r.length, kIds, int32_t(sizeof kIds / sizeof kIds[0]));
        },
        [](CQuickDetectMan& man, const uint8_t* reply, int32_t length, size_t room, int32_t* count) {
            std::unique_ptr<SRcvDetectData[]> records(new SRcvDetectData[room]);
            return man.ParseReply(reply, length, records.get(), count);
        });
}
