/*
 * Runs the program in a network namespace and talks to its preloaded probe through two files:
 * commands are appended to one, answers are read back from the other, the log. A run is
 * constructed first, which sets up the namespace, then started through nsenter, then asked and
 * waited for, and the destructor takes down whatever is left. Card chains are further processes in
 * that same namespace, held by name. The log is read whole at each look, so a caller after a fresh
 * answer has to remember how many lines there were before its command.
 */
#include "ProgramRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tqtest {

// An empty result means the runs can go ahead. Being root is not proof enough, since a container
// may still refuse, so the last step really makes a namespace and runs "true" in it.
QString NamespaceSkipReason()
{
    if (geteuid() != 0)
        return QStringLiteral("not root: the program runs only in a network namespace of its own");
    for (const char* tool : {"unshare", "nsenter"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 not found (package util-linux)").arg(QString::fromLatin1(tool));
    }
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
        return QStringLiteral("ip not found (package iproute2)");
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("--net"), QStringLiteral("true")});
    if (!probe.waitForFinished(5000) || probe.exitCode() != 0)
        return QStringLiteral("cannot make a network namespace here");
    return QString();
}

// Goes through /proc and counts processes by command line and by the HOME they were started with,
// which keeps simulators of other runs on the machine out. A process that ends during the scan no
// longer opens and is passed over.
int SimulatorsWithHome(const QString& home)
{
    int found = 0;
    const QByteArray entry = "HOME=" + home.toUtf8();
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmd.open(QIODevice::ReadOnly) || !cmd.readAll().contains("velmora_sim"))
            continue;
        QFile env(QStringLiteral("/proc/%1/environ").arg(pid));
        // The entries are separated by NUL bytes and compared whole, so a home "/tmp/a" does not
        // match a process with "/tmp/ab".
        if (env.open(QIODevice::ReadOnly) && env.readAll().split('\0').contains(entry))
            ++found;
    }
    return found;
}

ProgramPlace MakePlace(const QString& root)
{
    ProgramPlace place{QDir(root).filePath(QStringLiteral("home")), QDir(root).filePath(QStringLiteral("tmp"))};
    // An empty root has to be refused before mkpath, because QDir would take it as the current
    // directory. Callers recognise a failure by the empty home.
    if (root.isEmpty() || !QDir().mkpath(place.home) || !QDir().mkpath(place.tmpDir))
        return ProgramPlace{};
    return place;
}

void ProgramRunTest::SetUp()
{
    const QString reason = NamespaceSkipReason();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    ASSERT_TRUE(m_dir.isValid());
    place = MakePlace(m_dir.path());
    ASSERT_FALSE(place.home.isEmpty());
}

void DisplayRunTest::SetUp()
{
    ProgramRunTest::SetUp();
    // A skip or a failed ASSERT leaves only the base SetUp, not this one, so both have to be
    // looked at before going on.
    if (IsSkipped() || HasFatalFailure())
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display (run under the xvfb fixture)";
}

