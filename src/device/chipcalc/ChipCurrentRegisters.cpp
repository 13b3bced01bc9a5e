// Current codes in the chip registers: where each chip keeps a colour's
// code, reading and writing it, and the per-chip range, border, field
// position and register addresses handed to the card.
#include "chipcalc/ChipCurrentCalculator.h"
#include "chipcalc/ChipCurrentFields.h"
#include "chipcalc/ChipMath.h"

#include "TQHVNDevice/ChipCustom.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ResultCodes.h"

#include <cstring>

namespace chipcalc {

namespace {

// Code field kinds of the register table.
enum class Field {
    None,
    L6,        // low 6 bits of L
    L6Clamp,   // low 6 bits of L, values above 63 written as 63
    L8,        // all of L
    L7,        // bits 0-6 of L
    L5,        // bits 0-4 of L
    L5Clamp,   // bits 0-4 of L, values above 31 written as 31
    L4,        // bits 0-3 of L
    Word16,    // bits 4-9 of H:L, whole word rewritten (0x84 form)
    W49Clamp,  // bits 4-9 of H:L, values above 63 written as 63
    W49,       // bits 4-9 of H:L
    W29,       // bits 2-9 of H:L
    W48Clamp,  // bits 4-8 of H:L, values above 31 written as 31
    H15,       // bits 1-5 of H
    MBI5353,   // L bits 2-7 and H bit 0
    FM6126,    // inverted L bits 2-3, L bit 7, H bits 0-2
    FM6127,    // as FM6126 without the inversion
    SCL8080,   // 8 bits of the bit string
    MBI5040,   // 7 bits of the bit string
    L2_6,      // low 6 bits of L2
    L2_15,     // bits 1-5 of L2
    L2_5,      // bits 0-4 of L2
    L2_5Xor,   // bits 0-4 of L2 with bits 3 and 4 inverted
    ICN2053,   // L2 bits 2-7 and H2 bits 0-1
    HX8864,    // Plus 13/14/15 with a range bit
    FM6128,    // Plus 73/75/77 bit 0 and Plus 79/81/83 bits 0-5
    ICN2055,   // Plus 77/78/79 or 105/106/107
    MBI5759,   // Plus 25/37/49 bits 2-7 and Plus 24/36/48 bit 0
    MBI5850,   // Plus 18/30/42 bits 0-6
    MBI5353C,  // Plus 25/31/37 bits 0-6
    DP5525,    // red only: Plus 25, plus 11 with Plus 29 bit 7
};

// Both the reader and the writer of a code pick their case from this one map, so a new kind needs
// a case in each switch. No chip number stands in two lists, so the order of the tests is free. A
// chip in none of them ends as None, which reads as 43 and refuses writing.
Field FieldOf(int chip)
{
    if (In(chip, {11, 17, 18, 24, 25, 27, 28, 42, 43, 45, 47, 52, 55, 57, 65, 83, 86, 119, 129, 132, 135, 136, 137, 164,
                  165, 176, 177, 196, 198, 200, 203, 218, 221, 222, 224, 228, 242, 256, 259, 261}))
        return Field::L6;
    if (In(chip, {12, 30, 130}))
        return Field::L6Clamp;
    if (In(chip, {20, 21, 23, 59}))
        return Field::L8;
    if (In(chip, {142, 209, 213, 274}))
        return Field::L7;
    if (In(chip, {163, 183}))
        return Field::L5;
    if (chip == 85)
        return Field::L5Clamp;
    if (chip == 211)
        return Field::L4;
    if (In(chip, {8, 16}))
        return Field::Word16;
    if (chip == 19)
        return Field::W49Clamp;
    if (In(chip, {22, 46, 82}))
        return Field::W49;
    if (chip == 44)
        return Field::W29;
    if (chip == 80)
        return Field::W48Clamp;
    if (chip == 122)
        return Field::H15;
    if (In(chip, {131, 197}))
        return Field::MBI5353;
    if (chip == 179)
        return Field::FM6126;
    if (chip == 184)
        return Field::FM6127;
    if (In(chip, {26, 53, 58}))
        return Field::SCL8080;
    if (chip == 31)
        return Field::MBI5040;
    if (In(chip, {54, 64}))
        return Field::L2_6;
    if (chip == 139)
        return Field::L2_15;
    if (chip == 178)
        return Field::L2_5;
    if (In(chip, {171, 172}))
        return Field::L2_5Xor;
    if (In(chip, {133, 206, 207, 226}))
        return Field::ICN2053;
    if (chip == 71)
        return Field::HX8864;
    if (chip == 120)
        return Field::FM6128;
    if (In(chip, {193, 194}))
        return Field::ICN2055;
    if (In(chip, {199, 210}))
        return Field::MBI5759;
    if (chip == 205)
        return Field::MBI5850;
    if (chip == 223)
        return Field::MBI5353C;
    if (chip == 229)
        return Field::DP5525;
    return Field::None;
}

// FM6126, FM6127, ICN2055 and DP5525 codes can be read but not written. Chip 213 is excluded by
// number because its kind, L7, is writable for the other chips that share it.
bool Writable(int chip, Field f)
{
    return f != Field::None && f != Field::FM6126 && f != Field::FM6127 && f != Field::ICN2055 && f != Field::DP5525 &&
           chip != 213;
}

// Kinds whose code lies in the Plus record. SetColourCurrent edits a local copy and stores it only
// for these kinds, so a new kind that changes the Plus record must be listed here or its edit is
// lost. ICN2055 and DP5525 do not get as far as that test, as Writable turns them away first.
bool InPlus(Field f)
{
    return f == Field::HX8864 || f == Field::FM6128 || f == Field::MBI5759 || f == Field::MBI5850 ||
           f == Field::MBI5353C || f == Field::ICN2055 || f == Field::DP5525;
}

// Start positions of the code in the bit string, indexed by colour, so red has the highest one.
// SCL8080 fields start 36 bits apart and MBI5040 fields 16 apart.
const int kSCL8080Pos[3] = {90, 54, 18};
const int kMBI5040Pos[3] = {96, 80, 64};

} // namespace

// Bytes of a colour's registers.
uint8_t& H(SChipCustom& c, int colour) { return c.bytes[2 + 2 * colour]; }
// Returns a reference, so SetByteBits can change the record in place. The colour is not checked
// and must be 0 to 2: a 3 would give byte 9, which is red's L2.
uint8_t& L(SChipCustom& c, int colour) { return c.bytes[3 + 2 * colour]; }
uint8_t& H2(SChipCustom& c, int colour) { return c.bytes[8 + 2 * colour]; }
uint8_t& L2(SChipCustom& c, int colour) { return c.bytes[9 + 2 * colour]; }

// Indexes the bytes directly because H and L need a record that is not const. With H = 0x86 and L
// = 0xB0 the word is 0x86B0; shifted by four and masked it gives 0x2B, code 43.
int GetWord49(const SChipCustom& c, int colour)
{
    const int word = (c.bytes[2 + 2 * colour] << 8) | c.bytes[3 + 2 * colour];
    return (word >> 4) & 0x3F;
}

// Splits the code over two bytes: 43 puts 0xB in the high nibble of L and 2 in bits 0-1 of H. Code
// bits above the sixth are dropped, so 70 would be stored as 6; a caller that wants saturation
// must clamp first.
void SetWord49(SChipCustom& c, int colour, int code)
{
    SetByteBits(L(c, colour), 4, 4, code & 0x0F);
    SetByteBits(H(c, colour), 0, 2, (code >> 4) & 0x03);
}

void SetWord16(SChipCustom& c, int colour, int code)
{
    // Clamping happens here, so callers may pass an encoder's raw result.
    if (code > 63)
        code = 63;
    if (code < 0)
        code = 0;
    // Both bytes are replaced, not merged: bits 7 and 2 of H are set, and its other bits above the
    // code and the low nibble of L become zero. Code 43 gives H = 0x86 and L = 0xB0, which
    // GetWord49 reads back as 43.
    H(c, colour) = uint8_t(0x84 | (code >> 4));
    L(c, colour) = uint8_t((code & 0x0F) << 4);
}

int GetICN2053Code(const SChipCustom& c, int colour)
{
    // With L2 = 0x94 and H2 = 0x01 the low part is 0x25 (37) and the high part 64, together code
    // 101.
    return ((c.bytes[9 + 2 * colour] >> 2) & 0x3F) | ((c.bytes[8 + 2 * colour] & 0x03) << 6);
}

void SetICN2053Code(SChipCustom& c, int colour, int code)
{
    // Code 200 is stored as 8 in L2 and 3 in H2, since 3 * 64 + 8 = 200. The remaining bits of
    // both bytes belong to other settings of the record and are left as they are.
    SetByteBits(L2(c, colour), 2, 6, code & 0x3F);
    SetByteBits(H2(c, colour), 0, 2, (code >> 6) & 0x03);
}

int GetMBI5353Code(const SChipCustom& c, int colour)
{
    return ((c.bytes[3 + 2 * colour] >> 2) & 0x3F) | ((c.bytes[2 + 2 * colour] & 1) << 6);
}

void SetMBI5353Code(SChipCustom& c, int colour, int code)
{
    // The code is expected in 0 to 127, so that the part for L fits its six bits. Code 100 sets H
    // bit 0 and stores 36 in L; the reader joins them again as 64 + 36.
    if (code >= 64) {
        SetByteBits(H(c, colour), 0, 1, 1);
        SetByteBits(L(c, colour), 2, 6, code - 64);
    } else {
        // H bit 0 has to be cleared explicitly, or a code below 64 written after a larger one
        // would read back 64 too high.
        SetByteBits(H(c, colour), 0, 1, 0);
        SetByteBits(L(c, colour), 2, 6, code);
    }
}

int GetFM6126Code(const SChipCustom& c, int colour, bool inverted)
{
    const int l = c.bytes[3 + 2 * colour];
    const int h = c.bytes[2 + 2 * colour];
    // Only code bits 0 and 1 are subject to the inversion. With L = 0x84, H = 0x05 and inverted
    // set, they give 2, L bit 7 adds 4 and H adds 5 * 8, so the code is 46.
    const int low = inverted ? (~(l >> 2)) & 3 : (l >> 2) & 3;
    return low | (((l >> 7) & 1) << 2) | ((h & 7) << 3);
}

void SetFM6126Code(SChipCustom& c, int colour, int code, bool inverted)
{
    // The mask comes after the complement because ~code also sets the high bits of the int. The
    // three writes mirror the pieces that GetFM6126Code puts together, so both must be changed
    // alike.
    const int low = inverted ? (~code) & 3 : code & 3;
    SetByteBits(L(c, colour), 2, 2, low);
    SetByteBits(L(c, colour), 7, 1, (code >> 2) & 1);
    SetByteBits(H(c, colour), 0, 3, (code >> 3) & 7);
}

int GetBitStringCode(const SChipCustom& c, int colour, bool scl8080)
{
    return scl8080 ? int(GetChipCustomBits(c, kSCL8080Pos[colour], 8)) : int(GetChipCustomBits(c, kMBI5040Pos[colour], 7));
}

void SetBitStringCode(SChipCustom& c, int colour, int code, bool scl8080)
{
    if (scl8080)
        SetChipCustomBits(c, kSCL8080Pos[colour], 8, unsigned(code));
    else
        SetChipCustomBits(c, kMBI5040Pos[colour], 7, unsigned(code));
}

} // namespace chipcalc

