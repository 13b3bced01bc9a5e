// The flat functions of a V-family processor that is the current device:
// detection and the held data (the V information), and the settings, each
// of which sends one command. Records taken by value are laid out as the
// operations' own (checked below) and copied into them; the operation sees
// the copy.
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "flatapi/FlatFrame.h"

using hvnflat::RunGet;
using hvnflat::RunOp;

namespace {

// ---- the flat records against the operations' records ----

#define AT(member) (offsetof(Flat, member) == offsetof(Op, member))
// For a field that is flat on one side and nested on the other: the flat `x` is compared with the
// operation's `position.x`, for example. The offset of the nested member counts from the start of
// the whole record, so the two numbers are directly comparable.
#define AT_AS(flatMember, opMember) (offsetof(Flat, flatMember) == offsetof(Op, opMember))
// Defines one overload of Fits for each operation record, chosen by the type of a pointer that is
// never dereferenced, while the flat type is the template argument. Size and alignment are
// compared along with the offsets, so a field appended on one side shows up unless it fits into
// trailing padding. Member types are not compared: two members of different type at the same
// offset pass.
#define FITS(OpType, ...)                                                    \
    template <typename Flat>                                                 \
    constexpr bool Fits(const OpType*)                                       \
    {                                                                        \
        using Op = OpType;                                                   \
        return sizeof(Flat) == sizeof(Op) && alignof(Flat) == alignof(Op) && \
               __VA_ARGS__;                                                  \
    }

// An operation record needs a line in this list before Copied can produce it; without one, the
// call of Fits finds no overload and the build stops. One line serves all flat types that share
// the record, since Fits is instantiated for each of them. Where a record holds an array of
// entries, the array's whole size is compared too, because the offsets inside entries[0] say
// nothing of how many entries follow.
FITS(SVNetSetting, AT(enabled) && AT(address) && AT(mask) && AT(gateway) && AT(port))
FITS(SVNameSetting, AT(name))
FITS(SVUserSetting, AT(userName) && AT(password))
FITS(SVDateTime, AT(value1) && AT(value2) && AT(value3))
FITS(SVInputRef, AT(slot) && AT(input))
FITS(SVLayoutFromProcessor, AT(unused) && AT(value))
FITS(SVPortGroupTextList, AT(count) && AT(entries) && AT(entries[0].number) && AT(entries[0].text) &&
                              sizeof(Flat::entries) == sizeof(Op::entries))
FITS(SVPortGroupValueList, AT(count) && AT(entries) && AT(entries[0].number) && AT(entries[0].value) &&
                               sizeof(Flat::entries) == sizeof(Op::entries))
FITS(SVOutputName, AT(slot) && AT(output) && AT(name))
FITS(SVPortArea, AT(port) && AT(values))
FITS(SVPortBackup, AT(port) && AT(value))
FITS(SVComplexLayout, AT(a) && AT(b) && AT(c) && AT(unused) && AT(frame) && AT(length))
FITS(SVInputName, AT(slot) && AT(input) && AT(name))
FITS(SVInputByte, AT(slot) && AT(input) && AT(value))
FITS(SVInputClip, AT(slot) && AT(input) && AT(area))
FITS(SVInputEdid, AT(slot) && AT(input) && AT(a) && AT(b) && AT(bitDepth) && AT(switches) && AT(m) &&
                      AT(switch5) && AT(mode) && AT(unused) && AT(c) && AT(d) && AT(e) && AT(f) && AT(g))
FITS(SVInputSubtitle, AT(slot) && AT(input) && AT(switches) && AT(g) && AT(h) && AT(j) && AT(switch4) && AT(k))
FITS(SVInputPosition, AT(slot) && AT(input) && AT(position))
FITS(SVInputValue16, AT(slot) && AT(input) && AT(value))
FITS(SVInputContrast, AT(slot) && AT(input) && AT(value))
FITS(SVInputBalance, AT(slot) && AT(input) && AT(values))
FITS(SVScene, AT(group) && AT(scene))
FITS(SVSceneName, AT(group) && AT(scene) && AT(name))
FITS(SVSceneColor, AT(group) && AT(scene) && AT(color))
FITS(SVGroupByte, AT(group) && AT(value))
FITS(SVGroupValue16, AT(group) && AT(value))
FITS(SVGroupValue32, AT(group) && AT(value))
FITS(SVGroupCuttingLine, AT(group) && AT(p) && AT(q) && AT(data))
FITS(SVGroupTestMode, AT(group) && AT(mode) && AT(value))
FITS(SVGroupTestColor, AT(group) && AT(red) && AT(green) && AT(blue))
FITS(SVGroupSeams, AT(group) && AT(values))
FITS(SVGroupCrosshair, AT(group) && AT(value) && AT(unused) && AT(values) && AT(value2))
FITS(SVGroupCameraCorrect, AT(group) && AT(data) && AT(value))
FITS(SVLayerSource, AT(group) && AT(layer) && AT(slot) && AT(input))
FITS(SVLayerCoordinate, AT(group) && AT(layer) && AT(switches) && AT(z) && AT_AS(x, position.x) &&
                            AT_AS(y, position.y) && AT_AS(width, size.width) && AT_AS(height, size.height) && AT(t))
FITS(SVGroupRect, AT(group) && AT(index) && AT_AS(x, position.x) && AT_AS(y, position.y) &&
                      AT_AS(width, size.width) && AT_AS(height, size.height))
FITS(SVLayerRef, AT(group) && AT(layer))
FITS(SVWindowOrder, AT(group) && AT(first) && AT(second))
FITS(SVGroupSubtitle, AT(group) && AT(subtitle) && AT(switches) && AT(text) && AT(a) && AT(b) && AT(switch4) &&
                          AT(c) && AT(d) && AT(e) && AT(switch5) && AT(switch6) && AT(f) && AT(g) && AT(data))
FITS(SVGroupSubtitlePosition, AT(group) && AT_AS(x, position.x) && AT_AS(y, position.y) && AT(value))
FITS(SVGroupColorData, AT(group) && AT(data))
FITS(SVGroupMeasuredColor, AT(group) && AT(data))
FITS(SVGroupName, AT(group) && AT(name))
FITS(SVGroupEdid, AT(group) && AT(b) && AT(a) && AT(bitDepth) && AT(m) && AT(enabled) && AT(mode) && AT(c) &&
                      AT(d) && AT(e) && AT(f) && AT(g))
FITS(SVGroupCanvas, AT(group) && AT_AS(width, size.width) && AT_AS(height, size.height))
FITS(SVGroupOutputSplice, AT(group) && AT(output) && AT(enabled) && AT(value1) && AT(value2))
FITS(SVGroupOutputName, AT(group) && AT(output) && AT(name))
FITS(SVGroupOutputSignal, AT(group) && AT(output) && AT(slot) && AT(unused) && AT(number))

#undef FITS
#undef AT_AS
#undef AT

// The operation's record `Op` with the bytes of the caller's `flat`, whose
// every field lies where the operation's does.
template <typename Op, typename Flat>
Op Copied(const Flat& flat)
{
    // memcpy between class objects is defined for trivially copyable types alone. A member with
    // its own copy constructor, such as a std::string, stops the build here.
    static_assert(std::is_trivially_copyable<Flat>::value && std::is_trivially_copyable<Op>::value, "plain records");
    // Evaluated at compile time for each pair of types in use, so a mismatch can't reach a running
    // program. The null pointer serves just to select the overload by type.
    static_assert(Fits<Flat>(static_cast<const Op*>(nullptr)), "the flat record is laid out as the operation's");
    // Left without an initializer on purpose of the next step: the copy overwrites all of its
    // bytes, padding included.
    Op op;
    // The size is that of the target and, by the check above, also that of the source, so the copy
    // neither reads past the caller's record nor leaves a tail of `op` unset. The cast to void*
    // marks the bytewise write into a class object as intended.
    std::memcpy(static_cast<void*>(&op), &flat, sizeof op);
    return op;
}

// Processor numbers are unsigned here and signed in the list operations;
// the same 32 bits either way.
const int32_t* Ids(const unsigned int* list) { return reinterpret_cast<const int32_t*>(list); }

// The base of all operation calls below. By itself it makes no check on a processor key; VOpOn and
// VOpOnList add that. A function that names no processor, such as the detection of all, uses it
// directly.
template <typename Call>
int32_t VOp(const char* function, Call&& call)
{
    return RunOp<IProcessorVOP>(function, &IDeviceManager::GetProcessorVOP, std::forward<Call>(call));
}

// Reads of the held data go through here without the Held test: a key that is not held reaches the
// information's own getter, and its answer for that key is returned. `absent` covers the different
// case that there is no information object.
template <typename Result, typename Call>
Result VInfo(const char* function, Result absent, Call&& call)
{
    return RunGet<IProcessorVInfo, Result>(function, &IDeviceManager::GetProcessorVInfo, absent,
                                           std::forward<Call>(call));
}

// Whether the V information holds a processor under the key `processor`.
bool Held(unsigned int processor)
{
    // The manager is fetched again here, because the operation passed to the lambda gives no
    // access to the information. A missing manager, a missing information object and an unknown
    // key all come out as false.
    IDeviceManager* manager = hvnflat::Manager();
    IProcessorVInfo* info = manager ? manager->GetProcessorVInfo() : nullptr;
    return info && info->GetProcessorBasicInfo(processor) != nullptr;
}

// An operation on the processor held under `processor`: 0xE0830040, and
// nothing sent, for a key that is not held.
template <typename Call>
int32_t VOpOn(const char* function, unsigned int processor, Call&& call)
{
    // The test runs inside the lambda, so a missing operation is answered by RunOp before any key
    // is looked up. For a key that is not held the caller gets 0xE0830040, which reads as
    // -528285632 in the signed 32-bit result.
    return VOp(function, [&](IProcessorVOP& op) {
        return Held(processor) ? std::forward<Call>(call)(op) : hvn::E_NO_DEVICE_OBJECT;
    });
}

// An operation on a list of keys: 0xE0830040, and nothing sent, when a key
// of the list is not held (the one key 0xFFFFFFFF names every processor;
// the operation refuses an empty or missing list itself).
template <typename Call>
int32_t VOpOnList(const char* function, const unsigned int* list, int count, Call&& call)
{
    return VOp(function, [&](IProcessorVOP& op) {
        // The special key counts only when it stands alone. The list {0xFFFFFFFF} with count 1
        // skips the lookups below, but {0xFFFFFFFF, 5} with count 2 does not: its first entry is
        // then looked up like any other key.
        const bool every = list && count == 1 && list[0] == 0xFFFFFFFFu;
        // A null list or a count of 0 or less must not enter the loop; it falls through to the
        // operation, which gives its own refusal.
        if (list && count > 0 && !every) {
            for (int i = 0; i < count; ++i) {
                // All keys are checked before the operation is called once for the whole list.
                // With keys 3, 4 and 9 of which 4 is not held, the function returns at the second
                // lookup and neither 3 nor 9 receives the setting. Duplicates are not filtered
                // out.
                if (!Held(list[i]))
                    return hvn::E_NO_DEVICE_OBJECT;
            }
        }
        return std::forward<Call>(call)(op);
    });
}

// A setting of one processor: the operation gets the address of its own
// record copied from `value`.
template <typename Op, typename Flat>
int32_t VSet(const char* function, int32_t (IProcessorVOP::*setter)(uint32_t, const Op*), unsigned int processor,
             const Flat& value)
{
    // The setter is a pointer to member whose signature fixes Op, and Flat is deduced from
    // `value`, so the pairing of a flat record with the wrong operation record fails in Copied at
    // compile time if their layouts differ.
    return VOpOn(function, processor, [&](IProcessorVOP& op) {
        // Copied after the key is found to be held. The record lives on this lambda's stack, so
        // its address is valid until the setter returns and no longer.
        const Op record = Copied<Op>(value);
        return (op.*setter)(processor, &record);
    });
}

// A setting of a list of processors.
template <typename Op, typename Flat>
int32_t VSetList(const char* function, int32_t (IProcessorVOP::*setter)(const int32_t*, int32_t, const Op*),
                 const unsigned int* list, int count, const Flat& value)
{
    // The list check comes first, then one copy of the record serves all processors in the list:
    // the setter is called once with the list, not once for each key.
    return VOpOnList(function, list, count, [&](IProcessorVOP& op) {
        const Op record = Copied<Op>(value);
        // The setter takes signed numbers. Key 0xFFFFFFFF arrives there as -1, with the same bits,
        // so the meaning of "every processor" survives the change of type.
        return (op.*setter)(Ids(list), count, &record);
    });
}

// The place in the information's list of the processor held under the key
// `processor`; -1 when none is held under it.
int32_t PlaceOf(IProcessorVInfo& info, unsigned int processor)
{
    // Refuses an unknown key before the list is walked. The key itself is not an index: a
    // processor held under key 7 may well stand at place 0.
    if (!info.GetProcessorBasicInfo(processor))
        return -1;
    // Read once before the loop; the walk assumes the list does not change while it runs.
    const int32_t count = info.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        // The list gives signed ids and the key is unsigned, so the comparison is made on the
        // unsigned value: id -2147483647 matches key 0x80000001. The first match wins if an id
        // should occur twice.
        if (static_cast<uint32_t>(info.GetIdByIndex(i)) == processor)
            return i;
    }
    // Reached when basic information exists for the key but no entry of the list carries that id.
    // The caller then treats it just like a key that is not held.
    return -1;
}

} // namespace

