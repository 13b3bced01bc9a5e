// The card firmware operations on a scripted command path, on the virtual
// clock: the update records of both paths field by field, the program
// trailer, the passes of the fast upgrade, the pauses of the slow upgrade
// by processor, card and player, the read-back of a font, the packs of the
// module program, the display image and the other firmware areas, and the
// refusals that leave everything unsent. The simulator tests beside this
// one carry the same operations to simulated cards.
#include "receiver/ReceiverOP.h"

#include "support/FakeProcessorInfo.h"
#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvpacket/QuickDetectManBase.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;
using tqtest::SPathAnswer;
using tqtest::SPathCommand;

namespace {

constexpr int32_t kFirmwareFail = static_cast<int32_t>(0x80004005u);
constexpr int32_t kBusy = static_cast<int32_t>(0xE083123Bu);
constexpr int32_t kNoCardReady = static_cast<int32_t>(0xE0830034u);
constexpr int32_t kTrailer = static_cast<int32_t>(0xE0830037u);
constexpr int32_t kTooWide = static_cast<int32_t>(0xE0830251u);
constexpr int32_t kBadArg = static_cast<int32_t>(0xE0830000u);
constexpr int32_t kNullArg = static_cast<int32_t>(0xE0830001u);

Bytes Image(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(seed + i * 7 + i / 251);
    return b;
}

// A command sent, with the virtual time it left at.
struct SStamped {
    int64_t ms;
    SPathCommand cmd;
};

// The fixture on the virtual clock; every command answered by `answer`
// (default: success, no reply) and stamped.
struct SRig {
    explicit SRig(int32_t deviceClass = 17, int32_t processorType = 1) : f(deviceClass, processorType), scoped(&clock)
    {
        f.path.SetResponder([this](const SPathCommand& c) {
            stamped.push_back({tq::NowUs() / 1000, c});
            return answer ? answer(c) : SPathAnswer{};
        });
    }
    // The control packs sent (SendCmd), in order.
    std::vector<SStamped> Sends() const
    {
        std::vector<SStamped> out;
        for (const SStamped& s : stamped)
            if (s.cmd.op == "SendCmd")
                out.push_back(s);
        return out;
    }
    std::vector<SStamped> Packs(uint8_t kind, uint8_t command) const
    {
        std::vector<SStamped> out;
        for (const SStamped& s : Sends())
            if (s.cmd.data.size() > 5 && s.cmd.data[0] == kind && s.cmd.data[5] == command)
                out.push_back(s);
        return out;
    }

    tqtest::CReceiverOPFixture f;
    tq::VirtualClock clock;
    tq::ScopedClock scoped;
    std::function<SPathAnswer(const SPathCommand&)> answer;
    std::vector<SStamped> stamped;
};

std::vector<SRcvUpgradeItem> Cards(const std::vector<std::pair<uint8_t, uint16_t>>& portAndCard)
{
    std::vector<SRcvUpgradeItem> cards(portAndCard.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        cards[i].position = int16_t(i);
        cards[i].portIndex = portAndCard[i].first;
        cards[i].rcvIndex = portAndCard[i].second;
        cards[i].status = 77;
    }
    return cards;
}

std::vector<int16_t> Statuses(const std::vector<SRcvUpgradeItem>& cards)
{
    std::vector<int16_t> out;
    for (const SRcvUpgradeItem& c : cards)
        out.push_back(c.status);
    return out;
}

// A card's 27-byte update reply whose bytes all differ (byte 0 without the
// present bit unless asked).
Bytes UpdateReply(uint8_t seed, bool present)
{
    Bytes r(27);
    for (size_t j = 0; j < r.size(); ++j)
        r[j] = uint8_t(seed + 9 * j);
    r[0] = present ? uint8_t(r[0] | 0x02) : uint8_t(r[0] & ~0x02);
    return r;
}

// What an entry holds of reply `r`: every field at its offset.
void ExpectEntry(const SRcvUpdateInfo& e, const Bytes& r, int32_t sc, int32_t port, int32_t position)
{
    struct SField {
        size_t at;
        uint8_t value;
    };
    const SField fields[] = {
        {12, 1}, {13, r[16]}, {14, r[17]}, {15, uint8_t(r[18] & 1)}, {16, uint8_t((r[18] >> 1) & 1)},
        {17, uint8_t((r[18] >> 2) & 1)}, {18, uint8_t((r[18] >> 3) & 1)}, {19, r[19]}, {20, r[21]}, {21, r[22]},
        {22, r[23]}, {23, r[24]}, {24, r[25]}, {25, r[26]}, {26, 0xAB}, {27, 0xAB},
    };
    EXPECT_EQ(uint32_t(sc), tq::LoadU32LE(e.bytes + 0));
    EXPECT_EQ(uint32_t(port), tq::LoadU32LE(e.bytes + 4));
    EXPECT_EQ(uint32_t(position), tq::LoadU32LE(e.bytes + 8));
    for (const SField& f : fields)
        EXPECT_EQ(f.value, e.bytes[f.at]) << "offset " << f.at;
}

std::vector<SRcvUpdateInfo> Untouched(size_t n)
{
    std::vector<SRcvUpdateInfo> entries(n);
    for (SRcvUpdateInfo& e : entries)
        std::memset(e.bytes, 0xAB, sizeof e.bytes);
    return entries;
}

// A program of `length` bytes with the marker at the end of its last whole
// block and the CRC over the marker or without it.
Bytes Program(uint32_t length, bool overMarker)
{
    Bytes p = Image(length, 5);
    const uint32_t whole = length - length % 256;
    p[whole - 5] = 1;
    tq::StoreU32BE(p.data() + whole - 4, Crc32(p.data(), overMarker ? whole - 4 : whole - 5));
    return p;
}

} // namespace

