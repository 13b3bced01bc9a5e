// Pixel and rectangle access of the brightness, chroma and virtual-pixel
// coefficient classes: element writes through values and the operation
// table, conversions, clipping, copies, progress, what each class refuses,
// and input off the tile grid.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliBuf.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include "CoefClasses.h"
#include "support/AssertCapture.h"
#include "support/RecordingProgressSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using tqtest::AssertCapture;
using tqtest::CRecordingProgressSink;
using namespace coefclasses;


// Single-element writes: element rules, rounding per row, the column rule, the
// operation table and the saturation of values beyond a word.
TEST(CoefAccess, ElementWrites)
{
    const std::vector<uint16_t> zeros(12, 0);
    struct Case {
        const char* name;
        EClass cls;
        bool identity;          // start from the neutral record, else from all zeros
        int32_t element;
        float value;
        int32_t operation;
        bool result;
        int32_t word;           // the word that changes (-1: nothing changes)
        uint16_t stored;
    };
    const Case cases[] = {
        {"B element 4 is green, rounded", EClass::B, true, 4, 0.5f, 0, false, 1, 32768},
        {"B negative element", EClass::B, true, -1, 0.5f, 0, false, -1, 0},
        {"B above 1.0 saturates", EClass::B, true, 0, 1.2f, 0, true, 0, 0xFFFF},
        {"B below 0 saturates", EClass::B, true, 0, -0.1f, 0, false, 0, 0},
        {"B operation 45 acts as 0", EClass::B, true, 2, 0.25f, 45, false, 2, 16384},
        {"B row 4 (x1.05) on 0xFFFF is clipped", EClass::B, true, 0, 0.0f, 4, false, 0, 0xFFFF},
        {"B row 32 (-1) on 0 is clipped", EClass::B, false, 1, 0.0f, 32, false, 1, 0},
        {"B row 31 (+1)", EClass::B, false, 2, 0.0f, 31, false, 2, 1},
        {"C element 0 rounds", EClass::C, false, 0, 0.5f, 0, false, 0, 32768},
        {"C element 3 truncates", EClass::C, false, 3, 0.5f, 0, false, 3, 32767},
        {"C element 3 on identity is lowered to 0", EClass::C, true, 3, 0.5f, 0, true, 3, 0},
        {"C element 9 refused", EClass::C, true, 9, 0.5f, 0, false, -1, 0},
        {"C row 1 (+2%) under the column rule", EClass::C, true, 0, 0.0f, 1, true, 0, 0xFFFF},
        {"C row 9 (-2%)", EClass::C, true, 4, 0.0f, 9, false, 4, 64224},
        {"C operation 45 acts as 0", EClass::C, false, 8, 0.5f, 45, false, 8, 32767},
        {"VC element 6 truncates", EClass::VC, true, 6, 0.5f, 0, false, 6, 32767},
        {"VC element 2 lowered by its column", EClass::VC, true, 2, 0.5f, 0, true, 2, 0},
        {"VC element 12 refused", EClass::VC, true, 12, 0.5f, 0, false, -1, 0},
        {"VC element 3 rounds", EClass::VC, false, 3, 0.5f, 0, false, 3, 32768},
        {"VB element 6 is the second green", EClass::VB, true, 6, 0.5f, 0, false, 2, 32768},
        {"VB negative element", EClass::VB, true, -2, 0.5f, 0, false, -1, 0},
        {"VB 1.5 saturates", EClass::VB, true, 1, 1.5f, 0, true, 1, 0xFFFF},
        {"VB row 12 (x0.95)", EClass::VB, true, 3, 0.0f, 12, false, 3, 62258},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto coef = Make(k.cls);
        ASSERT_EQ(0, coef->SetSize(20, 10));
        if (!k.identity)
            SetWords(k.cls, *coef, 5, 5, std::vector<uint16_t>(zeros.begin(), zeros.begin() + Neutral(k.cls).size()));
        std::vector<uint16_t> expect = Words(k.cls, *coef, 5, 5);
        AssertCapture cap;
        EXPECT_EQ(k.result, coef->SetCoefValue(k.element, 5, 5, k.value, k.operation));
        if (k.word >= 0)
            expect[size_t(k.word)] = k.stored;
        EXPECT_EQ(expect, Words(k.cls, *coef, 5, 5));
        EXPECT_EQ(k.operation > 44, HasMessage(cap, "opera<operationCount"));
        // The neighbour is never touched.
        EXPECT_EQ(Neutral(k.cls), Words(k.cls, *coef, 6, 5));
    }
}