// ---- exported under C++ names ----

int HVNProcessorVDetectWebInfo(unsigned int processor, char* buffer, int& length)
{
    // The reference becomes a pointer for the operation, which can read and write the caller's
    // length through it. If the key is not held the lambda is not run, and both buffer and length
    // keep their old contents.
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) {
        return op.DetectWebInfo(processor, reinterpret_cast<uint8_t*>(buffer), &length);
    });
}

void HVNProcessorVGetTypeNameAndVersion(unsigned int processor, char* text, int& length)
{
    // A C caller reaches this through a pointer that may be null: its
    // address is read back through a volatile, so the check below stays.
    int* volatile address = &length;
    // The volatile is read a single time into a plain constant pointer. The lambdas capture this
    // copy, so the null test and the write after it are sure to use the same address.
    int* const out = address;
    hvnflat::RunVoid<IProcessorVInfo>(
        __func__, &IDeviceManager::GetProcessorVInfo,
        [&](IProcessorVInfo& info) {
            // A key not held gets the absent answer too: no text, length 0.
            if (info.GetProcessorBasicInfo(processor))
                info.GetTypeNameAndVersion(static_cast<int32_t>(processor), text, out);
            else if (out)
                *out = 0;
        },
        [&] {
            // The case with no information object. It gives the same answer as an unknown key, so
            // the caller can't tell the two apart by the length.
            if (out)
                *out = 0;
        });
}

