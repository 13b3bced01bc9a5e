// Driver-IC register packs: the register extension with its colour
// exchange by chip, the register lists, the chip libraries' blocks and the
// current exchange pack.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ParamPacks.h"
#include "TQHVNDevice/ResultCodes.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"
#include "support/FakeChipLibFolder.h"
#include "support/TempHome.h"

#include "PackTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pp = parampack;
using tqtest::BE16At;
using tqtest::Bytes;
using tqtest::PackAt;

namespace {

// Colour source codes (2 red, 1 green, 0 blue) of red, green and blue.
struct SSources {
    int red, green, blue;
};
constexpr SSources kStandard{2, 1, 0};
constexpr SSources kRotation{1, 0, 2}; // red from green, green from blue, blue from red
constexpr SSources kRedGreenSwap{1, 2, 0};

void SetSources(CHWParamRcvGeneral& p, SSources s)
{
    p.colorSwap0 = s.red;
    p.colorSwap1 = s.green;
    p.colorSwap2 = s.blue;
}

// A set whose register extension holds 0, 1, 2, ... and decoding register
// image 100, 101, ...
std::unique_ptr<CHWParamRcvGeneral> NumberedSet(uint16_t chip, uint16_t chipEx = 0)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = chip;
    p->chipTypeEx = chipEx;
    for (int i = 0; i < 256; ++i)
        p->chipCustomPlus.bytes[i] = uint8_t(i);
    for (size_t i = 0; i < p->m_pDecodeParam.size(); ++i)
        p->m_pDecodeParam[i] = uint8_t(100 + i);
    return p;
}

Bytes PlusPack(CHWParamRcvGeneral& p)
{
    Bytes pack = tqtest::PreparedPacks(pp::kChipCustomPlus, 1);
    pack[3] = 1;
    EXPECT_EQ(CSendAndSaveRcvParam(&p).GetChipCustomPlusParamPack(pack.data()), 0);
    return pack;
}

// The pack without exchange: extension bytes 0-179, then the decoding
// image (the SM16609 all 256 extension bytes).
Bytes UnexchangedPack(CHWParamRcvGeneral& p)
{
    Bytes pack = tqtest::PreparedPacks(pp::kChipCustomPlus, 1);
    pack[3] = 1;
    const bool whole = p.chipType == 282;
    for (int i = 0; i < 256; ++i)
        pack[4 + size_t(i)] = whole || i < 180 ? p.chipCustomPlus.bytes[i] : p.m_pDecodeParam[size_t(i - 180)];
    return pack;
}

// One register's colour slots in the pack (red, green, blue offsets), the
// bytes of a slot and the bits that move.
struct SSlots {
    int at[3];
    int width;
    uint8_t mask;
};

// The rule as stated: pull takes each slot from the colour its source
// names; push puts each colour into the slot its source names.
void ApplyRule(Bytes& pack, const Bytes& before, const SSlots& s, SSources sources, bool push)
{
    const int codes[3] = {sources.red, sources.green, sources.blue};
    for (int c = 0; c < 3; ++c) {
        const int other = 2 - codes[c];
        if (other == c)
            continue;
        const int to = push ? s.at[other] : s.at[c];
        const int from = push ? s.at[c] : s.at[other];
        for (int i = 0; i < s.width; ++i)
            pack[size_t(to + i)] = uint8_t((pack[size_t(to + i)] & ~s.mask) | (before[size_t(from + i)] & s.mask));
    }
}

std::vector<SSlots> Entries(int first, int count, int stride, int width)
{
    std::vector<SSlots> v;
    for (int e = 0; e < count; ++e) {
        const int base = first + stride * e;
        v.push_back({{base, base + width, base + 2 * width}, width, 0xFF});
    }
    return v;
}

} // namespace

// Protects the standard wiring: no chip's register extension is changed.
TEST(ChipCustomPlusPack, StandardSourcesChangeNothing)
{
    for (uint16_t chip : {0, 71, 116, 187, 272, 229, 293, 120, 124, 228, 280, 295, 253, 218, 224, 303, 200, 193, 194,
                          298, 300, 199, 210, 273, 282}) {
        auto p = NumberedSet(chip);
        SetSources(*p, kStandard);
        EXPECT_EQ(PlusPack(*p), UnexchangedPack(*p)) << chip;
    }
}

