// velmora_vsim: a simulated V-family processor with chains of receiving
// cards behind its net ports, on a test network.
//
// Tests start it in a network namespace of their own (see the README). It
// refuses to start where the namespace has an address outside the
// documentation blocks, keeps its cards below
// Documents/Halvane/Velmora/Simulators/VProcessor/<name>/port-<P>/, binds
// the search port (UDP 9099) and its command port, and only then writes
// the file "ready" into that folder. It serves until SIGTERM/SIGINT or
// until its standard input (a pipe, socket or terminal) closes.
#include "CardFolder.h"
#include "FaultCounts.h"
#include "SimFileWrite.h"
#include "VSimAddresses.h"
#include "VSimOptions.h"
#include "VSimProcessor.h"
#include "VSimServer.h"

#include "tqcommon/UserDirs.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

vsim::CVSimServer* g_server = nullptr;

extern "C" void OnSignal(int)
{
    if (g_server)
        g_server->Stop();
}

// Standard input is watched only when closing it means something: a pipe or
// socket from the starter, or a terminal (Ctrl-D).
int StdinToWatch()
{
    struct stat st {};
    if (::fstat(0, &st) != 0)
        return -1;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || ::isatty(0))
        return 0;
    return -1;
}

std::string PortFolder(const std::string& folder, int port)
{
    return folder + "port-" + std::to_string(port) + "/";
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(vsim::VSimUsage().c_str(), stdout);
            return 0;
        }
    }
    vsim::SVSimOptions options;
    std::string error;
    if (!vsim::ParseVSimOptions(args, options, error)) {
        std::fprintf(stderr, "velmora_vsim: %s\n%s", error.c_str(), vsim::VSimUsage().c_str());
        return 2;
    }

    // Test networks only.
    std::vector<std::string> foreign;
    if (!vsim::ForeignAddresses(foreign)) {
        std::fprintf(stderr, "velmora_vsim: cannot list the network's addresses\n");
        return 1;
    }
    if (!foreign.empty()) {
        std::fprintf(stderr,
                     "velmora_vsim: this network namespace has addresses outside the documentation blocks; start "
                     "it in a test namespace (see the README):\n");
        for (const std::string& a : foreign)
            std::fprintf(stderr, "  %s\n", a.c_str());
        return 1;
    }

    const std::string docs = tq::DocumentsDirectory();
    if (docs.empty()) {
        std::fprintf(stderr, "velmora_vsim: no Documents folder (HOME is not set)\n");
        return 1;
    }
    const std::string folder = docs + "/Halvane/Velmora/Simulators/VProcessor/" + options.name + "/";
    const std::string ready = folder + "ready";
    if (!tq::MakeDirectories(folder)) {
        std::fprintf(stderr, "velmora_vsim: cannot create %s\n", folder.c_str());
        return 1;
    }
    std::remove(ready.c_str());

    vsim::CVSimProcessor processor(options);
    std::map<int, cardsim::CCardFolder> folders;
    int restored = 0;
    for (int port : processor.ChainPorts()) {
        const std::string portFolder = PortFolder(folder, port);
        if (!tq::MakeDirectories(portFolder)) {
            std::fprintf(stderr, "velmora_vsim: cannot create %s\n", portFolder.c_str());
            return 1;
        }
        const cardsim::CCardFolder& cards = folders.emplace(port, cardsim::CCardFolder(portFolder)).first->second;
        cardsim::CCardChain& chain = *processor.Chain(port);
        std::vector<std::string> notStateFiles;
        restored += cards.Restore(chain, notStateFiles);
        for (const std::string& file : notStateFiles)
            std::fprintf(stderr, "velmora_vsim: %s is not a card state file; its card starts new\n", file.c_str());
        // New cards are written at once, so the folders show every chain.
        for (const std::string& file : cards.Save(chain, cards.Missing(chain)))
            std::fprintf(stderr, "velmora_vsim: cannot write %s\n", file.c_str());
    }

    auto save = [&processor, &folders](const std::map<int, std::set<int>>& changed) {
        for (const auto& [port, cards] : changed) {
            const auto found = folders.find(port);
            if (found == folders.end())
                continue;
            for (const std::string& file : found->second.Save(*processor.Chain(port), cards))
                std::fprintf(stderr, "velmora_vsim: cannot write %s\n", file.c_str());
        }
    };
    vsim::CVSimServer server(processor, options.port, options.switches.lateMs, save);
    const std::string faultsFile = folder + cardsim::kFaultsFile;
    std::remove(faultsFile.c_str());   // the counts of an earlier run
    server.SetFaultReport([&faultsFile](const cardsim::SFaultCounts& counts) {
        if (!cardsim::WriteFaultCounts(faultsFile, counts))
            std::fprintf(stderr, "velmora_vsim: cannot write %s\n", faultsFile.c_str());
    });
    if (!server.Listen(error)) {
        std::fprintf(stderr, "velmora_vsim: %s\n", error.c_str());
        return 1;
    }

    g_server = &server;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const std::string line = std::to_string(options.port) + "\n";
    if (!velmorasim::WriteFileWhole(ready, ready + ".tmp", line.data(), line.size())) {
        std::fprintf(stderr, "velmora_vsim: cannot write %s\n", ready.c_str());
        return 1;
    }
    std::fprintf(stderr, "velmora_vsim: %s (model %d, %d ports, %zu chains, %d cards restored) on UDP %d\n",
                 options.name.c_str(), options.model, options.ports, folders.size(), restored, options.port);

    server.Run(StdinToWatch());

    g_server = nullptr;
    std::remove(ready.c_str());
    // Datagrams from senders of other networks are ignored ones too.
    std::fprintf(stderr, "velmora_vsim: stopped after %llu datagrams (%llu ignored, %llu of them from other networks)\n",
                 static_cast<unsigned long long>(server.Taken()),
                 static_cast<unsigned long long>(processor.Ignored() + server.IgnoredSenders()),
                 static_cast<unsigned long long>(server.IgnoredSenders()));
    std::fprintf(stderr, "velmora_vsim: faults struck: %s\n", cardsim::FaultCountsLine(server.Counts()).c_str());
    return 0;
}
