#pragma once
// The probe's view of a window's widgets, through Qt alone: the window the
// operator works in, the controls a command names, and a report of all
// that a window shows.
#include <QString>
#include <QStringList>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QComboBox;
class QWidget;

namespace tqprobe {

// The running modal dialog, else the active window, else the last visible
// dialog, else the main window.
QWidget* ActiveWindow();

// Whether an entry's text answers a pattern: equal, or beginning with the
// pattern's text before a final "*".
bool TextMatches(const QString& text, const QString& pattern);

// A visible, clickable button of the window (push, tool, check or radio
// button) by object name or by its text; a button without text also by its
// tool tip.
QAbstractButton* FindButton(QWidget* window, const QString& key);

// An entry of a drop-down: a button with a menu (its action), or a combo
// box (its index). Without a selector the first drop-down holding the
// entry counts; a selector is the drop-down's object name, shown text or
// tool tip.
struct SDropDownEntry {
    QWidget* dropDown = nullptr;
    QAction* action = nullptr;
    QComboBox* combo = nullptr;
    int comboIndex = -1;
};
SDropDownEntry FindDropDownEntry(QWidget* window, const QString& selector, const QString& entry);

// A visible list, table or tree by object name or class; the first visible
// one without a selector.
QAbstractItemView* FindList(QWidget* window, const QString& selector);

// A visible widget of the window, also one inside a list (a header), by
// object name or class (the first of them).
QWidget* FindWidget(QWidget* window, const QString& selector);
// The first visible window of that class (or one deriving from it).
QWidget* WindowOfClass(const QString& className);
// Selects the rows one of whose cells shows one of the texts (all rows of
// each text); the texts no row shows are returned and nothing is selected
// then.
QStringList SelectRows(QAbstractItemView* view, const QStringList& texts, int* selected);

// An input field (line edit, spin box, text edit) by object name or
// placeholder; without a selector the focused field, else the first.
QWidget* FindField(QWidget* window, const QString& selector);
// Replaces the field's text by typing it; returns the text it then shows.
QString TypeInto(QWidget* field, const QString& text);

// The widget's path in reports (below).
QString WidgetPath(const QWidget* w, const QWidget* window);

// Reports a window:
//   window <class>#<name> | <title>
//   w button <path> | <text> | enabled|disabled | checked|unchecked|-
//   w dropdown <path> | <text> | <entry>;<entry>... | enabled|disabled
//   w label <path> | <text>
//   w field <path> | <text> | enabled|disabled
//   w text <path> | <text> | enabled|disabled
//   w combo <path> | <current> | <entry>;... | enabled|disabled
//   w group <path> | <title> | enabled|disabled | checked|unchecked|-
//   w tab <path> | <text> | current|-
//   w progress <path> | <value>
//   w list <path> | <n> rows | enabled|disabled
//   w header <path> | <title> | <title>...
//   w row <path> <r> | <cell> | <cell>... | selected|-
//   window-end
// A path names the widget and the named or own-class widgets around it.
void ReportWindow(QWidget* window);

} // namespace tqprobe
