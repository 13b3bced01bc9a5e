// Writes to the LED modules behind one receiving card: serial numbers,
// colour gamuts, parameter ids and current gains; and the link command the
// gamut dialog sends after its writes. A module is named by its jx and in
// index, each one byte on the wire. The writes the dialogs start select
// every card of the port first, so that no selection an earlier operation
// left keeps the card from its packs (CardSelection.h); the parameter id,
// which the configuration writes step by step, goes inside the
// configuration's own selection.
//
// The module packs are answered by no card: a pack lost on the way leaves
// the module as it was, or erased where the erase went and the page did not,
// and one damaged on the way leaves a record whose CRC-32 no longer holds.
// A serial number, gamut or current-gain write is therefore told done only
// once the module itself reads back what was sent, the record with its
// check; a write that does not read back so is sent again, a bounded number
// of times, and else told failed. The selection of every card the write
// began with is answered by no card either: lost, it leaves the card out,
// which then takes no module pack and answers no module read. Every card
// of the port is therefore selected again before a write is sent again and
// before a read-back is asked again.
#include "rcvop/RcvOperationControl.h"

#include <array>
#include <cstring>

#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "rcvop/CardSelection.h"
#include "rcvop/CardWriteRecords.h"
#include "rcvop/CardWriteTarget.h"
#include "receiver/ModuleBlockRead.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

using tqctl::ESelection;
using tqctl::SCardWriteTarget;

namespace {

constexpr int32_t kNoTarget = -1;
// Time the modules get between writes.
constexpr int32_t kAfterSerialMs = 100;
constexpr int32_t kBetweenGamutsMs = 50;
constexpr int32_t kAfterGainMs = 300;
// Writes of one record at most while the module does not read it back as
// sent, and askings of one read-back at most while it is not answered.
constexpr int kRecordWrites = 3;
constexpr int kReadBackAskings = 3;

// The steps of the module parameter-id write the configuration worker runs
// one by one.
enum EModuleStep : int32_t {
    kShortDelay = 1,
    kOpenAccess = 2,
    kLongDelay = 3,
    kErase = 4,
    kWaitAfterErase = 5,
    kWriteOnly = 6,
    kShortDelayAfterWrite = 7,
    kCloseAccess = 8,
    kShortDelayAfterClose = 9,
};

uint8_t ModuleByte(int32_t index) { return uint8_t(index); }

// One module of one card, where its writes go.
struct SModuleAt {
    SCardWriteTarget target;
    int32_t port = 0;
    int32_t card = 0;
    uint8_t jx = 0;
    uint8_t in = 0;
};

// The page a module keeps of a record: the record, zeros, and the CRC-32
// of the bytes before it at the end.
std::array<uint8_t, moduleblock::kBlockSize> RecordPage(const void* record, size_t size)
{
    std::array<uint8_t, moduleblock::kBlockSize> page{};
    std::memcpy(page.data(), record, size);
    tq::StoreU32LE(page.data() + moduleblock::kContentSize, Crc32(page.data(), moduleblock::kContentSize));
    return page;
}

// Every card of the module's port selected again, before a write or a
// read-back is asked again.
void SelectAgain(const SModuleAt& m)
{
    tqctl::SelectEveryCard(m.target.op, m.target.link, m.port);
}

// Whether the module's page of `sector` reads back as `page`; a read-back
// not answered is asked again. `answered` tells whether any asking was.
bool HoldsPage(const SModuleAt& m, uint8_t sector, const std::array<uint8_t, moduleblock::kBlockSize>& page,
               bool& answered)
{
    tqctl::SModuleBlock held;
    for (int asked = 0; asked < kReadBackAskings && !held.answered; ++asked) {
        if (asked > 0)
            SelectAgain(m);
        held = tqctl::ReadModuleBlock(m.target.op, m.target.link, m.port, m.card, m.jx, m.in, sector);
    }
    answered = held.answered;
    return held.answered && held.bytes == page;
}

// Writes a record with `send` until the module reads back its page as
// sent, at most kRecordWrites times. A module that answers none of the
// read-backs after the first write is not written again: nothing of it
// answers, and each write would wait out the same read-backs.
template <class Send>
bool WriteRecordChecked(const SModuleAt& m, uint8_t sector, const void* record, size_t size, Send send)
{
    const auto page = RecordPage(record, size);
    for (int written = 0; written < kRecordWrites; ++written) {
        if (written > 0)
            SelectAgain(m);
        if (send() < 0)
            return false;
        bool answered = false;
        if (HoldsPage(m, sector, page, answered))
            return true;
        if (!answered)
            return false;
    }
    return false;
}

// Whether a gain entry read back holds the gain sent, its check holding.
bool HoldsGain(const SModuleGainEntry& held, const SModuleGainEntry& sent)
{
    return held.valid == 1 && held.gain == sent.gain;
}

enum class EGainWrite { Held, NotHeld, Unanswered };

// Writes the current gains until the module reads them back as sent (each
// entry's check holding), at most kRecordWrites times; a module that does
// not answer a read-back is not written again.
EGainWrite WriteGainChecked(const SModuleAt& m, const SModuleCurrentGain& gain)
{
    for (int written = 0; written < kRecordWrites; ++written) {
        if (written > 0)
            SelectAgain(m);
        if (m.target.op->SendModuleCurrentGain(m.target.link, m.port, m.card, m.jx, m.in, &gain) < 0)
            return EGainWrite::NotHeld;
        SModuleCurrentGain held;
        bool answered = false;
        for (int asked = 0; asked < kReadBackAskings && !answered; ++asked) {
            if (asked > 0)
                SelectAgain(m);
            held = SModuleCurrentGain{};
            answered = m.target.op->ReadbackModuleCurrentGain(m.target.link, m.port, m.card, m.jx, m.in, &held) >= 0;
        }
        if (!answered)
            return EGainWrite::Unanswered;
        if (HoldsGain(held.red, gain.red) && HoldsGain(held.green, gain.green) && HoldsGain(held.blue, gain.blue) &&
            HoldsGain(held.global, gain.global))
            return EGainWrite::Held;
    }
    return EGainWrite::NotHeld;
}

} // namespace

