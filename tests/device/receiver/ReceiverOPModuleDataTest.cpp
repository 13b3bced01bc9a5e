// Module data blocks, module state and module data detection on a scripted
// command path: the half-image decoder and the current-gain block from
// fixed bytes, the per-card and per-port readers' refusals, the module-state
// readers on the quick-detection path of processors, the monitor walk, the
// label modes and the gamut coefficients.
#include "receiver/ReceiverOP.h"

#include "support/AssertCapture.h"
#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvpacket/QuickDetectManBase.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

// A half image with module records of `size` bytes: record j filled with
// `fill + j`, its CRC word the CRC of its block (or a wrong one).
Bytes HalfImage(size_t size, uint8_t fill, const std::vector<int>& wrongCrc = {})
{
    Bytes image(moduleblock::kImageSize, 0);
    for (int j = 0; j < 16; ++j) {
        Bytes block(256, 0);
        std::memset(block.data(), fill + j, size);
        std::memcpy(image.data() + moduleblock::kImageRecords + size_t(j) * size, block.data(), size);
        uint32_t crc = Crc32(block.data(), 252);
        for (int w : wrongCrc)
            if (w == j)
                crc ^= 1;
        tq::StoreU32LE(image.data() + moduleblock::kImageCrcWords + size_t(j) * 4, crc);
    }
    return image;
}

void AddCard(CReceiverInfo& store, int32_t sc, int32_t port, int32_t card, int32_t x = 0, int32_t width = 64)
{
    auto* r = new SRcvCardRecord{};
    rcvcard::SetKeys(*r, sc, port, card);
    rcvcard::SetI32(*r, rcvcard::kX, x);
    rcvcard::SetI32(*r, rcvcard::kY, 8);
    rcvcard::SetI32(*r, rcvcard::kWidth, width);
    rcvcard::SetI32(*r, rcvcard::kHeight, 32);
    store.AddReceiver(r);
}

// A 40-byte module-state record: status, and the presence bits of
// (position, group) pairs.
Bytes StateRecord(uint8_t status, const std::vector<std::pair<int, int>>& present)
{
    Bytes r(modulestate::kRecordSize, 0);
    r[0] = status;
    for (const auto& [i, g] : present) {
        const int bit = 8 * i + g;
        r[modulestate::kPresenceMap + size_t(bit / 8)] |= uint8_t(1u << (bit % 8));
    }
    return r;
}

// The quick-detection reply of S-family records carrying 40-byte records.
Bytes QuickStateReply(const std::vector<Bytes>& records)
{
    Bytes reply;
    for (const Bytes& rec : records) {
        Bytes r(CQuickDetectManBase::kReplyRecordSize, 0);
        r[0] = 0xEE;
        r[4] = 0x38;
        r[7] = 0x01;
        r[8] = uint8_t(rec.size());
        std::memcpy(r.data() + CQuickDetectManBase::kReplyPayload, rec.data(), rec.size());
        reply.insert(reply.end(), r.begin(), r.end());
    }
    return reply;
}

// A module table read reply: 15 head bytes, then the 1024-byte table with
// `count` in byte 5 and the listed entries (module, group, x, y, w, h).
struct STableEntry {
    int module, group, x, y, w, h;
};
Bytes TableReply(const std::vector<STableEntry>& entries, int count = -1)
{
    Bytes reply(15 + modulestate::kTableBytes, 0);
    uint8_t* t = reply.data() + 15;
    t[modulestate::kTableCount] = uint8_t(count < 0 ? int(entries.size()) : count);
    for (size_t k = 0; k < entries.size(); ++k) {
        uint8_t* e = t + modulestate::kTableEntries + k * modulestate::kTableEntrySize;
        if (e + modulestate::kTableEntrySize > t + modulestate::kTableBytes)
            break;
        e[0] = uint8_t(entries[k].module);
        e[1] = uint8_t(entries[k].group);
        tq::StoreU16BE(e + 2, uint16_t(entries[k].x));
        tq::StoreU16BE(e + 4, uint16_t(entries[k].y));
        tq::StoreU16BE(e + 6, uint16_t(entries[k].w));
        tq::StoreU16BE(e + 8, uint16_t(entries[k].h));
    }
    return reply;
}

int32_t I32(const SRcvModuleStateEntry& e, size_t at) { return int32_t(tq::LoadU32LE(e.bytes + at)); }

// The module-state block is packed: its count and result pointers are read
// by value (a reference bound to one of them would be misaligned).
int32_t CountOf(const SDetectModuleStateParam& b) { return b.count; }
const SRcvModuleStateRecord* ResultOf(const SDetectModuleStateParam& b, int32_t k) { return b.results[k]; }

class ModuleData : public ::testing::Test {
protected:
    tq::VirtualClock clock;
    tq::ScopedClock scoped{&clock};
};

} // namespace

// --- half images and the current-gain block --------------------------------------

