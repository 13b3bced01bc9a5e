// The card firmware operations end to end: the card simulator program's
// chain of three cards behind its virtual adapter, the raw-Ethernet device
// set on it, the operations on the virtual clock through a path that stamps
// every command with the time it left (support/StampingCommandPath.h). What the cards kept is read from
// their state files, what went out on the wire from the journal, once the
// simulator stopped.
#include "receiver/ReceiverOP.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/RecordingProgressSink.h"
#include "support/StampingCommandPath.h"
#include "support/ReceiverOPFixture.h"
#include "support/TempHome.h"

#include "CardFlashAreas.h"
#include "CardModules.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Frames = std::vector<Bytes>;

constexpr int32_t kNoCardReady = static_cast<int32_t>(0xE0830034u);
constexpr int32_t kTrailer = static_cast<int32_t>(0xE0830037u);
constexpr size_t kPack = 12;   // pack byte 0 in a journal frame
constexpr uint32_t kArea4 = 0x040000;
constexpr uint32_t kArea13 = 0x0D0000;

using CStampingPath = tqtest::CStampingCommandPath;

bool IsFlash(const CStampingPath::SStamp& s, uint8_t command)
{
    return s.pack.size() > 5 && s.pack[0] == cardpack::kKindFlash && s.pack[5] == command;
}
bool IsCardQuery(const CStampingPath::SStamp& s) { return s.cmd == cardpack::kCmdCardQuery; }

Bytes PackOf(const Bytes& frame) { return Bytes(frame.begin() + long(kPack), frame.end()); }

std::vector<Bytes> Packs(const Frames& frames, const std::function<bool(const Bytes&)>& keep)
{
    std::vector<Bytes> out;
    for (const Bytes& f : frames) {
        if (f.size() > kPack + 6 && keep(PackOf(f)))
            out.push_back(PackOf(f));
    }
    return out;
}

Bytes Image(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(seed + i * 11 + i / 241);
    return b;
}

// A program with its trailer at the end of its last whole block.
Bytes Program(size_t n, uint8_t seed)
{
    Bytes p = Image(n, seed);
    const size_t whole = n - n % 256;
    p[whole - 5] = 1;
    tq::StoreU32BE(p.data() + whole - 4, Crc32(p.data(), whole - 4));
    return p;
}

Bytes Area(const cardsim::SSimCard& card, uint32_t key)
{
    const cardsim::FlashAreas areas = cardsim::LoadFlashAreas(card);
    const auto it = areas.find(key);
    return it == areas.end() ? Bytes() : it->second;
}

// `n` bytes of card memory from (block, page).
Bytes Memory(const cardsim::SSimCard& card, uint8_t block, uint8_t page, size_t n)
{
    Bytes out;
    for (uint16_t key = uint16_t((block << 8) | page); out.size() < n; ++key) {
        const cardsim::Page p = card.ReadPage(key);
        out.insert(out.end(), p.begin(), p.end());
    }
    out.resize(n);
    return out;
}

std::vector<SRcvUpgradeItem> Cards(int n)
{
    std::vector<SRcvUpgradeItem> cards(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        cards[size_t(k)].position = int16_t(k);
        cards[size_t(k)].portIndex = 0;
        cards[size_t(k)].rcvIndex = uint16_t(k);
    }
    return cards;
}

class FirmwareOnSim : public ::testing::Test {
protected:
    void TearDown() override { clock.reset(); }

