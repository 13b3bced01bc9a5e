#pragma once
// One entry of a board-type port list (info codes 0x63 and 0x64): the board
// type it is meant for and `count` pairs of bytes (port type, number).
#include <cstdint>

struct SVPortListEntry {
    uint8_t boardType = 0;
    int32_t count = 0;
    const uint8_t* pairs = nullptr;  // 2 * count bytes
};
