// Readers and writers of each feature object on several threads at once:
// every operation runs under the object's lock (clean under ThreadSanitizer),
// and handed-out buffers stay readable while their slots change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "features/HealthSetting.h"
#include "features/InputSignal.h"
#include "features/Network.h"
#include "features/OutputPort.h"
#include "features/PresetsParam.h"
#include "features/VRAX.h"
#include "features/StoredPicture.h"
#include "features/ViewParam.h"

namespace {

constexpr int kRounds = 200;

// Runs each body on its own thread, kRounds times, and joins them all.
void RunTogether(const std::vector<std::function<void(int)>>& bodies)
{
    std::vector<std::thread> threads;
    for (const auto& body : bodies)
        threads.emplace_back([&body] {
            for (int i = 0; i < kRounds; ++i)
                body(i);
        });
    for (std::thread& t : threads)
        t.join();
}

} // namespace

TEST(FeatureThreadsTest, InputSignal)
{
    CInputSignal input;
    const SSignalMask mask{1, 1, 0, 0, 2};
    RunTogether({
        [&](int i) {
            SInputSourceInfo s;
            s.sMask = mask;
            s.iResolutionWidth = 1000 + i;
            input.UpdateInputSource(s);
            input.SetInputSources({s});
        },
        [&](int i) { input.SetSignalHightlight(mask, SColorHighlight{double(i), 1.0, 1.0}); },
        [&](int i) {
            SSignalLayer layer;
            layer.sMask = mask;
            layer.id.Data1 = uint32_t(i % 5);
            input.AddSignalLayer(layer.id, layer);
            input.DeleteSignalLayer(layer.id);
        },
        [&](int) {
            LayerDisplayRectMap rects;
            input.GetLayerDisplayRects(mask, rects);
            InputSourceList list;
            input.GetInputSources(list);
            (void)input.GetSignalStatus(mask);
        },
    });
    EXPECT_EQ(input.GetSignalMaskCount(), 1);
}

TEST(FeatureThreadsTest, OutputPortsNetworkPresetsHealth)
{
    COutputPort ports;
    CNetwork network;
    CPresetsParam presets;
    CHealthSetting health;
    const SOutputMask port{1, 1, 0, 0};
    RunTogether({
        [&](int i) {
            SOutputPortInfo info;
            info.sPortMask = port;
            info.portType = i;
            ports.SetOutputPortList({info});
            ports.SetNetworkPortColor(port, SPortColor{i, 0, 0, 255});
        },
        [&](int) {
            OutputPortMap map;
            ports.GetOutputPortMap(map);
            (void)ports.GetNextGlobalPortIndex();
        },
        [&](int i) {
            const std::vector<uint8_t> image(64, uint8_t(i));
            network.SetFrameImage(i % 10, image.data(), image.size());
            presets.SetPreset(i % 4, SPresetInfo{true, false, false, false, false,
                                                 std::make_shared<const std::vector<uint8_t>>(image), 0, "p"});
        },
        [&](int i) {
            const SharedBytes image = network.GetFrameImageData(i % 10);
            const SPresetInfo preset = presets.GetPresetInfo(i % 4);
            if (image) {
                EXPECT_EQ(image->size(), 64u);
            }
            if (preset.data) {
                EXPECT_EQ(preset.data->size(), 64u);
            }
            (void)network.GetFrameImageDigestList();
        },
        [&](int i) {
            health.SetRcvTemperature(SRcvTemperatureAlert{true, double(i)});
            SHealthSetting s;
            health.GetHealthSetting(s);
        },
    });
}

