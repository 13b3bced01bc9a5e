// Protects the cabinet library against the real simulator program: an
// imported package reaches the processor, and the package notification it
// answers with comes back through the device callbacks into the same
// library entry; the export gives back the imported bytes; the preferred
// package, a move, a deletion and the restore of the defaults each reach
// the processor, whose package list follows, and the library with it.
#include <atomic>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "SimulatorFixture.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "cabinetlib/CabinetLibraryControl.h"
#include "preference/PreferenceControl.h"
#include "support/TempHome.h"
#include "support/control/CabinetPackFixture.h"
#include "tqcommon/Guid.h"
#include <gtest/gtest.h>

namespace {

using tqtest::SFixturePackage;
using tqtest::WaitFor;

// The library control as the device callbacks reach it, counting the
// package folders they had read.
class CCountingLibraryControl final : public ICabinetLibraryControl {
public:
    explicit CCountingLibraryControl(ICabinetLibraryControl& real) : m_real(real) {}
    std::atomic<int> reads{0};

    bool ReadPackManifest(const SUUID& processorId, const QString& folder, SCabinetPackInfo& pack) override
    {
        const bool read = m_real.ReadPackManifest(processorId, folder, pack);
        ++reads;
        return read;
    }
    bool GetPackList(QList<SCabinetPackInfo>& p) override { return m_real.GetPackList(p); }
    bool GetPackMap(QMap<int32_t, SCabinetPackInfo>& p) override { return m_real.GetPackMap(p); }
    SCabinetPackInfo GetPack(const SUUID& id) override { return m_real.GetPack(id); }
    bool GetCabinetTypeMap(QMap<uint32_t, SCabinetParam>& t) override { return m_real.GetCabinetTypeMap(t); }
    bool GetCabinetParamList(QList<SCabinetParam>& t) override { return m_real.GetCabinetParamList(t); }
    bool GetCabinetTypeList(CabinetTypesByMaker& t) override { return m_real.GetCabinetTypeList(t); }
    bool GetPackCabinetTypes(const SUUID& id, CabinetTypesByMaker& t) override
    {
        return m_real.GetPackCabinetTypes(id, t);
    }
    SCabinetParam GetCabinetType(uint32_t k) override { return m_real.GetCabinetType(k); }
    SCabinetParam GetTypePack(uint32_t k, const SUUID& id) override { return m_real.GetTypePack(k, id); }
    bool GetPackListOfType(uint32_t k, QList<SCabinetPackInfo>& p) override { return m_real.GetPackListOfType(k, p); }
    bool SetFirstPack(uint32_t k, const SUUID& id) override { return m_real.SetFirstPack(k, id); }
    bool DeletePack(const SUUID& id) override { return m_real.DeletePack(id); }
    bool ImportPackFile(const QString& path, bool keep) override { return m_real.ImportPackFile(path, keep); }
    bool ImportPack(const SUUID& prc, const QString& path, bool keep) override
    {
        return m_real.ImportPack(prc, path, keep);
    }
    bool ExportPack(const SUUID& id, const QString& destination) override
    {
        return m_real.ExportPack(id, destination);
    }
    bool MovePack(const SUUID& id, bool front) override { return m_real.MovePack(id, front); }
    bool RestoreDefaultPack() override { return m_real.RestoreDefaultPack(); }
    bool SupportsCardType(uint32_t k, int32_t card) override { return m_real.SupportsCardType(k, card); }
    int32_t GetImportFault() override { return m_real.GetImportFault(); }
    bool GetImportFieldFault(SPackFieldFault& fault) override { return m_real.GetImportFieldFault(fault); }
    bool GetImportCardSizeFault(SPackCardSizeFault& fault) override { return m_real.GetImportCardSizeFault(fault); }

private:
    ICabinetLibraryControl& m_real;
};

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The simulated processor's package list as its state file holds it.
struct SSimPacks {
    QStringList ids;
    QList<QByteArray> data;
    QString first;
};

class CabinetLibraryEndToEnd : public tqtest::CSimulatorFixture {
protected:
    void SetUp() override
    {
        g_pCabinetLibControl = &counting;
        // Processor mode for the run: package moves are sent.
        preference.OverrideNetworkModeForRun(false);
        g_pPreferenceControl = &preference;
        tqtest::CSimulatorFixture::SetUp();
        if (HasFatalFailure())
            return;
        library = tqctl::DeviceFeature<ICabinetLibrary>(id, tqiid::ICabinetLibrary);
        ASSERT_NE(library, nullptr);
        ASSERT_EQ(tqctl::CurPrcId(), id);
    }
    void TearDown() override
    {
        // After the links: a report in flight still finds the control.
        tqtest::CSimulatorFixture::TearDown();
        g_pCabinetLibControl = nullptr;
        g_pPreferenceControl = nullptr;
    }

