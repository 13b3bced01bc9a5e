// The float matrix store: sizing, pixels, element operations, copies, the raw
// file and the conversions to and from the exchange files' cell grids.
#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "tqcommon/MassiveBuf.h"
#include "tqcommon/ResultCodes.h"

#include "support/RecordingProgressSink.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Elements run row by row, so 0, 4 and 8 are the diagonal and a column holds elements c, c + 3 and
// c + 6. The column-limit tests below rely on this numbering.
constexpr SCoefMatrix kId = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

// Gives the nine elements different values, so a matrix with two elements swapped no longer
// compares equal. Filled(0.2f) runs from 0.20 to 0.28.
SCoefMatrix Filled(float base)
{
    SCoefMatrix m;
    for (int k = 0; k < 9; ++k)
        m.e[k] = base + 0.01f * float(k);
    return m;
}

// Compares bits, not values: +0 and -0 differ, and two NaNs with the same bits are equal. Expected
// matrices must therefore be computed with the same float expression as the stored ones.
bool Same(const SCoefMatrix& a, const SCoefMatrix& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Turns signed chars into unsigned bytes, so a file byte such as 0xba compares as 186 and not as a
// negative number.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A store whose pixel (x, y) holds Filled(x + 10 y) / 1000.
void Number(CChromaCorrectCoef& s)
{
    // The number x + 10 y is unique only while the store is at most 10 pixels wide; in a wider one
    // (10, 0) and (0, 1) would hold the same matrix.
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) {
            const SCoefMatrix m = Filled(float(x + 10 * y) / 1000.0f);
            s.SetPixel(x, y, &m);
        }
}

} // namespace

// Sizing: an empty request keeps the old size without pixels; a new size is all identity.
TEST(ChromaCorrectCoef, SizingAndIdentity)
{
    CChromaCorrectCoef s;
    s.SetSize(10, 10);
    ASSERT_TRUE(s.HasPixels());
    // The pixels go but width and height stay at 10, so a caller has to ask HasPixels and cannot
    // judge by the size. GetPixel then gives null, while GetPixelOrIdentity still gives a usable
    // matrix.
    s.SetSize(0, 5);
    EXPECT_FALSE(s.HasPixels());
    EXPECT_EQ(10, s.GetWidth());
    EXPECT_EQ(nullptr, s.GetPixel(0, 0));
    EXPECT_TRUE(Same(kId, *s.GetPixelOrIdentity(0, 0)));

    s.SetSize(4, 3);
    // 4 x 3 pixels of 36 bytes are 432 bytes. The 8 extra bytes keep the 0xAB fill, and the check
    // of byte 432 shows that the copy stops at its end.
    std::vector<uint8_t> buf(432 + 8, 0xAB);
    ASSERT_TRUE(s.CopyToBuffer(buf.data()));
    for (int i = 0; i < 12; ++i) {
        SCoefMatrix m;
        std::memcpy(&m, buf.data() + 36 * i, 36);
        EXPECT_TRUE(Same(kId, m)) << i;
    }
    EXPECT_EQ(0xAB, buf[432]);
    EXPECT_EQ(nullptr, s.GetPixel(-1, 0));
    // Column 4 is one past the width. With row-by-row storage a check of the flat index alone
    // would accept it and return pixel (0, 1), so x has to be checked against the width by itself.
    EXPECT_EQ(nullptr, s.GetPixel(4, 0));
    const SCoefMatrix m = Filled(0.2f);
    s.SetPixel(4, 0, &m);
    s.SetPixel(-1, 0, &m);
    EXPECT_TRUE(Same(kId, *s.GetPixel(3, 0)));
    EXPECT_EQ(s.GetPixel(0, 0), s.GetBuffer());

    // A copy is independent and equal.
    s.SetPixel(1, 1, &m);
    CChromaCorrectCoef c;
    c = s;
    EXPECT_EQ(4, c.GetWidth());
    EXPECT_TRUE(Same(m, *c.GetPixel(1, 1)));
    // Writing to the copy must leave the source's matrix in place, which fails if both stores
    // share one buffer.
    c.SetPixel(1, 1, &kId);
    EXPECT_TRUE(Same(m, *s.GetPixel(1, 1)));
}

