#pragma once
// A panel's full title bar: enable switch and its light, the title, reset,
// pin and close buttons, room for extra tool widgets before the close
// button, and a button (hidden at first) that closes the bar's parent.
#include "TQCustomControl/IPropertyTitleBar.h"

#include <QLabel>
#include <QMap>

class QToolButton;
class CSeparator;
class CSwitchButton;
class CSwitchLight;

class CNormalTitleBar : public QLabel, public IPropertyTitleBar, public INormalTitleBar {
    Q_OBJECT
    Q_INTERFACES(IPropertyTitleBar INormalTitleBar)
public:
    // Button ids.
    enum EnTitleBtn { enBtn_Reset = 0, enBtn_Pin = 1, enBtn_Close = 2, enBtn_HideProperty = 3 };

    explicit CNormalTitleBar(QWidget* parent);

    virtual void SetTitle(QString text) override;
    virtual QString GetTitle() override;
    virtual QWidget* GetWidget() override;
    virtual void SetSwitchBtnVisible(bool visible) override;
    virtual void SetSwitchLightVisible(bool visible) override;
    // A tip of the caller's, kept across language changes.
    virtual void SetSwitchToolTip(QString text) override;
    virtual void SetBtnVisible(int id, bool visible) override;
    virtual void SetBtnEnable(int id, bool enable) override;
    virtual void SetTitleVisible(bool visible) override;
    // Sets switch and light; a change of the switch is reported through
    // SignalSwitch.
    virtual void SetSwitchOn(bool on) override;
    virtual bool IsSwitchOn() override;
    virtual bool IsPinLock() override;
    virtual void SetPinLock(bool pin) override;
    // Id 2 gives the INormalTitleBar face; every other id is refused.
    virtual bool QueryInterface(int id, void** out) override;
    // Places the widget directly before the close button.
    virtual void AddToolBtn(QWidget* widget) override;
    virtual void SetSwitchEnable(bool enable) override;
    virtual STitleStatus GetTitleStatus() override;
    virtual void InitControl() override;
    virtual void SetLayout() override;

    void InitStyle();
    void SetConnection();
    void SetText();

    QToolButton* GetButton(int id) const { return m_mapTitleBtns.value(id); }
    CSwitchButton* GetSwitchButton() const { return m_pSwitchBtn; }
    CSwitchLight* GetSwitchLight() const { return m_pSwitchLight; }

signals:
    void SignalSwitch(bool bChecked);
    void SignalButtonClick(int id);

protected:
    void changeEvent(QEvent* event) override;

private:
    void OnSwitchToggled(bool on);
    void OnButtonClicked(int id);

    QLabel* m_pLabelTitle = nullptr;
    CSwitchButton* m_pSwitchBtn = nullptr;
    CSwitchLight* m_pSwitchLight = nullptr;
    CSeparator* m_pSeparator = nullptr;
    QMap<int, QToolButton*> m_mapTitleBtns;
    bool m_bResetVisible = true;
    bool m_bResetEnable = true;
    bool m_bSwitchLightVisible = false;
    bool m_bSwitchVisible = true;
    bool m_bSwitchEnable = true;
    bool m_bPinLock = false;
    bool m_bSwitchOn = false;
    bool m_bCustomSwitchTip = false;
};
