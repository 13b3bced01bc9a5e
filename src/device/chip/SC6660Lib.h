#pragma once
// Wrapper of the SC6660 configuration library, loaded beside the program.
// Its configuration files come in a 16-bit layout (two halves of each word
// 1024 lines apart) and a 32-bit layout (one word per line).
#include "chip/SC6660Entries.h"
#include "chip/VendorChipLib.h"

#include <cstdint>
#include <string>
#include <vector>

class CSC6660Lib : public CVendorChipLib {
public:
    enum Entry { TQ_SC6660_ENTRIES(TQ_CHIPLIB_INDEX) kEntryCount };
    static const char* const kLibraryPath;
    // Words of the configuration image (2048 bytes).
    static constexpr int kImageWords = 512;
    // Longest line a configuration file may hold, line end excluded.
    static constexpr size_t kMaxLineLength = 999;

    CSC6660Lib();
    ~CSC6660Lib() override;

    bool IsInitialised() const { return m_initialised; }
    // (Re)initialises the library with the caller's mode.
    void InitDLL(int mode);
    void UninitDLL(int arg = 0);
    // Reads a configuration file of the program's "ChipData/LS/" folder and
    // hands its image to the library; -1 when the entry is unbound, the file
    // cannot be opened or is not a configuration file.
    int LoadConfigFile(const std::string& fileName);
    // Format of a configuration file: 0 (16-bit layout), 1 or 2 (32-bit
    // layout), -1 when it cannot be opened or its first line fits neither.
    // lines receives the number of lines unless the file cannot be opened.
    int GetConfigFileFormat(const std::string& path, int* lines);
    // The same from a file's text.
    static int ConfigFormatOfText(const std::string& text, int* lines);
    // The 512-word image of a file's text in the given format; all zero
    // for -1.
    static std::vector<uint32_t> ParseConfigText(const std::string& text, int format);

    int loadConfigBuffer(const void* image, int length) { return Forward(k_loadConfigBuffer, -1, image, length); }
    int getConfigBuffer(void* image, int length) { return Forward(k_getConfigBuffer, -1, image, length); }
    int GetGenParamBufLen(int capacity, int* lengths, int* count)
    {
        return Forward(k_GetGenParamBufLen, -1, capacity, lengths, count);
    }
    int GetGenParamToBuf(void* buffer, int length) { return Forward(k_GetGenParamToBuf, -1, buffer, length); }
    int GetShiftClock(double* mhz) { return Forward(k_GetShiftClock, -1, mhz); }
    int GetRefreshRate(int* rate) { return Forward(k_GetRefreshRate, -1, rate); }
    int GetBrightUtilization(int* percent) { return Forward(k_GetBrightUtilization, -1, percent); }
    int GetBrightness(int* percent) { return Forward(k_GetBrightness, -1, percent); }
    int GetBrightnessLimit(int* percent) { return Forward(k_GetBrightnessLimit, -1, percent); }
    int GetGammaMax(int* max) { return Forward(k_GetGammaMax, -1, max); }
    int GetGammaStart(int* start) { return Forward(k_GetGammaStart, -1, start); }
    int GetGammaStep(int* step) { return Forward(k_GetGammaStep, -1, step); }
    int CreateGammaTable(double gamma, int start, int step, int maximum, int mode, int* curve)
    {
        return Forward(k_CreateGammaTable, -1, gamma, start, step, maximum, mode, curve);
    }
    TQ_SC6660_ENTRIES(TQ_CHIPLIB_FORWARD)

private:
    bool m_initialised = false;
};
