#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tqcommon/ParallelRun.h"

namespace {

// Lets callers through only once `wanted` of them are inside at the same
// time; a caller that waits longer than the limit goes on and the meeting
// counts as missed, so a run on too few threads fails instead of hanging.
class CMeeting {
public:
    explicit CMeeting(int wanted) : m_wanted(wanted) {}
    void Arrive()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_inside;
        m_cv.notify_all();
        if (!m_cv.wait_for(lock, std::chrono::seconds(5), [this] { return m_inside >= m_wanted; }))
            m_missed = true;
    }
    bool Missed() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_missed;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    const int m_wanted;
    int m_inside = 0;
    bool m_missed = false;
};

} // namespace

TEST(ParallelRun, ThreadCountStaysSmall)
{
    const unsigned threads = ParallelThreads();
    EXPECT_GE(threads, 1u);
    EXPECT_LE(threads, 4u);
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores > 0) {
        EXPECT_LE(threads, cores);
    }
}

// Every index runs exactly once, on no more threads than asked, the calling
// one among them; all of it is done when the call returns.
TEST(ParallelRun, EveryIndexRunsOnce)
{
    struct Case {
        size_t count;
        unsigned threads;
    };
    const Case cases[] = {{0, 4}, {1, 4}, {3, 4}, {4, 4}, {37, 4}, {1000, 8}, {5, 0}, {5, 1}, {1, 0}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "count " << c.count << ", threads " << c.threads);
        std::vector<std::atomic<int>> runs(c.count);
        std::mutex mutex;
        std::set<std::thread::id> used;
        RunInParallel(c.count, c.threads, [&](size_t i) {
            ASSERT_LT(i, c.count);
            ++runs[i];
            std::lock_guard<std::mutex> lock(mutex);
            used.insert(std::this_thread::get_id());
        });
        for (size_t i = 0; i < c.count; ++i)
            EXPECT_EQ(runs[i].load(), 1) << "index " << i;
        EXPECT_LE(used.size(), std::max<size_t>(1, std::min<size_t>(c.count, c.threads)));
        if (c.count > 0 && c.threads <= 1) {
            EXPECT_EQ(used, std::set<std::thread::id>{std::this_thread::get_id()});
        }
    }
}

// Asked for several threads, the pieces really run side by side: each
// piece waits until all of them are inside at once.
TEST(ParallelRun, PiecesRunSideBySide)
{
    for (unsigned threads : {2u, 4u}) {
        SCOPED_TRACE(threads);
        CMeeting meeting{int(threads)};
        std::mutex mutex;
        std::set<std::thread::id> used;
        RunInParallel(threads, threads, [&](size_t) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                used.insert(std::this_thread::get_id());
            }
            meeting.Arrive();
        });
        EXPECT_FALSE(meeting.Missed());
        EXPECT_EQ(used.size(), threads);
        EXPECT_EQ(used.count(std::this_thread::get_id()), 1u) << "the calling thread takes a share";
    }
}