// Raw-path update frames: each whole 2048-byte frame fills its entry from
// the card reply at byte 13, every field at its offset; a frame without the
// present bit leaves the entry as the caller gave it and still counts; the
// room caps the count. The read's result comes back with what arrived.
TEST(ReceiverOPFirmwareUpgrade, RawUpdateFrames)
{
    Bytes reply(3 * 2048 + 100, 0);
    const Bytes replies[3] = {UpdateReply(0x10, true), UpdateReply(0x40, false), UpdateReply(0x70, true)};
    for (int i = 0; i < 3; ++i)
        std::copy(replies[i].begin(), replies[i].end(), reply.begin() + 2048 * i + 13);

    std::vector<SRcvUpdateInfo> entries = Untouched(256);
    EXPECT_EQ(3, CReceiverOP::TakeUpdateFrames(reply.data(), int32_t(reply.size()), 5, entries.data(), 256));
    ExpectEntry(entries[0], replies[0], 5, 0, 0);
    EXPECT_EQ(Untouched(1)[0].bytes[0], entries[1].bytes[0]);
    EXPECT_EQ(0, std::memcmp(Untouched(1)[0].bytes, entries[1].bytes, 28));
    ExpectEntry(entries[2], replies[2], 5, 0, 2);
    entries = Untouched(3);
    EXPECT_EQ(2, CReceiverOP::TakeUpdateFrames(reply.data(), int32_t(reply.size()), 5, entries.data(), 2));
    EXPECT_EQ(0, std::memcmp(Untouched(1)[0].bytes, entries[2].bytes, 28));

    // Through the operation: the request, and a failed read that still
    // delivered frames.
    SRig rig(51, 16);
    rig.answer = [&](const SPathCommand&) { return SPathAnswer{kFirmwareFail, reply}; };
    entries = Untouched(4);
    SRcvUpdateQuery query;
    query.requestValue = 0x1234;
    query.entries = entries.data();
    query.count = 4;
    EXPECT_EQ(kFirmwareFail, rig.f.op->DetectUpdateInfo(0, 1, query));
    EXPECT_EQ(3, query.count);
    ExpectEntry(entries[2], replies[2], 0, 0, 2);
    ASSERT_EQ(1u, rig.stamped.size());
    const SPathCommand& c = rig.stamped[0].cmd;
    EXPECT_EQ(0x8086u, c.cmd);
    EXPECT_EQ(1, c.param1);
    EXPECT_EQ(0, c.param2);
    EXPECT_EQ(200, c.timeoutMs);
    EXPECT_EQ(2 << 20, c.capacity);
    ASSERT_EQ(272u, c.data.size());
    EXPECT_EQ((Bytes{7, 0, 0, 0xFF, 0xFF, 0xFF, 1, 0, 0x43, 0x57, 0x83, 0x97, 9, 0x34, 0x12, 0}),
              Bytes(c.data.begin(), c.data.begin() + 16));
}

// The quick path (processors): 64-byte reply records become 46-byte
// records whose first 27 bytes are the card's update reply; the entries
// carry the port asked and the smaller of room and records; a failed query
// writes no entry.
TEST(ReceiverOPFirmwareUpgrade, QuickUpdateRecords)
{
    SRig rig(17, 1);
    const Bytes replies[3] = {UpdateReply(0x11, true), UpdateReply(0x22, false), UpdateReply(0x33, true)};
    Bytes reply;
    for (const Bytes& r : replies) {
        Bytes record(64, 0);
        record[0] = 0xEE;
        record[4] = 0x38;
        record[7] = 0x01;
        record[8] = 27;
        std::copy(r.begin(), r.end(), record.begin() + 9);
        reply.insert(reply.end(), record.begin(), record.end());
    }
    rig.answer = [&](const SPathCommand&) { return SPathAnswer{0, reply}; };
    std::vector<SRcvUpdateInfo> entries = Untouched(3);
    SRcvUpdateQuery query;
    query.requestValue = 0x0102;
    query.entries = entries.data();
    query.count = 2;
    ASSERT_EQ(0, rig.f.op->DetectUpdateInfo(2, 3, query));
    EXPECT_EQ(2, query.count);
    ExpectEntry(entries[0], replies[0], 2, 3, 0);
    Bytes second = replies[1];
    second[0] |= 0x02;   // the quick path keeps whatever the record says
    EXPECT_EQ(0, entries[1].bytes[12]);
    entries[1].bytes[12] = 1;
    ExpectEntry(entries[1], second, 2, 3, 1);
    EXPECT_EQ(0, std::memcmp(Untouched(1)[0].bytes, entries[2].bytes, 28));

    ASSERT_EQ(1u, rig.stamped.size());
    const SPathCommand& c = rig.stamped[0].cmd;
    EXPECT_EQ(0x8081u, c.cmd);
    EXPECT_EQ(3, c.param1);
    EXPECT_EQ(2, c.param2);
    EXPECT_EQ(200, c.timeoutMs);
    EXPECT_EQ(10, rig.stamped[0].ms);
    ASSERT_GT(c.data.size(), 8u);
    EXPECT_EQ(27, c.data[7]);   // every byte of the update reply

    rig.answer = [&](const SPathCommand&) { return SPathAnswer{kFirmwareFail, reply}; };
    entries = Untouched(3);
    query.entries = entries.data();
    query.count = 3;
    EXPECT_EQ(kFirmwareFail, rig.f.op->DetectUpdateInfo(2, 3, query));
    EXPECT_EQ(0, query.count);
    EXPECT_EQ(0, std::memcmp(Untouched(1)[0].bytes, entries[0].bytes, 28));
}

