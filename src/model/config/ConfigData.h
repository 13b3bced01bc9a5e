#pragma once
// The preferences behind g_pConfigData. "Preference.cfg" is read at
// construction, rewritten after every storing setter and once more at
// destruction; "UIConfig.ini" is only read, at construction.
#include <string>

#include "VelmoraTQModel/IConfigData.h"
#include "lock/RWLock.h"

struct SPreferences {
    bool bExpandProperty = true;
    bool bShowStandardGamut = true;
    bool bUseFahrenheit = false;
    bool bShowGrid = true;
    bool bSnapGrid = false;
    bool bSnapCabinet = true;
    bool bShowCabinetIndex = false;
    bool bUseEnglish = true;
    int32_t eCabinetSelectMode = 0;
    bool bAdvancedMode = false;
    bool bDefaultNetworkMode = true;
    bool bShowBackView = true;
    int32_t MoveMode = 0;
};

class CConfigData final : public IConfigData {
public:
    CConfigData();
    ~CConfigData();

    std::string GetAppFolder(const std::string& subFolder = std::string()) override;
    bool GetExpandProperty() override;
    void SetExpandProperty(bool on) override;
    bool GetShowStandardGamut() override;
    void SetShowStandardGamut(bool on) override;
    bool GetUseFahrenheit() override;
    bool SetUseFahrenheit(bool on) override;
    bool GetShowGrid() override;
    bool SetShowGrid(bool on) override;
    bool GetSnapGrid() override;
    bool SetSnapGrid(bool on) override;
    bool GetSnapCabinet() override;
    bool SetSnapCabinet(bool on) override;
    bool GetShowCabinetIndex() override;
    bool SetShowCabinetIndex(bool on) override;
    int32_t GetCabinetSelectMode() override;
    void SetCabinetSelectMode(int32_t mode) override;
    bool GetUseEnglish() override;
    void SetUseEnglish(bool on) override;
    QString GetProcessorTypeName(int32_t type) override;
    bool SetAdvancedMode(bool on) override;
    bool GetAdvancedMode() override;
    bool GetShowSaveParameters() override;
    bool SetDefaultNetworkMode(bool on) override;
    bool GetDefaultNetworkMode() override;
    bool SetShowBackView(bool on) override;
    bool GetShowBackView() override;
    bool SetMoveMode(int32_t mode) override;
    int32_t GetMoveMode() override;

    // "W7m" for 12, "W7j" for 22, "Unknown" for any other code.
    static QString ProcessorTypeName(int32_t type);

    // The configuration folder ("/Halvane/VelmoraTQ/Config/" below
    // Documents), with a trailing "/".
    static std::string ConfigFolder();
    // Reads a preference file's bytes; false (and defaults with the language
    // of the system locale) when it is missing, too large or not well formed.
    static bool ParsePreferences(const std::string& bytes, SPreferences& out);
    // The bytes the save writes.
    static std::string FormatPreferences(const SPreferences& prefs);
    // Whether the system locale's language is Chinese (LC_ALL, LC_MESSAGES,
    // then LANG, as the C library picks them).
    static bool SystemLocaleIsChinese();

    // Largest preference file read; a larger one gives the defaults.
    static constexpr size_t kMaxPreferenceFileSize = 64 * 1024;

private:
    template <class T>
    bool StoreIfChanged(T SPreferences::*member, T value);
    template <class T>
    void Store(T SPreferences::*member, T value);
    template <class T>
    T Read(T SPreferences::*member);
    void Save();

    CRWLock m_lock;
    SPreferences m_prefs;
    bool m_supportSaveParameters = false;
    bool m_showSaveParameters = false;
};
