// Protects the processor-other control's pictures, queries and processor
// operations: pictures travel as the JPEG bytes the model then holds (a
// null image as an empty picture), a JPEG the model could not hold and a
// frame the processor has not are refused before anything is sent, the
// picture query passes over empty pictures and gives a null image for bytes
// that are no JPEG; the cabinet rectangle is the union of the cabinets; the
// history log is read in stored order and exported newest first; the
// factory restore answers the processor's result and leaves the model to
// the processor's reports; every getter answers its default without a
// processor, and the selection getters read only the processors their
// member acts on.
#include <random>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PrcOtherScene.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "TQHVNDevice/PelorinPictureArgs.h"
#include "TQHVNDevice/ResultCodes.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/ITestPattern.h"
#include "cabinet/CabinetControl.h"

namespace {

using tqtest::CPrcOtherScene;

QByteArray Jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG"));
    return bytes;
}

QByteArray Bytes(const SharedBytes& bytes)
{
    return bytes ? QByteArray(reinterpret_cast<const char*>(bytes->data()), int(bytes->size())) : QByteArray();
}

const uint8_t* Data(const QByteArray& bytes) { return reinterpret_cast<const uint8_t*>(bytes.constData()); }

// Noise that no JPEG squeezes below the model's largest picture.
const QImage& HugeNoise()
{
    static const QImage image = [] {
        QImage noise(3900, 3900, QImage::Format_RGB32);
        std::mt19937 random(11);
        for (int y = 0; y < noise.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = QRgb(random() | 0xFF000000u);
        }
        return noise;
    }();
    return image;
}

// The bytes each call of the command carried (copied while the call runs).
class CSentBytes {
public:
    void Watch(tqtest::CFakePelorinOP& pelorin)
    {
        pelorin.OnFill<const GUID, const SPrcPicture>("ImportPicture", [this](const GUID&, const SPrcPicture& p) {
            pictures.push_back(QByteArray(reinterpret_cast<const char*>(p.data), p.length));
        });
        pelorin.OnFill<const GUID, const SPrcFrameImage>(
            "SetFrameImage", [this](const GUID&, const SPrcFrameImage& f) {
                frames.push_back({f.frameIndex, QByteArray(reinterpret_cast<const char*>(f.data), f.length)});
            });
    }
    std::vector<QByteArray> pictures;
    std::vector<std::pair<int32_t, QByteArray>> frames;
};

TEST(PrcOtherPictures, PicturesGoAsTheJpegTheModelHoldsAndComeBackDecoded)
{
    CPrcOtherScene s;
    CSentBytes sent;
    sent.Watch(s.device.pelorin);
    auto* pattern = s.Model<ITestPattern>(s.first, tqiid::ITestPattern);
    auto* network = s.Model<INetwork>(s.first, tqiid::INetwork);

    const QImage picture = tqtest::Picture(48, qRgb(10, 200, 90));
    s.control.ImportPicture(picture);
    s.control.SetFrameImage(9, picture);
    ASSERT_EQ(sent.pictures.size(), 1u);
    ASSERT_EQ(sent.frames.size(), 1u);
    EXPECT_EQ(sent.frames[0].first, 9);
    EXPECT_TRUE(sent.pictures[0].startsWith("\xFF\xD8"));
    EXPECT_EQ(s.control.GetTestPatternPictureBytes(), sent.pictures[0]);
    EXPECT_EQ(Bytes(pattern->GetTestPatternPictureData()), sent.pictures[0]);
    EXPECT_EQ(s.control.GetFrameImageBytes(9), sent.frames[0].second);
    EXPECT_EQ(s.control.GetTestPatternPicture().size(), QSize(48, 48));
    EXPECT_EQ(s.control.GetFrameImage(9).size(), QSize(48, 48));
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{13, 17}));

    // A null image: an empty picture on the wire and in the model.
    s.control.ImportPicture(QImage());
    s.control.SetFrameImage(9, QImage());
    ASSERT_EQ(sent.pictures.size(), 2u);
    EXPECT_TRUE(sent.pictures[1].isEmpty());
    EXPECT_TRUE(sent.frames[1].second.isEmpty());
    EXPECT_EQ(pattern->GetTestPatternPictureSize(), 0u);
    ASSERT_TRUE(pattern->GetTestPatternPictureData());
    EXPECT_EQ(network->GetFrameImageSize(9), 0u);
    EXPECT_TRUE(s.control.GetTestPatternPicture().isNull());
    EXPECT_TRUE(s.control.GetFrameImage(9).isNull());
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{13, 17, 13, 17}));
}

