// Single control packs to the cards behind one port: command 102, item
// lists, the card mask, parameter commands and blocks, the cable-error
// reset, a port-wide query and the command exchange whose answer the card
// returns.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <vector>

namespace {

using namespace cardpack;

constexpr uint8_t kCommand102 = 102;
constexpr uint8_t kPortWordQuery = 0xF3;
constexpr int32_t kPortWordTimeoutMs = 600;
constexpr int32_t kPortWordReplySize = 2048;
constexpr size_t kPortWordAt = 9;
constexpr int32_t kItemListPauseMs = 200;
constexpr int32_t kParamBlockBytes = 256;
// The exchange: 2 s to answer in a 1024-byte reply; status at 0, a 16-bit
// little-endian length field at 1-2 that counts 7 bytes more than the data
// from byte 3.
constexpr int32_t kExchangeTimeoutMs = 2000;
constexpr int32_t kExchangeReplySize = 1024;
constexpr int32_t kExchangeData = 3;
constexpr int32_t kExchangeLengthExtra = 7;

} // namespace

int32_t CReceiverOP::SendCommand102(int32_t scIndex, int32_t portIndex, uint8_t value)
{
    return SendCommand102To(scIndex, portIndex, kAllCards, value);
}

int32_t CReceiverOP::SendCommand102To(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value)
{
    if (rcvIndex < 0 || rcvIndex > 0xFFFF)
        return hvn::E_VALUE_TOO_WIDE;
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildParamPack(length, pack, uint16_t(rcvIndex), kCommand102, 0, 0, 0, &value, 1);
    });
}

int32_t CReceiverOP::SendItemListPack129(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         const SItemListParam129* param)
{
    if (param == nullptr)
        return hvn::E_BAD_ARG;
    // The pack carries 0 for a set flag and 1 for a clear one (the builder
    // inverts bit 0 of what it is given).
    const uint8_t selector = param->flag != 0 ? 1 : 0;
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildItemListPack(length, pack, rcvIndex, param->kind, 1, selector, param->count, param->items,
                                 param->value);
    });
}

int32_t CReceiverOP::SendItemListPack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                      const SItemListParam* param)
{
    if (param == nullptr)
        return hvn::E_BAD_ARG;
    const int32_t result = SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildItemListPack(length, pack, rcvIndex, param->kind, param->flag, param->mark, param->count,
                                 param->items, param->value);
    });
    if (result == 0 && param->flag != 0)
        tq::SleepMs(kItemListPauseMs);
    return result;
}

int32_t CReceiverOP::QueryPortWord(int32_t scIndex, int32_t portIndex, int32_t ignored, uint16_t* result)
{
    (void)ignored;
    if (result == nullptr)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> reply(kPortWordReplySize, 0);
    int32_t replyLength = 0;
    const int32_t rc = QueryPack(
        scIndex, portIndex, kCmdQuickDetect, 2, kPortWordTimeoutMs,
        [](int* length, uint8_t** pack) { return BuildBroadcastQueryPack(length, pack, kPortWordQuery); },
        reply.data(), kPortWordReplySize, &replyLength);
    if (rc == 0)
        *result = tq::LoadU16BE(reply.data() + kPortWordAt);
    return rc;
}

int32_t CReceiverOP::ClearCableError(int32_t scIndex, int32_t portIndex)
{
    return SendPack(scIndex, portIndex, 2,
                    [](int* length, uint8_t** pack) { return BuildCardTriggerPack(length, pack, kAllCards); });
}

int32_t CReceiverOP::SendItemListPackEx129(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t byteA,
                                           uint8_t byteB, const SItemListParamEx* param)
{
    if (param == nullptr)
        return hvn::E_BAD_ARG;
    return SendPack(scIndex, portIndex, 0, [&](int* length, uint8_t** pack) {
        return BuildItemListPackEx(length, pack, rcvIndex, byteA, byteB, param->kind, 1, param->mark, param->count,
                                   param->items, param->value);
    });
}

