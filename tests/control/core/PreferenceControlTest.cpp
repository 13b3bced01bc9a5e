// Protects the preference control: display events only on a change, no
// events from the silent setters, and the language switch, which installs a
// translation, stores the choice only when asked and does nothing when the
// translation is missing. The test program carries only the English
// translation resource.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "preference/PreferenceControl.h"
#include "support/control/RecordingObserver.h"

namespace {

class PreferenceTest : public ::testing::Test {
protected:
    void SetUp() override { control.Attach(&observer); }
    void TearDown() override { control.Detach(&observer); }

    CPreferenceControl control;
    tqtest::CRecordingObserver observer;
};

TEST_F(PreferenceTest, NotifyingSettersSendTheirCodeOnlyOnAChange)
{
    struct Case {
        const char* name;
        bool (CPreferenceControl::*get)();
        void (CPreferenceControl::*set)(bool);
        int code;
    };
    const Case cases[] = {
        {"ShowGrid", &CPreferenceControl::GetShowGrid, &CPreferenceControl::SetShowGrid, 31},
        {"ShowCabinetIndex", &CPreferenceControl::GetShowCabinetIndex, &CPreferenceControl::SetShowCabinetIndex, 31},
        {"SnapGrid", &CPreferenceControl::GetSnapGrid, &CPreferenceControl::SetSnapGrid, 31},
        {"SnapCabinet", &CPreferenceControl::GetSnapCabinet, &CPreferenceControl::SetSnapCabinet, 31},
        {"UseFahrenheit", &CPreferenceControl::GetUseFahrenheit, &CPreferenceControl::SetUseFahrenheit, 32},
        {"AdvancedMode", &CPreferenceControl::GetAdvancedMode, &CPreferenceControl::SetAdvancedMode, 34},
    };
    for (const Case& c : cases) {
        observer.Clear();
        const bool before = (control.*c.get)();
        (control.*c.set)(before);
        EXPECT_TRUE(observer.Codes().empty()) << c.name;
        (control.*c.set)(!before);
        EXPECT_EQ((control.*c.get)(), !before) << c.name;
        EXPECT_EQ(observer.Codes(), (std::vector<int>{c.code})) << c.name;
        (control.*c.set)(before);
    }
}

TEST_F(PreferenceTest, SilentSettersReportTheChangeButNeverNotify)
{
    const int32_t mode = control.GetCabinetSelectMode();
    control.SetCabinetSelectMode(mode + 1);
    EXPECT_EQ(control.GetCabinetSelectMode(), mode + 1);
    control.SetCabinetSelectMode(mode);

    const bool network = control.GetDefaultNetworkMode();
    EXPECT_TRUE(control.SetDefaultNetworkMode(!network));
    EXPECT_FALSE(control.SetDefaultNetworkMode(!network));
    EXPECT_TRUE(control.SetDefaultNetworkMode(network));

    const bool back = control.GetShowBackView();
    EXPECT_TRUE(control.SetShowBackView(!back));
    EXPECT_TRUE(control.SetShowBackView(back));

    const int32_t move = control.GetMoveMode();
    EXPECT_TRUE(control.SetMoveMode(move + 1));
    EXPECT_FALSE(control.SetMoveMode(move + 1));
    EXPECT_TRUE(control.SetMoveMode(move));

    EXPECT_TRUE(observer.Codes().empty());
}

// A run started for simulators answers processor mode without touching the
// stored preference; the user's own choice of mode ends the override.
TEST_F(PreferenceTest, RunNetworkModeOverrideIsNeverStoredAndEndsWithTheUsersChoice)
{
    const bool stored = control.GetDefaultNetworkMode();
    control.SetDefaultNetworkMode(true);

    control.OverrideNetworkModeForRun(false);
    EXPECT_FALSE(control.GetDefaultNetworkMode());
    EXPECT_TRUE(g_pConfigData->GetDefaultNetworkMode());

    // The user switches to network-interface mode: that choice counts again.
    EXPECT_FALSE(control.SetDefaultNetworkMode(true));
    EXPECT_TRUE(control.GetDefaultNetworkMode());

    control.SetDefaultNetworkMode(stored);
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(PreferenceTest, LanguageSwitchInstallsStoresOnlyWhenAskedAndIgnoresAMissingTranslation)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    g_pConfigData->SetUseEnglish(false);
    // At start-up: the stored choice is kept, the translation still installed.
    control.SetLanguage(true, true);
    EXPECT_FALSE(control.GetUseEnglish());
    EXPECT_EQ(observer.Codes(), (std::vector<int>{33}));
    EXPECT_EQ(QCoreApplication::translate("QObject", "Undo"), QStringLiteral("Undo (en)"));

    // The operator's choice is stored; a second install is announced again.
    control.SetLanguage(true, false);
    EXPECT_TRUE(control.GetUseEnglish());
    EXPECT_EQ(observer.Codes(), (std::vector<int>{33, 33}));

    // No Chinese translation in this program: nothing stored, nothing said.
    control.SetLanguage(false, false);
    EXPECT_TRUE(control.GetUseEnglish());
    EXPECT_EQ(observer.Codes(), (std::vector<int>{33, 33}));
}

} // namespace
