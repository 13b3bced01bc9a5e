// Fuzz entry of the TCP stream parser. The first byte chooses the header mode
// and whether other frames are wanted and seeds the read sizes; the rest is
// the stream. It is parsed once in reads of random sizes and once in large
// reads; both must give the same frames, and every link frame must check.
#include "link/LinkFrameStream.h"
#include "wire/TcpFrames.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Frame {
    ELinkFrameType type;
    std::vector<uint8_t> bytes;
    bool operator==(const Frame& o) const { return type == o.type && bytes == o.bytes; }
};

std::vector<Frame> Parse(const uint8_t* data, size_t size, uint32_t header, bool other, uint32_t seed, bool random)
{
    CLinkFrameStream s(header);
    s.SetOtherFramesWanted(other);
    std::vector<Frame> out;
    size_t pos = 0;
    uint32_t state = seed * 2654435761u + 1;
    while (pos < size) {
        size_t chunk = 65536;
        if (random) {
            state = state * 1664525u + 1013904223u;
            chunk = 1 + (state >> 16) % 97;
        }
        if (chunk > size - pos)
            chunk = size - pos;
        const uint32_t room = s.WriteRoom();
        if (chunk > room)
            chunk = room;
        const uint32_t taken = s.Append(data + pos, uint32_t(chunk));
        if (taken != chunk)
            std::abort();
        pos += taken;
        SLinkFrameView v;
        while (s.Next(v)) {
            if (v.length == 0 || v.length > tcpframe::kMaxFrameLength)
                std::abort();
            if (v.type == ELinkFrameType::LinkFrame) {
                tcpframe::SLinkFrame f;
                if (!tcpframe::DecodeLinkFrame(v.data, v.length, f))
                    std::abort();
            }
            out.push_back({v.type, std::vector<uint8_t>(v.data, v.data + v.length)});
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    const uint32_t header = (mode & 1) ? 8 : 4;
    const bool other = (mode & 2) != 0;
    const auto chunked = Parse(data + 1, size - 1, header, other, mode, true);
    const auto whole = Parse(data + 1, size - 1, header, other, mode, false);
    if (!(chunked == whole))
        std::abort();
    return 0;
}
