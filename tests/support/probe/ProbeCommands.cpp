/*
 * Turns text commands into actions on the program's windows, as an operator would perform them,
 * and answers with report lines. Run picks a handler by the command's leading words; the handler
 * splits off an optional selector, looks its widget up anew and reports missing, disabled or done.
 * Menu, button, key and click actions are put off to the event loop through Defer, so Run returns
 * before they take effect, and TakeDeferred tells that this happened. Answers to message boxes
 * wait in a queue, which Poll matches against the boxes on screen whenever it is called.
 */
#include "ProbeCommands.h"

#include "ProbeCommon.h"
#include "ProbeMenus.h"
#include "ProbePlacement.h"
#include "ProbeWidgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "tqcommon/Guid.h"

#include <functional>

namespace tqprobe {

namespace {

// "<selector> | <rest>" or "<rest>".
void SplitSelector(const QString& arg, QString& selector, QString& rest)
{
    // Splits at the first bar, so later ones stay in the rest: "List | 2,3 | 15" gives "List" and
    // "2,3 | 15". The 3 below is the length of the separator.
    const int bar = arg.indexOf(QLatin1String(" | "));
    if (bar < 0) {
        selector.clear();
        rest = arg;
    } else {
        selector = arg.left(bar);
        rest = arg.mid(bar + 3);
    }
}

// The text that follows a command word ("menu Settings/..." -> "Settings/...").
bool Word(const QString& command, const char* word, QString& rest)
{
    const QString w = QLatin1String(word);
    if (command == w) {
        rest.clear();
        return true;
    }
    // The blank is part of the test, so "menushot x" does not match the word "menu".
    if (!command.startsWith(w + QLatin1Char(' ')))
        return false;
    rest = command.mid(w.size() + 1);
    return true;
}

// inherits() goes by name and also accepts classes derived from it.
bool IsMessageBox(const QWidget* w)
{
    return w->inherits("CMessageBox");
}

} // namespace

// Returns true once a command is recognised, whatever its outcome. The order of the tests is free,
// because they compare the whole command or a word with its following blank.
bool CProbeCommands::Run(const QString& command)
{
    QString rest;
    if (Word(command, "menu", rest)) {
        Menu(rest);
    } else if (Word(command, "menushot", rest)) {
        MenuShot(rest);
    } else if (command == QLatin1String("menus")) {
        ReportMenus(MenuBarOf(MainWindow()));
    } else if (Word(command, "press", rest)) {
        Press(rest);
    } else if (Word(command, "choose", rest)) {
        Choose(rest);
    } else if (Word(command, "rows", rest)) {
        Rows(rest);
    } else if (Word(command, "type", rest)) {
        Type(rest);
    } else if (Word(command, "cell", rest)) {
        Cell(rest);
    } else if (Word(command, "key", rest)) {
        Key(rest);
    } else if (Word(command, "msgbox", rest)) {
        m_boxAnswers.enqueue(rest);
        Report(QStringLiteral("msgbox %1 queued").arg(rest));
        // A box that is already open gets its answer at once. The "queued" line is reported first
        // so that it precedes the lines Poll writes.
        Poll();
    } else if (Word(command, "file", rest)) {
        File(rest);
    } else if (command == QLatin1String("window")) {
        ReportWindow(ActiveWindow());
    } else if (command == QLatin1String("window main")) {
        ReportWindow(MainWindow());
    } else if (Word(command, "window of", rest)) {
        ReportWindow(WindowOfClass(rest));
    } else if (command == QLatin1String("placement")) {
        ReportPlacement(ActiveWindow());
    } else if (Word(command, "placement of", rest)) {
        ReportPlacement(WindowOfClass(rest));
    } else if (Word(command, "windowshot", rest)) {
        WindowShot(rest);
    } else if (Word(command, "click", rest)) {
        Click(rest);
    } else if (command == QLatin1String("library")) {
        Library();
    } else if (Word(command, "tips", rest)) {
        Tips(rest);
    } else {
        return false;
    }
    return true;
}

// Reading clears the flag, so several deferred actions since the last call show up as a single
// true.
bool CProbeCommands::TakeDeferred()
{
    const bool deferred = m_bDeferred;
    m_bDeferred = false;
    return deferred;
}

// A timer of 0 ms fires when control is back in the event loop. Without it, an action that opens a
// modal window would keep Run from returning until that window closes. If the context object is
// destroyed first, the action is dropped.
void CProbeCommands::Defer(QObject* context, std::function<void()> action)
{
    m_bDeferred = true;
    QTimer::singleShot(0, context, std::move(action));
}

void CProbeCommands::Menu(const QString& path)
{
    // Looked up and told as it is triggered: in between, a detection the
    // refresh started may have turned the entries off, and the answer would
    // tell of a trigger the operator could not have made.
    Defer(qApp, [path]() {
        const SMenuEntry entry = FindMenuEntry(MenuBarOf(MainWindow()), path);
        if (!entry.action) {
            Report(QStringLiteral("menu %1 missing").arg(path));
        } else if (!entry.reachable) {
            Report(QStringLiteral("menu %1 disabled").arg(path));
        } else {
            // Reported before the trigger, which may not return until a dialog it opens is closed.
            Report(QStringLiteral("menu %1 triggered").arg(path));
            entry.action->trigger();
        }
    });
}

// The part before the bar is the menu's title here, the part after it the file to write. The
// answers name the file, not the title.
void CProbeCommands::MenuShot(const QString& arg)
{
    QString title;
    QString file;
    SplitSelector(arg, title, file);
    QMenuBar* bar = MenuBarOf(MainWindow());
    QAction* top = nullptr;
    // Without a menu bar the loop runs over an empty list, which leads to the "missing" answer.
    for (QAction* action : bar ? bar->actions() : QList<QAction*>()) {
        if (action->menu() && PlainText(action->text()) == title)
            top = action;
    }
    if (!top) {
        Report(QStringLiteral("menushot %1 missing").arg(file));
        return;
    }
    // Opened where a click on its title opens it, so it is laid out as
    // the operator sees it.
    QMenu* menu = top->menu();
    // popup() returns at once, where exec() would wait for the operator. The events processed next
    // let the menu be shown and painted before it is grabbed.
    menu->popup(bar->mapToGlobal(bar->actionGeometry(top).bottomLeft()));
    QApplication::processEvents();
    const bool saved = menu->grab().save(file, "PNG");
    menu->hide();
    Report(QStringLiteral("menushot %1 %2").arg(file, saved ? QStringLiteral("ok") : QStringLiteral("failed")));
}

void CProbeCommands::Press(const QString& key)
{
    // Found and told as it is clicked: a button turned off in between
    // takes no click, and the answer must not say it did.
    Defer(qApp, [key]() {
        // The active window is looked up when the action runs, so a window opened in the meantime
        // is the one searched.
        QAbstractButton* button = FindButton(ActiveWindow(), key);
        if (!button) {
            Report(QStringLiteral("press %1 missing").arg(key));
        } else if (!button->isEnabled()) {
            Report(QStringLiteral("press %1 disabled").arg(key));
        } else {
            // Told before the click for the same reason as in Menu: the click may open a modal
            // dialog.
            Report(QStringLiteral("press %1 clicked").arg(key));
            button->click();
        }
    });
}

// Unlike Menu and Press this acts directly, so "chosen" is reported after the connected handlers
// have run.
void CProbeCommands::Choose(const QString& arg)
{
    QString selector;
    QString entry;
    SplitSelector(arg, selector, entry);
    const SDropDownEntry found = FindDropDownEntry(ActiveWindow(), selector, entry);
    if (!found.dropDown) {
        Report(QStringLiteral("choose %1 missing").arg(arg));
        return;
    }
    // For a menu entry both the drop-down and the entry itself must be enabled.
    const bool enabled = found.dropDown->isEnabled() && (!found.action || found.action->isEnabled());
    if (!enabled) {
        Report(QStringLiteral("choose %1 disabled").arg(arg));
        return;
    }
    // As a user's choice: the menu's entry triggered, or the combo box's
    // index set and reported activated.
    if (found.action) {
        found.action->trigger();
    } else {
        found.combo->setCurrentIndex(found.comboIndex);
        // setCurrentIndex() does not emit activated, which Qt keeps for a user's choice, so
        // handlers connected to that signal are reached by invoking it by name.
        QMetaObject::invokeMethod(found.combo, "activated", Q_ARG(int, found.comboIndex));
    }
    Report(QStringLiteral("choose %1 chosen").arg(arg));
}

void CProbeCommands::Rows(const QString& arg)
{
    QString selector;
    QString texts;
    SplitSelector(arg, selector, texts);
    QAbstractItemView* view = FindList(ActiveWindow(), selector);
    if (!view) {
        Report(QStringLiteral("rows %1 missing").arg(arg));
        return;
    }
    if (!view->isEnabled()) {
        Report(QStringLiteral("rows %1 disabled").arg(arg));
        return;
    }
    int selected = 0;
    // Texts are separated by semicolons and empty ones dropped: "a;;b" asks for two rows. A row's
    // text can therefore not contain a semicolon.
    const QStringList missing = SelectRows(view, texts.split(QLatin1Char(';'), Qt::SkipEmptyParts), &selected);
    // If some rows were not found, the answer lists them instead of the number selected.
    if (!missing.isEmpty())
        Report(QStringLiteral("rows %1 missing %2").arg(arg, missing.join(QLatin1Char(';'))));
    else
        Report(QStringLiteral("rows %1 selected %2").arg(arg).arg(selected));
}

void CProbeCommands::Type(const QString& arg)
{
    QString selector;
    QString text;
    SplitSelector(arg, selector, text);
    QWidget* field = FindField(ActiveWindow(), selector);
    if (!field) {
        Report(QStringLiteral("type %1 missing").arg(arg));
    } else if (!field->isEnabled()) {
        Report(QStringLiteral("type %1 disabled").arg(arg));
    } else {
        // The answer carries what TypeInto returned, not the text asked for, so the two can be
        // compared.
        const QString shown = TypeInto(field, text);
        Report(QStringLiteral("type %1 done %2").arg(arg, shown));
    }
}

void CProbeCommands::Cell(const QString& arg)
{
    QString selector;
    QString rest;
    SplitSelector(arg, selector, rest);
    QString place;
    QString text;
    SplitSelector(rest, place, text);
    // For "2,3 | 15" the first split puts "2,3" in selector and "15" in rest; the second finds no
    // bar, leaves place empty and puts "15" in text. The place is then moved over, and the empty
    // selector stands for no named list.
    if (place.isEmpty()) {
        // "<row>,<column> | <text>" without a list: the first split took the place.
        place = selector;
        selector.clear();
    }
    bool rowOk = false;
    bool columnOk = false;
    // section() gives an empty text when the comma or a number is absent; the conversion then
    // fails and the cell is reported missing.
    const int row = place.section(QLatin1Char(','), 0, 0).trimmed().toInt(&rowOk);
    const int column = place.section(QLatin1Char(','), 1, 1).trimmed().toInt(&columnOk);
    QAbstractItemView* view = FindList(ActiveWindow(), selector);
    const QModelIndex index = view && view->model() && rowOk && columnOk ? view->model()->index(row, column)
                                                                         : QModelIndex();
    // Covers a list not found, a list without a model, a malformed place and a place for which the
    // model gives no index.
    if (!index.isValid()) {
        Report(QStringLiteral("cell %1 missing").arg(arg));
        return;
    }
    if (!view->isEnabled() || !(index.flags() & Qt::ItemIsEditable)) {
        Report(QStringLiteral("cell %1 disabled").arg(arg));
        return;
    }
    view->setCurrentIndex(index);
    view->edit(index);
    // The editor the view opened over the cell: a spin box, or a line edit
    // of its own.
    QWidget* editor = nullptr;
    // Item views make their cell editors children of the viewport. Hidden ones are passed over, as
    // they are not the editor now open.
    for (QWidget* w : view->viewport()->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        // A spin box contains a line edit of its own. That inner edit is ruled out by its parent,
        // so the spin box as a whole is taken.
        if (qobject_cast<QAbstractSpinBox*>(w) ||
            (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))) {
            editor = w;
            break;
        }
    }
    if (!editor) {
        Report(QStringLiteral("cell %1 disabled").arg(arg));
        return;
    }
    TypeInto(editor, text);
    // Return ends an edit in an item view: the standard delegate reacts to it by committing the
    // value and closing the editor.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    Report(QStringLiteral("cell %1 done %2").arg(arg, index.data(Qt::DisplayRole).toString()));
}

