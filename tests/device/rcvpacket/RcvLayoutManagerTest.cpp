// The layout manager over fakes of the card operations: its layout after
// construction, the card and sender arrays in and out, the state without a
// layout, the file round trip, the read of a card's stored layout and the
// record of the layout write.
#include "rcvpacket/RcvLayoutManager.h"

#include "support/FakeDeviceManager.h"
#include "support/FakeReceiverOP.h"
#include "support/TempHome.h"

#include "TQHVNDevice/RcvLayout.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Found by the comparisons of std::vector (the record's own namespace).
static bool operator==(const SRcvLayoutInfo& a, const SRcvLayoutInfo& b)
{
    return a.sender == b.sender && a.port == b.port && a.card == b.card && a.x == b.x && a.y == b.y &&
           a.width == b.width && a.height == b.height;
}

// Helpers and tests named apart from the program's other files (one
// translation unit holds several).
namespace layout_manager {
namespace {

using Bytes = std::vector<uint8_t>;

struct Rig {
    explicit Rig(bool cards = true)
    {
        manager.SetCurrentSet(&set);
        if (cards)
            manager.SetReceiver(&op);
        layouts = std::make_unique<CRcvLayoutManager>(&manager);
    }
    tqtest::CFakeDeviceManager manager;
    tqtest::CFakeDeviceSet set;
    tqtest::CFakeReceiverOP op;
    std::unique_ptr<CRcvLayoutManager> layouts;
};

std::vector<SRcvLayoutInfo> Cards(IRcvLayoutManager& m)
{
    std::vector<SRcvLayoutInfo> out(m.GetRcvCount() + 1u);
    int32_t count = int32_t(out.size());
    if (m.GetRcvInfo(out.data(), &count) != 1)
        return {};
    out.resize(size_t(count));
    return out;
}

Bytes LayoutBytes(const CRcvLayout& layout)
{
    Bytes out(size_t(layout.GetFileLength(true)));
    int length = int(out.size());
    if (layout.SaveToBufferEx(out.data(), length, true) != 0)
        return {};
    out.resize(size_t(length));
    return out;
}

const std::vector<SRcvLayoutInfo> kThree = {
    {0, 0, 0, 0, 0, 128, 64}, {0, 0, 1, 128, 0, 128, 64}, {1, 2, 0, 0, 64, 256, 32}};

} // namespace

// Protects the layout after construction (not simple, no automatic port
// areas, 10 ports a sender) and the count of placed cards: regions whose
// flag has bit 0 set and bit 2 clear, the same ones the card array lists.
TEST(RcvLayoutManager, ConstructionAndPlacedCards)
{
    Rig rig;
    CRcvLayout* layout = rig.layouts->Layout();
    ASSERT_NE(nullptr, layout);
    EXPECT_FALSE(rig.layouts->IsSimpleStyle());
    EXPECT_FALSE(layout->GetAutoCalPortArea());
    EXPECT_EQ(10, layout->GetPortCount(0));
    EXPECT_EQ(0, rig.layouts->GetRcvCount());

    ASSERT_EQ(1, rig.layouts->SetRcvInfo(kThree.data(), 3));
    EXPECT_EQ(3, rig.layouts->GetRcvCount());
    layout->GetRcvRegion(1)->flags |= RCV_REGION_NOUSE;
    EXPECT_EQ(2, rig.layouts->GetRcvCount());
    EXPECT_EQ((std::vector<SRcvLayoutInfo>{kThree[0], kThree[2]}), Cards(*rig.layouts));
    layout->GetRcvRegion(0)->flags &= uint8_t(~RCV_REGION_INITED);
    EXPECT_EQ(1, rig.layouts->GetRcvCount());
    EXPECT_EQ((std::vector<SRcvLayoutInfo>{kThree[2]}), Cards(*rig.layouts));
}

// Protects the card array in and out: two entries come back in order with
// their values taken as 16 bits (the card index signed), the table becomes
// exactly as long as the array; too little room gives 0 and leaves the
// count; a table beyond the layout's limit is refused.
TEST(RcvLayoutManager, CardArrays)
{
    Rig rig;
    const std::vector<SRcvLayoutInfo> in = {{0x10001, 2, 0xFFFF, 0x10080, 64, 128, 64}, {3, 4, 5, 6, 7, 8, 9}};
    ASSERT_EQ(1, rig.layouts->SetRcvInfo(in.data(), 2));
    EXPECT_EQ(2, rig.layouts->Layout()->GetTotalCount());
    const std::vector<SRcvLayoutInfo> want = {{1, 2, -1, 0x80, 64, 128, 64}, {3, 4, 5, 6, 7, 8, 9}};
    EXPECT_EQ(want, Cards(*rig.layouts));

    std::vector<SRcvLayoutInfo> out(2);
    int32_t room = 1;
    EXPECT_EQ(0, rig.layouts->GetRcvInfo(out.data(), &room));
    EXPECT_EQ(1, room);
    room = 2;
    ASSERT_EQ(1, rig.layouts->GetRcvInfo(out.data(), &room));
    EXPECT_EQ(2, room);
    EXPECT_EQ(0, rig.layouts->GetRcvInfo(nullptr, &room));
    EXPECT_EQ(0, rig.layouts->GetRcvInfo(out.data(), nullptr));

    std::vector<SRcvLayoutInfo> many(10000);
    EXPECT_EQ(0, rig.layouts->SetRcvInfo(many.data(), 10000));
    EXPECT_EQ(want, Cards(*rig.layouts));
    EXPECT_EQ(0, rig.layouts->SetRcvInfo(nullptr, 2));
    ASSERT_EQ(1, rig.layouts->SetRcvInfo(nullptr, 0));
    EXPECT_EQ(0, rig.layouts->GetRcvCount());
}

// Protects the sender ports: a count of 0 changes nothing; each entry sets
// its port's area with no backup and one show; the first port the layout
// refuses ends the walk with 0.
TEST(RcvLayoutManager, SenderPorts)
{
    Rig rig;
    CRcvLayout& layout = *rig.layouts->Layout();
    const Bytes before = LayoutBytes(layout);
    EXPECT_EQ(1, rig.layouts->SetSenderInfo(nullptr, 0));
    EXPECT_EQ(before, LayoutBytes(layout));

    const SLayoutSenderEntry entries[] = {{0, 1, 10, 20, 300, 400}, {0, 3, 1, 2, 3, 4}};
    ASSERT_EQ(1, rig.layouts->SetSenderInfo(entries, 2));
    SSenderPortInfo got;
    ASSERT_TRUE(layout.GetSenderInfo(0, 1, got));
    EXPECT_EQ(10, got.x);
    EXPECT_EQ(20, got.y);
    EXPECT_EQ(300, got.width);
    EXPECT_EQ(400, got.height);
    EXPECT_EQ(0xFF, got.backupSrcSender);
    EXPECT_EQ(0xFF, got.backupSrcPort);
    EXPECT_EQ(1, got.multiCntShow);
    EXPECT_EQ(0xFF, got.rcvBackupSrcPort);
    ASSERT_TRUE(layout.GetSenderInfo(0, 3, got));
    EXPECT_EQ(4, got.height);

    const SLayoutSenderEntry refused[] = {{0, 2, 5, 5, 5, 5}, {0, 99, 6, 6, 6, 6}, {0, 4, 7, 7, 7, 7}};
    EXPECT_EQ(0, rig.layouts->SetSenderInfo(refused, 3));
    ASSERT_TRUE(layout.GetSenderInfo(0, 2, got));
    EXPECT_EQ(5, got.x);
    ASSERT_TRUE(layout.GetSenderInfo(0, 4, got));
    EXPECT_NE(7, got.x);
}

// Protects the show rectangle: a card at (128, 64) of 128 x 64 gives left
// 128, top 64, right 256, bottom 128; a card beyond the table or a null
// rectangle gives false.
TEST(RcvLayoutManager, ShowRectangle)
{
    Rig rig;
    const SRcvLayoutInfo card = {0, 0, 0, 128, 64, 128, 64};
    ASSERT_EQ(1, rig.layouts->SetRcvInfo(&card, 1));
    SRect r;
    ASSERT_TRUE(rig.layouts->GetRcvShowRect(0, &r));
    EXPECT_EQ(128, r.left);
    EXPECT_EQ(64, r.top);
    EXPECT_EQ(256, r.right);
    EXPECT_EQ(128, r.bottom);
    EXPECT_FALSE(rig.layouts->GetRcvShowRect(1, &r));
    EXPECT_FALSE(rig.layouts->GetRcvShowRect(0, nullptr));
}

// Protects the file round trip and the state a missing file leaves: no
// layout, so the save answers 0xE0830001, the style reads simple, the
// counts and arrays answer 0 and nothing reaches the cards, until Init (8)
// brings an empty layout of 8 ports a sender.
TEST(RcvLayoutManager, FilesAndTheStateWithoutLayout)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/layout.rcvl";
    {
        Rig rig;
        ASSERT_EQ(1, rig.layouts->SetRcvInfo(kThree.data(), 3));
        ASSERT_EQ(0, rig.layouts->SaveToFile(path.c_str()));
        EXPECT_EQ(hvn::E_NULL_ARG, rig.layouts->SaveToFile(nullptr));
    }
    Rig rig;
    ASSERT_EQ(1, rig.layouts->InitFromFile(path.c_str()));
    EXPECT_EQ(kThree, Cards(*rig.layouts));

