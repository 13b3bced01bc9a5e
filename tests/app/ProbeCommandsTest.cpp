// Protects the probe's commands that work on any window, on a small window
// with one control of each kind (tests/support/probe/ProbeTarget.cpp): menu
// entries found by text paths whose texts hold "/" themselves, and refused
// when disabled or missing; buttons and check boxes by text or name;
// drop-down entries of a menu button and of a combo box; typing into named,
// placeholder-named and focused fields; rows selected by their texts; the
// window report; a modal dialog worked while it runs; message boxes
// answered whether the answer came before or after the box; file questions
// answered from the queue, cancelled, or unanswered once the queue is
// empty; clicks at points of a widget, also counted from its far edges; a
// window reported and pictured by its class. The target records what each
// action caused.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "ProbeClient.h"
#include "ProgramRun.h"

namespace {

using tqtest::ProgramRun;

constexpr int kStartMs = 20000;
constexpr int kEventMs = 5000;

class ProbeCommandsTest : public tqtest::ProgramRunTest {
protected:
    void SetUp() override
    {
        tqtest::ProgramRunTest::SetUp();
        if (IsSkipped())
            return;
        events = place.home + QStringLiteral("/events");
        script = place.home + QStringLiteral("/target.sh");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The probe goes into the target alone.
        file.write("exec env LD_PRELOAD=\"$TQ_RUN_PRELOAD\" \"$@\"\n");
    }

    void Start(ProgramRun& run)
    {
        run.StartScript(script, {QStringLiteral(TQ_PROBE_TARGET), events},
                        {QStringLiteral("TQ_PROBE_MAIN_CLASS=CProbeTarget")});
        ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    }

    bool Event(const QString& line) { return tqtest::WaitForFileLine(events, line, kEventMs); }

    static void Close(ProgramRun& run)
    {
        run.Command(QStringLiteral("close"));
        ASSERT_TRUE(run.WaitForExit(kStartMs));
        EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    }

