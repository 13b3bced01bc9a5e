// The V settings of a processor, its outputs and ports, and its preset
// scenes: per setter the command, sub-command, flags, path and the exact
// payload of a representative record; the checks made before anything is
// sent; one setter of each path byte-exact on the wire to the fake V chain.
#include "VSettingsFixture.h"

#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace vsettings;

// Processor settings: one row per setter.
TEST(VSettings, ProcessorTable)
{
    SVNetSetting net{1, 0xC0A8000A, 0xFFFFFF00, 0xC0A80001, 5000};
    SVNameSetting name{};
    std::strcpy(name.name, "Hall A");
    SVUserSetting user{};
    std::strcpy(user.userName, "admin");
    std::strcpy(user.password, "secret");
    SVDateTime when{0x11223344, 0x5566, 0x77};
    const uint32_t source = 9;
    const SVInputRef input{3, 1};
    const uint32_t interval = 0x01020304;
    const uint8_t one = 0x5A;
    const uint16_t word = 0xBEEF;
    const SVSystemParam7 p7{1, 0xEE, {0x0102, 0x0304, 0x0506}};
    const SVSystemParam8 p8{2, {0x0A0B0C0D, 0x01020304}};
    const SVLayoutFromProcessor layout{0xDEADBEEF, 1};
    SVPortGroupValueList values{};
    values.count = 2;
    values.entries[0] = {1, 300};
    values.entries[1] = {2, 2};
    const uint8_t bits = 10;
    const Bytes web{1, 2, 3};
    const SVWebParam webParam{web.data(), 3};

    Bytes netPayload = {1, 0xC0, 0xA8, 0x00, 0x0A, 0xFF, 0xFF, 0xFF, 0x00, 0xC0, 0xA8, 0x00, 0x01, 0x88, 0x13};
    netPayload.resize(32, 0);
    const std::vector<SExpect> table = {
        {"SetNetInfo", [&](CProcessorVOP& op) { return op.SetNetInfo(0, &net); }, "SendCmd", 0x10, 0, 0, netPayload},
        {"SetName", [&](CProcessorVOP& op) { return op.SetName(0, &name); }, "SendCmd", 0x11, 0, 0,
         Text("Hall A", 64)},
        {"SetLoginFlag", [&](CProcessorVOP& op) { return op.SetLoginFlag(0, &one); }, "SendCmd", 0x12, 0, 0, {0x5A}},
        {"SetUserInfo", [&](CProcessorVOP& op) { return op.SetUserInfo(0, &user); }, "SendCmd", 0x13, 0, 0,
         Concat({Text("admin", 32), Text("secret", 16)})},
        {"SetDateTime", [&](CProcessorVOP& op) { return op.SetDateTime(kList, 2, &when); }, "SendCmdMulti", 0x16, 0,
         1, Concat({{0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x77}, Zeros(9)})},
        {"SetVSyncSource", [&](CProcessorVOP& op) { return op.SetVSyncSource(0, &source); }, "SendCmd", 0x30, 0, 0,
         {9}},
        {"SetVSyncInputSignal", [&](CProcessorVOP& op) { return op.SetVSyncInputSignal(0, &input); }, "SendCmd",
         0x31, 0, 0, {3, 0, 0x11, 0, 0x20, 2}},
        {"SetVSyncTimeInterval", [&](CProcessorVOP& op) { return op.SetVSyncTimeInterval(0, &interval); },
         "SendCmd", 0x32, 0, 0, {4, 3, 2, 1}},
        {"SetVSyncInputSignalEx", [&](CProcessorVOP& op) { return op.SetVSyncInputSignalEx(0, &input); }, "SendCmd",
         0x36, 0, 0, {3, 0, 0x11, 0, 0x20, 2}},
        {"SetSystemParam1", [&](CProcessorVOP& op) { return op.SetSystemParam1(0, &one); }, "SendCmd", 0x34, 1, 2,
         {0x5A}},
        {"SetSystemParam2", [&](CProcessorVOP& op) { return op.SetSystemParam2(0, &one); }, "SendCmd", 0x34, 2, 2,
         {0x5A}},
        {"SetSystemParam3", [&](CProcessorVOP& op) { return op.SetSystemParam3(0, &one); }, "SendCmd", 0x34, 3, 2,
         {0x5A}},
        {"SetSystemParam4", [&](CProcessorVOP& op) { return op.SetSystemParam4(0, &one); }, "SendCmd", 0x34, 4, 2,
         {0x5A}},
        {"SetSystemParam5", [&](CProcessorVOP& op) { return op.SetSystemParam5(0, &one); }, "SendCmd", 0x34, 5, 2,
         {0x5A}},
        {"SetSystemParam6", [&](CProcessorVOP& op) { return op.SetSystemParam6(0, &word); }, "SendCmd", 0x34, 6, 2,
         {0xEF, 0xBE}},
        {"SetSystemParam7", [&](CProcessorVOP& op) { return op.SetSystemParam7(0, &p7); }, "SendCmd", 0x34, 7, 2,
         {1, 2, 1, 4, 3, 6, 5}},
        {"SetSystemParam8", [&](CProcessorVOP& op) { return op.SetSystemParam8(0, &p8); }, "SendCmd", 0x34, 8, 2,
         {2, 0x0D, 0x0C, 0x0B, 0x0A, 4, 3, 2, 1}},
        {"SaveSettings", [&](CProcessorVOP& op) { return op.SaveSettings(kList, 2); }, "SendCmdMulti", 0x50, 0, 1, {}},
        {"SetRestoreFactorySet", [&](CProcessorVOP& op) { return op.SetRestoreFactorySet(kList, 2); },
         "SendCmdMulti", 0x51, 0, 1, {}},
        {"SetBatchOperation", [&](CProcessorVOP& op) { return op.SetBatchOperation(0); }, "SendCmd", 0x52, 0, 2, {}},
        {"SetBatchOperationFlag", [&](CProcessorVOP& op) { return op.SetBatchOperationFlag(0); }, "SendCmd", 0x53, 0,
         0, {1}},
        {"SetLayoutFromProcessor", [&](CProcessorVOP& op) { return op.SetLayoutFromProcessor(kList, 2, &layout); },
         "SendCmdMulti", 0x54, 0, 1, {1}},
        {"SetVideoAbnormalCloseOut", [&](CProcessorVOP& op) { return op.SetVideoAbnormalCloseOut(kList, 2, &one); },
         "SendCmdMulti", 0x55, 0, 1, {0x5A}},
        {"SetPortGroupEnable", [&](CProcessorVOP& op) { return op.SetPortGroupEnable(0, &one); }, "SendCmd", 0x57, 0,
         0, {0x5A}},
        {"SetPortGroupBright", [&](CProcessorVOP& op) { return op.SetPortGroupBright(0, &values); }, "SendCmd", 0x5A,
         0, 0, Concat({{2, 0, 1, 0, 0x2C, 0x01, 2, 0, 2, 0}, Zeros(56)})},
        {"SetVideoBitDepth", [&](CProcessorVOP& op) { return op.SetVideoBitDepth(0, &bits); }, "SendCmd", 0x5C, 0, 0,
         {1}},
        {"SetVideoOption", [&](CProcessorVOP& op) { return op.SetVideoOption(0, &one); }, "SendCmd", 0x5E, 0, 0,
         {0x5A}},
        {"SetWebParam", [&](CProcessorVOP& op) { return op.SetWebParam(0, &webParam); }, "SendCmd", 0x80C5, 0, 0x20,
         {0, 0, 0, 0, 1, 2, 3}},
    };
    RunTable(table);
}

