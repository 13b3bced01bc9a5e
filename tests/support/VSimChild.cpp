/*
 * Runs the simulator as a child process, holding its process id and the write end of the pipe on
 * its standard input. Start clears the ready file, forks, and polls until the file appears or the
 * child dies. Stop closes the pipe, waits, and falls back to Kill when the child stays. Wherever
 * the child is reaped m_pid returns to -1, so no later call signals or waits for an id the system
 * may have reused.
 */
#include "support/VSimChild.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tqtest {
namespace {

// Steady clock: setting the wall clock can't stretch or cut the deadlines built on it.
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Must yield the folder the program itself uses, or Start polls the wrong place; the last --name
// wins, so "--name=left" gives "left".
std::string NameOf(const std::vector<std::string>& arguments)
{
    std::string name = "velmora-v";
    for (const std::string& a : arguments) {
        if (a.rfind("--name=", 0) == 0)
            name = a.substr(7);
    }
    return name;
}

} // namespace

std::string VSimFolder(const std::string& home, const std::string& name)
{
    return home + "/Documents/Halvane/Velmora/Simulators/VProcessor/" + name + "/";
}

std::string VSimCardFile(const std::string& home, const std::string& name, int port, int card)
{
    return VSimFolder(home, name) + "port-" + std::to_string(port) + "/card-" + std::to_string(card) + ".state";
}

VSimChild::~VSimChild()
{
    Kill();
    if (m_stdin >= 0)
        ::close(m_stdin);
}

bool VSimChild::Start(const std::string& netns, const std::string& home, const std::vector<std::string>& arguments)
{
    if (m_pid > 0)
        return false;
    const std::string name = NameOf(arguments);
    const std::string ready = VSimFolder(home, name) + "ready";
    // A ready file left by an earlier run would end the wait below before this child is up.
    std::remove(ready.c_str());
    m_log = home + "/velmora_vsim-" + name + ".log";

    // Everything the child needs is made before the fork.
    std::vector<std::string> args = {VELMORA_VSIM_PATH};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Inherited entries are left out, as a lookup could find them before the ones added below.
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    // These pointers lead into the strings of args and env, so neither vector may change from here
    // to the exec.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const int ns = ::open(netns.c_str(), O_RDONLY | O_CLOEXEC);
    if (ns < 0)
        return false;
    // Appending keeps what earlier runs of the same name and home wrote, so Log() returns that
    // too.
    const int log = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // Both ends close on exec; the copy dup2 makes on descriptor 0 stays open. A write end left in
    // the child would keep it from ever seeing the end of its input.
    int in[2];
    if (log < 0 || ::pipe2(in, O_CLOEXEC) != 0) {
        ::close(ns);
        if (log >= 0)
            ::close(log);
        return false;
    }

    m_pid = ::fork();
    if (m_pid == 0) {
        // Only the child changes namespace. _exit leaves the parent's copied stdio buffers and
        // exit handlers alone; 126 tells of the namespace, 127 of the exec.
        if (::setns(ns, CLONE_NEWNET) != 0)
            ::_exit(126);
        ::dup2(in[0], 0);
        ::dup2(log, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(ns);
    ::close(log);
    ::close(in[0]);
    m_stdin = in[1];
    if (m_pid < 0)
        return false;
    const int64_t end = NowMs() + 10000;
    while (NowMs() < end) {
        if (Exists(ready))
            return true;
        // A child that ends early fails the start at once instead of using up the 10 s.
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// An exit gives its own code, a signal 128 plus its number (SIGKILL, 9, gives 137); -1 means time
// ran out or there was no child.
int VSimChild::Wait(int timeoutMs)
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

int VSimChild::Stop()
{
    if (m_stdin >= 0)
        ::close(m_stdin);
    m_stdin = -1;
    // Taken before any Kill, so a child that had to be killed reports -1, not 137.
    const int status = Wait(5000);
    if (m_pid > 0)
        Kill();
    return status;
}

void VSimChild::Kill()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    if (m_stdin >= 0) {
        ::close(m_stdin);
        m_stdin = -1;
    }
}

// Asking also reaps: once this has seen the child end, its exit status is gone and Stop returns
// -1.
bool VSimChild::Running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        return false;
    }
    return true;
}

std::string VSimChild::Log() const
{
    std::ifstream in(m_log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace tqtest