// With no information the answer is the error code 0xE0830040 and not 0 as for the counts, so it
// can't be taken for a count of zero. `slots` and `count` are then untouched by this function.
int HVNProcessorVGetBoardSlotNumIndex(unsigned int processor, int* slots, int* count, int kind)
{
    return VInfo<int32_t>(__func__, hvn::E_NO_DEVICE_OBJECT, [&](IProcessorVInfo& info) {
        return info.GetBoardSlotNumIndex(processor, slots, count, kind);
    });
}

// 0 is the answer when there is no information. Neither the key nor the slot is checked here; both
// go to the information as given.
int HVNProcessorVGetBoardVideoCount(unsigned int processor, int slot)
{
    return VInfo<int32_t>(__func__, 0, [&](IProcessorVInfo& info) { return info.GetBoardVideoCount(processor, slot); });
}

// The pointer is returned as the information gives it, with no copy made on the way. Null is the
// answer without an information object, so callers must test it before reading. The other input
// getters below follow the same pattern.
const SInputVideoName* HVNProcessorVGetInputVideoName(unsigned int processor, int slot, int input)
{
    return VInfo<const SInputVideoName*>(
        __func__, nullptr, [&](IProcessorVInfo& info) { return info.GetInputVideoName(processor, slot, input); });
}

const SInputVideoSignal* HVNProcessorVGetInputVideoSignalInfo(unsigned int processor, int slot, int input)
{
    return VInfo<const SInputVideoSignal*>(
        __func__, nullptr, [&](IProcessorVInfo& info) { return info.GetInputVideoSignalInfo(processor, slot, input); });
}

const SInputVideoClip* HVNProcessorVGetInputVideoClipInfo(unsigned int processor, int slot, int input)
{
    return VInfo<const SInputVideoClip*>(
        __func__, nullptr, [&](IProcessorVInfo& info) { return info.GetInputVideoClipInfo(processor, slot, input); });
}

const SInputVideoEdid* HVNProcessorVGetInputVideoEDIDInfo(unsigned int processor, int slot, int input)
{
    return VInfo<const SInputVideoEdid*>(
        __func__, nullptr, [&](IProcessorVInfo& info) { return info.GetInputVideoEDIDInfo(processor, slot, input); });
}

const SInputVideoSubtitle* HVNProcessorVGetInputVideoSubtitleInfo(unsigned int processor, int slot, int input)
{
    return VInfo<const SInputVideoSubtitle*>(__func__, nullptr, [&](IProcessorVInfo& info) {
        return info.GetInputVideoSubtitleInfo(processor, slot, input);
    });
}

const SInputVideoLogo* HVNProcessorVGetInputVideoLogoInfo(unsigned int processor, int slot, int input)
{
    return VInfo<const SInputVideoLogo*>(
        __func__, nullptr, [&](IProcessorVInfo& info) { return info.GetInputVideoLogoInfo(processor, slot, input); });
}

const SInputVideoColor* HVNProcessorVGetInputVideoColorInfo(unsigned int processor, int slot, int input)
{
    return VInfo<const SInputVideoColor*>(
        __func__, nullptr, [&](IProcessorVInfo& info) { return info.GetInputVideoColorInfo(processor, slot, input); });
}

// Without an information object the answer is 0, the same number a caller would read as "not
// effective".
int HVNProcessorVGetIsEffectiveScene(unsigned int processor, int group, int scene)
{
    return VInfo<int32_t>(__func__, 0,
                          [&](IProcessorVInfo& info) { return info.GetIsEffectiveScene(processor, group, scene); });
}

// The returned text is the information's own pointer and not a copy, and it is null when there is
// no information.
const char* HVNProcessorVGetScreenGroupSceneNameInfo(unsigned int processor, int group, int scene)
{
    return VInfo<const char*>(__func__, nullptr, [&](IProcessorVInfo& info) {
        return info.GetScreenGroupSceneNameInfo(processor, group, scene);
    });
}

int HVNProcessorVSetWebParam(unsigned int processor, char* data, int length)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) {
        // Starts zeroed, so a field not assigned below is 0 and not left over from the stack. It
        // is built by hand because the function receives loose arguments and no flat record that
        // Copied could take.
        SVWebParam record{};
        // Just the address is stored: the caller's bytes are not copied, so they have to stay in
        // place for the duration of the call. The length is passed on unchecked, also when it is
        // negative or the address is null.
        record.data = reinterpret_cast<const uint8_t*>(data);
        record.length = length;
        return op.SetWebParam(processor, &record);
    });
}

// Shares the record SVInputByte (slot, input and one byte) with the clip, no-delay, gray-expand,
// subtitle and logo switches of an input further down. A change to that record has to hold for all
// of these flat types, or their builds stop in Copied.
int HVNProcessorVSetInputVideoColorTemperatureSwitch(unsigned int processor,
                                                     SVSetInputVideoColorTemperatureSwitch value)
{
    return VSet<SVInputByte>(__func__, &IProcessorVOP::SetInputVideoColorTemperatureSwitch, processor, value);
}

extern "C" {

// ---- detection ----

int HVNProcessorVDetectAll(void)
{
    // Uses VOp and not VOpOn: no processor is named, so this call can run while nothing is held
    // yet. The detection functions after it take a key and refuse one that is not held, which
    // makes this the call to begin with.
    return VOp(__func__, [](IProcessorVOP& op) {
        // Depth 1: boards and output ports too; the cards' data held before
        // is cleared first.
        SDetectParam param{};
        // The braces zero the record first, so a field not named here goes to the operation as 0.
        param.mode = 1;
        param.clearFirst = 1;
        return op.DetectAll(&param);
    });
}

// The depth travels as a pointer and is passed on without being read, so a null one reaches the
// operation as null. The cast changes the signedness alone; a depth of 1 is still 1 when read as
// unsigned.
int HVNProcessorVDetectOne(unsigned int processor, const int* depth)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) {
        return op.DetectOne(processor, reinterpret_cast<const uint32_t*>(depth));
    });
}

// `kind` and `mask` become unsigned with their bits unchanged, so a mask of -1 arrives as
// 0xFFFFFFFF with all 32 bits set. `input` stays signed, and a negative number there reaches the
// operation as negative.
int HVNProcessorVDetectInputVideoInfo(unsigned int processor, int kind, int mask, int input)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) {
        return op.DetectInputVideoInfo(processor, static_cast<uint32_t>(kind), static_cast<uint32_t>(mask), input);
    });
}

int HVNProcessorVDetectGroupSplicePortInfo(unsigned int processor, int group, int mask)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) {
        return op.DetectGroupSplicePortInfo(processor, group, static_cast<uint32_t>(mask));
    });
}

// From here to the group name detection, the key is the sole argument: VOpOn tests it, then the
// same key goes to the operation. A refused key means that no operation method was called.
int HVNProcessorVDetectSimpleInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectSimpleInfo(processor); });
}

int HVNProcessorVDetectBasicInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectBasicInfo(processor); });
}

int HVNProcessorVDetectNetInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectNetInfo(processor); });
}

int HVNProcessorVDetectVSyncInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectVSyncInfo(processor); });
}

int HVNProcessorVDetectPortGroupInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectPortGroupInfo(processor); });
}

int HVNProcessorVDetectOtherInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectOtherInfo(processor); });
}

int HVNProcessorVDetectBoardCountInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectBoardCountInfo(processor); });
}

int HVNProcessorVDetectAllInputVideoInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectAllInputVideoInfo(processor); });
}

int HVNProcessorVDetectAllOutputVideoInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectAllOutputVideoInfo(processor); });
}

int HVNProcessorVDetectAllOutputPortInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectAllOutputPortInfo(processor); });
}

int HVNProcessorVDetectAllBoardVersionInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectAllBoardVersionInfo(processor); });
}

int HVNProcessorVDetectAllBoardTemperatureInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectAllBoardTemperatureInfo(processor); });
}

int HVNProcessorVDetectGroupVaildCountForBuildObject(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectGroupVaildCountForBuildObject(processor); });
}

int HVNProcessorVDetectCurrentGroupTotalInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectCurrentGroupTotalInfo(processor); });
}

int HVNProcessorVDetectAllGroupTotalInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectAllGroupTotalInfo(processor); });
}

int HVNProcessorVDetectAllScreenGroupNameInfo(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectAllScreenGroupNameInfo(processor); });
}

// In this and the following input functions the key is the only value tested. The input number has
// no range check here, so a number outside the processor's inputs is left to the operation.
int HVNProcessorVDetectInputVideoNameInfo(unsigned int processor, int input)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectInputVideoNameInfo(processor, input); });
}

int HVNProcessorVDetectInputVideoSignalInfo(unsigned int processor, int input)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectInputVideoSignalInfo(processor, input); });
}

int HVNProcessorVDetectInputVideoClipInfo(unsigned int processor, int input)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectInputVideoClipInfo(processor, input); });
}

int HVNProcessorVDetectInputVideoSubtitleInfo(unsigned int processor, int input)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectInputVideoSubtitleInfo(processor, input); });
}

int HVNProcessorVDetectInputVideoLogoInfo(unsigned int processor, int input)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectInputVideoLogoInfo(processor, input); });
}

int HVNProcessorVDetectInputVideoEDIDInfo(unsigned int processor, int input)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectInputVideoEDIDInfo(processor, input); });
}

int HVNProcessorVDetectInputVideoColorInfo(unsigned int processor, int input)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectInputVideoColorInfo(processor, input); });
}

int HVNProcessorVDetectInputVideoBalancedInfo(unsigned int processor, int input)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectInputVideoBalancedInfo(processor, input); });
}

int HVNProcessorVDetectOneInputVideoAllInfo(unsigned int processor, int input)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectOneInputVideoAllInfo(processor, input); });
}

// The output number is handled like the input number above: it is passed on as it stands, after
// the key has been found.
int HVNProcessorVDetectOutputVideoSignalInfo(unsigned int processor, int output)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectOutputVideoSignalInfo(processor, output); });
}

int HVNProcessorVDetectOutputVideoNameInfo(unsigned int processor, int output)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectOutputVideoNameInfo(processor, output); });
}

// `slot` is passed on unchecked as well; an unknown slot is not covered by the 0xE0830040 answer
// of this layer, which speaks of the processor key alone.
int HVNProcessorVDetectVersionInfo(unsigned int processor, int slot)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectVersionInfo(processor, slot); });
}

// The group functions start here. Holding the processor doesn't prove that the group exists, and
// that question goes to the operation with the group number unchanged.
int HVNProcessorVDetectOneGroupTotalInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectOneGroupTotalInfo(processor, group); });
}

int HVNProcessorVDetectScreenGroupNameInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupNameInfo(processor, group); });
}

int HVNProcessorVDetectScreenGroupEDIDInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupEDIDInfo(processor, group); });
}

int HVNProcessorVDetectScreenGroupSubtitleInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupSubtitleInfo(processor, group); });
}

int HVNProcessorVDetectScreenGroupLogoInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupLogoInfo(processor, group); });
}

int HVNProcessorVDetectScreenGroupColorInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupColorInfo(processor, group); });
}

int HVNProcessorVDetectScreenGroupExactColorInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupExactColorInfo(processor, group); });
}

int HVNProcessorVDetectScreenGroupHdrInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupHdrInfo(processor, group); });
}

int HVNProcessorVDetectScreenGroupOutputSpliceInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupOutputSpliceInfo(processor, group); });
}

int HVNProcessorVDetectScreenGroupCuttingLineInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupCuttingLineInfo(processor, group); });
}

int HVNProcessorVDetectScreenStateInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenStateInfo(processor, group); });
}

int HVNProcessorVDetectScreenGroupLayerInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupLayerInfo(processor, group); });
}

// The scene functions take the group and no scene number, so one call concerns the scenes of the
// whole group.
int HVNProcessorVDetectScreenGroupSceneTotalInfo(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupSceneTotalInfo(processor, group); });
}

int HVNProcessorVDetectScreenGroupPresetSceneName(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupPresetSceneName(processor, group); });
}

int HVNProcessorVDetectScreenGroupPresetSceneContent(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.DetectScreenGroupPresetSceneContent(processor, group); });
}

// ---- held data ----

int HVNProcessorVGetPortCount(unsigned int processor)
{
    // The count as the processor's models give it (halving flag 0). The
    // information counts ports by a processor's place in its list, so the
    // key becomes that place first; a key not held has no ports (the list's
    // place 0 would be another processor's).
    return VInfo<int32_t>(__func__, 0, [&](IProcessorVInfo& info) {
        // The key is turned into a place because the two differ: if the list holds keys 12 and 30,
        // key 30 is at place 1, and it is 1 that GetPortCount has to receive. Passing 30 would ask
        // for an entry that isn't there.
        const int32_t place = PlaceOf(info, processor);
        return place < 0 ? 0 : info.GetPortCount(place, 0);
    });
}

// This one passes the key itself, converted to signed, and makes no place lookup. Width and height
// go on unchanged, and without information the result is 0.0.
double HVNProcessorVGetPortUsePercent(unsigned int processor, int width, int height)
{
    return VInfo<double>(__func__, 0.0, [&](IProcessorVInfo& info) {
        return info.GetPortUsePercent(static_cast<int32_t>(processor), width, height);
    });
}

// The answer has two sources of null: no information object here, or a null returned by the
// information for this key. Both reach the caller as the same value.
const SVPortGroupRecord* HVNProcessorVGetPortGroupInfo(unsigned int processor)
{
    return VInfo<const SVPortGroupRecord*>(__func__, nullptr,
                                           [&](IProcessorVInfo& info) { return info.GetPortGroupInfo(processor); });
}

// This getter is also what Held and PlaceOf rely on: a non-null result is this file's definition
// of a processor being held. A caller can use it as a test before a setting, which would otherwise
// answer 0xE0830040.
const SVBasicInfo* HVNProcessorVGetProcessorBasicInfo(unsigned int processor)
{
    return VInfo<const SVBasicInfo*>(__func__, nullptr,
                                     [&](IProcessorVInfo& info) { return info.GetProcessorBasicInfo(processor); });
}

const SVOtherInfo* HVNProcessorVGetProcessorOtherInfo(unsigned int processor)
{
    return VInfo<const SVOtherInfo*>(__func__, nullptr,
                                     [&](IProcessorVInfo& info) { return info.GetProcessorOtherInfo(processor); });
}

// The slot is not tested here. The record's type is const, so the caller may read the held data
// through this pointer but not change it.
const SBoardDescriptor* HVNProcessorVGetBoardMark(unsigned int processor, int slot)
{
    return VInfo<const SBoardDescriptor*>(__func__, nullptr,
                                          [&](IProcessorVInfo& info) { return info.GetBoardMark(processor, slot); });
}

// Takes a port index for the processor as a whole, with no slot beside it, unlike the version
// getters below, which need both a slot and an entry.
const SNetPortRecord* HVNProcessorVGetNetPortInfoByAbsPortIndex(unsigned int processor, int port)
{
    return VInfo<const SNetPortRecord*>(
        __func__, nullptr, [&](IProcessorVInfo& info) { return info.GetNetPortInfoByAbsPortIndex(processor, port); });
}

