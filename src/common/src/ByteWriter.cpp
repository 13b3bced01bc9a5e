#include "tqcommon/ByteWriter.h"
#include "tqcommon/ByteReader.h"

#include <cstring>

namespace tq {

void ByteWriter::U16LE(uint16_t v)
{
    uint8_t b[2];
    StoreU16LE(b, v);
    Bytes(b, 2);
}

void ByteWriter::U16BE(uint16_t v)
{
    uint8_t b[2];
    StoreU16BE(b, v);
    Bytes(b, 2);
}

void ByteWriter::U32LE(uint32_t v)
{
    uint8_t b[4];
    StoreU32LE(b, v);
    Bytes(b, 4);
}

void ByteWriter::U32BE(uint32_t v)
{
    uint8_t b[4];
    StoreU32BE(b, v);
    Bytes(b, 4);
}

void ByteWriter::U64LE(uint64_t v)
{
    U32LE(uint32_t(v));
    U32LE(uint32_t(v >> 32));
}

void ByteWriter::F32LE(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    U32LE(u);
}

void ByteWriter::F64LE(double v)
{
    uint64_t u;
    std::memcpy(&u, &v, 8);
    U64LE(u);
}

void ByteWriter::Bytes(const void* data, size_t n)
{
    if (!n)
        return;
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + n);
}

void ByteWriter::Utf16LE(const std::string& text, size_t units)
{
    const std::u16string wide = Utf8ToUtf16(text);
    for (size_t i = 0; i < units; ++i)
        U16LE(i < wide.size() ? uint16_t(wide[i]) : 0);
}

bool ByteWriter::PatchU8(size_t pos, uint8_t v)
{
    if (pos >= m_bytes.size())
        return false;
    m_bytes[pos] = v;
    return true;
}

bool ByteWriter::PatchU16LE(size_t pos, uint16_t v)
{
    if (pos > m_bytes.size() || m_bytes.size() - pos < 2)
        return false;
    StoreU16LE(&m_bytes[pos], v);
    return true;
}

bool ByteWriter::PatchU32LE(size_t pos, uint32_t v)
{
    if (pos > m_bytes.size() || m_bytes.size() - pos < 4)
        return false;
    StoreU32LE(&m_bytes[pos], v);
    return true;
}

bool ByteWriter::PatchU32BE(size_t pos, uint32_t v)
{
    if (pos > m_bytes.size() || m_bytes.size() - pos < 4)
        return false;
    StoreU32BE(&m_bytes[pos], v);
    return true;
}

std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const uint8_t c = uint8_t(text[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            if (i + len > n) {
                len = 1;
            } else {
                uint32_t v = c & (0x7F >> len);
                bool ok = true;
                for (size_t k = 1; k < len; ++k) {
                    const uint8_t cc = uint8_t(text[i + k]);
                    if ((cc & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    v = (v << 6) | (cc & 0x3F);
                }
                const uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
                if (ok && v >= minimum && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                    cp = v;
                else
                    len = 1;
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace tq
