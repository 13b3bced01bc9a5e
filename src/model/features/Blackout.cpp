/*
 * Keeps the blackout flag and its fade time under one lock; setters return true only when the
 * stored value changes.
 */
#include "features/Blackout.h"

bool CBlackout::SetBlackout(bool blackout)
{
    CWriteLockGuard guard(&m_lock);
    if (m_bBlackout == blackout)
        return false;
    m_bBlackout = blackout;
    return true;
}

bool CBlackout::GetBlackout() const
{
    CReadLockGuard guard(&m_lock);
    return m_bBlackout;
}

bool CBlackout::SetBlackoutFadeTime(double seconds)
{
    CWriteLockGuard guard(&m_lock);
    if (m_fadeTime == seconds)
        return false;
    m_fadeTime = seconds;
    return true;
}

double CBlackout::GetBlackoutFadeTime() const
{
    CReadLockGuard guard(&m_lock);
    return m_fadeTime;
}

void CBlackout::Reset()
{
    CWriteLockGuard guard(&m_lock);
    m_bBlackout = false;
    // Must match the member initialiser in the header, so that a reset object equals a new one.
    m_fadeTime = 0.2;
}
