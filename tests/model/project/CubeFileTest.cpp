/*
 * Checks the text form of the 3D LUT: what a device writes, what it reads back, and how the reader
 * treats short, long or odd input. Tables go in through Set3DLUTTable and come out through the
 * Table helper, so text and values can be compared separately. A file name has to be set before
 * saving, since without one SaveCubeFile succeeds but writes nothing.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "support/ScopedCommaLocale.h"
#include "support/TempHome.h"

using tqtest::ProjectFixture;

namespace {

// Takes the device's pointer to address k3DLUTEntryCount entries and copies them out.
std::vector<S3DLUTEntry> Table(CDeviceBase& d)
{
    const S3DLUTEntry* t = d.Get3DLUTTable();
    return std::vector<S3DLUTEntry>(t, t + k3DLUTEntryCount);
}

// The row number is part of the values, so a shifted row shows: row 9 is "9.25 0.5 9.5". The
// fractions .25 and .5 are exact in a float.
std::string Rows(int count, const char* end)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += std::to_string(i) + ".25 0.5 " + std::to_string(i) + ".5" + end;
    return out;
}

// A written cube reads back to the same name, title and table (six decimals).
TEST(CubeFile, RoundTrip)
{
    tqtest::TempDir dir;
    ProjectFixture a;
    std::vector<S3DLUTEntry> table(k3DLUTEntryCount);
    // There are 17 * 17 * 17 = 4913 entries. Entry 1 is 1/4913, 1 - 1/9826 and 1/16, which gives
    // the row "0.000204 0.999898 0.062500" expected below.
    for (int i = 0; i < k3DLUTEntryCount; ++i)
        table[size_t(i)] = S3DLUTEntry{i / 4913.0f, 1.0f - i / 9826.0f, float(i % 17) / 16.0f};
    a.device.Set3DLUTTable(table.data());
    a.device.Set3DLUTFileName("stage.cube");
    a.device.Set3DLUTTitle("");
    const std::string text = a.device.FormatCubeFile();
    const std::string head =
        "FILENAME \"stage.cube\"\r\nTITLE \"\"\r\nLUT_3D_SIZE 17\r\n0.000000 1.000000 0.000000\r\n0.000204 0.999898 0.062500\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    size_t lines = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lines;
            // Looking one character back is fine because the text begins with "FILENAME", not with
            // a line end.
            ASSERT_EQ(text[i - 1], '\r');
        }
    }
    // 4913 rows and three header lines.
    EXPECT_EQ(lines, 4916u);

    const std::string path = dir.Path() + "/3DLUT";
    ASSERT_TRUE(a.device.SaveCubeFile(path));
    ProjectFixture b;
    ASSERT_TRUE(b.device.LoadCubeFile(path));
    // Loading a cube file also deletes it.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(b.device.Get3DLUTFileName(), "stage.cube");
    EXPECT_EQ(b.device.Get3DLUTTitle(), "");
    const std::vector<S3DLUTEntry> back = Table(b.device);
    for (size_t i = 0; i < back.size(); ++i) {
        // Six decimals can be off by up to 0.0000005, so the values cannot be compared exactly.
        ASSERT_NEAR(back[i].r, table[i].r, 1e-6) << i;
        ASSERT_NEAR(back[i].g, table[i].g, 1e-6) << i;
        ASSERT_NEAR(back[i].b, table[i].b, 1e-6) << i;
    }

    // No file name: no file.
    ProjectFixture c;
    const std::string none = dir.Path() + "/none";
    ASSERT_TRUE(c.device.SaveCubeFile(none));
    EXPECT_FALSE(std::filesystem::exists(none));
    // A missing file counts as success, which matches a save that wrote none.
    EXPECT_TRUE(c.device.LoadCubeFile(none));
}

// Row counts, line ends and the quote rule of the reader.
TEST(CubeFile, ReaderRules)
{
    {
        ProjectFixture f;
        // Seven rows more than the table holds; the surplus must neither overflow it nor disturb
        // the last entry.
        f.device.ApplyCubeFile("LUT_3D_SIZE 17\r\n" + Rows(4920, "\r\n"));
        const std::vector<S3DLUTEntry> t = Table(f.device);
        EXPECT_FLOAT_EQ(t[0].r, 0.25f);
        EXPECT_FLOAT_EQ(t[4912].r, 4912.25f);
        EXPECT_FLOAT_EQ(t[4912].b, 4912.5f);
    }
    {
        ProjectFixture f;
        std::vector<S3DLUTEntry> table(k3DLUTEntryCount, S3DLUTEntry{7.0f, 7.0f, 7.0f});
        f.device.Set3DLUTTable(table.data());
        // Only ten rows: the entries after them keep the 7.0 they had, as the reader does not
        // clear the table.
        f.device.ApplyCubeFile(Rows(10, "\r\n"));
        const std::vector<S3DLUTEntry> t = Table(f.device);
        EXPECT_FLOAT_EQ(t[9].r, 9.25f);
        EXPECT_FLOAT_EQ(t[9].g, 0.5f);
        EXPECT_FLOAT_EQ(t[10].r, 7.0f);
        EXPECT_FLOAT_EQ(t[4912].b, 7.0f);
    }
    {
        // LF alone: the last value keeps its last character.
        ProjectFixture f;
        f.device.ApplyCubeFile("TITLE \"lf\"\n0.1 0.2 0.5\n\n1 2");
        const std::vector<S3DLUTEntry> t = Table(f.device);
        EXPECT_EQ(f.device.Get3DLUTTitle(), "lf");
        EXPECT_FLOAT_EQ(t[0].b, 0.5f);
        EXPECT_FLOAT_EQ(t[1].r, 0.0f);  // the empty line is a row of zeros
        EXPECT_FLOAT_EQ(t[2].r, 1.0f);
        // In the short row "1 2" the first value goes to r and the last to b. The row counts
        // although no line end follows it.
        EXPECT_FLOAT_EQ(t[2].b, 2.0f);
    }
    {
        ProjectFixture f;
        f.device.ApplyCubeFile("TITLE plain\r\nFILENAME \"only-one\r\n");
        // Without quotes the whole line becomes the title, keyword included; with only an opening
        // quote the text runs to the end of the line.
        EXPECT_EQ(f.device.Get3DLUTTitle(), "TITLE plain");
        EXPECT_EQ(f.device.Get3DLUTFileName(), "only-one");
    }
}

// Each component with six decimals, rounded to the nearest and an exact
// half to the even digit; the sign of a negative zero, every digit of a
// large value and "nan"/"inf" as they are; the decimal point a point under
// any process locale.
TEST(CubeFile, RowText)
{
    struct Case {
        S3DLUTEntry entry;
        const char* row;
    };
    // The second case traces the rounding: 0.0078125 lies exactly between 0.007812 and 0.007813
    // and goes to the even 2, while 0.0234375 goes up to the even 8.
    const Case cases[] = {
        {{0.5f, 1.0f, 0.0f}, "0.500000 1.000000 0.000000"},
        {{0.0078125f, 0.0234375f, 0.0000005f}, "0.007812 0.023438 0.000000"},  // 2^-7, 3 * 2^-7; 5e-7 is a hair below the half
        {{-0.0f, -0.25f, -0.0000001f}, "-0.000000 -0.250000 -0.000000"},
        {{16777216.0f, 1e20f, 0.1f}, "16777216.000000 100000002004087734272.000000 0.100000"},
        {{std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()},
         "340282346638528859811704183484516925440.000000 -inf nan"},
    };
    const auto check = [&cases](const char* what) {
        ProjectFixture f;
        // The cases fill the first rows and one known value the rest, so both the start and the
        // end of the text can be checked.
        std::vector<S3DLUTEntry> table(k3DLUTEntryCount, S3DLUTEntry{1.5f, 2.5f, 3.5f});
        for (size_t i = 0; i < std::size(cases); ++i)
            table[i] = cases[i].entry;
        f.device.Set3DLUTTable(table.data());
        f.device.Set3DLUTFileName("a.cube");
        const std::string text = f.device.FormatCubeFile();
        std::string want = "FILENAME \"a.cube\"\r\nTITLE \"\"\r\nLUT_3D_SIZE 17\r\n";
        for (const Case& c : cases)
            want += std::string(c.row) + "\r\n";
        EXPECT_EQ(text.substr(0, want.size()), want) << what;
        const std::string last = "1.500000 2.500000 3.500000\r\n";
        ASSERT_GE(text.size(), last.size());
        EXPECT_EQ(text.substr(text.size() - last.size()), last) << what;
    };
    check("C locale");
    tqtest::ScopedCommaLocale comma;
    // A system may have no locale with a decimal comma; the second pass is then skipped, not
    // failed.
    if (comma.Ok())
        check("comma locale");
}

} // namespace
