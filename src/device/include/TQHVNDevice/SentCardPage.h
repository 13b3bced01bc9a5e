#pragma once
// A card-memory page a parameter send put into the cards' flash: its block
// and page, and the bytes sent to it.
#include <array>
#include <cstdint>

struct SSentCardPage {
    uint8_t block = 0;
    uint8_t page = 0;
    std::array<uint8_t, 256> bytes{};
};
