// Writes to the LED modules behind one receiving card: serial numbers,
// colour gamuts, parameter ids and current gains; and the link command the
// gamut dialog sends after its writes. A module is named by its jx and in
// index, each one byte on the wire. The writes the dialogs start select
// every card of the port first, so that no selection an earlier operation
// left keeps the card from its packs (CardSelection.h); the parameter id,
// which the configuration writes step by step, goes inside the
// configuration's own selection.
#include "rcvop/RcvOperationControl.h"

#include "TQHVNDevice/IReceiverOP.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "rcvop/CardSelection.h"
#include "rcvop/CardWriteRecords.h"
#include "rcvop/CardWriteTarget.h"
#include "tqcommon/Clock.h"

using tqctl::ESelection;
using tqctl::SCardWriteTarget;

namespace {

constexpr int32_t kNoTarget = -1;
// Time the modules get between writes.
constexpr int32_t kAfterSerialMs = 100;
constexpr int32_t kBetweenGamutsMs = 50;
constexpr int32_t kAfterGainMs = 300;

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


} // namespace

bool CRcvOperationControl::WriteModuleUID(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                          const QString& serial)
{
    SCardWriteTarget t;
    if (!tqctl::FindPortTarget(port, t))
        return false;
    const auto bytes = tqctl::SerialBytes(serial);
    const int32_t result =
        t.op->SendModuleUID(t.link, port, card, ModuleByte(jxIndex), ModuleByte(inIndex), bytes.data());
    tq::SleepMs(kAfterSerialMs);
    return result >= 0;
}

bool CRcvOperationControl::WriteModuleColorGamut(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                                 const SPModuleInfo& module)
{
    SCardWriteTarget t;
    if (!tqctl::FindPortTarget(port, t))
        return false;
    const uint8_t jx = ModuleByte(jxIndex);
    const uint8_t in = ModuleByte(inIndex);
    const SModuleGamutRecord origin = tqctl::ModuleGamutRecord(module.origin);
    const SModuleGamutRecord after = tqctl::ModuleGamutRecord(module.after);
    const int32_t first = t.op->SendOriginColorGamut(t.link, port, card, jx, in, &origin);
    tq::SleepMs(kBetweenGamutsMs);
    const int32_t second = t.op->SendAfterColorGamut(t.link, port, card, jx, in, &after);
    if (first < 0 || second < 0)
        return false;
    // The model files the gamuts under the module record's own indices.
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
    SCardWriteTarget t;
    if (!tqctl::FindPortTarget(port, t))
        return false;
    const SModuleCurrentGain record = tqctl::CurrentGainRecord(gain);
    return t.op->SendModuleCurrentGain(t.link, port, card, ModuleByte(jxIndex), ModuleByte(inIndex), &record) >= 0;
}

// Every module of the card as the model knows it, in ascending module
// number; a refused module does not stop the others. A card the model does
// not hold has nothing written to it, which is no success.
bool CRcvOperationControl::WriteAllModuleCurrentGain(int32_t port, int32_t card, const SPModuleGain& gain)
{
    SCardWriteTarget t;
    if (!tqctl::FindWriteTarget(ESelection::ExactlyOne, t))
        return false;
    SReceiverStatus status;
    if (!g_pReceiverControl || !g_pReceiverControl->GetRcvInfo(port, card, status))
        return false;
    if (status.moduleInfos.empty())
        return true;
    tqctl::SelectEveryCard(t.op, t.link, port);
    const SModuleCurrentGain record = tqctl::CurrentGainRecord(gain);
    bool all = true;
    for (const auto& entry : status.moduleInfos) {
        const SPModuleInfo& module = entry.second;
        const int32_t result = t.op->SendModuleCurrentGain(t.link, port, card, ModuleByte(module.jxIndex),
                                                           ModuleByte(module.inIndex), &record);
        all = all && result >= 0;
        tq::SleepMs(kAfterGainMs);
    }
    return all;
}
