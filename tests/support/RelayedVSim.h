#pragma once
// The simulated V processor behind a faulty relay (UdpRelay.h), on a test
// network of the test's own: the host side (the device library or the
// program) in the first namespace of one pair at 192.0.2.1, the relay
// answering it from the second at 192.0.2.2, which the host therefore takes
// for the processor's address; the relay speaks from the first namespace
// of a second pair to the simulator in its second (192.0.2.2 there too),
// with a HOME of its own. Nothing reaches the simulator but through the
// relay. Card states are read from the simulator's state files with the
// card simulator's own code. Header only: programs that take it link the
// card simulator's card code and depend on velmora_vsim.
#include "SimCard.h"
#include "support/NamespacePair.h"
#include "support/TempHome.h"
#include "support/UdpRelay.h"
#include "support/VSimChild.h"

#include <arpa/inet.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tqtest {

class CRelayedVSim {
public:
    static constexpr uint16_t kCommandPort = 9100;
    static constexpr const char* kName = "velmora-v";

    explicit CRelayedVSim(uint64_t seed)
    {
        if (!m_near.SkipReason().empty()) {
            m_skipReason = m_near.SkipReason();
            return;
        }
        if (!m_far.SkipReason().empty()) {
            m_skipReason = m_far.SkipReason();
            return;
        }
        m_relay = std::make_unique<CUdpRelay>(m_near.SecondPath(), m_far.FirstPath(), CNamespacePair::kSecondAddress,
                                              std::vector<uint16_t>{CUdpRelay::kSearchPort, kCommandPort}, seed);
        m_skipReason = m_relay->Error();
    }

    const std::string& SkipReason() const { return m_skipReason; }
    // Where the host side runs.
    std::string HostPath() const { return m_near.FirstPath(); }
    // The processor's address as the host sees it, and as the device
    // library keys it (network order).
    static const char* ProcessorAddress() { return CNamespacePair::kSecondAddress; }
    static uint32_t Key() { return inet_addr(CNamespacePair::kSecondAddress); }

    CUdpRelay& Relay() { return *m_relay; }
    VSimChild& Sim() { return m_sim; }
    const std::string& Home() const { return m_home.Path(); }

    // Starts the simulator (again) with `arguments` (its chains, say).
    bool Start(const std::vector<std::string>& arguments) { return m_sim.Start(m_far.SecondPath(), Home(), arguments); }

    std::vector<uint8_t> CardBytes(int port, int card) const
    {
        std::ifstream in(VSimCardFile(Home(), kName, port, card), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool LoadCard(int port, int card, cardsim::SSimCard& state) const
    {
        return cardsim::LoadCard(CardBytes(port, card), state);
    }

private:
    CNamespacePair m_near;
    CNamespacePair m_far;
    TempDir m_home;
    std::unique_ptr<CUdpRelay> m_relay;
    VSimChild m_sim;
    std::string m_skipReason;
};

} // namespace tqtest
