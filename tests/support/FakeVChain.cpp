#include "support/FakeVChain.h"

#include <algorithm>

#include "support/FakeVProcessor.h"

namespace tqtest {

namespace {

using Bytes = FakeVChain::Bytes;

constexpr size_t kHeader = 16;
constexpr size_t kLongHeader = 48;
constexpr size_t kBlockLength = 112;
constexpr uint8_t kInputClass = 4;
constexpr uint8_t kOutputClass = 5;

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

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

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

const vblocks::SBoard* BoardAt(const FakeVChain::SProcessor& p, uint16_t slot)
{
    for (const vblocks::SBoard& b : p.boards)
        if (b.slot == slot)
            return &b;
    return nullptr;
}

// The first absolute net port of the output board at `slot`.
int32_t FirstNetPort(const FakeVChain::SProcessor& p, uint16_t slot)
{
    int32_t first = 0;
    for (const vblocks::SBoard& b : p.boards) {
        if (b.boardClass != kOutputClass || !b.present)
            continue;
        if (b.slot == slot)
            return first;
        first += p.netPortsPerBoard;
    }
    return -1;
}

Bytes NetPortBlock(const FakeVChain::SProcessor& p, uint8_t code, uint16_t slot)
{
    const vblocks::SBoard* board = BoardAt(p, slot);
    const int32_t first = FirstNetPort(p, slot);
    if (!board || first < 0 || p.netPortsPerBoard < 1)
        return {};
    std::vector<Bytes> records;
    for (int32_t k = 0; k < p.netPortsPerBoard; ++k) {
        const int32_t port = first + k;
        Bytes r(code == 0xA2 ? 24 : 12, 0);
        Put16(r, 0, slot);
        r[2] = board->boardType;
        r[3] = board->variant;
        r[4] = 0x20;
        Put16(r, 5, uint16_t(port));
        if (code == 0xA2) {
            Put32(r, 7, uint32_t(640 * port));
            Put32(r, 11, 0);
            Put32(r, 15, 640);
            Put32(r, 19, 480);
        } else {
            r[10] = 1; // online
        }
        records.push_back(r);
    }
    return vblocks::NetPorts(code, records);
}

Bytes GroupList(const FakeVChain::SProcessor& p)
{
    Bytes b = vblocks::Block(0x4A, 1, 0, Bytes(p.groups.begin(), p.groups.end()));
    b[12] = uint8_t(p.groups.size());
    b[13] = p.groups.empty() ? 0 : p.groups.front();
    return b;
}

Bytes SceneList(const FakeVChain::SProcessor& p, uint8_t group)
{
    Bytes body{group, uint8_t(p.scenesPerGroup), uint8_t(p.scenesPerGroup >> 8)};
    for (uint16_t s = 0; s < p.scenesPerGroup; ++s) {
        body.push_back(uint8_t(s));
        body.push_back(uint8_t(s >> 8));
    }
    return vblocks::Block(0x46, 0, 1, body);
}

Bytes SceneNames(const FakeVChain::SProcessor& p, const uint8_t* q)
{
    const uint8_t group = q[18];
    const uint16_t asked = std::min<uint16_t>(Get16(q + 20), 16);
    Bytes body;
    uint16_t count = 0;
    for (uint16_t i = 0; i < asked; ++i) {
        const uint16_t scene = Get16(q + 22 + 2 * i);
        if (scene >= p.scenesPerGroup)
            continue;
        Bytes e(70, 0);
        Put16(e, 0, scene);
        const std::string name = "Scene " + std::to_string(scene);
        std::copy(name.begin(), name.end(), e.begin() + 6);
        body.insert(body.end(), e.begin(), e.end());
        ++count;
    }
    Bytes b = vblocks::Block(0x47, 70, 0, body);
    b[12] = group;
    Put16(b, 13, count);
    return b;
}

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
        return FakeVProcessor::WithReplyHeader({request[0], request[1]});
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
    return block.empty() ? Bytes() : FakeVProcessor::WithReplyHeader(block);
}

Bytes FakeVChain::ReplyBlock(const SProcessor& p, const uint8_t* q)
{
    const uint8_t code = q[6];
    switch (code) {
    case 0x60:
        return vblocks::Basic(p.basic);
    case 0x62:
        return vblocks::BoardList(p.boards);
    case 0x69:
        // One port group, number 0.
        return vblocks::Elements(0x69, 72, {Bytes(72, 0)});
    case 0x6B:
        return vblocks::Sized(0x6B, 30);
    case 0x63:
    case 0x64: {
        std::vector<vblocks::STypeList> lists;
        const uint8_t boardClass = code == 0x63 ? kInputClass : kOutputClass;
        for (const vblocks::SBoard& b : p.boards) {
            const bool listed = std::any_of(lists.begin(), lists.end(),
                                            [&](const vblocks::STypeList& l) { return l.boardType == b.boardType; });
            // Video output boards list video ports (160); the others port type 0x20.
            const uint8_t portType = (b.boardType == 0xA0 || b.boardType == 0xA1) ? 160 : 0x20;
            if (b.boardClass == boardClass && !listed)
                lists.push_back({b.boardType, {{portType, 1}, {portType, 2}}});
        }
        return vblocks::TypeLists(code, lists);
    }
    case 0xA0:
    case 0xA1:
    case 0xA2:
        return NetPortBlock(p, code, Get16(q + 22));
    case 0xF0: {
        const uint16_t slot = Get16(q + 22);
        Bytes entry(32, 0);
        entry[0] = 1;
        return BoardAt(p, slot) ? vblocks::Versions(slot, {entry}) : Bytes();
    }
    case 0xF1:
    case 0xF2:
        return vblocks::Block(code, 64, 0, {});
    case 0x4A:
        return GroupList(p);
    case 0x46:
        return SceneList(p, q[22]);
    case 0x47:
        return SceneNames(p, q);
    case 0x48: {
        // No stored layers: one zero-length scene naming its group.
        Bytes b = vblocks::Block(0x48, 32, 0, Bytes(32, 0));
        Put16(b, 24, Get16(q + 19));
        b[26] = 0;
        b[32] = q[18];
        return b;
    }
    case 0x30:
    case 0x31: {
        // Splice ports: one element per entry asked, group at 0, entry at 1.
        std::vector<Bytes> elements;
        for (uint8_t i = 0; i < q[20]; ++i) {
            Bytes e(GroupElementSize(code), 0);
            e[0] = q[18];
            e[1] = uint8_t(q[19] + i);
            elements.push_back(e);
        }
        return vblocks::Elements(code, uint32_t(GroupElementSize(code)), elements);
    }
    case 0x3A:
        // No layers.
        return vblocks::Elements(code, 52, {});
    default:
        break;
    }
    if (const size_t size = GroupElementSize(code)) {
        Bytes e(size, 0);
        e[0] = q[22];
        return vblocks::Elements(code, uint32_t(size), {e});
    }
    if (const size_t size = BoardElementSize(code))
        return vblocks::Elements(code, uint32_t(size), {});
    // Processor-level blocks: the envelope alone reads as all zero.
    return vblocks::Sized(code, 256);
}

} // namespace tqtest
