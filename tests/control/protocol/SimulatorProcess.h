#pragma once
// The simulator program as a child process on 127.0.0.1 for the control
// layer's end-to-end tests, and the bounded wait they poll with.
#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace tqtest {

// Polls the condition every 5 ms; false when it still fails after the time.
template <class Condition>
bool WaitFor(Condition condition, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A UDP port on 127.0.0.1 that was free a moment ago.
uint16_t FreeUdpPort();

// The program, started on a port with its data in a folder of the test's,
// ended (killed) when the object goes.
class CSimulatorProcess {
public:
    CSimulatorProcess() = default;
    ~CSimulatorProcess() { Stop(9); }
    CSimulatorProcess(const CSimulatorProcess&) = delete;
    CSimulatorProcess& operator=(const CSimulatorProcess&) = delete;

    // Starts it (with the program's switches, e.g. "--model=22") and waits
    // (at most 5 s) for its ready marker.
    bool Start(uint16_t port, const std::string& folder, const std::vector<std::string>& switches = {});
    // Sends the signal and reaps the process.
    void Stop(int sig);
    int32_t TcpPort() const { return m_tcpPort; }

private:
    pid_t m_pid = -1;
    int32_t m_tcpPort = 0;
};

} // namespace tqtest