// Processor settings: bit depths, port-group lists, every-input frame sync, web block bounds.
TEST(VSettings, ProcessorValues)
{
    SettingsFixture f;
    const struct {
        uint8_t depth;
        uint8_t sent;
    } depths[] = {{8, 0}, {10, 1}, {12, 2}, {16, 0}};
    for (const auto& d : depths) {
        ASSERT_EQ(f.op->SetVideoBitDepth(0, &d.depth), 0);
        EXPECT_EQ(f.Last().data, Bytes{d.sent}) << int(d.depth);
    }

    SVPortGroupTextList names{};
    for (int32_t i = 0; i < 16; ++i) {
        names.entries[i].number = i + 1;
        std::snprintf(names.entries[i].text, sizeof names.entries[i].text, "Group %d", i + 1);
    }
    f.path.ClearCommands();
    for (int32_t count : {0, 17, -1}) {
        names.count = count;
        EXPECT_EQ(f.op->SetPortGroupName(0, &names), int32_t(0xE0830000)) << count;
    }
    SVPortGroupValueList values{};
    values.count = 17;
    EXPECT_EQ(f.op->SetPortGroupBright(0, &values), int32_t(0xE0830000));
    EXPECT_TRUE(f.path.Commands().empty());
    // Numbers and values travel in 16 bits: a wider one is refused, not wrapped.
    const struct {
        int32_t number;
        int32_t value;
    } tooWide[] = {{0x10000, 1}, {-1, 1}, {1, 0x10000}, {1, -1}};
    values.count = 2;
    for (const auto& w : tooWide) {
        values.entries[1] = SVPortGroupValue{w.number, w.value};
        EXPECT_EQ(f.op->SetPortGroupBright(0, &values), int32_t(0xE0830251)) << w.number << " " << w.value;
    }
    names.count = 3;
    names.entries[2].number = 0x10001;
    EXPECT_EQ(f.op->SetPortGroupName(0, &names), int32_t(0xE0830251));
    EXPECT_EQ(f.op->SetPortGroupPortFlag(0, &names), int32_t(0xE0830251));
    names.entries[2].number = 3;
    EXPECT_TRUE(f.path.Commands().empty());
    values.entries[1] = SVPortGroupValue{0xFFFF, 0xFFFF};
    ASSERT_EQ(f.op->SetPortGroupBright(0, &values), 0);
    const Bytes sent = f.Last().data;
    EXPECT_EQ(Bytes(sent.begin() + 6, sent.begin() + 10), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    f.path.ClearCommands();
    names.count = 16;
    ASSERT_EQ(f.op->SetPortGroupPortFlag(0, &names), 0);
    Bytes full = f.Last().data;
    ASSERT_EQ(full.size(), 546u);
    EXPECT_EQ(f.Last().cmd, 0x59u);
    EXPECT_EQ(full[0], 16);
    for (int32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(full[size_t(2 + 34 * i)], i + 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(full.data() + 4 + 34 * i)), "Group " + std::to_string(i + 1));
    }
    names.count = 1;
    ASSERT_EQ(f.op->SetPortGroupName(0, &names), 0);
    full = f.Last().data;
    EXPECT_EQ(Bytes(full.begin() + 36, full.end()), Zeros(510));

    // Every input: six 0xFF bytes, no look-up (an unknown slot would fail it).
    f.path.ClearCommands();
    const SVInputRef all{55, -1};
    ASSERT_EQ(f.op->SetVSyncInputSignal(0, &all), 0);
    EXPECT_EQ(f.Last().data, Bytes(6, 0xFF));
    const SVInputRef unknown{55, 0};
    EXPECT_EQ(f.op->SetVSyncInputSignalEx(0, &unknown), int32_t(0xE083024E));
    const uint32_t wide = 256;
    EXPECT_EQ(f.op->SetVSyncSource(0, &wide), int32_t(0xE0830251));
    EXPECT_EQ(f.path.Commands().size(), 1u);

    // Web block: empty sends four zeros; bad lengths and a missing buffer are refused.
    SVWebParam web{nullptr, 0};
    ASSERT_EQ(f.op->SetWebParam(0, &web), 0);
    EXPECT_EQ(f.Last().data, Zeros(4));
    f.path.ClearCommands();
    web.length = -1;
    EXPECT_EQ(f.op->SetWebParam(0, &web), int32_t(0xE0830000));
    Bytes big(size_t(kVMaxWebParam) + 1, 1);
    web.data = big.data();
    web.length = kVMaxWebParam + 1;
    EXPECT_EQ(f.op->SetWebParam(0, &web), int32_t(0xE0830000));
    web.data = nullptr;
    web.length = 5;
    EXPECT_EQ(f.op->SetWebParam(0, &web), int32_t(0xE0830001));
    EXPECT_TRUE(f.path.Commands().empty());
    web.data = big.data();
    web.length = kVMaxWebParam;
    EXPECT_EQ(f.op->SetWebParam(0, &web), 0);
    EXPECT_EQ(f.Last().data.size(), size_t(kVMaxWebParam) + 4);
}

