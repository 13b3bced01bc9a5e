#pragma once
// The user's preferences as the views read and change them, and the switch
// of the interface language. The values live in the model; this control
// caches none of them. The order of the operations is the contract with the
// GUI libraries; the control is never deleted through this interface.
// Event codes sent to observers:
//   31 grid, cabinet index or snapping display changed
//   32 temperature unit changed
//   33 a translation was installed (SetLanguage)
//   34 advanced mode changed
#include <cstdint>

class CObserver;

class IPreferenceControl {
public:
    virtual void Attach(CObserver* observer) = 0;
    virtual void Detach(CObserver* observer) = 0;
    virtual bool GetShowGrid() = 0;
    virtual void SetShowGrid(bool on) = 0;  // event 31 when changed
    virtual bool GetShowCabinetIndex() = 0;
    virtual void SetShowCabinetIndex(bool on) = 0;  // event 31 when changed
    virtual bool GetSnapGrid() = 0;
    virtual void SetSnapGrid(bool on) = 0;  // event 31 when changed
    virtual bool GetSnapCabinet() = 0;
    virtual void SetSnapCabinet(bool on) = 0;  // event 31 when changed
    virtual int32_t GetCabinetSelectMode() = 0;
    virtual void SetCabinetSelectMode(int32_t mode) = 0;
    virtual bool GetAdvancedMode() = 0;
    virtual void SetAdvancedMode(bool on) = 0;  // event 34 when changed
    virtual bool GetUseFahrenheit() = 0;
    virtual void SetUseFahrenheit(bool on) = 0;  // event 32 when changed
    virtual bool GetUseEnglish() = 0;
    // Installs the English or the Chinese translation; unless `keepStored`,
    // the choice is also stored. Nothing happens when the translation cannot
    // be loaded; otherwise event 33, even for the language already shown.
    virtual void SetLanguage(bool english, bool keepStored) = 0;
    virtual bool GetShowSaveParameters() = 0;
    // True when the value changed; no event.
    virtual bool SetDefaultNetworkMode(bool on) = 0;
    virtual bool GetDefaultNetworkMode() = 0;
    virtual bool SetShowBackView(bool on) = 0;
    virtual bool GetShowBackView() = 0;
    virtual bool SetMoveMode(int32_t mode) = 0;
    virtual int32_t GetMoveMode() = 0;
    // Sets the mode that GetDefaultNetworkMode answers for the rest of this
    // run without storing it: the stored preference stays as the user left
    // it. A later SetDefaultNetworkMode (the user's own choice) ends it.
    virtual void OverrideNetworkModeForRun(bool on) = 0;

protected:
    ~IPreferenceControl() = default;
};
