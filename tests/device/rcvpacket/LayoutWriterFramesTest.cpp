// Card-area frames, per-card area packs and the layout flash image of the
// layout writer, as the cards get them on the scripted command path.
#include "LayoutWriterRig.h"

#include "link/SendControl.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/J9MappingDataManager.h"
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "tqcommon/OwnedPtrs.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

using namespace layoutrig;

namespace {

constexpr size_t kPack = CRcvLayoutSendAndWriter::kAreaPackBytes;

// Card k of a row of 8 x 4 cards: entry x0 = 8 k.
uint16_t EntryX(const uint8_t* pack, int j)
{
    return tq::LoadU16BE(pack + 4 + 10 * j);
}

struct Packs {
    Bytes bytes = Bytes(8 * kPack);
    int32_t count = 8;
    const uint8_t* Pack(int k) const { return bytes.data() + size_t(k) * kPack; }
};

Packs Build(CRcvLayoutSendAndWriter& w, CRcvLayout& layout, int cards, bool backup = false)
{
    Fill(layout, Row(cards, 0, 0, 0, 0, 8, 4), 1, 4);
    Packs p;
    if (backup)
        EXPECT_EQ(w.BuildBackupAreaTablePacks(&layout, p.bytes.data(), &p.count, 0, 0), 0);
    else
        EXPECT_EQ(w.BuildAreaTablePacks(&layout, p.bytes.data(), &p.count, 0, 0), 0);
    return p;
}

// The registers written to cards: (card, address, length) in order.
struct Write {
    uint16_t card;
    uint32_t address;
    uint32_t length;
    Bytes body;
};

std::vector<Write> RegisterWrites(Rig& rig)
{
    std::vector<Write> out;
    for (const SPathCommand& c : rig.CardFrames(cardpack::kKindMemoryAccess)) {
        Write w;
        w.card = tq::LoadU16BE(c.data.data() + 3);
        w.address = tq::LoadU32BE(c.data.data() + cardpack::kRegisterAddressBE);
        w.length = tq::LoadU32BE(c.data.data() + cardpack::kRegisterCountBE);
        w.body = Bytes(c.data.begin() + cardpack::kRegisterBody,
                       c.data.begin() + long(cardpack::kRegisterBody + w.length));
        out.push_back(w);
    }
    return out;
}

} // namespace

// Protects the area-table packs: a short pack repeats its own entries, a
// long port takes as many packs as it needs up to 8, numbered from 0.
TEST(LayoutWriterFrames, AreaTablePacks)
{
    Rig rig(kZ, 20);
    {
        CRcvLayout layout;
        Packs p = Build(*rig.writer, layout, 3);
        ASSERT_EQ(p.count, 1);
        EXPECT_EQ(p.Pack(0)[0], 0x02);
        EXPECT_EQ(p.Pack(0)[3], 0);
        for (int j = 0; j < 128; ++j)
            ASSERT_EQ(EntryX(p.Pack(0), j), 8 * (j % 3)) << j;
        // x1 and y1 are the far corner.
        EXPECT_EQ(tq::LoadU16BE(p.Pack(0) + 4 + 10 + 4), 16);
        EXPECT_EQ(tq::LoadU16BE(p.Pack(0) + 4 + 10 + 6), 4);
    }
    {
        CRcvLayout layout;
        Packs p = Build(*rig.writer, layout, 200);
        ASSERT_EQ(p.count, 2);
        EXPECT_EQ(p.Pack(1)[3], 1);
        EXPECT_EQ(EntryX(p.Pack(0), 127), 8 * 127);
        for (int j = 0; j < 128; ++j)
            ASSERT_EQ(EntryX(p.Pack(1), j), 8 * (128 + j % 72)) << j;
    }
    {
        CRcvLayout layout;
        Packs p = Build(*rig.writer, layout, 1100);
        ASSERT_EQ(p.count, 8);
        EXPECT_EQ(p.Pack(7)[3], 7);
        EXPECT_EQ(EntryX(p.Pack(7), 127), 8 * 1023);   // cards 1024 .. 1099 are in no pack
    }
    {
        CRcvLayout layout;
        Packs p = Build(*rig.writer, layout, 3, true);
        ASSERT_EQ(p.count, 1);
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(EntryX(p.Pack(0), j), 8 * (2 - j % 3)) << j;
    }
}

