// Module access through the card on a scripted command path: the packs of
// the module path and the parameter area byte by byte, the failure paths of
// the sector writes, the paged lists, the kind-103 lists, the pixel points
// and the module information with its monitor decoding. The simulator tests
// beside this one carry the same operations to simulated modules.
#include "receiver/ReceiverOP.h"

#include "support/AssertCapture.h"
#include "support/InterfaceSlot.h"
#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using Bytes = std::vector<uint8_t>;
using tqtest::SPathAnswer;
using tqtest::SPathCommand;

namespace {

constexpr int32_t kE_FAIL = static_cast<int32_t>(0x80004005u);

std::vector<SPathCommand> Sends(tqtest::CReceiverOPFixture& f)
{
    std::vector<SPathCommand> out;
    for (const SPathCommand& c : f.path.Commands())
        if (c.op == "SendCmd")
            out.push_back(c);
    return out;
}

// A stored card with a place and a size.
SRcvCardRecord* AddCard(tqtest::CReceiverOPFixture& f, int32_t sc, int32_t port, int32_t rcv, int32_t x, int32_t y,
                        int32_t w, int32_t h)
{
    auto* r = new SRcvCardRecord{};
    rcvcard::SetKeys(*r, sc, port, rcv);
    rcvcard::SetI32(*r, rcvcard::kX, x);
    rcvcard::SetI32(*r, rcvcard::kY, y);
    rcvcard::SetI32(*r, rcvcard::kWidth, w);
    rcvcard::SetI32(*r, rcvcard::kHeight, h);
    f.store.AddReceiver(r);
    return r;
}

// A 64 x 32 module at scan 16 whose pixel sequence is plain: entry i is
// line i / 128, order i % 128; modules left to right, one segment.
std::unique_ptr<CHWParamRcvGeneral> PlainModules()
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 64;
    p->moduleHeight = 32;
    p->scanMode = 16;
    p->lineDir = 0;
    p->splitStyle = 0;
    p->outputMode = 0;
    p->outputExtendStyle = 0;
    for (int i = 0; i < CHWParamRcvGeneral::kPixelSeqEntries; ++i)
        p->pixelSequence[size_t(i)] =
            i < 64 * 32 ? SPixelSeqEntry{uint8_t(i / 128), uint16_t(i % 128)} : SPixelSeqEntry{0, 0};
    return p;
}

// A point reply: the count, then the entries.
Bytes PixelReply(uint16_t announced, const std::vector<uint32_t>& entries)
{
    Bytes r(15, 0);
    r[12] = 0x0D;
    tq::StoreU16BE(r.data() + 13, announced);
    for (uint32_t e : entries) {
        r.push_back(uint8_t(e >> 16));
        r.push_back(uint8_t(e >> 8));
        r.push_back(uint8_t(e));
    }
    return r;
}

} // namespace

// The module-access operations stand where the interface's order puts them.
TEST(ModuleAccess, SlotPositions)
{
    using tqtest::Slot;
    EXPECT_EQ(45, Slot(&IReceiverOP::ReadModuleListPages));
    EXPECT_EQ(60, Slot(&IReceiverOP::EraseModuleSector243));
    EXPECT_EQ(160, Slot(&IReceiverOP::QueryKind103List));
    EXPECT_EQ(161, Slot(&IReceiverOP::QueryKind103ListEx));
    EXPECT_EQ(183, Slot(&IReceiverOP::SendModuleSectorCommand35));
    EXPECT_EQ(228, Slot(&IReceiverOP::EraseModuleSector));
    EXPECT_EQ(229, Slot(&IReceiverOP::WriteModuleSector));
    EXPECT_EQ(230, Slot(&IReceiverOP::ReadModuleParam));
    EXPECT_EQ(231, Slot(&IReceiverOP::WriteModuleParam137));
    EXPECT_EQ(232, Slot(&IReceiverOP::WriteModuleParam138));
    EXPECT_EQ(233, Slot(&IReceiverOP::WriteModuleParam));
    EXPECT_EQ(241, Slot(&IReceiverOP::ReadPixelDetectPoints));
    EXPECT_EQ(250, Slot(&IReceiverOP::ReadModuleMonitor));
    EXPECT_EQ(251, Slot(&IReceiverOP::QuickDetectPortModuleInfo));
    EXPECT_EQ(254, Slot(&IReceiverOP::ReadModuleCabinetBlock));
    EXPECT_EQ(257, Slot(&IReceiverOP::ReadModuleCabinetBlockEx));
    EXPECT_EQ(260, Slot(&IReceiverOP::ReadModuleMaxBrightBlock));
    EXPECT_EQ(263, Slot(&IReceiverOP::ReadModuleMaxBrightBlockEx));
    EXPECT_EQ(266, Slot(&IReceiverOP::ReadModuleUIDBlock));
    EXPECT_EQ(269, Slot(&IReceiverOP::ReadModuleUIDBlockEx));
    EXPECT_EQ(276, Slot(&IReceiverOP::SendSwitchCommand));
}

