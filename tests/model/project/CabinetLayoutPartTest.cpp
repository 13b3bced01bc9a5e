/*
 * Takes a cabinet layout through a device in both directions: written and read into a second
 * device, read from hand-made text for its defaults and drops, and sent through files.
 * FormatCabinetLayoutXml is the yardstick, as two devices count as equal when they write the same
 * text. The tests start from new fixtures, and the round trip leans on that: the reading device
 * must already have the ports the cabinets name, because the reader drops a cabinet whose port
 * does not exist.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "support/TempHome.h"

using tqtest::ProjectFixture;
using tqtest::ProjectId;

namespace {

// The port is a signed number so that a test can also name one that does not exist, such as 7 or
// -1. Neither argument is escaped.
std::string Cabinet(const char* id, int port)
{
    return std::string("<CabinetInfo><id>") + id + "</id><PortIndex>" + std::to_string(port) +
           "</PortIndex><Width>64</Width></CabinetInfo>";
}

// A layout written from one device reads into another with the same ports
// as the same layout, fractional gains and ids above 2^31 included.
TEST(CabinetLayoutPart, RoundTrip)
{
    ProjectFixture a;
    SOverrideGain gain;
    gain.GainEnable = true;
    gain.iIntensityGain = 95.5;
    a.device.SetGroupOverrideGain(a.group, gain);
    a.device.SetCabinetOverrideGain(a.cabinet, gain);
    // The ampersand has to be escaped on writing, or the second device could not parse the text.
    a.device.SetGroupName(a.group, "Left & right");
    // One half is negative, so a sign lost on reading would change the text the second device
    // writes.
    a.device.SetCabinetPosition(a.cabinet2, tqmodel::PackPair(128, -64));
    SCabinetPackInfo pack;
    pack.PackId = ProjectId(0xA09);
    a.device.AddPackage(pack);
    SCabinetParam high;
    // Above 2147483647, the largest int32, so a step through a signed number would show.
    high.paramID = 0x80000005u;
    high.packID = pack.PackId;
    high.paramName = "High id";
    a.device.AddPackageParam(high);
    SCabinetInfo c;
    c.id = ProjectId(0x603);
    c.ParamType = high.paramID;
    c.BelongLayer = a.tier;
    c.PortIndex = 1;
    a.device.AddCabinet(c);

    const std::string written = a.device.FormatCabinetLayoutXml();
    // 0x80000005 is 2147483648 + 5 = 2147483653; written as a signed number it would be
    // -2147483643.
    EXPECT_NE(written.find("<paramID>2147483653</paramID>"), std::string::npos);
    ProjectFixture b;
    // Without this the fixture's own cabinets could be taken for ones that were read.
    b.device.ClearCabinets(false);
    ASSERT_TRUE(b.device.ApplyCabinetLayoutXml(written));
    EXPECT_EQ(b.device.FormatCabinetLayoutXml(), written);
    EXPECT_DOUBLE_EQ(b.device.GetGroupOverrideGain(a.group).iIntensityGain, 95.5);
    EXPECT_EQ(b.device.GetCabinetParamType(c.id), 0x80000005u);
    // This getter takes a signed id; the cast keeps the 32 bits, so the same type is found.
    EXPECT_EQ(b.device.GetCabinetParam(int32_t(0x80000005u)).paramName, "High id");
}

// The document of a layout with one layer and nothing else, byte for byte.
TEST(CabinetLayoutPart, FixedByteImage)
{
    ProjectFixture f;
    ASSERT_TRUE(f.device.ApplyCabinetLayoutXml(
        "<Layer><LayerInfo><id>00000801-0000-0000-0000000000000001</id><name>Tier 1</name><zOrder>2</zOrder>"
        "<bShow>true</bShow></LayerInfo></Layer>"));
    // The text starts with a UTF-8 byte order mark, ends its lines in CR LF and has a blank line
    // between parts. The input names no groups, types or cabinets, so what the fixture held of
    // them is gone and each part is written as an empty element.
    const std::string expected =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<Layer>\r\n"
        "    <LayerInfo>\r\n"
        "        <id>00000801-0000-0000-0000000000000001</id>\r\n"
        "        <name>Tier 1</name>\r\n"
        "        <zOrder>2</zOrder>\r\n"
        "        <bShow>true</bShow>\r\n"
        "    </LayerInfo>\r\n"
        "</Layer>\r\n\r\n"
        "<Group/>\r\n\r\n"
        "<CabinetParam/>\r\n\r\n"
        "<Cabinet/>\r\n";
    EXPECT_EQ(f.device.FormatCabinetLayoutXml(), expected);
}

// What the reader drops and what it reads for missing values.
TEST(CabinetLayoutPart, ReaderRules)
{
    ProjectFixture f;
    // Makes port index 1 a backup, which is what gets the second cabinet of the document dropped.
    f.device.SetPortBackup(f.port2, true, f.port);
    const std::string doc =
        "<Layer>"
        "<LayerInfo><id>00000000-0000-0000-0000000000000000</id><name>Null</name></LayerInfo>"
        "<LayerInfo><id>00000803-0000-0000-0000000000000000</id></LayerInfo>"
        "<LayerInfo><id>00000804-0000-0000-0000000000000000</id><name>Kept</name><bShow>True</bShow></LayerInfo>"
        "</Layer>"
        "<Group><GroupInfo><id>00000702-0000-0000-0000000000000000</id><iRedGain>90</iRedGain></GroupInfo></Group>"
        "<CabinetParam>"
        "<CabinetParam><paramID>9</paramID><packID>00000A01-0000-0000-0000000000000000</packID><paramName>first</paramName></CabinetParam>"
        "<CabinetParam><paramID>9</paramID><paramName>second</paramName></CabinetParam>"
        "</CabinetParam>"
        "<Cabinet>" +
        Cabinet("00000611-0000-0000-0000000000000000", 0) + Cabinet("00000612-0000-0000-0000000000000000", 1) +
        Cabinet("00000613-0000-0000-0000000000000000", 7) + Cabinet("00000614-0000-0000-0000000000000000", -1) +
        "</Cabinet>";
    ASSERT_TRUE(f.device.ApplyCabinetLayoutXml(doc));
    // Of three layers one stays: the first has a null id, the second has no name.
    ASSERT_EQ(f.device.GetLayerCount(), 1);
    EXPECT_EQ(f.device.GetLayerName(ProjectId(0x804)), "Kept");
    // Only the spelling "true" counts, so "True" reads as false.
    EXPECT_FALSE(f.device.GetLayersShow(ProjectId(0x804)));
    EXPECT_EQ(f.device.GetGroupCount(), 1);
    // The document gives no colour, and the missing alpha reads as opaque.
    EXPECT_EQ(f.device.GetGroup(ProjectId(0x702)).color.alpha, 255);
    EXPECT_DOUBLE_EQ(f.device.GetGroupOverrideGain(ProjectId(0x702)).iRedGain, 90.0);
    const SCabinetParam param = f.device.GetCabinetParam(9);
    // On a repeated paramID the first entry wins; the second does not overwrite it.
    EXPECT_EQ(param.paramName, "first");
    // Values the document leaves out get defaults that differ by field: 500, -1, true and 0 here.
    EXPECT_EQ(param.physicalWidth, 500);
    EXPECT_EQ(param.ScanMode, -1);
    EXPECT_TRUE(param.bSupportShutterLock);
    EXPECT_EQ(param.RefreshRate, 0);
    // Only the cabinet on port 0 stays: 1 is a backup, 7 and -1 do not exist.
    EXPECT_EQ(f.device.GetCabinetCount(), 1);
    EXPECT_EQ(f.device.GetCabinet(ProjectId(0x611)).Width, 64);

    // No "Cabinet" element: no cabinets.
    ASSERT_TRUE(f.device.ApplyCabinetLayoutXml("<Layer/>"));
    // Parts absent from a document that parses are emptied, not kept.
    EXPECT_EQ(f.device.GetCabinetCount(), 0);
    EXPECT_EQ(f.device.GetLayerCount(), 0);
}

// The file forms: the layout file stays after operation 12, the project
// part is deleted; a file that is missing or not XML changes nothing.
TEST(CabinetLayoutPart, Files)
{
    tqtest::TempDir dir;
    ProjectFixture a;
    const std::string path = dir.Path() + "/wall.calf";
    ASSERT_TRUE(a.device.SaveCabinetLayoutFile(path));
    // The folder "none" does not exist; saving reports failure and does not create it.
    EXPECT_FALSE(a.device.SaveCabinetLayoutFile(dir.Path() + "/none/wall.calf"));
    ProjectFixture b;
    b.device.ClearCabinets(false);
    ASSERT_TRUE(b.device.LoadCabinetLayoutFile(path));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(b.device.GetCabinetCount(), 2);
    // With true as second argument a successful load also deletes the file.
    ASSERT_TRUE(b.device.LoadCabinetLayoutXml(path, true));
    EXPECT_FALSE(std::filesystem::exists(path));

    const std::string before = b.device.FormatCabinetLayoutXml();
    EXPECT_FALSE(b.device.LoadCabinetLayoutFile(path));
    // The temporary stream closes at the end of this statement, so the unclosed XML is on disk
    // before the load.
    std::ofstream(path, std::ios::binary) << "<Layer><LayerInfo>";
    EXPECT_FALSE(b.device.LoadCabinetLayoutXml(path, true));
    // Deletion follows success only: a part that does not parse stays on disk.
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(b.device.FormatCabinetLayoutXml(), before);
}

} // namespace