bool CRcvOperationControl::WriteModuleUID(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                          const QString& serial)
{
    SModuleAt m{{}, port, card, ModuleByte(jxIndex), ModuleByte(inIndex)};
    if (!tqctl::FindPortTarget(port, m.target))
        return false;
    const auto bytes = tqctl::SerialBytes(serial);
    const bool held = WriteRecordChecked(m, moduleblock::kUid, bytes.data(), moduleblock::kUidSize, [&] {
        const int32_t result = m.target.op->SendModuleUID(m.target.link, port, card, m.jx, m.in, bytes.data());
        tq::SleepMs(kAfterSerialMs);
        return result;
    });
    return held;
}

bool CRcvOperationControl::WriteModuleColorGamut(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                                 const SPModuleInfo& module)
{
    SModuleAt m{{}, port, card, ModuleByte(jxIndex), ModuleByte(inIndex)};
    if (!tqctl::FindPortTarget(port, m.target))
        return false;
    IReceiverOP* op = m.target.op;
    const int32_t link = m.target.link;
    const SModuleGamutRecord origin = tqctl::ModuleGamutRecord(module.origin);
    const SModuleGamutRecord after = tqctl::ModuleGamutRecord(module.after);
    const bool first = WriteRecordChecked(m, moduleblock::kOriginGamut, &origin, sizeof origin, [&] {
        return op->SendOriginColorGamut(link, port, card, m.jx, m.in, &origin);
    });
    tq::SleepMs(kBetweenGamutsMs);
    const bool second = first && WriteRecordChecked(m, moduleblock::kTargetGamut, &after, sizeof after, [&] {
        return op->SendAfterColorGamut(link, port, card, m.jx, m.in, &after);
    });
    if (!second)
        return false;
    // What the module read back is what the model files, under the module
    // record's own indices.
    if (IRcvStatusData* status = tqctl::CurrentCardStatus()) {
        const SOutputMask mask = GetPortInfo(port);
        status->SetModuleColorGamut(false, mask, card, module.jxIndex, module.inIndex, module.origin);
        status->SetModuleColorGamut(true, mask, card, module.jxIndex, module.inIndex, module.after);
    }
    return true;
}

