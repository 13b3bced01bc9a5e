// Screen groups: the group list on the processor record, the group blocks
// and their elements, layers, preset scenes and the bounds on their counts.
#include "processor/v/AnalyzeDetectInfo.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ScreenGroupInfo.h"
#include "VReplyBlocks.h"

#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vblocks;

namespace {

Bytes GroupList(std::vector<uint8_t> numbers, uint8_t current)
{
    Bytes b = Block(0x4A, 1, uint16_t(numbers.size()), Bytes(numbers.begin(), numbers.end()));
    b[13] = current;
    return b;
}

// One processor whose group list holds groups 0 and 1.
struct VGroupFixture : ::testing::Test {
    CProcessorVInfo info;
    CHwProcessorInfo* record = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(info.AddDevice(0), 1);
        record = info.FindHwProcessor(0);
        ASSERT_EQ(Parse(GroupList({0, 1}, 1)), 0);
    }
    int32_t Parse(const Bytes& block)
    {
        return info.GetDetectAnalyser().Parse(block.at(4), 0, block.data(), int32_t(block.size()));
    }
    CScreenGroupInfo& Group(int32_t n) { return *record->FindScreenGroup(n); }
};

Bytes GroupElement(size_t size, uint8_t group)
{
    Bytes e(size, 0);
    e[0] = group;
    return e;
}

} // namespace

// The group list: the first one creates the groups and leaves the flag set;
// the rebuild clears it; the same list again changes nothing.
TEST(HwProcessorGroups, GroupListCreatesAndRebuilds)
{
    CHwProcessorInfo record;
    EXPECT_TRUE(record.ScreenGroupListChanged());
    EXPECT_EQ(record.GetScreenGroupLayerCount(0), hvn::E_NO_BOARD_OR_GROUP);
    EXPECT_EQ(record.CreateScreenGroups(), hvn::E_NO_GROUP_LIST);
    const uint8_t numbers[] = {0, 1};
    ASSERT_EQ(record.SetScreenGroupList(2, 1, numbers), 0);
    EXPECT_EQ(record.GetScreenGroupCount(), 2);
    EXPECT_EQ(record.GetCurrentScreenGroup(), 1u);
    EXPECT_TRUE(record.ScreenGroupListChanged());
    CScreenGroupInfo* before = record.FindScreenGroup(0);

    // What the group-list detection does while the flag is set.
    record.ClearScreenGroupsIfAny();
    record.CreateScreenGroups();
    EXPECT_FALSE(record.ScreenGroupListChanged());
    EXPECT_EQ(record.GetScreenGroupCount(), 2);
    CScreenGroupInfo* rebuilt = record.FindScreenGroup(0);
    ASSERT_NE(rebuilt, nullptr);
    (void)before;

    ASSERT_EQ(record.SetScreenGroupList(2, 0, numbers), 0);
    EXPECT_FALSE(record.ScreenGroupListChanged());
    EXPECT_EQ(record.FindScreenGroup(0), rebuilt);

    const uint8_t twice[] = {4, 4};
    ASSERT_EQ(record.SetScreenGroupList(2, 4, twice), 0);
    EXPECT_EQ(record.GetScreenGroupCount(), 1);
    EXPECT_EQ(record.SetScreenGroupList(1, 0, nullptr), hvn::E_NULL_ARG);
    EXPECT_EQ(record.ClearScreenGroupLayers(9), hvn::E_NO_SCREEN_GROUP);
    EXPECT_EQ(record.GetScreenGroupCount(), 1);
}

