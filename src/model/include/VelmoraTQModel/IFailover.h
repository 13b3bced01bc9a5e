/*
 * Reads and writes two integer codes and one flag of a processor through paired setters and
 * getters on an abstract interface.
 */
#pragma once
// Fail-over role and behaviour of one processor.
#include <cstdint>

class IFailover {
public:
    virtual bool SetFailOverRole(int32_t role) = 0;
    virtual int32_t GetFailOverRole() = 0;
    virtual bool SetFailoverBehavior(int32_t behavior) = 0;
    virtual int32_t GetFailoverBehavior() = 0;
    virtual bool SetForbiddenVSyncSwitch(bool forbidden) = 0;
    virtual bool GetForbiddenVSyncSwitch() = 0;

protected:
    ~IFailover() = default;
};
