#pragma once
// Screen freeze of one processor.
class IFreeze {
public:
    virtual bool SetFreeze(bool freeze) = 0;
    virtual bool GetFreeze() = 0;

protected:
    ~IFreeze() = default;
};