// The trailer at the end of the last whole block: the CRC over the marker
// passes; without the marker it passes only for whole blocks; anything else
// fails; short programs and programs without the marker are not checked.
TEST(ReceiverOPFirmwareUpgrade, ProgramTrailer)
{
    struct SRow {
        const char* name;
        Bytes program;
        uint32_t length;
        int32_t result;
    };
    Bytes wrongCrc = Program(1024, true);
    wrongCrc[1023] ^= 1;
    Bytes noMarker = Program(1024, true);
    noMarker[1019] = 2;
    const Bytes tail = Program(1030, false);
    const std::vector<SRow> rows = {
        {"crc over the marker", Program(1024, true), 1024, 0},
        {"crc over the marker, odd length", Program(1030, true), 1030, 0},
        {"crc without the marker, whole blocks", Program(1024, false), 1024, 0},
        {"crc without the marker, odd length", tail, 1030, kTrailer},
        {"wrong crc", wrongCrc, 1024, kTrailer},
        {"no marker", noMarker, 1024, 0},
        {"shorter than a block", Bytes(255, 1), 255, 0},
    };
    for (const SRow& row : rows)
        EXPECT_EQ(row.result, CReceiverOP::CheckProgramTrailer(row.program.data(), row.length)) << row.name;
    EXPECT_EQ(0, CReceiverOP::CheckProgramTrailer(nullptr, 1024));
}

// With the single-send flag clear the image goes once per run of entries on
// one port (ports 0, 0, 1, 1, 0: three passes), each start first or data
// first; the first failing pass ends the upgrade with its result; a window
// shorter than the first check still waits for that check, and cards that
// do not answer ready end it "no card ready".
TEST(ReceiverOPFirmwareUpgrade, FastUpgradePasses)
{
    for (const bool startFirst : {true, false}) {
        SCOPED_TRACE(startFirst ? "start first" : "data first");
        SRig rig;
        std::vector<SRcvUpgradeItem> cards = Cards({{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}});
        const Bytes image = Image(3000, 1);
        SQuickUpgradeRcvParam p;
        p.flags = 0x02;
        p.image = image.data();
        p.length = uint32_t(image.size());
        p.startFirst = startFirst ? 1 : 0;
        p.cardCount = int32_t(cards.size());
        p.progressTotal = 1000;
        p.cards = cards.data();
        EXPECT_EQ(kNoCardReady, rig.f.op->QuickUpgradeRcv(0, 0, 0xFFFF, p));

        const std::vector<SStamped> sends = rig.Sends();
        ASSERT_EQ(15u, sends.size());
        for (size_t pass = 0; pass < 3; ++pass) {
            const int32_t port = pass == 1 ? 1 : 0;
            const size_t start = pass * 5 + (startFirst ? 0 : 3);
            for (size_t k = pass * 5; k < pass * 5 + 5; ++k)
                EXPECT_EQ(port, sends[k].cmd.param1);
            EXPECT_EQ(cardpack::kFlashOpen, sends[start].cmd.data[5]);
            EXPECT_EQ(13, sends[start].cmd.data[6]);   // the second program area
            EXPECT_EQ(cardpack::kFlashClose, sends[pass * 5 + 4].cmd.data[5]);
            // Data packs 3 ms apart.
            const size_t data = pass * 5 + (startFirst ? 1 : 0);
            EXPECT_EQ(sends[data].ms + 3, sends[data + 1].ms);
            EXPECT_EQ(2048u, tq::LoadU16BE(sends[data + 2].cmd.data.data() + 8));
        }
        // The 536 ms window is held open until the check at 1000 ms: one
        // detection, after the last pass's end pack.
        ASSERT_EQ(16u, rig.stamped.size());
        EXPECT_EQ(0x8081u, rig.stamped[15].cmd.cmd);   // the detection's card query
        EXPECT_EQ(rig.stamped[14].ms + 1 + 1000, rig.stamped[15].ms);
    }

    SRig rig;
    std::vector<SRcvUpgradeItem> cards = Cards({{0, 0}, {1, 0}});
    const Bytes image = Image(1024, 1);
    SQuickUpgradeRcvParam p;
    p.image = image.data();
    p.length = 1024;
    p.startFirst = 1;
    p.cardCount = 2;
    p.cards = cards.data();
    int starts = 0;
    rig.answer = [&](const SPathCommand& c) {
        const bool start = c.data.size() > 5 && c.data[5] == cardpack::kFlashOpen;
        return SPathAnswer{start && ++starts == 2 ? kFirmwareFail : 0, {}};
    };
    EXPECT_EQ(kFirmwareFail, rig.f.op->QuickUpgradeRcv(0, 0, 0xFFFF, p));
    EXPECT_EQ(4u, rig.Sends().size());   // the first pass, then the failing start
    EXPECT_EQ(kFirmwareFail, rig.f.table.GetResult(18));
}

