// The card toolkit on a scripted command path: the exact packs of the save,
// the gamut coefficients and the register records, what getters hand over,
// the command exchange and the port word, the refusals of the card-memory,
// flash-block and seam operations, and the seam codes and block grid.
#include "receiver/ReceiverOP.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using tqtest::CReceiverOPFixture;
using tqtest::SPathAnswer;
using tqtest::SPathCommand;

constexpr int32_t kSeam = CReceiverOP::kOpSeamCoef;
constexpr int32_t kTransfer = CReceiverOP::kOpTransfer;

Bytes Slice(const Bytes& b, size_t at, size_t n) { return Bytes(b.begin() + long(at), b.begin() + long(at + n)); }

// A reply frame with `data` from byte `at` (the head zero but for bytes 13-14).
Bytes ReplyWith(const Bytes& data, size_t at = 15, size_t length = 0)
{
    Bytes r(std::max(length, at + data.size()), 0);
    std::copy(data.begin(), data.end(), r.begin() + long(at));
    return r;
}

struct Fixture : CReceiverOPFixture {
    Fixture() : scoped(&clock) {}
    tq::VirtualClock clock;
    tq::ScopedClock scoped;
};

} // namespace

// --- registers --------------------------------------------------------------------

// The save's five selection bytes follow the flag bits; bit 7 sends the
// command without them.
TEST(CardRegisters, SaveToFlashSelection)
{
    struct SRow {
        uint8_t flag;
        uint8_t command;
        Bytes body;   // pack bytes 10-14
    } rows[] = {
        {0x00, 119, {1, 1, 1, 0, 0}}, {0x01, 119, {0, 1, 1, 0, 0}}, {0x06, 119, {1, 0, 0, 0, 0}},
        {0x18, 119, {1, 1, 1, 1, 1}}, {0x80, 121, {0, 0, 0, 0, 0}}, {0x9F, 121, {0, 0, 0, 0, 0}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(int(row.flag));
        Fixture f;
        EXPECT_EQ(0, f.op->SaveToFlash(0, 1, 5, &row.flag));
        const auto cmds = f.path.Commands();
        ASSERT_EQ(1u, cmds.size());
        EXPECT_EQ("SendCmd", cmds[0].op);
        EXPECT_EQ(0x8082u, cmds[0].cmd);
        EXPECT_EQ(1, cmds[0].param1);
        EXPECT_EQ(2, cmds[0].param2);
        const Bytes& p = cmds[0].data;
        ASSERT_EQ(128u, p.size());
        EXPECT_EQ(Bytes({6, 0, 0, 0, 5, row.command}), Slice(p, 0, 6));
        EXPECT_EQ(row.body, Slice(p, 10, 5));
    }
    Fixture f;
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->SaveToFlash(0, 0, 0, nullptr));
    EXPECT_TRUE(f.path.Commands().empty());
}

// Nine floats go out as big-endian words of value x 65535, truncated, and
// saturate at the word's limits.
TEST(CardRegisters, ColorGamutCoefWords)
{
    Fixture f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float coef[9] = {1.0f, 0.5f, 1.2f, 0.0f, -0.25f, nan, 0.25f, 0.0078125f, 0.99999f};
    EXPECT_EQ(0, f.op->SetColorGamutCoef(0, 0, 3, coef));
    const auto cmds = f.path.Commands();
    ASSERT_EQ(1u, cmds.size());
    const Bytes& p = cmds[0].data;
    EXPECT_EQ(Bytes({25, 0, 0, 0, 3, 133, 0, 0, 0, 44, 0, 0, 0, 18}), Slice(p, 0, 14));
    EXPECT_EQ(Bytes({0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0x3F, 0xFF, 0x01, 0xFF, 0xFF, 0xFE}),
              Slice(p, 14, 18));
}

