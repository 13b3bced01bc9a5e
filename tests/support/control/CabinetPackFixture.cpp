#include "support/control/CabinetPackFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/Guid.h"
#include "tqxmlarchive/ArchiveHelper.h"

namespace tqtest {
namespace {

const char* kManifest = R"(<?xml version="1.0" encoding="UTF-8"?>
<CabinetPackage FormatVersion="%1">
  <BasicData>
    <PackId SourceUUID="{%2}" FirmwareVersion="V3.1"/>
    <Name>%3</Name><Issue>2</Issue><Type>Rental</Type><BuiltIn>%4</BuiltIn>
    <CreationSource Organisation="Workshop"/>
    <Organisation>Workshop</Organisation>
    <CreationDate>%5</CreationDate>
  </BasicData>
  <FileList>
    <File FileType="Firmware">fw/card.rbf</File>
%6  </FileList>
</CabinetPackage>
)";

const char* kMakers = R"(<Manufacturers>
  <Manufacturer Id="0xa"><Name>Maker Ten</Name></Manufacturer>
  <Manufacturer Id="0xb"><Name>Maker Eleven</Name></Manufacturer>
</Manufacturers>
)";

const char* kCabinet = R"(<Cabinet FormatVersion="0">
  <BasicData>
    <Identity ManufacturerId="0x%1" FamilyId="%2" ProductId="0x%3"/>
    <Revision>B</Revision><ShortName>%4</ShortName><MaxFrameRate>240.5</MaxFrameRate>
    <IcType>0x1F</IcType><CalibrationSource>1</CalibrationSource>
    <BrighetnessEfficiency>0.85</BrighetnessEfficiency>
  </BasicData>
  <PhysicalProperties>
    <Luminance>1500</Luminance><HorizontalPixels>192</HorizontalPixels><VerticalPixels>192</VerticalPixels>
    <HorizontalLDMs>2</HorizontalLDMs><VerticalLDMs>2</VerticalLDMs><Width>500</Width><Height>500</Height>
    <PowerCount>1</PowerCount>%5
  </PhysicalProperties>
  <Capabilities><VirtualPixels>true</VirtualPixels></Capabilities>
  <Firmware><FPGA><Option CardType="%6" File="fw/old.rbf"/><Option CardType="%6" File="%7"/></FPGA></Firmware>
</Cabinet>
)";

QString Hex(uint32_t value, int digits) { return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')); }

bool Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Description(const SFixtureCabinet& c)
{
    const QString image = c.picture ? QStringLiteral("<ImageName>%1</ImageName>").arg(c.imageName) : QString();
    QString text = QString::fromUtf8(kCabinet).arg(Hex(c.maker, 2), Hex(c.family, 2), Hex(c.product, 2), c.shortName,
                                                   image, QString::number(c.cardType), c.firmware);
    for (const auto& element : c.physical) {
        const QString open = QStringLiteral("<%1>").arg(element.first);
        const QString close = QStringLiteral("</%1>").arg(element.first);
        const int from = text.indexOf(open);
        const int to = from < 0 ? -1 : text.indexOf(close, from);
        if (to >= 0)
            text.replace(from + open.size(), to - from - open.size(), element.second);
    }
    return text.toUtf8();
}

} // namespace

SFixturePackage::SFixturePackage()
{
    tq::GuidFromText(kDefaultId, id);
    SFixtureCabinet first;
    first.file = QStringLiteral("types/p26.xml");
    first.shortName = QStringLiteral("P2.6");
    first.picture = true;
    SFixtureCabinet second;
    second.file = QStringLiteral("types/p19.xml");
    second.product = 0x19;
    second.shortName = QStringLiteral("p1.9");
    second.cardType = 5;
    cabinets = {first, second};
}

QByteArray FixtureFirmware(uint32_t length, uint8_t seed)
{
    QByteArray image(int(length), '\0');
    if (length < 5)
        return image;
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i * 7 + seed);
    image[int(length) - 5] = 1;
    uint8_t crc[4];
    tq::StoreU32BE(crc, Crc32(image.constData(), length - 4));
    image.replace(int(length) - 4, 4, reinterpret_cast<const char*>(crc), 4);
    return image;
}

QString WriteFixturePackage(const QString& root, const SFixturePackage& package)
{
    const QString folder = root + QStringLiteral("/CabinetPackage/");
    QString listed;
    for (size_t i = 0; i < package.cabinets.size(); ++i) {
        const SFixtureCabinet& c = package.cabinets[i];
        const QString path = i == 0 && !package.firstListedAs.isEmpty() ? package.firstListedAs : c.file;
        listed += QStringLiteral("    <File FileType=\"Cabinet Config\">%1</File>\n").arg(path);
        Write(folder + c.file, Description(c));
        if (c.picture) {
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::red);
            QDir().mkpath(QFileInfo(folder + c.file).absolutePath());
            picture.save(QFileInfo(folder + c.file).absolutePath() + QStringLiteral("/front.png"));
        }
        // The receiving-card parameter package of the type.
        Write(folder + Hex(c.TypeKey(), 8) + QStringLiteral(".rcvbp"),
              c.parameters.isEmpty() ? QByteArray("rcvbp of ") + c.shortName.toUtf8() : c.parameters);
    }
    const QByteArray manifest =
        package.manifestOverride.isEmpty()
            ? QString::fromUtf8(kManifest)
                  .arg(package.formatVersion, QString::fromStdString(tq::GuidToText(package.id)), package.name,
                       package.builtIn, package.date, listed)
                  .toUtf8()
            : package.manifestOverride;
    Write(folder + QStringLiteral("manifest.xml"), manifest);
    Write(folder + QStringLiteral("manufacturers.xml"), QByteArray(kMakers));
    Write(folder + QLatin1String(kFixtureFirmware),
          package.firmware.isEmpty() ? QByteArray("firmware image of the fixture") : package.firmware);
    return folder;
}

bool WriteFixturePackageFile(const QString& path, const SFixturePackage& package)
{
    QTemporaryDir source;
    if (!source.isValid())
        return false;
    WriteFixturePackage(source.path(), package);
    CArchiveHelper zip;
    if (!zip.ZipFolder(source.path().toStdString(), path.toStdString()))
        return false;
    if (package.extraEntries.empty())
        return true;
    zipFile zf = zipOpen64(path.toStdString().c_str(), APPEND_STATUS_ADDINZIP);
    if (!zf)
        return false;
    bool written = true;
    for (const auto& entry : package.extraEntries) {
        zip_fileinfo info{};
        written = written &&
                  zipOpenNewFileInZip64(zf, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
                  (entry.second.isEmpty() ||
                   zipWriteInFileInZip(zf, entry.second.constData(), unsigned(entry.second.size())) == ZIP_OK) &&
                  zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && written;
}

QByteArray FixturePackageBytes(const SFixturePackage& package)
{
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("fixture.cbp"));
    QFile file(path);
    if (!out.isValid() || !WriteFixturePackageFile(path, package) || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace tqtest
