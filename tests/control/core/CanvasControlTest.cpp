// Protects the canvas control: a setting reaches the processor before the
// model and is stored only when accepted; a smaller canvas clips or removes
// signal layers and deletes only cabinets past twice its size; the 3D pixel
// limit; layer numbering, layer edits and layer deletion with its cabinets;
// the background picture's JPEG path and its size limit.
#include <gtest/gtest.h>

#include <random>

#include <QImage>
#include <QTemporaryDir>

#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IViewParam.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PackedValue.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "cabinet/CabinetControl.h"
#include "canvas/CanvasControl.h"
#include "inputsignal/InputSignalControl.h"
#include "prcother/ProcessorOtherControl.h"
#include "runtime/RuntimeControl.h"
#include "support/control/ControlDevice.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"
#include "tqcommon/Guid.h"

namespace {

// Gives each test a 3840 x 2160 processor and a canvas control with its neighbouring controls
// installed as globals. The Add helpers write straight into the model, so the device records just
// the commands that the control under test causes.
class CanvasControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_pRuntimeControl = &runtime;
        g_pInputSignalControl = &inputControl;
        g_pCabinetControl = &cabinets;
        g_pPrcOtherControl = &other;
        view = processor.Feature<IViewParam>(tqiid::IViewParam);
        layout = processor.Feature<ICabinetLayout>(tqiid::ICabinetLayout);
        input = processor.Feature<IInputSignal>(tqiid::IInputSignal);
        ASSERT_TRUE(view && layout && input);
        SInputSourceInfo source;
        // The source gets the same mask that AddSignalLayer gives its layers, so the layers refer
        // to a source the processor has.
        source.sMask = mask;
        input->SetInputSources({source});
        control.Attach(&observer);
    }
    // The globals point at members of this fixture and have to be cleared before those are
    // destroyed.
    void TearDown() override
    {
        control.Detach(&observer);
        g_pPrcOtherControl = nullptr;
        g_pCabinetControl = nullptr;
        g_pInputSignalControl = nullptr;
        g_pRuntimeControl = nullptr;
    }

    SUUID AddSignalLayer(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        SSignalLayer layer;
        layer.id = tq::NewGuid();
        layer.sMask = mask;
        layer.sScalerRect = SScalerRect{x, y, w, h};
        EXPECT_TRUE(input->AddSignalLayer(layer.id, layer));
        return layer.id;
    }

    // The defaults make a cabinet at string 0 of port 0 with a null layer id. Top and height stay
    // at the record's defaults, so the tests work with horizontal extents.
    SUUID AddCabinet(int32_t x, int32_t width, int32_t port = 0, SUUID layer = SUUID(), int32_t stringIndex = 0)
    {
        SCabinetInfo cabinet;
        cabinet.id = tq::NewGuid();
        cabinet.PositonX = x;
        cabinet.Width = width;
        cabinet.PortIndex = port;
        cabinet.BelongLayer = layer;
        cabinet.LayoutIndex = stringIndex;
        layout->AddCabinet(cabinet);
        return cabinet.id;
    }

    const SSignalMask mask{1, 2, 0, 0, 1};
    tqtest::CControlDevice device;
    tqtest::CModelProcessor processor{3840, 2160};
    CRuntimeControl runtime;
    CInputSignalControl inputControl;
    CCabinetControl cabinets;
    CProcessorOtherControl other;
    CCanvasControl control;
    tqtest::CRecordingObserver observer;
    IViewParam* view = nullptr;
    ICabinetLayout* layout = nullptr;
    IInputSignal* input = nullptr;
};

