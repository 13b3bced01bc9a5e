// Fuzz entry: untrusted text coefficient files through the matrix store's
// tagged and bare readers, and bare files through the virtual-pixel classes'
// own parser. The first byte picks the reader, the options and the offset;
// the rest is the file.
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/ChromaCorrectCoef.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"

#include "FuzzInputFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    const char* path = tqfuzz::WriteScratchFile(data + 1, size - 1);
    CChromaCorrectCoef store;
    store.SetSize(40, 30);
    const int32_t x0 = (pick >> 2) & 7, y0 = (pick >> 5) & 7;
    int32_t w = 1, h = 1;
    SRect rect{x0, y0, x0 + 10, y0 + 10};
    switch (pick & 3) {
    case 0:
        GetSizeFromTextCoefFile(nullptr, path, &w, &h);
        store.LoadFromTextCoefFile(path, x0, y0, &w, &h, (pick & 0x80) != 0);
        break;
    case 1:
        GetSizeFromBareTextCoefFile(path, &w, &h);
        store.LoadFromBareTextCoefFile(path, x0, y0, &w, &h, (pick & 0x80) != 0);
        break;
    case 2:
        store.LoadFromTextCoefFileMasked(path, rect, (pick & 0x80) != 0, true, false, true, false, true, false, true,
                                         false, true);
        break;
    default:
        store.LoadFromBareTextCoefFileMasked(path, rect, (pick & 0x80) != 0, true, true, true, true, true, true, true,
                                             true, true);
        break;
    }
    if (pick & 1) {
        // Built once (their tables are most of what an input would cost) and
        // sized afresh for every input, which resets their records.
        static CCaliOperationData table(16);
        static CVirtualGreenBrightCorrectCoef vb(&table);
        static CVirtualGreenChromaCorrectCoef vc(&table);
        vb.SetSize(40, 30);
        vc.SetSize(40, 30);
        vb.SetVirtualGreenOnly(pick & 0x10);
        vc.SetClearVirtualGreen(pick & 0x20);
        vb.ImportBareTextCoefFile(path, x0, y0, &w, &h, false);
        vc.ImportBareTextCoefFile(path, x0, y0, &w, &h, (pick & 0x40) != 0);
        SRect r1{x0, y0, x0 + 12, y0 + 9};
        SRect r2 = r1;
        vb.LoadFromBareTextCoefFile(path, &r1, (pick & 0x80) != 0, true, true, true, true, true, true, true, true, true);
        vc.LoadFromBareTextCoefFile(path, &r2, (pick & 0x80) != 0, true, false, true, false, true, false, true, false,
                                    true);
    }
    return 0;
}
