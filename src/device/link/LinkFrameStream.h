#pragma once
// Incremental parser of the byte stream a TCP link receives. Bytes are kept
// in a persistent buffer until they form a whole frame, so frames may be cut
// anywhere by the reads; nothing received is dropped unless it is shown to be
// garbage.
//
// Frames:
// - keep-alive echo: one header length (4 or 8 bytes), see tcpframe;
// - link frame: F6 00, its length at bytes 3-4 (at least 19), a checksum;
//   kept only when the checksum holds;
// - any other frame (only while other frames are wanted): the length field
//   of the header mode; a frame exactly one header long acknowledges.
//
// Resynchronisation: a link frame that is too short or fails its checksum,
// a header whose length is below the header length, or a partial frame the
// owner declares stale loses its first byte and the parser enters resync:
// bytes are skipped up to the next possible link-frame start (F6) or
// keep-alive echo (99 99), and other frames are not taken again until a
// checked link frame or an echo has been read. While other frames are not
// wanted, bytes that begin neither are skipped the same way.
//
// The parse does not depend on how the bytes were cut into reads.
#include <cstdint>
#include <vector>

enum class ELinkFrameType { KeepAliveEcho, Acknowledge, LinkFrame, OtherFrame };

struct SLinkFrameView {
    ELinkFrameType type = ELinkFrameType::OtherFrame;
    const uint8_t* data = nullptr; // valid until the stream is next changed
    uint32_t length = 0;
};

class CLinkFrameStream {
public:
    // Twice the largest frame: a partial frame plus one full read always fit.
    static constexpr uint32_t kCapacity = 2 * 65536;

    explicit CLinkFrameStream(uint32_t headerLength);

    // Room for the next read and where it goes; Commit adds what was read.
    uint8_t* WritePtr();
    uint32_t WriteRoom();
    void Commit(uint32_t count);
    // Copies as much as fits; returns the count taken.
    uint32_t Append(const uint8_t* data, uint32_t count);

    void SetOtherFramesWanted(bool wanted) { m_otherWanted = wanted; }
    bool OtherFramesWanted() const { return m_otherWanted; }

    // The next complete frame, or false when more bytes are needed.
    bool Next(SLinkFrameView& out);

    // Bytes held that do not yet form a frame.
    uint32_t Buffered() const { return m_end - m_head; }
    // The partial frame at the head will not complete: its first byte goes
    // and the parser resynchronises.
    void DropStalePartial();
    void Clear();

    bool InResync() const { return m_resync; }
    uint64_t DiscardedBytes() const { return m_discarded; }
    uint32_t HeaderLength() const { return m_headerLength; }

private:
    void discard(uint32_t count);
    void compact();
    void skipToCandidate();

    uint32_t m_headerLength;
    std::vector<uint8_t> m_buf;
    uint32_t m_head = 0;
    uint32_t m_end = 0;
    bool m_otherWanted = true;
    bool m_resync = false;
    uint64_t m_discarded = 0;
};
