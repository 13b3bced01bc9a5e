/*
 * Turns the live Qt widget tree into lookups, actions and report lines. The button, drop-down,
 * list and field searches and the window report all draw on one filtered list of shown widgets, so
 * a control that a report names is looked for among the same widgets. FindWidget and WindowOfClass
 * walk Qt's own lists instead and so see more. Nothing is kept between calls: each one reads the
 * widgets afresh, and the pointers it hands out stay owned by Qt and are good only while the
 * widget lives. Selecting and typing go through the view's selection model and through key events
 * sent to the field.
 */
#include "ProbeWidgets.h"

#include "ProbeCommon.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

namespace tqprobe {

namespace {

// Rows a report lists per view, and levels of a tree it walks.
constexpr int kMaxRows = 200;
constexpr int kMaxWidgetDepth = 3;

// Whether a widget is part of a list, table or tree (its header, corner
// button, cell editor): the view is reported and worked as a whole.
bool InsideItemView(const QWidget* w, const QWidget* window)
{
    // Starts at the parent, so a view is not taken to be inside itself and stays in the list of
    // shown widgets.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    }
    return false;
}

// The widgets a window shows, in creation order (its own child windows
// are windows of their own).
QList<QWidget*> Shown(QWidget* window)
{
    QList<QWidget*> shown;
    if (!window)
        return shown;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show if the window did, so a hidden or
        // minimised window still lists its content, while widgets on a tab page that is not
        // current drop out. The window() test keeps out the content of child dialogs and popups,
        // which findChildren also returns.
        if (w->window() == window && w->isVisibleTo(window) && !InsideItemView(w, window))
            shown << w;
    }
    return shown;
}

QString Enabled(const QWidget* w)
{
    // isEnabled is the effective state: a control in a disabled group box reads as disabled even
    // if it was never disabled itself.
    return w->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
}

QString Name(const QObject* o)
{
    // The class name comes from the meta-object, so a subclass that lacks Q_OBJECT goes by the
    // name of its nearest base that has it. A button named ok gives "QPushButton#ok", one without
    // a name just "QPushButton".
    QString name = QString::fromLatin1(o->metaObject()->className());
    if (!o->objectName().isEmpty())
        name += QLatin1Char('#') + o->objectName();
    return name;
}

// The widget and, around it, the widgets that are named or of the
// program's own classes.
QString PathOf(const QWidget* w, const QWidget* window)
{
    QStringList parts{Name(w)};
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        // A class counts as the program's own if its name does not begin with Q. A button ok in an
        // unnamed QWidget inside a CPanel gives "CPanel/QPushButton#ok": the plain QWidget is left
        // out, and so is the window itself, where the loop ends.
        const bool ownClass = p->metaObject()->className()[0] != 'Q';
        if (ownClass || !p->objectName().isEmpty())
            parts.prepend(Name(p));
    }
    return parts.join(QLatin1Char('/'));
}

QMenu* MenuOfButton(QAbstractButton* button)
{
    // Only push and tool buttons can carry a menu, so check boxes and radio buttons end at the
    // null return and count as plain buttons.
    if (auto* push = qobject_cast<QPushButton*>(button))
        return push->menu();
    if (auto* tool = qobject_cast<QToolButton*>(button))
        return tool->menu();
    return nullptr;
}

QStringList EntryTexts(const QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions()) {
        // Separators have no place in the list. A submenu gives its title alone, since its own
        // entries are not walked.
        if (!action->isSeparator())
            entries << PlainText(action->text());
    }
    return entries;
}

QString CheckState(const QAbstractButton* button)
{
    if (!button->isCheckable())
        return QStringLiteral("-");
    return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
}

bool IsField(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w)) {
        // A spin box's or combo box's own editor is reached through its owner.
        return !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget());
    }
    // Combo boxes are not fields here; the report and the drop-down search handle them on their
    // own.
    return qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

QString FieldText(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    // A spin box's text includes its prefix and suffix, so a value of 500 with the suffix " nits"
    // reads "500 nits".
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->text();
    if (auto* text = qobject_cast<QTextEdit*>(w))
        return text->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    return QString();
}

QString Placeholder(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->placeholderText();
    if (auto* text = qobject_cast<QTextEdit*>(w))
        return text->placeholderText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->placeholderText();
    // Spin boxes end here with an empty text, so a selector can reach them only by object name.
    return QString();
}

void SelectAll(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        spin->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(w))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->selectAll();
}

