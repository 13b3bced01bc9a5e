#pragma once
// Runs the real program for a test: offscreen (or on the test's X display),
// with its own HOME and TMPDIR, inside a network namespace of its own with
// only loopback, and with the probe library preloaded, which reports what
// the program shows into a log and takes commands from a file.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <QElapsedTimer>
#include <QThread>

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

// Simulator programs running with that HOME in their environment.
int SimulatorsWithHome(const QString& home);

struct ProgramPlace {
    QString home;    // HOME of the run
    QString tmpDir;  // TMPDIR: the single-instance objects are keyed by files there
};

class ProgramRun {
public:
    ProgramRun(const ProgramPlace& place, const QString& name);
    ~ProgramRun();

    // Extra environment entries "NAME=value". Without raw rights the
    // program runs without the capability to open raw sockets (a user who
    // never granted it).
    void Start(const QStringList& arguments, const QStringList& environment = {}, bool withoutRawRights = false);
    // Waits for the program to end; false after the time limit (the
    // program is then killed).
    bool WaitForExit(int timeoutMs);
    int ExitCode() const { return m_process.exitCode(); }
    bool ExitedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }
    bool Running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 Pid() const { return m_process.processId(); }
    void Kill();

    // Lines of the probe's log so far.
    QStringList LogLines() const;
    bool HasLine(const QString& line) const { return LogLines().contains(line); }
    // The first line beginning with the prefix (empty when none).
    QString LineStarting(const QString& prefix) const;
    // Waits until the log has a line beginning with the prefix.
    bool WaitForLine(const QString& prefix, int timeoutMs) const;
    // Appends a command for the probe.
    void Command(const QString& command);
    QString StandardError();

private:
    ProgramPlace m_place;
    QString m_log;
    QString m_commands;
    QProcess m_process;
    QByteArray m_stderr;
};

} // namespace tqtest