using namespace chipcalc;

// Extracts the raw code by field kind, then replaces it by the default when it is out of range, so
// the answer need not equal what the register holds.
unsigned char CChipCurrentCalculator::GetColourCurrent(int colour) const
{
    const int chip = m_pParam->GetChipType();
    const Field f = FieldOf(chip);
    // Returned before the range check. Green and blue of a DP5525 end here too, since that kind
    // has a code for red only.
    if (f == Field::None || (f == Field::DP5525 && colour != 0))
        return 43;
    // A copy that is not const, as H, L and L2 demand; it is only read and not stored back.
    SChipCustom c = m_pParam->GetChipCustom();
    const SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    int code = 0;
    switch (f) {
    case Field::L6:
    case Field::L6Clamp: code = L(c, colour) & 0x3F; break;
    case Field::L8: code = L(c, colour); break;
    case Field::L7: code = L(c, colour) & 0x7F; break;
    case Field::L5:
    case Field::L5Clamp: code = L(c, colour) & 0x1F; break;
    case Field::L4: code = L(c, colour) & 0x0F; break;
    case Field::Word16:
    case Field::W49Clamp:
    case Field::W49: code = GetWord49(c, colour); break;
    // The ten-bit position spans both bytes: H = 0x01 and L = 0x90 form 0x190, and shifting by two
    // gives code 100.
    case Field::W29: code = (((H(c, colour) << 8) | L(c, colour)) >> 2) & 0xFF; break;
    case Field::W48Clamp: code = (((H(c, colour) << 8) | L(c, colour)) >> 4) & 0x1F; break;
    case Field::H15: code = (H(c, colour) >> 1) & 0x1F; break;
    case Field::MBI5353: code = GetMBI5353Code(c, colour); break;
    case Field::FM6126: code = GetFM6126Code(c, colour, true); break;
    case Field::FM6127: code = GetFM6126Code(c, colour, false); break;
    case Field::SCL8080: code = GetBitStringCode(c, colour, true); break;
    case Field::MBI5040: code = GetBitStringCode(c, colour, false); break;
    case Field::L2_6: code = L2(c, colour) & 0x3F; break;
    case Field::L2_15: code = (L2(c, colour) >> 1) & 0x1F; break;
    case Field::L2_5: code = L2(c, colour) & 0x1F; break;
    // XOR with 0x18 is its own inverse, so the setter applies the same mask. A register field of 0
    // therefore reads as code 24.
    case Field::L2_5Xor: code = (L2(c, colour) & 0x1F) ^ 0x18; break;
    case Field::ICN2053: code = GetICN2053Code(c, colour); break;
    case Field::HX8864: {
        // Bit 7 selects the coarse range. Byte 0x40 gives 64 * 0.52 = 33.28, code 33; byte 0xC0
        // gives 65 * 1.56 = 101.4, code 101. The fine range ends at 127 * 0.52, code 66.
        const int b = p.bytes[13 + colour];
        code = (b & 0x80) ? Round((double((b & 0x7F) + 1)) * 1.56) : Round(double(b & 0x7F) * 0.52);
        break;
    }
    case Field::FM6128:
        // The lowest code bit is kept apart from the upper six: 0x15 in Plus 79 with bit 0 of Plus
        // 73 set gives 21 * 2 + 1 = 43 for red.
        code = (p.bytes[73 + 2 * colour] & 1) | ((p.bytes[79 + 2 * colour] & 0x3F) << 1);
        break;
    // The extended type decides which group of three bytes is used. GetCurrentAddressNew makes the
    // same choice for the addresses it reports, so the two must stay in step.
    case Field::ICN2055: code = p.bytes[(m_pParam->GetChipTypeEx() == 292 ? 77 : 105) + colour]; break;
    case Field::MBI5759:
        code = ((p.bytes[25 + 12 * colour] >> 2) & 0x3F) | ((p.bytes[24 + 12 * colour] & 1) << 6);
        break;
    case Field::MBI5850: code = p.bytes[18 + 12 * colour] & 0x7F; break;
    case Field::MBI5353C: code = p.bytes[25 + 6 * colour] & 0x7F; break;
    case Field::DP5525: code = p.bytes[25] + ((p.bytes[29] & 0x80) ? 11 : 0); break;
    case Field::None: break;
    }
    const unsigned char value = static_cast<unsigned char>(code);
    // The limits and the default are asked of the parameter set, not of this class's own methods
    // of the same names.
    if (value < m_pParam->GetMinCurrent() || value > m_pParam->GetMaxCurrent())
        return m_pParam->GetDefaultCurrent();
    return value;
}

