#pragma once
// Helpers of the card simulator tests: the real program started as a child
// with a pipe on its standard input, card packs laid out as the device
// library's callers lay them out, and exchanges through the raw-Ethernet
// chain with the raw-Ethernet analyser.
#include "TQHVNDevice/CardPacks.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace cardsimtest {

using Bytes = std::vector<uint8_t>;

class CardSimChild {
public:
    CardSimChild() = default;
    ~CardSimChild();
    CardSimChild(const CardSimChild&) = delete;
    CardSimChild& operator=(const CardSimChild&) = delete;

    // Starts the program with --name=<name> and `extra` (HOME as the test
    // set it); waits (at most 5 s) until its adapter can be reached.
    bool Start(const std::string& name, const std::vector<std::string>& extra = {});
    // Closes standard input and waits (at most 3 s); the exit status, or -1.
    int Stop();
    // Kills the program outright (SIGKILL) and reaps it.
    void Kill();
    pid_t Pid() const { return m_pid; }

private:
    int Wait(int timeoutMs);
    pid_t m_pid = -1;
    int m_stdin = -1;
};

// True when the adapter list of the raw-Ethernet library (refreshed) holds
// "velmora-cards-<name>".
bool AdapterListed(const std::string& name);

// Packs.
Bytes CardQueryPack(uint16_t card);
Bytes ModuleStateQueryPack();
Bytes RegisterReadPack(uint16_t card, uint32_t address, uint32_t count);
Bytes RegisterWritePack(uint16_t card, uint32_t address, const Bytes& value);
Bytes ParamPack(uint16_t card, uint8_t command, uint8_t block, uint8_t page, const Bytes& body = {}, uint8_t option = 0);
Bytes TestModePack(uint16_t card, uint8_t mode, uint32_t ticks);

struct Exchange {
    int32_t result = 0;
    std::vector<Bytes> replies;
    int64_t elapsedMs = 0;
};

// One command through CCmdAnalysisProtocolNic and CDeviceChainIOPcap on the
// running sender: `capacity` is the caller's reply room (its count of 1024-byte
// blocks goes to the analyser as for a query); timeoutMs the transaction's.
Exchange RunCommand(uint32_t command, const Bytes& pack, int32_t timeoutMs = 500, int32_t capacity = 2048);

} // namespace cardsimtest
