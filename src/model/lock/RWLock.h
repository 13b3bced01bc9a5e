#pragma once
// The model's reader-writer lock. Readers share it, a writer excludes
// everyone, and arriving readers are not held back by a waiting writer. A
// thread that holds the write lock may take read holds as often as it likes;
// those pass through without touching any state.
//
// Not allowed (the caller's fault, not detected): taking the write lock twice
// on one thread, or taking it while holding a read hold.
#include <atomic>
#include <cstdint>
#include <mutex>

#include <semaphore.h>

class CRWLock {
public:
    CRWLock();
    ~CRWLock();
    CRWLock(const CRWLock&) = delete;
    CRWLock& operator=(const CRWLock&) = delete;

    void LockRead();
    void UnlockRead();
    void LockWrite();
    void UnlockWrite();

    // State, for tests and checks.
    int32_t ReaderCount() const { return m_readers.load(); }
    uint32_t WriterThread() const { return m_writerThread.load(); }
    bool WriterSemaphoreFree() const;

    // The calling thread's identity; never 0.
    static uint32_t CurrentThreadId();

private:
    void AcquireWriter();
    void ReleaseWriter();

    std::mutex m_gate;                      // bookkeeping of entering and leaving readers
    sem_t m_writer;                         // one permit; may be released by another thread
    std::atomic<int32_t> m_readers{0};      // read holds outstanding
    std::atomic<uint32_t> m_writerThread{0};
};

class CReadLockGuard {
public:
    explicit CReadLockGuard(CRWLock* lock) : m_lock(lock)
    {
        if (m_lock)
            m_lock->LockRead();
    }
    ~CReadLockGuard()
    {
        if (m_lock)
            m_lock->UnlockRead();
    }
    CReadLockGuard(const CReadLockGuard&) = delete;
    CReadLockGuard& operator=(const CReadLockGuard&) = delete;

private:
    CRWLock* m_lock;
};

class CWriteLockGuard {
public:
    explicit CWriteLockGuard(CRWLock* lock) : m_lock(lock)
    {
        if (m_lock)
            m_lock->LockWrite();
    }
    ~CWriteLockGuard()
    {
        if (m_lock)
            m_lock->UnlockWrite();
    }
    CWriteLockGuard(const CWriteLockGuard&) = delete;
    CWriteLockGuard& operator=(const CWriteLockGuard&) = delete;

private:
    CRWLock* m_lock;
};
