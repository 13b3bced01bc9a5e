#pragma once
// How far an image being built on one thread has come, for a sender on
// another that sends its leading bytes while the rest is still built: the
// builders publish the bytes of each image written from its start (whole
// rows), the sender waits until the bytes it is about to send are there.
// A builder publishes only while a progress is installed on its thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace coefimage {

class CImageBuildProgress {
public:
    // Builder thread: the leading `bytes` of every image are written.
    void Publish(int64_t bytes)
    {
        m_bytes.store(bytes, std::memory_order_release);
        Wake();
    }
    // Builder thread, last: the build's result (negative: it failed).
    void Finish(int32_t result)
    {
        m_result.store(result, std::memory_order_relaxed);
        m_finished.store(true, std::memory_order_release);
        Wake();
    }
    bool IsFinished() const { return m_finished.load(std::memory_order_acquire); }
    // Sender thread: waits until `bytes` are written or the build has
    // finished; false when the build failed.
    bool WaitFor(int64_t bytes)
    {
        if (m_bytes.load(std::memory_order_acquire) < bytes && !m_finished.load(std::memory_order_acquire)) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [&] {
                return m_bytes.load(std::memory_order_acquire) >= bytes || m_finished.load(std::memory_order_acquire);
            });
        }
        if (m_bytes.load(std::memory_order_acquire) >= bytes)
            return true;
        return m_result.load(std::memory_order_relaxed) >= 0;
    }

private:
    // The empty lock orders the change before a waiter's check or its sleep.
    void Wake()
    {
        { std::lock_guard<std::mutex> lock(m_mutex); }
        m_cv.notify_all();
    }

    std::atomic<int64_t> m_bytes{0};
    std::atomic<bool> m_finished{false};
    std::atomic<int32_t> m_result{0};
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

// The progress the builders of this thread publish to.
inline thread_local CImageBuildProgress* tl_imageBuildProgress = nullptr;

inline void PublishBuiltBytes(int64_t bytes)
{
    if (CImageBuildProgress* progress = tl_imageBuildProgress)
        progress->Publish(bytes);
}

// Installs a progress on this thread for a scope.
class CImageBuildProgressScope {
public:
    explicit CImageBuildProgressScope(CImageBuildProgress* progress) : m_previous(tl_imageBuildProgress)
    {
        tl_imageBuildProgress = progress;
    }
    ~CImageBuildProgressScope() { tl_imageBuildProgress = m_previous; }
    CImageBuildProgressScope(const CImageBuildProgressScope&) = delete;
    CImageBuildProgressScope& operator=(const CImageBuildProgressScope&) = delete;

private:
    CImageBuildProgress* m_previous;
};

} // namespace coefimage