    // The chain `name` of three cards (with `extra` switches), journalled,
    // and the set on it; the virtual clock from then on.
    bool Start(const std::string& name, std::vector<std::string> extra = {})
    {
        chain = name;
        extra.push_back("--cards=3");
        extra.push_back("--journal");
        if (!sim.Start(name, extra) || !set.Open(name) || !set.ReceiverOP())
            return false;
        clock = std::make_unique<Clock>();
        path = std::make_unique<CStampingPath>(set.Set()->GetSetIO());
        op = std::make_unique<CReceiverOP>(nullptr, set.Set()->GetInfoObject(), path.get(), &table,
                                           [this](int32_t kind, float f) { progress.Add(kind, f); });
        return true;
    }
    int64_t NowMs() { return tq::NowUs() / 1000; }
    // Stops the simulator; its journal and the cards' state.
    void Finish(Frames& frames, cardsim::SSimCard* cards = nullptr)
    {
        op.reset();
        set.Close();
        ASSERT_EQ(0, sim.Stop());
        ASSERT_TRUE(tqtest::ReadCardJournal(chain, frames));
        for (int k = 0; cards && k < 3; ++k)
            ASSERT_TRUE(tqtest::LoadCardState(chain, k, cards[k]));
    }
    SQuickUpgradeRcvParam Quick(const Bytes& image, std::vector<SRcvUpgradeItem>& cards)
    {
        SQuickUpgradeRcvParam p;
        p.image = image.data();
        p.length = uint32_t(image.size());
        p.startFirst = 1;
        p.cardCount = int32_t(cards.size());
        p.cards = cards.data();
        const int64_t sectors = (int64_t(image.size()) + 65535) / 65536;
        const int64_t pages = (int64_t(image.size()) + 255) / 256;
        p.progressTotal = int32_t(3 * ((int64_t(image.size()) + 1023) / 1024) + 3 * pages + 500 * sectors);
        return p;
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
    std::unique_ptr<CStampingPath> path;
    std::unique_ptr<CReceiverOP> op;
};

} // namespace

// The update information of the three cards, every field as the cards
// announce it, capped by the caller's room; another program area shows in
// the same fields.
TEST_F(FirmwareOnSim, UpdateInformation)
{
    ASSERT_TRUE(Start("fwinfo", {"--program=0x123400,0x31005"}));
    std::vector<SRcvUpdateInfo> entries(256);
    SRcvUpdateQuery query;
    query.entries = entries.data();
    query.count = 256;
    ASSERT_EQ(0, op->DetectUpdateInfo(0, 0, query));
    ASSERT_EQ(3, query.count);
    for (int k = 0; k < 3; ++k) {
        const uint8_t* e = entries[size_t(k)].bytes;
        struct SField {
            size_t at;
            uint8_t value;
        };
        const SField fields[] = {
            {rcvupdate::kPresent, 1},       {rcvupdate::kPackKind, 6},           {rcvupdate::kFlashPacks, 1},
            {rcvupdate::kStartFirst, 1},    {rcvupdate::kListAddressing, 0},     {rcvupdate::kStartAddress, 0x12},
            {rcvupdate::kStartAddress + 1, 0x34}, {rcvupdate::kImageLength, 0x03}, {rcvupdate::kImageLength + 1, 0x10},
            {rcvupdate::kLengthLow, 0},     {rcvupdate::kLengthLow + 1, 0x05},
        };
        for (const SField& f : fields)
            EXPECT_EQ(f.value, e[f.at]) << "card " << k << " offset " << f.at;
        EXPECT_EQ(uint32_t(k), tq::LoadU32LE(e + rcvupdate::kCardPosition));
        EXPECT_EQ(0u, tq::LoadU32LE(e + rcvupdate::kPortIndex));
    }
    query.count = 2;
    ASSERT_EQ(0, op->DetectUpdateInfo(0, 0, query));
    EXPECT_EQ(2, query.count);
    Frames frames;
    Finish(frames);
}

