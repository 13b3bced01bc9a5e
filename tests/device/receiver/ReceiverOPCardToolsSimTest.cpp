// The card toolkit end to end: the card simulator program's chain of two
// cards behind its virtual adapter, the raw-Ethernet device set on it, its
// card operations on a virtual clock. What the cards kept is read from their
// state files, what went out on the wire from the journal, once the
// simulator stopped.
#include "receiver/ReceiverOP.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/ReceiverOPFixture.h"
#include "support/TempHome.h"

#include "CardReadback.h"
#include "SeamPlane.h"

#include "TQHVNDevice/CardRegisters.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/DevicesDataDefine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Frames = std::vector<Bytes>;

constexpr size_t kPack = 12;   // pack byte 0 in a journal frame

Bytes PackOf(const Bytes& frame) { return Bytes(frame.begin() + long(kPack), frame.end()); }

// Packs of the journal that `keep` selects.
std::vector<Bytes> Packs(const Frames& frames, const std::function<bool(const Bytes&)>& keep)
{
    std::vector<Bytes> out;
    for (const Bytes& f : frames) {
        if (f.size() > kPack + 6 && keep(PackOf(f)))
            out.push_back(PackOf(f));
    }
    return out;
}

// Card-memory reads (command 0x44) and register packs by command.
bool IsMemoryRead(const Bytes& p) { return (p[0] == 6 || p[0] == 38) && p[5] == 0x44; }
bool IsRegister(const Bytes& p, uint8_t command) { return p[0] == 25 && p[5] == command; }
bool IsSave(const Bytes& p) { return (p[0] == 6 || p[0] == 38) && (p[5] == 119 || p[5] == 121); }

class CardToolsOnSim : public ::testing::Test {
protected:
    void TearDown() override { clock.reset(); }

    // The chain `name` of two cards (with `extra` switches), journalled, and
    // the set on it; the virtual clock from then on.
    bool Start(const std::string& name, std::vector<std::string> extra = {})
    {
        chain = name;
        extra.push_back("--cards=2");
        extra.push_back("--journal");
        if (!sim.Start(name, extra) || !set.Open(name) || !set.ReceiverOP())
            return false;
        clock = std::make_unique<Clock>();
        op = std::make_unique<CReceiverOP>(nullptr, set.Set()->GetInfoObject(), set.Set()->GetSetIO(), &table,
                                           [this](int32_t kind, float f) { progress.Add(kind, f); });
        return true;
    }
    // Detects both cards into the store; their records.
    const SRcvCardRecord* Detect(int32_t card)
    {
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = 16;
        if (op->DetectAll(-1, -1, block) != 0 || block.count != 2)
            return nullptr;
        return set.ReceiverInfo()->FindReceiver(0, 0, card);
    }
    int64_t SleptMs() { return clock->virt.TotalSleptUs() / 1000; }
    // Stops the simulator; its journal and the cards' state.
    void Finish(Frames& frames, cardsim::SSimCard* cards = nullptr)
    {
        op.reset();
        set.Close();
        ASSERT_EQ(0, sim.Stop());
        ASSERT_TRUE(tqtest::ReadCardJournal(chain, frames));
        for (int k = 0; cards && k < 2; ++k)
            ASSERT_TRUE(tqtest::LoadCardState(chain, k, cards[k]));
    }

    struct Clock {
        Clock() : scoped(&virt) {}
        tq::VirtualClock virt;
        tq::ScopedClock scoped;
    };

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    tqtest::CProgressLog progress;
    std::string chain;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<CReceiverOP> op;
};

// Writes `bytes` to card memory from (block, page) on, a page at a time.
void WritePages(CReceiverOP& op, int32_t card, uint8_t block, uint8_t page, const Bytes& bytes)
{
    for (size_t at = 0; at < bytes.size(); at += 256) {
        Bytes one(256, 0);
        std::copy(bytes.begin() + long(at), bytes.begin() + long(std::min(bytes.size(), at + 256)), one.begin());
        ASSERT_EQ(0, op.WriteRcvBlock(0, 0, card, block, uint8_t(page + at / 256), one.data()));
    }
}

Bytes Counting(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(seed + i * 7 + i / 251);
    return b;
}

} // namespace

