/*
 * Copies or zeroes fields in a bounded buffer, moving only what fits while the position advances
 * by the full field width.
 */
#include "tqcommon/RoomClampedFields.h"

#include <cstring>

namespace tq {

int64_t RoomClampedReader::Bytes(void* out, int64_t width)
{
    if (width <= 0)
        return 0;
    const int64_t moved = width < Left() ? width : Left();
    if (moved > 0 && out)
        std::memcpy(out, m_data + m_pos, size_t(moved));
    // With 3 bytes left, a width of 8 copies 3, returns 3 and still advances by 8, keeping later
    // field offsets unchanged.
    m_pos += width;
    return moved;
}

int64_t RoomClampedWriter::Bytes(const void* in, int64_t width)
{
    if (width <= 0)
        return 0;
    const int64_t moved = width < Left() ? width : Left();
    if (moved > 0 && in)
        std::memcpy(m_data + m_pos, in, size_t(moved));
    m_pos += width;
    return moved;
}

int64_t RoomClampedWriter::Zeros(int64_t width)
{
    if (width <= 0)
        return 0;
    const int64_t moved = width < Left() ? width : Left();
    if (moved > 0)
        std::memset(m_data + m_pos, 0, size_t(moved));
    m_pos += width;
    return moved;
}

} // namespace tq
