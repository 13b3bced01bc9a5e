// Virtual-pixel brightness coefficients: the bare text file, read by a
// parser of this class (no matrix store), into the four gains; the other
// text and exchange operations are refused.
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefStorePaths.h"
#include "calibration/CoefTextLine.h"
#include "calibration/VirtualBareTextRect.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>

using namespace tqcoef;

namespace {

// Below 0.00001 (or not a number) 0, above 1.00001 1.
float Clamp01(float v) { return !(v >= 0.00001f) ? 0.0f : v > 1.00001f ? 1.0f : v; }

// Inverse of the packing in GetPixelVirtualBrightCoefData: word 0 comes from the low 16 bits, word
// 3 from the top ones.
S4WordCoef Unpack(uint64_t v)
{
    S4WordCoef r;
    for (int32_t k = 0; k < 4; ++k)
        r.w[k] = uint16_t(v >> (16 * k));
    return r;
}

} // namespace

using Coef = CVirtualGreenBrightCorrectCoef;
#include "calibration/VirtualCoefText.inc"

int32_t CVirtualGreenBrightCorrectCoef::ImportBareTextCoefFile(const char* path, int32_t x, int32_t y, int32_t* width,
                                                               int32_t* height, bool)
{
    if (!path || x < 0 || y < 0 || !width || !height)
        return hvn::E_BAD_ARG;
    int32_t rc = ForEachBareLine(path, nullptr); // the whole file is checked before a pixel changes
    if (rc != 0)
        return rc;
    const int64_t objW = GetWidth(), objH = GetHeight();
    int32_t maxColumn = 0, maxRow = 0;
    rc = ForEachBareLine(path, [&](int32_t row, int32_t column, const float* m) {
        // Rows and columns count from 1, so the test is "greater than". With x = 120 and an object
        // 128 wide, column 8 lands on pixel 127 and is taken, while column 9 is skipped. Skipped
        // lines don't add to the reported extent.
        if (int64_t(x) + column > objW || int64_t(y) + row > objH)
            return;
        const int32_t px = int32_t(x + column - 1), py = int32_t(y + row - 1);
        // The current record is read first because the mode below replaces only some of its words;
        // the others must go back as they were.
        S4WordCoef r = Unpack(GetPixelVirtualBrightCoefData(px, py));
        if (m_bVirtualGreenOnly) {
            // The second green takes the middle element of the 3 x 3 matrix, the same one that
            // feeds the first green word in the other mode.
            r.w[2] = StoreValueToWord(Clamp01(m[4]));
        } else {
            r.w[0] = StoreValueToWord(Clamp01(m[0]));
            r.w[1] = StoreValueToWord(Clamp01(m[4]));
            r.w[3] = StoreValueToWord(Clamp01(m[8]));
        }
        // This has to follow the assignments above: with both options on, the second green just
        // stored is overwritten and ends at 0.
        if (m_bClearVirtualGreen)
            r.w[2] = 0;
        SetPixelVirtualBrightCoefData(px, py, r);
        // The extent is relative to (x, y). As columns count from 1, the largest one taken is
        // already the width.
        maxColumn = std::max(maxColumn, column);
        maxRow = std::max(maxRow, row);
    });
    if (rc != 0)
        return rc; // the file changed between the passes
    *width = maxColumn;
    *height = maxRow;
    return 0;
}

int32_t CVirtualGreenBrightCorrectCoef::LoadFromBareTextCoefFile(const char* path, SRect* rect, bool useRect, bool,
                                                                 bool, bool, bool, bool, bool, bool, bool, bool)
{
    // Runs only when useRect is set, once for each pixel of the clipped rectangle. The unnamed
    // flags have no effect in this class, whereas the chroma class uses its nine to choose matrix
    // elements.
    auto copy = [&](CVirtualGreenBrightCorrectCoef& scratch, int32_t i, int32_t j, int32_t x, int32_t y) {
        S4WordCoef* target = GetPixelRecord(x, y);
        // A pixel without a record is left out and the walk goes on with the next one.
        if (!target)
            return;
        S4WordCoef r;
        std::memcpy(&r, target, sizeof(r));
        if (m_bVirtualGreenOnly) {
            // The scratch object was filled under the same two options, so the words chosen here
            // are the ones its import wrote.
            r.w[2] = scratch.GetPixelWord(2, i, j);
        } else {
            r.w[0] = scratch.GetPixelWord(0, i, j);
            r.w[1] = scratch.GetPixelWord(1, i, j);
            r.w[3] = scratch.GetPixelWord(3, i, j);
        }
        if (m_bClearVirtualGreen)
            r.w[2] = 0;
        // The merge is done in a local record and written back whole, so words outside the mode
        // keep the object's values rather than the scratch's.
        std::memcpy(target, &r, sizeof(r));
    };
    return LoadBareTextIntoRect(*this, m_pCaliOperationData, path, rect, useRect, copy);
}
