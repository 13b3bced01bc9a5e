#include "prcbasic/SimulatorProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tqcommon/Clock.h"

namespace {

// Closes every descriptor from 3 up, in the child between fork and exec
// (only system calls there).
void CloseInheritedDescriptors()
{
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3u, ~0u, 0u) == 0)
        return;
#endif
    const long limit = ::sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (limit > 0 ? limit : 1024); ++fd)
        ::close(static_cast<int>(fd));
}

} // namespace

CSimulatorProcess::~CSimulatorProcess() { Close(); }

bool CSimulatorProcess::Start(const std::string& program, const std::vector<std::string>& arguments)
{
    if (m_pid > 0 || ::access(program.c_str(), X_OK) != 0)
        return false;
    int input[2];
    if (::pipe2(input, O_CLOEXEC) != 0)
        return false;
    // The child reports a failed exec through this pipe; a successful exec
    // closes it with nothing written.
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return false;
    }
    std::vector<std::string> args;
    args.reserve(arguments.size() + 1);
    args.push_back(program);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {input[0], input[1], status[0], status[1]})
            ::close(fd);
        return false;
    }
    if (pid == 0) {
        ::dup2(input[0], 0);
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0)
            ::dup2(devnull, 1);
        ::dup2(status[1], 3);
        CloseInheritedDescriptors();  // keeps 0, 1, 2 and the status pipe at 3
        ::fcntl(3, F_SETFD, FD_CLOEXEC);
        ::execv(argv[0], argv.data());
        const int error = errno;
        ssize_t ignored = ::write(3, &error, sizeof error);
        (void)ignored;
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(status[1]);
    int childError = 0;
    ssize_t got;
    do {
        got = ::read(status[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    ::close(status[0]);
    m_pid = pid;
    m_input = input[1];
    m_reaped = false;
    if (got > 0) {
        Close(0);
        return false;
    }
    return true;
}

bool CSimulatorProcess::IsRunning()
{
    if (m_pid <= 0 || m_reaped)
        return false;
    int status = 0;
    const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid || (done < 0 && errno == ECHILD))
        m_reaped = true;
    return !m_reaped;
}

void CSimulatorProcess::Close(int graceMs)
{
    if (m_input >= 0) {
        ::close(m_input);
        m_input = -1;
    }
    if (m_pid <= 0)
        return;
    if (IsRunning()) {
        ::kill(m_pid, SIGTERM);
        const int64_t end = tq::NowMs() + graceMs;
        while (IsRunning() && tq::NowMs() < end)
            tq::SleepMs(5);
        if (IsRunning()) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_reaped = true;
        }
    }
    m_pid = -1;
}
