/*
 * Ties the module-state table and its sub-code to the shared builder and parser, with the build
 * first because the parse decodes by the selection it stored. The four fields together cover all
 * 40 bytes of the record, each kept at the address it is read from.
 */
#include "rcvpacket/QuickDetectManForModuleState.h"

#include "tqcommon/ResultCodes.h"

namespace {

// id, address, length as the card reads them; place and length as the
// record keeps them.
constexpr SQuickDetectField kFields[CQuickDetectManForModuleState::kFieldCount] = {
    {0, 0, 1, 0, 1}, {1, 1, 2, 1, 2}, {2, 3, 5, 3, 5}, {3, 8, 32, 8, 32},
};

} // namespace

CQuickDetectManForModuleState::CQuickDetectManForModuleState(IDeviceInfo* deviceInfo)
    : CQuickDetectManBase(deviceInfo, kFields, kFieldCount)
{
}

bool CQuickDetectManForModuleState::BuildDetectPack(uint8_t* pack, int32_t* length, bool all, const int32_t* ids,
                                                    int32_t count, const uint8_t* extra, uint16_t extraLength)
{
    return BuildSubCodedRequest(pack, length, all, ids, count, extra, extraLength, kSubCode);
}

int32_t CQuickDetectManForModuleState::ParseReply(const uint8_t* reply, int32_t replyLength, uint8_t* records,
                                                  int32_t* count)
{
    // Unlike a bad head, an oversized first payload is reported with the same code as bad
    // arguments.
    const SReplyCodes codes{E_FAIL, hvn::E_QUICK_DETECT_HEAD, E_FAIL};
    return ParseRecords(reply, replyLength, records, kRecordSize, count, codes, nullptr);
}
