#pragma once
// Gamma tables of one receiving-card parameter set. Every table entry is an
// unsigned 24-bit value in three bytes, most significant first. The 8- and
// 10-bit tables keep their colours in the grid arrangement (red whole, then
// the first quarter of green and of blue, then the other three quarters of
// green and of blue); the 12-bit table keeps red, green and blue one after
// the other. Made on the caller's stack over the parameter set, asked one
// question, dropped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CHWParamRcvGeneral;

class CGammaTableCalculator {
public:
    explicit CGammaTableCalculator(CHWParamRcvGeneral* param)
        : m_pParam(param)
    {
    }

    // Position of a colour's entry (1 red, 2 green, 3 blue) in a table of
    // `bits` grey bits; layout 1, 2 or 3 chooses where the grid's blocks
    // split.
    int GetIndexFromSeperateGrid(int bits, int index, int colour, int layout) const;
    // Position of a colour's entry in an 8-bit table: green below 64 at
    // index + 256, from 64 at index + 320; blue at index + 320 and index +
    // 512; any other colour at the index itself.
    int GetRGBGammaTableIndex(unsigned short index, int colour) const;
    // Swaps the entries a and b; nothing for a null table or a negative
    // index.
    void ExchangeGammaData(uint8_t* table, int a, int b) const;
    // Reads 2^countExponent entries (three times as many with threeColours)
    // into values, shifted down to `bits` bits unless bits is 24.
    void GammaConversion(uint8_t* table, int* values, int bits, int countExponent, bool threeColours) const;
    // Writes 3 x 2^countExponent entries from values shifted up from `bits`
    // bits, each its low 24 bits.
    void GammaConversionEx(int* values, uint8_t* table, int bits, int countExponent) const;
    // Writes the low 24 bits of value as entry index.
    void GetOneGammaData(uint8_t* table, unsigned long value, int index) const;

    // --- Chip tables and maxima ---------------------------------------------
    // Tables of the chips that bring their own gamma curve, from the chip's
    // vendor library or a built-in generator, and the largest value each
    // chip's curve reaches. A missing library leaves the curve at zero, so
    // the table becomes all zero; a missing table is reported and left
    // unwritten.

    // SC6660, SC6618 and SC6618-multi 8-bit tables from their library
    // objects (nothing without the object), then the chip parameter block.
    void CalGammaTableForSC6660() const;
    void CalGammaTableForSC6618() const;
    void CalGammaTableForSC6618Multi() const;
    // The same curves for a given gamma into a caller's buffer of at least
    // 1152 bytes: 256 entries and the first 64 again at bytes 768 and 960.
    void CalGammaTableForSC6660(float gamma, uint8_t* table) const;
    void CalGammaTableForSC6618(float gamma, uint8_t* table) const;
    void CalGammaTableForSC6618Multi(float gamma, uint8_t* table) const;
    void CalGammaTableForCNSChip() const;
    void CalGammaTableForHX8864() const;
    void CalGammaTableForFM6565() const;
    // FM6356 and FM6363.
    void CalGammaTableForFM6356() const;
    void CalGammaTableForAXS6018() const;
    // 10- and 12-bit tables interpolated from the red part of the 8-bit
    // table.
    void Cal10bitGammaTableFrom8bit() const;
    void Cal12bitGammaTableFrom8bit() const;

    // ICN family, one method per depth.
    void CalGammaTableForICN2053() const;
    void Cal10bitGammaTableForICN2053() const;
    void Cal12bitGammaTableForICN2053() const;
    void CalGammaTableForICN2055() const;
    void Cal10bitGammaTableForICN2055() const;
    void Cal12bitGammaTableForICN2055() const;
    // ICND2165 and ICN2055S.
    void CalGammaTableForICND2165() const;
    void Cal10bitGammaTableForICND2165() const;
    void Cal12bitGammaTableForICND2165() const;
    // ICND2168 and ICND2169.
    void CalGammaTableForICND2168() const;
    void Cal10bitGammaTableForICND2168() const;
    void Cal12bitGammaTableForICND2168() const;
    // ICND2112-compatible chips.
    void CalGammaTableForICN2112() const;
    void Cal10bitGammaTableForICN2112() const;
    void Cal12bitGammaTableForICN2112() const;

    // Chip maxima.
    int GetSCChipMaxGammaValue() const;
    int GetCNSMaxGammaValue() const;
    int GetHX8864MaxGammaValue() const;
    int GetFM6565MaxGammaValue() const;
    int GetFM6356MaxGammaValue() const;
    int GetAXS6018MaxGammaValue() const;
    int GetSM16389MaxGammaValue() const;
    int GetDP5525MaxGammaValue() const;
    int GetSM16388MaxGammaValue() const;
    int GetICN2053MaxGammaValue() const;
    int GetICN2055MaxGammaValue() const;
    int GetICND2165MaxGammaValue() const;
    int GetICND2168MaxGammaValue() const;
    int GetICN2112MaxGammaValue() const;

    // Path of the CNS7153 custom gamma file for the card's refresh, scan,
    // phase and open setting; false with the path unchanged when there is
    // none for the combination.
    bool GetCNS7153CustomGammaFile(std::string& path) const;

private:
    // The data of a parameter-set table when it holds `bytes` bytes; else
    // the consistency report under checkName and null, so nothing is
    // written.
    uint8_t* TableOrReport(std::vector<uint8_t>& table, size_t bytes, const char* checkName) const;

    CHWParamRcvGeneral* m_pParam;
};
