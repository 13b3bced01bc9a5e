/*
 * Ties the module-information table and its sub-code to the shared builder and parser. The build
 * stores the selection that the parse relies on, so both calls go to the same object, build first.
 * Asking for the whole table requests 43 bytes, which fits the 55 of one reply record.
 */
#include "rcvpacket/QuickDetectManForModuleInfo.h"

#include "tqcommon/ResultCodes.h"

namespace {

// id, address, length as the card reads them; place and length as the
// record keeps them.
constexpr SQuickDetectField kFields[CQuickDetectManForModuleInfo::kFieldCount] = {
    {0, 0, 1, 0, 1}, {1, 1, 2, 1, 2}, {2, 3, 13, 3, 13}, {3, 16, 1, 16, 1}, {4, 17, 1, 17, 1},
    {5, 18, 2, 18, 2}, {6, 20, 2, 20, 2}, {7, 22, 2, 22, 2}, {8, 24, 4, 24, 4}, {9, 28, 2, 28, 2},
    {10, 30, 2, 30, 2}, {11, 32, 2, 32, 2}, {12, 34, 2, 33, 2}, {13, 36, 6, 34, 6}, {14, 42, 1, 22, 1},
};

} // namespace

CQuickDetectManForModuleInfo::CQuickDetectManForModuleInfo(IDeviceInfo* deviceInfo)
    : CQuickDetectManBase(deviceInfo, kFields, kFieldCount)
{
}

bool CQuickDetectManForModuleInfo::BuildDetectPack(uint8_t* pack, int32_t* length, bool all, const int32_t* ids,
                                                   int32_t count, const uint8_t* extra, uint16_t extraLength)
{
    return BuildSubCodedRequest(pack, length, all, ids, count, extra, extraLength, kSubCode);
}

int32_t CQuickDetectManForModuleInfo::ParseReply(const uint8_t* reply, int32_t replyLength, uint8_t* records,
                                                 int32_t* count)
{
    // Argument errors get their own code here, while a bad head and an oversized payload share
    // one.
    const SReplyCodes codes{E_FAIL, hvn::E_QUICK_DETECT_HEAD, hvn::E_QUICK_DETECT_HEAD};
    // No adjustment is passed, so records stay exactly as decoded.
    return ParseRecords(reply, replyLength, records, kRecordSize, count, codes, nullptr);
}
