#include "tqcommon/DataBuf.h"
#include "tqcommon/OwnedPtrs.h"
#include "tqcommon/UserThreadPlatform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

// Protects: resizing to the same length keeps data, other lengths reallocate; copies are deep.
TEST(SDataBuf, ResizeAssignAndCopy)
{
    SDataBuf buf(4);
    std::memcpy(buf.data, "abcd", 4);
    buf.Resize(4);
    EXPECT_EQ(std::memcmp(buf.data, "abcd", 4), 0);
    buf.Resize(0);
    EXPECT_EQ(buf.data, nullptr);
    EXPECT_EQ(buf.length, 0);
    const uint8_t bytes[3] = {1, 2, 3};
    buf.Assign(bytes, 3);
    SDataBuf copy(1);
    copy = buf;
    ASSERT_EQ(copy.length, 3);
    EXPECT_NE(copy.data, buf.data);
    EXPECT_EQ(copy.data[2], 3);
    copy = copy;
    EXPECT_EQ(copy.data[2], 3);
    copy.Zero();
    EXPECT_EQ(copy.data[2], 0);
    SDataBuf negative(-5);
    EXPECT_EQ(negative.data, nullptr);
}

namespace {
struct Counted {
    explicit Counted(int* counter) : counter(counter) {}
    ~Counted() { ++*counter; }
    int* counter;
};
} // namespace

// Protects: owned lists free every element, skip null positions and end empty.
TEST(ClearOwnedPtrs, FreesAndEmpties)
{
    int destroyed = 0;
    std::vector<Counted*> list = {new Counted(&destroyed), nullptr, new Counted(&destroyed)};
    ClearOwnedPtrs(list);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(list.empty());
    ClearOwnedPtrs(list);
    EXPECT_EQ(destroyed, 2);
}

namespace {
class Worker : public CUserThreadPlatform {
public:
    ~Worker() override { Stop(); }
    void Run() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++runs;
        m_cond.wait(lock, [this] { return StopRequested(); });
    }
    std::atomic<int> runs{0};
};
} // namespace

// Protects: one worker at a time; Stop wakes and joins it; a restart works.
TEST(CUserThreadPlatform, StartStopRestart)
{
    Worker w;
    EXPECT_TRUE(w.Start());
    EXPECT_FALSE(w.Start());
    w.Stop();
    EXPECT_EQ(w.runs.load(), 1);
    EXPECT_TRUE(w.Start());
    w.Stop();
    EXPECT_EQ(w.runs.load(), 2);
    EXPECT_TRUE(w.IsReady());
}