// The slow upgrade's page pause follows the processor (35 ms on the Z
// family, else 100); card by card every page goes to each listed card 1 ms
// apart with the rest of 15 ms after them; a paced media player takes every
// pack once with the processor's delays.
TEST(ReceiverOPFirmwareUpgrade, SlowUpgradePauses)
{
    const Bytes image = Image(600, 2);
    struct SRow {
        int32_t processorType;
        int64_t pause;
    };
    for (const SRow& row : {SRow{2, 35}, SRow{1, 100}, SRow{16, 100}}) {
        SRig rig(17, row.processorType);
        SSlowUpgradeRcvParam p;
        p.packKind = 6;
        p.startAddress = 0x120000;
        p.image = image.data();
        p.length = uint32_t(image.size());
        ASSERT_EQ(0, rig.f.op->SlowUpgradeRcv(0, 1, 4, p)) << row.processorType;
        const std::vector<SStamped> erases = rig.Packs(6, 35);
        const std::vector<SStamped> pages = rig.Packs(6, 133);
        ASSERT_EQ(1u, erases.size());
        ASSERT_EQ(3u, pages.size());
        EXPECT_EQ(0x12, erases[0].cmd.data[7]);
        EXPECT_EQ(erases[0].ms + 5000, pages[0].ms);
        EXPECT_EQ(pages[0].ms + row.pause, pages[1].ms);
        EXPECT_EQ(pages[1].ms + row.pause, pages[2].ms);
        EXPECT_EQ(0x01, pages[1].cmd.data[8]);
        // The last page: the image's rest, then zeros.
        EXPECT_EQ(Bytes(image.begin() + 512, image.end()), Bytes(pages[2].cmd.data.begin() + 10,
                                                                 pages[2].cmd.data.begin() + 10 + 88));
        EXPECT_EQ(Bytes(168, 0), Bytes(pages[2].cmd.data.begin() + 98, pages[2].cmd.data.begin() + 266));
        // Upgrade mode on and off through the first sending card.
        const std::vector<SStamped> modes = rig.Packs(35, 0xFF);
        ASSERT_EQ(1u, modes.size());
        EXPECT_EQ(0, modes[0].cmd.target);
        EXPECT_EQ(0, rig.Sends().back().cmd.data[5]);
        EXPECT_EQ(35, rig.Sends().back().cmd.data[0]);
    }

    // Card by card along three entries.
    SRig rig(17, 1);
    std::vector<SRcvUpgradeItem> cards = Cards({{0, 2}, {0, 5}, {1, 1}});
    SSlowUpgradeRcvParam p;
    p.flags = 0x04;
    p.startAddress = 0x30000;
    p.image = image.data();
    p.length = 300;
    p.cardCount = 3;
    p.cards = cards.data();
    ASSERT_EQ(0, rig.f.op->SlowUpgradeRcv(0, 0, 0xFFFF, p));
    const std::vector<SStamped> erases = rig.Packs(38, 100);
    const std::vector<SStamped> pages = rig.Packs(38, 98);
    ASSERT_EQ(3u, erases.size());
    ASSERT_EQ(6u, pages.size());
    for (size_t e = 0; e < 3; ++e) {
        EXPECT_EQ(cards[e].portIndex, erases[e].cmd.param1);
        EXPECT_EQ(cards[e].rcvIndex, tq::LoadU16BE(erases[e].cmd.data.data() + 3));
        EXPECT_EQ(cards[e].rcvIndex, tq::LoadU16BE(pages[e].cmd.data.data() + 3));
        EXPECT_EQ(cards[e].rcvIndex, tq::LoadU16BE(pages[3 + e].cmd.data.data() + 3));
    }
    EXPECT_EQ(erases[2].ms + 2991 + 2000, pages[0].ms);
    EXPECT_EQ(pages[0].ms + 1, pages[1].ms);
    EXPECT_EQ(pages[2].ms + 1 + 6 + 100, pages[3].ms);

    // A paced media player: once to the card named, with the delays.
    tqtest::CFakeProcessorInfo player;
    player.type = "mx1";
    tqtest::CFakeProcessorOP processorOP;
    tqtest::CFakeCardDeviceInfo info;
    info.processorType = 1;
    info.processorInfo = &player;
    info.receiverInfo = &rig.f.store;
    CReceiverOP op(&processorOP, &info, &rig.f.path, &rig.f.table);
    rig.stamped.clear();
    p.flags = 0;
    p.packKind = 6;
    ASSERT_EQ(0, op.SlowUpgradeRcv(0, 0, 0xFFFF, p));
    ASSERT_EQ(2u, rig.Packs(6, 133).size());
    EXPECT_EQ(0xFFFF, tq::LoadU16BE(rig.Packs(6, 133)[0].cmd.data.data() + 3));
    std::vector<int32_t> delays;
    for (const auto& call : processorOP.log.Calls())
        if (call.name == "InsertDelay")
            delays.push_back(int32_t(tq::LoadU32LE(call.args[0].bytes.data())));
    EXPECT_EQ((std::vector<int32_t>{30, 15, 15}), delays);
}