// The presence map of half 0 decides the entries: every set bit counts, the
// highest bit gives the group; half 0's modules come first, modules 16-31
// take their records and CRC words from half 1; a wrong CRC word marks the
// entry not valid.
TEST(ModuleHalfImages, DecodeTable)
{
    struct SCase {
        const char* name;
        std::map<int, uint8_t> map;   // presence map byte -> bits
        std::vector<int> wrongCrc0;
        int count;
        std::vector<std::array<int, 3>> entries;   // valid, module, group
    };
    const std::vector<SCase> cases = {
        {"0x05 at position 0: one entry of group 2, n counts 2", {{0, 0x05}}, {}, 2, {{1, 0, 2}}},
        {"modules 0 and 1 of half 0, module 0 of half 1", {{0, 0x01}, {2, 0x01}, {1, 0x01}}, {}, 3,
         {{1, 0, 0}, {1, 1, 0}, {1, 16, 0}}},
        {"module 31 in group 7", {{31, 0x80}}, {}, 1, {{1, 31, 7}}},
        {"a wrong CRC word", {{2, 0x02}}, {1}, 1, {{0, 1, 1}}},
        {"nothing present", {}, {}, 0, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes half0 = HalfImage(32, 0x10, c.wrongCrc0);
        const Bytes half1 = HalfImage(32, 0x60);
        for (const auto& [at, bits] : c.map)
            half0[moduleblock::kImagePresence + size_t(at)] = bits;
        SRcvModuleDataRecord record;
        record.data.assign(100, 0xEE);
        CReceiverOP::DecodeModuleHalves(EModuleBlockItem::Uid, half0.data(), half1.data(), record);
        ASSERT_EQ(c.count, record.count);
        ASSERT_EQ(size_t(c.count) * 19, record.data.size());
        for (size_t k = 0; k < c.entries.size(); ++k) {
            SCOPED_TRACE(k);
            const uint8_t* e = record.data.data() + k * 19;
            EXPECT_EQ(c.entries[k][0], e[0]);
            EXPECT_EQ(c.entries[k][1], e[1]);
            EXPECT_EQ(c.entries[k][2], e[2]);
            const int module = c.entries[k][1];
            const uint8_t fill = uint8_t(module < 16 ? 0x10 + module : 0x60 + module - 16);
            EXPECT_EQ(Bytes(16, fill), Bytes(e + 3, e + 19));
        }
        // Bytes past the counted entries are zero.
        for (size_t k = c.entries.size() * 19; k < record.data.size(); ++k)
            EXPECT_EQ(0, record.data[k]) << k;
    }
}

// Gamut records are 48 bytes: module 1's record starts at 40 + 48.
TEST(ModuleHalfImages, GamutRecordsAre48Bytes)
{
    Bytes half0 = HalfImage(48, 0x20);
    const Bytes half1 = HalfImage(48, 0x70);
    half0[moduleblock::kImagePresence + 2] = 0x01;
    SRcvModuleDataRecord record;
    CReceiverOP::DecodeModuleHalves(EModuleBlockItem::Gamut, half0.data(), half1.data(), record);
    ASSERT_EQ(1, record.count);
    ASSERT_EQ(51u, record.data.size());
    EXPECT_EQ(1, record.data[0]);
    EXPECT_EQ(1, record.data[1]);
    EXPECT_EQ(Bytes(48, 0x21), Bytes(record.data.begin() + 3, record.data.end()));
}

// Gains travel big-endian behind presence 2 (0 for a gain of 0) with the
// CRC of the entry's first four bytes; the read-back checks each CRC.
TEST(ModuleCurrentGain, BlockBytesAndReadBack)
{
    SModuleCurrentGain gain;
    gain.red.gain = 0x1234;
    gain.green.gain = 0;
    gain.blue.gain = 0xFFFF;
    gain.global.gain = 1;
    uint8_t block[32] = {};
    CReceiverOP::MakeCurrentGainBlock(gain, block);
    const Bytes red(block, block + 4);
    EXPECT_EQ((Bytes{0x02, 0x00, 0x12, 0x34}), red);
    EXPECT_EQ(Crc32(red.data(), 4), tq::LoadU32LE(block + 4));
    EXPECT_EQ((Bytes{0, 0, 0, 0}), Bytes(block + 8, block + 12));
    EXPECT_EQ(Crc32(block + 8, 4), tq::LoadU32LE(block + 12));
    EXPECT_EQ((Bytes{0x02, 0x00, 0xFF, 0xFF}), Bytes(block + 16, block + 20));

    block[24 + 3] ^= 0x40;   // the global gain changed after its CRC
    SModuleCurrentGain back;
    CReceiverOP::DecodeCurrentGainBlock(block, back);
    EXPECT_EQ(1, back.red.valid);
    EXPECT_EQ(0x1234, uint16_t(back.red.gain));   // copies: the fields are packed
    EXPECT_EQ(1, back.green.valid);
    EXPECT_EQ(0, uint16_t(back.green.gain));
    EXPECT_EQ(1, back.blue.valid);
    EXPECT_EQ(0, back.global.valid);
    EXPECT_EQ(0x41, uint16_t(back.global.gain));
}

// --- per-card and per-port readers --------------------------------------------------

// Card 1024 and beyond: E_FAIL from every per-card reader but the gamut Ex
// one, before anything is sent; a card without a store record of the kind
// reads both halves, then gives E_FAIL.
TEST_F(ModuleData, PerCardReaderRefusals)
{
    tqtest::CReceiverOPFixture f;
    using Reader = std::function<int32_t(CReceiverOP&, int32_t)>;
    const std::vector<std::pair<const char*, Reader>> readers = {
        {"cabinet", [](CReceiverOP& op, int32_t c) { return op.ReadCardModuleCabinet(0, 0, c); }},
        {"cabinet ex", [](CReceiverOP& op, int32_t c) { return op.ReadCardModuleCabinetEx(0, 0, c); }},
        {"max bright", [](CReceiverOP& op, int32_t c) { return op.ReadCardModuleMaxBright(0, 0, c); }},
        {"max bright ex", [](CReceiverOP& op, int32_t c) { return op.ReadCardModuleMaxBrightEx(0, 0, c); }},
        {"uid", [](CReceiverOP& op, int32_t c) { return op.ReadCardModuleUID(0, 0, c); }},
        {"uid ex", [](CReceiverOP& op, int32_t c) { return op.ReadCardModuleUIDEx(0, 0, c); }},
        {"gamut", [](CReceiverOP& op, int32_t c) { return op.ReadCardModuleGamut(0, 0, c, 1); }},
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        f.path.ClearCommands();
        EXPECT_EQ(E_FAIL, read(*f.op, 1024));
        EXPECT_TRUE(f.path.Commands().empty());
        EXPECT_EQ(E_FAIL, read(*f.op, 3));   // no store record: after both halves
        const auto cmds = f.path.Commands();
        ASSERT_EQ(2u, cmds.size());
        EXPECT_EQ(0xFF08u, cmds[0].cmd);
        EXPECT_EQ(0, cmds[0].data[13]);
        EXPECT_EQ(1, cmds[1].data[13]);
    }
    f.path.ClearCommands();
    EXPECT_EQ(E_FAIL, f.op->ReadCardModuleGamutEx(0, 0, 1024, 0));
    ASSERT_EQ(2u, f.path.Commands().size());
    EXPECT_EQ(11, f.path.Commands()[0].data[12]);   // the origin gamut item
    // A failing half ends the read at once.
    f.path.ClearCommands();
    f.path.Script({int32_t(hvn::E_REPLY_TIMEOUT), {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->ReadCardModuleUID(0, 0, 2));
    EXPECT_EQ(1u, f.path.Commands().size());
}

// The per-port readers serve one port of one sending card: -1 for either is
// reported and refused; a port without cards loses its records of the kind
// (and its module states where the reader says so) and gives 1 unasked.
TEST_F(ModuleData, PerPortReaderPreconditions)
{
    tqtest::CReceiverOPFixture f;
    using Reader = std::function<int32_t(CReceiverOP&, int32_t, int32_t)>;
    const std::vector<std::pair<const char*, Reader>> readers = {
        {"monitor", [](CReceiverOP& op, int32_t s, int32_t p) { return op.ReadPortModuleMonitor(s, p, -1); }},
        {"cabinet", [](CReceiverOP& op, int32_t s, int32_t p) { return op.ReadPortModuleCabinet(s, p, -1); }},
        {"cabinet ex", [](CReceiverOP& op, int32_t s, int32_t p) { return op.ReadPortModuleCabinetEx(s, p, -1); }},
        {"max bright", [](CReceiverOP& op, int32_t s, int32_t p) { return op.ReadPortModuleMaxBright(s, p, -1); }},
        {"uid", [](CReceiverOP& op, int32_t s, int32_t p) { return op.ReadPortModuleUID(s, p, -1); }},
        {"uid ex", [](CReceiverOP& op, int32_t s, int32_t p) { return op.ReadPortModuleUIDEx(s, p, -1); }},
        {"gamut", [](CReceiverOP& op, int32_t s, int32_t p) { return op.ReadPortModuleGamut(s, p, -1, 0); }},
        {"gamut ex", [](CReceiverOP& op, int32_t s, int32_t p) { return op.ReadPortModuleGamutEx(s, p, -1, 1); }},
        {"state", [](CReceiverOP& op, int32_t s, int32_t p) {
             SDetectModuleStateParam b;
             b.mode = 1;
             return op.ReadPortModuleState(s, p, &b);
         }},
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        tqtest::AssertCapture reports;
        EXPECT_EQ(hvn::E_BAD_ARG, read(*f.op, -1, 0));
        EXPECT_EQ(hvn::E_BAD_ARG, read(*f.op, 0, -1));
        ASSERT_EQ(2u, reports.Count());
        EXPECT_EQ("scIndex != -1 && portIndex != -1", reports.Reports()[0].expression);

        // Port 1 holds no card: its records go, port 0's stay.
        for (int32_t port : {0, 1}) {
            auto* uid = new SRcvModuleDataRecord;
            uid->portIndex = port;
            f.store.AddModuleUID(uid);
            auto* state = new SRcvModuleStateRecord;
            state->portIndex = port;
            f.store.AddModuleState(state);
        }
        EXPECT_EQ(1, read(*f.op, 0, 1));
        EXPECT_TRUE(f.path.Commands().empty());
        EXPECT_NE(nullptr, f.store.FindModuleUIDInfo(0, 0, 0));
        EXPECT_NE(nullptr, f.store.FindModuleStateInfo(0, 0, 0));
        const std::string n = name;
        const bool uidList = n == "uid" || n == "uid ex";
        const bool clearsStates = n == "monitor" || n == "max bright" || uidList || n == "state";
        EXPECT_EQ(uidList && n == "uid", f.store.FindModuleUIDInfo(0, 1, 0) == nullptr);
        EXPECT_EQ(clearsStates, f.store.FindModuleStateInfo(0, 1, 0) == nullptr);
        f.store.ClearModuleUIDData();
        f.store.ClearModuleStateData();
    }
}

// --- module state on the processors' quick detection --------------------------------

class ModuleStateScripted : public ModuleData {
protected:
    ModuleStateScripted()
    {
        for (int32_t k = 0; k < 3; ++k)
            AddCard(f.store, 0, 0, k, 64 * k);
        f.path.SetResponder([this](const tqtest::SPathCommand& c) -> tqtest::SPathAnswer {
            if (c.cmd == 0x8081)
                return {0, quickReply};
            const int card = tq::LoadU16BE(c.data.data() + cardpack::kCardIndexBE);
            return {0, tables.count(card) ? tables[card] : TableReply({})};
        });
    }
    tqtest::CReceiverOPFixture f{17, 1};
    Bytes quickReply;
    std::map<int, Bytes> tables;
};

// Three cards: the entries follow each card's table at its positions with
// the rectangles of the table; a card whose status bit 1 is clear has its
// modules with presence 0 and status 0.
TEST_F(ModuleStateScripted, BuildFromTablesAndPresence)
{
    quickReply = QuickStateReply({StateRecord(0x02, {{0, 0}, {1, 0}}), StateRecord(0x00, {{0, 0}, {1, 0}}),
                                  StateRecord(0x02, {{1, 0}})});
    for (int k = 0; k < 3; ++k)
        tables[k] = TableReply({{16, 0, 32, 0, 32, 16}, {0, 0, 0, 0, 32, 16}, {5, 3, 0, 16, 32, 16}});
    auto block = std::make_unique<SDetectModuleStateParam>();
    block->mode = 1;
    ASSERT_EQ(0, f.op->ReadPortModuleState(0, 0, block.get()));
    ASSERT_EQ(3, CountOf(*block));
    const auto cmds = f.path.Commands();
    ASSERT_EQ(4u, cmds.size());
    EXPECT_EQ(0x8081u, cmds[0].cmd);
    EXPECT_EQ(500, cmds[0].timeoutMs);
    EXPECT_EQ(0, cmds[0].data[5]);   // the port

    for (int32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const SRcvModuleStateRecord* r = f.store.FindModuleStateInfo(0, 0, k);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(r, ResultOf(*block, k));
        EXPECT_EQ(64 * k, r->x);
        EXPECT_EQ(8, r->y);
        EXPECT_EQ(64 * k + 64, r->right);
        EXPECT_EQ(40, r->bottom);
        // Positions in order: module 0 (position 0), 16 (position 1), then
        // module 5 (position 10) in group 3.
        ASSERT_EQ(3u, r->entries.size());
        const int expected[3][2] = {{0, 0}, {16, 0}, {5, 3}};
        const bool valid = k != 1;
        for (size_t e = 0; e < 3; ++e) {
            EXPECT_EQ(expected[e][0], r->entries[e].bytes[0]);
            EXPECT_EQ(expected[e][1], r->entries[e].bytes[1]);
            EXPECT_EQ(valid ? 1 : 0, r->entries[e].bytes[3]);
        }
        EXPECT_EQ(k == 0 ? 1 : 0, r->entries[0].bytes[2]);
        EXPECT_EQ(valid ? 1 : 0, r->entries[1].bytes[2]);
        EXPECT_EQ(0, r->entries[2].bytes[2]);
        EXPECT_EQ(32, I32(r->entries[0], 13));
        EXPECT_EQ(16, I32(r->entries[0], 17));
        EXPECT_EQ(32, I32(r->entries[1], 5));
        EXPECT_EQ(64, I32(r->entries[1], 13));
        EXPECT_EQ(16, I32(r->entries[2], 9));
    }
}

// Fewer records than cards: E_FAIL and no module-state record of the port
// (the old ones were removed first); so also when the first card reports
// no valid data (the reply then carries no records).
TEST_F(ModuleStateScripted, MissingRecordsFailThePort)
{
    for (const Bytes& reply : {QuickStateReply({StateRecord(2, {}), StateRecord(2, {})}),
                               QuickStateReply({StateRecord(0, {}), StateRecord(2, {}), StateRecord(2, {})})}) {
        auto* old = new SRcvModuleStateRecord;
        old->rcvIndex = 1;
        f.store.AddModuleState(old);
        quickReply = reply;
        auto block = std::make_unique<SDetectModuleStateParam>();
        block->mode = 1;
        EXPECT_EQ(E_FAIL, f.op->ReadPortModuleState(0, 0, block.get()));
        EXPECT_EQ(0, CountOf(*block));
        EXPECT_EQ(0, f.store.GetModuleCountEx(0, 0));
    }
}

// Table entries count only within the table's 768 used bytes; a count of
// 255 does not read past them.
TEST_F(ModuleStateScripted, TableEntriesStopAtTheUsedBytes)
{
    std::vector<STableEntry> entries;
    for (int k = 0; k < 100; ++k)
        entries.push_back({k % 32, k / 32, 0, 0, 1, 1});
    Bytes table(modulestate::kTableBytes, 0);
    const Bytes reply = TableReply(entries, 255);
    std::memcpy(table.data(), reply.data() + 15, table.size());
    Bytes record = StateRecord(2, {});
    for (size_t b = modulestate::kPresenceMap; b < record.size(); ++b)
        record[b] = 0xFF;
    SRcvModuleStateRecord state;
    CReceiverOP::FillModuleStateEntries(table.data(), record.data(), false, state);
    // (768 - 22) / 10 = 74 entries are read: modules 0-31 of groups 0 and 1,
    // modules 0-9 of group 2.
    EXPECT_EQ(74u, state.entries.size());
    SRcvModuleStateRecord korvish;
    CReceiverOP::FillModuleStateEntries(table.data(), record.data(), true, korvish);
    ASSERT_EQ(256u, korvish.entries.size());
    EXPECT_EQ(31, korvish.entries[255].bytes[0]);
    EXPECT_EQ(7, korvish.entries[255].bytes[1]);
    EXPECT_EQ(1, korvish.entries[255].bytes[2]);
}

// --- the monitor walk, labels and gamut coefficients --------------------------------

// Two cards on the raw path holding the same modules: each present (index,
// group) is asked for once; monitor records get an entry per module.
TEST_F(ModuleData, MonitorAsksEachPositionOnce)
{
    tqtest::CReceiverOPFixture f(51, 16);
    AddCard(f.store, 0, 0, 0);
    AddCard(f.store, 0, 0, 1, 64);
    const Bytes table = TableReply({{0, 0, 0, 0, 32, 32}, {16, 0, 32, 0, 32, 32}, {1, 2, 0, 0, 1, 1}});
    std::vector<std::pair<int, int>> asked;
    f.path.SetResponder([&](const tqtest::SPathCommand& c) -> tqtest::SPathAnswer {
        if (c.cmd == 0x8085 && c.data[cardpack::kQuickRequestCode] == cardpack::kQuickModuleState) {
            Bytes reply(2 * 1024, 0);
            for (int k = 0; k < 2; ++k) {
                // Card 0: positions 0 and 1; card 1: position 0 and module 1 in group 2.
                const Bytes r = StateRecord(2, k == 0 ? std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}
                                                      : std::vector<std::pair<int, int>>{{0, 0}, {2, 2}});
                std::memcpy(reply.data() + 1024 * k + 13, r.data(), r.size());
            }
            return {0, reply};
        }
        if (c.cmd == 0x8085) {
            asked.emplace_back(c.data[cardpack::kQuickList], c.data[cardpack::kQuickList + 1]);
            return {0, Bytes(2 * 1024, 0)};
        }
        return {0, table};
    });
    ASSERT_EQ(0, f.op->ReadPortModuleMonitor(0, 0, -1));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {16, 0}, {1, 2}}), asked);
    for (int32_t k = 0; k < 2; ++k) {
        const SRcvModuleDataRecord* m = f.store.GetModuleMonitorInfoEx(0, 0, k);
        ASSERT_NE(nullptr, m);
        EXPECT_EQ(3, m->count);
        EXPECT_EQ(3u * 39u, m->data.size());
    }
}

