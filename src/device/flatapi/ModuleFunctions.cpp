// The flat functions of the LED modules behind the receiving cards of the
// current device.
#include <cstring>

#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "flatapi/FlatFrame.h"

using hvnflat::Byte;
using hvnflat::RunGet;
using hvnflat::RunOp;

namespace {

template <typename Call>
int32_t ModuleOp(const char* function, Call&& call)
{
    return RunOp<IReceiverOP>(function, &IDeviceManager::GetReceiverOP, std::forward<Call>(call));
}

template <typename Result, typename Call>
Result ModuleInfo(const char* function, Result absent, Call&& call)
{
    return RunGet<IReceiverInfo, Result>(function, &IDeviceManager::GetReceiverInfo, absent,
                                         std::forward<Call>(call));
}

// The label entry of `record` for module (index, group), or null.
const SRcvModuleStateEntry* FindLabelEntry(const SRcvModuleStateRecord& record, uint8_t index, uint8_t group)
{
    for (const SRcvModuleStateEntry& entry : record.entries) {
        if (entry.bytes[rcvmodulestate::kModuleIndex] == index && entry.bytes[rcvmodulestate::kModuleGroup] == group)
            return &entry;
    }
    return nullptr;
}

} // namespace

extern "C" {

int HVNModuleDetectStateInfo(int scIndex, int portIndex, SDetectModuleStateParam* param)
{
    return ModuleOp(__func__, [&](IReceiverOP& op) { return op.DetectModuleStateInfos(scIndex, portIndex, *param); });
}

int HVNModuleDetectMonitorInfo(int scIndex, int portIndex, int rcvIndex, SQuickDetectModuleMonitorParam* param)
{
    return ModuleOp(__func__, [&](IReceiverOP& op) {
        return op.DetectModuleMonitorInfo(scIndex, portIndex, rcvIndex, *param);
    });
}

SRcvModuleStateRecord* HVNModuleGetStateInfo(int index)
{
    return ModuleInfo<SRcvModuleStateRecord*>(__func__, nullptr,
                                              [&](IReceiverInfo& info) { return info.GetModuleStateInfo(index); });
}

SRcvModuleStateRecord* HVNModuleGetStateInfoEx(int scIndex, int portIndex, int rcvIndex)
{
    return ModuleInfo<SRcvModuleStateRecord*>(__func__, nullptr, [&](IReceiverInfo& info) {
        return info.GetModuleStateInfoEx(scIndex, portIndex, rcvIndex);
    });
}

SRcvModuleDataRecord* HVNModuleGetMonitorInfo(int index)
{
    return ModuleInfo<SRcvModuleDataRecord*>(__func__, nullptr,
                                             [&](IReceiverInfo& info) { return info.GetModuleMonitorInfo(index); });
}

SRcvModuleDataRecord* HVNModuleGetMonitorInfoEx(int scIndex, int portIndex, int rcvIndex)
{
    return ModuleInfo<SRcvModuleDataRecord*>(__func__, nullptr, [&](IReceiverInfo& info) {
        return info.GetModuleMonitorInfoEx(scIndex, portIndex, rcvIndex);
    });
}

int HVNModuleGetCount(void)
{
    return ModuleInfo<int32_t>(__func__, 0, [](IReceiverInfo& info) { return info.GetModuleCount(); });
}

int HVNModuleGetCountEx(int scIndex, int portIndex)
{
    return ModuleInfo<int32_t>(__func__, 0,
                               [&](IReceiverInfo& info) { return info.GetModuleCountEx(scIndex, portIndex); });
}

int HVNModuleSendLabel(const SModuleLable* labels, int count)
{
    return ModuleOp(__func__, [&](IReceiverOP& op) {
        SModuleLableOPParam param;  // no progress window: on this thread
        return op.SendModuleLabel(labels, count, param);
    });
}

int HVNModuleClearLabel(const SModuleLable* labels, int count)
{
    return ModuleOp(__func__, [&](IReceiverOP& op) {
        SModuleLableOPParam param;
        return op.ClearModuleLabel(labels, count, param);
    });
}

int HVNModuleReadLabel(SModuleLabelRead* read)
{
    return ModuleOp(__func__, [&](IReceiverOP& op) {
        SDetectModuleStateParam request;
        request.mode = RCV_MODULE_STATE_LABEL1;
        request.card = Byte(read->rcvIndex);
        request.moduleIndex = Byte(read->moduleIndex);
        request.moduleGroup = Byte(read->moduleGroup);
        const int32_t result = op.DetectModuleStateInfos(read->scIndex, read->portIndex, request);
        if (result < 0)
            return result;
        // The card's module-state record, as the operation named it.
        if (const SRcvModuleStateRecord* record = request.results[0]) {
            if (const SRcvModuleStateEntry* entry = FindLabelEntry(*record, request.moduleIndex, request.moduleGroup))
                std::memcpy(read->label, entry->bytes + rcvmodulestate::kLabel1, rcvmodulestate::kLabelSize);
        }
        return result;
    });
}

int HVNModuleSendOrSaveCaliCoef(int port, int card, int x, int y, int width, int height, const void* coef,
                                int optionA, int optionB, int optionC)
{
    return ModuleOp(__func__, [&](IReceiverOP& op) {
        const int32_t taken = op.SendOrSaveCaliCoef(x, y, width, height, coef);
        if (taken != 0)
            return taken;
        SSendOrSaveCaliCoefParam param;
        param.option1 = Byte(optionA);
        param.option2 = Byte(optionB);
        param.option3 = Byte(optionC);
        return op.SendOrSaveModuleCaliCoef(port, card, param);
    });
}

int HVNModuleReadbackCaliCoef(int port, int card, void* buffer, int optionA, int optionB)
{
    return ModuleOp(__func__, [&](IReceiverOP& op) {
        SReadCaliCoefParam param;
        param.option1 = Byte(optionA);
        param.option2 = Byte(optionB);
        param.target = buffer;
        return op.ReadbackModuleCaliCoef(port, card, param);
    });
}

} // extern "C"
