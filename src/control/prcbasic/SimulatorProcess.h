#pragma once
// One running simulator program started by this process. The child reads
// its standard input from a pipe whose write end only this object holds:
// when the object closes it (or this process ends, however it ends) the
// simulator sees end of input and stops by itself. The child inherits no
// other descriptor of ours.
#include <string>
#include <sys/types.h>
#include <vector>

class CSimulatorProcess {
public:
    CSimulatorProcess() = default;
    ~CSimulatorProcess();
    CSimulatorProcess(const CSimulatorProcess&) = delete;
    CSimulatorProcess& operator=(const CSimulatorProcess&) = delete;

    // Starts `program` with `arguments`; false when it could not be run (a
    // program that is missing or not executable counts as not started).
    bool Start(const std::string& program, const std::vector<std::string>& arguments);
    // Ends the program: closes its input, asks it to stop, and kills it when
    // it has not ended within `graceMs`; waits for it. Safe to call twice.
    void Close(int graceMs = 1000);

    pid_t Pid() const { return m_pid; }
    // True while the child has not ended (reaps it when it has).
    bool IsRunning();

private:
    pid_t m_pid = -1;
    int m_input = -1;
    bool m_reaped = true;
};
