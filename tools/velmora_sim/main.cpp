// velmora_sim: a simulated Pelorin processor on 127.0.0.1.
//
// Started by the control layer as "Simulator/velmora_sim 9099[port]" (or by
// hand, see the README). It binds the UDP search port on loopback, listens
// on a TCP command port, and only then writes its ready marker: a file named
// after the port in the simulator folder. It serves until SIGTERM/SIGINT or
// until its standard input closes (when that is a pipe, socket or terminal).
#include "SimFileWrite.h"
#include "SimModelArchive.h"
#include "SimOptions.h"
#include "SimProcessor.h"
#include "SimServer.h"

#include "tqcommon/UserDirs.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

velmorasim::CSimServer* g_server = nullptr;

extern "C" void OnSignal(int)
{
    if (g_server)
        g_server->Stop();
}

bool WriteMarker(const std::string& path, uint16_t tcpPort)
{
    const std::string text = std::to_string(tcpPort) + "\n";
    return velmorasim::WriteFileWhole(path, path + ".tmp", text.data(), text.size());
}

// Standard input is watched only when closing it means something: a pipe or
// socket from the starter, or a terminal (Ctrl-D). /dev/null or a file would
// end the program at once.
int StdinToWatch()
{
    struct stat st {};
    if (::fstat(0, &st) != 0)
        return -1;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || ::isatty(0))
        return 0;
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(velmorasim::UsageText().c_str(), stdout);
            return 0;
        }
    }
    velmorasim::SSimOptions options;
    std::string error;
    if (!velmorasim::ParseOptions(args, options, error)) {
        std::fprintf(stderr, "velmora_sim: %s\n%s", error.c_str(), velmorasim::UsageText().c_str());
        return 2;
    }
    std::string folder = options.folder;
    if (folder.empty()) {
        const std::string docs = tq::DocumentsDirectory();
        if (docs.empty()) {
            std::fprintf(stderr, "velmora_sim: no Documents folder (HOME is not set)\n");
            return 1;
        }
        folder = docs + "/Halvane/Velmora/Simulators/Processor/";
    }
    if (!tq::MakeDirectories(folder)) {
        std::fprintf(stderr, "velmora_sim: cannot create %s\n", folder.c_str());
        return 1;
    }

    velmorasim::CSimProcessor processor;
    if (!processor.Open(folder, options.port, options.modelType)) {
        std::fprintf(stderr, "velmora_sim: cannot write the data folder below %s\n", folder.c_str());
        return 1;
    }
    processor.SetRefused(options.refuse);
    // The projects it makes are the application's project archives.
    velmorasim::CSimModelArchiveBuilder archives;
    processor.SetArchiveBuilder(&archives);

    velmorasim::CSimServer server(processor, options.switches);
    if (!server.Listen(options.port, error)) {
        std::fprintf(stderr, "velmora_sim: %s\n", error.c_str());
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

    const std::string marker = folder + std::to_string(options.port);
    if (!WriteMarker(marker, server.TcpPort())) {
        std::fprintf(stderr, "velmora_sim: cannot write the ready marker %s\n", marker.c_str());
        return 1;
    }
    std::fprintf(stderr, "velmora_sim: processor %s (model %d) on UDP 127.0.0.1:%u, TCP 127.0.0.1:%u\n",
                 processor.IdentityText().c_str(), processor.State().modelType, unsigned(server.UdpPort()),
                 unsigned(server.TcpPort()));

    server.Run(StdinToWatch());

    g_server = nullptr;
    std::remove(marker.c_str());  // a marker the starter did not take is ours to clear
    std::fprintf(stderr, "velmora_sim: stopped after %d requests\n", server.Requests());
    return 0;
}
