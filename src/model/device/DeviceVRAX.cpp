// IVRAX of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/VRAX.h"

// Getters bypass Marked, so reading through the device does not touch its modified state.
bool CDeviceBase::GetVRAXStatus()
{
    return m_vrax->GetVRAXStatus();
}

bool CDeviceBase::SetVRAXStatus(bool status)
{
    return Marked<MarksDevice("IVRAX", "SetVRAXStatus")>(m_vrax->SetVRAXStatus(status));
}

int32_t CDeviceBase::GetCalibrationType()
{
    return m_vrax->GetCalibrationType();
}

bool CDeviceBase::SetCalibrationType(int32_t type)
{
    return Marked<MarksDevice("IVRAX", "SetCalibrationType")>(m_vrax->SetCalibrationType(type));
}

int32_t CDeviceBase::GetScreenShowInfo()
{
    return m_vrax->GetScreenShowInfo();
}

bool CDeviceBase::SetScreenShowInfo(int32_t info)
{
    return Marked<MarksDevice("IVRAX", "SetScreenShowInfo")>(m_vrax->SetScreenShowInfo(info));
}

// Setting, removing and clearing seam data each go through Marked under their own name, so the
// marking table decides for each of them separately.
bool CDeviceBase::SetSeamRealData(const SSeamRealData& data)
{
    return Marked<MarksDevice("IVRAX", "SetSeamRealData")>(m_vrax->SetSeamRealData(data));
}

bool CDeviceBase::RemoveSeamRealData(const SSeamArea& area)
{
    return Marked<MarksDevice("IVRAX", "RemoveSeamRealData")>(m_vrax->RemoveSeamRealData(area));
}

bool CDeviceBase::ClearSeamRealData()
{
    return Marked<MarksDevice("IVRAX", "ClearSeamRealData")>(m_vrax->ClearSeamRealData());
}

// The data comes back through out. The bool is the feature object's own result and does not pass
// through Marked, so true here does not count as a change of the device.
bool CDeviceBase::GetSeamRealDataMap(SeamRealDataMap& out)
{
    return m_vrax->GetSeamRealDataMap(out);
}

bool CDeviceBase::GetSeamRealDataList(std::vector<SSeamRealData>& out)
{
    return m_vrax->GetSeamRealDataList(out);
}

// The call names a type and an amount but no seam area; which entries it reaches is decided in the
// feature object.
bool CDeviceBase::AdjustSeamRealData(int32_t type, double amount)
{
    return Marked<MarksDevice("IVRAX", "AdjustSeamRealData")>(m_vrax->AdjustSeamRealData(type, amount));
}

// The first argument is forwarded although it is named unused, which keeps this signature in step
// with the feature object's.
bool CDeviceBase::FillSeamValues(int32_t unused, int32_t value)
{
    return Marked<MarksDevice("IVRAX", "FillSeamValues")>(m_vrax->FillSeamValues(unused, value));
}

// Takes an area where FillSeamValues takes a plain number first, so the two calls are not
// interchangeable.
bool CDeviceBase::FillSeamDelta(const SSeamArea& area, int32_t value)
{
    return Marked<MarksDevice("IVRAX", "FillSeamDelta")>(m_vrax->FillSeamDelta(area, value));
}

bool CDeviceBase::SetSeamDeltaData(const SSeamDeltaData& data)
{
    return Marked<MarksDevice("IVRAX", "SetSeamDeltaData")>(m_vrax->SetSeamDeltaData(data));
}

bool CDeviceBase::RemoveSeamDeltaData(const SSeamArea& area)
{
    return Marked<MarksDevice("IVRAX", "RemoveSeamDeltaData")>(m_vrax->RemoveSeamDeltaData(area));
}

bool CDeviceBase::ClearSeamDeltaData()
{
    return Marked<MarksDevice("IVRAX", "ClearSeamDeltaData")>(m_vrax->ClearSeamDeltaData());
}

// As with GetSeamRealDataMap, the bool reports on the read and does not mark the device.
bool CDeviceBase::GetSeamDeltaDataMap(SeamDeltaDataMap& out)
{
    return m_vrax->GetSeamDeltaDataMap(out);
}

// Same parameters as AdjustSeamRealData; only the method name and the marking string separate the
// two, so keep both right when copying either.
bool CDeviceBase::AdjustSeamDeltaData(int32_t type, double amount)
{
    return Marked<MarksDevice("IVRAX", "AdjustSeamDeltaData")>(m_vrax->AdjustSeamDeltaData(type, amount));
}