    EXPECT_EQ(0, rig.layouts->InitFromFile((dir.Path() + "/missing.rcvl").c_str()));
    EXPECT_EQ(nullptr, rig.layouts->Layout());
    EXPECT_EQ(hvn::E_NULL_ARG, rig.layouts->SaveToFile(path.c_str()));
    EXPECT_TRUE(rig.layouts->IsSimpleStyle());
    EXPECT_EQ(hvn::E_NULL_ARG, rig.layouts->GetRowCount());
    EXPECT_EQ(hvn::E_NULL_ARG, rig.layouts->GetColCount());
    EXPECT_EQ(0, rig.layouts->GetRcvCount());
    std::vector<SRcvLayoutInfo> out(4);
    int32_t room = 4;
    EXPECT_EQ(0, rig.layouts->GetRcvInfo(out.data(), &room));
    EXPECT_EQ(4, room);
    EXPECT_EQ(0, rig.layouts->SetRcvInfo(kThree.data(), 3));
    const SLayoutSenderEntry entry = {0, 0, 0, 0, 1, 1};
    EXPECT_EQ(0, rig.layouts->SetSenderInfo(&entry, 1));
    SRect r;
    EXPECT_FALSE(rig.layouts->GetRcvShowRect(0, &r));
    EXPECT_EQ(hvn::E_NULL_ARG, rig.layouts->InitFromRcv(0, 0));
    EXPECT_EQ(hvn::E_NULL_ARG, rig.layouts->SaveToDevice(1, 0, 0));
    EXPECT_TRUE(rig.op.CallNames().empty());

