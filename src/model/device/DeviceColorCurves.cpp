// IColorCurves of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/ColorCurves.h"

bool CDeviceBase::SetColorCurvesEnable(bool enable)
{
    return Marked<MarksDevice("IColorCurves", "SetColorCurvesEnable")>(m_colorCurves->SetColorCurvesEnable(enable));
}

bool CDeviceBase::GetColorCurvesEnable()
{
    return m_colorCurves->GetColorCurvesEnable();
}

bool CDeviceBase::SetCurCurvesType(int32_t type)
{
    return Marked<MarksDevice("IColorCurves", "SetCurCurvesType")>(m_colorCurves->SetCurCurvesType(type));
}

int32_t CDeviceBase::GetCurCurvesType()
{
    return m_colorCurves->GetCurCurvesType();
}

bool CDeviceBase::SetCurvePoints(int32_t type, const CurvePointList& points)
{
    return Marked<MarksDevice("IColorCurves", "SetCurvePoints")>(m_colorCurves->SetCurvePoints(type, points));
}

CurvePointList CDeviceBase::GetCurvesPoints(int32_t type)
{
    return m_colorCurves->GetCurvesPoints(type);
}

bool CDeviceBase::SetCurCurvesLock(bool lock)
{
    return Marked<MarksDevice("IColorCurves", "SetCurCurvesLock")>(m_colorCurves->SetCurCurvesLock(lock));
}

bool CDeviceBase::GetCurCurvesLock()
{
    return m_colorCurves->GetCurCurvesLock();
}

bool CDeviceBase::SetReferencePosition(const CurvePointList& points)
{
    return Marked<MarksDevice("IColorCurves", "SetReferencePosition")>(m_colorCurves->SetReferencePosition(points));
}

CurvePointList CDeviceBase::GetReferencePosition()
{
    return m_colorCurves->GetReferencePosition();
}

std::vector<int32_t> CDeviceBase::GetCurvesTable(int32_t type, int32_t kind)
{
    return m_colorCurves->GetCurvesTable(type, kind);
}
