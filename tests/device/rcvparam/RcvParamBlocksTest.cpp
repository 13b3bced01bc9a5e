// The structured blocks of the parameter file: their byte layouts, the
// repairs a load makes, malformed blocks refused without a change, and
// every block read back to the members it was written from.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvparam/RcvParamBlocks.h"
#include "tqcommon/ByteReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace rcvparam;

namespace {

std::unique_ptr<CHWParamRcvGeneral> NewSet()
{
    return std::make_unique<CHWParamRcvGeneral>();
}

// The blocks a writer appended, split by their 16-bit lengths.
std::vector<std::vector<uint8_t>> Blocks(void (*writer)(CHWParamRcvGeneral&, tq::ByteWriter&), CHWParamRcvGeneral& set)
{
    tq::ByteWriter out;
    writer(set, out);
    const std::vector<uint8_t>& bytes = out.Data();
    std::vector<std::vector<uint8_t>> blocks;
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        size_t length = tq::LoadU16LE(bytes.data() + at);
        if (length < 4 || at + length > bytes.size())
            break;
        blocks.emplace_back(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + length));
        at += length;
    }
    EXPECT_EQ(at, bytes.size()) << "the blocks fill the output";
    return blocks;
}

std::vector<uint8_t> OneBlock(void (*writer)(CHWParamRcvGeneral&, tq::ByteWriter&), CHWParamRcvGeneral& set)
{
    auto blocks = Blocks(writer, set);
    EXPECT_EQ(blocks.size(), 1u);
    return blocks.empty() ? std::vector<uint8_t>{} : blocks[0];
}

void ExpectHead(const std::vector<uint8_t>& block, size_t length, uint8_t id)
{
    ASSERT_EQ(block.size(), length);
    EXPECT_EQ(tq::LoadU16LE(block.data()), length);
    EXPECT_EQ(block[2], 10);
    EXPECT_EQ(block[3], id);
}

void Fill(std::vector<uint8_t>& v, uint8_t seed)
{
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = uint8_t(seed + i * 7 + (i >> 8));
}

} // namespace

// --- 8-bit gamma table ---------------------------------------------------------------

// The first 384 entries are split (two bytes pairwise, third bytes from
// data byte 768), the rest as it is; the reader puts the table back.
TEST(RcvParamBlocks, Gamma8SplitRoundTrip)
{
    auto set = NewSet();
    set->useEditedGamma8 = 1;
    Fill(set->gammaTable8Edited, 3);
    const auto block = OneBlock(WriteEditedGammaBlocks8, *set);
    ExpectHead(block, 2308, 0x08);
    const auto& t = set->gammaTable8Edited;
    const uint8_t* data = block.data() + 4;
    for (int i : {0, 1, 200, 383}) {
        EXPECT_EQ(data[2 * i], t[size_t(3 * i)]);
        EXPECT_EQ(data[2 * i + 1], t[size_t(3 * i + 1)]);
        EXPECT_EQ(data[768 + i], t[size_t(3 * i + 2)]);
    }
    EXPECT_EQ(0, std::memcmp(data + 1152, t.data() + 1152, 1152));

    std::vector<uint8_t> back;
    ReadGamma8Block(&block, back);
    EXPECT_EQ(back, t);
}

// Shorter blocks of older files: 16-bit entries below 1156 bytes, the first
// quarter repeated below 772, and the second and third parts copied from
// bytes 192-767 of the table.
TEST(RcvParamBlocks, Gamma8LegacyLengths)
{
    struct Case {
        size_t length;
        bool thirdBytes;
        bool repeatsFirstQuarter;
    };
    for (const Case c : {Case{772, false, false}, Case{1000, false, false}, Case{1156, true, false},
                         Case{2000, true, false}, Case{600, false, true}}) {
        std::vector<uint8_t> block(c.length);
        for (size_t i = 4; i < block.size(); ++i)
            block[i] = uint8_t(i * 13 + 1);
        block[2] = 10;
        block[3] = 0x08;
        std::vector<uint8_t> table;
        ReadGamma8Block(&block, table);
        ASSERT_EQ(table.size(), 2304u);
        std::vector<uint8_t> data(2304, 0);
        std::memcpy(data.data(), block.data() + 4, std::min<size_t>(c.length - 4, 2304));
        if (c.repeatsFirstQuarter) {
            std::memcpy(data.data() + 512, data.data(), 128);
            std::memcpy(data.data() + 640, data.data(), 128);
        }
        for (size_t i = 0; i < 384; ++i) {
            ASSERT_EQ(table[3 * i], data[2 * i]) << c.length << " entry " << i;
            ASSERT_EQ(table[3 * i + 1], data[2 * i + 1]) << c.length << " entry " << i;
            ASSERT_EQ(table[3 * i + 2], c.thirdBytes ? data[768 + i] : 0) << c.length << " entry " << i;
        }
        EXPECT_EQ(0, std::memcmp(table.data() + 1152, table.data() + 192, 576)) << c.length;
        EXPECT_EQ(0, std::memcmp(table.data() + 1728, table.data() + 192, 576)) << c.length;
    }
}

