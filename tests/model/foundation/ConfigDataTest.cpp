#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "config/ConfigData.h"
#include "support/TempHome.h"

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_had = true;
            m_old = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// An English system locale for one scope.
struct EnglishLocale {
    ScopedEnv all{"LC_ALL", nullptr};
    ScopedEnv messages{"LC_MESSAGES", nullptr};
    ScopedEnv lang{"LANG", "en_GB.UTF-8"};
};

std::string PreferencePath() { return CConfigData::ConfigFolder() + "Preference.cfg"; }

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

const char kDefaultImage[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<bExpandProperty>true</bExpandProperty>\n"
    "<bShowStandardGamut>true</bShowStandardGamut>\n"
    "<bUseFahrenheit>false</bUseFahrenheit>\n"
    "<bShowGrid>true</bShowGrid>\n"
    "<bSnapGrid>false</bSnapGrid>\n"
    "<bSnapCabinet>true</bSnapCabinet>\n"
    "<bShowCabinetIndex>false</bShowCabinetIndex>\n"
    "<bUseEnglish>true</bUseEnglish>\n"
    "<eCabinetSelectMode>0</eCabinetSelectMode>\n"
    "<bAdvancedMode>false</bAdvancedMode>\n"
    "<bDefaultNetworkMode>true</bDefaultNetworkMode>\n"
    "<bShowBackView>true</bShowBackView>\n"
    "<MoveMode>0</MoveMode>\n";

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to)
{
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
    return s;
}

} // namespace

// The preference file is exactly this byte image: BOM, declaration, the
// thirteen elements in order at the top level, LF line ends.
TEST(ConfigData, WritesTheFixedByteImage)
{
    tqtest::TempHome home;
    EnglishLocale english;
    {
        CConfigData config;
        config.SetUseEnglish(true);
        EXPECT_EQ(ReadAll(PreferencePath()), kDefaultImage);
    }
    EXPECT_EQ(ReadAll(PreferencePath()), kDefaultImage);  // the save at destruction
}

// Changes survive a restart; the same file with CR LF line ends reads alike.
TEST(ConfigData, ValuesSurviveARestart)
{
    tqtest::TempHome home;
    EnglishLocale english;
    {
        CConfigData config;
        EXPECT_TRUE(config.SetMoveMode(2));
        EXPECT_TRUE(config.SetShowGrid(false));
        config.SetCabinetSelectMode(5);
    }
    {
        CConfigData config;
        EXPECT_EQ(config.GetMoveMode(), 2);
        EXPECT_FALSE(config.GetShowGrid());
        EXPECT_EQ(config.GetCabinetSelectMode(), 5);
    }
    WriteAll(PreferencePath(), ReplaceAll(ReadAll(PreferencePath()), "\n", "\r\n"));
    CConfigData again;
    EXPECT_EQ(again.GetMoveMode(), 2);
    EXPECT_FALSE(again.GetShowGrid());
}

