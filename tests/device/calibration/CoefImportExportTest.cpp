// Imports and exports of the coefficient classes through the matrix store
// (exchange and text files), the virtual-pixel classes' own bare-text
// parser, and refusals that leave the pixels and the disk as they were.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"
#include "tqcommon/ResultCodes.h"

#include "CoefTestFiles.h"
#include "support/AssertCapture.h"
#include "support/RecordingProgressSink.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

using tqtest::CRecordingProgressSink;

using namespace coeftest;

namespace {

// The word a store value becomes in the tiles.
uint16_t ToWord(float v)
{
    // Adding a half before truncating rounds to the nearest word, halves upward for positive
    // values: 0.5 gives 32767.5 + 0.5 = 32768, and 0.75 gives 49151.25 + 0.5, cut to 49151.
    const float t = std::trunc(v * 65535.0f + 0.5f);
    // The bounds are tested before the cast because converting a float outside the range of
    // uint16_t is undefined. Values below 0 end at 0, and 1.0 or more ends at 0xFFFF.
    return t <= 0 ? 0 : t >= 65535.0f ? 0xFFFF : uint16_t(t);
}

// A store whose every pixel differs: element k of (x, y) is (x + 3y + k) / 1000 on the diagonal, half that off it.
void FillPattern(CChromaCorrectCoef& s, int32_t w, int32_t h)
{
    s.SetSize(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            SCoefMatrix m;
            // Elements 0, 4 and 8 are the diagonal. A step in x moves a diagonal element by 0.001,
            // about 65 words, and a step in y by three times that, so an import that lands one
            // pixel off shows. Pixel (1, 1) has e[4] = 8 / 1000 and e[1] = 5 / 2000. Even a 100 by
            // 100 pattern peaks at 404 / 1000, so ToWord never clamps it.
            for (int32_t k = 0; k < 9; ++k)
                m.e[k] = float(x + 3 * y + k) / (k % 4 == 0 ? 1000.0f : 2000.0f);
            s.SetPixel(x, y, &m);
        }
}

} // namespace

