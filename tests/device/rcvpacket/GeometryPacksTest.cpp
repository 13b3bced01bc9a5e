// Geometry packs of a module: pixel sequence and its inverse, void points
// and void lines, scan tables and module positions.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ParamPacks.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"
#include "PackTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace pp = parampack;

using tqtest::Bytes;
using tqtest::PackAt;
using tqtest::Saw;

namespace {

Bytes Packs(const pp::SPackKind& kind, int count) { return tqtest::PreparedPacks(kind, count); }

// Sequence entry i = (line i / 256, position 1000 + i): every entry
// different, its 16-bit part spanning both bytes.
void NumberSequence(CHWParamRcvGeneral& p, int entries)
{
    for (int i = 0; i < entries; ++i) {
        SPixelSequence e{uint8_t(i / 256), uint16_t(1000 + i)};
        p.SetPixelSequence(i, &e);
    }
}

// The entry a pixel-sequence pack carries: (line, position).
std::pair<int, int> SequenceEntry(const Bytes& packs, int k, int j)
{
    const uint8_t* e = PackAt(packs, pp::kPixelSequence, k) + 4 + 3 * j;
    return {e[0], (e[1] << 8) | e[2]};
}


} // namespace

// Protects the pack count of the pixel sequence: one pack per 256 pixels,
// clipped to the caller's capacity and to the 64 packs the sequence fills.
TEST(PixelSequencePacks, CountFollowsModuleSizeAndCapacity)
{
    const struct {
        int width, height, capacity, expected;
    } cases[] = {{32, 16, 64, 2}, {64, 64, 64, 16}, {16, 17, 64, 2}, {64, 64, 10, 10},
                 {64, 64, 0, 0},  {64, 64, -3, 0}, {256, 128, 64, 64}};
    for (const auto& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->moduleWidth = uint16_t(c.width);
        p->moduleHeight = uint16_t(c.height);
        Bytes packs = Packs(pp::kPixelSequence, 64);
        int count = c.capacity;
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetPixelSequencePack(packs.data(), &count), 0);
        EXPECT_EQ(count, c.expected) << c.width << "x" << c.height << " capacity " << c.capacity;
        for (int k = 0; k < 64; ++k)
            EXPECT_EQ(PackAt(packs, pp::kPixelSequence, k)[3], k < c.expected ? k : 0) << k;
    }
    // A capacity beyond the 64 packs the sequence fills is reported and cut.
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 256;
    p->moduleHeight = 128;
    Bytes packs = Packs(pp::kPixelSequence, 100);
    int count = 100;
    tqtest::AssertCapture asserts;
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetPixelSequencePack(packs.data(), &count), 0);
    EXPECT_EQ(count, 64);
    EXPECT_TRUE(Saw(asserts, "pPixelSequence"));
    EXPECT_EQ(PackAt(packs, pp::kPixelSequence, 64)[3], 0);
}

// Protects the entry layout (line, then the 16-bit position big-endian)
// and the SM16188P mirror: rows reversed for row-wise lines, the whole
// sequence for column-wise lines, other chips unchanged.
TEST(PixelSequencePacks, EntriesAndSm16188pMirror)
{
    const struct {
        uint16_t chip;
        int dir;
        int expected[8]; // source entry of pack entries 0..7
    } cases[] = {
        {0, 0, {0, 1, 2, 3, 4, 5, 6, 7}},   {180, 0, {3, 2, 1, 0, 7, 6, 5, 4}}, {180, 1, {3, 2, 1, 0, 7, 6, 5, 4}},
        {180, 2, {7, 6, 5, 4, 3, 2, 1, 0}}, {180, 3, {7, 6, 5, 4, 3, 2, 1, 0}}, {180, 4, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->chipType = c.chip;
        p->moduleWidth = 4;
        p->moduleHeight = 2;
        p->lineDir = c.dir;
        NumberSequence(*p, 300);
        Bytes packs = Packs(pp::kPixelSequence, 2);
        int count = 2;
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetPixelSequencePack(packs.data(), &count), 0);
        ASSERT_EQ(count, 1);
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(SequenceEntry(packs, 0, j), std::make_pair(0, 1000 + c.expected[j]))
                << "chip " << c.chip << " dir " << c.dir << " entry " << j;
        // Entries past the module's pixels are carried as stored.
        EXPECT_EQ(SequenceEntry(packs, 0, 255), std::make_pair(0, 1255));
    }
}

