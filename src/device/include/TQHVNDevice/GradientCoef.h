#pragma once
// Smooth coefficient corrections over rectangular screen regions. Each
// region carries nine reference points on a 3 x 3 grid (point 3 x row +
// column), each point nine values, one per word of a chroma record (the
// brightness deltas use values 0, 4 and 8). For a rectangle of the screen
// the object computes per-pixel deltas: in linear mode a horizontal ramp
// (middle-left to middle-right point) plus a vertical ramp (top-middle to
// bottom-middle point); in bilinear mode a piecewise bilinear surface through
// the nine points. Only active regions (edited through AdjustPointValue)
// contribute; where regions overlap, the later one wins. Deltas are scaled
// by half the value range, so a value of half the range is the full scale.
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>
#include <vector>

struct SGradientRegion {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t selected = 0;
    uint8_t active = 0;
    float points[9][9] = {}; // [point][value]
};

struct SGradientPoint {
    int32_t x = 0;
    int32_t y = 0;
    float values[9] = {};
};

class TQHVNDEVICE_EXPORT CGradientCoef {
public:
    CGradientCoef();
    ~CGradientCoef();

    // Regions
    void AddRegion(const SGradientRegion& region);
    bool SetRegion(int32_t index, const SGradientRegion& region);
    bool GetRegion(int32_t index, SGradientRegion* out) const;
    int32_t GetRegionCount() const { return int32_t(m_regions.size()); }
    void RemoveAllRegions();
    // Every region inactive with all point values 0; positions, sizes and selection stay.
    void ResetRegions();
    void SetRange(float min, float max);
    void SetBilinear(bool bilinear) { m_bBilinear = bilinear ? 1 : 0; }
    bool IsBilinear() const { return m_bBilinear != 0; }
    bool IsModified() const { return m_bModified != 0; }

    // Selection
    void SelectRegion(int32_t index, bool selected);
    void SelectAllRegions(bool selected);
    // The first region whose x and y equal the arguments; GetRegionCount() when none does.
    int32_t SelectRegionAt(int32_t x, int32_t y, bool selected);
    // -1 when no region is selected.
    int32_t GetFirstSelectedRegion() const;

    // Point values: region, point (0..8), value (0..8); false for an index out of range.
    bool SetPointValue(int32_t region, int32_t point, int32_t value, float v);
    bool GetPointValue(int32_t region, int32_t point, int32_t value, float* out) const;
    // Operation 0 adds v, 1 subtracts it, 2 raises by v percent, 3 lowers by
    // v percent, 4 sets v, any other keeps the value; the result is clamped to
    // the range, the region becomes active and the object modified.
    bool AdjustPointValue(int32_t region, int32_t point, int32_t value, float v, int32_t operation);
    void AdjustSelectedPoints(int32_t point, int32_t value, float v, int32_t operation);

    // Steps per row and column of the linear ramps; false (outputs untouched)
    // for an invalid region or one a single pixel wide or high.
    bool GetRampSteps(int32_t region, int32_t value, float* stepX, float* stepY) const;
    // Appends the indices of every region overlapping the inclusive rectangle.
    void FindRegionsInRect(int32_t left, int32_t top, int32_t right, int32_t bottom, std::vector<int32_t>* out) const;
    // The nine grid points of a region in grid order (empty for an invalid region).
    void BuildPointGrid(int32_t region, std::vector<SGradientPoint>* ptCoef) const;
    // One bilinear value between four corner points (0 when two of them share an x, or the top and bottom a y).
    float Interpolate(int32_t value, int32_t x, int32_t y, const SGradientPoint& ptLT, const SGradientPoint& ptRT,
                      const SGradientPoint& ptLB, const SGradientPoint& ptRB) const;

    // Fills of a delta buffer over (x0, y0, w, h), 9 floats (matrix) or 3
    // (diagonal) a pixel, row by row, from the listed regions.
    bool FillLinearMatrix(int32_t x0, int32_t y0, int32_t w, int32_t h, const std::vector<int32_t>& regions,
                          float* deltas) const;
    bool FillLinearDiagonal(int32_t x0, int32_t y0, int32_t w, int32_t h, const std::vector<int32_t>& regions,
                            float* deltas) const;
    bool FillLinearMatrixChecked(int32_t x0, int32_t y0, int32_t w, int32_t h, const std::vector<int32_t>& regions,
                                 float* deltas) const;
    bool FillLinearDiagonalChecked(int32_t x0, int32_t y0, int32_t w, int32_t h, const std::vector<int32_t>& regions,
                                   float* deltas) const;
    bool FillBilinearMatrix(int32_t x0, int32_t y0, int32_t w, int32_t h, const std::vector<int32_t>& regions,
                            float* deltas) const;
    bool FillBilinearDiagonal(int32_t x0, int32_t y0, int32_t w, int32_t h, const std::vector<int32_t>& regions,
                              float* deltas) const;

    // Scales deltas by half the range (copied as they are for the range -1 to 1).
    bool NormalizeMatrix(const float* source, float* out, int32_t pixels) const;
    bool NormalizeDiagonal(const float* source, float* out, int32_t pixels) const;

    // The deltas of a rectangle: false for an empty rectangle, a null
    // output, or no region overlapping it (output untouched).
    bool ComputeMatrixDeltas(int32_t x, int32_t y, int32_t w, int32_t h, float* out) const;
    bool ComputeDiagonalDeltas(int32_t x, int32_t y, int32_t w, int32_t h, float* out) const;

private:
    bool ValidPoint(int32_t region, int32_t point, int32_t value) const;
    bool Fill(bool bilinear, bool diagonal, int32_t x0, int32_t y0, int32_t w, int32_t h,
              const std::vector<int32_t>& regions, float* deltas) const;
    bool Normalize(const float* source, float* out, int64_t count) const;
    bool Compute(bool diagonal, int32_t x, int32_t y, int32_t w, int32_t h, float* out) const;

    std::vector<SGradientRegion> m_regions;
    float m_fMin = 0.0f;
    float m_fMax = 0.0f;
    uint8_t m_bModified = 0;
    uint8_t m_bBilinear = 0;
};
