#pragma once
// Slot index of a virtual member function, for tests that pin the order of
// interfaces crossing a library boundary (Itanium C++ ABI: a pointer to a
// virtual member stores 1 + the byte offset of its slot in the vtable).
#include <cstdint>
#include <cstring>

namespace tqtest {

// -1 for a member that is not virtual.
template <typename F>
long Slot(F f)
{
    static_assert(sizeof(F) == 2 * sizeof(void*), "Itanium member pointer");
    uintptr_t words[2];
    std::memcpy(words, &f, sizeof(words));
    if ((words[0] & 1) == 0)
        return -1;
    return static_cast<long>((words[0] - 1) / sizeof(void*));
}

} // namespace tqtest