// Which edited tables are written depends on the source depth and flags.
TEST(RcvParamBlocks, EditedGammaBlocksByDepthAndFlag)
{
    auto set = NewSet();
    set->useEditedGamma12 = 1;
    set->useEditedGamma10 = 1;
    set->useEditedHdrHlg[0] = 1; // HDR 12
    set->useEditedHdrHlg[8] = 1; // HLG 10
    set->videoSourceBit = 0;
    EXPECT_TRUE(Blocks(WriteEditedGammaBlocks12, *set).empty());
    EXPECT_TRUE(Blocks(WriteEditedGammaBlocks10, *set).empty());
    set->videoSourceBit = 2;
    EXPECT_TRUE(Blocks(WriteEditedGammaBlocks12, *set).empty());
    auto ten = Blocks(WriteEditedGammaBlocks10, *set);
    ASSERT_EQ(ten.size(), 2u);
    ExpectHead(ten[0], 9220, 0x93);
    ExpectHead(ten[1], 9220, 0x0A);
    set->videoSourceBit = 4;
    auto twelve = Blocks(WriteEditedGammaBlocks12, *set);
    ASSERT_EQ(twelve.size(), 2u);
    ExpectHead(twelve[0], 36868, 0x97);
    ExpectHead(twelve[1], 36868, 0x96);
}

