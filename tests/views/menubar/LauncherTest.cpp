// Protects "Configure cabinet parameters...": the launcher's argument line
// follows the current adapter, language, send mode and the one selected
// processor's address; it starts the tool from the program folder and
// stays, as the active modal window with the tool-dialog flag raised,
// until the tool's process has ended (at once when there is no tool),
// whatever Escape or a close request says meanwhile; destroyed early, it
// ends the tool.
#include "MenuBarFixture.h"

#include "launcher/MiddleDlg.h"

#include "support/gui/GuiTest.h"

#include "tqcommon/UserDirs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using tqtest::MenuBarTest;
using tqtest::ScopedControl;

// A stand-in for the tool: it notes its arguments and the adapter name it
// was handed, waits `seconds` and notes that it ends.
void PutLauncherStubTool(const QString& folder, int seconds)
{
    QDir().mkpath(folder + QStringLiteral("/RcvParamSet"));
    const QString path = folder + QStringLiteral("/RcvParamSet/RcvParamKeeper");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\n"
                              "here=$(dirname \"$0\")\n"
                              "printf '%s\\n' \"$#\" \"$1\" > \"$here/args.txt\"\n"
                              "printf '%s\\n' \"${TQ_TOOL_ADAPTER_NAME-(unset)}\" > \"$here/adapter.txt\"\n"
                              // The wait runs apart from the test's output, so that
                              // a wait outliving a killed stand-in holds nothing of
                              // the test's; its pid is noted (before the stand-in's)
                              // for the test to end it.
                              "sleep %1 </dev/null >/dev/null 2>&1 &\n"
                              "echo $! > \"$here/sleep.txt\"\n"
                              "echo $$ > \"$here/pid.txt\"\n"
                              "wait $!\n"
                              ": > \"$here/ended\"\n")
                   .arg(seconds)
                   .toUtf8());
    file.close();
    ::chmod(path.toLocal8Bit().constData(), 0755);
}

QStringList LauncherFileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class LauncherTest : public MenuBarTest {
protected:
    void SetUp() override
    {
        MenuBarTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        CMiddleDlg::SetProgramFolderForTest(folder.path());
    }
    void TearDown() override
    {
        CMiddleDlg::SetProgramFolderForTest(QString());
        MenuBarTest::TearDown();
    }
    QString ToolFile(const char* name) const { return folder.path() + QStringLiteral("/RcvParamSet/") + name; }

    // What the launcher showed while it waited, polled every 20 ms.
    struct SWhileWaiting {
        int polls = 0;
        bool alwaysActiveModal = true;
        bool alwaysFlagRaised = true;
        QSize size;
        bool frameless = false;
        bool stayedAfterEscapeAndClose = false;
    };

    // Runs the menu entry; `dismiss` tries Escape and a close request on
    // the first poll. A launcher still open after 15 s is ended by force so
    // the test goes on. Milliseconds the entry took.
    qint64 RunEntry(SWhileWaiting& seen, bool dismiss)
    {
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            auto* launcher = qobject_cast<CMiddleDlg*>(QApplication::activeModalWidget());
            if (clock.elapsed() > 15000) {
                if (launcher)
                    launcher->done(QDialog::Rejected);
                return;
            }
            if (launcher && launcher->HasToolEnded())
                return;
            ++seen.polls;
            seen.alwaysActiveModal = seen.alwaysActiveModal && launcher;
            seen.alwaysFlagRaised = seen.alwaysFlagRaised && runtime.IsModalDialogOpen();
            if (!launcher)
                return;
            seen.size = launcher->size();
            seen.frameless = launcher->windowFlags().testFlag(Qt::FramelessWindowHint);
            if (dismiss && seen.polls == 1) {
                QTest::keyClick(launcher, Qt::Key_Escape);
                launcher->close();
                QCoreApplication::processEvents();
                seen.stayedAfterEscapeAndClose = launcher->isVisible() &&
                                                 QApplication::activeModalWidget() == launcher;
            }
        });
        poll.start();
        bar->DealMenuBar(CTQMenuBar::enActCabinetConfig);
        return clock.elapsed();
    }

    QTemporaryDir folder;
    tqtest::CFakeRcvOpControl rcvOp;
    tqtest::CFakePrcBasicControl prcBasic;
    tqtest::CFakePrcListControl prcList;
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvOp};
    ScopedControl<IProcessorBasicControl> scopedPrcBasic{g_pPrcBasicControl, &prcBasic};
    ScopedControl<IProcessorListControl> scopedPrcList{g_pPrcListControl, &prcList};
};