// A 200 KiB image to all cards, start first: data packs 3 ms apart, all
// cards ready at the first check 1000 ms after the end pack, waiting stops
// there, the write's result, progress rising to at most 1.0, the image in
// each card's program area; the finish item list with the image's CRC then
// shows the running bit and the new FPGA version. Then data first to the
// second program area, once to every card of the port.
TEST_F(FirmwareOnSim, FastUpgrade)
{
    ASSERT_TRUE(Start("fwfast"));
    const Bytes image = Image(200 * 1024, 1);
    std::vector<SRcvUpgradeItem> cards = Cards(3);
    SQuickUpgradeRcvParam p = Quick(image, cards);
    ASSERT_EQ(0, op->QuickUpgradeRcv(0, 0, 0xFFFF, p));

    const auto data = path->Stamps([](const auto& s) { return IsFlash(s, cardpack::kFlashData); });
    ASSERT_EQ(200u, data.size());
    for (size_t i = 1; i < data.size(); ++i)
        ASSERT_EQ(data[i - 1].ms + 3, data[i].ms) << i;
    const auto ends = path->Stamps([](const auto& s) { return IsFlash(s, cardpack::kFlashClose); });
    ASSERT_EQ(1u, ends.size());
    const auto queries = path->Stamps(IsCardQuery);
    ASSERT_EQ(4u, queries.size());   // one check: three cards and the end of the cable
    EXPECT_EQ(ends[0].ms + 1 + 1000, queries[0].ms);
    const std::vector<float> reported = progress.Of(18);
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_LE(reported.back(), 1.0f);
    EXPECT_GT(reported.back(), 0.9f);

    // The finish item list.
    const uint64_t item = (uint64_t(image.size()) << 32) | 0x400000u;
    SItemListParam129 finish;
    finish.kind = 6;
    finish.flag = 1;
    finish.count = 1;
    finish.items = &item;
    finish.value = Crc32(image.data(), image.size());
    ASSERT_EQ(0, op->SendItemListPack129(0, 0, 0xFFFF, &finish));
    SQuickDetectRcvsParam detected;
    detected.detectType = 1;
    detected.count = 8;
    ASSERT_EQ(0, op->DetectAll(0, 0, detected));
    ASSERT_EQ(3, detected.count);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(3, rcvcard::GetI32(*detected.results[k], rcvcard::kStatusFlags) & 3) << "running and ready";
        EXPECT_EQ(21, rcvcard::GetI32(*detected.results[k], rcvcard::kFpgaMinor)) << "the new version";
    }

    // Data first, to the second area.
    const Bytes second = Image(5000, 2);
    std::vector<SRcvUpgradeItem> none;
    SQuickUpgradeRcvParam q = Quick(second, none);
    q.flags = 0x02;
    q.startFirst = 0;
    q.singleSend = 1;
    path->Clear();
    EXPECT_EQ(kNoCardReady, op->QuickUpgradeRcv(0, 0, 0xFFFF, q));   // no card listed to wait for
    const auto order = path->Stamps([](const auto& s) { return s.pack.size() > 5 && s.pack[0] == 26; });
    ASSERT_EQ(7u, order.size());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(cardpack::kFlashData, order[i].pack[5]);
    EXPECT_EQ(cardpack::kFlashOpen, order[5].pack[5]);
    EXPECT_EQ(13, order[5].pack[6]);
    EXPECT_EQ(cardpack::kFlashClose, order[6].pack[5]);

    Frames frames;
    cardsim::SSimCard state[3];
    Finish(frames, state);
    // The cards took every data pack sent.
    EXPECT_EQ(205u, Packs(frames, [](const Bytes& pack) { return pack[0] == 26 && pack[5] == 1; }).size());
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(image, Area(state[k], kArea4));
        EXPECT_EQ(second, Area(state[k], kArea13));
        EXPECT_EQ(21, state[k].detect.bytes[rcvdetect::kFpgaMinor]);
        // Asked once at the check (no card listed, so "no card ready"): ready,
        // and not running, as the second image awaits its finish.
        EXPECT_EQ(0x02, state[k].detect.bytes[rcvdetect::kStatusFlags] & 0x03);
        EXPECT_EQ(0u, state[k].frameErrors - uint32_t(k)) << "every pack taken";
    }
}

// Each card of the list its own pass, addressed to it alone (the flag of
// the cards chosen on a port that is not wholly chosen), the phases held
// apart as asked: the card between them takes nothing; the wait finds each
// card by its keys, and both come back ready.
TEST_F(FirmwareOnSim, EachCardItsOwnPassWithThePhasesHeldApart)
{
    ASSERT_TRUE(Start("fweach"));
    const Bytes image = Image(8 * 1024, 3);
    std::vector<SRcvUpgradeItem> cards = Cards(3);
    cards.erase(cards.begin() + 1);
    SQuickUpgradeRcvParam p = Quick(image, cards);
    p.flags = kQuickUpgradeEachCard;
    p.phaseHoldMs = 150;
    ASSERT_EQ(0, op->QuickUpgradeRcv(0, 0, 0xFFFF, p)) << "both cards found ready";

    const auto flash = path->Stamps([](const auto& s) { return s.pack.size() > 5 && s.pack[0] == cardpack::kKindFlash; });
    ASSERT_EQ(2u * (1 + 8 + 1), flash.size());
    for (size_t pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const size_t first = pass * 10;
        for (size_t i = first; i < first + 10; ++i)
            EXPECT_EQ(pass == 0 ? 0 : 2, tq::LoadU16BE(flash[i].pack.data() + cardpack::kCardIndexBE)) << i;
        EXPECT_EQ(cardpack::kFlashOpen, flash[first].pack[5]);
        EXPECT_EQ(cardpack::kFlashClose, flash[first + 9].pack[5]);
        EXPECT_GE(flash[first + 1].ms - flash[first].ms, 150) << "the data held back after the start";
        EXPECT_GE(flash[first + 9].ms - flash[first + 8].ms, 150) << "the end held back after the data";
    }
    Frames frames;
    cardsim::SSimCard state[3];
    Finish(frames, state);
    EXPECT_EQ(image, Area(state[0], kArea4));
    EXPECT_TRUE(Area(state[1], kArea4).empty()) << "the card between them took nothing";
    EXPECT_EQ(image, Area(state[2], kArea4));
}

