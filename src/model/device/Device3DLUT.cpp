// I3DLUT of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/3DLUT.h"

bool CDeviceBase::Set3DLUTEnable(bool enable)
{
    return Marked<MarksDevice("I3DLUT", "Set3DLUTEnable")>(m_lut3D->Set3DLUTEnable(enable));
}

bool CDeviceBase::Get3DLUTEnable()
{
    return m_lut3D->Get3DLUTEnable();
}

bool CDeviceBase::Set3DLUTStrength(double strength)
{
    return Marked<MarksDevice("I3DLUT", "Set3DLUTStrength")>(m_lut3D->Set3DLUTStrength(strength));
}

double CDeviceBase::Get3DLUTStrength()
{
    return m_lut3D->Get3DLUTStrength();
}

bool CDeviceBase::Set3DLUTTable(const S3DLUTEntry* entries)
{
    return Marked<MarksDevice("I3DLUT", "Set3DLUTTable")>(m_lut3D->Set3DLUTTable(entries));
}

S3DLUTEntry* CDeviceBase::Get3DLUTTable()
{
    return m_lut3D->Get3DLUTTable();
}

bool CDeviceBase::Set3DLUTFileName(const std::string& name)
{
    return Marked<MarksDevice("I3DLUT", "Set3DLUTFileName")>(m_lut3D->Set3DLUTFileName(name));
}

std::string CDeviceBase::Get3DLUTFileName()
{
    return m_lut3D->Get3DLUTFileName();
}

bool CDeviceBase::Set3DLUTTitle(const std::string& title)
{
    return Marked<MarksDevice("I3DLUT", "Set3DLUTTitle")>(m_lut3D->Set3DLUTTitle(title));
}

std::string CDeviceBase::Get3DLUTTitle()
{
    return m_lut3D->Get3DLUTTitle();
}
