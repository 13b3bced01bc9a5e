// The state of one simulated card, for the C program of the flat interface:
// card INDEX of the card simulator's chain CHAIN (below HOME) as its state
// file holds it, read through tests/support/CardSimState.h and printed one
// part a line in hex: "frames N", "detect ...", "registers ...",
// "registersB ...", "page KEY ..." for each written page, "section KIND ..."
// for each tagged section. Exit status 1 when the card has no state file.
// With "journal" for INDEX: "journal N", the number of frames of the chain's
// journal (--journal) so far.
//
//   flat_cardstate CHAIN INDEX|journal
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/CardSimState.h"

namespace {

void PrintHex(const char* label, const uint8_t* bytes, size_t count)
{
    std::printf("%s ", label);
    for (size_t i = 0; i < count; ++i)
        std::printf("%02X", unsigned(bytes[i]));
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: flat_cardstate CHAIN INDEX|journal\n");
        return 2;
    }
    if (std::strcmp(argv[2], "journal") == 0) {
        std::vector<std::vector<uint8_t>> frames;
        if (!tqtest::ReadCardJournal(argv[1], frames)) {
            std::fprintf(stderr, "flat_cardstate: no whole journal for %s\n", argv[1]);
            return 1;
        }
        std::printf("journal %zu\n", frames.size());
        return 0;
    }
    cardsim::SSimCard card;
    if (!tqtest::LoadCardState(argv[1], std::atoi(argv[2]), card)) {
        std::fprintf(stderr, "flat_cardstate: no state file for card %s of %s\n", argv[2], argv[1]);
        return 1;
    }
    std::printf("frames %u\n", unsigned(card.framesReceived));
    PrintHex("detect", reinterpret_cast<const uint8_t*>(&card.detect), sizeof card.detect);
    PrintHex("registers", card.registers.data(), card.registers.size());
    PrintHex("registersB", card.registersB.data(), card.registersB.size());
    for (const auto& [key, page] : card.flash) {
        char label[32];
        std::snprintf(label, sizeof label, "page %04X", unsigned(key));
        PrintHex(label, page.data(), page.size());
    }
    for (const auto& [kind, bytes] : card.sections) {
        char label[32];
        std::snprintf(label, sizeof label, "section %u", unsigned(kind));
        PrintHex(label, bytes.data(), bytes.size());
    }
    return 0;
}
