// Protects the viewport, its type and the crop of an input: a viewport is
// moved back inside the detected signal (or 3840 x 2160 without one)
// without changing its size, and goes out with the stored type; a type goes
// out with the stored rectangle; nothing goes out without the model's
// input signals; only a taken command is stored.
#include <limits>

#include <gtest/gtest.h>

#include "InputSignalScene.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

namespace {

using tqtest::SameMask;

class InputViewport : public tqtest::CInputSignalTest {};

TEST_F(InputViewport, ViewportIsMovedInsideTheSignalWithoutChangingItsSize)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        bool connected;  // the 1920 x 1080 input, or unplugged
        SSignalRect rect;
        int32_t x, y;    // sent and stored
    };
    const Case cases[] = {
        {"right and below", true, {1000, 500, 1200, 700}, 720, 380},
        {"wider than the signal", true, {0, 0, 4000, 100}, -2080, 0},
        {"left of the signal stays", true, {-50, 10, 100, 100}, -50, 10},
        {"inside stays", true, {100, 100, 1820, 980}, 100, 100},
        {"far right, no wrap", true, {kMax, 0, 10, 10}, 1910, 0},
        {"no signal: 3840 x 2160", false, {1000, 500, 1200, 700}, 1000, 500},
        {"no signal, beyond", false, {3000, 2000, 1200, 700}, 2640, 1460},
    };
    for (const Case& c : cases) {
        input->SetSignalConnected(hdmi, c.connected);
        device.pelorin.ClearCalls();
        control.SetViewportRect(hdmi, c.rect);
        const auto sent = Sent<SPrcSignalCut>("SetSignalCutInfo");
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_TRUE(SameMask(sent[0].signal, hdmi));
        EXPECT_EQ(sent[0].cut.x, c.x) << c.what;
        EXPECT_EQ(sent[0].cut.y, c.y) << c.what;
        EXPECT_EQ(sent[0].cut.width, c.rect.width) << c.what;
        EXPECT_EQ(sent[0].cut.height, c.rect.height) << c.what;
        EXPECT_EQ(sent[0].cut.zoomMode, 3) << c.what;  // the stored type
        const SViewportRect stored = input->GetViewportRect(hdmi);
        EXPECT_EQ(stored.x, c.x) << c.what;
        EXPECT_EQ(stored.y, c.y) << c.what;
        EXPECT_EQ(stored.width, c.rect.width) << c.what;
    }
    EXPECT_EQ(observer.Codes(), std::vector<int>(std::size(cases), 3));

    // Refused: not stored, nobody told.
    observer.Clear();
    device.pelorin.QueueResults("SetSignalCutInfo", {-1});
    control.SetViewportRect(hdmi, SSignalRect{0, 0, 10, 10});
    EXPECT_EQ(input->GetViewportRect(hdmi).width, 1200);
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(InputViewport, TypeGoesOutWithTheStoredRectangleAndCropOnItsOwn)
{
    ASSERT_TRUE(input->SetViewportRect(hdmi, SViewportRect{5000, 0, 100, 100}));
    control.SetViewportType(hdmi, 1);
    const auto cut = Sent<SPrcSignalCut>("SetSignalCutInfo");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].cut.x, 5000);  // unmoved, whatever the signal size
    EXPECT_EQ(cut[0].cut.width, 100);
    EXPECT_EQ(cut[0].cut.zoomMode, 1);
    EXPECT_EQ(input->GetViewportType(hdmi), 1);

    control.SetSignalCropSwitch(dp, true);
    const auto crop = Sent<SPrcSignalCrop>("SetSignalCropSwith");
    ASSERT_EQ(crop.size(), 1u);
    EXPECT_TRUE(SameMask(crop[0].signal, dp));
    EXPECT_TRUE(crop[0].enable);
    EXPECT_TRUE(input->GetSignalCropSwitch(dp));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{3, 3}));

    // The same again: sent, nobody told; refused: not stored.
    control.SetViewportType(hdmi, 1);
    control.SetSignalCropSwitch(dp, true);
    EXPECT_EQ(device.pelorin.Calls().size(), 4u);
    device.pelorin.QueueResults("SetSignalCutInfo", {-1});
    device.pelorin.QueueResults("SetSignalCropSwith", {-1});
    control.SetViewportType(hdmi, 2);
    control.SetSignalCropSwitch(dp, false);
    EXPECT_EQ(input->GetViewportType(hdmi), 1);
    EXPECT_TRUE(input->GetSignalCropSwitch(dp));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{3, 3}));
}

TEST_F(InputViewport, WithoutTheModelsInputsOnlyTheLayoutIsSent)
{
    g_pRuntimeData->SetSelectedNodes({});
    control.SetViewportRect(hdmi, SSignalRect{1, 1, 10, 10});
    control.SetViewportType(hdmi, 1);
    control.SetSignalCropSwitch(hdmi, true);
    EXPECT_TRUE(device.pelorin.Calls().empty());
    EXPECT_FALSE(control.SetLayerLayout(2, true));
    EXPECT_EQ(device.pelorin.CallNames(), std::vector<std::string>{"SetLayerLayoutInfo"});
}

} // namespace
