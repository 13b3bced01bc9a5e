// Operations over the table format shared by every gamma table.
#include "chipcalc/GammaTableCalculator.h"

#include "chipcalc/GammaTableIO.h"
#include "tqcommon/Assert.h"

#include <cstddef>

namespace {

// Shift counts outside 0..31 would be undefined: counts past the ends are
// taken as the ends.
unsigned shiftCount(int n)
{
    if (n < 0)
        return 0;
    return n > 31 ? 31u : unsigned(n);
}

// Entry counts by exponent; exponents that no table can have give none.
size_t entryCount(int exponent)
{
    // An exponent outside 0 to 30 gives a count of 0, so the conversion loops touch neither
    // buffer.
    if (exponent < 0 || exponent > 30)
        return 0;
    return size_t(1) << exponent;
}

} // namespace

int CGammaTableCalculator::GetIndexFromSeperateGrid(int bits, int index, int colour, int layout) const
{
    if (bits == 12) {
        if (colour == 2)
            return index + 4096;
        if (colour == 3)
            return index + 8192;
        return index;
    }
    if ((bits != 8 && bits != 10) || (colour != 2 && colour != 3))
        return index;
    // q is a quarter of one colour's entries. With 8 bits the blocks start at 256 (first green),
    // 320 (first blue), 384 (remaining green) and 576 (remaining blue). In layout 1, green 63
    // therefore maps to 319 and green 64 to 384.
    const int q = bits == 8 ? 64 : 256;
    const bool first = ((layout == 1 || layout == 2) && index < q) || (layout == 3 && index < q - 1);
    const bool second = (layout == 1 && index >= q) || (layout == 2 && index > q) || (layout == 3 && index >= q);
    if (first)
        return index + (colour == 2 ? 4 * q : 5 * q);
    if (second)
        return index + (colour == 2 ? 5 * q : 8 * q);
    return index;
}

int CGammaTableCalculator::GetRGBGammaTableIndex(unsigned short index, int colour) const
{
    // Gives the same positions as the 8-bit grid with layout 1: blue 63 is entry 383 and blue 64
    // is entry 576. The index has no upper check.
    const int i = index;
    if (colour == 2)
        return i < 64 ? i + 256 : i + 320;
    if (colour == 3)
        return i < 64 ? i + 320 : i + 512;
    return i;
}

void CGammaTableCalculator::ExchangeGammaData(uint8_t* table, int a, int b) const
{
    if (!table || a < 0 || b < 0)
        return;
    // Entry a is held in va because the next write overwrites it. Neither index is checked against
    // the table's length, which the caller must ensure.
    const uint32_t va = chipcalc::ReadGammaEntry(table, size_t(a));
    chipcalc::WriteGammaEntry(table, size_t(a), chipcalc::ReadGammaEntry(table, size_t(b)));
    chipcalc::WriteGammaEntry(table, size_t(b), va);
}

void CGammaTableCalculator::GammaConversion(uint8_t* table, int* values, int bits, int countExponent,
                                            bool threeColours) const
{
    if (!table || !values)
        return;
    const size_t count = entryCount(countExponent) * (threeColours ? 3 : 1);
    for (size_t i = 0; i < count; ++i)
        values[i] = int(chipcalc::ReadGammaEntry(table, i));
    if (bits == 24)
        return;
    // For 16 bits the shift is 8, so 0x123456 becomes 0x1234. Depths above 24 give a shift of 0.
    const unsigned shift = shiftCount(24 - bits);
    for (size_t i = 0; i < count; ++i)
        values[i] = int(uint32_t(values[i]) >> shift);
}

void CGammaTableCalculator::GammaConversionEx(int* values, uint8_t* table, int bits, int countExponent) const
{
    if (!values || !table)
        return;
    const size_t count = 3 * entryCount(countExponent);
    const unsigned shift = shiftCount(24 - bits);
    // The unsigned cast keeps the shift defined for negative values. Values too wide for the depth
    // lose their high bits instead of saturating: at 16 bits, 0x12345 is stored as 0x234500.
    for (size_t i = 0; i < count; ++i)
        chipcalc::WriteGammaEntry(table, i, (uint32_t(values[i]) << shift) & 0xFFFFFFu);
}

void CGammaTableCalculator::GetOneGammaData(uint8_t* table, unsigned long value, int index) const
{
    if (!table || index < 0)
        return;
    chipcalc::WriteGammaEntry(table, size_t(index), uint32_t(value & 0xFFFFFFu));
}

uint8_t* CGammaTableCalculator::TableOrReport(std::vector<uint8_t>& table, size_t bytes, const char* checkName) const
{
    if (table.size() < bytes) {
        tq::ReportAssert(checkName, "GammaTableCalculator", __LINE__);
        return nullptr;
    }
    // The pointer belongs to the vector and is valid only until its storage is reallocated. A
    // table larger than required is accepted.
    return table.data();
}
