// The V information object: the processor map by index and position, the
// look-ups that never insert, the texts, port counts, port load and port
// rectangles, filled through the real reply-block parsers.
#include "processor/v/ProcessorVInfo.h"

#include "wire/DetectFrames.h"
#include "core/DeviceLink.h"
#include "processor/base/ModelNames.h"
#include "processor/v/HwProcessorInfo.h"
#include "VReplyBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vb = vblocks;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr uint32_t kCommonBit = 1u << 11;
constexpr uint32_t kHalfRateBit = 1u << 4;

std::string ModelName(uint32_t code)
{
    char text[64] = {};
    int length = sizeof text;
    GetProcessorModelName(code, text, &length);
    return text;
}

// Adds processor `index` and feeds it its basic block.
void AddProcessor(CProcessorVInfo& info, uint32_t index, const vb::SBasic& basic = vb::SBasic())
{
    info.AddDevice(index);
    const Bytes block = vb::Basic(basic);
    ASSERT_EQ(info.GetDetectAnalyser().Parse(0x60, index, block.data(), int32_t(block.size())), 0);
}

void Feed(CProcessorVInfo& info, uint32_t index, uint8_t code, const Bytes& block)
{
    ASSERT_EQ(info.GetDetectAnalyser().Parse(code, index, block.data(), int32_t(block.size())), 0);
}

// One net port (absolute port `port`) on an output board at slot 1, with its area.
void AddNetPort(CProcessorVInfo& info, uint32_t index, uint16_t port, int32_t x, int32_t y, int32_t w, int32_t h)
{
    Feed(info, index, 0x62, vb::BoardList({{5, 1, 1, 0x81, 0}}));
    Bytes rec(12, 0);
    rec[0] = 1;
    rec[2] = 0x81;
    rec[4] = 0x20;
    rec[5] = uint8_t(port);
    rec[10] = 1;
    Feed(info, index, 0xA1, vb::NetPorts(0xA1, {rec}));
    Bytes area(24, 0);
    area[0] = 1;
    area[2] = 0x81;
    area[4] = 0x20;
    area[5] = uint8_t(port);
    const int32_t v[4] = {x, y, w, h};
    for (int i = 0; i < 4; ++i)
        std::memcpy(area.data() + 7 + 4 * i, &v[i], 4);
    Feed(info, index, 0xA2, vb::NetPorts(0xA2, {area}));
}

std::string InfoText(const char* buffer, int32_t size) { return std::string(buffer, size_t(size)); }

} // namespace

// An empty object answers every question with its empty result.
TEST(ProcessorVInfo, EmptyObject)
{
    CProcessorVInfo info;
    EXPECT_EQ(info.GetCount(), 0);
    EXPECT_FALSE(info.IsValidIndex(0));
    EXPECT_EQ(info.GetIdByIndex(0), 0);
    EXPECT_EQ(info.GetIndexById(5), 0);
    EXPECT_EQ(info.GetProcessorBasicInfo(0), nullptr);
    EXPECT_EQ(info.GetCommonFlag(0), 1);
    EXPECT_EQ(info.GetScreenLockState(), 0);
    EXPECT_EQ(info.GetFamilyCapacity(), 80);
    EXPECT_EQ(info.GetProcessorVInfo(), static_cast<IProcessorVInfo*>(&info));
}

// Indexes 0, 2 and 7: positions and indexes map both ways; nothing not held is ever inserted.
TEST(ProcessorVInfo, IndexesAndPositions)
{
    CProcessorVInfo info;
    for (uint32_t i : {7u, 0u, 2u})
        AddProcessor(info, i);
    EXPECT_EQ(info.GetCount(), 3);
    EXPECT_EQ(info.GetIdByIndex(0), 0);
    EXPECT_EQ(info.GetIdByIndex(1), 2);
    EXPECT_EQ(info.GetIdByIndex(2), 7);
    EXPECT_EQ(info.GetIdByIndex(3), 0);
    EXPECT_EQ(info.GetIdByIndex(-1), 0);
    EXPECT_EQ(info.GetIndexById(7), 2);
    EXPECT_EQ(info.GetIndexById(2), 1);
    EXPECT_TRUE(info.IsValidIndex(2));
    EXPECT_FALSE(info.IsValidIndex(3));
    EXPECT_FALSE(info.IsValidIndex(-1));
    EXPECT_TRUE(info.IsDeviceExist(7));
    EXPECT_FALSE(info.IsDeviceExist(1));

    // AddDevice keeps the first record of an index.
    EXPECT_EQ(info.AddDevice(4), 1);
    CHwProcessorInfo* first = info.FindHwProcessor(4);
    EXPECT_EQ(info.AddDevice(4), 0);
    EXPECT_EQ(info.FindHwProcessor(4), first);

    info.ClearDetectData();
    EXPECT_EQ(info.GetCount(), 0);
}

