#pragma once
// Building byte images field by field with explicit byte order. Writes append
// to a growable vector; Patch* writes at a position already written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(size_t reserve) { m_bytes.reserve(reserve); }

    void U8(uint8_t v) { m_bytes.push_back(v); }
    void I8(int8_t v) { m_bytes.push_back(uint8_t(v)); }
    void U16LE(uint16_t v);
    void U16BE(uint16_t v);
    void I16LE(int16_t v) { U16LE(uint16_t(v)); }
    void U32LE(uint32_t v);
    void U32BE(uint32_t v);
    void I32LE(int32_t v) { U32LE(uint32_t(v)); }
    void I32BE(int32_t v) { U32BE(uint32_t(v)); }
    void U64LE(uint64_t v);
    void I64LE(int64_t v) { U64LE(uint64_t(v)); }
    void F32LE(float v);
    void F64LE(double v);
    void Bytes(const void* data, size_t n);
    void Bytes(const std::vector<uint8_t>& v) { Bytes(v.data(), v.size()); }
    void Fill(uint8_t value, size_t n) { m_bytes.insert(m_bytes.end(), n, value); }
    // UTF-8 text as exactly `units` UTF-16LE code units, cut or NUL-padded.
    void Utf16LE(const std::string& text, size_t units);

    // Overwrite already written bytes; false when the range was not written.
    bool PatchU8(size_t pos, uint8_t v);
    bool PatchU16LE(size_t pos, uint16_t v);
    bool PatchU32LE(size_t pos, uint32_t v);
    bool PatchU32BE(size_t pos, uint32_t v);

    size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Data() const { return m_bytes; }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// UTF-8 <-> UTF-16 conversion without touching the C locale. Invalid UTF-8
// sequences become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

} // namespace tq
