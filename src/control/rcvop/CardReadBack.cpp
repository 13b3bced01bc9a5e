/*
 * Copies a card's record out of the library's answer and carries the run of unanswered queries
 * over to the next card.
 */
#include "rcvop/CardReadBack.h"

#include "TQHVNDevice/IReceiverOP.h"
#include "rcvop/CardWriteTarget.h"

namespace tqctl {

bool CCardReadBack::Read(int32_t port, int32_t card, SRcvCardRecord& record)
{
    const int32_t tries = m_unansweredInARow >= kReadBackTries ? 1 : kReadBackTries;
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        SRcvCardRecord* read = nullptr;
        if (m_t.op->DetectOne(m_t.link, port, card, &read) >= 0 && read) {
            record = *read;
            m_unansweredInARow = 0;
            return true;
        }
        // Counted per query: one card silent for four tries leaves the next a single one.
        ++m_unansweredInARow;
    }
    return false;
}

} // namespace tqctl