// Registers read back what was written; the calibration switch and its
// source show in the next detection; the two records round-trip; register
// 89 goes out with 134, 135 and the save, 130 ms apart in all.
TEST_F(CardToolsOnSim, Registers)
{
    ASSERT_TRUE(Start("regs"));
    ASSERT_EQ(0, op->SetName(0, 0, 1, "Lobby east"));
    char name[20];
    std::memset(name, 'x', sizeof name);
    ASSERT_EQ(0, op->GetName(0, 0, 1, name));
    EXPECT_EQ(std::string("Lobby east") + std::string(10, '\0'), std::string(name, 20));

    struct SRow {
        uint8_t enable, from, state;
    } rows[] = {{0x77, 0, 1}, {0x99, 1, 6}, {0, 0, 0}};
    for (const SRow& r : rows) {
        SCOPED_TRACE(int(r.enable));
        ASSERT_EQ(0, op->SetEnableCorrect(0, 0, 0, r.enable));
        ASSERT_EQ(0, op->SetCaliCoefFrom(0, 0, 0, r.from));
        uint8_t enable = 0xAA;
        bool from = !r.from;
        EXPECT_EQ(0, op->GetEnableCorrect(0, 0, 0, &enable));
        EXPECT_EQ(0, op->GetCaliCoefFrom(0, 0, 0, &from));
        EXPECT_EQ(r.enable, enable);
        EXPECT_EQ(r.from != 0, from);
        const SRcvCardRecord* record = Detect(0);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(r.state, record->bytes[rcvcard::kCaliState]);
        EXPECT_EQ(0, set.ReceiverInfo()->FindReceiver(0, 0, 1)->bytes[rcvcard::kCaliState]);
    }

    SRegister127Record r127;
    r127.a = 0x0102; r127.b = 0xA1B2; r127.c = 3; r127.d = 0xFFFF; r127.e = 0x8000;
    r127.f = 6; r127.g = 0x0708; r127.h = 0x090A; r127.i = 0xFEDC;
    ASSERT_EQ(0, op->SetRegister127Record(0, 0, 1, &r127));
    SRegister127Record back127;
    ASSERT_EQ(0, op->GetRegister127Record(0, 0, 1, &back127));
    EXPECT_EQ(0, std::memcmp(&r127, &back127, sizeof r127));
    SRegister280Record r280;
    r280.a = 0x11; r280.b = 0x2233; r280.c = 0x44556677; r280.d = 0x8899; r280.e = 0xAABB; r280.f = 0xCCDD;
    r280.g = 0xEEFF;
    ASSERT_EQ(0, op->SetRegister280Record(0, 0, 1, &r280));
    SRegister280Record back280;
    ASSERT_EQ(0, op->GetRegister280Record(0, 0, 1, &back280));
    EXPECT_EQ(0, std::memcmp(&r280, &back280, sizeof r280));

    Bytes all(300, 0xEE);
    ASSERT_EQ(0, op->ReadRegisters(0, 0, 1, 0, 300, all.data()));
    EXPECT_EQ(0, std::memcmp(all.data() + 90, "Lobby east", 10));
    EXPECT_EQ(Bytes(44, 0xEE), Bytes(all.begin() + 256, all.end()));

    const int64_t before = SleptMs();
    EXPECT_EQ(0, op->SetRegister89(0, 0, 1, 0x3C));
    EXPECT_EQ(130, SleptMs() - before);

    Frames frames;
    cardsim::SSimCard cards[2];
    Finish(frames, cards);
    EXPECT_EQ(0, std::memcmp(cards[1].registers.data() + 90, "Lobby east\0\0\0\0\0\0\0\0\0\0", 20));
    EXPECT_EQ(0x3C, cards[1].registers[89]);
    EXPECT_EQ(0x11, cardsim::ReadRegisterB(cards[1], 280));
    EXPECT_EQ(0xEE, cardsim::ReadRegisterB(cards[1], 293));
    EXPECT_EQ(0, cards[0].registers[64]);
    // The last three packs: 134 at 89, 135, then the save with flag 1.
    const auto packs = Packs(frames, [](const Bytes&) { return true; });
    ASSERT_GE(packs.size(), 3u);
    const Bytes& w = packs[packs.size() - 3];
    const Bytes& c = packs[packs.size() - 2];
    const Bytes& s = packs[packs.size() - 1];
    EXPECT_TRUE(IsRegister(w, 134));
    EXPECT_EQ(89u, tq::LoadU32BE(w.data() + 6));
    EXPECT_TRUE(IsRegister(c, 135));
    ASSERT_TRUE(IsSave(s));
    EXPECT_EQ(Bytes({0, 1, 1, 0, 0}), Bytes(s.begin() + 10, s.begin() + 15));
}

