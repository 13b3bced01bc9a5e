/*
 * Ties the update-information table and its sub-code to the shared builder and parser, with the
 * build first because the parse decodes by the selection it stored. The eleven fields fill bytes
 * 0-26 of the 46-byte record, so bytes 27-45 stay 0 in each result.
 */
#include "rcvpacket/QuickDetectManForUpdate.h"

#include "tqcommon/ResultCodes.h"

namespace {

// id, address, length as the card reads them; place and length as the
// record keeps them.
constexpr SQuickDetectField kFields[CQuickDetectManForUpdate::kFieldCount] = {
    {0, 0, 1, 0, 1}, {1, 1, 2, 1, 2}, {2, 3, 13, 3, 13}, {3, 16, 1, 16, 1}, {4, 17, 1, 17, 1},
    {5, 18, 1, 18, 1}, {6, 19, 1, 19, 1}, {7, 20, 1, 20, 1}, {8, 21, 2, 21, 2}, {9, 23, 2, 23, 2},
    {10, 25, 2, 25, 2},
};

} // namespace

CQuickDetectManForUpdate::CQuickDetectManForUpdate(IDeviceInfo* deviceInfo)
    : CQuickDetectManBase(deviceInfo, kFields, kFieldCount)
{
}

bool CQuickDetectManForUpdate::BuildDetectPack(uint8_t* pack, int32_t* length, bool all, const int32_t* ids,
                                               int32_t count, const uint8_t* extra, uint16_t extraLength)
{
    return BuildSubCodedRequest(pack, length, all, ids, count, extra, extraLength, kSubCode);
}

int32_t CQuickDetectManForUpdate::ParseReply(const uint8_t* reply, int32_t replyLength, uint8_t* records,
                                             int32_t* count)
{
    // One code covers all three checks, so a caller learns only that the reply was refused, not
    // why.
    const SReplyCodes codes{hvn::E_QUICK_DETECT_BAD, hvn::E_QUICK_DETECT_BAD, hvn::E_QUICK_DETECT_BAD};
    return ParseRecords(reply, replyLength, records, kRecordSize, count, codes, nullptr);
}
