// Fuzz entry point: processor notifications and detection answers from
// untrusted bytes, decoded and delivered to a host that ignores them.
// Byte 0 selects the message (below 0x80 a notification id from the table,
// from 0x80 a detection answer); the rest is the payload.
#include "pelorin/PelorinDetectDelivery.h"
#include "pelorin/PelorinOP.h"
#include "support/NullHostCallBack.h"
#include "support/ScriptedCommandPath.h"

#include <cstddef>
#include <cstdint>

namespace {

// The selector picks an entry by its remainder modulo the 36 entries, so order and count are part
// of the input format: selector 40 gives index 4, which is 0x010204. Adding or moving an entry
// changes what stored inputs mean.
const int32_t kNotifyIds[] = {0x010101, 0x010201, 0x010202, 0x010203, 0x010204, 0x010205, 0x010206, 0x010207,
                              0x010208, 0x010209, 0x01020A, 0x010301, 0x010302, 0x010303, 0x010304, 0x010401,
                              0x010402, 0x010504, 0x010505, 0x010506, 0x010601, 0x010701, 0x010702, 0x010703,
                              0x010704, 0x010705, 0x010706, 0x010801, 0x010802, 0x010803, 0x010804, 0x010805,
                              0x010901, 0x010902, 0x010A01, 0x020902};

// Decodes the payload as Answer and calls deliver only when decoding returns 0, so a half-read
// answer never reaches the host. Deliver can be a plain function or a lambda, as long as it takes
// host, identity and answer.
template <class Answer, class Deliver>
void Detection(IHostCallBack& host, const uint8_t* data, size_t size, Deliver deliver)
{
    Answer answer;
    if (pelorin::DecodeProcessorMessage(data, size, answer, "fuzz answer") == 0)
        deliver(host, "00000000-0000-0000-0000000000000001", answer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // These objects are built once and reused by later inputs. The link object holds the path and
    // leases the host through the guard, so both must be built before it.
    static tqtest::CNullHostCallBack host;
    static tqtest::CScriptedCommandPath path;
    static CHostCallBackGuard hostGuard(&host);
    static CPelorinOP op(&path, [] { return hostGuard.Lease(); }, [] { return 8; });
    // The static initialiser records the link once, before the first notification. Address and
    // port must equal those passed to OnAsyncNotify below, since events of an unknown link are not
    // delivered.
    static const bool recorded = [] {
        SChainKey key;
        key.address = 0x0100007F;
        key.port = 9999;
        return op.Links().Record(key, "00000000-0000-0000-0000000000000001");
    }();
    (void)recorded;
    const uint8_t selector = data[0];
    const uint8_t* payload = data + 1;
    // A one-byte input gives a length of 0, with payload pointing just past the data.
    const size_t n = size - 1;
    if (selector < 0x80) {
        const int32_t id = kNotifyIds[selector % (sizeof kNotifyIds / sizeof kNotifyIds[0])];
        op.OnAsyncNotify(0x0100007F, 9999, 0, id, payload, int32_t(n));
        return 0;
    }
    SChainKey key;
    SProjectFileFlags flags;
    // Nine answer types share the upper half of the selector range: 0x8A is 10 past 0x80,
    // remainder 1, the status answer. Remainder 8 falls to default.
    switch ((selector - 0x80) % 9) {
    case 0:
        Detection<DetectAnswer::AnswerDetectBasicInfo>(host, payload, n,
                                                       [&](IHostCallBack& h, const std::string& i, const auto& a) {
                                                           // The lambda supplies the key, which Detection's
                                                           // three-argument call has no place for.
                                                           pelorin::DeliverBasicInfo(h, i, key, a);
                                                       });
        break;
    case 1:
        Detection<DetectAnswer::AnswerDetectStatusInfo>(host, payload, n, pelorin::DeliverStatusInfo);
        break;
    case 2:
        Detection<DetectAnswer::AnswerDetectInputsignal>(host, payload, n, pelorin::DeliverInputSignals);
        break;
    case 3:
        Detection<DetectAnswer::AnswerDetectOutputPort>(host, payload, n, pelorin::DeliverOutputPorts);
        break;
    case 4:
        Detection<DetectAnswer::AnswerDetectRcvInfo>(host, payload, n, pelorin::DeliverReceivers);
        break;
    case 5:
        Detection<DetectAnswer::AnswerDetectProject>(host, payload, n,
                                                     [&](IHostCallBack& h, const std::string& i, const auto& a) {
                                                         pelorin::DeliverCurrentProject(h, i, a, flags);
                                                     });
        break;
    case 6:
        Detection<DetectAnswer::AnswerDetectCabinetPacks>(host, payload, n, pelorin::DeliverParamPacks);
        break;
    case 7:
        Detection<DetectAnswer::AnswerDetectHistoryLog>(host, payload, n, pelorin::DeliverHistoryLog);
        break;
    default:
        Detection<DetectAnswer::AnswerDetectTranscInfo>(host, payload, n, pelorin::DeliverTranscInfo);
        break;
    }
    return 0;
}
