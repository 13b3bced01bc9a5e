#pragma once
// The protocol control's face to the views: the observer list of the
// processor reports that reach the application through the device library.
// The object behind it also implements IHostCallBack; other controls reach
// that part by a dynamic cast of g_pProtocalControl.
class CObserver;

class IProtocalControl {
public:
    virtual void Attach(CObserver* observer) = 0;
    virtual void Detach(CObserver* observer) = 0;

protected:
    ~IProtocalControl() = default;
};