// The font goes to every card of the port with its page pause by device
// class and is read back from the list's last card in 1 KiB reads at pages
// 0 and 4 of block 48: the same bytes give status 12, different ones 5 and
// E_FAIL, a failed read 5 and its code.
TEST(ReceiverOPFirmwareUpgrade, FontReadBack)
{
    const Bytes font = Image(2048, 3);
    struct SRow {
        const char* name;
        bool differ;
        int32_t readResult;
        int32_t result;
        int16_t status;
    };
    const SRow rows[] = {
        {"same", false, 0, 0, 12},
        {"different", true, 0, kFirmwareFail, 5},
        {"read failed", false, kTrailer, kTrailer, 5},
    };
    for (const SRow& row : rows) {
        SRig rig(17, 1);
        rig.answer = [&](const SPathCommand& c) {
            if (c.op != "QueryCmd")
                return SPathAnswer{};
            const size_t k = c.data[8] / 4;
            Bytes reply(15 + 1024, 0);
            std::copy(font.begin() + long(1024 * k), font.begin() + long(1024 * k + 1024), reply.begin() + 15);
            if (row.differ && k == 1)
                reply[15 + 1000] ^= 0x80;
            return SPathAnswer{k == 1 ? row.readResult : 0, reply};
        };
        std::vector<SRcvUpgradeItem> cards = Cards({{1, 4}, {2, 7}});
        SWriteFontToRcvParam p;
        p.font = font.data();
        p.length = int32_t(font.size());
        p.cardCount = 2;
        p.cards = cards.data();
        EXPECT_EQ(row.result, rig.f.op->WriteFontToRcv(0, 255, 3, p)) << row.name;
        EXPECT_EQ((std::vector<int16_t>{row.status, row.status}), Statuses(cards)) << row.name;

        const std::vector<SStamped> pages = rig.Packs(38, cardpack::kParamWrite);
        ASSERT_EQ(8u, pages.size());
        EXPECT_EQ(48, pages[7].cmd.data[7]);
        EXPECT_EQ(7, pages[7].cmd.data[8]);
        EXPECT_EQ(0xFFFF, tq::LoadU16BE(pages[7].cmd.data.data() + 3));
        EXPECT_EQ(pages[0].ms + 35, pages[1].ms);
        std::vector<SStamped> reads;
        for (const SStamped& s : rig.stamped)
            if (s.cmd.op == "QueryCmd")
                reads.push_back(s);
        ASSERT_EQ(2u, reads.size());
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(2, reads[k].cmd.param1);
            EXPECT_EQ(7, tq::LoadU16BE(reads[k].cmd.data.data() + 3));
            EXPECT_EQ(48, reads[k].cmd.data[7]);
            EXPECT_EQ(4 * k, reads[k].cmd.data[8]);
        }
    }

    // Without a card to read back from, nothing is erased.
    SRig rig(17, 1);
    SWriteFontToRcvParam p;
    p.font = font.data();
    p.length = int32_t(font.size());
    EXPECT_EQ(kBadArg, rig.f.op->WriteFontToRcv(0, 0, 0, p));
    EXPECT_TRUE(rig.stamped.empty());
}

// The module program: the access switch on and off through the first
// sending card, the sector erase and the pages through the one named, the
// module address in bytes 7 and 8 of every pack, 100 ms before each page.
TEST(ReceiverOPFirmwareUpgrade, ModuleProgramPacks)
{
    SRig rig(17, 1);
    const Bytes image = Image(700, 4);
    SUpgradeModuleProgramParam p;
    p.image = image.data();
    p.length = uint32_t(image.size());
    p.startAddress = 0x050000;
    p.packKind = 15;
    ASSERT_EQ(0, rig.f.op->UpgradeModuleProgram(3, 2, 9, 6, 1, p));
    const std::vector<SStamped> sends = rig.Sends();
    ASSERT_EQ(6u, sends.size());
    EXPECT_EQ(52, sends.front().cmd.data[5]);
    EXPECT_EQ(51, sends.back().cmd.data[5]);
    EXPECT_EQ(0, sends.front().cmd.target);
    EXPECT_EQ(0, sends.back().cmd.target);
    for (size_t i = 0; i < sends.size(); ++i) {
        EXPECT_EQ(6, sends[i].cmd.data[7]);
        EXPECT_EQ(1, sends[i].cmd.data[8]);
        EXPECT_EQ(2, sends[i].cmd.param1);
        if (i > 0 && i + 1 < sends.size()) {
            EXPECT_EQ(3, sends[i].cmd.target);
        }
    }
    EXPECT_EQ(35, sends[1].cmd.data[5]);
    EXPECT_EQ(5, sends[1].cmd.data[9]);
    EXPECT_EQ(sends[1].ms + 5000 + 100, sends[2].ms);
    EXPECT_EQ(sends[2].ms + 100, sends[3].ms);
    EXPECT_EQ(0x02, sends[4].cmd.data[10]);
    EXPECT_EQ(Bytes(image.begin() + 512, image.end()), Bytes(sends[4].cmd.data.begin() + 12, sends[4].cmd.data.end()));
}

