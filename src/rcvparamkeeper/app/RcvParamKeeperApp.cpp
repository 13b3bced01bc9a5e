#include "app/RcvParamKeeperApp.h"

#include "args/ArgumentLine.h"
#include "language/LanguageChoice.h"

#include "hwbridge/UIPlus.h"

#include <cstdio>
#include <utility>

namespace {

using namespace rcvparamkeeper;

constexpr const char* kConfigFile = "TANDREL.cfg";
constexpr const char* kBaseParamFile = "baseParam.rcvbp";
constexpr const char* kLanguageFolder = "Language/";
constexpr const char* kHwLanguageFolder = "Language/Hw/vRange/";
constexpr const char* kNetworkMode = "TRUE";
constexpr const char* kUsage =
    "Usage: RcvParamKeeper \"<adapter id>;<language>;<mode>;<address>;\"\n"
    "  The receiver-parameter tool, started by VelmoraTQ's \"Configure cabinet parameters...\".\n"
    "  <adapter id>  the network interface in network-interface mode (may be empty)\n"
    "  <language>    the interface language, for example English or Chinese\n"
    "  <mode>        TRUE: network-interface mode, anything else: processor mode\n"
    "  <address>     the processor's IPv4 address as an unsigned 32-bit number\n"
    "  Each field ends with \";\"; without all four the tool configures nothing.\n";

} // namespace

CRcvParamKeeperApp::CRcvParamKeeperApp(SToolPlace place)
    : m_place(std::move(place))
{
}

CRcvParamKeeperApp::~CRcvParamKeeperApp() = default;

bool CRcvParamKeeperApp::InitInstance(const std::string& commandLine)
{
    const std::vector<std::string> fields = SplitArgumentLine(commandLine);
    // Started by hand without the launcher's line: say what it takes (the
    // steps below run as always, and configure nothing).
    if (fields.size() < kNeededFields)
        std::fputs(kUsage, stderr);
    // Every file the tool names lies below its own folder or Documents;
    // nothing is taken from the working folder.
    if (m_place.toolFolder.empty() || m_place.toolFolder.front() != '/') {
        std::fprintf(stderr, "RcvParamKeeper: the tool's folder is unknown\n");
        return false;
    }
    m_config.Init(SiblingConfigFolder(m_place) + kConfigFile);

    m_pHwBridge = nullptr;
    CreateHwBridge(this, &m_pHwBridge);
    // Without an adapter there is nothing to hand the run to.
    if (!m_pHwBridge)
        return false;

    if (fields.size() >= kNeededFields) {
        const bool networkMode = fields[kModeField] == kNetworkMode;
        m_config.SetLanguage(fields[kLanguageField]);
        ApplyLanguage();
        if (networkMode)
            m_pHwBridge->SetNetAdapterId(fields[kAdapterField]);
        SHwBridgeConnection connection;
        connection.processorMode = networkMode ? 0 : 1;
        connection.ipAddress = ParseAddressField(fields[kAddressField]);
        const int32_t loaded = m_pHwBridge->LoadBaseParam(ToolConfigFolder(m_place) + kBaseParamFile);
        m_pHwBridge->ApplyBaseParam(loaded);
        m_pHwBridge->RunRcvParamConfig(&connection, networkMode ? 1 : 0);
    }
    // The adapter goes also when the line was too short for a run.
    DestroyHwBridge();
    m_pHwBridge = nullptr;
    return false;
}

void CRcvParamKeeperApp::ApplyLanguage()
{
    m_strLanguage = m_config.GetLanguage();
    if (m_strLanguage == kAutoLanguage)
        m_strLanguage = LanguageNameForId(m_place.uiLanguageId);
    SLanguageFiles files = LanguageFilesFor(m_strLanguage);
    m_strLanguage = files.name;

    const std::string languageFolder = m_place.toolFolder + kLanguageFolder;
    m_strLangFile = languageFolder + files.mainFile;
    m_strLangFileDefault = languageFolder + files.fallbackFile;
    if (!IsExistingFile(m_strLangFile) && !IsExistingFile(m_strLangFileDefault)) {
        files.mainFile = kEnglishFile;
        m_strLangFile = languageFolder + kEnglishFile;
        m_strLangFileDefault = m_strLangFile;
        files.id = kEnglishId;
    }
    UIPlus_LanguageChanged(files.id);

    const std::string hwFolder = m_place.toolFolder + kHwLanguageFolder;
    m_strHwLangFile = hwFolder + files.mainFile;
    if (!IsExistingFile(m_strLangFile))
        m_strHwLangFile = hwFolder + kEnglishFile;
    m_strHwLangFileDefault = hwFolder + files.fallbackFile;
}
