/*
 * Builds small cabinet packages on disk and checks what importing them or cutting a sub-package
 * leaves behind. Manifest and CabinetXml make the texts, MakePackage zips them, and the tests then
 * look at the device's library or at the folder beside the package. The library is searched with
 * the same id the manifest carries. TMPDIR points to an empty folder while a test runs, so
 * TearDown can tell whether the device removed its work folders.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "support/TempHome.h"
#include "tqxmlarchive/ArchiveHelper.h"

using tqtest::ProjectFixture;
using tqtest::ProjectId;

namespace {

const char kPackId[] = "00000C01-0000-0000-0000000000000001";

// The attributes follow the element name directly, so a non-empty string must begin with a space.
// The files argument is a complete "FileList" element, or empty for a manifest without one.
std::string Manifest(const std::string& attributes, const std::string& files)
{
    return "<CabinetPackage" + attributes + "><BasicData><PackId SourceUUID=\"{" + kPackId +
           "\" FirmwareVersion=\"2.1\"/><Name>Wall</Name><Type>Indoor</Type><BuiltIn>true</BuiltIn>"
           "<CreationDate>2026-01-02</CreationDate></BasicData>" + files + "</CabinetPackage>";
}

// The identity is fixed, so two descriptions made here collide under one type id. The tests expect
// 0x124506, which is one byte per part read as hex: 12, then 45 from "345" (its low byte), then
// 06.
std::string CabinetXml(const std::string& image, const std::string& fpga)
{
    return "<Cabinet><BasicData><Identity ManufacturerId=\"0x12\" FamilyId=\"345\" ProductId=\"6\"/>"
           "<ShortName>P2.6</ShortName><BrighetnessEfficiency>0.85</BrighetnessEfficiency></BasicData>"
           "<PhysicalProperties><HorizontalPixels>192</HorizontalPixels><ImageName>" + image + "</ImageName>"
           "</PhysicalProperties><Capabilities/><Firmware><FPGA><Option CardType=\"3\" File=\"" + fpga +
           "\"/></FPGA></Firmware></Cabinet>";
}

// Work folders go below a folder of the test's own, so that the test can
// see that none is left behind.
struct PackageFixture : ::testing::Test {
    // Packages and results live in dir, while tmp serves only as TMPDIR; anything found in tmp is
    // therefore a leftover. Both are made before SetUp runs, so under the old TMPDIR.
    tqtest::TempDir dir;
    tqtest::TempDir tmp;
    std::string oldTmp;
    // Kept apart from the value because a TMPDIR that was set but empty must be restored as empty,
    // not removed.
    bool hadTmp = false;

    void SetUp() override
    {
        if (const char* t = std::getenv("TMPDIR")) {
            hadTmp = true;
            oldTmp = t;
        }
        setenv("TMPDIR", tmp.Path().c_str(), 1);
    }
    void TearDown() override
    {
        // An EXPECT, not an ASSERT, so that the environment is restored even when this fails. It
        // has to run before the members are destroyed.
        EXPECT_TRUE(std::filesystem::is_empty(tmp.Path())) << "a work folder was left behind";
        if (hadTmp)
            setenv("TMPDIR", oldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    // A package of the given files below "CabinetPackage/" (a name ending
    // in "/" makes a folder).
    std::string MakePackage(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files)
    {
        const std::string folder = dir.Path() + "/" + name + ".src/";
        for (const auto& f : files) {
            const std::string path = folder + "CabinetPackage/" + f.first;
            // A folder entry has no content to write, so the text of the pair is ignored.
            if (!f.first.empty() && f.first.back() == '/') {
                std::filesystem::create_directories(path);
                continue;
            }
            // A stream does not create folders, so "sub/cab2.xml" needs its parent first.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            // The stream is a temporary and closes here, so the bytes are on disk before the
            // folder is zipped.
            std::ofstream(path, std::ios::binary) << f.second;
        }
        const std::string package = dir.Path() + "/" + name;
        CArchiveHelper zip;
        EXPECT_TRUE(zip.ZipFolder(folder, package));
        // The source folder goes, so a later test step finds only the package itself in dir.
        std::filesystem::remove_all(folder);
        return package;
    }
};

// A package enters the library as one package and one entry per listed
// cabinet file, paths that lead out of the package not followed.
TEST_F(PackageFixture, ImportFillsTheLibrary)
{
    ProjectFixture f;
    const std::string files =
        "<FileList><File FileType=\"Cabinet Config\">cab1.xml</File><File FileType=\"cabinet config\">cab2.xml</File>"
        "<File FileType=\"Cabinet Config\">sub/cab2.xml</File><File FileType=\"Cabinet Config\">../../outside.xml</File>"
        "</FileList>";
    std::ofstream(dir.Path() + "/outside.xml") << CabinetXml("x.png", "y.bin");
    const std::string package = MakePackage(
        "wall.cbp", {{"manifest.xml", Manifest("", files)},
                     {"manufacturers.xml", "<Manufacturers><Manufacturer Id=\"0x12\"><Name>Maker</Name></Manufacturer>"
                                           "<Manufacturer Id=\"0X13\"><Name>Zero</Name></Manufacturer></Manufacturers>"},
                     {"cab1.xml", CabinetXml("pics/cab.png", "fpga/card.bin")},
                     {"sub/cab2.xml", CabinetXml("../../../etc/passwd", "/etc/shadow")}});
    const int32_t before = f.device.GetPackageCount();
    ASSERT_TRUE(f.device.ImportCabinetPackage(package));
    SUUID id;
    tq::GuidFromText(kPackId, id);
    const SCabinetPackInfo pack = f.device.GetPackage(id);
    EXPECT_EQ(pack.PackId, id);
    // The order counts from zero: a new package gets the number of packages there were before it.
    EXPECT_EQ(pack.order, before);
    EXPECT_TRUE(pack.BuiltIn);
    EXPECT_EQ(pack.FirmwareVersion, "2.1");
    EXPECT_EQ(pack.CreationDate, "2026-01-02");

    CabinetTypeMap map;
    f.device.GetPackageMap(map);
    // Indexing adds an empty entry if the package is absent, so the size check that follows is
    // what catches a failed import.
    const auto& types = map[id];
    // cab1 and sub/cab2 share the id 0x124506 (the later replaces the
    // earlier); the description outside the package gives a default entry.
    ASSERT_EQ(types.size(), 2u);
    const SCabinetParam& cab = types.at(0x124506u);
    // The name comes from manufacturers.xml, found through ManufacturerId 0x12.
    EXPECT_EQ(cab.companyName, "Maker");
    EXPECT_EQ(cab.paramName, "P2.6");
    EXPECT_EQ(cab.status, "Indoor");
    // The file holds a fraction and the library a percentage: 0.85 becomes 85.
    EXPECT_DOUBLE_EQ(cab.BrighetnessEfficiency, 85.0);
    EXPECT_EQ(cab.width, 192);
    EXPECT_EQ(cab.ImageName, "");  // sub/cab2.xml: its image lies outside
    // The absolute path is blanked too, but the entry for card type 3 remains; at() would throw if
    // it had been dropped.
    EXPECT_EQ(cab.fpgaFiles.at(3), "");
    // A description that was not read supplies no identity, hence the key 0 and the empty name.
    const SCabinetParam& outside = types.at(0u);
    EXPECT_EQ(outside.paramName, "");
    EXPECT_EQ(outside.packID, id);
}

// The counterpart of the refused paths: ".." is allowed as long as the result stays inside the
// package, and the path is kept as written, not shortened. The manifest also shows that
// FormatVersion 0 is accepted like a missing one.
TEST_F(PackageFixture, InsidePathsAreKept)
{
    ProjectFixture f;
    const std::string package = MakePackage(
        "one.cbp", {{"manifest.xml", Manifest(" FormatVersion=\"0\"", "<FileList><File FileType=\"Cabinet Config\">c.xml</File></FileList>")},
                    {"c.xml", CabinetXml("pics/../cab.png", "fpga/card.bin")}});
    ASSERT_TRUE(f.device.ImportCabinetPackage(package));
    SUUID id;
    tq::GuidFromText(kPackId, id);
    CabinetTypeMap map;
    f.device.GetPackageMap(map);
    const SCabinetParam& cab = map[id].at(0x124506u);
    EXPECT_EQ(cab.ImageName, "pics/../cab.png");
    EXPECT_EQ(cab.fpgaFiles.at(3), "fpga/card.bin");
    // There is no manufacturers.xml in this package, so the maker's name stays empty.
    EXPECT_EQ(cab.companyName, "");
}

// Manifests that are refused.
TEST_F(PackageFixture, RefusedManifests)
{
    ProjectFixture f;
    const int32_t before = f.device.GetPackageCount();
    // Version 1 is refused even though the rest of the manifest is complete.
    EXPECT_FALSE(f.device.ImportCabinetPackage(MakePackage("v1.cbp", {{"manifest.xml", Manifest(" FormatVersion=\"1\"", "<FileList/>")}})));
    EXPECT_FALSE(f.device.ImportCabinetPackage(MakePackage("nomanifest.cbp", {{"other.xml", "<a/>"}})));
    EXPECT_FALSE(f.device.ImportCabinetPackage(dir.Path() + "/missing.cbp"));
    EXPECT_EQ(f.device.GetPackageCount(), before);
    // Without "FileList": false, the package entry stays without types.
    EXPECT_FALSE(f.device.ImportCabinetPackage(MakePackage("nolist.cbp", {{"manifest.xml", Manifest("", "")}})));
    // A false result does not mean an unchanged library here: the package is entered although its
    // file list is missing.
    EXPECT_EQ(f.device.GetPackageCount(), before + 1);
    SUUID id;
    tq::GuidFromText(kPackId, id);
    EXPECT_EQ(f.device.GetPackageTypeCount(id), 0);
}

// The sub-package holds the card configurations, XML files and pictures
// of the package's top folder; the work folders go.
TEST_F(PackageFixture, SubPackage)
{
    ProjectFixture f;
    // The names probe the filter: a folder called e.xml, ".xml" in the middle of a name, and an
    // extension in capitals.
    const std::string package = MakePackage(
        "Cab.cbp", {{"a.rcvcfg", "a"}, {"b.xml", "b"}, {"c.png", "c"}, {"d.txt", "d"}, {"e.xml/", ""},
                    {"notes.xml.bak", "n"}, {"PIC.PNG", "p"}});
    // The old file is no archive, so the unzip below succeeds only if it was replaced.
    std::ofstream(dir.Path() + "/Cab_sub.scbp") << "old";
    f.device.BuildSubPackage(package);
    const std::string sub = dir.Path() + "/Cab_sub.scbp";
    const std::string scratch = dir.Path() + "/check";
    CArchiveHelper zip;
    ASSERT_TRUE(zip.UnzipToFolder(sub, scratch));
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(scratch))
        names.insert(e.path().filename().string());
    // The ending is looked for anywhere in the name and with its case: notes.xml.bak is taken,
    // PIC.PNG is not. The folder e.xml is left out, and the files lie at the top of the archive.
    EXPECT_EQ(names, (std::set<std::string>{"a.rcvcfg", "b.xml", "c.png", "notes.xml.bak"}));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/Cab_sub"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/Cab"));

    f.device.BuildSubPackage(dir.Path() + "/none.cbp");
    // A package that does not exist must not leave an empty sub-package.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/none_sub.scbp"));
}

} // namespace
