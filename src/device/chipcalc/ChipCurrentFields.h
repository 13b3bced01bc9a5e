#pragma once
// Register fields of the current codes shared by the current calculator's
// parts. Colour 0 is red, 1 green, 2 blue; H:L is a colour's first register
// (SChipCustom bytes 2-3, 4-5, 6-7), H2:L2 its second (bytes 8-9, 10-11,
// 12-13), each high byte first.
#include "TQHVNDevice/ChipRecords.h"

#include <cstdint>
#include <initializer_list>

namespace chipcalc {

inline bool In(int v, std::initializer_list<int> set)
{
    for (int x : set)
        if (x == v)
            return true;
    return false;
}

uint8_t& H(SChipCustom& c, int colour);
uint8_t& L(SChipCustom& c, int colour);
uint8_t& H2(SChipCustom& c, int colour);
uint8_t& L2(SChipCustom& c, int colour);

// The 6-bit code in bits 4-9 of H:L; the setter keeps the word's other bits.
int GetWord49(const SChipCustom& c, int colour);
void SetWord49(SChipCustom& c, int colour, int code);
// The whole word in its 0x84 form: H = 0x84 | code >> 4, L = (code & 15) << 4,
// the code clamped to 0..63.
void SetWord16(SChipCustom& c, int colour, int code);
// The 8-bit code in L2 bits 2-7 (code bits 0-5) and H2 bits 0-1 (6-7).
int GetICN2053Code(const SChipCustom& c, int colour);
void SetICN2053Code(SChipCustom& c, int colour, int code);
// The 7-bit code in L bits 2-7 and H bit 0; from 64 on, H bit 0 is set and
// L holds the code less 64.
int GetMBI5353Code(const SChipCustom& c, int colour);
void SetMBI5353Code(SChipCustom& c, int colour, int code);
// The 6-bit code in L bits 2-3 (inverted when asked), L bit 7 and H bits 0-2.
int GetFM6126Code(const SChipCustom& c, int colour, bool inverted);
void SetFM6126Code(SChipCustom& c, int colour, int code, bool inverted);
// Codes in the 112-bit string: 8 bits from 90/54/18 (SCL8080) or 7 bits
// from 96/80/64 (MBI5040).
int GetBitStringCode(const SChipCustom& c, int colour, bool scl8080);
void SetBitStringCode(SChipCustom& c, int colour, int code, bool scl8080);

} // namespace chipcalc
