// Marks, test mode, single control packs, the setting pack and the helpers
// around them, on a scripted command path: every pack byte for byte as it
// goes to the device set, what is refused before anything is sent, and the
// order, pauses and results of the composed operations.
#include "receiver/ReceiverOP.h"

#include "support/AssertCapture.h"
#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/ResultCodes.h"
#include "processor/base/ProcessorNicOP.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A zeroed pack of `size` bytes with the bytes given.
Bytes Pack(size_t size, std::initializer_list<std::pair<size_t, uint8_t>> bytes)
{
    // Bytes that are not listed stay 0, so an expected pack also claims that the rest of it is
    // zero. The indexes are not checked against `size`, and when an index is listed twice the
    // later value stands.
    Bytes p(size, 0);
    for (const auto& b : bytes)
        p[b.first] = b.second;
    return p;
}

// The bytes count up from the seed and wrap past 255: seed 9 gives 9, 10 and so on, with 0 at
// index 247. Neighbours differ, so data shifted by one byte fails a comparison.
Bytes SettingBytes(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(seed + i);
    return b;
}

// The card operations over the scripted path with a raw link's processor
// operations (pauses as plain sleeps) on a virtual clock.
struct SSettingOps {
    // The body runs after the members are built, so the operations can take the address of `nic`.
    // The progress callback keeps `this`, so the object has to stay where it is as long as `f.op`
    // lives.
    SSettingOps()
    {
        f.op = std::make_unique<CReceiverOP>(&nic, &f.deviceInfo, &f.path, &f.table,
                                             [this](int32_t kind, float v) { f.progress.Add(kind, v); });
    }
    // Members are destroyed in reverse order of declaration, so `nic` would be gone before `f` and
    // the operations in it that were given its address. Dropping `f.op` first keeps that pointer
    // valid for as long as they live.
    ~SSettingOps() { f.op.reset(); }
    // This is the virtual clock's total, not the time since the last call, so tests compare
    // running sums. A remainder below 1 ms is cut off.
    int64_t SleptMs() const { return clock.TotalSleptUs() / 1000; }

    // The order of the members matters: `nic` takes the address of `f.path` and `scoped` that of
    // `clock`, so each must come after what it points to.
    tqtest::CReceiverOPFixture f;
    CProcessorNicOP nic{nullptr, &f.path};
    tq::VirtualClock clock;
    tq::ScopedClock scoped{&clock};
};

// A row is one call and the one pack it must produce. The calls go through the interface, and
// their lambdas hold the records by reference, so the records must outlive the rows.
struct SPackRow {
    const char* what;
    std::function<int32_t(IReceiverOP&)> call;
    Bytes expected;
};

} // namespace

