#pragma once
// The two work buffers of a coefficient transfer: an outgoing image and a work
// or read-back image of the same size. The pair owns both; releasing it (or
// destroying it, so that every exit path of a transfer routine frees them)
// deletes the first buffer, clears its pointer, then deletes the second.
#include <cstddef>
#include <cstdint>
#include <new>

struct SCoefBufPair {
    uint8_t* first = nullptr;
    uint8_t* second = nullptr;

    SCoefBufPair() = default;
    SCoefBufPair(const SCoefBufPair&) = delete;
    SCoefBufPair& operator=(const SCoefBufPair&) = delete;
    ~SCoefBufPair() { Release(); }

    // Releases what the pair held, then allocates two zero-filled buffers of
    // `size` bytes. False when an allocation failed; the pair then holds what
    // could be allocated, and Release frees it.
    bool Allocate(size_t size)
    {
        Release();
        first = new (std::nothrow) uint8_t[size]();
        if (!first)
            return false;
        second = new (std::nothrow) uint8_t[size]();
        return second != nullptr;
    }

    // A null buffer is skipped.
    void Release()
    {
        delete[] first;
        first = nullptr;
        delete[] second;
        second = nullptr;
    }
};
