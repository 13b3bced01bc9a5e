// Firmware upgrade and restart lists of the receiving cards: the entries,
// their packs byte by byte, their waits and progress flags, and the
// refusals before anything is written.
#include <gtest/gtest.h>

#include "support/InterfaceSlot.h"
#include "support/TempHome.h"
#include "TQHVNDevice/IRcvUpgradeCmdManager.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvpacket/RcvUpgradeCmdManager.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

SRcvUpdateInfo Card(int32_t port, int32_t position, uint32_t sizeCode, uint8_t kind = 0x55, bool flash = true,
                    bool startFirst = true, bool listed = true)
{
    SRcvUpdateInfo card = {};
    tq::StoreU32LE(card.bytes + rcvupdate::kPortIndex, uint32_t(port));
    tq::StoreU32LE(card.bytes + rcvupdate::kCardPosition, uint32_t(position));
    card.bytes[rcvupdate::kPackKind] = kind;
    card.bytes[rcvupdate::kFlashPacks] = flash;
    card.bytes[rcvupdate::kStartFirst] = startFirst;
    card.bytes[rcvupdate::kListAddressing] = listed;
    card.bytes[rcvupdate::kStartAddress] = 0x12;
    card.bytes[rcvupdate::kStartAddress + 1] = 0x34;
    card.bytes[rcvupdate::kImageLength] = uint8_t(sizeCode >> 16);
    card.bytes[rcvupdate::kImageLength + 1] = uint8_t(sizeCode >> 8);
    card.bytes[rcvupdate::kLengthLow] = 0;
    card.bytes[rcvupdate::kLengthLow + 1] = uint8_t(sizeCode);
    return card;
}

Bytes Pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + (i >> 8));
    return b;
}

// A program of `size` bytes whose last whole page ends in the trailer: a 1,
// then the CRC of what precedes it (withMarker: including the 1) big-endian.
Bytes Program(size_t size, bool withMarker = true)
{
    Bytes b = Pattern(size);
    const size_t paged = size & ~size_t(0xFF);
    b[paged - 5] = 1;
    tq::StoreU32BE(b.data() + paged - 4, Crc32(b.data(), withMarker ? paged - 4 : paged - 5));
    return b;
}

struct Fixture {
    tqtest::TempDir dir;
    std::vector<SRcvTimedCommand> entries = std::vector<SRcvTimedCommand>(400);
    CRcvUpgradeCmdManager manager{nullptr};

    Fixture()
    {
        for (auto& e : entries) {
            std::memset(&e, 0xEE, sizeof(e));
        }
    }
    std::string File(const Bytes& contents, const char* name = "firmware.bin")
    {
        const std::string path = dir.Path() + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            if (!contents.empty())
                std::fwrite(contents.data(), 1, contents.size(), f);
            std::fclose(f);
        }
        return path;
    }
    SRcvUpgradeCmdRequest Request(const std::string& path, const std::vector<SRcvUpdateInfo>& cards, int32_t flags = 0)
    {
        SRcvUpgradeCmdRequest r = {};
        r.path = path.c_str();
        r.flags = flags;
        r.portGroups = 2;
        r.portValue = 5;
        r.targetCard = 3;
        r.cardCount = int32_t(cards.size());
        r.cards = cards.data();
        r.entries = entries.data();
        r.entryCount = int32_t(entries.size());
        return r;
    }
};

int Card34(const SRcvTimedCommand& e) { return (e.payload[3] << 8) | e.payload[4]; }

// A summary of one entry: kind, command, card, wait, target.
struct Entry {
    int kind, command, card, length, wait, target;
};
void ExpectEntries(const std::vector<SRcvTimedCommand>& got, int count, const std::vector<Entry>& want)
{
    ASSERT_EQ(count, int(want.size()));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(got[i].payload[0], want[i].kind);
        EXPECT_EQ(got[i].payload[5], want[i].command);
        EXPECT_EQ(Card34(got[i]), want[i].card);
        EXPECT_EQ(got[i].length, want[i].length);
        EXPECT_EQ(got[i].wait, want[i].wait);
        EXPECT_EQ(got[i].target, want[i].target);
        EXPECT_EQ(got[i].progress, i == count - 1 ? 1 : 0);
    }
}

} // namespace