    QString events;
    QString script;
};

TEST_F(ProbeCommandsTest, MenuEntriesByTextPathReportedTriggeredAndRefused)
{
    ProgramRun run(place, QStringLiteral("menus"));
    Start(run);
    const QStringList menus = tqtest::Menus(run);
    EXPECT_EQ(tqtest::MenuTitles(menus), (QStringList{"File", "Tools"}));
    EXPECT_EQ(tqtest::EntryState(menus, "Tools/Read/Write data"), "enabled | - | submenu");
    EXPECT_EQ(tqtest::EntryState(menus, "Tools/Read/Write data/S/N..."), "enabled | -");
    EXPECT_EQ(tqtest::EntryState(menus, "Tools/Fahrenheit"), "enabled | unchecked");
    EXPECT_EQ(tqtest::EntryState(menus, "Tools/Never"), "disabled | -");

    EXPECT_TRUE(tqtest::TriggerMenu(run, "Tools/Read/Write data/S/N..."));
    EXPECT_TRUE(Event("menu serial"));
    EXPECT_TRUE(tqtest::TriggerMenu(run, "Tools/Fahrenheit"));
    EXPECT_TRUE(Event("fahrenheit 1"));
    EXPECT_EQ(tqtest::EntryState(tqtest::Menus(run), "Tools/Fahrenheit"), "enabled | checked");

    const QString shot = place.home + "/tools.png";
    EXPECT_EQ(run.Ask("menushot Tools | " + shot, "menushot "), "menushot " + shot + " ok");
    EXPECT_EQ(run.Ask("menushot Nothing | " + shot, "menushot "), "menushot " + shot + " missing");
    EXPECT_EQ(tqtest::EntryState(tqtest::Menus(run), "Tools/Fahrenheit"), "enabled | checked");
    EXPECT_EQ(run.Ask("menu Tools/Never", "menu Tools/Never "), "menu Tools/Never disabled");
    EXPECT_EQ(run.Ask("menu Tools/Nothing", "menu Tools/Nothing "), "menu Tools/Nothing missing");
    EXPECT_EQ(run.Ask("menu Tools/Read/Write", "menu Tools/Read/Write "), "menu Tools/Read/Write missing");
    Close(run);
    EXPECT_FALSE(tqtest::FileLines(events).contains("never"));
}

TEST_F(ProbeCommandsTest, ButtonsDropDownsFieldsAndRowsAreWorkedAndReported)
{
    ProgramRun run(place, QStringLiteral("controls"));
    Start(run);
    const struct {
        const char* command;
        const char* reply;
        const char* event;  // what the target then records (empty: nothing)
    } steps[] = {
        {"press Keep", "press Keep clicked", "keep 1"},
        {"press KeepBox", "press KeepBox clicked", "keep 0"},
        {"press Off", "press Off disabled", ""},
        {"press Nobody", "press Nobody missing", ""},
        {"choose Beta*", "choose Beta* chosen", "picked Beta (100M)"},
        {"choose DropDownBtn | Alpha (1000M)", "choose DropDownBtn | Alpha (1000M) chosen", "picked Alpha (1000M)"},
        {"choose Colours | blue", "choose Colours | blue chosen", "colour 2 blue"},
        {"choose Colours | Alpha (1000M)", "choose Colours | Alpha (1000M) missing", ""},
        {"type Name | Ann", "type Name | Ann done Ann", "edited Ann"},
        {"type Your name | Bo", "type Your name | Bo done Bo", "edited Bo"},
        {"type Count | 42", "type Count | 42 done 42", "count 42"},
        {"type Nowhere | x", "type Nowhere | x missing", ""},
        {"rows card 1;card 3", "rows card 1;card 3 selected 2", "selected 0,2"},
        {"rows Cards | offline", "rows Cards | offline selected 1", "selected 1"},
        {"rows card 1;card 9", "rows card 1;card 9 missing card 9", ""},
        {"click ClickPad | 10,5", "click ClickPad | 10,5 clicked", "pad 10,5"},
        {"click CClickPad | -1,-2", "click CClickPad | -1,-2 clicked", "pad 99,38"},
        {"click Nobody | 1,1", "click Nobody | 1,1 missing", ""},
        {"click ClickPad | one", "click ClickPad | one missing", ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        const QString command = QString::fromUtf8(step.command);
        EXPECT_EQ(run.Ask(command, command + QLatin1Char(' ')), QString::fromUtf8(step.reply));
        if (*step.event) {
            EXPECT_TRUE(Event(QString::fromUtf8(step.event)));
        }
    }
    // Typing replaces the text, one character at a time.
    EXPECT_TRUE(tqtest::FileLines(events).contains("edited A"));
    EXPECT_FALSE(tqtest::FileLines(events).contains("edited AnnBo"));

    const QStringList window = tqtest::Window(run);
    const QStringList expected = {
        "window CProbeTarget | Probe target",
        "w label QLabel#Caption | Target label",
        "w button QPushButton | Ask | enabled | -",
        "w button QPushButton | Off | disabled | -",
        "w button QCheckBox#KeepBox | Keep | enabled | unchecked",
        "w dropdown QPushButton#DropDownBtn | Alpha (1000M) | Alpha (1000M);Beta (100M) | enabled",
        "w combo QComboBox#Colours | blue | red;green;blue | enabled",
        "w field QLineEdit#Name | Bo | enabled",
        "w field QSpinBox#Count | 42 | enabled",
        "w list QTableWidget#Cards | 3 rows | enabled",
        "w header QTableWidget#Cards | Card | State",
        "w row QTableWidget#Cards 0 | card 1 | ok | -",
        "w row QTableWidget#Cards 1 | card 2 | offline | selected",
        "w row QTableWidget#Cards 2 | card 3 | ok | -",
    };
    for (const QString& line : expected)
        EXPECT_TRUE(window.contains(line)) << line.toStdString() << "\n" << window.join('\n').toStdString();
    // A window by its class, and pictures of it.
    const QStringList byClass = tqtest::AskBlock(run, "window of CProbeTarget", "window-end");
    EXPECT_EQ(byClass.value(0), QStringLiteral("window CProbeTarget | Probe target"));
    EXPECT_EQ(tqtest::AskBlock(run, "window of CNothing", "window-end"), QStringList{"window none"});
    const QString shot = place.home + "/window.png";
    EXPECT_EQ(run.Ask("windowshot " + shot, "windowshot "), "windowshot " + shot + " ok");
    EXPECT_TRUE(QFile::exists(shot));
    EXPECT_EQ(run.Ask("windowshot CProbeTarget | " + shot, "windowshot "), "windowshot " + shot + " ok");
    EXPECT_EQ(run.Ask("windowshot CNothing | " + shot, "windowshot "), "windowshot " + shot + " missing");
    Close(run);
}

TEST_F(ProbeCommandsTest, ModalDialogsAndMessageBoxesAreWorkedWhileTheyRun)
{
    ProgramRun run(place, QStringLiteral("modal"));
    Start(run);
    // The box comes first, the answer after it.
    ASSERT_TRUE(tqtest::Press(run, "Ask"));
    ASSERT_TRUE(run.WaitForLine("msgbox-shown ", kEventMs));
    const QString shown = run.LineStarting("msgbox-shown ");
    EXPECT_TRUE(shown.section(" | ", 0, 0).split(';').contains("Go on?")) << shown.toStdString();
    QStringList buttons = shown.section(" | ", 1).split(';');
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"No", "Yes"})) << shown.toStdString();
    EXPECT_EQ(run.Ask("msgbox Yes", "msgbox-answered "), "msgbox-answered Yes");
    EXPECT_TRUE(Event("answer 2"));
    // The answer first, the box after it.
    EXPECT_EQ(run.Ask("msgbox No", "msgbox No "), "msgbox No queued");
    ASSERT_TRUE(tqtest::Press(run, "Ask"));
    EXPECT_TRUE(Event("answer 4"));

    // Commands reach the dialog while it runs, and it is the active window.
    ASSERT_TRUE(tqtest::Press(run, "Dialog"));
    QStringList window;
    tqtest::WaitUntil([&]() { window = tqtest::Window(run); return window.value(0).startsWith("window QDialog"); },
                      kEventMs);
    EXPECT_EQ(window.value(0), "window QDialog | Inner");
    EXPECT_EQ(run.Ask("type hi", "type hi "), "type hi done hi");
    ASSERT_TRUE(tqtest::Press(run, "OK"));
    EXPECT_TRUE(Event("dialog 1 [hi]"));
    ASSERT_TRUE(tqtest::Press(run, "Dialog"));
    tqtest::WaitUntil([&]() { return tqtest::Window(run).value(0).startsWith("window QDialog"); }, kEventMs);
    EXPECT_EQ(run.Ask("type InnerField | no", "type InnerField "), "type InnerField | no done no");
    EXPECT_EQ(run.Ask("key Escape", "key Escape "), "key Escape sent");
    EXPECT_TRUE(Event("dialog 0 [no]"));
    EXPECT_EQ(tqtest::Window(run).value(0), "window CProbeTarget | Probe target");
    Close(run);
}