// Protects every single pack: its whole length and every byte, sent once
// with command word 0x8082, mode 2, to the sending card and port asked for.
TEST(ReceiverOPSettings, EveryPackByteForByte)
{
    tqtest::CReceiverOPFixture f;
    SGamutCoefRecord gamut;
    gamut.flag = 0x5A;
    // A word is the coefficient times 65535 with the fraction cut off: 0.5 gives 32767.5 and is
    // sent as 0x7FFF, 0.1 gives 6553. The values outside 0 to 1 are held: 2.0 becomes 0xFFFF and
    // -0.5 becomes 0.
    const float coef[9] = {1.0f, 0.5f, 0.0f, 0.25f, 2.0f, -0.5f, 0.1f, 0.75f, 0.999f};
    std::copy(coef, coef + 9, gamut.coef);
    // Card 0x0102 goes high byte first into bytes 3 and 4. The nine words fill bytes 14 to 31,
    // which puts the flag 0x5A right behind them at 32.
    Bytes gamutPack = Pack(270, {{0, 27}, {3, 0x01}, {4, 0x02}, {9, 44}, {13, 19}, {32, 0x5A}});
    const uint16_t words[9] = {0xFFFF, 0x7FFF, 0, 0x3FFF, 0xFFFF, 0, 6553, 49151, 65469};
    for (size_t i = 0; i < 9; ++i)
        tq::StoreU16BE(gamutPack.data() + 14 + 2 * i, words[i]);

    // Nine leading bytes and 8 for each of 128 modules make 1033. Module 5 starts at 9 + 8 * 5 =
    // 49; three of its four words carry the ratio low byte first, 0.5 * 4096 = 2048, and the
    // fourth stays 0.
    Bytes ratioOne = Pack(1033, {{0, 41}, {4, 5}});
    for (size_t c = 0; c < 3; ++c)
        tq::StoreU16LE(ratioOne.data() + 9 + 8 * 5 + 2 * c, 2048);
    // Module -1 is sent as 0xFFFF and fills all 128 places with 0.25 * 4096 = 1024, where a single
    // module leaves the other places 0.
    Bytes ratioAll = Pack(1033, {{0, 41}, {3, 0xFF}, {4, 0xFF}});
    for (size_t m = 0; m < 128; ++m)
        for (size_t c = 0; c < 3; ++c)
            tq::StoreU16LE(ratioAll.data() + 9 + 8 * m + 2 * c, 1024);

    // The card index 9 that the row passes shows up nowhere in this pack: bytes 3 and 4 stay 0.
    // The record takes bytes 6 to 15, its value 0x1234 low byte first.
    SKind47Record k47;
    for (uint8_t i = 0; i < 8; ++i)
        k47.bytes[i] = uint8_t(i + 1);
    k47.value = 0x1234;
    // This pack has both the card 0x0304 and the order word low byte first. The marks and the test
    // mode also start with 51 but send the card high byte first, so the two forms must not be
    // merged.
    const uint16_t order = 0x0506;
    SRcvTestModeParam test;
    test.mode = 0x0A;
    // For 60 Hz the expected tick count is 0x05CA1F, or 379423, low byte first in bytes 8 to 10.
    // The extra value 7 follows it at byte 11.
    test.rate = 60.0f;
    test.extra = 7;
    // The second value becomes a bit, so 3 gives 0x08 in byte 7, while -1 gives 0xFF. The third is
    // a word sent low byte first at bytes 9 and 10. When the first value is 0, the other two are
    // left out and their bytes stay 0.
    SMarkAreaParam area3{1, 3, 0x0102};
    SMarkAreaParam areaAll{1, -1, -1};
    SMarkAreaParam areaOff{0, 3, 5};
    // Only the record from byte 4 on reaches the pack. Its first four bytes, 9 to 12 here, give
    // way to the kind 124 and three zeros.
    const Bytes record124 = SettingBytes(1028, 9);
    Bytes pack124(1028, 0);
    pack124[0] = 124;
    std::copy(record124.begin() + 4, record124.end(), pack124.begin() + 4);
    const uint16_t value128 = 0xABCD;
    // The row passes card 9, yet bytes 3 and 4 of the pack hold 0xFF. The 128 bytes lie at 26 to
    // 153, and the last four of the 158 stay 0.
    const Bytes korvish = SettingBytes(128, 0x40);
    Bytes korvishPack = Pack(158, {{0, 0x81}, {3, 0xFF}, {4, 0xFF}, {5, 1}, {7, 0x33}, {8, 0xFF}, {9, 0xFF}});
    std::copy(korvish.begin(), korvish.end(), korvishPack.begin() + 26);
    SKind133Record k133;
    k133.byte = 9;
    k133.value = 0x1122;
    // All sixteen bytes differ, so a mismatch tells which word and which half moved. Words 0, 2, 4
    // and 6 go high byte first; of words 3, 5 and 7 only the low byte goes, ahead of the word
    // before it: byte 20 is 0xD2, then come 0xC1 and 0xC2.
    const uint16_t v133[8] = {0xA1A2, 0xB1B2, 0xC1C2, 0xD1D2, 0xE1E2, 0xF1F2, 0x0102, 0x0304};
    std::copy(v133, v133 + 8, k133.values);

    const std::vector<SPackRow> rows = {
        {"SetColorGamutCoef2", [&](IReceiverOP& op) { return op.SetColorGamutCoef2(2, 1, 0x0102, &gamut); },
         gamutPack},
        {"SetModuleBrightRatio one module", [&](IReceiverOP& op) { return op.SetModuleBrightRatio(2, 1, 5, 0.5f); },
         ratioOne},
        {"SetModuleBrightRatio every module",
         [&](IReceiverOP& op) { return op.SetModuleBrightRatio(2, 1, -1, 0.25f); }, ratioAll},
        {"SendKind47Pack", [&](IReceiverOP& op) { return op.SendKind47Pack(2, 1, 9, &k47); },
         Pack(260, {{0, 47}, {6, 1}, {7, 2}, {8, 3}, {9, 4}, {10, 5}, {11, 6}, {12, 7}, {13, 8}, {14, 0x34},
                    {15, 0x12}})},
        {"WriteKorVishAutoOrder", [&](IReceiverOP& op) { return op.WriteKorVishAutoOrder(2, 1, 0x0304, &order); },
         Pack(267, {{0, 51}, {3, 0x04}, {4, 0x03}, {5, 0x06}, {6, 0x05}, {7, 2}})},
        {"MarkNumberEnable", [&](IReceiverOP& op) { return op.MarkNumberEnable(2, 1, 0x0102, 1); },
         Pack(263, {{0, 51}, {3, 1}, {4, 2}, {5, 1}, {6, 1}})},
        {"MarkPositionEnable", [&](IReceiverOP& op) { return op.MarkPositionEnable(2, 1, 0x0102, 1); },
         Pack(263, {{0, 51}, {3, 1}, {4, 2}, {5, 2}, {6, 1}})},
        {"SetRcvTestMode 60 Hz", [&](IReceiverOP& op) { return op.SetRcvTestMode(2, 1, 0x0102, &test); },
         Pack(267, {{0, 51}, {3, 1}, {4, 2}, {5, 9}, {6, 0x0A}, {8, 0x1F}, {9, 0xCA}, {10, 0x05}, {11, 7}})},
        {"SetMarkArea area 3", [&](IReceiverOP& op) { return op.SetMarkArea(2, 1, 0x0102, &area3); },
         Pack(263, {{0, 51}, {3, 1}, {4, 2}, {5, 16}, {6, 1}, {7, 0x08}, {9, 0x02}, {10, 0x01}})},
        {"SetMarkArea every area", [&](IReceiverOP& op) { return op.SetMarkArea(2, 1, 0x0102, &areaAll); },
         Pack(263, {{0, 51}, {3, 1}, {4, 2}, {5, 16}, {6, 1}, {7, 0xFF}, {9, 0xFF}, {10, 0xFF}})},
        {"SetMarkArea off", [&](IReceiverOP& op) { return op.SetMarkArea(2, 1, 0x0102, &areaOff); },
         Pack(263, {{0, 51}, {3, 1}, {4, 2}, {5, 16}})},
        {"SendKind124Pack", [&](IReceiverOP& op) { return op.SendKind124Pack(2, 1, 9, record124.data()); },
         pack124},
        {"SendKind128Pack", [&](IReceiverOP& op) { return op.SendKind128Pack(2, 1, 0x0102, &value128); },
         Pack(88, {{0, 0x80}, {3, 1}, {4, 2}, {6, 0xCD}, {7, 0xAB}})},
        {"WriteKorVishParamToModule",
         [&](IReceiverOP& op) { return op.WriteKorVishParamToModule(2, 1, 9, korvish.data()); }, korvishPack},
        {"SendKind133Pack", [&](IReceiverOP& op) { return op.SendKind133Pack(2, 1, 0x0304, &k133); },
         Pack(79, {{0, 133},   {3, 0x04},  {4, 0x03},  {5, 9},     {10, 64},   {16, 0x22}, {17, 0x11},
                   {18, 0xA1}, {19, 0xA2}, {20, 0xD2}, {21, 0xC1}, {22, 0xC2}, {23, 0xF2}, {24, 0xE1},
                   {25, 0xE2}, {26, 0x04}, {27, 0x01}, {28, 0x02}})},
        {"SendKind99Pack", [&](IReceiverOP& op) { return op.SendKind99Pack(2, 1, 5, 6, 7); }, Pack(35, {{0, 99}})},
    };
    for (const SPackRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Without an empty log for each row, the packs of earlier rows would break the count of
        // one and `sent[0]` would be an old pack.
        f.path.ClearCommands();
        EXPECT_EQ(0, row.call(*f.op));
        const std::vector<tqtest::SPathCommand> sent = f.path.Commands();
        // The checks below read `sent[0]`, so the count has to hold first. A failure here leaves
        // the whole test, and the later rows are not run.
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ("SendCmd", sent[0].op);
        EXPECT_EQ(0x8082u, sent[0].cmd);
        EXPECT_EQ(2, sent[0].target);
        EXPECT_EQ(1, sent[0].param1);
        EXPECT_EQ(2, sent[0].param2);
        EXPECT_EQ(row.expected, sent[0].data);
    }
}

