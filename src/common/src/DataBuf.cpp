#include "tqcommon/DataBuf.h"

#include <cstring>

SDataBuf::SDataBuf(int32_t size) : length(size)
{
    if (size > 0)
        data = new uint8_t[size_t(size)];
}

SDataBuf::SDataBuf(const SDataBuf& other) : SDataBuf(0) { Assign(other.data, other.length); }

SDataBuf::~SDataBuf() { delete[] data; }

SDataBuf& SDataBuf::operator=(const SDataBuf& other)
{
    if (this != &other)
        Assign(other.data, other.length);
    return *this;
}

void SDataBuf::Resize(int32_t size)
{
    if (size == length)
        return;
    delete[] data;
    data = size > 0 ? new uint8_t[size_t(size)] : nullptr;
    length = size;
}

void SDataBuf::Assign(const uint8_t* bytes, int32_t n)
{
    if (n != length)
        Resize(n);
    if (n > 0 && bytes)
        std::memcpy(data, bytes, size_t(n));
}

void SDataBuf::Zero()
{
    if (data && length > 0)
        std::memset(data, 0, size_t(length));
}