// A parameterised operation over a rectangle recomputes its table rows with
// the value: row 37 adds value / 14 of full scale, clipped in B.
TEST(CoefAccess, RectValueWithParameterisedOperation)
{
    CCaliOperationData data(65536);
    EXPECT_EQ(1000, data.Entry(37, 1000)); // the identity until a parameter is set
    CCNewBrightCorrectCoef coef(&data);
    ASSERT_EQ(0, coef.SetSize(300, 200));
    const S3WordCoef low = {{1000, 1000, 1000}};
    ASSERT_EQ(0, coef.FillBrightCoef(0, 0, 300, 100, &low));
    EXPECT_TRUE(coef.SetRectCoefValue(1, 250, 90, 20, 20, 1.0f, 37, nullptr));
    EXPECT_EQ(5681, data.Entry(37, 1000));
    EXPECT_EQ(1000 - 4681, data.Entry(38, 1000));
    EXPECT_EQ(5681, coef.GetPixelBrightCoefData(250, 90).w[1]);
    EXPECT_EQ(5681, coef.GetPixelBrightCoefData(269, 99).w[1]);
    EXPECT_EQ(0xFFFF, coef.GetPixelBrightCoefData(260, 100).w[1]); // 65535 stays
    EXPECT_EQ(1000, coef.GetPixelBrightCoefData(250, 90).w[0]);
    EXPECT_EQ(1000, coef.GetPixelBrightCoefData(249, 90).w[1]);
    EXPECT_EQ(1000, coef.GetPixelBrightCoefData(270, 90).w[1]);

    // C keeps the column rule over the rectangle; refused elements and empty sizes do nothing.
    CCNewChromaCorrectCoef chroma(&data);
    ASSERT_EQ(0, chroma.SetSize(10, 10));
    EXPECT_TRUE(chroma.SetRectCoefValue(3, 0, 0, 10, 10, 0.5f, 0, nullptr));
    EXPECT_EQ(0, chroma.GetPixelChromaCoefData(9, 9).w[3]);
    EXPECT_TRUE(chroma.SetRectCoefValue(4, 0, 0, 10, 10, 0.25f, 0, nullptr)); // row 1 truncates
    EXPECT_EQ(16383, chroma.GetPixelChromaCoefData(0, 0).w[4]);
    EXPECT_TRUE(chroma.SetRectCoefValue(1, 0, 0, 10, 10, 0.5f, 0, nullptr)); // row 0 rounds; the column has room
    EXPECT_EQ(32768, chroma.GetPixelChromaCoefData(9, 9).w[1]);
    EXPECT_TRUE(chroma.SetRectCoefValue(0, 0, 0, 10, 10, 0.5f, 37, nullptr));
    EXPECT_EQ(0xFFFF, chroma.GetPixelChromaCoefData(4, 4).w[0]);
    EXPECT_FALSE(chroma.SetRectCoefValue(9, 0, 0, 10, 10, 0.5f, 0, nullptr));
    EXPECT_FALSE(chroma.SetRectCoefValue(0, 0, 0, 0, 10, 0.5f, 0, nullptr));
    EXPECT_FALSE(coef.SetRectCoefValue(-1, 0, 0, 10, 10, 0.5f, 0, nullptr));
}

// Float, matrix and byte setters and the scaling: diagonal only in B, words
// 0, 4, 8 from bytes in C, saturation at both ends, and the column pass of C.
TEST(CoefAccess, ConversionsAndScaling)
{
    CCNewBrightCorrectCoef b(&SharedData());
    CCNewChromaCorrectCoef c(&SharedData());
    ASSERT_EQ(0, b.SetSize(8, 8));
    ASSERT_EQ(0, c.SetSize(8, 8));

    const float matrix[9] = {0.5f, 0.9f, 0.9f, 0.9f, 0.25f, 0.9f, 0.9f, 0.9f, 1.0f};
    ASSERT_EQ(0, b.SetCoef(1, 1, 1, 1, matrix));
    EXPECT_EQ((std::vector<uint16_t>{32767, 16383, 0xFFFF}), Words(EClass::B, b, 1, 1));

    const uint8_t bytes[3] = {63, 0, 32};
    ASSERT_EQ(0, b.SetCoefFromBytes(2, 2, 1, 1, bytes));
    EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0, 33287}), Words(EClass::B, b, 2, 2));
    const S9WordCoef marked = {{1, 2, 3, 4, 5, 6, 7, 8, 9}};
    ASSERT_EQ(0, c.SetPixelCoefData(2, 2, &marked));
    ASSERT_EQ(0, c.SetCoefFromBytes(2, 2, 1, 1, bytes));
    EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 2, 3, 4, 0, 6, 7, 8, 33287}), Words(EClass::C, c, 2, 2));

    // Values outside [0, 1] and bytes above 63 saturate instead of wrapping.
    const float gains[3] = {1.2f, -0.1f, 0.5f};
    ASSERT_EQ(0, b.SetBrightCoef(3, 3, 1, 1, gains));
    EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0, 32767}), Words(EClass::B, b, 3, 3));
    const float wide[9] = {1.5f, -2.0f, 0, 0, 1.01f, 0, 0, 0, -0.5f};
    ASSERT_EQ(0, c.SetCoef(3, 3, 1, 1, wide));
    EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0}), Words(EClass::C, c, 3, 3));
    ASSERT_EQ(0, b.SetCoef(4, 4, 1, 1, wide));
    EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0xFFFF, 0}), Words(EClass::B, b, 4, 4));
    const uint8_t big[3] = {64, 200, 255};
    ASSERT_EQ(0, b.SetCoefFromBytes(5, 5, 1, 1, big));
    EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF}), Words(EClass::B, b, 5, 5));

    // A C column (40000, 30000, 0) scaled by 1.0 comes down to a sum of 0xFFFF.
    const S9WordCoef heavy = {{40000, 0, 0, 30000, 0xFFFF, 0, 0, 0, 0xFFFF}};
    ASSERT_EQ(0, c.SetPixelCoefData(0, 0, &heavy));
    const float one = 1.0f;
    ASSERT_EQ(0, c.ScaleCoef(0, 0, 99, 99, 1, 1, 1, 1, &one));
    EXPECT_EQ((std::vector<uint16_t>{37448, 0, 0, 28086, 0xFFFF, 0, 0, 0, 0xFFFF}), Words(EClass::C, c, 0, 0));

    // Products above 0xFFFF saturate (the column pass of C follows), negative factors give 0.
    const S3WordCoef gainsIn = {{40000, 20000, 100}};
    ASSERT_EQ(0, b.SetPixelBrightCoefData(0, 0, &gainsIn));
    const float two = 2.0f;
    ASSERT_EQ(0, b.ScaleCoef(0, 0, 0, 0, 1, 1, 1, 1, &two));
    EXPECT_EQ((std::vector<uint16_t>{0xFFFF, 40000, 200}), Words(EClass::B, b, 0, 0));
    const S9WordCoef column = {{40000, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF}};
    ASSERT_EQ(0, c.SetPixelCoefData(1, 0, &column));
    ASSERT_EQ(0, c.ScaleCoef(1, 0, 0, 0, 1, 1, 1, 1, &two));
    const std::vector<uint16_t> scaled = Words(EClass::C, c, 1, 0);
    EXPECT_EQ(0xFFFF, scaled[0]);
    EXPECT_LE(uint32_t(scaled[1]) + scaled[4] + scaled[7], 0xFFFFu);
    const float negative = -1.0f;
    ASSERT_EQ(0, b.ScaleCoef(0, 0, 0, 0, 1, 1, 1, 1, &negative));
    EXPECT_EQ((std::vector<uint16_t>{0, 0, 0}), Words(EClass::B, b, 0, 0));

    // The factor buffer lines up with the rectangle; pixels beyond it stay.
    ASSERT_EQ(0, b.SetSize(8, 8));
    const float factors[4] = {0.5f, 0.25f, 1.0f, 0.0f}; // 2 x 2
    ASSERT_EQ(0, b.ScaleCoef(2, 3, 0, 0, 4, 3, 2, 2, factors));
    EXPECT_EQ(32767, b.GetPixelBrightCoefData(2, 3).w[0]);
    EXPECT_EQ(16383, b.GetPixelBrightCoefData(3, 3).w[1]);
    EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(2, 4).w[2]);
    EXPECT_EQ(0, b.GetPixelBrightCoefData(3, 4).w[0]);
    EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(4, 3).w[0]); // beyond the factor columns
    EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(2, 5).w[0]); // beyond the factor rows
    EXPECT_EQ(0, b.ScaleCoef(0, 0, 0, 0, 0, 3, 2, 2, factors)); // an empty rectangle is no failure
    EXPECT_EQ(E_FAIL, b.ScaleCoef(0, 0, 0, 0, 1, 1, 0, 2, factors));
    EXPECT_EQ(E_FAIL, b.ScaleCoef(0, 0, 0, 0, 1, 1, 2, 2, nullptr));
}

