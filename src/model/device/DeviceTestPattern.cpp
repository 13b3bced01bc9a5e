// ITestPattern of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/TestPattern.h"

// The feature setter runs first, because its result is the argument of Marked. MarksDevice is
// evaluated as a template argument, so the choice for this setter is fixed at compile time.
bool CDeviceBase::SetTestPatternEnable(bool enable)
{
    return Marked<MarksDevice("ITestPattern", "SetTestPatternEnable")>(m_testPattern->SetTestPatternEnable(enable));
}

bool CDeviceBase::GetTestPatternEnable()
{
    return m_testPattern->GetTestPatternEnable();
}

bool CDeviceBase::SetTestPatternType(int32_t type)
{
    return Marked<MarksDevice("ITestPattern", "SetTestPatternType")>(m_testPattern->SetTestPatternType(type));
}

int32_t CDeviceBase::GetTestPatternType()
{
    return m_testPattern->GetTestPatternType();
}

// Spelled with a lower-case p here, in the getter and in the string handed to MarksDevice. The
// compiler does not tie that string to the method, so a rename has to change them together.
bool CDeviceBase::SetTestpatternFormat(uint64_t packed)
{
    return Marked<MarksDevice("ITestPattern", "SetTestpatternFormat")>(m_testPattern->SetTestpatternFormat(packed));
}

uint64_t CDeviceBase::GetTestpatternFormat()
{
    return m_testPattern->GetTestpatternFormat();
}

std::string CDeviceBase::GetTestPatternPictureString()
{
    return m_testPattern->GetTestPatternPictureString();
}

// This pair carries no TestPattern prefix, so the plain name Adjustment is taken within the device
// class.
bool CDeviceBase::SetAdjustment(const STestPatternAdjustment& adjustment)
{
    return Marked<MarksDevice("ITestPattern", "SetAdjustment")>(m_testPattern->SetAdjustment(adjustment));
}

STestPatternAdjustment CDeviceBase::GetAdjustment()
{
    return m_testPattern->GetAdjustment();
}

bool CDeviceBase::SetCustomColor(const STestPatternColor& color)
{
    return Marked<MarksDevice("ITestPattern", "SetCustomColor")>(m_testPattern->SetCustomColor(color));
}

STestPatternColor CDeviceBase::GetCustomColor()
{
    return m_testPattern->GetCustomColor();
}

// Pointer and length go on unread; a null pointer or a zero length is left to the feature object.
bool CDeviceBase::SetTestPatternPicture(const uint8_t* bytes, uint64_t length)
{
    return Marked<MarksDevice("ITestPattern", "SetTestPatternPicture")>(m_testPattern->SetTestPatternPicture(bytes, length));
}

// Data, size and digest come from three separate calls with no lock held across them here, so a
// caller combining them must keep the picture from being replaced in between.
SharedBytes CDeviceBase::GetTestPatternPictureData()
{
    return m_testPattern->GetTestPatternPictureData();
}

uint64_t CDeviceBase::GetTestPatternPictureSize()
{
    return m_testPattern->GetTestPatternPictureSize();
}

std::string CDeviceBase::GetTestPatternPictureDigest()
{
    return m_testPattern->GetTestPatternPictureDigest();
}