// Protects the setting pack: each record byte where the table puts it, byte
// 42 only as 1 to 64 (else 32), the mode byte built from bytes 6, 7, 34 and
// 104 and then decided by the last of the listed bytes that is set.
TEST(ReceiverOPSettings, SettingPackLayout)
{
    SRcvSettingParam record;
    uint8_t* r = record.bytes;
    // The rising values make swapped or shifted bytes visible. They wrap at byte 96, which holds
    // 0, so bytes 93 to 102 read 0xFD, 0xFE, 0xFF and then 0 to 6.
    for (size_t i = 0; i < RCV_SETTING_PARAM_SIZE; ++i)
        r[i] = uint8_t(0xA0 + i);
    // Mode bytes clear but for 6 (bits 0-2), 7 and 34; 104 at most 1.
    std::fill(r + 8, r + 32, 0);
    r[6] = 0x01;
    r[7] = 1;
    r[34] = 1;
    r[104] = 0;
    r[1] = 0x10;
    r[2] = 1;
    r[3] = 0;
    r[4] = 3;
    r[5] = 0x5F;
    // The array starts without values, so the builder has to write all 69 bytes itself, including
    // the zeros at 1 and 2.
    uint8_t p[69];
    CReceiverOP::BuildSettingPack(record, 0x0304, p);
    const Bytes pack(p, p + 69);
    Bytes expected(69, 0);
    expected[0] = 64;
    expected[3] = 0x03;
    expected[4] = 0x04;
    expected[5] = r[0];
    // This is a sum, not an OR: 0x10 and 0x50 share a bit and add up to 0x60, so the byte is 0x6A,
    // where an OR would give 0x5A.
    expected[6] = uint8_t(0x10 + 2 + 8 + 0x50);
    // Byte 6 gives 1, byte 104 at 0 gives 4, and bytes 7 and 34 together give the remaining 0x0A.
    expected[7] = 0x0F;
    expected[8] = r[40];
    expected[9] = r[41];
    expected[10] = 32;   // 0xCA is above 64
    // Record bytes 44 to 47, 50 and 51 go out with the two bytes of each pair swapped, while 48,
    // 49, 52 and 53 keep their order.
    expected[11] = r[45];
    expected[12] = r[44];
    expected[13] = r[47];
    expected[14] = r[46];
    expected[15] = r[48];
    expected[16] = r[49];
    expected[17] = r[51];
    expected[18] = r[50];
    expected[19] = r[52];
    expected[20] = r[53];
    std::copy(r + 54, r + 86, expected.begin() + 21);
    expected[53] = r[90];
    expected[54] = r[91];
    // Only the low half of byte 92 is taken: it holds 0xFC here, so 0x0C is sent.
    expected[55] = r[92] & 0x0F;
    expected[56] = r[88];
    expected[57] = r[89];
    std::copy(r + 93, r + 103, expected.begin() + 58);
    expected[68] = r[103];
    EXPECT_EQ(expected, pack);

    struct SModeRow {
        std::vector<std::pair<size_t, uint8_t>> set;
        uint8_t byte42;
        uint8_t mode;
        uint8_t packed42;
    };
    // An empty record gives 0x04, and a 2 in byte 104 takes that away. Byte 8 alone adds 0x10;
    // with byte 31 set as well the high half is 0xC, so 31 wins over 8. The values for byte 42
    // include its limits: 0 and 65 become 32, while 1 and 64 are kept.
    const std::vector<SModeRow> modes = {
        {{}, 0, 0x04, 32},
        {{{104, 2}}, 65, 0x00, 32},
        {{{6, 0x03}, {104, 2}}, 64, 0x03, 64},
        {{{8, 1}}, 1, 0x14, 1},
        {{{8, 1}, {31, 1}, {6, 0x02}}, 33, 0xCE, 33},
        {{{19, 1}, {11, 1}}, 2, 0x94, 2},
        {{{7, 1}, {21, 1}, {20, 1}}, 3, 0x6C, 3},
    };
    for (const SModeRow& row : modes) {
        SCOPED_TRACE(int(row.mode));
        // A new record for each row keeps bytes of the row before out of the result. The expected
        // modes hold only if a fresh record is all zero.
        SRcvSettingParam m;
        for (const auto& b : row.set)
            m.bytes[b.first] = b.second;
        m.bytes[42] = row.byte42;
        CReceiverOP::BuildSettingPack(m, 0, p);
        EXPECT_EQ(row.mode, p[7]);
        EXPECT_EQ(row.packed42, p[10]);
    }
}