// The display image: the banks erased (64) and written page by page (66)
// from bank 2 for one segment or bank 9 for 64 KiB segments, the zero pages
// after the image's end left out once the count is spent; the entries'
// positions become their places; an erase or page failure gives 3 or 4.
TEST(ReceiverOPFirmwareUpgrade, DisplayImageBanks)
{
    struct SRow {
        const char* name;
        uint8_t single;
        size_t length;
        std::vector<std::pair<uint8_t, size_t>> banks;   // bank, pages written
    };
    const SRow rows[] = {
        {"one segment", 1, 1000, {{2, 4}}},
        {"64 KiB segments", 0, 70000, {{9, 256}, {10, 19}}},
    };
    for (const SRow& row : rows) {
        SRig rig(17, 1);
        const Bytes image = Image(row.length, 5);
        std::vector<SRcvUpgradeItem> cards = Cards({{0, 3}, {0, 4}});
        cards[0].position = 40;
        SWriteFontOrLogoToRcvLcdParam p;
        p.image = image.data();
        p.length = int32_t(image.size());
        p.cardCount = 2;
        p.singleSegment = row.single;
        p.cards = cards.data();
        ASSERT_EQ(0, rig.f.op->WriteFontOrLogoToRcvLcd(0, 1, 0xFFFF, p)) << row.name;
        EXPECT_EQ((std::vector<int16_t>{12, 12}), Statuses(cards));
        EXPECT_EQ(0, cards[0].position);
        EXPECT_EQ(1, cards[1].position);
        const std::vector<SStamped> erases = rig.Packs(38, 64);
        const std::vector<SStamped> pages = rig.Packs(38, 66);
        ASSERT_EQ(row.banks.size(), erases.size()) << row.name;
        size_t at = 0;
        for (size_t b = 0; b < row.banks.size(); ++b) {
            EXPECT_EQ(row.banks[b].first, erases[b].cmd.data[7]);
            for (size_t j = 0; j < row.banks[b].second; ++j, ++at) {
                ASSERT_LT(at, pages.size());
                EXPECT_EQ(row.banks[b].first, pages[at].cmd.data[7]);
                EXPECT_EQ(j, pages[at].cmd.data[8]);
            }
        }
        EXPECT_EQ(at, pages.size()) << row.name;
        EXPECT_EQ(erases[0].ms + 6000, pages[0].ms);
        EXPECT_EQ(pages[0].ms + 150, pages[1].ms);
    }

    for (const auto& [failing, status] : {std::pair<uint8_t, int16_t>{64, 3}, {66, 4}}) {
        SRig rig(17, 1);
        rig.answer = [failing = failing](const SPathCommand& c) {
            return SPathAnswer{c.data.size() > 5 && c.data[5] == failing ? kFirmwareFail : 0, {}};
        };
        const Bytes image = Image(500, 5);
        std::vector<SRcvUpgradeItem> cards = Cards({{0, 3}});
        SWriteFontOrLogoToRcvLcdParam p;
        p.image = image.data();
        p.length = 500;
        p.cardCount = 1;
        p.singleSegment = 1;
        p.cards = cards.data();
        EXPECT_EQ(kFirmwareFail, rig.f.op->WriteFontOrLogoToRcvLcd(0, 1, 0, p));
        EXPECT_EQ(status, cards[0].status);
    }
}

// Other firmware areas: erase, page and finish commands by area code, the
// sub-index from the start address, the finish item list with the CRC and
// the announced length (the header flag leaves 4 bytes out at each end),
// status 14 for area 98 only after the 15 s wait.
TEST(ReceiverOPFirmwareUpgrade, OtherFirmwareAreas)
{
    struct SRow {
        uint32_t area;
        uint8_t erase, page, finish;
        uint8_t header;
        int16_t status;
    };
    const SRow rows[] = {
        {93, 80, 82, 83, 0, 77}, {97, 48, 50, 51, 0, 77}, {98, 64, 66, 67, 1, 14}, {95, 80, 0, 0, 0, 77},
        {7, 80, 0, 0, 1, 77},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.area);
        SRig rig(17, 1);
        const Bytes image = Image(1032, 6);
        std::vector<SRcvUpgradeItem> cards = Cards({{0, 1}, {0, 2}});
        SOtherRcvFirmwareUpgradeParam p;
        p.image = image.data();
        p.length = int32_t(image.size());
        p.startAddress = 0x0A1234;
        p.areaCode = row.area;
        p.headerFlag = row.header;
        p.cardCount = 2;
        p.cards = cards.data();
        ASSERT_EQ(0, rig.f.op->OtherRcvFirmwareUpgrade(0, 1, 0xFFFF, p));
        EXPECT_EQ((std::vector<int16_t>{row.status, row.status}), Statuses(cards));
        const std::vector<SStamped> sends = rig.Sends();
        ASSERT_EQ(1u + 5u + 1u, sends.size());
        EXPECT_EQ(row.erase, sends[0].cmd.data[5]);
        EXPECT_EQ(0x0A, sends[0].cmd.data[7]);
        for (size_t i = 1; i <= 5; ++i) {
            EXPECT_EQ(row.page, sends[i].cmd.data[5]);
            EXPECT_EQ(0x0A, sends[i].cmd.data[7]);
            EXPECT_EQ(i - 1, sends[i].cmd.data[8]);
        }
        EXPECT_EQ(sends[0].ms + 6000 + 1, sends[1].ms);
        const Bytes& finish = sends[6].cmd.data;
        EXPECT_EQ(6, finish[0]);
        EXPECT_EQ(row.finish, finish[5]);
        const uint32_t announced = row.header ? 1024 : 1032;
        const uint32_t crc = row.header ? Crc32(image.data() + 4, 1024) : Crc32(image.data(), 1032);
        EXPECT_EQ(crc, tq::LoadU32LE(finish.data() + 11));
        EXPECT_EQ(1, finish[16]);
        EXPECT_EQ(0x0A1234u, tq::LoadU32BE(finish.data() + 17));
        EXPECT_EQ(announced, tq::LoadU32BE(finish.data() + 21));
        EXPECT_EQ(sends[6].ms + 15000, tq::NowUs() / 1000);
    }
}