// Index 7 is the custom entry, which has a name but no size. Indices outside the list, 8 and -1,
// give an empty name and 0 x 0; the size is spelled out because a default QSize is -1 x -1 and
// would not compare equal.
TEST(CanvasPresets, NamesAndSizes)
{
    CCanvasControl control;
    const struct {
        int32_t index;
        const char* name;
        QSize size;
    } cases[] = {
        {0, "8192x2160", {8192, 2160}}, {3, "1920x1080", {1920, 1080}}, {4, "3072x1728", {3072, 1728}},
        {6, "2560x1440", {2560, 1440}}, {7, "Custom", {0, 0}},          {8, "", {0, 0}},
        {-1, "", {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(control.GetCanvasPresetName(c.index), QString::fromLatin1(c.name)) << c.index;
        EXPECT_EQ(control.GetCanvasPresetSize(c.index), c.size) << c.index;
    }
}

// The new width is 1920. The layer at 1800 keeps 120 of its 400 pixels, while the one at 1900
// would keep 20 and is removed. Cabinets are measured by their right edge against 3840, twice the
// width: 3000 + 500 = 3500 stays, 3500 + 500 = 4000 goes, although its left edge is still inside.
TEST_F(CanvasControlTest, SmallerCanvasClipsSignalLayersAndDeletesCabinetsPastTwiceItsSize)
{
    const SUUID clipped = AddSignalLayer(1800, 0, 400, 300);
    const SUUID tooNarrow = AddSignalLayer(1900, 0, 400, 300);
    const SUUID inside = AddSignalLayer(0, 0, 400, 300);
    const SUUID stays = AddCabinet(3000, 500);
    const SUUID goes = AddCabinet(3500, 500);

    EXPECT_EQ(control.SetCanvasSize(QSize(1920, 1080)), 0u);
    EXPECT_EQ(control.GetCanvasRect(), QRect(0, 0, 1920, 1080));
    const SScalerRect rect = input->GetSignalLayerScaler(clipped);
    // Only the width is cut; 300 rows still fit into the new height of 1080.
    EXPECT_EQ(rect, (SScalerRect{1800, 0, 120, 300}));
    EXPECT_EQ(input->GetSignalLayerScaler(inside), (SScalerRect{0, 0, 400, 300}));
    SignalLayerList layers;
    input->GetSignalLayerList(layers);
    EXPECT_EQ(layers.size(), 2u);
    for (const SSignalLayer& l : layers)
        EXPECT_NE(l.id, tooNarrow);
    // The layout answers with a record whose id is null when it has no such cabinet, so comparing
    // ids tells whether the cabinet is still there.
    EXPECT_NE(layout->GetCabinet(stays).id, SUUID());
    EXPECT_EQ(layout->GetCabinet(goes).id, SUUID());

    const auto names = device.pelorin.CallNames();
    ASSERT_FALSE(names.empty());
    // The size has to be accepted before anything that depends on it is changed, so its command
    // comes first.
    EXPECT_EQ(names.front(), "SetCanvasSizeFramerate");
    // One command each for the clipped layer and the removed one; the layer that still fits causes
    // none.
    EXPECT_EQ(device.pelorin.CountOf("SetSignalLayerScaler"), 1u);
    EXPECT_EQ(device.pelorin.CountOf("DeleteSignalLayer"), 1u);
    EXPECT_EQ(device.pelorin.CountOf("SetLayerLayoutInfo"), 1u);
    EXPECT_EQ(device.pelorin.CountOf("DeleteCabinet"), 1u);
    const auto sent = device.pelorin.Calls();
    const auto& size = std::get<1>(*sent[0].Args<GUID, SPrcCanvasSize>());
    EXPECT_EQ(size.width, 1920);
    EXPECT_EQ(size.height, 1080);
    EXPECT_EQ(size.framerate, 0);
    // Canvas, signal layers and cabinets all changed, yet the canvas control raises a single
    // event.
    EXPECT_EQ(observer.Codes(), std::vector<int>{8});

    // The same size again: the command and an empty deletion go, no event.
    device.pelorin.ClearCalls();
    observer.Clear();
    EXPECT_EQ(control.SetCanvasSize(QSize(1920, 1080)), 0u);
    EXPECT_EQ(device.pelorin.CallNames(), (std::vector<std::string>{"SetCanvasSizeFramerate", "DeleteCabinet"}));
    EXPECT_TRUE(observer.Codes().empty());
}

// The layer would be clipped by this size, so its unchanged rectangle shows that the refusal stops
// the work before the follow-up steps. The caller gets the control's own failure code, not the
// device's -2.
TEST_F(CanvasControlTest, RefusedCanvasSizeChangesNothing)
{
    const SUUID layer = AddSignalLayer(1800, 0, 400, 300);
    device.pelorin.SetResult("SetCanvasSizeFramerate", -2);
    EXPECT_EQ(control.SetCanvasSize(QSize(1920, 1080)), 0x80000008u);
    EXPECT_EQ(control.GetCanvasRect(), QRect(0, 0, 3840, 2160));
    EXPECT_EQ(input->GetSignalLayerScaler(layer), (SScalerRect{1800, 0, 400, 300}));
    EXPECT_EQ(device.pelorin.CallNames(), std::vector<std::string>{"SetCanvasSizeFramerate"});
    EXPECT_TRUE(observer.Codes().empty());
}

// With multi mode 4, the pixel limit of 8847360 falls to 2211840 for 3D type 2 and to 4423680 for
// type 1, and stays whole for type 3. Passing true to GetCanvasLimits asks for the limit before
// this division.
TEST_F(CanvasControlTest, ThreeDimensionalModeSharesThePixelLimitUnlessRaw)
{
    auto* basic = processor.Feature<IPrcBasicData>(tqiid::IPrcBasicData);
    auto* network = processor.Feature<INetwork>(tqiid::INetwork);
    SPrcCapability capability;
    capability.canvas_max_width = 8192;
    capability.canvas_max_height = 4096;
    capability.canvas_max_pixel = 8847360;
    basic->SetCapability(capability);
    // Read before any 3D setting is made: the limit is the capability's own.
    EXPECT_EQ(control.GetCanvasMaxPixels(), 8847360);

    SFramerateMulti multi;
    multi.FramerateMultiMode = 4;
    network->SetFramerateMulti(multi);
    const struct {
        int32_t type;
        int32_t pixels;
    } cases[] = {{2, 8847360 / 4}, {1, 8847360 / 2}, {3, 8847360}};
    for (const auto& c : cases) {
        S3DInfo info;
        info.eType = c.type;
        network->Set3DInfo(info);
        EXPECT_EQ(control.GetCanvasLimits(false).canvasMaxPixel, c.pixels) << c.type;
        EXPECT_EQ(control.GetCanvasMaxPixels(), c.pixels) << c.type;
        EXPECT_EQ(control.GetCanvasLimits(true).canvasMaxPixel, 8847360) << c.type;
    }
    EXPECT_EQ(control.GetCanvasLimits(true).canvasMaxWidth, 8192);
}

// The only AddLayer calls of this control: its number is set at the first.
TEST_F(CanvasControlTest, AddedLayersAreNumberedOnEvenAfterARefusal)
{
    // The first number handed out depends on this count: with one layer present, the first added
    // layer becomes 2.
    ASSERT_EQ(layout->GetLayerCount(), 1);
    SLayerInfo first;
    first.id = tq::NewGuid();
    first.name = "Tier ";
    // The queued refusal is used up by the first command, so the second AddLayer is accepted.
    device.pelorin.QueueResults("AddNewLayer", {-1});
    EXPECT_FALSE(control.AddLayer(first));
    // AddLayer writes the number into the caller's record before the device answers. The refused
    // call has therefore used up 2, and the next layer becomes 3 although the layout still holds
    // one.
    EXPECT_EQ(first.name, "Tier 2");
    EXPECT_EQ(layout->GetLayerCount(), 1);
    EXPECT_TRUE(observer.Codes().empty());

    SLayerInfo second;
    second.id = tq::NewGuid();
    second.name = "Tier ";
    second.zOrder = 4;
    EXPECT_TRUE(control.AddLayer(second));
    EXPECT_EQ(second.name, "Tier 3");
    EXPECT_EQ(layout->GetLayer(second.id).name, "Tier 3");
    const auto sent = device.pelorin.Calls();
    // Index 1, because the refused command was recorded as well and sits at index 0.
    const auto& command = std::get<1>(*sent[1].Args<GUID, SPrcNewLayer>());
    EXPECT_EQ(command.layerId, tq::GuidToText(second.id));
    EXPECT_EQ(command.layerName, "Tier 3");
    EXPECT_EQ(command.zorder, 4);
    EXPECT_EQ(observer.Codes(), std::vector<int>{8});
}

TEST_F(CanvasControlTest, LayerEditsAreStoredOnlyWhenAllThreeCommandsAreAccepted)
{
    LayerInfoMap map;
    for (int i = 0; i < 2; ++i) {
        SLayerInfo layer;
        layer.id = tq::NewGuid();
        layer.name = "L" + std::to_string(i);
        layer.zOrder = i + 1;
        layout->AddLayer(layer);
    }
    ASSERT_TRUE(control.GetLayerMap(map));
    // The two layers added here and the one the layout starts with.
    ASSERT_EQ(map.size(), 3);

    // Two of three change: one event.
    auto it = map.begin();
    it->name = "renamed";
    (++it)->bShow = false;
    EXPECT_TRUE(control.SetLayers(map));
    // Three commands for each of the three layers: the unchanged one is sent too.
    EXPECT_EQ(device.pelorin.CallNames().size(), 9u);
    EXPECT_EQ(observer.Codes(), std::vector<int>{8});
    EXPECT_EQ(layout->GetLayer(ToGuid(map.firstKey())).name, "renamed");

    // One command of three refused: all three go, nothing is stored, false.
    observer.Clear();
    device.pelorin.ClearCalls();
    // The middle command is the one refused, which shows both that the third still goes out and
    // that the accepted name is not stored on its own.
    device.pelorin.QueueResults("SetLayersZorder", {-1});
    SLayerInfo edit = map.first();
    edit.name = "refused";
    EXPECT_FALSE(control.SetLayer(map.firstKey(), edit));
    EXPECT_EQ(device.pelorin.CallNames(),
              (std::vector<std::string>{"SetLayerName", "SetLayersZorder", "SetLayersShow"}));
    EXPECT_EQ(layout->GetLayer(ToGuid(map.firstKey())).name, "renamed");
    // One refusal among the nine commands is enough to make the whole call fail. The map still
    // holds the values accepted earlier, so there is no change to report either.
    device.pelorin.QueueResults("SetLayersShow", {-1});
    EXPECT_FALSE(control.SetLayers(map));
    EXPECT_TRUE(observer.Codes().empty());

    // Ordered from the highest z-order down.
    QList<SLayerInfo> byZ;
    ASSERT_TRUE(control.GetLayersByZOrder(byZ));
    ASSERT_EQ(byZ.size(), 3);
    // Equal z-orders are allowed, so the order is checked without demanding a strict fall.
    EXPECT_GE(byZ[0].zOrder, byZ[1].zOrder);
    EXPECT_GE(byZ[1].zOrder, byZ[2].zOrder);
}

// Two cabinets share port 3, but just one is on the deleted layer. Its neighbour stays and loses
// its string index, going from 1 to -1, because the port's wiring is dropped as a whole. The
// cabinet on port 5 keeps index 0.
TEST_F(CanvasControlTest, DeletingALayerDeletesItsCabinetsAndUnwiresTheirPorts)
{
    SLayerInfo upper;
    upper.id = tq::NewGuid();
    upper.name = "upper";
    layout->AddLayer(upper);
    const SUUID onLayer = AddCabinet(0, 100, 3, upper.id, 0);
    const SUUID samePort = AddCabinet(200, 100, 3, SUUID(), 1);
    const SUUID otherPort = AddCabinet(400, 100, 5, SUUID(), 0);

    ASSERT_TRUE(control.DeleteLayer(ToQUuid(upper.id)));
    EXPECT_EQ(layout->GetLayer(upper.id).id, SUUID());
    EXPECT_EQ(layout->GetCabinet(onLayer).id, SUUID());
    EXPECT_EQ(layout->GetCabinet(samePort).LayoutIndex, -1);
    EXPECT_EQ(layout->GetCabinet(otherPort).LayoutIndex, 0);
    // The order is part of the check: the layer goes first, then its cabinets, then the new string
    // index of the one left on the port.
    EXPECT_EQ(device.pelorin.CallNames(),
              (std::vector<std::string>{"DeleteLayer", "DeleteCabinet", "SetCabinetStringIndex"}));
    EXPECT_EQ(observer.Codes().back(), 8);

    // A layer without cabinets: no cabinet command.
    device.pelorin.ClearCalls();
    // The two remaining cabinets carry a null layer id, which does not match this layer's id, so
    // they are not deleted with it.
    const SUUID first = layout->GetLayerAt(0);
    ASSERT_TRUE(control.DeleteLayer(ToQUuid(first)));
    EXPECT_EQ(device.pelorin.CallNames(), std::vector<std::string>{"DeleteLayer"});
}

TEST_F(CanvasControlTest, ViewScalingAndStartPositionAlwaysSendBothValues)
{
    // Written into the model directly, so no command is recorded and the offsets sent with the
    // scaling below can have come from nowhere but the model.
    view->SetViewStartPos(tqmodel::PackPair(30, 40));
    control.SetViewScaling(2.3f);
    control.SetViewStartPos(QPoint(7, 9));
    const auto calls = device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 2u);
    const auto& scaling = std::get<1>(*calls[0].Args<GUID, SPrcViewScaling>());
    // 2.3f lies just below 2.3: within the float's own precision of 2300.
    EXPECT_EQ(scaling.scaling, 2300);
    EXPECT_EQ(scaling.offsetX, 30);
    EXPECT_EQ(scaling.offsetY, 40);
    const auto& start = std::get<1>(*calls[1].Args<GUID, SPrcViewScaling>());
    // The position edit has to repeat the scaling stored by the call before it, since one record
    // carries both and would otherwise overwrite it.
    EXPECT_EQ(start.scaling, scaling.scaling);
    EXPECT_EQ(start.offsetX, 7);
    QPoint pos;
    ASSERT_TRUE(control.GetViewStartPos(&pos));
    EXPECT_EQ(pos, QPoint(7, 9));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{8, 8}));

    // 0.7f is 0.699999988...: 700 for the edit and for the start position
    // sent after it from the model's widened copy.
    control.SetViewScaling(0.7f);
    control.SetViewStartPos(QPoint(8, 9));
    const auto more = device.pelorin.Calls();
    // The calls were not cleared, so the two new ones are at indices 2 and 3.
    ASSERT_EQ(more.size(), 4u);
    EXPECT_EQ(std::get<1>(*more[2].Args<GUID, SPrcViewScaling>()).scaling, 700);
    EXPECT_EQ(std::get<1>(*more[3].Args<GUID, SPrcViewScaling>()).scaling, 700);
    // Puts the stored position back to the value that the refusal check below expects.
    control.SetViewStartPos(QPoint(7, 9));

    // Refused: nothing stored.
    device.pelorin.SetResult("SetViewScalingOffset", -1);
    control.SetViewStartPos(QPoint(1, 1));
    ASSERT_TRUE(control.GetViewStartPos(&pos));
    EXPECT_EQ(pos, QPoint(7, 9));

    device.pelorin.SetResult("SetCanvasEditEnable", 0);
    control.SetCanvasEditEnable(false);
    EXPECT_FALSE(control.GetCanvasEditEnable());
    // The edit switch is announced with a code of its own, 9, unlike the 8 of the view changes.
    EXPECT_EQ(observer.Codes().back(), 9);
}

