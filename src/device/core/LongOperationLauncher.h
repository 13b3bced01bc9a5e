#pragma once
// Runs a long operation by the protocol of the long-operation table. An
// object that offers long operations keeps one launcher (its one worker-thread
// slot) and calls Launch from each public operation:
//
//   int32_t CFooOP::Upgrade(SUpgradeParam& p) {
//       return m_launcher.Launch(kOpFirmware, p.async != 0, [this, &p] { return DoUpgrade(p); });
//   }
//
//  1. The kind is tested and begun in one step (COperationTable::TryBegin):
//     0xE083123B when an operation of the kind runs (the body is not run).
//  2. When `async` is set and every other kind was idle, the previous worker
//     of this launcher is joined, a new worker thread runs the body and Launch
//     returns 0 at once. The caller keeps what the body references alive
//     until the kind is idle again.
//  3. Otherwise the body runs on the calling thread and Launch returns its result.
// Either way, when the body returns, its result is stored with SetResult and
// only then is the kind marked idle (EndOperation(kind, true)), so a poller
// never sees idle with a stale result. A body reports progress with
// ReportProgress (fraction, clamped to 0..1) and checks cancellation with
// IsCancelled. The body must not call Launch of the same launcher
// asynchronously from its worker.
//
// Destroying the launcher joins its worker; declare it as the last member of
// its owner (or call Join in the owner's destructor) so the worker never sees
// a half-destroyed owner.
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class COperationTable;

class CLongOperationLauncher {
public:
    using Body = std::function<int32_t()>;
    // Told every progress value a body reports, after the table stored it
    // (on the body's thread).
    using ProgressObserver = std::function<void(int32_t kind, float fraction)>;

    // `table` null: the process-wide table of the device manager.
    explicit CLongOperationLauncher(COperationTable* table = nullptr);
    // The same with an observer of the progress reports (tests follow the
    // exact sequence a worker reports, which polling the table cannot).
    CLongOperationLauncher(COperationTable* table, ProgressObserver observer);
    ~CLongOperationLauncher();
    CLongOperationLauncher(const CLongOperationLauncher&) = delete;
    CLongOperationLauncher& operator=(const CLongOperationLauncher&) = delete;

    int32_t Launch(int32_t kind, bool async, Body body);
    // Waits for the worker of this launcher, if any.
    void Join();
    // Whether the last Launch started a worker that has not been joined.
    bool HasWorker();

    void ReportProgress(int32_t kind, float fraction);
    bool IsCancelled(int32_t kind);
    COperationTable& Table() { return *m_table; }

private:
    int32_t RunBody(int32_t kind, const Body& body);

    COperationTable* m_table;
    ProgressObserver m_observer;
    std::mutex m_slotMutex;
    std::thread m_worker;
};
