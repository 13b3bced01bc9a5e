// The V-family flat functions: each reaches its slot of the V operations or
// information with the caller's values in order and returns the answer
// unchanged; records by value (also from C) arrive whole in the function's
// own copy; without the V views every function gives its absent result.
#include <algorithm>
#include <cstring>

#include "FlatFixture.h"

namespace flattest {
namespace {

constexpr int32_t kVResult = int32_t(0xE0831239);

// One getter of the V information: a call that checks the answer when the
// view is there, the slot and arguments it must reach, and a call that
// checks the absent result (every pointer it passes null).
struct SGetterRow {
    const char* function;
    std::function<void()> present;
    const char* slot;
    std::vector<SArgCheck> args;
    std::function<void()> absent;
    // The look-ups made before the slot (the key's place, whether it is held).
    std::vector<std::string> before = {};
};

class FlatVFixture : public FlatFixture {
protected:
    std::vector<SGetterRow> GetterRows();

    // The view's answers, set apart from anything a function could make up.
    const uint8_t answer[8] = {};
    char text[16] = "keep";
    int textLength = 16;
    int slots[64] = {};
    int slotCount = -7;
};

std::vector<SGetterRow> FlatVFixture::GetterRows()
{
    const void* a = answer;
    auto same = [a](const void* p) { EXPECT_EQ(p, a); };
    auto none = [](const void* p) { EXPECT_EQ(p, nullptr); };
    return {
        // The view's processor at place 0 is held under key 12 (the count
        // the recording view gives for every question): the slot gets the
        // place, not the key.
        {"HVNProcessorVGetPortCount", [=] { EXPECT_EQ(HVNProcessorVGetPortCount(12), 12); }, "GetPortCount",
         {Val<int32_t>(0), Val<int32_t>(0)}, [] { EXPECT_EQ(HVNProcessorVGetPortCount(5), 0); },
         {"GetProcessorBasicInfo", "GetCount", "GetIdByIndex"}},
        {"HVNProcessorVGetPortUsePercent", [=] { EXPECT_EQ(HVNProcessorVGetPortUsePercent(5, 1920, 1080), 0.8125); },
         "GetPortUsePercent", {Val<int32_t>(5), Val<int32_t>(1920), Val<int32_t>(1080)},
         [] { EXPECT_EQ(HVNProcessorVGetPortUsePercent(5, 1920, 1080), 0.0); }},
        {"HVNProcessorVGetTypeNameAndVersion", [=] { HVNProcessorVGetTypeNameAndVersion(6, text, textLength); },
         "GetTypeNameAndVersion", {Val<int32_t>(6), Same(text), Same(&textLength)},
         [=] {
             HVNProcessorVGetTypeNameAndVersion(6, text, textLength);
             EXPECT_EQ(textLength, 0);
             EXPECT_STREQ(text, "keep");
         },
         {"GetProcessorBasicInfo"}},
        {"HVNProcessorVGetPortGroupInfo", [=] { same(HVNProcessorVGetPortGroupInfo(5)); }, "GetPortGroupInfo",
         {Val<uint32_t>(5)}, [=] { none(HVNProcessorVGetPortGroupInfo(5)); }},
        {"HVNProcessorVGetProcessorBasicInfo", [=] { same(HVNProcessorVGetProcessorBasicInfo(5)); },
         "GetProcessorBasicInfo", {Val<uint32_t>(5)}, [=] { none(HVNProcessorVGetProcessorBasicInfo(5)); }},
        {"HVNProcessorVGetProcessorOtherInfo", [=] { same(HVNProcessorVGetProcessorOtherInfo(5)); },
         "GetProcessorOtherInfo", {Val<uint32_t>(5)}, [=] { none(HVNProcessorVGetProcessorOtherInfo(5)); }},
        {"HVNProcessorVGetBoardMark", [=] { same(HVNProcessorVGetBoardMark(5, 9)); }, "GetBoardMark",
         {Val<uint32_t>(5), Val<int32_t>(9)}, [=] { none(HVNProcessorVGetBoardMark(5, 9)); }},
        {"HVNProcessorVGetNetPortInfoByAbsPortIndex", [=] { same(HVNProcessorVGetNetPortInfoByAbsPortIndex(5, 11)); },
         "GetNetPortInfoByAbsPortIndex", {Val<uint32_t>(5), Val<int32_t>(11)},
         [=] { none(HVNProcessorVGetNetPortInfoByAbsPortIndex(5, 11)); }},
        {"HVNProcessorVGetFPGAVersionInfo", [=] { same(HVNProcessorVGetFPGAVersionInfo(5, 9, 2)); },
         "GetFPGAVersionInfo", {Val<uint32_t>(5), Val<int32_t>(9), Val<int32_t>(2)},
         [=] { none(HVNProcessorVGetFPGAVersionInfo(5, 9, 2)); }},
        {"HVNProcessorVGetARMVersionInfo", [=] { same(HVNProcessorVGetARMVersionInfo(5, 9, 2)); },
         "GetARMVersionInfo", {Val<uint32_t>(5), Val<int32_t>(9), Val<int32_t>(2)},
         [=] { none(HVNProcessorVGetARMVersionInfo(5, 9, 2)); }},
        {"HVNProcessorVGetBoardSlotNumIndex",
         [=] { EXPECT_EQ(HVNProcessorVGetBoardSlotNumIndex(5, slots, &slotCount, 7), 12); }, "GetBoardSlotNumIndex",
         {Val<uint32_t>(5), Same(slots), Same(&slotCount), Val<int32_t>(7)},
         [=] {
             EXPECT_EQ(HVNProcessorVGetBoardSlotNumIndex(5, nullptr, nullptr, 7), kNoObject);
             EXPECT_EQ(HVNProcessorVGetBoardSlotNumIndex(5, slots, &slotCount, 7), kNoObject);
             EXPECT_EQ(slotCount, -7);
             EXPECT_EQ(slots[0], 0);
         }},
        {"HVNProcessorVGetBoardVideoCount", [=] { EXPECT_EQ(HVNProcessorVGetBoardVideoCount(5, 9), 12); },
         "GetBoardVideoCount", {Val<uint32_t>(5), Val<int32_t>(9)},
         [] { EXPECT_EQ(HVNProcessorVGetBoardVideoCount(5, 9), 0); }},
        {"HVNProcessorVGetInputVideoName", [=] { same(HVNProcessorVGetInputVideoName(5, 9, 2)); }, "GetInputVideoName",
         {Val<uint32_t>(5), Val<int32_t>(9), Val<int32_t>(2)}, [=] { none(HVNProcessorVGetInputVideoName(5, 9, 2)); }},
        {"HVNProcessorVGetInputVideoSignalInfo", [=] { same(HVNProcessorVGetInputVideoSignalInfo(5, 9, 2)); },
         "GetInputVideoSignalInfo", {Val<uint32_t>(5), Val<int32_t>(9), Val<int32_t>(2)},
         [=] { none(HVNProcessorVGetInputVideoSignalInfo(5, 9, 2)); }},
        {"HVNProcessorVGetInputVideoClipInfo", [=] { same(HVNProcessorVGetInputVideoClipInfo(5, 9, 2)); },
         "GetInputVideoClipInfo", {Val<uint32_t>(5), Val<int32_t>(9), Val<int32_t>(2)},
         [=] { none(HVNProcessorVGetInputVideoClipInfo(5, 9, 2)); }},
        {"HVNProcessorVGetInputVideoEDIDInfo", [=] { same(HVNProcessorVGetInputVideoEDIDInfo(5, 9, 2)); },
         "GetInputVideoEDIDInfo", {Val<uint32_t>(5), Val<int32_t>(9), Val<int32_t>(2)},
         [=] { none(HVNProcessorVGetInputVideoEDIDInfo(5, 9, 2)); }},
        {"HVNProcessorVGetInputVideoSubtitleInfo", [=] { same(HVNProcessorVGetInputVideoSubtitleInfo(5, 9, 2)); },
         "GetInputVideoSubtitleInfo", {Val<uint32_t>(5), Val<int32_t>(9), Val<int32_t>(2)},
         [=] { none(HVNProcessorVGetInputVideoSubtitleInfo(5, 9, 2)); }},
        {"HVNProcessorVGetInputVideoLogoInfo", [=] { same(HVNProcessorVGetInputVideoLogoInfo(5, 9, 2)); },
         "GetInputVideoLogoInfo", {Val<uint32_t>(5), Val<int32_t>(9), Val<int32_t>(2)},
         [=] { none(HVNProcessorVGetInputVideoLogoInfo(5, 9, 2)); }},
        {"HVNProcessorVGetInputVideoColorInfo", [=] { same(HVNProcessorVGetInputVideoColorInfo(5, 9, 2)); },
         "GetInputVideoColorInfo", {Val<uint32_t>(5), Val<int32_t>(9), Val<int32_t>(2)},
         [=] { none(HVNProcessorVGetInputVideoColorInfo(5, 9, 2)); }},
        {"HVNProcessorVGetScreenGroupColorInfo", [=] { same(HVNProcessorVGetScreenGroupColorInfo(5, 300)); },
         "GetScreenGroupColorInfo", {Val<uint32_t>(5), Val<int32_t>(300)},
         [=] { none(HVNProcessorVGetScreenGroupColorInfo(5, 300)); }},
        {"HVNProcessorVGetScreenStateInfo", [=] { same(HVNProcessorVGetScreenStateInfo(5, 300)); },
         "GetScreenStateInfo", {Val<uint32_t>(5), Val<int32_t>(300)},
         [=] { none(HVNProcessorVGetScreenStateInfo(5, 300)); }},
        {"HVNProcessorVGetScreenGroupOutputSpliceInfo",
         [=] { same(HVNProcessorVGetScreenGroupOutputSpliceInfo(5, 300)); }, "GetScreenGroupOutputSpliceInfo",
         {Val<uint32_t>(5), Val<int32_t>(300)}, [=] { none(HVNProcessorVGetScreenGroupOutputSpliceInfo(5, 300)); }},
        {"HVNProcessorVGetIsEffectiveScene", [=] { EXPECT_EQ(HVNProcessorVGetIsEffectiveScene(5, 4, 3), 12); },
         "GetIsEffectiveScene", {Val<uint32_t>(5), Val<int32_t>(4), Val<int32_t>(3)},
         [] { EXPECT_EQ(HVNProcessorVGetIsEffectiveScene(5, 4, 3), 0); }},
        {"HVNProcessorVGetScreenGroupSceneNameInfo",
         [=] { same(HVNProcessorVGetScreenGroupSceneNameInfo(5, 4, 3)); }, "GetScreenGroupSceneNameInfo",
         {Val<uint32_t>(5), Val<int32_t>(4), Val<int32_t>(3)},
         [=] { none(HVNProcessorVGetScreenGroupSceneNameInfo(5, 4, 3)); }},
    };
}

// Protects: every V operation function reaches its slot with the caller's
// values in order (lists as given, records in the function's own copy with
// the caller's bytes, detection's request built as the library defines it,
// the web parameters as {data, length}) and returns the slot's result.
TEST_F(FlatVFixture, OperationsForward)
{
    vOp.result = kVResult;
    vInfo.address = answer;  // every key is held
    const std::vector<SOpRow> rows = ProcessorVRows();
    EXPECT_EQ(rows.size(), 143u);
    ExpectForwarded(rows, vOp.log, kVResult);
}

// Protects: every V getter reaches its slot of the V information with its
// arguments in order (the port count with the halving flag 0) and returns
// the answer unchanged.
TEST_F(FlatVFixture, InformationGettersForward)
{
    vInfo.address = answer;
    vInfo.count = 12;
    vInfo.portUse = 0.8125;
    const std::vector<SGetterRow> rows = GetterRows();
    EXPECT_EQ(rows.size(), 24u);
    for (const SGetterRow& row : rows) {
        SCOPED_TRACE(row.function);
        vInfo.log.Clear();
        row.present();
        std::vector<std::string> names = vInfo.log.Names();
        ASSERT_EQ(names.size(), row.before.size() + 1) << vInfo.log.Text();
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.end() - 1), row.before);
        const std::vector<tqtest::SLoggedCall> calls = vInfo.log.Calls();
        EXPECT_EQ(calls.back().name, row.slot);
        ASSERT_EQ(calls.back().args.size(), row.args.size()) << vInfo.log.Text();
        for (size_t i = 0; i < row.args.size(); ++i)
            row.args[i].check(calls.back().args[i], std::string(row.function) + ", argument " + std::to_string(i + 1));
    }
}