// The start and end packs addressed to each card of the list (the flag of
// a wholly chosen port, whose selection may be lost on the way), the data
// packs to the whole port, start first and data first: the card left out
// of the list takes the data packs, keeps nothing of them and still runs
// its program; the others keep the image and come back ready.
TEST_F(FirmwareOnSim, StartAndEndAddressedToEachCardOfTheList)
{
    ASSERT_TRUE(Start("fwcommands"));
    const Bytes image = Image(8 * 1024, 4);
    std::vector<SRcvUpgradeItem> cards = Cards(3);
    cards.erase(cards.begin() + 1);
    const Bytes second = Image(4 * 1024, 5);
    for (const uint8_t startFirst : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(startFirst ? "start first" : "data first");
        path->Clear();
        const Bytes& sent = startFirst ? image : second;
        SQuickUpgradeRcvParam p = Quick(sent, cards);
        p.flags = kQuickUpgradeCommandsEachCard | (startFirst ? 0u : 0x02u);
        p.startFirst = startFirst;
        ASSERT_EQ(0, op->QuickUpgradeRcv(0, 0, 0xFFFF, p)) << "both cards found ready";
        const auto flash =
            path->Stamps([](const auto& s) { return s.pack.size() > 5 && s.pack[0] == cardpack::kKindFlash; });
        const size_t blocks = sent.size() / 1024;
        ASSERT_EQ(blocks + 4, flash.size());
        std::vector<std::pair<uint8_t, uint16_t>> seen;   // command, card index
        for (const auto& stamp : flash)
            seen.emplace_back(stamp.pack[5], tq::LoadU16BE(stamp.pack.data() + cardpack::kCardIndexBE));
        std::vector<std::pair<uint8_t, uint16_t>> expected;
        const std::vector<std::pair<uint8_t, uint16_t>> data(blocks, {cardpack::kFlashData, 0xFFFF});
        const std::vector<std::pair<uint8_t, uint16_t>> open = {{cardpack::kFlashOpen, 0}, {cardpack::kFlashOpen, 2}};
        if (!startFirst)
            expected = data;
        expected.insert(expected.end(), open.begin(), open.end());
        if (startFirst)
            expected.insert(expected.end(), data.begin(), data.end());
        expected.insert(expected.end(), {{cardpack::kFlashClose, 0}, {cardpack::kFlashClose, 2}});
        EXPECT_EQ(expected, seen);
    }
    Frames frames;
    cardsim::SSimCard state[3];
    Finish(frames, state);
    for (int k : {0, 2}) {
        EXPECT_EQ(image, Area(state[k], kArea4)) << k;
        EXPECT_EQ(second, Area(state[k], kArea13)) << k;
    }
    EXPECT_TRUE(Area(state[1], kArea4).empty()) << "the card left out kept the data";
    EXPECT_TRUE(Area(state[1], kArea13).empty()) << "the card left out kept the data";
    EXPECT_EQ(0x03, state[1].detect.bytes[rcvdetect::kStatusFlags] & 0x03) << "the card left out stopped its program";
}