    rig.layouts->Init(8);
    ASSERT_NE(nullptr, rig.layouts->Layout());
    EXPECT_FALSE(rig.layouts->IsSimpleStyle());
    EXPECT_EQ(8, rig.layouts->Layout()->GetPortCount(0));
    EXPECT_EQ(0, rig.layouts->GetRcvCount());
    EXPECT_EQ(0, rig.layouts->SaveToFile(path.c_str()));
}

// Protects the read of a card's layout: card 0 of the port with 65,536
// bytes of room; a block that loads replaces the layout, a failed read
// gives its result, an empty or refused block leaves the layout as it was;
// without card operations 0xE0830041.
TEST(RcvLayoutManager, LayoutFromTheCard)
{
    CRcvLayout stored;
    stored.SetSimpleStyle(false);
    stored.ChangeTotalCount(1);
    SRcvRegionData region;
    region.flags = RCV_REGION_INITED;
    region.x = 32;
    region.width = 96;
    stored.SetRcvRegion(0, region);
    const Bytes block = LayoutBytes(stored);
    ASSERT_FALSE(block.empty());

    const struct {
        const char* name;
        int32_t result;
        Bytes bytes;
        int32_t expected;
        uint16_t cards;
    } cases[] = {
        {"stored layout", 0, block, 0, 1},
        {"failed read", hvn::E_REPLY_TIMEOUT, block, hvn::E_REPLY_TIMEOUT, 3},
        {"nothing stored", 0, {}, 0, 3},
        {"refused block", 0, Bytes(200, 0x11), hvn::E_BAD_MAGIC, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        ASSERT_EQ(1, rig.layouts->SetRcvInfo(kThree.data(), 3));
        rig.op.SetResult("ReadStoredLayout", c.result);
        const Bytes bytes = c.bytes;
        rig.op.OnFill<int32_t, int32_t, int32_t, SStoredRecordBuffer*>(
            "ReadStoredLayout", [bytes](int32_t& s, int32_t& p, int32_t& card, SStoredRecordBuffer*& b) {
                EXPECT_EQ(2, s);
                EXPECT_EQ(5, p);
                EXPECT_EQ(0, card);
                EXPECT_EQ(CRcvLayoutManager::kLayoutReadBytes, *b->length);
                std::copy(bytes.begin(), bytes.end(), b->data);
                *b->length = int32_t(bytes.size());
            });
        const int32_t result = rig.layouts->InitFromRcv(2, 5);
        if (c.expected == hvn::E_BAD_MAGIC)
            EXPECT_NE(0, result);
        else
            EXPECT_EQ(c.expected, result);
        EXPECT_EQ(c.cards, rig.layouts->GetRcvCount());
    }
    Rig rig(false);
    EXPECT_EQ(hvn::E_NO_RECEIVER, rig.layouts->InitFromRcv(0, 0));
    EXPECT_EQ(hvn::E_NO_RECEIVER, rig.layouts->SaveToDevice(1, 0, 0));
}

// Protects the layout write's record: the kept layout, no window, the
// send-only and port-area bytes and the sender count passed on, frames
// built, on the caller's thread; the operation's result is returned.
TEST(RcvLayoutManager, SaveToDeviceRecord)
{
    Rig rig;
    int calls = 0;
    rig.op.OnFill<SSetLayoutParam*>("SaveRcvLayoutToDevice", [&](SSetLayoutParam*& p) {
        ++calls;
        EXPECT_EQ(rig.layouts->Layout(), p->layout);
        EXPECT_EQ(nullptr, p->watcher);
        EXPECT_EQ(1, p->sendOnly);
        EXPECT_EQ(4, p->senderCount);
        EXPECT_EQ(0, p->sendPortAreas);
        EXPECT_EQ(1, p->buildFrames);
        EXPECT_EQ(0, p->async);
    });
    rig.op.SetResult("SaveRcvLayoutToDevice", hvn::E_OP_RUNNING);
    EXPECT_EQ(hvn::E_OP_RUNNING, rig.layouts->SaveToDevice(4, 1, 0));
    EXPECT_EQ(1, calls);
}

} // namespace layout_manager