// Output and port settings: one row per setter.
TEST(VSettings, OutputTable)
{
    SVOutputName out{};
    out.slot = 7;
    out.output = 1;
    std::strcpy(out.name, "Left");
    const SVPortArea area{0x12345, {1, 2, 3, -1}};
    const SVPortBackup backup{0x0203, 0x1FF};
    SVComplexLayout layout{};
    layout.a = 1;
    layout.b = 2;
    layout.c = 3;
    layout.frame[7] = 0xAB;
    layout.length = 9;
    const Bytes areaPayload = {0x45, 0x23, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::vector<SExpect> table = {
        {"SetOutputVideoName", [&](CProcessorVOP& op) { return op.SetOutputVideoName(0, &out); }, "SendCmd", 0x0B01,
         0, 0, Concat({{7, 0, 0xA0, 0, 160, 2}, Text("Left", 64)})},
        {"SetPortControlArea", [&](CProcessorVOP& op) { return op.SetPortControlArea(0, &area); }, "SendCmd", 0x0B30,
         0, 0, areaPayload},
        {"SetOutputPortBackUp", [&](CProcessorVOP& op) { return op.SetOutputPortBackUp(0, &backup); }, "SendCmd",
         0x0B31, 0, 0, {0x03, 0x02, 0xFF}},
        {"SetComplexLayout", [&](CProcessorVOP& op) { return op.SetComplexLayout(0, &layout); }, "SendCmd", 0x0B33, 0,
         0, {1, 0, 0, 0, 2, 3, 0, 0xAB, 0}},
    };
    RunTable(table);
}

// Output settings: area lists, layout frame bounds, unknown outputs.
TEST(VSettings, OutputValues)
{
    SettingsFixture f;
    // A list record: the count followed by its entries.
    struct {
        int32_t count;
        SVPortArea entries[2];
    } list{};
    list.entries[0] = {0x12345, {1, 2, 3, 4}};
    list.entries[1] = {6, {5, 6, 7, 8}};
    auto* asList = reinterpret_cast<const SVPortAreaList*>(&list);
    ASSERT_EQ(f.op->SetMultiPortControlArea(0, asList), 0);
    EXPECT_EQ(f.Last().cmd, 0x0B35u);
    EXPECT_EQ(f.Last().data, Zeros(6));
    list.count = 2;
    ASSERT_EQ(f.op->SetMultiPortControlArea(0, asList), 0);
    const Bytes multi = f.Last().data;
    ASSERT_EQ(multi.size(), 42u);
    EXPECT_EQ(Bytes(multi.begin(), multi.begin() + 6), (Bytes{2, 0, 0, 0, 0, 0}));
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(f.op->SetPortControlArea(0, &list.entries[i]), 0);
        EXPECT_EQ(Bytes(multi.begin() + 6 + 18 * i, multi.begin() + 24 + 18 * i), f.Last().data) << i;
    }
    f.path.ClearCommands();
    for (int32_t count : {-1, kVMaxPortAreas + 1}) {
        list.count = count;
        EXPECT_EQ(f.op->SetMultiPortControlArea(0, asList), int32_t(0xE0830000)) << count;
    }
    SVComplexLayout layout{};
    layout.length = kVComplexLayoutFrame + 1;
    EXPECT_EQ(f.op->SetComplexLayout(0, &layout), int32_t(0xE0830000));
    SVOutputName out{};
    out.slot = 7;
    out.output = 5;
    EXPECT_EQ(f.op->SetOutputVideoName(0, &out), int32_t(0xE083024E));
    EXPECT_TRUE(f.path.Commands().empty());
    layout.a = 1;
    layout.b = 2;
    layout.c = 3;
    layout.length = 7;
    ASSERT_EQ(f.op->SetComplexLayout(0, &layout), 0);
    EXPECT_EQ(f.Last().data, (Bytes{1, 0, 0, 0, 2, 3, 0}));
    layout.length = kVComplexLayoutFrame;
    ASSERT_EQ(f.op->SetComplexLayout(0, &layout), 0);
    EXPECT_EQ(f.Last().data.size(), size_t(kVComplexLayoutFrame));
}

