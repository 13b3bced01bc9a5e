// Fuzz target of the colour-gamut file reader: the input is the whole file,
// read leniently and as a whole file. A refused input leaves both records as
// they were, and what the whole-file read takes the lenient read takes alike.
#include <cstdint>
#include <cstdlib>

#include "rcvop/GamutFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const SPColorGamutInfo before;
    SPColorGamutInfo origin, after;
    const bool lenient = tqctl::ParseGamutDocument(bytes, size, origin, after);
    if (!lenient && (origin != before || after != before))
        std::abort();
    SPColorGamutInfo wholeOrigin, wholeAfter;
    const bool whole = tqctl::ParseGamutDocument(bytes, size, wholeOrigin, wholeAfter, tqctl::EGamutRead::Strict);
    if (!whole && (wholeOrigin != before || wholeAfter != before))
        std::abort();
    if (whole && (!lenient || wholeOrigin != origin || wholeAfter != after))
        std::abort();
    return 0;
}