// Gives standard output whatever the exit code was; a program that did not start or ran out of
// time gives an empty string.
QString CommandOutput(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Builds the text that the kernel's namespace links show, "net:[<inode>]", from the inode behind
// the path. As stat follows links, this also works for a file a namespace is mounted on. Empty
// when the path cannot be reached, for instance because the process has ended.
QString NamespaceOfFile(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return QStringLiteral("net:[%1]").arg(static_cast<qulonglong>(st.st_ino));
}

QString NamespaceOf(qint64 pid)
{
    return NamespaceOfFile(QStringLiteral("/proc/%1/ns/net").arg(pid));
}

// With `netns` the run joins that namespace and leaves its end to the caller; without it, a holder
// process makes one and keeps it alive.
ProgramRun::ProgramRun(const ProgramPlace& place, const QString& name, const QString& netns)
    : m_place(place)
    , m_log(QDir(place.home).filePath(name + QStringLiteral(".probe.log")))
    , m_commands(QDir(place.home).filePath(name + QStringLiteral(".probe.commands")))
{
    // Runs may share a place and a name, one after the other. An "expose " line left from the run
    // before would satisfy WaitForLine at once.
    QFile::remove(m_log);
    QFile::remove(m_commands);
    if (!netns.isEmpty()) {
        m_netns = netns;
        return;
    }
    // The holder's input is a pipe of ours: it ends with us, and with it the
    // namespace once nothing else runs there.
    m_holder.setProgram(QStringLiteral("unshare"));
    // unshare, sh and cat replace one another by exec, so the holder's process id stays the same
    // and its /proc path names the new namespace. "ready" is said only once the loopback is up.
    m_holder.setArguments({QStringLiteral("--net"), QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("ip link set lo up && echo ready && exec cat >/dev/null")});
    m_holder.start();
    m_holder.waitForStarted(5000);
    QElapsedTimer clock;
    clock.start();
    QByteArray said;
    // The word may come in pieces, so the output is gathered. If the ip command fails, the shell
    // ends and the loop with it, before the five seconds are over.
    while (m_holder.state() == QProcess::Running && !said.contains("ready\n") && clock.elapsed() < 5000) {
        m_holder.waitForReadyRead(100);
        said += m_holder.readAllStandardOutput();
    }
    if (said.contains("ready\n")) {
        m_netns = QStringLiteral("/proc/%1/ns/net").arg(m_holder.processId());
        m_ownNamespace = true;
    } else {
        m_holder.kill();
        m_holder.waitForFinished(3000);
    }
}

// The order matters: the chains get the chance to end on their closed input before EndNamespace
// kills what is left in the namespace.
ProgramRun::~ProgramRun()
{
    if (Running())
        Kill();
    for (auto& chain : m_chains) {
        chain.second->closeWriteChannel();
        if (!chain.second->waitForFinished(3000)) {
            chain.second->kill();
            chain.second->waitForFinished(3000);
        }
    }
    m_chains.clear();
    EndNamespace();
}

void ProgramRun::EndNamespace()
{
    if (!m_ownNamespace)
        return;
    m_ownNamespace = false;
    // Whatever still runs in our namespace was started for this run (a
    // script's children, say): it goes with the run.
    const QString ours = NamespaceOfFile(m_netns);
    // The holder must still be alive up to here, since the namespace's path leads through its
    // process id. It is spared in the loop and ended by its input afterwards.
    const qint64 holder = m_holder.processId();
    // Without the check for an empty `ours`, processes whose namespace cannot be read would
    // compare equal and be killed. The pass is repeated, up to 50 times 20 ms apart, because a
    // process can start another between the listing and its own end; a pass that finds none ends
    // the loop.
    for (int round = 0; round < 50 && !ours.isEmpty(); ++round) {
        int left = 0;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number || pid == holder || NamespaceOf(pid) != ours)
                continue;
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            ++left;
        }
        if (left == 0)
            break;
        QThread::msleep(20);
    }
    m_holder.closeWriteChannel();
    if (!m_holder.waitForFinished(3000)) {
        m_holder.kill();
        m_holder.waitForFinished(3000);
    }
}

QProcessEnvironment ProgramRun::RunEnvironment(const QStringList& extra) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_place.home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_place.home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("TMPDIR"), m_place.tmpDir);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // LC_ALL would override the LANG set above.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LD_PRELOAD"));
    // Entries have the form NAME=value and are split at the first "=", so "A=b=c" sets A to "b=c".
    for (const QString& entry : extra) {
        const int eq = entry.indexOf(QLatin1Char('='));
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    return env;
}

