#pragma once
// Tone curves and their processor table; see IColorCurves.
#include <array>

#include "VelmoraTQModel/IColorCurves.h"
#include "lock/RWLock.h"

class CColorCurves {
public:
    static constexpr int32_t kCurveTypeCount = 4;

    CColorCurves();
    CColorCurves(const CColorCurves&) = delete;
    CColorCurves& operator=(const CColorCurves&) = delete;

    bool SetColorCurvesEnable(bool enable);
    bool GetColorCurvesEnable() const;
    bool SetCurCurvesType(int32_t type);
    int32_t GetCurCurvesType() const;
    bool SetCurvePoints(int32_t type, const CurvePointList& points);
    CurvePointList GetCurvesPoints(int32_t type) const;
    bool SetCurCurvesLock(bool lock);
    bool GetCurCurvesLock() const;
    bool SetReferencePosition(const CurvePointList& points);
    CurvePointList GetReferencePosition() const;
    std::vector<int32_t> GetCurvesTable(int32_t type, int32_t kind) const;

    // Restores the flags, type, curves and reference points; the sampled
    // reference line stays as it is.
    void Reset();

    // One table value in the processor's fixed-point form for a table kind
    // (0, 1 or 2): integer part, two fraction bits, two's complement within
    // 16, 18 or 20 bits. Other kinds give 0.
    static int32_t EncodeTableValue(float value, int32_t kind);

private:
    mutable CRWLock m_lock;
    bool m_bOnOff = false;
    bool m_bCurvesIsLock = false;
    int32_t m_curCurvesType = 0;
    std::array<CurvePointList, kCurveTypeCount> m_curves;
    CurvePointList m_referenceCurve;
    std::vector<std::pair<double, double>> m_referenceSamples;
};