void CProbeCommands::Key(const QString& key)
{
    const QKeySequence sequence = QKeySequence::fromString(key);
    QWidget* window = ActiveWindow();
    if (sequence.isEmpty() || !window) {
        Report(QStringLiteral("key %1 missing").arg(key));
        return;
    }
    // Keys go to the widget with the focus, or to the window itself if nothing in it has the
    // focus.
    QPointer<QWidget> target = window->focusWidget() ? window->focusWidget() : window;
    // Uses the first combination of the sequence; "Ctrl+K, Ctrl+S" sends Ctrl+K. Key and modifiers
    // share one integer: Ctrl+S is 0x04000053, which the mask splits into key 0x53 and modifier
    // 0x04000000.
    const int combined = sequence[0];
    const int code = combined & ~int(Qt::KeyboardModifierMask);
    const auto modifiers = Qt::KeyboardModifiers(combined & int(Qt::KeyboardModifierMask));
    Report(QStringLiteral("key %1 sent").arg(key));
    Defer(target, [target, code, modifiers]() {
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QApplication::sendEvent(target, &press);
        // The press may have destroyed the widget, as when a key closes its window; the guarded
        // pointer is then null and no release is sent.
        if (!target)
            return;
        QKeyEvent release(QEvent::KeyRelease, code, modifiers);
        QApplication::sendEvent(target, &release);
    });
}