// Protects every row of the exchange table: which bytes move, by pull or
// push, and that nothing else of the pack changes.
TEST(ChipCustomPlusPack, ExchangeByChip)
{
    struct SRow {
        uint16_t chip, chipEx;
        std::vector<SSlots> slots;
        bool push;
    };
    auto with = [](std::vector<SSlots> slots, SSlots extra) {
        slots.push_back(extra);
        return slots;
    };
    const std::vector<SRow> rows = {
        {71, 0, Entries(5, 15, 4, 1), false},   {116, 0, Entries(5, 7, 4, 1), false},
        {187, 0, Entries(5, 32, 4, 1), false},  {272, 0, Entries(5, 32, 4, 1), false},
        {229, 0, Entries(5, 13, 4, 1), false},  {293, 0, Entries(5, 12, 4, 1), false},
        {120, 0, with(Entries(4, 18, 6, 2), {{112, 113, 114}, 1, 0xFF}), false},
        {124, 0, with(Entries(4, 16, 6, 2), {{100, 101, 102}, 1, 0xFF}), false},
        {228, 0, Entries(4, 16, 6, 2), false},  {280, 0, Entries(4, 16, 6, 2), false},
        {295, 0, Entries(4, 27, 6, 2), false},  {253, 0, Entries(4, 3, 6, 2), false},
        {218, 0, Entries(4, 4, 6, 2), false},   {224, 0, Entries(4, 4, 6, 2), false},
        {303, 0, Entries(4, 6, 6, 2), false},   {200, 0, Entries(4, 2, 6, 2), false},
        {200, 208, Entries(4, 3, 6, 2), false}, {193, 0, Entries(5, 45, 4, 1), false},
        {194, 294, Entries(5, 42, 4, 1), false}, {298, 0, Entries(5, 41, 4, 1), false},
        {300, 0, Entries(5, 39, 4, 1), false},  {199, 0, {{{22, 34, 46}, 12, 0xFF}}, true},
        {210, 0, {{{22, 34, 46}, 12, 0xFF}}, true}, {273, 0, {{{22, 32, 42}, 10, 0xFF}}, false},
        {0, 0, {}, false},                      {245, 0, {}, false},
    };

    for (SSources sources : {kRotation, kRedGreenSwap}) {
        for (const SRow& row : rows) {
            auto p = NumberedSet(row.chip, row.chipEx);
            SetSources(*p, sources);
            const Bytes before = UnexchangedPack(*p);
            Bytes expected = before;
            for (const SSlots& s : row.slots)
                ApplyRule(expected, before, s, sources, row.push);
            EXPECT_EQ(PlusPack(*p), expected) << "chip " << row.chip << "/" << row.chipEx << " sources " << sources.red
                                              << sources.green << sources.blue;
        }
    }
}

// Protects the SM16609: the whole 256-byte extension goes into the pack and
// only the listed bits of its colour registers move.
TEST(ChipCustomPlusPack, Sm16609BitFields)
{
    const SSlots fields[] = {
        {{37, 38, 39}, 1, 0x07},   {{41, 42, 43}, 1, 0x83},   {{45, 46, 47}, 1, 0xFF},   {{53, 54, 55}, 1, 0x1F},
        {{77, 78, 79}, 1, 0x77},   {{81, 82, 83}, 1, 0xFF},   {{97, 98, 99}, 1, 0x1F},   {{101, 102, 103}, 1, 0x1F},
        {{105, 106, 107}, 1, 0x9F}, {{109, 110, 111}, 1, 0x9F}, {{113, 114, 115}, 1, 0x1F}, {{117, 118, 119}, 1, 0x1F},
    };
    auto p = NumberedSet(282);
    for (int i = 0; i < 256; ++i)
        p->chipCustomPlus.bytes[i] = uint8_t(i * 37 + 11);
    SetSources(*p, kRotation);
    const Bytes before = UnexchangedPack(*p);
    EXPECT_EQ(before[259], p->chipCustomPlus.bytes[255]);
    Bytes expected = before;
    for (const SSlots& s : fields)
        ApplyRule(expected, before, s, kRotation, false);
    EXPECT_EQ(PlusPack(*p), expected);
}