// Protects the inverse routing of the one-frame delay: for each data
// position the row and column of the pixel it drives, columns-first
// sequences taken row by row first; only with the customer and the flag.
TEST(PixelSequencePacks, InverseRoutingOfTheOneFrameDelay)
{
    // A 4 x 2 module of 2 scan lines (4 positions a line). Pixel i (row-major
    // for direction 0) sits at data position 7 - i.
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 4;
    p->moduleHeight = 2;
    p->scanMode = 2;
    for (int i = 0; i < 8; ++i) {
        SPixelSequence e{uint8_t((7 - i) / 4), uint16_t((7 - i) % 4)};
        p->SetPixelSequence(i, &e);
    }
    p->imageOptions.oneFrameDelayRouting = 1;
    auto entryAt = [&](int position) {
        Bytes packs = Packs(pp::kPixelSequence, 1);
        int count = 1;
        EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetPixelSequencePack(packs.data(), &count), 0);
        const uint8_t* e = packs.data() + 4 + 3 * position;
        return std::vector<int>{e[0], e[1], e[2]};
    };
    {
        tqtest::ScopedCustomerId customer(13);
        // Position m: (line m / 4, row, column) of pixel 7 - m.
        EXPECT_EQ(entryAt(0), (std::vector<int>{0, 1, 3}));
        EXPECT_EQ(entryAt(5), (std::vector<int>{1, 0, 2}));
        EXPECT_EQ(entryAt(7), (std::vector<int>{1, 0, 0}));
        EXPECT_EQ(entryAt(8), (std::vector<int>{0, 0, 0})); // no pixel beyond the module
        // Direction 2 stores the sequence column by column, each column
        // from the bottom row: entry x * H + k is row H - 1 - k of column x.
        p->lineDir = 2;
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < 2; ++k) {
                const int pixel = (1 - k) * 4 + x;
                SPixelSequence e{uint8_t(pixel / 4), uint16_t(pixel % 4)};
                p->SetPixelSequence(x * 2 + k, &e);
            }
        // Pixel (row r, column c) now drives position 4 r + c.
        EXPECT_EQ(entryAt(6), (std::vector<int>{1, 1, 2}));
        EXPECT_EQ(entryAt(1), (std::vector<int>{0, 0, 1}));
        EXPECT_EQ(entryAt(0), (std::vector<int>{0, 0, 0}));
    }
    {
        tqtest::ScopedCustomerId customer(25);
        EXPECT_EQ(entryAt(6), (std::vector<int>{1, 1, 2}));
        p->imageOptions.oneFrameDelayRouting = 0;
        // The sequence itself: entry 0 is column 0's bottom row, pixel 4.
        EXPECT_EQ(entryAt(0), (std::vector<int>{1, 0, 0}));
    }
    // Another customer sends the sequence itself.
    p->imageOptions.oneFrameDelayRouting = 1;
    EXPECT_EQ(entryAt(0), (std::vector<int>{1, 0, 0}));
}

// Protects the null arguments of the pack builders of this area.
TEST(PixelSequencePacks, NullArguments)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    CSendAndSaveRcvParam builder(p.get());
    Bytes packs = Packs(pp::kPixelSequence, 1);
    int count = 1;
    tqtest::AssertCapture asserts;
    EXPECT_EQ(builder.GetPixelSequencePack(nullptr, &count), hvn::E_NULL_ARG);
    EXPECT_EQ(builder.GetPixelSequencePack(packs.data(), nullptr), hvn::E_NULL_ARG);
    EXPECT_TRUE(Saw(asserts, "pSequencePack && pPackCount"));
    EXPECT_EQ(builder.GetVoidLineInfoPack(nullptr, &count), hvn::E_NULL_ARG);
    EXPECT_TRUE(Saw(asserts, "pVoidLineInfoPack"));
    EXPECT_EQ(builder.GetScanTablePack(nullptr, &count), hvn::E_NULL_ARG);
    EXPECT_TRUE(Saw(asserts, "pScanTablePack && pCount"));
    EXPECT_EQ(builder.GetSingleScanTablePack(nullptr), hvn::E_NULL_ARG);
    EXPECT_EQ(builder.GetModulePosPack(nullptr), E_FAIL);
    EXPECT_EQ(builder.GetVoidPointInfoPack(nullptr), E_FAIL);
}

// Protects the void-line packs: two packs carry blocks 0 and 2 of the
// buffer, four (large load) carry 0, 2, 1, 3; the count comes first.
TEST(VoidLinePacks, BlocksInCardOrder)
{
    for (const bool large : {false, true}) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->customVoidLineEnabled = 1; // keep the buffer as set below
        for (int b = 0; b < 4; ++b)
            std::fill(p->voidLineTable.begin() + 1024 * b, p->voidLineTable.begin() + 1024 * (b + 1), uint8_t(0x10 + b));
        p->maxWidth = large ? 1100 : 600;
        p->maxHeight = 64;
        Bytes packs = Packs(pp::kVoidLineInfo, 4);
        int count = 0;
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetVoidLineInfoPack(packs.data(), &count), 0);
        const std::vector<int> blocks = large ? std::vector<int>{0, 2, 1, 3} : std::vector<int>{0, 2};
        ASSERT_EQ(count, int(blocks.size()));
        for (int k = 0; k < 4; ++k) {
            const uint8_t* pack = PackAt(packs, pp::kVoidLineInfo, k);
            const bool filled = k < count;
            EXPECT_EQ(pack[0], 0x1F);
            EXPECT_EQ(pack[3], filled ? k : 0);
            EXPECT_EQ(pack[7], 0);
            EXPECT_EQ(pack[8], filled ? 0x10 + blocks[size_t(k)] : 0) << k;
            EXPECT_EQ(pack[1031], filled ? 0x10 + blocks[size_t(k)] : 0) << k;
            EXPECT_EQ(pack[1032], 0);
        }
    }
}

