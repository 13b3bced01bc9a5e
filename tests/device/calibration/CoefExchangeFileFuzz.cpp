// Fuzz entry: untrusted exchange files (9f, 3f, 9B, 3B) into a small matrix
// store. Byte 0 picks the kind (bits 0-1), the loader form (bits 2-3) and the
// rectangle flag (bit 4); byte 1 the destination origin; the rest is the file.
#include "TQHVNDevice/ChromaCorrectCoef.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static const ECoefGridKind kKinds[4] = {ECoefGridKind::F9, ECoefGridKind::F3, ECoefGridKind::B9,
                                            ECoefGridKind::B3};
    static const CChromaCorrectCoef::ELoad kModes[4] = {CChromaCorrectCoef::ELoad::Whole,
                                                        CChromaCorrectCoef::ELoad::Diagonal,
                                                        CChromaCorrectCoef::ELoad::Masked,
                                                        CChromaCorrectCoef::ELoad::Masked};
    CChromaCorrectCoef store;
    store.SetSize(5, 4);
    SRect rect{data[1] & 7, data[1] >> 4 & 7, (data[1] & 7) + 3, (data[1] >> 4 & 7) + 2};
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    store.LoadExchangeStream(in, kKinds[data[0] & 3], kModes[data[0] >> 2 & 3], &rect, (data[0] & 16) != 0, 0x1FF,
                             nullptr);
    return 0;
}