// Reads the records, changes one colour's bits in the copies and stores them, so the other two
// colours and unrelated settings survive. Refusal comes before anything is stored.
int CChipCurrentCalculator::SetColourCurrent(int colour, unsigned char value)
{
    const int chip = m_pParam->GetChipType();
    const Field f = FieldOf(chip);
    if (!Writable(chip, f))
        return hvn::E_CHIP_UNSUPPORTED;
    SChipCustom c = m_pParam->GetChipCustom();
    SChipCustomPlus p = m_pParam->GetChipCustomPlus();
    const int v = value;
    switch (f) {
    // Only the Clamp kinds limit the value at this switch: 70 becomes 63 for L6Clamp, while L6
    // passes it to SetByteBits as it is.
    case Field::L6: SetByteBits(L(c, colour), 0, 6, v); break;
    case Field::L6Clamp: SetByteBits(L(c, colour), 0, 6, v > 63 ? 63 : v); break;
    case Field::L8: L(c, colour) = value; break;
    case Field::L7: SetByteBits(L(c, colour), 0, 7, v); break;
    case Field::L5: SetByteBits(L(c, colour), 0, 5, v); break;
    case Field::L5Clamp: SetByteBits(L(c, colour), 0, 5, v > 31 ? 31 : v); break;
    case Field::L4: SetByteBits(L(c, colour), 0, 4, v); break;
    case Field::Word16: SetWord16(c, colour, v); break;
    case Field::W49Clamp: SetWord49(c, colour, v > 63 ? 63 : v); break;
    case Field::W49: SetWord49(c, colour, v); break;
    case Field::W29:
        // Code 200 leaves 8 in L bits 2-7 and 3 in H bits 0-1, matching the shift by two in the
        // getter.
        SetByteBits(L(c, colour), 2, 6, v & 0x3F);
        SetByteBits(H(c, colour), 0, 2, (v >> 6) & 3);
        break;
    case Field::W48Clamp: {
        const int code = v > 31 ? 31 : v;
        SetByteBits(L(c, colour), 4, 4, code & 0x0F);
        SetByteBits(H(c, colour), 0, 1, (code >> 4) & 1);
        break;
    }
    case Field::H15: SetByteBits(H(c, colour), 1, 5, v); break;
    case Field::MBI5353: SetMBI5353Code(c, colour, v); break;
    case Field::SCL8080: SetBitStringCode(c, colour, v, true); break;
    case Field::MBI5040: SetBitStringCode(c, colour, v & 0x7F, false); break;
    case Field::L2_6: SetByteBits(L2(c, colour), 0, 6, v); break;
    case Field::L2_15: SetByteBits(L2(c, colour), 1, 5, v); break;
    case Field::L2_5: SetByteBits(L2(c, colour), 0, 5, v); break;
    // Masking first keeps the XOR inside five bits. Value 5 is stored as 29, and 29 ^ 24 reads
    // back as 5.
    case Field::L2_5Xor: SetByteBits(L2(c, colour), 0, 5, (v & 0x1F) ^ 0x18); break;
    case Field::ICN2053: SetICN2053Code(c, colour, v); break;
    case Field::HX8864:
        // 67 is the first value that no longer fits the fine range: 66 / 0.52 rounds to 127, but
        // 67 / 0.52 to 129. It is stored coarsely as 42 with bit 7 set and reads back as 43 *
        // 1.56, code 67. The coarse step exceeds one, so some values come back changed: 68 reads
        // as 69.
        if (v >= 67)
            p.bytes[13 + colour] = uint8_t(0x80 | (Round(double(v) / 1.56 - 1.0) & 0x7F));
        else
            p.bytes[13 + colour] = uint8_t(Round(double(v) / 0.52) & 0x7F);
        break;
    case Field::FM6128:
        // The upper six bits go to three register groups, although the getter reads just the one
        // from Plus 79. Value 43 writes 21 to each.
        for (int reg : {79, 85, 91})
            SetByteBits(p.bytes[reg + 2 * colour], 0, 6, v >> 1);
        // The lowest code bit is repeated in bits 0-2; the getter looks at bit 0 alone.
        SetByteBits(p.bytes[73 + 2 * colour], 0, 3, (v & 1) ? 7 : 0);
        break;
    case Field::MBI5759:
        // The MBI5359 shares the MBI5759's fields: its getters read them, so
        // its setters write them as well.
        SetByteBits(p.bytes[24 + 12 * colour], 0, 1, (v >> 6) & 1);
        SetByteBits(p.bytes[25 + 12 * colour], 2, 6, v & 0x3F);
        break;
    case Field::MBI5850: SetByteBits(p.bytes[18 + 12 * colour], 0, 7, v); break;
    case Field::MBI5353C: SetByteBits(p.bytes[25 + 6 * colour], 0, 7, v); break;
    default: return hvn::E_CHIP_UNSUPPORTED;
    }
    // For the kinds kept in the Plus record this stores the main record unchanged; their code is
    // saved by the next step.
    m_pParam->SetChipCustom(c);
    if (InPlus(f))
        m_pParam->SetChipCustomPlus(p);
    return 0;
}