// Protects the void-line packs of regular void lines: the buffer is built
// from the settings before it is cut (a stale buffer is not sent).
TEST(VoidLinePacks, RegularVoidLinesAreBuiltFirst)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    std::fill(p->voidLineTable.begin(), p->voidLineTable.end(), uint8_t(0xEE));
    p->maxHeight = 64;
    p->voidLineCount = 1;
    p->voidLineInterval = 4;
    Bytes packs = Packs(pp::kVoidLineInfo, 4);
    int count = 0;
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetVoidLineInfoPack(packs.data(), &count), 0);
    Bytes expected(1024);
    std::copy(p->voidLineTable.begin(), p->voidLineTable.begin() + 1024, expected.begin());
    EXPECT_NE(expected[0], 0xEE);
    EXPECT_EQ(Bytes(packs.begin() + 8, packs.begin() + 1032), expected);
}

// Protects the void-point pack: mode 2 sends the first 1024 stored bytes
// of the map, mode 1 (reported) runs of unmarked and marked positions, any
// other mode fails.
TEST(VoidPointPack, ByMode)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    for (int i = 0; i < SRcvGeneralMembers::kVoidPointMapBytes; ++i)
        p->voidPointMap[i] = uint8_t(i * 7 + 1);
    CSendAndSaveRcvParam builder(p.get());
    Bytes pack = Packs(pp::kVoidPointInfo, 1);

    p->voidPointMode = 2;
    ASSERT_EQ(builder.GetVoidPointInfoPack(pack.data()), 0);
    EXPECT_EQ(Bytes(pack.begin() + 4, pack.end()), Bytes(p->voidPointMap, p->voidPointMap + 1024));
    EXPECT_EQ(pack[0], 0x10);

    p->voidPointMode = 1;
    p->voidPointWord1 = 7;
    p->voidPointWord2 = 1;
    tqtest::AssertCapture asserts;
    ASSERT_EQ(builder.GetVoidPointInfoPack(pack.data()), 0);
    EXPECT_TRUE(Saw(asserts, "0"));
    // Every eighth position marked: 0000 0001 in each byte.
    EXPECT_EQ(pack[4], 0x01);
    EXPECT_EQ(pack[1027], 0x01);
    p->voidPointWord1 = 0;
    p->voidPointWord2 = 0;
    ASSERT_EQ(builder.GetVoidPointInfoPack(pack.data()), 0);
    EXPECT_EQ(pack[4], 0);

    for (int mode : {0, 3, -1}) {
        p->voidPointMode = mode;
        EXPECT_EQ(builder.GetVoidPointInfoPack(pack.data()), E_FAIL) << mode;
    }
}

