// The flat functions of an S-family processor that is the current device.
// Records taken by value have the layout of this interface; each is copied
// field by field into the operation's own record.
#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/IProcessorSInfo.h"
#include "TQHVNDevice/IProcessorSOP.h"
#include "flatapi/FlatFrame.h"

using hvnflat::Byte;
using hvnflat::RunGet;
using hvnflat::RunOp;

namespace {

// Fixes the interface and the manager's accessor for RunOp, so an exported function gives just its
// own name and a lambda holding the one call to make. Conversions and null checks written in that
// lambda run once RunOp has an operation to pass it, not before.
template <typename Call>
int32_t SOp(const char* function, Call&& call)
{
    // The accessor goes as a pointer to member, so the manager is looked up by RunOp and not by
    // the functions of this file.
    return RunOp<IProcessorSOP>(function, &IDeviceManager::GetProcessorSOP, std::forward<Call>(call));
}

// The reading counterpart of SOp. The caller chooses `absent`, the answer when there is no
// information: a null pointer for a record, 0 for a count, 0.0 for a percentage. Result is named
// explicitly at each call, as a bare nullptr would otherwise deduce as std::nullptr_t and not as
// the record's pointer type.
template <typename Result, typename Call>
Result SInfo(const char* function, Result absent, Call&& call)
{
    return RunGet<IProcessorSInfo, Result>(function, &IDeviceManager::GetProcessorSInfo, absent,
                                           std::forward<Call>(call));
}

// A record the operation takes by reference: a null address is refused.
template <typename Record, typename Call>
int32_t WithRecord(const Record* record, Call&& call)
{
    // The call is evaluated for a non-null address alone, so the dereference can't meet a null
    // one. The lambda's parameter type decides which operation record the caller's record has to
    // bind to.
    return record ? std::forward<Call>(call)(*record) : hvn::E_NULL_ARG;
}

// Fields are matched by name, so the two records may order them differently. The result has no
// initializer: a field added to the operation's record needs its own assignment here, or it keeps
// whatever default initialization leaves in it.
SSRealtimeColor ToOperation(const SSSetRealtimeBrightColorTemp& v)
{
    SSRealtimeColor r;
    r.brightness = v.brightness;
    r.red = v.red;
    r.green = v.green;
    r.blue = v.blue;
    r.colourTemperature = v.colourTemperature;
    r.gamma = v.gamma;
    return r;
}

SSIpAddr ToOperation(const SSSetIPAddr& v)
{
    SSIpAddr r;
    r.mode = v.mode;
    r.address = v.address;
    r.value8 = v.value8;
    r.value12 = v.value12;
    return r;
}

SSBrightness ToOperation(const SSSetBrightness& v)
{
    SSBrightness r;
    r.linear = v.linear;
    r.percent = v.percent;
    return r;
}

// The sources differ even where the names agree: this record has `fourth` and no brightness, while
// the realtime one has brightness and no `fourth`. The two overloads are therefore not
// interchangeable.
SSColorTemperature ToOperation(const SSSetColorTemperature& v)
{
    SSColorTemperature r;
    r.gamma = v.gamma;
    r.red = v.red;
    r.green = v.green;
    r.blue = v.blue;
    r.fourth = v.fourth;
    r.colourTemperature = v.colourTemperature;
    return r;
}

// The parts of the date pass through unchanged. Neither their ranges nor the agreement of
// dayOfWeek with year, month and day is checked here.
SSRtcTime ToOperation(const SSSetRTCBeginTime& v)
{
    SSRtcTime r;
    r.year = v.year;
    r.month = v.month;
    r.day = v.day;
    r.dayOfWeek = v.dayOfWeek;
    r.hour = v.hour;
    r.minute = v.minute;
    r.second = v.second;
    return r;
}

SSTestMode ToOperation(const SSSetTestMode& v)
{
    SSTestMode r;
    r.mode = v.mode;
    r.valueA = v.valueA;
    r.valueB = v.valueB;
    return r;
}

SSSeamColor ToOperation(const SSSetSeamColorEnable& v)
{
    SSSeamColor r;
    r.enable = v.enable;
    r.value2 = v.value2;
    r.value4 = v.value4;
    r.value8 = v.value8;
    r.value10 = v.value10;
    r.value12 = v.value12;
    r.value14 = v.value14;
    return r;
}

SSSeamCrosshairs ToOperation(const SSSetSeamCrosshairsCoordinate& v)
{
    SSSeamCrosshairs r;
    r.enable = v.enable;
    r.value2 = v.value2;
    r.byte4 = v.byte4;
    // The bound 5 has to stay within the length of both arrays; if they grow, the elements from
    // index 5 on are not copied until it is raised too.
    for (size_t i = 0; i < 5; ++i)
        r.values[i] = v.values[i];
    return r;
}

} // namespace

