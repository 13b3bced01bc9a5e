#include "tqcommon/ByteReader.h"
#include "tqcommon/ByteWriter.h"

#include <cstring>

namespace tq {

bool ByteReader::Need(size_t n)
{
    if (n > m_size - m_pos) {
        m_truncated = true;
        return false;
    }
    return true;
}

bool ByteReader::Seek(size_t pos)
{
    if (pos > m_size) {
        m_truncated = true;
        return false;
    }
    m_pos = pos;
    return true;
}

bool ByteReader::Skip(size_t n)
{
    if (!Need(n))
        return false;
    m_pos += n;
    return true;
}

bool ByteReader::U8(uint8_t& v)
{
    if (!Need(1))
        return false;
    v = m_data[m_pos++];
    return true;
}

bool ByteReader::I8(int8_t& v)
{
    uint8_t u;
    if (!U8(u))
        return false;
    v = int8_t(u);
    return true;
}

bool ByteReader::U16LE(uint16_t& v)
{
    if (!Need(2))
        return false;
    v = LoadU16LE(m_data + m_pos);
    m_pos += 2;
    return true;
}

bool ByteReader::U16BE(uint16_t& v)
{
    if (!Need(2))
        return false;
    v = LoadU16BE(m_data + m_pos);
    m_pos += 2;
    return true;
}

bool ByteReader::I16LE(int16_t& v)
{
    uint16_t u;
    if (!U16LE(u))
        return false;
    v = int16_t(u);
    return true;
}

bool ByteReader::U32LE(uint32_t& v)
{
    if (!Need(4))
        return false;
    v = LoadU32LE(m_data + m_pos);
    m_pos += 4;
    return true;
}

bool ByteReader::U32BE(uint32_t& v)
{
    if (!Need(4))
        return false;
    v = LoadU32BE(m_data + m_pos);
    m_pos += 4;
    return true;
}

bool ByteReader::I32LE(int32_t& v)
{
    uint32_t u;
    if (!U32LE(u))
        return false;
    v = int32_t(u);
    return true;
}

bool ByteReader::I32BE(int32_t& v)
{
    uint32_t u;
    if (!U32BE(u))
        return false;
    v = int32_t(u);
    return true;
}

bool ByteReader::U64LE(uint64_t& v)
{
    if (!Need(8))
        return false;
    v = uint64_t(LoadU32LE(m_data + m_pos)) | (uint64_t(LoadU32LE(m_data + m_pos + 4)) << 32);
    m_pos += 8;
    return true;
}

bool ByteReader::I64LE(int64_t& v)
{
    uint64_t u;
    if (!U64LE(u))
        return false;
    v = int64_t(u);
    return true;
}

bool ByteReader::F32LE(float& v)
{
    uint32_t u;
    if (!U32LE(u))
        return false;
    std::memcpy(&v, &u, 4);
    return true;
}

bool ByteReader::F64LE(double& v)
{
    uint64_t u;
    if (!U64LE(u))
        return false;
    std::memcpy(&v, &u, 8);
    return true;
}

bool ByteReader::Bytes(void* out, size_t n)
{
    if (!Need(n))
        return false;
    if (n)
        std::memcpy(out, m_data + m_pos, n);
    m_pos += n;
    return true;
}

bool ByteReader::Bytes(std::vector<uint8_t>& out, size_t n)
{
    if (!Need(n))
        return false;
    out.assign(m_data + m_pos, m_data + m_pos + n);
    m_pos += n;
    return true;
}

bool ByteReader::Utf16LE(std::string& out, size_t units)
{
    if (units > (m_size - m_pos) / 2) {
        m_truncated = true;
        return false;
    }
    std::u16string text;
    for (size_t i = 0; i < units; ++i) {
        const char16_t c = char16_t(LoadU16LE(m_data + m_pos + 2 * i));
        if (c == 0)
            break;
        text.push_back(c);
    }
    m_pos += units * 2;
    out = Utf16ToUtf8(text);
    return true;
}

} // namespace tq
