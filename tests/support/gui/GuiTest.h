#pragma once
// What every GUI test program gets from its main: an offscreen QApplication
// with the program's font and resources, and a watchdog that fails a test
// leaving a modal dialog open.
#include <QString>

namespace tqtest {

// The family of the application font the main installed.
QString AppFontFamily();

// Processes pending events (including deferred deletes) a few times.
void ProcessEvents();

// Waits, processing events, until cond() holds or timeoutMs has passed;
// returns cond().
template <typename Cond>
bool WaitFor(Cond cond, int timeoutMs = 2000);

} // namespace tqtest

#include "support/gui/GuiTestWait.inl"