// Exports copy the tiles into the store: B's rectangle becomes diagonal matrices in a file of the rectangle's size.
TEST(CoefImportExport, Exports)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/b.9f";
    CCNewBrightCorrectCoef b(&SharedData());
    ASSERT_EQ(0, b.SetSize(300, 100));
    // Three different words, so a channel that ends up in the wrong diagonal element is noticed.
    const S3WordCoef rec = {{0x8000, 0x4000, 0x2000}};
    ASSERT_EQ(0, b.FillBrightCoef(100, 50, 100, 30, &rec));
    // FillBrightCoef takes an origin and a size, while SRect holds edges with right and bottom
    // exclusive: 100 + 100 = 200 and 50 + 30 = 80.
    const SRect rect{100, 50, 200, 80};
    ASSERT_EQ(0, b.Export9fCoefFileRect(path.c_str(), &rect));
    // The store reaches from the object's origin to the rectangle's right and bottom edges, so it
    // is 200 by 80 although the file holds only 100 by 30. These dimensions can still be read once
    // the pixels are released.
    EXPECT_EQ(200, b.GetCoefStore()->GetWidth());
    EXPECT_EQ(80, b.GetCoefStore()->GetHeight());
    EXPECT_FALSE(b.GetCoefStore()->HasPixels()); // released after the write
    int32_t w = 0, h = 0;
    ASSERT_EQ(0, GetSizeFrom9fCoefFile(path.c_str(), &w, &h));
    EXPECT_EQ(100, w);
    EXPECT_EQ(30, h);
    CChromaCorrectCoef back;
    back.SetSize(100, 30);
    ASSERT_EQ(0, back.LoadFrom9fCoefFile(path.c_str()));
    // The last pixel of the file, which is (199, 79) in the object. It matches only if the
    // rectangle was written from its own origin and in full.
    const SCoefMatrix* m = back.GetPixel(99, 29);
    EXPECT_FLOAT_EQ(float(0x8000) / 65535.0f, m->e[0]);
    EXPECT_FLOAT_EQ(float(0x4000) / 65535.0f, m->e[4]);
    EXPECT_FLOAT_EQ(float(0x2000) / 65535.0f, m->e[8]);
    EXPECT_EQ(0.0f, m->e[1]);
    EXPECT_EQ(0.0f, m->e[3]);

    // Whole-object exports round-trip through the imports, for every file kind.
    CCNewChromaCorrectCoef c(&SharedData());
    ASSERT_EQ(0, c.SetSize(40, 20));
    // Each column adds up to less than 65535 (40000 + 3000 + 5000 = 48000 in the first), and all
    // nine words differ, so a transposed matrix cannot pass.
    const S9WordCoef cr = {{40000, 1000, 2000, 3000, 50000, 4000, 5000, 6000, 30000}};
    ASSERT_EQ(0, c.FillChromaCoef(0, 0, 40, 20, &cr, nullptr));
    const std::string f9 = dir.Path() + "/c.9f", t = dir.Path() + "/c.txt";
    ASSERT_EQ(0, c.Export9fCoefFile(f9.c_str(), nullptr));
    ASSERT_EQ(0, c.ExportTextCoefFile(t.c_str(), nullptr));
    for (const std::string& file : {f9, t}) {
        // A new object for each file, still neutral before the import, so the text pass cannot
        // succeed on pixels left by the 9f pass.
        CCNewChromaCorrectCoef d(&SharedData());
        ASSERT_EQ(0, d.SetSize(40, 20));
        int32_t iw = 1, ih = 1;
        ASSERT_EQ(0, file == f9 ? d.Import9fCoefFile(file.c_str()) : d.ImportTextCoefFile(file.c_str(), 0, 0, &iw, &ih, false));
        const S9WordCoef got = d.GetPixelChromaCoefData(39, 19);
        // The 9f file must return the exact words. The text file may be off by one, which leaves
        // room for the step through printed decimals.
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(cr.w[k], got.w[k], file == f9 ? 0 : 1) << file << " word " << k;
    }
    // A rectangle the store cannot describe is refused before anything is written.
    const SRect bad{-1, 0, 5, 5};
    // A negative edge and a missing rectangle get the same argument error from different export
    // kinds.
    EXPECT_EQ(int32_t(0xE0830000), c.Export3BCoefFileRect((dir.Path() + "/x").c_str(), &bad));
    EXPECT_EQ(int32_t(0xE0830000), c.Export9fCoefFileRectEx((dir.Path() + "/x").c_str(), nullptr, 1));
}