// Protects the choice of scan table: calibration first, then the custom
// table (two pages for the FM6128 and DP3263 series), the double-buffer and
// MBI5124 tables (two pages with their preset head), the two-page chips,
// else one computed page.
TEST(ScanTablePacks, SixRules)
{
    struct SCase {
        const char* name;
        uint16_t chip, chipEx;
        uint8_t calibration, custom;
        int expectedCount;
    };
    const SCase cases[] = {
        {"calibration", 120, 0, 1, 1, 1}, {"custom", 0, 0, 0, 1, 1},         {"custom FM6128", 120, 0, 0, 1, 2},
        {"custom DP3263", 116, 0, 0, 1, 2}, {"double buffer", 0, 95, 0, 0, 2}, {"MBI5124", 4, 0, 0, 0, 2},
        {"LS9917", 153, 0, 0, 0, 2},      {"FM6128", 120, 0, 0, 0, 2},       {"plain", 0, 0, 0, 0, 1},
    };
    // The MBI5124 calculator reports grey settings it has no table for.
    tqtest::AssertCapture asserts;
    for (const SCase& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->chipType = c.chip;
        p->chipTypeEx = c.chipEx;
        p->hrCalibrationMode = c.calibration;
        p->customScanTableEnabled = c.custom;
        uint8_t* custom = reinterpret_cast<uint8_t*>(&p->customScanTable);
        for (int i = 0; i < 2048; ++i)
            custom[i] = uint8_t(i * 13 + 5);

        // The table the rule stands for, from an untouched copy of the set.
        CHWParamRcvGeneral copy(*p);
        Bytes expected(2048, 0);
        if (c.calibration) {
            SScanTable t{};
            copy.CalScanTalbeForCalibration(t, copy.hrMinOE);
            std::memcpy(expected.data(), &t, 2048);
        } else if (c.custom) {
            std::memcpy(expected.data(), custom, 2048);
        } else if (c.chipEx == 95) {
            SScanTableEx t{};
            t.bytes[0] = 128;
            t.bytes[9] = 1;
            t.bytes[12] = 3;
            copy.CalScanTalbe(t);
            std::memcpy(expected.data(), &t, 2048);
        } else if (c.chip == 4) {
            SScanTableEx_5124 t{};
            t.bytes[0] = 128;
            t.bytes[9] = 1;
            t.bytes[12] = 3;
            copy.CalScanTalbe(t);
            std::memcpy(expected.data(), &t, 2048);
        } else {
            SScanTable t{};
            copy.CalScanTalbe(t);
            std::memcpy(expected.data(), &t, 2048);
        }

        Bytes packs = Packs(pp::kScanTable, 2);
        int count = 0;
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetScanTablePack(packs.data(), &count), 0) << c.name;
        ASSERT_EQ(count, c.expectedCount) << c.name;
        EXPECT_EQ(Bytes(packs.begin() + 4, packs.begin() + 1028), Bytes(expected.begin(), expected.begin() + 1024))
            << c.name;
        const uint8_t* second = PackAt(packs, pp::kScanTable, 1);
        if (count == 2) {
            EXPECT_EQ(second[3], 1) << c.name;
            EXPECT_EQ(Bytes(second + 4, second + 1028), Bytes(expected.begin() + 1024, expected.end())) << c.name;
        } else {
            EXPECT_EQ(Bytes(second + 1, second + 1028), Bytes(1027, 0)) << c.name;
        }
    }
}

// Protects the single scan-table pack: the first page of the table the
// calibration, custom or computed rule gives.
TEST(ScanTablePacks, SinglePack)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 120;
    p->customScanTableEnabled = 1;
    uint8_t* custom = reinterpret_cast<uint8_t*>(&p->customScanTable);
    for (int i = 0; i < 2048; ++i)
        custom[i] = uint8_t(i + 1);
    Bytes pack = Packs(pp::kScanTable, 1);
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetSingleScanTablePack(pack.data()), 0);
    EXPECT_EQ(Bytes(pack.begin() + 4, pack.end()), Bytes(custom, custom + 1024));
    EXPECT_EQ(pack[3], 0);
}

// Protects the module-position pack: the custom positions (count at byte
// 10, a count of 0 refused), or the default positions and their result.
TEST(ModulePosPack, CustomAndDefault)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->customModulePosEnabled = 1;
    p->customModulePosCount = 3;
    for (int i = 0; i < 64; ++i)
        for (int b = 0; b < 10; ++b)
            p->customModulePos[i].bytes[b] = uint8_t(i * 10 + b);
    Bytes pack = Packs(pp::kModulePos, 1);
    pack[3] = pack[4] = 0xFF;
    CSendAndSaveRcvParam builder(p.get());
    ASSERT_EQ(builder.GetModulePosPack(pack.data()), 0);
    EXPECT_EQ(pack[10], 3);
    EXPECT_EQ(pack[27], 0);
    EXPECT_EQ(pack[27 + 639], uint8_t(639));
    EXPECT_EQ(pack[667], 0);
    EXPECT_EQ(pack[3], 0xFF);

    p->customModulePosCount = 0;
    EXPECT_EQ(builder.GetModulePosPack(pack.data()), E_FAIL);

    // Default positions of a 64 x 32 card of 32 x 16 modules.
    p->customModulePosEnabled = 0;
    p->moduleWidth = 32;
    p->moduleHeight = 16;
    p->maxWidth = 64;
    p->maxHeight = 32;
    int count = 0;
    SModulePos expected[64] = {};
    const int result = p->GetDefaultModulePos(&count, expected);
    Bytes fresh = Packs(pp::kModulePos, 1);
    EXPECT_EQ(builder.GetModulePosPack(fresh.data()), result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(fresh[10], count);
    EXPECT_GT(count, 0);
    EXPECT_EQ(Bytes(fresh.begin() + 27, fresh.begin() + 667),
              Bytes(reinterpret_cast<uint8_t*>(expected), reinterpret_cast<uint8_t*>(expected) + 640));

    // A card size the modules do not divide: the default positions fail.
    p->maxWidth = 60;
    EXPECT_EQ(builder.GetModulePosPack(fresh.data()), E_FAIL);
}
