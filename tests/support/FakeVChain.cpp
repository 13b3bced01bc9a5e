#include "support/FakeVChain.h"

#include <algorithm>

namespace tqtest {

namespace {

using Bytes = FakeVChain::Bytes;

constexpr size_t kHeader = 16;
constexpr size_t kLongHeader = 48;
constexpr size_t kBlockLength = 112;

void Put16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

} // namespace

FakeVChain::FakeVChain(Transport transport) : m_transport(transport)
{
    if (transport == Transport::Tcp) {
        m_tcp = std::make_unique<FakeTcpPeer>(8);
        m_tcp->SetHandler([this](FakeTcpPeer& peer, const Bytes& request) {
            const Bytes reply = Answer(request);
            if (!reply.empty())
                peer.Send(reply);
        });
    } else {
        m_udp = std::make_unique<FakeUdpPeer>();
        m_udp->SetHandler([this](FakeUdpPeer& peer, const FakeUdpPeer::Datagram& request) {
            const Bytes reply = Answer(request.bytes);
            if (!reply.empty())
                peer.Reply(reply);
        });
    }
}

FakeVChain::~FakeVChain()
{
    if (m_tcp)
        m_tcp->Stop();
    if (m_udp)
        m_udp->Stop();
}

void FakeVChain::SetProcessor(uint16_t index, const SProcessor& processor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_processors[index] = processor;
}

void FakeVChain::SetSilent(uint16_t index, bool silent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (silent)
        m_silent.insert(index);
    else
        m_silent.erase(index);
}

uint32_t FakeVChain::AddressNetworkOrder() const { return m_tcp ? m_tcp->Address() : m_udp->Address(); }

uint16_t FakeVChain::Port() const { return m_tcp ? m_tcp->Port() : m_udp->Port(); }

std::vector<FakeVChain::SQuery> FakeVChain::Queries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queries;
}

void FakeVChain::ClearQueries()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queries.clear();
}

std::vector<FakeVChain::Bytes> FakeVChain::Frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

void FakeVChain::ClearFrames()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.clear();
}

std::vector<uint8_t> FakeVChain::InfoCodes() const
{
    std::vector<uint8_t> codes;
    for (const SQuery& q : Queries())
        codes.push_back(q.infoCode);
    return codes;
}

Bytes FakeVChain::AnswerFlash(const Bytes& request)
{
    constexpr size_t kFlashHeader = 23;
    if (request.size() < kHeader + kFlashHeader)
        return {};
    const uint8_t* h = request.data() + kHeader;
    const uint8_t sub = h[14];
    const uint32_t address = uint32_t(h[15] | (h[16] << 8) | (h[17] << 16) | (uint32_t(h[18]) << 24));
    const uint32_t length = uint32_t(h[19] | (h[20] << 8) | (h[21] << 16) | (uint32_t(h[22]) << 24));
    const uint8_t* payload = h + kFlashHeader;
    const size_t payloadLength = request.size() - kHeader - kFlashHeader;
    std::lock_guard<std::mutex> lock(m_mutex);
    switch (sub) {
    case 0x24:
        m_flash.erase(m_flash.lower_bound(address), m_flash.lower_bound(address + length));
        return {};
    case 0x85:
        for (size_t i = 0; i < std::min<size_t>(length, payloadLength); ++i)
            m_flash[uint32_t(address + i)] = payload[i];
        return {};
    case 0x04:
        return {}; // taken, not stored
    case 0x43:
    case 0x44: {
        const size_t n = sub == 0x43 ? 256 : 1024;
        Bytes reply(8 + n, 0xFF);
        reply[0] = 0x07;
        reply[1] = 0;
        reply[2] = 0;
        Put16(reply, 3, uint16_t(reply.size()));
        reply[5] = reply[6] = reply[7] = 0;
        for (size_t i = 0; i < n; ++i) {
            const auto it = m_flash.find(uint32_t(address + i));
            if (it != m_flash.end())
                reply[8 + i] = it->second;
        }
        return reply;
    }
    default:
        return {};
    }
}

Bytes FakeVChain::Answer(const Bytes& request)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_frames.push_back(request);
    }
    if (request.size() < kHeader)
        return {};
    if (request[0] == 0x06 && request[1] == 0x00)
        return AnswerFlash(request);
    // Settings: acknowledged with the frame's command word.
    if (request[0] != 0x01 || request[1] != 0x00)
        return vblocks::WithReplyHeader({request[0], request[1]});
    // Queries: frame command 0x0001, the block after the 16- or 48-byte header.
    const size_t blockAt = (request[9] & 1) ? kLongHeader : kHeader;
    if (request.size() < blockAt + kBlockLength)
        return {};
    SQuery q;
    q.target = Get16(request.data() + 7);
    q.block.assign(request.begin() + long(blockAt), request.begin() + long(blockAt + kBlockLength));
    q.infoCode = q.block[6];
    SProcessor processor;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queries.push_back(q);
        const auto it = m_processors.find(q.target);
        if (it == m_processors.end() || m_silent.count(q.target))
            return {};
        processor = it->second;
    }
    const Bytes block = ReplyBlock(processor, q.block.data());
    return block.empty() ? Bytes() : vblocks::WithReplyHeader(block);
}

Bytes FakeVChain::ReplyBlock(const SProcessor& p, const uint8_t* q)
{
    return vblocks::ReplyBlock(p, q);
}

} // namespace tqtest
