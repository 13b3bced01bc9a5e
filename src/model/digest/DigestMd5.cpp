/*
 * Computes an MD5 digest from bytes fed in pieces of any length. The constructor sets the start
 * state and feeds its string; Update counts the bits, runs Transform on each full 64-byte block
 * and keeps the rest in m_buffer. Digest pads the message, stores the result in m_digest and
 * returns that on later calls, and ToHexText prints it. Feed everything before the first Digest or
 * ToHexText, because the stored result is not recomputed. No lock is taken, so one object must not
 * be used from several threads at once.
 */
#include "digest/DigestMd5.h"

#include <cstring>

namespace {

// n must be 1 to 31, since a shift by 32 is undefined for a 32-bit value; kShift holds 4 to 23.
inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Built byte by byte, so neither host byte order nor alignment matters: 01 02 03 04 gives
// 0x04030201.
inline uint32_t LoadLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline void StoreLe32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Per step: the added constant, the shift, and which message word is used.
const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// Row is the round, column is the step modulo 4: step 17 is round 1, column 1, a shift of 9.
const int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

} // namespace

CDigestMd5::CDigestMd5(const std::string& bytes)
{
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    Update(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void CDigestMd5::Transform(const uint8_t block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = LoadLe32(block + 4 * i);
    // The rounds work on copies, because the old state is added back at the end.
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    // Unrolled, every step's round, word and shift are constants.
#pragma GCC unroll 64
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        uint32_t f = 0;
        int g = 0;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            g = i;
            break;
        case 1:
            f = (d & b) | (~d & c);
            // Each round visits all 16 words once in its own order; step 17 uses word (5 * 17 + 1)
            // % 16 = 6.
            g = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
            break;
        }
        const uint32_t next = b + Rotl(a + f + kSine[i] + x[g], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CDigestMd5::Update(const uint8_t* data, size_t length)
{
    if (length == 0 || !data)
        return;
    // Bytes waiting in m_buffer, derived from the bit count: after 70 bytes the count is 560, and
    // 70 & 63 leaves 6.
    size_t used = (m_count[0] >> 3) & 63;
    const uint64_t bits = (static_cast<uint64_t>(m_count[1]) << 32 | m_count[0]) + static_cast<uint64_t>(length) * 8;
    m_count[0] = static_cast<uint32_t>(bits);
    m_count[1] = static_cast<uint32_t>(bits >> 32);
    size_t pos = 0;
    if (used) {
        // With 60 bytes waiting and 10 arriving, 4 complete the block and the last 6 start the
        // next one.
        const size_t take = length < 64 - used ? length : 64 - used;
        std::memcpy(m_buffer + used, data, take);
        used += take;
        pos = take;
        if (used < 64)
            return;
        Transform(m_buffer);
    }
    // Whole blocks are hashed straight from the caller's memory without going through m_buffer.
    for (; pos + 64 <= length; pos += 64)
        Transform(data + pos);
    if (pos < length)
        std::memcpy(m_buffer, data + pos, length - pos);
}

const uint8_t* CDigestMd5::Digest()
{
    if (!m_finished) {
        uint8_t lengthBytes[8];
        // The length is saved before padding, since Update counts the padding bytes too.
        StoreLe32(lengthBytes, m_count[0]);
        StoreLe32(lengthBytes + 4, m_count[1]);
        const size_t used = (m_count[0] >> 3) & 63;
        // Padding stops 8 bytes short of a block end and is 1 to 64 bytes long: 3 waiting bytes
        // need 53, while 56 need 64 and spill into another block.
        const size_t padLength = used < 56 ? 56 - used : 120 - used;
        uint8_t padding[64] = {0x80};
        Update(padding, padLength);
        Update(lengthBytes, 8);
        for (int i = 0; i < 4; ++i)
            StoreLe32(m_digest + 4 * i, m_state[i]);
        m_finished = true;
    }
    return m_digest;
}

std::string CDigestMd5::ToHexText()
{
    static const char kHex[] = "0123456789abcdef";
    const uint8_t* d = Digest();
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        text[2 * i] = kHex[d[i] >> 4];
        text[2 * i + 1] = kHex[d[i] & 15];
    }
    return text;
}
