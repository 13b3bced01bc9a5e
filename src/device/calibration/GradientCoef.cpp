// Gradient coefficients: regions of nine reference points and the delta fields they span.
#include "TQHVNDevice/GradientCoef.h"

#include "tqcommon/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Positions in a point's nine values. Fill writes them in this order, so a matrix delta takes nine
// floats per pixel.
constexpr int32_t kMatrixValues[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
// The diagonal of a 3 x 3 matrix stored in nine values. Fill packs these three side by side, so
// value 4 lands in slot 1.
constexpr int32_t kDiagonalValues[3] = {0, 4, 8};

// Nearest integer, halves away from zero, of a single-precision value.
int64_t Nearest(float v) { return static_cast<int64_t>(std::round(v)); }

} // namespace

CGradientCoef::CGradientCoef() = default;
CGradientCoef::~CGradientCoef() = default;

// Appends a copy, so existing indices stay valid and the new region gets the last one.
void CGradientCoef::AddRegion(const SGradientRegion& region) { m_regions.push_back(region); }

// Replaces the whole record, including its active and selected marks.
bool CGradientCoef::SetRegion(int32_t index, const SGradientRegion& region)
{
    if (index < 0 || index >= GetRegionCount())
        return false;
    m_regions[size_t(index)] = region;
    return true;
}

bool CGradientCoef::GetRegion(int32_t index, SGradientRegion* out) const
{
    if (index < 0 || index >= GetRegionCount() || !out)
        return false;
    *out = m_regions[size_t(index)];
    return true;
}

void CGradientCoef::RemoveAllRegions()
{
    m_regions.clear();
    m_bModified = 0;
}

// Keeps the regions with their position, size and selection, but clears their values and makes
// them inactive, so Fill skips them until AdjustPointValue activates them again.
void CGradientCoef::ResetRegions()
{
    for (SGradientRegion& r : m_regions) {
        r.active = 0;
        std::memset(r.points, 0, sizeof(r.points));
    }
    m_bModified = 0;
}

// Applies to later adjustments and to Normalize. Values already stored are not clamped again. min
// should be below max, or Normalize refuses to scale.
void CGradientCoef::SetRange(float min, float max)
{
    m_fMin = min;
    m_fMax = max;
}

void CGradientCoef::SelectRegion(int32_t index, bool selected)
{
    if (index >= 0 && index < GetRegionCount())
        m_regions[size_t(index)].selected = selected ? 1 : 0;
}

void CGradientCoef::SelectAllRegions(bool selected)
{
    for (SGradientRegion& r : m_regions)
        r.selected = selected ? 1 : 0;
}

// Matches the exact origin of a region, not a point inside it, and stops at the first match. A
// miss returns the region count, which is one past the last index, whereas GetFirstSelectedRegion
// returns -1.
int32_t CGradientCoef::SelectRegionAt(int32_t x, int32_t y, bool selected)
{
    for (size_t i = 0; i < m_regions.size(); ++i) {
        if (m_regions[i].x == x && m_regions[i].y == y) {
            m_regions[i].selected = selected ? 1 : 0;
            return int32_t(i);
        }
    }
    return GetRegionCount();
}

int32_t CGradientCoef::GetFirstSelectedRegion() const
{
    for (size_t i = 0; i < m_regions.size(); ++i)
        if (m_regions[i].selected)
            return int32_t(i);
    return -1;
}

bool CGradientCoef::ValidPoint(int32_t region, int32_t point, int32_t value) const
{
    return region >= 0 && region < GetRegionCount() && point >= 0 && point < 9 && value >= 0 && value < 9;
}

// Stores the value as given: no clamp, and neither the active mark nor m_bModified changes. A
// region filled only this way stays out of Fill unless it is already active.
bool CGradientCoef::SetPointValue(int32_t region, int32_t point, int32_t value, float v)
{
    if (!ValidPoint(region, point, value))
        return false;
    m_regions[size_t(region)].points[point][value] = v;
    return true;
}

