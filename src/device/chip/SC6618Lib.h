#pragma once
// Wrapper of the SC6618 configuration library, loaded beside the program.
// The owner calls InitDLL with the driver-chip type after construction.
#include "chip/SC6618Entries.h"
#include "chip/VendorChipLib.h"

#include <cstdint>
#include <string>
#include <vector>

class CSC6618Lib : public CVendorChipLib {
public:
    enum Entry { TQ_SC6618_ENTRIES(TQ_CHIPLIB_INDEX) kEntryCount };
    static const char* const kLibraryPath;
    // Words of a configuration file (12288 bytes).
    static constexpr int kConfigWords = 6144;

    CSC6618Lib();
    ~CSC6618Lib() override;

    bool IsInitialised() const { return m_initialised; }
    // (Re)initialises the library: mode 2 for chip type 146, else 1.
    void InitDLL(int chipType);
    // Uninitialises the library as the destructor does.
    void UninitDLL();
    // Reads a configuration text file and hands it to the library; -1 when
    // the entry is unbound or the file cannot be opened.
    int LoadConfigFile(const std::string& path);
    // The configuration image of a file's text: kConfigWords words, those
    // after the first place without a hexadecimal digit 0.
    static std::vector<uint16_t> ParseConfigText(const std::string& text);

    int loadConfigBuffer6618(const void* image, int length) { return Forward(k_loadConfigBuffer6618, -1, image, length); }
    int getConfigBuffer6618(void* image, int length) { return Forward(k_getConfigBuffer6618, -1, image, length); }
    int GetGenParamBufLen6618(int capacity, int* lengths, int* count)
    {
        return Forward(k_GetGenParamBufLen6618, -1, capacity, lengths, count);
    }
    int GetGenParamToBuf6618(void* buffer, int length) { return Forward(k_GetGenParamToBuf6618, -1, buffer, length); }
    int GetShiftClock6618(double* mhz) { return Forward(k_GetShiftClock6618, -1, mhz); }
    int GetRefreshRate6618(int* rate, int* second) { return Forward(k_GetRefreshRate6618, -1, rate, second); }
    int GetBrightUtilization6618(int* percent) { return Forward(k_GetBrightUtilization6618, -1, percent); }
    int GetGammaStart6618(int* start) { return Forward(k_GetGammaStart6618, -1, start); }
    int GetGammaStep6618(int* step) { return Forward(k_GetGammaStep6618, -1, step); }
    int GetGammaMax6618(int* max) { return Forward(k_GetGammaMax6618, -1, max); }
    int GetBrightBF(int* percent) { return Forward(k_GetBrightBF, -1, percent); }
    int SetScanNum6618(int scan) { return Forward(k_SetScanNum6618, -1, scan); }
    int CreateGammaTable6618(double gamma, int start, int step, int maximum, int mode, int* curve)
    {
        return Forward(k_CreateGammaTable6618, -1, gamma, start, step, maximum, mode, curve);
    }
    TQ_SC6618_ENTRIES(TQ_CHIPLIB_FORWARD)

private:
    bool m_initialised = false;
};