// Protects the send-only frames: after a port's table frames one 69-byte
// offset frame per valid card, numbered forward, or from the far end for the
// backup form.
TEST(LayoutWriterFrames, OffsetFramesWhenSendOnly)
{
    Rig rig(kZ, 20);
    CRcvLayout layout;
    Fill(layout, Row(3, 0, 1), 1, 4);
    std::vector<CSendControl*> frames;
    ASSERT_EQ(rig.writer->BuildAreaFrames(&layout, frames, false), 0);
    EXPECT_EQ(frames.size(), 1u);
    ClearOwnedPtrs(frames);

    ASSERT_EQ(rig.writer->BuildAreaFrames(&layout, frames, true), 0);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0]->GetLength(), kPack + 12);
    for (int k = 0; k < 3; ++k) {
        const CSendControl* f = frames[size_t(k) + 1];
        ASSERT_EQ(f->GetLength(), 69u + 12);
        const uint8_t* p = f->GetBuffer() + 12;
        EXPECT_EQ(p[0], 0x11);
        EXPECT_EQ(tq::LoadU16BE(p + 3), k);
        EXPECT_EQ(p[5], uint8_t(3 * k));   // the card's first output-offset byte
        EXPECT_EQ(p[68], uint8_t(3 * k + 63));
        EXPECT_EQ(f->m_param2, 1);
        EXPECT_EQ(f->m_target, 0);
    }
    ClearOwnedPtrs(frames);

    Bytes packs(3 * 69);
    int32_t count = 3;
    ASSERT_EQ(rig.writer->BuildBackupOutputOffsetPacks(&layout, packs.data(), &count, 0, 1), 0);
    ASSERT_EQ(count, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(tq::LoadU16BE(packs.data() + 69 * k + 3), 2 - k);
}

// Protects the per-card packs: 42 bytes at 2 and 32 at 146 per record, the
// card numbered 0 addressed to every card (and 103 ms given) when frames are
// built, 100 ms between the phases, then the save with selection 4.
TEST(LayoutWriterFrames, PerCardPacks)
{
    for (bool frames : {true, false}) {
        SCOPED_TRACE(frames);
        Rig rig(kZ, 20);
        rig.AddZ(0, 4);
        CRcvLayout layout;
        Fill(layout, Row(3, 0, 2, 10, 20), 1, 4);
        rig.writer->PrepareLayout(&layout, false, frames);
        ASSERT_EQ(rig.writer->CountCardRecords(), 0);
        ASSERT_EQ(rig.writer->BuildCardRecords(), 0);
        rig.path->ClearCommands();
        const int64_t before = rig.clock.TotalSleptUs();
        ASSERT_EQ(rig.writer->SendCardAreaPacks(), 0);
        EXPECT_EQ(rig.clock.TotalSleptUs() - before, (frames ? 2 * 103000 : 0) + 200000);

        const auto writes = RegisterWrites(rig);
        ASSERT_EQ(writes.size(), 6u);
        const uint16_t first = frames ? 0xFFFF : 0;
        const uint16_t cards[6] = {first, 1, 2, first, 1, 2};
        for (size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(writes[k].card, cards[k]) << k;
            EXPECT_EQ(writes[k].address, k < 3 ? 2u : 146u) << k;
            EXPECT_EQ(writes[k].length, k < 3 ? 42u : 32u) << k;
        }
        // Card 1: x0 64, y0 0, x1 128, y1 32, 0, then region bytes 0-31.
        Bytes area{0, 64, 0, 0, 0, 128, 0, 32, 0, 0};
        for (int b = 0; b < 32; ++b)
            area.push_back(uint8_t(3 + b));
        EXPECT_EQ(writes[1].body, area);
        Bytes region;
        for (int b = 32; b < 64; ++b)
            region.push_back(uint8_t(3 + b));
        EXPECT_EQ(writes[4].body, region);

        std::vector<SPathCommand> saves;
        for (const SPathCommand& c : rig.CardFrames(6))
            if (c.data[cardpack::kCommand] == cardpack::kParamSave)
                saves.push_back(c);
        ASSERT_EQ(saves.size(), 1u);
        const Bytes& save = saves.back().data;
        EXPECT_EQ(save[cardpack::kCommand], cardpack::kParamSave);
        EXPECT_EQ(Bytes(save.begin() + 10, save.begin() + 15), (Bytes{1, 1, 0, 0, 0}));   // selection 4
        EXPECT_EQ(saves.back().target, -1);
    }
}