// Without a selector the point is relative to the active window, otherwise to the widget found.
void CProbeCommands::Click(const QString& arg)
{
    QString selector;
    QString point;
    SplitSelector(arg, selector, point);
    QWidget* window = ActiveWindow();
    QWidget* target = selector.isEmpty() ? window : FindWidget(window, selector);
    bool xOk = false;
    bool yOk = false;
    int x = point.section(QLatin1Char(','), 0, 0).trimmed().toInt(&xOk);
    int y = point.section(QLatin1Char(','), 1, 1).trimmed().toInt(&yOk);
    if (!target || !xOk || !yOk) {
        Report(QStringLiteral("click %1 missing").arg(arg));
        return;
    }
    if (!target->isEnabled()) {
        Report(QStringLiteral("click %1 disabled").arg(arg));
        return;
    }
    // A scrolled area (a list, its header) takes the mouse in its viewport.
    QWidget* receiver = target;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target))
        receiver = area->viewport();
    // Negative coordinates count from the right or bottom edge: in a widget 200 wide, -1 is 199
    // and -10 is 190.
    QPoint at(x < 0 ? target->width() + x : x, y < 0 ? target->height() + y : y);
    // The point was given relative to the whole widget, but the viewport can begin further in,
    // behind a frame or a header. Without the mapping the click would land off by that distance.
    at = receiver->mapFrom(target, at);
    Report(QStringLiteral("click %1 clicked").arg(arg));
    QPointer<QWidget> guarded = receiver;
    Defer(receiver, [guarded, at]() {
        // Worked out when the action runs, since the window may have moved after the command was
        // read.
        const QPoint global = guarded ? guarded->mapToGlobal(at) : QPoint();
        if (!guarded)
            return;
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(guarded, &press);
        // As in Key, the press may have destroyed the receiver.
        if (!guarded)
            return;
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(guarded, &release);
    });
}

