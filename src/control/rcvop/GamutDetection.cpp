// The colour gamuts of the modules behind the selected cards, read back
// into the receiver-status model: origin (selector 0) and after (selector 1).
#include "rcvop/RcvOperationControl.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <memory>

#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "VelmoraTQControl/IOutputPortControl.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "rcvop/RcvStatusBuilder.h"
#include "receiver/ModuleBlockRead.h"
#include "tqcommon/Clock.h"

namespace {

constexpr int32_t kProgressType = 8;
constexpr int32_t kDetectQuick = 5;
constexpr int32_t kDetectingPollMs = 50;
// A card detection over every port ends well within this; a flag still set
// after it is a detection that never finished, and the read does not start.
constexpr int64_t kDetectingWaitMs = 60000;
constexpr int32_t kProgressFailed = 2;
// A read the card does not answer is asked again, up to this many askings
// in all, so that one lost or late answer does not leave a card unread.
// Once a read stays unanswered through them all, the card's later reads
// are asked once each: a card that stopped answering is not kept waiting on.
constexpr int kReadAskings = 3;
// The port's quick count, which the module reads find a card in, is asked
// again while it does not hold the card, up to this many askings in all.
constexpr int kCountAskings = 3;

// One card's two gamut blocks.
struct SGamutBlocks {
    SQuickDetectModuleColorGamutParam origin;
    SQuickDetectModuleColorGamutParam after;
};

bool NetworkMode() { return g_pPreferenceControl && g_pPreferenceControl->GetDefaultNetworkMode(); }

// The link of the first selected processor; false when none is selected.
bool FirstSelectedLink(int32_t& link)
{
    QList<QUuid> selected;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(selected);
    if (selected.isEmpty())
        return false;
    link = g_pPrcBasicControl ? int32_t(g_pPrcBasicControl->GetDeviceLinkInfo(selected.front()).ipAddress) : 0;
    return true;
}

// Waits while a card detection runs; false when it is still running after
// the time-out.
bool WaitWhileDetecting()
{
    const int64_t end = tq::NowMs() + kDetectingWaitMs;
    while (g_pRuntimeControl && g_pRuntimeControl->IsDetecting()) {
        if (tq::NowMs() >= end) {
            qWarning().noquote() << QStringLiteral("The colour gamut read did not start: a card detection "
                                                   "was still running after %1 s.")
                                        .arg(kDetectingWaitMs / 1000);
            return false;
        }
        tq::SleepMs(kDetectingPollMs);
    }
    return true;
}

// The gamut of an erased block: no number in any field.
SPColorGamutInfo ErasedGamut()
{
    std::array<uint8_t, moduleblock::kBlockSize> erased;
    erased.fill(0xFF);
    return tqctl::GamutFromBytes(erased.data());
}

// The module gamuts of a read into the model, each under the port its
// record names; entries are read within the record's own count and bytes.
// A record whose CRC-32 does not hold (one a write left erased or took
// damaged) holds no gamut: it is filed as an erased block, not as values.
void StoreGamuts(IRcvStatusData* status, const SQuickDetectModuleColorGamutParam& block, bool after)
{
    const int32_t held = block.count;  // a packed field: read by value
    const int32_t records = std::clamp(held, 0, RCV_MODULE_RESULT_ENTRIES);
    for (int32_t i = 0; i < records; ++i) {
        const SRcvModuleDataRecord* record = block.results[i];
        if (!record)
            continue;
        const SOutputMask mask =
            g_pOutputPortControl ? g_pOutputPortControl->GetPortMaskAt(record->portIndex) : SOutputMask();
        const size_t item = rcvmoduledata::kGamutItemSize;
        const size_t items = std::min(size_t(std::max(record->count, 0)), record->data.size() / item);
        for (size_t k = 0; k < items; ++k) {
            const uint8_t* e = record->data.data() + k * item;
            const SPColorGamutInfo gamut = e[rcvmoduledata::kItemValid] != 0
                                               ? tqctl::GamutFromBytes(e + rcvmoduledata::kItemContent)
                                               : ErasedGamut();
            status->SetModuleColorGamut(after, mask, record->rcvIndex, e[rcvmoduledata::kItemModuleIndex],
                                        e[rcvmoduledata::kItemModuleGroup], gamut);
        }
    }
}

// The gamut a module's block holds. A block whose check fails holds none:
// it reads as an erased block does (no number in any field).
SPColorGamutInfo GamutOfBlock(const tqctl::SModuleBlock& block)
{
    return block.holds ? tqctl::GamutFromBytes(block.bytes.data()) : ErasedGamut();
}

// Both gamuts of every module of a card whose modules share indices, each
// read from the module's own blocks; false for a card of no such modules.
// A module that does not answer keeps the gamuts it had in the model, and
// `answered` is false then. `port` names the card in the model,
// `readPort` on the wire.
template <class Step>
bool ReadModuleGamutsOneByOne(IReceiverOP* op, IRcvStatusData* status, int32_t link, int32_t port, int32_t readPort,
                              int32_t card, Step step, bool& answered)
{
    const SOutputMask mask = g_pOutputPortControl ? g_pOutputPortControl->GetPortMask(port) : SOutputMask();
    SReceiverStatus held;
    if (!status->GetRcvStatus(mask, card, held) || !tqctl::ModulesShareIndices(held))
        return false;
    answered = true;
    for (const bool after : {false, true}) {
        for (const auto& entry : held.moduleInfos) {
            const SPModuleInfo& module = entry.second;
            const int askings = answered ? kReadAskings : 1;
            tqctl::SModuleBlock block;
            for (int asked = 0; asked < askings && !block.answered; ++asked)
                block = tqctl::ReadModuleBlock(op, link, readPort, card, module.jxIndex, module.inIndex,
                                               after ? moduleblock::kTargetGamut : moduleblock::kOriginGamut);
            if (!block.answered) {
                answered = false;
                continue;
            }
            status->SetModuleColorGamut(after, mask, card, module.jxIndex, module.inIndex, GamutOfBlock(block));
        }
        step();
    }
    return true;
}

// Whether a gamut read of one card brought the card's record: a read the
// card did not answer, or one of a card the quick detection no longer
// found, brings none. The latter reads nothing and ends with 1, and the
// record it then hands back is the one an earlier read left: only a read
// that ran (0) brought the card's.
bool ReadBroughtRecord(int32_t result, const SQuickDetectModuleColorGamutParam& block)
{
    const int32_t count = block.count;  // a packed field: read by value
    return result == 0 && count > 0 && block.results[0] != nullptr;
}

// The port's quick count: the module reads find the card only when it
// holds it (an answer lost or cut on the way holds fewer cards, or none).
void CountPort(IReceiverOP* op, int32_t link, int32_t port, int32_t card, SQuickDetectRcvsParam& detect)
{
    for (int asked = 0; asked < kCountAskings; ++asked) {
        detect = SQuickDetectRcvsParam{};
        detect.detectType = kDetectQuick;
        detect.count = RCV_DETECT_RESULT_ENTRIES;
        if (op->DetectAll(link, port, detect) >= 0 && detect.count > card)
            return;
    }
}

// One gamut read of a card (`kind` 0 the origin gamut, 1 the after),
// asked up to `askings` times until it brings the card's record.
bool ReadGamutBlock(IReceiverOP* op, int32_t link, int32_t port, int32_t card, uint8_t kind, int askings,
                    SQuickDetectModuleColorGamutParam& block)
{
    for (int asked = 0; asked < askings; ++asked) {
        block = SQuickDetectModuleColorGamutParam{};
        block.gamutKind = kind;
        if (ReadBroughtRecord(op->DetectColorGamut(link, port, card, block), block))
            return true;
    }
    return false;
}

// Both gamut reads of one card; `step` is called after each. False when
// the card did not answer them: what the model holds of it is then kept.
template <class Step>
bool ReadCardGamuts(IReceiverOP* op, IRcvStatusData* status, int32_t link, int32_t port, int32_t card, Step step)
{
    int32_t readLink = link;
    int32_t readPort = port;
    if (NetworkMode()) {
        readLink = 0;
        readPort = 0;
    }
    // Modules that share an index come in the card's images as one: each
    // is read from its own blocks.
    bool answered = false;
    if (ReadModuleGamutsOneByOne(op, status, readLink, port, readPort, card, step, answered))
        return answered;
    auto blocks = std::make_unique<SGamutBlocks>();
    const bool origin = ReadGamutBlock(op, readLink, readPort, card, 0, kReadAskings, blocks->origin);
    step();
    const bool after = ReadGamutBlock(op, readLink, readPort, card, 1, origin ? kReadAskings : 1, blocks->after);
    step();
    if (!origin || !after)
        return false;
    StoreGamuts(status, blocks->origin, false);
    StoreGamuts(status, blocks->after, true);
    return true;
}

} // namespace

