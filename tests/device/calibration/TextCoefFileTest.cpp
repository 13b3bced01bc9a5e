// The matrix store's text coefficient files: exact bytes written (also under a
// comma-decimal locale), tagged and bare readers, normalisation, masked
// loads, progress and cancel, and malformed files refused with the store
// unchanged.
#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "tqcommon/ResultCodes.h"

#include "CoefTestFiles.h"
#include "support/RecordingProgressSink.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <iterator>
#include <locale>
#include <string>

using tqtest::CRecordingProgressSink;

using namespace coeftest;

namespace {

const char* const kTwoByOne = "[R7COEF20]\nwidth=2\nheight=1\n"
                              "    1,     0, 1.00000, 0.00000, 0.00000, 0.00000, 0.50000, 0.00000, 0.00000, 0.00000, "
                              "1.00000\n";

bool IsIdentity(const CChromaCorrectCoef& s, int32_t x, int32_t y)
{
    const SCoefMatrix* m = s.GetPixel(x, y);
    const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k)
        if (m->e[k] != id[k])
            return false;
    return true;
}

// Switches the process locale for one scope (tests only); false when the locale is missing.
class ScopedCommaLocale {
public:
    ScopedCommaLocale()
    {
        m_old = std::setlocale(LC_ALL, nullptr);
        m_ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        if (m_ok) {
            m_oldGlobal = std::locale::global(std::locale("de_DE.UTF-8"));
        }
    }
    ~ScopedCommaLocale()
    {
        std::setlocale(LC_ALL, m_old.c_str());
        if (m_ok)
            std::locale::global(m_oldGlobal);
    }
    bool Ok() const { return m_ok; }

private:
    std::string m_old;
    std::locale m_oldGlobal;
    bool m_ok = false;
};

} // namespace

// The writer's exact bytes: only pixels that are not the identity, five decimals, LF line ends.
TEST(TextCoefFile, WriterBytes)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/t.txt";
    CChromaCorrectCoef s;
    s.SetSize(2, 1);
    ASSERT_EQ(0, s.SaveToTextCoefFile(path.c_str(), nullptr));
    EXPECT_EQ("[R7COEF20]\nwidth=2\nheight=1\n", ReadFile(path));
    s.SetComponent(4, 1, 0, 0.5f);
    ASSERT_EQ(0, s.SaveToTextCoefFile(path.c_str(), nullptr));
    EXPECT_EQ(kTwoByOne, ReadFile(path));
    {
        ScopedCommaLocale comma;
        if (comma.Ok()) {
            ASSERT_EQ(0, s.SaveToTextCoefFile(path.c_str(), nullptr));
            EXPECT_EQ(kTwoByOne, ReadFile(path)) << "under de_DE.UTF-8";
            int32_t w = 1, h = 1;
            CChromaCorrectCoef back;
            back.SetSize(2, 1);
            ASSERT_EQ(0, back.LoadFromTextCoefFile(path.c_str(), 0, 0, &w, &h, false));
            EXPECT_FLOAT_EQ(0.5f, back.GetComponent(4, 1, 0));
        } else {
            std::printf("comma-decimal locale de_DE.UTF-8 not installed: locale part skipped\n");
        }
    }
    // A rectangle is written with coordinates relative to it; -0.0 counts as not the identity.
    CChromaCorrectCoef r;
    r.SetSize(4, 3);
    r.SetComponent(1, 2, 2, -0.0f);
    const SRect rect{1, 1, 3, 3};
    ASSERT_EQ(0, r.SaveRectToTextCoefFile(path.c_str(), &rect));
    EXPECT_EQ("[R7COEF20]\nwidth=2\nheight=2\n"
              "    1,     1, 1.00000, -0.00000, 0.00000, 0.00000, 1.00000, 0.00000, 0.00000, 0.00000, 1.00000\n",
              ReadFile(path));
    const SRect outside{2, 2, 5, 3};
    EXPECT_EQ(int32_t(0xE0830000), r.SaveRectToTextCoefFile(path.c_str(), &outside));
    EXPECT_EQ(int32_t(0xE0830000), r.SaveToTextCoefFile(nullptr, nullptr));
    EXPECT_EQ(int32_t(0xE0830011), r.SaveToTextCoefFile((dir.Path() + "/no/such").c_str(), nullptr));
}

