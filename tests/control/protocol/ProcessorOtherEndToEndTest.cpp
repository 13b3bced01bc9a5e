// Protects the processor-other control against the real simulator program,
// two simulators with their current projects: blackout and freeze reach
// both selected simulators, the simulators' own reports of them agree with
// the model, and the observers hear each event once; a new bit depth leaves
// each simulator's custom colour rescaled exactly as the model's; the
// test-pattern format and adjustment, the genlock and the shutter sync are
// what the simulator keeps; pictures reach it with the model's length and
// CRC-32; the factory restore answers 0 and the model changes only when the
// simulator reports.
#include <chrono>
#include <map>

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "SimulatorFixture.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IBlackout.h"
#include "VelmoraTQModel/IFreeze.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/ITestPattern.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "prcother/ProcessorOtherControl.h"
#include "project/ProjectManageControl.h"
#include "support/control/RecordingObserver.h"
#include "tqcommon/Crc32.h"

namespace {

using tqtest::WaitFor;

// The simulator answers and reports within this time on a loaded machine.
constexpr int kWaitMs = 5000;

// A simulator's saved state; read-only, so members are read as values.
const QJsonObject ReadState(const std::string& file)
{
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The varint fields of a message the simulator keeps as hex bytes, by field
// number (the test-pattern messages carry nothing else).
std::map<int, int64_t> VarintFields(const QString& hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    std::map<int, int64_t> fields;
    int pos = 0;
    auto varint = [&](uint64_t& value) {
        value = 0;
        for (int shift = 0; pos < bytes.size() && shift < 64; shift += 7) {
            const auto b = uint8_t(bytes[pos++]);
            value |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                return true;
        }
        return false;
    };
    uint64_t key = 0, value = 0;
    while (pos < bytes.size() && varint(key) && (key & 7) == 0 && varint(value))
        fields[int(key >> 3)] = int64_t(int32_t(uint32_t(value)));
    return fields;
}

uint32_t Crc(const SharedBytes& bytes) { return bytes ? Crc32(bytes->data(), bytes->size()) : 0; }

QImage Picture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * seed) % 256, (y * 3 + seed) % 256, (x + y) % 256));
    return image;
}

class ProcessorOtherEndToEnd : public tqtest::CSimulatorFixture {
protected:
    void SetUp() override
    {
        tqtest::CSimulatorFixture::SetUp();
        if (HasFatalFailure())
            return;
        second = AddSimulator();
        ASSERT_FALSE(HasFailure());
        savedProjects = g_pProjectManageControl;
        g_pProjectManageControl = &projects;
        // Each simulator runs a current project, which detection read.
        for (const GUID& prc : {id, second}) {
            ASSERT_TRUE(g_pPrcListData->IsProcessorOnline(ToQUuid(prc)));
            ASSERT_TRUE(projects.HasCurProject(ToQUuid(prc)));
        }
        control.Attach(&observer);
    }
    void TearDown() override
    {
        control.Detach(&observer);
        g_pProjectManageControl = savedProjects;
        tqtest::CSimulatorFixture::TearDown();
    }

    void Select(std::initializer_list<GUID> processors) { g_pRuntimeData->SetSelectedNodes(processors); }
    template <class F>
    F* Feature(const GUID& prc, const char* iid)
    {
        return tqctl::DeviceFeature<F>(prc, iid);
    }
    // A request the simulator answers after everything it sent before: once
    // it returns, the simulator's earlier reports have reached the model.
    void Barrier(const GUID& prc) { ASSERT_EQ(op->DetectPrcTranscInfo(prc), 0); }

    GUID second{};
    CProjectManageControl projects;
    IProjectManageControl* savedProjects = nullptr;
    CProcessorOtherControl control;
    tqtest::CRecordingObserver observer;
};

