// Protects the tool's language choice: a name gives its files and the
// texts' language id (an unknown name is English), "Auto" takes the
// user's language from the locale the environment names, and missing
// language files fall back to the English one.
#include "app/RcvParamKeeperApp.h"
#include "language/LanguageChoice.h"

#include "StubBridge.h"
#include "support/TempHome.h"

#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using namespace rcvparamkeeper;

TEST(LanguageChoice, NamesGiveTheirFilesAndId)
{
    struct SNameCase {
        const char* name;
        const char* language;
        const char* mainFile;
        const char* fallbackFile;
        int id;
    };
    const SNameCase cases[] = {
        {"Chinese", "Chinese", "Multi_chi.ini", "Multi_chi.ini", 1},
        {"Chinese_BIG5", "Chinese_BIG5", "Multi_chi_fanti.ini", "Multi_chi.ini", 2},
        {"English", "English", "Multi_eng.ini", "Multi_eng.ini", 3},
        {"French", "French", "Multi_French.ini", "Multi_eng.ini", 4},
        {"Thai", "Thai", "Multi_Thai.ini", "Multi_eng.ini", 8},
        {"Portuguese", "Portuguese", "Multi_Portuguese.ini", "Multi_eng.ini", 12},
        // Names compare exactly; anything else is English.
        {"chinese", "English", "Multi_eng.ini", "Multi_eng.ini", 3},
        {"Klingon", "English", "Multi_eng.ini", "Multi_eng.ini", 3},
        {"", "English", "Multi_eng.ini", "Multi_eng.ini", 3},
        {"Auto", "English", "Multi_eng.ini", "Multi_eng.ini", 3},
    };
    for (const SNameCase& c : cases) {
        const SLanguageFiles files = LanguageFilesFor(c.name);
        EXPECT_EQ(files.name, c.language) << c.name;
        EXPECT_EQ(files.mainFile, c.mainFile) << c.name;
        EXPECT_EQ(files.fallbackFile, c.fallbackFile) << c.name;
        EXPECT_EQ(files.id, c.id) << c.name;
    }
}

TEST(LanguageChoice, UserLanguageIdsGiveTheirNames)
{
    const std::pair<int, const char*> cases[] = {
        {2052, "Chinese"}, {1028, "Chinese_BIG5"}, {3076, "Chinese_BIG5"}, {4100, "Chinese_BIG5"},
        {5124, "English"},  // Macau is not among the traditional ids
        {1036, "French"}, {5132, "French"}, {6156, "English"}, {1041, "Japanese"}, {1042, "Korean"},
        {1045, "Polish"}, {1049, "Russian"}, {1053, "Swedish"}, {2077, "Swedish"}, {1054, "Thai"},
        {1034, "Spanish"}, {3082, "Spanish"}, {20490, "Spanish"}, {21514, "English"}, {10, "English"},
        {1033, "English"}, {1031, "English"}, {0, "English"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageNameForId(c.first), c.second) << c.first;
}

TEST(LanguageChoice, LocalesGiveTheUsersLanguageId)
{
    const std::pair<const char*, int> cases[] = {
        {"zh_CN", 2052}, {"zh_TW", 1028}, {"zh_HK", 3076}, {"zh_SG", 4100}, {"fr_FR", 1036}, {"fr_CA", 3084},
        {"es_ES", 3082}, {"es_MX", 2058}, {"sv_SE", 1053}, {"sv_FI", 2077}, {"ja_JP", 1041}, {"ko_KR", 1042},
        {"pl_PL", 1045}, {"ru_RU", 1049}, {"th_TH", 1054}, {"en_US", 1033}, {"de_DE", 0}, {"C", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowsLanguageId(QLocale(QString::fromLatin1(c.first))), c.second) << c.first;
}

// Run by the test below in a process of its own: it reports the user's
// language id the tool finds in its environment.
TEST(LanguageChoice, ReportsTheEnvironmentsLanguageIdWhenAsked)
{
    if (!std::getenv("TQ_RCVTOOL_REPORT_LANGUAGE"))
        GTEST_SKIP() << "only run by ToolTakesTheLanguageTheEnvironmentNames";
    std::cout << "language-id=" << SToolPlace::OfThisProcess().uiLanguageId << std::endl;
}

TEST(LanguageChoice, ToolTakesTheLanguageTheEnvironmentNames)
{
    const std::pair<const char*, int> cases[] = {
        {"zh_HK.UTF-8", 3076}, {"zh_CN.UTF-8", 2052}, {"fr_CA.UTF-8", 3084}, {"C.UTF-8", 0},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TQ_RCVTOOL_REPORT_LANGUAGE"), QStringLiteral("1"));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.first));
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QStringLiteral("/proc/self/exe"),
                    {QStringLiteral("--gtest_filter=LanguageChoice.ReportsTheEnvironmentsLanguageIdWhenAsked")});
        ASSERT_TRUE(child.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QStringLiteral("language-id=%1\n").arg(c.second)))
            << c.first << ": " << out.toStdString();
    }
}

class LanguageFilesOfTheTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        stubbridge::Reset();
        place.toolFolder = dir.Path() + "/tool/";
        place.documents = dir.Path() + "/Documents";
        place.uiLanguageId = 3076;
    }
    void TearDown() override { stubbridge::Reset(); }

    void Put(const std::string& relative)
    {
        const std::filesystem::path path(place.toolFolder + relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path.string()) << "[Language]\n";
    }
    void PutBoth(const char* file)
    {
        Put(std::string("Language/") + file);
        Put(std::string("Language/Hw/vRange/") + file);
    }
    // The id the texts were told, -1 when they were not.
    static int ToldId()
    {
        for (const std::string& call : stubbridge::Calls()) {
            if (call.rfind("UIPlus_LanguageChanged ", 0) == 0)
                return std::stoi(call.substr(23));
        }
        return -1;
    }
    std::string Lang(const char* file) const { return place.toolFolder + "Language/" + file; }
    std::string Hw(const char* file) const { return place.toolFolder + "Language/Hw/vRange/" + file; }

    tqtest::TempDir dir;
    SToolPlace place;
};

TEST_F(LanguageFilesOfTheTool, AutoTakesTheUsersLanguage)
{
    PutBoth("Multi_chi_fanti.ini");
    PutBoth("Multi_chi.ini");
    PutBoth("Multi_eng.ini");
    CRcvParamKeeperApp app(place);
    app.InitInstance(";Auto;FALSE;0;");
    EXPECT_EQ(app.Language(), "Chinese_BIG5");
    EXPECT_EQ(app.LanguageFile(), Lang("Multi_chi_fanti.ini"));
    EXPECT_EQ(app.LanguageFileDefault(), Lang("Multi_chi.ini"));
    EXPECT_EQ(app.HwLanguageFile(), Hw("Multi_chi_fanti.ini"));
    EXPECT_EQ(app.HwLanguageFileDefault(), Hw("Multi_chi.ini"));
    EXPECT_EQ(ToldId(), 2);
}

TEST_F(LanguageFilesOfTheTool, UnknownNameIsEnglish)
{
    PutBoth("Multi_eng.ini");
    CRcvParamKeeperApp app(place);
    app.InitInstance(";Klingon;FALSE;0;");
    EXPECT_EQ(app.Language(), "English");
    EXPECT_EQ(app.LanguageFile(), Lang("Multi_eng.ini"));
    EXPECT_EQ(ToldId(), 3);
}

TEST_F(LanguageFilesOfTheTool, MissingFilesFallBackToEnglish)
{
    struct SMissingCase {
        const char* name;
        std::vector<std::string> present;  // below the tool folder
        bool folderInPlace;                // a folder named like the main file
        const char* langFile;
        const char* langDefault;
        const char* hwFile;
        const char* hwDefault;
        int id;
    };
    const SMissingCase cases[] = {
        // Nothing there: English paths for both and id 3; the fallback
        // name stays in the hardware fallback.
        {"Chinese", {}, false, "Multi_eng.ini", "Multi_eng.ini", "Multi_eng.ini", "Multi_chi.ini", 3},
        {"French", {}, false, "Multi_eng.ini", "Multi_eng.ini", "Multi_eng.ini", "Multi_eng.ini", 3},
        // A folder is no file.
        {"Chinese", {}, true, "Multi_eng.ini", "Multi_eng.ini", "Multi_eng.ini", "Multi_chi.ini", 3},
        // The fallback is there: the main path stays, the hardware texts go
        // to English.
        {"French", {"Language/Multi_eng.ini"}, false, "Multi_French.ini", "Multi_eng.ini", "Multi_eng.ini",
         "Multi_eng.ini", 4},
        // The main file is there.
        {"Chinese", {"Language/Multi_chi.ini"}, false, "Multi_chi.ini", "Multi_chi.ini", "Multi_chi.ini",
         "Multi_chi.ini", 1},
    };
    for (const SMissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(place.toolFolder);
        std::filesystem::create_directories(place.toolFolder);
        for (const std::string& file : c.present)
            Put(file);
        if (c.folderInPlace)
            std::filesystem::create_directories(Lang("Multi_chi.ini"));
        stubbridge::Reset();
        CRcvParamKeeperApp app(place);
        app.InitInstance(std::string(";") + c.name + ";FALSE;0;");
        EXPECT_EQ(app.LanguageFile(), Lang(c.langFile));
        EXPECT_EQ(app.LanguageFileDefault(), Lang(c.langDefault));
        EXPECT_EQ(app.HwLanguageFile(), Hw(c.hwFile));
        EXPECT_EQ(app.HwLanguageFileDefault(), Hw(c.hwDefault));
        EXPECT_EQ(ToldId(), c.id);
    }
}

} // namespace