// One thread stores a two-line horizontal seam of 4 x 2 values (all 100) at
// seven places in turn while another raises every stored seam with a falling
// ramp; a third copies a changing picture from one view object into another
// while a fourth compares the two. Afterwards:
// - the seams hold what the storing thread's order alone decides: the first
//   seam keeps the caller's id 0, each later one gets the largest id plus 1
//   (so seam i has id i); storing a seam again releases the values of the
//   first stored seam of that place, and erases it only where it still
//   equals the caller's area (id 0 at place 0). So ids 1 to 199 remain, 1 to
//   7 without values;
// - every seam with values shows some number k of whole ramp steps: values
//   0 to 3 untouched, value i of 4 to 7 raised by 255 x 0.01 x (8 - i) / 4
//   per step, at most to 254;
// - the last copy leaves both view objects equal, holding the last picture
//   (32 bytes of 199) and its digest.
TEST(FeatureThreadsTest, VRAXAndViewParam)
{
    CVRAX vrax;
    CViewParam mine;
    CViewParam other;
    RunTogether({
        [&](int i) {
            SSeamRealData seam;
            seam.area.areaX = i % 7;
            seam.area.areaWidth = 4;
            seam.area.areaHeight = 2;
            seam.values.assign(8, 100.0);
            vrax.SetSeamRealData(seam);
        },
        [&](int) {
            vrax.AdjustSeamRealData(1, 0.01);
            std::vector<SSeamRealData> list;
            vrax.GetSeamRealDataList(list);
        },
        [&](int i) {
            const std::vector<uint8_t> picture(32, uint8_t(i));
            other.SetBackgroundPicture(picture.data(), picture.size());
            other.CopyTo(&mine);
        },
        [&](int) {
            SDeviceCommandList list;
            mine.GetDifferences(&other, list);
            (void)other.IsEqual(&mine);
        },
    });

    std::vector<SSeamRealData> seams;
    vrax.GetSeamRealDataList(seams);
    ASSERT_EQ(seams.size(), size_t(kRounds - 1));
    for (size_t k = 0; k < seams.size(); ++k) {
        const SSeamRealData& seam = seams[k];
        const int id = int(k) + 1;
        ASSERT_EQ(seam.area.id, id);
        EXPECT_EQ(seam.area.areaX, id % 7) << id;
        if (id <= 7) {
            EXPECT_TRUE(seam.values.empty()) << id;
            continue;
        }
        ASSERT_EQ(seam.values.size(), 8u) << id;
        const double steps = std::round((seam.values[7] - 100.0) / (2.55 * 0.25));
        EXPECT_GE(steps, 0.0) << id;
        EXPECT_LE(steps, double(kRounds)) << id;
        for (int v = 0; v < 8; ++v) {
            const double raised = v < 4 ? 100.0 : std::min(254.0, 100.0 + steps * 2.55 * (8 - v) / 4.0);
            EXPECT_NEAR(seam.values[size_t(v)], raised, 1e-6) << id << " value " << v;
        }
    }

    EXPECT_TRUE(mine.IsEqual(&other));
    SDeviceCommandList differences;
    mine.GetDifferences(&other, differences);
    EXPECT_TRUE(differences.empty());
    for (const CViewParam* view : {&mine, &other}) {
        const SharedBytes picture = view->GetBackgroundPictureData();
        ASSERT_TRUE(picture);
        ASSERT_EQ(view->GetBackgroundPictureSize(), 32);
        ASSERT_GE(picture->size(), 32u);
        EXPECT_EQ(std::vector<uint8_t>(picture->begin(), picture->begin() + 32), std::vector<uint8_t>(32, 199));
        EXPECT_EQ(view->GetBackgroundPictureDigest(), "c78d67430d675492c87d02171006550d");
    }
}

// Digests are worked out on first use: many readers asking at once while a
// writer replaces the images all get the MD5 of some image's bytes.
TEST(FeatureThreadsTest, FrameImageDigestsOnFirstUse)
{
    CNetwork network;
    const std::vector<uint8_t> a(100000, 0xA5);
    const std::vector<uint8_t> b(100000, 0x5A);
    const std::string digests[2] = {PictureDigest(a.data(), a.size()), PictureDigest(b.data(), b.size())};
    network.SetFrameImage(0, a.data(), a.size());
    auto reader = [&](int) {
        const std::string d = network.GetFrameImageDigest(0);
        EXPECT_TRUE(d == digests[0] || d == digests[1]) << d;
    };
    RunTogether({
        [&](int i) { network.SetFrameImage(0, std::make_shared<const std::vector<uint8_t>>(i % 2 ? a : b)); },
        reader,
        reader,
        reader,
    });
}
