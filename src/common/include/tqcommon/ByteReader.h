#pragma once
// Bounded reading of untrusted bytes. Every read checks the remaining length;
// a read past the end fails and leaves the output untouched, and the reader
// remembers that it ran short, so a caller can tell "truncated" apart from a
// value it judges malformed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class ByteReader {
public:
    ByteReader(const void* data, size_t size)
        : m_data(static_cast<const uint8_t*>(data)), m_size(data ? size : 0) {}
    explicit ByteReader(const std::vector<uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}

    size_t Size() const { return m_size; }
    size_t Pos() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos == m_size; }
    // True once any read or skip asked for more bytes than were left.
    bool Truncated() const { return m_truncated; }
    const uint8_t* Current() const { return m_data + m_pos; }

    bool Seek(size_t pos);
    bool Skip(size_t n);

    bool U8(uint8_t& v);
    bool I8(int8_t& v);
    bool U16LE(uint16_t& v);
    bool U16BE(uint16_t& v);
    bool I16LE(int16_t& v);
    bool U32LE(uint32_t& v);
    bool U32BE(uint32_t& v);
    bool I32LE(int32_t& v);
    bool I32BE(int32_t& v);
    bool U64LE(uint64_t& v);
    bool I64LE(int64_t& v);
    bool F32LE(float& v);
    bool F64LE(double& v);
    bool Bytes(void* out, size_t n);
    bool Bytes(std::vector<uint8_t>& out, size_t n);
    // UTF-16LE text of n code units (as stored by the Windows programs),
    // converted to UTF-8; stops at the first NUL but consumes all n units.
    bool Utf16LE(std::string& out, size_t units);

private:
    bool Need(size_t n);
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_truncated = false;
};

// Little- and big-endian reads from a raw pointer the caller already bounded.
inline uint16_t LoadU16LE(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint16_t LoadU16BE(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t LoadU32LE(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint32_t LoadU32BE(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline void StoreU16LE(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void StoreU16BE(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
inline void StoreU32LE(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}
inline void StoreU32BE(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
}

} // namespace tq
