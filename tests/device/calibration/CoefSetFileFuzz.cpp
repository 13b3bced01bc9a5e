// Fuzz entry: untrusted coefficient-set files loaded into two small objects
// (brightness and chroma), one region by id, and the header reader. The
// first byte picks the origin and the id; the rest is the file.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"

#include "FuzzInputFile.h"

#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The objects are built once (their tables are most of what an input
    // would cost, and no input byte reaches them) and sized afresh for every
    // input, which resets their records. One tile each: a region of a file
    // that reaches past 256 x 128 from its origin is clipped or refused. Two
    // objects: a file of more regions is refused before any is read, and
    // each region read costs a scratch store of its own.
    static CCaliOperationData table(16);
    static std::vector<std::unique_ptr<CColorCorrectCoef>> owned = [] {
        std::vector<std::unique_ptr<CColorCorrectCoef>> made;
        for (int k = 0; k < 2; ++k) {
            if (k % 2 == 0)
                made.push_back(std::make_unique<CCNewBrightCorrectCoef>(&table));
            else
                made.push_back(std::make_unique<CCNewChromaCorrectCoef>(&table));
        }
        return made;
    }();
    const uint8_t pick = data[0];
    const char* path = tqfuzz::WriteScratchFile(data + 1, size - 1);
    std::vector<CColorCorrectCoef*> objects;
    for (const auto& object : owned) {
        object->SetSize(256, 128);
        objects.push_back(object.get());
    }
    const SCoefPoint origin{(pick & 3) * 50, ((pick >> 2) & 3) * 30};
    std::vector<uint32_t> ids;
    owned[0]->LoadCoefSetFile(path, &ids, objects, &origin);
    owned[1]->LoadCoefSetPart(path, pick >> 4, &origin);
    int32_t w = 0, h = 0;
    owned[0]->GetSizeFromBrightCoefSetFile(path, &w, &h, &ids);
    owned[1]->GetSizeFromChromaCoefSetFile(path, &w, &h, &ids);
    return 0;
}