// Element lists: a group the processor does not hold ends the parse with the result so far,
// except for the scene options.
TEST_F(VGroupFixture, UnknownGroupEndsTheParse)
{
    Bytes logo = GroupElement(6, 0);
    logo[1] = 1;
    logo[2] = 0x10;
    ASSERT_EQ(Parse(Elements(0x3C, 6, {logo, GroupElement(6, 7), GroupElement(6, 1)})), 0);
    EXPECT_EQ(Group(0).Logo()->enabled, 1);
    EXPECT_EQ(Group(0).Logo()->x, 0x10);
    Bytes logo1 = GroupElement(6, 1);
    logo1[1] = 1;
    ASSERT_EQ(Parse(Elements(0x3C, 6, {GroupElement(6, 7), logo1})), 0);
    EXPECT_EQ(Group(1).Logo()->enabled, 0);
    EXPECT_EQ(Parse(Elements(0x4C, 32, {GroupElement(32, 7)})), hvn::E_NULL_ARG);
    EXPECT_EQ(Parse(Elements(0x38, 60, {GroupElement(68, 0)})), hvn::E_V_ELEMENT_SIZE);
    // Two name elements with stride 80: the second from offset 112.
    Bytes n0 = GroupElement(68, 0);
    Bytes n1 = GroupElement(68, 1);
    std::memcpy(n0.data() + 1, "Left", 4);
    std::memcpy(n1.data() + 1, "Right", 5);
    ASSERT_EQ(Parse(Elements(0x38, 80, {n0, n1})), 0);
    EXPECT_STREQ(Group(1).Name()->name, "Right");
    // Counts past the received bytes hand nothing on.
    Bytes over = Elements(0x38, 68, {n0});
    over[12] = 2;
    over[33] = 'X';
    EXPECT_EQ(Parse(over), hvn::E_V_ELEMENT_SIZE);
    EXPECT_STREQ(Group(0).Name()->name, "Left");
}

// Layers are placed in order; a later block refills the layers it names; a gap is refused.
TEST_F(VGroupFixture, LayersInStackingOrder)
{
    Bytes l0 = GroupElement(52, 0);
    l0[13] = 10;
    Bytes l1 = GroupElement(52, 0);
    l1[1] = 1;
    l1[13] = 20;
    ASSERT_EQ(Parse(Elements(0x3A, 52, {l0, l1})), 0);
    ASSERT_EQ(Group(0).GetLayerCount(), 2);
    EXPECT_EQ(Group(0).GetLayer(0)->x, 10);
    EXPECT_EQ(Group(0).GetLayer(1)->x, 20);
    l0[13] = 11;
    ASSERT_EQ(Parse(Elements(0x3A, 52, {l0})), 0);
    EXPECT_EQ(Group(0).GetLayer(0)->x, 11);
    EXPECT_EQ(Group(0).GetLayer(1)->x, 20);
    Bytes l3 = GroupElement(52, 0);
    l3[1] = 3;
    EXPECT_EQ(Parse(Elements(0x3A, 52, {l3})), hvn::E_LAYER_PLACEMENT);
    EXPECT_EQ(Group(0).GetLayerCount(), 2);
}

// EDID flags, the colour block, and the extra-3 parts.
TEST_F(VGroupFixture, RecordConversions)
{
    struct Case {
        uint16_t flags;
        int32_t depth;
        int32_t mode;
    };
    for (const Case c : {Case{0x2001, 10, 2}, Case{0x1003, 10, 1}, Case{0x0002, 12, 0}}) {
        Bytes e = GroupElement(269, 1);
        e[9] = uint8_t(c.flags);
        e[10] = uint8_t(c.flags >> 8);
        ASSERT_EQ(Parse(Elements(0x39, 269, {e})), 0);
        EXPECT_EQ(Group(1).Edid()->bitDepth, c.depth) << c.flags;
        EXPECT_EQ(Group(1).Edid()->mode, c.mode) << c.flags;
    }

    Bytes hdr = GroupElement(3, 0);
    hdr[1] = 2;
    ASSERT_EQ(Parse(Elements(0x3F, 3, {hdr})), 0);
    EXPECT_EQ(Group(0).Hdr()->mode, 2);
    Bytes color = GroupElement(29, 0);
    color[18] = 7;  // saturation before compensation in the element
    color[20] = 9;
    ASSERT_EQ(Parse(Elements(0x3D, 29, {color})), 0);
    EXPECT_EQ(Group(0).Hdr()->mode, 0);
    EXPECT_EQ(Group(0).Color()->saturation, 7);
    EXPECT_EQ(Group(0).Color()->brightnessCompensation, 9);

    Bytes part1 = GroupElement(16, 0);
    part1[1] = 1;
    part1[6] = 7;
    part1[7] = 5;
    ASSERT_EQ(Parse(Elements(0x51, 16, {part1})), 0);
    EXPECT_EQ(Group(0).Extra3()->parts[1].mode, 3);
    EXPECT_EQ(Group(0).Extra3()->parts[1].value2, 5);
    EXPECT_EQ(Group(0).Extra3()->parts[1].kind, 1);
    EXPECT_EQ(Group(0).Extra3()->parts[0].mode, 0);
}

