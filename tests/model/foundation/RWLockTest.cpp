#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "lock/RWLock.h"

namespace {

using namespace std::chrono_literals;

// Waits (bounded) until the flag is set.
bool WaitFor(const std::atomic<bool>& flag, std::chrono::milliseconds limit = 2000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// True when the flag stays clear for a short while: the thread is blocked.
bool StaysClear(const std::atomic<bool>& flag)
{
    std::this_thread::sleep_for(50ms);
    return !flag.load();
}

class ModelObject {
public:
    int Get()
    {
        CReadLockGuard guard(&lock);
        return value;
    }
    void Set(int v)
    {
        CWriteLockGuard guard(&lock);
        value = v;
        seenInside = Get();  // a setter calling a getter of its own object
        readersInside = lock.ReaderCount();
    }
    CRWLock lock;
    int value = 0;
    int seenInside = -1;
    int readersInside = -1;
};

} // namespace

// A write holder calling a getter of the same object neither blocks nor counts.
TEST(RWLock, WriterReadsItsOwnData)
{
    ModelObject obj;
    obj.Set(7);
    EXPECT_EQ(obj.seenInside, 7);
    EXPECT_EQ(obj.readersInside, 0);
    EXPECT_TRUE(obj.lock.WriterSemaphoreFree());
    EXPECT_EQ(obj.lock.WriterThread(), 0u);
}

// The writer semaphore is taken by the first reader and given back by the
// last one, also when that is another thread.
TEST(RWLock, LastReaderOnAnotherThreadFreesTheWriter)
{
    CRWLock lock;
    lock.LockRead();
    EXPECT_FALSE(lock.WriterSemaphoreFree());
    std::atomic<bool> entered{false}, release{false};
    std::thread other([&] {
        lock.LockRead();
        entered = true;
        WaitFor(release);
        lock.UnlockRead();
    });
    ASSERT_TRUE(WaitFor(entered));
    EXPECT_EQ(lock.ReaderCount(), 2);
    lock.UnlockRead();  // the first reader leaves first
    EXPECT_FALSE(lock.WriterSemaphoreFree());
    release = true;
    other.join();
    EXPECT_EQ(lock.ReaderCount(), 0);
    EXPECT_TRUE(lock.WriterSemaphoreFree());
}

// Reader preference: while a writer waits, a new reader enters at once; the
// writer gets in only when the count reaches 0.
TEST(RWLock, ReadersPassAWaitingWriter)
{
    CRWLock lock;
    lock.LockRead();
    std::atomic<bool> writing{false};
    std::thread writer([&] {
        lock.LockWrite();
        writing = true;
        lock.UnlockWrite();
    });
    EXPECT_TRUE(StaysClear(writing));
    std::atomic<bool> secondIn{false}, release{false};
    std::thread reader([&] {
        lock.LockRead();
        secondIn = true;
        WaitFor(release);
        lock.UnlockRead();
    });
    EXPECT_TRUE(WaitFor(secondIn));
    lock.UnlockRead();
    EXPECT_TRUE(StaysClear(writing));  // the second reader still holds it
    release = true;
    reader.join();
    EXPECT_TRUE(WaitFor(writing));
    writer.join();
    EXPECT_TRUE(lock.WriterSemaphoreFree());
}

// A reader arriving while a writer holds the lock waits until it is released.
TEST(RWLock, ReaderWaitsBehindWriter)
{
    CRWLock lock;
    lock.LockWrite();
    EXPECT_NE(lock.WriterThread(), 0u);
    std::atomic<bool> reading{false};
    std::thread reader([&] {
        CReadLockGuard guard(&lock);
        reading = true;
    });
    EXPECT_TRUE(StaysClear(reading));
    lock.UnlockWrite();
    EXPECT_TRUE(WaitFor(reading));
    reader.join();
    EXPECT_EQ(lock.ReaderCount(), 0);
    EXPECT_TRUE(lock.WriterSemaphoreFree());
}

// Nested read guards on one thread count twice and end with the lock free;
// a guard without a lock does nothing.
TEST(RWLock, NestedReadsAndNullGuard)
{
    CRWLock lock;
    {
        CReadLockGuard outer(&lock);
        {
            CReadLockGuard inner(&lock);
            EXPECT_EQ(lock.ReaderCount(), 2);
        }
        EXPECT_EQ(lock.ReaderCount(), 1);
        EXPECT_FALSE(lock.WriterSemaphoreFree());
    }
    EXPECT_EQ(lock.ReaderCount(), 0);
    EXPECT_TRUE(lock.WriterSemaphoreFree());
    {
        CReadLockGuard readNothing(nullptr);
        CWriteLockGuard writeNothing(nullptr);
    }
    EXPECT_TRUE(lock.WriterSemaphoreFree());
}

// Many readers and writers at once keep a shared value consistent (run
// under the thread sanitizer too).
TEST(RWLock, ConcurrentReadersAndWritersStayConsistent)
{
    CRWLock lock;
    int a = 0, b = 0;
    std::atomic<bool> torn{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if ((i + t) % 4 == 0) {
                    CWriteLockGuard guard(&lock);
                    ++a;
                    CReadLockGuard nested(&lock);
                    ++b;
                } else {
                    CReadLockGuard guard(&lock);
                    if (a != b)
                        torn = true;
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_FALSE(torn);
    EXPECT_EQ(a, 2000);
    EXPECT_EQ(lock.ReaderCount(), 0);
    EXPECT_TRUE(lock.WriterSemaphoreFree());
}