extern "C" {

int HVNProcessorSDetectAll(void)
{
    // __func__ is evaluated outside the lambda, which makes it the exported function's name;
    // inside the lambda it would name the lambda's call operator.
    return SOp(__func__, [](IProcessorSOP& op) {
        SPrcDetectFlag flag;
        // This is the one field set here; any other field of the flag keeps what the type's own
        // initialization gives it.
        flag.clearFirst = 1;
        return op.DetectAll(flag);
    });
}

int HVNProcessorSDetectOne(int processor)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.DetectOne(processor); });
}

SRcvLayoutSenderRecord* HVNProcessorSGetInfo(int index)
{
    return SInfo<SRcvLayoutSenderRecord*>(__func__, nullptr, [&](IProcessorSInfo& info) { return info.GetInfo(index); });
}

int HVNProcessorSGetPortCount(int index)
{
    // 0 has two meanings for the caller: there is no information at all, or there is no record for
    // this index. A record whose portCount is 0 looks the same.
    return SInfo<int32_t>(__func__, 0, [&](IProcessorSInfo& info) {
        const SRcvLayoutSenderRecord* record = info.GetInfo(index);
        return record ? record->portCount : 0;
    });
}

double HVNProcessorSGetPortUsePercent(int index, int width, int height)
{
    return SInfo<double>(__func__, 0.0,
                         [&](IProcessorSInfo& info) { return info.GetPortUsePercent(index, width, height); });
}

void HVNProcessorSGetTypeNameAndVersion(int index, char* text, int* length)
{
    hvnflat::RunVoid<IProcessorSInfo>(
        __func__, &IDeviceManager::GetProcessorSInfo,
        [&](IProcessorSInfo& info) { info.GetTypeNameAndVersion(index, text, length); },
        [&] {
            // Without an information object the caller reads length 0 and `text` is not written.
            // The length pointer may be null here, hence the test.
            if (length)
                *length = 0;
        });
}

int HVNProcessorSSetRealtimeBrightColorTemp(int processor, SSSetRealtimeBrightColorTemp value)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SetRealtimeBrightColorTemp(processor, ToOperation(value)); });
}

int HVNProcessorSSetScreenShowOnOrOff(int processor, int value)
{
    // The int of the flat interface passes through Byte before it reaches the operation. The other
    // on/off style settings with an int value do the same.
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SetScreenShowOnOrOff(processor, Byte(value)); });
}

int HVNProcessorSSetBanAllPortOutput(int processor, int value)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SetBanAllPortOutput(processor, Byte(value)); });
}

int HVNProcessorSSetScreenLocked(int processor, int value)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SetScreenLocked(processor, Byte(value)); });
}

int HVNProcessorSSetName(int processor, const void* name)
{
    // No length travels with the name, so the caller's buffer has to hold as many bytes as the
    // operation reads.
    return SOp(__func__,
               [&](IProcessorSOP& op) { return op.SetName(processor, static_cast<const uint8_t*>(name)); });
}

int HVNProcessorSSetDMXParam(const int* list, int count, const SSSetDMXParam* value)
{
    return SOp(__func__, [&](IProcessorSOP& op) {
        // The order matters for the result: a null `value` gives E_NULL_ARG once the lambda runs,
        // and the list and count are then not looked at. For a non-null one they go to the
        // operation as given.
        return WithRecord(value, [&](const SSDmxParam& r) { return op.SetDMXParam(list, count, r); });
    });
}