// A running upgrade kind refuses every long operation of the interface
// with 0xE083123B before anything is sent.
TEST(ReceiverOPFirmwareUpgrade, BusyKindSendsNothing)
{
    SRig rig;
    bool others = false;
    ASSERT_EQ(0, rig.f.table.TryBegin(18, &others));
    const Bytes image = Image(1024, 7);
    uint8_t buffer[1024] = {};
    std::vector<SRcvUpgradeItem> cards = Cards({{0, 0}});
    SQuickUpgradeRcvParam quick;
    quick.image = image.data();
    quick.length = 1024;
    SSlowUpgradeRcvParam slow;
    slow.image = image.data();
    slow.length = 1024;
    SQuickReadRcvUpgradeProgramParam read;
    read.buffer = buffer;
    read.length = 1024;
    SUpgradeModuleProgramParam module;
    module.image = image.data();
    module.length = 1024;
    SWriteFontToRcvParam font;
    font.font = image.data();
    font.length = 1024;
    font.cardCount = 1;
    font.cards = cards.data();
    SWriteFontOrLogoToRcvLcdParam logo;
    logo.image = image.data();
    logo.length = 1024;
    SOtherRcvFirmwareUpgradeParam other;
    other.image = image.data();
    other.length = 1024;
    CReceiverOP& op = *rig.f.op;
    EXPECT_EQ(kBusy, op.QuickUpgradeRcv(0, 0, 0, quick));
    EXPECT_EQ(kBusy, op.SlowUpgradeRcv(0, 0, 0, slow));
    EXPECT_EQ(kBusy, op.QuickReadRcvUpgradeProgram(0, 0, 0, read));
    EXPECT_EQ(kBusy, op.UpgradeModuleProgram(0, 0, 0, 0, 0, module));
    EXPECT_EQ(kBusy, op.WriteFontToRcv(0, 0, 0, font));
    EXPECT_EQ(kBusy, op.WriteFontOrLogoToRcvLcd(0, 0, 0, logo));
    EXPECT_EQ(kBusy, op.OtherRcvFirmwareUpgrade(0, 0, 0, other));
    EXPECT_TRUE(rig.stamped.empty());
    EXPECT_EQ(77, cards[0].status);
}

