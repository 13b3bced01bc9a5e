#include "startup/SignalClose.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

// The pipe's write end, read by the handler (a lock-free atomic is safe to
// read there); -1 while no object is installed.
std::atomic<int> g_writeEnd{-1};

void OnSignal(int sig)
{
    const int saved = errno;
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(sig);
        // A full pipe already holds a close to run: the byte may go.
        const ssize_t written = ::write(fd, &byte, 1);
        (void)written;
    }
    errno = saved;
}

} // namespace

CSignalClose::CSignalClose(std::function<void()> close) : m_close(std::move(close))
{
    if (g_writeEnd.load() >= 0 || ::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "VelmoraTQ: termination signals keep ending the program at once\n");
        return;
    }
    g_writeEnd.store(m_pipe[1]);
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this]() { Drain(); });

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_installed = true;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (::sigaction(kSignals[i], &action, &m_previous[i]) != 0)
            m_installed = false;
    }
}

CSignalClose::~CSignalClose()
{
    if (m_pipe[0] < 0)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    g_writeEnd.store(-1);
    m_notifier.reset();
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void CSignalClose::Drain()
{
    unsigned char bytes[16];
    bool received = false;
    while (::read(m_pipe[0], bytes, sizeof bytes) > 0)
        received = true;
    if (received && m_close)
        m_close();
}
