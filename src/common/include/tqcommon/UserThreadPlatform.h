#pragma once
// Base of an object that owns one worker thread with a stop flag.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class CUserThreadPlatform {
public:
    CUserThreadPlatform() = default;
    CUserThreadPlatform(const CUserThreadPlatform&) = delete;
    CUserThreadPlatform& operator=(const CUserThreadPlatform&) = delete;
    // A subclass calls Stop in its own destructor, before its members go;
    // this one stops a thread still attached as a last resort.
    virtual ~CUserThreadPlatform();

    // Clears the stop flag and starts the worker; false when one is attached.
    virtual bool Start();
    // Sets the stop flag, wakes every waiter and joins the worker.
    virtual void Stop();
    virtual bool IsReady() { return true; }
    virtual void Run() = 0;

    bool StopRequested() const { return m_stop.load(std::memory_order_seq_cst); }

protected:
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_cond;

private:
    std::thread m_thread;
};
