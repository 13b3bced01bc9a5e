// The segment builders of the gray-segment table (1 to 32 sub-frames), the
// full-round layout, the dispatcher and the table check.
#include "chipcalc/scan/ScanCalculator.h"

#include "chipcalc/scan/GraySegLayout.h"
#include "tqcommon/Assert.h"

#include <algorithm>
#include <cstring>

namespace {

// One prepared layout in the text form that ApplyLayout reads. For segments 8 and 16 it places the
// bits below k, and the builder gives the bits from k upwards a full round.
struct SplitRow {
    int key;       // k (segments 8, 16) or the gray count (segment 32)
    int condition;
    const char* layout;
};

// Segment 8, bits below k: {k, condition (0 any, 1 n <= 7, 2 n >= 8), layout}
const SplitRow kSegment8Rows[] = {
    {1, 0, "0: 0"},
    {2, 0, "0: 1; 1: 5"},
    {3, 0, "0: 1; 1: 3; 2: 7"},
    {4, 0, "0: 3; 1: 7; 2: 1 5; 3: 0 2 4 6"},
    {5, 0, "0: 1; 1: 3; 2: 5; 3: 7; 4: 0 2 4 6"},
    {6, 0, "0: 1; 1: 3; 2: 5; 3: 7; 4: 2 6; 5: 0 4"},
    {7, 0, "0: 1; 1: 2; 2: 3; 3: 5; 4: 6; 5: 7; 6: 0 4"},
    {8, 1, "0: 1; 1: 3; 2: 5; 3: 7; 4: 2 6; 5: 0 4; 6: 1 3 5 7; 7: 0 2 4 6"},
    {8, 2, "0: 0; 1: 1; 2: 2; 3: 3; 4: 4; 5: 5; 6: 6; 7: 7"},
    {9, 0, "0: 1; 1: 2; 2: 3; 3: 5; 4: 6; 5: 7; 6: 0 4; 7: 1 3 5 7; 8: 0 2 4 6"},
    {10, 0, "0: 0; 1: 1; 2: 2; 3: 3; 4: 4; 5: 5; 6: 6; 7: 7; 8: 1 3 5 7; 9: 0 2 4 6"},
    {11, 0, "0: 0; 1: 1; 2: 2; 3: 3; 4: 4; 5: 5; 6: 6; 7: 7; 8: 1 5; 9: 3 7; 10: 0 2 4 6"},
    {12, 0, "0: 0; 1: 1; 2: 2; 3: 3; 4: 4; 5: 5; 6: 6; 7: 7; 8: 1 3 5 7; 9: 0 2 4 6; 10: 1 3 5 7; 11: 0 2 4 6"},
    {13, 0, "0: 0; 1: 1; 2: 2; 3: 3; 4: 4; 5: 5; 6: 6; 7: 7; 8: 3 7; 9: 1 5; 10: 0 2 4 6; 11: 1 3 5 7; 12: 0 2 4 6"},
    {14, 0, "0: 0; 1: 1; 2: 2; 3: 3; 4: 4; 5: 5; 6: 6; 7: 7; 8: 1 5; 9: 3 7; 10: 2 6; 11: 0 4; 12: 1 3 5 7; 13: 0 2 4 6"},
    {15, 0, "0: 0; 1: 1; 2: 2; 3: 3; 4: 4; 5: 5; 6: 6; 7: 7; 8: 5; 9: 1; 10: 3 7; 11: 2 6; 12: 0 4; 13: 1 3 5 7; 14: 0 2 4 6"},
};
// Segment 16, bits below k: {k, condition (0 any, 1 k = n + 3, 2 k < n + 3), layout}
const SplitRow kSegment16Rows[] = {
    {1, 0, "0: 0"},
    {2, 0, "0: 0; 1: 3"},
    {3, 0, "0: 0; 1: 3; 2: 6"},
    {4, 0, "0: 0; 1: 3; 2: 6; 3: 9"},
    {5, 0, "0: 0; 1: 3; 2: 6; 3: 9; 4: 12"},
    {6, 0, "0: 0; 1: 3; 2: 6; 3: 9; 4: 12; 5: 15"},
    {7, 1, "0: 3; 1: 7; 2: 9; 3: 11; 4: 15; 5: 1 5 13; 6: 0 2 4 6 8 10 12 14"},
    {7, 2, "0: 1; 1: 5; 2: 9; 3: 13; 4: 7 15; 5: 3 11; 6: 0 2 4 6 8 10 12 14"},
    {8, 1, "0: 7; 1: 15; 2: 3 11; 3: 1 5 9 13; 4: 2 6 10 14; 5: 0 4 8 12; 6: 1 3 5 7 9 11 13 15; 7: 0 2 4 6 8 10 12 14"},
    {8, 2, "0: 1; 1: 5; 2: 9; 3: 13; 4: 7 15; 5: 3 11; 6: 2 6 10 14; 7: 0 4 8 12"},
    {9, 1, "0: 7; 1: 15; 2: 5 13; 3: 3 11; 4: 1 9; 5: 2 6 10 14; 6: 0 4 8 12; 7: 1 3 5 7 9 11 13 15; 8: 0 2 4 6 8 10 12 14"},
    {9, 2, "0: 1; 1: 6; 2: 7; 3: 9; 4: 13; 5: 15; 6: 3 11; 7: 2 6 10 14; 8: 0 4 8 12"},
    {10, 1, "0: 1; 1: 5; 2: 7; 3: 9; 4: 13; 5: 15; 6: 3 11; 7: 0 2 4 6 8 10 12 14; 8: 1 3 5 7 9 11 13 15; 9: 0 2 4 6 8 10 12 14"},
    {10, 2, "0: 1; 1: 3; 2: 5; 3: 7; 4: 9; 5: 11; 6: 13; 7: 15; 8: 2 6 10 14; 9: 0 4 8 12"},
    {11, 0, "0: 3; 1: 5; 2: 7; 3: 11; 4: 13; 5: 15; 6: 1 9; 7: 2 6 10 14; 8: 0 4 8 12; 9: 1 3 5 7 9 11 13 15; 10: 0 2 4 6 8 10 12 14"},
    {12, 0, "0: 1; 1: 3; 2: 5; 3: 7; 4: 9; 5: 11; 6: 13; 7: 15; 8: 2 6 10 14; 9: 0 4 8 12; 10: 1 3 5 7 9 11 13 15; 11: 0 2 4 6 8 10 12 14"},
    {13, 0, "0: 1; 1: 2; 2: 6; 3: 7; 4: 9; 5: 10; 6: 14; 7: 15; 8: 5 13; 9: 3 11; 10: 0 4 8 12; 11: 0 2 4 6 8 10 12 14; 12: 1 3 5 7 9 11 13 15"},
    {14, 0, "0: 1; 1: 2; 2: 5; 3: 6; 4: 7; 5: 9; 6: 10; 7: 13; 8: 14; 9: 15; 10: 3 11; 11: 0 4 8 12; 12: 1 3 5 7 9 11 13 15; 13: 0 2 4 6 8 10 12 14"},
    {15, 0, "0: 1; 1: 2; 2: 3; 3: 5; 4: 6; 5: 7; 6: 9; 7: 10; 8: 11; 9: 13; 10: 14; 11: 15; 12: 0 4 8 12; 13: 1 3 5 7 9 11 13 15; 14: 0 2 4 6 8 10 12 14"},
};
// Segment 32, every bit, by gray count.
const SplitRow kSegment32Rows[] = {
    {2, 0, "0: 0; 1: 4"},
    {3, 0, "0: 0; 1: 4; 2: 8"},
    {4, 0, "0: 0; 1: 4; 2: 8; 3: 12"},
    {5, 0, "0: 0; 1: 4; 2: 8; 3: 12; 4: 16"},
    {6, 0, "0: 0; 1: 4; 2: 8; 3: 12; 4: 16; 5: 20"},
    {7, 0, "0: 0; 1: 4; 2: 8; 3: 12; 4: 16; 5: 20; 6: 24"},
    {8, 0, "0: 0; 1: 4; 2: 8; 3: 12; 4: 16; 5: 20; 6: 24; 7: 28"},
    {9, 0, "0: 15; 1: 31; 2: 13 29; 3: 7 23; 4: 5 21; 5: 3 11 19 27; 6: 1 9 17 25; 7: 2 6 10 14 18 22 26 30; 8: 0 4 8 12 16 20 24 28"},
    {10, 0, "0: 13; 1: 15; 2: 29; 3: 31; 4: 7 23; 5: 5 21; 6: 3 11 19 27; 7: 1 9 17 25; 8: 2 6 10 14 18 22 26 30; 9: 0 4 8 12 16 20 24 28"},
    {11, 0, "0: 15; 1: 31; 2: 13 29; 3: 7 23; 4: 5 21; 5: 3 11 19 27; 6: 1 9 17 25; 7: 2 6 10 14 18 22 26 30; 8: 0 4 8 12 16 20 24 28; 9: 1 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31; 10: 0 2 4 6 8 10 12 14 16 18 20 22 24 26 28 30"},
    {12, 0, "0: 13; 1: 15; 2: 29; 3: 31; 4: 7 23; 5: 5 21; 6: 3 11 19 27; 7: 1 9 17 25; 8: 2 6 10 14 18 22 26 30; 9: 0 4 8 12 16 20 24 28; 10: 1 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31; 11: 0 2 4 6 8 10 12 14 16 18 20 22 24 26 28 30"},
    {13, 0, "0: 7; 1: 13; 2: 15; 3: 23; 4: 29; 5: 31; 6: 5 21; 7: 3 11 19 27; 8: 1 9 17 25; 9: 2 6 10 14 18 22 26 30; 10: 0 4 8 12 16 20 24 28; 11: 1 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31; 12: 0 2 4 6 8 10 12 14 16 18 20 22 24 26 28 30"},
    {14, 0, "0: 11; 1: 13; 2: 15; 3: 27; 4: 29; 5: 31; 6: 7 23; 7: 5 21; 8: 3 19; 9: 1 9 17 25; 10: 2 6 10 14 18 22 26 30; 11: 0 4 8 12 16 20 24 28; 12: 1 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31; 13: 0 2 4 6 8 10 12 14 16 18 20 22 24 26 28 30"},
    {15, 0, "0: 7; 1: 11; 2: 13; 3: 15; 4: 23; 5: 27; 6: 29; 7: 31; 8: 5 21; 9: 3 19; 10: 1 9 17 25; 11: 2 6 10 14 18 22 26 30; 12: 0 4 8 12 16 20 24 28; 13: 1 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31; 14: 0 2 4 6 8 10 12 14 16 18 20 22 24 26 28 30"},
    {16, 0, "0: 5; 1: 7; 2: 11; 3: 13; 4: 15; 5: 21; 6: 23; 7: 27; 8: 29; 9: 31; 10: 3 19; 11: 1 9 17 25; 12: 2 6 10 14 18 22 26 30; 13: 0 4 8 12 16 20 24 28; 14: 1 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31; 15: 0 2 4 6 8 10 12 14 16 18 20 22 24 26 28 30"},
};

// Minimum split bits and threshold factors by split variant.
const int kMinSplitBits[3] = {1, 3, 6};
// These multiply the shift time to give the limit a bit must exceed before it counts as long
// enough. With variant 0 it must be over 1.1 times the shift time, or 1.2 times for segment 16;
// BuildSegment4 doubles the factor.
const float kThreshold[3] = {1.1f, 1.0f, 1.0f};
const float kThreshold16[3] = {1.2f, 1.0f, 1.0f};

// The doubling count of minOE until it exceeds thr; 16 when grayCount
// doublings would be needed.
int splitPoint(float minOE, float thr, int grayCount)
{
    // The result is the lowest bit whose time, minOE doubled once per bit, is above thr. With
    // minOE 100 and thr 1100 the values are 200, 400, 800 and 1600, so the answer is 4. The
    // comparison is strict, so a bit exactly at the limit is still too short.
    if (minOE > thr)
        return 0;
    float v = minOE;
    for (int d = 1; d <= grayCount - 1; ++d) {
        v *= 2.0f;
        if (v > thr)
            return d;
    }
    // No gray count above 16 is accepted, so in the builders' minimum this value always gives way
    // to the limit set by the gray count.
    return 16;
}

// The first row that fits wins, and condition 0 fits whatever the caller passes. A null result
// means no row has this key, and the builders then apply no layout.
const SplitRow* findRow(const SplitRow* rows, size_t count, int key, int condition)
{
    for (size_t i = 0; i < count; ++i)
        if (rows[i].key == key && (rows[i].condition == 0 || rows[i].condition == condition))
            return &rows[i];
    return nullptr;
}

// Reports a shown bit that ended up without pieces; it does not change the table or the builder's
// result.
void checkShown(const SGraySegTable* table, int grayCount)
{
    for (int i = 0; i < grayCount && i < 16; ++i)
        TQ_ASSERT_MSG(table->graySegment[i].segCount > 0, "pTable->graySegment[i].segCount > 0");
}

} // namespace

