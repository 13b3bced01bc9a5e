/*
 * Keeps three independent fail-over settings behind one lock. The setters share StoreIfChanged,
 * which turns a repeated value into a false result, and Reset puts the settings back to the
 * defaults given in the class without reporting a change.
 */
#include "features/Failover.h"

namespace {

// Must run under the write lock. Both parameters deduce T, so the argument needs exactly the type
// of the field.
template <class T>
bool StoreIfChanged(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

bool CFailover::SetFailOverRole(int32_t role)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_failOverRole, role);
}

int32_t CFailover::GetFailOverRole() const
{
    CReadLockGuard guard(&m_lock);
    return m_failOverRole;
}

bool CFailover::SetFailoverBehavior(int32_t behavior)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_failoverBehavior, behavior);
}

int32_t CFailover::GetFailoverBehavior() const
{
    CReadLockGuard guard(&m_lock);
    return m_failoverBehavior;
}

bool CFailover::SetForbiddenVSyncSwitch(bool forbidden)
{
    CWriteLockGuard guard(&m_lock);
    return StoreIfChanged(m_bForbiddenVSyncSwitch, forbidden);
}

bool CFailover::GetForbiddenVSyncSwitch() const
{
    CReadLockGuard guard(&m_lock);
    return m_bForbiddenVSyncSwitch;
}

void CFailover::Reset()
{
    CWriteLockGuard guard(&m_lock);
    m_failOverRole = 0;
    m_failoverBehavior = 0;
    m_bForbiddenVSyncSwitch = false;
}