// The column-limited store keeps a column's sum at most 1 and says when it limited.
TEST(ChromaCorrectCoef, ComponentLimited)
{
    // The room for element 0 is 1 - e3 - e6. With e3 = 0.3 it is 0.7, so 0.8 is cut to 0.7 and 0.6
    // fits; with 0.7 and 0.5 the room is negative and 0 is stored.
    struct Case { float e3, e6, value; float stored; bool limited; };
    const Case cases[] = {{0.3f, 0.0f, 0.8f, 0.7f, true}, {0.3f, 0.0f, 0.6f, 0.6f, false},
                          {0.7f, 0.5f, 0.8f, 0.0f, true}};
    for (const Case& c : cases) {
        CChromaCorrectCoef s;
        s.SetSize(2, 2);
        // The element's own old value does not count against the room: if this 0.5 did, only 0.2
        // would be left beside e3 = 0.3 and the 0.6 case would be cut.
        s.SetComponent(0, 1, 1, 0.5f);
        s.SetComponent(3, 1, 1, c.e3);
        s.SetComponent(6, 1, 1, c.e6);
        EXPECT_EQ(c.limited, s.SetComponentLimited(0, 1, 1, c.value)) << c.value;
        EXPECT_FLOAT_EQ(c.stored, s.GetComponent(0, 1, 1)) << c.value;
    }
    CChromaCorrectCoef s;
    s.SetSize(2, 2);
    // Column 2 lies outside the 2 x 2 store. The call reports "not limited", so a false result
    // does not prove that the value was stored.
    EXPECT_FALSE(s.SetComponentLimited(0, 2, 0, 0.5f));
}

// Element operations over a rectangle, with and without the column limit.
TEST(ChromaCorrectCoef, ElementOperations)
{
    struct Case {
        const char* name;
        int element;
        float start;  // element value before
        float other;  // the other two elements of its column, each
        std::function<void(CChromaCorrectCoef&, int)> op;
        float expect;
    };
    // Worked values: 0.8 + 0.5 = 1.3 is capped to 1. With others of 0.3 each the room is 1 - 0.6 =
    // 0.4, so 0.2 + 0.5 = 0.7 becomes 0.4. Fifty percent more than 0.4 is 0.6, cut to 0.5 by
    // others of 0.25 each. Twenty-five percent less than 0.4 is 0.3.
    const Case cases[] = {
        {"add off-diagonal unlimited does nothing", 1, 0.2f, 0.0f,
         [](CChromaCorrectCoef& s, int e) { s.AddComponent(false, 0.5f, e, 0, 0, 2, 2); }, 0.2f},
        {"add diagonal caps at 1", 0, 0.8f, 0.0f,
         [](CChromaCorrectCoef& s, int e) { s.AddComponent(false, 0.5f, e, 0, 0, 2, 2); }, 1.0f},
        {"add limited by the column", 1, 0.2f, 0.3f,
         [](CChromaCorrectCoef& s, int e) { s.AddComponent(true, 0.5f, e, 0, 0, 2, 2); }, 0.4f},
        {"subtract floors at 0", 3, 0.2f, 0.0f,
         [](CChromaCorrectCoef& s, int e) { s.SubtractComponent(0.5f, e, 0, 0, 2, 2); }, 0.0f},
        {"increase percent caps", 4, 0.8f, 0.0f,
         [](CChromaCorrectCoef& s, int e) { s.IncreaseComponentPercent(false, 50.0f, e, 0, 0, 2, 2); }, 1.0f},
        {"increase percent limited", 2, 0.4f, 0.25f,
         [](CChromaCorrectCoef& s, int e) { s.IncreaseComponentPercent(true, 50.0f, e, 0, 0, 2, 2); }, 0.5f},
        {"decrease percent", 5, 0.4f, 0.0f,
         [](CChromaCorrectCoef& s, int e) { s.DecreaseComponentPercent(25.0f, e, 0, 0, 2, 2); }, 0.3f},
        {"assign diagonal caps", 8, 0.1f, 0.0f,
         [](CChromaCorrectCoef& s, int e) { s.AssignComponent(false, 1.5f, e, 0, 0, 2, 2); }, 1.0f},
        {"assign limited", 7, 0.1f, 0.3f,
         [](CChromaCorrectCoef& s, int e) { s.AssignComponent(true, 0.9f, e, 0, 0, 2, 2); }, 0.4f},
        {"element outside 0..8", 9, 0.0f, 0.0f,
         [](CChromaCorrectCoef& s, int) { s.AssignComponent(true, 0.9f, 9, 0, 0, 2, 2); }, 0.0f},
        {"negative x", 0, 0.5f, 0.0f,
         [](CChromaCorrectCoef& s, int e) { s.AssignComponent(false, 0.9f, e, -1, 0, 2, 2); }, 0.5f},
    };
    for (const Case& c : cases) {
        CChromaCorrectCoef s;
        s.SetSize(3, 3);
        // SetSize leaves identity matrices, whose diagonal ones would use up the column's room.
        // Clearing them first makes each column's sum depend on start and other alone.
        const SCoefMatrix zero = {};
        s.FillRect(0, 0, 3, 3, &zero);
        // Element 9 has no column and cannot be read back by itself, so this case skips the set-up
        // and later compares the whole matrix with zero.
        if (c.element < 9) {
            const int col = c.element % 3;
            for (int e = col; e < 9; e += 3)
                s.FillRectComponent(e, 0, 0, 3, 3, e == c.element ? c.start : c.other);
        }
        c.op(s, c.element);
        if (c.element < 9) {
            EXPECT_NEAR(c.expect, s.GetComponent(c.element, 1, 1), 1e-6) << c.name;
            // Pixel (2, 2) is in the 3 x 3 store but outside the area each operation is given, so
            // it must still hold the start value.
            EXPECT_NEAR(c.start, s.GetComponent(c.element, 2, 2), 1e-6) << c.name << " (outside the rectangle)";
        } else {
            EXPECT_TRUE(Same(zero, *s.GetPixel(1, 1))) << c.name;
        }
    }

    // The plane has the store's full width as row length.
    CChromaCorrectCoef s;
    s.SetSize(4, 2);
    s.SetComponent(4, 3, 1, 0.25f);
    std::vector<float> plane(8, -1.0f);
    // The request starts at (2, 1) and is cut to the store, leaving (2, 1) and (3, 1). They land
    // at y * 4 + x, that is 6 and 7, and the other entries keep their -1.
    s.GetComponentPlane(4, plane.data(), 2, 1, 5, 5);
    EXPECT_EQ((std::vector<float>{-1, -1, -1, -1, -1, -1, 1, 0.25f}), plane);
}

