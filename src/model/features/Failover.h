/*
 * Declares a small lock-guarded store whose setters report whether the value changed; numbers are
 * kept as given, without a range check.
 */
#pragma once
// Fail-over settings; see IFailover.
#include "VelmoraTQModel/IFailover.h"
#include "lock/RWLock.h"

class CFailover {
public:
    CFailover() = default;
    CFailover(const CFailover&) = delete;
    CFailover& operator=(const CFailover&) = delete;

    bool SetFailOverRole(int32_t role);
    int32_t GetFailOverRole() const;
    bool SetFailoverBehavior(int32_t behavior);
    int32_t GetFailoverBehavior() const;
    bool SetForbiddenVSyncSwitch(bool forbidden);
    bool GetForbiddenVSyncSwitch() const;
    void Reset();

private:
    // One lock for the three fields, so Reset appears to readers as a single step.
    mutable CRWLock m_lock;
    int32_t m_failOverRole = 0;
    int32_t m_failoverBehavior = 0;
    bool m_bForbiddenVSyncSwitch = false;
};
