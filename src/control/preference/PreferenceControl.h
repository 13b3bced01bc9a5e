#pragma once
#include <atomic>

#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/ObserverPattern.h"

class CPreferenceControl final : public IPreferenceControl, public CSubject {
public:
    CPreferenceControl() = default;
    ~CPreferenceControl() = default;

    void Attach(CObserver* observer) override;
    void Detach(CObserver* observer) override;
    bool GetShowGrid() override;
    void SetShowGrid(bool on) override;
    bool GetShowCabinetIndex() override;
    void SetShowCabinetIndex(bool on) override;
    bool GetSnapGrid() override;
    void SetSnapGrid(bool on) override;
    bool GetSnapCabinet() override;
    void SetSnapCabinet(bool on) override;
    int32_t GetCabinetSelectMode() override;
    void SetCabinetSelectMode(int32_t mode) override;
    bool GetAdvancedMode() override;
    void SetAdvancedMode(bool on) override;
    bool GetUseFahrenheit() override;
    void SetUseFahrenheit(bool on) override;
    bool GetUseEnglish() override;
    void SetLanguage(bool english, bool keepStored) override;
    bool GetShowSaveParameters() override;
    bool SetDefaultNetworkMode(bool on) override;
    bool GetDefaultNetworkMode() override;
    bool SetShowBackView(bool on) override;
    bool GetShowBackView() override;
    bool SetMoveMode(int32_t mode) override;
    int32_t GetMoveMode() override;
    void OverrideNetworkModeForRun(bool on) override;

private:
    void NotifyWhen(bool changed, int eventCode);

    // The run's network mode: -1 none, else 0 or 1.
    std::atomic<int> m_runNetworkMode{-1};
};
