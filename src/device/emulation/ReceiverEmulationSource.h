#pragma once
// The emulation sections' source over one receiver's parameters: the pack
// getters of the parameter and layout builders, the parameter set's sizes
// and chip tests, and the remapping byte of the current device's first
// detected card (read under the device manager's lock, because a search
// may free the card record).
#include "emulation/EmulationSource.h"

class CHWParamReceiver;
class CHWParamRcvGeneral;
class CRcvLayout;
class IDeviceManager;

class CReceiverEmulationSource final : public IEmulationSource {
public:
    // Both borrowed for the object's life; the manager may be null (no device).
    CReceiverEmulationSource(CHWParamReceiver& receiver, IDeviceManager* manager);

    int GetValidRcvCount() override;
    int GetModuleWidth() override;
    int GetModuleHeight() override;
    int GetAntiPixelLength() override;
    bool GetFirstCardRemappingByte(uint8_t* value) override;

    bool IsXM11202GSeries() override;
    bool IsSC6618MultiChip() override;
    bool IsSC6618SeriesChip() override;
    bool IsSC6660SeriesChip() override;
    bool HasSC6618MultiLib() override;
    bool HasSC6618Lib() override;
    bool HasSC6660Lib() override;
    bool IsSC6660LibReady() override;
    int GetSC6618MultiLengths(int* lengths, int room, int* count) override;

    int GetRcvAreaPack(uint8_t* records, int* count) override;
    int GetPixelSequencePack(uint8_t* records, int* count) override;
    int GetHDR10bitGammaTablePack(uint8_t* records, bool hlg) override;
    int GetHDRGammaTablePack(uint8_t* records, bool hlg) override;
    int Get10bitGammaTablePack(uint8_t* records) override;
    int GetGammaTablePack(uint8_t* records) override;
    int GetEepromPack(uint8_t* records, int* count) override;
    int GetScanTablePack(uint8_t* records, int* count) override;
    int GetChipCustomPlusParamPack(uint8_t* record) override;
    int GetBasicParamPack(uint8_t* record) override;
    int GetVoidLineInfoPack(uint8_t* records, int* count) override;
    int GetGammaCalibrationPack(uint8_t* records, int* count) override;
    int GetGammaCaliNewDeltaPack(uint8_t* records) override;
    int GetAntiVoidLineInfoPack(uint8_t* records, unsigned* count) override;
    int GetVoidPointInfoPack(uint8_t* record) override;
    int GetAntiPixelSequence(uint8_t* records, int* count) override;
    int GetDataRemappingSheetPack(uint8_t* records, int* count, int size) override;
    int GetXM11202GParamPack(uint8_t* records, int* count) override;
    int GetSC6618MultiParamPack(uint8_t* records) override;
    int GetSC6618ParamPack(uint8_t* records) override;
    int GetSC6660ParamPack(uint8_t* records) override;
    int GetDataSwapEx2ParamPack(uint8_t* record) override;
    int GetMultiModuleRoutePack(uint8_t* records, int* count, int room) override;

private:
    CHWParamRcvGeneral& m_param;
    CRcvLayout* m_pLayout;
    IDeviceManager* m_pManager;
};
