#pragma once
// The user's preferences (kept in "Preference.cfg"), two feature switches
// (read from "UIConfig.ini") and the application folder. Setters with a flag
// result store and save only when the value changed and say whether it did;
// the others store and save every time. The order of the operations is the
// contract with the control library.
#include <cstdint>
#include <string>

#include <QString>

class IConfigData {
public:
    // The application folder below Documents, followed by the sub-folder name
    // and "/" when one is given; created with its parents. A name that is
    // not a single folder name ("/" or "\" in it, "." or "..") gives the
    // empty text and creates nothing.
    virtual std::string GetAppFolder(const std::string& subFolder = std::string()) = 0;
    virtual bool GetExpandProperty() = 0;
    virtual void SetExpandProperty(bool on) = 0;
    virtual bool GetShowStandardGamut() = 0;
    virtual void SetShowStandardGamut(bool on) = 0;
    virtual bool GetUseFahrenheit() = 0;
    virtual bool SetUseFahrenheit(bool on) = 0;
    virtual bool GetShowGrid() = 0;
    virtual bool SetShowGrid(bool on) = 0;
    virtual bool GetSnapGrid() = 0;
    virtual bool SetSnapGrid(bool on) = 0;
    virtual bool GetSnapCabinet() = 0;
    virtual bool SetSnapCabinet(bool on) = 0;
    virtual bool GetShowCabinetIndex() = 0;
    virtual bool SetShowCabinetIndex(bool on) = 0;
    virtual int32_t GetCabinetSelectMode() = 0;
    virtual void SetCabinetSelectMode(int32_t mode) = 0;
    virtual bool GetUseEnglish() = 0;
    virtual void SetUseEnglish(bool on) = 0;
    // "W7m" for 12, "W7j" for 22, "Unknown" for any other code.
    virtual QString GetProcessorTypeName(int32_t type) = 0;
    virtual bool SetAdvancedMode(bool on) = 0;
    virtual bool GetAdvancedMode() = 0;
    // ShowSaveParameters when SupportSaveParameters is on, else false.
    virtual bool GetShowSaveParameters() = 0;
    virtual bool SetDefaultNetworkMode(bool on) = 0;
    virtual bool GetDefaultNetworkMode() = 0;
    virtual bool SetShowBackView(bool on) = 0;
    virtual bool GetShowBackView() = 0;
    virtual bool SetMoveMode(int32_t mode) = 0;
    virtual int32_t GetMoveMode() = 0;

protected:
    ~IConfigData() = default;
};