// No selection is needed: the link id is the caller's. The card operations
// take the link alone; the caller's argument has no part in the command.
int32_t CRcvOperationControl::SendLinkCommand(int32_t linkId, void* argument)
{
    (void)argument;
    IReceiverOP* op = LookUpCurrent().receiverOP;
    return op ? op->SendLinkCommand(linkId) : kNoTarget;
}

int32_t CRcvOperationControl::WriteModuleParamId(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                                 const SCabinetParam& cabinet, int32_t step)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(ESelection::ExactlyOne, t))
        return kNoTarget;
    const uint8_t jx = ModuleByte(jxIndex);
    const uint8_t in = ModuleByte(inIndex);
    const SModuleCabinetRecord record = tqctl::ModuleParamIdRecord(cabinet.paramID);
    switch (step) {
    case kShortDelay:
    case kShortDelayAfterWrite:
    case kShortDelayAfterClose:
        return t.op->Delay20();
    case kOpenAccess:
        return t.op->ModuleSwitchOn(t.link, port, card, jx, in);
    case kLongDelay:
        return t.op->Delay50();
    case kErase:
        return t.op->EraseModuleSector243(t.link, port, card, jx, in);
    case kWaitAfterErase:
        return t.op->Wait200();
    case kWriteOnly:
        return t.op->SendModuleCabinetNoErase(t.link, port, card, jx, in, &record);
    case kCloseAccess:
        return t.op->ModuleSwitchOff(t.link, port, card, jx, in);
    default:
        return t.op->SendModuleCabinet(t.link, port, card, jx, in, &record);
    }
}

bool CRcvOperationControl::WriteModuleCurrentGain(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                                  const SPModuleGain& gain)
{
    SModuleAt m{{}, port, card, ModuleByte(jxIndex), ModuleByte(inIndex)};
    if (!tqctl::FindPortTarget(port, m.target))
        return false;
    return WriteGainChecked(m, tqctl::CurrentGainRecord(gain)) == EGainWrite::Held;
}

// Every module of the card as the model knows it, in ascending module
// number; a module that does not take the gains does not stop the others,
// but a card that answers neither a module's read-back nor its detection
// then has gone: its later modules are not written (each would wait out its
// read-backs). A card the model does not hold has nothing written to it,
// which is no success.
bool CRcvOperationControl::WriteAllModuleCurrentGain(int32_t port, int32_t card, const SPModuleGain& gain)
{
    SModuleAt m{{}, port, card, 0, 0};
    if (!tqctl::FindWriteTarget(ESelection::ExactlyOne, m.target))
        return false;
    SReceiverStatus status;
    if (!g_pReceiverControl || !g_pReceiverControl->GetRcvInfo(port, card, status))
        return false;
    if (status.moduleInfos.empty())
        return true;
    tqctl::SelectEveryCard(m.target.op, m.target.link, port);
    const SModuleCurrentGain record = tqctl::CurrentGainRecord(gain);
    bool all = true;
    for (const auto& entry : status.moduleInfos) {
        m.jx = ModuleByte(entry.second.jxIndex);
        m.in = ModuleByte(entry.second.inIndex);
        const EGainWrite written = WriteGainChecked(m, record);
        all = all && written == EGainWrite::Held;
        tq::SleepMs(kAfterGainMs);
        SRcvCardRecord* detected = nullptr;
        if (written == EGainWrite::Unanswered && m.target.op->DetectOne(m.target.link, port, card, &detected) < 0)
            break;
    }
    return all;
}
