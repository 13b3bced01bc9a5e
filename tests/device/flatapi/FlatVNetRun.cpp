// The test network of the C program's V processor run: a namespace pair of
// its own (tests/support/NamespacePair.h), the simulated V processor
// velmora_vsim in the second namespace with a temporary HOME, and the
// program given on the command line started in the first with its
// arguments and FLAT_VSIM_HOME naming that HOME (the processor's state files
// lie below it). Exits with the program's status; 77 (a skip) where no
// namespace pair can be made, 1 when the simulator does not start.
//
//   flat_vnet PROGRAM ARGUMENTS...
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/NamespacePair.h"
#include "support/TempHome.h"
#include "support/VSimChild.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: flat_vnet PROGRAM ARGUMENTS...\n");
        return 2;
    }
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty()) {
        std::printf("flat_vnet: skipped: %s\n", pair.SkipReason().c_str());
        return 77;
    }
    tqtest::TempDir home;
    tqtest::VSimChild sim;
    // One processor of model 12 with four output ports and three cards on port 1.
    if (!sim.Start(pair.SecondPath(), home.Path(), {"--model=12", "--ports=4", "--chain=1:3"})) {
        std::fprintf(stderr, "flat_vnet: the V processor simulator did not start\n%s", sim.Log().c_str());
        return 1;
    }
    const int ns = ::open(pair.FirstPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (ns < 0)
        return 1;
    ::setenv("FLAT_VSIM_HOME", home.Path().c_str(), 1);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setns(ns, CLONE_NEWNET) != 0)
            ::_exit(126);
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    ::close(ns);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return 1;
    if (sim.Stop() != 0)
        std::fprintf(stderr, "flat_vnet: the simulator did not stop cleanly\n%s", sim.Log().c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
