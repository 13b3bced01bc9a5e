#pragma once
// Records that the receiving-card operation control takes from the views and
// dialogs besides the model's own: the coefficient-file options, a module's
// place in its card for coefficient reads and writes, and the key of a
// cabinet type in a cabinet package.
#include <cstddef>
#include <cstdint>
#include <string>

#include "VelmoraTQModel/ModelTypes.h"

// How a coefficient file is read from or written to a card; the same record
// serves the reads and the writes. The layer flags choose the data: normal
// (single layer), high layer, the chip's low-brightness data, or the low
// layer when none of the three is set.
struct SCaliCoefFileOption {
    bool bChroma = false;     // chroma store and transfer (nine values a pixel), else brightness
    bool bLowBright = false;  // the driver chip's low-brightness data
    bool bHighLayer = false;  // high layer of double-layer data
    bool bFCCL = false;       // the extended transfer operation (with bLowBright: the FCCL option)
    bool bReserved = false;   // handed to the extended transfer together with bFCCL
    bool bNormal = false;     // single-layer data
    std::string strSN;        // serial number saved into the file by reads; empty when writing
};
using SCaliCoefWriteParam = SCaliCoefFileOption;
using SCoefFileOption = SCaliCoefFileOption;

// The module a module read takes, in card pixels, and the module's address
// on the card (module key jxIndex x 256 + inIndex).
struct SModuleCoefRegion {
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t jxIndex = 0;
    int32_t inIndex = 0;
    std::string text;  // left empty by the dialogs; not used
};

// One module of a module write: its rectangle in card pixels, its address
// (module key iJxIndex x 256 + iInIndex) and its coefficient file.
struct SModuleCoefFile {
    int32_t iOffsetX = 0;
    int32_t iOffsetY = 0;
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    int32_t iJxIndex = 0;
    int32_t iInIndex = 0;
    std::string strFilePath;  // UTF-8
};

// A cabinet type in a cabinet package (20 bytes): the type key and the
// package's id.
struct SCabinetPackKey {
    uint32_t typeKey = 0;
    SUUID packId;
};
static_assert(sizeof(SCabinetPackKey) == 20, "SCabinetPackKey is 20 bytes");

// What became of the cards of a write to listed cards that no card answers
// (test pattern, beacon, colour correction, calibration mode, brightness),
// as their read-back found. A lost card selection can make such a write
// reach cards beside the chosen ones on their port: those it changed are
// put back where the write can tell (the brightness).
struct SCardWriteFaults {
    int32_t cards = 0;        // chosen cards written to
    int32_t refused = 0;      // a command to them was refused before it went out
    int32_t unanswered = 0;   // the read-back went unanswered: what they hold is not known
    int32_t different = 0;    // read back holding something else, also after it was sent again
    int32_t putBack = 0;      // not chosen, found changed by the write, and put back
    int32_t notPutBack = 0;   // not chosen, found changed by the write, and not put back
    int32_t notChecked = 0;   // not chosen, maybe reached by the write, and not answering its read-back
};