// Clipping of the writers, and what the raw readers do past the size and past the tiles.
TEST(CoefAccess, ClippingAndMissingTiles)
{
    AssertCapture cap;
    CVirtualGreenBrightCorrectCoef vb(&SharedData());
    ASSERT_EQ(0, vb.SetSize(100, 100));
    const S4WordCoef r = {{1, 2, 3, 4}};
    EXPECT_EQ(0, vb.FillVirtualBrightCoef(10, 10, 1000, 5, r));
    for (int32_t y = 9; y <= 15; ++y)
        for (int32_t x : {9, 10, 99, 100}) {
            const bool filled = y >= 10 && y <= 14 && x >= 10 && x <= 99;
            EXPECT_EQ(filled ? 0x0004000300020001u : ~uint64_t(0), vb.GetPixelVirtualBrightCoefData(x, y))
                << x << "," << y;
        }
    EXPECT_EQ(E_FAIL, vb.FillVirtualBrightCoef(101, 10, 5, 5, r));
    EXPECT_EQ(E_FAIL, vb.FillVirtualBrightCoef(10, 101, 5, 5, r));
    // x equal to the width writes nothing and succeeds.
    EXPECT_EQ(0, vb.FillVirtualBrightCoef(100, 0, 5, 5, r));
    EXPECT_EQ(~uint64_t(0), vb.GetPixelVirtualBrightCoefData(100, 0));
    EXPECT_EQ(E_FAIL, vb.FillVirtualBrightCoef(0, 0, 0, 5, r));

    // Past the size but inside the tiles the readers give the neutral records;
    // a rectangle reaching a missing tile ends with 0xE0830001.
    CCNewBrightCorrectCoef b(&SharedData());
    ASSERT_EQ(0, b.SetSize(100, 100));
    std::vector<S3WordCoef> out(56 * 48);
    EXPECT_EQ(0, b.GetBrightCoefData(200, 80, 56, 48, out.data()));
    for (const S3WordCoef& rec : out)
        EXPECT_EQ(0, std::memcmp(&rec, &kNeutral3WordCoef, sizeof rec));
    EXPECT_EQ(int32_t(0xE0830001), b.GetBrightCoefData(200, 80, 57, 1, out.data()));
    EXPECT_EQ(int32_t(0xE0830000), b.GetBrightCoefData(0, 0, 0, 1, out.data()));
    EXPECT_EQ(int32_t(0xE0830001), b.GetBrightCoefData(0, 0, 1, 1, nullptr));

    // Rows above a missing tile row are copied before the failure.
    CVirtualGreenChromaCorrectCoef vc(&SharedData());
    ASSERT_EQ(0, vc.SetSize(10, 120)); // one tile row of 128
    S12WordCoef mark = kNeutral12WordCoef;
    mark.w[1] = 7;
    ASSERT_EQ(0, vc.FillVirtualChromaCoef(0, 0, 10, 120, &mark, nullptr));
    S12WordCoef sentinel;
    std::fill(std::begin(sentinel.w), std::end(sentinel.w), uint16_t(0x5555));
    std::vector<S12WordCoef> rows(4 * 12, sentinel);
    EXPECT_EQ(int32_t(0xE0830001), vc.GetVirtualChromaCoefData(0, 118, 4, 12, rows.data()));
    EXPECT_EQ(7, rows[0].w[1]);           // row 118
    EXPECT_EQ(7, rows[4 * 1 + 3].w[1]);   // row 119
    EXPECT_EQ(0, rows[4 * 9].w[1]);       // row 127: past the size, inside the tile
    EXPECT_EQ(0xFFFF, rows[4 * 9].w[0]);
    EXPECT_EQ(0x5555, rows[4 * 10].w[0]); // row 128 lies below the tiles: untouched
    EXPECT_TRUE(HasMessage(cap, "0"));
}