namespace tqscan {

// Slots are cleared for all 16 bits, but segCount is reset just for those at or above grayCount. A
// builder must therefore set the count of every bit it shows, through SetPieces or SetFullRound.
void StartLayout(SGraySegTable* table, int grayCount)
{
    for (int i = 0; i < 16; ++i) {
        SGraySegment& g = table->graySegment[i];
        std::memset(g.bHasCurGray, 0, sizeof g.bHasCurGray);
        if (i >= grayCount)
            g.segCount = 0;
    }
}

// Replaces whatever the bit held before. Slots outside 0 to 31 are not marked, but segCount still
// takes the given count, so the list should hold distinct slots below the segment for
// VerifyGraySegTable to agree.
void SetPieces(SGraySegTable* table, int bit, const int* slots, int count)
{
    if (bit < 0 || bit >= 16)
        return;
    SGraySegment& g = table->graySegment[bit];
    std::memset(g.bHasCurGray, 0, sizeof g.bHasCurGray);
    for (int i = 0; i < count; ++i)
        if (slots[i] >= 0 && slots[i] < 32)
            g.bHasCurGray[slots[i]] = 1;
    g.segCount = count;
}

// A full round is kept apart from single pieces, in the slots from segment up: for segment 8,
// slots 8 to 15 are set and 0 to 7 stay clear. The segment is read from the table, so it must be
// stored there before a builder runs.
void SetFullRound(SGraySegTable* table, int bit)
{
    if (bit < 0 || bit >= 16)
        return;
    const int segment = table->segment;
    SGraySegment& g = table->graySegment[bit];
    std::memset(g.bHasCurGray, 0, sizeof g.bHasCurGray);
    // Segment 32 has no room for a full round beside its single slots; its
    // layouts never give a bit more than 16 pieces.
    for (int j = segment; j < 2 * segment && j < 32; ++j)
        g.bHasCurGray[j] = 1;
    g.segCount = segment;
}

void ApplyLayout(SGraySegTable* table, const char* layout)
{
    // "bit: slot slot; bit: slot ..."
    const char* p = layout;
    while (*p) {
        char* end = nullptr;
        const long bit = std::strtol(p, &end, 10);
        // Without a bit number nothing more can be read, and stopping here also prevents an
        // endless loop on text that does not advance.
        if (end == p)
            break;
        p = end;
        if (*p == ':')
            ++p;
        int slots[32];
        int n = 0;
        for (;;) {
            while (*p == ' ')
                ++p;
            const long slot = std::strtol(p, &end, 10);
            // The semicolon ends a slot list by not being a number: strtol then leaves end where
            // it started.
            if (end == p)
                break;
            // Slots past the 32nd are read but dropped, which protects the array.
            if (n < 32)
                slots[n++] = int(slot);
            p = end;
        }
        SetPieces(table, int(bit), slots, n);
        while (*p == ';' || *p == ' ')
            ++p;
    }
}

} // namespace tqscan

