#pragma once
// Wrapper of the SC6618-multi configuration library (the LS99xx family),
// loaded beside the program. At construction it gives the library the path
// of its scan-table file; every InitDLL copies the chip data files into the
// per-user configuration folder and hands that folder over.
#include "chip/SC6618MultiEntries.h"
#include "chip/VendorChipLib.h"

#include <cstdint>
#include <string>
#include <vector>

class CSC6618MultiLib : public CVendorChipLib {
public:
    enum Entry { TQ_SC6618MULTI_ENTRIES(TQ_CHIPLIB_INDEX) kEntryCount };
    static const char* const kLibraryPath;
    static const char* const kScanTableFile;
    // The largest configuration a file may give, in bytes.
    static constexpr int kMaxConfigBytes = 16384;

    CSC6618MultiLib();
    ~CSC6618MultiLib() override;

    bool IsInitialised() const { return m_initialised; }
    // The initialise mode of a driver-chip type (1 for types without one).
    static int InitModeForChip(int chipType);
    void InitDLL(int chipType);
    void UninitDLL();
    // Copies def.dat, del.dat, gray.dat and preset.ini from the program's
    // chip data folder into the per-user configuration folder and hands the
    // folder to the library.
    void PrepareTempFolder();
    // Reads length / 2 words of a configuration text file and hands them to
    // the library; -1 when the entry is unbound, the length is odd, negative
    // or above kMaxConfigBytes, or the file cannot be opened.
    int LoadConfigFile(const std::string& path, int length);
    static std::vector<uint16_t> ParseConfigText(const std::string& text, int words);

    // Sets the shift clock unless it is within 0.01 MHz of the current one.
    int SetShiftClock6619(double mhz);
    // Packs a version with none of bits 0xF0F0 set into one byte (0x102
    // becomes 0x12) before handing it on.
    int SetIPVersion(int version, int* out);
    static int PackIPVersion(int version);

    int loadConfigBuffer6619(const void* image, int length) { return Forward(k_loadConfigBuffer6619, -1, image, length); }
    int getConfigBuffer6619(void* image, int length) { return Forward(k_getConfigBuffer6619, -1, image, length); }
    int GetGenParamBufLen6619(int capacity, int* lengths, int* count)
    {
        return Forward(k_GetGenParamBufLen6619, -1, capacity, lengths, count);
    }
    int GetGenParamToBuf6619(void* buffer, int length) { return Forward(k_GetGenParamToBuf6619, -1, buffer, length); }
    int GetShiftClock6619(double* mhz) { return Forward(k_GetShiftClock6619, -1, mhz); }
    int GetShiftClockList6619(void* list, int* count) { return Forward(k_GetShiftClockList6619, -1, list, count); }
    int SetShiftLen6619(int length) { return Forward(k_SetShiftLen6619, -1, length); }
    int GetGammaStart6619(int* start) { return Forward(k_GetGammaStart6619, -1, start); }
    int GetGammaStep6619(int* step) { return Forward(k_GetGammaStep6619, -1, step); }
    int GetGammaMax6619(int* max) { return Forward(k_GetGammaMax6619, -1, max); }
    int GetBrightBF(int* percent) { return Forward(k_GetBrightBF, -1, percent); }
    int CreateGammaTable6619(double gamma, int start, int step, int maximum, int mode, int* curve)
    {
        return Forward(k_CreateGammaTable6619, -1, gamma, start, step, maximum, mode, curve);
    }
    int GetBrightUtilization6619(int* percent) { return Forward(k_GetBrightUtilization6619, -1, percent); }
    int GetStartRefreshRateList(int* list, int* value, int* count)
    {
        return Forward(k_GetStartRefreshRateList, -1, list, value, count);
    }
    int GetRefreshRateList6619(int* list, int* value, int* count)
    {
        return Forward(k_GetRefreshRateList6619, -1, list, value, count);
    }
    int SetScanNum6619(int scan) { return Forward(k_SetScanNum6619, -1, scan); }
    int SetControlCardID(int id) { return Forward(k_SetControlCardID, -1, id); }
    int GetJianMode(int* mode) { return Forward(k_GetJianMode, -1, mode); }
    int GetFirstLine9929(int* a, int* b, int* c) { return Forward(k_GetFirstLine9929, -1, a, b, c); }
    int GetRowPullVoltage(int* a, int* b, int* c) { return Forward(k_GetRowPullVoltage, -1, a, b, c); }
    int GetFixValue(int* value, double* fraction) { return Forward(k_GetFixValue, -1, value, fraction); }
    int SetFixValue(int value, double fraction) { return Forward(k_SetFixValue, -1, value, fraction); }
    int GetDefaultPhase9929(int* phase) { return Forward(k_GetDefaultPhase9929, -1, phase); }
    int GetDefaultRowPhase9929(int* phase) { return Forward(k_GetDefaultRowPhase9929, -1, phase); }
    int GetDefaultDeltaK9929(void* value) { return Forward(k_GetDefaultDeltaK9929, -1, value); }
    int GetMaxShiftLen(int* length) { return Forward(k_GetMaxShiftLen, -1, length); }
    int SetScanTxtPath(const char16_t* path) { return Forward(k_SetScanTxtPath, -1, path); }
    int GetRowReverseFlag(int* flag) { return Forward(k_GetRowReverseFlag, -1, flag); }
    int GetHighBitsNumList(int* list, int* step, int* count)
    {
        return Forward(k_GetHighBitsNumList, -1, list, step, count);
    }
    int GetControlInfor(int* a, int* b, int* c, int* d) { return Forward(k_GetControlInfor, -1, a, b, c, d); }
    int SetGammaBits(int bits) { return Forward(k_SetGammaBits, -1, bits); }
    int SetTempFilePath(const char16_t* folder) { return Forward(k_SetTempFilePath, -1, folder); }
    TQ_SC6618MULTI_ENTRIES(TQ_CHIPLIB_FORWARD)

private:
    bool m_initialised = false;
};