// A 1024-byte image: its own window (512 ms) would end before the first
// check; the upgrade waits for that check all the same, the cards answer
// ready there and the upgrade ends with the write's result.
TEST_F(FirmwareOnSim, SmallImageWaitsForTheCards)
{
    ASSERT_TRUE(Start("fwsmall"));
    const Bytes image = Image(1024, 5);
    std::vector<SRcvUpgradeItem> cards = Cards(3);
    SQuickUpgradeRcvParam p = Quick(image, cards);
    EXPECT_EQ(0, op->QuickUpgradeRcv(0, 0, 0xFFFF, p));
    const auto ends = path->Stamps([](const auto& s) { return IsFlash(s, cardpack::kFlashClose); });
    ASSERT_EQ(1u, ends.size());
    const auto queries = path->Stamps(IsCardQuery);
    ASSERT_EQ(4u, queries.size());   // one check: three cards and the end of the cable
    EXPECT_EQ(ends[0].ms + 1 + 1000, queries[0].ms);
    const std::vector<float> reported = progress.Of(18);
    ASSERT_FALSE(reported.empty());
    EXPECT_LE(*std::max_element(reported.begin(), reported.end()), 1.0f);
    Frames frames;
    cardsim::SSimCard state[3];
    Finish(frames, state);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(image, Area(state[k], kArea4)) << k;
}

// Cards that take longer than the window: 200 KiB gives checks at 1000,
// 2000, 3000 and 4000 ms of the 4400 ms window, none finds a ready card,
// "no card ready". A 1024-byte image is checked once, at 1000 ms: still
// "no card ready".
TEST_F(FirmwareOnSim, NoCardReady)
{
    ASSERT_TRUE(Start("fwslowcards", {"--upgrade-queries=100"}));
    const Bytes image = Image(200 * 1024, 3);
    std::vector<SRcvUpgradeItem> cards = Cards(3);
    SQuickUpgradeRcvParam p = Quick(image, cards);
    EXPECT_EQ(kNoCardReady, op->QuickUpgradeRcv(0, 0, 0xFFFF, p));
    const auto ends = path->Stamps([](const auto& s) { return IsFlash(s, cardpack::kFlashClose); });
    const auto queries = path->Stamps(IsCardQuery);
    ASSERT_EQ(16u, queries.size());
    for (size_t c = 0; c < 4; ++c)
        EXPECT_EQ(ends[0].ms + 1 + 1000 * int64_t(c + 1), queries[4 * c].ms) << c;
    EXPECT_EQ(kNoCardReady, table.GetResult(18));

    const Bytes small = Image(1024, 4);
    p = Quick(small, cards);
    path->Clear();
    const int64_t before = NowMs();
    EXPECT_EQ(kNoCardReady, op->QuickUpgradeRcv(0, 0, 0xFFFF, p));
    const auto smallEnds = path->Stamps([](const auto& s) { return IsFlash(s, cardpack::kFlashClose); });
    const auto smallQueries = path->Stamps(IsCardQuery);
    ASSERT_EQ(1u, smallEnds.size());
    ASSERT_EQ(4u, smallQueries.size());
    EXPECT_EQ(smallEnds[0].ms + 1 + 1000, smallQueries[0].ms);
    // The pack, the phases, the wait until the check and the finishing steps.
    EXPECT_GE(NowMs() - before, 3 + 3 + 1000);
    Frames frames;
    Finish(frames);
}

// The wait for the cards shows in the progress only while they answer:
// behind cards that take the image and never answer, nothing beyond the
// data packs' units is reported; behind cards that answer but never become
// ready, the wait shows and the finishing steps, which would carry the bar
// to its end, are left out.
TEST_F(FirmwareOnSim, TheWaitShowsOnlyWhileTheCardsAnswer)
{
    const Bytes image = Image(128 * 1024, 6);
    const float writes = 3.0f * 128.0f;
    {
        ASSERT_TRUE(Start("fwsilent", {"--silent-from=0"}));
        std::vector<SRcvUpgradeItem> cards = Cards(3);
        SQuickUpgradeRcvParam p = Quick(image, cards);
        EXPECT_EQ(kNoCardReady, op->QuickUpgradeRcv(0, 0, 0xFFFF, p));
        const std::vector<float> reported = progress.Of(18);
        ASSERT_FALSE(reported.empty()) << "the data packs' progress, after the 100th";
        EXPECT_LE(*std::max_element(reported.begin(), reported.end()), writes / float(p.progressTotal));
        Frames frames;
        Finish(frames);
    }
    progress.Clear();
    ASSERT_TRUE(Start("fwnotready", {"--upgrade-queries=100"}));
    std::vector<SRcvUpgradeItem> cards = Cards(3);
    SQuickUpgradeRcvParam p = Quick(image, cards);
    p.progressTotal = 5536;   // as the control plans it: the finishing steps would fill the rest
    EXPECT_EQ(kNoCardReady, op->QuickUpgradeRcv(0, 0, 0xFFFF, p));
    const std::vector<float> reported = progress.Of(18);
    ASSERT_FALSE(reported.empty());
    const float highest = *std::max_element(reported.begin(), reported.end());
    EXPECT_GT(highest, writes / float(p.progressTotal)) << "the cards answered";
    // At most the 2536 ms window; no finishing steps.
    EXPECT_LE(highest, (writes + 2536.0f) / float(p.progressTotal));
    Frames frames;
    Finish(frames);
}

