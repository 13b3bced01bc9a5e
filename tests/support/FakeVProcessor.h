#pragma once
// A V-family device on 127.0.0.1 behind one TCP link (8-byte header mode):
// it answers each V query with the reply block set for the asked info code
// and the target processor, wrapped in the device's 8-byte reply header
// (F1 00, total length at 3-4). Targets without a block for the code stay
// silent. Every request is recorded.
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "support/FakeTcpPeer.h"

namespace tqtest {

class FakeVProcessor {
public:
    using Bytes = std::vector<uint8_t>;

    FakeVProcessor();
    ~FakeVProcessor();
    FakeVProcessor(const FakeVProcessor&) = delete;
    FakeVProcessor& operator=(const FakeVProcessor&) = delete;

    uint32_t AddressNetworkOrder() const { return m_peer.Address(); }
    uint16_t Port() const { return m_peer.Port(); }
    FakeTcpPeer& Peer() { return m_peer; }

    // The block processor `target` answers to a query of `infoCode`.
    void SetBlock(uint16_t target, uint8_t infoCode, const Bytes& block);
    // Request frames received, in order.
    std::vector<Bytes> Requests() const { return m_peer.Requests(); }

    // The 8-byte reply header the device puts before a block.
    static Bytes WithReplyHeader(const Bytes& block);

private:
    void Answer(FakeTcpPeer& peer, const Bytes& request);

    FakeTcpPeer m_peer{8};
    mutable std::mutex m_mutex;
    std::map<std::pair<uint16_t, uint8_t>, Bytes> m_blocks;
};

} // namespace tqtest