namespace {

Bytes SceneLists(const std::vector<std::pair<uint8_t, std::vector<uint16_t>>>& lists, uint16_t announced = 0xFFFF)
{
    Bytes body;
    for (const auto& l : lists) {
        const uint16_t n = announced == 0xFFFF ? uint16_t(l.second.size()) : announced;
        body.push_back(l.first);
        body.push_back(uint8_t(n));
        body.push_back(uint8_t(n >> 8));
        for (uint16_t v : l.second) {
            body.push_back(uint8_t(v));
            body.push_back(uint8_t(v >> 8));
        }
    }
    return Block(0x46, 0, uint16_t(lists.size()), body);
}

} // namespace

// Scene lists: repeated numbers make one scene, the record keeps the list; more than 128 is refused.
TEST_F(VGroupFixture, SceneLists)
{
    // The second element (group 1, no values) starts at offset 39.
    ASSERT_EQ(Parse(SceneLists({{0, {4, 4}}, {1, {}}})), 0);
    ASSERT_EQ(Parse(SceneLists({{0, {4, 4, 9}}})), 0);
    CScreenGroupInfo& g = Group(0);
    EXPECT_EQ(g.GetSceneCount(), 2);
    EXPECT_EQ(g.IsSceneInUse(4), 1);
    EXPECT_EQ(g.IsSceneInUse(9), 1);
    EXPECT_EQ(g.SceneList()->count, 3);
    EXPECT_EQ(g.SceneList()->scenes[1], 4);
    EXPECT_EQ(g.GetSceneLayerCount(3), -1);
    EXPECT_EQ(g.IsSceneInUse(200), 0);

    std::vector<uint16_t> many(129);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = uint16_t(i % 128);
    EXPECT_EQ(Parse(SceneLists({{0, many}})), E_FAIL);
    EXPECT_EQ(g.GetSceneCount(), 2);
    EXPECT_EQ(g.SceneList()->count, 3);

    // Announcing more values than the bytes hold.
    EXPECT_EQ(Parse(SceneLists({{0, {1, 2}}}, 5)), hvn::E_V_ELEMENT_SIZE);
    EXPECT_EQ(g.GetSceneCount(), 2);

    // Scene names and layers of a held scene; a scene not held.
    Bytes name(70, 0);
    name[0] = 9;
    std::memcpy(name.data() + 6, "Concert", 7);
    Bytes names = Elements(0x47, 70, {name});
    names[12] = 0;  // group
    names[13] = 1;  // one element
    names[14] = 0;
    ASSERT_EQ(Parse(names), 0);
    EXPECT_STREQ(g.GetSceneName(9), "Concert");

    Bytes layer = GroupElement(32, 0);
    layer[13] = 44;
    Bytes layers = Elements(0x48, 32, {layer});
    layers[24] = 9;  // scene
    layers[26] = 1;  // one layer
    ASSERT_EQ(Parse(layers), 0);
    ASSERT_EQ(g.GetSceneLayerCount(9), 1);
    EXPECT_EQ(g.GetSceneLayer(9, 0)->x, 44);
    layers[24] = 5;
    EXPECT_EQ(Parse(layers), hvn::E_NO_SCENE);
    Bytes none = Elements(0x48, 32, {layer});
    none[24] = 9;
    none[26] = 0;
    ASSERT_EQ(Parse(none), 0);
    EXPECT_EQ(g.GetSceneLayerCount(9), 0);
}
