// The flat functions of the function cards behind the current device.
#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/IFuncCardInfo.h"
#include "TQHVNDevice/IFuncCardOP.h"
#include "flatapi/FlatFrame.h"

using hvnflat::Byte;
using hvnflat::RunGet;
using hvnflat::RunOp;

namespace {

template <typename Call>
int32_t CardOp(const char* function, Call&& call)
{
    return RunOp<IFuncCardOP>(function, &IDeviceManager::GetFuncCardOP, std::forward<Call>(call));
}

template <typename Result, typename Call>
Result CardInfo(const char* function, Result absent, Call&& call)
{
    return RunGet<IFuncCardInfo, Result>(function, &IDeviceManager::GetFuncCardInfo, absent, std::forward<Call>(call));
}

} // namespace

extern "C" {

int HVNFuncCardDetectAll(int processor, int port)
{
    return CardOp(__func__, [&](IFuncCardOP& op) { return op.DetectAll(processor, Byte(port)); });
}

int HVNFuncCardDetectOne(int processor, int port, int card)
{
    return CardOp(__func__, [&](IFuncCardOP& op) { return op.DetectOne(processor, Byte(port), card); });
}

SFuncCardInfo* HVNFuncCardGetInfo(int index)
{
    return CardInfo<SFuncCardInfo*>(__func__, nullptr, [&](IFuncCardInfo& info) { return info.GetInfo(index); });
}

SFuncCardInfo* HVNFuncCardGetInfoEx(int processor, int port, int card)
{
    return CardInfo<SFuncCardInfo*>(__func__, nullptr,
                                    [&](IFuncCardInfo& info) { return info.GetInfoEx(processor, port, card); });
}

int HVNFuncCardGetCount(void)
{
    return CardInfo<int32_t>(__func__, 0, [](IFuncCardInfo& info) { return info.GetCount(); });
}

int HVNFuncCardSaveFuncCardParam(int processor, int port, int card, int flag)
{
    return CardOp(__func__, [&](IFuncCardOP& op) {
        const uint8_t copy = Byte(flag);
        return op.SaveFuncCardParam(processor, Byte(port), card, &copy);
    });
}

int HVNFuncCardSetBrightCurveParam(int processor, int port, int card, const void* curve)
{
    return CardOp(__func__, [&](IFuncCardOP& op) { return op.SetBrightCurveParam(processor, Byte(port), card, curve); });
}

int HVNFuncCardSetLuxmeterTable(int processor, int port, int card, const void* table)
{
    return CardOp(__func__, [&](IFuncCardOP& op) { return op.SetLuxmeterTable(processor, Byte(port), card, table); });
}

int HVNFuncCardSetRelayAutoCtrlCondition(int processor, int port, int card, const SRelayAutoCtrlCondition* condition)
{
    return CardOp(__func__, [&](IFuncCardOP& op) {
        return op.SetRelayAutoCtrlCondition(processor, Byte(port), card, condition);
    });
}

int HVNFuncCardSetRelayManually(int processor, int port, int card, const void* states)
{
    return CardOp(__func__, [&](IFuncCardOP& op) { return op.SetRelayManually(processor, Byte(port), card, states); });
}

int HVNFuncCardSetRelayTimingCtrlCmd(int processor, int port, int card, const SRelayTimingGroup* group)
{
    return CardOp(__func__,
                  [&](IFuncCardOP& op) { return op.SetRelayTimingCtrlCmd(processor, Byte(port), card, group); });
}

int HVNFuncCardSetRelayNameInfo(int processor, int port, int card, const void* names)
{
    return CardOp(__func__, [&](IFuncCardOP& op) { return op.SetRelayNameInfo(processor, Byte(port), card, names); });
}

int HVNFuncCardSetFuncCardTime(int processor, int port, int card, SFuncCardTime time)
{
    // `time` is the function's own copy of the caller's record.
    return CardOp(__func__, [&](IFuncCardOP& op) { return op.SetFuncCardTime(processor, Byte(port), card, &time); });
}

int HVNFuncCardResetFactory(int processor, int port, int card, SProgressRange* progress)
{
    return CardOp(__func__, [&](IFuncCardOP& op) {
        // The operation copies the parameter before a worker takes it over.
        SResetFactoryParam copy;
        copy.pProgress = progress;
        return op.ResetFactory(static_cast<uint32_t>(processor), Byte(port), card, copy);
    });
}

} // extern "C"
