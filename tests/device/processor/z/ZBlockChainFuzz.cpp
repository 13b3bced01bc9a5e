// Fuzz entry: an untrusted Z information reply split into its blocks; every
// block must lie inside the input.
#include "processor/z/ZBlockChain.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<SZBlockView> blocks;
    if (SplitZBlockChain(data, size, &blocks) == 0) {
        for (const SZBlockView& b : blocks) {
            if (b.length < kZBlockHeaderLength || b.data < data || b.data + b.length > data + size)
                std::abort();
        }
    } else if (!blocks.empty()) {
        std::abort();
    }
    return 0;
}
