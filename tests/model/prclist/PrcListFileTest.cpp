#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ListFixture.h"
#include "support/TempHome.h"

using namespace tqtest;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A list file: the checksum byte in front of the text.
std::string WithChecksum(const std::string& text)
{
    unsigned sum = 0;
    for (unsigned char c : text)
        sum += c;
    return std::string(1, static_cast<char>(sum & 0xFF)) + text;
}

const char kDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// One group "Group 1" holding processor "Left" at 192.168.0.10, plus the
// ungrouped processor "Solo" at 127.0.0.1.
void OneGroupOneLoose(CPrcListData& list)
{
    SProcessorGroupNode g = Group(1, "Group 1");
    g.bExpand = true;
    SProcessorNode left = Processor(2, "Left", Ip(192, 168, 0, 10));
    left.groupId = g.id;
    g.processors.append(left);
    SProcessorAllNode root;
    root.groups.append(g);
    root.processors.append(Processor(3, "Solo"));
    list.SetPrcTree(root);
}

const char kImageText[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<TreeType>false</TreeType>\n"
    "\n"
    "<GroupNode>\n"
    "    <GroupName>Group 1</GroupName>\n"
    "    <GroupUUID>10000001-0000-0000-0000000000000001</GroupUUID>\n"
    "    <GroupExpand>true</GroupExpand>\n"
    "    <ProcessNode>\n"
    "        <ProcessName>Left</ProcessName>\n"
    "        <ProcessUUID>10000002-0000-0000-0000000000000002</ProcessUUID>\n"
    "        <ProcessExpand>false</ProcessExpand>\n"
    "        <ProcessType>12</ProcessType>\n"
    "        <ProcessAddrIP>-1062731766</ProcessAddrIP>\n"
    "        <ProcessAddrPort>9999</ProcessAddrPort>\n"
    "        <ProcessAddrUDPPort>9099</ProcessAddrUDPPort>\n"
    "    </ProcessNode>\n"
    "</GroupNode>\n"
    "\n"
    "<ProcessNode>\n"
    "    <ProcessName>Solo</ProcessName>\n"
    "    <ProcessUUID>10000003-0000-0000-0000000000000003</ProcessUUID>\n"
    "    <ProcessExpand>false</ProcessExpand>\n"
    "    <ProcessType>12</ProcessType>\n"
    "    <ProcessAddrIP>2130706433</ProcessAddrIP>\n"
    "    <ProcessAddrPort>9999</ProcessAddrPort>\n"
    "    <ProcessAddrUDPPort>9099</ProcessAddrUDPPort>\n"
    "</ProcessNode>\n";

} // namespace

// The saved file is exactly the checksum byte and this text (tinyxml2's
// indented form, which sets top-level elements after the first apart by an
// empty line).
TEST(PrcListFile, FixedByteImage)
{
    TempDir dir;
    ListAndRuntime m;
    OneGroupOneLoose(m.list);
    const std::string path = dir.Path() + "/prcList.dplf";
    ASSERT_EQ(m.list.SaveListFile(path, false), 0);
    EXPECT_EQ(ReadAll(path), WithChecksum(kImageText));
    EXPECT_EQ(m.list.CheckListFile(path), 0);
}

// Save, clear, load gives the same tree back; the load selects the root.
TEST(PrcListFile, RoundTrip)
{
    TempDir dir;
    ListAndRuntime m;
    OneGroupOneLoose(m.list);
    SProcessorAllNode before;
    m.list.GetPrcTree(before);
    const std::string path = dir.Path() + "/list.dplf";
    ASSERT_EQ(m.list.SaveListFile(path, false), 0);
    m.list.ClearAll();
    m.runtime.SetSelectedNodes({ToGuid(Id(3))});
    ASSERT_EQ(m.list.LoadListFile(path), 0);
    SProcessorAllNode after;
    m.list.GetPrcTree(after);
    ASSERT_EQ(after.groups.size(), 1);
    EXPECT_EQ(after.groups[0].name, before.groups[0].name);
    EXPECT_EQ(after.groups[0].id, before.groups[0].id);
    EXPECT_TRUE(after.groups[0].bExpand);
    ASSERT_EQ(after.groups[0].processors.size(), 1);
    const SProcessorNode& left = after.groups[0].processors[0];
    EXPECT_EQ(left.address.ip, Ip(192, 168, 0, 10));
    EXPECT_EQ(left.groupId, Id(1));
    ASSERT_EQ(after.processors.size(), 1);
    EXPECT_EQ(after.processors[0].id, Id(3));
    EXPECT_EQ(m.list.GetNodeKind(Id(2)), enProcessorNode);
    SPrcAddress address;
    EXPECT_TRUE(m.list.GetProcessorAddress(Id(2), address));
    std::vector<SUUID> selection;
    m.runtime.GetSelectedNodes(selection);
    EXPECT_EQ(selection, (std::vector<SUUID>{SUUID()}));
}