// Protects where the setting pack goes: to one sending card as it is, to
// every sending card at once for scIndex -1 with the first reply's result,
// and E_FAIL when no sending card answers.
TEST(ReceiverOPSettings, SettingPackToOneOrEverySender)
{
    tqtest::CReceiverOPFixture f;
    // Two sending cards counted from base 10 have the ids 10 and 11, which are the targets
    // expected below.
    f.processorInfo.ports = {2, 2};
    f.processorInfo.idBase = 10;
    SRcvSettingParam record;
    record.bytes[0] = 0x33;
    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, f.op->SendRcvSettingPack(11, 1, 0xFFFF, &record));
    std::vector<tqtest::SPathCommand> sent = f.path.Commands();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(11, sent[0].target);
    ASSERT_EQ(69u, sent[0].data.size());
    EXPECT_EQ(64, sent[0].data[0]);
    EXPECT_EQ(0x33, sent[0].data[5]);

    // One answer is scripted per sending card, in both orders. With the failure first, the result
    // is the failure; with the failure second, the result is 0, so the second card's answer does
    // not change it.
    for (const auto& answers : {std::make_pair(hvn::E_REPLY_TIMEOUT, 0), std::make_pair(0, hvn::E_REPLY_TIMEOUT)}) {
        f.path.ClearCommands();
        f.path.Script({answers.first, {}});
        f.path.Script({answers.second, {}});
        EXPECT_EQ(answers.first, f.op->SendRcvSettingPack(-1, 1, 0xFFFF, &record));
        sent = f.path.Commands();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ("SendCmdMulti", sent[0].op);
        EXPECT_EQ((std::vector<int32_t>{10, 11}), sent[0].targets);
        EXPECT_EQ(0x8082u, sent[0].cmd);
        EXPECT_EQ(1, sent[0].param1);
        EXPECT_EQ(2, sent[0].param2);
        EXPECT_EQ(69u, sent[0].data.size());
    }
    f.processorInfo.ports = {};
    EXPECT_EQ(E_FAIL, f.op->SendRcvSettingPack(-1, 1, 0xFFFF, &record));
    // The null record is refused although there is still no sending card, and with its own result
    // rather than E_FAIL.
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->SendRcvSettingPack(0, 1, 0, nullptr));
}