// A getter on a card that does not answer returns the failure and zeros.
TEST_F(CardToolsOnSim, SilentCardGivesZeros)
{
    ASSERT_TRUE(Start("silent", {"--silent-from=1"}));
    uint8_t value3[3] = {7, 7, 7};
    EXPECT_NE(0, op->GetRegister67(0, 0, 1, value3));
    EXPECT_EQ(Bytes(3, 0), Bytes(value3, value3 + 3));
    uint8_t seen = 0xAA;
    EXPECT_EQ(0, op->GetEnableSeamCorrect(0, 0, 0, &seen));
    EXPECT_EQ(0, seen);
}

// Command 102 goes to every card; an item list travels low word first and
// pauses 200 ms after command 129 only; the trigger pack clears the cable
// errors the cards counted.
TEST_F(CardToolsOnSim, ControlPacks)
{
    ASSERT_TRUE(Start("packs"));
    EXPECT_EQ(0, op->SendCommand102(0, 0, 0x21));
    const uint64_t item = (uint64_t(1) << 32) | 2;
    SItemListParam list;
    list.kind = 60;
    list.flag = 1;
    list.count = 1;
    list.items = &item;
    int64_t before = SleptMs();
    EXPECT_EQ(0, op->SendItemListPack(0, 0, 1, &list));
    EXPECT_EQ(200, SleptMs() - before);
    list.flag = 0;
    before = SleptMs();
    EXPECT_EQ(0, op->SendItemListPack(0, 0, 1, &list));
    EXPECT_EQ(0, SleptMs() - before);
    const SRcvCardRecord* card1 = Detect(1);
    ASSERT_NE(nullptr, card1);
    EXPECT_LT(0u, rcvcard::GetU32(*card1, rcvcard::kFrameErrors));

    EXPECT_EQ(0, op->ClearCableError(0, 0));
    ASSERT_NE(nullptr, Detect(0));
    for (int32_t k = 0; k < 2; ++k) {
        const SRcvCardRecord* r = set.ReceiverInfo()->FindReceiver(0, 0, k);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(0u, rcvcard::GetU32(*r, rcvcard::kFrameErrors)) << k;
    }

    Frames frames;
    Finish(frames);
    const auto p102 = Packs(frames, [](const Bytes& p) { return p[0] == 6 && p[5] == 102; });
    ASSERT_EQ(1u, p102.size());
    EXPECT_EQ(Bytes({0xFF, 0xFF}), Bytes(p102[0].begin() + 3, p102[0].begin() + 5));
    EXPECT_EQ(0x21, p102[0][10]);
    const auto lists = Packs(frames, [](const Bytes& p) { return p[0] == 60; });
    ASSERT_EQ(2u, lists.size());
    EXPECT_EQ(129, lists[0][5]);
    EXPECT_EQ(130, lists[1][5]);
    EXPECT_EQ(Bytes({0, 0, 0, 2, 0, 0, 0, 1}), Bytes(lists[0].begin() + 17, lists[0].begin() + 25));
    EXPECT_EQ(1u, Packs(frames, [](const Bytes& p) { return p[0] == 9; }).size());
}

