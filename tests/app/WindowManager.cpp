#include "WindowManager.h"

#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

namespace tqtest {

WindowManager::~WindowManager()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString WindowManager::Start(const QString& program, const QString& home, int timeoutMs)
{
    if (!QDir().mkpath(home))
        return QStringLiteral("cannot make ") + home;
    // fluxbox's style sets a wallpaper through fbsetbg, which finds no
    // program for it here and says so in a message window that comes up a
    // moment later and takes the focus: it gets a fbsetbg that does nothing.
    const QString bin = home + QStringLiteral("/bin");
    QFile wallpaper(bin + QStringLiteral("/fbsetbg"));
    if (!QDir().mkpath(bin) || !wallpaper.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        wallpaper.write("#!/bin/sh\nexit 0\n") < 0 ||
        !wallpaper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return QStringLiteral("cannot write ") + wallpaper.fileName();
    wallpaper.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    m_process.setProcessEnvironment(env);
    // What it says of its own settings is not the test's.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(program, QStringList());
    if (!m_process.waitForStarted(timeoutMs))
        return program + QStringLiteral(" did not start (scripts/install-deps.sh installs it)");
    const bool managing = WaitUntil(
        [&]() {
            if (m_process.state() != QProcess::Running)
                return true;
            // Its check window, and the work area it leaves beside its panels.
            const QString root = CommandOutput(
                QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK"), QStringLiteral("_NET_WORKAREA")});
            return root.contains(QLatin1String("window id #")) && root.contains(QLatin1String("_NET_WORKAREA(CARDINAL) ="));
        },
        timeoutMs);
    if (m_process.state() != QProcess::Running)
        return program + QStringLiteral(" ended at once");
    return managing ? QString() : program + QStringLiteral(" does not manage the display");
}

} // namespace tqtest