// Protects what is refused before anything goes (a missing record, a test
// rate that is no positive number, a module outside the 128, a port area
// with more than 64 data bytes) and what saturates instead of wrapping (the
// 24-bit tick count, the 16-bit ratio and gamut words).
TEST(ReceiverOPSettings, BadInputRefusedOrHeld)
{
    tqtest::CReceiverOPFixture f;
    IReceiverOP& op = *f.op;
    SRcvTestModeParam test;
    // The lambdas share one `test` by reference and set its rate as they run, so each row checks
    // its own rate in whatever order they are called.
    const std::vector<std::pair<const char*, std::function<int32_t()>>> refused = {
        {"test mode rate 0", [&] { test.rate = 0.0f; return op.SetRcvTestMode(0, 0, 0, &test); }},
        {"test mode rate -1", [&] { test.rate = -1.0f; return op.SetRcvTestMode(0, 0, 0, &test); }},
        {"test mode rate NaN",
         [&] { test.rate = std::numeric_limits<float>::quiet_NaN(); return op.SetRcvTestMode(0, 0, 0, &test); }},
        {"module 128", [&] { return op.SetModuleBrightRatio(0, 0, 128, 1.0f); }},
        {"module -2", [&] { return op.SetModuleBrightRatio(0, 0, -2, 1.0f); }},
        {"port area with 65 bytes", [&] {
             // The data lives until the call returns. One byte fewer would just fit the two writes
             // of 32 bytes that SavePortArea sends.
             const Bytes data(65, 1);
             SPortAreaParam a;
             a.data = data.data();
             a.count = 65;
             return op.SavePortArea(0, 0, 0, &a);
         }},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.first);
        EXPECT_EQ(hvn::E_VALUE_TOO_WIDE, r.second());
    }
    // ReadModuleMemory needs the length 10 in its row: with length 0 a null buffer is accepted and
    // the result is 0, as the test of the memory reads shows.
    const std::vector<std::pair<const char*, std::function<int32_t()>>> nulls = {
        {"SetColorGamutCoef2", [&] { return op.SetColorGamutCoef2(0, 0, 0, nullptr); }},
        {"SendKind47Pack", [&] { return op.SendKind47Pack(0, 0, 0, nullptr); }},
        {"WriteKorVishAutoOrder", [&] { return op.WriteKorVishAutoOrder(0, 0, 0, nullptr); }},
        {"SetRcvTestMode", [&] { return op.SetRcvTestMode(0, 0, 0, nullptr); }},
        {"SetMarkArea", [&] { return op.SetMarkArea(0, 0, 0, nullptr); }},
        {"SendKind124Pack", [&] { return op.SendKind124Pack(0, 0, 0, nullptr); }},
        {"SendKind128Pack", [&] { return op.SendKind128Pack(0, 0, 0, nullptr); }},
        {"WriteKorVishParamToModule", [&] { return op.WriteKorVishParamToModule(0, 0, 0, nullptr); }},
        {"SendKind133Pack", [&] { return op.SendKind133Pack(0, 0, 0, nullptr); }},
        {"ReadModuleParamRecord", [&] { return op.ReadModuleParamRecord(0, 0, 0, 0, 0, nullptr); }},
        {"WriteModuleParamRecord", [&] { return op.WriteModuleParamRecord(0, 0, 0, 0, 0, nullptr); }},
        {"WritePortAreaRecord", [&] { return op.WritePortAreaRecord(0, 0, 0, nullptr); }},
        {"ReadFlashChunk", [&] { return op.ReadFlashChunk(0, 0, 0, nullptr); }},
        {"SendKind234Packs", [&] { return op.SendKind234Packs(0, 0, nullptr, 1, nullptr); }},
        {"ReadModuleMemory", [&] { return op.ReadModuleMemory(0, 0, 0, 0, 0, 0, 0, nullptr, 10, 15); }},
        {"SavePortArea", [&] { return op.SavePortArea(0, 0, 0, nullptr); }},
    };
    for (const auto& r : nulls) {
        SCOPED_TRACE(r.first);
        EXPECT_EQ(hvn::E_BAD_ARG, r.second());
    }
    // One check covers both tables. It also proves the log empty, so that indexes 0 to 4 below
    // belong to the five accepted calls.
    EXPECT_TRUE(f.path.Commands().empty());

    // Held at the field's limits.
    test.rate = 0.001f;
    ASSERT_EQ(0, op.SetRcvTestMode(0, 0, 0, &test));
    SGamutCoefRecord gamut;
    // NaN becomes 0, 1e30 the upper limit 0xFFFF and -3 the lower limit 0. NaN is a case of its
    // own because comparisons with either limit are false for it.
    gamut.coef[0] = std::numeric_limits<float>::quiet_NaN();
    gamut.coef[1] = 1e30f;
    gamut.coef[2] = -3.0f;
    ASSERT_EQ(0, op.SetColorGamutCoef2(0, 0, 0, &gamut));
    // 20.0 * 4096 is 81920, too much for 16 bits; wrapped it would be 16384 and mean a ratio of 4.
    // It is held at 0xFFFF instead, and -1 and NaN become 0.
    for (float ratio : {20.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        ASSERT_EQ(0, op.SetModuleBrightRatio(0, 0, 0, ratio));
    const std::vector<tqtest::SPathCommand> sent = f.path.Commands();
    ASSERT_EQ(5u, sent.size());
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF}), Bytes(sent[0].data.begin() + 8, sent[0].data.begin() + 11));
    EXPECT_EQ((Bytes{0, 0, 0xFF, 0xFF, 0, 0}), Bytes(sent[1].data.begin() + 14, sent[1].data.begin() + 20));
    EXPECT_EQ(0xFFFF, tq::LoadU16LE(sent[2].data.data() + 9));
    EXPECT_EQ(0, tq::LoadU16LE(sent[3].data.data() + 9));
    EXPECT_EQ(0, tq::LoadU16LE(sent[4].data.data() + 9));
}