// Whole-file imports: B keeps the diagonal of a 9B file, C takes all nine; the file lands at (0, 0), cut by the object.
TEST(CoefImportExport, WholeImports)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/p.9B";
    CChromaCorrectCoef file;
    FillPattern(file, 30, 20);
    ASSERT_EQ(0, file.SaveWholeTo9BCoefFile(path.c_str(), nullptr));
    // The expected values are read back from the file and not taken from FillPattern, so any
    // precision the 9B format gives up is already in them and the words can be compared exactly.
    CChromaCorrectCoef ref;
    ref.SetSize(30, 20);
    ASSERT_EQ(0, ref.LoadWholeFrom9BCoefFile(path.c_str()));

    CCNewBrightCorrectCoef b(&SharedData());
    CCNewChromaCorrectCoef c(&SharedData());
    // The 25 by 25 object is narrower than the 30 by 20 file but taller. They share x 0 to 24 and
    // y 0 to 19, whose corners the loops visit; file columns 25 to 29 are dropped and rows 20 to
    // 24 get nothing.
    ASSERT_EQ(0, b.SetSize(25, 25));
    ASSERT_EQ(0, c.SetSize(25, 25));
    ASSERT_EQ(0, b.Import9BCoefFile(path.c_str()));
    ASSERT_EQ(0, c.Import9BCoefFile(path.c_str()));
    for (int32_t y : {0, 19})
        for (int32_t x : {0, 24}) {
            const SCoefMatrix* m = ref.GetPixel(x, y);
            const S3WordCoef bw = b.GetPixelBrightCoefData(x, y);
            EXPECT_EQ(ToWord(m->e[0]), bw.w[0]);
            EXPECT_EQ(ToWord(m->e[4]), bw.w[1]);
            EXPECT_EQ(ToWord(m->e[8]), bw.w[2]);
            const S9WordCoef cw = c.GetPixelChromaCoefData(x, y);
            for (int k = 0; k < 9; ++k)
                EXPECT_EQ(ToWord(m->e[k]), cw.w[k]) << k;
        }
    EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(0, 20).w[0]); // below the file

    // A file that does not read leaves the tiles and returns its code.
    WriteFile(path, "not a coefficient file at all");
    // Small words that neither the pattern nor the neutral value would leave here. The single
    // check after the four failing imports covers them all, since a write by any of them to pixel
    // (3, 3) would remain.
    const S3WordCoef mark = {{7, 8, 9}};
    ASSERT_EQ(0, b.FillBrightCoef(0, 0, 25, 25, &mark));
    EXPECT_LT(b.Import9BCoefFile(path.c_str()), 0);
    EXPECT_LT(b.Import3fCoefFile(path.c_str()), 0);
    EXPECT_LT(b.Import9fCoefFileEx(path.c_str(), nullptr), 0);
    // A file that is not there has its own code, 0xE0830011, apart from the errors for content
    // that cannot be read.
    EXPECT_EQ(int32_t(0xE0830011), b.Import3BCoefFile((dir.Path() + "/none").c_str()));
    EXPECT_EQ(7, b.GetPixelBrightCoefData(3, 3).w[0]);
}

