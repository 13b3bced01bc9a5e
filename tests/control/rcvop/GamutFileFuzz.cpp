// Fuzz target of the colour-gamut file reader: the input is the whole file.
// A refused input leaves both records as they were.
#include <cstdint>
#include <cstdlib>

#include "rcvop/GamutFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SPColorGamutInfo origin, after;
    const SPColorGamutInfo before;
    if (!tqctl::ParseGamutDocument(reinterpret_cast<const char*>(data), size, origin, after) &&
        (origin != before || after != before))
        std::abort();
    return 0;
}
