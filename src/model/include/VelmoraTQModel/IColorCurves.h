#pragma once
// Tone curves of one processor: four curves of normalised points and the
// pixel corners of the curve editor, from which the processor's curve table
// is computed.
#include <cstdint>
#include <vector>

// x from 0 (left) to 1 (right) is the input level, y from 0 (top) to 1
// (bottom) one minus the output level; reference points are editor pixels.
struct SCurvePoint {
    float x = 0.0f;
    float y = 0.0f;
};

using CurvePointList = std::vector<SCurvePoint>;

class IColorCurves {
public:
    virtual bool SetColorCurvesEnable(bool enable) = 0;
    virtual bool GetColorCurvesEnable() = 0;
    virtual bool SetCurCurvesType(int32_t type) = 0;
    virtual int32_t GetCurCurvesType() = 0;
    virtual bool SetCurvePoints(int32_t type, const CurvePointList& points) = 0;
    virtual CurvePointList GetCurvesPoints(int32_t type) = 0;
    virtual bool SetCurCurvesLock(bool lock) = 0;
    virtual bool GetCurCurvesLock() = 0;
    virtual bool SetReferencePosition(const CurvePointList& points) = 0;
    virtual CurvePointList GetReferencePosition() = 0;
    // Kind 0: 256 entries, 1: 1024, 2: 4096; empty when no table can be built.
    virtual std::vector<int32_t> GetCurvesTable(int32_t type, int32_t kind) = 0;

protected:
    ~IColorCurves() = default;
};