using tqscan::ApplyLayout;
using tqscan::SetFullRound;
using tqscan::SetPieces;
using tqscan::StartLayout;

// Style bit 0x20 selects the full-round layout and is tested before 0x10, which selects the
// balanced one. The remaining value is the split variant, so style 0x12 is the balanced layout
// with variant 2. The gray count has an upper limit because the table describes 16 bits.
bool CScanCalculator::BuildGraySegTable(int style, int segment, int grayCount, float shiftTime, float minOE,
                                        SGraySegTable* table)
{
    if (!table) {
        tq::ReportAssert("pGraySegTable", "ScanCalculator", __LINE__);
        return false;
    }
    if (segment != 1 && segment != 2 && segment != 4 && segment != 8 && segment != 16 && segment != 32)
        return false;
    if (grayCount > 16)
        return false;
    // Both fields are stored before a builder is called, since SetFullRound and VerifyGraySegTable
    // read the segment from the table. They stay set even if the builder then returns false.
    table->grayCount = grayCount;
    table->segment = segment;
    const int variant = style & ~0x10;
    if (style & 0x20)
        return BuildFullRound(segment, grayCount, table);
    // Segment 32 goes on to the switch even with the balanced bit set, because PlaceBalanced
    // handles segments 4 to 16.
    if ((style & 0x10) && segment != 32)
        return BuildBalanced(variant, segment, grayCount, shiftTime, minOE, table);
    switch (segment) {
    case 1: return BuildSegment1(grayCount, table);
    case 2: return BuildSegment2(variant, grayCount, shiftTime, minOE, table);
    case 4: return BuildSegment4(variant, grayCount, shiftTime, minOE, table);
    case 8: return BuildSegment8(variant, grayCount, shiftTime, minOE, table);
    case 16: return BuildSegment16(variant, grayCount, shiftTime, minOE, table);
    default: return BuildSegment32(variant, grayCount, table);
    }
}

