// Fuzz entry: the scan-table text reader takes arbitrary bytes into a
// record with guard bytes around it; nothing is written past the record.
#include "rcvparam/ScanTableText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    struct {
        uint8_t before[16];
        SScanTable table;
        uint8_t after[16];
    } guarded;
    std::memset(&guarded, 0x5A, sizeof guarded);
    scantext::ReadScanTableText(data, size, guarded.table);
    for (int i = 0; i < 16; ++i) {
        if (guarded.before[i] != 0x5A || guarded.after[i] != 0x5A)
            std::abort();
    }
    return 0;
}