// Label mode 8 copies the 512 bytes from reply byte 15 into the present
// entry's first label; mode 16 into the second; no record or no entry:
// 0xE0830042.
TEST_F(ModuleData, LabelModes)
{
    tqtest::CReceiverOPFixture f;
    auto* state = new SRcvModuleStateRecord;
    state->rcvIndex = 2;
    state->entries.resize(2);
    std::memset(state->entries.data(), 0, 2 * sizeof(SRcvModuleStateEntry));
    state->entries[1].bytes[0] = 17;
    state->entries[1].bytes[1] = 3;
    state->entries[1].bytes[2] = 1;
    f.store.AddModuleState(state);
    Bytes reply(15 + 600, 0);
    for (size_t i = 0; i < 600; ++i)
        reply[15 + i] = uint8_t(i * 7);
    f.path.SetDefaultAnswer({0, reply});

    auto block = std::make_unique<SDetectModuleStateParam>();
    block->mode = 8;
    block->card = 2;
    block->moduleIndex = 17;
    block->moduleGroup = 3;
    block->flag = 1;
    ASSERT_EQ(0, f.op->DetectModuleStateInfos(0, 0, *block));
    EXPECT_EQ(state, ResultOf(*block, 0));
    const uint8_t* e = state->entries[1].bytes;
    EXPECT_EQ(Bytes(reply.begin() + 15, reply.begin() + 15 + 512),
              Bytes(e + rcvmodulestate::kLabel1, e + rcvmodulestate::kLabel1 + 512));
    EXPECT_EQ(512u, tq::LoadU32LE(e + rcvmodulestate::kLabelLength));
    const auto cmds = f.path.Commands();
    ASSERT_EQ(1u, cmds.size());
    EXPECT_EQ(0xFF09u, cmds[0].cmd);
    EXPECT_EQ((Bytes{15, 0, 2, 0x44, 1, 17, 3, 0xF0, 0}),
              (Bytes{cmds[0].data[0], cmds[0].data[3], cmds[0].data[4], cmds[0].data[5], cmds[0].data[6],
                     cmds[0].data[7], cmds[0].data[8], cmds[0].data[9], cmds[0].data[10]}));

    block->mode = 16;
    block->flag = 0;
    ASSERT_EQ(0, f.op->DetectModuleStateInfos(0, 0, *block));
    EXPECT_EQ(Bytes(reply.begin() + 15, reply.begin() + 15 + 512),
              Bytes(e + rcvmodulestate::kLabel2, e + rcvmodulestate::kLabel2 + 512));
    EXPECT_EQ(16, f.path.Commands()[1].data[10]);

    block->mode = 8;
    block->moduleGroup = 2;   // no such entry
    EXPECT_EQ(hvn::E_NO_MODULE_INFO, f.op->DetectModuleStateInfos(0, 0, *block));
    block->card = 5;          // no such record
    EXPECT_EQ(hvn::E_NO_MODULE_INFO, f.op->DetectModuleStateInfos(0, 0, *block));
    block->mode = 3;          // a mode without an action
    EXPECT_EQ(1, f.op->DetectModuleStateInfos(0, 0, *block));
}