// Shares its result type with the ARM getter that follows. The two differ solely in the method
// called, so the returned entry itself has to be read in the knowledge of which one was asked.
const SProgramVersionEntry* HVNProcessorVGetFPGAVersionInfo(unsigned int processor, int slot, int entry)
{
    return VInfo<const SProgramVersionEntry*>(
        __func__, nullptr, [&](IProcessorVInfo& info) { return info.GetFPGAVersionInfo(processor, slot, entry); });
}

const SProgramVersionEntry* HVNProcessorVGetARMVersionInfo(unsigned int processor, int slot, int entry)
{
    return VInfo<const SProgramVersionEntry*>(
        __func__, nullptr, [&](IProcessorVInfo& info) { return info.GetARMVersionInfo(processor, slot, entry); });
}

// In this and the next two getters, the group is passed on unchecked, and null stands for missing
// information.
const SScreenGroupColor* HVNProcessorVGetScreenGroupColorInfo(unsigned int processor, int group)
{
    return VInfo<const SScreenGroupColor*>(
        __func__, nullptr, [&](IProcessorVInfo& info) { return info.GetScreenGroupColorInfo(processor, group); });
}

const SScreenState* HVNProcessorVGetScreenStateInfo(unsigned int processor, int group)
{
    return VInfo<const SScreenState*>(__func__, nullptr,
                                      [&](IProcessorVInfo& info) { return info.GetScreenStateInfo(processor, group); });
}

const SScreenGroupOutputSplice* HVNProcessorVGetScreenGroupOutputSpliceInfo(unsigned int processor, int group)
{
    return VInfo<const SScreenGroupOutputSplice*>(__func__, nullptr, [&](IProcessorVInfo& info) {
        return info.GetScreenGroupOutputSpliceInfo(processor, group);
    });
}

// ---- settings ----

int HVNProcessorVSetVSyncSource(unsigned int processor, unsigned int source)
{
    // The operation takes an address, and the parameter itself serves as the storage: it is this
    // function's own copy and lives until the function returns.
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.SetVSyncSource(processor, &source); });
}

// No operation record is built and so there is no layout check: the address given is that of one
// field inside the by-value parameter. Any other field the caller fills in has no effect.
int HVNProcessorVSetVSyncTimeInterval(unsigned int processor, SVSetVSyncTimeInterval value)
{
    // The operation reads the interval alone.
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) { return op.SetVSyncTimeInterval(processor, &value.interval); });
}

// Can't go through VSet, whose setter takes a const record. The record here is not const for that
// reason, and what the operation writes into it is lost when the lambda ends, so the caller's
// value stays as it was.
int HVNProcessorVSetComplexLayout(unsigned int processor, SVSetComplexLayout value)
{
    // The operation writes the frame's leading fields into its record: the
    // function's own copy.
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) {
        SVComplexLayout record = Copied<SVComplexLayout>(value);
        return op.SetComplexLayout(processor, &record);
    });
}

int HVNProcessorVSetScreenGroupSwitchover(unsigned int processor, int group)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& op) {
        // Built by hand from a bare group number. The braces zero whatever else the record holds
        // before the group is set.
        SVGroupRef record{};
        record.group = group;
        return op.SetScreenGroupSwitchover(processor, &record);
    });
}

// The typical path of a setting: VSet tests the key, copies the flat record into an SVNetSetting
// on its stack and calls the setter with its address. The enabled flag, addresses and port are
// passed on together, so a caller that wants to change just one has to fill in the others too.
int HVNProcessorVSetNetInfo(unsigned int processor, SVSetNetInfo value)
{
    return VSet<SVNetSetting>(__func__, &IProcessorVOP::SetNetInfo, processor, value);
}

int HVNProcessorVSetName(unsigned int processor, SVSetName value)
{
    return VSet<SVNameSetting>(__func__, &IProcessorVOP::SetName, processor, value);
}

// A single byte needs no record of its own, so the address of the parameter is passed. Any value
// from 0 to 255 goes through; it isn't reduced to 0 or 1 here.
int HVNProcessorVSetLoginFlag(unsigned int processor, unsigned char value)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& o) { return o.SetLoginFlag(processor, &value); });
}

int HVNProcessorVSetUserInfo(unsigned int processor, SVSetUserInfo value)
{
    return VSet<SVUserSetting>(__func__, &IProcessorVOP::SetUserInfo, processor, value);
}

// One date and time goes to the whole list in a single call, so the processors in it don't each
// get a freshly read clock. An unknown key anywhere in the list stops the setting for all of them.
int HVNProcessorVSetDateTime(const unsigned int* list, int count, SVSetDateTime value)
{
    return VSetList<SVDateTime>(__func__, &IProcessorVOP::SetDateTime, list, count, value);
}

int HVNProcessorVSetVSyncInputSignal(unsigned int processor, SVSetVSyncInputSignal value)
{
    return VSet<SVInputRef>(__func__, &IProcessorVOP::SetVSyncInputSignal, processor, value);
}

// There is no record to copy, so the list helper is used directly. Ids views the caller's own
// array as signed numbers without copying it, which is why the array must stay unchanged during
// the call.
int HVNProcessorVSaveSettings(const unsigned int* list, int count)
{
    return VOpOnList(__func__, list, count, [&](IProcessorVOP& o) { return o.SaveSettings(Ids(list), count); });
}

// With the one key 0xFFFFFFFF this is requested for every processor, and no lookup precedes it.
// With explicit keys, one unknown key makes the whole request fail before the operation is called.
int HVNProcessorVSetRestoreFactorySet(const unsigned int* list, int count)
{
    return VOpOnList(__func__, list, count, [&](IProcessorVOP& o) { return o.SetRestoreFactorySet(Ids(list), count); });
}

// The key is the only argument; nothing in this function bundles other calls, so the settings made
// before or after it still go out through their own functions.
int HVNProcessorVSetBatchOperation(unsigned int processor)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& o) { return o.SetBatchOperation(processor); });
}

// The record has a field named `unused`, which is copied like the rest. Whatever the caller left
// in it therefore reaches the operation.
int HVNProcessorVSetLayoutFromProcessor(const unsigned int* list, int count, SVSetLayoutFromProcessor value)
{
    return VSetList<SVLayoutFromProcessor>(__func__, &IProcessorVOP::SetLayoutFromProcessor, list, count, value);
}

// Combines the two direct forms: the keys are checked as a list, and the byte is passed by the
// address of the parameter.
int HVNProcessorVSetVideoAbnormalCloseOut(const unsigned int* list, int count, unsigned char value)
{
    return VOpOnList(__func__, list, count, [&](IProcessorVOP& o) { return o.SetVideoAbnormalCloseOut(Ids(list), count, &value); });
}

int HVNProcessorVSetPortGroupEnable(unsigned int processor, unsigned char value)
{
    return VOpOn(__func__, processor, [&](IProcessorVOP& o) { return o.SetPortGroupEnable(processor, &value); });
}

// Shares SVPortGroupTextList with the port flags that follow: the same count and numbered text
// entries, but another setter. The full array of entries is copied whatever the count says, and
// the count is not compared with the array's size here.
int HVNProcessorVSetPortGroupName(unsigned int processor, SVSetPortGroupName value)
{
    return VSet<SVPortGroupTextList>(__func__, &IProcessorVOP::SetPortGroupName, processor, value);
}

int HVNProcessorVSetPortGroupPortFlag(unsigned int processor, SVSetPortGroupPortFlag value)
{
    return VSet<SVPortGroupTextList>(__func__, &IProcessorVOP::SetPortGroupPortFlag, processor, value);
}

