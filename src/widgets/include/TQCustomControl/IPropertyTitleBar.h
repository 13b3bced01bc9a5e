#pragma once
// The faces of a property panel's title bars. A panel keeps each bar by its
// IPropertyTitleBar face and asks it for the others with QueryInterface.
// The order of the operations is part of the contract: callers outside this
// library reach them by slot.
#include <QString>
#include <QtPlugin>

class QWidget;

// Ids of QueryInterface.
enum EnTitleBarFace {
    enFace_NormalTitleBar = 2, // INormalTitleBar
    enFace_ButtonTitleBar = 3, // IButtonTitleBar
};

class IPropertyTitleBar {
public:
    virtual bool QueryInterface(int id, void** out) = 0;
    virtual ~IPropertyTitleBar() = default;
    virtual void SetTitle(QString text) = 0;
    virtual QString GetTitle() = 0;
    virtual QWidget* GetWidget() = 0;
    virtual void InitControl() = 0;
    virtual void SetLayout() = 0;
};

// The state of a normal title bar.
struct STitleStatus {
    bool bResetVisible = true;
    bool bResetEnable = true;
    bool bSwitchLightVisible = false;
    bool bSwitchVisible = true;
    bool bSwitchEnable = true;
    bool bPinLock = false;
    bool bSwitchOn = false;
};

// The full bar: enable switch and light, title, reset (0), pin (1), close
// (2) and hide-the-properties (3) buttons, extra tool widgets.
class INormalTitleBar {
public:
    virtual bool QueryInterface(int id, void** out) = 0;
    virtual ~INormalTitleBar() = default;
    virtual void SetSwitchBtnVisible(bool visible) = 0;
    virtual void SetSwitchLightVisible(bool visible) = 0;
    virtual void SetSwitchToolTip(QString text) = 0;
    virtual void SetBtnVisible(int id, bool visible) = 0;
    virtual void SetBtnEnable(int id, bool enable) = 0;
    virtual void SetSwitchEnable(bool enable) = 0;
    virtual void SetTitleVisible(bool visible) = 0;
    virtual void AddToolBtn(QWidget* widget) = 0;
    virtual void SetSwitchOn(bool on) = 0;
    virtual bool IsSwitchOn() = 0;
    virtual bool IsPinLock() = 0;
    virtual void SetPinLock(bool pin) = 0;
    virtual STitleStatus GetTitleStatus() = 0;
};

// The icon-only bar of a panel in button mode.
class IButtonTitleBar {
public:
    virtual bool QueryInterface(int id, void** out) = 0;
    virtual ~IButtonTitleBar() = default;
    virtual void SetIcon(QString path) = 0;
};

Q_DECLARE_INTERFACE(IPropertyTitleBar, "IPropertyTitleBar")
Q_DECLARE_INTERFACE(INormalTitleBar, "INormalTitleBar")