// Gives the limit of the code as one byte, which is not the limit GetCurrentBorder reports: chip
// 133 answers 255 here and 511 there. Unlisted chips get the six-bit limit.
unsigned char CChipCurrentCalculator::GetMaxCurrent() const
{
    const int chip = m_pParam->GetChipType();
    if (In(chip, {20, 21, 23, 26, 44, 53, 58, 59, 133, 193, 194, 206, 207, 226}))
        return 255;
    if (In(chip, {31, 79, 131, 142, 197, 199}))
        return 127;
    if (In(chip, {80, 85}))
        return 31;
    if (In(chip, {134, 143}))
        return 15;
    return 63;
}

unsigned char CChipCurrentCalculator::GetDefaultCurrent() const
{
    const int chip = m_pParam->GetChipType();
    // Numbers outside 11 to 178 leave here, so adding such a chip to a list below has no effect
    // unless this test is widened.
    if (chip < 11 || chip > 178)
        return 43;
    if (In(chip, {11, 22, 24, 25, 54, 57, 64, 80, 139, 163, 171, 172, 177, 178}))
        return 31;
    if (In(chip, {20, 21, 23, 26, 44, 53, 58, 59}))
        return 127;
    if (chip == 134)
        return 8;
    if (chip == 143)
        return 11;
    return 43;
}

