// Fuzz entry: untrusted chip configuration texts through the three LS
// readers. The first byte picks the reader (and, for the SC6618-multi, the
// length; for the SC6660, the format as the text itself gives it).
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        CSC6618Lib::ParseConfigText(text);
        break;
    case 1:
        CSC6618MultiLib::ParseConfigText(text, (data[0] / 3) * 64);
        break;
    default: {
        int lines = 0;
        const int format = CSC6660Lib::ConfigFormatOfText(text, &lines);
        CSC6660Lib::ParseConfigText(text, format);
        break;
    }
    }
    return 0;
}
