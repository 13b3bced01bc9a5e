/*
 * Forks the simulator onto a chosen UDP port, learns its TCP port by polling a marker file, and
 * later signals and reaps it.
 */
#include "SimulatorProcess.h"

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tqtest {

uint16_t FreeUdpPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // sin_port was left 0, so bind lets the kernel pick a free port; getsockname reads it back.
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool CSimulatorProcess::Start(uint16_t port, const std::string& folder, const std::vector<std::string>& switches)
{
    std::vector<std::string> args = {VELMORA_SIM_PATH, std::to_string(port) + "[port]", "--folder=" + folder};
    args.insert(args.end(), switches.begin(), switches.end());
    m_pid = ::fork();
    if (m_pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (m_pid < 0)
        return false;
    // The folder must end in "/": "/tmp/a/" and port 4000 give "/tmp/a/4000".
    const std::string marker = folder + std::to_string(port);
    return WaitFor(
        [&] {
            std::ifstream f(marker);
            unsigned tcp = 0;
            // A missing or still empty file fails here and is polled again.
            if (f && (f >> tcp) && tcp > 0 && tcp < 65536)
                m_tcpPort = static_cast<int32_t>(tcp);
            return m_tcpPort > 0;
        },
        5000);
}

void CSimulatorProcess::Stop(int sig)
{
    // kill with pid -1 would signal every process the user may signal. Resetting m_pid below makes
    // a repeated Stop, such as the destructor's, do nothing.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, sig);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

} // namespace tqtest