// Protects the two rules on one register entry 10 11 22 33 (register,
// red, green, blue): a rotation pulls 10 22 33 11 and pushes 10 33 11 22; a
// red/green swap gives 10 22 11 33 either way. Pull through the HX8864's
// register list, push through the ICND3065's words.
TEST(ChipCustomPlusPack, PullAndPushOnOneEntry)
{
    const struct {
        SSources sources;
        Bytes pulled, pushed;
    } cases[] = {
        {kRotation, {0x10, 0x22, 0x33, 0x11}, {0x10, 0x33, 0x11, 0x22}},
        {kRedGreenSwap, {0x10, 0x22, 0x11, 0x33}, {0x10, 0x22, 0x11, 0x33}},
        {kStandard, {0x10, 0x11, 0x22, 0x33}, {0x10, 0x11, 0x22, 0x33}},
    };
    for (const auto& c : cases) {
        auto p = NumberedSet(71);
        const uint8_t entry[4] = {0x10, 0x11, 0x22, 0x33};
        std::copy(entry, entry + 4, p->chipCustomPlus.bytes);
        SetSources(*p, c.sources);
        const Bytes pack = PlusPack(*p);
        EXPECT_EQ(Bytes(pack.begin() + 4, pack.begin() + 8), c.pulled);

        p->chipType = 309;
        CICND3065ChipData words;
        words.AddRegWord(0x33221110);
        p->SetICND3065RegData(words);
        Bytes packs = tqtest::PreparedPacks(pp::kChipRegList, 1);
        int count = 0;
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetICND3065ParamPack(packs.data(), &count), 0);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(Bytes(packs.begin() + 8, packs.begin() + 12), c.pushed);
    }
}

