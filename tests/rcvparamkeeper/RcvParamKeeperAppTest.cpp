// Protects the tool's one run: for each argument line, the adapter
// libraries are called in the tool's order with the fields' values (the
// adapter id only in network-interface mode, the connection record's two
// words, the base parameter file below Documents), the adapter's 34
// callbacks get the tool's answers, and a line too short, or an adapter
// that cannot be made, leads to no adapter operation.
#include "app/RcvParamKeeperApp.h"

#include "StubBridge.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class RcvParamKeeperRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        stubbridge::Reset();
        place.toolFolder = dir.Path() + "/tool/";
        place.documents = dir.Path() + "/Documents";
        place.uiLanguageId = 1033;
        for (const char* folder : {"Language/", "Language/Hw/vRange/"}) {
            std::filesystem::create_directories(place.toolFolder + folder);
            for (const char* file : {"Multi_eng.ini", "Multi_chi.ini"})
                std::ofstream(place.toolFolder + folder + file) << "[Language]\n";
        }
    }
    void TearDown() override { stubbridge::Reset(); }

    std::string ConfigFile() const { return place.documents + "/Halvane/TANDREL/TANDREL_Config/TANDREL.cfg"; }
    std::string BaseParamFile() const { return place.documents + "/Halvane/VelmoraTQ/WallSetup/baseParam.rcvbp"; }

    tqtest::TempDir dir;
    rcvparamkeeper::SToolPlace place;
};

struct SRunCase {
    const char* line;
    bool runs;
    const char* language;  // name set, and the id told to the texts
    int languageId;
    const char* adapterId;  // null: SetNetAdapterId not called
    uint32_t processorMode;
    uint32_t address;
    int32_t networkMode;
};

TEST_F(RcvParamKeeperRun, EachLineCallsTheLibrariesInTheToolsOrder)
{
    const SRunCase cases[] = {
        {"{1A2B};English;TRUE;0;", true, "English", 3, "{1A2B}", 0, 0, 1},
        {"{9F-77};Chinese;TRUE;0;", true, "Chinese", 1, "{9F-77}", 0, 0, 1},
        {";English;FALSE;3232235777;", true, "English", 3, nullptr, 1, 0xC0A80101u, 0},
        // Only exactly "TRUE" is network-interface mode.
        {"{1A2B};English;true;0;", true, "English", 3, nullptr, 1, 0, 0},
        {"{1A2B};English;yes;0;", true, "English", 3, nullptr, 1, 0, 0},
        // A quoted line, and fields past the fourth.
        {"\"{1A2B};Chinese;TRUE;3232235777;\"", true, "Chinese", 1, "{1A2B}", 0, 0xC0A80101u, 1},
        {"a;English;FALSE;7;x;y;z;", true, "English", 3, nullptr, 1, 7, 0},
        // An address field above 32 bits or not a number.
        {";English;FALSE;4294967296;", true, "English", 3, nullptr, 1, 0, 0},
        {";English;FALSE;192.168.1.1;", true, "English", 3, nullptr, 1, 0, 0},
        // Fewer than four fields: no language and no adapter operation.
        {"", false, nullptr, 0, nullptr, 0, 0, 0},
        {"{1A2B};English;TRUE;", false, nullptr, 0, nullptr, 0, 0, 0},
        {"{1A2B};English;TRUE;0", false, nullptr, 0, nullptr, 0, 0, 0},
    };
    for (const SRunCase& c : cases) {
        SCOPED_TRACE(std::string("line: ") + c.line);
        stubbridge::Reset();
        CRcvParamKeeperApp app(place);
        EXPECT_FALSE(app.InitInstance(c.line));

        Calls expected{"Init " + ConfigFile(), "CreateHwBridge"};
        if (c.runs) {
            expected.push_back(std::string("SetLanguage ") + c.language);
            expected.push_back("GetLanguage");
            expected.push_back("UIPlus_LanguageChanged " + std::to_string(c.languageId));
            if (c.adapterId)
                expected.push_back(std::string("SetNetAdapterId ") + c.adapterId);
            expected.push_back("LoadBaseParam " + BaseParamFile());
            expected.push_back("ApplyBaseParam " + std::to_string(stubbridge::kLoadedValue));
            expected.push_back("RunRcvParamConfig");
        }
        expected.push_back("DestroyHwBridge");
        EXPECT_EQ(stubbridge::Calls(), expected);

        const stubbridge::SRun run = stubbridge::LastRun();
        EXPECT_EQ(run.ran, c.runs);
        if (c.runs) {
            EXPECT_EQ(run.processorMode, c.processorMode);
            EXPECT_EQ(run.ipAddress, c.address);
            EXPECT_EQ(run.networkMode, c.networkMode);
        }
    }
    // The two folders are made for the libraries.
    EXPECT_TRUE(std::filesystem::is_directory(place.documents + "/Halvane/TANDREL/TANDREL_Config"));
    EXPECT_TRUE(std::filesystem::is_directory(place.documents + "/Halvane/VelmoraTQ/WallSetup"));
}

