// The frame-rate table: standard-rate matching and the reading of
// "FrameRateParam.cfg".
#include "rcvpacket/ShutterSyncManager.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const int kStandardRates[] = {48, 50, 60, 72, 75, 90, 96, 100, 120, 125, 144,
                              150, 168, 175, 180, 192, 200, 210, 225, 240, 250};

struct SEntryText {
    std::string rate;
    std::string status;
    std::string name;  // no FileName element when empty
};

std::string Entry(int index, const SEntryText& e)
{
    std::string s = "<FrameParamIndex" + std::to_string(index) + "><Param>";
    s += "<FrameRate>" + e.rate + "</FrameRate>";
    s += "<StatusFlag>" + e.status + "</StatusFlag>";
    if (!e.name.empty())
        s += "<FileName>" + e.name + "</FileName>";
    return s + "</Param></FrameParamIndex" + std::to_string(index) + ">";
}

std::string Table(const std::string& count, const std::vector<SEntryText>& entries)
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FrameRateParam>\n";
    s += "<FrameParamCount>" + count + "</FrameParamCount>\n<FrameParam>\n";
    for (size_t i = 0; i < entries.size(); ++i)
        s += Entry(int(i + 1), entries[i]) + "\n";
    return s + "</FrameParam>\n</FrameRateParam>\n";
}

class ShutterSyncFile : public ::testing::Test {
protected:
    std::string Write(const std::string& text, const std::string& name = "FrameRateParam.cfg")
    {
        const std::string path = m_dir.Path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    bool Load(const std::string& text) { return m_table.LoadFromFile(Write(text).c_str()); }
    std::string NameFor(float rate) const
    {
        const char* n = m_table.GetFileNameByFrameRate(rate);
        return n ? n : "<null>";
    }

    tqtest::TempDir m_dir;
    CShutterSyncManager m_table;
};

} // namespace

// A measured rate belongs to the standard rate within 0.5 %, is rounded up
// between two standard rates, and is refused outside the table, in single
// precision.
TEST(ShutterSyncRates, FindFrameRate)
{
    const struct {
        float rate;
        int expected;
    } cases[] = {
        {59.8f, 60},   {60.3f, 60},   {61.0f, 72},   {47.7f, -1},   {47.8f, 48},   {240.5f, 240},
        {241.5f, 250}, {250.0f, 250}, {251.2f, 250}, {251.3f, -1},  {48.0f, 48},   {0.0f, -1},
        {-60.0f, -1},  {100.5f, 100}, {100.6f, 120}, {1e9f, -1},
    };
    CShutterSyncManager table;
    for (const auto& c : cases)
        EXPECT_EQ(table.FindFrameRate(c.rate), c.expected) << c.rate;
    EXPECT_EQ(table.FindFrameRate(std::numeric_limits<float>::quiet_NaN()), -1);
    EXPECT_EQ(table.FindFrameRate(std::numeric_limits<float>::infinity()), -1);
    // Every standard rate finds itself.
    for (int r : kStandardRates)
        EXPECT_EQ(table.FindFrameRate(float(r)), r);
}

// A table loads its entries and names are found by the measured rate.
TEST_F(ShutterSyncFile, LoadsEntriesAndFindsNames)
{
    ASSERT_TRUE(Load(Table("3", {{"60", "1", "p60.rcvp"}, {"120", "2", "sub/p120.rcvp"}, {"250", "1", "p250.rcvp"}})));
    ASSERT_EQ(m_table.Entries().size(), 3u);
    const SFrameRateEntry& e = m_table.Entries().at(120);
    EXPECT_EQ(e.FrameRate, 120);
    EXPECT_EQ(e.StatusFlag, 2);
    EXPECT_EQ(e.FileName, "sub/p120.rcvp");
    EXPECT_EQ(NameFor(59.8f), "p60.rcvp");
    EXPECT_EQ(NameFor(119.5f), "sub/p120.rcvp");
    EXPECT_EQ(NameFor(251.2f), "p250.rcvp");
    EXPECT_EQ(NameFor(72.0f), "<null>");
    EXPECT_EQ(NameFor(30.0f), "<null>");
}

// Count 0 loads an empty table: every lookup gives null, also where the
// previous load had an entry.
TEST_F(ShutterSyncFile, CountZeroEmptiesTheTable)
{
    ASSERT_TRUE(Load(Table("1", {{"60", "1", "p60.rcvp"}})));
    ASSERT_TRUE(Load(Table("0", {{"60", "1", "p60.rcvp"}})));
    EXPECT_TRUE(m_table.Entries().empty());
    for (int r : kStandardRates)
        EXPECT_EQ(m_table.GetFileNameByFrameRate(float(r)), nullptr) << r;
    // Without the entries' parent, count 0 still loads.
    EXPECT_TRUE(Load("<a><FrameParamCount>0</FrameParamCount></a>"));
    EXPECT_TRUE(Load("<a><FrameParamCount>-5</FrameParamCount></a>"));
}