// Register 44's nine big-endian words divided by 65535; the floats are
// written also when the read fails.
TEST_F(ModuleData, GamutCoefficients)
{
    tqtest::CReceiverOPFixture f;
    Bytes reply(15 + 18, 0);
    const uint16_t words[9] = {0xFFFF, 0, 0x8000, 1, 2, 3, 0x1234, 0xFFFE, 0x7FFF};
    for (int i = 0; i < 9; ++i)
        tq::StoreU16BE(reply.data() + 15 + 2 * i, words[i]);
    f.path.Script({0, reply});
    float coef[9] = {};
    ASSERT_EQ(0, f.op->GetColorGamutCoef(0, 1, 2, coef));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(float(words[i]) / 65535.0f, coef[i]) << i;
    const auto cmds = f.path.Commands();
    ASSERT_EQ(1u, cmds.size());
    EXPECT_EQ(0xFF09u, cmds[0].cmd);
    f.path.Script({int32_t(hvn::E_REPLY_TIMEOUT), reply});
    std::fill(coef, coef + 9, 5.0f);
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->GetColorGamutCoef(0, 1, 2, coef));
    EXPECT_EQ(0.0f, coef[0]);
}

// The gamut worker over a whole device: one record per stored card in the
// block, the count the cards on the selection; a single card's read puts
// that card's record first.
TEST_F(ModuleData, GamutWorkerFillsRecords)
{
    tqtest::CReceiverOPFixture f;
    f.processorInfo.ports = {2};
    AddCard(f.store, 0, 0, 0);
    AddCard(f.store, 0, 0, 1);
    AddCard(f.store, 0, 1, 0);
    Bytes image = HalfImage(48, 0x30);
    image[moduleblock::kImagePresence] = 1;
    Bytes reply(13, 0);
    reply.insert(reply.end(), image.begin(), image.end());
    f.path.SetDefaultAnswer({0, reply});

    auto block = std::make_unique<SQuickDetectModuleColorGamutParam>();
    block->gamutKind = 1;
    ASSERT_EQ(0, f.op->DetectColorGamut(-1, -1, -1, *block));
    ASSERT_EQ(3, block->count);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, block->results[i]);
        EXPECT_EQ(f.store.GetModuleAfterGamutInfo(i), block->results[i]);
        EXPECT_EQ(1, block->results[i]->count);
        EXPECT_EQ(1, block->results[i]->data[0]);
    }
    EXPECT_EQ(nullptr, f.store.GetModuleOriginGamutInfo(0));
    EXPECT_EQ(15, f.path.Commands()[0].data[12]);

    auto one = std::make_unique<SQuickDetectModuleColorGamutParam>();
    one->gamutKind = 0;
    ASSERT_EQ(0, f.op->DetectColorGamut(0, 1, 0, *one));
    ASSERT_EQ(1, one->count);
    EXPECT_EQ(f.store.FindModuleOriginGamutInfo(0, 1, 0), one->results[0]);
    EXPECT_EQ(nullptr, one->results[1]);
}