// Protects the kind-234 packs: one to every card when the list starts with
// -1 or 0xFFFF, else one per listed card, in the bulk mode; send failures do
// not count.
TEST(ReceiverOPSettings, Kind234PacksByCardList)
{
    tqtest::CReceiverOPFixture f;
    const uint8_t value = 0x42;
    // In the first list the 3 behind -1 gets no pack of its own, since the one pack addressed to
    // 0xFFFF already covers it.
    for (const std::vector<int32_t>& everyCard : {std::vector<int32_t>{-1, 3}, std::vector<int32_t>{0xFFFF}}) {
        f.path.ClearCommands();
        EXPECT_EQ(0, f.op->SendKind234Packs(1, 2, everyCard.data(), int32_t(everyCard.size()), &value));
        const std::vector<tqtest::SPathCommand> sent = f.path.Commands();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(Pack(128, {{0, 234}, {3, 0xFF}, {4, 0xFF}, {7, 0x42}}), sent[0].data);
        EXPECT_EQ(0, sent[0].param2);
        EXPECT_EQ(2, sent[0].param1);
    }
    f.path.ClearCommands();
    // Sends without a scripted answer fail from here on, yet both cards get their pack and the
    // call returns 0.
    f.path.SetDefaultAnswer({hvn::E_REPLY_TIMEOUT, {}});
    const int32_t cards[2] = {3, 0x0102};
    EXPECT_EQ(0, f.op->SendKind234Packs(1, 2, cards, 2, &value));
    const std::vector<tqtest::SPathCommand> sent = f.path.Commands();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(Pack(128, {{0, 234}, {4, 3}, {7, 0x42}}), sent[0].data);
    EXPECT_EQ(Pack(128, {{0, 234}, {3, 1}, {4, 2}, {7, 0x42}}), sent[1].data);
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->SendKind234Packs(1, 2, cards, 0, &value));
}

// Protects the port-area save: the area and the first 32 data bytes at
// register 2, the rest zero-filled at register 146, the save with flags 4,
// 100 + 100 + 20 ms; every step runs and the first failure is the result.
TEST(ReceiverOPSettings, PortAreaSaveSteps)
{
    SSettingOps c;
    // 40 bytes are more than the first write takes: 32 go there and the other 8 go into the
    // second, followed by 24 zeros.
    const Bytes data = SettingBytes(40, 1);
    SPortAreaParam area;
    // This value needs 17 bits. Only the low 16 are sent, so x goes out as 0x0010 and is neither
    // refused nor held at a limit.
    area.x = 0x10010;
    area.y = 0x20;
    area.width = 0x40;
    area.height = 0x30;
    area.data = data.data();
    area.count = 40;
    ASSERT_EQ(0, c.f.op->SavePortArea(0, 1, 2, &area));
    EXPECT_EQ(220, c.SleptMs());
    std::vector<tqtest::SPathCommand> sent = c.f.path.Commands();
    ASSERT_EQ(3u, sent.size());
    // Register writes: kind 25, command 133, address and count big-endian.
    EXPECT_EQ(25, sent[0].data[0]);
    EXPECT_EQ(133, sent[0].data[5]);
    EXPECT_EQ(2u, tq::LoadU32BE(sent[0].data.data() + 6));
    // Five words, the last of them 0, take 10 bytes, and 32 data bytes follow.
    EXPECT_EQ(42u, tq::LoadU32BE(sent[0].data.data() + 10));
    Bytes first = {0x00, 0x10, 0x00, 0x20, 0x00, 0x40, 0x00, 0x30, 0x00, 0x00};
    first.insert(first.end(), data.begin(), data.begin() + 32);
    EXPECT_EQ(first, Bytes(sent[0].data.begin() + 14, sent[0].data.begin() + 56));
    EXPECT_EQ(146u, tq::LoadU32BE(sent[1].data.data() + 6));
    EXPECT_EQ(32u, tq::LoadU32BE(sent[1].data.data() + 10));
    Bytes rest(data.begin() + 32, data.end());
    rest.resize(32, 0);
    EXPECT_EQ(rest, Bytes(sent[1].data.begin() + 14, sent[1].data.begin() + 46));
    // The save: selection {1, 1, 0, 0, 0}.
    EXPECT_EQ(0x77, sent[2].data[5]);
    EXPECT_EQ((Bytes{1, 1, 0, 0, 0}), Bytes(sent[2].data.begin() + 10, sent[2].data.begin() + 15));

    c.f.path.ClearCommands();
    // Only the first write is scripted to fail. The other two steps still go out, and with a count
    // of 0 the second write is 32 zeros, so register 146 is overwritten even when there is no
    // data.
    c.f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    area.count = 0;
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, c.f.op->SavePortArea(0, 1, 2, &area));
    sent = c.f.path.Commands();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ(Bytes(32, 0), Bytes(sent[1].data.begin() + 14, sent[1].data.begin() + 46));
}

