#pragma once
// How long a link waits for an answer. A request names its own time-out,
// which suits a link that answers at once; on a slow link (a processor
// reached over a loaded network) an answer may take longer, come after the
// request was given up, and the request is asked again only to be given up
// once more. So the link learns from its answers how long the asking again
// of a request given up waits (the links apply it to such askings alone):
//  - an answer that came after its request was given up (a late answer,
//    OwedAnswers.h) raises the link's late bound to the time that answer
//    took (from the send, or from the last datagram of its request's
//    answer when one came, to its arrival);
//  - while the link has a late bound, a request waits at least the
//    bound and a quarter more (plus a margin), never less than its own
//    time-out and never more than half again as long (nor more than
//    kMaxExtraMs beyond it): a link that answers later still is none the
//    program's waits were made for, its answers stay late (counted) and
//    the operations tell what was not answered in time;
//  - a request of a wait shorter than kFitFromMs keeps it: its sender asks
//    it again by design (the processor's own queries), and a sending again
//    takes the late answer of the one before;
//  - answers taken within their wait keep the bound to what the link now
//    needs: after kWindow of them without a late one the bound becomes
//    the longest round trip among them (on a link fast again, next to
//    nothing, and requests wait their own time-outs again).
// A link that never answers late waits exactly what its requests name.
//
// The spread of a link's round trips tells how far answers of one
// exchange may overtake one another on the way: CArrivalSpread keeps it
// for one kind of exchange.
#include <array>
#include <cstddef>
#include <cstdint>

namespace linkwait {

class CLinkWait {
public:
    // At most this much longer than a request's own time-out.
    static constexpr int32_t kMaxExtraMs = 2000;
    static constexpr int32_t kFitFromMs = 150;
    static constexpr int32_t kMarginMs = 20;
    // Answers taken in time before the bound follows them down.
    static constexpr int kWindow = 32;

    // An answer came `tookMs` after the wait it was given up in began,
    // past that wait.
    void Late(int64_t tookMs);
    // An answer came `roundTripMs` after its request was sent, within the wait.
    void Answered(int64_t roundTripMs);
    // The wait for a request whose own time-out is `requestedMs`.
    int32_t Fit(int32_t requestedMs) const;
    // The longest round trip the link is known to need now (0: none seen late).
    int64_t Bound() const { return m_boundMs; }

private:
    int64_t m_boundMs = 0;
    int64_t m_windowMaxMs = 0;
    int m_windowCount = 0;
};

// The spread (longest less shortest) of the last kSamples round trips of
// one kind of exchange.
class CArrivalSpread {
public:
    static constexpr size_t kSamples = 8;
    void Add(int64_t roundTripMs);
    int64_t Width() const;

private:
    std::array<int64_t, kSamples> m_samples{};
    size_t m_count = 0;
    size_t m_next = 0;
};

} // namespace linkwait
