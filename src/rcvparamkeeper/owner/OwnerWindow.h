#pragma once
// The window of the program that started the tool, as the launcher names
// it in the environment ("TQ_TOOL_OWNER_WINDOW", the native window id in
// decimal). While the tool runs the program takes no input, so the tool's
// windows must never go under it: every window the tool shows is made
// transient for that window, and the window manager keeps it above it
// (also when the operator clicks the program's window). Nothing happens
// without the entry, with an entry that is no window id, or on a platform
// other than X11.
#include <QObject>
#include <QString>

class QEvent;
class QWindow;

namespace rcvparamkeeper {

// The window id the entry holds; 0 when it holds none (empty, not a
// decimal number, 0, or beyond 32 bits, the width of an X11 window id).
quint32 OwnerWindowIdOf(const QString& entry);

class COwnerWindow final : public QObject {
public:
    // Reads the entry; the owner is looked up only on X11.
    COwnerWindow();
    ~COwnerWindow() override;
    COwnerWindow(const COwnerWindow&) = delete;
    COwnerWindow& operator=(const COwnerWindow&) = delete;

    // The owner's window as a foreign window; null without one.
    QWindow* Owner() const { return m_pOwner; }

protected:
    // Installed on the application: a top-level widget about to show gets
    // the owner as its transient parent unless it has one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWindow* m_pOwner = nullptr;
};

} // namespace rcvparamkeeper
