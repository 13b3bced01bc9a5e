/*
 * Loads the user's preferences from an XML file when constructed, serves them through getters and
 * setters, and writes the file back from the setters and on destruction. Getters go through Read
 * under the read lock; setters go through Store or StoreIfChanged, which hold the write lock while
 * Save writes the file. ParsePreferences and FormatPreferences are the two halves of the file
 * format and must agree on the element names. Two further flags come from an ini file, which is
 * only read here.
 */
#include "config/ConfigData.h"

#include <cstdlib>
#include <fstream>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include "tqxmlarchive/FileHelpers.h"
#include "tqxmlarchive/XmlHelpers.h"

namespace {

const char* const kPreferenceFile = "Preference.cfg";
const char* const kUiConfigFile = "UIConfig.ini";

std::string DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

bool MakeFolder(const std::string& path) { return QDir().mkpath(QString::fromStdString(path)); }

// Reads at most limit + 1 bytes, so an oversized file is recognised
// without reading it whole.
bool ReadFileBytes(const std::string& path, size_t limit, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // With a limit of 10, a file of 11 bytes or more yields 11 bytes, which ParsePreferences then
    // rejects by size.
    out.assign(limit + 1, '\0');
    in.read(&out[0], static_cast<std::streamsize>(out.size()));
    out.resize(static_cast<size_t>(in.gcount()));
    // Reaching the end of a shorter file sets the fail and eof bits but not the bad bit, so it
    // still counts as success.
    return !in.bad();
}

// A whole text as a decimal int32 (blanks around it allowed); 0 when it is
// not one.
int32_t WholeInt32(const std::string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r' || text[b] == '\n'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n'))
        --e;
    size_t i = b;
    bool negative = false;
    if (i < e && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == e)
        return 0;
    int64_t value = 0;
    for (; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        value = value * 10 + (text[i] - '0');
        // Lets 2147483648 through for now because the sign is applied later: -2147483648 is valid,
        // while the positive value is turned away below. Checking at each digit also keeps the
        // int64 from overflowing on long input.
        if (value > 2147483648LL)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return 0;
    return static_cast<int32_t>(value);
}

// Matches by prefix, so zh_CN.UTF-8 counts. For a one-character value, value[1] is the terminator
// and the answer is false.
bool LanguageIsChinese(const char* value) { return value && value[0] == 'z' && value[1] == 'h'; }

} // namespace

CConfigData::CConfigData()
{
    const std::string folder = ConfigFolder();
    MakeFolder(folder);
    std::string bytes;
    // A missing, unreadable, oversized or malformed file ends in defaults, with the language taken
    // from the system locale.
    if (!ReadFileBytes(folder + kPreferenceFile, kMaxPreferenceFileSize, bytes) || !ParsePreferences(bytes, m_prefs)) {
        m_prefs = SPreferences();
        m_prefs.bUseEnglish = !SystemLocaleIsChinese();
    }

    const QString ini = QString::fromStdString(folder + kUiConfigFile);
    if (QFile::exists(ini)) {
        QSettings settings(ini, QSettings::IniFormat);
        // toInt gives 0 for text that is not a number, so only a numeric 1 turns the flag on; the
        // word true does not.
        m_supportSaveParameters = settings.value("Config/SupportSaveParameters").toString().trimmed().toInt() == 1;
        m_showSaveParameters = settings.value("Config/ShowSaveParameters").toString().trimmed().toInt() == 1;
    }
}

CConfigData::~CConfigData() { Save(); }

std::string CConfigData::ConfigFolder() { return DocumentsFolder() + "/Halvane/VelmoraTQ/Config/"; }

// The first variable that is set and not empty decides alone: with LC_ALL=en_US.UTF-8 and
// LANG=zh_CN.UTF-8 the answer is false.
bool CConfigData::SystemLocaleIsChinese()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return LanguageIsChinese(value);
    }
    return false;
}

