#pragma once
// Everything the emulation sections read, behind one small interface: the
// pack getters of the receiving-card builders (each called with records the
// section cleared and typed), the few numbers that size the sections, the
// chip-family tests and the first detected card's remapping byte.
// CReceiverEmulationSource forwards to the real builders; tests fill the
// records with patterns of their own.
#include <cstdint>

class IEmulationSource {
public:
    virtual ~IEmulationSource() = default;

    // --- numbers that size the sections --------------------------------------
    // Cards of the layout that are in use.
    virtual int GetValidRcvCount() = 0;
    virtual int GetModuleWidth() = 0;
    virtual int GetModuleHeight() = 0;
    // Entries of the anti-pixel sequence: one scan plus its extra pixels,
    // times the scan count.
    virtual int GetAntiPixelLength() = 0;
    // The remapping-capacity byte of the current device's first detected
    // card; false when there is no device, no receiver information or no
    // card record.
    virtual bool GetFirstCardRemappingByte(uint8_t* value) = 0;

    // --- chip family ----------------------------------------------------------
    virtual bool IsXM11202GSeries() = 0;
    virtual bool IsSC6618MultiChip() = 0;
    virtual bool IsSC6618SeriesChip() = 0;
    virtual bool IsSC6660SeriesChip() = 0;
    virtual bool HasSC6618MultiLib() = 0;
    virtual bool HasSC6618Lib() = 0;
    virtual bool HasSC6660Lib() = 0;
    // Set once the SC6660 library object was created successfully.
    virtual bool IsSC6660LibReady() = 0;
    // The block lengths the SC6618-multi library reports (mode 4): at most
    // `room` lengths, their number in `count`. -1 without a library entry.
    virtual int GetSC6618MultiLengths(int* lengths, int room, int* count) = 0;

    // --- pack getters (records cleared and typed by the caller) ---------------
    // Control-area records of sender 0, port 0, absolute positions.
    virtual int GetRcvAreaPack(uint8_t* records, int* count) = 0;
    virtual int GetPixelSequencePack(uint8_t* records, int* count) = 0;
    virtual int GetHDR10bitGammaTablePack(uint8_t* records, bool hlg) = 0;
    virtual int GetHDRGammaTablePack(uint8_t* records, bool hlg) = 0;
    virtual int Get10bitGammaTablePack(uint8_t* records) = 0;
    virtual int GetGammaTablePack(uint8_t* records) = 0;
    virtual int GetEepromPack(uint8_t* records, int* count) = 0;
    virtual int GetScanTablePack(uint8_t* records, int* count) = 0;
    virtual int GetChipCustomPlusParamPack(uint8_t* record) = 0;
    virtual int GetBasicParamPack(uint8_t* record) = 0;
    virtual int GetVoidLineInfoPack(uint8_t* records, int* count) = 0;
    virtual int GetGammaCalibrationPack(uint8_t* records, int* count) = 0;
    virtual int GetGammaCaliNewDeltaPack(uint8_t* records) = 0;
    virtual int GetAntiVoidLineInfoPack(uint8_t* records, unsigned* count) = 0;
    virtual int GetVoidPointInfoPack(uint8_t* record) = 0;
    virtual int GetAntiPixelSequence(uint8_t* records, int* count) = 0;
    virtual int GetDataRemappingSheetPack(uint8_t* records, int* count, int size) = 0;
    virtual int GetXM11202GParamPack(uint8_t* records, int* count) = 0;
    virtual int GetSC6618MultiParamPack(uint8_t* records) = 0;
    virtual int GetSC6618ParamPack(uint8_t* records) = 0;
    virtual int GetSC6660ParamPack(uint8_t* records) = 0;
    virtual int GetDataSwapEx2ParamPack(uint8_t* record) = 0;
    virtual int GetMultiModuleRoutePack(uint8_t* records, int* count, int room) = 0;
};