// Protects the image size: head (10 bytes) and block rounded up to whole
// 256-byte blocks; the image of a real layout carries the marker, the block
// length and the block written by the layout itself.
TEST(LayoutWriterFlash, ImageOfTheLayout)
{
    EXPECT_EQ(CRcvLayoutSendAndWriter::FlashImageSize(246), 256u);
    EXPECT_EQ(CRcvLayoutSendAndWriter::FlashImageSize(247), 512u);
    EXPECT_EQ(CRcvLayoutSendAndWriter::FlashImageSize(502), 512u);

    Rig rig(kZ, 20);
    rig.AddZ(0, 4);
    CRcvLayout layout;
    Fill(layout, Row(5, 0, 0), 1, 4);
    rig.writer->PrepareLayout(&layout, false, true);
    rig.writer->BuildFlashImage();
    const Bytes& image = rig.writer->FlashImage();
    int n = layout.GetFileLength(true);
    Bytes block(size_t(n), 0);
    ASSERT_EQ(layout.SaveToBufferEx(block.data(), n, true), 0);
    ASSERT_EQ(image.size(), CRcvLayoutSendAndWriter::FlashImageSize(n));
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 6), (Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));
    EXPECT_EQ(tq::LoadU32LE(image.data() + 6), uint32_t(n));
    EXPECT_EQ(Bytes(image.begin() + 10, image.begin() + 10 + n), Bytes(block.begin(), block.begin() + n));
    EXPECT_EQ(Bytes(image.begin() + 10 + n, image.end()), Bytes(image.size() - 10 - size_t(n), 0));

    // The layout reads back from the image.
    CRcvLayout back;
    ASSERT_EQ(back.LoadFromBufferEx(image.data() + 10, (unsigned long)n), 0);
    EXPECT_EQ(back.GetTotalCount(), 5);
}

// Protects the primary flash write: erase of area 29 on every port with
// cards, the 3000 ms wait, then every block to every such port with mode 2.
TEST(LayoutWriterFlash, PrimaryWrite)
{
    Rig rig(kZ, 20);
    rig.AddZ(0, 4);
    CRcvLayout layout;
    Fill(layout, Join(Row(2, 0, 0), Row(2, 0, 2, 0, 100)), 1, 4);
    rig.writer->PrepareLayout(&layout, false, true);
    rig.writer->BuildFlashImage();
    const int32_t blocks = int32_t(rig.writer->FlashImage().size() / 256);
    rig.path->ClearCommands();
    const int64_t before = rig.clock.TotalSleptUs();
    ASSERT_EQ(rig.writer->WriteLayoutToFlash(), 0);
    const auto frames = rig.Sent(0x8082);
    ASSERT_EQ(frames.size(), size_t(2 + 2 * blocks));
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(frames[size_t(k)].data[cardpack::kCommand], 35);   // the area is prepared
        EXPECT_EQ(frames[size_t(k)].data[cardpack::kParamBlock], 29);
    }
    EXPECT_EQ(frames[0].param1, 0);
    EXPECT_EQ(frames[1].param1, 2);
    for (int32_t b = 0; b < blocks; ++b)
        for (int k = 0; k < 2; ++k) {
            const SPathCommand& f = frames[size_t(2 + 2 * b + k)];
            EXPECT_EQ(f.data[cardpack::kCommand], cardpack::kParamWrite);
            EXPECT_EQ(f.data[cardpack::kParamBlock], 29);
            EXPECT_EQ(f.data[cardpack::kParamPage], b);
            EXPECT_EQ(f.param1, k == 0 ? 0 : 2);
            EXPECT_EQ(f.param2, 2);
            EXPECT_EQ(Bytes(f.data.begin() + 10, f.data.begin() + 266),
                      Bytes(rig.writer->FlashImage().begin() + 256 * b,
                            rig.writer->FlashImage().begin() + 256 * (b + 1)));
        }
    EXPECT_EQ(rig.clock.TotalSleptUs() - before, int64_t(2 * 5 + 3000 + blocks * (2 * 5 + 10)) * 1000);
}

