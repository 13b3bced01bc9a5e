// Register defaults of the driver chips: the common prologue, which chips
// have a default set, the scan fields of the sets against the scan-mode
// setter, the sets computed from other settings, the register lists and the
// members set beside the registers.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "support/ChipParamSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using tqtest::ChipParamSet;

// Every chip type with a default set.
const std::vector<int> kWithSet = {
    1,   2,   3,   4,   5,   6,   13,  7,   8,   16,  9,   10,  11,  12,  17,  18,  19,  20,  21,  23,  22,
    24,  25,  57,  26,  27,  28,  30,  43,  31,  33,  68,  42,  44,  45,  46,  82,  47,  48,  49,  211, 264,
    290, 52,  53,  58,  54,  55,  59,  64,  65,  71,  79,  80,  83,  86,  87,  89,  90,  91,  92,  114, 116,
    117, 119, 120, 122, 123, 124, 125, 129, 130, 131, 132, 133, 134, 231, 288, 289, 137, 139, 142, 143, 162,
    168, 163, 164, 165, 171, 172, 176, 177, 178, 179, 180, 182, 183, 184, 187, 188, 275, 191, 192, 193, 194,
    196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 209, 213, 274, 210, 214, 215, 218, 221, 222,
    223, 224, 226, 227, 228, 229, 232, 237, 238, 239, 242, 245, 249, 253, 256, 257, 259, 260, 261, 263, 267,
    268, 269, 272, 273, 276, 277, 280, 281, 282, 283, 291, 293, 295, 298, 299, 300, 302, 303, 309};

// Sets that write serialType 0.
const std::vector<int> kSerialZero = {7, 9, 10, 12, 87, 120, 162, 168, 179, 182, 184, 192, 238, 239};

// Chips whose scan field is fixed whatever the scan count.
const std::vector<int> kFixedScan = {17, 18, 20, 21, 23, 24, 25, 26, 27, 28, 30, 42, 43, 45, 52, 53, 54, 55, 57,
                                     58, 59, 64, 65, 71, 124, 130, 131, 132, 184, 196, 197, 206, 221, 226, 242};

// Chips with a scan formula of their own (checked case by case below).
const std::vector<int> kOwnScan = {204, 207, 214};

// Extended types that choose a variant of some set.
const std::vector<int> kVariantEx = {0,   85,  95,  307, 63,  161, 167, 173, 138, 287, 230, 265, 235, 241,
                                     244, 247, 279, 250, 186, 292, 294, 208, 233, 234, 266, 121, 88,  115,
                                     286, 301, 305};