// VB keeps the four diagonal cells of a 12-word record; a missing pixel reads as all bits set.
TEST(CoefAccess, VirtualRecords)
{
    CVirtualGreenBrightCorrectCoef vb(&SharedData());
    ASSERT_EQ(0, vb.SetSize(4, 4));
    const S12WordCoef twelve = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    ASSERT_EQ(0, vb.SetVirtualChromaCoefData(1, 1, 1, 1, &twelve));
    EXPECT_EQ((std::vector<uint16_t>{1, 6, 7, 12}), Words(EClass::VB, vb, 1, 1));
    EXPECT_EQ(6, vb.GetPixelWord(1, 1, 1));
    ASSERT_NE(nullptr, vb.GetPixelRecord(1, 1));
    EXPECT_EQ(12, vb.GetPixelRecord(1, 1)->w[3]);
    EXPECT_FLOAT_EQ(7.0f / 65535.0f, vb.GetCoefValue(6, 1, 1));
    EXPECT_EQ(0.0f, vb.GetCoefValue(-1, 1, 1));
    EXPECT_EQ(E_FAIL, vb.SetVirtualChromaCoefData(1, 1, 1, 1, nullptr));

    AssertCapture cap;
    EXPECT_EQ(~uint64_t(0), vb.GetPixelVirtualBrightCoefData(300, 0));
    EXPECT_EQ(1u, cap.Count());
    EXPECT_EQ(nullptr, vb.GetPixelRecord(300, 0));
    EXPECT_EQ(0xFFFF, vb.GetPixelWord(2, 300, 0));

    CVirtualGreenChromaCorrectCoef vc(&SharedData());
    ASSERT_EQ(0, vc.SetSize(4, 4));
    EXPECT_EQ(0xFFFF, vc.GetPixelWord(6, 300, 0));
    EXPECT_EQ(0, vc.GetPixelWord(7, 300, 0));
    ASSERT_EQ(0, vc.SetPixelVirtualChromaCoefData(2, 2, &twelve));
    EXPECT_EQ(11, vc.GetPixelWord(10, 2, 2));
    EXPECT_FLOAT_EQ(11.0f / 65535.0f, vc.GetCoefValue(10, 2, 2));
}

// The three copy orders within an object, for every class.
TEST(CoefAccess, CopyRectOrders)
{
    for (EClass k : {EClass::B, EClass::C, EClass::VB, EClass::VC}) {
        SCOPED_TRACE(Name(k));
        auto coef = Make(k);
        const size_t n = Neutral(k).size();
        auto mark = [&](uint16_t v) { return std::vector<uint16_t>(n, v); };
        auto setRow = [&](int32_t y) {
            for (int32_t x = 0; x < 4; ++x)
                SetWords(k, *coef, x, y, mark(uint16_t(0xA + x)));
        };
        auto row = [&](int32_t y) {
            std::string s;
            for (int32_t x = 0; x < 4; ++x)
                s += char('A' + Words(k, *coef, x, y)[0] - 0xA);
            return s;
        };
        ASSERT_EQ(0, coef->SetSize(300, 8));
        setRow(0);
        EXPECT_EQ(0, coef->CopyRect(1, 0, 0, 0, 3, 1));
        EXPECT_EQ("AAAA", row(0));
        setRow(0);
        EXPECT_EQ(0, coef->CopyRectRightToLeft(1, 0, 0, 0, 3, 1));
        EXPECT_EQ("AABC", row(0));

        // Bottom-up moves a column down intact; top-down repeats its first row.
        for (int32_t y = 0; y < 4; ++y)
            SetWords(k, *coef, 0, y, mark(uint16_t(0xA + y)));
        auto column = [&]() {
            std::string s;
            for (int32_t y = 0; y < 4; ++y)
                s += char('A' + Words(k, *coef, 0, y)[0] - 0xA);
            return s;
        };
        EXPECT_EQ(0, coef->CopyRectBottomUp(0, 1, 0, 0, 1, 3));
        EXPECT_EQ("AABC", column());
        for (int32_t y = 0; y < 4; ++y)
            SetWords(k, *coef, 0, y, mark(uint16_t(0xA + y)));
        EXPECT_EQ(0, coef->CopyRect(0, 1, 0, 0, 1, 3));
        EXPECT_EQ("AAAA", column());

        // Across a tile border.
        SetWords(k, *coef, 250, 2, mark(0x1234));
        EXPECT_EQ(0, coef->CopyRect(258, 6, 250, 2, 1, 1));
        EXPECT_EQ(mark(0x1234), Words(k, *coef, 258, 6));

        EXPECT_EQ(int32_t(0xE0830000), coef->CopyRect(-1, 0, 0, 0, 1, 1));
        EXPECT_EQ(int32_t(0xE0830000), coef->CopyRectRightToLeft(0, 0, 0, -1, 1, 1));
        EXPECT_EQ(int32_t(0xE0830000), coef->CopyRectBottomUp(0, 0, 0, 0, 0, 1));
    }
}

