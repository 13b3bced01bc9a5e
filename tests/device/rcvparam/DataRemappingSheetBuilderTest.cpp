// The data-remapping sheet: header, segments, identity and computed sheets
// of every build, void columns, the custom sheet, and sheets too long for
// the card.
#include "rcvparam/DataRemappingSheetBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kLast = 0x8000;
constexpr int kSheetEnd = 0x4000;

// A horizontal one-segment card; the pixel sequence row by row (pixel i
// on line i / per at position i % per).
std::unique_ptr<CHWParamRcvGeneral> Card(int moduleWidth, int moduleHeight, int scan, int maxWidth)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = uint16_t(moduleWidth);
    p->moduleHeight = uint16_t(moduleHeight);
    p->scanMode = uint8_t(scan);
    p->maxWidth = uint16_t(maxWidth);
    p->lineDir = 0;
    p->splitStyle = 0;
    p->voidPointCount = 0;
    p->voidPointMode = 0;
    p->chipType = 0;
    p->customVoidLineEnabled = 0;
    p->voidLineCount = 0;
    std::memset(p->voidPointMap, 0, sizeof(p->voidPointMap));
    std::fill(p->voidLineTable.begin(), p->voidLineTable.end(), uint8_t(0));
    const int pixels = std::min(moduleWidth * moduleHeight, CHWParamRcvGeneral::kPixelSeqEntries);
    const int per = std::max(moduleWidth * moduleHeight / std::max(scan, 1), 1);
    for (int i = 0; i < pixels; ++i) {
        SPixelSequence e{uint8_t(i / per), uint16_t(i % per)};
        p->SetPixelSequence(i, &e);
    }
    return p;
}

std::vector<int> Entries(const CDataRemappingSheetBuilder& b)
{
    std::vector<int> out;
    for (int i = 0; i < b.GetTotalLength(); ++i)
        out.push_back((b.GetData()[2 * i] << 8) | b.GetData()[2 * i + 1]);
    return out;
}

// Builds the sheet the way the packet builder does.
void Build(CDataRemappingSheetBuilder& b, CHWParamRcvGeneral& p, int capacity)
{
    b.SetParams(&p);
    b.SetCapacity(capacity);
    if (p.customRemappingSheetEnabled)
        b.CopyCustomSheet();
    else
        b.BuildFromScan();
}

// Marks the last entry of the sheet the way a one-segment sheet ends.
std::vector<int> Marked(std::vector<int> entries)
{
    entries.back() |= kLast | kSheetEnd;
    return entries;
}

} // namespace

// Segments hold whole units of the given capacity; the last holds the rest.
TEST(DataRemappingSheetBuilder, SegmentLengths)
{
    auto p = Card(32, 8, 8, 128);
    CDataRemappingSheetBuilder b;
    Build(b, *p, 100);
    EXPECT_EQ(b.GetTotalLength(), 128);
    EXPECT_EQ(b.GetSegmentLength(), 96);
    EXPECT_EQ(b.GetLastSegmentLength(), 32);
    EXPECT_EQ(b.GetSegmentCount(), 2);
    EXPECT_EQ(b.GetMaxWidth(), 128);
    EXPECT_EQ(b.GetMode(), 0);
    EXPECT_EQ(b.GetDataLength(), 256);

    const struct {
        int capacity, segment, last, count;
    } cases[] = {{0, 128, 128, 1}, {31, 128, 128, 1}, {32, 32, 32, 4}, {64, 64, 64, 2}, {5000, 128, 128, 1}};
    for (const auto& c : cases) {
        CDataRemappingSheetBuilder other;
        Build(other, *p, c.capacity);
        EXPECT_EQ(other.GetSegmentLength(), c.segment) << c.capacity;
        EXPECT_EQ(other.GetLastSegmentLength(), c.last) << c.capacity;
        EXPECT_EQ(other.GetSegmentCount(), c.count) << c.capacity;
    }
}

// A line that is not laid out by the scan (16 rows at scan 8, one void
// point) gets the identity sheet, each segment's last entry marked.
TEST(DataRemappingSheetBuilder, IdentitySheet)
{
    auto p = Card(16, 16, 8, 64);
    p->voidPointCount = 1;
    CDataRemappingSheetBuilder b;
    Build(b, *p, 40); // unit 17: segments of 34 and 30
    ASSERT_FALSE(b.CanRemapFromScan());
    ASSERT_EQ(b.GetTotalLength(), 64);
    ASSERT_EQ(b.GetSegmentLength(), 34);
    ASSERT_EQ(b.GetSegmentCount(), 2);
    std::vector<int> expected;
    for (int i = 0; i < 64; ++i)
        expected.push_back(i);
    expected[33] |= kLast;
    expected[63] |= kLast | kSheetEnd;
    EXPECT_EQ(Entries(b), expected);
}

