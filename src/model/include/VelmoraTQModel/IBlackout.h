#pragma once
// Blackout of one processor and its fade time.
class IBlackout {
public:
    virtual bool SetBlackout(bool blackout) = 0;
    virtual bool GetBlackout() = 0;
    virtual bool SetBlackoutFadeTime(double seconds) = 0;
    virtual double GetBlackoutFadeTime() = 0;

protected:
    ~IBlackout() = default;
};