// The slow upgrade of 65 537 bytes: upgrade mode on, two sector erases
// 5000 ms apart (3000 and 2000 more after the first), 257 pages (the last
// one image byte and 255 zeros) 100 ms apart, upgrade mode off; the image
// reads back from its start address. The second command set (kind 38,
// erase 100, page 98) lands the same, and card by card over three entries
// every pack reaches every card.
TEST_F(FirmwareOnSim, SlowUpgrade)
{
    ASSERT_TRUE(Start("fwslow"));
    Bytes image = Image(65537, 5);
    image[65531] = 0;   // no trailer marker
    struct SRow {
        uint32_t flags;
        uint32_t start;
        uint8_t broadcast;
        uint8_t kind, erase, page;
    };
    const SRow rows[] = {
        {0, 0x100000, 1, 6, 35, 133},
        {4, 0x200000, 1, 38, 100, 98},
        {0, 0x300000, 0, 6, 35, 133},
    };
    std::vector<SRcvUpgradeItem> cards = Cards(3);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.start);
        path->Clear();
        SSlowUpgradeRcvParam p;
        p.flags = row.flags;
        p.packKind = 6;
        p.startAddress = row.start;
        p.image = image.data();
        p.length = uint32_t(image.size());
        p.broadcast = row.broadcast;
        p.cardCount = 3;
        p.cards = cards.data();
        ASSERT_EQ(0, op->SlowUpgradeRcv(0, 0, 0xFFFF, p));
        const auto sends = path->Stamps([](const auto& s) { return s.cmd == 0x8082; });
        const size_t perPack = row.broadcast ? 1 : 3;
        ASSERT_EQ(2 + perPack * (2 + 257), sends.size());
        EXPECT_EQ((Bytes{35, 0, 0, 0xFF, 0xFF, 0xFF}), Bytes(sends.front().pack.begin(), sends.front().pack.begin() + 6));
        EXPECT_EQ((Bytes{35, 0, 0, 0xFF, 0xFF, 0}), Bytes(sends.back().pack.begin(), sends.back().pack.begin() + 6));
        const auto& erase1 = sends[1];
        const auto& erase2 = sends[1 + perPack];
        const auto& page1 = sends[1 + 2 * perPack];
        EXPECT_EQ(row.kind, erase1.pack[0]);
        EXPECT_EQ(row.erase, erase1.pack[5]);
        EXPECT_EQ(uint8_t(row.start >> 16), erase1.pack[7]);
        EXPECT_EQ(uint8_t((row.start >> 16) + 1), erase2.pack[7]);
        EXPECT_EQ(row.page, page1.pack[5]);
        if (row.broadcast) {
            EXPECT_EQ(erase1.ms + 5000, erase2.ms);
            EXPECT_EQ(erase2.ms + 3000, page1.ms);
            EXPECT_EQ(page1.ms + 100, sends[4].ms);
        } else {
            for (size_t e = 0; e < 3; ++e)
                EXPECT_EQ(e, tq::LoadU16BE(sends[1 + e].pack.data() + 3));
        }
        const Bytes& last = sends[sends.size() - 2].pack;
        EXPECT_EQ(image.back(), last[10]);
        EXPECT_EQ(Bytes(255, 0), Bytes(last.begin() + 11, last.begin() + 266));
    }

    // The first image read back in 1 KiB reads, told to the sink.
    tqtest::CRecordingProgressSink sink;
    SProgressRange range;
    range.id1 = 7;
    range.pSink = &sink;
    Bytes back(image.size(), 0xEE);
    SReadRcvUpgradeProgramParam read;
    read.progress = &range;
    read.buffer = back.data();
    read.length = int32_t(back.size());
    read.startAddress = 0x100000;
    read.packKind = 6;
    ASSERT_EQ(0, op->ReadRcvUpgradeProgram(0, 0, 1, read));
    EXPECT_EQ(image, back);
    ASSERT_EQ(67u, sink.Calls().size());
    EXPECT_EQ(tqtest::CRecordingProgressSink::Kind::Started, sink.Calls().front().kind);
    EXPECT_EQ(7u, sink.Calls().front().id1);
    const std::vector<float> told = sink.Progress();
    EXPECT_EQ(65u, told.size());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(std::vector<int32_t>{0}, sink.Results());

    Frames frames;
    cardsim::SSimCard state[3];
    Finish(frames, state);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        for (uint8_t block : {0x10, 0x20, 0x30}) {
            Bytes held = Memory(state[k], block, 0, 65536 + 256);
            EXPECT_EQ(Bytes(image.begin(), image.end()), Bytes(held.begin(), held.begin() + 65537)) << int(block);
            EXPECT_EQ(Bytes(255, 0), Bytes(held.begin() + 65537, held.end()));
        }
    }
}

