#pragma once
// An emulation source for tests of the export's sections: every record byte
// the export does not preset is filled with its offset in the section's
// buffer modulo 251 (record r, byte k: (r x record size + k) mod 251), so
// each byte of each record is told apart; the counts, sizes, chip tests and
// library lengths are whatever the test sets. Each getter checks that the
// buffer holds the records the sections are meant to allocate (a smaller
// one shows as an out-of-bounds write under the sanitizers) and keeps a
// copy of record 0 as the export handed it in, presets included.
#include "emulation/EmulationSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tqtest {

class CFakeEmulationSource final : public IEmulationSource {
public:
    // Sizes.
    int validCards = 0;
    int moduleWidth = 0;
    int moduleHeight = 0;
    int antiPixelLength = 0;
    // The first detected card's remapping byte (absent when hasCard is false).
    bool hasCard = false;
    uint8_t remappingByte = 0;
    // Chip family.
    bool xm11202g = false;
    bool sc6618Multi = false;
    bool sc6618Series = false;
    bool sc6660Series = false;
    bool hasSC6618MultiLib = false;
    bool hasSC6618Lib = false;
    bool hasSC6660Lib = false;
    bool sc6660Ready = false;
    std::vector<int> sc6618MultiLengths;
    // Counts the getters report.
    int routeCount = 0;
    int eepromCount = 0;
    int scanCount = 1;
    int caliCount = 6;
    unsigned antiVoidCount = 4;
    int antiPixelCount = 0;
    int remappingCount = 0;
    int xm11202gCount = 0;
    int tAntiRouteCount = 0;
    // Data lengths written big-endian into bytes 10-13 of EEPROM record i.
    std::vector<int32_t> eepromLengths;
    // Void-line records left cleared from this one on (a card without the
    // large load fills two).
    int voidLineFilled = 4;

    // What the export passed: the remapping size, and record 0 of each
    // getter's buffer as it came in.
    int remappingSize = -1;
    std::map<std::string, std::vector<uint8_t>> received;
    std::vector<std::string> calls;

    int GetValidRcvCount() override { return validCards; }
    int GetModuleWidth() override { return moduleWidth; }
    int GetModuleHeight() override { return moduleHeight; }
    int GetAntiPixelLength() override { return antiPixelLength; }
    bool GetFirstCardRemappingByte(uint8_t* value) override;

    bool IsXM11202GSeries() override { return xm11202g; }
    bool IsSC6618MultiChip() override { return sc6618Multi; }
    bool IsSC6618SeriesChip() override { return sc6618Series; }
    bool IsSC6660SeriesChip() override { return sc6660Series; }
    bool HasSC6618MultiLib() override { return hasSC6618MultiLib; }
    bool HasSC6618Lib() override { return hasSC6618Lib; }
    bool HasSC6660Lib() override { return hasSC6660Lib; }
    bool IsSC6660LibReady() override { return sc6660Ready; }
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

    // Every count and size at the record buffers' caps: each section as
    // large as the export writes it.
    void SetEverySectionAtItsCap();

private:
    // Keeps record 0 as it came, then fills count records of `size` bytes,
    // leaving byte 0 and the preset offsets of each record alone.
    void Fill(const char* name, uint8_t* records, size_t size, int count, std::vector<size_t> presets = {});
};

} // namespace tqtest