void CChipCurrentCalculator::GetCurrentBorder(unsigned short& lowest, unsigned short& highest) const
{
    const int chip = m_pParam->GetChipType();
    struct Row {
        unsigned short lo, hi;
        std::initializer_list<int> chips;
    };
    // An initializer_list does not own its numbers. They last as long as this static table because
    // Row is an aggregate filled with braces; giving Row a constructor would leave the lists
    // dangling.
    static const Row rows[] = {
        {0, 63, {8,  11, 12, 16, 17, 18, 19, 22, 24,  25,  27,  28,  30,  42,  43,  45,  46,  47,  52,  54, 55,
                 57, 64, 65, 82, 83, 129, 130, 132, 135, 136, 137, 164, 165, 176, 177, 196, 198, 200, 203, 242, 259}},
        {0, 255, {20, 21, 23, 44, 59}},
        {0, 127, {31, 131, 142, 197, 209, 274}},
        {0, 31, {80, 85, 139, 163, 178}},
        {64, 511, {133, 206, 207, 226}},
        {15, 63, {179}},
        {38, 255, {193, 194}},
    };
    for (const Row& r : rows) {
        if (In(chip, r.chips)) {
            lowest = r.lo;
            highest = r.hi;
            return;
        }
    }
    // Both outputs are set on every path, unlike in GetCurrentPosInReg, which leaves them alone
    // when it finds no row.
    lowest = 0xFFFF;
    highest = 0xFFFF;
}