// Protects the one meaning of a processor argument: a key the information
// does not hold (its basic record is absent) gives the answer for no
// processor, without asking the slots that count by place, and the type
// text's length is 0 with the text untouched.
TEST_F(FlatVFixture, KeyNotHeldAnswersAsNoProcessor)
{
    vInfo.address = nullptr;
    vInfo.count = 12;
    for (unsigned int key : {0u, 1u, 31u, 0x020200C0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(key);
        vInfo.log.Clear();
        EXPECT_EQ(HVNProcessorVGetPortCount(key), 0);
        textLength = 16;
        HVNProcessorVGetTypeNameAndVersion(key, text, textLength);
        EXPECT_EQ(textLength, 0);
        EXPECT_STREQ(text, "keep");
        EXPECT_EQ(vInfo.log.Names(), (std::vector<std::string>{"GetProcessorBasicInfo", "GetProcessorBasicInfo"}));
    }

    // Every operation on a key, or a list of keys, not held: 0xE0830040
    // and nothing reaches the operations (detection of the whole chain
    // names no key).
    vOp.result = kVResult;
    vList[0] = 7;
    for (const SOpRow& row : ProcessorVRows()) {
        if (row.function == "HVNProcessorVDetectAll")
            continue;
        SCOPED_TRACE(row.function);
        vOp.log.Clear();
        EXPECT_EQ(row.call(), kNoObject);
        EXPECT_TRUE(vOp.log.Calls().empty()) << vOp.log.Text();
    }
}

// Protects: without V views (no device, or an S or Z processor current)
// every V function gives its absent result, reads no pointer it was given,
// writes no out value and reaches no operation.
TEST_F(FlatVFixture, AbsentWithoutVViews)
{
    manager.SetProcessorV(nullptr, nullptr);
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"S processor", [&] { set.SetProcessorType(1); }},
        {"Z processor", [&] { set.SetProcessorType(2); }},
        {"no device", [&] { NoDevice(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        ExpectAbsent(ProcessorVRows(true), {&vOp.log, &vInfo.log});
        for (const SGetterRow& row : GetterRows()) {
            SCOPED_TRACE(row.function);
            textLength = 16;
            row.absent();
        }
        EXPECT_EQ(FlatVTypeNameWithNullLength(6, text), 1);
        EXPECT_STREQ(text, "keep");
        EXPECT_TRUE(vOp.log.Calls().empty()) << vOp.log.Text();
        EXPECT_TRUE(vInfo.log.Calls().empty()) << vInfo.log.Text();
    }
}

// Protects: a C caller's records reach the operations with its bytes, and
// the functions exported under C++ names are found by those names and
// forward as the plain ones do.
TEST_F(FlatVFixture, CallersInCReachTheViews)
{
    vOp.result = kVResult;
    vInfo.address = answer;
    vInfo.count = 12;
    char webBuffer[32] = {};
    char webData[40] = {};
    SFlatVDecorated out;
    std::memset(&out, 0, sizeof out);

    FlatVCallByValue(&vRecords, vList, webBuffer, text, slots, webData, &out);

    ASSERT_EQ(out.found, 1) << "a function exported under its C++ name was not found";
    const auto calls = vOp.log.Calls();
    size_t next = 0;
#define FLAT_V_CHECK(function, arg)                                                                   \
    {                                                                                                 \
        ASSERT_LT(next, calls.size());                                                                \
        EXPECT_EQ(calls[next].name, #function);                                                       \
        using Record = decltype(vRecords.function);                                                   \
        const std::vector<uint8_t> sent = FieldBytes<Record>(&vRecords.function);                     \
        std::vector<uint8_t> seen = calls[next].args.at(arg).bytes;                                   \
        if (std::string(#function) == "SetVSyncTimeInterval")                                         \
            EXPECT_EQ(seen, std::vector<uint8_t>(sent.begin(), sent.begin() + 4));                    \
        else if (seen.size() == sizeof(Record))                                                       \
            EXPECT_EQ(FieldBytes<Record>(seen.data()), sent) << #function;                            \
        else                                                                                          \
            ADD_FAILURE() << #function << ": " << seen.size() << " bytes";                            \
        EXPECT_NE(calls[next].args.at(arg).address, nullptr) << #function;                           \
        ++next;                                                                                       \
    }
    FLAT_V_BY_VALUE(FLAT_V_CHECK)
#undef FLAT_V_CHECK
    ASSERT_EQ(calls.size(), next + 3) << vOp.log.Text();
    EXPECT_EQ(calls[next].name, "DetectWebInfo");
    EXPECT_EQ(calls[next].args.at(1).address, webBuffer);
    EXPECT_EQ(calls[next + 1].name, "SetWebParam");
    EXPECT_EQ(calls[next + 2].name, "SetInputVideoColorTemperatureSwitch");
    EXPECT_EQ(FieldBytes<SVSetInputVideoColorTemperatureSwitch>(calls[next + 2].args.at(1).bytes.data()),
              FieldBytes<SVSetInputVideoColorTemperatureSwitch>(&vRecords.SetInputVideoColorTemperatureSwitch));
    EXPECT_EQ(out.webInfo, kVResult);
    EXPECT_EQ(out.webParam, kVResult);
    EXPECT_EQ(out.colorTemperatureSwitch, kVResult);

    // Besides the look-ups that tell whether a key is held.
    std::vector<std::string> names = vInfo.log.Names();
    names.erase(std::remove(names.begin(), names.end(), "GetProcessorBasicInfo"), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"GetTypeNameAndVersion", "GetBoardSlotNumIndex", "GetBoardVideoCount",
                                        "GetInputVideoName", "GetInputVideoSignalInfo", "GetInputVideoClipInfo",
                                        "GetInputVideoEDIDInfo", "GetInputVideoSubtitleInfo",
                                        "GetInputVideoLogoInfo", "GetInputVideoColorInfo", "GetIsEffectiveScene",
                                        "GetScreenGroupSceneNameInfo"}));
    for (const tqtest::SLoggedCall& call : vInfo.log.Calls()) {
        if (call.name == "GetTypeNameAndVersion") {
            EXPECT_EQ(call.args.at(2).address, &out.typeLength);
        }
    }
    EXPECT_EQ(out.slotResult, 12);
    EXPECT_EQ(out.videoCount, 12);
    for (const void* input : out.inputs)
        EXPECT_EQ(input, answer);
    EXPECT_EQ(out.effectiveScene, 12);
    EXPECT_EQ(static_cast<const void*>(out.sceneName), static_cast<const void*>(answer));
}

} // namespace
} // namespace flattest
