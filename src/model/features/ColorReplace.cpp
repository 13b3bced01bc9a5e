/*
 * Stores the settings of a colour replacement and tells the caller whether a write changed them. A
 * setter takes the write lock, compares the new record with the held one through the matching Same
 * overload, and returns true when it has stored something. Getters return copies made under the
 * read lock. The on/off flag stands apart: the records can be written and read whatever its value.
 */
#include "features/ColorReplace.h"

#include "VelmoraTQModel/ModelTypes.h"

using tqmodel::SameWithin;

namespace {

// Exact comparison, reserved members included, so a change in a reserved member alone counts as a
// change.
bool Same(const SOriTargetColor& a, const SOriTargetColor& b)
{
    return a.originalR == b.originalR && a.originalG == b.originalG && a.originalB == b.originalB &&
           a.originalReserved == b.originalReserved && a.targetR == b.targetR && a.targetG == b.targetG &&
           a.targetB == b.targetB && a.targetReserved == b.targetReserved;
}

// A tolerance that differs by too little for SameWithin keeps its old value, and later small steps
// are still measured from that old value.
bool Same(const SReplaceRule& a, const SReplaceRule& b)
{
    return SameWithin(a.dColorTolerance, b.dColorTolerance) &&
           SameWithin(a.dBrightnessTolerance, b.dBrightnessTolerance) && a.bApplyToHue == b.bApplyToHue &&
           a.bApplyToSaturation == b.bApplyToSaturation && a.bApplyToBrightness == b.bApplyToBrightness;
}

bool Same(const SReplaceShow& a, const SReplaceShow& b)
{
    return SameWithin(a.dSoftness, b.dSoftness) && SameWithin(a.dStrength, b.dStrength) &&
           a.bViewMatte == b.bViewMatte && a.eMethod == b.eMethod && a.bSkinToneProtection == b.bSkinToneProtection;
}

// The caller must already hold the write lock, and T needs a Same overload declared above.
template <class T>
bool StoreIfChanged(T& stored, const T& value)
{
    if (Same(stored, value))
        return false;
    stored = value;
    return true;
}

} // namespace

bool CColorReplace::SetColorReplaceEnable(bool enable)
{
    CWriteLockGuard guard(&m_lock);
    if (m_bOnOff == enable)
        return false;
    m_bOnOff = enable;
    return true;
}

bool CColorReplace::GetColorReplaceEnable() const
{
    CReadLockGuard guard(&m_lock);
    return m_bOnOff;
}

bool CColorReplace::SetOriTargetColor(const SOriTargetColor& color)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_color, color);
}

SOriTargetColor CColorReplace::GetOriTargetColor() const
{
    CReadLockGuard guard(&m_lock);
    return m_color;
}

bool CColorReplace::SetReplaceRule(const SReplaceRule& rule)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_rule, rule);
}

SReplaceRule CColorReplace::GetReplaceRule() const
{
    CReadLockGuard guard(&m_lock);
    return m_rule;
}

bool CColorReplace::SetColorReplaceShow(const SReplaceShow& show)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_show, show);
}

SReplaceShow CColorReplace::GetColorReplaceShow() const
{
    CReadLockGuard guard(&m_lock);
    return m_show;
}

// Gives no change result, unlike the setters.
void CColorReplace::Reset()
{
    CWriteLockGuard guard(&m_lock);
    m_bOnOff = false;
    m_color = SOriTargetColor();
    m_rule = SReplaceRule();
    m_show = SReplaceShow();
}