bool CScanCalculator::BuildSegment1(int grayCount, SGraySegTable* table)
{
    StartLayout(table, grayCount);
    for (int i = 0; i < grayCount; ++i)
        SetFullRound(table, i);
    checkShown(table, grayCount);
    return true;
}

bool CScanCalculator::BuildSegment2(int variant, int grayCount, float shiftTime, float minOE, SGraySegTable* table)
{
    StartLayout(table, grayCount);
    if (variant < 0 || variant > 2)
        return false;
    const int n = splitPoint(minOE, kThreshold[variant] * shiftTime, grayCount);
    // Bits below k are shown in one sub-frame and the others in both. The second term keeps at
    // least 1, 3 or 6 bits on full rounds, depending on the variant, until the minimum of three
    // split bits below overrides it.
    int k = std::min(n, grayCount - kMinSplitBits[variant]);
    // An even k gives both sub-frames the same number of single bits. With 12 gray bits, variant 0
    // and n = 7, k becomes 6: bits 0 to 5 alternate between slots 0 and 1, and bits 6 to 11 get
    // full rounds.
    if (k > 0 && (k & 1))
        --k;
    if (k <= 2 && grayCount != 1)
        k = 3;
    // A lone gray bit can make k negative, for example 1 - 6 = -5 with variant 2; it then gets a
    // full round.
    k = std::max(k, 0);
    for (int i = 0; i < grayCount; ++i) {
        if (i < k) {
            const int slot = i & 1;
            SetPieces(table, i, &slot, 1);
        } else {
            SetFullRound(table, i);
        }
    }
    checkShown(table, grayCount);
    return true;
}