// The gamma rule: an all-zero 12-bit block with the flag set gives the
// calculated table; a non-zero one is taken; an 8-bit block is copied and a
// zero result replaced; a clear flag keeps the edited table.
TEST(RcvParamBlocks, EditedGammaRule)
{
    auto set = NewSet();
    Fill(set->gammaTable12, 1);
    Fill(set->gammaTable8, 2);
    Fill(set->hdrTable10, 4);
    set->useEditedGamma12 = 1;
    set->useEditedGamma8 = 1;
    std::vector<uint8_t> zero12(36868, 0);
    zero12[2] = 10;
    zero12[3] = 0x96;
    std::vector<uint8_t> zero8(2308, 0);
    zero8[2] = 10;
    zero8[3] = 0x08;
    std::vector<uint8_t> kept(set->hdrTable10Edited.size(), 0x5A);
    set->hdrTable10Edited = kept;
    ApplyEditedGammaTables(*set, &zero12, nullptr, nullptr, nullptr, nullptr, nullptr, &zero8, nullptr, nullptr);
    EXPECT_EQ(set->gammaTable12Edited, set->gammaTable12);
    EXPECT_EQ(set->gammaTable8Edited, set->gammaTable8);
    EXPECT_EQ(set->hdrTable10Edited, kept);

    std::vector<uint8_t> some12 = zero12;
    some12[100] = 9;
    ApplyEditedGammaTables(*set, &some12, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(set->gammaTable12Edited[96], 9);
    EXPECT_EQ(set->gammaTable12Edited[0], 0);
}

// --- void lines ------------------------------------------------------------------------

// The middle quarters change places in the block; the load puts them back
// and makes each half non-decreasing (row entry 10 = 5, 11 = 3 gives 5).
TEST(RcvParamBlocks, VoidLineQuartersAndRepair)
{
    auto set = NewSet();
    for (size_t q = 0; q < 4; ++q)
        std::fill(set->voidLineTable.begin() + std::ptrdiff_t(q * 1024),
                  set->voidLineTable.begin() + std::ptrdiff_t(q * 1024 + 1024), uint8_t(q + 1));
    const auto block = OneBlock(WriteVoidLineBlock, *set);
    ExpectHead(block, 4100, 0x8D);
    EXPECT_EQ(block[4], 1);
    EXPECT_EQ(block[4 + 1024], 3);
    EXPECT_EQ(block[4 + 2048], 2);
    EXPECT_EQ(block[4 + 3072], 4);

    std::vector<uint8_t> dip = block;
    std::fill(dip.begin() + 4, dip.end(), 0);
    dip[4 + 10] = 5;
    dip[4 + 11] = 3;
    dip[4 + 3072 + 1023] = 6; // the last column entry
    auto loaded = NewSet();
    loaded->maxHeight = 100;
    loaded->maxWidth = 200;
    ApplyVoidLineBlock(*loaded, &dip);
    EXPECT_EQ(loaded->voidLineTable[10], 5);
    EXPECT_EQ(loaded->voidLineTable[11], 5);
    EXPECT_EQ(loaded->voidLineTable[2047], 5);
    EXPECT_EQ(loaded->heightWithVoidLines, 105);
    EXPECT_EQ(loaded->widthWithVoidLines, 206);

    auto fresh = NewSet();
    ApplyVoidLineBlock(*fresh, &block);
    EXPECT_EQ(fresh->voidLineTable, set->voidLineTable);
}

// --- frame parameters (0x8A) ------------------------------------------------------------

// Field places of the 260-byte block and its defaults.
TEST(RcvParamBlocks, FrameParamsLayout)
{
    auto set = NewSet();
    set->frameParamBlock = SFrameParamBlock{0x04030201, 0x0605, 7, 8};
    set->eepromOptionWord = 0x0A09;
    set->eepromOptionByte = 11;
    set->SetAdjustBaseDACParam(12);
    set->eepromOptionSwitch = 1;
    set->eepromOptionFlag = 13;
    set->SetAdjustPercentDACParam(14);
    set->gammaCaliFlags = 15;
    set->editGammaBitsExtend = 16;
    set->eepromOptionByte3 = 17;
    set->eepromOptionByte2 = 18;
    set->extParamWord = 0x1413;
    set->eepromOptionInverted = 0;
    set->screenShowByte = 21;
    const float floats[6] = {1.0f, 0.5f, 0.75f, 0.0f, 0.25f, 0.35f};
    std::memcpy(set->gammaFloats, floats, sizeof(floats));
    const auto b = OneBlock(WriteFrameParamsBlock, *set);
    ExpectHead(b, 260, 0x8A);
    const uint8_t head[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 13, 14};
    EXPECT_EQ(0, std::memcmp(b.data() + 4, head, sizeof(head)));
    EXPECT_EQ(b[26], 15);
    EXPECT_EQ(b[27], 16);
    EXPECT_EQ(b[32], 17);
    EXPECT_EQ(tq::LoadU16LE(b.data() + 33), 65535);
    EXPECT_EQ(tq::LoadU16LE(b.data() + 35), 32767);
    EXPECT_EQ(tq::LoadU16LE(b.data() + 41), 16383);
    EXPECT_EQ(b[45], 18);
    EXPECT_EQ(tq::LoadU16LE(b.data() + 58), 0x1413);
    EXPECT_EQ(b[60], 1); // not inverted
    EXPECT_EQ(b[61], 21);
    EXPECT_EQ(b[63], 89);
    EXPECT_EQ(b[69], 229);
    // The default thermal record: 30.0 at 74 and 78, 32.0 at 82, 70.0 at 86.
    const uint32_t f30 = 0x41F00000, f32 = 0x42000000, f70 = 0x428C0000;
    EXPECT_EQ(tq::LoadU32LE(b.data() + 74), f30);
    EXPECT_EQ(tq::LoadU32LE(b.data() + 78), f30);
    EXPECT_EQ(tq::LoadU32LE(b.data() + 82), f32);
    EXPECT_EQ(tq::LoadU32LE(b.data() + 86), f70);
    for (size_t i = 90; i < 260; ++i)
        ASSERT_EQ(b[i], 0) << i;

    auto back = NewSet();
    ApplyFrameParamsBlock(*back, &b);
    EXPECT_EQ(back->eepromOptionWord, 0x0A09);
    EXPECT_EQ(back->GetAdjustPercentDACParam(), 14);
    EXPECT_EQ(back->editGammaBitsExtend, 16);
    EXPECT_EQ(back->eepromOptionInverted, 0);
    const auto again = OneBlock(WriteFrameParamsBlock, *back);
    EXPECT_EQ(again, b);
}

// Load repairs: a colour-target pair whose first word is below its second
// takes the defaults 49151 and 22937 (/65535); a thermal record whose third
// temperature is not below its fourth gets 30.1 and 70.0; a switch byte
// other than 0 reads 1.
TEST(RcvParamBlocks, FrameParamsRepairs)
{
    auto set = NewSet();
    std::vector<uint8_t> b = OneBlock(WriteFrameParamsBlock, *set);
    tq::StoreU16LE(b.data() + 33, 1000);
    tq::StoreU16LE(b.data() + 39, 2000);
    tq::StoreU16LE(b.data() + 35, 3000);
    tq::StoreU16LE(b.data() + 41, 2000);
    const float hot = 80.0f;
    std::memcpy(b.data() + 71 + 11, &hot, 4);
    b[16] = 7;
    b[60] = 0x05; // low bits 01: not inverted
    ApplyFrameParamsBlock(*set, &b);
    EXPECT_FLOAT_EQ(set->gammaFloats[0], 49151.0f / 65535.0f);
    EXPECT_FLOAT_EQ(set->gammaFloats[3], 22937.0f / 65535.0f);
    EXPECT_FLOAT_EQ(set->gammaFloats[1], 3000.0f / 65535.0f);
    EXPECT_FLOAT_EQ(set->gammaFloats[4], 2000.0f / 65535.0f);
    EXPECT_FLOAT_EQ(float(set->thermalCali.values[2]), 30.1f);
    EXPECT_FLOAT_EQ(float(set->thermalCali.values[3]), 70.0f);
    EXPECT_EQ(set->eepromOptionSwitch, 1);
    EXPECT_EQ(set->eepromOptionInverted, 0);

    // Without the block: the defaults of the record.
    auto fresh = NewSet();
    fresh->eepromOptionWord = 99;
    ApplyFrameParamsBlock(*fresh, nullptr);
    EXPECT_EQ(fresh->eepromOptionWord, 0);
    EXPECT_EQ(uint16_t(fresh->frameParamBlock.word), 50);
    EXPECT_FLOAT_EQ(fresh->gammaFloats[0], 49151.0f / 65535.0f);
    EXPECT_EQ(fresh->eepromOptionInverted, 1);
}

// Every fraction word survives save and load.
TEST(RcvParamBlocks, FractionWordsRoundTrip)
{
    auto set = NewSet();
    auto back = NewSet();
    for (uint32_t w = 0; w <= 65535; w += 7) {
        std::vector<uint8_t> b = OneBlock(WriteFrameParamsBlock, *set);
        tq::StoreU16LE(b.data() + 33, 65535);
        tq::StoreU16LE(b.data() + 39, uint16_t(w));
        ApplyFrameParamsBlock(*back, &b);
        const auto again = OneBlock(WriteFrameParamsBlock, *back);
        ASSERT_EQ(tq::LoadU16LE(again.data() + 39), w);
    }
}

// --- buffers, scan table, texts ----------------------------------------------------------

// tripleParam bytes that are 0 load as 20; the qword and buffer come back.
TEST(RcvParamBlocks, ParamBufTripleRepair)
{
    auto set = NewSet();
    set->tripleParam = {0, 7, 0};
    set->qwordE114 = 0x1122334455667788ull;
    Fill(set->paramBuf2576, 9);
    const auto b = OneBlock(WriteParamBufBlock, *set);
    ExpectHead(b, 2595, 0x8E);
    EXPECT_EQ(tq::LoadU32LE(b.data() + 2580), 0x55667788u);
    EXPECT_EQ(b[2593], 7);
    auto back = NewSet();
    ASSERT_EQ(ApplyMiscBlocks(*back, nullptr, &b, nullptr), 0);
    EXPECT_EQ(back->tripleParam, (std::vector<uint8_t>{20, 7, 20}));
    EXPECT_EQ(back->qwordE114, set->qwordE114);
    EXPECT_EQ(back->paramBuf2576, set->paramBuf2576);
}

// Texts keep 49 and 99 characters and a zero; an unterminated text is a
// malformed block and changes nothing.
TEST(RcvParamBlocks, CabinetTexts)
{
    auto set = NewSet();
    set->text2 = std::string(60, 'b');
    set->text1 = "first";
    set->rcvsInCabinetFlag = 1;
    set->cabinetRcvCols = 4;
    set->cabinetRcvRows = 7;
    for (int i = 0; i < 28; ++i)
        set->rcvsInCabinetPos[i] = uint8_t(i + 1);
    set->cabinetWordA[0] = 0xAA;
    set->cabinetWordB[7] = 0xBB;
    set->cabinetPosFlag = 3;
    const auto b = OneBlock(WriteCabinetTextsBlock, *set);
    ExpectHead(b, 274, 0xCD);
    EXPECT_EQ(b[7 + 48], 'b');
    EXPECT_EQ(b[7 + 49], 0);
    EXPECT_EQ(0, std::memcmp(b.data() + 57, "first", 6));
    EXPECT_EQ(b[157 + 27], 28);
    EXPECT_EQ(b[257], 0xAA);
    EXPECT_EQ(b[272], 0xBB);
    EXPECT_EQ(b[273], 3);

    auto back = NewSet();
    ASSERT_EQ(ApplyMiscBlocks(*back, nullptr, nullptr, &b), 0);
    EXPECT_EQ(back->text2, std::string(49, 'b'));
    EXPECT_EQ(back->text1, "first");
    EXPECT_EQ(0, std::memcmp(back->rcvsInCabinetPos, set->rcvsInCabinetPos, 28));
    EXPECT_EQ(back->cabinetRcvRows, 7);

    std::vector<uint8_t> open = b;
    std::fill(open.begin() + 57, open.begin() + 157, 'x');
    auto untouched = NewSet();
    untouched->text1 = "kept";
    untouched->tripleParam = {1, 2, 3};
    EXPECT_EQ(ApplyMiscBlocks(*untouched, nullptr, nullptr, &open), hvn::E_MALFORMED);
    EXPECT_EQ(untouched->text1, "kept");
    EXPECT_EQ(untouched->tripleParam, (std::vector<uint8_t>{1, 2, 3}));
}

// A custom scan table comes from the first 1024 bytes of block 0x10; one
// without a scan count takes the scan mode and the order 0, 1, 2 ...
TEST(RcvParamBlocks, CustomScanTable)
{
    auto set = NewSet();
    EXPECT_TRUE(Blocks(WriteCustomScanTableBlock, *set).empty());
    set->customScanTableEnabled = 1;
    set->customScanTable.fieldRecords[5] = 0x33;
    set->customScanTable.order[3] = 9;
    set->customScanTable.orderCount = 0;
    const auto b = OneBlock(WriteCustomScanTableBlock, *set);
    ExpectHead(b, 1028, 0x10);
    auto back = NewSet();
    back->scanMode = 8;
    ASSERT_EQ(ApplyMiscBlocks(*back, &b, nullptr, nullptr), 0);
    EXPECT_EQ(back->customScanTable.fieldRecords[5], 0x33);
    EXPECT_EQ(back->customScanTable.order[3], 9);
    RepairCustomScanTable(*back);
    EXPECT_EQ(back->customScanTable.orderCount, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(back->customScanTable.order[i], i);
}

// --- custom module positions ---------------------------------------------------------------

TEST(RcvParamBlocks, CustomModulePositions)
{
    auto set = NewSet();
    set->customModulePosEnabled = 1;
    set->customModulePosCount = 0;
    EXPECT_TRUE(Blocks(WriteCustomModulePosBlock, *set).empty());
    set->customModulePosCount = 3;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 10; ++k)
            set->customModulePos[i].bytes[k] = uint8_t(10 * i + k);
    const auto b = OneBlock(WriteCustomModulePosBlock, *set);
    ExpectHead(b, 42, 0x81);
    EXPECT_EQ(b[4], 3);
    EXPECT_EQ(b[12 + 25], 25);
    auto back = NewSet();
    ASSERT_EQ(ApplyCustomModulePosBlock(*back, &b), 0);
    EXPECT_EQ(back->customModulePosCount, 3);
    EXPECT_EQ(0, std::memcmp(back->customModulePos, set->customModulePos, 30));

    // A count above 64 or past the block is refused and changes nothing.
    for (uint8_t n : {uint8_t(65), uint8_t(4)}) {
        std::vector<uint8_t> bad = b;
        bad[4] = n;
        EXPECT_EQ(ApplyCustomModulePosBlock(*back, &bad), hvn::E_MALFORMED) << int(n);
        EXPECT_EQ(back->customModulePosCount, 3);
    }
}

// --- register lists -------------------------------------------------------------------------

// The lists go through their own block readers and writers; a count past
// the block is refused and keeps the list in force.
TEST(RcvParamBlocks, RegisterListsAndCounts)
{
    auto set = NewSet();
    set->chipType = 0x012B; // an ICND2260-series chip
    ASSERT_TRUE(set->IsICND2260Series());
    CICNChipRegData list;
    list.AddRegEntry(SChipRegEntry{0x0102, 3});
    list.AddRegEntry(SChipRegEntry{0x0405, 6});
    list.SetCount(2);
    set->SetICND2260RegData(list);
    const auto blocks = Blocks(WriteChipRegListBlocks, *set);
    ASSERT_EQ(blocks.size(), 1u);
    ExpectHead(blocks[0], 14, 0xD9);
    EXPECT_EQ(tq::LoadU16LE(blocks[0].data() + 6), 2);

    auto back = NewSet();
    ASSERT_EQ(ApplyICND2260RegBlock(*back, &blocks[0]), 0);
    EXPECT_EQ(back->GetICND2260RegData().GetEntryCount(), 2);

    std::vector<uint8_t> bad = blocks[0];
    tq::StoreU16LE(bad.data() + 6, 3);
    EXPECT_EQ(ApplyICND2260RegBlock(*back, &bad), hvn::E_MALFORMED);
    EXPECT_EQ(back->GetICND2260RegData().GetEntryCount(), 2);

    std::vector<uint8_t> words = {16, 0, 10, 0xDB, 0, 0, 3, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(ApplyICND3065RegBlock(*back, &words), hvn::E_MALFORMED);
    tq::StoreU16LE(words.data() + 6, 2);
    ASSERT_EQ(ApplyICND3065RegBlock(*back, &words), 0);
    EXPECT_EQ(back->GetICND3065RegData().GetWordCount(), 2);
    EXPECT_EQ(back->GetICND3065RegData().GetWordAt(1), 0x08070605u);

    std::vector<uint8_t> xm = {11, 0, 7, 0xD1, 0, 0, 1, 0, 0x34, 0x12, 0x56};
    ASSERT_EQ(ApplyXM11202GRegBlock(*back, &xm), 0);
    EXPECT_EQ(back->GetXM11202GRegData().GetEntryCount(), 1);
}

// --- calibration blocks and switches -------------------------------------------------------

TEST(RcvParamBlocks, CalibrationBlocksAndDefaults)
{
    auto set = NewSet();
    set->calibrationThreshold = SThresholdParam{{1, 2, 3, 4}, 5};
    set->seamCoeffThreshold = SThresholdParam{{6, 7, 8, 9}, 10};
    const auto blocks = Blocks(WriteCalibrationBlocks, *set);
    ASSERT_EQ(blocks.size(), 2u); // 0x82 only for customer 25
    ExpectHead(blocks[0], 14, 0x83);
    ExpectHead(blocks[1], 14, 0x89);
    EXPECT_EQ(tq::LoadU16LE(blocks[0].data() + 10), 4);
    EXPECT_EQ(blocks[1][12], 10);

    auto back = NewSet();
    ApplyCalibrationBlocks(*back, nullptr, &blocks[0], &blocks[1], nullptr);
    EXPECT_EQ(uint16_t(back->calibrationThreshold.words[3]), 4);
    EXPECT_EQ(back->seamCoeffThreshold.byte, 10);

    // Absent: bytes 10-12 of the default records are 0xFF and 0x80.
    ApplyCalibrationBlocks(*back, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(uint16_t(back->calibrationThreshold.words[0]), 0);
    EXPECT_EQ(uint16_t(back->calibrationThreshold.words[3]), 0xFFFF);
    EXPECT_EQ(back->calibrationThreshold.byte, 0xFF);
    EXPECT_EQ(uint16_t(back->seamCoeffThreshold.words[3]), 0x8080);
    EXPECT_EQ(back->switchStatus, 0);
}

// --- chip registers --------------------------------------------------------------------------

// Block 0x8C keeps the registers before the exchange: chipCustom, the
// extension word, the global configuration and 180 plus bytes.
TEST(RcvParamBlocks, RegistersBeforeExchangeLayout)
{
    auto set = NewSet();
    set->chipType = 193; // ICN2055
    ASSERT_TRUE(set->IsSupportNewColorExchange());
    set->SetColorSource(0, 1, 2, 0);
    SChipCustom custom{};
    for (int i = 0; i < 16; ++i)
        custom.bytes[i] = uint8_t(i + 1);
    set->SetChipCustom(custom);
    set->SetChipCustomEX(SChipCustomEX{0x44332211});
    set->SetChipGrobalConfig(SChipGrobalConfig{0x88776655, 0xAA99});
    SChipCustomPlus plus{};
    for (int i = 0; i < 256; ++i)
        plus.bytes[i] = uint8_t(i);
    set->SetChipCustomPlus(plus);
    const auto b = OneBlock(WriteRegistersBeforeExchangeBlock, *set);
    ExpectHead(b, 286, 0x8C);
    EXPECT_EQ(b[4], 1);
    EXPECT_EQ(b[19], 16);
    EXPECT_EQ(tq::LoadU32LE(b.data() + 20), 0x44332211u);
    EXPECT_EQ(tq::LoadU32LE(b.data() + 24), 0x88776655u);
    EXPECT_EQ(tq::LoadU16LE(b.data() + 28), 0xAA99);
    EXPECT_EQ(0, std::memcmp(b.data() + 30, plus.bytes, 180));

    // Block 0x84 of a multi-register ICN2055 holds the exchanged registers.
    ASSERT_TRUE(set->IsMultiRegisterChip());
    {
        const auto p = OneBlock(WriteChipCustomPlusBlock, *set);
        ExpectHead(p, 260, 0x84);
        EXPECT_EQ(p[4 + 1], plus.bytes[2]); // red <- green in the first list entry
        EXPECT_EQ(p[4 + 2], plus.bytes[1]); // green <- red
        EXPECT_EQ(p[4 + 3], plus.bytes[3]);
        EXPECT_EQ(p[4 + 0], plus.bytes[0]);
    }
}

// --- module record, chipCustom6th, remapping sheet -------------------------------------------

TEST(RcvParamBlocks, ModuleRecordSixthAndSheet)
{
    auto set = NewSet();
    set->moduleWidth = 0x0102;
    set->moduleHeight = 0x0304;
    set->moduleCountCode = 5;
    set->voidPointCount = 6;
    set->moduleAuxWord = 7;
    set->moduleAuxByte1 = 8;
    set->moduleAuxByte2 = 9;
    const auto m = OneBlock(WriteModuleRecordBlock, *set);
    ExpectHead(m, 260, 0xCA);
    const uint8_t fields[] = {2, 1, 4, 3, 5, 0, 6, 0, 7, 0, 8, 9};
    EXPECT_EQ(0, std::memcmp(m.data() + 4, fields, sizeof(fields)));
    auto back = NewSet();
    ApplyModuleRecordBlock(*back, &m);
    EXPECT_EQ(back->moduleHeight, 0x0304);
    EXPECT_EQ(back->moduleAuxByte2, 9);

    set->chipCustom6th[10] = 0x5C;
    const auto s = OneBlock(WriteChipCustom6thBlock, *set);
    ExpectHead(s, 36, 0x07);
    ApplyChipCustom6thBlock(*back, &s);
    EXPECT_EQ(back->chipCustom6th[10], 0x5C);
    ApplyChipCustom6thBlock(*back, nullptr);
    const uint8_t def[4] = {36, 0, 10, 7};
    EXPECT_EQ(0, std::memcmp(back->chipCustom6th, def, 4));
    EXPECT_EQ(back->chipCustom6th[10], 0);

    set->customRemappingSheetEnabled = 1;
    uint8_t* sheet = set->customRemappingSheet.bytes;
    sheet[0] = 3;
    sheet[1] = 0xEE; // the record's spare byte is not stored
    for (int i = 2; i < 10; ++i)
        sheet[i] = uint8_t(i);
    sheet[10] = 0x77;
    sheet[4105] = 0x88;
    const auto r = OneBlock(WriteRemappingSheetBlock, *set);
    ExpectHead(r, 4109, 0xD3);
    EXPECT_EQ(r[4], 3);
    EXPECT_EQ(r[5], 2);
    EXPECT_EQ(r[12], 9);
    EXPECT_EQ(r[13], 0x77);
    EXPECT_EQ(r[4108], 0x88);
    back->customRemappingSheetEnabled = 1;
    ApplyRemappingAndCurrentBlocks(*back, &r, nullptr);
    sheet[1] = 0;
    EXPECT_EQ(0, std::memcmp(back->customRemappingSheet.bytes, sheet, 4106));
}

// Block 0x02 of older files: the largest width and height of its records,
// skipping those with bit 2 of the first byte; a count past the block is
// malformed.
TEST(RcvParamBlocks, ModuleListOfOlderFiles)
{
    std::vector<uint8_t> b(17 + 3 * 13, 0);
    b[2] = 10;
    b[3] = 0x02;
    tq::StoreU16LE(b.data() + 5, 3);
    const uint16_t sizes[3][2] = {{64, 32}, {500, 500}, {128, 16}};
    for (int i = 0; i < 3; ++i) {
        uint8_t* rec = b.data() + 17 + 13 * i;
        tq::StoreU16LE(rec + 7, sizes[i][0]);
        tq::StoreU16LE(rec + 9, sizes[i][1]);
    }
    b[17 + 13] = 0x04; // the second is skipped
    uint16_t w = 1, h = 1;
    ASSERT_EQ(ReadModuleListMaxSize(&b, w, h), 0);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 32);
    tq::StoreU16LE(b.data() + 5, 4);
    EXPECT_EQ(ReadModuleListMaxSize(&b, w, h), hvn::E_MALFORMED);
}

// --- block spans and cabinet blocks ----------------------------------------------------

// Spans of a sequence's blocks: the 16-bit length, the cabinet blocks by
// their 32-bit fields; lengths below the head or past the bytes left are
// malformed (0).
TEST(RcvParamBlocks, BlockSpans)
{
    struct Case {
        std::vector<uint8_t> head;
        size_t left;
        size_t span;
    };
    const Case cases[] = {
        {{8, 0, 10, 0x86, 0, 0, 0, 0}, 8, 8},
        {{9, 0, 10, 0x86, 0, 0, 0, 0}, 8, 0},           // one byte past the end
        {{3, 0, 10, 0x86, 0, 0, 0, 0}, 8, 0},           // below the head
        {{45, 0, 10, 0xD0, 100, 0, 0, 0}, 200, 100},     // shaped: dword 4 is the block
        {{45, 0, 10, 0xD0, 40, 0, 0, 0}, 200, 0},        // shorter than its head
        {{45, 0, 10, 0xD0, 201, 0, 0, 0}, 200, 0},
        {{94, 0, 10, 0xD5, 10, 0, 0, 0}, 200, 94},       // multi-module: 84 + p
        {{84, 0, 10, 0xD5, 0xFF, 0xFF, 0xFF, 0xFF}, 200, 0},
        {{63, 0, 10, 0xD7, 10, 0, 0, 0}, 63, 63},        // small card: 53 + p
        {{63, 0, 10, 0xD7, 11, 0, 0, 0}, 63, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.head;
        bytes.resize(std::max(bytes.size(), c.left), 0);
        EXPECT_EQ(BlockSpan(bytes.data(), c.left), c.span) << "id " << int(c.head[3]) << " left " << c.left;
    }
}

// A cabinet block whose payload runs past the block is refused; the empty
// objects' blocks of a default set read back.
TEST(RcvParamBlocks, CabinetBlocks)
{
    auto set = NewSet();
    set->cabinetKind = 1;
    set->cabinetRotation = 3;
    set->multiCabinetParam[0] = 0x1234;
    set->multiCabinetParam[1] = 0x56;
    tq::ByteWriter out;
    WriteMultiModuleBlock(*set, out);
    std::vector<uint8_t> block = out.Take();
    ASSERT_GE(block.size(), 84u);
    EXPECT_EQ(block[3], 0xD5);
    EXPECT_EQ(BlockSpan(block.data(), block.size()), block.size());
    EXPECT_EQ(block[12], 3);
    EXPECT_EQ(tq::LoadU16LE(block.data() + 13), 0x1234);
    EXPECT_EQ(block[15], 0x56);

    auto back = NewSet();
    ResetCabinetObjectsForLoad(*back);
    EXPECT_EQ(LoadCabinetBlockPayload(*back, 0xD5, block.data(), block.size()), 0);
    back->cabinetKind = 1;
    ApplyCabinetObjects(*back, &block, nullptr, nullptr);
    EXPECT_EQ(back->cabinetRotation, 3);
    EXPECT_EQ(back->multiCabinetParam[0], 0x1234u);
    EXPECT_EQ(back->multiCabinetParam[1], 0x56u);

    std::vector<uint8_t> longer = block;
    tq::StoreU32LE(longer.data() + 4, uint32_t(block.size()));
    EXPECT_EQ(LoadCabinetBlockPayload(*back, 0xD5, longer.data(), longer.size()), hvn::E_MALFORMED);
    std::vector<uint8_t> small(53, 0);
    small[3] = 0xD7;
    tq::StoreU32LE(small.data() + 4, 1);
    EXPECT_EQ(LoadCabinetBlockPayload(*back, 0xD7, small.data(), small.size()), hvn::E_MALFORMED);
    std::vector<uint8_t> shape(45, 0);
    shape[3] = 0xD0;
    tq::StoreU32LE(shape.data() + 4, 46);
    EXPECT_EQ(LoadCabinetBlockPayload(*back, 0xD0, shape.data(), shape.size()), hvn::E_MALFORMED);
}

// Loading a multi-module cabinet resets the card from its modules: the
// module size and scan of the largest module replace the stored ones.
TEST(RcvParamBlocks, MultiModuleLoadTakesModuleSizeAndScan)
{
    auto set = NewSet();
    set->moduleWidth = 16;
    set->moduleHeight = 8;
    set->scanMode = 8;
    set->maxWidth = 64;
    set->maxHeight = 8;
    set->lineDir = 0;
    set->splitStyle = 0;
    set->voidPointCount = 0;
    set->cabinetKind = 0;
    std::memset(set->voidPointMap, 0, sizeof(set->voidPointMap));
    for (int i = 0; i < 128; ++i) {
        SPixelSequence e{uint8_t(i / 16), uint16_t(i % 16)};
        set->SetPixelSequence(i, &e);
    }
    // The converted data group is one 64 x 8 module of scan 8.
    ASSERT_EQ(set->Multi_ModuleDataConversion(), 0);
    set->cabinetKind = 1;
    tq::ByteWriter out;
    WriteMultiModuleBlock(*set, out);
    std::vector<uint8_t> block = out.Take();

    auto back = NewSet();
    ResetCabinetObjectsForLoad(*back);
    ASSERT_EQ(LoadCabinetBlockPayload(*back, 0xD5, block.data(), block.size()), 0);
    back->cabinetKind = 1;
    back->moduleWidth = 3;
    back->moduleHeight = 5;
    back->scanMode = 32;
    ApplyCabinetObjects(*back, &block, nullptr, nullptr);
    EXPECT_EQ(back->moduleWidth, 64);
    EXPECT_EQ(back->moduleHeight, 8);
    EXPECT_EQ(back->GetScanMode(), 8);
}

// The up-front check refuses exactly what the readers would refuse.
TEST(RcvParamBlocks, CheckBlockCounts)
{
    struct Case {
        uint8_t id;
        std::vector<uint8_t> block;
        int result;
    };
    std::vector<uint8_t> texts(274, 0);
    texts[3] = 0xCD;
    std::vector<uint8_t> open = texts;
    std::fill(open.begin() + 7, open.begin() + 57, 'a');
    std::vector<uint8_t> positions(22, 0);
    positions[3] = 0x81;
    positions[4] = 1;
    std::vector<uint8_t> tooMany(12 + 650, 0);
    tooMany[3] = 0x81;
    tooMany[4] = 65;
    const Case cases[] = {
        {0xCD, texts, 0},
        {0xCD, open, hvn::E_MALFORMED},
        {0x81, positions, 0},
        {0x81, tooMany, hvn::E_MALFORMED},
        {0xD1, {11, 0, 10, 0xD1, 0, 0, 1, 0, 1, 2, 3}, 0},
        {0xD1, {11, 0, 10, 0xD1, 0, 0, 2, 0, 1, 2, 3}, hvn::E_MALFORMED},
        {0xDB, {12, 0, 10, 0xDB, 0, 0, 1, 0, 1, 2, 3, 4}, 0},
        {0xDB, {11, 0, 10, 0xDB, 0, 0, 1, 0, 1, 2, 3}, hvn::E_MALFORMED},
        {0xD9, {7, 0, 10, 0xD9, 0, 0, 0}, hvn::E_MALFORMED},
        {0x02, {17, 0, 10, 0x02, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, hvn::E_MALFORMED},
        {0x86, {9, 0, 10, 0x86, 1, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckBlock(c.id, &c.block), c.result) << "id " << int(c.id);
    EXPECT_EQ(CheckBlock(0xCD, nullptr), 0);
}