TEST_F(RcvParamKeeperRun, CallbacksGetTheToolsAnswers)
{
    CRcvParamKeeperApp app(place);
    app.InitInstance("{1A2B};Chinese;TRUE;0;");
    const stubbridge::SRun run = stubbridge::LastRun();
    ASSERT_TRUE(run.ran);
    ASSERT_EQ(run.answers.size(), 34u);
    const std::string lang = place.toolFolder + "Language/Multi_chi.ini";
    const std::string hw = place.toolFolder + "Language/Hw/vRange/Multi_chi.ini";
    std::vector<std::string> expected(34, "0");
    expected[3] = "config";     // 4: the tool's configuration
    expected[4] = lang;         // 5: the language file
    expected[5] = hw;           // 6: the hardware language file
    expected[6] = hw;           // 7: its fallback (Chinese falls back to itself)
    expected[7] = lang;         // 8: the language file again
    expected[8] = lang;         // 9: the fallback file
    expected[9] = "";           // 10: an empty text
    for (int at : {14, 15, 16, 17, 33})
        expected[size_t(at - 1)] = "-";  // no answer
    EXPECT_EQ(run.answers, expected);
}

TEST_F(RcvParamKeeperRun, CallbackFilesFollowTheFallback)
{
    // Traditional Chinese has no file of its own here: the texts take the
    // Chinese fallback, the hardware texts English.
    CRcvParamKeeperApp app(place);
    app.InitInstance(";Chinese_BIG5;FALSE;0;");
    const stubbridge::SRun run = stubbridge::LastRun();
    ASSERT_EQ(run.answers.size(), 34u);
    EXPECT_EQ(run.answers[4], place.toolFolder + "Language/Multi_chi_fanti.ini");
    EXPECT_EQ(run.answers[5], place.toolFolder + "Language/Hw/vRange/Multi_eng.ini");
    EXPECT_EQ(run.answers[6], place.toolFolder + "Language/Hw/vRange/Multi_chi.ini");
    EXPECT_EQ(run.answers[8], place.toolFolder + "Language/Multi_chi.ini");
    EXPECT_EQ(app.Language(), "Chinese_BIG5");
}

TEST_F(RcvParamKeeperRun, WithoutAnAdapterTheToolEndsWithoutAdapterCalls)
{
    stubbridge::Reset(/*noAdapter=*/true);
    CRcvParamKeeperApp app(place);
    EXPECT_FALSE(app.InitInstance("{1A2B};English;TRUE;0;"));
    EXPECT_EQ(stubbridge::Calls(), (Calls{"Init " + ConfigFile(), "CreateHwBridge"}));
    EXPECT_FALSE(stubbridge::LastRun().ran);
}

TEST_F(RcvParamKeeperRun, WithoutDocumentsTheFoldersHangBelowTheTool)
{
    place.documents.clear();
    CRcvParamKeeperApp app(place);
    app.InitInstance(";English;FALSE;0;");
    const Calls calls = stubbridge::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "Init " + place.toolFolder + "TANDREL_Config/TANDREL.cfg");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LoadBaseParam " + place.toolFolder + "WallSetup/baseParam.rcvbp"),
              calls.end());
    EXPECT_TRUE(std::filesystem::is_directory(place.toolFolder + "TANDREL_Config"));
    EXPECT_TRUE(std::filesystem::is_directory(place.toolFolder + "WallSetup"));
}

// Started by hand without the launcher's line (or with a line too short
// for a run) the tool prints its usage on standard error and configures
// nothing; a full line prints nothing of it.
TEST_F(RcvParamKeeperRun, ALineTooShortForARunPrintsTheUsage)
{
    const struct {
        const char* line;
        bool usage;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"{1A2B};English;TRUE;", true},
        {"{1A2B};English;TRUE;0", true},  // the last field is not closed
        {"{1A2B};English;TRUE;0;", false},
        {";English;FALSE;3232235777;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\"");
        stubbridge::Reset();
        CRcvParamKeeperApp app(place);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(app.InitInstance(c.line));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("Usage: RcvParamKeeper \"<adapter id>;<language>;<mode>;<address>;\"") != std::string::npos,
                  c.usage)
            << err;
        EXPECT_EQ(stubbridge::LastRun().ran, !c.usage);
    }
}

TEST_F(RcvParamKeeperRun, ToolFolderThatIsNotAbsoluteCallsNothing)
{
    // Every file would be looked up from the working folder.
    for (const char* folder : {"", "tool/", "./"}) {
        stubbridge::Reset();
        place.toolFolder = folder;
        CRcvParamKeeperApp app(place);
        EXPECT_FALSE(app.InitInstance("{1A2B};English;TRUE;0;"));
        EXPECT_TRUE(stubbridge::Calls().empty()) << "folder: \"" << folder << "\"";
    }
}

} // namespace