// Flags: any non-zero byte is true for the coefficient source, only 1 for
// register 62; a raw byte is handed over as it came.
TEST(CardRegisters, FlagGetters)
{
    for (uint8_t byte : {0, 1, 2, 0x80, 0xFF}) {
        SCOPED_TRACE(int(byte));
        Fixture f;
        f.path.SetDefaultAnswer({0, ReplyWith({byte})});
        bool from = !byte;
        bool r62 = !(byte == 1);
        uint8_t raw = 0x5A;
        EXPECT_EQ(0, f.op->GetCaliCoefFrom(0, 0, 0, &from));
        EXPECT_EQ(0, f.op->GetRegister62(0, 0, 0, &r62));
        EXPECT_EQ(0, f.op->GetEnableCorrect(0, 0, 0, &raw));
        EXPECT_EQ(byte != 0, from);
        EXPECT_EQ(byte == 1, r62);
        EXPECT_EQ(byte, raw);
        const auto cmds = f.path.Commands();
        ASSERT_EQ(3u, cmds.size());
        EXPECT_EQ("QueryCmd", cmds[0].op);
        EXPECT_EQ(0xFF09u, cmds[0].cmd);
        EXPECT_EQ(500, cmds[0].timeoutMs);
        EXPECT_EQ(Bytes({25, 0, 0, 0, 0, 68, 0, 0, 0, 75, 0, 0, 0, 1}), Slice(cmds[0].data, 0, 14));
        EXPECT_EQ(Bytes({0, 0, 0, 62}), Slice(cmds[1].data, 6, 4));
        EXPECT_EQ(Bytes({0, 0, 0, 64}), Slice(cmds[2].data, 6, 4));
    }
}

// A read of 300 bytes asks the card for 300 and hands over 256; a getter
// whose query failed returns the failure and leaves zeros; every read waits
// 20 ms first.
TEST(CardRegisters, ReadsHandOverWhatTheyMay)
{
    Fixture f;
    Bytes data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i + 1);
    f.path.Script({0, ReplyWith(data)});
    Bytes buffer(300, 0xEE);
    EXPECT_EQ(0, f.op->ReadRegisters(0, 0, 1, 280, 300, buffer.data()));
    EXPECT_EQ(Slice(data, 0, 256), Slice(buffer, 0, 256));
    EXPECT_EQ(Bytes(44, 0xEE), Slice(buffer, 256, 44));
    EXPECT_EQ(Bytes({0, 0, 1, 0x18, 0, 0, 1, 0x2C}), Slice(f.path.Commands()[0].data, 6, 8));
    EXPECT_EQ(20000, f.clock.TotalSleptUs());

    f.path.Script({int32_t(E_FAIL), ReplyWith({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9})});
    char name[20];
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(int32_t(E_FAIL), f.op->GetName(0, 0, 1, name));
    EXPECT_EQ(std::string(20, '\0'), std::string(name, 20));
    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    SRegister280Record r280;
    r280.c = 7;
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->GetRegister280Record(0, 0, 1, &r280));
    EXPECT_EQ(0u, r280.c);
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->GetRegister0(0, 0, 1, nullptr));
}

// Register 127 and the 16 bytes of 206 go out big-endian value by value, as
// the getter reads them; a failed first read leaves the record alone.
TEST(CardRegisters, Register127Record)
{
    Fixture f;
    SRegister127Record in;
    in.a = 0x0102; in.b = 0x0304; in.c = 0x0506; in.d = 0x0708; in.e = 0x090A;
    in.f = 0x0B0C; in.g = 0x0D0E; in.h = 0x0F10; in.i = 0x1112;
    EXPECT_EQ(0, f.op->SetRegister127Record(0, 0, 2, &in));
    auto cmds = f.path.Commands();
    ASSERT_EQ(2u, cmds.size());
    EXPECT_EQ(Bytes({0, 0, 0, 127, 0, 0, 0, 2, 1, 2}), Slice(cmds[0].data, 6, 10));
    EXPECT_EQ(Bytes({0, 0, 0, 206, 0, 0, 0, 16, 5, 6, 9, 10, 3, 4, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18}),
              Slice(cmds[1].data, 6, 24));

    f.path.ClearCommands();
    f.path.Script({0, ReplyWith(Slice(cmds[0].data, 14, 2))});
    f.path.Script({0, ReplyWith(Slice(cmds[1].data, 14, 16))});
    SRegister127Record out;
    EXPECT_EQ(0, f.op->GetRegister127Record(0, 0, 2, &out));
    EXPECT_EQ(0, std::memcmp(&in, &out, sizeof in));

    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    SRegister127Record kept = in;
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->GetRegister127Record(0, 0, 2, &kept));
    EXPECT_EQ(0, std::memcmp(&in, &kept, sizeof in));
}

