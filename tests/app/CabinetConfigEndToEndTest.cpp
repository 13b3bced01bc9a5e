// Protects "Configure cabinet parameters..." end to end: the real program
// on a virtual display, in a network namespace of its own with a chain of
// four simulated cards and a fresh HOME, started in a working folder that
// offers a tool of its own. With the chain's adapter chosen in the tool
// bar, the entry starts the built tool from the program's folder (its
// process's executable) with the argument line "<adapter>;English;TRUE;0;"
// as its one argument and the adapter's name as the tool bar shows it in
// its environment; the tool's window is on the display; meanwhile the
// launcher is the program's active modal window and the run-time
// control's tool-dialog flag is raised, so the tool bar's refresh leaves
// the adapter list alone (the chain's adapter stays listed after the chain
// went away); once the tool is ended the launcher closes and the flag
// drops. The working folder's tool never runs. A switch to processor mode
// afterwards shows the processor choice, and the run leaves no window-system
// error on standard error. In processor mode the tool gets the chosen
// processor's address in the form its window shows as the tool bar does.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "support/NamespacePair.h"
#include "support/VSimChild.h"

namespace {

using tqtest::ProgramRun;

constexpr int kConfigStartMs = 30000;
constexpr int kConfigWaitMs = 30000;
const QString kConfigChain = QStringLiteral("cards");

// The processes whose parent is `pid`.
QList<qint64> ChildProcessesOf(qint64 pid)
{
    QList<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and ")".
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest.at(1).toLongLong() == pid)
            children << id;
    }
    return children;
}

QString ExecutableOf(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

// The value of an entry of the process's environment; a null text when it
// has none.
QString EnvironmentEntryOf(qint64 pid, const QByteArray& name)
{
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray& entry : file.readAll().split('\0')) {
        if (entry.startsWith(name + '='))
            return QString::fromUtf8(entry.mid(name.size() + 1));
    }
    return QString();
}

QStringList CommandLineOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList parts;
    for (const QByteArray& part : file.readAll().split('\0'))
        parts << QString::fromUtf8(part);
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

// The program's child running `built`, waited for while the program runs;
// 0 when none came. A child in the middle of its exec already names the
// new executable but has no arguments yet: it counts once it has them.
qint64 StartedTool(ProgramRun& run, qint64 program, const QString& built, int timeoutMs)
{
    qint64 tool = 0;
    tqtest::WaitUntil(
        [&]() {
            for (qint64 child : ChildProcessesOf(program)) {
                if (ExecutableOf(child) == built && !CommandLineOf(child).isEmpty())
                    tool = child;
            }
            return tool != 0 || !run.Running();
        },
        timeoutMs);
    return tool;
}

