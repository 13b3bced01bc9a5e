#pragma once
// How fast the cards of one device set answer their card queries, and how
// long a card query asked on the strength of those answers waits.
//
// A card query waits its own time-out (500 ms), which suits a card asked
// the first time on a link of unknown pace. A query asked again after
// others of the same search, or one place past the last card (a walk's ask
// past the cards held before it, the search's past the walks), needs less:
// the cards of a chain answer at the pace of their link, so an answer to
// it comes at that pace or not at all (lost on the way, or no card there),
// and a late answer to an earlier sending of the same query is taken by it
// as well (the links take an answer to an earlier sending of a request
// sent again unchanged). Such a query waits four times the longest of the
// last 16 answers the set's card queries took (the margin covers a loaded
// machine or link slowing down meanwhile), at least 60 ms, never longer
// than its own time-out; while no card query was answered yet, its own
// time-out. An answer's time runs from the query to its answer, a link's
// own wait before it sends included (for answers still owed), which only
// lengthens the wait. On the card simulator's virtual adapter a card
// answers within a few milliseconds: there it waits 60 ms.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

class CCardAnswerTimes {
public:
    static constexpr size_t kSamples = 16;
    static constexpr int32_t kFactor = 4;
    static constexpr int32_t kLeastMs = 60;

    // A card query was answered by its card `tookMs` after it was sent.
    void Answered(int64_t tookMs);
    // The wait of a card query asked again, for a query whose own
    // time-out is `ownMs`.
    int32_t AgainWait(int32_t ownMs) const;

private:
    mutable std::mutex m_mutex;
    std::array<int64_t, kSamples> m_samples{};
    size_t m_count = 0;
    size_t m_next = 0;
};