bool CGradientCoef::GetPointValue(int32_t region, int32_t point, int32_t value, float* out) const
{
    if (!ValidPoint(region, point, value) || !out)
        return false;
    *out = m_regions[size_t(region)].points[point][value];
    return true;
}

// Unlike SetPointValue, this clamps the result and activates the region.
bool CGradientCoef::AdjustPointValue(int32_t region, int32_t point, int32_t value, float v, int32_t operation)
{
    if (!ValidPoint(region, point, value))
        return false;
    SGradientRegion& r = m_regions[size_t(region)];
    const float c = r.points[point][value];
    float result = c;
    switch (operation) {
    case 0: result = c + v; break;
    case 1: result = c - v; break;
    // Operations 2 and 3 change the value by v percent. With c = 0.5 and v = 10 they give 0.5 *
    // 110 / 100 = 0.55 and 0.5 * 90 / 100 = 0.45.
    case 2: result = c * (v + 100.0f) / 100.0f; break;
    case 3: result = c * (100.0f - v) / 100.0f; break;
    case 4: result = v; break;
    // An unknown operation keeps the value, but it is still clamped and the region still becomes
    // active.
    default: break;
    }
    // Clamped to the range; a result that is not a number takes the lower bound.
    if (!(result >= m_fMin))
        result = m_fMin;
    else if (result > m_fMax)
        result = m_fMax;
    r.points[point][value] = result;
    r.active = 1;
    m_bModified = 1;
    return true;
}

// Applies one change to the same point and value of each selected region. An invalid point or
// value changes nothing, as AdjustPointValue refuses it.
void CGradientCoef::AdjustSelectedPoints(int32_t point, int32_t value, float v, int32_t operation)
{
    for (size_t i = 0; i < m_regions.size(); ++i)
        if (m_regions[i].selected)
            AdjustPointValue(int32_t(i), point, value, v, operation);
}

bool CGradientCoef::GetRampSteps(int32_t region, int32_t value, float* stepX, float* stepY) const
{
    if (region < 0 || region >= GetRegionCount() || value < 0 || value >= 9 || !stepX || !stepY)
        return false;
    const SGradientRegion& r = m_regions[size_t(region)];
    // The steps divide by size - 1, so both sides need at least two pixels. With height 101 and
    // values -0.5 at point 1 and 0.5 at point 7, stepY is 1.0 / 100 = 0.01.
    if (r.width <= 1 || r.height <= 1)
        return false;
    *stepY = (r.points[7][value] - r.points[1][value]) / float(r.height - 1);
    *stepX = (r.points[5][value] - r.points[3][value]) / float(r.width - 1);
    return true;
}

// right and bottom are inclusive. Matches are appended to out without clearing it, in index order,
// and inactive regions are included.
void CGradientCoef::FindRegionsInRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                      std::vector<int32_t>* out) const
{
    if (!out)
        return;
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const SGradientRegion& r = m_regions[i];
        // Widened to 64 bits so that the far edge cannot overflow. A region at x = 10 with width 5
        // covers 10 to 14, so it matches left = 14 but not left = 15.
        if (int64_t(r.x) + r.width - 1 >= left && r.x <= right && int64_t(r.y) + r.height - 1 >= top &&
            r.y <= bottom)
            out->push_back(int32_t(i));
    }
}

