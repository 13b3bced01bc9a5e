#pragma once
// A stand-in S- or Z-family processor on 127.0.0.1 (one UDP port for the
// search and the commands) with a chain of simulated cards (the card
// simulator's card model) behind each output port it is given. It speaks
// the frames the device library sends such a processor. S family:
//   search request (256 bytes, EB)  the search reply naming this port (S
//                                   family over UDP);
//   detection (262 bytes, AA 44)    the 512-byte detection reply of
//                                   processor 0 (the lone processor, marked
//                                   the last of its chain), with the type
//                                   code and port areas set;
//   CC / CD card frames             the pack (from byte 4, or 5) goes to the
//                                   port's chain as the card frame a
//                                   sending card puts on the cable; a quick
//                                   detection is answered with one 64-byte
//                                   record per card (EE, its length 64
//                                   big-endian at 2-3, 0x38 at byte 4,
//                                   byte 7 = 1, byte 8 the number of bytes,
//                                   the bytes from 9) and an end record
//                                   (byte 7 = 0); every card answer comes
//                                   back behind a 4-byte head (EE, the
//                                   port, the total length big-endian).
// Z family (16-byte headers, lengths little-endian):
//   detection (262 bytes, AA 44)    an S reply carrying the Z mark (bytes
//                                   4-11), 300 bytes, its length at 2-3;
//   information query (62 bytes, 01) for processor 0: the information
//                                   reply (support/ZReplyBlocks.h: type
//                                   code, firmware 1.03, the port count,
//                                   the end of its cascade) behind F1 00
//                                   and its length;
//   CD card frames                  processor at 6-7, port at byte 8, the
//                                   pack from byte 16; answered as above,
//                                   the lengths little-endian.
// Anything else is taken and not answered. Every pack relayed is kept
// (the journal of the port), and once stopped the cards' state files are
// written with the card simulator's own code, so a test reads them as it
// reads the card simulator's.
#include "CardChain.h"
#include "CardSimOptions.h"
#include "support/FakeUdpPeer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tqtest {

class FakeRelayProcessor {
public:
    using Bytes = std::vector<uint8_t>;

    struct SPortChain {
        int port = 0;
        cardsim::SChainShape shape;
        std::vector<cardsim::SRecordByte> records;   // as --record sets them
        // The port's area in the detection reply.
        int x = 0, y = 0, width = 0, height = 0;
    };

    enum class EFamily { S, Z };

    // `typeCode` is the model the detection reply reports: S byte 0x51
    // after 0x33 at 0x50 (3 gives two output ports), Z the identity
    // block's type code (with `zPorts` output ports).
    FakeRelayProcessor(EFamily family, uint8_t typeCode, const std::vector<SPortChain>& chains, int zPorts = 4);
    ~FakeRelayProcessor();
    FakeRelayProcessor(const FakeRelayProcessor&) = delete;
    FakeRelayProcessor& operator=(const FakeRelayProcessor&) = delete;

    uint32_t AddressNetworkOrder() const { return m_peer.Address(); }
    uint16_t Port() const { return m_peer.Port(); }

    // Cards from `card` on (every port) keep taking packs but never answer.
    void SetSilentFrom(int card);
    // Ends the socket's thread and writes every card's state file into
    // `folder` (ending with a slash), one folder per port
    // (<folder>port-<n>/card-<k>.state); false when a file was not written.
    bool StopAndSave(const std::string& folder);
    // The state file of card `card` of port `port` written by StopAndSave.
    static std::string CardFile(const std::string& folder, int port, int card);
    // The packs relayed to a port, in order (each without the card frame's
    // 12 address bytes).
    std::vector<Bytes> Journal(int port) const;
    // Frames this stand-in took without answering (neither search,
    // detection nor a card frame).
    size_t Unhandled() const;
    // Datagrams taken since the start.
    size_t Taken() const { return m_peer.Count(); }
    // The longest a datagram waited for this stand-in since the last call
    // (once it has handled every datagram sent before this one): in its
    // socket and in its handling, up to the last answer sent. Its
    // thread is one of the test's own, which a loaded machine may hold back
    // past the reply window of the request it answers.
    int64_t TakeLongestHoldMs();

private:
    void Handle(FakeUdpPeer& peer, const FakeUdpPeer::Datagram& request);
    void Relay(FakeUdpPeer& peer, int port, const uint8_t* pack, size_t n);
    Bytes DetectReply() const;
    void HandleZ(FakeUdpPeer& peer, const Bytes& d);
    // The 4-byte head before a relayed answer or a quick record.
    void PutHead(Bytes& frame, int port) const;

    EFamily m_family;
    uint8_t m_typeCode;
    int m_zPorts;
    std::vector<SPortChain> m_ports;
    std::map<int, std::unique_ptr<cardsim::CCardChain>> m_chains;
    mutable std::mutex m_mutex;
    std::map<int, std::vector<Bytes>> m_journal;
    size_t m_unhandled = 0;
    int64_t m_longestHoldUs = 0;
    FakeUdpPeer m_peer;
};

} // namespace tqtest