TEST_F(ProcessorOtherEndToEnd, SwitchesReachBothSimulatorsAndFactoryRestoreWaitsForTheirReports)
{
    Select({id, second});
    control.SetBlackout(true);
    control.SetFreeze(true);
    EXPECT_EQ(observer.Codes(), (std::vector<int>{15, 14}));
    for (const GUID& prc : {id, second}) {
        SCOPED_TRACE(tq::GuidToText(prc));
        EXPECT_TRUE(WaitFor(
            [&] {
                const QJsonObject s = ReadState(StateFile(prc));
                return s["blackout"].toBool() && s["freeze"].toBool();
            },
            kWaitMs));
        // The simulator reported both switches; the model still agrees.
        Barrier(prc);
        EXPECT_TRUE(Feature<IBlackout>(prc, tqiid::IBlackout)->GetBlackout());
        EXPECT_TRUE(Feature<IFreeze>(prc, tqiid::IFreeze)->GetFreeze());
    }
    EXPECT_TRUE(control.GetBlackout());
    EXPECT_TRUE(control.GetFreeze());
    EXPECT_EQ(observer.Codes(), (std::vector<int>{15, 14}));

    // The factory restore of the current processor: answered at once, the
    // model left alone until the simulator reports what it restored.
    Select({id});
    auto* blackout = Feature<IBlackout>(id, tqiid::IBlackout);
    auto* freeze = Feature<IFreeze>(id, tqiid::IFreeze);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(control.RestoreFactory(SRestoreFactoryOption{true, true, true}), 0);
    const bool stillBlack = blackout->GetBlackout();
    const bool stillFrozen = freeze->GetFreeze();
    // The simulator reports 300 ms after its answer: a reading taken sooner
    // than that shows what the control did to the model.
    if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300)) {
        EXPECT_TRUE(stillBlack);
        EXPECT_TRUE(stillFrozen);
    }
    EXPECT_TRUE(WaitFor(
        [&] {
            std::vector<std::string> log;
            status->GetHistoryLog(log);
            return !log.empty() && log.back() == "factory settings restored";
        },
        kWaitMs));
    EXPECT_TRUE(WaitFor([&] { return !blackout->GetBlackout() && !freeze->GetFreeze(); }, kWaitMs));
    EXPECT_FALSE(ReadState(StateFile(id))["blackout"].toBool());
    // The other simulator kept its switches.
    EXPECT_TRUE(ReadState(StateFile(second))["blackout"].toBool());
    EXPECT_EQ(observer.Codes(), (std::vector<int>{15, 14}));
}

TEST_F(ProcessorOtherEndToEnd, BitDepthAndSettingsAreWhatTheSimulatorsKeep)
{
    // Each simulator its own custom colour, at the depth it starts with.
    Select({id});
    ASSERT_EQ(control.GetVideoNetworkBitDepth(), 1);
    control.SetCustomColor(STestPatternColor{512, 1023, 100, 255});
    Select({second});
    ASSERT_EQ(control.GetVideoNetworkBitDepth(), 1);
    control.SetCustomColor(STestPatternColor{1023, 0, 700, 255});

    Select({id, second});
    control.SetVideoNetworkBitDepth(2);
    const std::map<GUID, std::vector<int32_t>> expected = {{id, {2048, 4095, 400}}, {second, {4095, 0, 2802}}};
    for (const GUID& prc : {id, second}) {
        SCOPED_TRACE(tq::GuidToText(prc));
        const STestPatternColor model = Feature<ITestPattern>(prc, tqiid::ITestPattern)->GetCustomColor();
        EXPECT_EQ((std::vector<int32_t>{model.red, model.green, model.blue}), expected.at(prc));
        std::map<int, int64_t> kept;
        EXPECT_TRUE(WaitFor(
            [&] {
                const QJsonObject s = ReadState(StateFile(prc));
                kept = VarintFields(s["picture"]["settings"]["050703"].toString());
                return s["screen"]["settings"]["videoNetworkBitDepth"]["bit_depth"].toInt() == 2 &&
                       kept[1] == model.red && kept[2] == model.green && kept[3] == model.blue;
            },
            kWaitMs))
            << "kept " << kept[1] << ' ' << kept[2] << ' ' << kept[3];
        EXPECT_EQ(Feature<INetwork>(prc, tqiid::INetwork)->GetVideoNetworkBitDepth(), 2);
    }
    EXPECT_EQ(observer.Codes(), (std::vector<int>{13, 13, 17}));

    // Finer settings of the current processor and the shutter sync of both.
    Select({id});
    control.SetTestpatternFormat(STestPatternFormat{2, false});
    control.SetAdjustment(STestPatternAdjustment{30, 4, 2});
    control.SetGenlockSource(SGenlockSource{1, 1, 3, 0, 1, 2, 59.94});
    SShutterSync shutter;
    shutter.eMode = 1;
    shutter.eShutterPos = 2;
    shutter.bPrioritiseRefreshRate = true;
    shutter.dShutterSpeed = 120.0;
    shutter.dShutterAngle = 180.0;
    shutter.dCameraFrameRateCustom = 59.9995;
    shutter.SensorType = 1;
    shutter.ReadoutTime = 5;
    Select({id, second});
    control.SetShutterSync(shutter);

    QJsonObject read;
    const QJsonObject& state = read;
    EXPECT_TRUE(WaitFor(
        [&] {
            read = ReadState(StateFile(id));
            return state["picture"]["settings"].toObject().contains("050702") &&
                   state["screen"]["settings"].toObject().contains("shutterSync");
        },
        kWaitMs));
    // What the model holds for the current processor.
    Select({id});
    const STestPatternFormat format = control.GetTestpatternFormat();
    const auto keptFormat = VarintFields(state["picture"]["settings"]["050701"].toString());
    EXPECT_EQ(keptFormat.count(1) ? keptFormat.at(1) : 0, format.PictureFormat);
    EXPECT_EQ(keptFormat.count(2) ? keptFormat.at(2) : 0, format.PictureRestrict ? 1 : 0);
    const STestPatternAdjustment adjustment = control.GetAdjustment();
    const auto keptAdjustment = VarintFields(state["picture"]["settings"]["050702"].toString());
    EXPECT_EQ(keptAdjustment, (std::map<int, int64_t>{{1, adjustment.speed}, {2, adjustment.spacing},
                                                        {3, adjustment.gradientStretch}}));
    const SGenlockSource genlock = control.GetGenlockSource();
    EXPECT_EQ(genlock.frameRate, 59.94);
    const QJsonArray keptGenlock = state["genlock"].toArray();
    ASSERT_EQ(keptGenlock.size(), 7);
    const int32_t genlockValues[7] = {genlock.source,      genlock.slotNum,    genlock.boardType, genlock.sameBoardIndex,
                                      genlock.signalIndex, genlock.signalType, 59940};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(keptGenlock[i].toInt(), genlockValues[i]) << "genlock value " << i;

    for (const GUID& prc : {id, second}) {
        SCOPED_TRACE(tq::GuidToText(prc));
        EXPECT_TRUE(WaitFor(
            [&] {
                read = ReadState(StateFile(prc));
                return state["screen"]["settings"].toObject().contains("shutterSync");
            },
            kWaitMs));
        const QJsonObject kept = state["screen"]["settings"]["shutterSync"].toObject();
        EXPECT_EQ(kept["shutter_mode"].toInt(), 1);
        EXPECT_EQ(kept["shutter_position"].toInt(), 2);
        EXPECT_TRUE(kept["is_prioritise_refresh_rate"].toBool());
        EXPECT_EQ(kept["shutter_speed"].toInt(), 120000);
        EXPECT_EQ(kept["shutter_angle"].toInt(), 180000);
        EXPECT_EQ(kept["camera_frame_rate"].toInt(), 1);
        EXPECT_EQ(kept["custom_frame_rate"].toInt(), 60000);
        EXPECT_EQ(kept["sensor_info"]["sersor_type"].toInt(), 1);
        EXPECT_EQ(kept["sensor_info"]["readout_time"].toInt(), 5);
        EXPECT_EQ(Feature<INetwork>(prc, tqiid::INetwork)->GetShutterSync().dCameraFrameRateCustom, 59.9995);
    }
}