// Tagged readers: size from the header or from the coordinates, the store reset to identity, normalisation.
TEST(TextCoefFile, TaggedReaders)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/t.txt";
    WriteFile(path, kTwoByOne);
    CChromaCorrectCoef s;
    s.SetSize(3, 2);
    s.SetComponent(0, 2, 1, 0.25f); // replaced by the identity on load
    int32_t w = 0, h = 0;
    ASSERT_EQ(0, GetSizeFromTextCoefFile(nullptr, path.c_str(), &w, &h));
    EXPECT_EQ(2, w);
    EXPECT_EQ(1, h);
    w = h = 0;
    ASSERT_EQ(0, s.LoadFromTextCoefFile(path.c_str(), 0, 0, &w, &h, false));
    EXPECT_EQ(2, w);
    EXPECT_EQ(1, h);
    EXPECT_FLOAT_EQ(0.5f, s.GetComponent(4, 1, 0));
    EXPECT_TRUE(IsIdentity(s, 0, 0));
    EXPECT_TRUE(IsIdentity(s, 2, 1));

    // CR LF reads like LF; an offset moves the pixels.
    WriteFile(path, "[R7COEF20]\r\nwidth=2\r\nheight=1\r\n1,0,1,0,0,0,0.25,0,0,0,1\r\n");
    ASSERT_EQ(0, s.LoadFromTextCoefFile(path.c_str(), 1, 1, &w, &h, false));
    EXPECT_FLOAT_EQ(0.25f, s.GetComponent(4, 2, 1));

    // Tags without a header: the size grows from the caller's start values.
    WriteFile(path, "[R7COEF10]\n0,0,1,0,0,0,1,0,0,0,1\n5, 2, 1,0,0,0,1,0,0,0,1\n");
    w = h = 1;
    ASSERT_EQ(0, GetSizeFromTextCoefFile(nullptr, path.c_str(), &w, &h));
    EXPECT_EQ(6, w);
    EXPECT_EQ(3, h);
    WriteFile(path, "[VU30]\n7,0,1,0,0,0,1,0,0,0,1\n");
    w = h = 1;
    ASSERT_EQ(0, GetSizeFromTextCoefFile(nullptr, path.c_str(), &w, &h));
    EXPECT_EQ(8, w);
    EXPECT_EQ(1, h);

    // Clamping and column normalisation; diagonalOnly drops the off-diagonal elements.
    WriteFile(path, "[R7COEF10]\n0,0,1.2,0,0,0,1,0,0,0,1\n1,0,0.7,0.2,0,0,0.8,0,0.6,0,1\n");
    ASSERT_EQ(0, s.LoadFromTextCoefFile(path.c_str(), 0, 0, &w, &h, false));
    EXPECT_FLOAT_EQ(1.0f, s.GetComponent(0, 0, 0));
    EXPECT_NEAR(0.7 / 1.3, s.GetComponent(0, 1, 0), 1e-6);
    EXPECT_NEAR(0.6 / 1.3, s.GetComponent(6, 1, 0), 1e-6);
    EXPECT_FLOAT_EQ(0.2f, s.GetComponent(1, 1, 0));
    ASSERT_EQ(0, s.LoadFromTextCoefFile(path.c_str(), 0, 0, &w, &h, true));
    EXPECT_EQ(0.0f, s.GetComponent(1, 1, 0));
    EXPECT_EQ(0.0f, s.GetComponent(6, 1, 0));
    EXPECT_NEAR(0.7 / 1.3, s.GetComponent(0, 1, 0), 1e-6);
}

// Bare files: 1-based row then column; an empty line ends the size reader but not the loader.
TEST(TextCoefFile, BareReaders)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/b.txt";
    WriteFile(path, "2,3,0.5,0,0,0,1,0,0,0,1\n");
    CChromaCorrectCoef s;
    s.SetSize(8, 8);
    int32_t w = -1, h = -1;
    ASSERT_EQ(0, GetSizeFromBareTextCoefFile(path.c_str(), &w, &h));
    EXPECT_EQ(3, w);
    EXPECT_EQ(2, h);
    ASSERT_EQ(0, s.LoadFromBareTextCoefFile(path.c_str(), 4, 5, &w, &h, false));
    EXPECT_FLOAT_EQ(0.5f, s.GetComponent(0, 6, 6));
    EXPECT_EQ(3, w);
    EXPECT_EQ(2, h);

    WriteFile(path, "1,1,0.5,0,0,0,1,0,0,0,1\n\n4,6,0.25,0,0,0,1,0,0,0,1\n");
    ASSERT_EQ(0, GetSizeFromBareTextCoefFile(path.c_str(), &w, &h));
    EXPECT_EQ(1, w);
    EXPECT_EQ(1, h);
    ASSERT_EQ(0, s.LoadFromBareTextCoefFile(path.c_str(), 0, 0, &w, &h, false));
    EXPECT_EQ(6, w);
    EXPECT_EQ(4, h);
    EXPECT_FLOAT_EQ(0.25f, s.GetComponent(0, 5, 3));
}