// Adds a temporary folder to the canvas fixture; QTemporaryDir removes it and the pictures when
// the test ends.
class CanvasBackgroundTest : public CanvasControlTest {
protected:
    // Writes a square picture whose JPEG size can be steered: the smooth gradient compresses well,
    // random pixels hardly at all. Saving as BMP leaves the conversion to JPEG to the control.
    std::string WritePicture(const char* name, int side, bool noise)
    {
        QImage image(side, side, QImage::Format_RGB32);
        // A fixed seed gives the same noise, and so the same picture, on every run.
        std::mt19937 random(7);
        for (int y = 0; y < side; ++y) {
            // Rows are fetched one at a time because QImage gives access to its pixels by scan
            // line.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < side; ++x)
                line[x] = noise ? QRgb(random() | 0xFF000000u) : qRgb(x % 256, y % 256, 90);
        }
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, "BMP"));
        return path.toStdString();
    }

    QTemporaryDir folder;
};

TEST_F(CanvasBackgroundTest, NewPictureIsSentAsJpegAndReadBack)
{
    SBackgroundInfo info;
    info.bShow = true;
    info.name = WritePicture("small.bmp", 64, false);
    info.dZoomRatio = 2.3;
    info.offsetX = 5;
    control.SetBackgroundInfo(info, true);
    // The configuration goes out before the picture it describes.
    EXPECT_EQ(device.pelorin.CallNames(), (std::vector<std::string>{"SetBackgroundConfig", "ImportBackground"}));
    const auto sent = device.pelorin.Calls();
    const auto& config = std::get<1>(*sent[0].Args<GUID, SPrcBackgroundConfig>());
    EXPECT_TRUE(config.visible);
    // The zoom ratio travels in tenths: 2.3 becomes 23.
    EXPECT_EQ(config.zoomRatio, 23);
    EXPECT_EQ(config.offsetX, 5);
    const auto& picture = std::get<1>(*sent[1].Args<GUID, SPrcPicture>());
    // The length announced to the processor has to be that of the very bytes the model keeps, not
    // of the BMP file.
    EXPECT_EQ(int64_t(picture.length), view->GetBackgroundPictureSize());
    const QImage back = control.GetBackgroundImage();
    // Just the size is compared, since JPEG is lossy and the pixels need not come back unchanged.
    EXPECT_EQ(back.size(), QSize(64, 64));
    EXPECT_EQ(observer.Codes(), std::vector<int>{8});

    // The same file again: only the configuration.
    device.pelorin.ClearCalls();
    control.SetBackgroundInfo(info, true);
    EXPECT_EQ(device.pelorin.CallNames(), std::vector<std::string>{"SetBackgroundConfig"});

    // A file that is no picture: the stored picture goes and the processor clears its own.
    device.pelorin.ClearCalls();
    info.name = folder.filePath(QStringLiteral("missing.png")).toStdString();
    control.SetBackgroundInfo(info, true);
    EXPECT_EQ(device.pelorin.CallNames(), (std::vector<std::string>{"SetBackgroundConfig", "ClearBackground"}));
    EXPECT_EQ(view->GetBackgroundPictureSize(), 0);
    EXPECT_TRUE(control.GetBackgroundImage().isNull());
    // The new configuration is stored with its name even though no picture could be read from that
    // file.
    EXPECT_EQ(view->GetBackgroundInfo().name, info.name);
}