// Imports into a rectangle: with useRect no more than the rectangle's size is taken, without it up to the object's edge.
TEST(CoefImportExport, ImportsIntoARectangle)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/r.9B";
    CChromaCorrectCoef file;
    FillPattern(file, 100, 100);
    ASSERT_EQ(0, file.SaveWholeTo9BCoefFile(path.c_str(), nullptr));
    CChromaCorrectCoef ref;
    ref.SetSize(100, 100);
    ASSERT_EQ(0, ref.LoadWholeFrom9BCoefFile(path.c_str()));

    CCNewChromaCorrectCoef c(&SharedData());
    ASSERT_EQ(0, c.SetSize(64, 64));
    // 40 by 20 pixels. File pixel (0, 0) lands on (10, 10) and file pixel (39, 19) on (49, 29),
    // the last one inside. The neighbours at x = 50, y = 30 and x = 9 must stay neutral.
    SRect rect{10, 10, 50, 30};
    ASSERT_EQ(0, c.LoadFrom9BCoefFile(path.c_str(), &rect, true, 1, 1, 1, 1, 1, 1, 1, 1, 1));
    EXPECT_EQ(10, rect.left);
    EXPECT_EQ(50, rect.right);
    EXPECT_EQ(30, rect.bottom);
    EXPECT_EQ(ToWord(ref.GetPixel(0, 0)->e[1]), c.GetPixelChromaCoefData(10, 10).w[1]);
    EXPECT_EQ(ToWord(ref.GetPixel(39, 19)->e[0]), c.GetPixelChromaCoefData(49, 29).w[0]);
    EXPECT_EQ(0xFFFF, c.GetPixelChromaCoefData(50, 29).w[0]);
    EXPECT_EQ(0xFFFF, c.GetPixelChromaCoefData(49, 30).w[0]);
    EXPECT_EQ(0xFFFF, c.GetPixelChromaCoefData(9, 10).w[0]);

    // Sizing again puts the pixels back to neutral, so the words checked next come from the second
    // import alone.
    ASSERT_EQ(0, c.SetSize(64, 64));
    rect = SRect{10, 10, 50, 30};
    ASSERT_EQ(0, c.LoadFrom9BCoefFile(path.c_str(), &rect, false, 1, 1, 1, 1, 1, 1, 1, 1, 1));
    // The call writes the area it used back into the rectangle. From (10, 10) the 100 by 100 file
    // would reach 110, so both edges are cut to 64, and file pixel (53, 53) is the last to land,
    // on (63, 63).
    EXPECT_EQ(64, rect.right);
    EXPECT_EQ(64, rect.bottom);
    EXPECT_EQ(ToWord(ref.GetPixel(53, 53)->e[8]), c.GetPixelChromaCoefData(63, 63).w[8]);

    // Only the flagged elements come from the file; the others take the identity's.
    ASSERT_EQ(0, c.SetSize(64, 64));
    rect = SRect{0, 0, 64, 64};
    // The nine flags follow the matrix elements in order. In the file e[4] of pixel (5, 5) is
    // about 0.024 and e[1] about 0.0105, so 0xFFFF and 0 can only be identity values.
    ASSERT_EQ(0, c.LoadFrom9BCoefFile(path.c_str(), &rect, true, 1, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(ToWord(ref.GetPixel(5, 5)->e[0]), c.GetPixelChromaCoefData(5, 5).w[0]);
    EXPECT_EQ(0xFFFF, c.GetPixelChromaCoefData(5, 5).w[4]);
    EXPECT_EQ(0, c.GetPixelChromaCoefData(5, 5).w[1]);

    // Refusals: an empty rectangle with useRect, a negative origin, the class without the operation.
    rect = SRect{10, 10, 10, 30};
    EXPECT_EQ(int32_t(0xE0830000), c.LoadFrom9BCoefFile(path.c_str(), &rect, true, 1, 1, 1, 1, 1, 1, 1, 1, 1));
    rect = SRect{-1, 0, 10, 10};
    EXPECT_EQ(int32_t(0xE0830000), c.LoadFrom3BCoefFile(path.c_str(), &rect, true, 1, 1, 1));
    CCNewBrightCorrectCoef b(&SharedData());
    ASSERT_EQ(0, b.SetSize(8, 8));
    // The rectangle is valid for the object, so the E_FAIL results below speak of the operation
    // and not of the arguments, which would give 0xE0830000.
    rect = SRect{0, 0, 8, 8};
    EXPECT_EQ(E_FAIL, b.LoadFrom3fCoefFile(path.c_str(), &rect, true, 1, 1, 1));
    EXPECT_EQ(E_FAIL, c.LoadFrom9fCoefFile(path.c_str(), &rect, true, 1, 1, 1, 1, 1, 1, 1, 1, 1));
    EXPECT_EQ(E_FAIL, b.Import3fCoefFileEx(path.c_str(), nullptr));
    EXPECT_EQ(E_FAIL, c.Import9fCoefFileEx(path.c_str(), nullptr));
}

// Text imports at an offset report the area written; the Ex form covers 0-50 and 50-100 percent.
TEST(CoefImportExport, TextImports)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/t.txt";
    std::string text = "[R7COEF20]\nwidth=50\nheight=4\n";
    // In the headed format the column comes first and both indices count from 0: these lines fill
    // only the last of the four rows, y = 3.
    for (int x = 0; x < 50; ++x)
        text += std::to_string(x) + ", 3, 0.5,0,0, 0,0.25,0, 0,0,1\n";
    WriteFile(path, text);
    CCNewChromaCorrectCoef c(&SharedData());
    ASSERT_EQ(0, c.SetSize(120, 10));
    int32_t w = 1, h = 1;
    // At offset (100, 2) row 3 lands on y = 5, and columns 0 to 19 fit before the object's edge at
    // 120. The reported height is 4 although only one row has lines, so it follows the header's
    // area and not the lines' extent.
    ASSERT_EQ(0, c.ImportTextCoefFile(path.c_str(), 100, 2, &w, &h, false));
    EXPECT_EQ(20, w);
    EXPECT_EQ(4, h);
    EXPECT_EQ(32768, c.GetPixelChromaCoefData(100, 5).w[0]);
    EXPECT_EQ(32768, c.GetPixelChromaCoefData(119, 5).w[0]);
    EXPECT_EQ(0xFFFF, c.GetPixelChromaCoefData(99, 5).w[0]);

    CRecordingProgressSink sink;
    SProgressRange range;
    range.pSink = &sink;
    CCNewBrightCorrectCoef b(&SharedData());
    ASSERT_EQ(0, b.SetSize(60, 10));
    w = h = 1;
    ASSERT_EQ(0, b.ImportTextCoefFileEx(&range, path.c_str(), 0, 0, &w, &h, true));
    EXPECT_EQ(50, w);
    EXPECT_EQ(16384, b.GetPixelBrightCoefData(49, 3).w[1]);
    // The reports must never go backwards and must fall in both halves, since reading and applying
    // share one range.
    const std::vector<float> p = sink.Progress();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(CRecordingProgressSink::Kind::Started, sink.Calls().front().kind);
    EXPECT_LE(p.front(), 0.5f);
    EXPECT_GT(p.back(), 0.5f);
    for (size_t i = 1; i < p.size(); ++i)
        EXPECT_LE(p[i - 1], p[i]);
    EXPECT_EQ((std::vector<int32_t>{0}), sink.Results()); // one result, at the end of the load
    // The caller's range is changed by the call and is left on its second half.
    EXPECT_EQ(50, range.startPercent);
    EXPECT_EQ(100, range.endPercent);
    EXPECT_EQ(int32_t(0xE0830000), b.ImportTextCoefFileEx(nullptr, path.c_str(), 0, 0, &w, &h, true));

    // A bare file; a malformed file leaves the pixels.
    WriteFile(path, "2,3,0.5,0,0,0,1,0,0,0,1\n");
    ASSERT_EQ(0, b.ImportBareTextCoefFile(path.c_str(), 1, 1, &w, &h, false));
    EXPECT_EQ(32768, b.GetPixelBrightCoefData(3, 2).w[0]);
    EXPECT_EQ(3, w);
    EXPECT_EQ(2, h);
    // The data line stops after one of its nine coefficients. Both import forms must refuse it
    // with 0xE0830013 and keep the 32768 written by the bare file.
    WriteFile(path, "[R7COEF20]\nwidth=2\nheight=1\n0,0,0.5\n");
    EXPECT_EQ(int32_t(0xE0830013), b.ImportTextCoefFile(path.c_str(), 0, 0, &w, &h, false));
    SRect rect{0, 0, 5, 5};
    EXPECT_EQ(int32_t(0xE0830013), b.LoadFromTextCoefFile(path.c_str(), &rect, true, 1, 1, 1, 1, 1, 1, 1, 1, 1));
    EXPECT_EQ(32768, b.GetPixelBrightCoefData(3, 2).w[0]);
}