// An empty tree is not saved and an existing file stays.
TEST(PrcListFile, EmptyTreeLeavesTheFile)
{
    TempDir dir;
    ListAndRuntime m;
    const std::string path = dir.Path() + "/list.dplf";
    WriteAll(path, "keep");
    EXPECT_EQ(m.list.SaveListFile(path, false), 1);
    EXPECT_EQ(ReadAll(path), "keep");
}

// A saved network list is refused by the check and empties tree 1 on load.
TEST(PrcListFile, NetworkListFile)
{
    TempDir dir;
    ListAndRuntime m;
    m.list.AddProcessor(Processor(5, "Net"), true);
    const std::string path = dir.Path() + "/net.dplf";
    ASSERT_EQ(m.list.SaveListFile(path, true), 0);
    EXPECT_EQ(m.list.CheckListFile(path), 2);
    m.list.AddProcessor(Processor(6, "Local"), false);
    EXPECT_EQ(m.list.LoadListFile(path), 0);
    EXPECT_EQ(m.list.GetNetworkProcessorCount(), 0);
    EXPECT_EQ(m.list.GetProcessorCount(), 1);
}

// Missing elements read as the Part says: a missing expand flag is true,
// missing numbers are 0; a file with no nodes checks as 2 but loads empty.
TEST(PrcListFile, MissingElements)
{
    TempDir dir;
    ListAndRuntime m;
    const std::string path = dir.Path() + "/partial.dplf";
    WriteAll(path, WithChecksum(std::string(kDecl) +
                                "<TreeType>false</TreeType><ProcessNode><ProcessName>Bare</ProcessName>"
                                "<ProcessUUID>10000009-0000-0000-0000000000000009</ProcessUUID>"
                                "<ProcessAddrIP>99999999999</ProcessAddrIP></ProcessNode>"));
    ASSERT_EQ(m.list.LoadListFile(path), 0);
    SProcessorNode node;
    ASSERT_TRUE(m.list.GetProcessor(Id(9), node));
    EXPECT_TRUE(node.bExpand);
    EXPECT_EQ(node.address.udpPort, 0);
    EXPECT_EQ(node.address.port, 0);
    EXPECT_EQ(node.type, 0);
    EXPECT_EQ(node.address.ip, 2147483647);  // saturated

    WriteAll(path, WithChecksum(std::string(kDecl) + "<TreeType>false</TreeType>"));
    EXPECT_EQ(m.list.CheckListFile(path), 2);
    EXPECT_EQ(m.list.LoadListFile(path), 0);
    EXPECT_EQ(m.list.GetProcessorCount(), 0);
}

// Bad files give 2 (3 when there is nothing to open) and leave both trees
// as they were.
TEST(PrcListFile, BadFilesChangeNothing)
{
    TempDir dir;
    const std::string good = WithChecksum(kImageText);
    std::string flipped = good;
    flipped[40] = static_cast<char>(flipped[40] ^ 1);
    std::string deep = std::string(kDecl) + "<TreeType>false</TreeType>";
    for (int i = 0; i < 2000; ++i)
        deep += "<GroupNode>";
    const std::string huge = WithChecksum(std::string(kDecl) + "<TreeType>false</TreeType><!--" +
                                          std::string(CPrcListData::kMaxListFileSize, 'x') + "-->");
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"one byte", std::string(1, '\0')},
        {"wrong checksum", flipped},
        {"truncated", WithChecksum(std::string(kImageText).substr(0, 300))},
        {"malformed", WithChecksum(std::string(kDecl) + "<TreeType>false</TreeType><GroupNode>")},
        {"no TreeType", WithChecksum(std::string(kDecl) + "<ProcessNode/>")},
        {"too deep", WithChecksum(deep)},
        {"too large", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ListAndRuntime m;
        m.list.AddProcessor(Processor(7, "Keep"), false);
        m.list.AddProcessor(Processor(8, "KeepNet"), true);
        const std::string path = dir.Path() + "/bad.dplf";
        WriteAll(path, c.second);
        EXPECT_EQ(m.list.CheckListFile(path), 2);
        EXPECT_EQ(m.list.LoadListFile(path), 2);
        EXPECT_EQ(m.list.GetProcessorCount(), 1);
        EXPECT_EQ(m.list.GetNetworkProcessorCount(), 1);
    }
    ListAndRuntime m;
    EXPECT_EQ(m.list.CheckListFile(dir.Path() + "/missing.dplf"), 3);
    EXPECT_EQ(m.list.LoadListFile(dir.Path()), 3);  // a folder
}

// A failed save keeps the old file and leaves no temporary file behind.
TEST(PrcListFile, FailedSaveKeepsTheOldFile)
{
    TempDir dir;
    ListAndRuntime m;
    OneGroupOneLoose(m.list);
    EXPECT_EQ(m.list.SaveListFile(dir.Path() + "/no/such/folder/list.dplf", false), 4);
    // The destination is a folder: the new file cannot be put in its place.
    const std::string folder = dir.Path() + "/taken";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    WriteAll(folder + "/inside", "x");
    EXPECT_EQ(m.list.SaveListFile(folder, false), 3);
    EXPECT_EQ(ReadAll(folder + "/inside"), "x");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}
