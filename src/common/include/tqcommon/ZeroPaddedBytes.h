#pragma once
// A read-only view of untrusted bytes in which every byte past the end reads
// as zero. For records whose fields sit at fixed offsets of a reply that may
// be shorter than the record: the fields it does not carry come out zero and
// nothing outside the bytes is ever read. (Where a short input must be
// refused instead, use ByteReader.)
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tq {

class ZeroPaddedBytes {
public:
    ZeroPaddedBytes(const void* data, size_t size)
        : m_data(static_cast<const uint8_t*>(data)), m_size(data ? size : 0) {}

    size_t Size() const { return m_size; }

    uint8_t U8(size_t at) const { return at < m_size ? m_data[at] : 0; }
    // Multi-byte values are put together byte by byte, so a value cut by the
    // end keeps the bytes that are there.
    uint16_t U16LE(size_t at) const { return uint16_t(U8(at) | (U8(at + 1) << 8)); }
    uint32_t U32LE(size_t at) const { return uint32_t(U16LE(at)) | (uint32_t(U16LE(at + 2)) << 16); }
    uint64_t U64LE(size_t at) const { return uint64_t(U32LE(at)) | (uint64_t(U32LE(at + 4)) << 32); }
    float F32LE(size_t at) const
    {
        const uint32_t bits = U32LE(at);
        float f;
        std::memcpy(&f, &bits, sizeof(f));
        return f;
    }
    // `count` bytes from `at` into `out`, zeros past the end.
    void Copy(size_t at, void* out, size_t count) const
    {
        uint8_t* o = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < count; ++i)
            o[i] = U8(at + i);
    }

    // The bytes from `offset` on (none when it lies past the end).
    ZeroPaddedBytes From(size_t offset) const
    {
        return offset <= m_size ? ZeroPaddedBytes(m_data + offset, m_size - offset) : ZeroPaddedBytes(nullptr, 0);
    }
    // The same bytes, cut to at most `size`.
    ZeroPaddedBytes Limit(size_t size) const { return ZeroPaddedBytes(m_data, size < m_size ? size : m_size); }

private:
    const uint8_t* m_data;
    size_t m_size;
};

} // namespace tq