// A record of an index not held is the empty result, and the count stays.
TEST(ProcessorVInfo, LookUpsOfAnIndexNotHeldNeverInsert)
{
    CProcessorVInfo info;
    AddProcessor(info, 0);
    EXPECT_EQ(info.GetProcessorBasicInfo(9), nullptr);
    EXPECT_EQ(info.GetPortGroupInfo(9), nullptr);
    EXPECT_EQ(info.GetNetPortInfoByAbsPortIndex(9, 0), nullptr);
    EXPECT_EQ(info.GetScreenStateInfo(9, 0), nullptr);
    EXPECT_EQ(info.GetInputVideoName(9, 1, 0), nullptr);
    EXPECT_EQ(info.GetScreenGroupSceneNameInfo(9, 0, 0), nullptr);
    EXPECT_EQ(info.GetPortCountById(9), 0);
    EXPECT_EQ(info.GetCurrentScreenGroup(9), 0u);
    EXPECT_EQ(info.GetDeviceFlag(9), 0);
    EXPECT_EQ(info.IsReachable(9), 0);
    EXPECT_EQ(info.GetScreenGroupLayerCount(9, 0), 0);
    EXPECT_EQ(info.GetPortUsePercent(9, 1920, 1080), 0.0);
    int32_t slots[64] = {};
    int32_t count = 77;
    EXPECT_EQ(info.GetBoardSlotNumIndex(9, slots, &count, 4), 0);
    EXPECT_EQ(count, 77);
    char text[8] = "keep";
    int32_t length = sizeof text;
    info.GetTypeNameAndVersion(9, text, &length);
    info.GetHwTypeName(9, text, &length);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(length, int32_t(sizeof text));
    EXPECT_EQ(info.GetCount(), 1);
    // A group the processor does not hold passes the record's own code through.
    EXPECT_EQ(info.GetScreenGroupLayerCount(0, 3), int32_t(0xE0830258));
}

// The common flag is examined on every processor held, whatever its index.
TEST(ProcessorVInfo, CommonFlagExaminesEveryProcessor)
{
    vb::SBasic common;
    common.capabilities = kCommonBit;
    {
        CProcessorVInfo info;
        AddProcessor(info, 0, common);
        AddProcessor(info, 2, common);
        EXPECT_EQ(info.GetCommonFlag(0), 1);
        // Index 7 lies beyond the count of three; it still counts.
        AddProcessor(info, 7, vb::SBasic());
        EXPECT_EQ(info.GetCommonFlag(0), 0);
    }
}

// Net-port records give the port area, the rectangle and the online state; a missing port gives zeros and leaves the rectangle.
TEST(ProcessorVInfo, PortAreaAndRectangle)
{
    CProcessorVInfo info;
    AddProcessor(info, 0);
    AddNetPort(info, 0, 3, 100, 50, 640, 480);

    const SPortArea a = info.GetPortArea(0, 3);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(a.y, 50);
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 480);
    int32_t l = -1, t = -1, r = -1, b = -1;
    info.GetPortRect(0, 3, &l, &t, &r, &b);
    EXPECT_EQ(l, 100);
    EXPECT_EQ(t, 50);
    EXPECT_EQ(r, 740);
    EXPECT_EQ(b, 530);
    EXPECT_TRUE(info.IsPortOnlineById(0, 3));
    EXPECT_TRUE(info.IsPortOnline(0, 3));

    const SPortArea none = info.GetPortArea(0, 4);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
    l = t = r = b = -1;
    info.GetPortRect(0, 4, &l, &t, &r, &b);
    info.GetPortRect(5, 3, &l, &t, &r, &b);
    EXPECT_EQ(l, -1);
    EXPECT_EQ(b, -1);
    EXPECT_FALSE(info.IsPortOnlineById(0, 4));
}

