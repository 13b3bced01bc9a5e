#pragma once
// Field-by-field copying of stored records within a room that may be shorter
// than the record. Each field moves min(field width, room left) bytes while
// the position always advances by the field's full width; once the room is
// used up a field moves nothing. A loaded field that is cut keeps the bytes
// of its old value that were not read, so a short image gives a partial
// record and never a read or a write outside the room.
//
// Multi-byte values are little-endian. The position and the room are 64-bit,
// so a position pushed past the room by large stored counts cannot wrap.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace tq {

class RoomClampedReader {
public:
    RoomClampedReader(const void* data, int64_t room)
        : m_data(static_cast<const uint8_t*>(data)), m_room(data && room > 0 ? room : 0) {}

    int64_t Pos() const { return m_pos; }
    int64_t Room() const { return m_room; }
    // Bytes left from the position on (0 once the position reached the room).
    int64_t Left() const { return m_pos < m_room ? m_room - m_pos : 0; }
    // The bytes at the position (the room's end once it is used up).
    const uint8_t* Here() const { return m_data + (m_pos < m_room ? m_pos : m_room); }

    void Skip(int64_t width) { m_pos += width > 0 ? width : 0; }

    // Copies min(width, left) bytes into out and advances by width; returns
    // the bytes moved.
    int64_t Bytes(void* out, int64_t width);

    // An integer field of sizeof(T) bytes: the bytes present replace the low
    // bytes of value, the rest of value stays.
    template <typename T>
    int64_t Field(T& value)
    {
        static_assert(std::is_integral<T>::value, "integer fields only");
        using U = typename std::make_unsigned<T>::type;
        uint8_t raw[sizeof(T)];
        const int64_t moved = Bytes(raw, int64_t(sizeof(T)));
        U bits = static_cast<U>(value);
        for (int64_t i = 0; i < moved; ++i) {
            const unsigned shift = unsigned(8 * i);
            bits = static_cast<U>((bits & ~(static_cast<U>(0xFF) << shift)) | (static_cast<U>(raw[i]) << shift));
        }
        value = static_cast<T>(bits);
        return moved;
    }

private:
    const uint8_t* m_data;
    int64_t m_room;
    int64_t m_pos = 0;
};

class RoomClampedWriter {
public:
    RoomClampedWriter(void* data, int64_t room)
        : m_data(static_cast<uint8_t*>(data)), m_room(data && room > 0 ? room : 0) {}

    int64_t Pos() const { return m_pos; }
    int64_t Room() const { return m_room; }
    int64_t Left() const { return m_pos < m_room ? m_room - m_pos : 0; }
    uint8_t* Here() const { return m_data + (m_pos < m_room ? m_pos : m_room); }

    void Skip(int64_t width) { m_pos += width > 0 ? width : 0; }

    // Writes min(width, left) bytes of in and advances by width.
    int64_t Bytes(const void* in, int64_t width);
    // min(width, left) zero bytes, advancing by width.
    int64_t Zeros(int64_t width);

    template <typename T>
    int64_t Field(T value)
    {
        static_assert(std::is_integral<T>::value, "integer fields only");
        using U = typename std::make_unsigned<T>::type;
        const U bits = static_cast<U>(value);
        uint8_t raw[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i)
            raw[i] = uint8_t(bits >> unsigned(8 * i));
        return Bytes(raw, int64_t(sizeof(T)));
    }

private:
    uint8_t* m_data;
    int64_t m_room;
    int64_t m_pos = 0;
};

} // namespace tq