// Whole-store copies between two objects of one size round-trip; other sizes, null stores and missing tiles are refused.
TEST(CoefAccess, CopyCoefBetweenObjects)
{
    for (EClass k : {EClass::B, EClass::C, EClass::VB, EClass::VC}) {
        SCOPED_TRACE(Name(k));
        auto a = Make(k), b = Make(k), c = Make(k);
        ASSERT_EQ(0, a->SetSize(300, 130));
        ASSERT_EQ(0, b->SetSize(300, 130));
        ASSERT_EQ(0, c->SetSize(300, 130));
        const std::vector<uint16_t> marked(Neutral(k).size(), 0x0102);
        SetWords(k, *a, 299, 129, marked);
        SetWords(k, *a, 0, 0, marked);
        CCaliBuf* bufB = nullptr;
        switch (k) {
        case EClass::B: bufB = static_cast<CCNewBrightCorrectCoef&>(*b).GetCaliBuf(); break;
        case EClass::C: bufB = static_cast<CCNewChromaCorrectCoef&>(*b).GetCaliBuf(); break;
        case EClass::VB: bufB = static_cast<CVirtualGreenBrightCorrectCoef&>(*b).GetCaliBuf(); break;
        default: bufB = static_cast<CVirtualGreenChromaCorrectCoef&>(*b).GetCaliBuf(); break;
        }
        EXPECT_EQ(0, a->CopyCoefTo(bufB));
        EXPECT_EQ(marked, Words(k, *b, 299, 129));
        EXPECT_EQ(0, c->CopyCoefFrom(bufB));
        EXPECT_EQ(marked, Words(k, *c, 0, 0));
        EXPECT_EQ(marked, Words(k, *c, 299, 129));
        EXPECT_EQ(Neutral(k), Words(k, *c, 150, 70));

        EXPECT_EQ(E_POINTER, a->CopyCoefTo(nullptr));
        EXPECT_EQ(E_POINTER, a->CopyCoefFrom(nullptr));
        ASSERT_EQ(0, b->SetSize(300, 129));
        EXPECT_EQ(int32_t(0xE0830000), a->CopyCoefTo(bufB));
        EXPECT_EQ(int32_t(0xE0830000), a->CopyCoefFrom(bufB));
        EXPECT_EQ(Neutral(k), Words(k, *b, 0, 0));
        EXPECT_EQ(marked, Words(k, *a, 0, 0));
    }

    // A store of the same size that lacks a tile: that tile is skipped, the others copied, E_POINTER returned.
    CCNewBrightCorrectCoef a(&SharedData());
    ASSERT_EQ(0, a.SetSize(300, 130));
    const S3WordCoef rec = {{5, 6, 7}};
    ASSERT_EQ(0, a.FillBrightCoef(0, 0, 300, 130, &rec));
    CCaliBuf partial(6);
    partial.SetMemoryBudget(uint32_t(6 * 32768 + 24) * 2);
    EXPECT_EQ(int32_t(0xE0830004), partial.SetSize(300, 130));
    ASSERT_EQ(2u, partial.GetTileCount());
    AssertCapture cap;
    EXPECT_EQ(E_POINTER, a.CopyCoefTo(&partial));
    EXPECT_EQ(5, partial.GetTile(1)[0]);
    // A store of another record size is refused.
    CCaliBuf other(18);
    ASSERT_EQ(0, other.SetSize(300, 130));
    EXPECT_EQ(int32_t(0xE0830000), a.CopyCoefTo(&other));
}

// FillChromaCoef reports a tenth after every tenth tile of 100; fills on
// fewer tiles report after every tile and never above 1.0.
TEST(CoefAccess, FillProgress)
{
    CRecordingProgressSink sink;
    SProgressRange range;
    range.id1 = 3;
    range.id2 = 4;
    range.pSink = &sink;
    {
        CCNewChromaCorrectCoef c(&SharedData());
        ASSERT_EQ(0, c.SetSize(2560, 1280));
        ASSERT_EQ(100u, c.GetTileCount());
        const S9WordCoef rec = kNeutral9WordCoef;
        ASSERT_EQ(0, c.FillChromaCoef(0, 0, 2560, 1280, &rec, &range));
        const std::vector<float> got = sink.Progress();
        ASSERT_EQ(10u, got.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_FLOAT_EQ(0.1f * float(i + 1), got[i]);
        EXPECT_EQ(3u, sink.Calls()[0].id1);
        EXPECT_EQ(4u, sink.Calls()[0].id2);
    }
    for (int32_t tiles : {4, 19}) {
        sink.Clear();
        CVirtualGreenChromaCorrectCoef vc(&SharedData());
        ASSERT_EQ(0, vc.SetSize(256 * tiles, 100));
        const S12WordCoef rec = kNeutral12WordCoef;
        ASSERT_EQ(0, vc.FillVirtualChromaCoef(0, 0, 256 * tiles, 100, &rec, &range));
        const std::vector<float> got = sink.Progress();
        ASSERT_EQ(size_t(tiles), got.size()) << tiles;
        EXPECT_FLOAT_EQ(1.0f, got.back());
        for (float f : got)
            EXPECT_LE(f, 1.0f);
    }
    // Without a progress record nothing is reported.
    sink.Clear();
    CCNewChromaCorrectCoef quiet(&SharedData());
    ASSERT_EQ(0, quiet.SetSize(10, 10));
    const S9WordCoef rec = kNeutral9WordCoef;
    ASSERT_EQ(0, quiet.FillChromaCoef(0, 0, 10, 10, &rec, nullptr));
    EXPECT_TRUE(sink.Calls().empty());
}

// The chroma rectangle setter reports after tile 0 (and every 600th) and pauses 10 ms on the clock seam.
TEST(CoefAccess, RectValueProgressPauses)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    CRecordingProgressSink sink;
    SProgressRange range;
    range.pSink = &sink;
    for (EClass k : {EClass::C, EClass::VC}) {
        SCOPED_TRACE(Name(k));
        sink.Clear();
        const int64_t slept = clock.TotalSleptUs();
        auto coef = Make(k);
        ASSERT_EQ(0, coef->SetSize(600, 300)); // 9 tiles
        EXPECT_TRUE(coef->SetRectCoefValue(0, 0, 0, 600, 300, 0.5f, 0, &range));
        EXPECT_EQ((std::vector<float>{0.0f}), sink.Progress());
        EXPECT_EQ(10000, clock.TotalSleptUs() - slept);
    }
    // The brightness classes take no progress.
    sink.Clear();
    auto b = Make(EClass::B);
    ASSERT_EQ(0, b->SetSize(600, 300));
    EXPECT_TRUE(b->SetRectCoefValue(0, 0, 0, 600, 300, 0.5f, 0, &range));
    EXPECT_TRUE(sink.Calls().empty());
}