// The packs of the module path and the parameter area, byte by byte.
TEST(ModuleAccess, PacksOnTheWire)
{
    tqtest::CReceiverOPFixture f;
    IReceiverOP& op = *f.op;
    const Bytes body = {1, 2, 3, 4, 5};
    ASSERT_EQ(0, op.SendSwitchCommand(0, 3, 7, 16, 2, 1));
    ASSERT_EQ(0, op.SendSwitchCommand(-1, 255, 0xFFFF, 255, 255, 0));
    ASSERT_EQ(0, op.EraseModuleSector243(0, 3, 7, 5, 1));
    ASSERT_EQ(0, op.WriteModuleParam137(0, 3, 7, 6, 0x88, 16, 5, body.data()));
    ASSERT_EQ(0, op.WriteModuleParam138(0, 3, 7, 6, 0x45, 0x20, 5, body.data()));
    ASSERT_EQ(0, op.WriteModuleParam(0, 3, 7, 9, 4, 0xF50010, 5, body.data()));
    const std::vector<SPathCommand> sent = Sends(f);
    ASSERT_EQ(6u, sent.size());
    for (const SPathCommand& c : sent) {
        EXPECT_EQ(0x8082u, c.cmd);
        EXPECT_EQ(2, c.param2);   // mode 2
    }
    EXPECT_EQ(3, sent[0].param1);
    EXPECT_EQ(-1, sent[1].target);
    EXPECT_EQ(255, sent[1].param1);

    auto head = [](const Bytes& p, size_t n) { return Bytes(p.begin(), p.begin() + long(n)); };
    // Switch on / off: kind 15, card, 52 or 51, bytes 7-8 the module.
    EXPECT_EQ(128u, sent[0].data.size());
    EXPECT_EQ((Bytes{15, 0, 0, 0, 7, 52, 0, 16, 2}), head(sent[0].data, 9));
    EXPECT_EQ((Bytes{15, 0, 0, 0xFF, 0xFF, 51, 0, 255, 255}), head(sent[1].data, 9));
    // Erase of sector 243, page 0.
    EXPECT_EQ((Bytes{15, 0, 0, 0, 7, 237, 0, 5, 1, 243, 0}), head(sent[2].data, 11));
    // 137/138: byte 7 the form, 8 module B, 5 the caller's command, 6 the
    // length, the address 0xF50000 + offset, a zero length field, the body
    // only for the commands that carry one.
    EXPECT_EQ((Bytes{15, 0, 0, 0, 7, 0x88, 5, 137, 6, 0xF5, 0x00, 0x10, 0, 0, 0, 0, 1, 2, 3, 4, 5}),
              head(sent[3].data, 21));
    EXPECT_EQ((Bytes{15, 0, 0, 0, 7, 0x45, 5, 138, 6, 0xF5, 0x00, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
              head(sent[4].data, 21));
    // 136: module A and B, the address, byte 6 zero, the length, the data.
    EXPECT_EQ((Bytes{15, 0, 0, 0, 7, 136, 0, 9, 4, 0xF5, 0x00, 0x10, 0, 0, 0, 5, 1, 2, 3, 4, 5}),
              head(sent[5].data, 21));
}

// Refusals before anything is sent.
TEST(ModuleAccess, RefusedArguments)
{
    tqtest::CReceiverOPFixture f;
    IReceiverOP& op = *f.op;
    uint8_t buffer[64] = {};
    const Bytes big(300, 1);
    struct Case {
        const char* name;
        int32_t expected;
        int32_t result;
    } cases[] = {
        {"port beyond a byte", hvn::E_VALUE_TOO_WIDE, op.SendSwitchCommand(0, 256, 0, 0, 0, 1)},
        {"card beyond 16 bits", hvn::E_VALUE_TOO_WIDE, op.EraseModuleSector243(0, 0, 0x10000, 0, 0)},
        {"write without data", hvn::E_BAD_ARG, op.WriteModuleSector(0, 0, 0, 0, 0, 1, nullptr, 10)},
        {"negative length", hvn::E_BAD_ARG, op.WriteModuleSector(0, 0, 0, 0, 0, 1, big.data(), -1)},
        {"pieces past sector 255", hvn::E_VALUE_TOO_WIDE,
         op.WriteModuleSector(0, 0, 0, 0, 0, 255, big.data(), 256 * 256 + 1)},
        {"parameter read of every card", hvn::E_BAD_ARG, op.ReadModuleParam(0, 0, 0xFFFF, 0, 0, 0, 8, buffer)},
        {"parameter read without buffer", hvn::E_BAD_ARG, op.ReadModuleParam(0, 0, 0, 0, 0, 0, 8, nullptr)},
        {"137 length beyond a byte", hvn::E_VALUE_TOO_WIDE,
         op.WriteModuleParam137(0, 0, 0, 0, 136, 0, 300, big.data())},
        {"address beyond 24 bits", hvn::E_VALUE_TOO_WIDE,
         op.WriteModuleParam(0, 0, 0, 0, 0, 0x1000000, 4, big.data())},
        {"image without destination", hvn::E_BAD_ARG, op.ReadModuleUIDBlock(0, 0, 0, 0, nullptr)},
        {"image of every card", hvn::E_BAD_ARG, op.ReadModuleCabinetBlock(0, 0, -1, 0, buffer)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.result) << c.name;
    EXPECT_TRUE(f.path.Commands().empty());
}

// A sector write: switch on, erase, one 256-byte piece per page (the last
// one padded with zeros), switch off. A failed erase returns at once with
// the access left on; a failed piece ends the writing and the access is
// still switched off, whose result is returned.
TEST(ModuleAccess, SectorWriteSequenceAndFailures)
{
    Bytes data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i + 1);
    {
        tqtest::CReceiverOPFixture f;
        ASSERT_EQ(0, f.op->WriteModuleSector(0, 1, 2, 17, 3, 0x40, data.data(), 300));
        const std::vector<SPathCommand> s = Sends(f);
        ASSERT_EQ(5u, s.size());
        EXPECT_EQ(52, s[0].data[5]);
        EXPECT_EQ((Bytes{237, 0, 17, 3, 0x40, 0}), Bytes(s[1].data.begin() + 5, s[1].data.begin() + 11));
        for (int piece = 0; piece < 2; ++piece) {
            const Bytes& p = s[size_t(2 + piece)].data;
            ASSERT_EQ(268u, p.size());
            EXPECT_EQ(133, p[5]);
            EXPECT_EQ(0x40, p[9]);
            EXPECT_EQ(piece, p[10]);
            for (int i = 0; i < 256; ++i) {
                const int at = piece * 256 + i;
                ASSERT_EQ(at < 300 ? data[size_t(at)] : 0, p[size_t(12 + i)]) << at;
            }
        }
        EXPECT_EQ(51, s[4].data[5]);
    }
    {
        tqtest::CReceiverOPFixture f;
        f.path.Script({0, {}});          // switch on
        f.path.Script({kE_FAIL, {}});    // the erase fails
        EXPECT_EQ(kE_FAIL, f.op->WriteModuleSector(0, 1, 2, 17, 3, 0x40, data.data(), 300));
        const std::vector<SPathCommand> s = Sends(f);
        ASSERT_EQ(2u, s.size());
        EXPECT_EQ(52, s[0].data[5]);
    }
    {
        tqtest::CReceiverOPFixture f;
        f.path.Script({0, {}});
        f.path.Script({0, {}});
        f.path.Script({kE_FAIL, {}});    // the first piece
        f.path.Script({0x11, {}});       // the switch-off
        EXPECT_EQ(0x11, f.op->WriteModuleSector(0, 1, 2, 17, 3, 0x40, data.data(), 300));
        const std::vector<SPathCommand> s = Sends(f);
        ASSERT_EQ(4u, s.size());
        EXPECT_EQ(51, s[3].data[5]);
    }
    {
        // The sector erase leaves the access closed even when the erase fails.
        tqtest::CReceiverOPFixture f;
        f.path.Script({0, {}});
        f.path.Script({kE_FAIL, {}});
        EXPECT_EQ(kE_FAIL, f.op->SendModuleSectorCommand35(0, 1, 2, 17, 3, 0x40));
        const std::vector<SPathCommand> s = Sends(f);
        ASSERT_EQ(3u, s.size());
        EXPECT_EQ((Bytes{52, 35, 51}), (Bytes{s[0].data[5], s[1].data[5], s[2].data[5]}));
    }
}

// The parameter read: offset pack 69 at 0xF50000 with byte 6 = 1 and the
// length, under 0xFF09 with 500 ms and 4096 bytes of room; at most 64 bytes
// from reply byte 15 reach the caller, whatever the query gave.
TEST(ModuleAccess, ParameterRead)
{
    tqtest::CReceiverOPFixture f;
    Bytes reply(15 + 128, 0);
    for (size_t i = 15; i < reply.size(); ++i)
        reply[i] = uint8_t(i);
    f.path.Script({0, reply});
    Bytes buffer(100, 0xEE);
    ASSERT_EQ(0, f.op->ReadModuleParam(0, 2, 5, 16, 1, 12345, 100, buffer.data()));
    const std::vector<SPathCommand> c = f.path.Commands();
    ASSERT_EQ(1u, c.size());
    EXPECT_EQ(0xFF09u, c[0].cmd);
    EXPECT_EQ(500, c[0].timeoutMs);
    EXPECT_EQ(4096, c[0].capacity);
    EXPECT_EQ((Bytes{15, 0, 0, 0, 5, 69, 1, 16, 1, 0xF5, 0, 0, 0, 0, 0, 100}), Bytes(c[0].data.begin(), c[0].data.begin() + 16));
    for (size_t i = 0; i < 64; ++i)
        EXPECT_EQ(uint8_t(15 + i), buffer[i]) << i;
    EXPECT_EQ(0xEE, buffer[64]);

    f.path.Script({kE_FAIL, {}});
    Bytes failed(8, 0xEE);
    EXPECT_EQ(kE_FAIL, f.op->ReadModuleParam(0, 2, 5, 16, 1, 0, 8, failed.data()));
    EXPECT_EQ(Bytes(8, 0), failed);
}

// The module data reads: kind 7 with the item and the half, under 0xFF08 with
// 600 ms and 128 KiB of room; 872 bytes from reply byte 13, zeros where the
// reply ends.
TEST(ModuleAccess, ModuleImageReads)
{
    struct Case {
        const char* name;
        int32_t (IReceiverOP::*read)(int32_t, int32_t, int32_t, int32_t, uint8_t*);
        uint8_t item;
    } cases[] = {
        {"cabinet", &IReceiverOP::ReadModuleCabinetBlock, 13},
        {"cabinet Ex", &IReceiverOP::ReadModuleCabinetBlockEx, 13},
        {"maximum brightness", &IReceiverOP::ReadModuleMaxBrightBlock, 12},
        {"maximum brightness Ex", &IReceiverOP::ReadModuleMaxBrightBlockEx, 12},
        {"UID", &IReceiverOP::ReadModuleUIDBlock, 14},
        {"UID Ex", &IReceiverOP::ReadModuleUIDBlockEx, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tqtest::CReceiverOPFixture f;
        Bytes reply(13 + 500);
        for (size_t i = 0; i < reply.size(); ++i)
            reply[i] = uint8_t(i * 7);
        // The image's header names its item, its length and its half.
        const Bytes header = {c.item, 0x03, 0x68, 1};
        std::copy(header.begin(), header.end(), reply.begin() + 13);
        f.path.Script({0, reply});
        Bytes image(872, 0xEE);
        ASSERT_EQ(0, (f.op.get()->*c.read)(0, 1, 3, 1, image.data()));
        const std::vector<SPathCommand> cmds = f.path.Commands();
        ASSERT_EQ(1u, cmds.size());
        EXPECT_EQ(0xFF08u, cmds[0].cmd);
        EXPECT_EQ(600, cmds[0].timeoutMs);
        EXPECT_EQ(131072, cmds[0].capacity);
        EXPECT_EQ(272u, cmds[0].data.size());
        EXPECT_EQ(c.item, cmds[0].data[12]);
        EXPECT_EQ(1, cmds[0].data[13]);
        EXPECT_EQ(3, cmds[0].data[4]);
        for (size_t i = 0; i < 872; ++i)
            ASSERT_EQ(i < header.size() ? header[i] : i < 500 ? uint8_t((i + 13) * 7) : 0, image[i]) << i;
    }
    tqtest::CReceiverOPFixture f;
    f.path.Script({kE_FAIL, {}});
    Bytes image(872, 0xEE);
    EXPECT_EQ(kE_FAIL, f.op->ReadModuleUIDBlock(0, 1, 3, 0, image.data()));
    EXPECT_EQ(Bytes(872, 0xEE), image);
}

// Paged lists: the pages, the early end, the entries taken and the refusals.
TEST(ModuleAccess, ListPages)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    auto page = [](bool more, int entries, int emptyAt = -1) {
        Bytes r(2048, 0);
        r[14] = more ? 1 : 0;
        for (int j = 0; j < entries; ++j) {
            uint8_t* e = r.data() + 20 + 16 * j;
            for (int b = 0; b < 16; ++b)
                e[b] = uint8_t(0x10 * (j + 1) + b);
            if (j == emptyAt)
                e[5] = e[6] = 0;
        }
        return r;
    };
    {
        tqtest::CReceiverOPFixture f;
        f.path.Script({0, page(true, 4)});
        f.path.Script({0, page(true, 4, 2)});   // entry 2 of page 1 ends that page
        f.path.Script({0, page(true, 4)});
        Bytes entries(10 * 16, 0xEE);
        SModuleListQuery q;
        q.total = 10;
        q.perPage = 4;
        q.item = 0x21;
        q.entries = entries.data();
        const int64_t before = clock.TotalSleptUs();
        ASSERT_EQ(0, f.op->ReadModuleListPages(0, 1, 2, &q));
        EXPECT_EQ(600, (clock.TotalSleptUs() - before) / 1000);
        const std::vector<SPathCommand> c = f.path.Commands();
        ASSERT_EQ(3u, c.size());
        for (size_t p = 0; p < 3; ++p) {
            EXPECT_EQ(0xFF08u, c[p].cmd);
            EXPECT_EQ(200, c[p].timeoutMs);
            EXPECT_EQ(2048, c[p].capacity);
            EXPECT_EQ(0x0B, c[p].data[12]);
            EXPECT_EQ(0x21, c[p].data[13]);
            EXPECT_EQ(p, c[p].data[14]);
        }
        // Pages 0 (4), 1 (2, then an empty entry) and 2 (2 of the total).
        EXPECT_EQ(8, q.count);
        EXPECT_EQ(0x10, entries[0]);
        EXPECT_EQ(0x17, entries[7]);
        EXPECT_EQ(0xEE, entries[8]);        // bytes 8-15 of an entry untouched
        EXPECT_EQ(0x20, entries[16 * 5]);   // page 1, entry 1
        EXPECT_EQ(0xEE, entries[16 * 6]);   // page 1, entry 2 was empty
        EXPECT_EQ(0x20, entries[16 * 9]);   // page 2, entry 1
    }
    {
        tqtest::CReceiverOPFixture f;
        f.path.Script({0, page(true, 4)});
        f.path.Script({0, page(false, 4)});   // bytes 14-15 zero: the read ends
        Bytes entries(10 * 16);
        SModuleListQuery q;
        q.total = 10;
        q.perPage = 4;
        q.entries = entries.data();
        const int64_t before = clock.TotalSleptUs();
        EXPECT_EQ(0, f.op->ReadModuleListPages(0, 1, 2, &q));
        EXPECT_EQ(2u, f.path.Commands().size());
        EXPECT_EQ(4, q.count);
        EXPECT_EQ(200, (clock.TotalSleptUs() - before) / 1000);
    }
    tqtest::CReceiverOPFixture f;
    Bytes entries(16);
    SModuleListQuery q;
    q.total = 1;
    q.perPage = 1;
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->ReadModuleListPages(0, 1, 2, &q));
    q.entries = entries.data();
    q.perPage = 0;
    EXPECT_EQ(kE_FAIL, f.op->ReadModuleListPages(0, 1, 2, &q));
    q.perPage = 1;
    q.total = 0;
    EXPECT_EQ(0, f.op->ReadModuleListPages(0, 1, 2, &q));
    EXPECT_TRUE(f.path.Commands().empty());
    q.total = 1;
    f.path.Script({kE_FAIL, {}});
    EXPECT_EQ(kE_FAIL, f.op->ReadModuleListPages(0, 1, 2, &q));
}

// Kind-103 lists: the pack, the wait by entries, the entries copied, a short
// reply and the end of the extended list at an empty entry.
TEST(ModuleAccess, Kind103Lists)
{
    auto reply = [](int entries, size_t size) {
        Bytes r(23 + size_t(entries) * size, 0);
        for (size_t i = 23; i < r.size(); ++i)
            r[i] = uint8_t(i);
        return r;
    };
    {
        tqtest::CReceiverOPFixture f;
        f.path.Script({0, reply(3, 8)});
        Bytes entries(3 * 8, 0xEE);
        SKind103Query q;
        q.n = 2;
        q.byteX = 0x31;
        q.byteY = 0x32;
        q.entries = entries.data();
        ASSERT_EQ(0, f.op->QueryKind103List(0, 1, 0x0102, &q));
        const std::vector<SPathCommand> c = f.path.Commands();
        ASSERT_EQ(1u, c.size());
        EXPECT_EQ(0xFF68u, c[0].cmd);
        EXPECT_EQ(5000, c[0].timeoutMs);
        EXPECT_EQ(2048, c[0].capacity);
        ASSERT_EQ(1034u, c[0].data.size());
        EXPECT_EQ((Bytes{103, 0, 0, 0x02, 0x01, 0, 0, 2, 0, 0x31, 0x32}), Bytes(c[0].data.begin(), c[0].data.begin() + 11));
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(uint8_t(23 + i), entries[i]);
    }
    {
        tqtest::CReceiverOPFixture f;
        f.path.Script({0, reply(3, 16)});
        Bytes entries(3 * 16, 0xEE);
        SKind103QueryEx q;
        q.value = 7;
        q.count = 3;
        q.entries = entries.data();
        ASSERT_EQ(0, f.op->QueryKind103ListEx(0, 1, 2, &q));
        EXPECT_EQ(5000, f.path.Commands()[0].timeoutMs);
        EXPECT_EQ(uint8_t(23 + 13), entries[13]);
        EXPECT_EQ(0xEE, entries[14]);   // bytes 14-15 of each entry are not taken
        EXPECT_EQ(uint8_t(23 + 16), entries[16]);
    }
    {
        tqtest::CReceiverOPFixture f;
        Bytes r = reply(3, 16);
        r[23 + 16] = r[23 + 17] = 0;   // the second entry is empty
        f.path.Script({0, r});
        Bytes entries(3 * 16, 0xEE);
        SKind103QueryEx q;
        q.count = 3;
        q.entries = entries.data();
        EXPECT_EQ(hvn::E_NO_RECEIVER, f.op->QueryKind103ListEx(0, 1, 2, &q));
        EXPECT_EQ(uint8_t(23), entries[0]);
        EXPECT_EQ(0xEE, entries[16]);
    }
    {
        tqtest::CReceiverOPFixture f;
        f.path.Script({0, reply(2, 8)});   // one entry short
        Bytes entries(3 * 8, 0xEE);
        SKind103Query q;
        q.n = 2;
        q.entries = entries.data();
        EXPECT_EQ(hvn::E_V_ELEMENT_SIZE, f.op->QueryKind103List(0, 1, 2, &q));
        EXPECT_EQ(Bytes(3 * 8, 0xEE), entries);
    }
    tqtest::CReceiverOPFixture f;
    Bytes entries(16);
    SKind103QueryEx q;
    q.count = 200;   // more than a reply could hold
    q.entries = entries.data();
    EXPECT_EQ(hvn::E_VALUE_TOO_WIDE, f.op->QueryKind103ListEx(0, 1, 2, &q));
    SKind103Query none;
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->QueryKind103List(0, 1, 2, &none));
    EXPECT_TRUE(f.path.Commands().empty());
}

