/*
 * Turns the line-based probe of a running program into values that tests can compare. AskBlock
 * carries the reports of several lines: it sends a command and cuts the reply out of the log, and
 * the menu, window, card list, tip and placement readers parse what it returns. Commands with a
 * one-line reply go through run.Ask, and the reply is compared in full. A report is a snapshot, so
 * waiting for a change means asking again. The waits on reports also end when the program exits,
 * so a caller must check what it got.
 */
#include "ProbeClient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace tqtest {

// An empty result has three possible causes: a report without lines, a timeout, or a program that
// exited before the end line came. Callers that must tell them apart need a mark of their own,
// such as the answered flags set below.
QStringList AskBlock(ProgramRun& run, const QString& command, const QString& endLine, int timeoutMs)
{
    const int before = run.LogLines().size();
    run.Command(command);
    QStringList block;
    const bool complete = WaitUntil(
        [&]() {
            const QStringList lines = run.LogLines();
            const int end = lines.indexOf(endLine, before);
            if (end < 0)
                return !run.Running();
            block = lines.mid(before, end - before);
            return true;
        },
        timeoutMs);
    return complete ? block : QStringList();
}

// Returns the last report read, whether or not the condition was met, so callers test the result
// again.
QStringList WaitForWindow(ProgramRun& run, const std::function<bool(const QStringList&)>& cond, int timeoutMs)
{
    QStringList window;
    WaitUntil(
        [&]() {
            window = Window(run);
            return cond(window) || !run.Running();
        },
        timeoutMs);
    return window;
}

bool IsWindow(const QStringList& window, const char* windowClass)
{
    return window.value(0).startsWith(QStringLiteral("window ") + QLatin1String(windowClass));
}

QList<QStringList> RowTips(ProgramRun& run, const QString& list)
{
    const QString command = list.isEmpty() ? QStringLiteral("tips") : QStringLiteral("tips ") + list;
    QList<QStringList> rows;
    for (const QString& line : AskBlock(run, command, QStringLiteral("tips-end"))) {
        if (!line.startsWith(QLatin1String("tips-row ")))
            continue;
        // The first part holds the row marker and is dropped, leaving only the tips.
        QStringList cells = line.split(QStringLiteral(" | "));
        cells.removeFirst();
        rows << cells;
    }
    return rows;
}

QStringList Menus(ProgramRun& run)
{
    return AskBlock(run, QStringLiteral("menus"), QStringLiteral("menus-end"));
}

QStringList Window(ProgramRun& run, bool main)
{
    return AskBlock(run, main ? QStringLiteral("window main") : QStringLiteral("window"), QStringLiteral("window-end"));
}

// The separator is part of the prefix, so a path does not match a longer one that starts alike.
// What follows it is returned whole, and an entry that is not listed gives an empty string.
QString EntryState(const QStringList& menus, const QString& path)
{
    const QString prefix = QStringLiteral("entry ") + path + QStringLiteral(" | ");
    for (const QString& line : menus) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return QString();
}

QStringList MenuTitles(const QStringList& menus)
{
    QStringList titles;
    for (const QString& line : menus) {
        if (line.startsWith(QLatin1String("menubar ")))
            titles << line.mid(8).section(QStringLiteral(" | "), 0, 0);
    }
    return titles;
}

// Asks again while the entry is disabled or missing. The call can outlast timeoutMs: at 28000 of
// 30000 ms the remaining 2000 are raised to 5000, so it may end near 33000.
bool TriggerMenu(ProgramRun& run, const QString& path, int timeoutMs)
{
    const QString command = QStringLiteral("menu ") + path;
    const QString prefix = command + QLatin1Char(' ');
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Each ask is given the whole wait that is left (5 s at least): an
        // answer that came late must not meet a second trigger.
        const int left = std::max(int(timeoutMs - clock.elapsed()), 5000);
        const QString reply = run.Ask(command, prefix, left);
        if (reply == prefix + QStringLiteral("triggered"))
            return true;
        // No reply at all is final: the command may still be carried out late, and a repeat could
        // trigger the entry twice.
        if (reply.isEmpty() || !run.Running() || clock.elapsed() > timeoutMs)
            return false;
        // "disabled" or "missing": asked again after a moment.
        QThread::msleep(100);
    }
}

bool TriggerMenuWhenReachable(ProgramRun& run, const QString& path, int timeoutMs)
{
    return TriggerMenu(run, path, timeoutMs);
}

// A single try, unlike TriggerMenu: any reply other than "clicked", or none, gives false.
bool Press(ProgramRun& run, const QString& key)
{
    const QString prefix = QStringLiteral("press ") + key + QLatin1Char(' ');
    return run.Ask(QStringLiteral("press ") + key, prefix) == prefix + QStringLiteral("clicked");
}

