#pragma once
// A cascade of V processors behind one link on 127.0.0.1, over TCP or UDP.
// Each processor is described by its basic fields, boards, screen groups
// and preset scenes (VProcessorReplies.h says what it reports); the chain
// answers every V query (frame command 0x0001, the 112-byte query block
// after the header) addressed to one of its processors with the reply block
// built from that description, wrapped in the device's 8-byte reply header.
// The discovery's basic query (target 0) is answered the same way. Queries
// to a processor index it does not hold, or that the test silenced, get no
// answer. Every query is recorded.
// Every frame taken is recorded. Setting frames (any other frame command)
// are acknowledged as a V processor does, with the 8-byte reply header
// (F1 00, total length at 3-4) before the frame's command word; the library
// waits for no such answer.
// Flash frames (frame command 0x0006 with the 23-byte flash access header)
// act on one flash store shared by the chain, erased bytes reading 0xFF:
// erase (0x24) and writes (0x85; the word write 0x04 is taken but not
// stored) go unanswered, reads answer 256
// (0x43) or 1024 (0x44) bytes from the address behind a 07 00 reply header.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "support/FakeTcpPeer.h"
#include "support/FakeUdpPeer.h"
#include "VProcessorReplies.h"

namespace tqtest {

class FakeVChain {
public:
    using Bytes = std::vector<uint8_t>;
    enum class Transport { Tcp, Udp };

    using SProcessor = vblocks::SProcessorModel;

    struct SQuery {
        uint16_t target = 0;
        uint8_t infoCode = 0;
        Bytes block; // the 112-byte query block
    };

    explicit FakeVChain(Transport transport);
    ~FakeVChain();
    FakeVChain(const FakeVChain&) = delete;
    FakeVChain& operator=(const FakeVChain&) = delete;

    // Processor `index` (its target number); replaces one of that index.
    void SetProcessor(uint16_t index, const SProcessor& processor);
    // A processor that stops answering (true) or answers again (false).
    void SetSilent(uint16_t index, bool silent);

    uint32_t AddressNetworkOrder() const;
    uint16_t Port() const; // host order

    std::vector<SQuery> Queries() const;
    void ClearQueries();
    // Every frame taken, in order (queries, settings and flash frames).
    std::vector<Bytes> Frames() const;
    void ClearFrames();
    // Info codes of the recorded queries, in order.
    std::vector<uint8_t> InfoCodes() const;

    // The reply block a processor gives to a query block (empty: none).
    static Bytes ReplyBlock(const SProcessor& processor, const uint8_t* queryBlock);

private:
    // The framed reply to one request frame (empty: stay silent).
    Bytes Answer(const Bytes& request);
    Bytes AnswerFlash(const Bytes& request);

    Transport m_transport;
    std::unique_ptr<FakeTcpPeer> m_tcp;
    std::unique_ptr<FakeUdpPeer> m_udp;
    mutable std::mutex m_mutex;
    std::map<uint16_t, SProcessor> m_processors;
    std::set<uint16_t> m_silent;
    std::vector<SQuery> m_queries;
    std::vector<Bytes> m_frames;
    std::map<uint32_t, uint8_t> m_flash; // written bytes; absent: erased
};

} // namespace tqtest
