// Protects the program as a process: one instance per machine (a second
// start shows the counting-down notice, exits 0, starts no simulator and
// leaves the first alone; after the first was killed the next start is a
// first start again), and a bad "--simulators" or "--adapter" value that
// costs one line on standard error but not the start. Each run has its own
// HOME and TMPDIR and its own network namespace.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include "ProgramRun.h"

#include <csignal>
#include <cstring>
#include <sys/ipc.h>
#include <sys/sem.h>

namespace {

using tqtest::ProgramRun;

constexpr int kStartMs = 20000;

class ProgramProcessTest : public tqtest::ProgramRunTest {
protected:
    int SimulatorsOfThisHome() const { return tqtest::SimulatorsWithHome(place.home); }

    // The count of the start-up semaphore, found through the key file Qt
    // keeps in TMPDIR; -1 when there is none.
    int SemaphoreCount() const
    {
        const QStringList files =
            QDir(place.tmpDir).entryList({QStringLiteral("qipc_systemsem_systemSemaphore*")}, QDir::Files);
        if (files.size() != 1)
            return -1;
        const key_t key = ftok(QFile::encodeName(QDir(place.tmpDir).filePath(files.first())).constData(), 'Q');
        const int id = key == -1 ? -1 : semget(key, 1, 0);
        return id == -1 ? -1 : semctl(id, 0, GETVAL);
    }
};

TEST_F(ProgramProcessTest, SecondStartShowsTheNoticeAndLeavesTheFirstAlone)
{
    ProgramRun first(place, QStringLiteral("first"));
    first.Start({});
    ASSERT_TRUE(first.WaitForLine(QStringLiteral("expose "), kStartMs)) << first.StandardError().toStdString();

    ProgramRun second(place, QStringLiteral("second"));
    second.Start({QStringLiteral("--simulators"), QStringLiteral("2")}, {QStringLiteral("TQ_PROBE_CLICK_NOTICE=1")});
    // While the notice shows, the second start holds the semaphore, so a
    // third start would wait for its decision.
    ASSERT_TRUE(second.WaitForLine(QStringLiteral("notice-button OK(5s)"), kStartMs));
    EXPECT_EQ(SemaphoreCount(), 0);
    ASSERT_TRUE(second.WaitForExit(kStartMs));
    EXPECT_TRUE(second.ExitedNormally());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(second.HasLine(QStringLiteral("notice-title Velmora TQ")));
    EXPECT_TRUE(second.HasLine(QStringLiteral("notice-text Velmora TQ is already running.")));
    // The countdown starts at five seconds and goes on once a second.
    const QStringList lines = second.LogLines();
    const int five = lines.indexOf(QStringLiteral("notice-button OK(5s)"));
    const int four = lines.indexOf(QStringLiteral("notice-button OK(4s)"));
    EXPECT_GE(five, 0);
    EXPECT_GT(four, five);
    EXPECT_TRUE(second.LineStarting(QStringLiteral("expose ")).isEmpty());
    EXPECT_EQ(SimulatorsOfThisHome(), 0);
    // Every start released only what it acquired.
    EXPECT_EQ(SemaphoreCount(), 1);

    // The first instance is undisturbed and still closes normally.
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(first.LineStarting(QStringLiteral("notice")).isEmpty());
    first.Command(QStringLiteral("close"));
    ASSERT_TRUE(first.WaitForExit(kStartMs));
    EXPECT_EQ(first.ExitCode(), 0);
}

TEST_F(ProgramProcessTest, StartAfterAKilledInstanceIsAFirstStart)
{
    ProgramRun first(place, QStringLiteral("first"));
    first.Start({});
    ASSERT_TRUE(first.WaitForLine(QStringLiteral("expose "), kStartMs)) << first.StandardError().toStdString();
    first.Kill();  // SIGKILL: no clean-up of the single-instance objects

    ProgramRun next(place, QStringLiteral("next"));
    next.Start({}, {QStringLiteral("TQ_PROBE_CLOSE_AFTER_EXPOSE=1")});
    ASSERT_TRUE(next.WaitForExit(kStartMs));
    EXPECT_EQ(next.ExitCode(), 0);
    EXPECT_FALSE(next.LineStarting(QStringLiteral("expose ")).isEmpty());
    EXPECT_TRUE(next.LineStarting(QStringLiteral("notice")).isEmpty());
}

TEST_F(ProgramProcessTest, BadOptionValueCostsOneLineNotTheStart)
{
    struct Case {
        QStringList arguments;
        const char* option;
    } cases[] = {
        {{"--simulators", "two"}, "--simulators"},
        {{"--simulators", "-1"}, "--simulators"},
        {{"--simulators", "9"}, "--simulators"},
        {{"--adapter"}, "--adapter"},
        {{"--adapter="}, "--adapter"},
    };
    for (const Case& c : cases) {
        const std::string trace = c.arguments.join(' ').toStdString();
        ProgramRun run(place, QStringLiteral("bad"));
        run.Start(c.arguments, {QStringLiteral("TQ_PROBE_CLOSE_AFTER_EXPOSE=1")});
        ASSERT_TRUE(run.WaitForExit(kStartMs)) << trace;
        EXPECT_EQ(run.ExitCode(), 0) << trace;
        EXPECT_FALSE(run.LineStarting(QStringLiteral("expose ")).isEmpty()) << trace;
        const QStringList ours =
            run.StandardError().split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QLatin1String(c.option));
        EXPECT_EQ(ours.size(), 1) << trace << ": " << run.StandardError().toStdString();
        EXPECT_EQ(SimulatorsOfThisHome(), 0) << trace;
    }
}

// A newcomer's machine: no preference file (network-interface mode by
// default) and no right to open raw sockets. The window still comes up,
// lives through an adapter refresh of the tool bar and closes normally.
TEST_F(ProgramProcessTest, WithoutPreferencesOrRawRightsTheWindowComesUp)
{
    ProgramRun run(place, QStringLiteral("plain"));
    run.Start({}, {}, true);
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    // One refresh of the tool bar's adapter list, to its end.
    EXPECT_TRUE(run.WaitForRefreshes(run.Refreshes(), 1, kStartMs));
    EXPECT_TRUE(run.Running());
    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(kStartMs));
    EXPECT_TRUE(run.ExitedNormally());
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

// Ending on a signal (a desktop session logging out sends SIGTERM; a
// terminal sends SIGINT and SIGHUP) takes the window's normal close: the
// preferences are written, the simulators stopped, and the exit code is 0.
TEST_F(ProgramProcessTest, TerminationSignalsCloseNormally)
{
    const QString preferences =
        QDir(place.home).filePath(QStringLiteral("Documents/Halvane/VelmoraTQ/Config/Preference.cfg"));
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        ProgramRun run(place, QStringLiteral("signal"));
        run.Start({QStringLiteral("--simulators"), QStringLiteral("1")});
        ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
        ASSERT_TRUE(tqtest::WaitUntil([&] { return SimulatorsOfThisHome() == 1; }, kStartMs));
        // Whatever the run wrote so far goes: the file must come from the close.
        QFile::remove(preferences);
        ASSERT_EQ(::kill(pid_t(run.Pid()), sig), 0);
        ASSERT_TRUE(run.WaitForExit(kStartMs));
        EXPECT_TRUE(run.ExitedNormally()) << run.StandardError().toStdString();
        EXPECT_EQ(run.ExitCode(), 0);
        EXPECT_TRUE(QFile::exists(preferences));
        EXPECT_EQ(SimulatorsOfThisHome(), 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