bool CScanCalculator::BuildSegment4(int variant, int grayCount, float shiftTime, float minOE, SGraySegTable* table)
{
    StartLayout(table, grayCount);
    if (variant < 0 || variant > 2)
        return false;
    // The low bits are fixed, whatever the gray count.
    ApplyLayout(table, "0: 0; 1: 1; 2: 2; 3: 3; 4: 0 2; 5: 1 3");
    const int n = splitPoint(minOE, 2.0f * kThreshold[variant] * shiftTime, grayCount);
    int k = std::min(n, grayCount - kMinSplitBits[variant]);
    if (k > 0 && (k & 1))
        --k;
    // Bit m is the first with a full round and is never below 6, as the fixed layout covers bits 0
    // to 5. Since k is even here whenever it is positive, m is even too, and the two branches
    // below cover every m above 6.
    const int m = n == 0 ? 6 : std::max(k, 6);
    for (int i = m; i < grayCount; ++i)
        SetFullRound(table, i);
    // Four single bits or two bits of two slots each fill the four sub-frames once, which keeps
    // the load even. With m = 12, bits 6 to 9 take slots 2, 3, 0, 1, bit 10 takes 0 1 and bit 11
    // takes 2 3. With m = 8 there are no singles.
    if (m > 6 && (m - 6) % 4 == 2) {
        for (int i = 6; i <= m - 3; ++i) {
            const int slot = i % 4;
            SetPieces(table, i, &slot, 1);
        }
        for (int i = m - 2; i <= m - 1; ++i) {
            const int slots[2] = {(2 * i) % 4, (2 * i) % 4 + 1};
            SetPieces(table, i, slots, 2);
        }
    } else if (m > 6 && (m - 6) % 4 == 0) {
        // With m = 10 these four singles are all that is added; with m = 14 bits 10 to 13 follow
        // in pairs of slots.
        ApplyLayout(table, "6: 2; 7: 3; 8: 0; 9: 1");
        for (int i = 10; i <= m - 1; ++i) {
            const int slots[2] = {(2 * i) % 4, (2 * i) % 4 + 1};
            SetPieces(table, i, slots, 2);
        }
    }
    checkShown(table, grayCount);
    return true;
}

