/*
 * Declares a lock-guarded flag that starts off, and whose owner cannot be copied along with its
 * lock.
 */
#pragma once
// Screen freeze; see IFreeze.
#include "VelmoraTQModel/IFreeze.h"
#include "lock/RWLock.h"

class CFreeze {
public:
    CFreeze() = default;
    CFreeze(const CFreeze&) = delete;
    CFreeze& operator=(const CFreeze&) = delete;

    bool SetFreeze(bool freeze);
    bool GetFreeze() const;
    void Reset();

private:
    mutable CRWLock m_lock;
    bool m_bFreeze = false;
};