bool CConfigData::ParsePreferences(const std::string& bytes, SPreferences& out)
{
    // Defaults go in before the checks, so out is filled even when false is returned, and they
    // serve as the fallbacks passed to the readers below.
    out = SPreferences();
    out.bUseEnglish = !SystemLocaleIsChinese();
    if (bytes.size() > kMaxPreferenceFileSize)
        return false;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
        return false;

    using namespace tqxml;
    auto flag = [&doc](const char* name, bool def) { return XmlGetChildBool(&doc, name, def); };
    out.bExpandProperty = flag("bExpandProperty", out.bExpandProperty);
    out.bShowStandardGamut = flag("bShowStandardGamut", out.bShowStandardGamut);
    out.bUseFahrenheit = flag("bUseFahrenheit", out.bUseFahrenheit);
    out.bShowGrid = flag("bShowGrid", out.bShowGrid);
    out.bSnapGrid = flag("bSnapGrid", out.bSnapGrid);
    out.bSnapCabinet = flag("bSnapCabinet", out.bSnapCabinet);
    out.bShowCabinetIndex = flag("bShowCabinetIndex", out.bShowCabinetIndex);
    out.bUseEnglish = flag("bUseEnglish", out.bUseEnglish);
    out.eCabinetSelectMode = XmlGetInt(&doc, "eCabinetSelectMode", out.eCabinetSelectMode);
    out.bAdvancedMode = flag("bAdvancedMode", out.bAdvancedMode);
    out.bDefaultNetworkMode = flag("bDefaultNetworkMode", out.bDefaultNetworkMode);
    out.bShowBackView = flag("bShowBackView", out.bShowBackView);
    // An absent element keeps the default, but one whose text is not a whole int32 gives 0.
    if (const tinyxml2::XMLElement* e = XmlFindChild(&doc, "MoveMode"))
        out.MoveMode = WholeInt32(XmlElementText(e));
    return true;
}

std::string CConfigData::FormatPreferences(const SPreferences& p)
{
    // One element per preference at the top level, each on a line of its
    // own, no enclosing root.
    std::string out = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Text goes in unescaped, which holds as long as the values are only numbers, true or false;
    // free text would need escaping.
    auto element = [&out](const char* name, const std::string& text) {
        out += std::string("<") + name + ">" + text + "</" + name + ">\n";
    };
    auto flag = [&element](const char* name, bool on) { element(name, on ? "true" : "false"); };
    flag("bExpandProperty", p.bExpandProperty);
    flag("bShowStandardGamut", p.bShowStandardGamut);
    flag("bUseFahrenheit", p.bUseFahrenheit);
    flag("bShowGrid", p.bShowGrid);
    flag("bSnapGrid", p.bSnapGrid);
    flag("bSnapCabinet", p.bSnapCabinet);
    flag("bShowCabinetIndex", p.bShowCabinetIndex);
    flag("bUseEnglish", p.bUseEnglish);
    element("eCabinetSelectMode", std::to_string(p.eCabinetSelectMode));
    flag("bAdvancedMode", p.bAdvancedMode);
    flag("bDefaultNetworkMode", p.bDefaultNetworkMode);
    flag("bShowBackView", p.bShowBackView);
    element("MoveMode", std::to_string(p.MoveMode));
    return out;
}

// Takes no lock itself; Store and StoreIfChanged already hold the write lock when they call it, so
// m_prefs does not change while it is being formatted.
void CConfigData::Save()
{
    // Written beside the old file and renamed over it: a failed save keeps
    // the old file, and the next save tries again.
    const std::string folder = ConfigFolder();
    MakeFolder(folder);
    tqfile::WriteFileReplace(folder + kPreferenceFile, FormatPreferences(m_prefs));
}

// Setters pass a pointer to the SPreferences member, so one body serves both bool and int32
// preferences. True means the value changed; it does not tell whether the file was written. An
// equal value skips the write.
template <class T>
bool CConfigData::StoreIfChanged(T SPreferences::*member, T value)
{
    CWriteLockGuard guard(&m_lock);
    if (m_prefs.*member == value)
        return false;
    m_prefs.*member = value;
    Save();
    return true;
}

// Unlike StoreIfChanged, writes the file even when the value is the same, and reports nothing.
template <class T>
void CConfigData::Store(T SPreferences::*member, T value)
{
    CWriteLockGuard guard(&m_lock);
    m_prefs.*member = value;
    Save();
}

// Returns a copy made under the read lock, so a getter waits while a setter is saving.
template <class T>
T CConfigData::Read(T SPreferences::*member)
{
    CReadLockGuard guard(&m_lock);
    return m_prefs.*member;
}

