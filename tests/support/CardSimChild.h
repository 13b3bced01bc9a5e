#pragma once
// The card simulator program (tools/velmora_cardsim) started as a child of a
// test, with a pipe on its standard input: closing the pipe stops it. Its
// virtual adapter is "velmora-cards-<name>" in the raw-Ethernet library's
// adapter list while it runs. Test programs that start it depend on the
// velmora_cardsim target.
#include <string>
#include <sys/types.h>
#include <vector>

namespace tqtest {

class CardSimChild {
public:
    CardSimChild() = default;
    ~CardSimChild();
    CardSimChild(const CardSimChild&) = delete;
    CardSimChild& operator=(const CardSimChild&) = delete;

    // Starts the program with --name=<name> and `extra` (HOME as the test
    // set it); waits (at most 5 s) until its adapter can be reached.
    bool Start(const std::string& name, const std::vector<std::string>& extra = {});
    // Closes standard input and waits (at most 3 s); the exit status, or -1.
    int Stop();
    // Kills the program outright (SIGKILL) and reaps it.
    void Kill();
    pid_t Pid() const { return m_pid; }

private:
    int Wait(int timeoutMs);
    pid_t m_pid = -1;
    int m_stdin = -1;
};

// True when the adapter list of the raw-Ethernet library (refreshed) holds
// "velmora-cards-<name>".
bool AdapterListed(const std::string& name);

} // namespace tqtest