// Protects the mend of the flash write: every erase and block still goes
// out when a send fails, and the step returns the first failure.
TEST(LayoutWriterFlash, FirstFailedSendIsReturned)
{
    Rig rig(kZ, 20);
    rig.AddZ(0, 4);
    CRcvLayout layout;
    Fill(layout, Join(Row(2, 0, 0), Row(2, 0, 1, 0, 100)), 1, 4);
    rig.writer->PrepareLayout(&layout, false, true);
    rig.writer->BuildFlashImage();
    const size_t blocks = rig.writer->FlashImage().size() / 256;
    rig.path->ClearCommands();
    rig.path->Script({0, {}});
    rig.path->Script({hvn::E_NULL_ARG, {}});   // the second erase fails
    EXPECT_EQ(rig.writer->WriteLayoutToFlash(), hvn::E_NULL_ARG);
    EXPECT_EQ(rig.Sent(0x8082).size(), 2 + 2 * blocks);
}

// Protects the backup flash write: to the same ports of the destination
// sender with mode 0; to port j + 20 on a mirrored-port Z processor; nothing
// and no wait without destinations.
TEST(LayoutWriterFlash, BackupWriteTargets)
{
    {
        Rig rig(kZ, 20);
        rig.AddZ(0, 4);
        rig.AddZ(1, 4);
        CRcvLayout layout;
        Fill(layout, Row(2, 0, 1), 2, 4);
        ASSERT_TRUE(layout.SetBackupSender(0, 1));
        rig.writer->PrepareLayout(&layout, false, true);
        rig.writer->BuildFlashImage();
        const size_t blocks = rig.writer->FlashImage().size() / 256;
        rig.path->ClearCommands();
        const int64_t before = rig.clock.TotalSleptUs();
        ASSERT_EQ(rig.writer->WriteLayoutToBackupFlash(), 0);
        const auto frames = rig.Sent(0x8082);
        ASSERT_EQ(frames.size(), 1 + blocks);
        for (const SPathCommand& f : frames) {
            EXPECT_EQ(f.target, 1);
            EXPECT_EQ(f.param1, 1);
        }
        EXPECT_EQ(frames[1].param2, 0);
        EXPECT_GE(rig.clock.TotalSleptUs() - before, 3000000);
    }
    {
        Rig rig(kZ, 44);
        rig.AddZ(0, 20);
        CRcvLayout layout;
        Fill(layout, Row(2, 0, 3), 1, 20);
        rig.writer->PrepareLayout(&layout, false, true);
        rig.writer->BuildFlashImage();
        rig.path->ClearCommands();
        ASSERT_EQ(rig.writer->WriteLayoutToBackupFlash(), 0);
        const auto frames = rig.Sent(0x8082);
        ASSERT_FALSE(frames.empty());
        for (const SPathCommand& f : frames) {
            EXPECT_EQ(f.target, 0);
            EXPECT_EQ(f.param1, 23);
        }
    }
    {
        Rig rig(kZ, 20);
        rig.AddZ(0, 4);
        CRcvLayout layout;
        Fill(layout, Row(2, 0, 1), 1, 4);
        rig.writer->PrepareLayout(&layout, false, true);
        rig.writer->BuildFlashImage();
        rig.path->ClearCommands();
        const int64_t before = rig.clock.TotalSleptUs();
        ASSERT_EQ(rig.writer->WriteLayoutToBackupFlash(), 0);
        EXPECT_TRUE(rig.path->Commands().empty());
        EXPECT_EQ(rig.clock.TotalSleptUs(), before);
    }
}