// The fast read-back of a program with its trailer: the program comes back
// and passes; a program whose CRC does not match comes back and fails; a
// length that is not whole KiB reads the whole KiB below it.
TEST_F(FirmwareOnSim, QuickReadBack)
{
    ASSERT_TRUE(Start("fwread"));
    std::vector<SRcvUpgradeItem> cards = Cards(3);
    const Bytes program = Program(4096, 6);
    SQuickUpgradeRcvParam p = Quick(program, cards);
    // Its own window of 548 ms is held open until the check at 1000 ms,
    // where the cards answer ready.
    ASSERT_EQ(0, op->QuickUpgradeRcv(0, 0, 0xFFFF, p));

    Bytes back(5000, 0xEE);
    SQuickReadRcvUpgradeProgramParam read;
    read.buffer = back.data();
    read.length = 5000;
    read.startAddress = 0x400000;
    ASSERT_EQ(0, op->QuickReadRcvUpgradeProgram(0, 0, 2, read));
    EXPECT_EQ(4096u, read.length);
    EXPECT_EQ(program, Bytes(back.begin(), back.begin() + 4096));
    EXPECT_EQ(Bytes(904, 0xEE), Bytes(back.begin() + 4096, back.end()));

    Bytes broken = program;
    broken[4095] ^= 0x40;
    p = Quick(broken, cards);
    ASSERT_EQ(0, op->QuickUpgradeRcv(0, 0, 0xFFFF, p));
    read.length = 4096;
    EXPECT_EQ(kTrailer, op->QuickReadRcvUpgradeProgram(0, 0, 1, read));
    EXPECT_EQ(broken, Bytes(back.begin(), back.begin() + 4096));
    Frames frames;
    Finish(frames);
}