// Protects the register-list packs: 1020 data bytes a pack, the count in
// byte 4 of every pack, the kind byte and value; an empty list none.
TEST(RegisterListPacks, SplitAndHeader)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipDebugByte = 0x5A;
    CXM11202GRegData xm;
    for (int i = 0; i < 2041; ++i)
        xm.AddRegEntry(uint16_t(0xA000 + i), uint8_t(i));
    xm.SetCount(0x12345);
    p->SetXM11202GRegData(xm);
    Bytes packs = tqtest::PreparedPacks(pp::kChipRegList, 64);
    int count = 0;
    CSendAndSaveRcvParam builder(p.get());
    ASSERT_EQ(builder.GetXM11202GParamPack(packs.data(), &count), 0);
    ASSERT_EQ(count, 7);
    for (int k = 0; k < 7; ++k) {
        const uint8_t* pack = PackAt(packs, pp::kChipRegList, k);
        EXPECT_EQ(pack[0], 0x1C);
        EXPECT_EQ(pack[3], k);
        EXPECT_EQ(pack[4], 7);
        EXPECT_EQ(pack[5], 0);
        EXPECT_EQ(BE16At(pack + 6), 0x2345u);
    }
    // Entry e at list byte 3e: address low, address high, value.
    const uint8_t* first = PackAt(packs, pp::kChipRegList, 0);
    EXPECT_EQ(Bytes(first + 8, first + 14), (Bytes{0x00, 0xA0, 0x00, 0x01, 0xA0, 0x01}));
    const uint8_t* last = PackAt(packs, pp::kChipRegList, 6);
    const int lastEntry = 2040;
    EXPECT_EQ(Bytes(last + 8, last + 12), (Bytes{uint8_t(0xA000 + lastEntry), uint8_t((0xA000 + lastEntry) >> 8),
                                                uint8_t(lastEntry), 0}));
    EXPECT_EQ(PackAt(packs, pp::kChipRegList, 7)[3], 0);

    CICNChipRegData icn;
    icn.AddRegEntry(0x0102, 0x03);
    icn.SetCount(238);
    p->SetICND2260RegData(icn);
    ASSERT_EQ(builder.GetICND2260ParamPack(packs.data(), &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(packs[5], 0x5A);
    EXPECT_EQ(BE16At(&packs[6]), 238u);
    EXPECT_EQ(Bytes(packs.begin() + 8, packs.begin() + 11), (Bytes{0x02, 0x01, 0x03}));

    CICND3065ChipData words;
    for (int i = 0; i < 300; ++i)
        words.AddRegWord(0x01000000u * uint32_t(i % 256) + uint32_t(i));
    p->SetICND3065RegData(words);
    packs = tqtest::PreparedPacks(pp::kChipRegList, 64);
    ASSERT_EQ(builder.GetICND3065ParamPack(packs.data(), &count), 0);
    EXPECT_EQ(count, 2); // 1200 bytes
    EXPECT_EQ(packs[5], 0x5A);
    EXPECT_EQ(BE16At(&packs[6]), 300u);
    EXPECT_NE(PackAt(packs, pp::kChipRegList, 1)[8 + 179], 0);
    EXPECT_EQ(PackAt(packs, pp::kChipRegList, 1)[8 + 180], 0);

    p->SetICND3065RegData(CICND3065ChipData());
    count = -1;
    ASSERT_EQ(builder.GetICND3065ParamPack(packs.data(), &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(builder.GetICND3065ParamPack(nullptr, &count), hvn::E_BAD_ARG);
    EXPECT_EQ(builder.GetXM11202GParamPack(packs.data(), nullptr), hvn::E_BAD_ARG);
}

// Protects the register lists' own limit: a list beyond 64 packs is cut
// there (reported), so no caller array of 64 packs is overrun.
TEST(RegisterListPacks, LongListStopsAtSixtyFourPacks)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    CXM11202GRegData xm;
    for (int i = 0; i < 22000; ++i)
        xm.AddRegEntry(uint16_t(i), uint8_t(i));
    p->SetXM11202GRegData(xm);
    Bytes packs = tqtest::PreparedPacks(pp::kChipRegList, 64);
    int count = 0;
    tqtest::AssertCapture asserts;
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetXM11202GParamPack(packs.data(), &count), 0);
    EXPECT_EQ(count, 64);
    EXPECT_EQ(asserts.Count(), 1u);
}

namespace {

// A set holding a chip library object over an installed fake and a chip
// parameter buffer of 1, 2, 3, ... (each byte its offset plus one, low byte).
struct SLibSet {
    tqtest::TempHome home; // the SC6618-multi wrapper names a file in the user's folder
    tqtest::FakeChipLibFolder folder;
    std::unique_ptr<CHWParamRcvGeneral> p = std::make_unique<CHWParamRcvGeneral>();

    SLibSet()
    {
        for (size_t i = 0; i < p->chipParamBuf.size(); ++i)
            p->chipParamBuf[i] = uint8_t(i + 1);
    }
    void Lengths(const std::string& path, const char* entry, std::vector<int> lengths)
    {
        const std::string base(entry);
        folder.SetValue(path, (base + ".count").c_str(), double(lengths.size()));
        for (size_t i = 0; i < lengths.size(); ++i)
            folder.SetValue(path, (base + ".len" + std::to_string(i)).c_str(), lengths[i]);
    }
};

// (block, index, first payload byte) of each pack.
std::vector<std::vector<int>> LibPackHeads(const Bytes& packs, int count)
{
    std::vector<std::vector<int>> heads;
    for (int k = 0; k < count; ++k) {
        const uint8_t* pack = PackAt(packs, pp::kChipLibParam, k);
        heads.push_back({pack[3], pack[4], pack[5]});
    }
    return heads;
}

} // namespace

// Protects the SC6660 and SC6618 packs: a fixed number of 1 KiB pieces per
// block (16 and 8 packs), each block starting where the reported lengths
// put it; no library object gives 0xE0830000.
TEST(ChipLibraryPacks, FixedPiecesAtReportedOffsets)
{
    SLibSet set;
    set.folder.Install("fake_sc6660", CSC6660Lib::kLibraryPath);
    set.folder.Install("fake_sc6618", CSC6618Lib::kLibraryPath);
    CSendAndSaveRcvParam builder(set.p.get());
    Bytes packs = tqtest::PreparedPacks(pp::kChipLibParam, 17);
    EXPECT_EQ(builder.GetSC6660ParamPack(packs.data()), hvn::E_BAD_ARG);
    EXPECT_EQ(builder.GetSC6618ParamPack(packs.data()), hvn::E_BAD_ARG);
    EXPECT_EQ(builder.GetSC6618MultiParamPack(packs.data()), hvn::E_BAD_ARG);

    set.p->sc6660Lib = new CSC6660Lib();
    set.Lengths(CSC6660Lib::kLibraryPath, "GetGenParamBufLen", {256, 512, 1024, 256, 2048});
    EXPECT_EQ(builder.GetSC6660ParamPack(nullptr), hvn::E_BAD_ARG);
    ASSERT_EQ(builder.GetSC6660ParamPack(packs.data()), 0);
    // Blocks start at 0, 256, 768, 1792 and 2048.
    const std::vector<std::vector<int>> sc6660 = {
        {0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {2, 0, 1}, {2, 1, 1},
        {2, 2, 1}, {2, 3, 1}, {3, 0, 1}, {3, 1, 1}, {4, 0, 1}, {4, 1, 1}, {4, 2, 1}, {4, 3, 1}};
    auto heads = LibPackHeads(packs, 16);
    for (size_t k = 0; k < 16; ++k) {
        EXPECT_EQ(heads[k][0], sc6660[k][0]) << k;
        EXPECT_EQ(heads[k][1], sc6660[k][1]) << k;
    }
    auto firstByte = [&](int k) { return PackAt(packs, pp::kChipLibParam, k)[5]; };
    EXPECT_EQ(firstByte(0), 1);                         // offset 0
    EXPECT_EQ(firstByte(1), uint8_t(1024 + 1));         // offset 1024
    EXPECT_EQ(firstByte(2), uint8_t(256 + 1));          // block 1 at 256
    EXPECT_EQ(firstByte(6), uint8_t(768 + 1));          // block 2 at 768
    EXPECT_EQ(firstByte(10), uint8_t(1792 + 1));        // block 3 at 1792
    EXPECT_EQ(firstByte(15), uint8_t(2048 + 3072 + 1)); // block 4, piece 3
    EXPECT_EQ(PackAt(packs, pp::kChipLibParam, 16)[3], 0);

    set.p->sc6618Lib = new CSC6618Lib();
    set.Lengths(CSC6618Lib::kLibraryPath, "GetGenParamBufLen6618", {4096, 4096, 4096, 4096});
    packs = tqtest::PreparedPacks(pp::kChipLibParam, 17);
    ASSERT_EQ(builder.GetSC6618ParamPack(packs.data()), 0);
    heads = LibPackHeads(packs, 9);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(heads[size_t(k)][0], k / 2);
        EXPECT_EQ(heads[size_t(k)][1], k % 2);
    }
    EXPECT_EQ(heads[4][2], uint8_t(8192 + 1));
    EXPECT_EQ(heads[8][0], 0);
    EXPECT_EQ(heads[8][2], 0);
}

// Protects the SC6618-multi packs: the library is handed the IP version and
// asked for its Jian mode before the lengths, and each block sends its
// whole KiB pieces.
TEST(ChipLibraryPacks, MultiFollowsReportedLengths)
{
    SLibSet set;
    const std::string path = CSC6618MultiLib::kLibraryPath;
    set.folder.Install("fake_sc6618multi", path);
    set.p->sc6618MultiLib = new CSC6618MultiLib();
    set.p->sc6618MultiWord = 0x31;
    set.Lengths(path, "GetGenParamBufLen6619", {2048, 1500, 0, 3072});
    set.folder.SetValue(path, "GetJianMode", 3);
    Bytes packs = tqtest::PreparedPacks(pp::kChipLibParam, 17);
    ASSERT_EQ(CSendAndSaveRcvParam(set.p.get()).GetSC6618MultiParamPack(packs.data()), 0);
    std::vector<std::string> calls;
    for (const std::string& c : set.folder.Calls(path))
        if (c.rfind("SetScanTxtPath", 0) != 0)
            calls.push_back(c);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].rfind("SetIPVersion(", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "GetJianMode()");
    EXPECT_EQ(calls[2].rfind("GetGenParamBufLen6619(", 0), 0u) << calls[2];
    EXPECT_EQ(set.p->multiLibFlagB, 1);
    // 2 + 1 + 0 + 3 pieces; block 3 starts at 2048 + 1500.
    const auto heads = LibPackHeads(packs, 7);
    const std::vector<std::vector<int>> expected = {{0, 0}, {0, 1}, {1, 0}, {3, 0}, {3, 1}, {3, 2}, {0, 0}};
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(heads[k][0], expected[k][0]) << k;
        EXPECT_EQ(heads[k][1], expected[k][1]) << k;
    }
    EXPECT_EQ(heads[3][2], uint8_t(3548 + 1));
}

// Protects the current exchange pack: flag byte 5 and the 256-byte exchange
// buffer from byte 12.
TEST(CurrentExchangePack, Fields)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 32;
    p->moduleHeight = 16;
    p->maxWidth = 128;
    p->maxHeight = 64;
    Bytes expected(256, 0);
    ASSERT_EQ(p->GetCurrentExchangeBuf(expected.data(), 256), 0);
    Bytes pack = tqtest::PreparedPacks(pp::kCurrentExchange, 1);
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetCurrentExchangePack(pack.data()), 0);
    EXPECT_EQ(pack[0], 0x86);
    EXPECT_EQ(pack[5], 1);
    EXPECT_EQ(Bytes(pack.begin() + 1, pack.begin() + 5), Bytes(4, 0));
    EXPECT_EQ(Bytes(pack.begin() + 12, pack.end()), expected);
    EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetCurrentExchangePack(nullptr), hvn::E_NULL_ARG);
}
