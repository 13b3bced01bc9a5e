/*
 * Lays out the reply blocks of the V protocol as byte vectors, numbers low byte first. Block
 * builds the common 32-byte envelope with code, length, element size and count, and most list
 * builders only assemble a body and pass it on. Sized serves blocks of a fixed length without
 * element fields; Basic starts from one and fills in its fields by offset.
 */
#include "VReplyBlocks.h"

#include <algorithm>
#include <cstring>

namespace vblocks {

namespace {

void Put16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

} // namespace

Bytes Block(uint8_t infoCode, uint32_t elementSize, uint16_t count, const Bytes& body)
{
    Bytes b(32 + body.size(), 0);
    b[4] = infoCode;
    // The length covers envelope and body and stops at 65535 when the block is longer.
    Put16(b, 6, uint16_t(std::min<size_t>(b.size(), 0xFFFF)));
    Put32(b, 8, elementSize);
    Put16(b, 12, count);
    std::copy(body.begin(), body.end(), b.begin() + 32);
    return b;
}

Bytes Sized(uint8_t infoCode, size_t size)
{
    // At least 8 bytes are allocated so that the header writes stay in range; the resize below
    // then returns to the size asked.
    Bytes b(std::max<size_t>(size, 8), 0);
    b[4] = infoCode;
    Put16(b, 6, uint16_t(b.size()));
    b.resize(size);
    return b;
}

Bytes Basic(const SBasic& f)
{
    Bytes b = Sized(0x60, 256);
    b[16] = f.model;
    b[17] = f.version2;
    b[18] = f.version1;
    // Bit 0 marks video output and bit 4 the last flag, so both together give 0x11.
    Put16(b, 19, uint16_t((f.outputVideo ? 1 : 0) | (f.last ? 0x10 : 0)));
    Put32(b, 23, f.capabilities);
    Put16(b, 36, f.portCount);
    b[40] = f.portMode;
    b[56] = f.speedCode;
    // Names are cut at 64 bytes; shorter ones are followed by the zeros already in the block.
    std::memcpy(b.data() + 106, f.name.data(), std::min<size_t>(f.name.size(), 64));
    return b;
}

Bytes BoardList(const std::vector<SBoard>& boards)
{
    Bytes body;
    for (const SBoard& s : boards) {
        body.push_back(s.boardClass);
        body.push_back(s.present);
        body.push_back(uint8_t(s.slot));
        body.push_back(uint8_t(s.slot >> 8));
        body.push_back(s.boardType);
        body.push_back(s.variant);
    }
    return Block(0x62, 6, uint16_t(boards.size()), body);
}

Bytes TypeLists(uint8_t infoCode, const std::vector<STypeList>& lists)
{
    Bytes body;
    for (const STypeList& l : lists) {
        body.push_back(l.boardType);
        body.push_back(uint8_t(l.ports.size()));
        // Six zero bytes complete an 8-byte entry head, and each port adds two more. Entries
        // therefore vary in length (12 bytes with two ports), and the element size is passed as 0.
        body.insert(body.end(), 6, 0);
        for (const auto& p : l.ports) {
            body.push_back(p.first);
            body.push_back(p.second);
        }
    }
    return Block(infoCode, 0, uint16_t(lists.size()), body);
}

Bytes Elements(uint8_t infoCode, uint32_t stride, const std::vector<Bytes>& elements)
{
    Bytes body;
    // Taken by value, so padding or cutting an element to the stride leaves the caller's copy
    // alone.
    for (Bytes e : elements) {
        e.resize(stride, 0);
        body.insert(body.end(), e.begin(), e.end());
    }
    return Block(infoCode, stride, uint16_t(elements.size()), body);
}

Bytes Element(size_t size, uint16_t slot, uint8_t boardType, uint8_t variant, uint8_t portType, uint8_t number)
{
    // Room for the six identifying bytes is made first, and a smaller size asked for cuts them
    // afterwards.
    Bytes e(std::max<size_t>(size, 6), 0);
    Put16(e, 0, slot);
    e[2] = boardType;
    e[3] = variant;
    e[4] = portType;
    e[5] = number;
    e.resize(size);
    return e;
}

Bytes NetPorts(uint8_t infoCode, const std::vector<Bytes>& records)
{
    const uint32_t size = infoCode == 0xA2 ? 24 : 12;
    Bytes body;
    for (Bytes r : records) {
        r.resize(size, 0);
        body.insert(body.end(), r.begin(), r.end());
    }
    return Block(infoCode, size, uint16_t(records.size()), body);
}

Bytes Versions(uint16_t slot, const std::vector<Bytes>& entries)
{
    // The body opens with a 32-byte head holding its own size, the slot and the number of entries.
    // The envelope's count stays 1, for the one slot; with one entry the block is 32 + 32 + 32 =
    // 96 bytes.
    Bytes body(32, 0);
    Put16(body, 0, 32);
    Put16(body, 2, slot);
    body[6] = uint8_t(entries.size());
    for (Bytes e : entries) {
        e.resize(32, 0);
        body.insert(body.end(), e.begin(), e.end());
    }
    return Block(0xF0, 32, 1, body);
}

} // namespace vblocks
