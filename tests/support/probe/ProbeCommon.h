#pragma once
// What every part of the probe shares: its environment, its report log and
// the window it watches.
#include <QString>

class QWidget;

namespace tqprobe {

QString Env(const char* name);
// Appends one line to the probe's log (line breaks written as "\n").
void Report(const QString& line);
// The probed program's main window (class TQ_PROBE_MAIN_CLASS, default
// CVelmoraTQ); null before it exists.
QWidget* MainWindow();
// A caption as the user reads it: mnemonic markers ("&") taken out, "&&"
// shown as "&".
QString PlainText(const QString& text);

} // namespace tqprobe