// An image whose header names another half or item than the one asked, or
// an answer that is no module image (a late answer of an earlier read or
// card query) is dropped and the half asked again; the
// card's record is made of the images asked for alone. Three images of
// other reads in a row fail the read with nothing stored.
TEST_F(ModuleData, AnImageOfAnotherReadIsNotTaken)
{
    tqtest::CReceiverOPFixture f;
    f.processorInfo.ports = {1};
    AddCard(f.store, 0, 0, 0);
    // Item 15 (the after gamut), half h, its records filled from `fill`;
    // module 0 of half 0 and module 0 of half 1 present.
    auto reply = [](uint8_t item, uint8_t half, uint8_t fill) {
        Bytes image = HalfImage(48, fill);
        image[0] = item;
        tq::StoreU16BE(image.data() + 1, uint16_t(moduleblock::kImageSize));
        image[3] = half;
        image[moduleblock::kImagePresence] = 0x01;
        image[moduleblock::kImagePresence + 1] = 0x01;
        Bytes r(13, 0);
        r.insert(r.end(), image.begin(), image.end());
        return tqtest::SPathAnswer{0, r};
    };
    // A card query's late answer (a card record, shorter, its first byte the
    // record's own), then half 0.
    Bytes record(13 + 372, 0);
    record[13] = 0x04;
    record[14] = 0x54;
    f.path.Script({0, record});
    f.path.Script(reply(15, 0, 0x30));   // half 0
    f.path.Script(reply(15, 0, 0x50));   // a second answer to half 0, taken by the read of half 1
    f.path.Script(reply(11, 1, 0x60));   // the origin gamut's half 1
    f.path.Script(reply(15, 1, 0x70));   // half 1
    auto block = std::make_unique<SQuickDetectModuleColorGamutParam>();
    block->gamutKind = 1;
    ASSERT_EQ(0, f.op->DetectColorGamut(0, 0, 0, *block));
    ASSERT_EQ(1, block->count);
    const SRcvModuleDataRecord* taken = block->results[0];
    ASSERT_NE(nullptr, taken);
    ASSERT_EQ(2, taken->count);
    const size_t item = rcvmoduledata::kGamutItemSize;
    EXPECT_EQ(0, taken->data[rcvmoduledata::kItemModuleIndex]);
    EXPECT_EQ(0x30, taken->data[rcvmoduledata::kItemContent]);
    EXPECT_EQ(16, taken->data[item + rcvmoduledata::kItemModuleIndex]);
    EXPECT_EQ(0x70, taken->data[item + rcvmoduledata::kItemContent]) << "module 16 took another read's record";
    EXPECT_EQ(5u, f.path.Commands().size());

    f.path.ClearCommands();
    for (int k = 0; k < 3; ++k)
        f.path.Script(reply(15, 1, 0x40));
    Bytes half(moduleblock::kImageSize, 0);
    EXPECT_EQ(hvn::E_REPLY_MISMATCH, f.op->ReadModuleGamutImage(0, 0, 0, 0, 1, half.data()));
    EXPECT_EQ(3u, f.path.Commands().size());
    EXPECT_TRUE(std::all_of(half.begin(), half.end(), [](uint8_t b) { return b == 0; }));
}

