// Virtual-pixel chroma coefficients: the bare text file, read by a parser of
// this class (no matrix store), into the 3 x 4 matrix; the other text and
// exchange operations are refused.
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefStorePaths.h"
#include "calibration/CoefTextLine.h"
#include "calibration/VirtualBareTextRect.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>

using namespace tqcoef;

namespace {

// Words of the 3 x 4 record that take the 3 x 3 matrix elements m00 .. m22;
// the second-green column (words 2, 6, 10) takes m01, m11, m21 instead.
constexpr int32_t kMatrixWord[9] = {0, 1, 3, 4, 5, 7, 8, 9, 11};
constexpr int32_t kSecondGreenWord[3] = {2, 6, 10}; // for elements 1, 4, 7

bool Diagonal(int32_t e) { return e == 0 || e == 4 || e == 8; }

} // namespace

using Coef = CVirtualGreenChromaCorrectCoef;
#include "calibration/VirtualCoefText.inc"

int32_t CVirtualGreenChromaCorrectCoef::ImportBareTextCoefFile(const char* path, int32_t x, int32_t y, int32_t* width,
                                                               int32_t* height, bool diagonalOnly)
{
    if (!path || x < 0 || y < 0 || !width || !height)
        return hvn::E_BAD_ARG;
    int32_t rc = ForEachBareLine(path, nullptr); // the whole file is checked before a pixel changes
    if (rc != 0)
        return rc;
    const int64_t objW = GetWidth(), objH = GetHeight();
    int32_t maxColumn = 0, maxRow = 0;
    rc = ForEachBareLine(path, [&](int32_t row, int32_t column, const float* values) {
        if (int64_t(x) + column > objW || int64_t(y) + row > objH)
            return;
        const int32_t px = int32_t(x + column - 1), py = int32_t(y + row - 1);
        SCoefLine line;
        std::copy(values, values + 9, line.m);
        CChromaCorrectCoef::NormalizeCoef(line); // clamped to [0, 1], columns above 1 scaled down
        S12WordCoef r = GetPixelVirtualChromaCoefData(px, py);
        auto value = [&](int32_t e) { return (diagonalOnly && !Diagonal(e)) ? uint16_t(0) : StoreValueToWord(line.m[e]); };
        if (m_bVirtualGreenOnly) {
            r.w[kSecondGreenWord[0]] = value(1);
            r.w[kSecondGreenWord[1]] = value(4);
            r.w[kSecondGreenWord[2]] = value(7);
        } else {
            for (int32_t e = 0; e < 9; ++e)
                r.w[kMatrixWord[e]] = value(e);
        }
        if (m_bClearVirtualGreen)
            r.w[2] = r.w[6] = r.w[10] = 0;
        SetPixelVirtualChromaCoefData(px, py, &r);
        maxColumn = std::max(maxColumn, column);
        maxRow = std::max(maxRow, row);
    });
    if (rc != 0)
        return rc; // the file changed between the passes
    *width = maxColumn;
    *height = maxRow;
    return 0;
}

int32_t CVirtualGreenChromaCorrectCoef::LoadFromBareTextCoefFile(const char* path, SRect* rect, bool useRect, bool f0,
                                                                 bool f1, bool f2, bool f3, bool f4, bool f5, bool f6,
                                                                 bool f7, bool f8)
{
    const bool flags[9] = {f0, f1, f2, f3, f4, f5, f6, f7, f8};
    auto copy = [&](CVirtualGreenChromaCorrectCoef& scratch, int32_t i, int32_t j, int32_t x, int32_t y) {
        S12WordCoef* target = GetPixelRecord(x, y);
        if (!target)
            return;
        S12WordCoef r;
        std::memcpy(&r, target, sizeof(r));
        if (m_bVirtualGreenOnly) {
            for (int32_t n = 0; n < 3; ++n) {
                const int32_t e = 1 + 3 * n; // f1, f4, f7
                if (!flags[e])
                    continue;
                const int32_t word = kSecondGreenWord[n];
                r.w[word] = m_bClearVirtualGreen ? uint16_t(0) : scratch.GetPixelWord(word, i, j);
            }
        } else {
            for (int32_t e = 0; e < 9; ++e)
                if (flags[e])
                    r.w[kMatrixWord[e]] = scratch.GetPixelWord(kMatrixWord[e], i, j);
            if (m_bClearVirtualGreen) {
                for (int32_t n = 0; n < 3; ++n)
                    if (flags[1 + 3 * n])
                        r.w[kSecondGreenWord[n]] = 0;
            }
        }
        std::memcpy(target, &r, sizeof(r));
    };
    return LoadBareTextIntoRect(*this, m_pCaliOperationData, path, rect, useRect, copy);
}