// A linear search, because the id lists are not in ascending order (13 comes before 7 in
// kWithSet), so a binary search would miss entries.
bool ContainsId(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A set whose Plus, global and fifth records and C0:C1 hold a pattern, so
// bytes a reset keeps are told from bytes it writes.
void Prefill(ChipParamSet& p)
{
    // The period of seven keeps the values within A0 to A6 and out of step with records laid out
    // in groups of two or four bytes. Byte 60 holds A4, since 60 % 7 is 4, and byte 255 holds A3.
    for (int i = 0; i < 256; ++i)
        p.Plus(i, 0xA0 + (i % 7));
    for (int i = 0; i < 6; ++i)
        p.Global(i, 0xB0 + i);
    // The prologue clears C2 to C15, so of this pattern just C0 and C1 can survive a reset; the
    // rest shows that old bytes do not leak into the defaults.
    for (int i = 0; i < 16; ++i)
        p.Custom(i, 0xC0 + i);
    // EX is cleared by the prologue as well, so a D0 to D3 seen after a reset means the clearing
    // was skipped.
    for (int i = 0; i < 4; ++i)
        p.CustomEx(i, 0xD0 + i);
    const uint8_t fifth[6] = {0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5};
    SChipCustom5th record;
    // The copy reads sizeof record bytes from a six-byte array, so the pattern has to grow with
    // the struct if that ever gets longer.
    std::memcpy(&record, fifth, sizeof record);
    p->SetChipCustom5th(record);
}

std::vector<uint8_t> RawBytes(const void* data, size_t n)
{
    // Reads the object representation, so padding and field order count. The returned vector owns
    // its bytes and outlives the local record the callers pass in.
    const auto* b = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(b, b + n);
}

std::vector<uint8_t> CustomBytes(const CHWParamRcvGeneral& p)
{
    // The record goes into a named local because RawBytes needs an address that stays valid during
    // the copy. The other record helpers do the same.
    const SChipCustom c = p.GetChipCustom();
    return RawBytes(&c, sizeof c);
}

std::vector<uint8_t> ExBytes(const CHWParamRcvGeneral& p)
{
    const SChipCustomEX e = p.GetChipCustomEX();
    return RawBytes(&e, sizeof e);
}

std::vector<uint8_t> GlobalBytes(const CHWParamRcvGeneral& p)
{
    const SChipGrobalConfig g = p.GetChipGrobalConfig();
    return RawBytes(&g, sizeof g);
}

std::vector<uint8_t> PlusBytes(const CHWParamRcvGeneral& p)
{
    const SChipCustomPlus plus = p.GetChipCustomPlus();
    return RawBytes(&plus, sizeof plus);
}

std::vector<uint8_t> ControlBytes(const CHWParamRcvGeneral& p)
{
    const SChipControl c = p.GetChipControl();
    return RawBytes(&c, sizeof c);
}

std::string Hex(const std::vector<uint8_t>& v, size_t from, size_t count)
{
    std::string s;
    // Room for a space, two hex digits and the terminating zero, which is the longest piece
    // written per byte.
    char buf[4];
    // The second condition stops at the end of the data. A range reaching past the record
    // therefore gives a shorter string and a failed comparison, not a read out of bounds.
    for (size_t i = from; i < from + count && i < v.size(); ++i) {
        std::snprintf(buf, sizeof buf, i == from ? "%02X" : " %02X", v[i]);
        s += buf;
    }
    return s;
}

// The reset on a prefilled set of a chip, scan count and stored grey depth.
void Reset(ChipParamSet& p, int type, int ex, int scan, int gray = 16)
{
    // The clock is not set here, so a caller may choose it beforehand, as the serial clock checks
    // do with Clock(7).
    p.Chip(type, ex).Scan(scan).Gray(gray);
    // Filling comes last before the reset, so the reset meets the complete pattern. It also
    // overwrites C0 and C1, which is why the DCLK test does without this helper.
    Prefill(p);
    p->ResetChipCustom();
}

// Chips without a default set run the prologue only: C2..C15 and EX
// cleared, serialType 0, the other records as they were.
TEST(RcvParamChipDefaults, ChipsWithoutSetRunThePrologueOnly)
{
    // The ids cover gaps inside the list of chips with a set (14, 15, 240), the first id after its
    // largest entry, 309, and both far ends.
    for (int type : {0, 14, 15, 240, 310, 400}) {
        ChipParamSet p;
        // Nonzero start values, so that the zeros expected below must have been written by the
        // reset.
        p->serialType = 0x55;
        p->chipExtraByte = 9;
        Reset(p, type, 0, 32);
        const std::vector<uint8_t> c = CustomBytes(*p);
        EXPECT_EQ(Hex(c, 0, 2), "C0 C1") << type; // not a PWM chip: C0:C1 kept
        EXPECT_EQ(Hex(c, 2, 14), Hex(std::vector<uint8_t>(14, 0), 0, 14)) << type;
        EXPECT_EQ(Hex(ExBytes(*p), 0, 4), "00 00 00 00") << type;
        EXPECT_EQ(Hex(GlobalBytes(*p), 0, 6), "B0 B1 B2 B3 B4 B5") << type;
        EXPECT_EQ(PlusBytes(*p)[0], 0xA0) << type;
        EXPECT_EQ(PlusBytes(*p)[255], 0xA0 + 255 % 7) << type;
        const SChipCustom5th fifth = p->GetChipCustom5th();
        EXPECT_EQ(Hex(RawBytes(&fifth, sizeof fifth), 0, 6), "F0 F1 F2 F3 F4 F5") << type;
        EXPECT_EQ(p->serialType, 0) << type;
        EXPECT_EQ(p->GetChipExtraByte(), 0) << type;
        EXPECT_EQ(p->GetInPutFrameRateIndex(), 5) << type;
        EXPECT_EQ(ControlBytes(*p), std::vector<uint8_t>(20, 0)) << type;
    }
}

// Which chips have a set: a set keeps serialType unless it names one; chips
// without a set get 0.
TEST(RcvParamChipDefaults, SerialTypeTellsWhichChipsHaveASet)
{
    // The sweep runs past 309, the largest id with a set, so a default set added or lost anywhere
    // in the range changes a result here.
    for (int type = 0; type <= 320; ++type) {
        ChipParamSet p;
        p->serialType = 0x55;
        Reset(p, type, 0, 16);
        // Zero covers two cases: chips without a set, and those in kSerialZero whose set writes 0
        // itself. Type 14 expects 0 for the first reason, type 7 for the second, while type 4 has
        // a set that leaves 0x55 alone.
        int expected = 0;
        if (type == 1)
            expected = 0x11;
        else if (type == 2)
            expected = 0x21;
        else if (type == 3)
            expected = 0x31;
        else if (ContainsId(kWithSet, type) && !ContainsId(kSerialZero, type))
            expected = 0x55;
        EXPECT_EQ(p->serialType, expected) << "chip " << type;
    }
}

// The custom DCLK word of PWM chips: the serial clock with bit 15 set; the
// SCL8060 type only loses the flag.
TEST(RcvParamChipDefaults, PwmChipsGetTheCustomDclkWord)
{
    // Both clocks must end as 92 34: 0x1234 gains bit 15 and becomes 0x9234, and 0x9234 already
    // has it. Adding the flag instead of OR-ing it would break the second case.
    for (int clock : {0x1234, 0x9234}) {
        ChipParamSet p;
        p.Chip(16).Clock(clock);
        p->ResetChipCustom();
        EXPECT_EQ(p.CustomByte(0), 0x92) << std::hex << clock;
        EXPECT_EQ(p.CustomByte(1), 0x34) << std::hex << clock;
    }
    for (int type : {21, 22, 23, 26, 53, 58, 59}) {
        ChipParamSet p;
        // These types keep the stored word and ignore the clock. 0xC510 without bit 15 is 0x4510,
        // whereas a word taken from the clock would start with 12 or 92.
        p.Chip(type).Clock(0x1234).Custom(0, 0xC5).Custom(1, 0x10);
        p->ResetChipCustom();
        EXPECT_EQ(p.CustomByte(0), 0x45) << type;
        EXPECT_EQ(p.CustomByte(1), 0x10) << type;
    }
}

// Wherever a set holds a scan field, it is the field the scan-mode setter
// writes for the same chip, variant and scan count: setting the scan again
// after the reset changes no register byte.
TEST(RcvParamChipDefaults, ScanFieldsAgreeWithTheScanModeSetter)
{
    for (int type : kWithSet) {
        if (ContainsId(kFixedScan, type) || ContainsId(kOwnScan, type))
            continue;
        // Each variant id is tried on each remaining chip, including chips that have no such
        // variant. The reset and the scan setter must agree there too, so both have to fall back
        // to the same field.
        for (int ex : kVariantEx) {
            if (type == 47 && ex != 138)
                continue; // MBI5153 keeps a fixed field unless it drives an SM16159
            // These three variants hold a fixed field, which the setter need not reproduce;
            // FixedScanFieldsIgnoreTheScanCount covers them.
            if (type == 133 && (ex == 235 || ex == 244 || ex == 247))
                continue;
            if (type == 200 && ex == 208)
                continue; // MBI5251 has its own formula
            // The counts sit around the edges of the fields: 0, where n - 1 would wrap, 31 to 33
            // around the five-bit limit, and 64 and 100 at and beyond the six-bit limit.
            for (int scan : {0, 1, 5, 16, 31, 32, 33, 64, 100}) {
                ChipParamSet p;
                Reset(p, type, ex, scan);
                // The image must be taken before the setter runs, since the setter changes the
                // same object.
                const std::vector<uint8_t> before = p.RegisterImage();
                p->SetChipRegScan(uint8_t(scan));
                EXPECT_EQ(p.RegisterImage(), before) << "chip " << type << " ex " << ex << " scan " << scan;
            }
        }
    }
}

// Fixed scan fields do not follow the scan count.
TEST(RcvParamChipDefaults, FixedScanFieldsIgnoreTheScanCount)
{
    struct Case {
        int type;
        int ex;
    };
    std::vector<Case> cases;
    for (int type : kFixedScan)
        cases.push_back({type, 0});
    // The variants that ScanFieldsAgreeWithTheScanModeSetter leaves out for type 133. A variant
    // moved from fixed to computed has to change in both tests.
    for (int ex : {235, 244, 247})
        cases.push_back({133, ex});
    for (const Case& c : cases) {
        ChipParamSet a;
        ChipParamSet b;
        // Counts 1 and 32 give n - 1 as 0 and 31, which differ in all five low bits, so a field
        // that followed the count in any of them would show. Separate objects keep one reset from
        // influencing the other.
        Reset(a, c.type, c.ex, 1);
        Reset(b, c.type, c.ex, 32);
        EXPECT_EQ(a.RegisterImage(), b.RegisterImage()) << "chip " << c.type << " ex " << c.ex;
    }
}

// Scan formulas of their own.
TEST(RcvParamChipDefaults, OwnScanFormulas)
{
    // The fields hold n - 1 with limits that differ by chip. ICND2163 clamps to 32..63: n 8 gives
    // 7, raised to 32, and n 100 gives 99, lowered to 63. ICND2112 has three bits at bit 3 and
    // clamps instead of masking: n 20 gives 19, stored as 7, where masking would leave 3. In these
    // rows n 0 gives the field's maximum, except for ICND2163 on ICND2153, where it gives 0.
    const struct {
        const char* what;
        int type;
        int ex;
        int scan;
        int byte; // SChipCustom byte, or 100 + n for SChipCustomPlus byte n
        int mask;
        int value;
    } cases[] = {
        {"ICND2163 n 8 clamps up", 207, 0, 8, 2, 0x3F, 32},
        {"ICND2163 n 100 clamps down", 207, 0, 100, 4, 0x3F, 63},
        {"ICND2163 on FM6363 clamps too", 207, 250, 8, 6, 0x3F, 32},
        {"ICND2163 on ICND2153 n 0", 207, 241, 0, 2, 0x1F, 0},
        {"ICND2163 on ICND2153 n 64", 207, 241, 64, 2, 0x1F, 31},
        {"ICND2112 n 4", 204, 0, 4, 8, 0x38, 3 << 3},
        {"ICND2112 n 20", 204, 0, 20, 12, 0x38, 7 << 3},
        {"ICND2112 n 0", 204, 0, 0, 10, 0x38, 7 << 3},
        {"MBI5251 n 20", 200, 208, 20, 2, 0x1F, 19},
        {"MBI5251 n 0", 200, 208, 0, 6, 0x1F, 31},
        {"ICN2076 n 9", 214, 0, 9, 102, 0x3F, 8},
        {"ICN2076 n 0", 214, 0, 0, 102, 0x3F, 63},
    };
    for (const auto& c : cases) {
        ChipParamSet p;
        Reset(p, c.type, c.ex, c.scan);
        // Codes from 100 up select the Plus record, so 102 reads Plus byte 2. Plain codes stay
        // below 16, the size of the custom record, and cannot collide with them.
        const int got = c.byte >= 100 ? p.PlusByte(c.byte - 100) : p.CustomByte(c.byte);
        // Masked, because the rest of the byte belongs to other settings of the set and is not
        // part of the scan formula.
        EXPECT_EQ(got & c.mask, c.value) << c.what;
    }
}

// One run of expected bytes: the record letter, the offset of the first byte and the bytes as Hex
// prints them, in capitals with single spaces. Any other formatting fails even when the values
// match.
struct SExpect {
    char record; // 'C' SChipCustom, 'E' EX, 'G' global, 'P' Plus, 'K' control
    int at;
    std::string hex;
};

std::vector<uint8_t> RecordBytes(const CHWParamRcvGeneral& p, char record)
{
    switch (record) {
    case 'C': return CustomBytes(p);
    case 'E': return ExBytes(p);
    case 'G': return GlobalBytes(p);
    case 'P': return PlusBytes(p);
    // Control bytes are the fallback, so a mistyped record letter is compared with the control
    // record and is not reported as such.
    default: return ControlBytes(p);
    }
}

void ExpectBytes(const CHWParamRcvGeneral& p, const std::vector<SExpect>& expects, const std::string& what)
{
    for (const SExpect& e : expects) {
        // Each byte takes three characters except the last, which has no space after it. "A0 A1"
        // has five characters, so (5 + 1) / 3 gives 2.
        const size_t count = (e.hex.size() + 1) / 3;
        EXPECT_EQ(Hex(RecordBytes(p, e.record), size_t(e.at), count), e.hex) << what << " " << e.record << e.at;
    }
}

// Sets given byte for byte, on prefilled records (kept bytes show their
// pattern: Plus byte i holds A0 + i % 7, global byte i B0 + i).
TEST(RcvParamChipDefaults, TellingRows)
{
    // Many Plus runs end one byte past the written range to show where writing stops: the HX8864
    // run from byte 52 ends at byte 60 with the kept A4. Patterned bytes also reveal single bits.
    // With n 32, MBI5264 turns byte 15 from A1 into A5, as bit 5 of 32 is set, while MBI5754 turns
    // byte 13 from A6 into A2, as bit 5 of 31 is clear.
    const struct {
        const char* what;
        int type;
        int ex;
        int scan;
        int gray;
        std::vector<SExpect> expects;
    } cases[] = {
        {"SM16369S n 0", 86, 0, 0, 16,
         {{'C', 2, "9F B9 9F B9 9F B9 00 03 10 03 10 03 66 83"},
          {'E', 0, "61 E3 5D E3"},
          {'G', 0, "11 00 11 03 11 03"},
          {'P', 0, "8A E0 8A 80 8A 80 00 01 00 14 00 19 00 00 00 00 00 00 A4"}}},
        {"SM16369S n 32", 86, 0, 32, 16, {{'C', 2, "8F B9"}}},
        {"SM16369S n 1", 86, 0, 1, 16, {{'C', 2, "80 39"}}},
        {"MBI5166 on SM16017", 4, 160, 16, 16, {{'C', 2, "F3 00 FF 84 FF 84 00 00"}}},
        {"MBI5124N on SM16207N", 13, 170, 16, 16, {{'C', 2, "A0 41 B8 C5 B0 C5"}}},
        {"MBI5124", 6, 0, 16, 16, {{'C', 2, "00 00 C0 00 C0 00"}}},
        {"MBI5034", 8, 0, 16, 16, {{'C', 2, "86 B0 86 B0 86 B0 00 00 00 00 00 00 00 00"}}},
        {"MBI5040 over old bytes", 31, 0, 16, 16, {{'C', 2, "C0 FF C0 FF C0 FF 00 00 00 00 00 00 00 00"}}},
        {"TM1812", 33, 0, 16, 16, {{'C', 0, "01 F4 03 20 00 00"}}},
        {"TX1816ZC", 125, 0, 16, 16, {{'C', 0, "00 C8 01 90 21 08 00"}}},
        {"GS8208", 123, 0, 16, 16, {{'C', 2, "03 00 00 00 00 00"}}},
        {"TM1916", 142, 0, 16, 16, {{'C', 2, "00 7F 00 7F 00 7F"}}},
        {"HBS2918", 274, 0, 16, 16, {{'C', 2, "00 10 00 10 00 10"}}},
        {"MBI5153 on SM16159 n 0", 47, 138, 0, 16, {{'C', 2, "60 F9 60 F9 60 F9 C4 03 44 03 C4 03 79 00"}}},
        {"MBI5153 on SM16159 n 64", 47, 138, 64, 16, {{'C', 2, "7F F9"}, {'E', 0, "79 00 79 00"}}},
        {"MBI5153", 47, 0, 9, 16,
         {{'C', 2, "DF 2B DF 2B DF 2B 42 00 62 00 62 00 00 21"}, {'E', 0, "00 21 00 21"}}},
        {"ICN2053 on ICND2153 n 16", 133, 241, 16, 16,
         {{'C', 2, "0F 70 0F 70 0F 70 7F 9B 73 9B 5F 9B 42 07"},
          {'E', 0, "42 07 42 07"},
          {'G', 0, "00 40 00 40 00 40"}}},
        {"ICN2053 on FM6353", 133, 244, 16, 16,
         {{'C', 2, "1F B8 1F B8 1F B8 53 9C 4B 9C 43 9C 68 B6"},
          {'E', 0, "68 B6 68 86"},
          {'G', 0, "0E 00 0E 70 0E 70"},
          {'P', 0, "A0 A1"}}},
        {"ICND2163 on FM6356", 207, 247, 16, 16, {{'P', 0, "00 00 00 00 00 80 00"}, {'P', 255, "00"}}},
        {"ICN2053 on FM6356B", 133, 235, 16, 16,
         {{'C', 2, "1F B8 1F B8 1F B8 73 9C 67 9C 57 9C 60 B6"},
          {'G', 0, "1A 00 1A 70 1A 70"},
          {'P', 0, "7E 08 7E 08 7E 08 00"}}},
        {"ICN2053 n 0", 133, 0, 0, 16,
         {{'C', 2, "00 70 00 70 00 70 7F 9B 73 9B 5F 9B 40 07"}, {'G', 0, "00 40 00 40 00 40"}}},
        {"ICND2163 on FM6363", 207, 250, 40, 16, {{'C', 2, "27 70 27 70 27 70 FF 9B F3 9B DF 9B 40 07"}}},
        {"ICND2163", 207, 0, 40, 16, {{'C', 8, "7F 9B 73 9B 5F 9B"}}},
        {"F6648", 182, 0, 16, 16, {{'C', 2, "8F FF EF 7F FF FF 38 69 38 18 38 15"}, {'K', 16, "00 00 00"}}},
        {"MY9748 n 16", 203, 0, 16, 16,
         {{'C', 2, "3D 3F 00 3F 00 3F 00 C2 01 C1 02 C0 41 00"}, {'E', 0, "00 20 00 40"}, {'K', 1, "01"}}},
        {"RT5965 grey 13", 256, 0, 32, 13,
         {{'C', 2, "7D E0 7D E0 7D E0 80 89 81 09 81 89 00 09"}, {'E', 0, "00 09 00 09"}}},
        {"RT5965 grey 14", 256, 0, 32, 14, {{'C', 2, "7C E0"}}},
        {"CFD555A grey 14 n 16", 119, 0, 16, 14,
         {{'C', 2, "23 FF 23 FF 23 FF FC 1E E4 1E F8 1E 10 08"},
          {'E', 0, "10 08 10 08"},
          {'G', 0, "87 C7 87 C7 87 C7"},
          {'P', 0, "4C 61 4C 61 4C 61 80 00 80 00 80 00 10 1C 10 1C 10 1C 00"},
          {'P', 255, "00"}}},
        {"CFD455A grey 13 n 32", 261, 0, 32, 13,
         {{'C', 2, "F7 FF F7 FF F7 FF F2 84 32 84 D2 84 1C 61"},
          {'E', 0, "1C 61 1C 61"},
          {'G', 0, "18 9E 18 9E 18 9E"}}},
        {"CFD455A grey 14", 261, 0, 32, 14, {{'C', 8, "F2 80 32 80 D2 80"}}},
        {"D8027 grey 13", 117, 0, 16, 13,
         {{'P', 0, "02 7E 00 65 00 BD 02 7E 00 65 00 BD 00 7E 00 65 00 BD 00 7E 00 65 00 BD 00 00 A5 A6 A0 00"},
          {'P', 255, "00"}}},
        {"D8027 grey 9", 117, 0, 16, 9, {{'P', 0, "02"}, {'P', 6, "02"}, {'P', 12, "02"}}},
        {"D8027 grey 10", 117, 0, 16, 10, {{'P', 0, "00"}, {'P', 6, "02"}, {'P', 12, "02"}}},
        {"HX8864", 71, 0, 8, 16,
         {{'P', 0, "00 3F 3F 3F 01 0F 0F 0F 02 01 01 01 03 BF BF BF 04 64 64 64 05 17 17 17 06 20 20 20"},
          {'P', 28, "07 21 21 21 08 3D 3D 3D 09 00 00 00 0A 04 04 04 0B 08 08 08 0C 00 00 00"},
          {'P', 52, "0D 56 56 56 0E 00 00 00 A4"}}},
        {"DP3263", 116, 0, 16, 16,
         {{'P', 0, "00 AA AA AA 01 00 00 00 02 7F 7F 7F 03 30 30 30 04 08 16 1A 05 28 2B 31 06 07 07 07 00"},
          {'P', 255, "00"}}},
        {"DP5525 n 16", 229, 0, 16, 16,
         {{'P', 0, "02 0F 0F 0F 03 3F 3F 3F 04 3F 3F 3F 05 04 04 04 06 42 42 42 07 08 09 09"},
          {'P', 24, "08 C8 C8 C8 09 01 01 01 0A BE BE BE 0B 28 2B 31 0C 98 98 98 0D 28 12 18 11 00 00 00 00"},
          {'P', 249, "00 A5 A6"},
          {'K', 7, "C8 C8 C8"}}},
        {"DP5525 on DP3264", 229, 88, 16, 16,
         {{'P', 8, "04 1F 1F 1F 05 05 04 04"},
          {'P', 20, "07 00 00 00 08 BF BF BF 09 60 60 60"},
          {'P', 40, "0C 8C 8C 8C 0D 08 12 18 11 00 00 00"},
          {'K', 7, "7F 7F 7F"}}},
        {"DP5525 on DP3269", 229, 305, 16, 16,
         {{'P', 24, "08 AA AA AA 09 60 60 60 0A BF BF BF 0B 88 8B 91 0C 98 98 98 0D 48 52 58 0E 00 00 00 11 00"},
          {'K', 7, "7F 7F 7F"}}},
        {"DP5525 on DP3265I", 229, 301, 16, 16,
         {{'P', 4, "03 BF BF BF 04 1F 1F 1F 05 05 04 04"},
          {'P', 24, "08 84 42 28 09 60 60 60 0A BF BF BF 0B 68 6B 71 0C 88 88 88 0D 48 52 58 11 0B 0B 0B"},
          {'K', 7, "84 42 28"}}},
        {"ICND2168 n 20", 298, 0, 20, 16,
         {{'C', 2, "02 13 13 13 03 00 00 00 04 02 02 02 05 08"},
          {'E', 0, "08 08 06 02"},
          {'G', 0, "02 02 07 20 20 20"},
          {'P', 0, "0C 20 1E 1D A4"},
          {'K', 7, "7D 7D 7D"}}},
        {"AXS6018", 263, 0, 16, 16,
         {{'P', 0, "01 01 08 00 00 01 00 01 00 06 05 03 03 00"},
          {'P', 44, "00 0A 06 01 FF 32 FF FF FF 00"},
          {'P', 255, "00"}}},
        {"MBI5265 n 16", 295, 0, 16, 16,
         {{'C', 2, "0F 28 0F 28 0F 28 00 A8 00 A8 00 A8 00 A8"},
          {'E', 0, "00 A8 00 A8"},
          {'G', 0, "00 00 00 00 00 00"}}},
        {"CNS7363 n 8", 302, 0, 8, 16,
         {{'C', 2, "07 3F 07 3F 07 3F 00 24 00 24 00 24 20 00"},
          {'E', 0, "40 00 40 00"},
          {'G', 0, "00 01 00 01 00 01"},
          {'P', 40, "7F 0A 00 02 00 02 00 02 00"}}},
        {"MBI5850", 205, 0, 16, 16, {{'P', 0, "AF"}, {'P', 49, "01"}}},
        {"MBI5850B", 273, 0, 16, 16, {{'P', 4, "AF"}, {'P', 49, "01"}}},
        {"MBI5254", 218, 0, 16, 16, {{'K', 7, "40 40 40"}, {'K', 14, "40"}}},
        {"ICN2055", 193, 0, 16, 16, {{'K', 7, "7D 7D 7D"}}},
        {"ICND2169", 300, 0, 16, 16, {{'K', 7, "7D 7D 7D"}}},
        {"MBI5264 n 32 sets bit 5 of n", 228, 0, 32, 16, {{'P', 13, "A6 A0 A5 A2 A7"}}},
        {"MBI5754 n 32 takes bit 5 of n - 1", 224, 0, 32, 16, {{'P', 13, "A2 A0 A1 A2 A3"}, {'K', 14, "40"}}},
        {"202 keeps Plus", 202, 0, 16, 16, {{'P', 0, "A0 A1"}}},
        {"227 clears Plus", 227, 0, 16, 16, {{'P', 0, "00 00"}, {'P', 255, "00"}}},
    };
    for (const auto& c : cases) {
        // A new set for each row, so members or records that an earlier chip's reset changed
        // cannot carry over.
        ChipParamSet p;
        Reset(p, c.type, c.ex, c.scan, c.gray);
        ExpectBytes(*p, c.expects, c.what);
    }
}

// Chip-current defaults: fetched from the chip's default current.
TEST(RcvParamChipDefaults, SetsFromTheDefaultCurrent)
{
    for (int type : {20, 44, 164, 165}) {
        ChipParamSet p;
        Reset(p, type, 0, 16);
        // The expected bytes are built from the current the object itself reports, so the test
        // pins how the value is packed and not its size.
        const int d = p->GetDefaultCurrent();
        // The value is repeated in three big-endian words, at bytes 2, 4 and 6.
        for (int i : {2, 4, 6}) {
            switch (type) {
            case 20:
                EXPECT_EQ(p.CustomByte(i), 0x0E);
                EXPECT_EQ(p.CustomByte(i + 1), d);
                break;
            case 44:
                // The current sits two bits up in a word that starts from 0x8400, so its upper
                // bits spill into the first byte. A current of 100 would give 0x8400 | 400 =
                // 0x8590, that is 85 and 90.
                EXPECT_EQ(p.CustomByte(i), 0x84 | (d >> 6));
                EXPECT_EQ(p.CustomByte(i + 1), (d << 2) & 0xFF);
                break;
            default:
                // Types 164 and 165 have a fixed first byte and take just the low six bits of the
                // current; 100 would be stored as 36.
                EXPECT_EQ(p.CustomByte(i), 0xED);
                EXPECT_EQ(p.CustomByte(i + 1), d & 0x3F);
                break;
            }
        }
    }
}

// ICN2076: the scan field, then the check nibble of every configuration
// word over its eleven other nibbles. The words themselves are kept.
TEST(RcvParamChipDefaults, ICN2076CheckNibbles)
{
    // Prefill is not used here, because the check below on byte 60 needs a word of zeros.
    ChipParamSet p;
    p.Chip(214).Scan(1);
    // The first F is a stale check nibble that must be replaced. The FF in byte 2 makes the order
    // visible: a check nibble computed before the scan field is written would come out as F again
    // and leave FA.
    const uint8_t word0[6] = {0xFA, 0x12, 0xFF, 0x34, 0x00, 0x01};
    for (int i = 0; i < 6; ++i)
        p.Plus(i, word0[i]);
    p->ResetChipCustom();
    // P2 keeps bits 6-7 and takes n - 1 = 0; the nibbles A 1 2 C 0 3 4 0 0 0 1
    // give 3.
    EXPECT_EQ(p.PlusByte(2), 0xC0);
    // The check nibble is the XOR of the other eleven: A, 1, 2 and C give 5, then 3 and 4 give 2,
    // and the last 1 gives 3. It replaces the upper half of byte 0 and the lower A stays.
    EXPECT_EQ(p.PlusByte(0), 0x3A);
    // An all-zero word gets a zero check nibble; P66 lies past the words.
    EXPECT_EQ(p.PlusByte(60), 0x00);
    // Words are six bytes long and the last one starts at byte 60. Treated as the start of another
    // word, F7 followed by zeros would become 77, so an unchanged F7 shows that the loop ends in
    // time.
    p.Plus(66, 0xF7);
    p->ResetChipCustom();
    EXPECT_EQ(p.PlusByte(66), 0xF7);
}

// Register-list chips: the list is replaced by its defaults, with the scan
// count where the chip has one.
TEST(RcvParamChipDefaults, RegisterListChips)
{
    ChipParamSet xm;
    xm.Chip(114).Scan(24);
    xm->ResetChipCustom();
    CXM11202GRegData xmRegs = xm->GetXM11202GRegData();
    EXPECT_EQ(xmRegs.GetChipType(), 114);
    EXPECT_EQ(xmRegs.GetCount(), 162);
    EXPECT_EQ(xmRegs.GetScanNum(), 24);

    // The same object is used again on purpose: the second reset must replace the first chip's
    // list of 162 entries, not add to it.
    xm.Chip(269).Scan(12);
    xm->ResetChipCustom();
    // Fetched again after the reset, since xmRegs is a separate object that still holds the list
    // of the previous chip.
    xmRegs = xm->GetXM11202GRegData();
    EXPECT_EQ(xmRegs.GetChipType(), 269);
    EXPECT_EQ(xmRegs.GetCount(), 202);
    EXPECT_EQ(xmRegs.GetScanNum(), 12);

    ChipParamSet icn;
    icn.Chip(299).Scan(24);
    icn->ResetChipCustom();
    EXPECT_EQ(icn->GetICND2260RegData().GetCount(), 238);

    ChipParamSet icnd;
    icnd.Chip(309).Scan(40);
    icnd->ResetChipCustom();
    EXPECT_EQ(icnd->GetICND3065RegData().GetScanNum(), 40);
    // The custom reset also fills the chip control record, so control defaults can be checked
    // without calling ResetChipControl.
    EXPECT_EQ(Hex(ControlBytes(*icnd), 7, 3), "32 32 32");
}

// Members set beside the registers.
TEST(RcvParamChipDefaults, MembersBesideTheRegisters)
{
    ChipParamSet dp;
    // Marker values that differ from the defaults of variant 301, so the plain chip is seen to
    // keep them and the variant to overwrite them.
    dp->chipOhmValR = 1;
    dp->chipOhmValG = 2;
    dp->chipOhmValB = 3;
    Reset(dp, 229, 0, 16);
    EXPECT_EQ(dp->chipOhmValR, 1);
    EXPECT_EQ(dp->chipOhmValB, 3);
    Reset(dp, 229, 301, 16);
    EXPECT_EQ(dp->chipOhmValR, 5000);
    EXPECT_EQ(dp->chipOhmValG, 10000);
    EXPECT_EQ(dp->chipOhmValB, 15000);
    // Starting with the low four bits set shows that bit 0 goes and the three above it stay: 0x0F
    // becomes 0x0E.
    dp->SetLockRefresh(0x0F);
    Reset(dp, 229, 305, 16);
    EXPECT_EQ(dp->GetLockRefresh(), 0x0E);

    ChipParamSet mbi;
    // The three resets below share this object, and shiftTime goes from 7 to 0, 16 and 20. Each
    // expected value differs from the one before, so a set that failed to write the member would
    // be noticed.
    mbi->shiftTime = 7;
    Reset(mbi, 295, 0, 16);
    EXPECT_EQ(mbi->shiftTime, 0);
    EXPECT_EQ(mbi->sumChipCurrent, 22);
    EXPECT_EQ(mbi->decodingFlags2, 23);
    EXPECT_EQ(mbi->GetLockRefresh(), 24);
    Reset(mbi, 210, 0, 16);
    EXPECT_EQ(mbi->shiftTime, 16);
    EXPECT_EQ(Hex(ControlBytes(*mbi), 7, 3), "40 40 40");
    Reset(mbi, 228, 0, 16);
    EXPECT_EQ(mbi->shiftTime, 20);

    const struct {
        int type;
        int current;
    } currents[] = {{180, 3}, {184, 63}, {187, 32}, {272, 32}, {282, 32}, {116, 32}, {277, 24}};
    for (const auto& c : currents) {
        ChipParamSet p;
        Reset(p, c.type, 0, 16);
        EXPECT_EQ(p->sumChipCurrent, c.current) << c.type;
    }

    ChipParamSet dp3263;
    Reset(dp3263, 116, 0, 16);
    EXPECT_EQ(dp3263->grayLevel, 12);

    const struct {
        int type;
        int clock;
    } clocks[] = {{125, 95}, {123, 157}, {142, 104}, {209, 104}, {213, 104}, {274, 104}, {283, 157}};
    for (const auto& c : clocks) {
        ChipParamSet p;
        // A clock that no row expects, so a type whose set leaves the serial clock alone fails.
        p.Clock(7);
        Reset(p, c.type, 0, 16);
        EXPECT_EQ(p->serialClockFrequency, c.clock) << c.type;
    }
    ChipParamSet hka;
    hka->chipVersion = 3;
    Reset(hka, 283, 0, 16);
    EXPECT_EQ(hka->chipVersion, 0);

    ChipParamSet my;
    Reset(my, 203, 0, 16);
    EXPECT_EQ(my->closeTimeEnable4051, 25);
    EXPECT_EQ(my->closeTimeSwitch, 125);
    EXPECT_EQ(my->closeTimeDisable4051, 125);
    EXPECT_EQ(my->closeTimeEnd, 62);

    ChipParamSet axs;
    Reset(axs, 263, 0, 16);
    // Resetting this type creates the library object as a side effect. The test sets up no library
    // folder, so it checks that the object exists and not that a library was loaded.
    EXPECT_NE(axs->axs6018Lib, nullptr);

    ChipParamSet mbi5850;
    Reset(mbi5850, 205, 0, 16);
    // The register has room for the low byte of the chip number, so a count of 300 would be stored
    // as 44.
    EXPECT_EQ(mbi5850.PlusByte(51), int(mbi5850->GetChipNumber() & 0xFF));
}

// CFD455A: blanking-open level 1 and the ratio of the DCLK word to the close
// time; without a close time the stored ratio stays (no infinity or NaN).
TEST(RcvParamChipDefaults, CFD455ABlankingRatio)
{
    ChipParamSet p;
    p.Chip(261).Clock(0x0100).Scan(16);
    p->luminanceLevelDec = 100;
    p->ResetChipCustom();
    // The close time is the divisor of the ratio, so the test stops here if the settings no longer
    // give 100.
    ASSERT_EQ(p->GetRcvtCloseTime(), 100u);
    EXPECT_EQ(p->GetBlankingOpenLevel(), 1);
    // Bit 15 is the custom clock flag and not part of the value. A stored 0x8100 counts as 0x0100,
    // or 256, and gives a ratio of 2.56.
    const int word = (p.CustomByte(0) << 8 | p.CustomByte(1)) & 0x7FFF;
    ASSERT_NE(word, 0);
    // An exact comparison, which holds if the ratio is divided in double and then narrowed to
    // float, as done here; dividing in float could differ in the last bit.
    EXPECT_EQ(p->blankingOpenRatio, float(double(word) / 100.0));

    // The two clocks cover both ways a zero divisor goes wrong: a nonzero word divided by 0 gives
    // infinity, and 0 divided by 0 gives NaN.
    for (int clock : {0x0100, 0}) {
        ChipParamSet zero;
        zero.Chip(261).Clock(clock).Scan(16);
        zero->luminanceLevelDec = 0;
        // 0.25 is exact in binary, so the comparison below needs no tolerance.
        zero->blankingOpenRatio = 0.25f;
        zero->ResetChipCustom();
        ASSERT_EQ(zero->GetRcvtCloseTime(), 0u);
        EXPECT_EQ(zero->GetBlankingOpenLevel(), 1) << clock;
        EXPECT_EQ(zero->blankingOpenRatio, 0.25f) << clock;
    }
}

} // namespace