// Register 89: the write with command 134, 50 ms, command 135, 80 ms, then
// the save, whose result is returned even when the first write failed.
TEST(CardRegisters, Register89WriteCommitSave)
{
    Fixture f;
    f.path.Script({int32_t(E_FAIL), {}});
    f.path.Script({0, {}});
    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->SetRegister89(0, 0, 4, 0x42));
    const auto cmds = f.path.Commands();
    ASSERT_EQ(3u, cmds.size());
    EXPECT_EQ(Bytes({25, 0, 0, 0, 4, 134, 0, 0, 0, 89, 0, 0, 0, 1, 0x42}), Slice(cmds[0].data, 0, 15));
    EXPECT_EQ(Bytes({25, 0, 0, 0, 4, 135, 0, 0, 0, 0, 0, 0, 0, 0}), Slice(cmds[1].data, 0, 14));
    EXPECT_EQ(Bytes({6, 0, 0, 0, 4, 119}), Slice(cmds[2].data, 0, 6));
    EXPECT_EQ(Bytes({0, 1, 1, 0, 0}), Slice(cmds[2].data, 10, 5));
    EXPECT_EQ(130000, f.clock.TotalSleptUs());
}

// --- control packs -----------------------------------------------------------------------

// Command 102 always addresses every card of the port; an item travels low
// word first, each word big-endian; the item list pauses 200 ms after a
// set flag only.
TEST(CardControlPacks, PackBytes)
{
    Fixture f;
    EXPECT_EQ(0, f.op->SendCommand102(1, 2, 0x5C));
    const uint64_t item = (uint64_t(1) << 32) | 2;
    SItemListParam list;
    list.kind = 60;
    list.value = 0x11223344;
    list.flag = 1;
    list.mark = 4;
    list.count = 1;
    list.items = &item;
    EXPECT_EQ(0, f.op->SendItemListPack(1, 2, 7, &list));
    EXPECT_EQ(200000, f.clock.TotalSleptUs());
    list.flag = 0;
    EXPECT_EQ(0, f.op->SendItemListPack(1, 2, 7, &list));
    EXPECT_EQ(200000, f.clock.TotalSleptUs());
    list.flag = 1;
    f.path.Script({int32_t(E_FAIL), {}});
    EXPECT_EQ(int32_t(E_FAIL), f.op->SendItemListPack(1, 2, 7, &list));
    EXPECT_EQ(200000, f.clock.TotalSleptUs());

    const auto cmds = f.path.Commands();
    ASSERT_EQ(4u, cmds.size());
    EXPECT_EQ(Bytes({6, 0, 0, 0xFF, 0xFF, 102}), Slice(cmds[0].data, 0, 6));
    EXPECT_EQ(0x5C, cmds[0].data[10]);
    EXPECT_EQ(2, cmds[0].param1);
    EXPECT_EQ(Bytes({60, 0, 0, 0, 7, 129}), Slice(cmds[1].data, 0, 6));
    EXPECT_EQ(Bytes({0x44, 0x33, 0x22, 0x11, 5, 1, 0, 0, 0, 2, 0, 0, 0, 1}), Slice(cmds[1].data, 11, 14));
    EXPECT_EQ(130, cmds[2].data[5]);
}

