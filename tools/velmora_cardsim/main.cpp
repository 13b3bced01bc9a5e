// velmora_cardsim: a simulated chain of receiving cards behind a virtual
// network adapter.
//
// Started by hand or by scripts/run.sh (see the README). It keeps its cards
// in a data folder below Documents/Halvane/Velmora/Simulators/Cards/<name>/,
// listens on a socket in the abstract namespace and writes the socket's name
// into that folder; the raw-Ethernet library then lists the adapter
// "velmora-cards-<name>". It serves until SIGTERM/SIGINT or until its
// standard input (a pipe, socket or terminal) closes.
#include "CardChain.h"
#include "CardFolder.h"
#include "CardSimOptions.h"
#include "CardSimServer.h"
#include "FaultCounts.h"
#include "SimFileWrite.h"

#include "hvnnic/NicCardSimLink.h"
#include "tqcommon/UserDirs.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

cardsim::CCardSimServer* g_server = nullptr;

extern "C" void OnSignal(int)
{
    if (g_server)
        g_server->Stop();
}

int StdinToWatch()
{
    struct stat st {};
    if (::fstat(0, &st) != 0)
        return -1;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || ::isatty(0))
        return 0;
    return -1;
}

std::string RandomSocketName()
{
    std::random_device rd;
    char text[64];
    std::snprintf(text, sizeof text, "velmora-cardsim-%d-%08x%08x", int(::getpid()), unsigned(rd()), unsigned(rd()));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(cardsim::CardSimUsage().c_str(), stdout);
            return 0;
        }
    }
    cardsim::SCardSimOptions options;
    std::string error;
    if (!cardsim::ParseCardSimOptions(args, options, error)) {
        std::fprintf(stderr, "velmora_cardsim: %s\n%s", error.c_str(), cardsim::CardSimUsage().c_str());
        return 2;
    }
    const std::string root = hvnnic::CardSimRootFolder();
    if (root.empty()) {
        std::fprintf(stderr, "velmora_cardsim: no Documents folder (HOME is not set)\n");
        return 1;
    }
    const std::string folder = root + options.name + "/";
    if (!tq::MakeDirectories(folder)) {
        std::fprintf(stderr, "velmora_cardsim: cannot create %s\n", folder.c_str());
        return 1;
    }
    const int other = hvnnic::ConnectCardSim(folder);
    if (other >= 0) {
        ::close(other);
        std::fprintf(stderr, "velmora_cardsim: a card simulator called %s runs already\n", options.name.c_str());
        return 1;
    }

    cardsim::CCardChain chain(options.name, options.shape);
    chain.SetProgramOptions(options.program);
    const cardsim::CCardFolder cards(folder);
    std::vector<std::string> notStateFiles;
    const int restored = cards.Restore(chain, notStateFiles);
    for (const std::string& file : notStateFiles)
        std::fprintf(stderr, "velmora_cardsim: %s is not a card state file; its card starts new\n", file.c_str());

    auto save = [&chain, &cards](const std::set<int>& changed) {
        for (const std::string& file : cards.Save(chain, changed))
            std::fprintf(stderr, "velmora_cardsim: cannot write %s\n", file.c_str());
    };
    // New cards are written at once, so the folder shows the whole chain.
    save(cards.Missing(chain));
    // Record bytes asked for on the command line hold for this run; a card
    // saved later (after a write) keeps them.
    cardsim::ApplyRecordBytes(options.records, chain);

    cardsim::CCardSimServer server(chain, options.switches, save);
    const std::string faultsFile = folder + cardsim::kFaultsFile;
    std::remove(faultsFile.c_str());   // the counts of an earlier run
    server.SetFaultReport([&faultsFile](const cardsim::SFaultCounts& counts) {
        if (!cardsim::WriteFaultCounts(faultsFile, counts))
            std::fprintf(stderr, "velmora_cardsim: cannot write %s\n", faultsFile.c_str());
    });
    if (options.journal && !server.OpenJournal(folder + cardsim::kJournalFile, error)) {
        std::fprintf(stderr, "velmora_cardsim: %s\n", error.c_str());
        return 1;
    }
    const std::string socketName = RandomSocketName();
    if (!server.Listen(socketName, error)) {
        std::fprintf(stderr, "velmora_cardsim: %s\n", error.c_str());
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

    const std::string socketFile = folder + hvnnic::kCardSimSocketFile;
    const std::string line = socketName + "\n";
    if (!velmorasim::WriteFileWhole(socketFile, socketFile + ".tmp", line.data(), line.size())) {
        std::fprintf(stderr, "velmora_cardsim: cannot write %s\n", socketFile.c_str());
        return 1;
    }
    std::fprintf(stderr, "velmora_cardsim: %d cards (%d restored) on adapter %s%s\n", chain.CardCount(), restored,
                 hvnnic::kCardSimAdapterPrefix, options.name.c_str());

    server.Run(StdinToWatch());

    g_server = nullptr;
    // The socket file is ours to clear unless a newer simulator took it over.
    std::ifstream current(socketFile);
    std::string held;
    std::getline(current, held);
    if (held == socketName)
        std::remove(socketFile.c_str());
    std::fprintf(stderr, "velmora_cardsim: stopped after %d frames\n", server.Frames());
    std::fprintf(stderr, "velmora_cardsim: faults struck: %s\n", cardsim::FaultCountsLine(server.Counts()).c_str());
    return 0;
}
