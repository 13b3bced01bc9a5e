#pragma once
// The card queries that read back one write to receiving cards. A query
// lost on its way (or its answer) is not a card that does not answer: a
// read-back asks a card up to kReadBackTries times, and only a card that
// answers none of them is taken as not answering. Once kReadBackTries
// queries in a row went unanswered the link is likely down or stalled: the
// later cards are asked once each until one answers, so that a write to
// many cards over a dead link ends in about one time-out a card, and an
// answer gives the cards after it their tries again.
#include <cstdint>

#include "TQHVNDevice/ReceiverRecords.h"

namespace tqctl {

struct SCardWriteTarget;

// Card queries of one read-back (at one query in five lost, all four are
// lost one time in 625).
constexpr int32_t kReadBackTries = 4;

class CCardReadBack {
public:
    explicit CCardReadBack(const SCardWriteTarget& target) : m_t(target) {}

    // The card's information record; false when none of the queries it was
    // given was answered.
    bool Read(int32_t port, int32_t card, SRcvCardRecord& record);

private:
    const SCardWriteTarget& m_t;
    int32_t m_unansweredInARow = 0;
};

} // namespace tqctl
