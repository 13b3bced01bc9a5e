#include "startup/SingleInstanceGuard.h"

CSingleInstanceGuard::CSingleInstanceGuard()
    : m_semaphore(QStringLiteral("systemSemaphore"), 1, QSystemSemaphore::Open)
    , m_sharedMemory(QStringLiteral("VelmoraTQ"))
{
}

CSingleInstanceGuard::~CSingleInstanceGuard()
{
    ReleaseAfterNotice();
}

bool CSingleInstanceGuard::AnotherInstanceRuns()
{
    // Every release below follows this acquire: a release without one would
    // raise the count above 1 and let two starts decide at once.
    m_bHeld = m_semaphore.acquire();

    if (!m_sharedMemory.create(1, QSharedMemory::ReadWrite)
        && m_sharedMemory.error() == QSharedMemory::AlreadyExists) {
        // Attaching and detaching again removes a segment that an instance
        // killed without clean-up left behind (nobody else attached).
        if (m_sharedMemory.attach(QSharedMemory::ReadWrite))
            m_sharedMemory.detach();
    }

    // When the create above succeeded this object is attached already, so
    // the attach fails and this process is the first instance.
    if (m_sharedMemory.attach(QSharedMemory::ReadWrite))
        return true;

    m_sharedMemory.create(1, QSharedMemory::ReadWrite);
    ReleaseAfterNotice();
    return false;
}

void CSingleInstanceGuard::ReleaseAfterNotice()
{
    if (m_bHeld) {
        m_bHeld = false;
        m_semaphore.release();
    }
}
