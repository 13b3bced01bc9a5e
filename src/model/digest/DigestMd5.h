#pragma once
// MD5 message digest (RFC 1321) of a byte string, rendered as 32 lower-case
// hexadecimal digits. Stored pictures are identified by it.
#include <cstddef>
#include <cstdint>
#include <string>

class CDigestMd5 {
public:
    explicit CDigestMd5(const std::string& bytes = std::string());

    void Update(const uint8_t* data, size_t length);
    // The 16 digest bytes; the first call finishes the message.
    const uint8_t* Digest();
    std::string ToHexText();

private:
    void Transform(const uint8_t block[64]);

    bool m_finished = false;
    uint32_t m_state[4];
    uint32_t m_count[2] = {0, 0};  // bits fed, low word first
    uint8_t m_buffer[64] = {};
    uint8_t m_digest[16] = {};
};
