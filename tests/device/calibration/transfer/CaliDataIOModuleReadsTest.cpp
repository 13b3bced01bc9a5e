// Module read-backs on a scripted path: the 1 KiB reads of a block cut to
// 0x20000 bytes (only whole rows decoded, the rest identity), a short answer
// mid-block and its repair, a row that never mends, the refusal; modules
// that are absent or outside their card; flash requests for one module
// (sizes, addresses, repeats, the window on the first only); the dispatch's
// refusals; the raw area reads.
#include "ModuleFlashFixture.h"

#include "calibration/CoefBufPair.h"
#include "calibration/transfer/CoefReadForms.h"

#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using moduleflashtest::Bytes;
using moduleflashtest::ModuleEntry;
using moduleflashtest::ModuleFlashFixture;

namespace {

// A framed 8-bit brightness block of w x h pixels: pixel i of row r holds
// bytes (r + i, 2r + i, 3r + i, 0x80), each row closed by its CRC-32.
Bytes PatternBlock(int w, int h)
{
    Bytes block;
    for (int r = 0; r < h; ++r) {
        Bytes row;
        for (int i = 0; i < w; ++i)
            row.insert(row.end(), {uint8_t(r + i), uint8_t(2 * r + i), uint8_t(3 * r + i), 0x80});
        const uint32_t crc = Crc32(row.data(), row.size());
        block.insert(block.end(), row.begin(), row.end());
        block.insert(block.end(), {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)});
    }
    return block;
}

// Whether cell (x, y) of a card w wide holds the pattern's pixel, or the
// identity.
bool HoldsPattern(const std::vector<float>& out, int w, int x, int y)
{
    const float* c = out.data() + size_t(y * w + x) * 9;
    return c[0] == float(uint8_t(3 * y + x)) / 255.0f && c[4] == float(uint8_t(2 * y + x)) / 255.0f
           && c[8] == float(uint8_t(y + x)) / 255.0f;
}
bool IsIdentity(const float* c)
{
    for (int e = 0; e < 9; ++e)
        if (c[e] != (e % 4 == 0 ? 1.0f : 0.0f))
            return false;
    return true;
}

} // namespace

// Protects: a 256 x 128 module (131,584 bytes) is read in 128 requests to
// 0x20000 bytes, its 127 whole rows decoded and its last row the identity;
// a disabled module and one reaching past the card keep the caller's cells;
// a short answer in the middle of the block ends the fetch and the missing
// rows are fetched again, every row after the first bad one too.
TEST(CaliDataIOModuleReads, ClampedBlockAndRepair)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ModuleFlashFixture m;
    m.s.SetCardArea(0, 0, 512, 128);
    m.Start();
    m.AddModules(0, 512, 128,
                 {ModuleEntry(2, 1, true, 0, 0, 256, 128), ModuleEntry(3, 0, false, 256, 0, 288, 16),
                  ModuleEntry(4, 0, true, 500, 0, 520, 16)});
    const Bytes block = PatternBlock(256, 128);
    m.Write(0, 0x0201, 0x0100, block);
    std::vector<float> out(512 * 128 * 9, -1.0f);
    ASSERT_EQ(0, m.s.io->ReadModuleBright8(0, 0, out.data()));
    EXPECT_EQ(128u, m.reads.size());
    for (int y = 0; y < 127; ++y)
        for (int x = 0; x < 256; x += 37)
            ASSERT_TRUE(HoldsPattern(out, 512, x, y)) << x << "," << y;
    EXPECT_TRUE(IsIdentity(out.data() + size_t(127 * 512 + 5) * 9));
    EXPECT_EQ(-1.0f, out[size_t(0 * 512 + 256) * 9]);   // the disabled module
    EXPECT_EQ(-1.0f, out[size_t(0 * 512 + 500) * 9]);   // the one past the card

    // A positive answer at the fifth kilobyte: rows 4 on read as zeros, are
    // fetched again one by one (1028-byte rows: two kilobytes each).
    m.reads.clear();
    m.readResults = {{4, 1}};
    std::fill(out.begin(), out.end(), -1.0f);
    ASSERT_EQ(0, m.s.io->ReadModuleBright8(0, 0, out.data()));
    EXPECT_EQ(5u + 2 * (127 - 3), m.reads.size());
    for (int y = 0; y < 127; ++y)
        ASSERT_TRUE(HoldsPattern(out, 512, 7, y)) << y;
}