// A rate an accepted entry already used fails the load; the entries before
// it stay.
TEST_F(ShutterSyncFile, RepeatedRateFailsKeepingEarlierEntries)
{
    EXPECT_FALSE(Load(Table("3", {{"60", "1", "a.rcvp"}, {"120", "1", "b.rcvp"}, {"60", "1", "c.rcvp"}})));
    ASSERT_EQ(m_table.Entries().size(), 2u);
    EXPECT_EQ(NameFor(60.0f), "a.rcvp");
    EXPECT_EQ(NameFor(120.0f), "b.rcvp");
}

// Entries that are not used (status 0 or below, no file name) are skipped
// and leave their rate free for a later entry.
TEST_F(ShutterSyncFile, SkippedEntriesLeaveTheirRateFree)
{
    ASSERT_TRUE(Load(Table("5", {{"60", "0", "off.rcvp"},
                                 {"60", "1", "on.rcvp"},
                                 {"120", "-3", "neg.rcvp"},
                                 {"120", "1", ""},
                                 {"120", "4", "last.rcvp"}})));
    ASSERT_EQ(m_table.Entries().size(), 2u);
    EXPECT_EQ(NameFor(60.0f), "on.rcvp");
    EXPECT_EQ(NameFor(120.0f), "last.rcvp");
    EXPECT_EQ(m_table.Entries().at(120).StatusFlag, 4);
}

// A rate that is not a standard rate is stored and never found.
TEST_F(ShutterSyncFile, NonStandardRateIsStoredButNeverFound)
{
    ASSERT_TRUE(Load(Table("1", {{"59", "1", "p59.rcvp"}})));
    ASSERT_EQ(m_table.Entries().count(59), 1u);
    EXPECT_EQ(m_table.FindFrameRate(59.0f), 60);
    EXPECT_EQ(NameFor(59.0f), "<null>");
    ASSERT_TRUE(Load(Table("2", {{"59", "1", "p59.rcvp"}, {"60", "1", "p60.rcvp"}})));
    EXPECT_EQ(NameFor(59.0f), "p60.rcvp");
}

// Failures before the entries are reached leave the previous table; later
// ones keep what was accepted before them.
TEST_F(ShutterSyncFile, FailuresAndWhatTheyKeep)
{
    const std::string good = Table("2", {{"60", "1", "a.rcvp"}, {"120", "1", "b.rcvp"}});
    const struct {
        const char* what;
        std::string text;
        size_t kept;  // entries afterwards
    } cases[] = {
        {"no count", "<a><FrameParam/></a>", 2},
        {"not XML", "FrameParamCount 2", 2},
        {"unclosed", "<a><FrameParamCount>1</FrameParamCount>", 2},
        {"no document element", "<?xml version=\"1.0\"?><!-- none -->", 2},
        {"empty file", "", 2},
        {"no entries parent", "<a><FrameParamCount>1</FrameParamCount></a>", 0},
        {"missing entry", Table("3", {{"60", "1", "x.rcvp"}, {"72", "1", "y.rcvp"}}), 2},
        {"no Param", "<a><FrameParamCount>1</FrameParamCount><FrameParam><FrameParamIndex1/></FrameParam></a>", 0},
        {"no FrameRate",
         "<a><FrameParamCount>1</FrameParamCount><FrameParam><FrameParamIndex1><Param><StatusFlag>1</StatusFlag>"
         "</Param></FrameParamIndex1></FrameParam></a>",
         0},
        {"no StatusFlag",
         "<a><FrameParamCount>2</FrameParamCount><FrameParam>" + Entry(1, {"90", "1", "z.rcvp"}) +
             "<FrameParamIndex2><Param><FrameRate>96</FrameRate><FileName>w</FileName></Param></FrameParamIndex2>"
             "</FrameParam></a>",
         1},
        {"index with leading zero",
         "<a><FrameParamCount>1</FrameParamCount><FrameParam><FrameParamIndex01><Param><FrameRate>60</FrameRate>"
         "<StatusFlag>1</StatusFlag><FileName>a</FileName></Param></FrameParamIndex01></FrameParam></a>",
         0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(good));
        EXPECT_FALSE(Load(c.text)) << c.what;
        EXPECT_EQ(m_table.Entries().size(), c.kept) << c.what;
    }
    ASSERT_TRUE(Load(good));
    EXPECT_FALSE(m_table.LoadFromFile((m_dir.Path() + "/absent.cfg").c_str()));
    EXPECT_FALSE(m_table.LoadFromFile(m_dir.Path().c_str()));  // a folder
    EXPECT_FALSE(m_table.LoadFromFile(nullptr));
    EXPECT_EQ(m_table.Entries().size(), 2u);
}