// The virtual-pixel classes' bare parser: rounding, column normalisation, the area counted.
TEST(CoefImportExport, VirtualBareText)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/v.txt";
    WriteFile(path, "3,5,0.9,0,0,0,0.8,0,0,0,0.7\n");
    CVirtualGreenBrightCorrectCoef vb(&SharedData());
    vb.m_kind = 2;
    ASSERT_EQ(0, vb.SetSize(10, 10));
    const S4WordCoef start = {{1, 2, 3, 4}};
    ASSERT_EQ(0, vb.FillVirtualBrightCoef(0, 0, 10, 10, start));
    int32_t w = -1, h = -1;
    ASSERT_EQ(0, vb.ImportBareTextCoefFile(path.c_str(), 0, 0, &w, &h, false));
    EXPECT_EQ(5, w);
    EXPECT_EQ(3, h);
    // Row 3, column 5 is pixel (4, 2). The three gains go to words 0, 1 and 3: 0.9 * 65535 + 0.5 =
    // 58982. Word 2, the second green, keeps its starting 3.
    EXPECT_EQ(58982, vb.GetPixelWord(0, 4, 2));
    EXPECT_EQ(52428, vb.GetPixelWord(1, 4, 2));
    EXPECT_EQ(3, vb.GetPixelWord(2, 4, 2));
    EXPECT_EQ(45875, vb.GetPixelWord(3, 4, 2));

    WriteFile(path, "1,1,0.8,0,0,0.6,1,0,0,0,1\n");
    CVirtualGreenChromaCorrectCoef vc(&SharedData());
    vc.m_kind = 2;
    ASSERT_EQ(0, vc.SetSize(4, 4));
    ASSERT_EQ(0, vc.ImportBareTextCoefFile(path.c_str(), 0, 0, &w, &h, false));
    // The first column sums to 0.8 + 0.6 = 1.4, above 1, so it is divided by that sum: 0.8 / 1.4
    // gives 37449 and 0.6 / 1.4 gives 28086. Word 4 holds e[3] because a pixel has three rows of
    // four words, with the second green as the third column.
    EXPECT_EQ(37449, vc.GetPixelWord(0, 0, 0));
    EXPECT_EQ(28086, vc.GetPixelWord(4, 0, 0));
    EXPECT_EQ(0xFFFF, vc.GetPixelWord(6, 0, 0)); // the second green keeps its value

    // Lines outside the object are neither applied nor counted; a bad line anywhere changes nothing.
    WriteFile(path, "1,1,0.5,0,0,0,0.5,0,0,0,0.5\n20,1,0.5,0,0,0,0.5,0,0,0,0.5\n");
    // With offset (9, 0) the first line lands on (9, 0), the last column. The second names row 20,
    // so y = 19, beyond the object's 10 rows.
    ASSERT_EQ(0, vb.ImportBareTextCoefFile(path.c_str(), 9, 0, &w, &h, false));
    EXPECT_EQ(1, w);
    EXPECT_EQ(1, h);
    EXPECT_EQ(32768, vb.GetPixelWord(0, 9, 0));
    // A header line, a row index of 0 and a line cut short. In the last two a valid line of zeros
    // comes first, so pixel (0, 0) would turn to 0 if lines were applied before the whole file had
    // been checked.
    for (const std::string& bad : {std::string("[R7COEF20]\n1,1,0,0,0,0,0,0,0,0,0\n"),
                                   std::string("1,1,0,0,0,0,0,0,0,0,0\n0,2,0,0,0,0,0,0,0,0,0\n"),
                                   std::string("1,1,0,0,0,0,0,0,0,0,0\n1,2,0,0\n")}) {
        WriteFile(path, bad);
        EXPECT_EQ(E_FAIL, vb.ImportBareTextCoefFile(path.c_str(), 0, 0, &w, &h, false));
        EXPECT_EQ(E_FAIL, vc.ImportBareTextCoefFile(path.c_str(), 0, 0, &w, &h, false));
    }
    EXPECT_EQ(1, vb.GetPixelWord(0, 0, 0));
    EXPECT_EQ(37449, vc.GetPixelWord(0, 0, 0));
    EXPECT_EQ(int32_t(0xE0830000), vb.ImportBareTextCoefFile(path.c_str(), -1, 0, &w, &h, false));
    EXPECT_EQ(int32_t(0xE0830011), vc.ImportBareTextCoefFile((dir.Path() + "/none").c_str(), 0, 0, &w, &h, false));
}

