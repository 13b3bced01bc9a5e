#pragma once
// Z information replies built from typed fields, for the Z operation tests
// and the fake Z processors. A reply is a chain of typed blocks (type at
// byte 4, the block's whole length at bytes 6-7); these build the identity
// block (type code, firmware, lists A, B and C) and the status block (word
// A, port count). The frame form adds the 4-byte reply header (F1, 0, the
// frame length) the processor sends before the blocks. Also the byte
// helpers the Z operation tests share.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tqtest {
namespace zblocks {

using Bytes = std::vector<uint8_t>;

// One entry of list A (chips) or list B (boards).
struct SEntry {
    uint8_t status = 0;
    uint16_t kind = 0;
    uint8_t index = 0;
    uint8_t major = 1;
    uint8_t minor = 0;
};

struct SInfo {
    uint8_t typeCode = 35;
    uint16_t firmware = 0x0100;  // major in the high byte
    bool endOfCascade = false;   // word A bit 6
    uint64_t wordA = 0;          // further bits of word A
    uint8_t portCount = 4;
    std::vector<SEntry> listA;
    std::vector<SEntry> listB;
};

// The blocks of a basic information reply, as the analyser hands them on.
Bytes InfoReply(const SInfo& info);
// The same with the processor's 4-byte reply header in front.
Bytes InfoFrame(const SInfo& info);

// The 10-byte head of the flash access commands: unit, sub-function,
// address and length (little-endian).
Bytes FlashHead(uint8_t unit, uint8_t sub, uint32_t address, uint32_t length);
Bytes Le32(uint32_t v);
Bytes Cat(std::initializer_list<Bytes> parts);

} // namespace zblocks
} // namespace tqtest
