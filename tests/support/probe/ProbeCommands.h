#pragma once
// The probe's commands that work on any window, as an operator would:
//   menu <path>          triggers a menu entry of the main window's menu
//                        bar by its text path ("Settings/Cabinet library...")
//                        -> menu <path> triggered|disabled|missing
//   menus                reports the main window's menus (ProbeMenus.h)
//   menushot <title> | <file>
//                        opens a menu of the main window's menu bar, saves a
//                        picture of it and closes it
//                        -> menushot <file> ok|failed|missing
//   press <key>          clicks a button or check box of the active window
//                        by object name or text (a picture button also by
//                        its tool tip)
//                        -> press <key> clicked|disabled|missing
//   choose [<selector> | ]<entry>
//                        chooses a drop-down entry of the active window by
//                        its text ("text*": the entry beginning so); the
//                        selector is the drop-down's object name, text or
//                        tool tip -> choose <arg> chosen|disabled|missing
//   rows [<list> | ]<text>;<text>...
//                        selects the rows of a list of the active window
//                        that show those texts
//                        -> rows <arg> selected <n>|disabled|missing [<texts>]
//   type [<field> | ]<text>
//                        types into a field of the active window by object
//                        name or placeholder, else into the focused one
//                        -> type <arg> done <text now shown>|disabled|missing
//   cell [<list> | ]<row>,<column> | <text>
//                        edits a cell of a table of the active window as an
//                        operator does: opens its editor, types the text and
//                        presses Return
//                        -> cell <arg> done <cell text now>|disabled|missing
//   key <key>            sends a key ("Return", "Escape", "Ctrl+A") to the
//                        focused widget of the active window
//                        -> key <key> sent|missing
//   msgbox <button>      answers the next message box with that button;
//                        every box shown is reported:
//                        msgbox-shown <texts;...> | <buttons;...>
//                        msgbox-answered <button> / msgbox-no-button <button>
//                        -> msgbox <button> queued
//   file <kind> <answer> answers the next file or folder question of that
//                        kind (ProbeFileDialogs.h); an empty answer cancels
//                        -> file <kind> queued|unknown
//   click [<selector> | ]<x>,<y>
//                        presses and releases the left button at a point of
//                        a widget of the active window (by object name or
//                        class, also a list's header; the window itself
//                        without a selector); a negative coordinate counts
//                        from the right or bottom edge (-1: the last pixel)
//                        -> click <arg> clicked|disabled|missing
//   window [main]        reports the active (or the main) window
//                        (ProbeWidgets.h)
//   window of <class>    reports the first visible window of that class
//   placement [of <class>]
//                        reports where the active window (or the first
//                        visible one of that class) and its buttons lie
//                        (ProbePlacement.h)
//   windowshot [<class> | ]<file>
//                        saves a picture of the active window, or of the
//                        first visible window of that class
//                        -> windowshot <file> ok|failed|missing
//   tips [<list>]        reports the tool tips of the cells of a list of
//                        the active window (the first visible one without
//                        a selector), row by row:
//                        tips-row <r> | <tip> | <tip>..., then tips-end
//   library              reports the cabinet library:
//                        library-pack <id> | <name>, then library-end
// Clicks, menu entries and keys may open a modal dialog: they run once the
// command is reported, and no later command runs before they have started.
#include "ProbeFileDialogs.h"

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QWidget>

#include <functional>

namespace tqprobe {

class CProbeCommands {
public:
    // Runs the command when it is one of these; false otherwise.
    bool Run(const QString& command);
    // Looks for new message boxes and answers them.
    void Poll();
    // Whether the last command left an action to run: the commands after
    // it wait for the next round.
    bool TakeDeferred();

private:
    void Defer(QObject* context, std::function<void()> action);
    void Menu(const QString& path);
    void MenuShot(const QString& arg);
    void Press(const QString& key);
    void Choose(const QString& arg);
    void Rows(const QString& arg);
    void Type(const QString& arg);
    void Cell(const QString& arg);
    void Key(const QString& key);
    void Click(const QString& arg);
    void WindowShot(const QString& arg);
    void File(const QString& arg);
    void Library();
    void Tips(const QString& selector);

    CProbeFileDialogs m_fileDialogs;
    QQueue<QString> m_boxAnswers;
    QList<QPointer<QWidget>> m_boxesSeen;
    QList<QPointer<QWidget>> m_boxesAnswered;
    bool m_bDeferred = false;
};

} // namespace tqprobe
