#pragma once
// Lists of owned heap objects are vectors of pointers; ClearOwnedPtrs empties
// one. An element type with its own way of being destroyed provides an
// overload of DestroyOwned found by argument-dependent lookup.
#include <vector>

template <typename T>
void DestroyOwned(T* p)
{
    delete p;
}

template <typename T>
void ClearOwnedPtrs(std::vector<T*>& list)
{
    for (auto& p : list) {
        if (p) {
            DestroyOwned(p);
            p = nullptr;
        }
    }
    list.clear();
}
