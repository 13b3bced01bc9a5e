#pragma once
// Termination signals (SIGTERM when a desktop session logs out, SIGINT and
// SIGHUP from a terminal) end the program the way the user would: they
// close the main window. The handler only writes the signal into a pipe;
// the event loop reads it and runs the close on the GUI thread, so the
// preferences are written and the simulators stopped as on any exit.
#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

class CSignalClose {
public:
    // Installs the handlers for as long as the object lives (one object at
    // a time); `close` runs on the GUI thread once per signal received.
    explicit CSignalClose(std::function<void()> close);
    ~CSignalClose();
    CSignalClose(const CSignalClose&) = delete;
    CSignalClose& operator=(const CSignalClose&) = delete;

    // False when the pipe or a handler could not be set up; the signals then
    // keep their previous effect.
    bool Installed() const { return m_installed; }

private:
    void Drain();

    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    std::function<void()> m_close;
    int m_pipe[2] = {-1, -1};
    struct sigaction m_previous[3] = {};
    bool m_installed = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