// How element texts read: flags only from the exact "true", the select mode
// as a leading number, the move mode only as a whole number; files that do
// not parse, are too deep or too large, or wrap the elements in a root give
// the defaults.
TEST(ConfigData, ReadingRules)
{
    EnglishLocale english;
    struct Case {
        const char* what;
        std::string bytes;
        bool showGrid;
        bool snapGrid;
        int32_t selectMode;
        int32_t moveMode;
        bool parsed;
    };
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const Case cases[] = {
        {"capital True", decl + "<bShowGrid>True</bShowGrid><bSnapGrid>true</bSnapGrid>", false, true, 0, 0, true},
        {"empty flag", decl + "<bShowGrid/>", false, false, 0, 0, true},
        {"leading number", decl + "<eCabinetSelectMode>  12abc</eCabinetSelectMode>", true, false, 12, 0, true},
        {"move mode not a number", decl + "<MoveMode>2x</MoveMode>", true, false, 0, 0, true},
        {"move mode whole", decl + "<MoveMode>-3</MoveMode>", true, false, 0, -3, true},
        {"select mode saturates", decl + "<eCabinetSelectMode>99999999999</eCabinetSelectMode>", true, false,
         2147483647, 0, true},
        {"first of two", decl + "<MoveMode>4</MoveMode><MoveMode>5</MoveMode>", true, false, 0, 4, true},
        {"enclosing root", decl + "<root><bShowGrid>false</bShowGrid><MoveMode>2</MoveMode></root>", true, false, 0,
         0, true},
        {"malformed", decl + "<bShowGrid>false</bSnapGrid>", true, false, 0, 0, false},
        {"oversized", decl + "<MoveMode>2</MoveMode><!--" + std::string(70 * 1024, 'x') + "-->", true, false, 0, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SPreferences p;
        EXPECT_EQ(CConfigData::ParsePreferences(c.bytes, p), c.parsed);
        EXPECT_EQ(p.bShowGrid, c.showGrid);
        EXPECT_EQ(p.bSnapGrid, c.snapGrid);
        EXPECT_EQ(p.eCabinetSelectMode, c.selectMode);
        EXPECT_EQ(p.MoveMode, c.moveMode);
        EXPECT_TRUE(p.bUseEnglish);
    }
}

// A deeply nested file is refused without exhausting the stack.
TEST(ConfigData, DeepNestingGivesDefaults)
{
    EnglishLocale english;
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    SPreferences p;
    p.MoveMode = 9;
    EXPECT_FALSE(CConfigData::ParsePreferences(deep, p));
    EXPECT_EQ(p.MoveMode, 0);
}

// Without a file the language follows the system locale: Chinese turns
// English off; the first setter writes a complete file.
TEST(ConfigData, LanguageFollowsTheLocaleWithoutAFile)
{
    tqtest::TempHome home;
    {
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv messages("LC_MESSAGES", nullptr);
        ScopedEnv lang("LANG", "zh_CN.UTF-8");
        CConfigData config;
        EXPECT_FALSE(config.GetUseEnglish());
        EXPECT_TRUE(config.SetSnapGrid(true));
        const std::string written = ReadAll(PreferencePath());
        EXPECT_NE(written.find("<bUseEnglish>false</bUseEnglish>"), std::string::npos);
        EXPECT_NE(written.find("<MoveMode>0</MoveMode>"), std::string::npos);
    }
    {
        EnglishLocale english;
        CConfigData config;  // the file now says false
        EXPECT_FALSE(config.GetUseEnglish());
    }
    std::remove(PreferencePath().c_str());
    EnglishLocale english;
    CConfigData config;
    EXPECT_TRUE(config.GetUseEnglish());
}

// Setters with a flag result rewrite the file only on a change; the others
// always rewrite it.
TEST(ConfigData, SettersRewriteOnlyWhenTheyShould)
{
    tqtest::TempHome home;
    EnglishLocale english;
    CConfigData config;
    std::remove(PreferencePath().c_str());
    EXPECT_FALSE(config.SetShowGrid(true));  // already shown
    EXPECT_FALSE(Exists(PreferencePath()));
    EXPECT_FALSE(config.SetMoveMode(0));
    EXPECT_FALSE(Exists(PreferencePath()));
    config.SetUseEnglish(true);  // unchanged, still saved
    EXPECT_TRUE(Exists(PreferencePath()));
    std::remove(PreferencePath().c_str());
    config.SetExpandProperty(true);
    EXPECT_TRUE(Exists(PreferencePath()));

    struct Toggle {
        const char* what;
        bool (CConfigData::*set)(bool);
        bool (CConfigData::*get)();
    };
    const Toggle toggles[] = {
        {"fahrenheit", &CConfigData::SetUseFahrenheit, &CConfigData::GetUseFahrenheit},
        {"snap grid", &CConfigData::SetSnapGrid, &CConfigData::GetSnapGrid},
        {"snap cabinet", &CConfigData::SetSnapCabinet, &CConfigData::GetSnapCabinet},
        {"cabinet index", &CConfigData::SetShowCabinetIndex, &CConfigData::GetShowCabinetIndex},
        {"advanced", &CConfigData::SetAdvancedMode, &CConfigData::GetAdvancedMode},
        {"network mode", &CConfigData::SetDefaultNetworkMode, &CConfigData::GetDefaultNetworkMode},
        {"back view", &CConfigData::SetShowBackView, &CConfigData::GetShowBackView},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.what);
        const bool now = (config.*t.get)();
        EXPECT_FALSE((config.*t.set)(now));
        EXPECT_TRUE((config.*t.set)(!now));
        EXPECT_EQ((config.*t.get)(), !now);
    }
}

// A save that cannot write keeps the old file and the values in memory.
TEST(ConfigData, FailedSaveKeepsTheOldFile)
{
    tqtest::TempHome home;
    EnglishLocale english;
    CConfigData config;
    config.SetUseEnglish(true);
    const std::string before = ReadAll(PreferencePath());
    // A file-size limit below the file's size makes every write fail, also for root.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool changed = config.SetMoveMode(3);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(changed);
    EXPECT_EQ(config.GetMoveMode(), 3);
    EXPECT_EQ(ReadAll(PreferencePath()), before);
    config.SetUseEnglish(true);  // the next save succeeds
    EXPECT_NE(ReadAll(PreferencePath()).find("<MoveMode>3</MoveMode>"), std::string::npos);
}

// The two feature switches: shown only when also supported; only "1" is on.
TEST(ConfigData, SaveParameterSwitches)
{
    EnglishLocale english;
    struct Case {
        const char* ini;
        bool shown;
    };
    const Case cases[] = {
        {nullptr, false},
        {"[Config]\nSupportSaveParameters=1\nShowSaveParameters=1\n", true},
        {"[Config]\nSupportSaveParameters=0\nShowSaveParameters=1\n", false},
        {"[Config]\nSupportSaveParameters=1\nShowSaveParameters=2\n", false},
        {"[Config]\nSupportSaveParameters=1\n", false},
        {"[Other]\nSupportSaveParameters=1\nShowSaveParameters=1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no file");
        tqtest::TempHome home;
        {
            CConfigData first;  // creates the folder
        }
        if (c.ini)
            WriteAll(CConfigData::ConfigFolder() + "UIConfig.ini", c.ini);
        CConfigData config;
        EXPECT_EQ(config.GetShowSaveParameters(), c.shown);
    }
}

// The application folder: created with its parents, ends in "/"; names that
// would leave it are refused and create nothing.
TEST(ConfigData, AppFolder)
{
    tqtest::TempHome home;
    EnglishLocale english;
    CConfigData config;
    const std::string base = home.Path() + "/Documents/Halvane/VelmoraTQ/";
    EXPECT_EQ(config.GetAppFolder(""), base);
    EXPECT_EQ(config.GetAppFolder("Temp"), base + "Temp/");
    EXPECT_TRUE(Exists(base + "Temp"));
    for (const char* bad : {"..", ".", "a/b", "..\\x", "/etc"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(config.GetAppFolder(bad), "");
    }
    EXPECT_FALSE(Exists(base + "a"));
    EXPECT_EQ(config.GetProcessorTypeName(12), "W7m");
    EXPECT_EQ(config.GetProcessorTypeName(22), "W7j");
    EXPECT_EQ(config.GetProcessorTypeName(0), "Unknown");
}
