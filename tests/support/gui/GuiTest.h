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
// returns cond(). The default only bounds a wait that should succeed: it is
// generous because a loaded two-core machine can keep a worker thread or the
// event loop from running for more than a second, and a condition that holds
// ends the wait at once. A test expecting the condition never to hold passes
// its own short time-out.
template <typename Cond>
bool WaitFor(Cond cond, int timeoutMs = 10000);

} // namespace tqtest

#include "support/gui/GuiTestWait.inl"
