#include "wire/PelorinFrame.h"

#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace pelorin {

const char* FrameParseText(EFrameParse e)
{
    switch (e) {
    case EFrameParse::Ok: return "ok";
    case EFrameParse::Truncated: return "truncated";
    case EFrameParse::Malformed: return "malformed";
    case EFrameParse::BadChecksum: return "bad checksum";
    case EFrameParse::TooLong: return "longer than one piece";
    }
    return "?";
}

uint8_t Checksum8(const uint8_t* data, size_t n)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += data[i];
    return uint8_t(sum);
}

size_t PieceLength(size_t length, size_t index)
{
    const size_t offset = PieceOffset(index);
    if (offset >= length)
        return 0;
    return std::min(kPieceBytes, length - offset);
}

uint16_t NextRequestTag()
{
    static std::atomic<uint32_t> sequence{0};
    return uint16_t(sequence.fetch_add(1, std::memory_order_relaxed) + 1);
}

std::vector<uint8_t> BuildRequestFrame(const SPelorinRequest& head, const uint8_t* payload, size_t n)
{
    const size_t total = n + kRequestOverheadBytes;
    std::vector<uint8_t> frame(total, 0);
    uint8_t* p = frame.data();
    p[0] = 2;
    tq::StoreU32LE(p + 3, uint32_t(total));
    tq::StoreU16LE(p + 14, head.mode);
    if (HasCommandHeader(head.commandId)) {
        p[16] = uint8_t(head.commandId >> 16);
        p[17] = uint8_t(head.commandId >> 8);
        p[18] = uint8_t(head.commandId);
        tq::StoreU16LE(p + 19, head.tag);
        tq::StoreU16LE(p + 24, head.pieceCount);
        tq::StoreU16LE(p + 26, head.pieceIndex);
        tq::StoreU16LE(p + 28, uint16_t(n + 16));
    }
    if (n > 0 && payload)
        std::memcpy(p + kRequestHeaderBytes, payload, n);
    p[total - 1] = Checksum8(p, total - 1);
    return frame;
}

EFrameParse ParseRequestFrame(const uint8_t* data, size_t size, SPelorinRequestView& out, size_t& consumed)
{
    out = SPelorinRequestView{};
    consumed = 0;
    tq::ByteReader r(data, size);
    uint8_t first = 0;
    uint32_t length = 0;
    if (!r.U8(first))
        return EFrameParse::Truncated;
    if (first != 2)
        return EFrameParse::Malformed;
    if (!r.Skip(2) || !r.U32LE(length))
        return EFrameParse::Truncated;
    if (length < kRequestOverheadBytes)
        return EFrameParse::Malformed;
    if (length > kMaxRequestFrameBytes)
        return EFrameParse::TooLong;
    if (size < length) {
        consumed = length;
        return EFrameParse::Truncated;
    }
    consumed = length;
    if (Checksum8(data, length - 1) != data[length - 1])
        return EFrameParse::BadChecksum;

    const uint8_t* p = data;
    out.frameLength = length;
    out.head.mode = tq::LoadU16LE(p + 14);
    out.head.commandId = (uint32_t(p[16]) << 16) | (uint32_t(p[17]) << 8) | p[18];
    out.head.tag = tq::LoadU16LE(p + 19);
    out.head.pieceCount = tq::LoadU16LE(p + 24);
    out.head.pieceIndex = tq::LoadU16LE(p + 26);
    out.payload = p + kRequestHeaderBytes;
    out.payloadLength = length - kRequestOverheadBytes;
    if (out.head.commandId != 0) {
        // A headered request: its piece fields and its short length must agree.
        if (out.head.pieceCount == 0 || out.head.pieceIndex >= out.head.pieceCount)
            return EFrameParse::Malformed;
        if (tq::LoadU16LE(p + 28) != uint16_t(out.payloadLength + 16))
            return EFrameParse::Malformed;
    }
    return EFrameParse::Ok;
}

std::vector<uint8_t> BuildLinkFrame(const SPelorinLinkFrame& f)
{
    size_t n = f.payloadLength;
    TQ_ASSERT(n <= kMaxLinkPayloadBytes);
    n = std::min(n, kMaxLinkPayloadBytes);
    const size_t total = n + kLinkOverheadBytes;
    std::vector<uint8_t> frame(total, 0);
    uint8_t* p = frame.data();
    p[0] = 0xF6;
    p[1] = 0x00;
    tq::StoreU16LE(p + 3, uint16_t(total));
    p[8] = f.kind;
    p[9] = uint8_t(f.commandId >> 16);
    p[10] = uint8_t(f.commandId >> 8);
    p[11] = uint8_t(f.commandId);
    tq::StoreU16LE(p + 12, f.tag);
    tq::StoreU16LE(p + 14, f.pieceCount);
    tq::StoreU16LE(p + 16, f.pieceIndex);
    if (n > 0 && f.payload)
        std::memcpy(p + kLinkHeaderBytes, f.payload, n);
    p[total - 1] = Checksum8(p, total - 1);
    return frame;
}

EFrameParse ParseLinkFrame(const uint8_t* data, size_t size, SPelorinLinkFrame& out, size_t& consumed)
{
    out = SPelorinLinkFrame{};
    consumed = 0;
    if (size < 2)
        return EFrameParse::Truncated;
    if (data[0] != 0xF6 || data[1] != 0x00)
        return EFrameParse::Malformed;
    if (size < 5)
        return EFrameParse::Truncated;
    const size_t length = tq::LoadU16LE(data + 3);
    if (length < kLinkOverheadBytes)
        return EFrameParse::Malformed;
    if (size < length) {
        consumed = length;
        return EFrameParse::Truncated;
    }
    consumed = length;
    if (Checksum8(data, length - 1) != data[length - 1])
        return EFrameParse::BadChecksum;
    out.kind = data[8];
    out.commandId = (uint32_t(data[9]) << 16) | (uint32_t(data[10]) << 8) | data[11];
    out.tag = tq::LoadU16LE(data + 12);
    out.pieceCount = tq::LoadU16LE(data + 14);
    out.pieceIndex = tq::LoadU16LE(data + 16);
    out.payload = data + kLinkHeaderBytes;
    out.payloadLength = length - kLinkOverheadBytes;
    if (out.kind != kKindAnswer && out.kind != kKindNotify && out.kind != kKindNotifyAlt)
        return EFrameParse::Malformed;
    if (out.pieceCount == 0 || out.pieceIndex >= out.pieceCount)
        return EFrameParse::Malformed;
    return EFrameParse::Ok;
}

} // namespace pelorin
