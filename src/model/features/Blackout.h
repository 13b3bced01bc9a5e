#pragma once
// Blackout and its fade time; see IBlackout.
#include "VelmoraTQModel/IBlackout.h"
#include "lock/RWLock.h"

class CBlackout {
public:
    CBlackout() = default;
    CBlackout(const CBlackout&) = delete;
    CBlackout& operator=(const CBlackout&) = delete;

    bool SetBlackout(bool blackout);
    bool GetBlackout() const;
    // Compared exactly: any difference, or a NaN, is a change.
    bool SetBlackoutFadeTime(double seconds);
    double GetBlackoutFadeTime() const;
    void Reset();

private:
    mutable CRWLock m_lock;
    bool m_bBlackout = false;
    double m_fadeTime = 0.2;
};