// What each class refuses or answers with a default for operations it does not offer.
TEST(CoefAccess, WhatEachClassRefuses)
{
    S3WordCoef b3 = kNeutral3WordCoef;
    S9WordCoef b9 = kNeutral9WordCoef;
    S4WordCoef b4 = kNeutral4WordCoef;
    S12WordCoef b12 = kNeutral12WordCoef;
    float f[9] = {};
    uint8_t bytes[3] = {};
    struct Case {
        const char* op;
        std::vector<EClass> refusing; // these return E_FAIL
        std::function<int32_t(CColorCorrectCoef&)> call;
    };
    const std::vector<Case> cases = {
        {"FillBrightCoef", {EClass::C, EClass::VB, EClass::VC}, [&](CColorCorrectCoef& c) { return c.FillBrightCoef(0, 0, 1, 1, &b3); }},
        {"SetBrightCoefData", {EClass::C, EClass::VB, EClass::VC}, [&](CColorCorrectCoef& c) { return c.SetBrightCoefData(0, 0, 1, 1, &b3); }},
        {"SetBrightCoef", {EClass::C, EClass::VB, EClass::VC}, [&](CColorCorrectCoef& c) { return c.SetBrightCoef(0, 0, 1, 1, f); }},
        {"SetPixelBrightCoefData", {EClass::C, EClass::VB, EClass::VC}, [&](CColorCorrectCoef& c) { return c.SetPixelBrightCoefData(0, 0, &b3); }},
        {"FillChromaCoef", {EClass::B, EClass::VB, EClass::VC}, [&](CColorCorrectCoef& c) { return c.FillChromaCoef(0, 0, 1, 1, &b9, nullptr); }},
        {"SetChromaCoefData", {EClass::B, EClass::VB, EClass::VC}, [&](CColorCorrectCoef& c) { return c.SetChromaCoefData(0, 0, 1, 1, &b9); }},
        {"SetCoef", {EClass::VB, EClass::VC}, [&](CColorCorrectCoef& c) { return c.SetCoef(0, 0, 1, 1, f); }},
        {"SetPixelCoefData", {EClass::B, EClass::VB, EClass::VC}, [&](CColorCorrectCoef& c) { return c.SetPixelCoefData(0, 0, &b9); }},
        {"SetCoefFromBytes", {EClass::VB, EClass::VC}, [&](CColorCorrectCoef& c) { return c.SetCoefFromBytes(0, 0, 1, 1, bytes); }},
        {"GetBrightCoefData", {EClass::C, EClass::VB, EClass::VC}, [&](CColorCorrectCoef& c) { return c.GetBrightCoefData(0, 0, 1, 1, &b3); }},
        {"GetChromaCoefData", {EClass::B, EClass::VB, EClass::VC}, [&](CColorCorrectCoef& c) { return c.GetChromaCoefData(0, 0, 1, 1, &b9); }},
        {"FillVirtualBrightCoef", {EClass::B, EClass::C, EClass::VC}, [&](CColorCorrectCoef& c) { return c.FillVirtualBrightCoef(0, 0, 1, 1, b4); }},
        {"SetVirtualBrightCoefData", {EClass::B, EClass::C, EClass::VC}, [&](CColorCorrectCoef& c) { return c.SetVirtualBrightCoefData(0, 0, 1, 1, &b4); }},
        {"SetPixelVirtualBrightCoefData", {EClass::B, EClass::C, EClass::VC}, [&](CColorCorrectCoef& c) { return c.SetPixelVirtualBrightCoefData(0, 0, b4); }},
        {"FillVirtualChromaCoef", {EClass::B, EClass::C, EClass::VB}, [&](CColorCorrectCoef& c) { return c.FillVirtualChromaCoef(0, 0, 1, 1, &b12, nullptr); }},
        {"SetVirtualChromaCoefData", {EClass::B, EClass::C}, [&](CColorCorrectCoef& c) { return c.SetVirtualChromaCoefData(0, 0, 1, 1, &b12); }},
        {"SetPixelVirtualChromaCoefData", {EClass::B, EClass::C, EClass::VB}, [&](CColorCorrectCoef& c) { return c.SetPixelVirtualChromaCoefData(0, 0, &b12); }},
        {"GetVirtualBrightCoefData", {EClass::B, EClass::C, EClass::VC}, [&](CColorCorrectCoef& c) { return c.GetVirtualBrightCoefData(0, 0, 1, 1, &b4); }},
        {"GetVirtualChromaCoefData", {EClass::B, EClass::C, EClass::VB}, [&](CColorCorrectCoef& c) { return c.GetVirtualChromaCoefData(0, 0, 1, 1, &b12); }},
    };
    for (EClass k : {EClass::B, EClass::C, EClass::VB, EClass::VC}) {
        auto coef = Make(k);
        ASSERT_EQ(0, coef->SetSize(4, 4));
        for (const Case& c : cases) {
            const bool refuses = std::find(c.refusing.begin(), c.refusing.end(), k) != c.refusing.end();
            EXPECT_EQ(refuses ? E_FAIL : 0, c.call(*coef)) << Name(k) << " " << c.op;
        }
        // The pixel readers of other record kinds answer their default records.
        auto words = [](const auto& r) { return std::vector<uint16_t>(std::begin(r.w), std::end(r.w)); };
        if (k != EClass::B) {
            EXPECT_EQ(Neutral(EClass::B), words(coef->GetPixelBrightCoefData(0, 0))) << Name(k);
        }
        if (k != EClass::C) {
            EXPECT_EQ(Neutral(EClass::C), words(coef->GetPixelChromaCoefData(0, 0))) << Name(k);
        }
        if (k != EClass::VB) {
            EXPECT_EQ(~uint64_t(0), coef->GetPixelVirtualBrightCoefData(0, 0)) << Name(k);
        }
        if (k != EClass::VC) {
            EXPECT_EQ(Neutral(EClass::VC), words(coef->GetPixelVirtualChromaCoefData(0, 0))) << Name(k);
        }
        EXPECT_FALSE(coef->IsVirtualCoef());
    }
}

