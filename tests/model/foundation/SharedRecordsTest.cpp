#include <cmath>
#include <ctime>
#include <limits>

#include <gtest/gtest.h>

#include "VelmoraTQModel/ColorSpaceRecords.h"
#include "VelmoraTQModel/ProjectRecords.h"
#include "VelmoraTQModel/SDeviceCommand.h"
#include "tqcommon/DevicesDataDefine.h"

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();

SPModuleInfo Module(bool valid, int16_t product)
{
    SPModuleInfo m;
    m.bValid = valid;
    m.vardenKQSID = product;
    return m;
}
} // namespace

// A default card record: port (0, 0, 0, -1), brightness limits, the two
// capability flags on and both gamuts at the default gamut; a bare port
// mask also defaults to no particular port.
TEST(ReceiverStatus, Defaults)
{
    const SReceiverStatus r;
    EXPECT_EQ(r.sPortMask, (SOutputMask{0, 0, 0, -1}));
    EXPECT_EQ(SOutputMask().globalPortIndex, -1);
    EXPECT_EQ(r.maxBrightness, 4000);
    EXPECT_FLOAT_EQ(r.curBrightness, 1.0f);
    EXPECT_TRUE(r.bSupport22A);
    EXPECT_TRUE(r.bSupportGradix);
    EXPECT_EQ(r.origin, SPColorGamutInfo());
    EXPECT_EQ(r.GetAfterGamut(), SPColorGamutInfo());
    EXPECT_FLOAT_EQ(r.origin.wy, 0.3295f);
}

// The parameter id: maker, family and product byte; the product byte comes
// from the first valid module with a positive id, else from the card.
TEST(ReceiverStatus, ParamId)
{
    struct Case {
        const char* what;
        int32_t maker, family, product;
        std::map<int32_t, SPModuleInfo> modules;
        uint32_t id;
    };
    const Case cases[] = {
        {"card only", 0x1234, 0x56, 0x78, {}, 0x12345678u},
        {"module wins", 0x1234, 0x56, 0x78, {{3, Module(true, 0x21)}, {1, Module(true, 0x11)}}, 0x12345611u},
        {"invalid module ignored", 0x1234, 0x56, 0x78, {{0, Module(false, 0x21)}}, 0x12345678u},
        {"non-positive module ignored", 1, 2, 3, {{0, Module(true, 0)}, {1, Module(true, -4)}}, 0x00010203u},
        {"family 511 gives 255", 1, 511, 3, {}, 0x0001FF03u},
        {"high maker bits dropped", 0x7ABCD, 0, 0x1FF, {}, 0xABCD00FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SReceiverStatus r;
        r.manufacturerID = c.maker;
        r.productFamily = c.family;
        r.vardenKQSID = c.product;
        r.moduleInfos = c.modules;
        EXPECT_EQ(r.GetParamID(), c.id);
    }
}

// Record equality: the counters and the current brightness are ignored;
// the frame rate compares within 1e-5, temperature and humidity within 1e-6,
// NaN never makes a difference; every other field counts.
TEST(ReceiverStatus, Equality)
{
    struct Case {
        const char* what;
        void (*change)(SReceiverStatus&);
        bool equal;
    };
    const Case cases[] = {
        {"error frames", [](SReceiverStatus& r) { r.uiErrorFrameCount = 9; }, true},
        {"frame sum", [](SReceiverStatus& r) { r.uiFrameSum = 9; }, true},
        {"current brightness", [](SReceiverStatus& r) { r.curBrightness = 0.5f; }, true},
        {"frame rate 50.000009", [](SReceiverStatus& r) { r.fTestModeFrameRate = 50.000009f; }, true},
        {"frame rate 50.00002", [](SReceiverStatus& r) { r.fTestModeFrameRate = 50.00002f; }, false},
        {"temperature 40.0000005", [](SReceiverStatus& r) { r.dTemperature = 40.0000005; }, true},
        {"temperature 40.00001", [](SReceiverStatus& r) { r.dTemperature = 40.00001; }, false},
        {"temperature NaN", [](SReceiverStatus& r) { r.dTemperature = kNaN; }, true},
        {"run time", [](SReceiverStatus& r) { r.uiRunTime = 1; }, false},
        {"serial case", [](SReceiverStatus& r) { r.sSerialNum = "ab"; }, false},
        {"port", [](SReceiverStatus& r) { r.sPortMask.globalPortIndex = 0; }, false},
        {"multi cali", [](SReceiverStatus& r) { r.bSupportMultiCali = true; }, false},
        {"gamut", [](SReceiverStatus& r) { r.after.wx += 0.001f; }, false},
        {"module gain", [](SReceiverStatus& r) { r.moduleInfos[0].gain.bGain = 1; }, false},
        {"voltage within", [](SReceiverStatus& r) { r.voltageInfos[0].voltage = 5.0000005; }, true},
        {"voltage beyond", [](SReceiverStatus& r) { r.voltageInfos[0].voltage = 5.00001; }, false},
        {"fan", [](SReceiverStatus& r) { r.fanInfos[0].fanSpeed = 1; }, false},
        {"upgrade", [](SReceiverStatus& r) { r.upgradeStatus.file_length = 1; }, false},
        {"chip", [](SReceiverStatus& r) { r.chipType = 1; }, false},
    };
    SReceiverStatus base;
    base.sSerialNum = "AB";
    base.fTestModeFrameRate = 50.0f;
    base.dTemperature = 40.0;
    base.moduleInfos[0] = SPModuleInfo();
    base.voltageInfos[0].voltage = 5.0;
    base.fanInfos[0] = SPFanInfo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SReceiverStatus other = base;
        c.change(other);
        EXPECT_EQ(base == other, c.equal);
        EXPECT_EQ(base != other, !c.equal);
    }
}

