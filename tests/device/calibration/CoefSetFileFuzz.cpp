// Fuzz entry: untrusted coefficient-set files loaded into five small objects
// (brightness and chroma), one region by id, and the header reader. The
// first byte picks the origin and the id; the rest is the file.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "tqcommon/Assert.h"

#include "FuzzScratchFile.h"

#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static CCaliOperationData table(16);
    tq::SetAssertSink([](const tq::AssertReport&) {});
    const uint8_t pick = data[0];
    const char* path = tqfuzz::WriteScratchFile(data + 1, size - 1);
    std::vector<std::unique_ptr<CColorCorrectCoef>> owned;
    std::vector<CColorCorrectCoef*> objects;
    for (int k = 0; k < 5; ++k) {
        if (k % 2 == 0)
            owned.push_back(std::make_unique<CCNewBrightCorrectCoef>(&table));
        else
            owned.push_back(std::make_unique<CCNewChromaCorrectCoef>(&table));
        owned.back()->SetSize(300, 130);
        objects.push_back(owned.back().get());
    }
    const SCoefPoint origin{(pick & 3) * 50, ((pick >> 2) & 3) * 40};
    std::vector<uint32_t> ids;
    owned[0]->LoadCoefSetFile(path, &ids, objects, &origin);
    owned[1]->LoadCoefSetPart(path, pick >> 4, &origin);
    int32_t w = 0, h = 0;
    owned[0]->GetSizeFromBrightCoefSetFile(path, &w, &h, &ids);
    owned[1]->GetSizeFromChromaCoefSetFile(path, &w, &h, &ids);
    return 0;
}