// The first CToolButton in the main window's report decides. False also covers a report without
// such a button.
bool DetectButtonEnabled(ProgramRun& run)
{
    for (const QString& line : Window(run, true)) {
        if (line.startsWith(QLatin1String("w button ")) &&
            line.section(QStringLiteral(" | "), 0, 0).contains(QLatin1String("CToolButton")))
            return line.section(QStringLiteral(" | "), 2, 2) == QLatin1String("enabled");
    }
    return false;
}

bool DetectAndWait(ProgramRun& run, int timeoutMs)
{
    // The wait also succeeds when the program exits, hence the last check that it is still
    // running.
    return run.PressDetect() && WaitUntil([&]() { return DetectButtonEnabled(run) || !run.Running(); }, timeoutMs) &&
           run.Running();
}

// A file that cannot be opened reads as no lines, so WaitForFileLine can start before the file
// exists. Blank lines are dropped.
QStringList FileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool WaitForFileLine(const QString& path, const QString& line, int timeoutMs)
{
    return WaitUntil([&]() { return FileLines(path).contains(line); }, timeoutMs);
}

SCardList CardList(ProgramRun& run)
{
    SCardList list;
    const QStringList lines = AskBlock(run, QStringLiteral("cardlist"), QStringLiteral("cardlist-end"));
    const QString separator = QStringLiteral(" | ");
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("cardlist-header "))) {
            QStringList parts = line.mid(16).split(separator);
            if (parts.size() < 2)
                continue;
            // Read from the back, because the number of titles varies: the state comes off first,
            // then the sort field without its first five characters, and what remains is the
            // titles.
            list.enabled = parts.takeLast() == QLatin1String("enabled");
            list.sort = parts.takeLast().mid(5);
            list.titles = parts;
            // Set only by a complete header, which tells a list without rows from a missing reply.
            list.answered = true;
        } else if (line.startsWith(QLatin1String("cardlist-row "))) {
            QStringList cells = line.mid(13).split(separator);
            cells.removeFirst();  // the row number
            list.rows << cells;
        } else if (line.startsWith(QLatin1String("cardlist-selected"))) {
            // Matched without a trailing space, so a line that names no selection still counts and
            // gives an empty list.
            list.selected = line.mid(17).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        } else if (line.startsWith(QLatin1String("cardlist-inview "))) {
            list.inView = line.mid(16).split(separator, Qt::SkipEmptyParts);
        }
    }
    return list;
}

// An unknown title gives an empty list, while a row too short for the column adds an empty string,
// keeping cells and rows aligned.
QStringList ColumnCells(const SCardList& list, const QString& title)
{
    const int column = int(list.titles.indexOf(title));
    QStringList cells;
    if (column < 0)
        return cells;
    for (const QStringList& row : list.rows)
        cells << row.value(column);
    return cells;
}

QString PackageHeaderButton(int id)
{
    // Id 0 gives -(140 - 0 - 13) - 1 = -128 and id 1 gives -102: each further id moves the click
    // 26 to the right.
    return QStringLiteral("click CPackageHeaderView | %1,18").arg(-(140 - 26 * id - 13) - 1);
}

namespace {

// "<x>,<y> <w>x<h>"; a null rectangle when the text is not so.
QRect ParseRect(const QString& text)
{
    // Anchored at both ends, so extra text is refused. Only the position may be negative: "10,-4
    // 300x200" is accepted.
    static const QRegularExpression form(QStringLiteral(R"(^(-?\d+),(-?\d+) (\d+)x(\d+)$)"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return QRect();
    return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
}

} // namespace

SPlacement Placement(ProgramRun& run, const QString& windowClass)
{
    SPlacement placement;
    const QString separator = QStringLiteral(" | ");
    for (const QString& line :
         AskBlock(run, QStringLiteral("placement of ") + windowClass, QStringLiteral("placement-end"))) {
        const QStringList parts = line.split(separator);
        // Lines without exactly four fields are skipped, so the fixed indexes below stay in range.
        // The answered flag comes from the window's own line, not from a button's.
        if (line.startsWith(QLatin1String("placement-button ")) && parts.size() == 4) {
            SButtonPlace button;
            button.path = parts.at(0).mid(17);
            button.text = parts.at(1);
            button.rect = ParseRect(parts.at(2));
            button.showing = parts.at(3);
            placement.buttons << button;
        } else if (line.startsWith(QLatin1String("placement ")) && parts.size() == 4) {
            placement.windowClass = parts.at(0).mid(10);
            placement.id = parts.at(1);
            placement.geometry = ParseRect(parts.at(2));
            placement.ratio = parts.at(3).toDouble();
            placement.answered = true;
        }
    }
    return placement;
}

// If the program has not exited within 20 seconds, the fatal assertion returns before the exit
// code is read.
void CloseProgram(ProgramRun& run)
{
    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

} // namespace tqtest