// The exchange: status and length field - 7 from the reply, the data from
// byte 3 in a new array (the old one freed); kind 18 ends with the result,
// but not when the data pointer is null; a length field that does not fit
// the reply leaves the record's reply alone.
TEST(CardControlPacks, ExchangeCommand)
{
    Fixture f;
    Bytes body(64, 0xB0);
    SCommandExchange ex;
    ex.command = 0x21;
    ex.length = 64;
    ex.data = body.data();
    ex.reply = new uint8_t[4]{1, 2, 3, 4};
    Bytes reply(1024, 0);
    reply[0] = 0x55;
    reply[1] = 12;   // 12 - 7 = 5 data bytes
    reply[2] = 0;
    for (int i = 0; i < 5; ++i)
        reply[3 + i] = uint8_t(0xC0 + i);
    f.path.Script({0, reply});
    EXPECT_EQ(0, f.op->ExchangeCommand(0, 3, 9, &ex));
    EXPECT_EQ(0x55, ex.status);
    ASSERT_EQ(5, ex.replyLength);
    EXPECT_EQ(Bytes({0xC0, 0xC1, 0xC2, 0xC3, 0xC4}), Bytes(ex.reply, ex.reply + 5));
    auto cmds = f.path.Commands();
    ASSERT_EQ(1u, cmds.size());
    EXPECT_EQ(0x8084u, cmds[0].cmd);
    EXPECT_EQ(0, cmds[0].param2);
    EXPECT_EQ(2000, cmds[0].timeoutMs);
    EXPECT_EQ(Bytes({29, 0, 0, 0, 9, 0x21, 0, 71}), Slice(cmds[0].data, 0, 8));
    EXPECT_TRUE(f.table.IsIdle(kTransfer));
    EXPECT_EQ(0, f.table.GetResult(kTransfer));

    struct SBad {
        uint8_t low, high;
    } bad[] = {{6, 0}, {0, 0}, {0x05, 0x04} /* 1029 - 7 = 1022 > 1021 */, {0xFF, 0xFF}};
    for (const SBad& b : bad) {
        SCOPED_TRACE(int(b.low) + 256 * int(b.high));
        reply[1] = b.low;
        reply[2] = b.high;
        f.path.Script({0, reply});
        uint8_t* before = ex.reply;
        EXPECT_EQ(hvn::E_MALFORMED, f.op->ExchangeCommand(0, 3, 9, &ex));
        EXPECT_EQ(before, ex.reply);
        EXPECT_EQ(5, ex.replyLength);
        EXPECT_EQ(hvn::E_MALFORMED, f.table.GetResult(kTransfer));
    }
    reply[1] = 0x04;   // 1028 - 7 = 1021: the most the reply holds
    reply[2] = 0x04;
    f.path.Script({0, reply});
    EXPECT_EQ(0, f.op->ExchangeCommand(0, 3, 9, &ex));
    EXPECT_EQ(1021, ex.replyLength);

    // 63 bytes: refused by the pack, still ending the kind.
    f.path.ClearCommands();
    ASSERT_EQ(0, f.table.Begin(kTransfer));
    ex.length = 63;
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->ExchangeCommand(0, 3, 9, &ex));
    EXPECT_TRUE(f.table.IsIdle(kTransfer));
    EXPECT_EQ(hvn::E_BAD_ARG, f.table.GetResult(kTransfer));
    // No data: nothing happens to the kind.
    ASSERT_EQ(0, f.table.Begin(kTransfer));
    ex.data = nullptr;
    EXPECT_EQ(hvn::E_NULL_ARG, f.op->ExchangeCommand(0, 3, 9, &ex));
    EXPECT_FALSE(f.table.IsIdle(kTransfer));
    EXPECT_TRUE(f.path.Commands().empty());
    f.table.End(kTransfer, true);
    delete[] ex.reply;
}

// The port word is bytes 9-10 of the broadcast query's reply, big-endian; a
// failed query leaves the caller's word alone.
TEST(CardControlPacks, QueryPortWord)
{
    Fixture f;
    Bytes reply(64, 0);
    reply[9] = 0x12;
    reply[10] = 0x34;
    f.path.Script({0, reply});
    uint16_t word = 0;
    EXPECT_EQ(0, f.op->QueryPortWord(0, 5, 77, &word));
    EXPECT_EQ(0x1234, word);
    const auto cmds = f.path.Commands();
    ASSERT_EQ(1u, cmds.size());
    EXPECT_EQ(0x8081u, cmds[0].cmd);
    EXPECT_EQ(600, cmds[0].timeoutMs);
    EXPECT_EQ(2048, cmds[0].capacity);
    EXPECT_EQ(Bytes({7, 0, 0, 0xFF, 0xFF, 0xFF, 1, 2}), Slice(cmds[0].data, 0, 8));
    EXPECT_EQ(0xF3, cmds[0].data[16]);
    f.path.Script({hvn::E_REPLY_TIMEOUT, reply});
    word = 0xBEEF;
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->QueryPortWord(0, 5, 0, &word));
    EXPECT_EQ(0xBEEF, word);
}

