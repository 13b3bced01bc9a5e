// Area packs of a sender's output port and the cards' output-offset
// records, from a cabinet layout.
#include "TQHVNDevice/RcvLayout.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvpacket/SendAndSaveRcvLayout.h"

#include "PackTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using tqtest::BE16At;
using tqtest::Bytes;
using Record = std::array<unsigned, 4>; // left, top, right, bottom

namespace {

constexpr size_t kPack = CSendAndSaveRcvLayout::kAreaPackBytes;

SRcvRegionData Card(int index, int sender, int port, int x, int y, int w, int h, uint8_t flags = RCV_REGION_INITED)
{
    SRcvRegionData r;
    r.index = int16_t(index);
    r.flags = flags;
    r.senderIndex = uint16_t(sender);
    r.portIndex = uint16_t(port);
    r.x = uint16_t(x);
    r.y = uint16_t(y);
    r.width = uint16_t(w);
    r.height = uint16_t(h);
    return r;
}

void Fill(CRcvLayout& layout, const std::vector<SRcvRegionData>& regions)
{
    layout.SetSimpleStyle(false);
    ASSERT_TRUE(layout.ChangeTotalCount(uint16_t(regions.size())));
    for (size_t i = 0; i < regions.size(); ++i)
        ASSERT_TRUE(layout.SetRcvRegion(uint16_t(i), regions[i]));
}

// n cards of sender 0, port 1 in a row: card i at x = 10 i, y = 5, 8 x 4.
std::vector<SRcvRegionData> Row(int n)
{
    std::vector<SRcvRegionData> cards;
    for (int i = 0; i < n; ++i)
        cards.push_back(Card(i, 0, 1, 10 * i, 5, 8, 4));
    return cards;
}

Bytes AreaPacks(int count)
{
    Bytes packs(kPack * size_t(count), 0);
    for (int k = 0; k < count; ++k)
        packs[kPack * size_t(k)] = 0x02;
    return packs;
}

Record RecordAt(const Bytes& packs, int pack, int slot)
{
    const uint8_t* r = packs.data() + kPack * size_t(pack) + 4 + 10 * size_t(slot);
    EXPECT_EQ(r[8], 0);
    EXPECT_EQ(r[9], 0);
    return {BE16At(r), BE16At(r + 2), BE16At(r + 4), BE16At(r + 6)};
}

Record RowRecord(int i) { return {unsigned(10 * i), 5, unsigned(10 * i + 8), 9}; }

void SetRepeat(CRcvLayout& layout, int sender, int port, int repeat)
{
    if (layout.GetSenderInfoCount() <= sender) {
        ASSERT_TRUE(layout.ChangeSenderInfoV2(uint16_t(sender + 1)));
    }
    layout.GetSenderInfo(sender, port)->multiCntShow = uint8_t(repeat);
}

} // namespace

