// Protects the cabinet packages a processor reports: a package received as
// bytes ends in that processor's cabinet library and leaves no working file;
// the package reader's rules (format version, ids, numbers, defaults, file
// kinds); a package naming a file outside its folder, or bytes that are not
// an archive, leave library and folder unchanged; a report and an import
// running at once keep apart.
#include <thread>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "VelmoraTQControl/GuidText.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "cabinetlib/CabinetLibraryControl.h"
#include "ProtocolFixture.h"
#include "support/control/CabinetPackFixture.h"

namespace tqtest {
namespace {

constexpr const char* kPackId = SFixturePackage::kDefaultId;

class PackCallbackTest : public ProtocolFixture {
protected:
    PackCallbackTest() { g_pCabinetLibControl = &libraryControl; }
    ~PackCallbackTest() override { g_pCabinetLibControl = nullptr; }

    static ICabinetLibrary* Library(const CModelProcessor& p)
    {
        return p.Feature<ICabinetLibrary>(tqiid::ICabinetLibrary);
    }
    static QStringList LibraryFolder()
    {
        return QDir(QString::fromStdString(g_pConfigData->GetAppFolder("CabinetLibrary")))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    CCabinetLibraryControl libraryControl;
};

TEST_F(PackCallbackTest, ReaderFillsThePackageAndItsType)
{
    CModelProcessor p;
    ICabinetLibrary* library = Library(p);
    library->ClearPackages();
    QTemporaryDir dir;
    const QString folder = WriteFixturePackage(dir.path());
    SCabinetPackInfo pack;
    ASSERT_TRUE(libraryControl.ReadPackManifest(p.Id(), folder, pack));
    EXPECT_EQ(tq::GuidToText(pack.PackId), kPackId);
    EXPECT_FALSE(pack.BuiltIn);  // "True" is not "true"
    EXPECT_EQ(pack.Organisation, "Workshop");
    EXPECT_EQ(pack.CreationDate, "2023-05-06T07:08:09");
    EXPECT_EQ(pack.FirmwareVersion, "V3.1");
    ASSERT_EQ(library->GetPackageCount(), 1);
    EXPECT_EQ(library->GetPackageTypeCount(pack.PackId), 2);  // the firmware entry of the list is no type

    const SCabinetParam type = library->GetPackageRecordById(pack.PackId, 0x000a0345u);
    EXPECT_EQ(type.paramID, 0x000a0345u);
    EXPECT_EQ(type.companyName, "Maker Ten");
    EXPECT_EQ(type.paramName, "P2.6");
    EXPECT_EQ(type.status, "Rental");
    EXPECT_DOUBLE_EQ(type.maxFrequence, 240.5);
    EXPECT_EQ(type.chipType, 0x1F);
    EXPECT_DOUBLE_EQ(type.BrighetnessEfficiency, 85.0);
    EXPECT_EQ(type.ScanMode, -1);
    EXPECT_EQ(type.width, 192);
    EXPECT_EQ(type.physicalWidth, 500);
    EXPECT_TRUE(type.bSupportVirtualPixels);
    EXPECT_TRUE(type.bSupportShutterLock);
    EXPECT_EQ(type.fpgaFiles.at(3), kFixtureFirmware);
    EXPECT_FALSE(type.imageData.empty());
}

TEST_F(PackCallbackTest, ReaderRefusals)
{
    CModelProcessor p;
    ICabinetLibrary* library = Library(p);
    library->ClearPackages();
    struct SCase {
        const char* name;
        SFixturePackage files;
        bool accepted;
    };
    SFixturePackage v1, absolute, parent, badDate;
    v1.formatVersion = QStringLiteral("1");
    absolute.firstListedAs = QStringLiteral("/etc/hostname");
    parent.firstListedAs = QStringLiteral("types/../../outside.xml");
    badDate.date = QStringLiteral("2023/05/06 07:08:09");
    const SCase cases[] = {
        {"format 1", v1, false},
        {"absolute description", absolute, false},
        {"description above the folder", parent, false},
        {"date in another form", badDate, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        library->ClearPackages();
        QTemporaryDir dir;
        SCabinetPackInfo pack;
        EXPECT_EQ(libraryControl.ReadPackManifest(p.Id(), WriteFixturePackage(dir.path(), c.files), pack), c.accepted);
        EXPECT_EQ(library->GetPackageCount(), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_TRUE(pack.CreationDate.empty());
        }
    }
    SCabinetPackInfo pack;
    EXPECT_FALSE(libraryControl.ReadPackManifest(p.Id(), QStringLiteral("/nonexistent/CabinetPackage/"), pack));
}

TEST_F(PackCallbackTest, ReportedPackageEndsInTheProcessorsLibrary)
{
    CModelProcessor p;
    ICabinetLibrary* library = Library(p);
    library->ClearPackages();
    const QByteArray bytes = FixturePackageBytes();
    ASSERT_FALSE(bytes.isEmpty());

    const QStringList before = LibraryFolder();
    Sink().OnCabiParamPackAdd(Text(p.Id()), reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
    EXPECT_EQ(library->GetPackageCount(), 1);
    EXPECT_EQ(library->GetPackageRecordById(tqctl::GuidFromText(kPackId), 0x000a0345u).paramName, "P2.6");
    EXPECT_EQ(LibraryFolder(), before);

    // Bytes that are not an archive change nothing.
    library->ClearPackages();
    const QByteArray junk("PK\x03\x04 truncated");
    Sink().OnCabiParamPackAdd(Text(p.Id()), reinterpret_cast<const uint8_t*>(junk.constData()), junk.size());
    EXPECT_EQ(library->GetPackageCount(), 0);
    EXPECT_EQ(LibraryFolder(), before);
    EXPECT_TRUE(Events().empty());
}

// An import from the library dialog and a package a processor reports at
// the same time work in folders of their own: both packages arrive, and the
// library folder ends with the imported package's files alone.
TEST_F(PackCallbackTest, ImportAndReportAtOnce)
{
    CModelProcessor p;
    ICabinetLibrary* library = Library(p);
    library->ClearPackages();
    SFixturePackage reported;
    reported.id = tq::NewGuid();
    const QByteArray bytes = FixturePackageBytes(reported);
    ASSERT_FALSE(bytes.isEmpty());
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("imported.cbp"));
    ASSERT_TRUE(WriteFixturePackageFile(source));
    const QString imported = QString::fromLatin1(kPackId);
    const QString folder = QString::fromStdString(g_pConfigData->GetAppFolder("CabinetLibrary"));
    QStringList expected = LibraryFolder() << imported << imported + QStringLiteral(".cbp");
    expected.sort();

    constexpr int kRounds = 10;
    std::thread reporter([&] {
        for (int i = 0; i < kRounds; ++i)
            Sink().OnCabiParamPackAdd(Text(p.Id()), reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
    });
    int importedRounds = 0;
    for (int i = 0; i < kRounds; ++i)
        importedRounds += libraryControl.ImportPackFile(source, true) ? 1 : 0;
    reporter.join();
    EXPECT_EQ(importedRounds, kRounds);
    EXPECT_EQ(library->GetPackageCount(), 2);
    EXPECT_EQ(library->GetPackageTypeCount(reported.id), 2);
    QStringList after = LibraryFolder();
    after.sort();
    EXPECT_EQ(after, expected);
    QDir(folder + imported).removeRecursively();
    QFile::remove(folder + imported + QStringLiteral(".cbp"));
}

} // namespace
} // namespace tqtest