// --- card memory and flash blocks ----------------------------------------------------------

// Refused before anything goes out: a stored-record buffer below the 1024
// bytes the first read fills, parameter-area and FCCL writes whose pages
// would pass page or block 255, reads into nothing.
TEST(CardMemory, RefusedBeforeSending)
{
    Fixture f;
    Bytes buffer(4096);
    int32_t length = 1023;
    SStoredRecordBuffer stored{buffer.data(), &length};
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->ReadStoredParam(0, 0, 0, &stored));
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->ReadStoredLayout(0, 0, 0, &stored));
    EXPECT_EQ(1023, length);
    length = 4096;
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->ReadStoredLayoutEx(2048, 0, 0, buffer.data(), &length));

    Bytes data(256 * 224 + 1, 1);   // 225 pages from 32: past page 255
    SRcvParamAreaData area{data.data(), int32_t(data.size()), 1};
    EXPECT_EQ(hvn::E_VALUE_TOO_WIDE, f.op->WriteParamArea(0, 0, 0, &area));
    area.length = 256 * 224;        // exactly to page 255
    area.copyFlag = 0;              // from 48: 208 pages fit, 224 do not
    EXPECT_EQ(hvn::E_VALUE_TOO_WIDE, f.op->WriteParamArea(0, 0, 0, &area));
    EXPECT_EQ(hvn::E_VALUE_TOO_WIDE, f.op->WriteParamAreaEx(0, 0, 0, data.data(), 256 * 209, 0));
    Bytes fccl(size_t(256) * 256 * 228 + 1, 0);   // would need block 256
    SRcvFCCLParam param;
    param.data = fccl.data();
    param.length = int32_t(fccl.size());
    EXPECT_EQ(hvn::E_VALUE_TOO_WIDE, f.op->WriteFcclData(0, 0, 0, param));
    EXPECT_EQ(hvn::E_VALUE_TOO_WIDE, f.table.GetResult(CReceiverOP::kOpFcclData));
    EXPECT_TRUE(f.table.IsIdle(CReceiverOP::kOpFcclData));
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->ReadRcvBlock(0, 0, 0, 7, 0, 16, nullptr));
    EXPECT_EQ(0, f.op->ReadRcvBlock(0, 0, 0, 7, 0, 0, nullptr));
    EXPECT_TRUE(f.path.Commands().empty());

    // From page 32, 224 pages end at 255 and go.
    area.copyFlag = 1;
    EXPECT_EQ(0, f.op->WriteParamArea(0, 0, 0, &area));
    EXPECT_EQ(1u + 224u + 1u, f.path.Commands().size());
}

// A page that did not go out is the write's failure: the FCCL write stops
// there, still saves, and returns the page's code (not the save's 0); the
// parameter-area writes return it at once, the form without the save too.
TEST(CardMemory, FailedPageIsTheWritesResult)
{
    {
        Fixture f;
        const Bytes data(600, 0x3C);
        SRcvFCCLParam param;
        param.data = data.data();
        param.length = int32_t(data.size());
        f.path.Script({0, {}});                     // the preparation
        f.path.Script({0, {}});                     // page 0
        f.path.Script({hvn::E_REPLY_TIMEOUT, {}});  // page 1
        EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->WriteFcclData(0, 0, 1, param));
        EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.table.GetResult(CReceiverOP::kOpFcclData));
        EXPECT_TRUE(f.table.IsIdle(CReceiverOP::kOpFcclData));
        const auto cmds = f.path.Commands();
        ASSERT_EQ(4u, cmds.size());   // preparation, pages 0 and 1, the save
        EXPECT_EQ(Bytes({38, 0, 0, 0, 1, 133, 0, 28, 1}), Slice(cmds[2].data, 0, 9));
        EXPECT_EQ(Bytes({6, 0, 0, 0, 1, 119}), Slice(cmds[3].data, 0, 6));
        EXPECT_EQ(Bytes({1, 1, 1, 0, 1}), Slice(cmds[3].data, 10, 5));
    }
    const Bytes area(300, 0x5A);
    struct SRow {
        const char* name;
        bool ex;
    } rows[] = {{"with the save", false}, {"without the save", true}};
    for (const SRow& r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        f.path.Script({0, {}});                     // the erase
        f.path.Script({hvn::E_REPLY_TIMEOUT, {}});  // page 32
        SRcvParamAreaData data{area.data(), int32_t(area.size()), 1};
        EXPECT_EQ(hvn::E_REPLY_TIMEOUT, r.ex ? f.op->WriteParamAreaEx(0, 0, 0, area.data(), 300, 1)
                                             : f.op->WriteParamArea(0, 0, 0, &data));
        EXPECT_EQ(2u, f.path.Commands().size());   // no second page, no save
    }
}