TEST_F(LauncherTest, ArgumentLineFollowsTheApplicationsState)
{
    // The addresses as the processor list holds them. A V processor's
    // network record holds the device library's key instead (192.0.2.2 as
    // 0x020200C0), which the tool would read as 2.2.0.192.
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    const QUuid vProcessor = QUuid::createUuid();
    std::vector<SProcessorNode> nodes(3);
    nodes[0].id = first;
    nodes[0].address.ip = int32_t(0xC0A80101u);  // 192.168.1.1
    nodes[1].id = second;
    nodes[1].address.ip = 0x0A000002;
    nodes[2].id = vProcessor;
    nodes[2].address.ip = int32_t(0xC0000202u);  // 192.0.2.2
    prcList.SetTree(false, nodes);
    SPrcNetworkParam key;
    key.ipAddress = 0x020200C0u;
    prcBasic.SetLinkInfo(vProcessor, key);
    struct SLineCase {
        const char* adapter;  // null: no current adapter
        bool english;
        bool networkMode;
        QList<QUuid> processors;
        const char* line;
    };
    const SLineCase cases[] = {
        {"Velmora Ethernet {1A2B}", true, true, {}, "{1A2B};English;TRUE;0;"},
        {"Intel(R) {4D36E972-E325}{x}", true, true, {}, "{4D36E972-E325}{x};English;TRUE;0;"},
        {"velmora-cards-wall", true, true, {}, "velmora-cards-wall;English;TRUE;0;"},
        {nullptr, true, true, {}, ";English;TRUE;0;"},
        {"", true, false, {}, ";English;FALSE;0;"},
        {"eth0", false, false, {first}, "eth0;Chinese;FALSE;3232235777;"},
        {"eth0", false, false, {second}, "eth0;Chinese;FALSE;167772162;"},
        {"eth0", false, false, {first, second}, "eth0;Chinese;FALSE;0;"},
        {"eth0", true, false, {QUuid::createUuid()}, "eth0;English;FALSE;0;"},
        {"eth0", true, false, {vProcessor}, "eth0;English;FALSE;3221225986;"},
        // The stand-in for the adapter's cards is no processor.
        {"eth0", true, true, {first}, "eth0;English;TRUE;0;"},
    };
    for (const SLineCase& c : cases) {
        SCOPED_TRACE(c.line);
        tqtest::CFakeRcvOpControl adapters;
        ScopedControl<IRcvOperationControl> scoped(g_pRcvOpControl, &adapters);
        if (c.adapter) {
            SNetAdapterInfo adapter;
            adapter.name = c.adapter;
            adapters.SetCurNetAdapter(adapter);
        }
        preference.networkMode = c.networkMode;
        runtime.PutSelection(c.processors);
        EXPECT_EQ(CMiddleDlg::BuildArgumentLine(c.english), QString::fromUtf8(c.line));
    }
}