    // False while the state file cannot be read whole (it may be being written).
    bool ReadSimPacks(SSimPacks& out) const
    {
        const QString file = QString::fromStdString(folder) + QString::fromStdString(tq::GuidToText(id)) +
                             QStringLiteral("/state.json");
        const QJsonDocument doc = QJsonDocument::fromJson(ReadFile(file));
        if (!doc.isObject())
            return false;
        out = SSimPacks();
        for (const QJsonValue& p : doc.object().value(QStringLiteral("packs")).toArray()) {
            out.ids << p.toObject().value(QStringLiteral("id")).toString();
            out.data << QByteArray::fromHex(p.toObject().value(QStringLiteral("data")).toString().toLatin1());
        }
        out.first = doc.object().value(QStringLiteral("firstPack")).toString();
        return true;
    }
    // Waits until the processor's package list passes the check.
    template <class Check>
    bool SimPacksBecome(Check check) const
    {
        return WaitFor(
            [&] {
                SSimPacks packs;
                return ReadSimPacks(packs) && check(packs);
            },
            5000);
    }

    // A fresh library folder (and simulator folder) below it.
    tqtest::TempHome home;
    CPreferenceControl preference;
    CCabinetLibraryControl control;
    CCountingLibraryControl counting{control};
    ICabinetLibrary* library = nullptr;
};

TEST_F(CabinetLibraryEndToEnd, PackagesReachTheProcessorAndComeBack)
{
    const QString sources = QString::fromStdString(home.Path()) + QStringLiteral("/sources/");
    QDir().mkpath(sources);
    SFixturePackage first, second;
    second.id = tq::NewGuid();
    second.name = QStringLiteral("Second line");
    const QString firstText = QString::fromStdString(tq::GuidToText(first.id));
    const QString secondText = QString::fromStdString(tq::GuidToText(second.id));
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(sources + "first.cbp", first));
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(sources + "second.cbp", second));
    const QByteArray firstBytes = ReadFile(sources + "first.cbp");
    SSimPacks packs;
    ASSERT_TRUE(SimPacksBecome([](const SSimPacks& p) { return p.ids.size() == 1; }));
    ASSERT_TRUE(ReadSimPacks(packs));
    const QString builtIn = packs.ids[0];

    // Imported: the processor holds the bytes, and its notification, read
    // through the device callbacks, leaves one entry.
    ASSERT_TRUE(control.ImportPackFile(sources + "first.cbp", true));
    ASSERT_TRUE(SimPacksBecome([&](const SSimPacks& p) {
        return p.ids == QStringList{builtIn, firstText} && p.data[1] == firstBytes;
    }));
    ASSERT_TRUE(WaitFor([&] { return counting.reads == 1; }, 5000));
    ASSERT_EQ(library->GetPackageCount(), 1);
    EXPECT_EQ(library->GetPackageTypeCount(first.id), 2);
    EXPECT_EQ(control.GetCabinetType(0x000a0345).paramName, "P2.6");

    // Exported: the processor's copy, byte for byte.
    const QString exported = sources + QStringLiteral("exported");
    ASSERT_TRUE(control.ExportPack(first.id, exported));
    EXPECT_EQ(ReadFile(exported + ".cbp"), firstBytes);

    ASSERT_TRUE(control.ImportPackFile(sources + "second.cbp", false));
    ASSERT_TRUE(SimPacksBecome([&](const SSimPacks& p) { return p.ids == QStringList{builtIn, firstText, secondText}; }));
    ASSERT_TRUE(WaitFor([&] { return counting.reads == 2; }, 5000));
    ASSERT_EQ(library->GetPackageCount(), 2);

    ASSERT_TRUE(control.SetFirstPack(0x000a0345, second.id));
    EXPECT_TRUE(SimPacksBecome([&](const SSimPacks& p) { return p.first == secondText; }));
    EXPECT_EQ(control.GetCabinetType(0x000a0345).packID, second.id);

    // The second to the front: the processor's list and the library follow.
    ASSERT_EQ(library->GetPackage(second.id).order, 1);
    EXPECT_FALSE(control.MovePack(second.id, true));
    EXPECT_TRUE(SimPacksBecome([&](const SSimPacks& p) { return p.ids == QStringList{secondText, firstText, builtIn}; }));
    EXPECT_EQ(library->GetPackage(second.id).order, 0);
    EXPECT_EQ(library->GetPackage(first.id).order, 1);

    const QString libraryFolder = QString::fromStdString(g_pConfigData->GetAppFolder("CabinetLibrary"));
    ASSERT_TRUE(control.DeletePack(second.id));
    EXPECT_TRUE(SimPacksBecome([&](const SSimPacks& p) { return p.ids == QStringList{firstText, builtIn}; }));
    EXPECT_EQ(library->GetPackageCount(), 1);
    EXPECT_FALSE(QFile::exists(libraryFolder + secondText + ".cbp"));

    // Back to the processor's own package; the imported one leaves the library.
    ASSERT_TRUE(control.RestoreDefaultPack());
    EXPECT_TRUE(SimPacksBecome([&](const SSimPacks& p) { return p.ids == QStringList{builtIn}; }));
    EXPECT_EQ(library->GetPackageCount(), 0);
    EXPECT_TRUE(QFile::exists(libraryFolder + firstText + ".cbp"));
}

} // namespace
