#pragma once
// Two simulated V processors on one test network (NamespaceBridge.h): "a-v1"
// at 192.0.2.2 with two cards on net port 0 and three on port 1, "a-v2" at
// 192.0.2.3 with four cards on port 0 and two on port 2, each in a
// namespace of its own with a HOME of its own. The host side (the device
// library or the program) runs in the bridge's host namespace. The second
// processor's model is the caller's: 22 makes the two processors two device
// sets of the library, 12 (the first one's) one set with two connections.
// Card states are read from the simulators' state files with the card
// simulator's own code. Header only: programs that take it link the card
// simulator's card code and depend on velmora_vsim.
#include "SimCard.h"
#include "support/NamespaceBridge.h"
#include "support/TempHome.h"
#include "support/VSimChild.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tqtest {

class CTwoVProcessors {
public:
    struct SChain {
        int port;
        int cards;
    };
    struct SProcessor {
        const char* name;
        std::vector<SChain> chains;
    };
    static const SProcessor& Described(int which)
    {
        static const SProcessor kProcessors[2] = {
            {"a-v1", {{0, 2}, {1, 3}}},
            {"a-v2", {{0, 4}, {2, 2}}},
        };
        return kProcessors[which & 1];
    }
    // The processor's address as the device library keys it (network order).
    static uint32_t Key(int which)
    {
        return 0x000200C0u | (uint32_t(2 + which) << 24);
    }

    CTwoVProcessors() : m_bridge(2) {}

    const std::string& SkipReason() const { return m_bridge.SkipReason(); }
    const CNamespaceBridge& Bridge() const { return m_bridge; }
    std::string HostPath() const { return m_bridge.HostPath(); }
    const std::string& Home(int which) const { return m_homes[size_t(which & 1)].Path(); }
    VSimChild& Sim(int which) { return m_sims[size_t(which & 1)]; }

    // Starts processor `which` (again) with the given model.
    bool Start(int which, int model = 12)
    {
        std::vector<std::string> arguments = {std::string("--name=") + Described(which).name,
                                              "--model=" + std::to_string(model)};
        for (const SChain& chain : Described(which).chains)
            arguments.push_back("--chain=" + std::to_string(chain.port) + ":" + std::to_string(chain.cards));
        return m_sims[size_t(which & 1)].Start(m_bridge.MemberPath(which & 1), Home(which), arguments);
    }
    bool StartBoth(int secondModel) { return Start(0) && Start(1, secondModel); }

    std::string CardFile(int which, int port, int card) const
    {
        return VSimCardFile(Home(which), Described(which).name, port, card);
    }
    std::vector<uint8_t> CardBytes(int which, int port, int card) const
    {
        std::ifstream in(CardFile(which, port, card), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool LoadCard(int which, int port, int card, cardsim::SSimCard& state) const
    {
        return cardsim::LoadCard(CardBytes(which, port, card), state);
    }
    // Every card file of both processors, in processor, chain and card order.
    std::vector<std::vector<uint8_t>> AllCardBytes() const
    {
        std::vector<std::vector<uint8_t>> all;
        for (int which = 0; which < 2; ++which) {
            for (const SChain& chain : Described(which).chains) {
                for (int card = 0; card < chain.cards; ++card)
                    all.push_back(CardBytes(which, chain.port, card));
            }
        }
        return all;
    }
    std::string Logs() { return m_sims[0].Log() + m_sims[1].Log(); }

private:
    CNamespaceBridge m_bridge;
    std::array<TempDir, 2> m_homes;
    std::array<VSimChild, 2> m_sims;
};

} // namespace tqtest