// Two void columns inside a segment: the real entries end two places early
// and two fillers follow; the columns behind the gap come from further on.
TEST(DataRemappingSheetBuilder, VoidColumnsEndASegmentEarly)
{
    auto p = Card(16, 8, 8, 32);
    p->customVoidLineEnabled = 1;
    const int kHalf = CHWParamRcvGeneral::kVoidLineTableBytes / 2;
    for (int i = 4; i < kHalf; ++i)
        p->voidLineTable[size_t(kHalf + i)] = 2; // two void columns before real column 4
    CDataRemappingSheetBuilder b;
    Build(b, *p, 0);
    ASSERT_TRUE(b.CanRemapFromScan());
    ASSERT_EQ(b.GetTotalLength(), 32);
    std::vector<int> expected = {0, 1, 2, 3};
    for (int i = 6; i < 32; ++i)
        expected.push_back(i);
    expected[29] |= kLast | kSheetEnd;
    expected.push_back(0x3FFF);
    expected.push_back(0x3FFF);
    EXPECT_EQ(Entries(b), expected);
}

// A custom sheet is sent as it stands, whatever the layout says.
TEST(DataRemappingSheetBuilder, CustomSheetCopiedVerbatim)
{
    auto p = Card(16, 8, 8, 32);
    p->voidPointCount = 3;
    p->customRemappingSheetEnabled = 1;
    uint8_t* s = p->customRemappingSheet.bytes;
    s[0] = 2;
    s[2] = 0x10; // segment length 16
    s[4] = 0x08; // last segment length 8
    s[6] = 0x40; // maximum width 64
    s[8] = 0x18; // total length 24
    for (int i = 0; i < 4096; ++i)
        s[10 + i] = uint8_t(i * 7);
    CDataRemappingSheetBuilder b;
    Build(b, *p, 0);
    EXPECT_EQ(b.GetMode(), 2);
    EXPECT_EQ(b.GetSegmentLength(), 16);
    EXPECT_EQ(b.GetLastSegmentLength(), 8);
    EXPECT_EQ(b.GetMaxWidth(), 64);
    EXPECT_EQ(b.GetTotalLength(), 24);
    EXPECT_EQ(std::memcmp(b.GetData(), s + 10, 4096), 0);

    // A stated total beyond the 2048 entries of the data is refused.
    s[8] = 0x01;
    s[9] = 0x08; // 2049
    CDataRemappingSheetBuilder longer;
    Build(longer, *p, 0);
    EXPECT_EQ(longer.GetTotalLength(), 0);
    EXPECT_EQ(longer.GetDataLength(), 0);

    // Without parameters the sheet stays as constructed, all zero.
    CDataRemappingSheetBuilder none;
    none.CopyCustomSheet();
    EXPECT_EQ(none.GetTotalLength(), 0);
    EXPECT_EQ(none.GetSegmentLength(), 0);
    EXPECT_EQ(none.GetData()[0], 0);
}

// PWM chips take a line interleaved by 16: positions c, c + 16, .. come
// first; XM11202G (interleave 40) builds the plain line instead.
TEST(DataRemappingSheetBuilder, InterleavedAndLineBuilds)
{
    auto p = Card(32, 1, 1, 32);
    p->chipType = 16;
    ASSERT_TRUE(p->IsPWMChip());
    CDataRemappingSheetBuilder b;
    Build(b, *p, 0);
    EXPECT_EQ(b.GetInterleave(), 16);
    // Values: 0, 16, 1, 17, ..: column c < 16 at 2c, column c >= 16 at 2(c - 16) + 1.
    std::vector<int> expected;
    for (int c = 0; c < 32; ++c)
        expected.push_back(c < 16 ? 2 * c : 2 * (c - 16) + 1);
    EXPECT_EQ(Entries(b), Marked(expected));

    p->chipType = 114;
    ASSERT_TRUE(p->IsPWMChip());
    CDataRemappingSheetBuilder xm;
    Build(xm, *p, 0);
    EXPECT_EQ(xm.GetInterleave(), 40);
    std::vector<int> identity;
    for (int c = 0; c < 32; ++c)
        identity.push_back(c);
    EXPECT_EQ(Entries(xm), Marked(identity));
}

