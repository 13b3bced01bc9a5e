// Fuzz entry: untrusted raw coefficient files into a small matrix store.
#include "TQHVNDevice/ChromaCorrectCoef.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CChromaCorrectCoef store;
    store.SetSize(3, 2);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    store.LoadFromRawStream(in);
    return 0;
}