TEST_F(LauncherTest, WaitsForTheToolsExitWithTheFlagRaisedAndIgnoresEscape)
{
    PutLauncherStubTool(folder.path(), 1);
    SNetAdapterInfo adapter;
    adapter.name = "Velmora Ethernet {1A2B}";
    rcvOp.SetCurNetAdapter(adapter);
    preference.networkMode = true;
    preference.useEnglish = true;
    Make();
    runtime.ClearCalls();

    SWhileWaiting seen;
    const qint64 took = RunEntry(seen, /*dismiss=*/true);

    // The tool got the one argument and had ended when the entry returned.
    EXPECT_EQ(LauncherFileLines(ToolFile("args.txt")), (QStringList{"1", "{1A2B};English;TRUE;0;"}));
    EXPECT_TRUE(QFile::exists(ToolFile("ended")));
    EXPECT_GE(took, 900);
    EXPECT_LT(took, 15000);
    EXPECT_GE(seen.polls, 10);
    EXPECT_TRUE(seen.alwaysActiveModal);
    EXPECT_TRUE(seen.alwaysFlagRaised);
    EXPECT_TRUE(seen.stayedAfterEscapeAndClose);
    EXPECT_EQ(seen.size, QSize(1, 1));
    EXPECT_TRUE(seen.frameless);
    // Raised before the launcher, lowered after it.
    EXPECT_EQ(runtime.CountOf("SetModalDialogOpen"), 2);
    EXPECT_FALSE(runtime.IsModalDialogOpen());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// In network-interface mode the tool is handed the adapter by the name the
// tool bar shows (the menu bar's source of it), beside its device name in
// the argument line; in processor mode, or with no name shown, it is not.
TEST_F(LauncherTest, TheToolIsHandedTheAdapterAsTheToolBarShowsIt)
{
    struct SCase {
        bool networkMode;
        const char* shown;
        const char* handed;
    };
    const SCase cases[] = {
        {true, "Simulated receiving cards(1000M) [velmora-cards-cards]",
         "Simulated receiving cards(1000M) [velmora-cards-cards]"},
        {true, "", "(unset)"},
        {false, "Simulated receiving cards(1000M)", "(unset)"},
    };
    PutLauncherStubTool(folder.path(), 0);
    SNetAdapterInfo adapter;
    adapter.name = "\\Device\\NPF_velmora-cards-cards";
    rcvOp.SetCurNetAdapter(adapter);
    qputenv("TQ_TOOL_ADAPTER_NAME", "left over from the program's own environment");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.shown);
        preference.networkMode = c.networkMode;
        preference.useEnglish = true;
        Make();
        const QString shown = QString::fromUtf8(c.shown);
        bar->SetAdapterNameSource([shown]() { return shown; });
        QFile::remove(ToolFile("adapter.txt"));
        SWhileWaiting seen;
        RunEntry(seen, /*dismiss=*/false);
        EXPECT_EQ(LauncherFileLines(ToolFile("adapter.txt")).join('\n').toStdString(), c.handed);
        EXPECT_EQ(LauncherFileLines(ToolFile("args.txt")).value(1).toStdString(),
                  std::string("\\Device\\NPF_velmora-cards-cards;English;") + (c.networkMode ? "TRUE" : "FALSE") +
                      ";0;");
    }
    qunsetenv("TQ_TOOL_ADAPTER_NAME");
}

TEST_F(LauncherTest, MissingToolClosesTheLauncherAtOnce)
{
    // No tool in the folder; then a folder given relative to the working
    // folder, which is never looked in.
    for (const QString& programFolder : {folder.path(), QStringLiteral("relative")}) {
        SCOPED_TRACE(programFolder.toStdString());
        CMiddleDlg::SetProgramFolderForTest(programFolder);
        Make();
        runtime.ClearCalls();
        SWhileWaiting seen;
        const qint64 took = RunEntry(seen, /*dismiss=*/false);
        EXPECT_LT(took, 3000);
        EXPECT_EQ(runtime.CountOf("SetModalDialogOpen"), 2);
        EXPECT_FALSE(runtime.IsModalDialogOpen());
    }
    EXPECT_EQ(CMiddleDlg::ToolProgram(), QString());
}

TEST_F(LauncherTest, ToolIsTheOneInTheProgramFolder)
{
    CMiddleDlg::SetProgramFolderForTest(QString());
    const QString expected = QString::fromStdString(tq::ExecutableDirectory()) + QStringLiteral("RcvParamSet/RcvParamKeeper");
    EXPECT_EQ(CMiddleDlg::ToolProgram(), expected);
    // A working folder with a tool of its own changes nothing.
    PutLauncherStubTool(folder.path(), 0);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    EXPECT_EQ(CMiddleDlg::ToolProgram(), expected);
    QDir::setCurrent(before);
}

TEST_F(LauncherTest, DestroyedLauncherEndsTheTool)
{
    PutLauncherStubTool(folder.path(), 30);
    pid_t pid = 0;
    {
        CMiddleDlg launcher(nullptr, true);
        ASSERT_TRUE(tqtest::WaitFor([&]() { return LauncherFileLines(ToolFile("pid.txt")).size() == 1; }));
        pid = pid_t(LauncherFileLines(ToolFile("pid.txt")).first().toLong());
        ASSERT_GT(pid, 0);
        EXPECT_EQ(::kill(pid, 0), 0);
        EXPECT_FALSE(launcher.HasToolEnded());
    }
    // Ended and reaped with the launcher.
    EXPECT_NE(::kill(pid, 0), 0);
    EXPECT_FALSE(QFile::exists(ToolFile("ended")));
    // The stand-in's own wait outlives it (the kill ends the shell alone).
    const QStringList sleeper = LauncherFileLines(ToolFile("sleep.txt"));
    if (!sleeper.isEmpty())
        ::kill(pid_t(sleeper.first().toLong()), SIGKILL);
}

} // namespace