// More than 7 segments: module columns ranked by their data positions.
TEST(DataRemappingSheetBuilder, SplitBuild)
{
    auto p = Card(4, 1, 1, 8);
    p->splitStyle = uint8_t((8 << 3) | 0x01);
    ASSERT_EQ(p->GetSplitSegment(), 8);
    const uint16_t positions[4] = {2, 0, 3, 1};
    for (int i = 0; i < 4; ++i) {
        SPixelSequence e{0, positions[i]};
        p->SetPixelSequence(i, &e);
    }
    CDataRemappingSheetBuilder b;
    Build(b, *p, 0);
    EXPECT_EQ(b.GetMode(), 2);
    EXPECT_EQ(b.GetSameScanFlag(), 1);
    // Order 1, 3, 0, 2; values 1, 5, 3, 7, 0, 4, 2, 6.
    EXPECT_EQ(Entries(b), Marked({4, 0, 6, 2, 5, 1, 7, 3}));
}

// Vertical lines: module rows ranked by the positions of their first pixels.
TEST(DataRemappingSheetBuilder, VerticalBuild)
{
    auto p = Card(4, 2, 1, 8);
    p->lineDir = 2;
    // Sequence as 4 rows of 2; first entries of the rows at 6, 2, 4, 0.
    const uint16_t positions[8] = {6, 7, 2, 3, 4, 5, 0, 1};
    for (int i = 0; i < 8; ++i) {
        SPixelSequence e{0, positions[i]};
        p->SetPixelSequence(i, &e);
    }
    CDataRemappingSheetBuilder b;
    Build(b, *p, 0);
    EXPECT_EQ(b.GetMode(), 0);
    ASSERT_EQ(b.GetTotalLength(), 8);
    // Order 3, 1, 2, 0; values 3, 7, 1, 5, 2, 6, 0, 4.
    EXPECT_EQ(Entries(b), Marked({6, 2, 4, 0, 7, 3, 5, 1}));
}

// Sheets longer than the card's 2048 entries and line directions no build
// knows give an empty sheet; wide modules read nothing past the sequence.
TEST(DataRemappingSheetBuilder, UnsendableSheetsStayEmpty)
{
    auto p = Card(16, 16, 8, 3000);
    CDataRemappingSheetBuilder b;
    Build(b, *p, 0);
    EXPECT_EQ(b.GetTotalLength(), 0);
    EXPECT_EQ(b.GetDataLength(), 0);
    for (int i = 0; i < CDataRemappingSheetBuilder::kDataBytes; ++i)
        ASSERT_EQ(b.GetData()[i], 0) << i;

    p = Card(16, 16, 8, 64);
    p->lineDir = 7;
    CDataRemappingSheetBuilder other;
    Build(other, *p, 0);
    EXPECT_EQ(other.GetTotalLength(), 0);

    // 200 pixels wide, one row: the same-scan test would reach entry 39800.
    // With every entry on line 0 the flag holds over what the sequence has.
    p = Card(200, 1, 1, 400);
    for (int i = 200; i < CHWParamRcvGeneral::kPixelSeqEntries; ++i) {
        SPixelSequence e{0, uint16_t(i)};
        p->SetPixelSequence(i, &e);
    }
    CDataRemappingSheetBuilder wide;
    Build(wide, *p, 0);
    EXPECT_EQ(wide.GetTotalLength(), 400);
    EXPECT_EQ(wide.GetSameScanFlag(), 1);
    const std::vector<int> entries = Entries(wide);
    EXPECT_EQ(entries[0], 0);
    EXPECT_EQ(entries[399], 399 | kLast | kSheetEnd);

    p->lineDir = 2;
    p->moduleHeight = 200;
    p->moduleWidth = 200;
    CDataRemappingSheetBuilder tall;
    Build(tall, *p, 0);
    EXPECT_EQ(tall.GetTotalLength(), 400);
}

// Helpers of the entries: value lookup and big-endian entries that never
// land outside the data.
TEST(DataRemappingSheetBuilder, EntryHelpers)
{
    auto p = Card(4, 1, 1, 8);
    CDataRemappingSheetBuilder b;
    b.SetParams(p.get());
    b.InitHeader();
    const uint16_t values[8] = {5, 3, 3, 0xFFFF, 7, 1, 2, 0};
    EXPECT_EQ(b.FindValue(values, 3), 1);
    EXPECT_EQ(b.FindValue(values, 9), -1);
    EXPECT_EQ(b.FindValue(nullptr, 3), 0);
    b.WriteEntry(0xC123, 4094);
    EXPECT_EQ(b.GetData()[4094], 0xC1);
    EXPECT_EQ(b.GetData()[4095], 0x23);
    b.WriteEntry(0xFFFF, 4095);
    b.WriteEntry(0xFFFF, -2);
    EXPECT_EQ(b.GetData()[4095], 0x23);
    EXPECT_EQ(b.GetRealColumn(5), 5);
    EXPECT_EQ(b.GetVoidColumnCount(3, 2), 0);
    CDataRemappingSheetBuilder unset;
    EXPECT_EQ(unset.GetRealColumn(5), 0);
    EXPECT_FALSE(unset.CanRemapFromScan());
}
