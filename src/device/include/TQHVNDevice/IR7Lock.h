#pragma once
// The lock interface of the device manager: a recursive lock that the
// control layer holds while it uses any interface the manager hands out.
// The three operations are the first slots of IDeviceManager; the interface
// is never deleted through this base.

class IR7Lock {
public:
    // Takes the lock, waiting as needed; the owning thread may take it again.
    // Returns true (a failing mutex throws std::system_error).
    virtual bool Lock() = 0;
    // Releases one level of the lock.
    virtual void Unlock() = 0;
    // True when the lock was taken without waiting.
    virtual bool TryLock() = 0;

protected:
    ~IR7Lock() = default;
};

// Holds an IR7Lock for the lifetime of a scope.
class R7AutoLock {
public:
    explicit R7AutoLock(IR7Lock* lock) : m_lock(lock)
    {
        if (m_lock)
            m_lock->Lock();
    }
    ~R7AutoLock()
    {
        if (m_lock)
            m_lock->Unlock();
    }
    R7AutoLock(const R7AutoLock&) = delete;
    R7AutoLock& operator=(const R7AutoLock&) = delete;

private:
    IR7Lock* m_lock;
};
