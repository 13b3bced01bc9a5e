#pragma once
// Joins the pieces of one Pelorin message (a request received by a
// processor, an answer or a notification received by the host) in order.
// Pieces must arrive with index 0, 1, ... count-1 and the same count; a piece
// out of order, a changed count or a message growing beyond the limit throws
// the collected pieces away and reports the fault.
#include <cstddef>
#include <cstdint>
#include <vector>

class CPelorinPieceJoiner {
public:
    enum class EStep {
        NeedMore,   // piece taken, more to come
        Complete,   // last piece taken: Message() holds the joined bytes
        OutOfOrder, // index is not the next one, or the count changed
        Malformed,  // count 0 or index not below count
        TooLong,    // the joined message would exceed the limit
    };

    explicit CPelorinPieceJoiner(size_t maxMessageBytes);

    EStep Add(uint16_t pieceCount, uint16_t pieceIndex, const uint8_t* data, size_t n);
    // The joined message after Complete (valid until the next Add or Reset).
    const std::vector<uint8_t>& Message() const { return m_message; }
    bool Idle() const { return m_expectedIndex == 0; }
    void Reset();

private:
    size_t m_maxBytes;
    uint16_t m_count = 0;
    uint16_t m_expectedIndex = 0;
    std::vector<uint8_t> m_message;
};
