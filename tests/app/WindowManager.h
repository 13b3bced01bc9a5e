#pragma once
// A window manager on the test's own display, for runs of the program that
// must be placed, framed and sized as on a desktop. It keeps its settings
// below the HOME it is given and says nothing into the test's output; it
// is stopped when the object goes. It sets no wallpaper (nothing here
// could, and it would say so in a window of its own).
#include <QProcess>
#include <QString>

namespace tqtest {

class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Starts the program ("fluxbox", "openbox") and waits until it manages
    // the display (it names its check window on the root window). Empty
    // when it does, else why not.
    QString Start(const QString& program, const QString& home, int timeoutMs = 10000);

private:
    QProcess m_process;
};

} // namespace tqtest