// Whether a window of that title is mapped and viewable on the display.
bool WindowViewable(const QString& title)
{
    const QString tree = tqtest::CommandOutput(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    const QString quoted = QLatin1Char('"') + title + QLatin1Char('"');
    for (const QString& line : tree.split(QLatin1Char('\n'))) {
        if (!line.contains(quoted))
            continue;
        const QString one = tqtest::CommandOutput(
            QStringLiteral("xwininfo"), {QStringLiteral("-id"), line.trimmed().section(QLatin1Char(' '), 0, 0)});
        if (one.contains(QLatin1String("Map State: IsViewable")))
            return true;
    }
    return false;
}

class CabinetConfigEndToEnd : public tqtest::DisplayRunTest {
protected:
    // The first line of the active window's report ("window <class> | <title>").
    static QString ActiveWindowLine(ProgramRun& run)
    {
        const QStringList lines = tqtest::Window(run);
        return lines.isEmpty() ? QString() : lines.first();
    }
};

TEST_F(CabinetConfigEndToEnd, ToolFromTheProgramFolderHoldsTheWindowUntilItEnds)
{
    // A working folder with a tool of its own, under both names.
    const QString work = TestFolder() + QStringLiteral("/work");
    const QString decoyRan = work + QStringLiteral("/decoy-ran");
    ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/RcvParamSet")));
    for (const char* name : {"RcvParamKeeper", "RcvParamKeeper.exe"}) {
        QFile decoy(work + QStringLiteral("/RcvParamSet/") + QLatin1String(name));
        ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
        decoy.write("#!/bin/sh\n: > \"" + QFile::encodeName(decoyRan) + "\"\nsleep 30\n");
        decoy.close();
        ASSERT_TRUE(decoy.setPermissions(decoy.permissions() | QFileDevice::ExeOwner));
    }

    ProgramRun run(place, QStringLiteral("cabinetconfig"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(kConfigChain, 4));
    run.SetWorkingFolder(work);
    run.Start({});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kConfigStartMs)) << run.StandardError().toStdString();

    // The chain's adapter, chosen in the tool bar once it is listed.
    QString entry;
    tqtest::WaitUntil(
        [&]() {
            for (const QString& line : tqtest::Window(run, true)) {
                if (!line.startsWith(QLatin1String("w dropdown ")) || !line.contains("CTQToolBar"))
                    continue;
                for (const QString& e : line.section(QStringLiteral(" | "), 2, 2).split(';')) {
                    if (e.startsWith(QLatin1String("Simulated receiving cards")))
                        entry = e;
                }
            }
            return !entry.isEmpty() || !run.Running();
        },
        kConfigWaitMs);
    ASSERT_FALSE(entry.isEmpty()) << run.StandardError().toStdString();
    EXPECT_EQ(run.Ask(QStringLiteral("choose ") + entry, QStringLiteral("choose ")),
              QStringLiteral("choose %1 chosen").arg(entry));
    ASSERT_TRUE(run.WaitForCount(QStringLiteral(" Receiver count: 4"), kConfigWaitMs)) << run.StandardError().toStdString();
    QStringList dump = run.Dump();
    const QString adapter = ProgramRun::Field(dump, QStringLiteral("adapter-current "));
    ASSERT_FALSE(adapter.isEmpty());
    EXPECT_EQ(ProgramRun::Field(dump, QStringLiteral("modal-dialog ")), QStringLiteral("off"));
    const qint64 program = run.ProgramPid();
    ASSERT_GT(program, 0);

    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Tools/Configure cabinet parameters...")));

    // The tool: the program's child, the built one, with one argument.
    const QString built = QFileInfo(QStringLiteral(TQ_TOOL)).canonicalFilePath();
    const qint64 tool = StartedTool(run, program, built, kConfigWaitMs);
    ASSERT_NE(tool, 0) << run.StandardError().toStdString();
    const QStringList command = CommandLineOf(tool);
    ASSERT_EQ(command.size(), 2) << command.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QFileInfo(command.at(0)).canonicalFilePath(), built);
    EXPECT_EQ(command.at(1), adapter + QStringLiteral(";English;TRUE;0;"));
    // The adapter by the name the tool bar shows, for the tool's window.
    EXPECT_EQ(EnvironmentEntryOf(tool, "TQ_TOOL_ADAPTER_NAME").toStdString(), entry.toStdString());

    // Its window on the display, in the language it was given.
    EXPECT_TRUE(tqtest::WaitUntil([]() { return WindowViewable(QStringLiteral("Receiver parameters")); }, kConfigWaitMs));
    const QString shot = QStringLiteral(TQ_SHOT_FOLDER "/tool-on-display.png");
    QDir().mkpath(QStringLiteral(TQ_SHOT_FOLDER));
    QFile::remove(shot);
    EXPECT_EQ(run.Ask(QStringLiteral("screen ") + shot, QStringLiteral("screen ")), QStringLiteral("screen %1 ok").arg(shot));
    const QImage picture(shot);
    EXPECT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 640);

    // Meanwhile the launcher is the active modal window and the flag is up.
    EXPECT_TRUE(ActiveWindowLine(run).startsWith(QLatin1String("window CMiddleDlg |"))) << ActiveWindowLine(run).toStdString();
    dump = run.Dump();
    EXPECT_EQ(ProgramRun::Field(dump, QStringLiteral("modal-dialog ")), QStringLiteral("on"));
    // The refresh leaves the adapter list as it is: the chain's adapter is
    // still listed after a whole refresh since the chain went away.
    ASSERT_TRUE(run.StopCardChain(kConfigChain));
    EXPECT_TRUE(run.WaitForRefreshes(run.Refreshes(), 1, kConfigWaitMs));
    dump = run.Dump();
    EXPECT_TRUE(ProgramRun::Field(dump, QStringLiteral("adapters ")).split(QLatin1Char(';')).contains(adapter))
        << ProgramRun::Field(dump, QStringLiteral("adapters ")).toStdString();
    EXPECT_EQ(ProgramRun::Field(dump, QStringLiteral("modal-dialog ")), QStringLiteral("on"));
    EXPECT_TRUE(run.Running());
    ASSERT_TRUE(run.StartCardChain(kConfigChain, 4));

    // The tool ends: the launcher closes and the flag drops.
    ASSERT_EQ(::kill(pid_t(tool), SIGTERM), 0);
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() {
            return (ProgramRun::Field(run.Dump(), QStringLiteral("modal-dialog ")) == QLatin1String("off") &&
                    !ActiveWindowLine(run).startsWith(QLatin1String("window CMiddleDlg"))) ||
                   !run.Running();
        },
        kConfigWaitMs));
    EXPECT_EQ(ProgramRun::Field(run.Dump(), QStringLiteral("modal-dialog ")), QStringLiteral("off"));
    EXPECT_TRUE(ActiveWindowLine(run).startsWith(QLatin1String("window CVelmoraTQ"))) << ActiveWindowLine(run).toStdString();
    EXPECT_FALSE(WindowViewable(QStringLiteral("Receiver parameters")));
    EXPECT_FALSE(QFile::exists(decoyRan));

    // Processor mode afterwards: the tool bar shows the processor choice.
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Send mode/Processor mode")));
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() {
            for (const QString& line : tqtest::Window(run, true)) {
                if (line.startsWith(QLatin1String("w label ")) && line.contains(QLatin1String("CTQToolBar")) &&
                    line.section(QStringLiteral(" | "), 1, 1) == QLatin1String("Select processor"))
                    return true;
            }
            return !run.Running();
        },
        kConfigWaitMs));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_TRUE(run.ExitedNormally());
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    // Neither the launcher, the tool nor the switch left window-system
    // errors on standard error.
    EXPECT_FALSE(run.StandardError().contains(QLatin1String("BadWindow"))) << run.StandardError().toStdString();
    EXPECT_FALSE(run.StandardError().contains(QLatin1String("qt.qpa.xcb"))) << run.StandardError().toStdString();
}