void CProbeCommands::WindowShot(const QString& arg)
{
    QString className;
    QString file;
    SplitSelector(arg, className, file);
    // The part before the bar is a class name here, not a selector; without it the active window
    // is taken.
    QWidget* window = className.isEmpty() ? ActiveWindow() : WindowOfClass(className);
    if (!window) {
        Report(QStringLiteral("windowshot %1 missing").arg(file));
        return;
    }
    // grab() renders the widget itself, so other windows lying over it do not appear. The format
    // is PNG whatever the file's extension.
    const bool saved = window->grab().save(file, "PNG");
    Report(QStringLiteral("windowshot %1 %2").arg(file, saved ? QStringLiteral("ok") : QStringLiteral("failed")));
}

void CProbeCommands::File(const QString& arg)
{
    // Splits at the first blank, so the answer may contain blanks itself, as paths do. A kind
    // without an answer queues an empty text.
    const int space = arg.indexOf(QLatin1Char(' '));
    const QString kind = space < 0 ? arg : arg.left(space);
    const QString answer = space < 0 ? QString() : arg.mid(space + 1);
    if (!CProbeFileDialogs::IsKind(kind)) {
        Report(QStringLiteral("file %1 unknown").arg(kind));
        return;
    }
    m_fileDialogs.Queue(kind, answer);
    Report(QStringLiteral("file %1 queued").arg(kind));
}