// Returns the path with a trailing slash and creates the folder as needed: an empty name gives the
// base folder, Logs gives the base plus Logs/.
std::string CConfigData::GetAppFolder(const std::string& subFolder)
{
    // A name with a separator, or one that is . or .., yields an empty string before any folder is
    // made, because the name is joined to the base path as it stands.
    if (subFolder == "." || subFolder == ".." || subFolder.find_first_of("/\\") != std::string::npos)
        return std::string();
    std::string path = DocumentsFolder() + "/Halvane/VelmoraTQ/";
    if (!subFolder.empty())
        path += subFolder + "/";
    MakeFolder(path);
    return path;
}

bool CConfigData::GetExpandProperty() { return Read(&SPreferences::bExpandProperty); }
void CConfigData::SetExpandProperty(bool on) { Store(&SPreferences::bExpandProperty, on); }
bool CConfigData::GetShowStandardGamut() { return Read(&SPreferences::bShowStandardGamut); }
void CConfigData::SetShowStandardGamut(bool on) { Store(&SPreferences::bShowStandardGamut, on); }
bool CConfigData::GetUseFahrenheit() { return Read(&SPreferences::bUseFahrenheit); }
bool CConfigData::SetUseFahrenheit(bool on) { return StoreIfChanged(&SPreferences::bUseFahrenheit, on); }
bool CConfigData::GetShowGrid() { return Read(&SPreferences::bShowGrid); }
bool CConfigData::SetShowGrid(bool on) { return StoreIfChanged(&SPreferences::bShowGrid, on); }
bool CConfigData::GetSnapGrid() { return Read(&SPreferences::bSnapGrid); }
bool CConfigData::SetSnapGrid(bool on) { return StoreIfChanged(&SPreferences::bSnapGrid, on); }
bool CConfigData::GetSnapCabinet() { return Read(&SPreferences::bSnapCabinet); }
bool CConfigData::SetSnapCabinet(bool on) { return StoreIfChanged(&SPreferences::bSnapCabinet, on); }
bool CConfigData::GetShowCabinetIndex() { return Read(&SPreferences::bShowCabinetIndex); }
bool CConfigData::SetShowCabinetIndex(bool on) { return StoreIfChanged(&SPreferences::bShowCabinetIndex, on); }
int32_t CConfigData::GetCabinetSelectMode() { return Read(&SPreferences::eCabinetSelectMode); }
void CConfigData::SetCabinetSelectMode(int32_t mode) { Store(&SPreferences::eCabinetSelectMode, mode); }
bool CConfigData::GetUseEnglish() { return Read(&SPreferences::bUseEnglish); }
void CConfigData::SetUseEnglish(bool on) { Store(&SPreferences::bUseEnglish, on); }

QString CConfigData::GetProcessorTypeName(int32_t type) { return ProcessorTypeName(type); }

QString CConfigData::ProcessorTypeName(int32_t type)
{
    switch (type) {
    case 12:
        return QStringLiteral("W7m");
    case 22:
        return QStringLiteral("W7j");
    default:
        return QStringLiteral("Unknown");
    }
}

bool CConfigData::SetAdvancedMode(bool on) { return StoreIfChanged(&SPreferences::bAdvancedMode, on); }
bool CConfigData::GetAdvancedMode() { return Read(&SPreferences::bAdvancedMode); }
// Both ini flags must be on. They are set in the constructor and Save does not write them, so no
// lock is taken.
bool CConfigData::GetShowSaveParameters() { return m_supportSaveParameters && m_showSaveParameters; }
bool CConfigData::SetDefaultNetworkMode(bool on) { return StoreIfChanged(&SPreferences::bDefaultNetworkMode, on); }
bool CConfigData::GetDefaultNetworkMode() { return Read(&SPreferences::bDefaultNetworkMode); }
bool CConfigData::SetShowBackView(bool on) { return StoreIfChanged(&SPreferences::bShowBackView, on); }
bool CConfigData::GetShowBackView() { return Read(&SPreferences::bShowBackView); }
bool CConfigData::SetMoveMode(int32_t mode) { return StoreIfChanged(&SPreferences::MoveMode, mode); }
int32_t CConfigData::GetMoveMode() { return Read(&SPreferences::MoveMode); }
