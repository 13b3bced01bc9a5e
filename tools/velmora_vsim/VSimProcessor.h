#pragma once
// The simulated V processor: one processor (processor index 0) with an
// input and an output board, whose net ports carry the chains of simulated
// cards. It takes the datagrams of its two UDP ports as bytes and gives
// back the datagrams it answers with; the sockets, the timing and the
// files are the server's (VSimServer.h).
//
// Every datagram is untrusted: a short one, one whose length fields reach
// past its end, a frame command it does not know or a card frame it cannot
// take is ignored and counted. Queries and card frames for another
// processor index get no answer.
//
// Command port, V frames (16-byte header, little-endian; total length at
// 3-4, target at 7-8, flags at 9):
//   0x0001  a query: the 112-byte block after the header (48 bytes with a
//           target mask) is answered with the reply block of its info code
//           (VProcessorReplies.h) behind the 8-byte reply header.
//   0x00CD  a card frame (22-byte header): the port at 16-17 (0xFFFF every
//           port with cards), the pack's length at 20-21, the pack from 22.
//           A quick detection is answered by the processor: a 64-byte record
//           per card (EE 00, 40 00 at 3-4, byte 7 = 3, byte 8 the number of
//           bytes, the bytes from 9), then one record with byte 7 = 2. Any
//           other pack goes to the cards; when the frame awaits an answer
//           (bytes 14-15 not 0) each card's answer frame comes back behind
//           a 9-byte head (0xEE, its total length at 3-4).
//   0x0082  the host's hello (17 bytes): taken without an answer.
// Search port: the search request gets the search reply that names the
// command port (a UDP link, a V-family processor).
#include "AnswerFaults.h"
#include "CardChain.h"
#include "FaultCounts.h"
#include "FaultStart.h"
#include "RequestFaults.h"
#include "VProcessorReplies.h"
#include "VSimOptions.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace vsim {

using Datagram = std::vector<uint8_t>;

class CVSimProcessor {
public:
    explicit CVSimProcessor(const SVSimOptions& options);

    const vblocks::SProcessorModel& Model() const { return m_model; }
    // The chain behind a net port; null when it has none.
    cardsim::CCardChain* Chain(int port);
    std::vector<int> ChainPorts() const;

    // The search reply for a datagram of the search port; empty for none.
    Datagram AnswerSearch(const uint8_t* data, size_t n);
    // The answers to a datagram of the command port, in order.
    std::vector<Datagram> HandleCommand(const uint8_t* data, size_t n);

    // A card frame the cards take later (--request-late): the server holds
    // it for `delayMs`, then hands it to HandleLateRequest; the answers go
    // to the sender of the frame.
    struct SLateRequest {
        int delayMs = 0;
        Datagram bytes;
        cardsim::CRequestFaults::EReach reach = cardsim::CRequestFaults::EReach::Every;
    };
    // The late requests of the datagrams handled since the last call.
    std::vector<SLateRequest> TakeLateRequests();
    std::vector<Datagram> HandleLateRequest(const SLateRequest& request);
    // A late request the server had no room to hold, taken at once after all.
    void CountNotLate()
    {
        if (m_counts.requestsLate > 0)
            --m_counts.requestsLate;
    }

    // Whether the faults strike now (--faults-from: once its pack came).
    bool Striking() const { return m_start.Striking(); }

    // The cards whose kept state changed since the last call, by port.
    std::map<int, std::set<int>> TakeChanged();
    // What the faults struck so far (but --late, which the server counts).
    cardsim::SFaultCounts Counts() const;
    // Datagrams ignored as bad input since the start.
    uint64_t Ignored() const { return m_ignored; }
    void CountIgnored() { ++m_ignored; }

private:
    std::vector<Datagram> HandleQuery(const uint8_t* data, size_t total);
    // A card frame's parts (false for a frame to ignore).
    struct SCardFrame {
        uint16_t port = 0;
        bool awaited = false;
        const uint8_t* pack = nullptr;
        size_t packLength = 0;
        std::vector<uint8_t> frame;   // the pack behind the card addresses
    };
    bool CardFrameParts(const uint8_t* data, size_t total, SCardFrame& out);
    // Whether a card frame to `port` (0xFFFF: every port) reaches the chain on `chainPort`.
    static bool PortNamed(int chainPort, uint16_t port);
    // A card frame through the request faults, then the part of it taken at
    // once.
    std::vector<Datagram> HandleCardFrame(const uint8_t* data, size_t total);
    // The cards `reach` leaves take a card frame; their answers.
    std::vector<Datagram> TakeCardFrame(const uint8_t* data, size_t total, cardsim::CRequestFaults::EReach reach);
    std::vector<Datagram> TakeCardFrame(const SCardFrame& parts, cardsim::CRequestFaults::EReach reach);
    // False when the pack is no quick detection.
    bool QuickRecords(int port, cardsim::CCardChain& chain, const uint8_t* pack, size_t n,
                      const cardsim::SReach& reach, std::vector<Datagram>& out);
    // The cards fall silent as --silent-from and --silent-after say (at the
    // start, or when the faults begin).
    void ArmSilence();
    // Whether --drop, --corrupt name the code (and the faults strike).
    bool Dropped(int code) const;
    bool Corrupt(int code) const;
    // The answer of card `from` of the chain on `port`, as a datagram for the
    // host whose data lie from `dataAt`, through the answer faults (and
    // garbled where `corrupt`): none, once or twice into `out`.
    void PutCardAnswer(Datagram d, bool corrupt, int port, const cardsim::SAnswerFrom& from, size_t dataAt,
                       std::vector<Datagram>& out);

    SVSimOptions m_options;
    cardsim::CAnswerFaults m_faults;
    cardsim::CRequestFaults m_requestFaults;
    cardsim::CFaultStart m_start;
    uint64_t m_cardFrames = 0;   // card frames taken, for the faults' start
    cardsim::SFaultCounts m_counts;   // but the silent frames, which the chains count
    std::vector<SLateRequest> m_lateRequests;
    vblocks::SProcessorModel m_model;
    std::map<int, cardsim::CCardChain> m_chains;
    std::map<int, std::set<int>> m_changed;
    uint64_t m_ignored = 0;
};

} // namespace vsim
