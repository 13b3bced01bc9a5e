#pragma once
// V reply blocks built from typed fields: what the simulated V processor
// answers, and what the parser tests, the fuzz corpora and the fake V
// devices of the tests build. Every block has the envelope the parsers
// check: info code at 4, block length at 6-7 (the whole block), element
// size at 8, count at 12 (16 bits; the parsers of byte counts read the low
// byte), elements from 32.
#include <cstdint>
#include <string>
#include <vector>

namespace vblocks {

using Bytes = std::vector<uint8_t>;

// The envelope around `body` (placed from byte 32).
Bytes Block(uint8_t infoCode, uint32_t elementSize, uint16_t count, const Bytes& body);
// A block of `size` zero bytes with only the envelope filled in.
Bytes Sized(uint8_t infoCode, size_t size);

struct SBasic {
    uint8_t model = 2;
    uint8_t version1 = 1;
    uint8_t version2 = 5;
    bool outputVideo = false;
    bool last = false;
    uint32_t capabilities = 0;
    uint16_t portCount = 16;   // the sixth value, at 36
    uint8_t portMode = 0;      // the seventh, at 40
    uint8_t speedCode = 0;
    std::string name;
};
Bytes Basic(const SBasic& fields);

struct SBoard {
    uint8_t boardClass;
    uint8_t present;
    uint16_t slot;
    uint8_t boardType;
    uint8_t variant;
};
Bytes BoardList(const std::vector<SBoard>& boards);

// One element of a board-type port list: the board type and its (port type, number) pairs.
struct STypeList {
    uint8_t boardType;
    std::vector<std::pair<uint8_t, uint8_t>> ports;
};
Bytes TypeLists(uint8_t infoCode, const std::vector<STypeList>& lists);

// An element list with a fixed stride; each element is cut or zero-padded to it.
Bytes Elements(uint8_t infoCode, uint32_t stride, const std::vector<Bytes>& elements);
// The six leading bytes of an input or output element followed by zeros up to `size`.
Bytes Element(size_t size, uint16_t slot, uint8_t boardType, uint8_t variant, uint8_t portType, uint8_t number);

// Net-port records laid end to end (12 or 24 bytes each).
Bytes NetPorts(uint8_t infoCode, const std::vector<Bytes>& records);
// One board group of program entries (32 bytes each).
Bytes Versions(uint16_t slot, const std::vector<Bytes>& entries);

} // namespace vblocks