// The closing line is written even without a library control or packs, so a reader can tell an
// empty list from an unfinished one.
void CProbeCommands::Library()
{
    QList<SCabinetPackInfo> packs;
    if (ICabinetLibraryControl* library = g_pCabinetLibControl)
        library->GetPackList(packs);
    for (const SCabinetPackInfo& pack : packs) {
        Report(QStringLiteral("library-pack %1 | %2")
                   .arg(QString::fromStdString(tq::GuidToText(pack.PackId)), QString::fromStdString(pack.Name)));
    }
    Report(QStringLiteral("library-end"));
}

// An absent list gives a null model, which skips the loop and leaves the closing line alone.
void CProbeCommands::Tips(const QString& selector)
{
    QAbstractItemView* view = FindList(ActiveWindow(), selector);
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    for (int r = 0; model && r < model->rowCount(); ++r) {
        QStringList tips;
        for (int c = 0; c < model->columnCount(); ++c)
            tips << model->index(r, c).data(Qt::ToolTipRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
        Report(QStringLiteral("tips-row %1 | %2").arg(r).arg(tips.join(QStringLiteral(" | "))));
    }
    Report(QStringLiteral("tips-end"));
}

void CProbeCommands::Poll()
{
    // Entries whose box is gone read as null and are removed. Going backwards keeps the positions
    // still to be visited valid after a removal.
    for (int i = m_boxesSeen.size() - 1; i >= 0; --i) {
        if (!m_boxesSeen.at(i))
            m_boxesSeen.removeAt(i);
    }
    for (int i = m_boxesAnswered.size() - 1; i >= 0; --i) {
        if (!m_boxesAnswered.at(i))
            m_boxesAnswered.removeAt(i);
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !IsMessageBox(w))
            continue;
        // A box is described once, when it is first seen, though it may stay open over many calls.
        if (!m_boxesSeen.contains(w)) {
            m_boxesSeen << w;
            QStringList texts;
            for (QLabel* label : w->findChildren<QLabel*>()) {
                // Labels hidden inside the box are left out, so the report holds what the operator
                // can read.
                if (label->isVisibleTo(w) && !label->text().isEmpty())
                    texts << label->text();
            }
            QStringList buttons;
            for (QAbstractButton* button : w->findChildren<QAbstractButton*>()) {
                if (button->isVisibleTo(w) && !button->text().isEmpty())
                    buttons << PlainText(button->text());
            }
            Report(QStringLiteral("msgbox-shown %1 | %2")
                       .arg(texts.join(QLatin1Char(';')), buttons.join(QLatin1Char(';'))));
        }
        // A box takes a single answer; further ones stay queued for later boxes.
        if (m_boxesAnswered.contains(w) || m_boxAnswers.isEmpty())
            continue;
        const QString answer = m_boxAnswers.dequeue();
        // Marked before the click, because the box stays visible until the timer fires. Another
        // Poll in between would otherwise spend the next answer on the same box.
        m_boxesAnswered << w;
        QAbstractButton* button = FindButton(w, answer);
        // The answer is used up and the box stays marked, so a name that matches no button leaves
        // the box open.
        if (!button) {
            Report(QStringLiteral("msgbox-no-button %1").arg(answer));
            continue;
        }
        Report(QStringLiteral("msgbox-answered %1").arg(answer));
        // The click ends the box's own event loop once this round is over.
        QPointer<QAbstractButton> target = button;
        QTimer::singleShot(0, button, [target]() {
            if (target)
                target->click();
        });
    }
}

} // namespace tqprobe