// Pins the interface's slot order: it crosses the library boundary.
TEST(RcvUpgradeCmdManager, InterfaceSlots)
{
    EXPECT_EQ(0, tqtest::Slot(&IRcvUpgradeCmdManager::GetUpgradeCmdData));
    EXPECT_EQ(3, tqtest::Slot(&IRcvUpgradeCmdManager::GetRestartCmdData));
}

// Protects the flash-pack path of one start-first card: the item lists
// around the data, each data pack's offset, length and bytes, the end's
// wait, and a total that is this list's own waits (2622 ms).
TEST(RcvUpgradeCmdManager, OneCardFlashPath)
{
    Fixture f;
    const Bytes program = Program(65536);
    const std::string path = f.File(program);
    const std::vector<SRcvUpdateInfo> cards = {Card(1, 0, 65536)};
    SRcvUpgradeCmdRequest r = f.Request(path, cards);
    ASSERT_EQ(0, f.manager.GetUpgradeCmdData(&r));

    std::vector<Entry> want = {{0x55, 130, 3, 145, 20, 5}, {26, 5, 3, 1038, 6, 5}};
    for (int i = 0; i < 64; ++i)
        want.push_back({26, 1, 3, 1038, 6, 5});
    want.push_back({26, 3, 3, 1038, 1000 + 192, 5});
    want.push_back({0x55, 130, 3, 145, 20, 5});
    want.push_back({0x55, 129, 3, 145, 1000, 5});
    ExpectEntries(f.entries, r.entryCount, want);
    EXPECT_EQ(2622, f.manager.TotalWait());

    // Item lists: the trailer CRC first, the image CRC after the upload.
    const uint32_t trailer = Crc32(program.data(), 65532);
    const uint32_t whole = Crc32(program.data(), 65536);
    EXPECT_EQ(tq::LoadU32LE(f.entries[0].payload + 11), trailer);
    EXPECT_EQ(tq::LoadU32LE(f.entries[67].payload + 11), whole);
    EXPECT_EQ(tq::LoadU32LE(f.entries[68].payload + 11), whole);
    const uint8_t* item = f.entries[0].payload;
    EXPECT_EQ(Bytes(item + 15, item + 25), (Bytes{0, 1, 0x00, 0x12, 0x34, 0x00, 0x00, 0x01, 0x00, 0x00}));
    // Flash start and end: area code 4 and the length.
    for (int i : {1, 66}) {
        EXPECT_EQ(f.entries[i].payload[6], 4);
        EXPECT_EQ(tq::LoadU32BE(f.entries[i].payload + 10), 65536u);
    }
    const uint8_t* last = f.entries[65].payload;
    EXPECT_EQ(Bytes(last + 7, last + 14), (Bytes{0x00, 0xFC, 0x00, 0x00, 0x00, 0x04, 0x00}));
    EXPECT_EQ(Bytes(last + 14, last + 1038), Bytes(program.end() - 1024, program.end()));
}

// Protects the order without the start-first capability and area code 13
// for the flags value 2.
TEST(RcvUpgradeCmdManager, FlashStartAfterTheData)
{
    Fixture f;
    const std::string path = f.File(Program(2048));
    const std::vector<SRcvUpdateInfo> cards = {Card(0, 0, 2048, 0x55, true, false)};
    SRcvUpgradeCmdRequest r = f.Request(path, cards, 2);
    ASSERT_EQ(0, f.manager.GetUpgradeCmdData(&r));
    ExpectEntries(f.entries, r.entryCount,
                  {{0x55, 130, 3, 145, 20, 5},
                   {26, 1, 3, 1038, 6, 5},
                   {26, 1, 3, 1038, 6, 5},
                   {26, 5, 3, 1038, 6, 5},
                   {26, 3, 3, 1038, 1006, 5},
                   {0x55, 130, 3, 145, 20, 5},
                   {0x55, 129, 3, 145, 1000, 5}});
    EXPECT_EQ(f.entries[3].payload[6], 13);
    EXPECT_EQ(f.entries[4].payload[6], 13);
}