// Protects: a row that stays damaged ends the read with E_FAIL after five
// repair attempts (a bounded count of requests); a module whose flash is
// blank (all 0xFF, never written) holds no data: 0xE0830035 after the first
// pass, no repairs; a refusing module gives 0xE0830035 once it said so
// three times; a card
// without a module record 0xE0830042.
TEST(CaliDataIOModuleReads, RowsThatNeverMendAndRefusals)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ModuleFlashFixture m;
    m.s.SetCardArea(0, 0, 64, 16);
    m.Start();
    std::vector<float> out(64 * 16 * 9, -1.0f);
    EXPECT_EQ(hvn::E_NO_MODULE_INFO, m.s.io->ReadModuleChroma8(0, 0, out.data()));
    m.AddModules(0, 64, 16, {ModuleEntry(0, 0, true, 0, 0, 32, 16)});   // its flash is blank
    EXPECT_EQ(hvn::E_REPLY_REJECTED, m.s.io->ReadModuleBright14(0, 0, out.data()));
    EXPECT_EQ(5u, m.reads.size());   // 4,160 bytes: 5 reads
    EXPECT_EQ(-1.0f, out[0]);
    // Rows of zeros: written, but no row's CRC matches.
    m.Write(0, 0x0000, 0x0100, Bytes(4160, 0));
    m.reads.clear();
    EXPECT_EQ(E_FAIL, m.s.io->ReadModuleBright14(0, 0, out.data()));
    EXPECT_EQ(5u + 5 * 1, m.reads.size());   // 5 reads, then 5 attempts of 1 KiB
    EXPECT_EQ(-1.0f, out[0]);
    m.reads.clear();
    m.refuse = true;
    EXPECT_EQ(hvn::E_REPLY_REJECTED, m.s.io->ReadModuleBright8(0, 0, out.data()));
    EXPECT_EQ(3u, m.reads.size());   // its "no data", asked twice again
}

// Protects: a module read whose answers are lost, garbled or taken by the
// late answer to another read. A 32 x 16 module (2,112 bytes: 3 reads)
// holding the pattern; each case a fresh card. A lost or garbled answer is
// asked again while the card's credit lasts (two askings again on a fresh
// card, a quarter more for each answer): a card that answers only when
// asked again, as one whose every answer is late, ends its read on the
// third such block, as a read did before; answers to another read ("no
// data" by their zero byte 14) are asked again and the module's data
// taken; a card that never answered is asked twice; a refusal by the
// analyser is an answer, not asked again.
TEST(CaliDataIOModuleReads, LostAndForeignAnswersAskedAgain)
{
    struct SCase {
        const char* name;
        std::map<size_t, int32_t> results;
        std::set<size_t> foreign;
        int32_t expected;
        size_t reads;
    };
    std::map<size_t, int32_t> silent;
    for (size_t n = 0; n < 8; ++n)
        silent[n] = E_FAIL;
    const SCase cases[] = {
        {"every answer on time", {}, {}, 0, 3},
        {"another read's answer for the first block", {}, {0}, 0, 4},
        {"another read's answer for the first block twice", {}, {0, 1}, 0, 5},
        {"the second block's answer lost", {{1, E_FAIL}}, {}, 0, 4},
        {"the second block's answer cut and then damaged", {{1, hvn::E_REPLY_INCOMPLETE}, {2, hvn::E_CHECKSUM}}, {},
         0, 5},
        {"the first block garbled, the second timed out", {{0, hvn::E_REPLY_MISMATCH}, {2, hvn::E_REPLY_TIMEOUT}},
         {}, 0, 5},
        {"the first block's first two askings lost", {{0, E_FAIL}, {1, E_FAIL}}, {}, E_FAIL, 2},
        {"two askings of the second block lost", {{1, E_FAIL}, {2, E_FAIL}}, {}, 0, 5},
        {"the second and third blocks lost once each", {{1, E_FAIL}, {3, E_FAIL}}, {}, 0, 5},
        {"three askings of the second block lost", {{1, E_FAIL}, {2, E_FAIL}, {3, E_FAIL}}, {}, E_FAIL, 4},
        {"every block answered only when asked again", {{0, E_FAIL}, {2, E_FAIL}, {4, E_FAIL}, {6, E_FAIL}}, {},
         E_FAIL, 5},
        {"a card that never answers", silent, {}, E_FAIL, 2},
        {"a refusal", {{1, hvn::E_REPLY_REJECTED}}, {}, hvn::E_REPLY_REJECTED, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        ModuleFlashFixture m;
        m.s.SetCardArea(0, 0, 64, 16);
        m.Start();
        m.AddModules(0, 64, 16, {ModuleEntry(0, 0, true, 0, 0, 32, 16)});
        m.Write(0, 0x0000, 0x0100, PatternBlock(32, 16));
        m.readResults = c.results;
        m.foreignReads = c.foreign;
        std::vector<float> out(64 * 16 * 9, -1.0f);
        EXPECT_EQ(c.expected, m.s.io->ReadModuleBright8(0, 0, out.data()));
        EXPECT_EQ(c.reads, m.reads.size());
        if (c.expected == 0) {
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 32; x += 5)
                    ASSERT_TRUE(HoldsPattern(out, 64, x, y)) << x << "," << y;
        } else {
            EXPECT_EQ(-1.0f, out[0]);
        }
    }
}