// More cards than a result list has entries: the module-state readers (both
// modes) and the gamut worker fill the 1024 entries and count no further,
// and the fields behind the list stay as they were; the store still gets
// every card's record.
TEST_F(ModuleData, ResultListsStopAtTheirEntries)
{
    constexpr int32_t kCards = 1030;
    tqtest::CReceiverOPFixture f(51, 16);
    for (int32_t k = 0; k < kCards; ++k)
        AddCard(f.store, 0, 0, k);
    const Bytes table = TableReply({{0, 0, 0, 0, 32, 32}});
    Bytes image = HalfImage(48, 0x30);
    image[moduleblock::kImagePresence] = 1;
    Bytes imageReply(13, 0);
    imageReply.insert(imageReply.end(), image.begin(), image.end());
    f.path.SetResponder([&](const tqtest::SPathCommand& c) -> tqtest::SPathAnswer {
        if (c.cmd == 0x8085) {
            Bytes frames(size_t(kCards) * 1024, 0);
            const Bytes r = StateRecord(2, {{0, 0}});
            for (int32_t k = 0; k < kCards; ++k)
                std::memcpy(frames.data() + 1024 * size_t(k) + 13, r.data(), r.size());
            return {0, frames};
        }
        if (c.cmd == 0xFF08)
            return {0, imageReply};
        return {0, table};
    });
    SProgressRange* const marker = reinterpret_cast<SProgressRange*>(uintptr_t(0x5A5A50));

    for (uint8_t mode : {uint8_t(1), uint8_t(2)}) {
        SCOPED_TRACE(int(mode));
        auto block = std::make_unique<SDetectModuleStateParam>();
        block->mode = mode;
        block->flag = 0xA7;
        block->threaded = 0x3C;
        block->marker = marker;
        ASSERT_EQ(0, f.op->ReadPortModuleState(0, 0, block.get()));
        EXPECT_EQ(1024, CountOf(*block));
        EXPECT_EQ(f.store.FindModuleStateInfo(0, 0, 1023), ResultOf(*block, 1023));
        EXPECT_EQ(0xA7, uint8_t(block->flag));
        EXPECT_EQ(0x3C, uint8_t(block->threaded));
        EXPECT_EQ(marker, static_cast<SProgressRange*>(block->marker));
        EXPECT_NE(nullptr, f.store.FindModuleStateInfo(0, 0, kCards - 1));
    }

    auto gamut = std::make_unique<SQuickDetectModuleColorGamutParam>();
    gamut->gamutKind = 1;
    gamut->progress = nullptr;
    // Cards from 1024 on lie beyond any chain: their reads fail, the last
    // one gives the result; the records are handed out all the same.
    EXPECT_EQ(E_FAIL, f.op->DetectColorGamut(-1, -1, -1, *gamut));
    EXPECT_EQ(1024, int32_t(gamut->count));
    EXPECT_EQ(f.store.GetModuleAfterGamutInfo(1023), gamut->results[1023]);
    EXPECT_NE(nullptr, gamut->results[1023]);
    EXPECT_EQ(1, int32_t(gamut->gamutKind));
}

