#pragma once
// What the header's reset worker knows of its header: the header, reachable
// only while the link is open and only under its lock. The header closes
// the link when it is destroyed or the application quits; a worker that
// finishes afterwards finds it closed and touches nothing.
//
// The workers run on the global thread pool as one counted group of the
// control library's pool tasks (VelmoraTQControl/PoolTask.h).
#include <functional>
#include <memory>
#include <mutex>

class CReceiverListHeader;

class CResetTaskLink {
public:
    explicit CResetTaskLink(CReceiverListHeader* header) : m_pHeader(header) {}

    void Close();
    // Runs `fn` on the header under the lock while the link is open; false
    // when it is closed.
    bool WithHeader(const std::function<void(CReceiverListHeader*)>& fn);

    // Starts task(link) on the global thread pool.
    static void Start(std::shared_ptr<CResetTaskLink> link, unsigned int (*task)(void*));
    // Tasks started and not yet finished. Once it reads 0, everything those
    // tasks did happened before the reading.
    static int RunningCount();
    // Waits until no task runs.
    static void WaitForAll();

private:
    std::mutex m_mutex;
    CReceiverListHeader* m_pHeader;
};
