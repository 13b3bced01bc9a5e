#include "lock/RWLock.h"

#include <cerrno>
#include <system_error>

#include <sys/syscall.h>
#include <unistd.h>

CRWLock::CRWLock()
{
    if (sem_init(&m_writer, 0, 1) != 0)
        throw std::system_error(errno, std::generic_category(), "writer semaphore");
}

CRWLock::~CRWLock() { sem_destroy(&m_writer); }

uint32_t CRWLock::CurrentThreadId()
{
    // The kernel's thread id: 32 bits, unique among live threads, never 0.
    thread_local const uint32_t id = static_cast<uint32_t>(syscall(SYS_gettid));
    return id;
}

bool CRWLock::WriterSemaphoreFree() const
{
    int value = 0;
    sem_getvalue(const_cast<sem_t*>(&m_writer), &value);
    return value > 0;
}

void CRWLock::AcquireWriter()
{
    while (sem_wait(&m_writer) != 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "writer semaphore");
    }
}

void CRWLock::ReleaseWriter() { sem_post(&m_writer); }

void CRWLock::LockRead()
{
    const uint32_t self = CurrentThreadId();
    if (m_writerThread.load() == self)
        return;  // the writer reads its own data
    std::lock_guard<std::mutex> gate(m_gate);
    if (m_readers.fetch_add(1) == 0) {
        try {
            AcquireWriter();  // blocks while a writer holds it; later readers wait at the gate
        } catch (...) {
            m_readers.fetch_sub(1);
            throw;
        }
    }
}

void CRWLock::UnlockRead()
{
    const uint32_t self = CurrentThreadId();
    if (m_writerThread.load() == self)
        return;
    std::lock_guard<std::mutex> gate(m_gate);
    if (m_readers.fetch_sub(1) == 1)
        ReleaseWriter();  // the last reader frees the lock, whichever thread took it
}

void CRWLock::LockWrite()
{
    const uint32_t self = CurrentThreadId();
    AcquireWriter();
    m_writerThread.store(self, std::memory_order_seq_cst);
}

void CRWLock::UnlockWrite()
{
    m_writerThread.store(0, std::memory_order_seq_cst);
    ReleaseWriter();
}