// A link command goes to the chain with that address only.
TEST(CardMemory, LinkCommandNeedsItsChain)
{
    Fixture f;
    EXPECT_EQ(0, f.op->SendLinkCommand(0));
    EXPECT_EQ(hvn::E_NULL_ARG, f.op->SendLinkCommand(0x0A000001));
    SColorBlockRecord record;
    EXPECT_EQ(hvn::E_NULL_ARG, f.op->WriteColorBlock(3, 0, 0, &record));
    EXPECT_EQ(0, f.op->WriteColorBlock(0, 0, 0, &record));
    EXPECT_EQ(4u, f.path.Commands().size());   // two erases, two writes
}

// --- seams ------------------------------------------------------------------------------

// The block grid: even block widths of at most 1024 bytes a block; a side of
// 0 is refused.
TEST(CardSeams, BlockGrid)
{
    Fixture f;
    struct SRow {
        int32_t w, h, width, across, rows, down;
    } rows[] = {
        {256, 128, 256, 1, 4, 32}, {1030, 20, 516, 2, 1, 20}, {256, 130, 256, 1, 4, 33},
        {1024, 512, 1024, 1, 1, 512}, {1, 1, 2, 1, 512, 1}, {4096, 4096, 1024, 4, 1, 4096}, {3, 1025, 4, 1, 256, 5},
    };
    for (const SRow& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
        int32_t width = 0, across = 0, perBlock = 0, down = 0;
        EXPECT_EQ(0, f.op->SplitSeamBlocks(r.w, r.h, &width, &across, &perBlock, &down));
        EXPECT_EQ(r.width, width);
        EXPECT_EQ(r.across, across);
        EXPECT_EQ(r.rows, perBlock);
        EXPECT_EQ(r.down, down);
    }
    int32_t a = 9, b = 9, c = 9, d = 9;
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->SplitSeamBlocks(0, 10, &a, &b, &c, &d));
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->SplitSeamBlocks(10, 0, &a, &b, &c, &d));
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->SplitSeamBlocks(-4, 10, &a, &b, &c, &d));
    EXPECT_EQ(9, a);
}

