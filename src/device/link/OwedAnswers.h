#pragma once
// The answers a UDP link still owes: a request it gave up (no complete
// answer within its time-out) may still be answered late, and a request
// sent again after one given up is answered twice. Such an answer must not
// pass for the answer to another request, so the link keeps what it still
// expects, and:
//  - a datagram that fits an owed answer and not the request under way is
//    stale: it is dropped and counted;
//  - before a request whose answers look alike (the same kind of answer, a
//    V query's info code or a card's answer type, but another request) goes
//    out, the link waits for the owed answers that are due (bounded), and
//    drops those that come;
//  - a request sent again unchanged takes an answer to its earlier sending:
//    the question is the same, and so is the answer.
// Answers are told apart by their shape only where the V frames tell them:
// a processor query's answer carries its info code, a card's answer its
// answer type; the rest looks like any other answer of its link.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "TQHVNDevice/LateAnswers.h"

class STransaction;

namespace owed {

enum class EShape : uint8_t {
    Any,          // nothing tells this answer from another
    VQuery,       // a V query's reply block: the info code at frame byte 12
    CardAnswer,   // a card's answer behind the processor's head: its type at frame byte 21
    QuickRecords, // the processor's quick-detection records: byte 7 of 2 or 3
    CardAny,      // frames of a card series: the head's 0xEE
    RawCard,      // a card's frame on the raw-Ethernet adapter: its type at frame byte 12
};

struct SAnswerShape {
    EShape shape = EShape::Any;
    uint8_t code = 0;   // the info code or the answer type
    bool operator==(const SAnswerShape& o) const { return shape == o.shape && code == o.code; }
};

// Whether a card pack (from its kind byte on, `length` bytes) is a card
// query of one card: the query pack's head alone, naming a card. The card
// at the end of a chain never answers one, and a card's answer to it names
// the card, which tells it from the answer to another card's.
bool IsCardQueryPack(const uint8_t* pack, size_t length);

// The shape of the answers a transaction waits for.
SAnswerShape ShapeOf(STransaction& t);
// Whether a frame (one datagram, or a frame gathered) has the shape.
bool Fits(const SAnswerShape& shape, const uint8_t* frame, uint32_t length);

class COwedAnswers {
public:
    // An owed answer is forgotten this long after it was due.
    static constexpr int64_t kForgetMs = hvn::kLateAnswerBoundMs;
    // Owed answers are waited for this long past their due time before a
    // request with answers of the same shape goes out.
    static constexpr int64_t kGraceMs = 300;
    // At most this many owed answers are kept (the oldest go).
    static constexpr size_t kMaxOwed = 32;
    // The last answers taken are kept to tell their copies, which come
    // within this long of them.
    static constexpr size_t kMaxTaken = 8;
    static constexpr int64_t kCopyWindowMs = 250;

    // The request of `t` was given up at `nowMs` after waiting since
    // `sinceMs` (its send, or the last datagram of its answer): its answer
    // is owed. `answered`: an answer came but did not fit (the rest
    // of it may follow, and is no late answer). `hold`: a request whose
    // answer looks alike waits for this one (SendAfter); without it the
    // answer is only told apart when it comes (a request most often never
    // answered).
    void GaveUp(STransaction& t, int64_t sinceMs, int64_t nowMs, bool answered = false, bool hold = true);
    // `t` took an answer while earlier sendings of the same request were
    // owed: as many answers are still to come (the one taken may have been
    // an earlier sending's), the last within its time-out.
    void AnsweredAgain(STransaction& t, int64_t nowMs);
    // Whether an earlier sending of the request of `t` is owed.
    bool OwesSame(STransaction& t);
    // A frame that `t` took ended an answer of its own shape without what
    // it asks (a quick detection's end with no record before it): when an
    // earlier sending of the same request was given up on a frame of its
    // answer that did not fit (the rest of that answer follows), the frame
    // is that rest's end. The owed sending is settled by it (counted stale,
    // never late) and true is returned: `t` waits on for its own answer.
    bool SettleRestOfSame(STransaction& t);
    // Since when the earliest sending of the request of `t` that is owed
    // waited (GaveUp); -1 when none is owed.
    int64_t SinceOfSame(STransaction& t);
    // When the link may send `t`: `nowMs` when nothing owed could be taken
    // for its answer; otherwise the due time and grace of the owed answers
    // of its shape (of other requests).
    int64_t SendAfter(STransaction& t, int64_t nowMs);
    // A datagram arrived outside the answer under way: true when it fits an
    // owed answer, which it settles (the first that fits). When it is a
    // late answer, `*lateTookMs` (if given) becomes the time from the
    // start of its request's wait to now; otherwise it is left alone.
    bool Settle(const uint8_t* frame, uint32_t length, int64_t nowMs, int64_t* lateTookMs = nullptr);
    // An answer was taken for `t` at `nowMs`: a copy of it that comes soon
    // after (an answer doubled on the way) is not counted late, unless it
    // settles an earlier sending of the same request (the same question
    // has the same answer: that one came late).
    void Took(STransaction& t, const uint8_t* frame, uint32_t length, int64_t nowMs);
    // Whether any owed answer is still waited for.
    bool Any(int64_t nowMs);
    // Whether an answer of another request that looks like the answers of
    // `t` is still owed: an answer that comes then may be either's.
    bool OwesAlike(STransaction& t, int64_t nowMs);
    uint64_t StaleCount() const { return m_stale; }
    // The answers that came after their request was given up (settled).
    uint64_t LateCount() const { return m_late; }
    // A datagram dropped as stale.
    void CountStale() { ++m_stale; }

private:
    struct SOwed {
        std::vector<uint8_t> request;
        SAnswerShape shape;
        int64_t sinceMs = 0;
        int64_t dueMs = 0;
        bool answered = false;
        bool hold = true;
    };
    void Expire(int64_t nowMs);
    static std::vector<uint8_t> RequestOf(STransaction& t);
    // Whether `o` is the owed answer of another request that the answers
    // of a request of `shape` and `request` look like (and it is waited for).
    static bool HeldAlike(const SOwed& o, const SAnswerShape& shape, const std::vector<uint8_t>& request);

    std::deque<SOwed> m_owed;
    struct STaken {
        std::vector<uint8_t> frame;
        std::vector<uint8_t> request;
        int64_t atMs = 0;
    };
    std::deque<STaken> m_taken;   // the last answers taken
    uint64_t m_stale = 0;
    uint64_t m_late = 0;
};

} // namespace owed