// Preset scenes: one row per setter.
TEST(VSettings, SceneTable)
{
    const SVScene scene{4, 0x0102};
    SVSceneName name{};
    name.group = 4;
    name.scene = 7;
    std::memset(name.name, 'n', sizeof name.name);
    const SVSceneColor color{4, 7, 0x33};
    const SVSceneOption option{4, 9};
    const SVSceneValue value{4, 0x01020304};
    SVSceneTable sceneTable{};
    sceneTable.group = 4;
    sceneTable.count = 2;
    sceneTable.entries[0] = 0x0A0B;
    sceneTable.entries[1] = 5;
    SVSceneRecord record{};
    record.group = 4;
    record.value = 8;
    std::memset(record.data, 'd', sizeof record.data);
    const SVSceneRecordValues values{4, 0x2345, 0x789A};
    const std::vector<SExpect> table = {
        {"SavePresetScene", [&](CProcessorVOP& op) { return op.SavePresetScene(0, &scene); }, "SendCmd", 0x1001, 0, 0,
         {4, 2, 1}},
        {"LoadingPresetScene", [&](CProcessorVOP& op) { return op.LoadingPresetScene(0, &scene); }, "SendCmd", 0x1002,
         0, 0, {4, 2, 1}},
        {"SetPresetSceneName", [&](CProcessorVOP& op) { return op.SetPresetSceneName(0, &name); }, "SendCmd", 0x1003,
         0, 0, Concat({{4, 7, 0}, Zeros(4), Bytes(64, 'n')})},
        {"DeletePresetScene", [&](CProcessorVOP& op) { return op.DeletePresetScene(0, &scene); }, "SendCmd", 0x1004,
         0, 0, {4, 2, 1}},
        {"SetPresetSceneColor", [&](CProcessorVOP& op) { return op.SetPresetSceneColor(0, &color); }, "SendCmd",
         0x1005, 0, 0, {4, 7, 0, 0x33}},
        {"SetScreenGroupSceneOption1", [&](CProcessorVOP& op) { return op.SetScreenGroupSceneOption1(0, &option); },
         "SendCmd", 0x1006, 1, 2, {4, 9}},
        {"SetScreenGroupSceneOption2", [&](CProcessorVOP& op) { return op.SetScreenGroupSceneOption2(0, &option); },
         "SendCmd", 0x1006, 2, 2, {4, 9}},
        {"SetScreenGroupSceneValue", [&](CProcessorVOP& op) { return op.SetScreenGroupSceneValue(0, &value); },
         "SendCmd", 0x1006, 3, 2, {4, 4, 3, 2, 1}},
        {"SetScreenGroupSceneTable", [&](CProcessorVOP& op) { return op.SetScreenGroupSceneTable(0, &sceneTable); },
         "SendCmd", 0x1006, 4, 2, {4, 2, 0, 0x0B, 0x0A, 5, 0}},
        {"SetScreenGroupSceneRecord", [&](CProcessorVOP& op) { return op.SetScreenGroupSceneRecord(0, &record); },
         "SendCmd", 0x1007, 1, 2, Concat({{4, 8}, Zeros(3), Bytes(64, 'd')})},
        {"SetScreenGroupSceneRecordValues",
         [&](CProcessorVOP& op) { return op.SetScreenGroupSceneRecordValues(0, &values); }, "SendCmd", 0x1007, 2, 2,
         {4, 0x45, 0x23, 0x9A, 0x78}},
    };
    RunTable(table);
}

