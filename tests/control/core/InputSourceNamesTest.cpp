// Protects what a view shows for an input: the name, board name and icon
// of every connector kind (card number from the slot, input number from the
// index, no number on ST 2110, "Unknown" for other kinds), the title with
// the detected format or " No signal", and the EDID preset table.
#include <gtest/gtest.h>

#include "InputSignalScene.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

namespace {

// Gives these tests their own suite name over the shared scene, whose members they use: the
// control under test, the input model it reads, and the hdmi and dp masks.
class InputSourceNames : public tqtest::CInputSignalTest {};

TEST_F(InputSourceNames, NamesBoardsAndIconsFollowTheConnectorKind)
{
    struct Case {
        SSignalMask mask;
        const char* name;
        const char* board;
        const char* icon;
        const char* thumbnail;
    };
    // The first mask number is the slot, and the card number is that minus 15: 16 gives 1, 15
    // gives 0, and 14 gives -1, which is printed as it is and not clamped. The fourth is the
    // zero-based index, shown plus one, so {17, 5, 1, 2, 0} reads 2-SDI3. The fifth picks the
    // kind: 0 SDI, 1 HDMI, 2 DP, 3 ST2110; 4 and -1 give Unknown, without a card number.
    const Case cases[] = {
        {{16, 2, 0, 0, 1}, "1-HDMI1", "1-HDMI", ":/image/video/hdmi.png", ":/image/video/hdmiThum.png"},
        {{17, 5, 1, 2, 0}, "2-SDI3", "2-SDI", ":/image/video/sdi.png", ":/image/video/sdiThum.png"},
        {{16, 2, 0, 1, 2}, "1-DP2", "1-DP", ":/image/video/dp.png", ":/image/video/dpThum.png"},
        {{15, 2, 0, 0, 1}, "0-HDMI1", "0-HDMI", ":/image/video/hdmi.png", ":/image/video/hdmiThum.png"},
        {{14, 2, 0, 0, 1}, "-1-HDMI1", "-1-HDMI", ":/image/video/hdmi.png", ":/image/video/hdmiThum.png"},
        {{16, 9, 0, 4, 3}, "1-ST2110", "1-ST2110", "", ""},
        {{16, 2, 0, 0, 4}, "Unknown", "Unknown", "", ""},
        {{0, 0, 0, 0, -1}, "Unknown", "Unknown", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(control.GetInputSourceName(c.mask), QString::fromLatin1(c.name)) << c.name;
        EXPECT_EQ(control.GetInputBoardName(c.mask), QString::fromLatin1(c.board)) << c.name;
        EXPECT_EQ(control.GetInputSourceIcon(c.mask, false), QString::fromLatin1(c.icon)) << c.name;
        // The second argument picks the picture: true asks for the thumbnail, false for the plain
        // icon.
        EXPECT_EQ(control.GetInputSourceIcon(c.mask, true), QString::fromLatin1(c.thumbnail)) << c.name;
    }
}

TEST_F(InputSourceNames, TitleShowsTheDetectedFormatOrNoSignal)
{
    EXPECT_EQ(control.GetInputSourceTitle(hdmi), QStringLiteral("1-HDMI1 1920x1080@60.000Hz"));
    EXPECT_EQ(control.GetInputSourceTitle(dp), QStringLiteral("1-DP2 3840x2160@59.940Hz"));

    // The record is edited in a local copy, so a change reaches the title only once
    // UpdateInputSource has stored it. Edits add up: the later steps are still interlaced.
    SInputSourceInfo source = input->GetInputSource(hdmi);
    source.bInterlaced = true;
    ASSERT_TRUE(input->UpdateInputSource(source));
    EXPECT_EQ(control.GetInputSourceTitle(hdmi), QStringLiteral("1-HDMI1 1920x1080i@60.000Hz"));

    // Connected but 0 wide, or a size whose 32-bit area wraps to 0.
    source.iResolutionWidth = 0;
    ASSERT_TRUE(input->UpdateInputSource(source));
    EXPECT_EQ(control.GetInputSourceTitle(hdmi), QStringLiteral("1-HDMI1 No signal"));
    // Neither side is 0 here, but 65536 x 65536 is 2 to the power 32, whose low 32 bits are 0;
    // testing the two sides alone would not give this title.
    source.iResolutionWidth = 65536;
    source.iResolutionHeight = 65536;
    ASSERT_TRUE(input->UpdateInputSource(source));
    EXPECT_EQ(control.GetInputSourceTitle(hdmi), QStringLiteral("1-HDMI1 No signal"));

    // Unplugged.
    ASSERT_TRUE(input->SetSignalConnected(dp, false));
    EXPECT_EQ(control.GetInputSourceTitle(dp), QStringLiteral("1-DP2 No signal"));

    // No current processor: the bare name.
    g_pRuntimeData->SetSelectedNodes({});
    EXPECT_EQ(control.GetInputSourceTitle(hdmi), QStringLiteral("1-HDMI1"));
}

TEST(EDIDPresets, SixSizesThenCustomThenNothing)
{
    CInputSignalControl control;
    struct Case {
        uint32_t index;
        const char* name;
        int width;
        int height;
        double rate;
    };
    // Index 6 has a name but no size. From 7 on the size must be 0 x 0, which differs from a
    // default QSize (-1 x -1). The last index would be -1 if read as signed, so the bound has to
    // hold for the unsigned value.
    const Case cases[] = {
        {0, "4096x2160 up to 60Hz", 4096, 2160, 60.0},  {1, "3840x2160 up to 60Hz", 3840, 2160, 60.0},
        {2, "1920x1080 up to 60Hz", 1920, 1080, 60.0},  {3, "3072x1728 up to 100Hz", 3072, 1728, 100.0},
        {4, "2800x1575 up to 120Hz", 2800, 1575, 120.0}, {5, "2560x1440 up to 144Hz", 2560, 1440, 144.0},
        {6, "Custom", 0, 0, 0.0},                        {7, "", 0, 0, 0.0},
        {0xFFFFFFFFu, "", 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(control.GetEDIDPresetName(c.index), QString::fromLatin1(c.name)) << c.index;
        EXPECT_EQ(control.GetEDIDPresetSize(c.index), QSize(c.width, c.height)) << c.index;
        EXPECT_EQ(control.GetEDIDPresetFrameRate(c.index), c.rate) << c.index;
    }
}

} // namespace
