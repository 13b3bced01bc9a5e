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
struct SHdrGammaParam;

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
    // 1152 bytes: 256 entries and the first 64 again at bytes 768 and 960
    // (the green and blue quarters; the SC6618-multi chips with a curve per
    // colour fill them from their green and blue curves).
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

    // --- Ordinary tables, maxima and shown gamma ------------------------------
    // Fill the 8-, 10- and 12-bit tables: the chip's own calculation when
    // the chip has one and it is chosen, else the common curve.
    void CalGamaTable();
    void Cal10BitGamaTable();
    void Cal12BitGamaTable();
    // The maximum gamma value M and the 24-bit ceiling C every table obeys.
    // M is always written; on a grey-scaled chip without the user's shown
    // values C keeps the caller's value, so table callers preset 0xFFFFFF.
    // Either pointer may be null.
    void CalMaxGammaValue(double* max, uint32_t* ceiling);
    // Replaces *max with the driver chip's own maximum; chips without one
    // leave it.
    void GetChipMaxGammaValue(double* max);
    // Recomputes the shown maximum gamma (shake off, 2 bits, 6 bits), unless
    // the user's values are in force with the common curve.
    void ResetShowDefaultMaxGamma(double scale);
    // The common curve serves chips without a table of their own, and any
    // chip when the common curve is chosen.
    bool IsUseCommonGammaCurve() const;
    // Chips whose shown grey depth scales the maximum; false for the chips
    // whose curve fixes its own scale.
    bool IsShowGrayScaledChip() const;

    // --- HDR (PQ) and HLG tables -----------------------------------------------
    void CalHDR8bitGamaTable();
    void CalHDR10bitGamaTable();
    void CalHDR12bitGamaTable();
    void CalHLG8bitGamaTable();
    void CalHLG10bitGamaTable();
    void CalHLG12bitGamaTable();
    // Compute the default shift grey scale of the HDR table of a depth,
    // store it in that depth's record (and in shiftGrayScale for 12 bits)
    // and return it.
    int SetDefaultShiftGrayScale8bit();
    int SetDefaultShiftGrayScale10bit();
    int SetDefaultShiftGrayScale12bit();

private:
    // The HDR settings of one depth as its record stores them.
    struct SHdrSettings {
        int32_t peak = 0;
        int shift = 0;
        bool customShift = false;
        bool minPeak1000 = false;
        bool lowGrayLift = false;
    };

    // Chips whose 10- and 12-bit tables are expanded from the 8-bit table.
    bool IsHighBitFromEightBit() const;
    uint8_t* GammaTable(int bits) const;
    void CalCommonGammaTable(int bits);
    // The 10- or 12-bit table: the chip's method of that depth or the
    // common curve.
    void CalHighBitGamaTable(int bits);
    // M and C with the presets of the HDR and HLG tables (M the full grey
    // scale, C 0xFFFFFF).
    void HdrMaxGammaValue(double& maximum, uint32_t& ceiling);
    SHdrGammaParam& HdrParam(int bits) const;
    SHdrSettings ReadHdrSettings(int bits) const;
    void StoreHdrShift(int bits, int shift) const;
    int SetDefaultShiftGrayScale(int bits);
    uint8_t* HdrTable(int bits) const;
    uint8_t* HlgTable(int bits) const;
    void CalHdrTable(int bits);
    void CalHlgTable(int bits);

    // The data of a parameter-set table when it holds `bytes` bytes; else
    // the consistency report under checkName and null, so nothing is
    // written.
    uint8_t* TableOrReport(std::vector<uint8_t>& table, size_t bytes, const char* checkName) const;

    CHWParamRcvGeneral* m_pParam;
};
