#pragma once
// Cabinet packages for tests: an unpacked "CabinetPackage/" folder or a
// ".cbp" archive with a manifest, a maker table, two cabinet descriptions
// (the first with a picture), a firmware file the descriptions name and a
// receiving-card parameter package. Fields a test varies are in the
// record; everything else is fixed.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include "VelmoraTQModel/ModelTypes.h"

namespace tqtest {

// The firmware file the descriptions name for their card type (a later
// option of the same card type replaces an earlier one naming "fw/old.rbf").
constexpr const char* kFixtureFirmware = "fw/card.rbf";

struct SFixtureCabinet {
    QString file;  // description, relative to "CabinetPackage/"
    uint16_t maker = 0x0A;
    uint8_t family = 0x03;
    uint8_t product = 0x45;
    QString shortName;
    int32_t cardType = 3;   // its FPGA option
    QString firmware = QLatin1String(kFixtureFirmware);  // the option's file
    bool picture = false;   // a picture "front.png" beside the description,
    QString imageName = QStringLiteral("front.png");  // named so in the description
    QByteArray parameters;  // the type's receiving-card parameter package (empty: a short text)
    // Texts of "PhysicalProperties" elements in place of the fixed ones
    // (Luminance 1500, HorizontalPixels and VerticalPixels 192,
    // HorizontalLDMs and VerticalLDMs 2, Width and Height 500, PowerCount 1).
    std::vector<std::pair<QString, QString>> physical;

    uint32_t TypeKey() const { return (uint32_t(maker) << 16) | (uint32_t(family) << 8) | product; }
};

struct SFixturePackage {
    static constexpr const char* kDefaultId = "0A0B0C0D-1122-3344-5566778899AABBCC";

    SFixturePackage();

    SUUID id;
    QString name = QStringLiteral("Stage line");
    QString formatVersion = QStringLiteral("0");
    QString builtIn = QStringLiteral("True");  // read as false: only "true" counts
    QString date = QStringLiteral("2023-05-06 07:08:09");
    // The path the manifest lists for the first description (empty: its file).
    QString firstListedAs;
    // Written as "manifest.xml" instead of the generated manifest when set.
    QByteArray manifestOverride;
    // Default: "types/p26.xml" (maker 0x0A "Maker Ten", "P2.6", picture,
    // firmware for card type 3) and "types/p19.xml" (same maker, "p1.9",
    // card type 5).
    std::vector<SFixtureCabinet> cabinets;
    // Entries the archive gets besides the package, under any name (".."
    // steps and absolute names too), as a foreign tool could write them.
    std::vector<std::pair<std::string, QByteArray>> extraEntries;
    // The firmware file's bytes (empty: a short text).
    QByteArray firmware;
};

// A firmware image the simulated cards take: `length` bytes of a pattern
// from `seed`, the marker byte 1 five bytes before the end and the
// big-endian CRC-32 of everything before those four bytes at the end.
QByteArray FixtureFirmware(uint32_t length, uint8_t seed = 3);

// Writes the unpacked package below root; returns root + "/CabinetPackage/".
QString WriteFixturePackage(const QString& root, const SFixturePackage& package = SFixturePackage());
// The package as a ".cbp" archive at path; false when it cannot be written.
bool WriteFixturePackageFile(const QString& path, const SFixturePackage& package = SFixturePackage());
// The archive's bytes (empty on failure).
QByteArray FixturePackageBytes(const SFixturePackage& package = SFixturePackage());

} // namespace tqtest