// Floats to codes clamp the caller's floats; codes read back to floats;
// 128 and 255 both mean 1.0.
TEST(CardSeams, Codes)
{
    Fixture f;
    std::vector<float> v = {1.0f, 0.0f, 0.3f, 2.0f, 1e-8f, 0.50390625f, 1.4921875f, 0.75f, 0.751953125f, 1.25f};
    std::vector<uint8_t> codes(v.size(), 0xEE);
    EXPECT_EQ(0, f.op->SeamCoefToBytes(v.data(), codes.data(), int32_t(v.size())));
    EXPECT_EQ(Bytes({128, 0, 1, 254, 0, 1, 254, 64, 65, 192}), codes);
    EXPECT_FLOAT_EQ(0.50390625f, v[2]);
    EXPECT_FLOAT_EQ(1.4921875f, v[3]);
    EXPECT_FLOAT_EQ(0.751953125f, v[8]);   // in range: kept, coded half away from zero

    std::vector<tq::AssertReport> reports;
    auto old = tq::SetAssertSink([&](const tq::AssertReport& r) { reports.push_back(r); });
    float nan = std::numeric_limits<float>::quiet_NaN();
    uint8_t code = 0xEE;
    EXPECT_EQ(0, f.op->SeamCoefToBytes(&nan, &code, 1));
    tq::SetAssertSink(old);
    EXPECT_EQ(0, code);
    EXPECT_EQ(1u, reports.size());

    const Bytes in = {0, 128, 255, 1, 127, 129, 254};
    std::vector<float> out(in.size(), -1.0f);
    EXPECT_EQ(0, f.op->BytesToSeamCoef(in.data(), out.data(), int32_t(in.size())));
    const std::vector<float> expected = {0.0f, 1.0f, 1.0f, 0.50390625f, 0.99609375f, 1.00390625f, 1.4921875f};
    EXPECT_EQ(expected, out);
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->BytesToSeamCoef(in.data(), out.data(), -1));
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->SeamCoefToBytes(nullptr, codes.data(), 1));
}

// A region reply is taken only when bytes 13 and 14 are both set, and only
// the bytes it holds are copied; a failed query is E_FAIL.
TEST(CardSeams, RegionReply)
{
    Fixture f;
    Bytes data(8, 0x11);
    SSeamRegionData region;
    region.rtRect = {2, 4, 6, 6};   // 4 x 2
    region.data = data.data();
    Bytes reply = ReplyWith({1, 2, 3, 4, 5, 6, 7, 8});
    for (auto zero : {13, 14}) {
        Bytes r = reply;
        r[13] = zero == 13 ? 0 : 1;
        r[14] = zero == 14 ? 0 : 1;
        f.path.Script({0, r});
        EXPECT_EQ(0, f.op->ReadbackRegionSeamCoef(0, 1, 2, &region));
        EXPECT_EQ(Bytes(8, 0x11), data);
    }
    const auto cmds = f.path.Commands();
    EXPECT_EQ(0xFF59u, cmds[0].cmd);
    EXPECT_EQ(200, cmds[0].timeoutMs);
    EXPECT_EQ(Bytes({88, 0, 0, 0, 2, 68, 0, 2, 0, 4, 0, 4, 0, 2}), Slice(cmds[0].data, 0, 14));
    EXPECT_EQ(18u, cmds[0].data.size());

    reply[13] = reply[14] = 1;
    f.path.Script({0, Slice(reply, 0, 20)});   // five of eight bytes
    EXPECT_EQ(0, f.op->ReadbackRegionSeamCoef(0, 1, 2, &region));
    EXPECT_EQ(Bytes({1, 2, 3, 4, 5, 0x11, 0x11, 0x11}), data);
    f.path.Script({hvn::E_REPLY_TIMEOUT, reply});
    EXPECT_EQ(int32_t(E_FAIL), f.op->ReadbackRegionSeamCoef(0, 1, 2, &region));
}