// Card memory: a long read in four-page exchanges, stored records read back
// in one or two exchanges by their length, a record beyond the buffer
// refused, a layout without its marker empty; the colour record's
// identifiers show in the next detection; a link command needs its chain.
TEST_F(CardToolsOnSim, CardMemory)
{
    ASSERT_TRUE(Start("memory"));
    const Bytes pages = Counting(1536, 3);
    WritePages(*op, 0, 0x30, 8, pages);
    Bytes read(1500, 0);
    ASSERT_EQ(0, op->ReadRcvBlock(0, 0, 0, 0x30, 8, 1500, read.data()));
    EXPECT_EQ(Bytes(pages.begin(), pages.begin() + 1500), read);

    // Records: the length, then the data (after the marker for the layout).
    struct SRow {
        const char* name;
        bool layout;
        uint32_t length;
    } rows[] = {{"layout 1014", true, 1014}, {"layout 1015", true, 1015}, {"param 1020", false, 1020},
                {"param 1021", false, 1021}};
    for (const SRow& r : rows) {
        SCOPED_TRACE(r.name);
        Bytes record;
        if (r.layout)
            record = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
        Bytes length(4);
        tq::StoreU32LE(length.data(), r.length);
        record.insert(record.end(), length.begin(), length.end());
        const Bytes data = Counting(r.length, uint8_t(r.length));
        record.insert(record.end(), data.begin(), data.end());
        WritePages(*op, 1, r.layout ? 29 : 7, r.layout ? 0 : 128, record);
        Bytes buffer(4096, 0);
        int32_t capacity = 4096;
        SStoredRecordBuffer stored{buffer.data(), &capacity};
        ASSERT_EQ(0, r.layout ? op->ReadStoredLayout(0, 0, 1, &stored) : op->ReadStoredParam(0, 0, 1, &stored));
        ASSERT_EQ(int32_t(r.length), capacity);
        EXPECT_EQ(data, Bytes(buffer.begin(), buffer.begin() + r.length));
    }
    // Beyond the buffer: refused, the length as it was.
    Bytes big(4);
    tq::StoreU32LE(big.data(), 5000);
    WritePages(*op, 1, 7, 128, big);
    Bytes buffer(4096, 0);
    int32_t capacity = 4096;
    SStoredRecordBuffer stored{buffer.data(), &capacity};
    EXPECT_EQ(hvn::E_BAD_ARG, op->ReadStoredParam(0, 0, 1, &stored));
    EXPECT_EQ(4096, capacity);
    // Card 0 holds no layout: length 0.
    EXPECT_EQ(0, op->ReadStoredLayout(0, 0, 0, &stored));
    EXPECT_EQ(0, capacity);

    SColorBlockRecord color;
    const uint8_t ids[8] = {0x43, 0x56, 0x21, 0x00, 0x07, 0x00, 0x01, 0x02};
    std::memcpy(color.colorData, ids, 8);
    color.value = 0x01020304;
    EXPECT_EQ(0, op->WriteColorBlock(0, 0, 1, &color));
    const SRcvCardRecord* card1 = Detect(1);
    ASSERT_NE(nullptr, card1);
    EXPECT_EQ(0, std::memcmp(card1->bytes + rcvcard::kIdentifiers, ids, 8));
    EXPECT_EQ(hvn::E_NULL_ARG, op->SendLinkCommand(0x0A0B0C0D));

    Frames frames;
    cardsim::SSimCard cards[2];
    Finish(frames, cards);
    const auto reads = Packs(frames, IsMemoryRead);
    // The long read: pages 8 and 12 of block 0x30.
    ASSERT_GE(reads.size(), 2u);
    EXPECT_EQ(Bytes({0x30, 8}), Bytes(reads[0].begin() + 7, reads[0].begin() + 9));
    EXPECT_EQ(Bytes({0x30, 12}), Bytes(reads[1].begin() + 7, reads[1].begin() + 9));
    // Then the records: 1 + 2 + 1 + 2 exchanges, the second one four pages
    // on; the refused record and the empty layout one each.
    ASSERT_EQ(2u + 6u + 2u, reads.size());
    EXPECT_EQ(Bytes({29, 0}), Bytes(reads[2].begin() + 7, reads[2].begin() + 9));
    EXPECT_EQ(Bytes({29, 4}), Bytes(reads[4].begin() + 7, reads[4].begin() + 9));
    EXPECT_EQ(Bytes({7, 128}), Bytes(reads[5].begin() + 7, reads[5].begin() + 9));
    EXPECT_EQ(Bytes({7, 132}), Bytes(reads[7].begin() + 7, reads[7].begin() + 9));
    EXPECT_EQ(Bytes({7, 128}), Bytes(reads[8].begin() + 7, reads[8].begin() + 9));
    const cardsim::Page colorPage = cards[1].ReadPage(0xF000);
    EXPECT_EQ(0, std::memcmp(colorPage.data(), &color, sizeof color));
    EXPECT_EQ(Bytes(256 - 14, 0), Bytes(colorPage.begin() + 14, colorPage.end()));
    EXPECT_TRUE(Packs(frames, [](const Bytes& p) { return p[0] == 0x85; }).empty());
}

