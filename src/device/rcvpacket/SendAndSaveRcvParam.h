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
    virtual ~CSendAndSaveRcvParam() {}

    // The 260-byte basic parameter pack, prepared by the caller (cleared,
    // kind 5, byte 0x0A = 1, byte 0x1E = 0x80). Also brings the set's
    // register blocks and chip control block in line with its scan and
    // chip type. 0; 0xE0830001 (reported) for a null pack.
    int GetBasicParamPack(unsigned char* pack);

    // Gamma packs of 1159 bytes (kind 0x76), prepared by the caller: 3 for
    // 8 bits, 8 for 10 bits, 48 for 12 bits. The standard tables get the
    // screen-shake offset; the HDR forms send the HLG tables when hlg is
    // set. 0, 0xE0830000 (reported) for a null array, or the table
    // getter's negative result with the payloads left cleared.
    int GetGammaTablePack(unsigned char* packs);
    int Get10bitGammaTablePack(unsigned char* packs);
    int Get12bitGammaTablePack(unsigned char* packs);
    int GetHDRGammaTablePack(unsigned char* packs, bool hlg);
    int GetHDR10bitGammaTablePack(unsigned char* packs, bool hlg);
    int GetHDR12bitGammaTablePack(unsigned char* packs, bool hlg);
    // Gamma calibration packs: 24 packs of 1029 bytes (kind 0x7B), count
    // set to 6, or 24 with the extended calibration; 6 delta packs (kind
    // 0x7F); 48 packs of 773 bytes (kind 0x87) of the 24-bit table. 0, or
    // 0xE0830001 for a null array (reported) or count.
    int GetGammaCalibrationPack(unsigned char* packs, int* count);
    int GetGammaCaliNewDeltaPack(unsigned char* packs);
    int GetGammaCali24bitPack(unsigned char* packs);
    // Adds the screen-shake gamma offset to the inner entries of each
    // colour of a gamma table of 2304, 9216 or 36864 bytes (mode 6 only).
    void AddScreenShakeOffset(unsigned char* table, int size);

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

protected:
    // Tables the gamma packs are cut from.
    enum class EGammaTable { Standard8, Standard10, Standard12, Hdr8, Hdr10, Hdr12, Hlg8, Hlg10, Hlg12 };
    // Fills out (the table's size) from the parameter set's getter.
    virtual int ReadGammaTable(EGammaTable table, unsigned char* out);

    // Steps of GetBasicParamPack, in their order.
    void SetChipRegIndexes(unsigned char* pack);
    void SetLineDclkBlock(unsigned char* pack);
    void AdjustChipRegsByScan(unsigned char* pack);
    void UpdateChipControl(unsigned char* pack);
    void ExchangeBasicPackColors(unsigned char* pack);
    void ReverseOutputMapping(unsigned char* table);
    void SetMultiModuleGroups(unsigned char* pack);
    void SetShapeModuleGroups(unsigned char* pack);
    void SetSmallCardGroups(unsigned char* pack);
    void SetChipCode(unsigned char* pack);
    void ApplyDecodingScanBlock(unsigned char* pack);

    // Line length in DCLK and chip-chain count of the ICN2055 series, the
    // ICND2168 and the ICND2169; false for other chips.
    bool CalLineDclkOfIcnChips(int& lineDclk, int& count);

    CHWParamRcvGeneral* m_pParam;

private:
    int SplitGammaTable(unsigned char* packs, EGammaTable table, bool shake, int curve);
};
