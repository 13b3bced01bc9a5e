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

private:
    CHWParamRcvGeneral* m_pParam;
};