// In processor mode with the V processor chosen, the tool is given the
// processor's address as the tool bar shows it ("velmora-v(192.0.2.2)":
// 3221225986, first octet most significant), and its window, shown with
// that line, names 192.0.2.2.
TEST_F(CabinetConfigEndToEnd, ToolNamesTheChosenProcessorAsTheToolBarDoes)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    tqtest::VSimChild sim;
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), {"--chain=1:1"})) << sim.Log();
    ProgramRun run(place, QStringLiteral("toolprocessor"), QString::fromStdString(pair.FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kConfigStartMs)) << run.StandardError().toStdString();
    const QString entry = QStringLiteral("velmora-v(192.0.2.2)");
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() {
            for (const QString& line : tqtest::Window(run, true)) {
                if (line.startsWith(QLatin1String("w dropdown ")) && line.contains("CTQToolBar") &&
                    line.section(QStringLiteral(" | "), 1, 1) == entry)
                    return true;
            }
            return !run.Running();
        },
        kConfigWaitMs))
        << run.StandardError().toStdString() << sim.Log();

    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Tools/Configure cabinet parameters...")));
    const QString built = QFileInfo(QStringLiteral(TQ_TOOL)).canonicalFilePath();
    const qint64 tool = StartedTool(run, run.ProgramPid(), built, kConfigWaitMs);
    ASSERT_NE(tool, 0) << run.StandardError().toStdString();
    const QStringList command = CommandLineOf(tool);
    ASSERT_EQ(command.size(), 2) << command.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(command.at(1).toStdString(), ";English;FALSE;3221225986;");
    ASSERT_EQ(::kill(pid_t(tool), SIGTERM), 0);
    tqtest::CloseProgram(run);

    // The tool alone with that line, its window read by the probe.
    const QString script = place.home + QStringLiteral("/tool.sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("exec env LD_PRELOAD=\"$TQ_RUN_PRELOAD\" \"$@\"\n");
    file.close();
    ProgramRun window(place, QStringLiteral("toolwindow"));
    window.StartScript(script, {built, command.at(1)}, {QStringLiteral("TQ_PROBE_MAIN_CLASS=hwbridge::CNoAdapterWindow")});
    ASSERT_TRUE(window.WaitForLine(QStringLiteral("expose "), kConfigStartMs)) << window.StandardError().toStdString();
    QString shown;
    for (const QString& line : tqtest::Window(window, true)) {
        if (line.startsWith(QLatin1String("w label ")) && line.section(QStringLiteral(" | "), 0, 0).endsWith("Address"))
            shown = line.section(QStringLiteral(" | "), 1, 1);
    }
    EXPECT_EQ(shown.toStdString(), "192.0.2.2");
    tqtest::TakeShot(window, QStringLiteral(TQ_SHOT_FOLDER), QStringLiteral("tool-processor-address"));
    window.Command(QStringLiteral("close"));
    EXPECT_TRUE(window.WaitForExit(kConfigWaitMs));
}

// The tool started by hand without the launcher's line: its usage on
// standard error, then it ends at once (nothing configured, no window).
TEST(CabinetConfigTool, StartedWithoutArgumentsPrintsItsUsage)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(TQ_TOOL), QStringList());
    ASSERT_TRUE(tool.waitForStarted(10000));
    const bool ended = tool.waitForFinished(20000);
    if (!ended)
        tool.kill();
    ASSERT_TRUE(ended) << "the tool did not end";
    const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("Usage: RcvParamKeeper \"<adapter id>;<language>;<mode>;<address>;\"")))
        << err.toStdString();
    EXPECT_TRUE(tool.readAllStandardOutput().isEmpty());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