// Elements are found by name wherever they stand among their siblings (the
// first of a name counts), attributes and other elements are ignored,
// integers are read from their leading number, entities are decoded and the
// file name's blanks are kept.
TEST_F(ShutterSyncFile, ElementsAndTextAsTheReaderSeesThem)
{
    const std::string text =
        "<whatever version=\"9\">\n"
        "  <Other>1</Other>\n"
        "  <FrameParam>\n"
        "    <FrameParamIndex2 a=\"b\"><Param><StatusFlag>1x</StatusFlag><FrameRate> 120fps</FrameRate>"
        "<FileName> p&amp;120.rcvp </FileName></Param></FrameParamIndex2>\n"
        "    <FrameParamIndex1><Param><FrameRate>60</FrameRate><FrameRate>72</FrameRate>"
        "<StatusFlag>1</StatusFlag><FileName>first.rcvp</FileName><FileName>second.rcvp</FileName></Param>"
        "</FrameParamIndex1>\n"
        "    <FrameParamIndex1><Param><FrameRate>90</FrameRate><StatusFlag>1</StatusFlag>"
        "<FileName>later.rcvp</FileName></Param></FrameParamIndex1>\n"
        "  </FrameParam>\n"
        "  <FrameParamCount>2 entries</FrameParamCount>\n"
        "  <FrameParamCount>9</FrameParamCount>\n"
        "</whatever>\n";
    ASSERT_TRUE(Load(text));
    ASSERT_EQ(m_table.Entries().size(), 2u);
    EXPECT_EQ(NameFor(60.0f), "first.rcvp");
    EXPECT_EQ(NameFor(120.0f), " p&120.rcvp ");
    EXPECT_EQ(NameFor(90.0f), "<null>");
    // A rate without a number reads as 0 (stored, never found).
    ASSERT_TRUE(Load(Table("1", {{"sixty", "1", "a.rcvp"}})));
    EXPECT_EQ(m_table.Entries().count(0), 1u);
}

// A name that would lead out of the table's folder is not taken; names in
// sub-folders and names that merely contain dots are.
TEST_F(ShutterSyncFile, NamesLeadingOutOfTheFolderAreSkipped)
{
    const struct {
        const char* name;
        bool kept;
    } cases[] = {
        {"p60.rcvp", true},          {"sub/p60.rcvp", true},       {"sub/deeper/p60.rcvp", true},
        {"..p60.rcvp", true},        {"p60..rcvp", true},          {"./p60.rcvp", true},
        {"/etc/p60.rcvp", false},    {"../p60.rcvp", false},       {"sub/../../p60.rcvp", false},
        {"sub/..", false},           {"..", false},                {"..\\p60.rcvp", false},
        {"\\p60.rcvp", false},       {"sub\\..\\..\\p.rcvp", false},
    };
    // A kept name takes rate 60, so the second entry repeats it and the load
    // fails after it; a skipped one leaves the rate to the second entry.
    for (const auto& c : cases) {
        EXPECT_EQ(Load(Table("2", {{"60", "1", c.name}, {"60", "1", "fallback.rcvp"}})), !c.kept) << c.name;
        EXPECT_EQ(NameFor(60.0f), c.kept ? c.name : "fallback.rcvp") << c.name;
    }
}

// A count far above the entries present ends at the first missing entry at
// once; the entries before it stay.
TEST_F(ShutterSyncFile, HugeCountEndsAtTheFirstMissingEntry)
{
    EXPECT_FALSE(Load(Table("2147483647", {{"60", "1", "a.rcvp"}, {"120", "0", "b.rcvp"}})));
    EXPECT_EQ(m_table.Entries().size(), 1u);
    EXPECT_EQ(NameFor(60.0f), "a.rcvp");
    // Counts beyond the integer range read as whatever tinyxml2 makes of
    // them; they end the same way or load nothing.
    for (const char* count : {"99999999999", "4000000000", "-2147483648"}) {
        if (!Load(Table(count, {{"60", "1", "a.rcvp"}}))) {
            EXPECT_EQ(m_table.Entries().size(), 1u) << count;
        }
    }
}

// A file beyond the size limit and a named pipe are refused without reading
// them (the pipe has no writer: a blocking open would never return).
TEST_F(ShutterSyncFile, OversizedFileAndPipeAreRefused)
{
    ASSERT_TRUE(Load(Table("1", {{"60", "1", "a.rcvp"}})));
    std::string big = Table("1", {{"72", "1", "big.rcvp"}});
    big.append(CShutterSyncManager::kMaxFileBytes, ' ');
    EXPECT_FALSE(Load(big));
    const std::string fifo = m_dir.Path() + "/pipe.cfg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(m_table.LoadFromFile(fifo.c_str()));
    EXPECT_EQ(NameFor(60.0f), "a.rcvp");
    // Exactly at the limit still loads.
    std::string atLimit = Table("1", {{"72", "1", "limit.rcvp"}});
    atLimit.append(CShutterSyncManager::kMaxFileBytes - atLimit.size(), ' ');
    EXPECT_TRUE(Load(atLimit));
    EXPECT_EQ(NameFor(72.0f), "limit.rcvp");
}
