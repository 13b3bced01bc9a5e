#pragma once
// Reading and writing one field under a model object's lock: the pattern
// of the objects whose fields are plain values kept and returned.
#include "lock/RWLock.h"

namespace tqmodel {

template <class T>
T ReadGuarded(CRWLock& lock, const T& field)
{
    CReadLockGuard guard(&lock);
    return field;
}

template <class T>
void StoreGuarded(CRWLock& lock, T& field, const T& value)
{
    CWriteLockGuard guard(&lock);
    field = value;
}

// Stores value only when it differs; true then.
template <class T>
bool StoreIfChangedGuarded(CRWLock& lock, T& field, const T& value)
{
    CWriteLockGuard guard(&lock);
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace tqmodel