// Board and port names from the board type code and slot index.
TEST(ProcessorVInfoTexts, PortNames)
{
    struct SCase {
        int32_t code;
        int32_t slot;
        const char* text;
    };
    const SCase cases[] = {
        {16, 0, "INPUT1_DVIx4"},         {17, 0, "INPUT1_HDMIx4"},      {0x1C, 2, "INPUT3_SDIx2"},
        {133, 11, "OUTPUT12_5G FIBERx4"}, {160, 1, "OUTPUT2_DVIx4"},     {192, 0, "OUTPUT1_Preview Out"},
        {0x81, 0, "OUTPUT1_10 NetPort"}, {240, 7, "Main"},              {241, 0, "Back"},
        {248, 5, "Front"},               {25, 0, "Unknow"},             {0, 3, "Unknow"},
        {0x20, 0, "Unknow"},             {16, 99, "INPUT100_DVIx4"},
    };
    CProcessorVInfo info;
    for (const SCase& c : cases) {
        char text[64];
        std::memset(text, 'x', sizeof text);
        int32_t length = sizeof text;
        info.GetPortName(c.code, c.slot, text, &length);
        EXPECT_EQ(length, int32_t(std::strlen(c.text))) << c.code;
        EXPECT_STREQ(text, c.text) << c.code;
    }
}

// Texts are bounded copies: no terminator when the text fills the buffer, zero fill after a shorter one.
TEST(ProcessorVInfoTexts, BoundedCopy)
{
    CProcessorVInfo info;
    char four[6] = {'x', 'x', 'x', 'x', 'y', 'y'};
    int32_t length = 4;
    info.GetPortName(240, 0, four, &length);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(InfoText(four, 6), std::string("Mainyy"));

    char ten[12];
    std::memset(ten, 'x', sizeof ten);
    length = 10;
    info.GetPortName(241, 0, ten, &length);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(InfoText(ten, 12), std::string("Back\0\0\0\0\0\0xx", 12));

    // A name longer than the buffer: cut, and the length tells the size needed.
    char two[3] = {'x', 'x', 'x'};
    length = 2;
    info.GetPortName(192, 0, two, &length);
    EXPECT_EQ(length, int32_t(std::strlen("OUTPUT1_Preview Out")));
    EXPECT_EQ(InfoText(two, 3), std::string("OUxx", 3));
}

// Model names and version texts; the 0x20004 variant shows model B only by its own record.
TEST(ProcessorVInfoTexts, TypeNamesAndVersions)
{
    const std::string modelB = ModelName(0x20003);
    ASSERT_FALSE(modelB.empty());
    SDeviceLink link;
    link.processorType = kProcessorV;
    link.typeCode = 0x20004;
    CProcessorVInfo info(link, nullptr);
    vb::SBasic b;
    b.model = 3;
    b.version1 = 1;
    b.version2 = 5;
    AddProcessor(info, 0, b);
    b.model = 4;
    b.version1 = 2;
    b.version2 = 10;
    AddProcessor(info, 1, b);

    char text[64] = {};
    int32_t length = sizeof text;
    info.GetTypeName(0, text, &length);
    EXPECT_STREQ(text, "Unknow Type");
    EXPECT_EQ(length, 11);

    length = sizeof text;
    info.GetTypeNameAndVersion(0, text, &length);
    EXPECT_EQ(std::string(text), modelB + " 1. 5");
    length = sizeof text;
    info.GetTypeNameAndVersion(1, text, &length);
    EXPECT_EQ(std::string(text), modelB + " 2.10");
    length = sizeof text;
    info.GetHwTypeName(1, text, &length);
    EXPECT_EQ(std::string(text), modelB + " 2.10");

    link.typeCode = 0x20002;
    CProcessorVInfo modelA(link, nullptr);
    length = sizeof text;
    modelA.GetTypeName(0, text, &length);
    EXPECT_EQ(std::string(text), ModelName(0x20002));
}

