// The answer check of the sends that expect no answer from the cards: byte
// packs, card memory blocks, flash data packs sent without an open and module
// packs are taken without a word, so a card that has stopped answering would
// take them silently. Each such send ends with one register read of every
// card it wrote; a card that answers none of a few reads fails the send.
#include "calibration/transfer/CaliDataIO.h"

#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"

namespace {

// A card that has just been told to take its new coefficients may miss the
// first read; each read is bounded by its own time-out.
constexpr int32_t kAnswerReads = 3;

} // namespace

int32_t CaliDataIO::ConfirmCardAnswers(int32_t sender, int32_t port, int32_t card)
{
    if (!m_pReceiverOP)
        return hvn::E_NULL_ARG;
    int32_t answer = 0;
    for (int32_t read = 0; read < kAnswerReads; ++read) {
        uint8_t value = 0;
        answer = m_pReceiverOP->GetEnableCorrect(sender, port, card, &value);
        if (answer >= 0)
            return 0;
    }
    SetFailingCard(port, card);
    return answer;
}

int32_t CaliDataIO::ConfirmListAnswers(int32_t sent, const CCCoefData& items)
{
    if (sent < 0)
        return sent;
    for (int32_t i = 0; i < items.GetCount(); ++i) {
        const SRcvCoefItem* item = items.GetItem(i);
        if (!item)
            continue;
        const int32_t answered = ConfirmCardAnswers(int32_t(m_senderIndex), item->port, item->card);
        if (answered < 0)
            return answered;
    }
    return sent;
}