TEST(PrcOtherPictures, PicturesTheModelCouldNotHoldAndFramesOutsideTheTenAreRefusedBeforeSending)
{
    CPrcOtherScene s;
    ASSERT_GT(Jpeg(HugeNoise()).size(), int(kMaxStoredPictureBytes));
    const QImage small = tqtest::Picture(8, qRgb(1, 2, 3));
    s.control.ImportPicture(HugeNoise());
    s.control.SetFrameImage(0, HugeNoise());
    for (int32_t index : {-1, 10, 1000})
        s.control.SetFrameImage(index, small);
    EXPECT_TRUE(s.device.pelorin.Calls().empty());
    EXPECT_TRUE(s.control.GetTestPatternPictureBytes().isEmpty());
    EXPECT_TRUE(s.control.GetFrameImageBytes(0).isEmpty());
    EXPECT_TRUE(s.observer.Codes().empty());

    // The getters of such frames answer empty, also where the model holds
    // bytes for frame 0.
    s.control.SetFrameImage(0, small);
    ASSERT_FALSE(s.control.GetFrameImageBytes(0).isEmpty());
    for (int32_t index : {-1, 10, -2147483647 - 1}) {
        EXPECT_TRUE(s.control.GetFrameImageBytes(index).isEmpty()) << index;
        EXPECT_TRUE(s.control.GetFrameImage(index).isNull()) << index;
    }
}

TEST(PrcOtherPictures, PictureQueryPassesOverEmptyPicturesAndDecodesOnlyJpeg)
{
    CPrcOtherScene s;
    tqtest::SelectProcessors({&s.first, &s.second, &s.third});
    auto* first = s.Model<ITestPattern>(s.first, tqiid::ITestPattern);
    auto* second = s.Model<ITestPattern>(s.second, tqiid::ITestPattern);
    auto* third = s.Model<ITestPattern>(s.third, tqiid::ITestPattern);
    const QByteArray jpeg = Jpeg(tqtest::Picture(24, qRgb(9, 9, 9)));
    const QByteArray other = Jpeg(tqtest::Picture(12, qRgb(9, 9, 9)));
    // The first holds an empty picture, the second a JPEG, the third another.
    first->SetTestPatternPicture(Data(jpeg), uint64_t(jpeg.size()));
    first->SetTestPatternPicture(nullptr, 0);
    second->SetTestPatternPicture(Data(jpeg), uint64_t(jpeg.size()));
    third->SetTestPatternPicture(Data(other), uint64_t(other.size()));
    EXPECT_EQ(s.control.GetTestPatternPicture().size(), QSize(24, 24));
    EXPECT_TRUE(s.control.GetTestPatternPictureBytes().isEmpty());

    // The second offline: the third's.
    s.SetOnline(s.second, false);
    EXPECT_EQ(s.control.GetTestPatternPicture().size(), QSize(12, 12));

    // Bytes that are no JPEG: a null image, not the next processor's.
    const QByteArray junk("not a picture at all");
    first->SetTestPatternPicture(Data(junk), uint64_t(junk.size()));
    EXPECT_TRUE(s.control.GetTestPatternPicture().isNull());
    EXPECT_EQ(s.control.GetTestPatternPictureBytes(), junk);
    tqtest::SelectProcessors({&s.first});
    s.Model<INetwork>(s.first, tqiid::INetwork)->SetFrameImage(2, Data(junk), uint64_t(junk.size()));
    EXPECT_TRUE(s.control.GetFrameImage(2).isNull());
}

TEST(PrcOtherQueries, CabinetsRectIsTheUnionOfTheCurrentProcessorsCabinets)
{
    CPrcOtherScene s;
    CCabinetControl cabinets;
    ICabinetControl* saved = g_pCabinetControl;
    EXPECT_TRUE(s.control.GetCabinetsRect().isNull());  // no cabinet control
    g_pCabinetControl = &cabinets;
    EXPECT_TRUE(s.control.GetCabinetsRect().isNull());  // no cabinets
    auto* layout = s.Model<ICabinetLayout>(s.first, tqiid::ICabinetLayout);
    auto add = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        SCabinetInfo cabinet;
        cabinet.id = tq::NewGuid();
        cabinet.PositonX = x;
        cabinet.PositonY = y;
        cabinet.Width = w;
        cabinet.Height = h;
        layout->AddCabinet(cabinet);
    };
    add(10, 20, 100, 50);
    EXPECT_EQ(s.control.GetCabinetsRect(), QRect(QPoint(10, 20), QPoint(109, 69)));
    add(-30, 400, 128, 128);
    EXPECT_EQ(s.control.GetCabinetsRect(), QRect(QPoint(-30, 20), QPoint(109, 527)));
    // Another processor's cabinets do not count; nor do any without a current one.
    s.Model<ICabinetLayout>(s.second, tqiid::ICabinetLayout)->AddCabinet(SCabinetInfo{});
    EXPECT_EQ(s.control.GetCabinetsRect(), QRect(QPoint(-30, 20), QPoint(109, 527)));
    s.SelectAll();
    EXPECT_TRUE(s.control.GetCabinetsRect().isNull());
    g_pCabinetControl = saved;
}