// Pixel points: the entry's fields, the placing by card and port, the cap at
// 480, replies that announce more than they hold, and a card not stored.
TEST(ModuleAccess, PixelPoints)
{
    tqtest::CReceiverOPFixture f;
    auto param = PlainModules();
    AddCard(f, 0, 1, 2, 256, 64, 128, 128);
    f.processorInfo.areas[{0, 1}] = SPortArea{1000, 2000, 512, 512};
    std::vector<SPixelDetectPoint> points(480);
    int32_t count = -1;

    // 08 41 23: module 1, row 1, kind 0, column 0x123 (module 2 along the
    // chain at order 0x23 = 35): sequence entry 128 + 35 = 163, x 35, y 2;
    // module origin (128, 32).
    f.path.Script({0, PixelReply(2, {0x084123, 0x003001})});
    ASSERT_EQ(0, f.op->ReadPixelDetectPoints(0, 1, 2, 9, points.data(), &count, param.get()));
    const std::vector<SPathCommand> c = f.path.Commands();
    ASSERT_EQ(1u, c.size());
    EXPECT_EQ(0xFF0Du, c[0].cmd);
    EXPECT_EQ(2000, c[0].timeoutMs);
    EXPECT_EQ(2048, c[0].capacity);
    EXPECT_EQ((Bytes{12, 0, 0, 0, 2, 2, 9}), Bytes(c[0].data.begin(), c[0].data.begin() + 7));
    ASSERT_EQ(2, count);
    EXPECT_EQ(0, points[0].scIndex);
    EXPECT_EQ(1, points[0].portIndex);
    EXPECT_EQ(2, points[0].rcvIndex);
    EXPECT_EQ(128 + 35 + 256 + 1000, points[0].x);
    EXPECT_EQ(32 + 2 + 64 + 2000, points[0].y);
    EXPECT_EQ(0, points[0].kind);
    // 00 30 01: module 0, row 0, kind 3, column 1.
    EXPECT_EQ(1 + 256 + 1000, points[1].x);
    EXPECT_EQ(64 + 2000, points[1].y);
    EXPECT_EQ(3, points[1].kind);

    // 500 announced and held: 480 taken.
    f.path.Script({0, PixelReply(500, std::vector<uint32_t>(500, 0x000001))});
    ASSERT_EQ(0, f.op->ReadPixelDetectPoints(0, 1, 2, 9, points.data(), &count, param.get()));
    EXPECT_EQ(480, count);

    // 5 announced, 2 held: only the 2 (the rest would be read from the
    // cleared buffer as points at module 0, row 0, column 0).
    f.path.Script({0, PixelReply(5, {0x000002, 0x000003})});
    ASSERT_EQ(0, f.op->ReadPixelDetectPoints(0, 1, 2, 9, points.data(), &count, param.get()));
    EXPECT_EQ(2, count);
    EXPECT_EQ(3 + 256 + 1000, points[1].x);

    // A point outside the mapping (row 20: no such line) is skipped.
    f.path.Script({0, PixelReply(2, {0x050005, 0x000004})});
    ASSERT_EQ(0, f.op->ReadPixelDetectPoints(0, 1, 2, 9, points.data(), &count, param.get()));
    EXPECT_EQ(1, count);

    // No reply of points; a failed query leaves the count.
    f.path.Script({0, PixelReply(0, {})});
    ASSERT_EQ(0, f.op->ReadPixelDetectPoints(0, 1, 2, 9, points.data(), &count, param.get()));
    EXPECT_EQ(0, count);
    count = 7;
    f.path.Script({kE_FAIL, {}});
    EXPECT_EQ(kE_FAIL, f.op->ReadPixelDetectPoints(0, 1, 2, 9, points.data(), &count, param.get()));
    EXPECT_EQ(7, count);

    f.path.ClearCommands();
    EXPECT_EQ(kE_FAIL, f.op->ReadPixelDetectPoints(0, 1, 3, 9, points.data(), &count, param.get()));
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->ReadPixelDetectPoints(0, 1, 2, 9, points.data(), &count, nullptr));
    EXPECT_TRUE(f.path.Commands().empty());
}