// The entries here hold a number and a value where the two functions above have a text. The types
// are separate, so a text list can't be passed by mistake.
int HVNProcessorVSetPortGroupBright(unsigned int processor, SVSetPortGroupBright value)
{
    return VSet<SVPortGroupValueList>(__func__, &IProcessorVOP::SetPortGroupBright, processor, value);
}

int HVNProcessorVSetOutputVideoName(unsigned int processor, SVSetOutputVideoName value)
{
    return VSet<SVOutputName>(__func__, &IProcessorVOP::SetOutputVideoName, processor, value);
}

// The port number lies inside the record, so VSet can't check it; what is refused in this layer is
// the processor key alone. The same holds for the port backup below.
int HVNProcessorVSetPortControlArea(unsigned int processor, SVSetPortControlArea value)
{
    return VSet<SVPortArea>(__func__, &IProcessorVOP::SetPortControlArea, processor, value);
}

int HVNProcessorVSetOutputPortBackUp(unsigned int processor, SVSetOutputPortBackUp value)
{
    return VSet<SVPortBackup>(__func__, &IProcessorVOP::SetOutputPortBackUp, processor, value);
}

// From here on the settings of an input carry slot and input in the record, not as arguments. A
// pair that doesn't exist isn't caught by the key test.
int HVNProcessorVSetInputVideoName(unsigned int processor, SVSetInputVideoName value)
{
    return VSet<SVInputName>(__func__, &IProcessorVOP::SetInputVideoName, processor, value);
}

int HVNProcessorVSetInputVideoClipSwitch(unsigned int processor, SVSetInputVideoClipSwitch value)
{
    return VSet<SVInputByte>(__func__, &IProcessorVOP::SetInputVideoClipSwitch, processor, value);
}

int HVNProcessorVSetInputVideoClip(unsigned int processor, SVSetInputVideoClip value)
{
    return VSet<SVInputClip>(__func__, &IProcessorVOP::SetInputVideoClip, processor, value);
}

// The widest of the input records. It is copied as a block, so each timing or switch field takes
// effect as the caller left it; a caller should begin from a fully set record and not from a few
// fields.
int HVNProcessorVSetInputVideoEDID(unsigned int processor, SVSetInputVideoEDID value)
{
    return VSet<SVInputEdid>(__func__, &IProcessorVOP::SetInputVideoEDID, processor, value);
}

int HVNProcessorVSetInputVideoNoDelay(unsigned int processor, SVSetInputVideoNoDelay value)
{
    return VSet<SVInputByte>(__func__, &IProcessorVOP::SetInputVideoNoDelay, processor, value);
}

int HVNProcessorVSetInputVideoGrayExpand(unsigned int processor, SVSetInputVideoGrayExpand value)
{
    return VSet<SVInputByte>(__func__, &IProcessorVOP::SetInputVideoGrayExpand, processor, value);
}

int HVNProcessorVSetInputVideoSubtitleParam(unsigned int processor, SVSetInputVideoSubtitleParam value)
{
    return VSet<SVInputSubtitle>(__func__, &IProcessorVOP::SetInputVideoSubtitleParam, processor, value);
}

// SVInputPosition serves the subtitle and the logo alike. The setter passed to VSet is the only
// thing that tells the two apart, so it is the part to check when one of these functions is copied
// to make another.
int HVNProcessorVSetInputVideoSubtitleCoordinate(unsigned int processor, SVSetInputVideoSubtitleCoordinate value)
{
    return VSet<SVInputPosition>(__func__, &IProcessorVOP::SetInputVideoSubtitleCoordinate, processor, value);
}

int HVNProcessorVSetInputVideoSubtitleSwitch(unsigned int processor, SVSetInputVideoSubtitleSwitch value)
{
    return VSet<SVInputByte>(__func__, &IProcessorVOP::SetInputVideoSubtitleSwitch, processor, value);
}

int HVNProcessorVSetInputVideoLogoCoordinate(unsigned int processor, SVSetInputVideoLogoCoordinate value)
{
    return VSet<SVInputPosition>(__func__, &IProcessorVOP::SetInputVideoLogoCoordinate, processor, value);
}

int HVNProcessorVSetInputVideoLogoSwitch(unsigned int processor, SVSetInputVideoLogoSwitch value)
{
    return VSet<SVInputByte>(__func__, &IProcessorVOP::SetInputVideoLogoSwitch, processor, value);
}

// Brightness, colour temperature, hue, saturation and luminance compensation of an input all use
// SVInputValue16 and differ in the setter alone. The value is passed as it is, and no range is
// applied here for any of them.
int HVNProcessorVSetInputVideoBright(unsigned int processor, SVSetInputVideoBright value)
{
    return VSet<SVInputValue16>(__func__, &IProcessorVOP::SetInputVideoBright, processor, value);
}

int HVNProcessorVSetInputVideoColorTemperature(unsigned int processor, SVSetInputVideoColorTemperature value)
{
    return VSet<SVInputValue16>(__func__, &IProcessorVOP::SetInputVideoColorTemperature, processor, value);
}

int HVNProcessorVSetInputVideoHue(unsigned int processor, SVSetInputVideoHue value)
{
    return VSet<SVInputValue16>(__func__, &IProcessorVOP::SetInputVideoHue, processor, value);
}

int HVNProcessorVSetInputVideoSaturation(unsigned int processor, SVSetInputVideoSaturation value)
{
    return VSet<SVInputValue16>(__func__, &IProcessorVOP::SetInputVideoSaturation, processor, value);
}

int HVNProcessorVSetInputVideoLuminanceCompensation(unsigned int processor, SVSetInputVideoLuminanceCompensation value)
{
    return VSet<SVInputValue16>(__func__, &IProcessorVOP::SetInputVideoLuminanceCompensation, processor, value);
}

// Has its own record although the member names match SVInputValue16. Using the 16-bit record here
// would compile only if size, alignment and offsets happened to agree, so the type has to follow
// the setter's signature.
int HVNProcessorVSetInputVideoContrast(unsigned int processor, SVSetInputVideoContrast value)
{
    return VSet<SVInputContrast>(__func__, &IProcessorVOP::SetInputVideoContrast, processor, value);
}

int HVNProcessorVSetInputVideoBalance(unsigned int processor, SVSetInputVideoBalance value)
{
    return VSet<SVInputBalance>(__func__, &IProcessorVOP::SetInputVideoBalance, processor, value);
}

// Saving, loading and deleting a scene take the same group and scene pair. The flat types are
// distinct for each, which lets the compiler reject a record meant for one of them when it is
// given to another.
int HVNProcessorVSavePresetScene(unsigned int processor, SVSavePresetScene value)
{
    return VSet<SVScene>(__func__, &IProcessorVOP::SavePresetScene, processor, value);
}

int HVNProcessorVLoadingPresetScene(unsigned int processor, SVLoadingPresetScene value)
{
    return VSet<SVScene>(__func__, &IProcessorVOP::LoadingPresetScene, processor, value);
}

// The name is stored inside the record and so is copied with it; the caller's record may be reused
// as soon as the function returns.
int HVNProcessorVSetPresetSceneName(unsigned int processor, SVSetPresetSceneName value)
{
    return VSet<SVSceneName>(__func__, &IProcessorVOP::SetPresetSceneName, processor, value);
}

int HVNProcessorVDeletePresetScene(unsigned int processor, SVDeletePresetScene value)
{
    return VSet<SVScene>(__func__, &IProcessorVOP::DeletePresetScene, processor, value);
}