bool CScanCalculator::BuildSegment8(int variant, int grayCount, float shiftTime, float minOE, SGraySegTable* table)
{
    StartLayout(table, grayCount);
    if (variant < 0 || variant > 2)
        return false;
    const int n = splitPoint(minOE, kThreshold[variant] * shiftTime, grayCount);
    // Two bits beyond the split point still get fewer than eight pieces, so full rounds start at n
    // + 2 unless the gray count limits k first. With n = 6 and enough gray bits, k is 8 and bits 6
    // and 7 get four slots each.
    const int k = std::max(0, std::min(n + 2, grayCount - kMinSplitBits[variant]));
    for (int i = k; i < grayCount; ++i)
        SetFullRound(table, i);
    if (k > 0) {
        // The condition matters for k = 8 alone. If n is 8 or more, none of bits 0 to 7 is long
        // enough to be divided, and the row gives each a single slot.
        const SplitRow* row = findRow(kSegment8Rows, std::size(kSegment8Rows), k, n <= 7 ? 1 : 2);
        if (row)
            ApplyLayout(table, row->layout);
    }
    checkShown(table, grayCount);
    return true;
}

bool CScanCalculator::BuildSegment16(int variant, int grayCount, float shiftTime, float minOE, SGraySegTable* table)
{
    StartLayout(table, grayCount);
    if (variant < 0 || variant > 2 || grayCount == 1)
        return false;
    const int n = splitPoint(minOE, kThreshold16[variant] * shiftTime, grayCount);
    // Here three bits past the split point are divided before full rounds begin, and bit 0 is
    // always among the split bits.
    const int k = std::max(1, std::min(n + 3, grayCount - kMinSplitBits[variant]));
    for (int i = k; i < grayCount; ++i)
        SetFullRound(table, i);
    // Condition 1 means the timing chose k, condition 2 that the gray count cut it short. For k =
    // 8, the first case gives bits 6 and 7 eight slots each; in the second, as with 9 gray bits,
    // variant 0 and n = 6, they get four each.
    const SplitRow* row = findRow(kSegment16Rows, std::size(kSegment16Rows), k, k == n + 3 ? 1 : 2);
    if (row)
        ApplyLayout(table, row->layout);
    checkShown(table, grayCount);
    return true;
}