// A module-information entry decoded into a monitor record.
TEST(ModuleAccess, MonitorEntryDecoding)
{
    Bytes e(41, 0);
    e[0] = 3;
    e[2] = 1;
    e[18] = 0xFB;   // -5 degrees
    e[19] = 4;      // + 0.25
    e[20] = 45;
    e[21] = 50;
    tq::StoreU16BE(e.data() + 22, 3100);
    tq::StoreU32BE(e.data() + 24, 0x01020304);
    e[28] = 0xA1;
    e[29] = 0xA2;
    e[32] = 9;
    e[34] = 0xB1;
    e[37] = 0xB4;
    e[38] = 0xC1;
    e[39] = 0xC2;
    e[40] = 0x77;
    Bytes r(39, 0xEE);
    CReceiverOP::DecodeMonitorEntry(e.data(), 0x0C, 0x0D, r.data());
    auto f32 = [&](size_t at) {
        const uint32_t bits = tq::LoadU32LE(r.data() + at);
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    };
    EXPECT_EQ(1, r[0]);
    EXPECT_EQ(1, r[1]);
    EXPECT_EQ(0x0C, r[2]);
    EXPECT_EQ(0x0D, r[3]);
    EXPECT_FLOAT_EQ(-4.75f, f32(4));
    EXPECT_FLOAT_EQ(45.5f, f32(8));
    EXPECT_NEAR(5.000117, f32(12), 1e-5);
    EXPECT_EQ(0x01020304u, tq::LoadU32LE(r.data() + 16));
    EXPECT_EQ((Bytes{0xA1, 0xA2}), Bytes(r.begin() + 20, r.begin() + 22));
    EXPECT_EQ(1, r[22]);
    EXPECT_EQ(0, r[23]);
    EXPECT_EQ((Bytes{0xB1, 0, 0, 0xB4, 0xC1, 0xC2}), Bytes(r.begin() + 24, r.begin() + 30));
    EXPECT_EQ(0x77, r[30]);
    EXPECT_EQ(Bytes(8, 0), Bytes(r.begin() + 31, r.end()));
}

