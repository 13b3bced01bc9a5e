#pragma once
// Fixed-position field writes into a pack record of known size: each write
// checks its position against the record and reports one that falls
// outside instead of writing there.
#include "TQHVNDevice/ChipRecords.h"
#include "tqcommon/Assert.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace rcvpacket {

class CPackBytes {
public:
    CPackBytes(uint8_t* bytes, size_t size)
        : m_bytes(bytes), m_size(bytes ? size : 0)
    {
    }

    uint8_t Get(size_t at) const
    {
        if (!Fits(at, 1))
            return 0;
        return m_bytes[at];
    }
    uint16_t GetBE16(size_t at) const
    {
        if (!Fits(at, 2))
            return 0;
        return uint16_t((m_bytes[at] << 8) | m_bytes[at + 1]);
    }
    void Put(size_t at, unsigned value)
    {
        if (Fits(at, 1))
            m_bytes[at] = uint8_t(value);
    }
    // High byte first; a wider value keeps its low 16 bits.
    void PutBE16(size_t at, unsigned value)
    {
        if (!Fits(at, 2))
            return;
        m_bytes[at] = uint8_t(value >> 8);
        m_bytes[at + 1] = uint8_t(value);
    }
    // Low byte first.
    void PutLE16(size_t at, unsigned value)
    {
        if (!Fits(at, 2))
            return;
        m_bytes[at] = uint8_t(value);
        m_bytes[at + 1] = uint8_t(value >> 8);
    }
    void PutLE32(size_t at, uint32_t value)
    {
        if (!Fits(at, 4))
            return;
        for (int i = 0; i < 4; ++i)
            m_bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
    // Copies n bytes from data (nothing for n of 0).
    void PutBytes(size_t at, const void* data, size_t n);
    uint8_t* At(size_t at) { return Fits(at, 1) ? m_bytes + at : nullptr; }
    size_t Size() const { return m_size; }

private:
    bool Fits(size_t at, size_t n) const
    {
        const bool fits = at <= m_size && n <= m_size - at;
        TQ_ASSERT_MSG(fits, "pack field inside the record");
        return fits;
    }

    uint8_t* m_bytes;
    size_t m_size;
};

inline void CPackBytes::PutBytes(size_t at, const void* data, size_t n)
{
    if (n == 0 || !data || !Fits(at, n))
        return;
    const auto* src = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i)
        m_bytes[at + i] = src[i];
}

inline bool IsOneOf(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The six bytes of a global configuration record in memory order, and back.
inline void GlobalConfigBytes(const SChipGrobalConfig& global, uint8_t out[6])
{
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(global.word >> (8 * i));
    out[4] = uint8_t(global.half);
    out[5] = uint8_t(global.half >> 8);
}

inline SChipGrobalConfig GlobalConfigFromBytes(const uint8_t bytes[6])
{
    SChipGrobalConfig global{};
    for (int i = 0; i < 4; ++i)
        global.word |= uint32_t(bytes[i]) << (8 * i);
    global.half = uint16_t(bytes[4] | (bytes[5] << 8));
    return global;
}

} // namespace rcvpacket