// Gamut validity: invalid only when every component is out of range.
TEST(ReceiverStatus, GamutValidity)
{
    EXPECT_TRUE(SPColorGamutInfo().IsValid());
    SPColorGamutInfo zero{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(zero.IsValid());
    SPColorGamutInfo one = zero;
    one.gb = 500;
    EXPECT_TRUE(one.IsValid());
    one.gb = 100001;
    EXPECT_FALSE(one.IsValid());
    one.gb = 0;
    one.wx = 1.5f;
    EXPECT_FALSE(one.IsValid());
    one.wx = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(one.IsValid());
}

// Copying parts of a card record takes only what it names.
TEST(ReceiverStatus, PartialCopies)
{
    SReceiverStatus from;
    from.sSerialNum = "NEW";
    from.moduleRow = 2;
    from.moduleInfos[1] = Module(true, 5);
    from.upgradeStatus.cur_status = 3;
    SReceiverStatus to;
    to.CopyRcvUpgradeInfo(from);
    EXPECT_EQ(to.upgradeStatus.cur_status, 3);
    EXPECT_TRUE(to.sSerialNum.empty());
    to.CopyRcvModuleInfo(from);
    EXPECT_EQ(to.moduleRow, 2);
    EXPECT_EQ(to.moduleInfos.size(), 1u);
    SReceiverStatus basic;
    basic.CopyRcvBasicInfo(from);
    EXPECT_EQ(basic.sSerialNum, "NEW");
    EXPECT_TRUE(basic.moduleInfos.empty());
    EXPECT_EQ(basic.upgradeStatus.cur_status, 0);
}

// Ports, boards, signals and cards order by their fields in turn.
TEST(SharedMasks, Ordering)
{
    EXPECT_LT((SOutputMask{0, 9, 9, 9}), (SOutputMask{1, 0, 0, -1}));
    EXPECT_LT((SOutputMask{1, 1, 1, -1}), (SOutputMask{1, 1, 1, 0}));
    EXPECT_FALSE((SOutputMask{1, 1, 1, 0}) < (SOutputMask{1, 1, 1, 0}));
    EXPECT_EQ((SOutputMask{3, 4, 5, 6}).GetBoardMask(), (SBoardMask{3, 4, 0}));
    EXPECT_LT((SBoardMask{1, 2, 3}), (SBoardMask{1, 3, 0}));
    EXPECT_LT((SSignalMask{0, 0, 0, 1, 0}), (SSignalMask{0, 0, 0, 1, 1}));
    EXPECT_LT((SRcvCardKey{SOutputMask{0, 0, 0, 1}, 5}), (SRcvCardKey{SOutputMask{0, 0, 0, 2}, 0}));
    EXPECT_NE((SRcvCardKey{SOutputMask{0, 0, 0, 1}, 5}), (SRcvCardKey{SOutputMask{0, 0, 0, 1}, 4}));
}

// A new project record: null ids, empty names and pairs, 8192 x 2160, and
// the local time of construction with the month counted from 1.
TEST(ProjectRecords, NewProjectDefaults)
{
    const std::time_t before = std::time(nullptr);
    const SNewProjectParam p;
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_TRUE(tq::IsNullGuid(p.projectId));
    EXPECT_TRUE(tq::IsNullGuid(p.layerId));
    EXPECT_TRUE(p.projectName.empty() && p.layerName.empty());
    EXPECT_EQ(p.canvasSelectItem, 0);
    EXPECT_EQ(p.canvasWidth, 8192);
    EXPECT_EQ(p.canvasHeight, 2160);
    EXPECT_FALSE(p.bHDREnable);
    EXPECT_FALSE(p.bBackupByFiber);
    EXPECT_EQ(p.failoverRole, 0);
    EXPECT_EQ(p.rkVersionMain + p.rkVersionSub, 0);
    EXPECT_EQ(p.fileSize, 0);
    EXPECT_TRUE(p.fiberBackupPairs.empty() && p.portBackupPairs.empty());
    EXPECT_EQ(p.year, local.tm_year + 1900);
    EXPECT_EQ(p.month, local.tm_mon + 1);
    EXPECT_GE(p.month, 1);
    EXPECT_LE(p.month, 12);
    EXPECT_GE(p.day, 1);
}

// The input colour space: integers and the flag exactly, doubles within
// 1e-6 (NaN equal).
TEST(ProjectRecords, InputColorSpaceInequality)
{
    struct Case {
        const char* what;
        void (*change)(SInputColorSpace&);
        bool different;
    };
    const Case cases[] = {
        {"HDMI infoframe", [](SInputColorSpace& c) { c.bHDMInfoframe = false; }, true},
        {"temperature 6500.0000005", [](SInputColorSpace& c) { c.colorTemperature = 6500.0000005; }, false},
        {"temperature 6500.00001", [](SInputColorSpace& c) { c.colorTemperature = 6500.00001; }, true},
        {"red x NaN", [](SInputColorSpace& c) { c.redTargetX = kNaN; }, false},
        {"white point type", [](SInputColorSpace& c) { c.enWhitePointType = 2; }, true},
        {"quick set", [](SInputColorSpace& c) { c.enQuickSet = 1; }, true},
        {"blue y", [](SInputColorSpace& c) { c.blueTargetY += 1e-5; }, true},
    };
    const SDynaColorSpace base;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SInputColorSpace other = base;
        c.change(other);
        EXPECT_EQ(base != other, c.different);
        EXPECT_EQ(base == other, !c.different);
    }
}

// A difference-list entry owns its payload: moving entries around frees
// each payload once, and a payload is read back only as its own type.
TEST(DeviceCommand, OwnsItsPayload)
{
    struct Counted {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        Counted(const Counted& o) : alive(o.alive) { ++*alive; }
        ~Counted() { --*alive; }
    };
    int alive = 0;
    {
        SDeviceCommandList list;
        list.emplace_back(54, Counted(&alive));
        list.emplace_back(55, SOutputMask{1, 2, 3, 4});
        SDeviceCommandList moved = std::move(list);
        EXPECT_EQ(alive, 1);
        ASSERT_NE(moved[1].As<SOutputMask>(), nullptr);
        EXPECT_EQ(*moved[1].As<SOutputMask>(), (SOutputMask{1, 2, 3, 4}));
        EXPECT_EQ(moved[1].As<SBoardMask>(), nullptr);
        EXPECT_EQ(SDeviceCommand().As<int>(), nullptr);
    }
    EXPECT_EQ(alive, 0);
}