// Protects the page path of two cards on two ports: the masks by port, the
// items by card, upgrade mode around the erase and the pages, the
// releasing mask; only the last entry completes the list.
TEST(RcvUpgradeCmdManager, TwoCardsPagePath)
{
    Fixture f;
    const Bytes program = Program(512);
    const std::string path = f.File(program);
    const std::vector<SRcvUpdateInfo> cards = {Card(0, 2, 512, 0x44, false), Card(1, 9, 512, 0x44, false)};
    SRcvUpgradeCmdRequest r = f.Request(path, cards);
    ASSERT_EQ(0, f.manager.GetUpgradeCmdData(&r));
    ExpectEntries(f.entries, r.entryCount,
                  {{114, 0x04, 0, 268, 20, 0}, // byte 5 is the mask's first byte
                   {114, 0, 0, 268, 20, 1},
                   {0x44, 130, 2, 145, 20, 0},
                   {0x44, 130, 9, 145, 20, 1},
                   {35, 0xFF, 0xFFFF, 134, 30, 5},
                   {0x44, 0x23, 0xFFFF, 266, 3000, 5},
                   {0x44, 0x85, 0xFFFF, 266, 100, 5},
                   {0x44, 0x85, 0xFFFF, 266, 100, 5},
                   {35, 0, 0xFFFF, 134, 30, 5},
                   {0x44, 130, 2, 145, 20, 0},
                   {0x44, 130, 9, 145, 20, 1},
                   {0x44, 129, 2, 145, 20, 0},
                   {0x44, 129, 9, 145, 1000, 1},
                   {114, 0xFF, 0, 268, 20, -1}});
    // Card 3 (position 2) on port 0, card 10 (position 9) on port 1.
    Bytes mask0(256, 0), mask1(256, 0), all(256, 0xFF);
    mask0[0] = 0x04;
    mask1[1] = 0x02;
    EXPECT_EQ(Bytes(f.entries[0].payload + 5, f.entries[0].payload + 261), mask0);
    EXPECT_EQ(Bytes(f.entries[1].payload + 5, f.entries[1].payload + 261), mask1);
    EXPECT_EQ(Bytes(f.entries[13].payload + 5, f.entries[13].payload + 261), all);
    EXPECT_EQ(f.entries[5].payload[7], 0x12); // sector of the start address
    EXPECT_EQ(Bytes(f.entries[7].payload + 7, f.entries[7].payload + 9), (Bytes{0x12, 0x35}));
    EXPECT_EQ(Bytes(f.entries[7].payload + 10, f.entries[7].payload + 266), Bytes(program.begin() + 256, program.end()));
    EXPECT_EQ(20 * 2 + 20 * 2 + 30 + 3000 + 200 + 30 + 40 + 1020 + 20, f.manager.TotalWait());
}

// Protects whole-file mode: no check, kind 38 from address 0, no item
// lists, erase command 100, page command 0x62, the last page padded.
TEST(RcvUpgradeCmdManager, WholeFileMode)
{
    Fixture f;
    const Bytes file = Pattern(300);
    const std::string path = f.File(file);
    const std::vector<SRcvUpdateInfo> cards = {Card(0, 0, 0x777777, 0x44, false)};
    SRcvUpgradeCmdRequest r = f.Request(path, cards, 4);
    ASSERT_EQ(0, f.manager.GetUpgradeCmdData(&r));
    ExpectEntries(f.entries, r.entryCount,
                  {{35, 0xFF, 3, 134, 30, 5},
                   {38, 100, 3, 266, 3000, 5},
                   {38, 0x62, 3, 266, 100, 5},
                   {38, 0x62, 3, 266, 100, 5},
                   {35, 0, 3, 134, 30, 5}});
    EXPECT_EQ(f.entries[1].payload[7], 0);
    EXPECT_EQ(Bytes(f.entries[3].payload + 7, f.entries[3].payload + 9), (Bytes{0x00, 0x01}));
    Bytes second(file.begin() + 256, file.end());
    second.resize(256, 0);
    EXPECT_EQ(Bytes(f.entries[3].payload + 10, f.entries[3].payload + 266), second);
}