TEST_F(ProcessorOtherEndToEnd, PicturesReachTheSimulatorWithTheModelsLengthAndCrc)
{
    Select({id});
    control.ImportPicture(Picture(160, 90, 7));
    control.SetFrameImage(3, Picture(64, 64, 5));
    auto* pattern = Feature<ITestPattern>(id, tqiid::ITestPattern);
    auto* network = Feature<INetwork>(id, tqiid::INetwork);
    const SharedBytes picture = pattern->GetTestPatternPictureData();
    const SharedBytes frame = network->GetFrameImageData(3);
    ASSERT_TRUE(picture && !picture->empty());
    ASSERT_TRUE(frame && !frame->empty());
    EXPECT_EQ(control.GetTestPatternPicture().size(), QSize(160, 90));
    EXPECT_EQ(control.GetFrameImage(3).size(), QSize(64, 64));

    QJsonObject read;
    const QJsonObject& state = read;
    EXPECT_TRUE(WaitFor(
        [&] {
            read = ReadState(StateFile(id));
            return state["picture"].toObject().contains("picture") &&
                   !state["screen"]["frameImages"].toArray().isEmpty();
        },
        kWaitMs));
    const QJsonObject kept = state["picture"]["picture"].toObject();
    EXPECT_EQ(kept["count"].toVariant().toLongLong(), int64_t(picture->size()));
    EXPECT_EQ(uint32_t(kept["crc"].toVariant().toULongLong()), Crc(picture));
    const QJsonArray frames = state["screen"]["frameImages"].toArray();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0]["index"].toInt(), 3);
    EXPECT_EQ(frames[0]["bytes"].toVariant().toLongLong(), int64_t(frame->size()));
    EXPECT_EQ(uint32_t(frames[0]["crc32"].toVariant().toULongLong()), Crc(frame));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{13, 17}));
}

} // namespace
