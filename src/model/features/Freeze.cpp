/*
 * Guards one flag with a lock; setting it to the value it already has returns false.
 */
#include "features/Freeze.h"

bool CFreeze::SetFreeze(bool freeze)
{
    CWriteLockGuard guard(&m_lock);
    if (m_bFreeze == freeze)
        return false;
    m_bFreeze = freeze;
    return true;
}

bool CFreeze::GetFreeze() const
{
    CReadLockGuard guard(&m_lock);
    return m_bFreeze;
}

void CFreeze::Reset()
{
    CWriteLockGuard guard(&m_lock);
    m_bFreeze = false;
}