int CChipCurrentCalculator::GetCurrentPosInReg(unsigned char& reg, unsigned char& firstBit, unsigned char& lastBit) const
{
    const int chip = m_pParam->GetChipType();
    struct Row {
        unsigned char reg, first, last;
        std::initializer_list<int> chips;
    };
    // Bits are counted through a register's two bytes as one word, so bit 8 is bit 0 of the high
    // byte. Chip 80's 4 to 8 is thus the field that W48Clamp reads.
    static const Row rows[] = {
        {0, 4, 9, {8, 16, 19, 22, 46, 82}},
        {0, 0, 5, {11,  12,  17,  18,  24,  25,  27,  28,  30,  42,  43,  45,  47,  52,  55,  57,  65,  83,  86,
                   129, 130, 132, 135, 136, 164, 165, 176, 177, 196, 198, 200, 203, 218, 221, 222, 228, 242, 259}},
        {0, 0, 7, {20, 21, 23, 59}},
        {0, 2, 9, {26, 44, 53, 58}},
        {0, 0, 6, {31}},
        {0, 4, 8, {80}},
        {0, 0, 4, {85, 163, 183}},
        {0, 2, 8, {131, 197}},
        {1, 0, 5, {54, 64, 137, 139}},
        {1, 2, 9, {133, 206, 207, 226}},
        {1, 0, 6, {142}},
        {1, 0, 4, {171, 172, 178}},
        {3, 0, 7, {71}},
    };
    for (const Row& r : rows) {
        if (In(chip, r.chips)) {
            reg = r.reg;
            firstBit = r.first;
            lastBit = r.last;
            return 0;
        }
    }
    return hvn::E_CHIP_UNSUPPORTED;
}