// `shellTail` is run by sh -c, with the first of `arguments` as "$0" and the others as "$@";
// passed this way, spaces and quotes in them need no escaping. Through the exec the started
// command takes the place of nsenter and the shell, so killing m_process hits it directly.
void ProgramRun::StartInNamespace(const QString& shellTail, const QStringList& arguments,
                                  const QStringList& environment)
{
    // Nothing is started then, so the program can never run in the machine's own network.
    if (!HasNamespace())
        return;
    QProcessEnvironment env = RunEnvironment({});
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A sanitizer's runtime must come before every preloaded library.
    QStringList preload;
    if (!QStringLiteral(TQ_PRELOAD_FIRST).isEmpty())
        preload << QStringLiteral(TQ_PRELOAD_FIRST);
    // Read from the system environment again because RunEnvironment has taken it out of `env`.
    const QString inherited = QProcessEnvironment::systemEnvironment().value(QStringLiteral("LD_PRELOAD"));
    if (!inherited.isEmpty())
        preload << inherited;
    preload << QStringLiteral(TQ_PROBE);
    // Preloaded into what the wrapper starts, not into the wrapper.
    env.insert(QStringLiteral("TQ_RUN_PRELOAD"), preload.join(QLatin1Char(':')));
    env.insert(QStringLiteral("TQ_PROBE_LOG"), m_log);
    env.insert(QStringLiteral("TQ_PROBE_COMMAND"), m_commands);
    // Set last, so that a caller's entry wins over the values above.
    for (const QString& entry : environment) {
        const int eq = entry.indexOf(QLatin1Char('='));
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    m_process.setProcessEnvironment(env);
    // A failing "ip link" is ignored here, unlike in the constructor: the loopback may be up
    // already, or the run may have joined a caller's namespace.
    QStringList wrapped = {QStringLiteral("--net=") + m_netns, QStringLiteral("--"), QStringLiteral("sh"),
                           QStringLiteral("-c"), QStringLiteral("ip link set lo up 2>/dev/null; exec ") + shellTail};
    wrapped << arguments;
    m_process.start(QStringLiteral("nsenter"), wrapped);
    m_process.waitForStarted(5000);
}

// Dropping the two capabilities from the bounding set keeps them from the program even though it
// runs as root. It happens after the shell has brought the loopback up, which needs net_admin.
void ProgramRun::Start(const QStringList& arguments, const QStringList& environment, bool withoutRawRights)
{
    const QString drop = withoutRawRights ? QStringLiteral("setpriv --bounding-set=-net_raw,-net_admin -- ") : QString();
    StartInNamespace(drop + QStringLiteral("env LD_PRELOAD=\"$TQ_RUN_PRELOAD\" \"$0\" \"$@\""),
                     QStringList{QStringLiteral(TQ_PROGRAM)} + arguments, environment);
}

// bash itself is not preloaded. The script has to put TQ_RUN_PRELOAD into LD_PRELOAD for the
// program it starts, or no probe answers.
void ProgramRun::StartScript(const QString& script, const QStringList& arguments, const QStringList& environment)
{
    StartInNamespace(QStringLiteral("bash \"$0\" \"$@\""), QStringList{script} + arguments, environment);
}

// Lays out a folder in which bin/VelmoraTQ is a shell script that starts the real program with the
// probe preloaded. Needs a root without such a folder: the link cannot be made a second time, and
// the result is then empty, as after any other failed step.
QString ProgramRun::MakeBuildFolder(const QString& root)
{
    const QString folder = QDir(root).filePath(QStringLiteral("build"));
    if (!QDir().mkpath(folder + QStringLiteral("/bin/Simulator")))
        return QString();
    QFile program(folder + QStringLiteral("/bin/VelmoraTQ"));
    if (!program.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    // The path stands between single quotes in the script, so it must not hold one itself.
    program.write("#!/bin/sh\nexec env LD_PRELOAD=\"$TQ_RUN_PRELOAD\" '" + QFile::encodeName(QStringLiteral(TQ_PROGRAM)) +
                  "' \"$@\"\n");
    program.close();
    if (!program.setPermissions(program.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser) ||
        !QFile::link(QStringLiteral(TQ_CARDSIM), folder + QStringLiteral("/bin/Simulator/velmora_cardsim")))
        return QString();
    return folder;
}

// A run that does not end in time is killed, so false also means that it is gone.
bool ProgramRun::WaitForExit(int timeoutMs)
{
    if (m_process.waitForFinished(timeoutMs)) {
        m_stderr += m_process.readAllStandardError();
        return true;
    }
    Kill();
    return false;
}

void ProgramRun::Kill()
{
    m_process.kill();
    m_process.waitForFinished(5000);
    m_stderr += m_process.readAllStandardError();
}

// The id the probe logged, which differs from that of m_process when a script started the program.
// "pid 1234" gives 1234, and a log without that line gives 0.
qint64 ProgramRun::ProgramPid() const
{
    return LineStarting(QStringLiteral("pid ")).mid(4).toLongLong();
}

// Returns once the chain has named its adapter on standard error, and enters it in m_chains only
// then. A name already in use is refused.
bool ProgramRun::StartCardChain(const QString& name, int cards, const QStringList& extra)
{
    if (!HasNamespace() || m_chains.count(name) != 0)
        return false;
    auto chain = std::make_unique<QProcess>();
    chain->setProcessEnvironment(RunEnvironment({}));
    QStringList arguments = {QStringLiteral("--net=") + m_netns, QStringLiteral("--"), QStringLiteral(TQ_CARDSIM),
                             QStringLiteral("--name=") + name, QStringLiteral("--cards=%1").arg(cards)};
    arguments << extra;
    // Its standard input stays a pipe of ours: closing it stops the chain.
    chain->start(QStringLiteral("nsenter"), arguments);
    if (!chain->waitForStarted(5000))
        return false;
    // The newline belongs to the text searched for, so the line has arrived whole and the name has
    // ended there.
    const QByteArray ready = " on adapter velmora-cards-" + name.toUtf8() + '\n';
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (chain->state() == QProcess::Running && !said.contains(ready) && clock.elapsed() < 10000) {
        chain->waitForReadyRead(100);
        said += chain->readAllStandardError();
    }
    if (!said.contains(ready)) {
        chain->kill();
        chain->waitForFinished(3000);
        return false;
    }
    m_chains[name] = std::move(chain);
    return true;
}

// True only when the chain ended by itself on its closed input. It leaves m_chains either way, so
// the name is free again even after a kill.
bool ProgramRun::StopCardChain(const QString& name)
{
    auto found = m_chains.find(name);
    if (found == m_chains.end())
        return false;
    QProcess* chain = found->second.get();
    chain->closeWriteChannel();
    const bool ended = chain->waitForFinished(5000);
    if (!ended) {
        chain->kill();
        chain->waitForFinished(3000);
    }
    m_chains.erase(found);
    return ended;
}

bool ProgramRun::RestartCardChain(const QString& name, int cards, const QStringList& extra)
{
    // A chain that is unknown or had to be killed is not started again.
    return StopCardChain(name) && StartCardChain(name, cards, extra);
}

qint64 ProgramRun::CardChainPid(const QString& name) const
{
    const auto found = m_chains.find(name);
    return found == m_chains.end() ? 0 : found->second->processId();
}

QString ProgramRun::CardChainFolder(const QString& name) const
{
    return m_place.home + QStringLiteral("/Documents/Halvane/Velmora/Simulators/Cards/") + name + QLatin1Char('/');
}

// Counts records of a four-byte length, lowest byte first, followed by that many bytes. The bytes
// 3 0 0 0 x y z are one frame: `at` goes to 4, then to 7, the end. An empty journal has 0 frames;
// a missing one, or one that breaks off inside a record, gives -1.
int ProgramRun::CardJournalFrames(const QString& name) const
{
    QFile file(CardChainFolder(name) + QStringLiteral("journal"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    int frames = 0;
    qint64 at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4)
            return -1;
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        // Widened before shifting, as a top byte of 128 or more would turn the length negative in
        // an int.
        const qint64 length = qint64(p[0]) | qint64(p[1]) << 8 | qint64(p[2]) << 16 | qint64(p[3]) << 24;
        at += 4;
        if (bytes.size() - at < length)
            return -1;
        at += length;
        ++frames;
    }
    return frames;
}

QStringList ProgramRun::LogLines() const
{
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The first match in the log, not the newest. For the answer to a repeated command use Ask.
QString ProgramRun::LineStarting(const QString& prefix) const
{
    for (const QString& line : LogLines()) {
        if (line.startsWith(prefix))
            return line;
    }
    return QString();
}

// Lines logged before the call count too. On a timeout it prints the state of the run to standard
// error, to go with the caller's failure.
bool ProgramRun::WaitForLine(const QString& prefix, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (!LineStarting(prefix).isEmpty())
            return true;
        // The line may have been written after the look above, so an ended run gets one more.
        if (m_process.state() == QProcess::NotRunning)
            return !LineStarting(prefix).isEmpty();
        QThread::msleep(20);
    }
    if (!LineStarting(prefix).isEmpty())
        return true;
    // What the run had reached, for the failure the caller reports: the
    // probe's last lines and where the program's threads wait.
    const QStringList lines = LogLines();
    std::string threads;
    if (const qint64 pid = ProgramPid()) {
        for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(QStringLiteral("/proc/%1/task/%2/stat").arg(pid).arg(task));
            QFile wchan(QStringLiteral("/proc/%1/task/%2/wchan").arg(pid).arg(task));
            // A thread's name stands in parentheses and may hold spaces, so the fields are counted
            // from behind it: "12 (a b) S 1" gives "S".
            const QString state =
                stat.open(QIODevice::ReadOnly) ? QString::fromLatin1(stat.readAll()).section(QLatin1Char(')'), 1).section(QLatin1Char(' '), 1, 1) : QString();
            const QString where = wchan.open(QIODevice::ReadOnly) ? QString::fromLatin1(wchan.readAll()) : QString();
            threads += " " + (state + QLatin1Char('/') + where).toStdString();
        }
    }
    std::fprintf(stderr, "no \"%s\" within %d ms; %s, %d probe lines, the last: %s; program threads:%s\n",
                 prefix.toUtf8().constData(), timeoutMs, Running() ? "running" : "ended", int(lines.size()),
                 lines.mid(std::max(0, int(lines.size()) - 3)).join(QStringLiteral(" / ")).toUtf8().constData(),
                 threads.empty() ? " (none known)" : threads.c_str());
    return false;
}

void ProgramRun::Command(const QString& command)
{
    QFile file(m_commands);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(command.toUtf8() + '\n');
}

// The lines are counted before the command is sent, and only later ones are searched: with 12
// lines logged, the search starts at index 12, so an older answer to the same command is not
// taken. Empty when the time runs out or the program ends without a match.
QString ProgramRun::Ask(const QString& command, const QString& replyPrefix, int timeoutMs)
{
    const int before = LogLines().size();
    Command(command);
    QString reply;
    WaitUntil(
        [&]() {
            const QStringList lines = LogLines();
            for (int i = before; i < lines.size(); ++i) {
                if (lines.at(i).startsWith(replyPrefix)) {
                    reply = lines.at(i);
                    return true;
                }
            }
            return !Running();
        },
        timeoutMs);
    return reply;
}

QStringList ProgramRun::Dump(int timeoutMs)
{
    // Counted here as well, because Ask returns just the closing line and not where the report
    // began.
    const int before = LogLines().size();
    if (Ask(QStringLiteral("dump"), QStringLiteral("dump-end"), timeoutMs).isEmpty())
        return {};
    const QStringList lines = LogLines().mid(before);
    const int end = lines.indexOf(QStringLiteral("dump-end"));
    // The lines the log gained from the command to the dump's end.
    return end < 0 ? QStringList() : lines.mid(0, end);
}

QString ProgramRun::Field(const QStringList& lines, const QString& prefix)
{
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return QString();
}

bool ProgramRun::PressDetect()
{
    return Ask(QStringLiteral("detect"), QStringLiteral("detect ")) == QLatin1String("detect clicked");
}

// "count shown | 3" gives shown and the text "3". With another word before the bar the text is
// still filled in, but `shown` stays false.
CountLine ProgramRun::Count()
{
    CountLine line;
    const QString reply = Ask(QStringLiteral("count"), QStringLiteral("count "));
    const int bar = reply.indexOf(QLatin1String(" | "));
    if (bar < 0)
        return line;
    line.answered = true;
    line.shown = reply.left(bar) == QLatin1String("count shown");
    line.text = reply.mid(bar + 3);
    return line;
}

int ProgramRun::Refreshes()
{
    const QString reply = Ask(QStringLiteral("refreshes"), QStringLiteral("refreshes "));
    bool ok = false;
    const int count = reply.mid(10).toInt(&ok);
    return ok ? count : -1;
}

// `since` is an earlier result of Refreshes: from 4 with a count of 2, it waits for 6. A -1 is
// refused, as -1 + 1 would be reached at once. The program's end stops the wait but is no success.
bool ProgramRun::WaitForRefreshes(int since, int count, int timeoutMs)
{
    return since >= 0 && WaitUntil([&]() { return Refreshes() >= since + count || !Running(); }, timeoutMs) && Running();
}

// Wants the text both shown and equal. The clock is looked at after an answer, so there is at
// least one question, and the last may run past `timeoutMs`.
bool ProgramRun::WaitForCount(const QString& text, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (Running()) {
        const CountLine line = Count();
        if (line.shown && line.text == text)
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(200);
    }
    return false;
}

bool ProgramRun::SwitchMode(bool networkMode)
{
    const QString mode = networkMode ? QStringLiteral("network") : QStringLiteral("processor");
    // Only the reply for the mode asked for counts, such as "mode network done"; a refusal or
    // silence gives false.
    return Ask(QStringLiteral("mode ") + mode, QStringLiteral("mode ")) == QStringLiteral("mode %1 done").arg(mode);
}

bool ProgramRun::SetModalDialogOpen(bool open)
{
    const QString state = open ? QStringLiteral("on") : QStringLiteral("off");
    return Ask(QStringLiteral("modal ") + state, QStringLiteral("modal ")) ==
           QStringLiteral("modal %1 done").arg(state);
}

QString ProgramRun::StandardError()
{
    // Reading empties the process's buffer, so the text is gathered in m_stderr and repeated calls
    // return all of it.
    m_stderr += m_process.readAllStandardError();
    return QString::fromLocal8Bit(m_stderr);
}

} // namespace tqtest