int32_t CRcvOperationControl::DetectColorGamut()
{
    std::vector<SRcvCardKey> cards;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedRcvList(cards);
    const int32_t none = int32_t(cards.size());
    IReceiverOP* op = LookUpCurrent().receiverOP;
    IRcvStatusData* status = tqctl::CurFeature<IRcvStatusData>(tqiid::IRcvStatusData);
    if (!op) {
        if (status)
            status->ClearRcvStatus();
        return none;
    }
    int32_t link = 0;
    if (!status || !FirstSelectedLink(link))
        return none;
    Report(kProgressType, 0, 0);
    const double step = cards.empty() ? 0.0 : 100.0 / double(cards.size()) * 0.5;
    if (!WaitWhileDetecting()) {
        Report(kProgressType, kProgressFailed, 0);
        return none;
    }
    int32_t unanswered = 0;
    double sum = 0.0;
    auto detect = std::make_unique<SQuickDetectRcvsParam>();
    for (const SRcvCardKey& key : cards) {
        const int32_t port = key.sPortMask.globalPortIndex;
        CountPort(op, link, port, key.index, *detect);
        const bool answered = ReadCardGamuts(op, status, link, port, key.index, [&] {
            sum += step;
            Report(kProgressType, 0, int32_t(sum));
        });
        if (!answered)
            ++unanswered;
    }
    Report(kProgressType, 1, 100);
    return unanswered;
}

bool CRcvOperationControl::DetectCabinetColorGamut(const SRcvCardKey& card)
{
    IReceiverOP* op = LookUpCurrent().receiverOP;
    IRcvStatusData* status = tqctl::CurFeature<IRcvStatusData>(tqiid::IRcvStatusData);
    if (!op) {
        if (status)
            status->ClearRcvStatus();
        return false;
    }
    int32_t link = 0;
    if (!status || !FirstSelectedLink(link))
        return false;
    if (!WaitWhileDetecting())
        return false;
    return ReadCardGamuts(op, status, link, card.sPortMask.globalPortIndex, card.index, [] {});
}