// The option flags of the virtual-pixel imports, line import and rectangle import alike.
TEST(CoefImportExport, VirtualGreenFlags)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/g.txt";
    // The green column is 0.1, 0.25, 0.2, so each of its words can be told apart. No column sums
    // above 1, and the expected words show that such columns are not scaled.
    WriteFile(path, "1,1,0.5,0.1,0,0,0.25,0,0,0.2,0.75\n");
    struct Case {
        bool onlyGreen, clearGreen, diagonal;
        std::vector<uint16_t> vb;  // words of VB pixel (0, 0), from {1, 2, 3, 4}
        std::vector<uint16_t> vc;  // words 0, 1, 2, 5, 6, 9, 10, 11 of VC pixel (0, 0), from the identity
    };
    // With the green-only flag just the second green words change, taking the file's green column.
    // The clear flag sets them to 0 and wins when both are set. The diagonal option drops 0.1 and
    // 0.2, which leaves VB's words as they were because it holds gains only.
    const Case cases[] = {
        {false, false, false, {32768, 16384, 3, 49151}, {32768, 6554, 0, 16384, 0xFFFF, 13107, 0, 49151}},
        {true, false, false, {1, 2, 16384, 4}, {0xFFFF, 0, 6554, 0xFFFF, 16384, 0, 13107, 0xFFFF}},
        {false, true, false, {32768, 16384, 0, 49151}, {32768, 6554, 0, 16384, 0, 13107, 0, 49151}},
        {true, true, false, {1, 2, 0, 4}, {0xFFFF, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF}},
        {false, false, true, {32768, 16384, 3, 49151}, {32768, 0, 0, 16384, 0xFFFF, 0, 0, 49151}},
        {true, false, true, {1, 2, 16384, 4}, {0xFFFF, 0, 0, 0xFFFF, 16384, 0, 0, 0xFFFF}},
    };
    // The skipped words 3, 4, 7 and 8 belong to elements that are 0 in the file.
    const int32_t vcWords[8] = {0, 1, 2, 5, 6, 9, 10, 11};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "only " << k.onlyGreen << " clear " << k.clearGreen << " diagonal "
                                        << k.diagonal);
        for (bool viaRect : {false, true}) {
            // New objects for each pass, because both the option flags and the pixels would
            // otherwise carry over.
            CVirtualGreenBrightCorrectCoef vb(&SharedData());
            CVirtualGreenChromaCorrectCoef vc(&SharedData());
            vb.m_kind = vc.m_kind = 2;
            ASSERT_EQ(0, vb.SetSize(4, 4));
            ASSERT_EQ(0, vc.SetSize(4, 4));
            const S4WordCoef start = {{1, 2, 3, 4}};
            ASSERT_EQ(0, vb.FillVirtualBrightCoef(0, 0, 4, 4, start));
            vb.SetVirtualGreenOnly(k.onlyGreen);
            vb.SetClearVirtualGreen(k.clearGreen);
            vc.SetVirtualGreenOnly(k.onlyGreen);
            vc.SetClearVirtualGreen(k.clearGreen);
            int32_t w = 0, h = 0;
            SRect rect{0, 0, 2, 2};
            if (viaRect) {
                if (k.diagonal)
                    continue; // the rectangle import takes no diagonal option
                ASSERT_EQ(0, vb.LoadFromBareTextCoefFile(path.c_str(), &rect, true, 1, 1, 1, 1, 1, 1, 1, 1, 1));
                // The load may have written its area into the rectangle, so it is set again before
                // the second class uses it.
                rect = SRect{0, 0, 2, 2};
                ASSERT_EQ(0, vc.LoadFromBareTextCoefFile(path.c_str(), &rect, true, 1, 1, 1, 1, 1, 1, 1, 1, 1));
            } else {
                ASSERT_EQ(0, vb.ImportBareTextCoefFile(path.c_str(), 0, 0, &w, &h, k.diagonal));
                ASSERT_EQ(0, vc.ImportBareTextCoefFile(path.c_str(), 0, 0, &w, &h, k.diagonal));
            }
            std::vector<uint16_t> gotVb, gotVc;
            for (int32_t e = 0; e < 4; ++e)
                gotVb.push_back(vb.GetPixelWord(e, 0, 0));
            for (int32_t e : vcWords)
                gotVc.push_back(vc.GetPixelWord(e, 0, 0));
            EXPECT_EQ(k.vb, gotVb) << (viaRect ? "rectangle" : "line");
            EXPECT_EQ(k.vc, gotVc) << (viaRect ? "rectangle" : "line");
        }
    }
}

