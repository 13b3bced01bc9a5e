// Fuzz entry: untrusted class coefficient files into sized objects of the
// four classes, and through the header reader of the areas they hold. The
// first byte picks the class, the kind and the load rectangle's origin; the
// rest is the file.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/CoefFileArea.h"
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"

#include "FuzzInputFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // One object of each class, built once (their tables are most of what an
    // input would cost, and no input byte reaches them) and sized afresh for
    // every input, which resets their records.
    static CCaliOperationData table(16);
    static CCNewBrightCorrectCoef bright(&table);
    static CCNewChromaCorrectCoef chroma(&table);
    static CVirtualGreenBrightCorrectCoef virtualBright(&table);
    static CVirtualGreenChromaCorrectCoef virtualChroma(&table);
    CColorCorrectCoef* const classes[4] = {&bright, &chroma, &virtualBright, &virtualChroma};
    const uint8_t pick = data[0];
    CColorCorrectCoef* const coef = classes[pick & 3];
    coef->m_kind = (pick & 4) ? 2 : 0;
    coef->SetSize(300, 130);
    const char* path = tqfuzz::WriteScratchFile(data + 1, size - 1);
    coef->LoadWholeCoefFile(path);
    SRect rect{(pick >> 3) * 20, (pick >> 6) * 30, 300, 130};
    coef->LoadCoefFile(path, &rect, pick & 1);
    int32_t w = 0, h = 0;
    coef->GetSizeFrom3fCoefFile(path, &w, &h);
    coef->GetSizeFrom9fCoefFile(path, &w, &h);
    coef->GetSizeFromVirtualBrightCoefFile(path, &w, &h);
    coef->GetSizeFromVirtualChromaCoefFile(path, &w, &h);
    // The header reader the calibration writes check a file's area with.
    ReadCoefFileArea(path, (pick & 1) != 0, (pick & 2) != 0, &w, &h);
    return 0;
}
