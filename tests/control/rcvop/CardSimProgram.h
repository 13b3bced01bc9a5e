#pragma once
// The card simulator program (tools/velmora_cardsim) as a child with a pipe
// on its standard input, and its chain's data folder. The program that
// uses it defines VELMORA_CARDSIM_PATH.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tqcommon/UserDirs.h"

namespace rcvop_e2e {

// The data folder of the simulated chain called `name`.
inline std::string CardFolder(const std::string& name)
{
    return tq::DocumentsDirectory() + "/Halvane/Velmora/Simulators/Cards/" + name + "/";
}

// The card simulator as a child with a pipe on its standard input.
class CardSim {
public:
    ~CardSim() { Kill(); }
    // Starts the chain afresh: no card state of an earlier run is restored.
    bool StartFresh(const std::string& name, std::vector<std::string> extra)
    {
        std::error_code ignored;
        std::filesystem::remove_all(CardFolder(name), ignored);
        return Start(name, std::move(extra));
    }
    bool Start(const std::string& name, std::vector<std::string> extra)
    {
        // Close-on-exec: a second simulator started later must not hold
        // this one's input open.
        int in[2];
        if (::pipe2(in, O_CLOEXEC) != 0)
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
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        m_stdin = in[1];
        return m_pid > 0;
    }
    // Closes its input, so it saves what changed and ends (at most 5 s);
    // true when it ended by itself (ExitedCleanly tells how).
    bool Stop()
    {
        if (m_stdin >= 0)
            ::close(m_stdin);
        m_stdin = -1;
        m_status = -1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_pid > 0 && std::chrono::steady_clock::now() < end) {
            if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
                m_pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Kill();
        return false;
    }
    // Whether the last Stop saw it end by itself with status 0 (a
    // sanitizer's report at its end gives another).
    bool ExitedCleanly() const { return m_status == 0; }
    void Kill()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        if (m_stdin >= 0)
            ::close(m_stdin);
        m_stdin = -1;
    }

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_status = -1;
};

} // namespace rcvop_e2e
