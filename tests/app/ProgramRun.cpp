#include "ProgramRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace tqtest {

QString NamespaceSkipReason()
{
    if (geteuid() != 0)
        return QStringLiteral("not root: the program runs only in a network namespace of its own");
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        return QStringLiteral("unshare not found (package util-linux)");
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
        return QStringLiteral("ip not found (package iproute2)");
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("--net"), QStringLiteral("true")});
    if (!probe.waitForFinished(5000) || probe.exitCode() != 0)
        return QStringLiteral("cannot make a network namespace here");
    return QString();
}

int SimulatorsWithHome(const QString& home)
{
    int found = 0;
    const QByteArray entry = "HOME=" + home.toUtf8();
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmd.open(QIODevice::ReadOnly) || !cmd.readAll().contains("velmora_sim"))
            continue;
        QFile env(QStringLiteral("/proc/%1/environ").arg(pid));
        if (env.open(QIODevice::ReadOnly) && env.readAll().split('\0').contains(entry))
            ++found;
    }
    return found;
}

ProgramRun::ProgramRun(const ProgramPlace& place, const QString& name)
    : m_place(place)
    , m_log(QDir(place.home).filePath(name + QStringLiteral(".probe.log")))
    , m_commands(QDir(place.home).filePath(name + QStringLiteral(".probe.commands")))
{
    QFile::remove(m_log);
    QFile::remove(m_commands);
}

ProgramRun::~ProgramRun()
{
    if (Running())
        Kill();
}

void ProgramRun::Start(const QStringList& arguments, const QStringList& environment, bool withoutRawRights)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_place.home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_place.home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("TMPDIR"), m_place.tmpDir);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A sanitizer's runtime must come before every preloaded library.
    QStringList preload;
    if (!QStringLiteral(TQ_PRELOAD_FIRST).isEmpty())
        preload << QStringLiteral(TQ_PRELOAD_FIRST);
    if (!env.value(QStringLiteral("LD_PRELOAD")).isEmpty())
        preload << env.value(QStringLiteral("LD_PRELOAD"));
    preload << QStringLiteral(TQ_PROBE);
    // Preloaded into the program only, not into the wrapper around it.
    env.insert(QStringLiteral("TQ_RUN_PRELOAD"), preload.join(QLatin1Char(':')));
    env.remove(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("TQ_PROBE_LOG"), m_log);
    env.insert(QStringLiteral("TQ_PROBE_COMMAND"), m_commands);
    for (const QString& entry : environment) {
        const int eq = entry.indexOf(QLatin1Char('='));
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    m_process.setProcessEnvironment(env);
    // A namespace with loopback only: whatever the program searches, it
    // never reaches a real adapter's network.
    const QString drop = withoutRawRights ? QStringLiteral("setpriv --bounding-set=-net_raw,-net_admin -- ") : QString();
    QStringList wrapped = {QStringLiteral("--net"), QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("ip link set lo up && exec ") + drop +
                               QStringLiteral("env LD_PRELOAD=\"$TQ_RUN_PRELOAD\" \"$0\" \"$@\""),
                           QStringLiteral(TQ_PROGRAM)};
    wrapped << arguments;
    m_process.start(QStringLiteral("unshare"), wrapped);
    m_process.waitForStarted(5000);
}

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

QStringList ProgramRun::LogLines() const
{
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString ProgramRun::LineStarting(const QString& prefix) const
{
    for (const QString& line : LogLines()) {
        if (line.startsWith(prefix))
            return line;
    }
    return QString();
}

bool ProgramRun::WaitForLine(const QString& prefix, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (!LineStarting(prefix).isEmpty())
            return true;
        if (m_process.state() == QProcess::NotRunning)
            return !LineStarting(prefix).isEmpty();
        QThread::msleep(20);
    }
    return !LineStarting(prefix).isEmpty();
}

void ProgramRun::Command(const QString& command)
{
    QFile file(m_commands);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(command.toUtf8() + '\n');
}

QString ProgramRun::StandardError()
{
    m_stderr += m_process.readAllStandardError();
    return QString::fromLocal8Bit(m_stderr);
}

} // namespace tqtest