// Text lines are clamped to 0..1 and each column scaled back to a sum of 1; NaN becomes 0.
TEST(ChromaCorrectCoef, NormalizeCoef)
{
    SCoefLine line;
    line.x = 3;
    line.y = 4;
    // Column 0 sums to 0.6 + 0.6 = 1.2, so both values are divided by 1.2 and become 0.5. Element
    // 8 is 1.2 and ends at 1; column 1 already sums to 1 and stays.
    const float in[9] = {0.6f, 0, 0, 0.6f, 1, 0, 0, 0, 1.2f};
    std::memcpy(line.m, in, sizeof in);
    CChromaCorrectCoef::NormalizeCoef(line);
    EXPECT_FLOAT_EQ(1.0f, line.m[8]);
    EXPECT_FLOAT_EQ(0.5f, line.m[0]);
    EXPECT_FLOAT_EQ(0.5f, line.m[3]);
    EXPECT_FLOAT_EQ(0.0f, line.m[6]);
    EXPECT_FLOAT_EQ(1.0f, line.m[4]);
    EXPECT_EQ(3, line.x);
    // NaN fails every ordered comparison, so a plain range clamp can let it through, and it would
    // then spoil the sum of its whole column.
    line.m[1] = std::numeric_limits<float>::quiet_NaN();
    line.m[2] = -3.0f;
    CChromaCorrectCoef::NormalizeCoef(line);
    EXPECT_EQ(0.0f, line.m[1]);
    EXPECT_EQ(0.0f, line.m[2]);
}