// The detected type code as discovery keeps it (the detect reply's bare model
// byte) names the same model as the record's 0x20000-based code.
TEST(ProcessorVInfoTexts, TypeNameOfTheDetectedModelByte)
{
    struct SCase {
        uint8_t model;
        std::string name;        // GetTypeName
        std::string versionName; // GetTypeNameAndVersion, before the version
    };
    const std::string modelA = ModelName(0x20002);
    const std::string modelB = ModelName(0x20003);
    const SCase cases[] = {
        {2, modelA, modelA},
        {3, modelB, modelB},
        {4, "Unknow Type", modelB},
        {12, "Unknow Type", "Unknow Type"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.model));
        const Bytes reply = BuildVDetectReply(c.model, true);
        int32_t typeCode = 0;
        bool plain = false;
        ASSERT_TRUE(ParseVDetectReply(reply.data(), reply.size(), typeCode, plain));
        SDeviceLink link;
        link.processorType = kProcessorV;
        link.typeCode = typeCode;
        CProcessorVInfo info(link, nullptr);
        vb::SBasic b;
        b.model = c.model;
        b.version1 = 1;
        b.version2 = 2;
        AddProcessor(info, 0, b);

        char text[64] = {};
        int32_t length = sizeof text;
        info.GetTypeName(0, text, &length);
        EXPECT_EQ(std::string(text), c.name);
        length = sizeof text;
        info.GetTypeNameAndVersion(0, text, &length);
        EXPECT_EQ(std::string(text), c.versionName + " 1. 2");
    }
}

// Port counts: the 0x20004 variant with a port mode halves its count unless the raw count is asked for.
TEST(ProcessorVInfoCounts, PortCount)
{
    struct SCase {
        uint8_t model;
        uint16_t count;
        uint8_t mode;
        int32_t raw;
        int32_t expected;
    };
    const SCase cases[] = {
        {4, 7, 1, 0, 3}, {4, 7, 1, 1, 7}, {4, 7, 0, 0, 7}, {3, 7, 1, 0, 7}, {2, 0, 0, 0, 16},
    };
    for (const SCase& c : cases) {
        CProcessorVInfo info;
        vb::SBasic b;
        b.model = c.model;
        b.portCount = c.count;
        b.portMode = c.mode;
        AddProcessor(info, 5, b);
        EXPECT_EQ(info.GetPortCount(0, c.raw), c.expected) << int(c.model) << " " << c.count << " " << int(c.mode);
        EXPECT_EQ(info.GetPortCountById(5), c.raw || c.model != 4 || !c.mode ? c.expected : int32_t(c.count));
        // A position past the end reads index 0, which is not held.
        EXPECT_EQ(info.GetPortCount(1, c.raw), 0);
    }
}

// Port load: 1 Gbit/s carries 1920 x 1080 at 3.1640625 ports; other speed codes scale it; sizes of 0 or below give 0.
TEST(ProcessorVInfoCounts, PortUsePercent)
{
    struct SCase {
        uint8_t speed;
        bool half;
        double rate;
    };
    const SCase cases[] = {{0, false, 1}, {1, false, 5}, {2, false, 2}, {3, false, 10}, {20, false, 20}, {0, true, 0.5}};
    for (const SCase& c : cases) {
        CProcessorVInfo info;
        vb::SBasic b;
        b.speedCode = c.speed;
        b.capabilities = c.half ? kHalfRateBit : 0;
        AddProcessor(info, 0, b);
        EXPECT_DOUBLE_EQ(info.GetPortUsePercent(0, 1920, 1080), 3.1640625 / c.rate) << int(c.speed);
        EXPECT_EQ(info.GetPortUsePercent(0, 0, 1080), 0.0);
        EXPECT_EQ(info.GetPortUsePercent(0, 1920, 0), 0.0);
        EXPECT_EQ(info.GetPortUsePercent(0, -1920, 1080), 0.0);
        EXPECT_EQ(info.GetPortUsePercent(0, 1920, -5), 0.0);
    }
    // Where the byte rate is the narrower limit: 497 pixels fill one packet exactly.
    CProcessorVInfo info;
    AddProcessor(info, 0);
    const double lineLimit = 1e9 * 99 / 100 / 60 * 0.125 / (1542 + 16);
    const double pixelLimit = 1280.0 * 512 / 497;
    EXPECT_DOUBLE_EQ(info.GetPortUsePercent(0, 497, 100), 100 / std::min(lineLimit, pixelLimit));
}
