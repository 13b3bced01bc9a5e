#pragma once
// Runs the real program for a test: offscreen (or on the test's X display),
// with its own HOME and TMPDIR, inside a network namespace, and with the
// probe library preloaded, which reports what the program shows into a log
// and takes commands from a file.
//
// The namespace is made when the run is constructed and kept until it goes:
// one with only loopback, or one the test made and hands over. Chains of
// simulated receiving cards (tools/velmora_cardsim) start inside it, with
// the run's HOME, so the program lists their virtual adapters. Their socket
// names live in the namespace's abstract socket space, and whatever the
// program sends on an adapter stays there: a run in network-interface mode
// as root never reaches a real adapter's network.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace tqtest {

// Empty when programs can be run in a namespace of their own; else why not.
QString NamespaceSkipReason();

// Polls cond every 20 ms until it holds or timeoutMs has passed.
template <typename Cond>
bool WaitUntil(Cond cond, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!cond()) {
        if (clock.elapsed() > timeoutMs)
            return cond();
        QThread::msleep(20);
    }
    return true;
}

// The standard output of a command run to its end (an X utility, say);
// empty when it did not end within timeoutMs (it is killed then).
QString CommandOutput(const QString& program, const QStringList& arguments, int timeoutMs = 10000);

// Simulator programs running with that HOME in their environment.
int SimulatorsWithHome(const QString& home);

// The network namespace a process runs in ("net:[inode]"); empty when it
// cannot be read.
QString NamespaceOf(qint64 pid);
// The same for a namespace file (/proc/PID/ns/net, /var/run/netns/NAME).
QString NamespaceOfFile(const QString& path);

struct ProgramPlace {
    QString home;    // HOME of the run
    QString tmpDir;  // TMPDIR: the single-instance objects are keyed by files there
};
// A place below `root` ("home" and "tmp", made); empty paths when they
// cannot be made.
ProgramPlace MakePlace(const QString& root);

// A test of program runs: each test gets a fresh place; skipped where no
// namespace can be made.
class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override;
    // The test's temporary folder (the place lies below it).
    QString TestFolder() const { return m_dir.path(); }
    ProgramPlace place;

private:
    QTemporaryDir m_dir;
};

// A program-run test that shows windows: skipped where there is no X display.
class DisplayRunTest : public ProgramRunTest {
protected:
    void SetUp() override;
};

// What the main window's receiver-count line shows.
struct CountLine {
    bool answered = false;  // the probe reported it in time
    bool shown = false;
    QString text;
};

class ProgramRun {
public:
    // `netns`: a namespace file the test made (its lifetime is the test's);
    // empty: the run makes one with only loopback up.
    ProgramRun(const ProgramPlace& place, const QString& name, const QString& netns = QString());
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Whether the namespace is there; the program and chains start only then.
    bool HasNamespace() const { return !m_netns.isEmpty(); }
    // The namespace file the run enters.
    QString NamespacePath() const { return m_netns; }

