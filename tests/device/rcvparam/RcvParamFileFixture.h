/*
 * Blocks are concatenated into a bare sequence, base block first, which PlainFile or
 * CompressedFile then wraps with a magic, head fields and a trailing checksum. SaveSequence and
 * SaveFile get the same two forms from a real set, and BlockList walks a bare sequence, not a file
 * with a head.
 */
#pragma once
// Building and taking apart parameter-file images in tests: blocks by hand,
// plain and compressed heads with their checksum, and the block list of a
// saved sequence.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/RcvParamBasic.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace rcvfile {

using Bytes = std::vector<uint8_t>;

inline const Bytes kPlainMagic = {0xCB, 0x3A, 0x3F, 0x21, 0x52, 0x07, 0x3D, 0x45,
                                  0xA8, 0xD6, 0x08, 0x43, 0x5F, 0x7A, 0x6C, 0xD5};
inline const Bytes kAltPlainMagic = {0x8B, 0x2D, 0xA6, 0x43, 0xE9, 0xCB, 0xE2, 0x43,
                                     0x9B, 0xB4, 0xE7, 0xA3, 0xB3, 0xE6, 0xC3, 0x0D};
// This is the magic a set's own save writes; the plain ones are for hand-built files.
inline const Bytes kCompressedMagic = {0x20, 0x20, 0x19, 0xBE, 0x74, 0x23, 0x43, 0x45,
                                       0xB1, 0xC7, 0x93, 0x03, 0x9B, 0x83, 0xAE, 0xAB};

inline void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// Low byte first, so 4 becomes 04 00 00 00.
inline void AppendU32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// A block {length, version, id} + data.
inline Bytes Block(uint8_t id, const Bytes& data, uint8_t version = 10)
{
    Bytes b;
    // The length counts its own four head bytes and is stored in 16 bits, so data may hold at most
    // 65531 bytes.
    const size_t length = data.size() + 4;
    b.push_back(uint8_t(length));
    b.push_back(uint8_t(length >> 8));
    b.push_back(version);
    b.push_back(id);
    Append(b, data);
    return b;
}

inline Bytes BaseBlock(const SRcvParamBasic& base)
{
    // The record already starts with its own block head, so it must not go through Block.
    return Bytes(base.bytes, base.bytes + sizeof(base.bytes));
}

// A point-table block of n entries (line i / 256, position i % 256).
inline Bytes PointTable(int n)
{
    // The count comes first, then three bytes an entry: n = 2 gives 8 data bytes and a block
    // length of 12.
    Bytes data = {uint8_t(n), uint8_t(n >> 8)};
    for (int i = 0; i < n; ++i) {
        data.push_back(uint8_t(i / 256));
        data.push_back(uint8_t(i % 256));
        data.push_back(0);
    }
    return Block(0x03, data);
}

// Covers every byte before it, so it must come last; a test that edits a finished image has to cut
// the last four bytes and call this again.
inline void AppendChecksum(Bytes& image)
{
    AppendU32(image, Crc32NoInvert(image.data(), image.size()));
}

inline Bytes PlainFile(const Bytes& sequence, const Bytes& magic = kPlainMagic)
{
    Bytes image = magic;
    AppendU32(image, 4);
    Append(image, sequence);
    AppendChecksum(image);
    return image;
}

inline Bytes CompressedFile(const Bytes& sequence)
{
    uLongf size = compressBound(uLong(sequence.size()));
    Bytes packed(size);
    compress(packed.data(), &size, sequence.data(), uLong(sequence.size()));
    // compress has set size to the bytes really written; the rest of the worst-case buffer is
    // dropped before the length goes into the head.
    packed.resize(size);
    Bytes image = kCompressedMagic;
    AppendU32(image, 4);
    // Packed size lands at offset 20 and unpacked size at 24, which tests patch directly.
    AppendU32(image, uint32_t(packed.size()));
    AppendU32(image, uint32_t(sequence.size()));
    AppendU32(image, 0);
    Append(image, packed);
    AppendChecksum(image);
    return image;
}

// The saved block sequence of a set (no head).
inline Bytes SaveSequence(CHWParamRcvGeneral& set)
{
    Bytes out(size_t(set.GetFileLength(false)) + 1);
    int length = int(out.size());
    // On success length becomes the bytes written; a failed save gives an empty result.
    if (set.SaveToBuffer(out.data(), length, false) != 0)
        return {};
    out.resize(size_t(length));
    return out;
}

inline Bytes SaveFile(CHWParamRcvGeneral& set)
{
    Bytes out(size_t(set.GetFileLength(true)));
    int length = int(out.size());
    if (set.SaveToBuffer(out.data(), length, true) != 0)
        return {};
    out.resize(size_t(length));
    return out;
}

// Offset and length of each block id in a sequence (the last occurrence).
struct SBlockPlace {
    size_t offset;
    size_t length;
};
inline std::map<uint8_t, SBlockPlace> BlockList(const Bytes& sequence)
{
    std::map<uint8_t, SBlockPlace> list;
    size_t pos = 0;
    while (sequence.size() - pos >= 5) {
        const size_t length = tq::LoadU16LE(&sequence[pos]);
        // A length under 4 would not even cover the head, and 0 would never advance; the second
        // check keeps pos within the sequence, so the subtraction above cannot wrap.
        if (length < 4 || length > sequence.size() - pos)
            break;
        list[sequence[pos + 3]] = {pos, length};
        pos += length;
    }
    return list;
}

// The base block a set saves.
inline SRcvParamBasic SavedBase(CHWParamRcvGeneral& set)
{
    const Bytes seq = SaveSequence(set);
    SRcvParamBasic base;
    std::memcpy(base.bytes, seq.data(), sizeof(base.bytes));
    return base;
}

} // namespace rcvfile
