/*
 * Plays an emulation library whose output a test can predict byte by byte. The pack getters hand
 * their buffer to Fill with the record size and record count they expect; Fill logs the call,
 * copies record 0 as it arrived and writes the pattern. A getter then lays its special bytes over
 * the pattern and reports a count taken from the fields the test has set. The number of records
 * filled and the count reported are separate, so a test can report fewer records than the buffer
 * holds.
 */
#include "support/FakeEmulationSource.h"

#include <algorithm>
#include <cstring>

namespace tqtest {

// The pattern runs over the whole buffer and does not restart at each record. With records of 1284
// bytes, record 1 starts at offset 1284 and 1284 mod 251 is 29, so its byte 1 reads 30 where byte
// 1 of record 0 reads 1.
void CFakeEmulationSource::Fill(const char* name, uint8_t* records, size_t size, int count, std::vector<size_t> presets)
{
    calls.emplace_back(name);
    // The copy has to be taken before the loop below, which overwrites all but the preset bytes. A
    // later call under the same name replaces it.
    received[name].assign(records, records + size);
    std::vector<bool> preset(size, false);
    preset[0] = true;
    for (size_t k : presets)
        preset[k] = true;
    const size_t total = size * size_t(count);
    for (size_t at = 0; at < total; ++at) {
        if (!preset[at % size])
            records[at] = uint8_t(at % 251);
    }
}

// Without a card the value is left untouched, but the call is logged all the same.
bool CFakeEmulationSource::GetFirstCardRemappingByte(uint8_t* value)
{
    calls.emplace_back("GetFirstCardRemappingByte");
    if (!hasCard)
        return false;
    *value = remappingByte;
    return true;
}

// When the library is absent, -1 is returned and neither the lengths nor the count is written.
int CFakeEmulationSource::GetSC6618MultiLengths(int* lengths, int room, int* count)
{
    calls.emplace_back("GetSC6618MultiLengths");
    if (!hasSC6618MultiLib)
        return -1;
    // A library may report more blocks than there is room for: the count
    // says so, the lengths stop at the room.
    const int n = int(sc6618MultiLengths.size());
    for (int i = 0; i < std::min(n, room); ++i)
        lengths[i] = sc6618MultiLengths[size_t(i)];
    *count = n;
    return 0;
}

int CFakeEmulationSource::GetRcvAreaPack(uint8_t* records, int* count)
{
    // All 16 records are filled, while the count is one record per 128 cards, rounded up and at
    // least 1: 0 cards give 1, 129 give 2 and 2048 give 16.
    Fill("GetRcvAreaPack", records, 1284, 16);
    *count = std::max(1, (validCards + 127) / 128);
    return 0;
}

int CFakeEmulationSource::GetPixelSequencePack(uint8_t* records, int* count)
{
    Fill("GetPixelSequencePack", records, 772, 64);
    *count = routeCount;
    return 0;
}

int CFakeEmulationSource::GetHDR10bitGammaTablePack(uint8_t* records, bool hlg)
{
    // The flag becomes part of the name, so the two variants keep separate entries in the received
    // map.
    Fill(hlg ? "GetHDR10bitGammaTablePack(hlg)" : "GetHDR10bitGammaTablePack(hdr)", records, 1159, 8);
    return 0;
}

int CFakeEmulationSource::GetHDRGammaTablePack(uint8_t* records, bool hlg)
{
    Fill(hlg ? "GetHDRGammaTablePack(hlg)" : "GetHDRGammaTablePack(hdr)", records, 1159, 3);
    return 0;
}

int CFakeEmulationSource::Get10bitGammaTablePack(uint8_t* records)
{
    Fill("Get10bitGammaTablePack", records, 1159, 8);
    return 0;
}

int CFakeEmulationSource::GetGammaTablePack(uint8_t* records)
{
    Fill("GetGammaTablePack", records, 1159, 3);
    return 0;
}

int CFakeEmulationSource::GetEepromPack(uint8_t* records, int* count)
{
    Fill("GetEepromPack", records, 270, 256, {3, 4});
    // This must follow Fill, which would otherwise write the pattern over the lengths. A length of
    // 256 is stored as 00 00 01 00; records without an entry in the list keep the pattern here.
    for (size_t i = 0; i < eepromLengths.size() && i < 256; ++i) {
        uint8_t* length = records + 270 * i + 10;
        const uint32_t v = uint32_t(eepromLengths[i]);
        length[0] = uint8_t(v >> 24);
        length[1] = uint8_t(v >> 16);
        length[2] = uint8_t(v >> 8);
        length[3] = uint8_t(v);
    }
    *count = eepromCount;
    return 0;
}

int CFakeEmulationSource::GetScanTablePack(uint8_t* records, int* count)
{
    Fill("GetScanTablePack", records, 1028, 2);
    *count = scanCount;
    return 0;
}

int CFakeEmulationSource::GetChipCustomPlusParamPack(uint8_t* record)
{
    Fill("GetChipCustomPlusParamPack", record, 260, 1, {1, 2, 3});
    return 0;
}

int CFakeEmulationSource::GetBasicParamPack(uint8_t* record)
{
    Fill("GetBasicParamPack", record, 260, 1, {10, 30});
    return 0;
}

int CFakeEmulationSource::GetVoidLineInfoPack(uint8_t* records, int* count)
{
    Fill("GetVoidLineInfoPack", records, 1036, 4);
    // With 2 filled, records 2 and 3 are zeroed from byte 1 on; their byte 0 stays as the export
    // set it.
    const int filled = std::clamp(voidLineFilled, 0, 4);
    for (int i = filled; i < 4; ++i)
        std::memset(records + 1036 * size_t(i) + 1, 0, 1035);
    *count = filled;
    return 0;
}

int CFakeEmulationSource::GetGammaCalibrationPack(uint8_t* records, int* count)
{
    Fill("GetGammaCalibrationPack", records, 1029, 24);
    *count = caliCount;
    return 0;
}

int CFakeEmulationSource::GetGammaCaliNewDeltaPack(uint8_t* records)
{
    Fill("GetGammaCaliNewDeltaPack", records, 1029, 6);
    return 0;
}

int CFakeEmulationSource::GetAntiVoidLineInfoPack(uint8_t* records, unsigned* count)
{
    Fill("GetAntiVoidLineInfoPack", records, 1036, 8);
    *count = antiVoidCount;
    return 0;
}

int CFakeEmulationSource::GetVoidPointInfoPack(uint8_t* record)
{
    Fill("GetVoidPointInfoPack", record, 1028, 1);
    return 0;
}

int CFakeEmulationSource::GetAntiPixelSequence(uint8_t* records, int* count)
{
    Fill("GetAntiPixelSequence", records, 776, 64);
    *count = antiPixelCount;
    return 0;
}

int CFakeEmulationSource::GetDataRemappingSheetPack(uint8_t* records, int* count, int size)
{
    Fill("GetDataRemappingSheetPack", records, 1054, 64, {3, 4});
    remappingSize = size;
    *count = remappingCount;
    return 0;
}

int CFakeEmulationSource::GetXM11202GParamPack(uint8_t* records, int* count)
{
    Fill("GetXM11202GParamPack", records, 1028, 64);
    *count = xm11202gCount;
    return 0;
}

int CFakeEmulationSource::GetSC6618MultiParamPack(uint8_t* records)
{
    Fill("GetSC6618MultiParamPack", records, 1029, 16);
    return 0;
}

int CFakeEmulationSource::GetSC6618ParamPack(uint8_t* records)
{
    Fill("GetSC6618ParamPack", records, 1029, 8);
    return 0;
}

int CFakeEmulationSource::GetSC6660ParamPack(uint8_t* records)
{
    Fill("GetSC6660ParamPack", records, 1029, 16);
    return 0;
}

int CFakeEmulationSource::GetDataSwapEx2ParamPack(uint8_t* record)
{
    std::vector<size_t> presets;
    // Offsets 1 to 67 join the implicit offset 0, so the pattern starts at byte 68.
    for (size_t k = 1; k < 68; ++k)
        presets.push_back(k);
    Fill("GetDataSwapEx2ParamPack", record, 260, 1, presets);
    return 0;
}

int CFakeEmulationSource::GetMultiModuleRoutePack(uint8_t* records, int* count, int room)
{
    // The fill never goes past the caller's room; the reported count does not depend on it.
    Fill("GetMultiModuleRoutePack", records, 789, std::min(room, 32));
    *count = tAntiRouteCount;
    return 0;
}

// The values agree with the record numbers the getters fill, for example 2048 cards for 16 area
// records. The SC6618 and SC6660 switches are left as the test set them.
void CFakeEmulationSource::SetEverySectionAtItsCap()
{
    validCards = 2048;
    moduleWidth = 128;
    moduleHeight = 128;
    antiPixelLength = 64 * 256;
    hasCard = true;
    remappingByte = 15;
    xm11202g = true;
    routeCount = 64;
    eepromCount = 256;
    eepromLengths.assign(256, 256);
    scanCount = 2;
    caliCount = 24;
    antiVoidCount = 8;
    antiPixelCount = 64;
    remappingCount = 64;
    xm11202gCount = 64;
    tAntiRouteCount = 32;
    voidLineFilled = 4;
}

} // namespace tqtest