// Protects the reads of module memory and flash chunks: module memory in
// 1024-byte queries 1 ms apart, the address four pages on each time, the
// bytes from reply byte 15 (zeros where a short reply gave none), a failed
// query ending the read; a flash chunk's request pack and the reply in the
// caller's buffer with its length.
TEST(ReceiverOPSettings, ModuleMemoryAndFlashChunkReads)
{
    SSettingOps c;
    Bytes reply1(15 + 1024, 0);
    for (size_t i = 0; i < 1024; ++i)
        reply1[15 + i] = uint8_t(i * 3);
    c.f.path.Script({0, reply1});
    c.f.path.Script({0, Bytes(15 + 1024, 0x5A)});
    // This reply is short: 2500 - 2 * 1024 leaves 452 bytes to fill and it holds 100, so the other
    // 352 must be written as 0 over the 0xEE in the buffer.
    c.f.path.Script({0, Bytes(15 + 100, 0x6B)});
    Bytes destination(2500, 0xEE);
    ASSERT_EQ(0, c.f.op->ReadModuleMemory(0, 1, 3, 0x0A, 0x0B, 0x12, 0x34, destination.data(), 2500, 15));
    // The pause follows the last query too: three queries, 3 ms.
    EXPECT_EQ(3, c.SleptMs());
    const std::vector<tqtest::SPathCommand> sent = c.f.path.Commands();
    ASSERT_EQ(3u, sent.size());
    // The address counts pages of 256 bytes, so 1024 bytes move it by 4, from 0x1234 to 0x1238.
    const uint16_t addresses[3] = {0x1234, 0x1238, 0x123C};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ("QueryCmd", sent[i].op);
        EXPECT_EQ(0xFF09u, sent[i].cmd);
        EXPECT_EQ(0, sent[i].param2);
        EXPECT_EQ(500, sent[i].timeoutMs);
        EXPECT_EQ(Pack(128, {{0, 15}, {4, 3}, {5, 0x44}, {6, 1}, {7, 0x0A}, {8, 0x0B},
                             {9, uint8_t(addresses[i] >> 8)}, {10, uint8_t(addresses[i])}}),
                  sent[i].data);
    }
    EXPECT_EQ(Bytes(reply1.begin() + 15, reply1.end()), Bytes(destination.begin(), destination.begin() + 1024));
    EXPECT_EQ(Bytes(1024, 0x5A), Bytes(destination.begin() + 1024, destination.begin() + 2048));
    Bytes tail(100, 0x6B);
    tail.resize(452, 0);
    EXPECT_EQ(tail, Bytes(destination.begin() + 2048, destination.end()));

    c.f.path.ClearCommands();
    c.f.path.Script({0, reply1});
    // 5000 bytes would take five queries. The second one fails, so only two commands are logged.
    c.f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT,
              c.f.op->ReadModuleMemory(0, 1, 3, 0, 0, 0, 0, destination.data(), 5000, 15));
    EXPECT_EQ(2u, c.f.path.Commands().size());
    c.f.path.ClearCommands();
    // A length of 0 is no error, even with a null buffer: the call succeeds without a query.
    EXPECT_EQ(0, c.f.op->ReadModuleMemory(0, 1, 3, 0, 0, 0, 0, nullptr, 0, 15));
    EXPECT_TRUE(c.f.path.Commands().empty());

    Bytes chunk(2000, 0xEE);
    c.f.path.Script({0, SettingBytes(15 + 1024, 0)});
    SFlashChunkRead read;
    read.address = 0x12;
    read.reply = chunk.data();
    // `length` works both ways: going in it is the size of the buffer, passed on as the query's
    // capacity of 2000, and coming out it is the 1039 bytes received. Unlike the module memory
    // read, this one keeps the first 15 bytes of the reply.
    read.length = int32_t(chunk.size());
    ASSERT_EQ(0, c.f.op->ReadFlashChunk(0, 1, 3, &read));
    const tqtest::SPathCommand q = c.f.path.Commands().back();
    EXPECT_EQ(0xFF09u, q.cmd);
    EXPECT_EQ(0, q.param2);
    EXPECT_EQ(500, q.timeoutMs);
    EXPECT_EQ(2000, q.capacity);
    EXPECT_EQ(Pack(128, {{0, 26}, {4, 3}, {5, 9}, {6, 6}, {7, 6}, {8, 0x12}, {12, 0x04}}), q.data);
    EXPECT_EQ(15 + 1024, read.length);
    EXPECT_EQ(SettingBytes(15 + 1024, 0), Bytes(chunk.begin(), chunk.begin() + 15 + 1024));
}

