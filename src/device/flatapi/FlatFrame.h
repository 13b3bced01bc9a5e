#pragma once
// The frame every flat C function follows: fetch the family object from the
// device manager once; when it is absent return the family's absent result;
// otherwise call the operation and return its result unchanged. Nothing
// thrown inside an operation leaves a flat function: it is reported and the
// function returns E_FAIL (operations) or its absent result (getters).
//
// A new family adds one source with its functions, each a one-line call of
// RunOp or RunGet naming the manager's accessor of that family.
#include <cstdint>
#include <exception>
#include <utility>

#include "TQHVNDevice/IDeviceManager.h"
#include "tqcommon/ResultCodes.h"

namespace hvnflat {

using ManagerEntry = IDeviceManager* (*)();

// The manager the flat functions work on: GetHwDeviceManager unless a test
// put another entry in its place.
IDeviceManager* Manager();
// Replaces the entry; null restores GetHwDeviceManager. Returns the previous one.
ManagerEntry SetManagerEntry(ManagerEntry entry);

// Writes the diagnostic for an exception that left an operation.
void ReportEscaped(const char* function, const char* what) noexcept;

// Returns `call()`, or `failed` when it throws.
template <typename Result, typename Call>
Result Guard(const char* function, Result failed, Call&& call) noexcept
{
    try {
        return std::forward<Call>(call)();
    } catch (const std::exception& e) {
        ReportEscaped(function, e.what());
    } catch (...) {
        ReportEscaped(function, "unknown exception");
    }
    return failed;
}

// Fetches `Object` with `getter`, then returns `call(object)`; `absent`
// without the object, `failed` when the call throws.
template <typename Object, typename Result, typename Call>
Result Run(const char* function, Object* (IDeviceManager::*getter)(), Result absent, Result failed,
           Call&& call) noexcept
{
    return Guard<Result>(function, failed, [&]() -> Result {
        IDeviceManager* manager = Manager();
        Object* object = manager ? (manager->*getter)() : nullptr;
        if (!object)
            return absent;
        return std::forward<Call>(call)(*object);
    });
}

// The functions that work on the manager itself.
template <typename Result, typename Call>
Result RunManager(const char* function, Result absent, Result failed, Call&& call) noexcept
{
    return Guard<Result>(function, failed, [&]() -> Result {
        IDeviceManager* manager = Manager();
        return manager ? std::forward<Call>(call)(*manager) : absent;
    });
}

// An operation: 0xE0830040 without the object, E_FAIL when it throws.
template <typename Object, typename Call>
int32_t RunOp(const char* function, Object* (IDeviceManager::*getter)(), Call&& call) noexcept
{
    return Run<Object, int32_t>(function, getter, hvn::E_NO_DEVICE_OBJECT, E_FAIL, std::forward<Call>(call));
}

// A getter: `absent` without the object and when it throws.
template <typename Object, typename Result, typename Call>
Result RunGet(const char* function, Object* (IDeviceManager::*getter)(), Result absent, Call&& call) noexcept
{
    return Run<Object, Result>(function, getter, absent, absent, std::forward<Call>(call));
}

// A getter without a result: `absent()` runs without the object or when it throws.
template <typename Object, typename Call, typename Absent>
void RunVoid(const char* function, Object* (IDeviceManager::*getter)(), Call&& call, Absent&& absent) noexcept
{
    const bool done = Run<Object, bool>(function, getter, false, false, [&](Object& object) {
        std::forward<Call>(call)(object);
        return true;
    });
    if (!done)
        std::forward<Absent>(absent)();
}

// A "byte" argument: its low 8 bits.
inline uint8_t Byte(int value) { return static_cast<uint8_t>(value & 0xFF); }

} // namespace hvnflat
