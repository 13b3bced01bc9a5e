/*
 * Holds the dynamic gamut state of one device behind a lock and compares it with that of another
 * device. Setters return true when the stored value changed. Copying, comparing and diffing work
 * on a Snapshot of the on/off flag and the colour space, so the custom gamut, the luma table and
 * the colour temperature flag take no part in them.
 */
#include "features/DynaGamut.h"

#include "features/ColorSpaceCommand.h"

bool CDynaGamut::SetDynaOnOff(bool on)
{
    CWriteLockGuard guard(&m_lock);
    if (m_bDynaOnOff == on)
        return false;
    m_bDynaOnOff = on;
    return true;
}

bool CDynaGamut::GetDynaOnOff() const
{
    CReadLockGuard guard(&m_lock);
    return m_bDynaOnOff;
}

bool CDynaGamut::SetDynaColorSpace(const SDynaColorSpace& space)
{
    CWriteLockGuard guard(&m_lock);
    // Written with != because that is the comparison used for colour spaces throughout this class.
    if (!(m_space != space))
        return false;
    m_space = space;
    return true;
}

SDynaColorSpace CDynaGamut::GetDynaColorSpace() const
{
    CReadLockGuard guard(&m_lock);
    return m_space;
}

bool CDynaGamut::SetCustomColorGamut(const SDColorGamutInfo& gamut)
{
    CWriteLockGuard guard(&m_lock);
    if (m_customGamut == gamut)
        return false;
    m_customGamut = gamut;
    return true;
}

SDColorGamutInfo CDynaGamut::GetCustomColorGamut() const
{
    CReadLockGuard guard(&m_lock);
    return m_customGamut;
}

bool CDynaGamut::SetDynaGamutLumaPercent(uint32_t paramId, int32_t value)
{
    // Keeps the low eight bits, so 300 is stored as 44 and -1 as 255. The comparison below uses
    // the reduced byte, so 300 after 44 reports no change.
    const uint8_t byte = uint8_t(value);
    CWriteLockGuard guard(&m_lock);
    auto found = m_luma.find(paramId);
    if (found != m_luma.end() && found->second == byte)
        return false;
    m_luma[paramId] = byte;
    return true;
}

void CDynaGamut::ClearDynaGamutLuma()
{
    CWriteLockGuard guard(&m_lock);
    m_luma.clear();
}

bool CDynaGamut::SetDynaColorTempAdjust(bool on)
{
    CWriteLockGuard guard(&m_lock);
    if (m_bDynaColorTempAdjust == on)
        return false;
    m_bDynaColorTempAdjust = on;
    return true;
}

bool CDynaGamut::GetDynaColorTempAdjust() const
{
    CReadLockGuard guard(&m_lock);
    return m_bDynaColorTempAdjust;
}

bool CDynaGamut::HasDynaGamutLuma(uint32_t paramId) const
{
    CReadLockGuard guard(&m_lock);
    return m_luma.count(paramId) != 0;
}

void CDynaGamut::Reset()
{
    CWriteLockGuard guard(&m_lock);
    m_bDynaOnOff = false;
    m_bDynaColorTempAdjust = false;
    m_space = SDynaColorSpace();
}

// Copies the compared values under this object's own lock and releases it on return. Code that
// works on two objects therefore holds one lock at a time, and two opposite calls cannot deadlock.
CDynaGamut::Compared CDynaGamut::Snapshot() const
{
    CReadLockGuard guard(&m_lock);
    return {m_bDynaOnOff, m_space};
}

void CDynaGamut::CopyTo(CDynaGamut* other) const
{
    if (!other || other == this)
        return;
    const Compared mine = Snapshot();
    CWriteLockGuard guard(&other->m_lock);
    other->m_bDynaOnOff = mine.bDynaOnOff;
    other->m_space = mine.space;
}

bool CDynaGamut::IsEqual(const CDynaGamut* other) const
{
    if (!other)
        return false;
    const Compared theirs = other->Snapshot();
    const Compared mine = Snapshot();
    return mine.bDynaOnOff == theirs.bDynaOnOff && !(mine.space != theirs.space);
}

// The commands carry the values of other, so they describe how to bring this device to that state.
void CDynaGamut::GetDifferences(const CDynaGamut* other, SDeviceCommandList& out) const
{
    if (!other)
        return;
    const Compared theirs = other->Snapshot();
    const Compared mine = Snapshot();
    if (mine.bDynaOnOff != theirs.bDynaOnOff)
        out.emplace_back(kCmdDynaOnOff, theirs.bDynaOnOff);
    if (mine.space != theirs.space) {
        SDynaColorSpaceCommand block;
        // With this scale a coordinate of 0.5 is sent as 50000.
        tqmodel::FillColorSpaceCommand(block, theirs.space, 100000.0);
        out.emplace_back(kCmdDynaColorSpace, block);
    }
}
