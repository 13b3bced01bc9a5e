#pragma once
// One instance of the program per machine: a one-byte shared-memory segment
// named after the program marks a running instance, and a system semaphore
// serialises the decision between processes that start at the same moment.
// The system objects are keyed by files in the temporary folder (TMPDIR).
#include <QSharedMemory>
#include <QSystemSemaphore>

class CSingleInstanceGuard {
public:
    CSingleInstanceGuard();
    ~CSingleInstanceGuard();
    CSingleInstanceGuard(const CSingleInstanceGuard&) = delete;
    CSingleInstanceGuard& operator=(const CSingleInstanceGuard&) = delete;

    // Decides under the semaphore whether another instance holds the
    // segment. When none does, this process creates (and keeps) the segment
    // and the semaphore is released at once. When one does, the semaphore
    // stays held until ReleaseAfterNotice, so a start in the meantime waits.
    bool AnotherInstanceRuns();
    void ReleaseAfterNotice();

private:
    QSystemSemaphore m_semaphore;
    QSharedMemory m_sharedMemory;
    bool m_bHeld = false;
};