// Preset scenes: group bytes and scene-table counts.
TEST(VSettings, SceneValues)
{
    SettingsFixture f;
    SVScene scene{256, 1};
    EXPECT_EQ(f.op->SavePresetScene(0, &scene), int32_t(0xE0830251));
    EXPECT_EQ(f.op->LoadingPresetScene(0, &scene), int32_t(0xE0830251));
    EXPECT_TRUE(f.path.Commands().empty());
    scene.group = 255;
    EXPECT_EQ(f.op->SavePresetScene(0, &scene), 0);
    EXPECT_EQ(f.op->LoadingPresetScene(0, &scene), 0);
    EXPECT_EQ(f.Last().data[0], 255);

    const SVSceneOption option{257, 1};
    ASSERT_EQ(f.op->SetScreenGroupSceneOption1(0, &option), 0);
    EXPECT_EQ(f.Last().data[0], 1);

    SVSceneTable table{};
    for (int32_t count : {0, 128}) {
        table.count = count;
        ASSERT_EQ(f.op->SetScreenGroupSceneTable(0, &table), 0);
        EXPECT_EQ(f.Last().data.size(), size_t(3 + 2 * count));
    }
    f.path.ClearCommands();
    for (int32_t count : {129, -1}) {
        table.count = count;
        EXPECT_EQ(f.op->SetScreenGroupSceneTable(0, &table), int32_t(0xE0830000)) << count;
    }
    const SVSceneRecordValues values[] = {{300, 1, 2}, {4, 0x10000, 2}, {4, 1, 0xFFFFFFFF}};
    for (const SVSceneRecordValues& v : values)
        EXPECT_EQ(f.op->SetScreenGroupSceneRecordValues(0, &v), int32_t(0xE0830251)) << v.value1 << " " << v.value2;
    EXPECT_TRUE(f.path.Commands().empty());
    const SVSceneRecordValues top{4, 0xFFFF, 0xFFFF};
    ASSERT_EQ(f.op->SetScreenGroupSceneRecordValues(0, &top), 0);
    EXPECT_EQ(f.Last().data, (Bytes{4, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// Across the setters: a null record gives 0xE0830001, missing information the Part's code; nothing is sent.
TEST(VSettings, NullRecordsAndMissingInformation)
{
    using Call = std::function<int32_t(CProcessorVOP&)>;
    const int32_t kNoObject = int32_t(0xE0830040);
    const int32_t kNull = int32_t(0xE0830001);
    struct SCase {
        const char* name;
        Call call;
        int32_t withoutInfo;
    };
    const std::vector<SCase> cases = {
        {"SetNetInfo", [](CProcessorVOP& op) { return op.SetNetInfo(0, nullptr); }, kNoObject},
        {"SetName", [](CProcessorVOP& op) { return op.SetName(0, nullptr); }, kNoObject},
        {"SetUserInfo", [](CProcessorVOP& op) { return op.SetUserInfo(0, nullptr); }, kNoObject},
        {"SetDateTime", [](CProcessorVOP& op) { return op.SetDateTime(kList, 2, nullptr); }, kNoObject},
        {"SetVSyncInputSignal", [](CProcessorVOP& op) { return op.SetVSyncInputSignal(0, nullptr); }, kNoObject},
        {"SetSystemParam3", [](CProcessorVOP& op) { return op.SetSystemParam3(0, nullptr); }, kNull},
        {"SetSystemParam7", [](CProcessorVOP& op) { return op.SetSystemParam7(0, nullptr); }, kNull},
        {"SetLayoutFromProcessor", [](CProcessorVOP& op) { return op.SetLayoutFromProcessor(kList, 2, nullptr); },
         kNoObject},
        {"SetPortGroupName", [](CProcessorVOP& op) { return op.SetPortGroupName(0, nullptr); }, kNoObject},
        {"SetWebParam", [](CProcessorVOP& op) { return op.SetWebParam(0, nullptr); }, kNoObject},
        {"SetOutputVideoName", [](CProcessorVOP& op) { return op.SetOutputVideoName(0, nullptr); }, kNoObject},
        {"SetMultiPortControlArea", [](CProcessorVOP& op) { return op.SetMultiPortControlArea(0, nullptr); },
         kNoObject},
        {"SetOutputPortBackUp", [](CProcessorVOP& op) { return op.SetOutputPortBackUp(0, nullptr); }, kNoObject},
        {"SetComplexLayout", [](CProcessorVOP& op) { return op.SetComplexLayout(0, nullptr); }, kNull},
        {"SavePresetScene", [](CProcessorVOP& op) { return op.SavePresetScene(0, nullptr); }, kNoObject},
        {"SetScreenGroupSceneTable", [](CProcessorVOP& op) { return op.SetScreenGroupSceneTable(0, nullptr); },
         kNoObject},
    };
    for (const SCase& c : cases) {
        SettingsFixture with;
        EXPECT_EQ(c.call(*with.op), kNull) << c.name;
        EXPECT_TRUE(with.path.Commands().empty()) << c.name;
        SettingsFixture without(false);
        EXPECT_EQ(c.call(*without.op), c.withoutInfo) << c.name;
        EXPECT_TRUE(without.path.Commands().empty()) << c.name;
    }
    // Without information even a whole record is refused before sending.
    SettingsFixture without(false);
    const uint8_t one = 1;
    EXPECT_EQ(without.op->SetVideoOption(0, &one), kNoObject);
    EXPECT_EQ(without.op->SaveSettings(kList, 2), kNoObject);
    EXPECT_EQ(without.op->SetSystemParam1(0, &one), kNull);
    EXPECT_TRUE(without.path.Commands().empty());
}

// On the wire through the V analyser and a TCP chain: a one-processor setter and a list setter, byte-exact.
TEST(VSettings, FramesOnTheWire)
{
    const auto requests = FramesOnTheWire(2, [](CProcessorVOP& op) {
        const SVScene scene{4, 0x0102};
        EXPECT_EQ(op.SavePresetScene(5, &scene), 0);
        const int32_t targets[2] = {3, 9};
        EXPECT_EQ(op.SaveSettings(targets, 2), 0);
    });
    ASSERT_EQ(requests.size(), 2u);
    Bytes single(16, 0);
    single[0] = 0x01;
    single[1] = 0x10;
    single[3] = 19;
    single[7] = 5;
    single.insert(single.end(), {4, 2, 1});
    EXPECT_EQ(requests[0], single);
    Bytes list(48, 0);
    list[0] = 0x50;
    list[3] = 48;
    list[7] = 3;
    list[9] = 1;
    list[16] = 0x08; // processor 3
    list[17] = 0x02; // processor 9
    EXPECT_EQ(requests[1], list);
}

// Input settings: one row per setter (input 1 of the board at slot 3: address 03 00 11 00 20 02).
TEST(VSettings, InputTable)
{
    const Bytes addr = {3, 0, 0x11, 0, 0x20, 2};
    SVInputName name{3, 1, {}};
    std::strcpy(name.name, "Camera");
    const SVInputByte seven{3, 1, 7};
    const SVInputClip clip{3, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
    SVInputEdid edid{};
    edid.slot = 3;
    edid.input = 1;
    edid.a = 0x0102;
    std::memcpy(edid.b, "\x0A\x0B\x0C\x0D", 4);
    edid.bitDepth = 12;
    edid.switches[1] = 1;
    edid.m = 1;
    edid.switch5 = 1;
    edid.mode = 1;
    std::memset(edid.c, 0xCC, 8);
    edid.d = 0x44;
    edid.e = 0x55;
    std::memset(edid.f, 0xFF, 8);
    edid.g = 0x01020304;
    SVInputSubtitle subtitle{};
    subtitle.slot = 3;
    subtitle.input = 1;
    subtitle.switches[0] = 1;
    subtitle.switches[2] = 9;
    std::strcpy(subtitle.g, "News");
    subtitle.h = 0x11223344;
    subtitle.j = 0x5566;
    subtitle.switch4 = 3;
    std::strcpy(subtitle.k, "Font");
    const SVInputPosition position{3, 1, {1, 2, 3, 4}};
    const SVInputValue16 value{3, 1, 0xABCD};
    const SVInputContrast contrast{3, 1, 65535};
    const SVInputBalance balance{3, 1, {0x101, 0x202, 0x303}};
    const SVInputExtA1 a1{3, 1, 9, 0};
    SVInputExtA3 a3{};
    a3.slot = 3;
    a3.input = 1;
    std::memset(a3.p, 0x0E, 8);
    std::memset(a3.q, 0x0F, 4);
    a3.entries[11][2] = 0x0102;
    const SVInputExtB2 b2{3, 1, 0xDEAD, 0x1FF, 0};
    const SVInputExtB3 b3{3, 0xDEAD, 1, 6, 0};
    SVInputExtB4 b4{};
    b4.slot = 3;
    b4.input = 1;
    b4.value = 0x0102;
    std::memset(b4.r, 0x44, 80);
    SVInputExtB5 b5{};
    b5.slot = 3;
    b5.input = 1;
    b5.value = 5;
    b5.value2 = 0x0607;
    std::memset(b5.s, 0x55, 1024);
    const SVInputExtC2 c2{3, 1, 0xDEAD, 8};
    const SVInputExtC3 c3{3, 1, 0xDEAD, 0x0908};
    SVInputExtC5 c5{};
    c5.slot = 3;
    c5.input = 1;
    std::memset(c5.u, 0x66, 256);
    SVInputExtC6 c6{};
    c6.slot = 3;
    c6.input = 1;
    c6.p = 1;
    c6.q = 2;
    std::memset(c6.r, 0x77, 918);

    Bytes edidPayload = Concat({addr, {0x02, 0x01, 0x0A, 0x0B, 0x0C, 0x0D}});
    const uint16_t flags = (1 << 1) | (1 << 3) | (1 << 8) | (1 << 11) | (1 << 12);
    edidPayload.insert(edidPayload.end(), {uint8_t(flags), uint8_t(flags >> 8), 0, 0});
    edidPayload.insert(edidPayload.end(), 8, 0xCC);
    edidPayload.insert(edidPayload.end(), {0x44, 0x55});
    edidPayload.insert(edidPayload.end(), 8, 0xFF);
    edidPayload.insert(edidPayload.end(), {4, 3, 2, 1});
    edidPayload.resize(272, 0);
    const Bytes subtitlePayload = Concat({addr, {0x05}, Text("News", 64), {0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 1},
                                          Zeros(4), Text("Font", 64)});
    Bytes a3Payload = Concat({addr, Bytes(8, 0x0E), Bytes(4, 0x0F), Zeros(72)});
    a3Payload[88] = 0x02;
    a3Payload[89] = 0x01;
    const Bytes v16 = Concat({addr, {0xCD, 0xAB}});
    auto row = [&](const char* n, std::function<int32_t(CProcessorVOP&)> call, uint32_t cmd, uint8_t sub,
                   uint8_t flags, Bytes payload) { return SExpect{n, call, "SendCmd", cmd, sub, flags, payload}; };
    const std::vector<SExpect> table = {
        row("SetInputVideoName", [&](CProcessorVOP& op) { return op.SetInputVideoName(0, &name); }, 0x0401, 0, 0,
            Concat({addr, Text("Camera", 64)})),
        row("SetInputVideoClipSwitch", [&](CProcessorVOP& op) { return op.SetInputVideoClipSwitch(0, &seven); },
            0x0402, 0, 0, Concat({addr, {1}})),
        row("SetInputVideoClip", [&](CProcessorVOP& op) { return op.SetInputVideoClip(0, &clip); }, 0x0403, 0, 0,
            Concat({addr, {1, 2, 3, 4, 5, 6, 7, 8}})),
        row("SetInputVideoEDID", [&](CProcessorVOP& op) { return op.SetInputVideoEDID(0, &edid); }, 0x0404, 0, 0,
            edidPayload),
        row("SetInputVideoNoDelay", [&](CProcessorVOP& op) { return op.SetInputVideoNoDelay(0, &seven); }, 0x0405,
            0, 0, Concat({addr, {7}})),
        row("SetInputVideoGrayExpand", [&](CProcessorVOP& op) { return op.SetInputVideoGrayExpand(0, &seven); },
            0x0406, 0, 0, Concat({addr, {7}})),
        row("SetInputVideoSubtitleParam", [&](CProcessorVOP& op) { return op.SetInputVideoSubtitleParam(0, &subtitle); },
            0x0420, 0, 0, subtitlePayload),
        row("SetInputVideoSubtitleCoordinate",
            [&](CProcessorVOP& op) { return op.SetInputVideoSubtitleCoordinate(0, &position); }, 0x0421, 0, 0,
            Concat({addr, {1, 2, 3, 4}})),
        row("SetInputVideoSubtitleSwitch", [&](CProcessorVOP& op) { return op.SetInputVideoSubtitleSwitch(0, &seven); },
            0x0422, 0, 0, Concat({addr, {1}})),
        row("SetInputVideoLogoCoordinate",
            [&](CProcessorVOP& op) { return op.SetInputVideoLogoCoordinate(0, &position); }, 0x0430, 0, 0,
            Concat({addr, {1, 2, 3, 4}})),
        row("SetInputVideoLogoSwitch", [&](CProcessorVOP& op) { return op.SetInputVideoLogoSwitch(0, &seven); },
            0x0431, 0, 0, Concat({addr, {1}})),
        row("SetInputVideoBright", [&](CProcessorVOP& op) { return op.SetInputVideoBright(0, &value); }, 0x0440, 0, 0,
            v16),
        row("SetInputVideoColorTemperatureSwitch",
            [&](CProcessorVOP& op) { return op.SetInputVideoColorTemperatureSwitch(0, &seven); }, 0x0441, 0, 0,
            Concat({addr, {7}})),
        row("SetInputVideoColorTemperature",
            [&](CProcessorVOP& op) { return op.SetInputVideoColorTemperature(0, &value); }, 0x0442, 0, 0, v16),
        row("SetInputVideoColorRed", [&](CProcessorVOP& op) { return op.SetInputVideoColorRed(0, &value); }, 0x0443,
            0, 0, v16),
        row("SetInputVideoColorGreen", [&](CProcessorVOP& op) { return op.SetInputVideoColorGreen(0, &value); },
            0x0444, 0, 0, v16),
        row("SetInputVideoColorBlue", [&](CProcessorVOP& op) { return op.SetInputVideoColorBlue(0, &value); }, 0x0445,
            0, 0, v16),
        row("SetInputVideoHue", [&](CProcessorVOP& op) { return op.SetInputVideoHue(0, &value); }, 0x0446, 0, 0, v16),
        row("SetInputVideoSaturation", [&](CProcessorVOP& op) { return op.SetInputVideoSaturation(0, &value); },
            0x0447, 0, 0, v16),
        row("SetInputVideoLuminanceCompensation",
            [&](CProcessorVOP& op) { return op.SetInputVideoLuminanceCompensation(0, &value); }, 0x0448, 0, 0, v16),
        row("SetInputVideoContrast", [&](CProcessorVOP& op) { return op.SetInputVideoContrast(0, &contrast); },
            0x0449, 0, 0, Concat({addr, {0xFF, 0xFF}})),
        row("SetInputVideoBalance", [&](CProcessorVOP& op) { return op.SetInputVideoBalance(0, &balance); }, 0x044A,
            0, 0, Concat({addr, {1, 2, 3}})),
        row("SetInputVideoExtA1", [&](CProcessorVOP& op) { return op.SetInputVideoExtA1(0, &a1); }, 0x044B, 1, 2,
            Concat({addr, {9}})),
        row("SetInputVideoExtA2", [&](CProcessorVOP& op) { return op.SetInputVideoExtA2(0, &value); }, 0x044B, 2, 2,
            v16),
        row("SetInputVideoExtA3", [&](CProcessorVOP& op) { return op.SetInputVideoExtA3(0, &a3); }, 0x044B, 3, 2,
            a3Payload),
        row("SetInputVideoExtA4", [&](CProcessorVOP& op) { return op.SetInputVideoExtA4(0, &seven); }, 0x044B, 4, 2,
            Concat({addr, {7}})),
        row("SetInputVideoExtB1", [&](CProcessorVOP& op) { return op.SetInputVideoExtB1(0, 3, 1, 0); }, 0x044C, 1, 2,
            addr),
        row("SetInputVideoExtB2", [&](CProcessorVOP& op) { return op.SetInputVideoExtB2(0, &b2); }, 0x044C, 2, 2,
            Concat({addr, {0xFF}})),
        row("SetInputVideoExtB3", [&](CProcessorVOP& op) { return op.SetInputVideoExtB3(0, &b3); }, 0x044C, 3, 2,
            Concat({addr, {6}})),
        row("SetInputVideoExtB4", [&](CProcessorVOP& op) { return op.SetInputVideoExtB4(0, &b4); }, 0x044C, 4, 2,
            Concat({addr, {2, 1, 0, 0}, Bytes(80, 0x44)})),
        row("SetInputVideoExtB5", [&](CProcessorVOP& op) { return op.SetInputVideoExtB5(0, &b5); }, 0x044C, 5, 2,
            Concat({addr, {5, 0, 0, 0, 7, 6}, Bytes(1024, 0x55)})),
        row("SetInputVideoExtC1", [&](CProcessorVOP& op) { return op.SetInputVideoExtC1(0, 3, 1); }, 0x044D, 1, 2,
            addr),
        row("SetInputVideoExtC2", [&](CProcessorVOP& op) { return op.SetInputVideoExtC2(0, &c2); }, 0x044D, 2, 2,
            Concat({addr, {8}})),
        row("SetInputVideoExtC3", [&](CProcessorVOP& op) { return op.SetInputVideoExtC3(0, &c3); }, 0x044D, 3, 2,
            Concat({addr, {8, 9}})),
        row("SetInputVideoExtC4", [&](CProcessorVOP& op) { return op.SetInputVideoExtC4(0, &c2); }, 0x044D, 4, 2,
            Concat({addr, {8}})),
        row("SetInputVideoExtC5", [&](CProcessorVOP& op) { return op.SetInputVideoExtC5(0, &c5); }, 0x044D, 5, 2,
            Concat({addr, Bytes(256, 0x66)})),
        row("SetInputVideoExtC6", [&](CProcessorVOP& op) { return op.SetInputVideoExtC6(0, &c6); }, 0x044D, 6, 2,
            Concat({addr, {1, 0, 0, 0, 0, 2}, Bytes(918, 0x77)})),
    };
    RunTable(table);
}

// Input settings: value checks after the look-up, EDID flags, every-input addresses and processors.
TEST(VSettings, InputValues)
{
    SettingsFixture f;
    SVInputContrast contrast{3, 1, 65536};
    EXPECT_EQ(f.op->SetInputVideoContrast(0, &contrast), int32_t(0xE0830251));
    SVInputEdid edid{};
    edid.slot = 3;
    edid.input = 1;
    edid.bitDepth = 8;
    ASSERT_EQ(f.op->SetInputVideoEDID(0, &edid), 0);
    const Bytes sent = f.Last().data;
    ASSERT_EQ(sent.size(), 272u);
    EXPECT_EQ(Bytes(sent.begin() + 12, sent.end()), Zeros(260));
    f.path.ClearCommands();
    edid.mode = 1;
    edid.d = 256;
    EXPECT_EQ(f.op->SetInputVideoEDID(0, &edid), int32_t(0xE0830251));
    // An unknown input is refused first, then nothing is sent.
    SVInputByte unknown{3, 9, 1};
    EXPECT_EQ(f.op->SetInputVideoNoDelay(0, &unknown), int32_t(0xE083024E));
    contrast.input = 9;
    EXPECT_EQ(f.op->SetInputVideoContrast(0, &contrast), int32_t(0xE083024E));
    EXPECT_TRUE(f.path.Commands().empty());

    // Every processor, every-input byte clear: six zero bytes to all, no look-up.
    const SVInputExtA1 a1{77, 77, 4, 0};
    ASSERT_EQ(f.op->SetInputVideoExtA1(0xFFFFFFFFu, &a1), 0);
    EXPECT_EQ(f.Last().target, -1);
    EXPECT_EQ(f.Last().data, (Bytes{0, 0, 0, 0, 0, 0, 4}));
    ASSERT_EQ(f.op->SetInputVideoExtB1(0xFFFFFFFFu, 77, 77, 0), 0);
    EXPECT_EQ(f.Last().data, Bytes(6, 0xFF));
    // Every input on one processor: A1 skips the look-up, B2 looks the input up first.
    const SVInputExtA1 allA1{77, 77, 4, 1};
    ASSERT_EQ(f.op->SetInputVideoExtA1(0, &allA1), 0);
    EXPECT_EQ(f.Last().data, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 4}));
    f.path.ClearCommands();
    const SVInputExtB2 b2{3, 9, 0, 1, 1};
    EXPECT_EQ(f.op->SetInputVideoExtB2(0, &b2), int32_t(0xE083024E));
    const SVInputExtB2 knownB2{3, 1, 0, 1, 1};
    ASSERT_EQ(f.op->SetInputVideoExtB2(0, &knownB2), 0);
    EXPECT_EQ(f.Last().data, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1}));
    // Options without an every-input switch know no processor -1.
    const SVInputExtC2 c2{3, 1, 0, 1};
    EXPECT_EQ(f.op->SetInputVideoExtC2(0xFFFFFFFFu, &c2), int32_t(0xE083024E));
    EXPECT_EQ(f.op->SetInputVideoExtA2(0, nullptr), int32_t(0xE0830001));

    // Without V information: named settings 0xE0830040, option groups 0xE0830001.
    SettingsFixture without(false);
    const SVInputByte byte{3, 1, 1};
    EXPECT_EQ(without.op->SetInputVideoNoDelay(0, &byte), int32_t(0xE0830040));
    EXPECT_EQ(without.op->SetInputVideoExtA4(0, &byte), int32_t(0xE0830001));
    EXPECT_EQ(without.op->SetInputVideoExtC1(0, 3, 1), int32_t(0xE0830001));
    EXPECT_TRUE(without.path.Commands().empty());
}
