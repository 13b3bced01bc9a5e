// Frames per second through the virtual adapter of the card simulator (a
// 1024-byte card-memory read: query and reply through the raw-Ethernet
// chain) beside a bare SOCK_SEQPACKET ping-pong of the same sizes.
#include "CardChain.h"
#include "CardSimServer.h"

#include "TQHVNDevice/CardPacks.h"
#include "hvnnic/HvnNic.h"
#include "hvnnic/NicCardSimLink.h"
#include "link/DeviceChainIOPcap.h"
#include "core/CmdParam.h"
#include "core/Transaction.h"
#include "processor/base/CmdAnalysisProtocolNic.h"
#include "tqcommon/UserDirs.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// The sizes serve only the socket baseline. 12 + 128 gives 140 bytes, where 128 is the length
// ReadPack gives its pack, so a change there must be repeated here for the two benchmarks to stay
// comparable.
constexpr size_t kQueryBytes = 12 + 128;                 // a parameter read pack in its frame
constexpr size_t kReplyBytes = cardpack::kReplyReadData + cardpack::kReadChunk;

std::vector<uint8_t> ReadPack()
{
    std::vector<uint8_t> p(128, 0);
    p[cardpack::kKind] = cardpack::kKindParamShort;
    p[cardpack::kCommand] = cardpack::kParamRead;
    p[cardpack::kParamOption] = 1;
    p[cardpack::kParamBlock] = 0x30;
    return p;
}

void VirtualAdapterPageRead(benchmark::State& state)
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char home[] = "/tmp/cardsim-bench-XXXXXX";
    if (::mkdtemp(home) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::setenv("HOME", home, 1);
    ::setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
    // Asked for only after both variables point into the temporary folder, so a lookup through
    // either lands there and goes with it at the end.
    const std::string folder = hvnnic::CardSimRootFolder() + "bench/";
    tq::MakeDirectories(folder);

    cardsim::SChainShape shape;
    shape.cards = 1;
    cardsim::CCardChain chain("bench", shape);
    cardsim::CCardSimServer server(chain, {}, nullptr);
    std::string error;
    // The process id keeps two runs at the same time from claiming one socket name.
    const std::string socketName = "velmora-cardsim-bench-" + std::to_string(::getpid());
    if (!server.Listen(socketName, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The unnamed stream is closed at the end of this statement, so the socket's name is on disk
    // before the sender starts.
    std::ofstream(folder + hvnnic::kCardSimSocketFile) << socketName << "\n";
    // From here on no path may return before serving.join(): destroying a joinable std::thread
    // ends the program. That is why a failed exchange below breaks out of the loop.
    std::thread serving([&server] { server.Run(-1); });
    Nic_SenderStart("velmora-cards-bench");

    CDeviceChainIOPcap link;
    CCmdAnalysisProtocolNic analyser(0, "", 0);
    const std::vector<uint8_t> pack = ReadPack();
    // param keeps bare pointers to target and pack, so both live outside the loop for as long as
    // it is used.
    const int32_t target = 0;
    SCmdParam param;
    param.cmd = cardpack::kCmdMemoryRead;
    param.pID = &target;
    param.count = 1;
    param.pData = pack.data();
    param.dataLen = int32_t(pack.size());
    for (auto _ : state) {
        STransaction t;
        analyser.BuildRequest(param, &t);
        t.SetTimeout(1000);
        link.Execute(&t);
        if (t.GetResult() != 0 || t.GetReplyCount() != 1) {
            state.SkipWithError("the exchange failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // The sender stops while the server still runs; then Stop comes before join, since the thread
    // ends only when Run returns. chain and server are locals the thread uses, so the join must
    // come before they go.
    Nic_SenderStop();
    server.Stop();
    serving.join();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
BENCHMARK(VirtualAdapterPageRead)->UseRealTime();

// The baseline: the same two packet sizes over a bare socket pair.
void SeqpacketPingPong(benchmark::State& state)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) {
        state.SkipWithError("no socket pair");
        return;
    }
    std::thread peer([fd = fds[1]] {
        // SOCK_SEQPACKET keeps packet boundaries, so one recv takes one whole query. The loop ends
        // when the shutdown below makes recv return 0.
        std::vector<uint8_t> in(2048), out(kReplyBytes, 0x5A);
        while (::recv(fd, in.data(), in.size(), 0) > 0)
            ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
    });
    std::vector<uint8_t> query(kQueryBytes, 0x11), reply(2048);
    for (auto _ : state) {
        ::send(fds[0], query.data(), query.size(), MSG_NOSIGNAL);
        benchmark::DoNotOptimize(::recv(fds[0], reply.data(), reply.size(), 0));
    }
    state.SetItemsProcessed(state.iterations());
    ::shutdown(fds[0], SHUT_RDWR);
    // Joined before the descriptors are closed, as the peer still uses fds[1] until its recv
    // returns.
    peer.join();
    ::close(fds[0]);
    ::close(fds[1]);
}
BENCHMARK(SeqpacketPingPong)->UseRealTime();

} // namespace

TQ_BENCHMARK_MAIN()
