#pragma once
// The simulated V processor program (tools/velmora_vsim) started as a child
// of a test inside a network namespace (the second of a CNamespacePair, say),
// with a pipe on its standard input: closing the pipe stops it. Test
// programs that start it depend on the velmora_vsim target.
#include <string>
#include <sys/types.h>
#include <vector>

namespace tqtest {

// The data folder of the simulated processor `name` under `home` (with a
// trailing slash): its ready file and a folder "port-P/" per chain.
std::string VSimFolder(const std::string& home, const std::string& name);
// The state file of card `card` of the chain on `port`.
std::string VSimCardFile(const std::string& home, const std::string& name, int port, int card);

class VSimChild {
public:
    VSimChild() = default;
    ~VSimChild();
    VSimChild(const VSimChild&) = delete;
    VSimChild& operator=(const VSimChild&) = delete;

    // Starts the program in the namespace of the file `netns` with HOME
    // `home` and `arguments` (a --name among them names its folder); waits
    // at most 10 s until it wrote its ready file. Its standard error goes to
    // a log beside the data folder (Log()).
    bool Start(const std::string& netns, const std::string& home, const std::vector<std::string>& arguments);
    // Closes standard input and waits (at most 5 s); the exit status, or -1.
    int Stop();
    // Kills the program outright (SIGKILL) and reaps it.
    void Kill();
    bool Running();
    pid_t Pid() const { return m_pid; }
    // What the program wrote to standard error so far.
    std::string Log() const;

private:
    int Wait(int timeoutMs);
    pid_t m_pid = -1;
    int m_stdin = -1;
    std::string m_log;
};

} // namespace tqtest
