// Each flat function reaches its named slot of the current device's family
// object with the caller's values in order, and returns what the slot
// returned.
#include <cstring>
#include <string>

#include "FlatCCallers.h"
#include "FlatFixture.h"
#include "SRecordFields.h"

namespace flattest {
namespace {

constexpr int32_t kResult = int32_t(0xE0831239);

// Protects: function-card functions forward to their operation slots, ports
// narrowed to a byte, records and pointers handed on, results unchanged.
TEST_F(FlatFixture, FunctionCardOperationsForward)
{
    cardOp.result = kResult;
    ExpectForwarded(FuncCardRows(), cardOp.log, kResult);
}

// Protects: S-family functions forward to their operation slots; records
// by value arrive field by field in the operation's own records.
TEST_F(FlatFixture, ProcessorSOperationsForward)
{
    sOp.result = kResult;
    ExpectForwarded(ProcessorSRows(), sOp.log, kResult);
}

// Protects: Z-family functions forward to their operation slots through the
// address of their own copy of each value or record.
TEST_F(FlatFixture, ProcessorZOperationsForward)
{
    zOp.result = kResult;
    ExpectForwarded(ProcessorZRows(), zOp.log, kResult);
}

// Protects: the information getters pass their arguments on and return the
// object's answers unchanged.
TEST_F(FlatFixture, InformationGettersForward)
{
    cardInfo.cards.resize(2);
    SFuncCardInfo other{};
    cardInfo.found = &other;
    sInfo.records.resize(2);
    sInfo.records[0].portCount = 6;
    sInfo.records[1].portCount = 4;
    sInfo.portUse = 0.4375;
    zInfo.records.resize(2);
    zInfo.portCount = 12;
    zInfo.portUse = 0.8125;
    prcInfo.deviceCount = 5;
    char text[8];
    int length = 8;

    struct Row {
        const char* function;
        std::function<void()> call;
        CCallLog* log;
        const char* slot;
        std::vector<SArgCheck> args;
    };
    const std::vector<Row> rows = {
        {"HVNFuncCardGetInfo", [&] { EXPECT_EQ(HVNFuncCardGetInfo(1), &cardInfo.cards[1]); }, &cardInfo.log,
         "GetInfo", {Val<int32_t>(1)}},
        {"HVNFuncCardGetInfo (past the end)", [&] { EXPECT_EQ(HVNFuncCardGetInfo(2), nullptr); }, &cardInfo.log,
         "GetInfo", {Val<int32_t>(2)}},
        {"HVNFuncCardGetInfoEx", [&] { EXPECT_EQ(HVNFuncCardGetInfoEx(-1, 7, 0x102), &other); }, &cardInfo.log,
         "GetInfoEx", {Val<int32_t>(-1), Val<int32_t>(7), Val<int32_t>(0x102)}},
        {"HVNFuncCardGetCount", [&] { EXPECT_EQ(HVNFuncCardGetCount(), 2); }, &cardInfo.log, "GetCount", {}},
        {"HVNGetDeviceCounts", [&] { EXPECT_EQ(HVNGetDeviceCounts(), 5); }, &prcInfo.log, "GetDeviceCount", {}},
        {"HVNProcessorSGetInfo", [&] { EXPECT_EQ(HVNProcessorSGetInfo(1), &sInfo.records[1]); }, &sInfo.log,
         "GetInfo", {Val<int32_t>(1)}},
        {"HVNProcessorSGetPortCount", [&] { EXPECT_EQ(HVNProcessorSGetPortCount(1), 4); }, &sInfo.log, "GetInfo",
         {Val<int32_t>(1)}},
        {"HVNProcessorSGetPortCount (past the records)", [&] { EXPECT_EQ(HVNProcessorSGetPortCount(2), 0); },
         &sInfo.log, "GetInfo", {Val<int32_t>(2)}},
        {"HVNProcessorSGetPortUsePercent", [&] { EXPECT_EQ(HVNProcessorSGetPortUsePercent(3, 640, 480), 0.4375); },
         &sInfo.log, "GetPortUsePercent", {Val<int32_t>(3), Val<int32_t>(640), Val<int32_t>(480)}},
        {"HVNProcessorSGetTypeNameAndVersion", [&] { HVNProcessorSGetTypeNameAndVersion(9, text, &length); },
         &sInfo.log, "GetTypeNameAndVersion", {Val<int32_t>(9), Same(text), Same(&length)}},
        {"HVNProcessorZGetInfo", [&] { EXPECT_EQ(HVNProcessorZGetInfo(1), &zInfo.records[1]); }, &zInfo.log,
         "GetInfo", {Val<int32_t>(1)}},
        {"HVNProcessorZGetPortCount", [&] { EXPECT_EQ(HVNProcessorZGetPortCount(2, 0x101), 12); }, &zInfo.log,
         "GetPortCount", {Val<int32_t>(2), Val<int32_t>(0x01)}},
        {"HVNProcessorZGetPortUsePercent",
         [&] { EXPECT_EQ(HVNProcessorZGetPortUsePercent(0x01020304u, 1920, 1080), 0.8125); }, &zInfo.log,
         "GetPortUsePercent", {Val<int32_t>(0x01020304), Val<int32_t>(1920), Val<int32_t>(1080)}},
        {"HVNProcessorZGetTypeName", [&] { HVNProcessorZGetTypeName(11, text, &length); }, &zInfo.log,
         "GetTypeName", {Val<int32_t>(11), Same(text), Same(&length)}},
        {"HVNProcessorZGetTypeNameAndVersion", [&] { HVNProcessorZGetTypeNameAndVersion(12, text, &length); },
         &zInfo.log, "GetTypeNameAndVersion", {Val<int32_t>(12), Same(text), Same(&length)}},
    };
    for (const Row& row : rows) {
        row.log->Clear();
        SCOPED_TRACE(row.function);
        row.call();
        ExpectOneCall(*row.log, row.slot, row.args, row.function);
    }
}

// Protects: a C caller's records and float passed by value reach the
// operations with the caller's bytes (the C and C++ declarations of each
// record agree in the calling convention, not only in layout).
TEST_F(FlatFixture, RecordsByValueFromCArriveWhole)
{
    SFlatByValue values;
    std::memset(static_cast<void*>(&values), 0, sizeof values);
    values.cardTime = Pattern<SFuncCardTime>(0x10);
    values.sRealtime = Pattern<SSSetRealtimeBrightColorTemp>(0x3C);
    values.sRealtime.brightness = 0.375f;
    values.sIPAddr = Pattern<SSSetIPAddr>(0x11);
    values.sBrightness = Pattern<SSSetBrightness>(0x12);
    values.sColorTemperature = Pattern<SSSetColorTemperature>(0x13);
    values.sRTCBeginTime = Pattern<SSSetRTCBeginTime>(0x14);
    values.sTestMode = Pattern<SSSetTestMode>(0x15);
    values.sSeamColor = Pattern<SSSetSeamColorEnable>(0x16);
    values.sSeamCrosshairs = Pattern<SSSetSeamCrosshairsCoordinate>(0x17);
    uint8_t seed = 0x20;
#define FLAT_Z_FILL(function, type) values.z##function = Pattern<type>(seed += 5);
    FLAT_Z_BY_VALUE(FLAT_Z_FILL)
#undef FLAT_Z_FILL
    values.zThreshold = Pattern<SZColorCubeSThreshold>(0x70);
    values.zBrightness = 0.75f;
    int sList[2] = {5, 6};
    unsigned int zList[3] = {7, 8, 9};

    FlatCCallByValue(&values, sList, zList, &HVNProcessorZSetColorCubeSThreshold);

    const auto card = cardOp.log.Calls();
    ASSERT_EQ(card.size(), 1u);
    EXPECT_EQ(card[0].args.at(3).bytes, BytesOf(values.cardTime));

    const auto s = sOp.log.Calls();
    ASSERT_EQ(s.size(), 8u) << sOp.log.Text();
    auto sRecord = [&](size_t call, size_t arg, const auto& flat, auto op) {
        ASSERT_EQ(s[call].args.at(arg).bytes.size(), sizeof op) << s[call].name;
        std::memcpy(static_cast<void*>(&op), s[call].args[arg].bytes.data(), sizeof op);
        SCOPED_TRACE(s[call].name);
        ExpectSameFields(flat, op);
    };
    sRecord(0, 1, values.sRealtime, SSRealtimeColor{});
    sRecord(1, 2, values.sIPAddr, SSIpAddr{});
    sRecord(2, 2, values.sBrightness, SSBrightness{});
    sRecord(3, 2, values.sColorTemperature, SSColorTemperature{});
    sRecord(4, 1, values.sRTCBeginTime, SSRtcTime{});
    sRecord(5, 1, values.sTestMode, SSTestMode{});
    sRecord(6, 1, values.sSeamColor, SSSeamColor{});
    sRecord(7, 1, values.sSeamCrosshairs, SSSeamCrosshairs{});

    const auto z = zOp.log.Calls();
    size_t next = 0;
#define FLAT_Z_CHECK(function, type)                                                  \
    ASSERT_LT(next, z.size());                                                        \
    EXPECT_EQ(z[next].name, #function);                                               \
    EXPECT_EQ(z[next].args.at(2).bytes, BytesOf(values.z##function)) << #function;    \
    ++next;
    FLAT_Z_BY_VALUE(FLAT_Z_CHECK)
#undef FLAT_Z_CHECK
    ASSERT_EQ(z.size(), next + 2);
    EXPECT_EQ(z[next].name, "SetBrightness");
    EXPECT_EQ(z[next].args.at(2).bytes, BytesOf(SZFloatParam{0.75f}));
    EXPECT_EQ(z[next + 1].name, "SetColorCubeSThreshold");
    EXPECT_EQ(z[next + 1].args.at(2).bytes, BytesOf(values.zThreshold));
}

// Protects: every record declared for C has the size and field offsets of
// its C++ declaration (a C twin that drifts from the operation's record
// would hand the operation shifted fields).
TEST(FlatRecords, CAndCppLayoutsAgree)
{
#define FLAT_RECORD(T) {#T, nullptr, sizeof(T)},
#define FLAT_FIELD(T, member) {#T, #member, offsetof(T, member)},
    const SFlatShape cpp[] = {
#include "FlatRecords.inc"
    };
#undef FLAT_RECORD
#undef FLAT_FIELD
    ASSERT_EQ(kFlatShapesCCount, sizeof cpp / sizeof cpp[0]);
    for (size_t i = 0; i < kFlatShapesCCount; ++i) {
        const std::string what = std::string(cpp[i].record) + (cpp[i].field ? std::string(".") + cpp[i].field : "");
        EXPECT_EQ(kFlatShapesC[i].value, cpp[i].value) << what;
    }
}

} // namespace
} // namespace flattest