// Raw-Ethernet links: module information from one 1024-byte frame per
// stored card; the monitor records of the cards take the decoded entries in
// their first free entry; more stored cards than entries raise the report.
TEST(ModuleAccess, RawModuleInformationAndMonitor)
{
    tqtest::CReceiverOPFixture f(51, 16);
    for (int32_t k = 0; k < 3; ++k)
        AddCard(f, 0, 0, k, 0, 0, 64, 64);
    auto monitor = [&](int32_t rcv, std::vector<uint8_t> used) {
        auto* m = new SRcvModuleDataRecord;
        m->scIndex = 0;
        m->portIndex = 0;
        m->rcvIndex = rcv;
        m->count = int32_t(used.size());
        m->data.assign(used.size() * 39, 0);
        for (size_t i = 0; i < used.size(); ++i)
            m->data[i * 39 + 1] = used[i];
        f.store.AddModuleMonitor(m);
        return m;
    };
    SRcvModuleDataRecord* m0 = monitor(0, {1, 0, 0});
    SRcvModuleDataRecord* m1 = monitor(1, {1, 1});
    const Bytes m1Before = m1->data;
    Bytes frames(2 * 1024, 0);
    for (int k = 0; k < 2; ++k) {
        uint8_t* e = frames.data() + 1024 * k + 13;
        e[0] = 1;
        e[1] = 1;
        e[18] = uint8_t(30 + k);
    }
    f.path.Script({0, frames});
    tqtest::AssertCapture reports;
    ASSERT_EQ(0, f.op->ReadModuleMonitor(0, 0, 0x0C, 0x0D));
    const std::vector<SPathCommand> c = f.path.Commands();
    ASSERT_EQ(1u, c.size());
    EXPECT_EQ(0x8085u, c[0].cmd);
    EXPECT_EQ(0, c[0].param2);
    EXPECT_EQ(200, c[0].timeoutMs);
    EXPECT_EQ(3 * 1024, c[0].capacity);   // one frame per stored card
    EXPECT_EQ((Bytes{7, 0, 0, 0xFF, 0xFF, 0xFF, 1, 0, 0x43, 0x57, 0x83, 0x97, 8, 0x0C, 0x0D}),
              Bytes(c[0].data.begin(), c[0].data.begin() + 15));
    ASSERT_EQ(1u, reports.Count());
    EXPECT_EQ("0", reports.Reports()[0].expression);
    // Card 0: entry 1 was the first free one.
    EXPECT_EQ(0, m0->data[0 * 39 + 2]);
    EXPECT_EQ(1, m0->data[1 * 39 + 1]);
    EXPECT_EQ(0x0C, m0->data[1 * 39 + 2]);
    EXPECT_EQ(0, m0->data[2 * 39 + 2]);
    // Card 1 had no free entry.
    EXPECT_EQ(m1Before, m1->data);

    // The records as handed out: 41 bytes a card from byte 13 of each frame.
    f.path.Script({0, frames});
    Bytes records(3 * 41, 0xEE);
    int32_t count = -1;
    ASSERT_EQ(0, f.op->QuickDetectPortModuleInfo(0, 0, 1, 2, 1, nullptr, 0, records.data(), &count));
    EXPECT_EQ(2, count);
    EXPECT_EQ(Bytes(frames.begin() + 13, frames.begin() + 54), Bytes(records.begin(), records.begin() + 41));
    EXPECT_EQ(31, records[41 + 18]);
    EXPECT_EQ(0xEE, records[82]);

    // A failed read changes no monitor record.
    const Bytes m0Before = m0->data;
    f.path.Script({kE_FAIL, {}});
    EXPECT_EQ(kE_FAIL, f.op->ReadModuleMonitor(0, 0, 0x0C, 0x0D));
    EXPECT_EQ(m0Before, m0->data);
}

