#pragma once
// Output-current registers of the driver chips for one receiving-card
// parameter set: where each colour's current code lives, the conversions
// between codes and fractions of the nominal current, the current reduction,
// the segment table and the gain words. Made on the caller's stack around the
// parameter set for one call; it keeps nothing between calls.
#include "TQHVNDevice/HWParamRcvGeneral.h"

class CChipCurrentCalculator {
public:
    explicit CChipCurrentCalculator(CHWParamRcvGeneral* param)
        : m_pParam(param)
    {
    }

    // --- register codes -----------------------------------------------------
    // The stored code of a colour; the default code when it lies outside the
    // chip's range, 43 for chips whose registers hold no code.
    unsigned char GetRedCurrent() const { return GetColourCurrent(0); }
    unsigned char GetGreenCurrent() const { return GetColourCurrent(1); }
    unsigned char GetBlueCurrent() const { return GetColourCurrent(2); }
    // 0, or 0xE0830003 (nothing written) for a chip whose code cannot be
    // written.
    int SetRedCurrent(unsigned char value) { return SetColourCurrent(0, value); }
    int SetGreenCurrent(unsigned char value) { return SetColourCurrent(1, value); }
    int SetBlueCurrent(unsigned char value) { return SetColourCurrent(2, value); }

    unsigned char GetMaxCurrent() const;
    unsigned char GetMinCurrent() const { return 0; }
    unsigned char GetDefaultCurrent() const;
    // Lowest and highest register value; 0xFFFF twice for chips without one.
    void GetCurrentBorder(unsigned short& lowest, unsigned short& highest) const;
    // Register, first and last bit of the code; 0xE0830003 (outputs
    // untouched) for chips without a row.
    int GetCurrentPosInReg(unsigned char& reg, unsigned char& firstBit, unsigned char& lastBit) const;
    // Twelve bytes: per colour first address, mask A, second address, mask B.
    // Returns mask B (0 for chips without addresses); a null buffer is
    // reported and left alone.
    unsigned char GetCurrentAddressNew(unsigned char* out) const;

    // --- fractions of the nominal current -------------------------------------
    // 255.0 for chips without a scale.
    float GetRedCurrentByPercent() const { return GetColourPercent(0, false); }
    float GetGreenCurrentByPercent() const { return GetColourPercent(1, false); }
    float GetBlueCurrentByPercent() const { return GetColourPercent(2, false); }
    void GetCurrentPercent(float* red, float* green, float* blue) const;
    // Percentage of a given code (-100.0 for chips without a scale), also
    // stored in *percent.
    float GetPercentByCurrent(float* percent, unsigned short code) const;
    // The code of a fraction; 255 for chips without a scale.
    void GetCurrentByPercent(float fraction, unsigned short* code) const;
    void GetCurrentByPercent(float fraction, unsigned char* code) const;
    void SetRedCurrentByPercent(float fraction) { SetColourByPercent(0, fraction); }
    void SetGreenCurrentByPercent(float fraction) { SetColourByPercent(1, fraction); }
    void SetBlueCurrentByPercent(float fraction) { SetColourByPercent(2, fraction); }
    void SetCurrentByPercent(float red, float green, float blue);

    // --- reduction, segment table, gain words ---------------------------------
    // Lowers the three codes held in custom by the chip's factor.
    void DropCurrent(SChipCustom& custom) const;
    // 126 entries of 4 bytes; 0, 0xE0830000 for a short or null buffer,
    // 0xE0830003 for a chip without a row (nothing written either way).
    int GetCurrentSegmentBuf(unsigned char* buffer, unsigned long length) const;
    unsigned short GetChipCurrentData(unsigned short value, unsigned char colour) const;
    unsigned short GetChipCurrentGainVal(unsigned short word) const;
    int GetCurrentFrameNum() const;

private:
    unsigned char GetColourCurrent(int colour) const;
    int SetColourCurrent(int colour, unsigned char value);
    float GetColourPercent(int colour, bool allChips) const;
    void SetColourByPercent(int colour, float fraction);
    // Encodes and writes one colour; allChips selects the wider chip list of
    // the three-colour writer.
    void WriteColourByPercent(SChipCustom& custom, int colour, float fraction, bool allChips) const;
    // The code of a fraction; false for chips without a scale. wide selects
    // the 9-bit and MBI5253 forms of the 16-bit overload.
    bool EncodeFraction(float fraction, bool wide, int& code) const;

    CHWParamRcvGeneral* m_pParam;
};