// The cells of a row as the view shows them.
QStringList RowCells(const QAbstractItemModel* model, int row, const QModelIndex& parent)
{
    QStringList cells;
    // Goes by the model's columns, so a column hidden in the view is included as well. A cell
    // without data gives an empty string, which keeps the later cells in their places.
    for (int column = 0; column < model->columnCount(parent); ++column)
        cells << model->index(row, column, parent).data(Qt::DisplayRole).toString();
    return cells;
}

void ReportRows(const QAbstractItemView* view, const QString& path, const QModelIndex& parent, const QString& prefix,
                int depth, int& reported)
{
    const QAbstractItemModel* model = view->model();
    if (depth > kMaxWidgetDepth)
        return;
    // The count is shared by reference through the recursion, so the row limit holds for the whole
    // view and not for each branch. Nested rows use it up as top-level rows do.
    for (int row = 0; row < model->rowCount(parent) && reported < kMaxRows; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // The cell in column 0 stands for the row: a selection that covers only other columns
        // reports "-".
        const bool selected = view->selectionModel() && view->selectionModel()->isSelected(index);
        const QString number = prefix + QString::number(row);
        // All texts go into one arg call, which fills the places in a single pass. With chained
        // calls a cell that itself holds "%3" would be taken for a place to fill.
        Report(QStringLiteral("w row %1 %2 | %3 | %4")
                   .arg(path, number, RowCells(model, row, parent).join(QStringLiteral(" | ")),
                        selected ? QStringLiteral("selected") : QStringLiteral("-")));
        ++reported;
        // The third child of row 0 gets the number "0.2". Children that a model loads on demand
        // and has not fetched yet are not asked for here.
        if (model->hasChildren(index))
            ReportRows(view, path, index, number + QLatin1Char('.'), depth + 1, reported);
    }
}

void ReportView(const QAbstractItemView* view, const QString& path)
{
    const QAbstractItemModel* model = view->model();
    if (!model) {
        Report(QStringLiteral("w list %1 | 0 rows | %2").arg(path, Enabled(view)));
        return;
    }
    // This is the number of top-level rows in the model. It can be greater than the number of row
    // lines that follow, as with 500 rows of which 200 are listed, or smaller when a tree has
    // nested rows.
    Report(QStringLiteral("w list %1 | %2 rows | %3").arg(path).arg(model->rowCount()).arg(Enabled(view)));
    QStringList titles;
    // A model that sets no titles of its own gets Qt's default ones, the column numbers from 1.
    for (int column = 0; column < model->columnCount(); ++column)
        titles << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    Report(QStringLiteral("w header %1 | %2").arg(path, titles.join(QStringLiteral(" | "))));
    int reported = 0;
    ReportRows(view, path, QModelIndex(), QString(), 0, reported);
}

void CollectMatches(const QAbstractItemModel* model, const QModelIndex& parent, const QString& text, int depth,
                    QItemSelection& selection, int& count)
{
    if (depth > kMaxWidgetDepth)
        return;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        // A cell must equal the text exactly, case included; the "*" patterns of TextMatches do
        // not apply here. A row with the text in two cells still counts once for that text.
        if (RowCells(model, row, parent).contains(text)) {
            const QModelIndex first = model->index(row, 0, parent);
            const QModelIndex last = model->index(row, model->columnCount(parent) - 1, parent);
            selection.select(first, last);
            ++count;
        }
        // Children are searched whether or not their parent matched, and no row limit applies, so
        // a row beyond the reported ones can still be selected.
        const QModelIndex index = model->index(row, 0, parent);
        if (model->hasChildren(index))
            CollectMatches(model, index, text, depth + 1, selection, count);
    }
}

} // namespace

QWidget* ActiveWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* active = QApplication::activeWindow();
    // An open menu can be the active window, but it is not the window being worked in, so the
    // search goes on to the dialogs.
    if (active && active->isVisible() && !qobject_cast<QMenu*>(active))
        return active;
    QWidget* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && qobject_cast<QDialog*>(w))
            dialog = w;
    }
    return dialog ? dialog : MainWindow();
}

bool TextMatches(const QString& text, const QString& pattern)
{
    // "Save*" answers "Save" and "Save as", a lone "*" answers every text, and a "*" anywhere but
    // at the end is an ordinary character.
    if (pattern.endsWith(QLatin1Char('*')))
        return text.startsWith(pattern.left(pattern.size() - 1));
    return text == pattern;
}

