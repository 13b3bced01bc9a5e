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

#include "tqcommon/RecordOrder.h"

// Protects: receiving-card records sort by port, then card, then the third key.
TEST(RecordOrder, ReceivingCardRecords)
{
    std::vector<SRcvRecordKey> keys = {{1, 2, 0}, {0, 5, 0}, {1, 0, 0}, {0xFFFFFFFFu, 0, 0}, {1, 0, -3}};
    std::sort(keys.begin(), keys.end(), RcvRecordLess);
    const std::vector<std::pair<uint32_t, int32_t>> expected = {{0, 5}, {1, 0}, {1, 0}, {1, 2}, {0xFFFFFFFFu, 0}};
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].port, expected[i].first) << i;
        EXPECT_EQ(keys[i].card, expected[i].second) << i;
    }
    EXPECT_EQ(keys[1].third, -3); // the third key is compared signed
}

namespace {
struct PrcRecord {
    int32_t id;
    int tag;
};
} // namespace

// Protects: S-family records stay sorted by signed id, unique, a repeated id replacing in place.
TEST(RecordOrder, ProcessorRecordsUniqueAndSorted)
{
    std::vector<PrcRecord*> list;
    auto id = [](const PrcRecord& r) { return r.id; };
    InsertOrReplaceById(list, new PrcRecord{2, 0}, id);
    InsertOrReplaceById(list, new PrcRecord{-1, 0}, id);
    InsertOrReplaceById(list, new PrcRecord{0, 0}, id);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->id, -1);
    EXPECT_EQ(list[1]->id, 0);
    EXPECT_EQ(list[2]->id, 2);
    InsertOrReplaceById(list, new PrcRecord{2, 7}, id);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->tag, 7);
    ClearOwnedPtrs(list);
}