// Records that cannot be carried out are refused before the first pack:
// missing images and buffers with the codes of their operations, lengths
// and addresses whose pages pass the 24-bit flash (or the 256 pages of one
// bank or area) and a header flag on fewer than 8 bytes with 0xE0830251,
// card lists named but missing with 0xE0830000. The statuses stay.
TEST(ReceiverOPFirmwareUpgrade, RefusalsSendNothing)
{
    const Bytes image = Image(64, 8);
    uint8_t buffer[4096] = {};
    std::vector<SRcvUpgradeItem> cards = Cards({{0, 0}});
    struct SRow {
        const char* name;
        int32_t result;
        std::function<int32_t(CReceiverOP&)> call;
    };
    const auto quick = [&](uint32_t length, const uint8_t* data, int32_t count, SRcvUpgradeItem* list) {
        return [=](CReceiverOP& op) {
            SQuickUpgradeRcvParam p;
            p.image = data;
            p.length = length;
            p.cardCount = count;
            p.cards = list;
            return op.QuickUpgradeRcv(0, 0, 0xFFFF, p);
        };
    };
    const auto slow = [&](uint32_t start, uint32_t length, const uint8_t* data) {
        return [=](CReceiverOP& op) {
            SSlowUpgradeRcvParam p;
            p.startAddress = start;
            p.image = data;
            p.length = length;
            return op.SlowUpgradeRcv(0, 0, 1, p);
        };
    };
    const auto quickRead = [&](uint8_t* to, uint32_t start, uint32_t length) {
        return [=](CReceiverOP& op) {
            SQuickReadRcvUpgradeProgramParam p;
            p.buffer = to;
            p.startAddress = start;
            p.length = length;
            return op.QuickReadRcvUpgradeProgram(0, 0, 1, p);
        };
    };
    const auto readBack = [&](uint8_t* to, uint32_t start, int32_t length) {
        return [=](CReceiverOP& op) {
            SReadRcvUpgradeProgramParam p;
            p.buffer = to;
            p.startAddress = start;
            p.length = length;
            return op.ReadRcvUpgradeProgram(0, 0, 1, p);
        };
    };
    const auto module = [&](uint32_t start, uint32_t length, const uint8_t* data) {
        return [=](CReceiverOP& op) {
            SUpgradeModuleProgramParam p;
            p.startAddress = start;
            p.image = data;
            p.length = length;
            return op.UpgradeModuleProgram(0, 0, 1, 0, 0, p);
        };
    };
    const auto font = [&](int32_t length, const uint8_t* data, int32_t count) {
        return [=, &cards](CReceiverOP& op) {
            SWriteFontToRcvParam p;
            p.font = data;
            p.length = length;
            p.cardCount = count;
            p.cards = cards.data();
            return op.WriteFontToRcv(0, 0, 1, p);
        };
    };
    const auto logo = [&](int32_t length, const uint8_t* data, uint8_t single) {
        return [=, &cards](CReceiverOP& op) {
            SWriteFontOrLogoToRcvLcdParam p;
            p.image = data;
            p.length = length;
            p.singleSegment = single;
            p.cardCount = 1;
            p.cards = cards.data();
            return op.WriteFontOrLogoToRcvLcd(0, 0, 1, p);
        };
    };
    const auto other = [&](int32_t length, const uint8_t* data, uint8_t header) {
        return [=, &cards](CReceiverOP& op) {
            SOtherRcvFirmwareUpgradeParam p;
            p.image = data;
            p.length = length;
            p.headerFlag = header;
            p.areaCode = 98;
            p.cardCount = 1;
            p.cards = cards.data();
            return op.OtherRcvFirmwareUpgrade(0, 0, 1, p);
        };
    };
    const std::vector<SRow> rows = {
        {"fast: no image", kNullArg, quick(10, nullptr, 0, nullptr)},
        {"fast: past 16 MiB", kTooWide, quick((1u << 24) + 1, image.data(), 0, nullptr)},
        {"fast: negative count", kTooWide, quick(64, image.data(), -1, nullptr)},
        {"fast: list missing", kBadArg, quick(64, image.data(), 2, nullptr)},
        {"slow: no image", kNullArg, slow(0x10000, 10, nullptr)},
        {"slow: pages past the flash", kTooWide, slow(0xFFFF00, 257, image.data())},
        {"slow: start past the flash", kTooWide, slow(0x1000000, 1, image.data())},
        {"quick read: no buffer", kNullArg, quickRead(nullptr, 0, 1024)},
        {"quick read: less than 1 KiB", kTooWide, quickRead(buffer, 0, 1000)},
        {"quick read: past the flash", kTooWide, quickRead(buffer, 0xFFFC00, 2048)},
        {"read: no buffer", kNullArg, readBack(nullptr, 0, 1024)},
        {"read: negative length", kTooWide, readBack(buffer, 0, -1)},
        {"read: pages past the flash", kTooWide, readBack(buffer, 0xFFFF00, 2048)},
        {"module: no image", kNullArg, module(0, 10, nullptr)},
        {"module: pages past the flash", kTooWide, module(0xFFFF00, 257, image.data())},
        {"font: no card", kBadArg, font(64, image.data(), 0)},
        {"font: no font", kNullArg, font(64, nullptr, 1)},
        {"font: blocks past 255", kTooWide, font(208 * 65536 + 1, image.data(), 1)},
        {"font: negative length", kTooWide, font(-5, image.data(), 1)},
        {"display: no image", kFirmwareFail, logo(64, nullptr, 1)},
        {"display: one segment over a bank", kTooWide, logo(65537, image.data(), 1)},
        {"display: banks past 255", kTooWide, logo(247 * 65536 + 1, image.data(), 0)},
        {"other: no image", kNullArg, other(64, nullptr, 0)},
        {"other: empty image", kNullArg, other(0, image.data(), 0)},
        {"other: header flag on 7 bytes", kTooWide, other(7, image.data(), 1)},
        {"other: more than 256 pages", kTooWide, other(65537, image.data(), 0)},
    };
    for (const SRow& row : rows) {
        SRig rig;
        EXPECT_EQ(row.result, row.call(*rig.f.op)) << row.name;
        EXPECT_TRUE(rig.stamped.empty()) << row.name;
        EXPECT_EQ(77, cards[0].status) << row.name;
        EXPECT_EQ(0, rig.clock.TotalSleptUs()) << row.name;
    }
}

// A progress window asks for the worker thread: the launcher returns at
// once, the packs go out from the worker, its progress rises (the erase
// waits once a second, the pages every 20) and its result waits in the
// operation table when the kind is idle again.
TEST(ReceiverOPFirmwareUpgrade, WorkerThreadWithProgressWindow)
{
    SRig rig(17, 1);
    const Bytes image = Image(1000, 9);
    SProgressRange range;
    SSlowUpgradeRcvParam p;
    p.progress = &range;
    p.packKind = 6;
    p.startAddress = 0x10000;
    p.image = image.data();
    p.length = uint32_t(image.size());
    p.progressTotal = 3000 + 2000 + 4 * 15;
    ASSERT_EQ(0, rig.f.op->SlowUpgradeRcv(0, 0, 1, p));
    ASSERT_TRUE(rig.f.WaitIdle(18));
    EXPECT_EQ(0, rig.f.table.GetResult(18));
    EXPECT_EQ(4u, rig.Packs(6, 133).size());
    const std::vector<float> reported = rig.f.progress.Of(18);
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_FLOAT_EQ(5000.0f / 5060.0f, reported.back());
}