// Flash blocks: serial number and gamuts show in the next detection; the
// parameter header round-trips and a block without its signature is
// refused; the large area is read chunk by chunk across blocks; the
// parameter area and the FCCL data are written, paced and saved.
TEST_F(CardToolsOnSim, FlashBlocks)
{
    ASSERT_TRUE(Start("flash"));
    SCabinetSerialRecord serial;
    std::memcpy(serial.first, "CAB-2026", 8);
    std::memcpy(serial.second, "-000417", 8);
    SPColorGamutInfo origin;
    SPColorGamutInfo target;
    target.rb = 300.5f;
    target.wy = 0.33f;
    EXPECT_EQ(0, op->SendCabinetSN(0, 0, 1, &serial));
    EXPECT_EQ(0, op->WriteCabinetColorGamut(0, 0, 1, &origin, &target));
    const SRcvCardRecord* card1 = Detect(1);
    ASSERT_NE(nullptr, card1);
    EXPECT_EQ(std::string("CAB-2026-000417\0", 16),
              std::string(reinterpret_cast<const char*>(card1->bytes + rcvcard::kSerialNumber), 16));
    EXPECT_FLOAT_EQ(244.0f, rcvcard::GetF32(*card1, rcvcard::kOriginGamut));
    EXPECT_FLOAT_EQ(0.687f, rcvcard::GetF32(*card1, rcvcard::kOriginGamut + 4));
    EXPECT_FLOAT_EQ(300.5f, rcvcard::GetF32(*card1, rcvcard::kAfterGamut));
    EXPECT_FLOAT_EQ(0.33f, rcvcard::GetF32(*card1, rcvcard::kAfterGamut + 44));

    SRcvParamHeader header;
    for (size_t i = 0; i < sizeof header.fields; ++i)
        header.fields[i] = uint8_t(0x40 + i);
    EXPECT_EQ(0, op->WriteParamHeader(0, 0, 0, &header));
    SRcvParamHeader back;
    std::memset(back.head, 0xCC, sizeof back.head);
    std::memset(back.fields, 0xCC, sizeof back.fields);
    EXPECT_EQ(0, op->ReadParamHeader(0, 0, 0, &back));
    EXPECT_EQ(0, std::memcmp(back.fields, header.fields, cardreg::kParamHeaderFieldsRead));
    EXPECT_EQ(Bytes(8, 0xCC), Bytes(back.head, back.head + 8));
    EXPECT_EQ(Bytes(12, 0xCC), Bytes(back.fields + 36, back.fields + 48));
    Bytes wrong(256, 0x5A);
    ASSERT_EQ(0, op->WriteRcvBlock(0, 0, 1, 0x93, 0, wrong.data()));
    std::memset(back.head, 0xCC, sizeof back.head);
    std::memset(back.fields, 0xCC, sizeof back.fields);
    EXPECT_EQ(hvn::E_SENDER_FORMAT, op->ReadParamHeader(0, 0, 1, &back));
    EXPECT_EQ(Bytes(8, 0xCC), Bytes(back.head, back.head + 8));
    EXPECT_EQ(Bytes(48, 0xCC), Bytes(back.fields, back.fields + 48));

    Bytes large(70000, 0);
    SRcvAreaBuffer area{large.data(), 70000};
    EXPECT_EQ(0, op->ReadLargeArea(0, 0, 0, &area));
    SRcvAreaBuffer none{large.data(), 0};
    EXPECT_EQ(1, op->ReadLargeArea(0, 0, 0, &none));

    const Bytes params = Counting(300, 9);
    SRcvParamAreaData write{params.data(), 300, 1};
    int64_t before = SleptMs();
    EXPECT_EQ(0, op->WriteParamArea(0, 0, 0, &write));
    EXPECT_EQ(780, SleptMs() - before);
    Bytes readBack(300, 0);
    SRcvAreaBuffer read32{readBack.data(), 300};
    EXPECT_EQ(0, op->ReadParamArea32(0, 0, 0, &read32));
    EXPECT_EQ(params, readBack);

    const Bytes fccl = Counting(600, 1);
    SRcvFCCLParam param;
    param.data = fccl.data();
    param.length = 600;
    before = SleptMs();
    EXPECT_EQ(0, op->WriteFcclData(0, 0, 1, param));
    EXPECT_EQ(3400, SleptMs() - before);
    const std::vector<float> steps = progress.Of(CReceiverOP::kOpFcclData);
    ASSERT_EQ(34u, steps.size());
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR(float(i + 1) * 100.0f / 3400.0f, steps[i], 1e-5f) << i;

    Frames frames;
    cardsim::SSimCard cards[2];
    Finish(frames, cards);
    // 69 chunks: 64 of block 0x69 (pages 0 to 252), 5 of block 0x6A.
    const auto large69 = Packs(frames, [](const Bytes& p) { return IsMemoryRead(p) && p[7] == 0x69; });
    const auto large6A = Packs(frames, [](const Bytes& p) { return IsMemoryRead(p) && p[7] == 0x6A; });
    ASSERT_EQ(64u, large69.size());
    ASSERT_EQ(5u, large6A.size());
    EXPECT_EQ(252, large69.back()[8]);
    EXPECT_EQ(16, large6A.back()[8]);
    // The parameter area: pages 32 and 33, the second zero-padded.
    const cardsim::Page p32 = cards[0].ReadPage(0x9320);
    const cardsim::Page p33 = cards[0].ReadPage(0x9321);
    EXPECT_EQ(Bytes(params.begin(), params.begin() + 256), Bytes(p32.begin(), p32.end()));
    EXPECT_EQ(Bytes(params.begin() + 256, params.end()), Bytes(p33.begin(), p33.begin() + 44));
    EXPECT_EQ(Bytes(212, 0), Bytes(p33.begin() + 44, p33.end()));
    EXPECT_EQ(0u, cards[0].flash.count(0x9322));
    // The FCCL data: pages 0-2 of block 28 on card 1.
    for (uint16_t p = 0; p < 3; ++p) {
        const cardsim::Page page = cards[1].ReadPage(uint16_t(0x1C00 + p));
        const size_t n = std::min<size_t>(256, 600 - p * 256);
        EXPECT_EQ(Bytes(fccl.begin() + p * 256, fccl.begin() + long(p * 256 + n)), Bytes(page.begin(), page.begin() + long(n)));
    }
    const auto saves = Packs(frames, IsSave);
    ASSERT_EQ(2u, saves.size());
    EXPECT_EQ(Bytes({0, 1, 1, 0, 0}), Bytes(saves[0].begin() + 10, saves[0].begin() + 15));
    EXPECT_EQ(Bytes({1, 1, 1, 0, 1}), Bytes(saves[1].begin() + 10, saves[1].begin() + 15));
}