// VB's rectangle import fills the whole rectangle: pixels no line names take the neutral gains, their second green stays.
TEST(CoefImportExport, VirtualRectangleImport)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/r.txt";
    WriteFile(path, "1,1,0.5,0,0,0,0.5,0,0,0,0.5\n");
    CVirtualGreenBrightCorrectCoef vb(&SharedData());
    vb.m_kind = 2;
    ASSERT_EQ(0, vb.SetSize(20, 20));
    const S4WordCoef start = {{1, 2, 3, 4}};
    ASSERT_EQ(0, vb.FillVirtualBrightCoef(0, 0, 20, 20, start));
    SRect rect{0, 0, 10, 10};
    // All nine element flags are 0 here, yet the line's 0.5 must still arrive: VB's gains do not
    // depend on them.
    ASSERT_EQ(0, vb.LoadFromBareTextCoefFile(path.c_str(), &rect, true, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(10, rect.right);
    EXPECT_EQ(10, rect.bottom);
    EXPECT_EQ(32768, vb.GetPixelWord(0, 0, 0));
    int32_t neutral = 0;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            if (x + y > 0 && vb.GetPixelWord(0, x, y) == 0xFFFF && vb.GetPixelWord(1, x, y) == 0xFFFF &&
                vb.GetPixelWord(3, x, y) == 0xFFFF && vb.GetPixelWord(2, x, y) == 3)
                ++neutral;
    // The 10 by 10 rectangle less pixel (0, 0), which the file's line names.
    EXPECT_EQ(99, neutral);
    EXPECT_EQ(1, vb.GetPixelWord(0, 10, 0)); // outside the rectangle
    // Without useRect the area is the lines' extent.
    rect = SRect{5, 5, 6, 6};
    ASSERT_EQ(0, vb.LoadFromBareTextCoefFile(path.c_str(), &rect, false, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    // One line at row 1, column 1 is a 1 by 1 extent, so the right edge is 5 + 1.
    EXPECT_EQ(6, rect.right);
    EXPECT_EQ(32768, vb.GetPixelWord(3, 5, 5));
    rect = SRect{0, 0, 0, 5};
    EXPECT_EQ(int32_t(0xE0830000), vb.LoadFromBareTextCoefFile(path.c_str(), &rect, true, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

// VB and VC refuse the exports and the store imports without touching the disk; B and C without a store path refuse too.
TEST(CoefImportExport, VirtualClassesRefuse)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/out";
    CVirtualGreenBrightCorrectCoef vb(&SharedData());
    CVirtualGreenChromaCorrectCoef vc(&SharedData());
    ASSERT_EQ(0, vb.SetSize(4, 4));
    ASSERT_EQ(0, vc.SetSize(4, 4));
    const SRect rect{0, 0, 4, 4};
    SRect r = rect;
    int32_t w = 0, h = 0;
    SProgressRange range;
    for (CColorCorrectCoef* c : std::initializer_list<CColorCorrectCoef*>{&vb, &vc}) {
        // No file exists at the path, yet the text imports below return 0xE0830003 and not the
        // missing-file code, so the class is refused before the file matters.
        EXPECT_EQ(int32_t(0xE0830003), c->ExportTextCoefFile(path.c_str(), nullptr));
        EXPECT_EQ(int32_t(0xE0830003), c->ExportTextCoefFileEx(&range, path.c_str(), nullptr));
        EXPECT_EQ(int32_t(0xE0830003), c->ImportTextCoefFile(path.c_str(), 0, 0, &w, &h, false));
        EXPECT_EQ(int32_t(0xE0830003), c->ImportTextCoefFileEx(&range, path.c_str(), 0, 0, &w, &h, false));
        EXPECT_EQ(E_FAIL, c->Export9fCoefFile(path.c_str(), nullptr));
        EXPECT_EQ(E_FAIL, c->Export3BCoefFileRect(path.c_str(), &rect));
        EXPECT_EQ(E_FAIL, c->Export9BCoefFileRectEx(path.c_str(), &rect, 1));
        EXPECT_EQ(E_FAIL, c->Import9BCoefFile(path.c_str()));
        EXPECT_EQ(E_FAIL, c->LoadFromTextCoefFile(path.c_str(), &r, true, 1, 1, 1, 1, 1, 1, 1, 1, 1));
        EXPECT_EQ(E_FAIL, c->GetSizeFrom9BCoefFile(path.c_str(), &w, &h));
    }
    // The directory began empty, so a count of 0 shows that no refused export left even an empty
    // file behind.
    EXPECT_EQ(0u, FilesIn(dir.Path()));
}
