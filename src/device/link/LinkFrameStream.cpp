/*
 * Cuts a received byte stream into frames, held in one buffer between m_head and m_end. Bytes
 * enter through Append, or through WritePtr and WriteRoom followed by Commit, and Next takes
 * frames from the head until it returns false. Frames are handed out as pointers into the buffer,
 * so each must be used before the next write, which may move or overwrite its bytes. Skipped
 * garbage is counted in m_discarded.
 */
#include "link/LinkFrameStream.h"

#include "wire/TcpFrames.h"
#include "tqcommon/ByteReader.h"

#include <cstring>

CLinkFrameStream::CLinkFrameStream(uint32_t headerLength)
    : m_headerLength(headerLength == tcpframe::kLongHeader ? tcpframe::kLongHeader : tcpframe::kShortHeader),
      m_buf(kCapacity)
{
}

void CLinkFrameStream::compact()
{
    if (m_head == 0)
        return;
    const uint32_t held = m_end - m_head;
    if (held)
        std::memmove(m_buf.data(), m_buf.data() + m_head, held);
    m_head = 0;
    m_end = held;
}

uint8_t* CLinkFrameStream::WritePtr()
{
    // Bytes move only when less than 64 KiB is free behind m_end: with m_head at 70000 and m_end
    // at 70100, 60972 bytes are free, so the 100 held go to the front and 130972 become free.
    if (kCapacity - m_end < 65536)
        compact();
    return m_buf.data() + m_end;
}

uint32_t CLinkFrameStream::WriteRoom()
{
    // The same test as in WritePtr, so the two agree on the position in whichever order they are
    // called.
    if (kCapacity - m_end < 65536)
        compact();
    return kCapacity - m_end;
}

void CLinkFrameStream::Commit(uint32_t count)
{
    // A count beyond the room is cut, so m_end never passes the buffer's end.
    const uint32_t room = kCapacity - m_end;
    m_end += count < room ? count : room;
}

uint32_t CLinkFrameStream::Append(const uint8_t* data, uint32_t count)
{
    if (!data || count == 0)
        return 0;
    const uint32_t room = WriteRoom();
    const uint32_t take = count < room ? count : room;
    std::memcpy(m_buf.data() + m_end, data, take);
    m_end += take;
    return take;
}

void CLinkFrameStream::discard(uint32_t count)
{
    m_head += count;
    m_discarded += count;
    if (m_head == m_end)
        m_head = m_end = 0;
}

void CLinkFrameStream::skipToCandidate()
{
    // Skips to the next byte that may begin a link frame (F6) or a keep-alive
    // echo (99); the head itself was already found not to.
    const uint8_t* p = m_buf.data() + m_head;
    const uint32_t held = m_end - m_head;
    // Starting at 1 guarantees progress when the head itself is F6 or 99 but begins no valid
    // frame.
    uint32_t i = 1;
    while (i < held && p[i] != 0xF6 && p[i] != 0x99)
        ++i;
    discard(i);
}

void CLinkFrameStream::DropStalePartial()
{
    if (m_end == m_head)
        return;
    discard(1);
    m_resync = true;
}

void CLinkFrameStream::Clear()
{
    m_head = m_end = 0;
    m_resync = false;
}

bool CLinkFrameStream::Next(SLinkFrameView& out)
{
    for (;;) {
        const uint32_t held = m_end - m_head;
        if (held == 0)
            return false;
        const uint8_t* p = m_buf.data() + m_head;

        // Keep-alive echo.
        if (p[0] == 0x99) {
            if (held < 2)
                return false;
            if (p[1] == 0x99) {
                if (held < 4 || held < m_headerLength)
                    return false;
                if (tcpframe::IsKeepAliveEcho(p, m_headerLength)) {
                    out.type = ELinkFrameType::KeepAliveEcho;
                    out.data = p;
                    out.length = m_headerLength;
                    m_head += m_headerLength;
                    m_resync = false;
                    return true;
                }
            }
        }

        // Link frame.
        if (p[0] == 0xF6) {
            if (held < 2)
                return false;
            if (p[1] == 0x00) {
                if (held < 5)
                    return false;
                const uint32_t length = tq::LoadU16LE(p + 3);
                if (length < tcpframe::kLinkMinLength) {
                    discard(1);
                    m_resync = true;
                    continue;
                }
                if (held < length)
                    return false;
                // The last byte must match the sum of those before it. On a mismatch only one byte
                // goes, since the length itself may be wrong and a real frame may start inside the
                // span.
                if (tcpframe::ByteSum(p, length - 1) != p[length - 1]) {
                    discard(1);
                    m_resync = true;
                    continue;
                }
                out.type = ELinkFrameType::LinkFrame;
                out.data = p;
                out.length = length;
                m_head += length;
                m_resync = false;
                return true;
            }
        }

        if (m_resync || !m_otherWanted) {
            skipToCandidate();
            continue;
        }

        // Any other frame, by the length field of the header mode.
        if (held < m_headerLength)
            return false;
        const uint32_t length = tcpframe::GenericFrameLength(p, m_headerLength);
        // A length of zero would otherwise return empty frames again and again without moving
        // m_head.
        if (length < m_headerLength) {
            discard(1);
            m_resync = true;
            continue;
        }
        if (held < length)
            return false;
        out.type = length == m_headerLength ? ELinkFrameType::Acknowledge : ELinkFrameType::OtherFrame;
        out.data = p;
        out.length = length;
        m_head += length;
        return true;
    }
}