// Protects the module and register helpers: the 21-byte module record at
// parameter address 16 both ways, the switches, the two processor delays
// and the port-area record at register 2.
TEST(ReceiverOPSettings, ModuleAndRegisterHelpers)
{
    SSettingOps c;
    IReceiverOP& op = *c.f.op;
    EXPECT_EQ(0, op.Delay20());
    EXPECT_EQ(20, c.SleptMs());
    EXPECT_EQ(0, op.Delay50());
    EXPECT_EQ(70, c.SleptMs());
    EXPECT_EQ(0, op.NoOperation236());
    EXPECT_EQ(0, op.NoOperation237());

    ASSERT_EQ(0, op.ModuleSwitchOn(0, 0, 3, 4, 5));
    ASSERT_EQ(0, op.ModuleSwitchOff(0, 0, 3, 4, 5));
    std::vector<tqtest::SPathCommand> sent = c.f.path.Commands();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(Pack(128, {{0, 15}, {4, 3}, {5, 52}, {7, 4}, {8, 5}}), sent[0].data);
    EXPECT_EQ(Pack(128, {{0, 15}, {4, 3}, {5, 51}, {7, 4}, {8, 5}}), sent[1].data);

    c.f.path.ClearCommands();
    const Bytes paramReply = SettingBytes(15 + 64, 0);
    c.f.path.Script({0, paramReply});
    // The array is one byte longer than the record. The 0xEE at its end must survive, which shows
    // that the read stops after 21 bytes although the reply carries 64.
    uint8_t record[22];
    std::fill(record, record + 22, 0xEE);
    ASSERT_EQ(0, op.ReadModuleParamRecord(0, 0, 3, 4, 5, record));
    EXPECT_EQ(Bytes(paramReply.begin() + 15, paramReply.begin() + 36), Bytes(record, record + 21));
    EXPECT_EQ(0xEE, record[21]);
    sent = c.f.path.Commands();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(21u, tq::LoadU32BE(sent[0].data.data() + 12));

    c.f.path.ClearCommands();
    const Bytes moduleRecord = SettingBytes(21, 0x30);
    ASSERT_EQ(0, op.WriteModuleParamRecord(0, 0, 3, 4, 5, moduleRecord.data()));
    sent = c.f.path.Commands();
    ASSERT_FALSE(sent.empty());
    // The record may lie anywhere in any of the packs sent, so the test fixes neither their number
    // nor the offset, only that the 21 bytes go out in one piece.
    bool carried = false;
    for (const tqtest::SPathCommand& s : sent) {
        const auto at = std::search(s.data.begin(), s.data.end(), moduleRecord.begin(), moduleRecord.end());
        carried = carried || at != s.data.end();
    }
    EXPECT_TRUE(carried);

    c.f.path.ClearCommands();
    SPortAreaRecord area;
    // Sent high byte first, these words give the bytes 1 to 10 in a row. With the 32 data bytes
    // they form a 42-byte write at register 2, like the first step of SavePortArea.
    const uint16_t values[5] = {0x0102, 0x0304, 0x0506, 0x0708, 0x090A};
    std::copy(values, values + 5, area.values);
    const Bytes bytes = SettingBytes(32, 0x80);
    std::copy(bytes.begin(), bytes.end(), area.data);
    ASSERT_EQ(0, op.WritePortAreaRecord(0, 1, 3, &area));
    sent = c.f.path.Commands();
    ASSERT_EQ(1u, sent.size());
    Bytes expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    expected.insert(expected.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(2u, tq::LoadU32BE(sent[0].data.data() + 6));
    EXPECT_EQ(expected, Bytes(sent[0].data.begin() + 14, sent[0].data.begin() + 56));
}

// Protects the reload's sends and refusals: without entries and without the
// flag nothing goes and the result is E_FAIL; a failed load ends the
// operation at once; with the flag one load goes to the card named, without
// it one per run of entries on one port.
TEST(ReceiverOPSettings, ReloadLoadsByPortRuns)
{
    SSettingOps c;
    STransparentSendLoadRcvFpga none;
    EXPECT_EQ(E_FAIL, c.f.op->ReloadRcvFpga(0, 1, 0xFFFF, none));
    EXPECT_EQ(E_FAIL, c.f.table.GetResult(18));
    EXPECT_TRUE(c.f.path.Commands().empty());
    EXPECT_EQ(0, c.SleptMs());

    std::vector<SRcvUpgradeItem> entries(4);
    // These ports make three runs: entries 0 and 1, entry 2, and entry 3. Port 0 gets two loads
    // because a run ends where the port changes, even if the same port comes back later.
    const uint8_t ports[4] = {0, 0, 1, 0};
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].portIndex = ports[i];
        entries[i].rcvIndex = uint16_t(i);
    }
    STransparentSendLoadRcvFpga param;
    param.command = 0x5C;
    param.count = 4;
    param.entries = entries.data();
    c.f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, c.f.op->ReloadRcvFpga(0, 1, 0xFFFF, param));
    EXPECT_EQ(1u, c.f.path.Commands().size());
    EXPECT_EQ(0, c.SleptMs());

    // The loads go out; no card answers the detections, so the wait runs
    // its 20 s and every entry but the one left alone is missing.
    c.f.path.ClearCommands();
    // An entry that starts with 17 keeps it, while the other three end as 15. Its run still gets a
    // load: the last 0 in the ports expected below comes from this entry.
    entries[3].status = 17;
    // Sends succeed and any other kind of command times out, so the loads work while detection
    // finds no card. The 20 s pass on the virtual clock, not in real time.
    c.f.path.SetResponder([](const tqtest::SPathCommand& cmd) {
        return tqtest::SPathAnswer{cmd.op == "SendCmd" ? 0 : hvn::E_REPLY_TIMEOUT, {}};
    });
    c.f.op->ReloadRcvFpga(0, 1, 0xFFFF, param);
    EXPECT_EQ(20000, c.SleptMs());
    std::vector<int32_t> loadPorts;
    for (const tqtest::SPathCommand& s : c.f.path.Commands()) {
        // The size is checked first so that the indexes are in range. Bytes 0 and 5 then pick the
        // loads out of whatever else was logged.
        if (s.op == "SendCmd" && s.data.size() >= 17 && s.data[0] == 38 && s.data[5] == 52) {
            loadPorts.push_back(s.param1);
            EXPECT_EQ(Pack(128, {{0, 38}, {3, 0xFF}, {4, 0xFF}, {5, 52}, {13, 1}, {15, 1}, {16, 0x5C}}), s.data);
        }
    }
    EXPECT_EQ((std::vector<int32_t>{0, 1, 0}), loadPorts);
    EXPECT_EQ((std::vector<int16_t>{15, 15, 15, 17}),
              (std::vector<int16_t>{entries[0].status, entries[1].status, entries[2].status, entries[3].status}));

    c.f.path.ClearCommands();
    // With the flag set, the ports of the entries no longer decide: the single load goes to port
    // 1, the one passed in the call.
    param.flag = 1;
    c.f.op->ReloadRcvFpga(0, 1, 0x0007, param);
    loadPorts.clear();
    for (const tqtest::SPathCommand& s : c.f.path.Commands())
        if (s.op == "SendCmd" && s.data[0] == 38)
            loadPorts.push_back(s.param1);
    EXPECT_EQ((std::vector<int32_t>{1}), loadPorts);
}