// Copies within the store: the visiting order decides overlapping copies; bad arguments are refused.
TEST(ChromaCorrectCoef, CopyRectFamily)
{
    struct Case {
        const char* name;
        std::function<int32_t(CChromaCorrectCoef&)> copy;
        std::vector<int> expect; // which original pixel each of the four holds
    };
    // Pixels 0..2 are copied onto 1..3. Going left to right, pixel 1 is overwritten before it is
    // read, so pixel 0 spreads over the row. Going right to left, 2 moves to 3 first, then 1 to 2
    // and 0 to 1, which shifts the row intact.
    const Case cases[] = {
        {"left to right", [](CChromaCorrectCoef& s) { return s.CopyRect(1, 0, 0, 0, 3, 1); }, {0, 0, 0, 0}},
        {"right to left", [](CChromaCorrectCoef& s) { return s.CopyRectRightToLeft(1, 0, 0, 0, 3, 1); }, {0, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        CChromaCorrectCoef s;
        s.SetSize(4, 1);
        Number(s);
        ASSERT_EQ(0, c.copy(s)) << c.name;
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(Same(Filled(float(c.expect[size_t(x)]) / 1000.0f), *s.GetPixel(x, 0))) << c.name << " " << x;
    }
    CChromaCorrectCoef col;
    col.SetSize(1, 4);
    for (int y = 0; y < 4; ++y) {
        const SCoefMatrix m = Filled(float(y));
        col.SetPixel(0, y, &m);
    }
    // Moves rows 0..2 down by one. Starting with the lowest row reads each source row before it is
    // overwritten, so the rows end as 0, 0, 1, 2.
    ASSERT_EQ(0, col.CopyRectBottomUp(0, 1, 0, 0, 1, 3));
    for (int y = 0; y < 4; ++y)
        EXPECT_TRUE(Same(Filled(float(y == 0 ? 0 : y - 1)), *col.GetPixel(0, y))) << y;
    EXPECT_EQ(int32_t(0xE0830000), col.CopyRect(-1, 0, 0, 0, 1, 1));
    EXPECT_EQ(int32_t(0xE0830000), col.CopyRect(0, 0, 0, 0, 0, 1));
}

// The raw file of a 2 x 2 store, byte for byte, and its round trip.
TEST(ChromaCorrectCoefRaw, FixedImageAndRoundTrip)
{
    CChromaCorrectCoef s;
    s.SetSize(2, 2);
    const SCoefMatrix m = Filled(0.5f);
    s.SetPixel(1, 0, &m);
    std::stringstream out;
    ASSERT_EQ(0, s.SaveToRawStream(out));
    const std::vector<uint8_t> bytes = Bytes(out.str());
    // A 24-byte header and 4 pixels of 36 bytes make 168 bytes.
    ASSERT_EQ(168u, bytes.size());
    // Sixteen magic bytes, then the version as a 32-bit 1 and the two sizes as 16-bit 2s, all low
    // byte first.
    const std::vector<uint8_t> head = {0x20, 0xba, 0xca, 0x2d, 0xed, 0x0b, 0xb9, 0x44, 0xa4, 0xc1, 0xc9, 0xd0,
                                       0x19, 0x16, 0x81, 0x2c, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00};
    EXPECT_EQ(head, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 24));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 24, &kId, 36));
    // Pixel (1, 0) is the second cell, at 24 + 36 = 60, so cells are stored along the row first.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 60, &m, 36));

    CChromaCorrectCoef back;
    // A different size beforehand shows that loading takes the size from the file and not from the
    // store.
    back.SetSize(7, 7);
    std::istringstream in(out.str());
    ASSERT_EQ(0, back.LoadFromRawStream(in));
    EXPECT_EQ(2, back.GetWidth());
    EXPECT_EQ(2, back.GetHeight());
    EXPECT_TRUE(Same(m, *back.GetPixel(1, 0)));
    EXPECT_TRUE(Same(kId, *back.GetPixel(0, 1)));

    // Through a file on disk too.
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/coef.raw";
    ASSERT_EQ(0, s.SaveToRawCoefFile(path.c_str()));
    CChromaCorrectCoef fromFile;
    ASSERT_EQ(0, fromFile.LoadFromRawCoefFile(path.c_str()));
    EXPECT_TRUE(Same(m, *fromFile.GetPixel(1, 0)));
    // A file that cannot be found has its own code, apart from the one for a null path and from
    // 0xE0830010 for bad contents.
    EXPECT_EQ(int32_t(0xE0830011), fromFile.LoadFromRawCoefFile((dir.Path() + "/none").c_str()));
    EXPECT_EQ(int32_t(0xE0830000), fromFile.LoadFromRawCoefFile(nullptr));
}

