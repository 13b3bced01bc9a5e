// Protects the cabinet packages a processor reports: a package received as
// bytes ends in that processor's cabinet library and leaves no working file;
// the package reader's rules (format version, ids, numbers, defaults, file
// kinds); a package naming a file outside its folder, or bytes that are not
// an archive, leave library and folder unchanged.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "VelmoraTQControl/GuidText.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "cabinetlib/CabinetLibraryControl.h"
#include "ProtocolFixture.h"
#include "tqxmlarchive/ArchiveHelper.h"

namespace tqtest {
namespace {

constexpr const char* kPackId = "0A0B0C0D-1122-3344-5566778899AABBCC";

const char* kManifest = R"(<?xml version="1.0" encoding="UTF-8"?>
<CabinetPackage FormatVersion="%1">
  <BasicData>
    <PackId SourceUUID="{%2}" FirmwareVersion="V3.1"/>
    <Name>Stage line</Name><Issue>2</Issue><Type>Rental</Type><BuiltIn>True</BuiltIn>
    <CreationSource Organisation="Workshop"/>
    <CreationDate>%3</CreationDate>
  </BasicData>
  <FileList>
    <File FileType="Firmware">fw/card.bin</File>
    <File FileType="Cabinet Config">%4</File>
  </FileList>
</CabinetPackage>
)";

const char* kMakers = R"(<Manufacturers>
  <Manufacturer Id="0xa"><Name>Maker Ten</Name></Manufacturer>
</Manufacturers>
)";

const char* kCabinet = R"(<Cabinet FormatVersion="0">
  <BasicData>
    <Identity ManufacturerId="0x0A" FamilyId="03" ProductId="0x45"/>
    <Revision>B</Revision><ShortName>P2.6</ShortName><MaxFrameRate>240.5</MaxFrameRate>
    <IcType>0x1F</IcType><CalibrationSource>1</CalibrationSource>
    <BrighetnessEfficiency>0.85</BrighetnessEfficiency>
  </BasicData>
  <PhysicalProperties>
    <Luminance>1500</Luminance><HorizontalPixels>192</HorizontalPixels><VerticalPixels>192</VerticalPixels>
    <HorizontalLDMs>2</HorizontalLDMs><VerticalLDMs>2</VerticalLDMs><Width>500</Width><Height>500</Height>
    <PowerCount>1</PowerCount><ImageName>front.png</ImageName>
  </PhysicalProperties>
  <Capabilities><VirtualPixels>true</VirtualPixels></Capabilities>
  <Firmware><FPGA><Option CardType="3" File="a.rbf"/><Option CardType="3" File="b.rbf"/></FPGA></Firmware>
</Cabinet>
)";

struct SPackFiles {
    QString version = QStringLiteral("0");
    QString date = QStringLiteral("2023-05-06 07:08:09");
    QString description = QStringLiteral("types/p26.xml");
};

// Writes an unpacked package into the folder; returns its "CabinetPackage/" path.
QString WritePackage(const QString& root, const SPackFiles& files)
{
    const QString pack = root + QStringLiteral("/CabinetPackage/");
    QDir().mkpath(pack + QStringLiteral("types"));
    auto write = [](const QString& path, const QString& text) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    };
    write(pack + QStringLiteral("manifest.xml"), QString::fromUtf8(kManifest)
                                                    .arg(files.version, QString::fromLatin1(kPackId), files.date,
                                                         files.description));
    write(pack + QStringLiteral("manufacturers.xml"), QString::fromUtf8(kMakers));
    write(pack + QStringLiteral("types/p26.xml"), QString::fromUtf8(kCabinet));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(pack + QStringLiteral("types/front.png"));
    return pack;
}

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
    const QString folder = WritePackage(dir.path(), SPackFiles());
    SCabinetPackInfo pack;
    ASSERT_TRUE(libraryControl.ReadPackManifest(p.Id(), folder, pack));
    EXPECT_EQ(tq::GuidToText(pack.PackId), kPackId);
    EXPECT_FALSE(pack.BuiltIn);  // "True" is not "true"
    EXPECT_EQ(pack.Organisation, "Workshop");
    EXPECT_EQ(pack.CreationDate, "2023-05-06T07:08:09");
    EXPECT_EQ(pack.FirmwareVersion, "V3.1");
    ASSERT_EQ(library->GetPackageCount(), 1);
    EXPECT_EQ(library->GetPackageTypeCount(pack.PackId), 1);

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
    EXPECT_EQ(type.fpgaFiles.at(3), "b.rbf");
    EXPECT_FALSE(type.imageData.empty());
}

TEST_F(PackCallbackTest, ReaderRefusals)
{
    CModelProcessor p;
    ICabinetLibrary* library = Library(p);
    library->ClearPackages();
    struct SCase {
        const char* name;
        SPackFiles files;
        bool accepted;
    };
    SPackFiles v1, absolute, parent, badDate, noVersion;
    v1.version = QStringLiteral("1");
    absolute.description = QStringLiteral("/etc/hostname");
    parent.description = QStringLiteral("types/../../outside.xml");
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
        EXPECT_EQ(libraryControl.ReadPackManifest(p.Id(), WritePackage(dir.path(), c.files), pack), c.accepted);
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
    QTemporaryDir source;
    WritePackage(source.path(), SPackFiles());
    QTemporaryDir out;
    const QString archive = out.filePath(QStringLiteral("fixture.cbp"));
    CArchiveHelper zip;
    ASSERT_TRUE(zip.ZipFolder(source.path().toStdString(), archive.toStdString()));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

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

} // namespace
} // namespace tqtest
