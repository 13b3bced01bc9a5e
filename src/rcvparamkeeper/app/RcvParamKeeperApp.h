#pragma once
// The receiver-parameter tool: it reads the argument line the menu bar's
// launcher gives it, prepares the configuration and the language of the
// adapter's texts, and hands one receiving-card configuration run to the
// hardware adapter; the tool ends when that run is over. It answers the
// adapter's callbacks.
#include "folders/ToolFolders.h"

#include "hwbridge/HwBridge.h"
#include "hwbridge/R7Config.h"

#include <string>

class CRcvParamKeeperApp final : public IHwBridgeCallBacker {
public:
    explicit CRcvParamKeeperApp(rcvparamkeeper::SToolPlace place);
    ~CRcvParamKeeperApp();
    CRcvParamKeeperApp(const CRcvParamKeeperApp&) = delete;
    CRcvParamKeeperApp& operator=(const CRcvParamKeeperApp&) = delete;

    // One run for the command line; returns false, so the tool ends.
    bool InitInstance(const std::string& commandLine);
    // The language of the configuration chooses the language files and
    // tells the adapter's texts.
    void ApplyLanguage();

    const std::string& Language() const { return m_strLanguage; }
    const std::string& LanguageFile() const { return m_strLangFile; }
    const std::string& LanguageFileDefault() const { return m_strLangFileDefault; }
    const std::string& HwLanguageFile() const { return m_strHwLangFile; }
    const std::string& HwLanguageFileDefault() const { return m_strHwLangFileDefault; }

    // IHwBridgeCallBacker
    int32_t HostQuery01(int32_t) override { return 0; }
    int32_t HostQuery02(int32_t) override { return 0; }
    int32_t HostQuery03() override { return 0; }
    CR7Config* GetConfig() override { return &m_config; }
    std::string GetLanguageFile() override { return m_strLangFile; }
    std::string GetHwLanguageFile() override { return m_strHwLangFile; }
    std::string GetHwLanguageFileDefault() override { return m_strHwLangFileDefault; }
    std::string GetUiLanguageFile() override { return m_strLangFile; }
    std::string GetLanguageFileDefault() override { return m_strLangFileDefault; }
    std::string HostText10(int32_t) override { return std::string(); }
    int32_t HostQuery11(int32_t, int32_t) override { return 0; }
    int32_t HostQuery12(int32_t, int32_t, int32_t) override { return 0; }
    int32_t HostQuery13() override { return 0; }
    void HostNotice14() override {}
    void HostNotice15() override {}
    void HostNotice16() override {}
    void HostNotice17() override {}
    int32_t HostQuery18() override { return 0; }
    int32_t HostQuery19() override { return 0; }
    int32_t HostQuery20() override { return 0; }
    int32_t HostQuery21() override { return 0; }
    int32_t HostQuery22() override { return 0; }
    int32_t HostQuery23() override { return 0; }
    int32_t HostQuery24(int32_t) override { return 0; }
    int32_t HostQuery25() override { return 0; }
    int32_t HostQuery26() override { return 0; }
    int32_t HostQuery27(int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
    int32_t HostQuery28(int32_t) override { return 0; }
    int32_t HostQuery29(int32_t) override { return 0; }
    int32_t HostQuery30(int32_t) override { return 0; }
    int32_t HostQuery31(int32_t, int32_t, int32_t) override { return 0; }
    int32_t HostQuery32() override { return 0; }
    void HostNotice33(int32_t) override {}
    int32_t HostQuery34() override { return 0; }

private:
    rcvparamkeeper::SToolPlace m_place;
    CR7Config m_config;
    std::string m_strLangFile;
    std::string m_strLangFileDefault;
    IHwBridge* m_pHwBridge = nullptr;
    std::string m_strLanguage;
    std::string m_strHwLangFile;
    std::string m_strHwLangFileDefault;
};