// A whole card of 256 x 130 pixels is written and read back in 33 blocks of
// 4 rows (the last reaching row 132), 1010 ms each way, the codes on the
// card as the floats give them; a short count writes code 0 beyond it; a
// rectangle reads back what was set, and the erase makes every byte 255.
TEST_F(CardToolsOnSim, SeamsOfAWholeCard)
{
    ASSERT_TRUE(Start("seams", {"--width=256", "--height=130"}));
    ASSERT_NE(nullptr, Detect(0));
    const int32_t pixels = 256 * 130;
    std::vector<float> coef(static_cast<size_t>(pixels));
    for (int32_t i = 0; i < pixels; ++i)
        coef[size_t(i)] = 0.5f + float(i % 97) / 96.0f;   // 0.5 .. 1.5: both clamps
    std::vector<float> sent = coef;
    Bytes codes(static_cast<size_t>(pixels));
    ASSERT_EQ(0, op->SeamCoefToBytes(sent.data(), codes.data(), pixels));

    SSeamCoefFloatData data;
    data.coef = coef.data();
    data.count = pixels;
    int64_t before = SleptMs();
    EXPECT_EQ(0, op->SetSeamCoef(0, 0, 0, data));
    EXPECT_EQ(1010, SleptMs() - before);
    EXPECT_EQ(sent, coef);   // the caller's floats clamped as the codes say

    std::vector<float> back(static_cast<size_t>(pixels), -1.0f);
    data.coef = back.data();
    before = SleptMs();
    EXPECT_EQ(0, op->ReadbackSeamCoef(0, 0, 0, data));
    EXPECT_EQ(1010, SleptMs() - before);
    std::vector<float> expected(static_cast<size_t>(pixels));
    ASSERT_EQ(0, op->BytesToSeamCoef(codes.data(), expected.data(), pixels));
    EXPECT_EQ(expected, back);

    // Card 1: all but the last 100 pixels given.
    std::vector<float> ones(size_t(pixels - 100), 1.0f);
    data.coef = ones.data();
    data.count = pixels - 100;
    EXPECT_EQ(0, op->SetSeamCoef(0, 0, 1, data));

    Frames frames;
    cardsim::SSimCard cards[2];
    Finish(frames, cards);
    const auto writes = Packs(frames, [](const Bytes& p) { return p[0] == 88 && p[5] == 133; });
    ASSERT_EQ(66u, writes.size());
    const Bytes& last = writes[32];
    EXPECT_EQ(Bytes({0, 0, 0, 128, 1, 0, 0, 4}), Bytes(last.begin() + 6, last.begin() + 14));
    EXPECT_EQ(size_t(18 + 1024), last.size());
    EXPECT_EQ(Bytes(512, 0), Bytes(last.begin() + 14 + 512, last.begin() + 14 + 1024));   // rows 130 and 131
    EXPECT_EQ(33u, Packs(frames, [](const Bytes& p) { return p[0] == 88 && p[5] == 68; }).size());
    EXPECT_EQ(codes, cardsim::SeamPlane(cards[0], 256, 130));
    const Bytes plane1 = cardsim::SeamPlane(cards[1], 256, 130);
    EXPECT_EQ(Bytes(size_t(pixels - 100), 128), Bytes(plane1.begin(), plane1.end() - 100));
    EXPECT_EQ(Bytes(100, 0), Bytes(plane1.end() - 100, plane1.end()));
}