int HVNProcessorVSetPresetSceneColor(unsigned int processor, SVSetPresetSceneColor value)
{
    return VSet<SVSceneColor>(__func__, &IProcessorVOP::SetPresetSceneColor, processor, value);
}

// The first user of SVGroupByte, a group number and one byte. The screen, lock, subtitle, logo,
// low-brightness, exact-colour and HDR switches below use it too, and so does the colour
// temperature switch for a list of processors.
int HVNProcessorVSetScreenGroupCuttingLineSwitch(unsigned int processor, SVSetScreenGroupCuttingLineSwitch value)
{
    return VSet<SVGroupByte>(__func__, &IProcessorVOP::SetScreenGroupCuttingLineSwitch, processor, value);
}

int HVNProcessorVSetScreenGroupCuttingLineCoordinate(unsigned int processor, SVSetScreenGroupCuttingLineCoordinate value)
{
    return VSet<SVGroupCuttingLine>(__func__, &IProcessorVOP::SetScreenGroupCuttingLineCoordinate, processor, value);
}

int HVNProcessorVSetScreenOnOrOff(unsigned int processor, SVSetScreenOnOrOff value)
{
    return VSet<SVGroupByte>(__func__, &IProcessorVOP::SetScreenOnOrOff, processor, value);
}

int HVNProcessorVSetScreenLockScreen(unsigned int processor, SVSetScreenLockScreen value)
{
    return VSet<SVGroupByte>(__func__, &IProcessorVOP::SetScreenLockScreen, processor, value);
}

// The mode and its value go in one record, while the colour parts have a setting of their own
// below. Calling one does not call the other.
int HVNProcessorVSetScreenTestMode(unsigned int processor, SVSetScreenTestMode value)
{
    return VSet<SVGroupTestMode>(__func__, &IProcessorVOP::SetScreenTestMode, processor, value);
}

int HVNProcessorVSetScreenTestModeRGB(unsigned int processor, SVSetScreenTestModeRGB value)
{
    return VSet<SVGroupTestColor>(__func__, &IProcessorVOP::SetScreenTestModeRGB, processor, value);
}

// Although named a switch like its neighbours, it takes an array of values for the group and not a
// single byte, hence SVGroupSeams and not SVGroupByte.
int HVNProcessorVSetScreenGroupSeamsSwitch(unsigned int processor, SVSetScreenGroupSeamsSwitch value)
{
    return VSet<SVGroupSeams>(__func__, &IProcessorVOP::SetScreenGroupSeamsSwitch, processor, value);
}

int HVNProcessorVSetScreenGroupSeamsCrosshair(unsigned int processor, SVSetScreenGroupSeamsCrosshair value)
{
    return VSet<SVGroupCrosshair>(__func__, &IProcessorVOP::SetScreenGroupSeamsCrosshair, processor, value);
}

int HVNProcessorVSetScreenGroupCameraCorrect(unsigned int processor, SVSetScreenGroupCameraCorrect value)
{
    return VSet<SVGroupCameraCorrect>(__func__, &IProcessorVOP::SetScreenGroupCameraCorrect, processor, value);
}

int HVNProcessorVSetInputLayerVideoSource(unsigned int processor, SVSetInputLayerVideoSource value)
{
    return VSet<SVLayerSource>(__func__, &IProcessorVOP::SetInputLayerVideoSource, processor, value);
}

// The flat record has x, y, width and height side by side, where the operation's has a position
// and a size. The bytes can still be copied as a block because the layout check compared each flat
// field with its nested counterpart.
int HVNProcessorVSetInputLayerCoordinate(unsigned int processor, SVSetInputLayerCoordinate value)
{
    return VSet<SVLayerCoordinate>(__func__, &IProcessorVOP::SetInputLayerCoordinate, processor, value);
}

// The record SVGroupRect names its second number `index` and not `layer`, because the output
// coordinates at the end of this file use it as well. For this setter the index is whatever the
// flat record carries in that field.
int HVNProcessorVSetInputLayerOriginalCoordinate(unsigned int processor, SVSetInputLayerOriginalCoordinate value)
{
    return VSet<SVGroupRect>(__func__, &IProcessorVOP::SetInputLayerOriginalCoordinate, processor, value);
}

int HVNProcessorVDeleteInputLayer(unsigned int processor, SVDeleteInputLayer value)
{
    return VSet<SVLayerRef>(__func__, &IProcessorVOP::DeleteInputLayer, processor, value);
}

// The two windows are given as `first` and `second` and are copied in that order; exchanging them
// gives the operation a different request, which this layer doesn't notice.
int HVNProcessorVChangeWindowOrder(unsigned int processor, SVChangeWindowOrder value)
{
    return VSet<SVWindowOrder>(__func__, &IProcessorVOP::ChangeWindowOrder, processor, value);
}

int HVNProcessorVSetScreenGrounpSubtitleParam(unsigned int processor, SVSetScreenGrounpSubtitleParam value)
{
    return VSet<SVGroupSubtitle>(__func__, &IProcessorVOP::SetScreenGrounpSubtitleParam, processor, value);
}

// A position of x and y plus a value, in contrast to the logo of a group, whose setting takes one
// 32-bit value. The two are therefore not interchangeable, even though the inputs' subtitle and
// logo share a record.
int HVNProcessorVSetScreenGroupSubtitleCoordinate(unsigned int processor, SVSetScreenGroupSubtitleCoordinate value)
{
    return VSet<SVGroupSubtitlePosition>(__func__, &IProcessorVOP::SetScreenGroupSubtitleCoordinate, processor, value);
}

int HVNProcessorVSetScreenGroupSubtitleSwitch(unsigned int processor, SVSetScreenGroupSubtitleSwitch value)
{
    return VSet<SVGroupByte>(__func__, &IProcessorVOP::SetScreenGroupSubtitleSwitch, processor, value);
}

int HVNProcessorVSetScreenGroupLogoCoordinate(unsigned int processor, SVSetScreenGroupLogoCoordinate value)
{
    return VSet<SVGroupValue32>(__func__, &IProcessorVOP::SetScreenGroupLogoCoordinate, processor, value);
}

int HVNProcessorVSetScreenGroupLogoSwitch(unsigned int processor, SVSetScreenGroupLogoSwitch value)
{
    return VSet<SVGroupByte>(__func__, &IProcessorVOP::SetScreenGroupLogoSwitch, processor, value);
}

// The list form of a group setting: the record's single group number applies to all processors
// listed. For keys 1 and 2 with group 0, both are asked to change their own group 0; different
// groups need separate calls.
int HVNProcessorVSetScreenGroupBright(const unsigned int* list, int count, SVSetScreenGroupBright value)
{
    return VSetList<SVGroupValue16>(__func__, &IProcessorVOP::SetScreenGroupBright, list, count, value);
}

int HVNProcessorVSetScreenGroupColorTemperatureSwitch(const unsigned int* list, int count, SVSetScreenGroupColorTemperatureSwitch value)
{
    return VSetList<SVGroupByte>(__func__, &IProcessorVOP::SetScreenGroupColorTemperatureSwitch, list, count, value);
}

int HVNProcessorVSetScreenGroupColorTemperature(const unsigned int* list, int count, SVSetScreenGroupColorTemperature value)
{
    return VSetList<SVGroupValue16>(__func__, &IProcessorVOP::SetScreenGroupColorTemperature, list, count, value);
}

// Red, green and blue are three separate settings with one 16-bit value each. If the second call
// fails the first one stays in force, as nothing here takes it back.
int HVNProcessorVSetScreenGroupColorRed(unsigned int processor, SVSetScreenGroupColorRed value)
{
    return VSet<SVGroupValue16>(__func__, &IProcessorVOP::SetScreenGroupColorRed, processor, value);
}

