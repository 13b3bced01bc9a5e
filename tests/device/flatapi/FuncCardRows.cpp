// The function-card operations, one row per flat function: distinct
// values, the port narrowed to its low byte, records copied.
#include <memory>

#include "FlatFixture.h"

namespace flattest {

// Builds the table without calling a flat function: a row's lambda makes its call only when the
// test runs it, after this method has returned. That is why the buffers sit in shared storage
// instead of in locals.
std::vector<SOpRow> FlatFixture::FuncCardRows()
{
    struct SData {
        uint8_t curve[1040] = {};
        uint8_t table[544] = {};
        uint8_t states[3] = {};
        uint8_t names[448] = {};
        SRelayAutoCtrlCondition condition = Pattern<SRelayAutoCtrlCondition>(0x10);
        SRelayTimingGroup group = Pattern<SRelayTimingGroup>(0x20);
        // Goes by value, unlike condition and group, so its row compares contents and not an
        // address; the pattern gives it contents worth comparing.
        SFuncCardTime time = Pattern<SFuncCardTime>(0x30);
        // A bare number used as an address, with no object behind it. It may be passed on and
        // compared, but never dereferenced.
        SProgressRange* progress = reinterpret_cast<SProgressRange*>(uintptr_t(0x5150));
    };
    // The lambdas that use the data capture this pointer by copy and so keep it alive; the
    // addresses given to Same own nothing.
    auto d = std::make_shared<SData>();
    // The flat call takes the bare progress pointer, while the slot must see it inside a record,
    // so the expected record is put together here.
    SResetFactoryParam reset;
    reset.pProgress = d->progress;
    // A port such as 0x1FE must arrive as 0xFE, and the index -2 of the last row as the unsigned
    // 0xFFFFFFFE.
    return {
        {"HVNFuncCardDetectAll", [] { return HVNFuncCardDetectAll(7, 0x1FF); }, "DetectAll",
         {Val<int32_t>(7), Val<uint8_t>(0xFF)}},
        {"HVNFuncCardDetectOne", [] { return HVNFuncCardDetectOne(-1, 0x203, 9); }, "DetectOne",
         {Val<int32_t>(-1), Val<uint8_t>(0x03), Val<int32_t>(9)}},
        {"HVNFuncCardSaveFuncCardParam", [] { return HVNFuncCardSaveFuncCardParam(4, 5, 6, 0x102); },
         "SaveFuncCardParam", {Val<int32_t>(4), Val<uint8_t>(5), Val<int32_t>(6), At<uint8_t>(0x02)}},
        {"HVNFuncCardSetBrightCurveParam", [d] { return HVNFuncCardSetBrightCurveParam(11, 12, 13, d->curve); },
         "SetBrightCurveParam", {Val<int32_t>(11), Val<uint8_t>(12), Val<int32_t>(13), Same(d->curve)}},
        {"HVNFuncCardSetLuxmeterTable", [d] { return HVNFuncCardSetLuxmeterTable(14, 15, 16, d->table); },
         "SetLuxmeterTable", {Val<int32_t>(14), Val<uint8_t>(15), Val<int32_t>(16), Same(d->table)}},
        {"HVNFuncCardSetRelayAutoCtrlCondition",
         [d] { return HVNFuncCardSetRelayAutoCtrlCondition(17, 18, 19, &d->condition); }, "SetRelayAutoCtrlCondition",
         {Val<int32_t>(17), Val<uint8_t>(18), Val<int32_t>(19), Same(&d->condition)}},
        {"HVNFuncCardSetRelayManually", [d] { return HVNFuncCardSetRelayManually(20, 21, 22, d->states); },
         "SetRelayManually", {Val<int32_t>(20), Val<uint8_t>(21), Val<int32_t>(22), Same(d->states)}},
        {"HVNFuncCardSetRelayTimingCtrlCmd", [d] { return HVNFuncCardSetRelayTimingCtrlCmd(23, 24, 25, &d->group); },
         "SetRelayTimingCtrlCmd", {Val<int32_t>(23), Val<uint8_t>(24), Val<int32_t>(25), Same(&d->group)}},
        {"HVNFuncCardSetRelayNameInfo", [d] { return HVNFuncCardSetRelayNameInfo(26, 27, 28, d->names); },
         "SetRelayNameInfo", {Val<int32_t>(26), Val<uint8_t>(27), Val<int32_t>(28), Same(d->names)}},
        {"HVNFuncCardSetFuncCardTime", [d] { return HVNFuncCardSetFuncCardTime(29, 30, 31, d->time); },
         "SetFuncCardTime", {Val<int32_t>(29), Val<uint8_t>(30), Val<int32_t>(31), Copy(d->time)}},
        {"HVNFuncCardResetFactory", [d] { return HVNFuncCardResetFactory(-2, 0x1FE, 33, d->progress); },
         "ResetFactory", {Val<uint32_t>(0xFFFFFFFEu), Val<uint8_t>(0xFE), Val<int32_t>(33), At(reset)}},
    };
}

} // namespace flattest
