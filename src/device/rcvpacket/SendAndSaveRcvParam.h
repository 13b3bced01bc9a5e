#pragma once
// Builds the packs and images a receiving card is sent from one parameter
// set: made on the caller's stack around the set, it holds nothing but the
// pointer and reads the set's members directly.
#include "TQHVNDevice/HWParamRcvGeneral.h"

class CSendAndSaveRcvParam {
public:
    static constexpr int kAntiPixelPacks = 64;
    static constexpr int kAntiVoidLinePackBytes = 1036;
    static constexpr int kAntiVoidLineTableBytes = 8192;

    explicit CSendAndSaveRcvParam(CHWParamRcvGeneral* param)
        : m_pParam(param)
    {
    }
    ~CSendAndSaveRcvParam() {}

    // The inverse of the pixel sequence: for every data position of the
    // scan lines, the pixel (x, y) of the module it drives, or the void
    // flag. The caller prepares up to 64 packs (cleared, byte 0 = 0x83).
    // 0, or 0xE0830001 for a null argument.
    int GetAntiPixelSequence(SAntiPixelSequencePack* packs, int* count);

    // The anti-void-line table cut into 1036-byte packs (the caller prepares
    // eight, byte 0 = 0x32): 8 with the large load, else 4. 0, or
    // 0xE0830001 for a null argument.
    int GetAntiVoidLineInfoPack(unsigned char* packs, unsigned* count);

    // Colour exchange of a 260-byte chip-custom-plus pack (kind byte 5,
    // byte 3 = 1, the register bytes from byte 4), in place, by the set's
    // colour sources: each colour slot takes the value of the colour its
    // source names. ExchangeRegisterColors moves the three single colour
    // bytes 109-111; ExchangeRegisterListColors the red, green and blue
    // bytes of the register list's 4-byte entries (39 to 45 by chip).
    void ExchangeRegisterColors(unsigned char* pack);
    void ExchangeRegisterListColors(unsigned char* pack);
    // Entries of the register list ExchangeRegisterListColors walks.
    int GetRegisterListEntryCount() const;

private:
    CHWParamRcvGeneral* m_pParam;
};