// A selection of every sending card and port on the worker thread (a
// progress window is given): each port read is preceded by its share of the
// window; a failing port ends the ports of its sending card only; the UID
// worker hands out the selection's first record.
TEST_F(ModuleData, SelectionWalkOnTheWorker)
{
    tqtest::CReceiverOPFixture f;
    f.processorInfo.ports = {2, 1};
    AddCard(f.store, 0, 0, 0);
    AddCard(f.store, 0, 1, 0);
    AddCard(f.store, 1, 0, 0);
    f.path.Script({int32_t(hvn::E_REPLY_TIMEOUT), {}});
    SProgressRange range;
    range.startPercent = 10;
    range.endPercent = 50;
    auto block = std::make_unique<SQuickDetectModuleUIDParam>();
    block->progress = &range;
    ASSERT_EQ(0, f.op->DetectModuleUID(-1, -1, -1, *block));
    ASSERT_TRUE(f.WaitIdle(CReceiverOP::kOpModuleUid));
    f.op->JoinWorker();
    EXPECT_EQ(0, f.table.GetResult(CReceiverOP::kOpModuleUid));   // the last port read gives the result
    EXPECT_EQ((std::vector<float>{0.10f, 0.23f}), f.progress.Of(CReceiverOP::kOpModuleUid));
    const auto cmds = f.path.Commands();
    ASSERT_EQ(3u, cmds.size());
    EXPECT_EQ(0, cmds[0].target);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(1, cmds[i].target);
        EXPECT_EQ(0, cmds[i].param1);
    }
    EXPECT_EQ(1, block->count);
    EXPECT_EQ(f.store.FindModuleUIDInfo(-1, -1, -1), block->results[0]);
}