// Objects never sized answer as empty and are destroyed cleanly; B and C own an empty matrix store.
TEST(CoefAccess, NeverSized)
{
    for (EClass k : {EClass::B, EClass::C, EClass::VB, EClass::VC}) {
        SCOPED_TRACE(Name(k));
        AssertCapture cap;
        auto coef = Make(k);
        EXPECT_EQ(0, coef->GetWidth());
        EXPECT_EQ(0, coef->GetHeight());
        EXPECT_EQ(0u, coef->GetTileCount());
        EXPECT_FALSE(coef->SetCoefValue(0, 0, 0, 0.5f, 0));
        EXPECT_TRUE(coef->SetRectCoefValue(0, 0, 0, 4, 4, 0.5f, 0, nullptr));
        EXPECT_EQ(0, coef->CopyRect(1, 1, 0, 0, 2, 2));
        EXPECT_EQ(Neutral(k), Words(k, *coef, 0, 0));
        EXPECT_TRUE(HasMessage(cap, "0"));
    }
    CCNewBrightCorrectCoef b(&SharedData());
    CCNewChromaCorrectCoef c(&SharedData());
    ASSERT_NE(nullptr, b.GetCoefStore());
    ASSERT_NE(nullptr, c.GetCoefStore());
    EXPECT_EQ(0, b.GetCoefStore()->GetWidth());
    EXPECT_FALSE(c.GetCoefStore()->HasPixels());

    // A null operation table is reported; table operations then write nothing.
    AssertCapture cap;
    CCNewBrightCorrectCoef noTable(nullptr);
    EXPECT_TRUE(HasMessage(cap, "pCaliOperationData"));
    ASSERT_EQ(0, noTable.SetSize(2, 2));
    EXPECT_FALSE(noTable.SetCoefValue(0, 0, 0, 0.0f, 9));
    EXPECT_EQ(0xFFFF, noTable.GetPixelBrightCoefData(0, 0).w[0]);
    EXPECT_TRUE(noTable.SetCoefValue(0, 0, 0, 2.0f, 0));
}

// Coordinates off the tile grid never reach another tile: pixel setters
// fail, getters give the neutral record, walks skip the stretch, and
// rectangles whose far edge passes 32 bits end in bounded time.
TEST(CoefAccess, OffGridInput)
{
    AssertCapture cap;
    CCNewBrightCorrectCoef b(&SharedData());
    ASSERT_EQ(0, b.SetSize(300, 300)); // tile rows 0..2, columns 0..1
    const S3WordCoef rec = {{1, 2, 3}};
    // x = 131072 + 5 would name tile 512 (row 1, column 0) if the column overflowed into the row.
    ASSERT_EQ(0, b.SetPixelBrightCoefData(5, 128, &rec));
    const S3WordCoef other = {{9, 9, 9}};
    EXPECT_EQ(E_FAIL, b.SetPixelBrightCoefData(131077, 0, &other));
    EXPECT_EQ(E_FAIL, b.SetPixelBrightCoefData(-1, 0, &other));
    EXPECT_EQ(E_FAIL, b.SetPixelBrightCoefData(0, 65536, &other));
    EXPECT_EQ(1, b.GetPixelBrightCoefData(5, 128).w[0]);
    EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(131077, 0).w[0]);
    EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(-3, -3).w[0]);
    EXPECT_FALSE(b.SetCoefValue(0, 131077, 0, 0.0f, 0));
    EXPECT_EQ(1, b.GetPixelBrightCoefData(5, 128).w[0]);
    EXPECT_EQ(1.0f, b.GetCoefValue(0, 131077, 0));

    // Walks: the part on the grid is written, the stretch off it skipped.
    const float gains[3 * 20] = {};
    EXPECT_EQ(0, b.SetBrightCoef(-10, 0, 20, 1, gains));
    EXPECT_EQ(0, b.GetPixelBrightCoefData(9, 0).w[0]);
    EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(10, 0).w[0]);
    EXPECT_EQ(0, b.FillBrightCoef(-5, 2, 10, 1, &rec));
    EXPECT_EQ(1, b.GetPixelBrightCoefData(4, 2).w[0]);
    EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(5, 2).w[0]);
    std::vector<S3WordCoef> out(4);
    EXPECT_EQ(int32_t(0xE0830001), b.GetBrightCoefData(-2, 0, 4, 1, out.data()));
    EXPECT_EQ(int32_t(0xE0830001), b.GetBrightCoefData(131070, 0, 4, 1, out.data()));

    // Far edges past 32 bits.
    EXPECT_TRUE(b.SetRectCoefValue(1, 100, 5, INT32_MAX, INT32_MAX, 0.5f, 0, nullptr));
    EXPECT_EQ(32768, b.GetPixelBrightCoefData(299, 299).w[1]);
    EXPECT_EQ(32768, b.GetPixelBrightCoefData(511, 383).w[1]); // past the size, inside the tiles
    EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(99, 5).w[1]);
    EXPECT_EQ(0, b.SetBrightCoef(INT32_MAX - 5, INT32_MAX - 5, 100, 100, std::vector<float>(3 * 100 * 100).data()));
    EXPECT_EQ(0, b.CopyRect(0, 0, 10, 10, INT32_MAX, INT32_MAX));
    EXPECT_EQ(0, b.CopyRectBottomUp(INT32_MAX, INT32_MAX, 0, 0, INT32_MAX, INT32_MAX));
    EXPECT_EQ(0, b.FillBrightCoef(0, 0, INT32_MAX, INT32_MAX, &rec));
    EXPECT_EQ(1, b.GetPixelBrightCoefData(299, 299).w[0]);
    EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(300, 299).w[0]);

    // Null record pointers to the fills and setters.
    CCNewChromaCorrectCoef c(&SharedData());
    ASSERT_EQ(0, c.SetSize(4, 4));
    EXPECT_EQ(E_FAIL, b.FillBrightCoef(0, 0, 1, 1, nullptr));
    EXPECT_EQ(E_FAIL, c.FillChromaCoef(0, 0, 1, 1, nullptr, nullptr));
    EXPECT_EQ(E_FAIL, c.SetChromaCoefData(0, 0, 1, 1, nullptr));
    EXPECT_EQ(E_FAIL, c.SetPixelCoefData(0, 0, nullptr));
    CVirtualGreenChromaCorrectCoef vc(&SharedData());
    ASSERT_EQ(0, vc.SetSize(4, 4));
    EXPECT_EQ(E_FAIL, vc.FillVirtualChromaCoef(0, 0, 1, 1, nullptr, nullptr));
    EXPECT_EQ(E_FAIL, vc.SetPixelVirtualChromaCoefData(0, 0, nullptr));
}

