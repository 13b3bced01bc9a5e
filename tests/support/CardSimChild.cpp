/*
 * Runs the simulator as a forked child whose standard input is a pipe held by the test. Start
 * polls until the child's adapter accepts a connection, Stop closes the pipe and waits for the
 * exit, and Kill ends it by force. m_pid is positive only while a child is still to be reaped,
 * which keeps later calls from signalling a process id that is no longer ours.
 */
#include "support/CardSimChild.h"

#include "hvnnic/HvnNic.h"
#include "hvnnic/NicCardSimLink.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tqtest {
namespace {

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

CardSimChild::~CardSimChild()
{
    Kill();
    if (m_stdin >= 0)
        ::close(m_stdin);
}

bool CardSimChild::Start(const std::string& name, const std::vector<std::string>& extra)
{
    int in[2];
    if (::pipe(in) != 0)
        return false;
    std::vector<std::string> args = {VELMORA_CARDSIM_PATH, "--name=" + name};
    args.insert(args.end(), extra.begin(), extra.end());
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(in[0], 0);
        ::close(in[0]);
        ::close(in[1]);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        // execv needs the argument array to end in a null pointer.
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    m_stdin = in[1];
    if (m_pid < 0)
        return false;
    const std::string folder = hvnnic::CardSimRootFolder() + name + "/";
    const int64_t end = NowMs() + 5000;
    while (NowMs() < end) {
        const int fd = hvnnic::ConnectCardSim(folder);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        int status = 0;
        // A child that exits early, for instance with 127 when execv fails, ends the wait at once
        // instead of using up the 5 seconds.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Gives -1 both on timeout and when there is no child. After a timeout m_pid is kept, so the
// destructor can still kill and reap the process. Death by signal reads as 128 plus its number:
// SIGKILL (9) gives 137.
int CardSimChild::Wait(int timeoutMs)
{
    const int64_t end = NowMs() + timeoutMs;
    while (m_pid > 0 && NowMs() < end) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

int CardSimChild::Stop()
{
    if (m_stdin >= 0)
        ::close(m_stdin);
    // Keeps the destructor from closing the same descriptor number again.
    m_stdin = -1;
    return Wait(3000);
}

void CardSimChild::Kill()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

bool AdapterListed(const std::string& name)
{
    int32_t count = 0;
    if (Nic_GetNetAdapterCount(&count, 1) != 0)
        return false;
    for (int i = 0; i < count; ++i) {
        char adapter[NIC_ADAPTER_TEXT_SIZE] = {};
        char description[NIC_ADAPTER_TEXT_SIZE] = {};
        uint16_t state = 0;
        if (Nic_GetNetAdapterInfo(i, adapter, sizeof adapter, description, sizeof description, &state) >= 0
            && std::string(adapter) == hvnnic::kCardSimAdapterPrefix + name)
            return true;
    }
    return false;
}

} // namespace tqtest
