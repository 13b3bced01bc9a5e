#pragma once
// The one background task a module dialog runs at a time: the card reads
// and writes, whose waits would otherwise stop the window painting, go to
// the application's thread pool. The work returns what is to happen with
// its results on the dialog's thread; that step is handed over under a
// lock and run there by a queued signal. Wait() blocks until the work has
// ended, so a dialog never goes away under its task.
#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace tqmodule {

class CModuleTask : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void()>;
    using Work = std::function<Done()>;

    CModuleTask();
    ~CModuleTask() override;

    // Starts the work once the task before it has ended (the owner starts
    // one only after the last one's results came in).
    void Start(Work work);
    bool IsRunning() const;
    void Wait();
    // The work and its hand-over, on the pool thread.
    void Run();

signals:
    // Emitted on the pool thread when the work has ended.
    void Finished();

private:
    void RunDone();

    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bRunning = false;
    Work m_fnWork;
    Done m_fnDone;
};

} // namespace tqmodule
