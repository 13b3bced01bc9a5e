// Feeds arbitrary bytes to a simulator link as if a host had written them:
// whatever arrives, the simulator must not crash, and it either keeps the
// link or closes it.
#include "SimProcessor.h"
#include "SimServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair) != 0)
        return 0;
    const int big = 4 << 20;
    ::setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    ::setsockopt(pair[1], SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    {
        velmorasim::CSimProcessor processor;
        GUID id;
        id.Data1 = 0x12345678;
        processor.OpenInMemory(9099, velmorasim::kModelTypeSmall, id);
        velmorasim::SSimSwitches switches;
        switches.fragmentBytes = 64;
        velmorasim::CSimServer server(processor, switches);
        server.AdoptLink(pair[0]);
        // In slices, so frames split across reads are exercised too.
        size_t pos = 0;
        while (pos < size) {
            const size_t n = std::min<size_t>(size - pos, 1 + (data[pos] % 97));
            if (!server.Feed(pair[0], data + pos, n))
                break;
            pos += n;
            uint8_t drain[65536];
            while (::read(pair[1], drain, sizeof drain) > 0) {
            }
        }
    }
    ::close(pair[1]);
    return 0;
}