// The loaders on the cards: the module program into the module's memory
// (one sector, 256 pages, the access switched off again); the font into
// block 48 of every card with 15 ms a page, read back at pages 0 and 4 from
// the last listed card; the display image into bank 2 with its last 24
// bytes zero; the other-firmware area 98 with the header flag (length and
// CRC without the 4 bytes at each end, status 14 after the 15 s wait) and
// area 95 (erase 80, page and finish commands 0).
TEST_F(FirmwareOnSim, Loaders)
{
    ASSERT_TRUE(Start("fwload"));
    const auto modules = cardsim::ModuleTable(cardsim::MakeDefaultCard("fwload", 1, cardsim::SChainShape{}));
    ASSERT_FALSE(modules.empty());
    const uint8_t moduleA = uint8_t(modules[0].first);
    const uint8_t moduleB = uint8_t(modules[0].second);

    const Bytes program = Image(65536, 7);
    SUpgradeModuleProgramParam module;
    module.image = program.data();
    module.length = uint32_t(program.size());
    module.packKind = 15;
    int64_t before = NowMs();
    ASSERT_EQ(0, op->UpgradeModuleProgram(0, 0, 1, moduleA, moduleB, module));
    EXPECT_EQ(5000 + 256 * 100 + 100, NowMs() - before);

    const Bytes font = Image(2048, 8);
    std::vector<SRcvUpgradeItem> cards = Cards(3);
    SWriteFontToRcvParam fontParam;
    fontParam.font = font.data();
    fontParam.length = int32_t(font.size());
    fontParam.cardCount = 2;
    fontParam.cards = cards.data();
    path->Clear();
    ASSERT_EQ(0, op->WriteFontToRcv(0, 0, 0, fontParam));
    EXPECT_EQ(12, cards[0].status);
    EXPECT_EQ(12, cards[1].status);
    const auto fontPages = path->Stamps([](const auto& s) { return s.pack.size() > 5 && s.pack[5] == 133; });
    ASSERT_EQ(8u, fontPages.size());
    EXPECT_EQ(fontPages[0].ms + 15, fontPages[1].ms);
    const auto fontReads = path->Stamps([](const auto& s) { return s.cmd == 0xFF09; });
    ASSERT_EQ(2u, fontReads.size());
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(1, tq::LoadU16BE(fontReads[k].pack.data() + 3));
        EXPECT_EQ(48, fontReads[k].pack[7]);
        EXPECT_EQ(4 * k, fontReads[k].pack[8]);
    }

    const Bytes logo = Image(1000, 9);
    SWriteFontOrLogoToRcvLcdParam logoParam;
    logoParam.image = logo.data();
    logoParam.length = int32_t(logo.size());
    logoParam.cardCount = 3;
    logoParam.singleSegment = 1;
    logoParam.cards = cards.data();
    ASSERT_EQ(0, op->WriteFontOrLogoToRcvLcd(0, 0, 0xFFFF, logoParam));

    const Bytes other = Image(1032, 10);
    SOtherRcvFirmwareUpgradeParam otherParam;
    otherParam.image = other.data();
    otherParam.length = int32_t(other.size());
    otherParam.startAddress = 0x0B0000;
    otherParam.areaCode = 98;
    otherParam.headerFlag = 1;
    otherParam.cardCount = 3;
    otherParam.cards = cards.data();
    path->Clear();
    ASSERT_EQ(0, op->OtherRcvFirmwareUpgrade(0, 0, 0xFFFF, otherParam));
    EXPECT_EQ(14, cards[2].status);
    const auto finishes = path->Stamps([](const auto& s) { return s.pack.size() > 5 && s.pack[5] == 67; });
    ASSERT_EQ(1u, finishes.size());
    EXPECT_EQ(Crc32(other.data() + 4, 1024), tq::LoadU32LE(finishes[0].pack.data() + 11));
    EXPECT_EQ(1024u, tq::LoadU32BE(finishes[0].pack.data() + 21));
    EXPECT_EQ(finishes[0].ms + 15000, NowMs());

    otherParam.areaCode = 95;
    otherParam.startAddress = 0x0C0000;
    path->Clear();
    ASSERT_EQ(0, op->OtherRcvFirmwareUpgrade(0, 0, 0xFFFF, otherParam));
    const auto sends = path->Stamps([](const auto& s) { return s.cmd == 0x8082; });
    ASSERT_EQ(1u + 5u + 1u, sends.size());
    EXPECT_EQ(80, sends[0].pack[5]);
    for (size_t i = 1; i < sends.size(); ++i)
        EXPECT_EQ(0, sends[i].pack[5]);

    Frames frames;
    cardsim::SSimCard state[3];
    Finish(frames, state);
    const std::map<uint16_t, cardsim::SSimModule> held = cardsim::LoadModules(state[1]);
    const auto it = held.find(cardsim::ModuleKey(moduleA, moduleB));
    ASSERT_NE(held.end(), it);
    EXPECT_EQ(256u, it->second.pages.size());
    EXPECT_FALSE(it->second.pathOn);
    Bytes modulePages;
    for (const auto& [key, page] : it->second.pages)
        modulePages.insert(modulePages.end(), page.begin(), page.end());
    EXPECT_EQ(program, modulePages);
    EXPECT_EQ(0u, cardsim::LoadModules(state[0]).at(cardsim::ModuleKey(moduleA, moduleB)).pages.size());

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(font, Memory(state[k], 48, 0, font.size()));
        Bytes bank = Memory(state[k], 2, 0, 1024);
        EXPECT_EQ(logo, Bytes(bank.begin(), bank.begin() + 1000));
        EXPECT_EQ(Bytes(24, 0), Bytes(bank.begin() + 1000, bank.end()));
        EXPECT_EQ(other, Memory(state[k], 0x0B, 0, other.size()));
    }
}
