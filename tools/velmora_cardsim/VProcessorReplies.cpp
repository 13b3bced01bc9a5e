/*
 * Answers V processor queries from a fixed description of the processor. ReplyBlock picks the
 * answer by the info code in byte 6 of the query, takes slots, groups and scene numbers from other
 * query bytes, and lays the result out with the block builders of VReplyBlocks. Codes with an
 * answer of their own are handled first, then the two element size tables, and last an all-zero
 * block. WithReplyHeader is a separate step that wraps a finished block. Nothing is kept between
 * calls, so the same model and query give the same reply.
 */
#include "VProcessorReplies.h"

#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <string>

namespace vblocks {

namespace {

void Put16(Bytes& b, size_t at, uint16_t v) { tq::StoreU16LE(b.data() + at, v); }
void Put32(Bytes& b, size_t at, uint32_t v) { tq::StoreU32LE(b.data() + at, v); }
uint16_t Get16(const uint8_t* p) { return tq::LoadU16LE(p); }

constexpr uint8_t kInputClass = 4;
constexpr uint8_t kOutputClass = 5;

// Element sizes the group and board element parsers take.
size_t GroupElementSize(uint8_t code)
{
    switch (code) {
    case 0x30: return 68;
    case 0x31: return 24;
    case 0x37: return 16;
    case 0x38: return 68;
    case 0x39: return 269;
    case 0x3A: return 52;
    case 0x3B: return 1114;
    case 0x3C: return 6;
    case 0x3D: return 29;
    case 0x3E: return 144;
    case 0x3F: return 3;
    case 0x49: return 136;
    case 0x4B: return 14;
    case 0x4C: return 32;
    case 0x4D: return 136;
    case 0x50: return 264;
    case 0x51: return 16;
    // Zero tells ReplyBlock that the code is not in this table, and it then tries the board table.
    default: return 0;
    }
}

size_t BoardElementSize(uint8_t code)
{
    switch (code) {
    case 0x01: return 72;
    case 0x02: return 28;
    case 0x03: return 20;
    case 0x04: return 272;
    case 0x05: return 158;
    case 0x06: return 16;
    case 0x07: return 32;
    case 0x08: return 12;
    case 0x09: return 100;
    case 0x0A: return 32;
    case 0x0B: return 32;
    case 0x90: return 16;
    case 0x91: return 72;
    default: return 0;
    }
}

// If two boards share a slot, the first in the list is taken. The pointer refers into the model's
// own board list.
const SBoard* BoardAt(const SProcessorModel& p, uint16_t slot)
{
    for (const SBoard& b : p.boards)
        if (b.slot == slot)
            return &b;
    return nullptr;
}

// The first absolute net port of the output board at `slot`.
int32_t FirstNetPort(const SProcessorModel& p, uint16_t slot)
{
    int32_t first = 0;
    for (const SBoard& b : p.boards) {
        if (b.boardClass != kOutputClass || !b.present)
            continue;
        if (b.slot == slot)
            return first;
        // Only present output boards listed earlier use up port numbers. With 2 ports a board, the
        // second such board starts at port 2; an absent board between them changes nothing. A slot
        // without a present output board gives -1.
        first += p.netPortsPerBoard;
    }
    return -1;
}

Bytes NetPortBlock(const SProcessorModel& p, uint8_t code, uint16_t slot)
{
    const SBoard* board = BoardAt(p, slot);
    const int32_t first = FirstNetPort(p, slot);
    // An empty result means no reply block, which differs from a block that lists no ports.
    if (!board || first < 0 || p.netPortsPerBoard < 1)
        return {};
    std::vector<Bytes> records;
    for (int32_t k = 0; k < p.netPortsPerBoard; ++k) {
        const int32_t port = first + k;
        // These sizes must match the ones in NetPorts, which cuts or pads records to its own size.
        Bytes r(code == 0xA2 ? 24 : 12, 0);
        Put16(r, 0, slot);
        r[2] = board->boardType;
        r[3] = board->variant;
        r[4] = 0x20;
        Put16(r, 5, uint16_t(port));
        if (code == 0xA2) {
            // Bytes 7, 11, 15 and 19 hold left, top, width and height, so port 3 starts at x 1920,
            // y 0.
            Put32(r, 7, uint32_t(640 * port));
            Put32(r, 11, 0);
            Put32(r, 15, 640);
            Put32(r, 19, 480);
        } else {
            // Both 0xA0 and 0xA1 records carry this state byte, and ports past the end of the list
            // count as online.
            r[10] = size_t(port) < p.portStates.size() ? p.portStates[size_t(port)] : 1;
        }
        records.push_back(r);
    }
    return NetPorts(code, records);
}

Bytes GroupList(const SProcessorModel& p)
{
    Bytes b = Block(0x4A, 1, 0, Bytes(p.groups.begin(), p.groups.end()));
    // This block has two single bytes where Block puts its 16-bit count: the number of groups and
    // the current group. They must be set after Block has run, or it would overwrite them.
    b[12] = uint8_t(p.groups.size());
    b[13] = p.groups.empty() ? 0 : p.groups.front();
    return b;
}

Bytes SceneList(const SProcessorModel& p, uint8_t group)
{
    // The body is the group, a 16-bit scene count and the scene numbers, low byte first. Group 2
    // with two scenes gives 02 02 00 00 00 01 00.
    Bytes body{group, uint8_t(p.scenesPerGroup), uint8_t(p.scenesPerGroup >> 8)};
    for (uint16_t s = 0; s < p.scenesPerGroup; ++s) {
        body.push_back(uint8_t(s));
        body.push_back(uint8_t(s >> 8));
    }
    return Block(0x46, 0, 1, body);
}

Bytes SceneNames(const SProcessorModel& p, const uint8_t* q)
{
    const uint8_t group = q[18];
    // The cap of 16 keeps the reads inside the 112-byte query: the last number asked sits at bytes
    // 52 and 53.
    const uint16_t asked = std::min<uint16_t>(Get16(q + 20), 16);
    Bytes body;
    uint16_t count = 0;
    for (uint16_t i = 0; i < asked; ++i) {
        const uint16_t scene = Get16(q + 22 + 2 * i);
        // Unknown scenes are left out, so the count in the reply can be lower than the number
        // asked.
        if (scene >= p.scenesPerGroup)
            continue;
        Bytes e(70, 0);
        Put16(e, 0, scene);
        const std::string name = "Scene " + std::to_string(scene);
        // The longest possible name, such as "Scene 65534", takes 11 of the 64 bytes after offset
        // 6, so zeros follow it.
        std::copy(name.begin(), name.end(), e.begin() + 6);
        body.insert(body.end(), e.begin(), e.end());
        ++count;
    }
    // The group goes to byte 12 here and the count moves to bytes 13 and 14, replacing the count
    // field Block wrote.
    Bytes b = Block(0x47, 70, 0, body);
    b[12] = group;
    Put16(b, 13, count);
    return b;
}

} // namespace

Bytes WithReplyHeader(const Bytes& block)
{
    // The length counts the header too: a 256-byte block gives 264, stored as 08 01. An empty
    // block gives the bare 8-byte header.
    const size_t total = 8 + block.size();
    Bytes out(total, 0);
    out[0] = 0xF1;
    out[3] = uint8_t(total & 0xFF);
    out[4] = uint8_t(total >> 8);
    std::copy(block.begin(), block.end(), out.begin() + 8);
    return out;
}

Bytes ReplyBlock(const SProcessorModel& p, const uint8_t* q)
{
    const uint8_t code = q[6];
    switch (code) {
    case 0x60:
        return Basic(p.basic);
    case 0x62:
        return BoardList(p.boards);
    case 0x69:
        // One port group, number 0.
        return Elements(0x69, 72, {Bytes(72, 0)});
    case 0x6B:
        return Sized(0x6B, 30);
    case 0x63:
    case 0x64: {
        std::vector<STypeList> lists;
        const uint8_t boardClass = code == 0x63 ? kInputClass : kOutputClass;
        for (const SBoard& b : p.boards) {
            const bool listed = std::any_of(lists.begin(), lists.end(),
                                            [&](const STypeList& l) { return l.boardType == b.boardType; });
            // Video output boards list video ports (160); the others port type 0x20.
            const uint8_t portType = (b.boardType == 0xA0 || b.boardType == 0xA1) ? 160 : 0x20;
            // A board type gets one entry however many boards of it there are; the boards of the
            // other class are passed over.
            if (b.boardClass == boardClass && !listed)
                lists.push_back({b.boardType, {{portType, 1}, {portType, 2}}});
        }
        return TypeLists(code, lists);
    }
    case 0xA0:
    case 0xA1:
    case 0xA2:
        return NetPortBlock(p, code, Get16(q + 22));
    case 0xF0: {
        const uint16_t slot = Get16(q + 22);
        Bytes entry(32, 0);
        entry[0] = 1;
        // A slot with no board gets no reply block at all.
        return BoardAt(p, slot) ? Versions(slot, {entry}) : Bytes();
    }
    case 0xF1:
    case 0xF2:
        return Block(code, 64, 0, {});
    case 0x4A:
        return GroupList(p);
    case 0x46:
        return SceneList(p, q[22]);
    case 0x47:
        return SceneNames(p, q);
    case 0x48: {
        // No stored layers: one zero-length scene naming its group.
        Bytes b = Block(0x48, 32, 0, Bytes(32, 0));
        Put16(b, 24, Get16(q + 19));
        b[26] = 0;
        b[32] = q[18];
        return b;
    }
    case 0x30:
    case 0x31: {
        // Splice ports: one element per entry asked, group at 0, entry at 1.
        std::vector<Bytes> elements;
        // Starts at the entry in byte 19: with 4 there and 3 in byte 20, the elements name entries
        // 4, 5 and 6. A count of zero gives the envelope alone.
        for (uint8_t i = 0; i < q[20]; ++i) {
            Bytes e(GroupElementSize(code), 0);
            e[0] = q[18];
            e[1] = uint8_t(q[19] + i);
            elements.push_back(e);
        }
        return Elements(code, uint32_t(GroupElementSize(code)), elements);
    }
    case 0x3A:
        // No layers.
        return Elements(code, 52, {});
    default:
        break;
    }
    // One zeroed element that names only the group from byte 22 of the query. Codes 0x30, 0x31 and
    // 0x3A are in the table too but have returned above.
    if (const size_t size = GroupElementSize(code)) {
        Bytes e(size, 0);
        e[0] = q[22];
        return Elements(code, uint32_t(size), {e});
    }
    // Board elements are reported as none: the reply is the 32-byte envelope with the element size
    // filled in.
    if (const size_t size = BoardElementSize(code))
        return Elements(code, uint32_t(size), {});
    // Processor-level blocks: the envelope alone reads as all zero.
    return Sized(code, 256);
}

} // namespace vblocks
