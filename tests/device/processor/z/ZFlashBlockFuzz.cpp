// Fuzz entry: the flash data block reader over untrusted replies. Input:
// the caller's capacity (16-bit little-endian), then the head reply (up to
// 256 bytes), then the piece replies (1024 bytes each, the last may be
// short). A failed read must leave the caller's buffer and length as they
// were; a successful one stays within the capacity and its data matches
// the stored CRC-32.
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "processor/z/ProcessorZOP.h"
#include "support/ScriptedCommandPath.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint32_t capacity = uint32_t(data[0]) | uint32_t(data[1]) << 8;
    const size_t headEnd = std::min<size_t>(size, 2 + 256);
    std::vector<uint8_t> head(data + 2, data + headEnd);
    std::vector<std::vector<uint8_t>> pieces;
    for (size_t at = headEnd; at < size; at += 1024)
        pieces.emplace_back(data + at, data + std::min(size, at + 1024));

    SDeviceLink link;
    link.deviceClass = kClassNetTcp;
    link.processorType = kProcessorZ;
    CDeviceInfo info(link);
    tqtest::CScriptedCommandPath path;
    size_t next = 0;
    path.SetResponder([&](const tqtest::SPathCommand& c) {
        if (c.data.size() >= 2 && c.data[1] == 0x43)
            return tqtest::SPathAnswer{0, head};
        if (next < pieces.size())
            return tqtest::SPathAnswer{0, pieces[next++]};
        return tqtest::SPathAnswer{-1, {}};
    });
    CProcessorZOP op(&info, &path);

    std::vector<uint8_t> out(capacity + 16, 0xA5);
    SFlashDataBlock block{out.data(), capacity, 0x1000};
    const int32_t rc = op.ReadFlashDataBlock(0, &block);
    if (rc != 0) {
        if (block.length != capacity || std::any_of(out.begin(), out.end(), [](uint8_t b) { return b != 0xA5; }))
            std::abort();
        return 0;
    }
    if (block.length > capacity || std::any_of(out.begin() + capacity, out.end(), [](uint8_t b) { return b != 0xA5; }))
        std::abort();
    if (head.size() < 12 || Crc32(out.data(), block.length) != tq::LoadU32LE(head.data() + 8))
        std::abort();
    return 0;
}