TEST(PrcOtherQueries, HistoryLogIsReadInStoredOrderAndExportedNewestFirst)
{
    CPrcOtherScene s;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("log é.txt"));
    auto fileText = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    };

    // No processor: the caller's list stays, the export is an empty file.
    s.SelectAll();
    QStringList lines{QStringLiteral("kept")};
    s.control.GetHistoryLog(lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
    s.control.ExportHistoryLog(path);
    EXPECT_EQ(fileText(), QByteArray());

    // The current processor without lines: the list emptied, an empty file.
    tqtest::SelectProcessors({&s.first});
    s.control.GetHistoryLog(lines);
    EXPECT_TRUE(lines.isEmpty());

    auto* status = s.Model<IPrcStatusData>(s.first, tqiid::IPrcStatusData);
    status->SetHistoryLog({"first", "second", "third \xC3\xA9t\xC3\xA9"});
    s.control.GetHistoryLog(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third été")}));
    s.control.ExportHistoryLog(path);
    EXPECT_EQ(fileText(), QByteArray("third \xC3\xA9t\xC3\xA9\nsecond\nfirst\n"));

    // A file that cannot be written: nothing happens, the old export stays.
    s.control.ExportHistoryLog(folder.filePath(QStringLiteral("no such folder/log.txt")));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("no such folder"))));
    EXPECT_EQ(fileText(), QByteArray("third \xC3\xA9t\xC3\xA9\nsecond\nfirst\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("log é.txt")});
    EXPECT_TRUE(s.device.pelorin.Calls().empty());
}

TEST(PrcOtherQueries, RestoreFactoryAnswersTheProcessorAndLeavesTheModel)
{
    CPrcOtherScene s;
    auto* blackout = s.Model<IBlackout>(s.first, tqiid::IBlackout);
    blackout->SetBlackout(true);
    s.device.pelorin.QueueResults("PrcRestoreFactory", {7, -9});
    EXPECT_EQ(s.control.RestoreFactory(SRestoreFactoryOption{true, false, true}), 7);
    EXPECT_EQ(s.control.RestoreFactory(SRestoreFactoryOption{false, true, false}), -9);
    using Args = std::tuple<GUID, bool, bool, bool>;
    const auto calls = s.device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ((*calls[0].Args<GUID, bool, bool, bool>()), (Args{s.first.Id(), true, false, true}));
    EXPECT_EQ((*calls[1].Args<GUID, bool, bool, bool>()), (Args{s.first.Id(), false, true, false}));
    EXPECT_TRUE(blackout->GetBlackout());
    EXPECT_TRUE(s.observer.Codes().empty());

    s.device.manager.SetCurrentSet(nullptr);
    EXPECT_EQ(s.control.RestoreFactory(SRestoreFactoryOption{}), E_FAIL);
    EXPECT_EQ(s.device.pelorin.Calls().size(), 2u);
}

// Every getter's answer without any processor selected.
TEST(PrcOtherQueries, GettersAnswerTheirDefaultsWithoutAProcessor)
{
    using tqtest::Text;
    CPrcOtherScene s;
    // The processors hold other values than the defaults.
    s.Model<ITestPattern>(s.first, tqiid::ITestPattern)->SetCustomColor(STestPatternColor{1, 2, 3, 4});
    s.Model<INetwork>(s.first, tqiid::INetwork)->SetVideoNetworkBitDepth(2);
    tqtest::SelectProcessors({});
    CProcessorOtherControl& c = s.control;
    struct Case {
        const char* name;
        std::string got;
        std::string expected;
    };
    const Case cases[] = {
        {"GetTestPatternMode", std::to_string(c.GetTestPatternMode()), "0"},
        {"GetTestpatternFormat", Text(c.GetTestpatternFormat()), "1 restrict"},
        {"GetAdjustment", Text(c.GetAdjustment()), "50 8 1"},
        {"GetCustomColor", Text(c.GetCustomColor()), "0 0 0 alpha 255"},
        {"GetTestPatternIndex", std::to_string(c.GetTestPatternIndex()), "0"},
        {"GetTestPatternPicture", std::to_string(c.GetTestPatternPicture().isNull()), "1"},
        {"GetTestPatternPictureBytes", std::to_string(c.GetTestPatternPictureBytes().size()), "0"},
        {"GetBlackout", std::to_string(c.GetBlackout()), "0"},
        {"GetBlackoutFadeTime", std::to_string(c.GetBlackoutFadeTime()), "0.000000"},
        {"GetFreeze", std::to_string(c.GetFreeze()), "0"},
        {"GetVideoNetworkBitDepth", std::to_string(c.GetVideoNetworkBitDepth()), "1"},
        {"GetAdditionalVideoDelay", std::to_string(c.GetAdditionalVideoDelay()), "0"},
        {"GetGenlockSource", Text(c.GetGenlockSource()), "0 signal 0 0 0 0 -1 rate 60"},
        {"GetGenLockFrameMulti", std::to_string(c.GetGenLockFrameMulti()), "0"},
        {"GetPhaseOffset", Text(c.GetPhaseOffset()), "0 0 0 0 0"},
        {"GetFramerateMulti", Text(c.GetFramerateMulti()), "0 1 2"},
        {"GetFrameMultiplexing", Text(c.GetFrameMultiplexing()), Text(FrameInfoArray())},
        {"GetFrameImage", std::to_string(c.GetFrameImage(0).isNull()), "1"},
        {"GetFrameImageBytes", std::to_string(c.GetFrameImageBytes(0).size()), "0"},
        {"Get3DInfo", Text(c.Get3DInfo()),
         "type 0 inputs left 1 delay 7 768 0 (0 0 0 0 -1) 0 (0 0 0 0 -1) (0 0 0 0 -1) 0 priorities 1 3 0 2 "
         "delay 3 884 0"},
        {"GetShutterSync", Text(c.GetShutterSync()), "0 0 1 120 180 1 60 0 0"},
        {"GetLowLatency", std::to_string(c.GetLowLatency()), "0"},
        {"GetVirtualPixels", Text(c.GetVirtualPixels()), "0 0 0 0"},
        {"GetForbiddenVSyncSwitch", std::to_string(c.GetForbiddenVSyncSwitch()), "0"},
    };
    for (const Case& t : cases)
        EXPECT_EQ(t.got, t.expected) << t.name;
    EXPECT_EQ(Text(FrameInfoArray()).substr(0, 15), "[0 0 0 0 0 0 25");
}

// A selection getter reads the first selected processor its member would
// act on: online, and with a current project where the member asks for one.
TEST(PrcOtherQueries, SelectionGettersReadTheFirstProcessorTheirMemberActsOn)
{
    CPrcOtherScene s;
    int32_t n = 0;
    for (const tqtest::CModelProcessor* p : {&s.first, &s.second, &s.third}) {
        ++n;
        s.Model<ITestPattern>(*p, tqiid::ITestPattern)->SetTestPatternType(n);
        s.Model<ITestPattern>(*p, tqiid::ITestPattern)->SetCustomColor(STestPatternColor{n, n, n, 255});
        s.Model<INetwork>(*p, tqiid::INetwork)->SetVideoNetworkBitDepth(n - 1);
        s.Model<IFreeze>(*p, tqiid::IFreeze)->SetFreeze(n == 2);
    }
    s.SelectAll();
    s.SetOnline(s.first, false);
    s.CloseProject(s.second);
    EXPECT_EQ(s.control.GetTestPatternIndex(), 2);
    EXPECT_TRUE(s.control.GetFreeze());
    EXPECT_EQ(s.control.GetCustomColor().red, 3);
    EXPECT_EQ(s.control.GetVideoNetworkBitDepth(), 2);
    // A processor whose device object lacks the feature passes its turn on.
    s.Hide(s.second, tqiid::ITestPattern);
    EXPECT_EQ(s.control.GetTestPatternIndex(), 3);
    // Without a published project control no processor has a project.
    IProjectManageControl* saved = g_pProjectManageControl;
    g_pProjectManageControl = nullptr;
    EXPECT_EQ(s.control.GetVideoNetworkBitDepth(), 1);
    EXPECT_EQ(s.control.GetTestPatternIndex(), 3);
    g_pProjectManageControl = saved;
}

TEST(PrcOtherQueries, MetaCastAnswersTheControlsBaseParts)
{
    CPrcOtherScene s;
    QObject* object = &s.control;
    EXPECT_EQ(object->qt_metacast("CProcessorOtherControl"), static_cast<void*>(&s.control));
    EXPECT_EQ(object->qt_metacast("IProcessorOtherControl"),
              static_cast<void*>(static_cast<IProcessorOtherControl*>(&s.control)));
    EXPECT_EQ(object->qt_metacast("CInterfaceControl"),
              static_cast<void*>(static_cast<CInterfaceControl*>(&s.control)));
    EXPECT_EQ(object->qt_metacast("CSubject"), static_cast<void*>(static_cast<CSubject*>(&s.control)));
    EXPECT_EQ(object->qt_metacast("CCabinetControl"), nullptr);
    EXPECT_NE(qobject_cast<IProcessorOtherControl*>(object), nullptr);
}

} // namespace
