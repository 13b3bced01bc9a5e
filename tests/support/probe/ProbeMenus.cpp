/*
 * Walks the action tree of a menu bar, either to find one entry by its path or to report them all.
 * Both walks recurse into submenus, compare or print texts without mnemonic markers, and stop at
 * the same depth limit.
 */
#include "ProbeMenus.h"

#include "ProbeCommon.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace tqprobe {

namespace {

// Menus nest only a few levels; a menu that holds itself stops here.
constexpr int kMaxDepth = 8;

SMenuEntry Match(const QList<QAction*>& actions, const QString& rest, bool reachable, int depth)
{
    if (depth > kMaxDepth)
        return {};
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        const QString text = PlainText(action->text());
        // Handed down to the submenu's entries, so one enabled entry below a disabled menu is
        // still found, but as not reachable. A caller can thus tell a disabled entry from a
        // missing one.
        const bool open = reachable && action->isEnabled() && action->isVisible();
        if (rest == text)
            return {action, open};
        // The path isn't split at slashes, as texts may hold them: for "Read/Write data/S/N..."
        // the text "Read/Write data" is taken off as a whole and "S/N..." is matched one level
        // down.
        if (action->menu() && rest.startsWith(text + QLatin1Char('/'))) {
            const SMenuEntry found = Match(action->menu()->actions(), rest.mid(text.size() + 1), open, depth + 1);
            // A branch without a match doesn't end the search: after a menu "Read", a sibling
            // "Read/Write data" may still fit the same path.
            if (found.action)
                return found;
        }
    }
    return {};
}

void ReportEntries(const QList<QAction*>& actions, const QString& prefix, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString path = prefix + PlainText(action->text());
        const QString check = !action->isCheckable() ? QStringLiteral("-")
                              : action->isChecked()  ? QStringLiteral("checked")
                                                     : QStringLiteral("unchecked");
        QString line = QStringLiteral("entry %1 | %2 | %3")
                           .arg(path, action->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                                check);
        if (action->menu())
            line += QStringLiteral(" | submenu");
        Report(line);
        if (action->menu())
            ReportEntries(action->menu()->actions(), path + QLatin1Char('/'), depth + 1);
    }
}

} // namespace

QMenuBar* MenuBarOf(QWidget* window)
{
    if (!window)
        return nullptr;
    // The search goes through all descendants, child dialogs included, whose menu bars belong to
    // another window.
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (bar->window() == window)
            return bar;
    }
    return nullptr;
}

SMenuEntry FindMenuEntry(QMenuBar* bar, const QString& path)
{
    if (!bar)
        return {};
    return Match(bar->actions(), path, bar->isEnabled(), 0);
}

void ReportMenus(QMenuBar* bar)
{
    if (bar) {
        for (QAction* top : bar->actions()) {
            if (top->isSeparator() || !top->isVisible())
                continue;
            const QString title = PlainText(top->text());
            Report(QStringLiteral("menubar %1 | %2")
                       .arg(title, top->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
            if (QMenu* menu = top->menu())
                ReportEntries(menu->actions(), title + QLatin1Char('/'), 1);
        }
    }
    // Sent without a bar too, so that a reader waiting for the end of the list gets it.
    Report(QStringLiteral("menus-end"));
}

} // namespace tqprobe