    // The working folder of what Start and StartScript start next (the
    // test's own when empty).
    void SetWorkingFolder(const QString& folder) { m_process.setWorkingDirectory(folder); }
    // Extra environment entries "NAME=value". Without raw rights the
    // program runs without the capability to open raw sockets (a user who
    // never granted it).
    void Start(const QStringList& arguments, const QStringList& environment = {}, bool withoutRawRights = false);
    // Runs a shell script with bash in the namespace in place of the
    // program, with the run's environment. A script that starts the program
    // from a build folder is given one of MakeBuildFolder's.
    void StartScript(const QString& script, const QStringList& arguments, const QStringList& environment = {});
    // Makes a build folder below `root` for scripts: its bin/VelmoraTQ
    // starts the program with the probe preloaded (into it alone), its
    // bin/Simulator/velmora_cardsim is the card simulator. Empty on failure.
    static QString MakeBuildFolder(const QString& root);
    // Waits for the program (or script) to end; false after the time limit
    // (it is then killed).
    bool WaitForExit(int timeoutMs);
    int ExitCode() const { return m_process.exitCode(); }
    bool ExitedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }
    bool Running() const { return m_process.state() != QProcess::NotRunning; }
    // The process started (the program, or bash for a script).
    qint64 Pid() const { return m_process.processId(); }
    // The program's own id as its probe reported it; 0 before that.
    qint64 ProgramPid() const;
    void Kill();

    // --- chains of simulated receiving cards ---------------------------------
    // Starts velmora_cardsim --name=NAME --cards=N (plus `extra`) in the
    // namespace; waits (at most 10 s) until it serves its adapter
    // "velmora-cards-NAME". False when it does not come up.
    bool StartCardChain(const QString& name, int cards, const QStringList& extra = {});
    // Closes its standard input and waits for it to end (it saves its cards).
    bool StopCardChain(const QString& name);
    // Stops it and starts it again under the same name: its cards come back
    // from their state files, `cards` sets how many there are now.
    bool RestartCardChain(const QString& name, int cards, const QStringList& extra = {});
    qint64 CardChainPid(const QString& name) const;
    // The chain's data folder (state files, journal), with a trailing slash.
    QString CardChainFolder(const QString& name) const;
    // Frames in the chain's journal (--journal); -1 without one, or when its
    // last record is cut.
    int CardJournalFrames(const QString& name) const;

    // --- the probe ------------------------------------------------------------
    // Lines of the probe's log so far.
    QStringList LogLines() const;
    bool HasLine(const QString& line) const { return LogLines().contains(line); }
    // The first line beginning with the prefix (empty when none).
    QString LineStarting(const QString& prefix) const;
    // Waits until the log has a line beginning with the prefix.
    bool WaitForLine(const QString& prefix, int timeoutMs) const;
    // Appends a command for the probe.
    void Command(const QString& command);
    // Sends a command and waits for the first line beginning with the
    // prefix that the log gains after it; empty after the time limit.
    QString Ask(const QString& command, const QString& replyPrefix, int timeoutMs = 5000);
    // Asks for a dump and returns its lines (without the closing
    // "dump-end"); empty after the time limit.
    QStringList Dump(int timeoutMs = 5000);
    // What follows the prefix on the first of the lines that begins with it;
    // a null text when none does.
    static QString Field(const QStringList& lines, const QString& prefix);
    // Presses the tool bar's detect button; false when it was not enabled.
    bool PressDetect();
    // Reads the receiver-count line.
    CountLine Count();
    // How many refreshes the tool bar's refresh timer has run (each one's
    // work on the GUI thread done); -1 when the probe did not answer.
    int Refreshes();
    // Waits until `count` more refreshes than `since` have run; false after
    // the time limit or when the program ended.
    bool WaitForRefreshes(int since, int count, int timeoutMs);
    // Waits until the receiver-count line shows the text (asking every
    // 200 ms; a line break in it as the two characters \n); false after
    // the time limit.
    bool WaitForCount(const QString& text, int timeoutMs);
    // Switches the mode as the menu bar does: the preference, then the menu
    // bar's mode-change signal. False when the probe could not.
    bool SwitchMode(bool networkMode);
    // Raises or lowers the run-time control's modal-dialog flag, as a tool
    // dialog of the menu bar does (the tool bar then leaves the adapter list
    // alone).
    bool SetModalDialogOpen(bool open);

    QString StandardError();

private:
    QProcessEnvironment RunEnvironment(const QStringList& extra) const;
    void StartInNamespace(const QString& shellTail, const QStringList& arguments, const QStringList& environment);
    void EndNamespace();

    ProgramPlace m_place;
    QString m_log;
    QString m_commands;
    QString m_netns;
    QProcess m_holder;  // keeps an own namespace alive; stops when its input closes
    bool m_ownNamespace = false;
    QProcess m_process;
    QByteArray m_stderr;
    std::map<QString, std::unique_ptr<QProcess>> m_chains;
};

} // namespace tqtest
