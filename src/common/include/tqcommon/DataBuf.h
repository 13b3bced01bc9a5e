#pragma once
// An owned byte array with its length.
#include <cstdint>

struct SDataBuf {
    explicit SDataBuf(int32_t size = 0);
    SDataBuf(const SDataBuf& other);
    ~SDataBuf();
    SDataBuf& operator=(const SDataBuf& other);

    // Reallocates when the size differs; the old contents are not kept.
    void Resize(int32_t size);
    void Assign(const uint8_t* bytes, int32_t length);
    void Zero();

    uint8_t* data = nullptr;
    int32_t length = 0;
};
