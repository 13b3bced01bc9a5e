#pragma once
// The test side of the probe's commands that work on any window: reports
// read back as blocks of lines, and menu entries and buttons worked as an
// operator would. See tests/support/probe/ProbeCommands.h.
#include "ProgramRun.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace tqtest {

// Sends a command whose report ends with `endLine` and returns the
// report's lines without that line; empty when it did not come in time.
QStringList AskBlock(ProgramRun& run, const QString& command, const QString& endLine, int timeoutMs = 5000);

// The report of the main window's menus ("menus").
QStringList Menus(ProgramRun& run);
// The report of the active window, or of the main window ("window main").
QStringList Window(ProgramRun& run, bool main = false);

// Asks for the active window's report until `done` holds for it (or the
// program has ended); the last report asked.
template <typename Done>
QStringList WaitForWindow(ProgramRun& run, Done done, int timeoutMs)
{
    QStringList window;
    WaitUntil(
        [&]() {
            window = Window(run);
            return done(window) || !run.Running();
        },
        timeoutMs);
    return window;
}

// The line of a menus report for that entry path, from " | " on
// ("enabled | checked"); empty when the entry is not listed.
QString EntryState(const QStringList& menus, const QString& path);
// The titles of the menu bar, left to right.
QStringList MenuTitles(const QStringList& menus);

// The active window's report, asked until `cond` holds for it, the program
// has ended or `timeoutMs` has passed; the last report.
QStringList WaitForWindow(ProgramRun& run, const std::function<bool(const QStringList&)>& cond, int timeoutMs);
// Whether the report is of a window of class `windowClass`.
bool IsWindow(const QStringList& window, const char* windowClass);

// How long a menu entry is waited for by default: a card detection holds
// every entry off while it runs, and one starts by itself when a window has
// closed, an adapter's link changes or the list of processors does; on a
// loaded machine it lasts seconds.
constexpr int kMenuReachMs = 30000;
// Triggers a menu entry once it can be reached, asked again while the probe
// answers that it is off or not there (yet), within `timeoutMs`; false when
// it never was. A command the probe has not answered is waited for and not
// sent again, so an entry is triggered once at most.
bool TriggerMenu(ProgramRun& run, const QString& path, int timeoutMs = kMenuReachMs);
// The same with a wait of the caller's.
bool TriggerMenuWhenReachable(ProgramRun& run, const QString& path, int timeoutMs);
// Clicks a button of the active window; false when it is missing or off.
bool Press(ProgramRun& run, const QString& key);

// Whether the tool bar's detect button takes clicks: off from a press
// until that detection has ended and the list has taken its cards.
bool DetectButtonEnabled(ProgramRun& run);
// Presses detect and waits for that detection's end (the button on again);
// false when the press was refused or the detection did not end in time.
bool DetectAndWait(ProgramRun& run, int timeoutMs);

// The tool tips of the rows of a list of the active window, each row's
// cells in order ("tips"); empty when the report did not come in time.
QList<QStringList> RowTips(ProgramRun& run, const QString& list = QString());

// The lines of a text file (empty when it cannot be read).
QStringList FileLines(const QString& path);
// Waits until the file has that line.
bool WaitForFileLine(const QString& path, const QString& line, int timeoutMs);

// The main view's card list as the probe reports it ("cardlist").
struct SCardList {
    bool answered = false;
    QStringList titles;
    QString sort;               // "<column> asc|desc"
    bool enabled = false;       // the header takes clicks
    QList<QStringList> rows;    // cells in view order, the last "selected" or "-"
    QStringList selected;       // the run-time control's selected cards
    QStringList inView;         // titles of the columns shown whole, left to right
};
SCardList CardList(ProgramRun& run);
// The cells of the list's column titled `title`, row by row; empty when no
// column has that title.
QStringList ColumnCells(const SCardList& list, const QString& title);
// The probe's click on button `id` of the package list's header (0 Add,
// 1 Delete, 2 Export): the buttons' middles, counted from the right edge of
// the header's last section (they start 140 pixels left of it, 26 pixels
// each), halfway down.
QString PackageHeaderButton(int id);
// Asks for the list until `done` holds for it; the last list asked.
template <typename Done>
SCardList WaitForCardList(ProgramRun& run, Done done, int timeoutMs)
{
    SCardList list;
    WaitUntil(
        [&]() {
            list = CardList(run);
            return (list.answered && done(list)) || !run.Running();
        },
        timeoutMs);
    return list;
}

// Where a window and its buttons lie, as the probe reports it
// ("placement of <class>", ProbePlacement.h).
struct SButtonPlace {
    QString path;
    QString text;
    QRect rect;          // in the window, device-independent pixels
    QString showing;     // "whole", "scrolls" (a scroll area hides a part) or "clipped"
};
struct SPlacement {
    bool answered = false;  // the probe reported a window of the class
    QString windowClass;
    QString id;             // the native window's id ("0x...")
    QRect geometry;         // Qt's, frame left out, device-independent pixels
    double ratio = 1.0;     // device pixels per device-independent pixel
    QList<SButtonPlace> buttons;
};
SPlacement Placement(ProgramRun& run, const QString& windowClass);

// Closes the program through its probe; it must end within 20 s with 0.
void CloseProgram(ProgramRun& run);

} // namespace tqtest