// A 4096 x 4096 square of noise stays too large even as a JPEG. The size has to be checked before
// the configuration is sent, or the processor would show settings for a picture that never
// follows; so there is no command, no stored name and no event.
TEST_F(CanvasBackgroundTest, PictureTooLargeForTheModelIsRefusedBeforeAnyCommand)
{
    SBackgroundInfo info;
    info.bShow = true;
    info.name = WritePicture("noise.bmp", 4096, true);
    control.SetBackgroundInfo(info, true);
    EXPECT_TRUE(device.pelorin.Calls().empty());
    EXPECT_TRUE(view->GetBackgroundInfo().name.empty());
    EXPECT_TRUE(observer.Codes().empty());
}

// Uses no fixture, as the control has to answer without a current processor: getters fall back to
// fixed defaults, while setters fail and send nothing.
TEST(CanvasControlWithoutProcessor, DefaultsAndFailures)
{
    tqtest::CControlDevice device;
    device.manager.SetCurrentSet(nullptr);
    CCanvasControl control;
    // The index of the custom entry in the preset list.
    EXPECT_EQ(control.GetCanvasSelectItem(), 7);
    EXPECT_TRUE(control.GetCanvasRect().isNull());
    // The two getters have different fallbacks: 60 here, 33554432 from the limits record below.
    EXPECT_EQ(control.GetCanvasMaxPixels(), 60);
    EXPECT_EQ(control.GetCanvasLimits(false).canvasMaxPixel, 33554432);
    EXPECT_TRUE(control.GetCanvasEditEnable());
    EXPECT_FALSE(control.GetHDREnable());
    // A marker value: the failed read has to leave the caller's variable as it was.
    double scaling = -1;
    EXPECT_FALSE(control.GetViewScaling(&scaling));
    EXPECT_EQ(scaling, -1);
    // The same failure code as when the device refuses the size, so a caller cannot tell the two
    // apart by it.
    EXPECT_EQ(control.SetCanvasSize(QSize(100, 100)), 0x80000008u);
    EXPECT_FALSE(control.SetCanvasSelectItem(2));
    SLayerInfo layer;
    EXPECT_FALSE(control.AddLayer(layer));
    EXPECT_FALSE(control.SetLayer(QUuid::createUuid(), layer));
    EXPECT_EQ(control.GetLayer(QUuid::createUuid()).name, "");
    EXPECT_TRUE(device.pelorin.Calls().empty());
}

} // namespace