// Timing plays no part: the gray count alone picks the row, and the variant is just checked for
// range. No bit gets a full round. With 9 gray bits the pieces add up to 32, one for each
// sub-frame.
bool CScanCalculator::BuildSegment32(int variant, int grayCount, SGraySegTable* table)
{
    StartLayout(table, grayCount);
    if (variant < 0 || variant > 2 || grayCount == 1)
        return false;
    const SplitRow* row = findRow(kSegment32Rows, std::size(kSegment32Rows), grayCount, 0);
    if (row)
        ApplyLayout(table, row->layout);
    checkShown(table, grayCount);
    return true;
}

// Uses neither shift time nor minOE. The low bits together put exactly one piece in each
// sub-frame, for segment 8 as 1 + 1 + 1 + 1 + 4, and the bits from firstFull upwards get a full
// round.
bool CScanCalculator::BuildFullRound(int segment, int grayCount, SGraySegTable* table)
{
    StartLayout(table, grayCount);
    int firstFull = 0;
    switch (segment) {
    case 1:
        firstFull = 0;
        break;
    case 2:
        ApplyLayout(table, "0: 0; 1: 1");
        firstFull = 2;
        break;
    case 4:
        ApplyLayout(table, "0: 0; 1: 1; 2: 2; 3: 3");
        firstFull = 4;
        break;
    case 8:
        ApplyLayout(table, "0: 0; 1: 2; 2: 4; 3: 6; 4: 1 3 5 7");
        firstFull = 5;
        break;
    case 16:
        ApplyLayout(table, "0: 0; 1: 8; 2: 4 12; 3: 2 6 10 14; 4: 1 3 5 7 9 11 13 15");
        firstFull = 5;
        break;
    default:
        // Segment 32 under the full-round style takes the segment-32
        // layout, as the balanced style does.
        return BuildSegment32(0, grayCount, table);
    }
    for (int i = firstFull; i < grayCount; ++i)
        SetFullRound(table, i);
    return true;
}

// Reads the table and reports, without changing it. PlaceBalanced calls it after each stage, so a
// report shows which stage lost or added a piece.
void CScanCalculator::VerifyGraySegTable(const SGraySegTable* table)
{
    if (!table) {
        tq::ReportAssert("pGraySegTable", "ScanCalculator", __LINE__);
        return;
    }
    const int segment = table->segment;
    if (segment < 1 || segment > 32)
        return;
    for (int i = 0; i < 16; ++i) {
        const SGraySegment& g = table->graySegment[i];
        int count = 0;
        for (int j = 0; j < segment; ++j)
            count += g.bHasCurGray[j];
        // Full rounds drop out of the remainder, so the slots below segment must add up to what is
        // left: 13 pieces in segment 8 need a sum of 5. Unused bits pass with 0 on both sides.
        TQ_ASSERT_MSG(g.segCount % segment == count, "pTable->graySegment[i].segCount%pTable->segment == count");
        // A bit short of one full round must not have the first upper slot marked. Segment 32 is
        // left out because its upper slots would start at 32, beyond the slots the builders use.
        if (g.segCount < segment && segment < 32)
            TQ_ASSERT_MSG(!g.bHasCurGray[segment], "!pTable->graySegment[i].bHasCurGray[pTable->segment]");
    }
}
