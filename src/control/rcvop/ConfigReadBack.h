#pragma once
// The read-back of one card a configuration wrote: the spans it was sent
// (the parameter sends' flash pages, the luminance, the parameter id
// record) are read from the card's memory, four pages a read, and compared
// with what was sent. A read nobody answers is asked again (four reads in
// all); a read that shows other bytes is asked again until two reads agree
// or one shows the span sent, so a garbled or stray answer is not taken for
// what the card holds; once a read of the card was lost, other bytes are
// not trusted at all (a late answer may stand for a later read's, also of
// another card). A span still erased is a write the card never got:
// it is written again and read again, at most twice. What the card then
// holds decides its fault.
//
// A card's read-back counts the reads it loses (each an answer's wait, or
// an answer no other one agrees with): once it has lost kLostReadsFloor
// and more than a quarter of the reads it asked, or kLostReadsCap in all,
// or a read went unanswered four times, the card counts as not answering
// and what is left of it is not read. So a card that stopped answering, or
// loses most answers, costs a few seconds, not one wait per page, while a
// card behind a link that loses an answer now and then is read whole.
#include <cstdint>
#include <functional>
#include <vector>

#include "VelmoraTQControl/IRcvOperationControl.h"

class IReceiverOP;

namespace tqctl {

// Bytes sent to the card at the start of (block, page), and how to write
// them once more.
struct SSentSpan {
    uint8_t block = 0;
    uint8_t page = 0;
    std::vector<uint8_t> bytes;   // at most a page
    std::function<int32_t()> rewrite;
};

// How much of what was sent the card holds.
struct SReadBackTally {
    int held = 0;         // spans that read back as sent
    int notHeld = 0;      // spans that read back erased (after the rewrites) or other
    int unanswered = 0;   // spans no read answered soundly
};

class CConfigReadBack {
public:
    static constexpr int kReadTries = 4;
    static constexpr int kRewrites = 2;
    static constexpr int kLostReadsFloor = 4;
    static constexpr int kLostReadsCap = 24;

    // `strayAnswers` is shared by the read-backs of one configuration on a
    // link that cannot tell an answer's request (null on one that can): set
    // once any read went unanswered, as its answer may still come (and be
    // taken for a read of another card).
    CConfigReadBack(IReceiverOP* op, int32_t link, int32_t port, int32_t card, bool* strayAnswers);

    // Reads every span back (rewriting the erased ones) and tallies them;
    // `linkUsable` is asked before each read: once it is false, as once the
    // card counts as not answering, the spans left count as unanswered.
    SReadBackTally Check(const std::vector<SSentSpan>& spans, const std::function<bool()>& linkUsable);

    // The card's fault from its tally: none where it holds every span.
    static IRcvOperationControl::EConfigCardFault FaultOf(const SReadBackTally& tally);

    // Called for every read the card answered.
    void OnAnswer(std::function<void()> heard) { m_heard = std::move(heard); }
    // The reads asked, and those lost, so far.
    int Asked() const { return m_asked; }
    int Lost() const { return m_lost; }

private:
    enum class EState { Held, Erased, Other, Unanswered };
    // One read of the four pages from `at` (block << 8 | page), agreed as
    // the class comment says; false when no sound answer came.
    bool ReadAgreed(uint16_t at, const std::vector<const SSentSpan*>& spans, std::vector<uint8_t>& bytes);
    static EState StateOf(const SSentSpan& span, uint16_t at, const std::vector<uint8_t>& bytes);

    IReceiverOP* m_op;
    int32_t m_link;
    int32_t m_port;
    int32_t m_card;
    bool Stray() const { return m_strayAnswers && *m_strayAnswers; }
    bool* m_strayAnswers;
    // Whether the card has lost too many reads to be asked more.
    bool GivenUp() const;
    int m_lost = 0;    // reads lost so far
    int m_asked = 0;   // reads asked so far
    std::function<void()> m_heard;
};

} // namespace tqctl
