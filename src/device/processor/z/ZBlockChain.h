#pragma once
// The typed-block chain a Z-family processor answers information queries
// with (the reply after its 4-byte frame head). Every block starts with an
// 8-byte header: byte 4 the block type, bytes 6-7 the block length
// (little-endian, header included, at least 8). Blocks follow each other
// with no gap; 8 bytes or fewer left after a block end the chain and are
// ignored.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kZBlockHeaderLength = 8;

struct SZBlockView {
    uint8_t type = 0;
    const uint8_t* data = nullptr; // the whole block, header included
    size_t length = 0;
};

// Splits the chain into its blocks, reading only inside [reply, reply +
// length). Returns 0, or E_MALFORMED for a reply of 8 bytes or less or a
// header whose length is below 8 or beyond the bytes left; then `blocks` is
// left empty.
int32_t SplitZBlockChain(const uint8_t* reply, size_t length, std::vector<SZBlockView>* blocks);