QAbstractButton* FindButton(QWidget* window, const QString& key)
{
    // The first pass goes through all buttons before tool tips are tried, so a name or text match
    // wins over a tool tip match on an earlier button. Disabled buttons are returned too; the
    // caller has to check.
    for (QWidget* w : Shown(window)) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (button && (button->objectName() == key || PlainText(button->text()) == key))
            return button;
    }
    // A picture button without text goes by its tool tip.
    for (QWidget* w : Shown(window)) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (button && button->text().isEmpty() && !button->toolTip().isEmpty() && button->toolTip() == key)
            return button;
    }
    return nullptr;
}

SDropDownEntry FindDropDownEntry(QWidget* window, const QString& selector, const QString& entry)
{
    for (QWidget* w : Shown(window)) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // The shown text changes with the choice made: a combo box found by its current entry
            // needs another selector once a different entry is chosen, unless the name or tool tip
            // is used.
            if (!selector.isEmpty() && combo->objectName() != selector && combo->currentText() != selector &&
                combo->toolTip() != selector)
                continue;
            for (int i = 0; i < combo->count(); ++i) {
                // Which pointer is set tells the kind: a combo box fills combo and the index, a
                // menu button fills action and leaves the index at -1.
                if (TextMatches(combo->itemText(i), entry))
                    return {combo, nullptr, combo, i};
            }
            // A combo box without the entry does not end the search, even if the selector fits it;
            // a later drop-down that fits may still hold the entry.
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(w);
        QMenu* menu = button ? MenuOfButton(button) : nullptr;
        if (!menu)
            continue;
        if (!selector.isEmpty() && button->objectName() != selector && PlainText(button->text()) != selector &&
            button->toolTip() != selector)
            continue;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && TextMatches(PlainText(action->text()), entry))
                return {button, action, nullptr, -1};
        }
    }
    // A null dropDown means that nothing was found.
    return {};
}

QAbstractItemView* FindList(QWidget* window, const QString& selector)
{
    for (QWidget* w : Shown(window)) {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        // inherits accepts base classes, so "QTableView" also finds a QTableWidget.
        if (view && (selector.isEmpty() || view->objectName() == selector || view->inherits(selector.toLatin1())))
            return view;
    }
    return nullptr;
}

QWidget* FindWidget(QWidget* window, const QString& selector)
{
    if (!window)
        return nullptr;
    const QByteArray className = selector.toLatin1();
    // Does not use Shown, because that leaves out the parts of item views, and a header such as a
    // QHeaderView must be found here. The window itself is not among its own children and is never
    // returned.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() == window && w->isVisibleTo(window) &&
            (w->objectName() == selector || w->inherits(className.constData())))
            return w;
    }
    return nullptr;
}

QWidget* WindowOfClass(const QString& className)
{
    // A class in a namespace is known to the meta-object by its full name, so the namespace has to
    // be part of the text.
    const QByteArray name = className.toLatin1();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits(name.constData()))
            return w;
    }
    return nullptr;
}

QStringList SelectRows(QAbstractItemView* view, const QStringList& texts, int* selected)
{
    *selected = 0;
    QStringList missing;
    QAbstractItemModel* model = view->model();
    // Without a model or a selection model every text counts as missing, so an empty result means
    // success whenever texts were given.
    if (!model || !view->selectionModel())
        return texts;
    QItemSelection selection;
    int count = 0;
    for (const QString& text : texts) {
        // The count before and after the search shows whether this text matched at all; the
        // matches of all texts gather in one selection.
        const int before = count;
        CollectMatches(model, QModelIndex(), text, 0, selection, count);
        if (count == before)
            missing << text;
    }
    // The view has not been touched up to here, so a single missing text leaves the user's
    // selection as it was.
    if (!missing.isEmpty())
        return missing;
    // One change of the selection, as a click with the control key held
    // on each row would end.
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Moves the current cell to the first match of the first text. NoUpdate leaves the selection
    // just made as it is, where a selecting flag would change it again.
    if (!selection.isEmpty())
        view->selectionModel()->setCurrentIndex(selection.first().topLeft(), QItemSelectionModel::NoUpdate);
    *selected = count;
    return missing;
}

