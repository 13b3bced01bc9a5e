/*
 * Checks CDigestMd5 against fixed digests and against Qt's MD5 as an independent reference. Each
 * generated message is hashed twice, once whole through the constructor and once through repeated
 * Update calls, and both results must equal QtMd5 of the same bytes.
 */
#include <algorithm>
#include <string>

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include "digest/DigestMd5.h"

namespace {
std::string QtMd5(const std::string& bytes)
{
    // The explicit size keeps zero bytes in the input, and toHex gives lowercase digits, so the
    // expected text is lowercase.
    return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<int>(bytes.size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}
} // namespace

// The RFC 1321 test suite.
TEST(DigestMd5, RfcSuite)
{
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : suite) {
        SCOPED_TRACE(c.first);
        CDigestMd5 md5(c.first);
        EXPECT_EQ(md5.ToHexText(), c.second);
        EXPECT_EQ(md5.ToHexText(), c.second);  // a second call gives the same text
    }
}

// Lengths around the padding boundary (one block or two), longer messages
// fed in uneven pieces, and zero bytes inside agree with Qt's digest.
TEST(DigestMd5, AgreesWithQtAcrossBlockBoundaries)
{
    // Padding adds at least 9 bytes: 55 + 9 = 64 fills one block, while 56 spills into a second;
    // 119 and 120 repeat this one block later.
    for (size_t n : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
        // The pattern first yields zero at i = 145, so shorter messages get their only zero byte
        // here.
        text[n / 2] = '\0';
        SCOPED_TRACE(n);
        EXPECT_EQ(CDigestMd5(text).ToHexText(), QtMd5(text));

        CDigestMd5 pieces;
        size_t pos = 0;
        while (pos < n) {
            // Pieces run 7, 9, 8, 11 and so on, so some straddle a 64-byte block; the min trims
            // the last one.
            const size_t len = std::min<size_t>(7 + pos % 5, n - pos);
            pieces.Update(reinterpret_cast<const uint8_t*>(text.data()) + pos, len);
            pos += len;
        }
        EXPECT_EQ(pieces.ToHexText(), QtMd5(text));
    }
    // Without the length 6, construction would stop at the first zero and leave just "a".
    const std::string zeros("a\0b\0\0c", 6);
    EXPECT_EQ(CDigestMd5(zeros).ToHexText(), QtMd5(zeros));
    EXPECT_NE(CDigestMd5(zeros).ToHexText(), CDigestMd5("a").ToHexText());
}