unsigned char CChipCurrentCalculator::GetCurrentAddressNew(unsigned char* out) const
{
    if (!out) {
        TQ_ASSERT_MSG(out, "out");
        return 0;
    }
    const int chip = m_pParam->GetChipType();
    struct Row {
        unsigned char maskA, maskB;
        std::initializer_list<int> chips;
    };
    // Clear mask bits mark the code. For chip 11, 0xC0 leaves bits 0-5 clear, the L6 field; for
    // chip 44, 0xFC and 0x03 leave clear the two bits in H and the six in L that W29 uses.
    static const Row rows[] = {
        {0x0F, 0xFC, {8, 16}},
        {0xFF, 0xC0, {11, 17,  18,  19,  24,  25,  27,  28,  30,  42,  43,  45,  47,  52,  54,  55,  57,  64,
                      65, 83, 129, 132, 135, 136, 137, 164, 165, 176, 177, 196, 198, 200, 203, 242, 259}},
        {0xC0, 0xFF, {12}},
        {0xFF, 0x00, {20, 21, 23, 59}},
        {0xFC, 0x0F, {22, 46, 82}},
        {0xFC, 0x03, {44}},
        {0x0F, 0xFE, {80}},
        {0xE0, 0xFF, {85}},
        {0xFE, 0x03, {131, 197}},
        {0xFF, 0xC1, {139}},
        {0xFF, 0x80, {142, 209, 274}},
        {0xFF, 0xE0, {163, 178}},
        {0xF8, 0x73, {179}},
        {0xFC, 0x01, {133, 206, 207, 226}},
        {0x00, 0xFF, {193, 194}},
    };
    for (const Row& r : rows) {
        if (!In(chip, r.chips))
            continue;
        for (int colour = 0; colour < 3; ++colour) {
            // Red starts at 114 and each further colour lies two higher. The chips that keep their
            // code in the second register start at 120 instead, six higher, the same distance as
            // from H to H2 in the record.
            int first = 114 + 2 * colour;
            int second = 115 + 2 * colour;
            if (In(chip, {133, 206, 207, 226})) {
                first = 120 + 2 * colour;
                second = 121 + 2 * colour;
            } else if (In(chip, {193, 194})) {
                // One byte holds the whole code here, so the second address is 255, the value also
                // used when a chip has no addresses.
                first = (m_pParam->GetChipTypeEx() == 292 ? 77 : 105) + colour;
                second = 255;
            }
            // No length is passed, so the caller must supply room for all twelve bytes.
            out[4 * colour + 0] = uint8_t(first);
            out[4 * colour + 1] = r.maskA;
            out[4 * colour + 2] = uint8_t(second);
            out[4 * colour + 3] = r.maskB;
        }
        return r.maskB;
    }
    // A chip without a row still gets all twelve bytes filled, so no stale address stays in the
    // caller's buffer.
    for (int colour = 0; colour < 3; ++colour) {
        out[4 * colour + 0] = 255;
        out[4 * colour + 1] = 0;
        out[4 * colour + 2] = 255;
        out[4 * colour + 3] = 0;
    }
    return 0;
}