// Protects: a 32 x 16 module of the old format in one 2,112-byte request at
// 0x010000 (3,072-byte reply room); damaged twice then whole: three
// requests, the window handed to the chain on the first only; a failing
// first request: its code, no repeat, the cells untouched; new-format
// chroma of 128 x 64 at 0x080000 and 0x0B0000 on high-area cards, else
// 0x080000 and 0x150000.
TEST(CaliDataIOModuleReads, ModuleByFlashRequest)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ModuleFlashFixture m;
    m.Start();
    const Bytes block = PatternBlock(32, 16);
    int served = 0;
    m.flashReply = [&](uint16_t, const Bytes&) {
        Bytes b = block;
        if (++served <= 2)
            b[100] ^= 1;
        return b;
    };
    SProgressRange range;
    m.s.io->SetProgressRange(&range);
    std::vector<float> out(32 * 16 * 9, -1.0f);
    ASSERT_EQ(0, m.s.io->ReadModuleBrightByFlash(0, 0, 0x0102, 32, 16, out.data()));
    ASSERT_EQ(3u, m.requests.size());
    EXPECT_EQ(2112u, tq::LoadU32BE(m.requests[0].data() + 10));
    EXPECT_EQ(0x010000u, tq::LoadU32BE(m.requests[0].data() + 14));
    EXPECT_EQ(0x0102, tq::LoadU16BE(m.requests[0].data() + 8));
    EXPECT_EQ(3072, m.requestCapacity[0]);
    EXPECT_EQ((std::vector<bool>{true, false, false}), m.chain.windows);
    EXPECT_TRUE(HoldsPattern(out, 32, 31, 15));

    m.requests.clear();
    m.requestResults = {hvn::E_REPLY_TIMEOUT};
    std::fill(out.begin(), out.end(), -1.0f);
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, m.s.io->ReadModuleBrightByFlash(0, 0, 0x0102, 32, 16, out.data()));
    EXPECT_EQ(1u, m.requests.size());
    EXPECT_EQ(-1.0f, out[0]);
    // A module never written answers its flash's blank pattern: no data,
    // told at the first request, the cells untouched.
    m.requests.clear();
    m.requestResults.clear();
    m.flashReply = [&](uint16_t, const Bytes&) { return Bytes(block.size(), 0xFF); };
    EXPECT_EQ(hvn::E_REPLY_REJECTED, m.s.io->ReadModuleBrightByFlash(0, 0, 0x0102, 32, 16, out.data()));
    EXPECT_EQ(1u, m.requests.size());
    EXPECT_EQ(-1.0f, out[0]);
    m.s.io->SetProgressRange(nullptr);

    for (const bool high : {true, false}) {
        ModuleFlashFixture c;
        if (high)
            c.s.SetCardByte(0, rcvdetect::kExtFlags, 0x10);
        c.Start();
        // Rows of zero pixels, each with its CRC.
        c.flashReply = [](uint16_t, const Bytes&) {
            Bytes rows;
            const Bytes pixels(128 * 8, 0);
            const uint32_t crc = Crc32(pixels.data(), pixels.size());
            for (int r = 0; r < 64; ++r) {
                rows.insert(rows.end(), pixels.begin(), pixels.end());
                rows.insert(rows.end(), {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)});
            }
            return rows;
        };
        std::vector<float> cells(128 * 64 * 9);
        EXPECT_EQ(0, c.s.io->ReadModuleChromaByFlashEx(0, 0, 0x0000, 128, 64, cells.data(), false));
        ASSERT_EQ(2u, c.requests.size());
        EXPECT_EQ(65792u, tq::LoadU32BE(c.requests[0].data() + 10));
        EXPECT_EQ(0x080000u, tq::LoadU32BE(c.requests[0].data() + 14));
        EXPECT_EQ(high ? 0x0B0000u : 0x150000u, tq::LoadU32BE(c.requests[1].data() + 14));
    }
}

