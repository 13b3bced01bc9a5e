/*
 * Keeps the test pattern settings and an optional custom picture behind one lock. Setters compare
 * first and return true on a real change, field by field for the structures. Picture calls hand
 * over to CStoredPicture, which has no lock of its own, so they run inside this class's guard.
 */
#include "features/TestPattern.h"

#include "VelmoraTQModel/PackedValue.h"

bool CTestPattern::SetTestPatternEnable(bool enable)
{
    CWriteLockGuard guard(&m_lock);
    if (m_bEnable == enable)
        return false;
    m_bEnable = enable;
    return true;
}

bool CTestPattern::GetTestPatternEnable() const
{
    CReadLockGuard guard(&m_lock);
    return m_bEnable;
}

bool CTestPattern::SetTestPatternType(int32_t type)
{
    CWriteLockGuard guard(&m_lock);
    if (m_type == type)
        return false;
    m_type = type;
    return true;
}

int32_t CTestPattern::GetTestPatternType() const
{
    CReadLockGuard guard(&m_lock);
    return m_type;
}

bool CTestPattern::SetTestpatternFormat(uint64_t packed)
{
    const int32_t format = tqmodel::LowHalf(packed);
    // Bits 32 to 39 form the flag and higher bits are ignored. 0x0000000100000005 gives format 5
    // with the flag on; 0x0000010000000005 gives format 5 with it off.
    const bool restrict = ((packed >> 32) & 0xFFu) != 0;
    CWriteLockGuard guard(&m_lock);
    if (m_pictureFormat == format && m_bPictureRestrict == restrict)
        return false;
    m_pictureFormat = format;
    m_bPictureRestrict = restrict;
    return true;
}

uint64_t CTestPattern::GetTestpatternFormat() const
{
    CReadLockGuard guard(&m_lock);
    // The flag is packed as 0 or 1, so a flag byte of 2 that was set earlier reads back as 1.
    return tqmodel::PackPair(m_pictureFormat, m_bPictureRestrict ? 1 : 0);
}

std::string CTestPattern::GetTestPatternPictureString() const
{
    SharedBytes bytes;
    {
        // The lock covers only the copy of the shared pointer. The string is built afterwards from
        // a buffer that stays alive and unchanged even if another thread replaces the picture
        // meanwhile.
        CReadLockGuard guard(&m_lock);
        bytes = m_picture.Bytes();
    }
    if (!bytes || bytes->empty())
        return {};
    return std::string(bytes->begin(), bytes->end());
}

bool CTestPattern::SetAdjustment(const STestPatternAdjustment& adjustment)
{
    CWriteLockGuard guard(&m_lock);
    if (m_adjustment.speed == adjustment.speed && m_adjustment.spacing == adjustment.spacing &&
        m_adjustment.gradientStretch == adjustment.gradientStretch)
        return false;
    m_adjustment = adjustment;
    return true;
}

STestPatternAdjustment CTestPattern::GetAdjustment() const
{
    CReadLockGuard guard(&m_lock);
    return m_adjustment;
}

bool CTestPattern::SetCustomColor(const STestPatternColor& color)
{
    CWriteLockGuard guard(&m_lock);
    if (m_color.red == color.red && m_color.green == color.green && m_color.blue == color.blue &&
        m_color.reserved == color.reserved)
        return false;
    m_color = color;
    return true;
}

STestPatternColor CTestPattern::GetCustomColor() const
{
    CReadLockGuard guard(&m_lock);
    return m_color;
}

bool CTestPattern::SetTestPatternPicture(const uint8_t* bytes, uint64_t length)
{
    CWriteLockGuard guard(&m_lock);
    // False can also mean that the bytes were rejected, not only that nothing changed.
    return m_picture.Store(bytes, length);
}

bool CTestPattern::SetTestPatternPicture(SharedBytes bytes)
{
    CWriteLockGuard guard(&m_lock);
    return m_picture.Store(std::move(bytes));
}

SharedBytes CTestPattern::GetTestPatternPictureData() const
{
    CReadLockGuard guard(&m_lock);
    return m_picture.Bytes();
}

uint64_t CTestPattern::GetTestPatternPictureSize() const
{
    CReadLockGuard guard(&m_lock);
    return m_picture.Length();
}

std::string CTestPattern::GetTestPatternPictureDigest() const
{
    CReadLockGuard guard(&m_lock);
    // Digest returns a reference into the picture, so the text is copied out while the guard is
    // still held.
    return m_picture.Digest();
}

// The constructor calls this with full set, so the values here are also the starting state of a
// new object.
void CTestPattern::Reset(bool full)
{
    CWriteLockGuard guard(&m_lock);
    if (full) {
        m_bEnable = false;
        m_type = kDefaultType;
    } else if (m_type == kCheckerboardType) {
        m_type = kDefaultType;
    }
    m_pictureFormat = 0;
    m_bPictureRestrict = false;
    m_adjustment = STestPatternAdjustment();
    m_color.red = m_color.green = m_color.blue = 512;
    m_picture.Release();
}