// Gives the nine reference points pixel positions, row by row, so that entry 3 * i + j is row i,
// column j. An invalid region leaves the list empty.
void CGradientCoef::BuildPointGrid(int32_t region, std::vector<SGradientPoint>* ptCoef) const
{
    if (!ptCoef)
        return;
    ptCoef->clear();
    if (region < 0 || region >= GetRegionCount())
        return;
    const SGradientRegion& r = m_regions[size_t(region)];
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            SGradientPoint p;
            // Columns sit at the left edge, the middle and the right edge. For width 10 the
            // offsets are 0, 4.5 rounded to 5, and 9.
            const int64_t x = int64_t(r.x) + Nearest(float(j) * 0.5f * float(int64_t(r.width) - 1));
            const int64_t y = int64_t(r.y) + Nearest(float(i) * 0.5f * float(int64_t(r.height) - 1));
            p.x = int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
            p.y = int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
            std::memcpy(p.values, r.points[3 * i + j], sizeof(p.values));
            ptCoef->push_back(p);
        }
    }
}

float CGradientCoef::Interpolate(int32_t value, int32_t x, int32_t y, const SGradientPoint& ptLT,
                                 const SGradientPoint& ptRT, const SGradientPoint& ptLB,
                                 const SGradientPoint& ptRB) const
{
    if (value < 0 || value >= 9)
        return 0.0f;
    // Differences are taken in 64 bits because the corner coordinates may lie at opposite ends of
    // the int32_t range.
    const int64_t top = int64_t(ptRT.x) - ptLT.x;
    const int64_t bottom = int64_t(ptRB.x) - ptLB.x;
    const int64_t height = int64_t(ptLB.y) - ptLT.y;
    TQ_ASSERT_MSG(top != 0, "ptRT.x - ptLT.x");
    TQ_ASSERT_MSG(bottom != 0, "ptRB.x - ptLB.x");
    TQ_ASSERT_MSG(height != 0, "ptLB.y - ptLT.y");
    // Still needed after the assertions, which need not stop the program: a cell without width or
    // height would divide by zero.
    if (top == 0 || bottom == 0 || height == 0)
        return 0.0f;
    // Blends along the top edge by distance. With corners at x = 0 and x = 4, a pixel at x = 1
    // takes 3/4 of the left value and 1/4 of the right one.
    const float t = float(int64_t(ptRT.x) - x) / float(top) * ptLT.values[value] +
                    float(int64_t(x) - ptLT.x) / float(top) * ptRT.values[value];
    const float b = float(int64_t(ptRB.x) - x) / float(bottom) * ptLB.values[value] +
                    float(int64_t(x) - ptLB.x) / float(bottom) * ptRB.values[value];
    // Blends the two edge results by row in the same way: the top row gives t alone and the bottom
    // row gives b alone.
    return t * float(int64_t(ptLB.y) - y) / float(height) + b * float(int64_t(y) - ptLT.y) / float(height);
}

