#include "wire/PelorinPieceJoiner.h"

CPelorinPieceJoiner::CPelorinPieceJoiner(size_t maxMessageBytes) : m_maxBytes(maxMessageBytes) {}

void CPelorinPieceJoiner::Reset()
{
    m_count = 0;
    m_expectedIndex = 0;
    m_message.clear();
}

CPelorinPieceJoiner::EStep CPelorinPieceJoiner::Add(uint16_t pieceCount, uint16_t pieceIndex, const uint8_t* data,
                                                    size_t n)
{
    if (m_expectedIndex == 0)
        m_message.clear();  // the previous message, if any, was handed out
    if (pieceCount == 0 || pieceIndex >= pieceCount) {
        Reset();
        return EStep::Malformed;
    }
    if (pieceIndex != m_expectedIndex || (m_expectedIndex != 0 && pieceCount != m_count)) {
        Reset();
        return EStep::OutOfOrder;
    }
    if (n > m_maxBytes - m_message.size()) {
        Reset();
        return EStep::TooLong;
    }
    m_count = pieceCount;
    if (n > 0 && data)
        m_message.insert(m_message.end(), data, data + n);
    if (pieceIndex + 1 == pieceCount) {
        m_count = 0;
        m_expectedIndex = 0;
        return EStep::Complete;
    }
    m_expectedIndex = uint16_t(pieceIndex + 1);
    return EStep::NeedMore;
}