// A raw file that is cut, carries a wrong magic or an unknown version is refused; the store keeps its pixels.
TEST(ChromaCorrectCoefRaw, BadFilesLeaveStoreUnchanged)
{
    CChromaCorrectCoef src;
    src.SetSize(3, 2);
    Number(src);
    std::stringstream out;
    ASSERT_EQ(0, src.SaveToRawStream(out));
    const std::string good = out.str();
    std::string badMagic = good;
    badMagic[5] = char(badMagic[5] ^ 1);
    std::string version2 = good;
    version2[16] = 2;
    std::string huge = good;
    // Bytes 20 to 23 hold both sizes. 65535 x 65535 cells of 36 bytes would be about 154 GB, while
    // the stream carries only six cells, so the promised size must not be taken at its word.
    huge[20] = char(0xFF);
    huge[21] = char(0xFF);
    huge[22] = char(0xFF);
    huge[23] = char(0xFF);
    const struct { const char* what; std::string bytes; } cases[] = {
        {"empty", ""}, {"cut in the header", good.substr(0, 20)}, {"cut in the cells", good.substr(0, 24 + 36 * 5)},
        {"wrong magic", badMagic}, {"version 2", version2}, {"65535 x 65535 promised", huge},
    };
    for (const auto& c : cases) {
        CChromaCorrectCoef s;
        s.SetSize(2, 2);
        // This marker has to survive each refused load, so the reader may replace size and pixels
        // only once the whole stream has proved good.
        const SCoefMatrix m = Filled(0.3f);
        s.SetPixel(1, 1, &m);
        std::istringstream in(c.bytes);
        EXPECT_EQ(int32_t(0xE0830010), s.LoadFromRawStream(in)) << c.what;
        EXPECT_EQ(2, s.GetWidth()) << c.what;
        EXPECT_TRUE(Same(m, *s.GetPixel(1, 1))) << c.what;
    }
    std::string version0 = good;
    // Version 0 loads as version 1 does; of the versions tried here only 2 is refused.
    version0[16] = 0;
    CChromaCorrectCoef s;
    std::istringstream in(version0);
    EXPECT_EQ(0, s.LoadFromRawStream(in));

    // A store with a size but no pixels writes nothing.
    CChromaCorrectCoef broken;
    broken.SetSize(4, 4);
    broken.Release();
    std::stringstream none;
    EXPECT_EQ(E_FAIL, broken.SaveToRawStream(none));
}

// Byte and float cells into the store: flags pick elements, the diagonal kinds zero the rest.
TEST(ChromaCorrectCoefGrid, Imports)
{
    CMassiveBuf b3(3 << 18);
    ASSERT_TRUE(b3.SetGridSize3(1, 1));
    const uint8_t cell3[3] = {255, 0, 0};
    b3.Write(0, cell3, 3);
    CChromaCorrectCoef s;
    s.SetSize(1, 1);
    const SCoefMatrix start = {{0.5f, 0.1f, 0.1f, 0.1f, 0.5f, 0.1f, 0.1f, 0.1f, 0.5f}};
    s.SetPixel(0, 0, &start);
    // Only the first flag is set, so byte 255 becomes 1.0 in element 0 while elements 4 and 8 keep
    // 0.5. The six off-diagonal elements are zeroed whatever the flags say.
    ASSERT_EQ(0, s.ImportFrom3BGridMasked(&b3, 0, 0, 1, 1, true, false, false));
    const SCoefMatrix expect = {{1, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f}};
    EXPECT_TRUE(Same(expect, *s.GetPixel(0, 0)));

    CMassiveBuf b9(9 << 18);
    ASSERT_TRUE(b9.SetGridSize9(1, 1));
    const uint8_t cell9[9] = {10, 20, 30, 40, 51, 60, 70, 80, 90};
    b9.Write(0, cell9, 9);
    s.SetPixel(0, 0, &start);
    // The fifth flag picks element 4, which becomes 51 / 255 = 0.2. Unlike the 3-byte import, this
    // one keeps the unpicked off-diagonal elements at 0.1.
    ASSERT_EQ(0, s.ImportFrom9BGridMasked(&b9, 0, 0, 1, 1, false, false, false, false, true, false, false, false, false));
    SCoefMatrix e4 = start;
    e4.e[4] = 51.0f / 255.0f;
    EXPECT_TRUE(Same(e4, *s.GetPixel(0, 0)));

    CMassiveBuf b4(4 << 18);
    ASSERT_TRUE(b4.SetGridSize4(1, 1));
    // Bytes 0, 1 and 2 go to elements 0, 4 and 8, and the 7 in byte 3 is ignored. The 4-byte
    // export tested below uses the opposite order, with element 0 in byte 2.
    const uint8_t cell4[4] = {255, 0, 51, 7};
    b4.Write(0, cell4, 4);
    ASSERT_EQ(0, s.ImportFrom4BGrid(&b4, 0, 0, 1, 1));
    const SCoefMatrix from4 = {{1, 0, 0, 0, 0, 0, 0, 0, 0.2f}};
    EXPECT_TRUE(Same(from4, *s.GetPixel(0, 0)));

    // Rectangles reaching outside the store or the grid, and a null grid, do nothing.
    EXPECT_EQ(int32_t(0xE0830000), s.ImportFrom9BGrid(&b9, 0, 0, 2, 1));
    EXPECT_EQ(int32_t(0xE0830000), s.ImportFrom9BGrid(&b9, -1, 0, 1, 1));
    EXPECT_EQ(int32_t(0xE0830000), s.ImportFrom9BGrid(nullptr, 0, 0, 1, 1));
    CChromaCorrectCoef wide;
    wide.SetSize(3, 1);
    // Here the store is wide enough for two columns and the 1 x 1 grid is not, so the grid's own
    // bounds cause the refusal.
    EXPECT_EQ(int32_t(0xE0830000), wide.ImportFrom9BGrid(&b9, 0, 0, 2, 1));
}