int32_t CReceiverOP::SendItemListPackEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t byteA,
                                        uint8_t byteB, const SItemListParamEx* param)
{
    if (param == nullptr)
        return hvn::E_BAD_ARG;
    return SendPack(scIndex, portIndex, 0, [&](int* length, uint8_t** pack) {
        return BuildItemListPackEx(length, pack, rcvIndex, byteA, byteB, param->kind, 0, param->mark, param->count,
                                   param->items, param->value);
    });
}

int32_t CReceiverOP::SendCardMask(int32_t scIndex, int32_t portIndex, const SCardMaskParam* mask)
{
    if (mask == nullptr || mask->mask == nullptr)
        return hvn::E_BAD_ARG;
    return SendPack(scIndex, portIndex, 2,
                    [&](int* length, uint8_t** pack) { return BuildCardMaskPack(length, pack, mask->mask); });
}

int32_t CReceiverOP::SendKind117Pack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* bytes4)
{
    if (bytes4 == nullptr)
        return hvn::E_BAD_ARG;
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildKind117Pack(length, pack, rcvIndex, bytes4[0], bytes4[1], bytes4[2], bytes4[3]);
    });
}

int32_t CReceiverOP::SendParamCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t subIndex,
                                      uint8_t command)
{
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildParamPack(length, pack, rcvIndex, command, subIndex, 0, 0, nullptr, 0);
    });
}

int32_t CReceiverOP::SendParamBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t subIndex,
                                    uint8_t value, const uint8_t* data, uint8_t command)
{
    if (data == nullptr)
        return hvn::E_BAD_ARG;
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildParamPack(length, pack, rcvIndex, command, subIndex, value, 0, data, kParamBlockBytes);
    });
}

int32_t CReceiverOP::ExchangeCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SCommandExchange* exchange)
{
    if (exchange == nullptr || exchange->data == nullptr)
        return hvn::E_NULL_ARG;   // before anything else: the transfer kind stays as it is
    std::vector<uint8_t> reply(kExchangeReplySize, 0);
    int32_t replyLength = 0;
    int32_t result = QueryPack(
        scIndex, portIndex, kCmdExchange, 0, kExchangeTimeoutMs,
        [&](int* length, uint8_t** pack) {
            return BuildKind29Pack(length, pack, rcvIndex, exchange->command, exchange->length, exchange->data);
        },
        reply.data(), kExchangeReplySize, &replyLength);
    if (result == 0) {
        // The card's length field is untrusted: one that does not cover the
        // 7 bytes it counts beyond the data, or that promises more data than
        // the reply can hold, leaves the record's reply as it was.
        const int32_t field = tq::LoadU16LE(reply.data() + 1);
        const int32_t dataLength = field - kExchangeLengthExtra;
        if (dataLength < 0 || dataLength > kExchangeReplySize - kExchangeData) {
            result = hvn::E_MALFORMED;
        } else {
            exchange->status = reply[0];
            exchange->replyLength = dataLength;
            delete[] exchange->reply;
            exchange->reply = new uint8_t[size_t(dataLength)];
            std::copy(reply.begin() + kExchangeData, reply.begin() + kExchangeData + dataLength, exchange->reply);
        }
    }
    return EndOperation(kOpTransfer, result);
}

int32_t CReceiverOP::SendKind6ItemList(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t command,
                                       uint8_t mark, int32_t count, const uint64_t* items, uint32_t value)
{
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildKind6ItemListPack(length, pack, rcvIndex, command, mark, count, items, value);
    });
}

int32_t CReceiverOP::SendCommandPack38(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t p, uint8_t q,
                                       uint8_t r, uint8_t s, uint8_t t, const uint8_t* body, int32_t bodyLength,
                                       uint8_t command)
{
    if (body == nullptr)
        return hvn::E_BAD_ARG;
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildCommandPack38(length, pack, rcvIndex, p, q, r, command, s, t, 0, body, bodyLength);
    });
}
