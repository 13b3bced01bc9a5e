// Protects the run-time control's rule of which processor an operation
// applies to: the defaults without a current processor, the forwarding to
// the current processor's run-time object, and which changes the observers
// hear of.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QImage>

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "cabinetlib/CabinetLibraryControl.h"
#include "runtime/RuntimeControl.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"
#include "tqcommon/Guid.h"

namespace {

class RuntimeControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_pRuntimeData->SetSelectedNodes({});
        control.Attach(&observer);
    }
    void TearDown() override { control.Detach(&observer); }

    CRuntimeControl control;
    tqtest::CRecordingObserver observer;
};

TEST_F(RuntimeControlTest, DefaultsWithoutACurrentProcessor)
{
    EXPECT_TRUE(control.GetCurPrcId().isNull());
    EXPECT_EQ(control.GetPrcMode(), 44);
    EXPECT_EQ(control.PopPrcMode(), 29);
    EXPECT_TRUE(control.IsPrcModeAtBottom());
    EXPECT_EQ(control.GetPrcIntValueF(), 2);
    EXPECT_EQ(control.GetPrcIntValueG(), 3);
    EXPECT_EQ(control.GetPrcIntValueD(), -1);
    EXPECT_EQ(control.GetCurOutputPortIndex(), -1);
    EXPECT_EQ(control.GetPrcIntValueA(), 0);
    EXPECT_TRUE(control.GetCurrentTier().isNull());
    EXPECT_EQ(control.GetPrcRecordData(), nullptr);
    EXPECT_TRUE(control.GetSignalPicture(SSignalMask()).isNull());
    EXPECT_EQ(control.GetSelectedItem(), (SSignalMask{0, 0, 0, 0, -1}));

    // Whole seconds: the stamp comes from time(), whose coarse clock may
    // still show the last second a few milliseconds into the next.
    const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 1);
    const SNewProjectParam settings = control.GetProjectSettings();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_EQ(settings.canvasWidth, 8192);
    EXPECT_EQ(settings.canvasHeight, 2160);
    EXPECT_TRUE(tq::IsNullGuid(settings.projectId));
    const QDateTime stamped(QDate(settings.year, settings.month, settings.day),
                            QTime(settings.hour, settings.minute, settings.second));
    EXPECT_TRUE(stamped >= before && stamped <= after);

    // Nothing to change, nobody told.
    EXPECT_FALSE(control.SetPrcIntValueA(5));
    control.SetPrcIdListA({SSignalMask()});
    control.SetCurrentTier(QUuid::createUuid());
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(RuntimeControlTest, SelectionEventOnAChangeOrWhenAsked)
{
    tqtest::CModelProcessor processor(8192, 2160, false);
    EXPECT_TRUE(control.SetSelectedNodes({processor.QId()}, false));
    EXPECT_FALSE(control.SetSelectedNodes({processor.QId()}, false));
    EXPECT_FALSE(control.SetSelectedNodes({processor.QId()}, true));
    EXPECT_EQ(observer.Codes(), (std::vector<int>{39, 39}));
    EXPECT_EQ(control.GetCurPrcId(), processor.QId());
}

TEST_F(RuntimeControlTest, CurrentProcessorValuesAndTheirEvents)
{
    tqtest::CModelProcessor processor;

    // A null tier is ignored; a new one is told once.
    control.SetCurrentTier(QUuid());
    EXPECT_TRUE(observer.Codes().empty());
    const QUuid tier = QUuid::createUuid();
    control.SetCurrentTier(tier);
    control.SetCurrentTier(tier);
    EXPECT_EQ(control.GetCurrentTier(), tier);
    EXPECT_EQ(observer.Codes(), (std::vector<int>{31}));

    // The id lists are announced every time, changed or not.
    observer.Clear();
    control.SetPrcIdListA({SSignalMask{1, 2, 3, 4, 5}});
    control.SetPrcIdListA({SSignalMask{1, 2, 3, 4, 5}});
    control.SetPrcIdListB({7});
    EXPECT_EQ(observer.Codes(), (std::vector<int>{45, 45, 45}));

    observer.Clear();
    EXPECT_TRUE(control.SetPrcIntValueA(7));
    EXPECT_FALSE(control.SetPrcIntValueA(7));
    EXPECT_EQ(control.GetPrcIntValueA(), 7);
    control.SetCurOutputPortIndex(2);
    control.SetCurOutputPortIndex(2);
    EXPECT_EQ(control.GetCurOutputPortIndexOf(processor.QId()), 2);
    control.SetPrcStatusTextOf(processor.QId(), QStringLiteral("Update done"));
    EXPECT_EQ(control.GetPrcStatusText(), QStringLiteral("Update done"));
    control.SetPrcFlagE(true);
    control.SetPrcFlagE(true);
    EXPECT_EQ(observer.Codes(), (std::vector<int>{31, 19, 35, 44}));

    // The mode stack of the current processor.
    control.PushPrcMode(1);
    control.PushPrcMode(2);
    control.PushPrcMode(3);
    EXPECT_EQ(control.PopPrcMode(), 2);
    EXPECT_EQ(control.GetPrcModeOf(processor.QId()), 2);
}

TEST_F(RuntimeControlTest, CabinetTypeMissingFromTheLayoutComesFromTheLibrary)
{
    tqtest::CModelProcessor processor;
    CCabinetLibraryControl libraryControl;
    g_pCabinetLibControl = &libraryControl;
    // The library of the current processor.
    ICabinetLibrary* library = processor.Feature<ICabinetLibrary>(tqiid::ICabinetLibrary);
    ASSERT_NE(library, nullptr);
    SCabinetPackInfo package;
    package.PackId = tq::NewGuid();
    library->AddPackage(package);
    SCabinetParam type;
    type.paramID = 0x12;
    type.packID = package.PackId;
    type.paramName = "library type";
    library->AddPackageParam(type);

    control.SetCurCabinetType(0x12);
    const SCabinetParam current = control.GetCurCabinetType();
    EXPECT_EQ(current.paramID, 0x12u);
    EXPECT_EQ(current.paramName, "library type");
    library->DeletePackage(package.PackId);
    g_pCabinetLibControl = nullptr;
}

TEST_F(RuntimeControlTest, SignalPictureComesBackAsTheDecodedJpg)
{
    tqtest::CModelProcessor processor;
    QImage image(16, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgb(x * 16, y * 32, 255 - x * 8));
    const SSignalMask signal{1, 2, 0, 3, 1};
    control.SetSignalPicture(signal, image);

    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    const QImage expected = QImage::fromData(jpg, "JPG");
    const QImage back = control.GetSignalPicture(signal);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back, expected);
    EXPECT_TRUE(control.GetSignalPicture(SSignalMask{1, 2, 0, 4, 1}).isNull());
}

} // namespace