// Elements become bytes rounded and saturated (the rotated 3-byte export truncates), NaN becomes 0.
TEST(ChromaCorrectCoefGrid, ByteExports)
{
    // 0.5 x 255 = 127.5 gives 128 rounded and 127 truncated. Saturation must come before the
    // conversion, because turning 1e30 or NaN into an integer is undefined in C++.
    struct Case { float value; uint8_t rounded; uint8_t truncated; };
    const Case cases[] = {{0.5f, 128, 127}, {1.0f, 255, 255}, {1.01f, 255, 255}, {-0.1f, 0, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0, 0}, {1e30f, 255, 255}, {0.2f, 51, 51}};
    for (const Case& c : cases) {
        CChromaCorrectCoef s;
        s.SetSize(1, 1);
        s.FillRectComponent(0, 0, 0, 1, 1, c.value);
        CMassiveBuf g9(9 << 18), g3(3 << 18), g4(4 << 18);
        ASSERT_TRUE(g9.SetGridSize9(1, 1) && g3.SetGridSize3(1, 1) && g4.SetGridSize4(1, 1));
        ASSERT_EQ(0, s.ExportTo9BGrid(&g9, 0, 0, 1, 1));
        // With a single pixel every rotation puts it in the same cell, so type 2 serves here only
        // to reach the truncating conversion.
        ASSERT_EQ(0, s.ExportTo3BGridRotated(&g3, 0, 0, 1, 1, 2));
        ASSERT_EQ(0, s.ExportTo4BGrid(&g4, 0, 0, 1, 1));
        uint8_t b9[9], b3[3], b4[4];
        g9.Read(0, b9, 9);
        g3.Read(0, b3, 3);
        g4.Read(0, b4, 4);
        EXPECT_EQ(c.rounded, b9[0]) << c.value;
        EXPECT_EQ(c.truncated, b3[0]) << c.value;
        EXPECT_EQ(c.rounded, b4[2]) << c.value; // byte 2 from e0
        EXPECT_EQ(255, b4[1]);                  // e4 of the identity
        EXPECT_EQ(255, b4[0]);                  // e8
        // Byte 3 comes from no element and is 255 for each value tried.
        EXPECT_EQ(255, b4[3]);
    }
    CChromaCorrectCoef s;
    s.SetSize(2, 2);
    CMassiveBuf g(9 << 18);
    // The grid is large enough for both requests below, so it is the 2 x 2 store that refuses
    // them.
    g.SetGridSize9(3, 3);
    EXPECT_EQ(int32_t(0xE0830000), s.ExportTo9BGrid(&g, 0, 0, 3, 3)); // wider than the store
    EXPECT_EQ(int32_t(0xE0830000), s.ExportTo9BGrid(&g, 1, 1, 2, 2)); // reaches past the store
}

