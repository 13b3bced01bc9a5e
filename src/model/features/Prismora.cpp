/*
 * Holds an on/off flag and one list with two arrays, HSV colours and RGB white/black points, under
 * a single lock. Setters compare before writing and return true when something was stored; colour
 * components go through SameWithin, so a difference it accepts counts as no change. Getters return
 * copies, and an index out of range gives a value-initialised colour.
 */
#include "features/Prismora.h"

#include "VelmoraTQModel/ModelTypes.h"

using tqmodel::SameWithin;

namespace {

bool Same(const SPrismoraHSV& a, const SPrismoraHSV& b)
{
    return SameWithin(a.hue, b.hue) && SameWithin(a.saturation, b.saturation) && SameWithin(a.value, b.value);
}

bool Same(const SPrismoraRGB& a, const SPrismoraRGB& b)
{
    return SameWithin(a.red, b.red) && SameWithin(a.green, b.green) && SameWithin(a.blue, b.blue);
}

} // namespace

bool CPrismora::SetPrismoraEnable(bool enable)
{
    CWriteLockGuard guard(&m_lock);
    if (m_bOnOff == enable)
        return false;
    m_bOnOff = enable;
    return true;
}

bool CPrismora::GetPrismoraEnable() const
{
    CReadLockGuard guard(&m_lock);
    return m_bOnOff;
}

bool CPrismora::SetPrismoraList(const SPrismoraList& list)
{
    CWriteLockGuard guard(&m_lock);
    bool same = true;
    // Both loops stop at the first difference, and the second doesn't start once one was found. A
    // single differing component replaces the whole list, including components that were within
    // tolerance.
    for (int32_t i = 0; i < kPrismoraColorCount && same; ++i)
        same = Same(m_list.colors[i], list.colors[i]);
    for (int32_t i = 0; i < kPrismoraWhiteBlackCount && same; ++i)
        same = Same(m_list.whiteBlack[i], list.whiteBlack[i]);
    if (same)
        return false;
    m_list = list;
    return true;
}

SPrismoraList CPrismora::GetPrismoraList() const
{
    CReadLockGuard guard(&m_lock);
    return m_list;
}

bool CPrismora::SetColorHSV(int32_t index, const SPrismoraHSV& color)
{
    if (index < 0 || index >= kPrismoraColorCount)
        return false;
    CWriteLockGuard guard(&m_lock);
    // On a match the stored colour is kept rather than the new one, so later calls are still
    // measured against the same reference.
    if (Same(m_list.colors[index], color))
        return false;
    m_list.colors[index] = color;
    return true;
}

SPrismoraHSV CPrismora::GetColorHSV(int32_t index) const
{
    if (index < 0 || index >= kPrismoraColorCount)
        return {};
    CReadLockGuard guard(&m_lock);
    return m_list.colors[index];
}

bool CPrismora::SetColorRGB(int32_t index, const SPrismoraRGB& color)
{
    if (index < 0 || index >= kPrismoraWhiteBlackCount)
        return false;
    CWriteLockGuard guard(&m_lock);
    if (Same(m_list.whiteBlack[index], color))
        return false;
    m_list.whiteBlack[index] = color;
    return true;
}

SPrismoraRGB CPrismora::GetColorRGB(int32_t index) const
{
    if (index < 0 || index >= kPrismoraWhiteBlackCount)
        return {};
    CReadLockGuard guard(&m_lock);
    return m_list.whiteBlack[index];
}

void CPrismora::Reset()
{
    CWriteLockGuard guard(&m_lock);
    // Flag and list change under one guard, so no getter can run between the two writes.
    m_bOnOff = false;
    m_list = SPrismoraList();
}