int HVNProcessorSSetIPAddr(const int* list, int count, SSSetIPAddr value)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SetIPAddr(list, count, ToOperation(value)); });
}

int HVNProcessorSSetLayoutFromProcessor(int processor, int value)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SetLayoutFromProcessor(processor, Byte(value)); });
}

int HVNProcessorSSetBrightness(const int* list, int count, SSSetBrightness value)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SetBrightness(list, count, ToOperation(value)); });
}

int HVNProcessorSSetColorTemperature(const int* list, int count, SSSetColorTemperature value)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SetColorTemperature(list, count, ToOperation(value)); });
}

int HVNProcessorSSetEnablePeriodBrightAdj(const int* list, int count, int value)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SetEnablePeriodBrightAdj(list, count, Byte(value)); });
}

int HVNProcessorSSetPictureAdjust(const int* list, int count, const SSSetPictureAdjust* value)
{
    return SOp(__func__, [&](IProcessorSOP& op) {
        return WithRecord(value, [&](const SSPictureAdjust& r) { return op.SetPictureAdjust(list, count, r); });
    });
}

int HVNProcessorSSaveSettings(const int* list, int count)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SaveSettings(list, count); });
}

// The second parameter belongs to the flat signature and has no effect: any pointer, null
// included, gives the same call.
int HVNProcessorSResetFactory(int processor, void* unused)
{
    (void)unused;
    return SOp(__func__, [&](IProcessorSOP& op) { return op.ResetFactory(processor); });
}

int HVNProcessorSSetRTCBeginTime(int processor, SSSetRTCBeginTime value)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SetRTCBeginTime(processor, ToOperation(value)); });
}

int HVNProcessorSSetTestMode(int processor, SSSetTestMode value)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SetTestMode(processor, ToOperation(value)); });
}

int HVNProcessorSSetCameraCorrect(int processor, const void* record)
{
    return SOp(__func__, [&](IProcessorSOP& op) {
        // The untyped record is passed on as raw bytes without a copy or a null check in this
        // function, unlike the records that go through WithRecord.
        return op.SetCameraCorrect(processor, static_cast<const uint8_t*>(record));
    });
}

int HVNProcessorSSetSeamColorEnable(int processor, SSSetSeamColorEnable value)
{
    return SOp(__func__, [&](IProcessorSOP& op) { return op.SetSeamColorEnable(processor, ToOperation(value)); });
}

int HVNProcessorSSetSeamCrosshairsCoordinate(int processor, SSSetSeamCrosshairsCoordinate value)
{
    return SOp(__func__,
               [&](IProcessorSOP& op) { return op.SetSeamCrosshairsCoordinate(processor, ToOperation(value)); });
}

int HVNProcessorSSetPrcPortArea(int processor, const SSSetPrcPortArea* value)
{
    return SOp(__func__, [&](IProcessorSOP& op) {
        return WithRecord(value, [&](const SSPortAreas& r) { return op.SetPrcPortArea(processor, r); });
    });
}

int HVNProcessorSSetPeriodBrightTable(int processor, const SSSetPeriodBrightTable* value)
{
    return SOp(__func__, [&](IProcessorSOP& op) {
        return WithRecord(value, [&](const SSPeriodBrightTable& r) { return op.SetPeriodBrightTable(processor, r); });
    });
}

int HVNProcessorSGetPeriodBrightTable(int processor, SSSetPeriodBrightTable* value)
{
    // This table is an output, so it bypasses WithRecord, which gives its lambda a const record.
    // The caller's pointer reaches the operation as it is, null included.
    return SOp(__func__, [&](IProcessorSOP& op) { return op.GetPeriodBrightTable(processor, value); });
}

int HVNProcessorSSendEDIDParam(int processor, const SSSendEDIDParam* value)
{
    return SOp(__func__, [&](IProcessorSOP& op) {
        return WithRecord(value, [&](const SSEdidParam& r) { return op.SendEDIDParam(processor, r); });
    });
}

} // extern "C"