// Rotated exports put each source pixel where its layout type says; other types leave the grid alone.
TEST(ChromaCorrectCoefGrid, RotatedExports)
{
    CChromaCorrectCoef s;
    s.SetSize(5, 4);
    Number(s);
    struct Case { int type; int gw, gh; int si, sj; int di, dj; };
    // For the 3 x 2 source, type 1 sends (i, j) to (1 - j, i), a quarter turn clockwise; type 2 to
    // (2 - i, 1 - j), a half turn; type 3 to (j, 2 - i), a quarter turn the other way. Types 1 and
    // 3 swap the sides, hence the 2 x 3 grid. Two opposite corners are checked per type.
    const Case cases[] = {
        {1, 2, 3, 0, 0, 1, 0}, {1, 2, 3, 2, 1, 0, 2}, {2, 3, 2, 0, 0, 2, 1},
        {2, 3, 2, 2, 1, 0, 0}, {3, 2, 3, 0, 0, 0, 2}, {3, 2, 3, 2, 1, 1, 0},
    };
    for (const Case& c : cases) {
        CMassiveBuf g(36 << 18);
        ASSERT_TRUE(g.SetGridSize36(c.gw, c.gh));
        ASSERT_EQ(0, s.ExportTo9fGridRotated(&g, 1, 1, 3, 2, c.type));
        SCoefMatrix m;
        // Grid cells lie row by row, 36 bytes each: cell (0, 2) of a grid 2 wide starts at (2 * 2
        // + 0) * 36 = 144.
        g.Read((int64_t(c.dj) * c.gw + c.di) * 36, &m, 36);
        EXPECT_TRUE(Same(*s.GetPixel(1 + c.si, 1 + c.sj), m)) << "type " << c.type << " (" << c.si << "," << c.sj << ")";
    }
    for (int type : {0, 4, -1}) {
        CMassiveBuf g(36 << 18);
        ASSERT_TRUE(g.SetGridSize36(2, 3));
        std::vector<uint8_t> before(216, 0);
        // Known contents are written first so that the comparison does not depend on what a new
        // grid holds; 2 x 3 cells of 36 bytes are 216 bytes. An unknown type still returns 0, so
        // the result code does not tell that nothing was exported.
        g.Write(0, before.data(), 216);
        EXPECT_EQ(0, s.ExportTo9fGridRotated(&g, 1, 1, 3, 2, type));
        std::vector<uint8_t> after(216);
        g.Read(0, after.data(), 216);
        EXPECT_EQ(before, after) << type;
    }
    CMassiveBuf small(36 << 18);
    ASSERT_TRUE(small.SetGridSize36(1, 1));
    EXPECT_EQ(int32_t(0xE0830000), s.ExportTo9fGridRotated(&small, 1, 1, 3, 2, 1));
}

// The float imports report progress per column and stop at a cancel, keeping the columns done.
TEST(ChromaCorrectCoefGrid, ProgressAndCancel)
{
    CMassiveBuf g(12 << 18);
    ASSERT_TRUE(g.SetGridSize12(4, 2));
    // 4 x 2 cells of three floats are 24 floats, or 96 bytes.
    std::vector<float> cells(24, 0.25f);
    g.Write(0, cells.data(), 96);

    tqtest::CRecordingProgressSink sink;
    SProgressRange range;
    range.id1 = 3;
    range.id2 = 4;
    range.pSink = &sink;
    CChromaCorrectCoef s;
    s.SetSize(4, 2);
    ASSERT_EQ(0, s.ImportFrom3fGrid(&g, 0, 0, 4, 2, &range));
    // Progress is columns done divided by 4, so the last report is 0.75 and never 1. The end is
    // known only from the single result.
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}), sink.Progress());
    EXPECT_EQ((std::vector<int32_t>{0}), sink.Results());
    EXPECT_EQ(tqtest::CRecordingProgressSink::Kind::Started, sink.Calls().front().kind);
    EXPECT_EQ(3u, sink.Calls().front().id1);

    tqtest::CRecordingProgressSink cancel;
    cancel.CancelAfterProgress(1);
    range.pSink = &cancel;
    CChromaCorrectCoef c;
    c.SetSize(4, 2);
    EXPECT_EQ(E_FAIL, c.ImportFrom3fGrid(&g, 0, 0, 4, 2, &range));
    // A cancelled import still delivers one final result, so a sink waiting for the end is not
    // left hanging.
    EXPECT_EQ((std::vector<int32_t>{E_FAIL}), cancel.Results());
    // Columns 0 and 1 hold the imported 0.25, while 2 and 3 still have the identity's 1. Reading
    // the lower row shows that the finished columns were filled to the bottom.
    for (int x = 0; x < 4; ++x)
        EXPECT_FLOAT_EQ(x < 2 ? 0.25f : 1.0f, c.GetComponent(0, x, 1)) << x;
}