// Protects the split into packs of 128 records: 130 cards give 2 packs, the
// second holding records 128 and 129 and then 63 more copies of them.
TEST(AreaPacks, LastPackRepeatsItsOwnRecords)
{
    CRcvLayout layout;
    Fill(layout, Row(130));
    Bytes packs = AreaPacks(4);
    int count = 4;
    ASSERT_EQ(CSendAndSaveRcvLayout(&layout).GetRcvAreaPack(packs.data(), &count, 0, 0, 1, false), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(packs[0], 0x02);
    EXPECT_EQ(packs[3], 0);
    EXPECT_EQ(packs[kPack + 3], 1);
    for (int j = 0; j < 128; ++j)
        EXPECT_EQ(RecordAt(packs, 0, j), RowRecord(j)) << j;
    for (int j = 0; j < 128; ++j)
        EXPECT_EQ(RecordAt(packs, 1, j), RowRecord(128 + j % 2)) << j;
    EXPECT_EQ(packs[2 * kPack + 3], 0);
    EXPECT_EQ(packs[2 * kPack + 4], 0);

    // The capacity bounds the packs.
    count = 1;
    Bytes one = AreaPacks(2);
    ASSERT_EQ(CSendAndSaveRcvLayout(&layout).GetRcvAreaPack(one.data(), &count, 0, 0, 1, false), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(one[kPack + 4], 0);
}

// Protects the port's repeat count: 70 cards shown twice give 140 records,
// pack 0 holding 128 and pack 1 the last 12, repeated.
TEST(AreaPacks, RepeatCount)
{
    CRcvLayout layout;
    Fill(layout, Row(70));
    SetRepeat(layout, 0, 1, 2);
    Bytes packs = AreaPacks(4);
    int count = 4;
    ASSERT_EQ(CSendAndSaveRcvLayout(&layout).GetRcvAreaPack(packs.data(), &count, 0, 0, 1, false), 0);
    ASSERT_EQ(count, 2);
    for (int j = 0; j < 128; ++j)
        EXPECT_EQ(RecordAt(packs, 0, j), RowRecord(j % 70)) << j;
    // Records 128-139 are cards 58-69 of the second pass.
    for (int j = 0; j < 128; ++j)
        EXPECT_EQ(RecordAt(packs, 1, j), RowRecord(58 + j % 12)) << j;
}

// Protects the rectangles: the y offset, empty chain places, the origin of
// relative rectangles (the port's start when the cards lie beyond it, else
// the bound of the port's cards), and the reversed order.
TEST(AreaPacks, OriginOffsetAndOrder)
{
    CRcvLayout layout;
    // Cards 0 and 2 of port 3; place 1 of the chain is empty.
    Fill(layout, {Card(2, 1, 3, 120, 50, 20, 10), Card(0, 1, 3, 100, 50, 20, 10), Card(0, 0, 0, 200, 60, 16, 16)});
    layout.SetAutoCalPortArea(false); // on in a new layout
    ASSERT_TRUE(layout.ChangeSenderInfoV2(2));
    SSenderPortInfo* start = layout.GetSenderInfo(1, 3);
    start->x = 0; // every card lies beyond the port's start
    start->y = 0;
    auto build = [&](bool relative, bool reversed, int yOffset) {
        Bytes packs = AreaPacks(1);
        int count = 1;
        CSendAndSaveRcvLayout builder(&layout);
        const int r = reversed ? builder.GetRcvAreaPackReversed(packs.data(), &count, yOffset, 1, 3, relative)
                               : builder.GetRcvAreaPack(packs.data(), &count, yOffset, 1, 3, relative);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(count, 1);
        return std::vector<Record>{RecordAt(packs, 0, 0), RecordAt(packs, 0, 1), RecordAt(packs, 0, 2),
                                   RecordAt(packs, 0, 3)};
    };
    const Record empty{0, 0, 0, 0};
    EXPECT_EQ(build(false, false, 7), (std::vector<Record>{{100, 57, 120, 67}, empty, {120, 57, 140, 67},
                                                           {100, 57, 120, 67}}));
    // The port's start (0, 0) is the origin: rectangles as they stand.
    EXPECT_EQ(build(true, false, 7)[0], (Record{100, 57, 120, 67}));
    // A start beyond the cards: the bound (100, 50) is the origin; the card
    // at the origin gets (0, y offset, width, y offset + height).
    start->x = 110;
    EXPECT_EQ(build(true, false, 7)[0], (Record{0, 7, 20, 17}));
    start->x = 90;
    start->y = 45;
    EXPECT_EQ(build(true, false, 7)[0], (Record{10, 12, 30, 22}));
    // With the port-area switch on, or in simple style, the bound counts.
    layout.SetAutoCalPortArea(true);
    EXPECT_EQ(build(true, false, 7)[0], (Record{0, 7, 20, 17}));
    layout.SetAutoCalPortArea(false);
    // Reversed: last card first, always from the bound.
    EXPECT_EQ(build(true, true, 0), (std::vector<Record>{{20, 0, 40, 10}, empty, {0, 0, 20, 10}, {20, 0, 40, 10}}));
}

// Protects the empty port: one pack of 128 default records unless the
// rectangles are relative, the capacity is 0 or the order is reversed.
TEST(AreaPacks, EmptyPort)
{
    CRcvLayout layout;
    Fill(layout, Row(3));
    const struct {
        bool relative, reversed;
        int capacity, count;
    } cases[] = {{false, false, 1, 1}, {false, false, 3, 1}, {true, false, 1, 0}, {false, false, 0, 0},
                 {false, true, 1, 0}};
    for (const auto& c : cases) {
        Bytes packs = AreaPacks(3);
        int count = c.capacity;
        CSendAndSaveRcvLayout builder(&layout);
        const int r = c.reversed ? builder.GetRcvAreaPackReversed(packs.data(), &count, 0, 0, 5, c.relative)
                                 : builder.GetRcvAreaPack(packs.data(), &count, 0, 0, 5, c.relative);
        ASSERT_EQ(r, 0);
        EXPECT_EQ(count, c.count) << c.relative << c.reversed << c.capacity;
        for (int j = 0; j < 128; ++j)
            EXPECT_EQ(RecordAt(packs, 0, j), c.count ? (Record{0, 0, 128, 128}) : (Record{0, 0, 0, 0}));
    }
    // A repeat count of 0 empties the port too.
    SetRepeat(layout, 0, 1, 0);
    Bytes packs = AreaPacks(1);
    int count = 1;
    ASSERT_EQ(CSendAndSaveRcvLayout(&layout).GetRcvAreaPack(packs.data(), &count, 0, 0, 1, false), 0);
    EXPECT_EQ(RecordAt(packs, 0, 0), (Record{0, 0, 128, 128}));

    tqtest::AssertCapture asserts;
    EXPECT_EQ(CSendAndSaveRcvLayout(&layout).GetRcvAreaPack(nullptr, &count, 0, 0, 1, false), hvn::E_NULL_ARG);
    EXPECT_EQ(CSendAndSaveRcvLayout(nullptr).GetRcvAreaPack(packs.data(), &count, 0, 0, 1, false), hvn::E_NULL_ARG);
}

// Protects the output-offset records: the port's cards in use in layout
// order, those with offset data unless every valid card is asked for, at
// most as many as the room and the layout's count; the twin numbers the
// cards from the end of the chain.
TEST(OutputOffsetRecords, ByCardAndNumbering)
{
    CRcvLayout layout;
    auto withOffset = [](SRcvRegionData r, uint8_t fill) {
        r.flags |= RCV_REGION_OUTOFFSET;
        std::fill(std::begin(r.outputOffset), std::end(r.outputOffset), fill);
        return r;
    };
    Fill(layout, {withOffset(Card(1, 0, 1, 0, 0, 8, 8), 0xA1), Card(0, 0, 1, 8, 0, 8, 8),
                  withOffset(Card(2, 0, 1, 16, 0, 8, 8), 0xA2),
                  withOffset(Card(3, 0, 1, 24, 0, 8, 8, RCV_REGION_INITED | RCV_REGION_NOUSE), 0xA3),
                  withOffset(Card(0, 0, 2, 0, 8, 8, 8), 0xA4)});
    auto build = [&](bool validOnly, bool reversed, uint16_t room) {
        Bytes records(69 * 8, 0xEE);
        uint16_t count = room;
        CSendAndSaveRcvLayout builder(&layout);
        const int r = reversed ? builder.GetOutputOffsetPackReversed(records.data(), &count, validOnly, 0, 1)
                               : builder.GetOutputOffsetPack(records.data(), &count, validOnly, 0, 1);
        EXPECT_EQ(r, 0);
        std::vector<std::pair<unsigned, int>> out; // number, first offset byte
        for (int i = 0; i < count; ++i) {
            const uint8_t* rec = records.data() + 69 * i;
            EXPECT_EQ(rec[0], 0xEE); // bytes 0-2 stay the caller's
            EXPECT_EQ(rec[68], rec[5]);
            out.push_back({BE16At(rec + 3), rec[5]});
        }
        return out;
    };
    using V = std::vector<std::pair<unsigned, int>>;
    EXPECT_EQ(build(false, false, 8), (V{{1, 0xA1}, {2, 0xA2}}));
    EXPECT_EQ(build(true, false, 8), (V{{1, 0xA1}, {0, 0}, {2, 0xA2}}));
    EXPECT_EQ(build(false, false, 1), (V{{1, 0xA1}}));
    // The chain of port 1 has places 0-2 (a disabled card holds none).
    EXPECT_EQ(build(false, true, 8), (V{{1, 0xA1}, {0, 0xA2}}));
    uint16_t count = 1;
    tqtest::AssertCapture asserts;
    EXPECT_EQ(CSendAndSaveRcvLayout(&layout).GetOutputOffsetPack(nullptr, &count, false, 0, 1), hvn::E_NULL_ARG);
    EXPECT_TRUE(tqtest::Saw(asserts, "pOutputOffsetPack && pPackCount"));
}