// Masked loads: with useRect only the flagged elements change, limited by their column; without it the plain loader runs.
TEST(TextCoefFile, MaskedLoads)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/m.txt";
    WriteFile(path, "[R7COEF10]\n0,0,0.8,0.3,0,0,0.6,0,0,0,1\n");
    CChromaCorrectCoef s;
    s.SetSize(4, 4);
    s.SetComponent(0, 1, 1, 0.0f);
    s.SetComponent(3, 1, 1, 0.5f);
    s.SetComponent(6, 1, 1, 0.4f); // column 0 holds 0.9 without e0
    SRect rect{1, 1, 3, 3};
    ASSERT_EQ(0, s.LoadFromTextCoefFileMasked(path.c_str(), rect, true, true, false, false, false, false, false, false,
                                              false, false));
    EXPECT_LE(s.GetComponent(0, 1, 1), 0.1f + 1e-6f);
    EXPECT_EQ(0.0f, s.GetComponent(1, 1, 1)); // not flagged
    EXPECT_EQ(3, rect.right);
    EXPECT_EQ(3, rect.bottom);
    // Region pixels the file does not name take the identity's flagged elements.
    EXPECT_FLOAT_EQ(1.0f, s.GetComponent(0, 2, 2));

    WriteFile(path, "2,2,0.5,0,0,0,1,0,0,0,1\n");
    SRect bare{2, 1, 0, 0};
    ASSERT_EQ(0, s.LoadFromBareTextCoefFileMasked(path.c_str(), bare, false, false, false, false, false, false, false,
                                                  false, false, false));
    EXPECT_FLOAT_EQ(0.5f, s.GetComponent(0, 3, 2));
    EXPECT_EQ(4, bare.right); // 2 + min(2, 4 - 2)
    EXPECT_EQ(3, bare.bottom);
    SRect empty{1, 1, 1, 3};
    EXPECT_EQ(int32_t(0xE0830000), s.LoadFromTextCoefFileMasked(path.c_str(), empty, true, true, true, true, true, true,
                                                               true, true, true, true));
}

// Progress and cancel of the readers and the writer.
TEST(TextCoefFile, ProgressAndCancel)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/p.txt";
    CChromaCorrectCoef s;
    s.SetSize(20, 10);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x)
            s.SetComponent(1, x, y, 0.01f * float(x));
    CRecordingProgressSink sink;
    SProgressRange range;
    range.pSink = &sink;
    ASSERT_EQ(0, s.SaveToTextCoefFile(&range, path.c_str(), nullptr));
    EXPECT_EQ(CRecordingProgressSink::Kind::Started, sink.Calls().front().kind);
    EXPECT_EQ((std::vector<int32_t>{0}), sink.Results());
    EXPECT_EQ(100u, sink.Progress().size()); // every other of 200 pixels
    EXPECT_EQ(E_FAIL, s.SaveToTextCoefFile(nullptr, path.c_str(), nullptr));

    // The loader over 50 to 100 percent: no begin, values from 0.5 up, the result at the end.
    sink.Clear();
    range.startPercent = 50;
    range.endPercent = 100;
    int32_t w = 0, h = 0;
    CChromaCorrectCoef back;
    back.SetSize(20, 10);
    ASSERT_EQ(0, back.LoadFromTextCoefFile(&range, path.c_str(), 0, 0, &w, &h, false));
    EXPECT_NE(CRecordingProgressSink::Kind::Started, sink.Calls().front().kind);
    EXPECT_GE(sink.Progress().front(), 0.5f);
    EXPECT_GT(sink.Progress().back(), 0.9f);
    EXPECT_LE(sink.Progress().back(), 1.0f);
    EXPECT_EQ((std::vector<int32_t>{0}), sink.Results());
    EXPECT_NEAR(0.19 / 1.19, back.GetComponent(1, 19, 9), 1e-5); // column 1 summed to 1.19
    EXPECT_EQ(E_FAIL, back.LoadFromTextCoefFile(nullptr, path.c_str(), 0, 0, &w, &h, false));

    // A size reader over 0 to 50 percent reports and gives no result; one that does not start at 0 stays silent.
    sink.Clear();
    range.startPercent = 0;
    range.endPercent = 50;
    ASSERT_EQ(0, GetSizeFromTextCoefFile(&range, path.c_str(), &w, &h));
    EXPECT_EQ(CRecordingProgressSink::Kind::Started, sink.Calls().front().kind);
    EXPECT_LE(sink.Progress().back(), 0.5f);
    EXPECT_TRUE(sink.Results().empty());

    // A cancel stops the loader with E_FAIL and the store as it was; the writer leaves the old file.
    sink.Clear();
    sink.CancelAfterProgress(3);
    range.startPercent = 50;
    range.endPercent = 100;
    back.SetSize(20, 10);
    EXPECT_EQ(E_FAIL, back.LoadFromTextCoefFile(&range, path.c_str(), 0, 0, &w, &h, false));
    EXPECT_EQ((std::vector<int32_t>{E_FAIL}), sink.Results());
    EXPECT_TRUE(IsIdentity(back, 19, 9));
    const std::string before = ReadFile(path);
    sink.Clear();
    EXPECT_EQ(E_FAIL, s.SaveToTextCoefFile(&range, (path).c_str(), nullptr));
    EXPECT_EQ(before, ReadFile(path));

    // Fewer than 100 pixels: a report at every line.
    sink.Clear();
    sink.CancelAfterProgress(-1);
    WriteFile(path, "[R7COEF20]\nwidth=3\nheight=1\n0,0,1,0,0,0,1,0,0,0,1\n1,0,1,0,0,0,1,0,0,0,1\n");
    CChromaCorrectCoef small;
    small.SetSize(3, 1);
    ASSERT_EQ(0, small.LoadFromTextCoefFile(&range, path.c_str(), 0, 0, &w, &h, false));
    EXPECT_EQ(2u, sink.Progress().size());
}