// Writes the deltas of the listed regions into a row-major w by h buffer. Pixels outside the
// active regions are not written, so the caller must clear the buffer first. Where regions
// overlap, the later one in the list replaces the earlier one; they are not added.
bool CGradientCoef::Fill(bool bilinear, bool diagonal, int32_t x0, int32_t y0, int32_t w, int32_t h,
                         const std::vector<int32_t>& regions, float* deltas) const
{
    if (w <= 0 || h <= 0 || !deltas)
        return regions.empty(); // nothing can be written
    const int32_t* values = diagonal ? kDiagonalValues : kMatrixValues;
    const int32_t count = diagonal ? 3 : 9;
    for (int32_t index : regions) {
        // Unknown indices are skipped and do not make the call fail.
        if (index < 0 || index >= GetRegionCount())
            continue;
        const SGradientRegion& r = m_regions[size_t(index)];
        if (!r.active)
            continue;
        // The part of the region inside the rectangle, as region rows k and columns l.
        const int64_t k0 = std::max<int64_t>(0, int64_t(y0) - r.y);
        // The end is exclusive. With y0 = 10, h = 20 and a region at y = 5 of height 10, k runs
        // from 5 to 9, which is rows 10 to 14.
        const int64_t k1 = std::min<int64_t>(r.height, int64_t(y0) + h - r.y);
        const int64_t l0 = std::max<int64_t>(0, int64_t(x0) - r.x);
        const int64_t l1 = std::min<int64_t>(r.width, int64_t(x0) + w - r.x);
        if (k0 >= k1 || l0 >= l1)
            continue;
        std::vector<SGradientPoint> grid;
        if (bilinear) {
            // Built once per region, as the nine positions do not depend on the pixel or the
            // value.
            BuildPointGrid(index, &grid);
            TQ_ASSERT_MSG(grid.size() == 9, "9 == ptCoef.size()");
            if (grid.size() != 9)
                continue;
        }
        for (int32_t slot = 0; slot < count; ++slot) {
            const int32_t e = values[slot];
            // A region one pixel wide or high has no ramp in that direction.
            const float stepY = r.height > 1 ? (r.points[7][e] - r.points[1][e]) / float(r.height - 1) : 0.0f;
            const float stepX = r.width > 1 ? (r.points[5][e] - r.points[3][e]) / float(r.width - 1) : 0.0f;
            for (int64_t k = k0; k < k1; ++k) {
                const int64_t y = int64_t(r.y) + k;
                // k0 keeps y - y0 from going negative, and the size_t product avoids 32-bit
                // overflow on large areas.
                float* row = deltas + (size_t(y - y0) * size_t(w)) * size_t(count);
                for (int64_t l = l0; l < l1; ++l) {
                    const int64_t x = int64_t(r.x) + l;
                    float v = 0.0f;
                    if (!bilinear) {
                        // Adds a vertical ramp from point 1 to point 7 and a horizontal one from
                        // point 3 to point 5. The corners and the centre play no part. With 0.2 at
                        // point 1 and 0.1 at point 3, the first pixel gets 0.3.
                        v = (r.points[1][e] + float(k) * stepY) + (r.points[3][e] + float(l) * stepX);
                    } else {
                        const SGradientPoint& c = grid[4];
                        // Pixels on the centre lines belong to the upper and left cells. For width
                        // 2 the middle column coincides with the right one, and this choice keeps
                        // both pixels in the left cell, which still has a width of 1.
                        const bool upper = y <= c.y, left = x <= c.x;
                        // First corner of one of four cells: 0, 1, 3 or 4. A pixel below and right
                        // of the centre gets 4, hence points 4, 5, 7 and 8.
                        const int32_t base = (upper ? 0 : 3) + (left ? 0 : 1);
                        v = Interpolate(e, int32_t(x), int32_t(y), grid[size_t(base)], grid[size_t(base + 1)],
                                        grid[size_t(base + 3)], grid[size_t(base + 4)]);
                    }
                    row[size_t(x - x0) * size_t(count) + size_t(slot)] = v;
                }
            }
        }
    }
    return true;
}

bool CGradientCoef::FillLinearMatrix(int32_t x0, int32_t y0, int32_t w, int32_t h,
                                     const std::vector<int32_t>& regions, float* deltas) const
{
    return Fill(false, false, x0, y0, w, h, regions, deltas);
}
bool CGradientCoef::FillLinearDiagonal(int32_t x0, int32_t y0, int32_t w, int32_t h,
                                       const std::vector<int32_t>& regions, float* deltas) const
{
    return Fill(false, true, x0, y0, w, h, regions, deltas);
}
// Refuses an empty rectangle or null buffer even with no regions listed, a case in which
// FillLinearMatrix returns true.
bool CGradientCoef::FillLinearMatrixChecked(int32_t x0, int32_t y0, int32_t w, int32_t h,
                                            const std::vector<int32_t>& regions, float* deltas) const
{
    return w > 0 && h > 0 && deltas && Fill(false, false, x0, y0, w, h, regions, deltas);
}
bool CGradientCoef::FillLinearDiagonalChecked(int32_t x0, int32_t y0, int32_t w, int32_t h,
                                              const std::vector<int32_t>& regions, float* deltas) const
{
    return w > 0 && h > 0 && deltas && Fill(false, true, x0, y0, w, h, regions, deltas);
}
// Uses all nine reference points, so corners and centre shape the result, unlike in the linear
// fills.
bool CGradientCoef::FillBilinearMatrix(int32_t x0, int32_t y0, int32_t w, int32_t h,
                                       const std::vector<int32_t>& regions, float* deltas) const
{
    return Fill(true, false, x0, y0, w, h, regions, deltas);
}
bool CGradientCoef::FillBilinearDiagonal(int32_t x0, int32_t y0, int32_t w, int32_t h,
                                         const std::vector<int32_t>& regions, float* deltas) const
{
    return Fill(true, true, x0, y0, w, h, regions, deltas);
}