// Protects: the dispatch's refusals (card 0xFFFF; port 300 kept as 255; a
// module id the card does not list), the card loops over a card without
// modules (1 from the brightness loops, 0 from the chroma loops), and the
// module read-back entry's refusals.
TEST(CaliDataIOModuleReads, DispatchRefusals)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ModuleFlashFixture m;
    m.s.SetCardArea(0, 0, 64, 16);
    m.Start();
    std::vector<float> out(64 * 16 * 9);
    CaliDataIO& io = *m.s.io;
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, io.ReadbackModuleCoef(false, 0, 0xFFFF, 0, out.data()));
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, io.ReadbackModuleCoef(false, 300, 0, 0, out.data()));
    EXPECT_EQ(255, io.CurrentPort());
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, io.ReadbackModuleCaliCoef(nullptr, false, 300, 0, out.data(), 0, 0));
    EXPECT_EQ(255, io.CurrentPort());
    m.AddModules(0, 64, 16, {});
    EXPECT_EQ(1, io.ReadCardModulesBright(0, 0, out.data()));
    EXPECT_EQ(1, io.ReadCardModulesBrightEx(0, 0, out.data(), false, false));
    EXPECT_EQ(0, io.ReadCardModulesChroma(0, 0, out.data()));
    EXPECT_EQ(0, io.ReadCardModulesChromaEx(0, 0, out.data(), false));
    EXPECT_EQ(hvn::E_NO_MODULE_INFO, io.ReadbackModuleCoef(false, 0, 0, 0x0100, out.data()));
    EXPECT_EQ(hvn::E_NO_USABLE_MODULE, io.ReadbackModuleCaliCoef(nullptr, false, 0, 0, out.data(), 0, 0));
    EXPECT_TRUE(io.ModuleRecords().empty());
    EXPECT_TRUE(m.requests.empty());
    EXPECT_TRUE(m.reads.empty());
}

// Protects: raw region reads of a card 300 wide take 3 rows a block (the
// last block the one row left); bytes 255, 0, 1 give 1.0, 0.0, 0.50390625
// at their own positions; a card over 1,024 wide cannot be read this way;
// a buffer smaller than the card is refused.
TEST(CaliDataIOModuleReads, RawAreaReads)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    ModuleFlashFixture m(2);
    m.s.SetCardArea(0, 0, 300, 10);
    m.s.SetCardArea(1, 300, 1100, 2);
    m.Start();
    std::vector<float> values(3000, -1.0f);
    ASSERT_EQ(0, m.s.io->ReadRcvRawCoef(0, 0, 3000, values.data()));
    ASSERT_EQ(4u, m.regions.size());
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(3 * k, tq::LoadU16BE(m.regions[k].data() + 8));
        EXPECT_EQ(300, tq::LoadU16BE(m.regions[k].data() + 10));
        EXPECT_EQ(k < 3 ? 3 : 1, tq::LoadU16BE(m.regions[k].data() + 12));
    }
    const float want[3] = {1.0f, 0.0f, 0.50390625f};
    for (size_t i = 0; i < 900; ++i)
        ASSERT_EQ(want[i % 3], values[i]) << i;
    EXPECT_EQ(want[0], values[2700]);
    EXPECT_EQ(hvn::E_BAD_ARG, m.s.io->ReadRcvRawCoef(0, 1, 3000, values.data()));
    EXPECT_EQ(hvn::E_BAD_ARG, m.s.io->ReadRcvRawCoef(0, 0, 2999, values.data()));
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, m.s.io->ReadRcvRawCoef(300, 0, 3000, values.data()));
}