QWidget* FindField(QWidget* window, const QString& selector)
{
    QWidget* first = nullptr;
    for (QWidget* w : Shown(window)) {
        if (!IsField(w))
            continue;
        if (!selector.isEmpty()) {
            if (w->objectName() == selector || (!Placeholder(w).isEmpty() && Placeholder(w) == selector))
                return w;
            continue;
        }
        // For a compound control the focus may lie with its proxy or with a spin box's inner line
        // edit. IsField turns that inner editor down, so the spin box is returned in its place.
        if (w->hasFocus() || (w->focusProxy() && w->focusProxy()->hasFocus()) ||
            (qobject_cast<QAbstractSpinBox*>(w) && w->findChild<QLineEdit*>() &&
             w->findChild<QLineEdit*>()->hasFocus()))
            return w;
        if (!first)
            first = w;
    }
    // A selector that fits no field gives null and not the first field, so text meant for one
    // field does not end up in another.
    return selector.isEmpty() ? first : nullptr;
}

QString TypeInto(QWidget* field, const QString& text)
{
    // Everything is selected before the first key, so that the first character typed replaces the
    // old text and the rest follow it.
    field->setFocus(Qt::OtherFocusReason);
    SelectAll(field);
    // Typed one character at a time, so validators and edit signals see
    // what a user's typing gives them.
    for (const QChar c : text) {
        // Plain ASCII has key codes of its own (letters as capitals).
        const int key = c.unicode() < 0x80 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        // The key code ignores case and the text carries it: "a" and "A" both send the code of A,
        // without a shift modifier, and differ only in the string.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        // sendEvent delivers at once, so the events can live on the stack and the field has
        // handled them all before its text is read back.
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
    // May differ from what was typed: a line edit that accepts only digits shows "12" after "12a".
    // Comparing the two tells the caller whether the text was taken.
    return FieldText(field);
}

void ReportWindow(QWidget* window)
{
    // Even without a window the closing line is written, so a reader can wait for "window-end" in
    // either case.
    if (!window) {
        Report(QStringLiteral("window none"));
        Report(QStringLiteral("window-end"));
        return;
    }
    Report(QStringLiteral("window %1 | %2").arg(Name(window), window->windowTitle()));
    // A widget that fits no branch below gets no line of its own; a plain container shows up only
    // in the paths of what it holds.
    for (QWidget* w : Shown(window)) {
        const QString path = PathOf(w, window);
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // A button with a menu is reported by its entries and has no check state in its line.
            if (QMenu* menu = MenuOfButton(button)) {
                Report(QStringLiteral("w dropdown %1 | %2 | %3 | %4")
                           .arg(path, PlainText(button->text()), EntryTexts(menu).join(QLatin1Char(';')),
                                Enabled(button)));
            } else {
                Report(QStringLiteral("w button %1 | %2 | %3 | %4")
                           .arg(path, PlainText(button->text()), Enabled(button), CheckState(button)));
            }
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            // Labels without text, such as those that show only a picture, are left out.
            if (!label->text().isEmpty())
                Report(QStringLiteral("w label %1 | %2").arg(path, label->text()));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStringList entries;
            for (int i = 0; i < combo->count(); ++i)
                entries << combo->itemText(i);
            Report(QStringLiteral("w combo %1 | %2 | %3 | %4")
                       .arg(path, combo->currentText(), entries.join(QLatin1Char(';')), Enabled(combo)));
        } else if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
            // Has to come before the field branch: IsField accepts text edits too and would report
            // them as "w field".
            Report(QStringLiteral("w text %1 | %2 | %3").arg(path, FieldText(w), Enabled(w)));
        } else if (IsField(w)) {
            Report(QStringLiteral("w field %1 | %2 | %3").arg(path, FieldText(w), Enabled(w)));
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            const QString check = !group->isCheckable() ? QStringLiteral("-")
                                  : group->isChecked()  ? QStringLiteral("checked")
                                                        : QStringLiteral("unchecked");
            Report(QStringLiteral("w group %1 | %2 | %3 | %4").arg(path, group->title(), Enabled(group), check));
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            // Each tab gets its own line under the same path, so tabs are told apart by their text
            // and order.
            for (int i = 0; i < tabs->count(); ++i) {
                Report(QStringLiteral("w tab %1 | %2 | %3")
                           .arg(path, PlainText(tabs->tabText(i)),
                                i == tabs->currentIndex() ? QStringLiteral("current") : QStringLiteral("-")));
            }
        } else if (auto* progress = qobject_cast<QProgressBar*>(w)) {
            Report(QStringLiteral("w progress %1 | %2").arg(path).arg(progress->value()));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            ReportView(view, path);
        }
    }
    Report(QStringLiteral("window-end"));
}

QString WidgetPath(const QWidget* w, const QWidget* window)
{
    // Gives other code the same path that the reports print, so the two can be compared as text.
    return PathOf(w, window);
}

} // namespace tqprobe