TEST_F(ProbeCommandsTest, FileQuestionsAreAnsweredFromTheQueue)
{
    ProgramRun run(place, QStringLiteral("files"));
    Start(run);
    EXPECT_EQ(run.Ask("file open /data/one pack.cbp", "file open "), "file open queued");
    EXPECT_EQ(run.Ask("file files /a;/b", "file files "), "file files queued");
    EXPECT_EQ(run.Ask("file folder", "file folder "), "file folder queued");
    EXPECT_EQ(run.Ask("file bogus x", "file bogus "), "file bogus unknown");

    ASSERT_TRUE(tqtest::TriggerMenu(run, "File/Open..."));
    EXPECT_TRUE(Event("open [/data/one pack.cbp]"));
    EXPECT_TRUE(run.HasLine("file-question open | Open package | /tmp | *.cbp -> /data/one pack.cbp"));
    ASSERT_TRUE(tqtest::TriggerMenu(run, "File/Open several..."));
    EXPECT_TRUE(Event("files [/a|/b]"));
    ASSERT_TRUE(tqtest::TriggerMenu(run, "File/Folder..."));
    EXPECT_TRUE(Event("folder []"));
    EXPECT_TRUE(run.HasLine("file-question folder | Folder |  |  -> cancelled"));
    // Nothing queued any more: cancelled, never Qt's own dialog.
    ASSERT_TRUE(tqtest::TriggerMenu(run, "File/Open..."));
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return tqtest::FileLines(events).count("open []") == 1; }, kEventMs));
    EXPECT_TRUE(run.HasLine("file-question open | Open package | /tmp | *.cbp -> unanswered"));
    Close(run);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