int HVNProcessorVSetScreenGroupColorGreen(unsigned int processor, SVSetScreenGroupColorGreen value)
{
    return VSet<SVGroupValue16>(__func__, &IProcessorVOP::SetScreenGroupColorGreen, processor, value);
}

int HVNProcessorVSetScreenGroupColorBlue(unsigned int processor, SVSetScreenGroupColorBlue value)
{
    return VSet<SVGroupValue16>(__func__, &IProcessorVOP::SetScreenGroupColorBlue, processor, value);
}

// Tone, saturation, compensation and contrast follow the same form as the colours: SVGroupValue16
// and one processor. The brightness and colour temperature of a group use the same record but take
// a list.
int HVNProcessorVSetScreenGroupTone(unsigned int processor, SVSetScreenGroupTone value)
{
    return VSet<SVGroupValue16>(__func__, &IProcessorVOP::SetScreenGroupTone, processor, value);
}

int HVNProcessorVSetScreenGroupSaturation(unsigned int processor, SVSetScreenGroupSaturation value)
{
    return VSet<SVGroupValue16>(__func__, &IProcessorVOP::SetScreenGroupSaturation, processor, value);
}

int HVNProcessorVSetScreenGroupBrightCompensation(unsigned int processor, SVSetScreenGroupBrightCompensation value)
{
    return VSet<SVGroupValue16>(__func__, &IProcessorVOP::SetScreenGroupBrightCompensation, processor, value);
}

int HVNProcessorVSetScreenGroupBrightContrast(unsigned int processor, SVSetScreenGroupBrightContrast value)
{
    return VSet<SVGroupValue16>(__func__, &IProcessorVOP::SetScreenGroupBrightContrast, processor, value);
}

int HVNProcessorVSetScreenLowBright(unsigned int processor, SVSetScreenLowBright value)
{
    return VSet<SVGroupByte>(__func__, &IProcessorVOP::SetScreenLowBright, processor, value);
}

int HVNProcessorVSetExactColorEnable(unsigned int processor, SVSetExactColorEnable value)
{
    return VSet<SVGroupByte>(__func__, &IProcessorVOP::SetExactColorEnable, processor, value);
}

// SVGroupValue32 has the same member names as the 16-bit record but another type. The layout check
// compares size as well as offsets, so a flat record of the wrong width doesn't get through where
// the sizes differ.
int HVNProcessorVSetExactColorOutSpaceMode(unsigned int processor, SVSetExactColorOutSpaceMode value)
{
    return VSet<SVGroupValue32>(__func__, &IProcessorVOP::SetExactColorOutSpaceMode, processor, value);
}

int HVNProcessorVSetExactColorOutSpaceCustomColor(unsigned int processor, SVSetExactColorOutSpaceCustomColor value)
{
    return VSet<SVGroupColorData>(__func__, &IProcessorVOP::SetExactColorOutSpaceCustomColor, processor, value);
}

int HVNProcessorVSetExactColorLCPColorMode(unsigned int processor, SVSetExactColorLCPColorMode value)
{
    return VSet<SVGroupValue32>(__func__, &IProcessorVOP::SetExactColorLCPColorMode, processor, value);
}

// Shares SVGroupMeasuredColor with the LCB measure further down. As both accept the same bytes,
// just the setter decides where the measurements go.
int HVNProcessorVSetExactColorLCPMeasureColor(unsigned int processor, SVSetExactColorLCPMeasureColor value)
{
    return VSet<SVGroupMeasuredColor>(__func__, &IProcessorVOP::SetExactColorLCPMeasureColor, processor, value);
}

int HVNProcessorVSetExactColorLCBColorMode(unsigned int processor, SVSetExactColorLCBColorMode value)
{
    return VSet<SVGroupValue32>(__func__, &IProcessorVOP::SetExactColorLCBColorMode, processor, value);
}

int HVNProcessorVSetExactColorLCBStandColorSpace(unsigned int processor, SVSetExactColorLCBStandColorSpace value)
{
    return VSet<SVGroupValue32>(__func__, &IProcessorVOP::SetExactColorLCBStandColorSpace, processor, value);
}

int HVNProcessorVSetExactColorLCBLuminance(unsigned int processor, SVSetExactColorLCBLuminance value)
{
    return VSet<SVGroupValue32>(__func__, &IProcessorVOP::SetExactColorLCBLuminance, processor, value);
}

int HVNProcessorVSetExactColorLCBMeasureColor(unsigned int processor, SVSetExactColorLCBMeasureColor value)
{
    return VSet<SVGroupMeasuredColor>(__func__, &IProcessorVOP::SetExactColorLCBMeasureColor, processor, value);
}

int HVNProcessorVSetHdrMode(unsigned int processor, SVSetHdrMode value)
{
    return VSet<SVGroupValue32>(__func__, &IProcessorVOP::SetHdrMode, processor, value);
}

// A byte and not a 32-bit value as for the HDR mode above, so it needs SVGroupByte. The mode isn't
// consulted: the call is made whatever mode was set before.
int HVNProcessorVSetHdrDynamicCalibra(unsigned int processor, SVSetHdrDynamicCalibra value)
{
    return VSet<SVGroupByte>(__func__, &IProcessorVOP::SetHdrDynamicCalibra, processor, value);
}

int HVNProcessorVSetScreenGroupName(unsigned int processor, SVSetScreenGroupName value)
{
    return VSet<SVGroupName>(__func__, &IProcessorVOP::SetScreenGroupName, processor, value);
}

// In contrast to the input EDID, this record begins with the group and has no slot or input. The
// two operation records have separate layout checks and can't stand in for each other.
int HVNProcessorVSetScreenGroupEDID(unsigned int processor, SVSetScreenGroupEDID value)
{
    return VSet<SVGroupEdid>(__func__, &IProcessorVOP::SetScreenGroupEDID, processor, value);
}

int HVNProcessorVSetScreenGroupCanvas(unsigned int processor, SVSetScreenGroupCanvas value)
{
    return VSet<SVGroupCanvas>(__func__, &IProcessorVOP::SetScreenGroupCanvas, processor, value);
}

// From here the records name an output within the group. Both numbers travel inside the record,
// and neither is compared with the held data before the operation is called.
int HVNProcessorVSetScreenGroupOutputSplice(unsigned int processor, SVSetScreenGroupOutputSplice value)
{
    return VSet<SVGroupOutputSplice>(__func__, &IProcessorVOP::SetScreenGroupOutputSplice, processor, value);
}

int HVNProcessorVSetScreenGroupOutputName(unsigned int processor, SVSetScreenGroupOutputName value)
{
    return VSet<SVGroupOutputName>(__func__, &IProcessorVOP::SetScreenGroupOutputName, processor, value);
}

int HVNProcessorVSetScreenGroupOutputSignal(unsigned int processor, SVSetScreenGroupOutputSignal value)
{
    return VSet<SVGroupOutputSignal>(__func__, &IProcessorVOP::SetScreenGroupOutputSignal, processor, value);
}

// Reuses SVGroupRect from the original layer coordinates: group, index, position and size. A
// change made to that record for the layers changes what this setter receives too, and the build
// stops if this flat type no longer matches.
int HVNProcessorVSetScreenGroupOutputCoordinate(unsigned int processor, SVSetScreenGroupOutputCoordinate value)
{
    return VSet<SVGroupRect>(__func__, &IProcessorVOP::SetScreenGroupOutputCoordinate, processor, value);
}

} // extern "C"