// Processors: the quick detection asks 0x8081 with the port in byte 5 and
// the two body bytes; the caller gets the first 41 bytes of each parsed
// record, for the cards the store knows on the port.
TEST(ModuleAccess, QuickModuleInformationOfProcessors)
{
    tqtest::CReceiverOPFixture f(17, 1);
    AddCard(f, 0, 2, 0, 0, 0, 64, 64);
    // Two reply records with every field: payload byte a is 0x80 + a.
    Bytes reply;
    for (int k = 0; k < 2; ++k) {
        Bytes r(64, 0);
        r[0] = 0xEE;
        r[4] = 0x38;
        r[7] = 0x01;
        r[8] = 43;
        for (int a = 0; a < 43; ++a)
            r[size_t(9 + a)] = uint8_t(0x80 + a);
        reply.insert(reply.end(), r.begin(), r.end());
    }
    f.path.Script({0, reply});
    Bytes records(2 * 41, 0xEE);
    int32_t count = -1;
    ASSERT_EQ(0, f.op->QuickDetectPortModuleInfo(0, 2, 0x11, 0x22, 1, nullptr, 0, records.data(), &count));
    const std::vector<SPathCommand> c = f.path.Commands();
    ASSERT_EQ(1u, c.size());
    EXPECT_EQ(0x8081u, c[0].cmd);
    EXPECT_EQ(2, c[0].param2);
    EXPECT_EQ(500, c[0].timeoutMs);
    EXPECT_EQ(65536, c[0].capacity);
    EXPECT_EQ(2, c[0].data[5]);
    // One card stored: one record, the parser's first 41 bytes.
    EXPECT_EQ(1, count);
    EXPECT_EQ(0x80, records[0]);
    EXPECT_EQ(0x80 + 42, records[22]);   // the overlapping field
    EXPECT_EQ(0x80 + 34, records[33]);
    EXPECT_EQ(0, records[40]);
    EXPECT_EQ(0xEE, records[41]);

    const int32_t unknown[] = {99};
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->QuickDetectPortModuleInfo(0, 2, 0, 0, 0, unknown, 1, records.data(), &count));
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->QuickDetectPortModuleInfo(-1, 2, 0, 0, 1, nullptr, 0, records.data(), &count));
    f.path.Script({0, Bytes(64, 0)});   // a record without a valid head
    EXPECT_NE(0, f.op->QuickDetectPortModuleInfo(0, 2, 0, 0, 1, nullptr, 0, records.data(), &count));
    EXPECT_EQ(0, count);
}