// Malformed files are refused with 0xE0830013 (or the open and argument codes) and the store unchanged.
TEST(TextCoefFile, MalformedFiles)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/bad.txt";
    CChromaCorrectCoef s;
    s.SetSize(4, 4);
    s.SetComponent(1, 3, 3, 0.125f);
    const std::string good = "0,0,0.5,0,0,0,1,0,0,0,1\n";
    const std::string longLine = "0,0,0.5,0,0,0,1,0,0,0,1" + std::string(2100, ' ') + "\n";
    struct Case { const char* name; std::string text; };
    const Case cases[] = {
        {"empty file", ""},
        {"empty first line", "\n[R7COEF20]\n"},
        {"leading blank before the tag", " [R7COEF20]\n" + good},
        {"unknown tag", "[R7COEF30]\n" + good},
        {"ten numbers", "[R7COEF10]\n0,0,1,0,0,0,1,0,0,0\n"},
        {"space before a comma", "[R7COEF10]\n0 ,0,1,0,0,0,1,0,0,0,1\n"},
        {"letters", "[R7COEF10]\n" + good + "x,y\n"},
        {"width above 65535", "[R7COEF20]\nwidth=65536\nheight=1\n" + good},
        {"negative height", "[R7COEF20]\nwidth=1\nheight=-1\n" + good},
        {"line over 2047 characters", "[R7COEF10]\n" + longLine},
    };
    for (const Case& c : cases) {
        WriteFile(path, c.text);
        int32_t w = 1, h = 1;
        EXPECT_EQ(int32_t(0xE0830013), GetSizeFromTextCoefFile(nullptr, path.c_str(), &w, &h)) << c.name;
        EXPECT_EQ(int32_t(0xE0830013), s.LoadFromTextCoefFile(path.c_str(), 0, 0, &w, &h, false)) << c.name;
        EXPECT_FLOAT_EQ(0.125f, s.GetComponent(1, 3, 3)) << c.name;
    }
    // Bare: a short line or an over-long one.
    for (const std::string& text : {good + "1,2,3\n", longLine}) {
        WriteFile(path, text);
        int32_t w = 0, h = 0;
        EXPECT_EQ(int32_t(0xE0830013), s.LoadFromBareTextCoefFile(path.c_str(), 0, 0, &w, &h, false));
        EXPECT_EQ(int32_t(0xE0830013), GetSizeFromBareTextCoefFile(path.c_str(), &w, &h));
    }
    EXPECT_FLOAT_EQ(0.125f, s.GetComponent(1, 3, 3));
    // A 2047-character line is still read; coordinates far outside are skipped and sizes stop at 65535.
    WriteFile(path, "[R7COEF10]\n2147483647,3,1,0,0,0,1,0,0,0,1" + std::string(2047 - 33, ' ') + "\n");
    int32_t w = 1, h = 1;
    ASSERT_EQ(0, s.LoadFromTextCoefFile(path.c_str(), 0, 0, &w, &h, false));
    EXPECT_EQ(65535, w);
    EXPECT_EQ(4, h);
    int32_t x = 0, y = 0;
    EXPECT_EQ(int32_t(0xE0830000), s.LoadFromTextCoefFile(path.c_str(), -1, 0, &x, &y, false));
    EXPECT_EQ(int32_t(0xE0830000), s.LoadFromTextCoefFile(nullptr, 0, 0, &x, &y, false));
    EXPECT_EQ(int32_t(0xE0830011), s.LoadFromTextCoefFile((dir.Path() + "/none").c_str(), 0, 0, &x, &y, false));
}