namespace {

// Customer 31 for one test.
struct ScopedCustomer {
    explicit ScopedCustomer(int id) : old(g_GetCustomID()) { g_SetCustomID(id); }
    ~ScopedCustomer() { g_SetCustomID(old); }
    int old;
};

// One J9 layout of J9 card `j9` on (sender 0, `port`) with one small card on
// its port 0.
void AddJ9(CJ9MappingDataManager& manager, int port, int j9)
{
    CJ9OneLayoutInfo* one = manager.GetJ9AllLayoutManager()->GetJ9LayoutInfo(0, port, j9, 128, 64);
    ASSERT_NE(one, nullptr);
    one->SetIsInited(true);
    CJ9OneSmallCardLayoutInfo card;
    card.SetIsInited(true);
    card.SetWidth(64);
    card.SetHeight(32);
    one->QureyPortLayoutInfo(0)->AddSmallCardInfo(&card);
}

} // namespace

// Protects the J9 layouts of customer 31: a layout without a manager gets one
// it owns, a second write keeps it; entries are written to their cards (an
// entry whose port has no detected card gives E_FAIL, the others are still
// written) with the weight 3200 + 15 a block.
TEST(LayoutWriterFlash, J9Layouts)
{
    ScopedCustomer customer(31);
    {
        Rig rig(kZ, 20);
        rig.AddZ(0, 4);
        CRcvLayout layout;
        Fill(layout, Row(2, 0, 0), 1, 4);
        ASSERT_EQ(layout.GetJ9MappingManager(), nullptr);
        SProgressRange range;
        EXPECT_EQ(rig.writer->SendAndWriteLayout(&layout, &range, 1, false, false, true), 0);
        CJ9MappingDataManager* made = layout.GetJ9MappingManager();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(rig.writer->SendAndWriteLayout(&layout, &range, 1, false, false, true), 0);
        EXPECT_EQ(layout.GetJ9MappingManager(), made);
    }
    {
        Rig rig(kZ, 20);
        rig.AddZ(0, 4);
        rig.Detected(0, 1, 2);   // only port 1 has cards
        CRcvLayout layout;
        Fill(layout, Join(Row(2, 0, 0), Row(2, 0, 1, 0, 100)), 1, 4);
        CJ9MappingDataManager manager;
        AddJ9(manager, 1, 2);
        AddJ9(manager, 0, 3);
        layout.SetJ9MappingManager(&manager);
        CRcvLayoutSendAndWriter& w = *rig.writer;
        w.PrepareLayout(&layout, false, true);
        ASSERT_EQ(w.PrepareJ9Layouts(), 0);
        CProtocolLayoutList* list = manager.GetProtocalJ9AllLayoutManger();
        ASSERT_EQ(list->GetCount(), 2);
        int32_t weight = 0;
        for (int k = 0; k < 2; ++k)
            weight += 3200 + 15 * ((list->GetItem(k)->GetBufferLength() + 255) / 256);
        EXPECT_EQ(w.GetJ9WriteWeight(), weight);

        rig.path->ClearCommands();
        const int32_t result = w.WriteJ9Layouts();
        const int32_t lastPort = list->GetItem(1)->GetPortIndex();
        EXPECT_EQ(result, lastPort == 0 ? E_FAIL : 0);
        // Only the entry of port 1 reached the cards: erase, pieces, save.
        const auto frames = rig.Sent(0x8082);
        ASSERT_FALSE(frames.empty());
        for (const SPathCommand& f : frames)
            EXPECT_EQ(f.param1, 1);
        const SPathCommand& erase = frames.front();
        EXPECT_EQ(erase.data[cardpack::kParamBlock], 223);
        EXPECT_EQ(tq::LoadU16BE(erase.data.data() + 3), 2);   // the J9 card
        layout.SetJ9MappingManager(nullptr);
    }
}
