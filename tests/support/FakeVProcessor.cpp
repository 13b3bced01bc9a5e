#include "support/FakeVProcessor.h"

#include "VProcessorReplies.h"

#include <algorithm>

namespace tqtest {

namespace {

constexpr size_t kRequestHeader = 16;
constexpr size_t kInfoCodeInBlock = 6;

} // namespace

FakeVProcessor::FakeVProcessor()
{
    m_peer.SetHandler([this](FakeTcpPeer& peer, const std::vector<uint8_t>& request) { Answer(peer, request); });
}

FakeVProcessor::~FakeVProcessor() { m_peer.Stop(); }

void FakeVProcessor::SetBlock(uint16_t target, uint8_t infoCode, const Bytes& block)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blocks[{target, infoCode}] = block;
}

FakeVProcessor::Bytes FakeVProcessor::WithReplyHeader(const Bytes& block)
{
    return vblocks::WithReplyHeader(block);
}

void FakeVProcessor::Answer(FakeTcpPeer& peer, const Bytes& request)
{
    // Queries: frame command 0x0001, the 112-byte block after the header.
    if (request.size() < kRequestHeader + kInfoCodeInBlock + 1 || request[0] != 0x01 || request[1] != 0x00)
        return;
    const uint16_t target = uint16_t(request[7] | (request[8] << 8));
    const bool masked = (request[9] & 1) != 0;
    const size_t blockAt = masked ? 48 : kRequestHeader;
    if (request.size() <= blockAt + kInfoCodeInBlock)
        return;
    const uint8_t infoCode = request[blockAt + kInfoCodeInBlock];
    Bytes block;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_blocks.find({target, infoCode});
        if (it == m_blocks.end())
            return;
        block = it->second;
    }
    peer.Send(WithReplyHeader(block));
}

} // namespace tqtest
