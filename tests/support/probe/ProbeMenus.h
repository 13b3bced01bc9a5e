#pragma once
// The probe's view of a window's menu bar: entries found by their text
// path ("Settings/Cabinet library...", a submenu's entries below its own
// text) and the whole bar reported entry by entry.
#include <QString>

class QAction;
class QMenuBar;
class QWidget;

namespace tqprobe {

// The menu bar of a window; null when it has none.
QMenuBar* MenuBarOf(QWidget* window);

struct SMenuEntry {
    QAction* action = nullptr;
    // Every menu and entry on the way is enabled, so a user can reach it.
    bool reachable = false;
};
// Texts may hold "/" themselves: the path is matched entry by entry.
SMenuEntry FindMenuEntry(QMenuBar* bar, const QString& path);

// Reports every menu and entry:
//   menubar <title> | enabled|disabled
//   entry <path> | enabled|disabled | checked|unchecked|- [| submenu]
//   menus-end
void ReportMenus(QMenuBar* bar);

} // namespace tqprobe
