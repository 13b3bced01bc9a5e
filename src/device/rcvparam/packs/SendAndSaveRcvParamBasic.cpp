// The basic parameter pack: module geometry, scan, grey depth, timing,
// driver-IC identity, register bytes, output mapping and card switches in
// one 260-byte record closed by a CRC-32.
#include "rcvparam/packs/PackBytes.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ChipCustom.h"
#include "TQHVNDevice/ParamPacks.h"
#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "rcvlayout/smallcard/SmallCardData.h"
#include "tqcommon/Assert.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using rcvpacket::CPackBytes;
using rcvpacket::IsOneOf;
namespace bp = parampack::basic;

namespace {

// Nearest integer of a single-precision value, halves away from zero.
int Nearest(float value) { return tqchip::RoundChip(value); }

// A 16-bit field from a computed value: saturated at the field's limits.
unsigned Saturate16(double value)
{
    // Written as a negated comparison so that NaN also ends up as 0 and never reaches the integer
    // cast.
    if (!(value > 0.0))
        return 0;
    if (value >= 65535.0)
        return 0xFFFF;
    return unsigned(value);
}

// The HLG gain word of a gamma maximum: 256 / g scaled to 16 bits.
unsigned HlgGainWord(int g)
{
    if (g == 0)
        return 0;
    // A maximum of 1024 gives 0.25 * 65535 = 16383 after truncation; 256 gives 65535, and smaller
    // positive maxima saturate there.
    return Saturate16(std::trunc(256.0 / double(g) * 65535.0));
}

// Port data width of step 17 from the output count byte and pack byte 0x39.
int PortDataWidth(uint8_t outputCount, uint8_t extend, uint8_t countByte)
{
    // The tests run from weakest to strongest: a later one overrides the width chosen before it,
    // so 128 wins over 64, and 64 over 16 or 32.
    int width = 32;
    const unsigned model = extend >> 1;
    // The unsigned subtraction turns models 0 and 1 into huge numbers, so one comparison picks
    // models 2 to 5 for 32 bits; the others get 16.
    if ((outputCount & 0x0F) != 1 && (extend & 0x01) == 0)
        width = unsigned(int(model) - 2) < 4u ? 32 : 16;
    if (countByte == 3)
        width = 64;
    else if (model == 6)
        width = 64;
    if ((outputCount & 0x0F) == 5 || model == 7)
        width = 128;
    return width;
}

} // namespace

