// Protects the input-signal control against the real simulator program: an
// input's EDID, colour format and colour space reach the processor and are
// what its input detection reports when asked again (the colour format as
// the sampling, the colour space as the HDR colour space and targets; the
// EDID, which the link does not carry into the detection record, in the
// saved state the answer is built from), and signal layers added,
// reordered, scaled, given a zoom mode, locked, re-sourced and deleted leave
// the processor's saved layers equal to the model's, z-orders included.
#include <cmath>
#include <map>
#include <sstream>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "SimulatorFixture.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "VelmoraTQModel/IInputSignal.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "inputsignal/InputSignalControl.h"
#include "project/ProjectManageControl.h"
#include "support/control/RecordingObserver.h"

namespace {

using tqtest::WaitFor;

QJsonObject ReadSimulatorState(const std::string& file)
{
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

QJsonArray MaskJson(const SSignalMask& m)
{
    return QJsonArray{m.slotNum, m.boardType, m.sameBoardIndex, m.sourceIndex, m.eSignalType};
}

// The model's layers as the simulator saves them, by id text.
std::map<QString, QJsonObject> ModelLayers(IInputSignal* input)
{
    std::map<QString, QJsonObject> out;
    SignalLayerList layers;
    input->GetSignalLayerList(layers);
    for (const SSignalLayer& l : layers) {
        const QString id = QString::fromStdString(tq::GuidToText(l.id));
        out[id] = QJsonObject{{"id", id},
                              {"signal", MaskJson(l.sMask)},
                              {"zorder", l.zValue},
                              {"x", l.sScalerRect.sScalerRectx},
                              {"y", l.sScalerRect.sScalerRecty},
                              {"width", l.sScalerRect.sScalerRectw},
                              {"height", l.sScalerRect.sScalerRecth},
                              {"zoomMode", l.eAspectRatio},
                              {"locked", l.bLock}};
    }
    return out;
}

std::map<QString, QJsonObject> SavedLayers(const QJsonObject& state)
{
    std::map<QString, QJsonObject> out;
    for (const QJsonValue& l : state["screen"].toObject()["signalLayers"].toArray())
        out[l["id"].toString()] = l.toObject();
    return out;
}

std::string Describe(const std::map<QString, QJsonObject>& layers)
{
    std::ostringstream out;
    for (const auto& l : layers)
        out << QJsonDocument(l.second).toJson(QJsonDocument::Compact).toStdString() << '\n';
    return out.str();
}

class InputSignalEndToEnd : public tqtest::CSimulatorFixture {
protected:
    void SetUp() override
    {
        tqtest::CSimulatorFixture::SetUp();
        if (HasFatalFailure())
            return;
        SNewProjectInfo info;
        info.projectName = "Inputs";
        info.canvasWidth = 3840;
        info.canvasHeight = 2160;
        ASSERT_TRUE(projects.NewProject(info));
        ASSERT_EQ(op->DetectPrcInputSignal(id), 0);
        input = tqctl::DeviceFeature<IInputSignal>(id, tqiid::IInputSignal);
        ASSERT_NE(input, nullptr);
        SignalMaskList masks;
        input->GetSignalMasks(masks);
        ASSERT_EQ(masks.size(), 2u);
        // The simulator's two inputs: HDMI, then DP.
        hdmi = masks[0].eSignalType == 1 ? masks[0] : masks[1];
        dp = masks[0].eSignalType == 1 ? masks[1] : masks[0];
        ASSERT_EQ(hdmi.eSignalType, 1);
        ASSERT_EQ(dp.eSignalType, 2);
        control.Attach(&observer);
    }
    void TearDown() override
    {
        control.Detach(&observer);
        tqtest::CSimulatorFixture::TearDown();
    }

    CProjectManageControl projects;
    CInputSignalControl control;
    tqtest::CRecordingObserver observer;
    IInputSignal* input = nullptr;
    SSignalMask hdmi;
    SSignalMask dp;
};

TEST_F(InputSignalEndToEnd, PictureSettingsAreWhatTheInputDetectionReportsAgain)
{
    SSignalEDID edid;
    edid.width = 2560;
    edid.height = 1440;
    edid.frameRate = 59.94;
    edid.SelectIndex = 3;
    edid.bitDepth = 10;
    control.SetSignalEDID(dp, edid);
    control.SetSignalFormat({hdmi, dp}, SSignalFormat{2, 1});
    SInputColorSpace space;
    space.enQuickSet = 3;
    space.enRedColorSpace = 1;
    space.redTargetX = 0.68;
    space.redTargetY = 0.32;
    space.greenTargetX = 0.265;
    space.greenTargetY = 0.69;
    space.blueTargetX = 0.15;
    space.blueTargetY = 0.051;
    space.whiteTargetX = 0.3127;
    space.whiteTargetY = 0.329;
    space.bHDMInfoframe = false;
    control.SetSignalColorspace(hdmi, space);
    EXPECT_EQ(observer.Codes(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(input->GetSignalEDID(dp).frameRate, 59.94);

    // Asked again (the commands were not waited for: ask until the last
    // one shows, a bounded number of times).
    SInputSourceStatus reported;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (op->DetectPrcInputSignal(id) != 0)
                return false;
            reported = input->GetSignalStatus(hdmi);
            return reported.eSignalHDRColorSpace == 3;
        },
        5000));
    EXPECT_EQ(reported.eSampling, 2);
    EXPECT_EQ(input->GetSignalStatus(dp).eSampling, 2);
    EXPECT_NEAR(reported.dRedX, 0.68, 1e-9);
    EXPECT_NEAR(reported.dRedY, 0.32, 1e-9);
    EXPECT_NEAR(reported.dGreenX, 0.265, 1e-9);
    EXPECT_NEAR(reported.dGreenY, 0.69, 1e-9);
    EXPECT_NEAR(reported.dBlueX, 0.15, 1e-9);
    EXPECT_NEAR(reported.dBlueY, 0.051, 1e-9);
    EXPECT_NEAR(reported.dWhiteX, 0.3127, 1e-9);
    EXPECT_NEAR(reported.dWhiteY, 0.329, 1e-9);
    // The operator's settings in the model survive the new detection.
    EXPECT_EQ(input->GetSignalEDID(dp).width, 2560);
    EXPECT_EQ(input->GetSignalFormat(hdmi).eColorFormat, 2);
    EXPECT_EQ(input->GetSignalColorspace(hdmi), space);

    // The EDID and the quantisation range as the detection answer carries them.
    const QJsonArray inputs = ReadSimulatorState(StateFile(id))["picture"].toObject()["signals"].toArray();
    ASSERT_EQ(inputs.size(), 2);
    const QJsonObject first = inputs[0].toObject(), second = inputs[1].toObject();
    EXPECT_EQ(second["edidWidth"].toInt(), 2560);
    EXPECT_EQ(second["edidHeight"].toInt(), 1440);
    EXPECT_EQ(second["edidFrameRate"].toInt(), 5994);
    EXPECT_EQ(second["edidSelect"].toInt(), 3);
    EXPECT_EQ(second["edidBitDepth"].toInt(), 10);
    EXPECT_EQ(first["quantRange"].toInt(), 1);
    EXPECT_EQ(second["quantRange"].toInt(), 1);
    EXPECT_EQ(first["colorSpace"].toArray()[2].toInt(), 6800);
    EXPECT_FALSE(first["hdmiConvert"].toBool());
}

TEST_F(InputSignalEndToEnd, LayersOnTheProcessorEqualTheModels)
{
    QList<QUuid> ids;
    for (int32_t i = 0; i < 4; ++i) {
        SSignalLayer layer;
        layer.id = tq::NewGuid();
        layer.sMask = i % 2 == 0 ? hdmi : dp;
        layer.zValue = i;
        layer.sScalerRect = SScalerRect{100 * i, 50 * i, 960, 540};
        control.AddSignalLayer(ToQUuid(layer.id), layer, true);
        ids.append(ToQUuid(layer.id));
    }
    ASSERT_EQ(ModelLayers(input).size(), 4u);

    ASSERT_TRUE(control.ReorderSignalLayer(ids[0], true, true));
    ASSERT_TRUE(control.ReorderSignalLayer(ids[3], false, true));
    control.SetSignalLayerScaler(ids[1], SSignalRect{10, 20, 1920, 1080}, true);
    control.SetSignalLayerScalers({ids[2], ids[3]}, {SSignalRect{0, 0, 640, 360}, SSignalRect{30, 40, 320, 180}});
    control.SetSignalLayerAspectRatio(ids[2], 2);
    control.LockSignalLayer(ids[0], true);
    control.SetLayerInputSource(ids[1], hdmi, true);
    // A layer leaves from the front, as the canvas and undo take layers
    // away, so the stacking numbers stay the same on both sides.
    ASSERT_TRUE(control.ReorderSignalLayer(ids[2], true, false));
    control.DeleteSignalLayer(ids[2], true);

    const std::map<QString, QJsonObject> model = ModelLayers(input);
    ASSERT_EQ(model.size(), 3u);
    std::map<QString, QJsonObject> saved;
    const bool same = WaitFor(
        [&] {
            saved = SavedLayers(ReadSimulatorState(StateFile(id)));
            return saved == model;
        },
        5000);
    EXPECT_TRUE(same) << "model:\n" << Describe(model) << "processor:\n" << Describe(saved);
    EXPECT_TRUE(input->IsSignalLayerLocked(ToGuid(ids[0])));
    EXPECT_EQ(input->GetSignalLayerZOrder(ToGuid(ids[3])), 0);

    // Clearing empties both sides.
    control.ClearSignalLayers(true);
    EXPECT_TRUE(ModelLayers(input).empty());
    EXPECT_TRUE(WaitFor([&] { return SavedLayers(ReadSimulatorState(StateFile(id))).empty(); }, 5000));
}

} // namespace