// Every refusal of a whole-card transfer ends kind 8 with its code and sends
// nothing; a start while kind 8 runs is refused.
TEST(CardSeams, WholeCardRefusals)
{
    Fixture f;
    SRcvCardRecord* card = new SRcvCardRecord();
    std::memset(card->bytes, 0, sizeof card->bytes);
    rcvcard::SetKeys(*card, 0, 1, 2);
    rcvcard::SetI32(*card, rcvcard::kWidth, 0);
    rcvcard::SetI32(*card, rcvcard::kHeight, 16);
    f.store.AddReceiver(card);
    // Card sizes past the card limit of 0x80000 pixels: one row over it, and
    // the largest sizes a record holds (their product does not fit 32 bits).
    const auto addSized = [&](int32_t rcv, int32_t width, int32_t height) {
        SRcvCardRecord* sized = new SRcvCardRecord();
        std::memset(sized->bytes, 0, sizeof sized->bytes);
        rcvcard::SetKeys(*sized, 0, 1, rcv);
        rcvcard::SetI32(*sized, rcvcard::kWidth, width);
        rcvcard::SetI32(*sized, rcvcard::kHeight, height);
        f.store.AddReceiver(sized);
    };
    addSized(4, 1024, 513);
    addSized(6, 0x7FFFFFFF, 0x7FFFFFFF);
    std::vector<float> coef(64, 1.0f);
    struct SRow {
        const char* name;
        int32_t port, rcv;
        float* coef;
        int32_t count;
        int32_t expected;
    } rows[] = {
        {"no floats", 1, 2, nullptr, 64, hvn::E_BAD_ARG},
        {"count 0", 1, 2, coef.data(), 0, hvn::E_BAD_ARG},
        {"negative count", 1, 2, coef.data(), -1, hvn::E_BAD_ARG},
        {"every port", -1, 2, coef.data(), 64, hvn::E_CHIP_UNSUPPORTED},
        {"every card", 1, -1, coef.data(), 64, hvn::E_CHIP_UNSUPPORTED},
        {"no record", 1, 3, coef.data(), 64, hvn::E_NULL_ARG},
        {"no width", 1, 2, coef.data(), 64, hvn::E_BAD_ARG},
        {"one row over the card limit", 1, 4, coef.data(), 64, hvn::E_BAD_ARG},
        {"largest sizes", 1, 6, coef.data(), 64, hvn::E_BAD_ARG},
    };
    for (const SRow& r : rows) {
        SCOPED_TRACE(r.name);
        SSeamCoefFloatData d;
        d.coef = r.coef;
        d.count = r.count;
        EXPECT_EQ(r.expected, f.op->SetSeamCoef(0, r.port, r.rcv, d));
        EXPECT_EQ(r.expected, f.table.GetResult(kSeam));
        EXPECT_EQ(r.expected, f.op->ReadbackSeamCoef(0, r.port, r.rcv, d));
        EXPECT_TRUE(f.table.IsIdle(kSeam));
    }
    ASSERT_EQ(0, f.table.Begin(kSeam));
    SSeamCoefFloatData d;
    d.coef = coef.data();
    d.count = 64;
    EXPECT_EQ(hvn::E_OP_RUNNING, f.op->SetSeamCoef(0, 1, 2, d));
    EXPECT_EQ(hvn::E_OP_RUNNING, f.op->ReadbackSeamCoef(0, 1, 2, d));
    f.table.End(kSeam, true);
    EXPECT_TRUE(f.path.Commands().empty());
}

// Asked for a worker by its progress window, a whole-card write returns at
// once; its progress steps through the window block by block (the middle
// division in integers) and the kind ends with the result.
TEST(CardSeams, WholeCardOnAWorker)
{
    Fixture f;
    SRcvCardRecord* card = new SRcvCardRecord();
    std::memset(card->bytes, 0, sizeof card->bytes);
    rcvcard::SetKeys(*card, 0, 1, 2);
    rcvcard::SetI32(*card, rcvcard::kWidth, 256);
    rcvcard::SetI32(*card, rcvcard::kHeight, 16);
    f.store.AddReceiver(card);
    std::vector<float> coef(256 * 16, 1.0f);
    SProgressRange range;
    range.startPercent = 10;
    range.endPercent = 60;
    SSeamCoefFloatData d;
    d.coef = coef.data();
    d.count = int32_t(coef.size());
    d.progress = &range;
    EXPECT_EQ(0, f.op->SetSeamCoef(0, 1, 2, d));
    ASSERT_TRUE(f.WaitIdle(kSeam));
    EXPECT_EQ(0, f.table.GetResult(kSeam));
    const std::vector<float> expected = {0.22f, 0.35f, 0.47f, 0.60f};
    const std::vector<float> got = f.progress.Of(kSeam);
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(expected[i], got[i], 1e-6f) << i;
    const auto cmds = f.path.Commands();
    ASSERT_EQ(4u, cmds.size());
    for (size_t i = 0; i < cmds.size(); ++i) {
        EXPECT_EQ(0, cmds[i].param2);   // mode 0
        EXPECT_EQ(Bytes({0, 0, 0, uint8_t(4 * i), 1, 0, 0, 4}), Slice(cmds[i].data, 6, 8));
        EXPECT_EQ(Bytes(1024, 128), Slice(cmds[i].data, 14, 1024));
    }
}