// Rectangles: set, read back, saved and erased.
TEST_F(CardToolsOnSim, SeamRectangles)
{
    ASSERT_TRUE(Start("rects", {"--width=64", "--height=32"}));
    Bytes bytes = Counting(6 * 3, 40);
    SSeamRegionData region;
    region.rtRect = {60, 30, 66, 33};   // reaches past the card on both sides
    region.data = bytes.data();
    EXPECT_EQ(0, op->SetRegionSeamCoef(0, 0, 1, &region));
    Bytes read(18, 0xEE);
    region.data = read.data();
    EXPECT_EQ(0, op->ReadbackRegionSeamCoef(0, 0, 1, &region));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 6; ++col) {
            const bool inside = 30 + row < 32 && 60 + col < 64;
            EXPECT_EQ(inside ? bytes[size_t(row * 6 + col)] : 0, read[size_t(row * 6 + col)]) << row << "," << col;
        }
    }
    EXPECT_EQ(0, op->SaveSeamCoef(0, 0, 1));
    const uint8_t values[2] = {3, 4};
    EXPECT_EQ(0, op->SetSeamValues(0, 0, 1, values));
    EXPECT_EQ(0, op->EraseSeamCoef(0, 0, 1));
    EXPECT_EQ(0, op->ReadbackRegionSeamCoef(0, 0, 1, &region));
    EXPECT_EQ(255, read[0]);

    Frames frames;
    cardsim::SSimCard cards[2];
    Finish(frames, cards);
    EXPECT_EQ(Bytes(64 * 32, 255), cardsim::SeamPlane(cards[1], 64, 32));
    const auto save = Packs(frames, [](const Bytes& p) { return p[0] == 88 && p[5] == 119; });
    ASSERT_EQ(1u, save.size());
    EXPECT_EQ(18u, save[0].size());
    const auto seamValues = Packs(frames, [](const Bytes& p) { return p[0] == 88 && p[5] == 116; });
    ASSERT_EQ(1u, seamValues.size());
    EXPECT_EQ(Bytes({3, 4}), Bytes(seamValues[0].begin() + 6, seamValues[0].begin() + 8));
    EXPECT_EQ(1u, cards[1].frameErrors);   // nothing refused (card 1 starts with one)
}
