// The V chain the C program of the flat interface talks to: FakeVChain over
// UDP on 127.0.0.1 with three processors of model 2 and 12 ports (the last
// one marked), and its search responder on 127.0.0.1. Prints
// "port <search port>" once both run, then takes commands on its standard
// input, one a line:
//   frames   every frame the chain took since the last "clear", one line of
//            hex bytes each, then "end"
//   clear    forgets the frames taken so far
// It ends at the end of its input.
#include <arpa/inet.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "support/FakeDevices.h"
#include "support/FakeVChain.h"

int main()
{
    using tqtest::FakeVChain;
    FakeVChain chain(FakeVChain::Transport::Udp);
    for (uint16_t i = 0; i < 3; ++i) {
        FakeVChain::SProcessor p;
        p.basic.model = 2;
        p.basic.portCount = 12;
        p.basic.last = i == 2;
        p.basic.name = "Wall " + std::to_string(i);
        p.boards = {{4, 1, 1, 0x11, 0}, {5, 1, 2, 0x81, 0}};
        p.groups = {0};
        chain.SetProcessor(i, p);
    }
    // Link 0: the chain answers over UDP; category 2: model 2.
    fakedev::UdpResponder search(fakedev::SearchAnswer(chain.Port(), 0, 2), 0, htonl(INADDR_LOOPBACK));
    if (chain.Port() == 0 || search.Port() == 0) {
        std::fprintf(stderr, "flat_vchain: no socket on 127.0.0.1\n");
        return 1;
    }
    std::printf("port %u\n", unsigned(search.Port()));
    std::fflush(stdout);

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "clear") {
            chain.ClearFrames();
        } else if (line == "frames") {
            for (const FakeVChain::Bytes& frame : chain.Frames()) {
                for (uint8_t b : frame)
                    std::printf("%02X", unsigned(b));
                std::printf("\n");
            }
            std::printf("end\n");
            std::fflush(stdout);
        }
    }
    return 0;
}
