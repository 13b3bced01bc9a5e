#pragma once
// Builds the packs and images a receiving card is sent from one parameter
// set: made on the caller's stack around the set, it holds nothing but the
// pointer and reads the set's members directly.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/RcvParamImages.h"

#include <cstdint>
#include <vector>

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
    virtual int GetBasicParamPack(unsigned char* pack);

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
    virtual int GetAntiPixelSequence(SAntiPixelSequencePack* packs, int* count);

    // The anti-void-line table cut into 1036-byte packs (the caller prepares
    // eight, byte 0 = 0x32): 8 with the large load, else 4. 0, or
    // 0xE0830001 for a null argument.
    int GetAntiVoidLineInfoPack(unsigned char* packs, unsigned* count);

    // --- geometry packs ------------------------------------------------------
    // Every builder takes packs the caller prepared (cleared, kind in byte
    // 0; see TQHVNDevice/ParamPacks.h). A null pack array is reported.

    // The void-point map (1028 bytes, kind 0x10): mode 2 sends the first
    // 1024 stored bytes, mode 1 runs of unmarked and marked positions. 0;
    // E_FAIL for another mode or a null pack.
    int GetVoidPointInfoPack(unsigned char* pack);
    // The void-line buffer in 1036-byte packs (kind 0x1F): 4 with the large
    // load, else 2, blocks in the order 0, 2, 1, 3. Brings the buffer up to
    // date first. 0, or 0xE0830001 for a null argument.
    int GetVoidLineInfoPack(unsigned char* packs, int* count);
    // The pixel sequence (or, for the one-frame delay, its inverse) in
    // 772-byte packs (kind 3), 256 entries a pack. count: capacity in (at
    // most 64 are filled), packs filled out. 0, or 0xE0830001.
    virtual int GetPixelSequencePack(unsigned char* packs, int* count);
    // The scan table in 1028-byte packs (kind 0x18): one pack, or the two
    // pages of a two-page table. 0, or 0xE0830001.
    int GetSingleScanTablePack(unsigned char* pack);
    virtual int GetScanTablePack(unsigned char* packs, int* count);
    // Module positions (773 bytes, kind 0x17): the custom ones (E_FAIL for
    // a count of 0) or the default ones (their result). E_FAIL for a null
    // pack.
    int GetModulePosPack(unsigned char* pack);
    // Routes, module data and output route table of a multi-module cabinet
    // in 789-byte packs (kind 0x37), at most capacity of them. 0, the first
    // failure of the module data, or 0xE0830001 for a null argument or no
    // multi-module data.
    int GetMultiModuleRoutePack(unsigned char* packs, int* count, int capacity);
    // The data-remapping sheet in 1054-byte packs (kind 0x41), room for 4;
    // value is the entries one segment may hold. 0 (count 0 for an empty
    // sheet), or 0xE0830001.
    int GetDataRemappingSheetPack(unsigned char* packs, int* count, int value);
    // Data swap of outputs 64-127, the decoding-chip block and the data-swap
    // curve (260 bytes, kind 5, byte 3 = 2). 0, or 0xE0830001.
    int GetDataSwapEx2ParamPack(unsigned char* pack);
    // The 768 entries of the 8-bit gamma table in use, as numbers at the
    // edit depth (shifted down by 8 unless that is 24 bits).
    void GetGammaValues(uint32_t* values);

    // --- driver-IC register packs -------------------------------------------
    // The chip library's generated blocks in 1029-byte packs (kind 0x1C):
    // SC6660 16 packs, SC6618 8, SC6618-multi each block's whole KiB (at
    // most 16 packs). 0, or 0xE0830000 without packs or library.
    int GetSC6660ParamPack(unsigned char* packs);
    int GetSC6618ParamPack(unsigned char* packs);
    int GetSC6618MultiParamPack(unsigned char* packs);
    // A register list in 1028-byte packs (kind 0x1C) of 1020 data bytes,
    // at most 64 packs; count receives the packs filled (0 for an empty
    // list). 0, or 0xE0830000 for a null argument.
    int GetXM11202GParamPack(unsigned char* packs, int* count);
    int GetICND2260ParamPack(unsigned char* packs, int* count);
    int GetICND3065ParamPack(unsigned char* packs, int* count);
    // The first 180 register-extension bytes and the decoding-chip register
    // image (260 bytes, kind 5, byte 3 = 1), colour-exchanged by chip. 0.
    int GetChipCustomPlusParamPack(unsigned char* pack);
    // The current exchange buffer (268 bytes, kind 0x86). 0, or 0xE0830001.
    int GetCurrentExchangePack(unsigned char* pack);

    // --- EEPROM -----------------------------------------------------------------
    // The EEPROM entries in 270-byte packs (kind 0x1B): 16, or 17 for
    // customer 25 (room for 17). 0, or 0xE0830001 for a null argument.
    int GetEepromPack(unsigned char* packs, int* count);
    // The current and thermal calibration blocks (kind 0x2B, 2 packs).
    int GetCurrentEepromPack(unsigned char* packs, int* count);
    int GetRcvParamBufForEeprom(SRcvParamBufForEeprom* image);

    // --- shutter sync -----------------------------------------------------------
    // Picture repeats per frame of the shutter-sync settings.
    float GetFrameMultiplier();
    // The shutter-sync pack (79 bytes, kind 0x85). Stores the blank time
    // and step it sends unless they are overridden. 0, or 0xE0830001.
    int GetShutterSyncPack(unsigned char* pack);

    // --- flash images ---------------------------------------------------------
    // Each fills the caller's cleared record: 0, 0xE0830000 for a null
    // record, or a builder's or getter's failure (the record then only
    // partly filled, not to be written).
    int GetRcvParamBufForSPIFlash(SRcvParamBufForSPIFlash* image);
    int GetRcvParamBackupExOneBufForSPIFlash(SRcvParamBackupExBufForSPIFlash* image);
    int GetRcvParamBackupExTwoBufForSPIFlash(SRcvParamBackupExBufForSPIFlash* image);
    int GetRcvGammaTableBufForSPIFlash(SRcvGammaTableBufForSPIFlash* image, bool flag);
    int GetRcvHDRGammaTableBufForSPIFlash(SRcvGammaTableBufForSPIFlash* image, bool flag);
    int GetRcvHLG12BitGammaTableBufForSPIFlash(SRcvGammaTableBufForSPIFlash* image, bool flag);
    int GetRcvHLGInterpolationBufForSPIFlash(SRcvHLGInterpolationBufForSPIFlash* image, bool flag);
    int GetRcvGammaCaliBufForSPIFlash(SRcvGammaCaliBufForSPIFlash* image);
    int GetRcvGammaCaliNewDeltaBufForSPIFlash(SRcvGammaCaliNewDeltaBufForSPIFlash* image);
    int GetRcvXM11202GParamBufForSPIFlash(SRcvXM11202GParamBufForSPIFlash* image);
    int GetRcvICND2260ParamBufForSPIFlash(SRcvICND2260ParamBufForSPIFlash* image);
    int GetRcvICND3065ParamBufForSPIFlash(SRcvICND3065ParamBufForSPIFlash* image);
    int GetRcvSC6660ParamBufForSPIFlash(SRcvSC6660ParamBufForSPIFlash* image);
    int GetRcvSC6618ParamBufForSPIFlash(SRcvSC6618ParamBufForSPIFlash* image);
    int GetRcvSC6618MultiParamBufForSPIFlash(SRcvSC6618MultiParamBufForSPIFlash* image);
    int GetRcvDataRemappingSheetBufForSPIFlash(SRcvDataRemappingSheetBufForSPIFlash* image, int value);
    int GetRcvAntiPixelSequenceBufForSPIFlash(SRcvAntiPixelSequenceBufForSPIFlash* image);
    int GetRcvMulti_ModuleRouteBufForSPIFlash(SRcvMultiModuleParamBufForSPIFlash* image);
    int GetRcvRouteTableExBufForSPIFlash(SRcvRouteTableExBufForSPIFlash* image);
    int GetRcvShutterSyncBufForSPIFlash(SRcvShutterSyncBufForSPIFlash* image);

    // Colour exchange of a 260-byte chip-custom-plus pack (kind byte 5,
    // byte 3 = 1, the register bytes from byte 4), in place, by the set's
    // colour sources: each colour slot takes the value of the colour its
    // source names. ExchangeRegisterColors moves the three single colour
    // bytes 109-111; ExchangeRegisterListColors the red, green and blue
    // bytes of the register list's 4-byte entries (39 to 45 by chip).
    void ExchangeRegisterColors(unsigned char* pack);
    void ExchangeRegisterListColors(unsigned char* pack);
    // Both of the above, as the parameter file applies them: the single
    // bytes 109-111 are the colour bytes of the list's entry at byte 108, so
    // they are moved once, not once by each (which would undo a swap).
    void ExchangeRegisterAndListColors(unsigned char* pack);
    // Entries of the register list ExchangeRegisterListColors walks.
    int GetRegisterListEntryCount() const;

private:
    // The list walk, leaving out the entry whose colour bytes are the single
    // bytes 109-111 when `skipSingleBytes`.
    void ExchangeListEntries(unsigned char* pack, bool skipSingleBytes);

protected:
    // Tables the gamma packs are cut from.
    enum class EGammaTable { Standard8, Standard10, Standard12, Hdr8, Hdr10, Hdr12, Hlg8, Hlg10, Hlg12 };
    // Fills out (the table's size) from the parameter set's getter.
    virtual int ReadGammaTable(EGammaTable table, unsigned char* out);
    // The card's parameter file as the flash images carry it (the headed
    // file image).
    virtual std::vector<uint8_t> SaveParameterFile();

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
