// The V settings of a processor, its outputs and ports, and its preset
// scenes: per setter the command, sub-command, flags, path and the exact
// payload of a representative record; the checks made before anything is
// sent; one setter of each path byte-exact on the wire to the fake V chain.
#include "processor/v/ProcessorVOP.h"

#include "TQHVNDevice/ProcessorVSettings.h"
#include "TQHVNDevice/ResultCodes.h"
#include "link/DeviceChainIOTCP.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceLink.h"
#include "manager/DeviceSetIONet.h"
#include "manager/OperationTable.h"
#include "processor/v/CmdAnalysisProtocolV.h"
#include "processor/v/ProcessorVInfo.h"
#include "support/FakeTcpPeer.h"
#include "support/ScriptedVChain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using tqtest::CScriptedVChain;
using tqtest::SPathCommand;

namespace {

using Bytes = std::vector<uint8_t>;

// One processor: an input board at slot 3 (type 0x11) and an output board at
// slot 7 (type 0xA0), two inputs (port type 0x20) and two outputs (port type
// 160), numbers 1 and 2.
struct SettingsFixture {
    explicit SettingsFixture(bool withInfo = true)
    {
        SDeviceLink link;
        link.deviceClass = 17;
        link.processorType = kProcessorV;
        info = std::make_unique<CDeviceInfo>(link);
        op = std::make_unique<CProcessorVOP>(withInfo ? info.get() : nullptr, &path, &table);
        path.processors[0].boards = {{4, 1, 3, 0x11, 0}, {5, 1, 7, 0xA0, 0}};
        auto* v = static_cast<CProcessorVInfo*>(info->GetProcessorInfo()->GetProcessorVInfo());
        v->AddDevice(0);
        op->DetectBoardCountInfo(0);
        op->DetectInputListInfo(0);
        op->DetectOutputListInfo(0);
        path.ClearCommands();
    }
    SPathCommand Last()
    {
        const auto cmds = path.Commands();
        return cmds.empty() ? SPathCommand() : cmds.back();
    }

    CScriptedVChain path;
    COperationTable table;
    std::unique_ptr<CDeviceInfo> info;
    std::unique_ptr<CProcessorVOP> op;
};

Bytes Zeros(size_t n) { return Bytes(n, 0); }

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Text(const char* text, size_t size)
{
    Bytes b(size, 0);
    std::memcpy(b.data(), text, std::min(size, std::strlen(text)));
    return b;
}

// What one setter should send.
struct SExpect {
    const char* name;
    std::function<int32_t(CProcessorVOP&)> call;
    const char* op; // "SendCmd" or "SendCmdMulti"
    uint32_t cmd;
    uint8_t sub;
    uint8_t flags;
    Bytes payload;
};

void RunTable(const std::vector<SExpect>& table)
{
    for (const SExpect& e : table) {
        SettingsFixture f;
        ASSERT_EQ(e.call(*f.op), 0) << e.name;
        const auto cmds = f.path.Commands();
        ASSERT_EQ(cmds.size(), 1u) << e.name;
        const SPathCommand& c = cmds[0];
        EXPECT_EQ(c.op, e.op) << e.name;
        EXPECT_EQ(c.cmd, e.cmd) << e.name;
        EXPECT_EQ(c.option, e.sub) << e.name;
        EXPECT_EQ(c.param1, 0) << e.name;
        EXPECT_EQ(c.param2, e.flags) << e.name;
        EXPECT_EQ(c.data, e.payload) << e.name;
        if (c.op == "SendCmd")
            EXPECT_EQ(c.target, 0) << e.name;
        else
            EXPECT_EQ(c.targets, (std::vector<int32_t>{3, 9})) << e.name;
    }
}

const int32_t kList[2] = {3, 9};

} // namespace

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
    values.entries[1] = {2, 0x10002};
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
    const SVSceneRecordValues values{4, 0x12345, 0x6789A};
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
    const SVSceneRecordValues values{300, 1, 2};
    EXPECT_EQ(f.op->SetScreenGroupSceneRecordValues(0, &values), int32_t(0xE0830251));
    EXPECT_TRUE(f.path.Commands().empty());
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
    tqtest::FakeTcpPeer peer(8);
    SDeviceLink link;
    link.deviceClass = kClassNetTcp;
    link.processorType = kProcessorV;
    CDeviceInfo info(link);
    CDeviceSetIONet path(std::make_unique<CCmdAnalysisProtocolV>(link), peer.Address(), false);
    auto tcp = std::make_unique<CDeviceChainIOTCP>(4, peer.Address(), peer.Port(), 9099, [] { return 8; });
    ASSERT_TRUE(path.AddChain(tcp.get()));
    {
        COperationTable table;
        CProcessorVOP op(&info, &path, &table);
        const SVScene scene{4, 0x0102};
        EXPECT_EQ(op.SavePresetScene(5, &scene), 0);
        const int32_t targets[2] = {3, 9};
        EXPECT_EQ(op.SaveSettings(targets, 2), 0);
        ASSERT_TRUE(peer.WaitForCount(tqtest::FakeTcpPeer::Kind::Request, 2));
    }
    const auto requests = peer.Requests();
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
    path.ClearChains();
}
