#pragma once
// The registered host sink and the reports that are using it.
//
// Reports reach the host on link, worker and caller threads. A thread about
// to report takes a lease: it holds the sink registered at that moment, and
// that sink stays usable until the lease ends (leave its scope):
//
//     if (auto host = guard.Lease())
//         host->OnPrcName(identity, name);
//
// Set() registers another sink (or none) and returns only when every lease
// taken on an earlier sink has ended, so its caller may destroy the old sink
// as soon as it returns. Two kinds of lease are not waited for, because
// waiting for them could never end:
//  - leases of the calling thread itself: a sink that unregisters itself
//    from inside one of its reports. That report still runs on the old sink
//    after Set() returns, so such a sink must not be destroyed before its
//    report has returned;
//  - leases of threads that are themselves waiting in Set(): two reports on
//    two threads that unregister at the same moment would otherwise wait for
//    each other.
// Registering the sink that is already registered changes nothing and waits
// for nothing.
//
// Rules for both sides, so that Set() cannot wait forever:
//  - a lease is held only while the host is called, never across a send,
//    a reply wait or a sleep;
//  - a host's operation must not wait for a thread that may be inside
//    Set(), nor for a lock that thread may hold while calling Set();
//  - Set() is not called while holding a lock that a host operation takes.
// No lock of the guard is held while the host runs.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class IHostCallBack;
class CHostCallBackGuard;

// The sink one report uses; empty when no sink was registered. Move-only.
class CHostCallBackLease {
public:
    CHostCallBackLease() = default;
    ~CHostCallBackLease() { Reset(); }
    CHostCallBackLease(CHostCallBackLease&& other) noexcept;
    CHostCallBackLease& operator=(CHostCallBackLease&& other) noexcept;
    CHostCallBackLease(const CHostCallBackLease&) = delete;
    CHostCallBackLease& operator=(const CHostCallBackLease&) = delete;

    explicit operator bool() const { return m_sink != nullptr; }
    IHostCallBack* operator->() const { return m_sink; }
    IHostCallBack& operator*() const { return *m_sink; }
    IHostCallBack* Get() const { return m_sink; }
    // Ends the lease early; the object is empty afterwards.
    void Reset();

private:
    friend class CHostCallBackGuard;
    CHostCallBackLease(CHostCallBackGuard* guard, IHostCallBack* sink, uint64_t token)
        : m_guard(guard), m_sink(sink), m_token(token)
    {
    }

    CHostCallBackGuard* m_guard = nullptr;
    IHostCallBack* m_sink = nullptr;
    uint64_t m_token = 0;
};

class CHostCallBackGuard {
public:
    // `sink` is registered from the start (null: none).
    explicit CHostCallBackGuard(IHostCallBack* sink = nullptr) : m_sink(sink) {}
    // Unregisters the sink, waiting as Set(nullptr) does.
    ~CHostCallBackGuard();
    CHostCallBackGuard(const CHostCallBackGuard&) = delete;
    CHostCallBackGuard& operator=(const CHostCallBackGuard&) = delete;

    // Registers `sink` (null: none); see above for when it returns.
    void Set(IHostCallBack* sink);
    // The sink registered now, for comparisons only: calling it needs a lease.
    IHostCallBack* Current() const;
    // A lease on the registered sink; empty (and nothing held) when none is.
    CHostCallBackLease Lease();

private:
    friend class CHostCallBackLease;

    struct SHolder {
        uint64_t token;
        uint64_t generation;  // of the registration the lease was taken on
        std::thread::id thread;
    };

    void Release(uint64_t token);
    // Whether a lease taken before registration `generation` is still held by
    // a thread other than `self` that is not itself waiting in Set().
    bool OthersStillUseOlder(uint64_t generation, std::thread::id self) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    IHostCallBack* m_sink = nullptr;
    uint64_t m_generation = 0;
    uint64_t m_lastToken = 0;
    std::vector<SHolder> m_holders;
    std::vector<std::thread::id> m_setters;  // threads waiting in Set()
};
