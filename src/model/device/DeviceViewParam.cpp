// IViewParam of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/ViewParam.h"

// The new value reaches the feature object before Marked sees the result, so any marking comes
// after the value has been handed over.
bool CDeviceBase::SetCanvasSelectItem(int32_t item)
{
    return Marked<MarksDevice("IViewParam", "SetCanvasSelectItem")>(m_viewParam->SetCanvasSelectItem(item));
}

int32_t CDeviceBase::GetCanvasSelectItem()
{
    return m_viewParam->GetCanvasSelectItem();
}

// The size travels as one 64-bit value that is neither unpacked nor checked here; the getter
// returns the same packed type.
bool CDeviceBase::SetCanvasSize(uint64_t packed)
{
    return Marked<MarksDevice("IViewParam", "SetCanvasSize")>(m_viewParam->SetCanvasSize(packed));
}

uint64_t CDeviceBase::GetCanvasSize()
{
    return m_viewParam->GetCanvasSize();
}

// The whole structure is handed over in one call, so a caller changing a single field first reads
// the current one with GetBackgroundInfo.
bool CDeviceBase::SetBackgroundInfo(const SBackgroundInfo& info)
{
    return Marked<MarksDevice("IViewParam", "SetBackgroundInfo")>(m_viewParam->SetBackgroundInfo(info));
}

SBackgroundInfo CDeviceBase::GetBackgroundInfo()
{
    return m_viewParam->GetBackgroundInfo();
}

// The bytes are passed on by pointer with their length, and nothing is copied or checked at this
// level.
bool CDeviceBase::SetBackgroundPicture(const uint8_t* bytes, uint64_t length)
{
    return Marked<MarksDevice("IViewParam", "SetBackgroundPicture")>(m_viewParam->SetBackgroundPicture(bytes, length));
}

// Signed, while SetBackgroundPicture takes an unsigned length; a caller comparing the two has to
// convert.
int64_t CDeviceBase::GetBackgroundPictureSize()
{
    return m_viewParam->GetBackgroundPictureSize();
}

SharedBytes CDeviceBase::GetBackgroundPictureData()
{
    return m_viewParam->GetBackgroundPictureData();
}

// Data, size and digest are read by separate calls and no lock spans them here, so they describe
// one picture only if no setter runs in between.
std::string CDeviceBase::GetBackgroundPictureDigest()
{
    return m_viewParam->GetBackgroundPictureDigest();
}

bool CDeviceBase::SetGridInfo(const SGridInfo& grid)
{
    return Marked<MarksDevice("IViewParam", "SetGridInfo")>(m_viewParam->SetGridInfo(grid));
}

SGridInfo CDeviceBase::GetGridInfo()
{
    return m_viewParam->GetGridInfo();
}

bool CDeviceBase::SetHDREnable(bool enable)
{
    return Marked<MarksDevice("IViewParam", "SetHDREnable")>(m_viewParam->SetHDREnable(enable));
}

bool CDeviceBase::GetHDREnable()
{
    return m_viewParam->GetHDREnable();
}

bool CDeviceBase::SetCanvasEditEnable(bool enable)
{
    return Marked<MarksDevice("IViewParam", "SetCanvasEditEnable")>(m_viewParam->SetCanvasEditEnable(enable));
}

bool CDeviceBase::GetCanvasEditEnable()
{
    return m_viewParam->GetCanvasEditEnable();
}

bool CDeviceBase::SetShowGroupName(bool show)
{
    return Marked<MarksDevice("IViewParam", "SetShowGroupName")>(m_viewParam->SetShowGroupName(show));
}

bool CDeviceBase::GetShowGroupName()
{
    return m_viewParam->GetShowGroupName();
}

// No range is enforced here; the double goes to the feature object as given.
bool CDeviceBase::SetViewScaling(double scaling)
{
    return Marked<MarksDevice("IViewParam", "SetViewScaling")>(m_viewParam->SetViewScaling(scaling));
}

double CDeviceBase::GetViewScaling()
{
    return m_viewParam->GetViewScaling();
}

// Packed into 64 bits like the canvas size, and likewise passed through without being split.
bool CDeviceBase::SetViewStartPos(uint64_t packed)
{
    return Marked<MarksDevice("IViewParam", "SetViewStartPos")>(m_viewParam->SetViewStartPos(packed));
}

uint64_t CDeviceBase::GetViewStartPos()
{
    return m_viewParam->GetViewStartPos();
}
