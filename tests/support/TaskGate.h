#pragma once
// Holds a fake's long operation (a detection, a report) on the calling
// thread until the test opens the gate, so a test can act while the
// operation "runs".
// A closed gate lets a waiter go after a bounded time, so a failing test
// never hangs.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tqtest {

class CTaskGate {
public:
    void Close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_cv.notify_all();
    }
    // Called by the fake: counts the caller in, waits while closed (at most
    // `limit`), counts it out. False when the limit ran out.
    bool Pass(std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_inside;
        const bool opened = m_cv.wait_for(lock, limit, [this]() { return m_open; });
        --m_inside;
        ++m_passed;
        return opened;
    }
    int Inside() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_inside;
    }
    int Passed() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_passed;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = true;
    int m_inside = 0;
    int m_passed = 0;
};

} // namespace tqtest
