/*
 * Serialises typed fields into reply bytes, low byte first. InfoReply joins an identity block,
 * whose size grows with its lists, to a status block of fixed size; InfoFrame puts the header
 * before them. Lengths are written once a block or frame has its full size.
 */
#include "support/ZReplyBlocks.h"

#include <cstddef>

namespace tqtest {
namespace zblocks {

namespace {

constexpr size_t kIdentityHead = 17;
constexpr size_t kListEntryBytes = 20;
constexpr size_t kStatusBlockBytes = 114;

// Call after the last byte is appended, as the size is read here: one list entry makes 17 + 20 =
// 37 bytes, stored as 37, 0.
void SetLength(Bytes& block, uint8_t type)
{
    block[4] = type;
    block[6] = uint8_t(block.size());
    block[7] = uint8_t(block.size() >> 8);
}

// Bytes not set here, byte 4 and 7 to 19, stay zero.
void PutEntries(Bytes& block, const std::vector<SEntry>& entries)
{
    for (const SEntry& e : entries) {
        Bytes b(kListEntryBytes, 0);
        b[0] = e.status;
        b[1] = uint8_t(e.kind);
        b[2] = uint8_t(e.kind >> 8);
        b[3] = e.index;
        b[5] = e.major;
        b[6] = e.minor;
        block.insert(block.end(), b.begin(), b.end());
    }
}

} // namespace

Bytes InfoReply(const SInfo& info)
{
    Bytes identity(kIdentityHead, 0);
    identity[8] = info.typeCode;
    identity[9] = uint8_t(info.firmware);
    identity[10] = uint8_t(info.firmware >> 8);
    // Each count has a single byte, so a list may hold at most 255 entries.
    identity[11] = uint8_t(info.listA.size());
    identity[12] = uint8_t(info.listB.size());
    PutEntries(identity, info.listA);
    PutEntries(identity, info.listB);
    SetLength(identity, 1);

    Bytes status(kStatusBlockBytes, 0);
    // The flag can only add bit 6: a wordA that already has it keeps it when endOfCascade is
    // false.
    const uint64_t wordA = info.wordA | (info.endOfCascade ? uint64_t(1) << 6 : 0);
    for (int i = 0; i < 8; ++i)
        status[8 + i] = uint8_t(wordA >> (8 * i));
    status[32] = info.portCount;
    SetLength(status, 3);

    Bytes out = identity;
    out.insert(out.end(), status.begin(), status.end());
    return out;
}

Bytes InfoFrame(const SInfo& info)
{
    Bytes frame = {0xF1, 0, 0, 0};
    const Bytes blocks = InfoReply(info);
    frame.insert(frame.end(), blocks.begin(), blocks.end());
    // The length counts the header too: with empty lists 4 + 17 + 114 = 135, stored as 0x87, 0.
    frame[2] = uint8_t(frame.size());
    frame[3] = uint8_t(frame.size() >> 8);
    return frame;
}

Bytes FlashHead(uint8_t unit, uint8_t sub, uint32_t address, uint32_t length)
{
    Bytes b = {unit, sub};
    // The order is the layout: address at bytes 2 to 5, length at 6 to 9.
    for (uint32_t v : {address, length}) {
        const Bytes word = Le32(v);
        b.insert(b.end(), word.begin(), word.end());
    }
    return b;
}

Bytes Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace zblocks
} // namespace tqtest
