#pragma once
// A UDP relay between the host side of a test network (the program or the
// device library) and a simulated processor behind it, which loses, delays,
// doubles and reorders datagrams as a shared LAN sometimes does, and can
// stall: each direction has faults of its own.
//
// The relay answers the host in the host's namespace on the processor's
// ports (bound to every address there, so a broadcast search reaches it) and
// speaks to the processor from the device's namespace: every host socket
// (address and port) that sends gets a socket of its own on the device side,
// so the answers find their way back to it. The host sees the relay's
// address as the processor's.
//
// The faults are drawn from a generator of each direction seeded at
// construction, a fixed number of draws a datagram, so the same traffic
// meets the same fate in every run. A datagram the faults touch is dropped
// (the loss share), or held for a time drawn evenly from the delay range
// (a range wider than the gap between datagrams reorders them) and sent,
// with a copy sent after a delay of its own when it is doubled. Within a
// stall nothing the faults touch passes, nor do the first few touched
// where the faults ask so (one lost query, say), after the first few touched
// passed. Faults may name the traffic they touch (the search, the
// processor's own queries and answers, the frames to and from its cards,
// the card frames of one pack kind); the rest passes untouched.
//
// One thread of the relay polls every socket (at most kRoundDatagrams from
// a socket a round) and sends what is due; at most kMaxHeld datagrams are
// held (more are dropped and counted) and kMaxClients host sockets served
// (the longest quiet one makes room). The thread ends with the object.
#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace tqtest {

enum class ERelayDirection { ToDevice = 0, ToHost = 1 };

// Which datagrams a direction's faults touch. A V processor's frames: the
// search on the search port; on the command port the card frames (0x00CD
// out, answers beginning with 0xEE back) and the processor's own queries
// and answers (everything else).
enum class ERelayTraffic { Every, Search, Processor, Card };

struct SRelayFaults {
    ERelayTraffic traffic = ERelayTraffic::Every;
    double loss = 0.0;        // share of the datagrams dropped
    double duplicate = 0.0;   // share of those passed that are sent twice
    int delayMinMs = 0;       // each datagram passed is held a time drawn
    int delayMaxMs = 0;       //   evenly from this range
    int stallAfterMs = -1;    // from this long after the faults are set,
    int stallMs = 0;          //   for this long, nothing touched passes
    int dropFirst = 0;        // the first this many touched after they are set are dropped
    int passFirst = 0;        //   after this many touched have passed
    // Card frames to the device only whose pack begins with this kind byte
    // (a card selection is 114; -1 every kind): one lost datagram of a kind.
    int packKind = -1;
};

struct SRelayCounts {
    uint64_t received = 0;    // datagrams taken in
    uint64_t dropped = 0;     // lost, stalled, or beyond the held bound
    uint64_t duplicated = 0;  // copies sent beside the original
    uint64_t sent = 0;        // datagrams sent on, copies included
};

class CUdpRelay {
public:
    static constexpr uint16_t kSearchPort = 9099;
    static constexpr size_t kMaxHeld = 8192;
    static constexpr size_t kMaxClients = 64;
    static constexpr int kRoundDatagrams = 64;

    // Serves `ports` in the namespace of the file `hostNetns` and passes
    // what arrives to `deviceAddress` on the same port from the namespace
    // of `deviceNetns`. Clean at first.
    CUdpRelay(const std::string& hostNetns, const std::string& deviceNetns, const std::string& deviceAddress,
              const std::vector<uint16_t>& ports, uint64_t seed);
    ~CUdpRelay();
    CUdpRelay(const CUdpRelay&) = delete;
    CUdpRelay& operator=(const CUdpRelay&) = delete;

    // Empty when every port is served; otherwise why not.
    const std::string& Error() const { return m_error; }

    void SetFaults(ERelayDirection direction, const SRelayFaults& faults);
    void SetFaults(const SRelayFaults& both);
    // No faults either way; what is held still goes out when due.
    void Clean();
    SRelayCounts Counts(ERelayDirection direction) const;
    // The card frames the host sent since the last ResetTally (lost ones
    // too; none are tallied before the first): how many, and how often the
    // one sent most often came.
    struct SCardTally {
        uint64_t frames = 0;
        uint64_t mostRepeated = 0;
    };
    SCardTally CardTally() const;
    void ResetTally();
    // The datagrams held now in both directions.
    size_t Held() const;

private:
    struct SClient {
        sockaddr_in host{};      // the host socket it stands for
        uint16_t port = 0;       // the processor port it was sent to
        int deviceFd = -1;       // its socket on the device side
        int64_t lastMs = 0;
    };
    struct SHeld {
        int fd = -1;
        bool toHost = false;
        sockaddr_in to{};
        std::vector<uint8_t> bytes;
    };
    struct SDirection {
        SRelayFaults faults;
        int64_t setMs = 0;
        int dropped = 0;          // of faults.dropFirst
        int passed = 0;           // of faults.passFirst
        std::mt19937_64 random;
        SRelayCounts counts;
    };

    void Run();
    void FromHost(size_t port);
    void FromDevice(SClient& client);
    // Drops, holds or doubles one datagram by the direction's faults.
    void Pass(ERelayDirection direction, ERelayTraffic traffic, int fd, const sockaddr_in& to, const uint8_t* data,
              size_t n);
    void SendDue(int64_t nowMs);
    SClient* ClientFor(const sockaddr_in& host, uint16_t port);
    static ERelayTraffic Classify(ERelayDirection direction, uint16_t port, const uint8_t* data, size_t n);

    std::string m_error;
    std::string m_deviceNetns;
    in_addr m_device{};
    std::vector<uint16_t> m_ports;
    std::vector<int> m_hostFds;          // one a port, in the host's namespace
    std::vector<SClient> m_clients;      // the relay thread's alone
    std::vector<uint8_t> m_buffer = std::vector<uint8_t>(65536);  // the relay thread's alone
    int m_wake[2] = {-1, -1};

    mutable std::mutex m_mutex;          // the directions and the held datagrams
    SDirection m_directions[2];
    std::multimap<int64_t, SHeld> m_held;
    std::map<std::vector<uint8_t>, uint64_t> m_cardFrames;  // by their bytes
    bool m_tallying = false;

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace tqtest
