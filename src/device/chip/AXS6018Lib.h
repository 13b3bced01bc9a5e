#pragma once
// Wrapper of the AXS6018 chip configuration library, loaded beside the
// program. One per receiving-card parameter set.
#include "TQHVNDevice/ChipRecords.h"
#include "chip/VendorChipLib.h"

class CAXS6018Lib : public CVendorChipLib {
public:
    enum Entry {
        k_axs_GetDLLVersion,
        k_axs6018_GetDefConf,
        k_axs6018_GetBitsOrder,
        k_axs6018_GetGamma,
        k_axs6018_GetBlankTime,
        k_axs6018_GetFreshFreq,
        k_axs6018_GetMaxWidth,
        kEntryCount
    };
    static const char* const kLibraryPath;

    CAXS6018Lib();

    // Frees the library and unbinds every entry.
    void UnloadLib() { FreeLib(); }

    // 0 when unbound.
    int axs_GetDLLVersion();
    // Forwarded unchanged; 0 when unbound.
    int axs6018_GetDefConf(double value, int n, void* a, void* b, void* c, void* d, void* e);
    // Scan order for scan mode and gray level; nothing when unbound.
    void axs6018_GetBitsOrder(int scanMode, int grayLevel, int* first, int* second, int* firstList,
                              int* secondList);
    // 256 curve values for one colour; nothing when unbound.
    void axs6018_GetGamma(int grayLevel, float gamma, int byte48, int colourByte, int byte49, int* curve);
    // -1.0 when unbound.
    float axs6018_GetBlankTime(void* param);
    // Refresh rate in Hz and brightness utilisation in percent (utilisation
    // may be null); nothing when unbound.
    void axs6018_GetFreshFreq(structParamAxs6018* param, int* refresh, float* utilisation);
    // -1 when unbound.
    int axs6018_GetMaxWidth(structParamAxs6018* param);
};