// NaN, infinities, values far outside [0, 1], every byte and odd factors
// convert without undefined behaviour (the sanitizer build runs this) and
// land at the word's limits.
TEST(CoefAccess, ConversionsOfAnyInput)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CCNewBrightCorrectCoef b(&SharedData());
    ASSERT_EQ(0, b.SetSize(8, 8));
    EXPECT_TRUE(b.SetCoefValue(0, 0, 0, inf, 0));
    EXPECT_EQ(0xFFFF, b.GetPixelBrightCoefData(0, 0).w[0]);
    EXPECT_FALSE(b.SetCoefValue(0, 0, 0, -inf, 0));
    EXPECT_EQ(0, b.GetPixelBrightCoefData(0, 0).w[0]);
    EXPECT_FALSE(b.SetCoefValue(1, 0, 0, nan, 0));
    EXPECT_EQ(0, b.GetPixelBrightCoefData(0, 0).w[1]);

    AssertCapture quiet;
    CCaliOperationData table(65536); // the parameterised rows are rewritten here
    std::mt19937 gen(5);
    const float specials[] = {nan, inf, -inf, 1e30f, -1e30f, 3e9f, -3e9f, 1.0000001f, -0.0f,
                              std::numeric_limits<float>::denorm_min(), 65536.0f, -65536.0f};
    auto any = [&]() {
        if (gen() % 3 == 0)
            return specials[gen() % (sizeof specials / sizeof specials[0])];
        return std::uniform_real_distribution<float>(-4.0f, 4.0f)(gen);
    };
    for (EClass k : {EClass::B, EClass::C, EClass::VB, EClass::VC}) {
        auto coef = Make(k, &table);
        ASSERT_EQ(0, coef->SetSize(8, 8));
        for (int i = 0; i < 300; ++i) {
            const int32_t x = int32_t(gen() % 8), y = int32_t(gen() % 8), e = int32_t(gen() % 12);
            coef->SetCoefValue(e, x, y, any(), int32_t(gen() % 46));
            coef->SetRectCoefValue(e, x, y, 3, 3, any(), int32_t(gen() % 3 == 0 ? 35 + gen() % 10 : 0), nullptr);
            float factors[9];
            for (float& f : factors)
                f = any();
            coef->ScaleCoef(x, y, 0, 0, 3, 3, 3, 3, factors);
            float values[9 * 9];
            for (float& v : values)
                v = any();
            uint8_t bytes[3 * 9];
            for (uint8_t& v : bytes)
                v = uint8_t(gen());
            coef->SetBrightCoef(x, y, 3, 3, values);
            coef->SetCoef(x, y, 3, 3, values);
            coef->SetCoefFromBytes(x, y, 3, 3, bytes);
        }
        // The chroma kinds keep every column at most 0xFFFF after scaling.
        if (k == EClass::C || k == EClass::VC) {
            const float one[64] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                   1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
            ASSERT_EQ(0, coef->ScaleCoef(0, 0, 0, 0, 8, 8, 8, 8, one));
            const int32_t columns = k == EClass::C ? 3 : 4;
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x) {
                    const std::vector<uint16_t> w = Words(k, *coef, x, y);
                    for (int32_t c = 0; c < columns; ++c)
                        EXPECT_LE(uint32_t(w[c]) + w[c + columns] + w[c + 2 * columns], 0xFFFFu);
                }
        }
    }
}
