#pragma once
// Shared steps of the chip gamma tables: the screen-shake mode, the table
// of a depth, and a chip curve turned into table entries.
#include "chipcalc/GammaTableIO.h"

#include <cstdint>
#include <vector>

class CHWParamRcvGeneral;

namespace chipcalc {

// Shift counts outside 0..31 would be undefined: counts past the ends are
// taken as the ends.
inline unsigned GammaShift(int n)
{
    if (n < 0)
        return 0;
    return n > 31 ? 31u : unsigned(n);
}

// Position of entry i of a colour (0 red, 1 green, 2 blue) in a table of 8,
// 10 or 12 bits: grid for 8 and 10 bits (red whole, then the first quarter
// of green and of blue, then the rest of green and of blue), redora for 12.
inline size_t GammaColourPlace(int bits, int colour, size_t i)
{
    const size_t n = size_t(GammaEntriesPerColour(bits));
    if (colour == 0)
        return i;
    if (bits == 12)
        return size_t(colour) * n + i;
    const size_t q = n / 4;
    if (colour == 1)
        return i < q ? n + i : n + q + i;
    return i < q ? n + q + i : 2 * n + i;
}

// The table of a parameter set when it holds at least `bytes` bytes, else
// null.
inline uint8_t* GammaTableData(std::vector<uint8_t>& table, size_t bytes)
{
    return table.size() >= bytes ? table.data() : nullptr;
}

// Screen-shake mode of a parameter set; bits is 0 when it is off.
struct SGammaShake {
    bool on = false;
    unsigned bits = 0;
};
SGammaShake ReadGammaShake(const CHWParamRcvGeneral& param);

// The 8-, 10- or 12-bit gamma table of the set, or null after reporting
// the missing table ("pGamaTable", "p10BitGamaTable", "p12BitGamaTable").
uint8_t* GammaTableOfDepth(CHWParamRcvGeneral& param, int bits);

// A curve value scaled to 24 bits as an entry: shifted down by the shake
// bits, then clamped.
inline uint32_t ChipGammaEntry(int64_t scaled, unsigned shakeBits)
{
    return ClampGammaEntry(scaled < 0 ? scaled : scaled >> GammaShift(int(shakeBits)));
}

// Writes entries 0 .. n - 1 of red from scaled(i) and copies red over
// green and blue.
template <class Scaled>
void StoreChipCurve(uint8_t* table, int bits, unsigned shakeBits, Scaled scaled)
{
    const size_t n = size_t(GammaEntriesPerColour(bits));
    for (size_t i = 0; i < n; ++i)
        WriteGammaEntry(table, i, ChipGammaEntry(scaled(i), shakeBits));
    FillSingleCurve(table, bits);
}

// (int)(v x 256.0) with a saturating conversion (NaN gives 0).
int64_t CurveTimes256(double v);

// v << n for a curve value, in 64 bits; negative values stay negative (and
// so become 0 as entries).
inline int64_t ShiftCurveUp(int64_t v, int n)
{
    return v < 0 ? v : v << GammaShift(n);
}

// Curve type of the video source in use: the high-bit type for 10- and
// 12-bit sources (video source codes 2 and 4), else the 8-bit one.
int EffectiveCurveType(const CHWParamRcvGeneral& param);

// The gamma exponent of the set as the chip calls take it.
double GammaExponent(const CHWParamRcvGeneral& param);

// The card's refresh in Hz (CalRefreshFreq), as an int.
int RefreshOf(CHWParamRcvGeneral& param);

// The ICN2053 bright level of the set in percent; a level of 0 is first
// set to 100.
int IcnBrightLevel(CHWParamRcvGeneral& param);

// GetRefreshFreqICN2053_8X() limited to 3840 for the ICND2163 type and to
// 30720 for other chips.
int IcnGroups(CHWParamRcvGeneral& param);

} // namespace chipcalc