// The module states on the worker thread when the block asks for it; the
// Korvish launcher asks by its marker.
TEST_F(ModuleStateScripted, StatesOnTheWorker)
{
    quickReply = QuickStateReply({StateRecord(2, {{0, 0}}), StateRecord(2, {}), StateRecord(2, {})});
    tables[0] = TableReply({{0, 0, 0, 0, 8, 8}});
    auto block = std::make_unique<SDetectModuleStateParam>();
    block->mode = 1;
    block->threaded = 1;
    ASSERT_EQ(0, f.op->DetectModuleStateInfos(-1, -1, *block));
    ASSERT_TRUE(f.WaitIdle(CReceiverOP::kOpModuleState));
    f.op->JoinWorker();
    EXPECT_EQ(0, f.table.GetResult(CReceiverOP::kOpModuleState));
    ASSERT_EQ(3, CountOf(*block));
    ASSERT_EQ(1u, block->results[0]->entries.size());
    EXPECT_EQ(1, block->results[0]->entries[0].bytes[2]);

    SProgressRange marker;
    auto korvish = std::make_unique<SDetectModuleStateParam>();
    korvish->mode = 1;
    korvish->marker = &marker;
    ASSERT_EQ(0, f.op->KorvishDetectModuleStateInfos(-1, -1, *korvish));
    ASSERT_TRUE(f.WaitIdle(CReceiverOP::kOpModuleState));
    f.op->JoinWorker();
    ASSERT_EQ(3, CountOf(*korvish));
    EXPECT_EQ(256u, korvish->results[2]->entries.size());
}