// The order of the steps matters: some bytes are written twice and the later value is the one
// sent, some are read back from the pack to derive others, and the CRC is stored before the last
// few fields. Move a write only after checking who else touches or reads its position.
int CSendAndSaveRcvParam::GetBasicParamPack(unsigned char* pack)
{
    TQ_ASSERT_MSG(pack, "pBasicParam");
    if (!pack || !m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    const SBasicPackOptions& o = p.basicPack;
    // The helper steps wrap the same memory in their own CPackBytes, so they see what was written
    // here and can replace it.
    CPackBytes b(pack, bp::kSize);
    const int chip = p.GetChipType();
    const int chipEx = p.GetChipTypeEx();
    const int dir = p.GetLineDir();
    const bool rowsFirst = dir == 0 || dir == 1;

    // Module size: the void lines of the module come off its width or its
    // height; the line direction decides which one goes first.
    b.Put(0x04, 0xA8);
    b.Put(0x05, p.thirdRegLow);
    b.Put(0x06, p.thirdRegHigh);
    b.Put(0x07, p.basicByte46);
    // Local copies are reduced, so the set keeps its full module size. A side that comes out as
    // exactly 0 is sent as 1.
    uint16_t w = p.moduleWidth;
    uint16_t h = p.moduleHeight;
    const uint16_t voidLines = p.voidLineCount;
    if (voidLines != 0) {
        if (p.voidLineFlags & 0x01) {
            w = uint16_t(w - voidLines);
            if (w == 0)
                w = 1;
        } else {
            h = uint16_t(h - voidLines);
            if (h == 0)
                h = 1;
        }
    }
    // Each byte keeps only the low eight bits of its side; byte 0x13 further down carries high
    // bits of the module size.
    b.Put(0x08, rowsFirst ? h : w);
    b.Put(0x09, rowsFirst ? w : h);

    b.Put(0x46, p.physicalModuleWidth);
    b.Put(0x47, p.physicalModuleHeight);
    b.Put(0x48, o.optionM);
    b.Put(0x26, p.scanMethod & 0x0F);
    b.Put(0x27, p.splitStyle);
    b.Put(0x28, o.splitOption);
    b.Put(0x38, o.optionO2);
    b.Put(0x3B, p.Get8nsOeEnableInfo());
    b.Put(0x49, o.optionH);
    b.Put(0x4A, unsigned(p.GetModuleInputCount()));
    // Bit 0 is optionP0, bit 1 the inverse of optionP1, bits 2-4 are optionQ0, and optionQ1 starts
    // at bit 5. With all four at 0 the byte is therefore 2, not 0.
    b.Put(0x22, (unsigned(o.optionP1 ^ 1) * 2 + o.optionP0 + (o.optionQ0 & 7u) * 4 + unsigned(o.optionQ1) * 32) & 0xFF);

    // These general values go in first because SetChipRegIndexes reuses some of the same positions
    // for certain chips; the other way round they would wipe out its register indexes.
    b.Put(0xD8, p.GetSumChipCurrent());
    b.Put(0xD9, p.GetAutoDataResetTime());
    b.Put(0xE3, p.GetLockRefresh());
    SetChipRegIndexes(pack);
    // Bit 3 is masked after the register indexes are set, so the mask also applies to an index
    // stored in 0xD8. The 0x16 of chip 295 has that bit clear and passes unchanged.
    if (!IsOneOf(chip, {129, 132, 178, 47, 180, 202, 184, 187, 272, 282, 229, 88, 227, 122, 116}))
        b.Put(0xD8, b.Get(0xD8) & ~0x08u);
    b.Put(0x91, unsigned(p.GetLS9736ICNum()));
    b.Put(0xDB, o.optionB2);

    b.PutBE16(0x8C, p.GetMaxWidth());
    b.PutBE16(0x8E, p.GetMaxHeight());
    b.Put(0x90, 1);
    b.Put(bp::kModuleCount, unsigned(p.GetModuleCountInLineDir()));
    b.Put(0x0B, p.GetScanMode());

    // Grey depth as the card shifts it.
    unsigned gray = p.GetGrayLevel();
    // The chip 92 test comes second, so its depth of 8 holds even when 16-bit grey is asked for.
    if (p.IsNeed16BitGrayWhenSend())
        gray = 16;
    if (chip == 92)
        gray = 8;
    b.Put(0x0C, gray);

    b.PutBE16(0x0F, p.GetOneScanLen());
    b.PutBE16(0x23, p.GetVoidPointCount());
    b.PutBE16(0x11, p.GetCardScanLen());
    b.Put(0x15, p.thermalCaliEnable ? 0x99 : (o.optionR ? 0x77 : 0));
    b.Put(0x16, o.optionA);
    b.Put(0x17, o.optionB);
    if (!p.IsHighRefreshValid()) {
        b.PutBE16(0x18, p.minOEWidth);
    } else {
        // An eighth of the width, rounded and kept at 1 or more: 20 gives 2.5 and is sent as 3,
        // while 3 gives 0.375, rounds to 0 and is sent as 1.
        const uint16_t v = uint16_t(Nearest(p.hrMinOE * 0.125f));
        b.PutBE16(0x18, v == 0 ? 1u : v);
    }

    // Close time and its blanking split.
    const uint16_t closeTime = uint16_t(p.GetRcvtCloseTime());
    // Opening and tail are rounded first, the shift is a share of what remains, and d takes the
    // remainder, so rounding errors cannot change the total. A close time of 100 with ratios 0.25,
    // 0.1 and 0.5 splits into 25, 33, 32 and 10.
    const uint16_t a = uint16_t(Nearest(p.blankingOpenRatio * float(closeTime)));
    const uint16_t bEnd = uint16_t(Nearest(p.blankingTailRatio * float(closeTime)));
    const uint16_t rest = uint16_t(closeTime - a - bEnd);
    const uint16_t c = uint16_t(Nearest(p.blankingShiftRatio * float(rest)));
    uint16_t d = uint16_t(rest - c);
    // The inserted black lengthens this part alone; the close time sent at 0x1A does not include
    // it.
    if (p.shutterFrameMode == 2)
        d = uint16_t(d + p.insertBlackValue);
    b.PutBE16(0x4C, a);
    b.PutBE16(0x4E, c);
    b.PutBE16(0x50, d);
    b.PutBE16(0x52, bEnd);
    b.PutBE16(0x1A, closeTime);
    // Only the total at 0x1A is replaced for these series; the four parts still come from the
    // ordinary close time.
    if (p.IsMBI5264Series() || p.IsMBI5754SeriesDLLMode() || p.IsMBI5759SeriesDLLMode() || p.IsMBI5265Series())
        b.PutBE16(0x1A, unsigned(p.GetRcvtCloseTimeBySpecialMethod(closeTime)));
    // These chips take the four parts from the set's own values, so the ratio split above,
    // inserted black included, has no effect on them.
    if (chip == 203 || p.IsHasSL9739() || p.IsHasSL9737() || p.IsHasSL9736() || p.IsHasSL9735() || p.IsHasSL9737_1()) {
        b.PutBE16(0x4C, p.GetCloseTimeEnable4051());
        b.PutBE16(0x4E, p.GetCloseTimeSwitch());
        b.PutBE16(0x50, p.GetCloseTimeDisable4051());
        b.PutBE16(0x52, p.GetCloseTimeEnd());
    }

    b.Put(0x1C, (p.moduleCountCode != 1 ? 0x01u : 0u) | (o.optionE != 0 ? 0x02u : 0u));
    b.Put(0x1D, o.optionD);
    // Chip 180 swaps direction 0 with 1 and 2 with 3. Both members of a pair lie on the same side
    // of the later test of this byte against 1, so the choice between width and height is not
    // affected.
    b.Put(0x21, chip == 180 ? unsigned(dir) ^ 1u : unsigned(dir));
    b.Put(0x20, unsigned(p.GetSerialType()));
    for (int i = 0; i < 4; ++i)
        b.Put(0x84 + size_t(i), (p.basicWord60 >> (8 * i)) & 0xFF);
    b.Put(0x2A, o.optionO1);
    b.Put(0x39, p.outputExtendStyle | (p.GetOutPutModel() > 1 ? 0x01u : 0u));
    // The stored style decides here, not the byte just sent at 0x39, whose bit 0 may also be set
    // by the output model. When the stored bit is set, the mode goes out with its lowest bit
    // forced on: 0 becomes 1 and 4 becomes 5.
    if (p.outputExtendStyle & 0x01)
        b.Put(0x2B, p.outputMode == 0 ? 1u : unsigned(p.outputMode | 0x01));
    else
        b.Put(0x2B, p.outputMode);

    b.Put(0x34, p.GetRedCurrent());
    b.Put(0x35, p.GetGreenCurrent());
    b.Put(0x36, p.GetBlueCurrent());
    b.Put(0x37, p.GetVirtualRedCurrent());

    // The register blocks go in before the scan, chip control and colour steps, which are handed
    // the same pack; copying them afterwards would overwrite whatever those steps had stored
    // there.
    const SChipCustom custom = p.GetChipCustom();
    b.PutBytes(bp::kChipCustom, custom.bytes, sizeof custom.bytes);
    const SChipCustomEX customEx = p.GetChipCustomEX();
    for (int i = 0; i < 4; ++i)
        b.Put(bp::kChipCustomEx + size_t(i), (customEx.value >> (8 * i)) & 0xFF);
    uint8_t global[6];
    rcvpacket::GlobalConfigBytes(p.GetChipGrobalConfig(), global);
    b.PutBytes(bp::kChipGlobal, global, sizeof global);

    SetLineDclkBlock(pack);

    // Per-segment values. The set gives 1, 2 or 4 segments; anything else
    // below 1 is taken as one segment.
    int seg = p.GetSplitSegment();
    // The segment count is a divisor below, so 0 or a negative count must not get past this point.
    if (seg < 1)
        seg = 1;
    // The module count is read back from the pack, already cut to one byte. The division drops the
    // remainder: 7 modules over 2 segments give 3.
    b.Put(0x29, unsigned(b.Get(bp::kModuleCount) / seg));
    b.PutBE16(0x3D, unsigned(p.GetCardScanLen() / seg));
    // Directions 0 and 1 measure along the width, the rest along the height. Byte 0x21 must be
    // written by now.
    const int extent = b.Get(0x21) <= 1 ? uint16_t(p.GetMaxWidthByVoidCol(p.GetMaxWidth()))
                                        : uint16_t(p.GetMaxHeightByVoidRow(p.GetMaxHeight()));
    b.PutBE16(0x3F, unsigned(extent / seg));
    // Bytes 0x39 and 0x2B are read back, so both have to be final before this call.
    const int portWidth = PortDataWidth(p.outputMode, b.Get(0x39), b.Get(0x2B));
    // The port width is divided first and then multiplied by the module size at 0x08: 32 bits, 2
    // segments and a size of 16 give 256.
    b.PutBE16(0x92, unsigned((portWidth / seg) * b.Get(0x08)));

    const SForHwTest hwTest = p.GetForHwTest();
    b.PutBytes(0x88, hwTest.bytes, sizeof hwTest.bytes);

    AdjustChipRegsByScan(pack);
    UpdateChipControl(pack);
    if (p.IsSupportColorChange() && p.IsSupportNewColorExchange())
        ExchangeBasicPackColors(pack);

    b.Put(0x94, unsigned(p.GetSpMoudleSetting()));
    // Bit 1 needs both customer 13 and its switch; bit 2 follows optionS for every customer.
    b.Put(0x3C, (g_GetCustomID() == 13 && o.customer13Switch ? 0x02u : 0u) | (o.optionS != 0 ? 0x04u : 0u));

    // Output mapping, split over three places of the pack.
    uint8_t mapping[bp::kOutputMapEntries];
    // The reversal works on a copy, so building a pack twice does not turn the set's own mapping
    // back and forth.
    std::memcpy(mapping, p.dataSwap, sizeof mapping);
    ReverseOutputMapping(mapping);
    b.PutBytes(bp::kOutputMap0, mapping, 16);
    b.PutBytes(bp::kOutputMap16, mapping + 16, 16);
    b.PutBytes(bp::kOutputMap32, mapping + 32, 32);

    b.Put(0x2C, p.grayCompensation[0]);
    b.Put(0x2D, p.grayCompensation[1]);
    const uint16_t clock = p.GetSerialClockFrequency();
    b.PutBE16(0x0D, clock);
    // Chip 125 gets one third and two thirds of the clock, rounded down: 100 gives 33 and 66.
    // Other chips send the values stored in the set.
    if (chip == 125) {
        b.PutBE16(0x30, clock / 3u);
        b.PutBE16(0x32, (clock * 2u) / 3u);
    } else {
        b.PutBE16(0x30, p.serialClockHalf);
        b.PutBE16(0x32, p.serialClockShadow);
    }

    b.Put(0xF9, o.groupWord1 & 0xFF);
    b.Put(0xFA, o.groupWord2 & 0xFF);
    // Collects the bits that do not fit into 0xF9 and 0xFA: groupFlag in bit 0, groupL2 from bit
    // 1, bits 8-10 of groupWord1 in bits 2-4 and those of groupWord2 in bits 5-7. With words 0x312
    // and 0x105, flag 1 and groupL2 0 the byte is 1 + 12 + 32 = 0x2D.
    b.Put(0xF8, ((unsigned(o.groupL2) * 2u) | (o.groupFlag & 1u)) + ((o.groupWord1 >> 8) & 7u) * 4u
                    + unsigned(o.groupWord2 >> 8) * 32u);
    b.Put(0xFB, o.groupL1);

    // Module size high bits and the colour code.
    const unsigned n = p.colorKind & 0x0F;
    const unsigned wh = p.moduleWidth >> 8;
    const unsigned hh = p.moduleHeight >> 8;
    // The side sent at 0x08 puts its bits 8-9 into bits 6-7, the other side into bits 4-5. With
    // rows first, width 300 and height 600 give 0x10 and 0x80, together 0x90.
    const unsigned v = rowsFirst ? (n | (hh << 6) | ((wh & 3) << 4)) : (n | (wh << 6) | ((hh & 3) << 4));
    static const unsigned kColourCode[4] = {2, 3, 0, 1};
    // Kinds 0 to 3 are translated through the table; larger ones would index past its end and get
    // code 0.
    const unsigned code = (n & 0x0C) == 0 ? kColourCode[n] : 0;
    // The mask removes the untranslated colour kind from the low half so that only the code
    // remains there.
    b.Put(0x13, (v & 0xF0) | code);
    b.Put(0xFE, p.GetIsIncreaseRefresh() ? 0x02u : 0u);
    b.Put(0xA9, p.colorKindBytes[0]);
    b.Put(0x14, unsigned(p.GetColorSwap()));
    b.Put(0x4B, unsigned(p.GetHubType()));

    // The HLG switch (byte 382 bit 1 of the parameter file).
    if (p.gammaSwitchB) {
        const int g1 = p.GetGammaMaxValue_HLG(8);
        // The second gain uses the 10-bit maximum only for video source value 2; otherwise both
        // words are equal.
        const int g2 = p.GetVideoSoureBit() == 2 ? p.GetGammaMaxValue_HLG(10) : p.GetGammaMaxValue_HLG(8);
        b.PutBE16(0xF0, HlgGainWord(g1));
        b.PutBE16(0xF2, HlgGainWord(g2));
    }

    // All three steps write 0xE7 and 0x2E, so the last one that applies wins. The shape and
    // small-card steps need different cabinet kinds and exclude each other, but either can replace
    // the multi-module values.
    SetMultiModuleGroups(pack);
    SetShapeModuleGroups(pack);
    SetSmallCardGroups(pack);

    // The CRC is taken here: the chip code, bytes 0xFC-0xFD and a decoding
    // chip's scan fields are written after it, as the cards' firmware
    // expects.
    b.PutLE32(bp::kCrc, Crc32(pack + bp::kCrcFirst, bp::kCrcEnd - bp::kCrcFirst));

    SetChipCode(pack);
    // Chip 293 passes both this test and the next and gets both bytes; where a test fails, its
    // byte keeps its earlier content.
    if (chip == 280 || chip == 293)
        b.Put(0xFC, p.GetIntervalTime());
    if (chipEx == 266 || chip == 293)
        b.Put(0xFD, p.GetRemoveLowGrayMode());
    ApplyDecodingScanBlock(pack);
    return 0;
}

// Fills in fixed register indexes by chip type. A chip without a case keeps the values already in
// the pack.
void CSendAndSaveRcvParam::SetChipRegIndexes(unsigned char* pack)
{
    CPackBytes b(pack, bp::kSize);
    // Writes the values to consecutive positions, starting at the given one.
    const auto bytes = [&b](size_t at, std::initializer_list<unsigned> values) {
        for (unsigned value : values)
            b.Put(at++, value);
    };
    switch (m_pParam->GetChipType()) {
    case 86:
    case 253:
    case 277:
        // Low byte first: 0x0F goes to 0xD9 and 0x0B to 0xDA.
        b.PutLE16(0xD9, 0x0B0F);
        break;
    case 116:
    case 229:
        bytes(0xAE, {0x05, 0x05, 0x05, 0x05});
        b.PutLE16(0xD9, 0x0505);
        b.PutLE16(0xB2, 0x0505);
        break;
    case 119:
        b.PutLE16(0xD9, 0x160C);
        break;
    case 199:
    case 210:
        b.PutLE16(0xD9, 0x0A09);
        b.PutLE16(0xAE, 0x0C0B);
        break;
    case 200:
        b.Put(0xD9, 0x0F);
        // For extended type 208 the 0x0F just written is replaced by 0x21, and 0xDA receives 0x20.
        if (m_pParam->GetChipTypeEx() == 208)
            b.PutLE16(0xD9, 0x2021);
        break;
    case 218:
        bytes(0xAE, {0x21, 0x20, 0x2B, 0x2C});
        b.PutLE16(0xD9, 0x060F);
        b.PutLE16(0xB2, 0x2E2D);
        b.Put(0xE4, 0x2F);
        break;
    case 223:
        b.Put(0xE2, 0x2A);
        b.PutLE16(0xD9, 0x0A09);
        b.PutLE16(0xAE, 0x2B0B);
        break;
    case 224:
    case 228:
        bytes(0xAE, {0x17, 0x18, 0x19, 0x1A});
        b.PutLE16(0xD9, 0x060F);
        b.PutLE16(0xB2, 0x1C1B);
        b.PutLE16(0xE4, 0x1E1D);
        b.Put(0xE6, 0x1F);
        break;
    case 295:
        bytes(0xAE, {0x0B, 0x0C, 0x0E, 0x0F});
        b.PutLE16(0xB2, 0x1110);
        b.Put(0xA3, 0x15);
        // Runs from 0xD8 to 0xDB and so replaces the chip current and reset time stored there
        // before; the next list does the same to the lock refresh value at 0xE3.
        bytes(0xD8, {0x16, 0x09, 0x0A, 0x17});
        bytes(0xE3, {0x18, 0x12, 0x13, 0x14});
        b.Put(0xFF, 0x19);
        break;
    case 302:
        bytes(0xAE, {0x07, 0x07, 0x07, 0x07});
        b.PutLE16(0xD9, 0x0707);
        b.PutLE16(0xB2, 0x0707);
        b.PutLE16(0xE4, 0x0707);
        b.Put(0xE6, 0x07);
        break;
    case 303:
        b.PutLE16(0xD9, 0x0B0A);
        break;
    default:
        break;
    }
}

void CSendAndSaveRcvParam::ReverseOutputMapping(unsigned char* table)
{
    const int dir = m_pParam->GetLineDir();
    if (!m_pParam->IsSM16188PSeries() || (dir != 2 && dir != 3))
        return;
    // The table has 64 entries; outputs past them have none to reverse.
    const int count = std::min(m_pParam->GetOutputCountEx(), int(bp::kOutputMapEntries));
    // Only the outputs in use are mirrored: with 8 of them entry 0 trades places with entry 7, and
    // entries 8 to 63 stay. A count of 0 or below must not reach std::reverse, as it would not
    // form a valid range.
    if (count > 1)
        std::reverse(table, table + count);
}

// Does nothing without multi-module data, leaving the bytes as they were.
void CSendAndSaveRcvParam::SetMultiModuleGroups(unsigned char* pack)
{
    CMultiModuleData* multi = m_pParam->multiModuleData;
    if (!multi)
        return;
    CPackBytes b(pack, bp::kSize);
    b.PutBE16(0xE7, unsigned(multi->GetMaxRouteLength()));
    b.PutBE16(0xE9, unsigned(multi->GetMaxValidRouteLength()));
    b.Put(0x2E, unsigned(multi->GetDataGroupTotal()));
}

void CSendAndSaveRcvParam::SetShapeModuleGroups(unsigned char* pack)
{
    CShapeModuleData* shape = m_pParam->shapeModuleData;
    if (m_pParam->cabinetKind != 2 || !shape)
        return;
    CPackBytes b(pack, bp::kSize);
    b.PutBE16(0xE7, unsigned(shape->GetCardScanLen()));
    b.PutBE16(0xE9, unsigned(shape->GetDataGroupLength()));
    b.Put(0x2E, unsigned(shape->GetDataGroupCount()));
}

void CSendAndSaveRcvParam::SetSmallCardGroups(unsigned char* pack)
{
    if (g_GetCustomID() != 31)
        return;
    CSmallCardData* small = m_pParam->smallCardData;
    if (m_pParam->cabinetKind != 0 || !small)
        return;
    const uint16_t length = uint16_t(small->GetCardScanLen());
    // A zero length leaves all group bytes alone, including values from the multi-module step.
    // Unlike the other two steps, this one does not write 0xE9.
    if (length == 0)
        return;
    CPackBytes b(pack, bp::kSize);
    b.Put(0x2E, unsigned(small->GetDataGroupCount()));
    b.PutBE16(0xE7, length);
}

void CSendAndSaveRcvParam::SetChipCode(unsigned char* pack)
{
    struct ChipCode {
        uint16_t chipEx;
        uint8_t code;
        uint8_t high, low;
    };
    // Looked up by extended type. Code 0xFE says that the chip number is in the two bytes after
    // it, high byte first: 260 is 1, 4. Type 294 deliberately shares the entry bytes of 292, so
    // the two cannot be told apart from these bytes.
    static const ChipCode kCodes[] = {
        {63, 63, 0, 0},     {66, 66, 0, 0},     {70, 70, 0, 0},     {88, 88, 0, 0},     {115, 88, 0, 0},
        {286, 88, 0, 0},    {301, 88, 0, 0},    {113, 113, 0, 0},   {118, 253, 0, 0},   {285, 253, 0, 0},
        {121, 121, 0, 0},   {181, 181, 0, 0},   {185, 185, 0, 0},   {186, 186, 0, 0},   {189, 189, 0, 0},
        {235, 247, 0, 0},   {247, 247, 0, 0},   {250, 250, 0, 0},   {252, 250, 0, 0},   {260, 0xFE, 1, 4},
        {262, 0xFE, 1, 6},  {266, 0xFE, 1, 10}, {271, 0xFE, 1, 15}, {287, 0xFE, 1, 31}, {292, 0xFE, 1, 36},
        {294, 0xFE, 1, 36}, {305, 0xFE, 1, 49},
    };
    CPackBytes b(pack, bp::kSize);
    const unsigned chip = m_pParam->GetChipType();
    const unsigned chipEx = m_pParam->GetChipTypeEx();
    const ChipCode* entry = nullptr;
    for (const ChipCode& c : kCodes) {
        // The loop runs on after a match; each extended type appears once in the table, so the
        // result does not depend on the order.
        if (c.chipEx == chipEx)
            entry = &c;
    }
    if (entry) {
        b.Put(bp::kChipCode, entry->code);
        b.Put(bp::kChipCodeEx, entry->high);
        b.Put(bp::kChipCodeEx + 1, entry->low);
    } else if (chip > 255) {
        // Numbers above 255 do not fit the code byte: chip 302 is sent as 0xFE followed by 0x01,
        // 0x2E.
        b.Put(bp::kChipCode, 0xFE);
        b.PutBE16(bp::kChipCodeEx, chip);
    } else {
        b.Put(bp::kChipCode, chip == 45 || chip == 242 ? 0x2Bu : chip);
        b.PutBE16(bp::kChipCodeEx, 0);
    }
    // Checked last because the normal scan method overrides any code chosen above with zeros.
    if (m_pParam->IsSupportNormalScanMethod() && m_pParam->IsNormalScanMethodOn()) {
        b.Put(bp::kChipCode, 0);
        b.PutBE16(bp::kChipCodeEx, 0);
    }
}

void CSendAndSaveRcvParam::ApplyDecodingScanBlock(unsigned char* pack)
{
    const SDecodingScanBlock& block = m_pParam->basicPack.decodingScan;
    if (block.flag == 0)
        return;
    // These values replace the ones computed earlier and are sent as they stand; the per-segment
    // counts are not derived again from the new module count and scan length.
    CPackBytes b(pack, bp::kSize);
    b.PutBE16(0x23, block.voidPointCount);
    b.PutBE16(0x11, block.cardScanLen);
    b.PutBE16(0x3D, block.segmentScanLen);
    b.PutBE16(0x0F, block.oneScanLen);
    b.Put(bp::kModuleCount, block.moduleCount);
    b.Put(0x29, block.modulesPerSegment);
    b.Put(0x0B, block.scan);
}
