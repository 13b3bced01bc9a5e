#pragma once
// What a recording fake saw: one entry per call of one of its slots, with
// the slot's name and each argument as it arrived. A scalar is kept as its
// bytes; a pointer (or a reference the fake passes on as its address) as
// the address and the bytes of the one object it points at; a pointer to
// void or to characters as its address alone.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace tqtest {

struct SLoggedArg {
    std::vector<uint8_t> bytes;
    const void* address = nullptr;
};

struct SLoggedCall {
    std::string name;
    std::vector<SLoggedArg> args;
};

template <typename T>
SLoggedArg LogArg(const T& value)
{
    static_assert(std::is_trivially_copyable<T>::value, "a scalar argument");
    SLoggedArg a;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    a.bytes.assign(bytes, bytes + sizeof(T));
    return a;
}

template <typename T>
SLoggedArg LogArg(T* pointer)
{
    SLoggedArg a;
    a.address = pointer;
    using Target = std::remove_cv_t<T>;
    if constexpr (!std::is_void<Target>::value && !std::is_same<Target, char>::value) {
        if (pointer) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(pointer);
            a.bytes.assign(bytes, bytes + sizeof(T));
        }
    }
    return a;
}

namespace calllog {
template <class T, class = void>
struct SComplete : std::false_type {};
template <class T>
struct SComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};
} // namespace calllog

// How a recording fake hands one of its arguments to the log: a record
// passed by reference (or by value) as its address, a pointer to a record
// the headers only declare (or such a record) as its address alone, any
// other value as it is.
template <class T>
auto LoggedForm(T& arg)
{
    if constexpr (std::is_pointer_v<T>) {
        using Target = std::remove_pointer_t<T>;
        if constexpr (std::is_void_v<Target> || calllog::SComplete<Target>::value)
            return arg;
        else
            return static_cast<const void*>(arg);
    } else if constexpr (std::is_class_v<T>) {
        if constexpr (calllog::SComplete<T>::value)
            return static_cast<const T*>(&arg);
        else
            return static_cast<const void*>(&arg);
    } else {
        return arg;
    }
}

class CCallLog {
public:
    template <typename... Args>
    void Add(const std::string& name, const Args&... args)
    {
        SLoggedCall call;
        call.name = name;
        (call.args.push_back(LogArg(args)), ...);
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_calls.push_back(std::move(call));
        }
        if (onCall)
            onCall(name);
    }
    // Runs after each call is logged (a test may throw from it).
    std::function<void(const std::string& name)> onCall;
    std::vector<SLoggedCall> Calls() const;
    std::vector<std::string> Names() const;
    void Clear();
    // One line per call: name(hex bytes or @address, ...), for failure messages.
    std::string Text() const;

private:
    mutable std::mutex m_mutex;
    std::vector<SLoggedCall> m_calls;
};

} // namespace tqtest
