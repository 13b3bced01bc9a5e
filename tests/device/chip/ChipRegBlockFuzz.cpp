// Fuzz entry: untrusted register-list blocks through the three readers; a
// loaded set must save and load back to itself.
#include "TQHVNDevice/ChipRegData.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t* block = data + 1;
    const size_t n = size - 1;
    std::vector<uint8_t> out;
    switch (data[0] % 3) {
    case 0: {
        CICND3065ChipData set;
        if (set.LoadBlock(block, n) == 0 && set.SaveBlock(out) == 0) {
            CICND3065ChipData back;
            if (back.LoadBlock(out.data(), out.size()) != 0 || back.GetWords() != set.GetWords())
                std::abort();
            set.GetLineDclkCount();
            set.GetGrayLevel();
        }
        break;
    }
    case 1: {
        CXM11202GRegData set;
        if (set.LoadBlock(block, n, 269) == 0 && set.SaveBlock(out) == 0) {
            CXM11202GRegData back;
            if (back.LoadBlock(out.data(), out.size(), 269) != 0 || back.GetEntryCount() != set.GetEntryCount())
                std::abort();
            set.GetGrayLevel();
        }
        break;
    }
    default: {
        CICNChipRegData set;
        if (set.LoadBlock(block, n) == 0 && set.SaveBlock(out) == 0) {
            CICNChipRegData back;
            if (back.LoadBlock(out.data(), out.size()) != 0 || back.GetEntryCount() != set.GetEntryCount())
                std::abort();
            set.GetGrayLevel();
            set.GetExtraGclkCount();
        }
        break;
    }
    }
    return 0;
}