// Divides by half the width of the range. For -2 to 2 the divisor is 2, so 1.0 becomes 0.5. No
// offset is subtracted, so a zero delta stays zero.
bool CGradientCoef::Normalize(const float* source, float* out, int64_t count) const
{
    if (!source || !out || count <= 0)
        return false;
    // Cleared first, so a refused range leaves zeros and not old data. source must not overlap
    // out, or it would be wiped before it is read.
    std::fill(out, out + count, 0.0f);
    if (m_fMin == -1.0f && m_fMax == 1.0f) {
        std::copy(source, source + count, out);
        return true;
    }
    const float half = (m_fMax - m_fMin) * 0.5f;
    // Written as a negated test so that a NaN range is refused along with an empty or reversed
    // one.
    if (!(half > 0.000001f)) {
        TQ_ASSERT_MSG(false, "0");
        return false;
    }
    for (int64_t i = 0; i < count; ++i)
        out[i] = source[i] / half;
    return true;
}

bool CGradientCoef::NormalizeMatrix(const float* source, float* out, int32_t pixels) const
{
    return Normalize(source, out, int64_t(pixels) * 9);
}
bool CGradientCoef::NormalizeDiagonal(const float* source, float* out, int32_t pixels) const
{
    return Normalize(source, out, int64_t(pixels) * 3);
}

// Finds the touched regions, fills a zeroed work buffer and scales it into out. Returning false
// leaves out unwritten. If only inactive regions are touched, the result is true with all deltas
// zero.
bool CGradientCoef::Compute(bool diagonal, int32_t x, int32_t y, int32_t w, int32_t h, float* out) const
{
    if (w < 1 || h < 1 || !out)
        return false;
    std::vector<int32_t> regions;
    // Turns the size into the inclusive right and bottom edges that FindRegionsInRect expects,
    // capped so they fit an int32_t.
    FindRegionsInRect(x, y, int32_t(std::min<int64_t>(int64_t(x) + w - 1, INT32_MAX)),
                      int32_t(std::min<int64_t>(int64_t(y) + h - 1, INT32_MAX)), &regions);
    if (regions.empty())
        return false;
    const int64_t count = int64_t(w) * h * (diagonal ? 3 : 9);
    // The trailing parentheses zero the buffer, which Fill needs because it writes only the
    // covered pixels. nothrow turns a failed allocation into the null test below.
    std::unique_ptr<float[]> work(new (std::nothrow) float[size_t(count)]());
    if (!work)
        return false;
    // IsBilinear picks the fill method for the whole object, so all regions in one call are shaped
    // the same way.
    if (!Fill(IsBilinear(), diagonal, x, y, w, h, regions, work.get()))
        return false;
    Normalize(work.get(), out, count);
    return true;
}

// out must hold w * h * 9 floats.
bool CGradientCoef::ComputeMatrixDeltas(int32_t x, int32_t y, int32_t w, int32_t h, float* out) const
{
    return Compute(false, x, y, w, h, out);
}
// out must hold w * h * 3 floats, the diagonal values only.
bool CGradientCoef::ComputeDiagonalDeltas(int32_t x, int32_t y, int32_t w, int32_t h, float* out) const
{
    return Compute(true, x, y, w, h, out);
}