// Protects both trailer forms and the refusals of the file check: a wrong
// CRC, a file one byte short of the records' size; a file whose CRC only
// sits in its last whole page still passes when the marker is absent.
TEST(RcvUpgradeCmdManager, FileCheck)
{
    struct {
        const char* name;
        Bytes file;
        uint32_t sizeCode;
        int32_t flags;
        int result;
    } cases[] = {
        {"CRC with the marker", Program(4096, true), 4096, 0, 0},
        {"CRC without the marker", Program(4096, false), 4096, 0, 0},
        {"wrong CRC", [] { Bytes b = Program(4096); b[4095] ^= 1; return b; }(), 4096, 0, hvn::E_CHECKSUM},
        {"one byte short", [] { Bytes b = Program(4096); b.pop_back(); return b; }(), 4096, 0, hvn::E_CHECKSUM},
        {"one byte short, unchecked", [] { Bytes b = Program(4096); b.pop_back(); return b; }(), 4096, 1,
         hvn::E_CHECKSUM},
        {"no marker", Pattern(4096), 4096, 0, 0},
        {"tail after the pages, CRC without the marker", [] { Bytes b = Program(4096, false); b.resize(4100, 9); return b; }(),
         4100, 0, hvn::E_CHECKSUM},
        {"tail after the pages, CRC with the marker", [] { Bytes b = Program(4096, true); b.resize(4100, 9); return b; }(),
         4100, 0, 0},
        {"check skipped", Pattern(4096), 4096, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const std::string path = f.File(c.file);
        const std::vector<SRcvUpdateInfo> cards = {Card(0, 0, c.sizeCode)};
        SRcvUpgradeCmdRequest r = f.Request(path, cards, c.flags);
        EXPECT_EQ(c.result, f.manager.GetUpgradeCmdData(&r));
        if (c.result != 0) {
            EXPECT_EQ(r.entryCount, 400);
            EXPECT_EQ(f.entries[0].length, int32_t(0xEEEEEEEE));
        }
    }
}

// Protects the refusals before the file is read (a missing file shows it
// was not opened), and the file's own refusals.
TEST(RcvUpgradeCmdManager, Refusals)
{
    Fixture f;
    const std::string missing = f.dir.Path() + "/missing.bin";
    const std::string empty = f.File({}, "empty.bin");
    auto run = [&](const std::string& path, std::vector<SRcvUpdateInfo> cards, uint8_t single, int32_t port) {
        SRcvUpgradeCmdRequest r = f.Request(path, cards);
        r.singleTarget = single;
        r.portValue = port;
        const int result = f.manager.GetUpgradeCmdData(&r);
        EXPECT_EQ(r.entryCount, 400);
        return result;
    };
    const uint32_t s = 4096;
    const std::vector<SRcvUpdateInfo> one = {Card(0, 0, s)};
    SRcvUpgradeCmdRequest none = f.Request(missing, one);
    none.cardCount = 0;
    EXPECT_EQ(hvn::E_NO_CARDS, f.manager.GetUpgradeCmdData(&none));
    EXPECT_EQ(hvn::E_NO_CARDS, run(missing, {Card(0, 0, s), Card(0, 1, s + 1)}, 0, -1));
    EXPECT_EQ(hvn::E_SINGLE_TARGET, run(missing, {Card(0, 0, s, 1, 1, 1, false), Card(0, 1, s)}, 0, -1));
    EXPECT_EQ(hvn::E_SINGLE_TARGET, run(missing, {Card(0, 0, s, 1, 1, 1, false), Card(1, 1, s)}, 1, 0));
    EXPECT_EQ(hvn::E_SINGLE_TARGET, run(missing, {Card(0, 0, s), Card(1, 1, s)}, 1, 0));
    EXPECT_EQ(hvn::E_FILE_CANNOT_OPEN, run(missing, {Card(0, 0, s, 1, 1, 1, false), Card(0, 1, s)}, 1, 0));
    EXPECT_EQ(hvn::E_FILE_CANNOT_OPEN, run(missing, {Card(0, 0, s), Card(1, 1, s)}, 1, -1));
    EXPECT_EQ(hvn::E_FILE_CANNOT_OPEN, run(missing, {Card(0, 0, s), Card(1, 1, s)}, 0, 0));
    EXPECT_EQ(hvn::E_BAD_MAGIC, run(empty, {Card(0, 0, s)}, 0, -1));

    SRcvUpgradeCmdRequest r = f.Request(empty, one);
    r.entries = nullptr;
    EXPECT_EQ(hvn::E_NULL_ARG, f.manager.GetUpgradeCmdData(&r));
    r = f.Request(empty, one);
    r.cards = nullptr;
    r.cardCount = 1;
    EXPECT_EQ(hvn::E_NULL_ARG, f.manager.GetUpgradeCmdData(&r));
    EXPECT_EQ(hvn::E_NULL_ARG, f.manager.GetUpgradeCmdData(nullptr));
}

// Protects a full list: the append that meets the end refuses, the count
// keeps its input, nothing is written past the array.
TEST(RcvUpgradeCmdManager, FullList)
{
    Fixture f;
    const std::string path = f.File(Program(2048));
    const std::vector<SRcvUpdateInfo> cards = {Card(0, 0, 2048)};
    SRcvUpgradeCmdRequest r = f.Request(path, cards);
    r.entryCount = 3;
    EXPECT_EQ(hvn::E_BAD_ARG, f.manager.GetUpgradeCmdData(&r));
    EXPECT_EQ(3, r.entryCount);
    EXPECT_EQ(f.entries[2].payload[5], 1);
    EXPECT_EQ(f.entries[3].length, int32_t(0xEEEEEEEE));
}

// Protects the card mask: bits by card number from 1, the list ending at
// its first 0, numbers outside 1..2048 left out.
TEST(RcvUpgradeCmdManager, CardMaskBits)
{
    const struct {
        std::vector<int32_t> cards;
        std::vector<std::pair<int, uint8_t>> bytes;
    } cases[] = {
        {{0, 1, 2}, {}},
        {{1, 2, 9, 0, 17}, {{0, 0x03}, {1, 0x01}}},
        {{2048, 0}, {{255, 0x80}}},
        {{-1, 2049, 0x7FFFFFFF, 8, 0}, {{0, 0x80}}},
    };
    for (const auto& c : cases) {
        uint8_t bitmap[256];
        std::memset(bitmap, 0x5A, sizeof(bitmap));
        std::vector<int32_t> list = c.cards;
        list.push_back(0);
        CRcvUpgradeCmdManager::SetCardMaskBits(list.data(), bitmap, 256);
        Bytes want(256, 0);
        for (const auto& b : c.bytes)
            want[size_t(b.first)] = b.second;
        EXPECT_EQ(Bytes(bitmap, bitmap + 256), want);
    }
}

// Protects the restart list: one pack for one card or a single target,
// else one per card with its target and the long wait last; nothing when
// every card is already done.
TEST(RcvUpgradeCmdManager, RestartList)
{
    Fixture f;
    SRcvRestartCard cards[3] = {};
    for (int i = 0; i < 3; ++i) {
        cards[i].target = 10 + i;
        cards[i].card = uint16_t(20 + i);
        cards[i].stateA = 1;
        cards[i].stateB = i == 1 ? 0 : 1;
    }
    SRcvRestartCmdRequest r = {0, 7, 3, cards, f.entries.data(), 10};
    ASSERT_EQ(0, f.manager.GetRestartCmdData(&r));
    ExpectEntries(f.entries, r.entryCount,
                  {{38, 0x34, 20, 266, 20, 10}, {38, 0x34, 21, 266, 20, 11}, {38, 0x34, 22, 266, 20000, 12}});

    r = {1, 7, 3, cards, f.entries.data(), 10};
    ASSERT_EQ(0, f.manager.GetRestartCmdData(&r));
    ExpectEntries(f.entries, r.entryCount, {{38, 0x34, 7, 266, 20000, -1}});

    cards[1].stateB = 1;
    r = {0, 7, 3, cards, f.entries.data(), 10};
    EXPECT_EQ(hvn::E_RESTART_ENTRIES, f.manager.GetRestartCmdData(&r));
    EXPECT_EQ(10, r.entryCount);
    r = {0, 7, 3, nullptr, f.entries.data(), 10};
    EXPECT_EQ(hvn::E_NULL_ARG, f.manager.GetRestartCmdData(&r));
    r = {0, 7, 3, cards, nullptr, 10};
    EXPECT_EQ(hvn::E_NULL_ARG, f.manager.GetRestartCmdData(&r));
}
