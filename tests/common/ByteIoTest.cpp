#include "tqcommon/ByteReader.h"
#include "tqcommon/ByteWriter.h"
#include "tqcommon/ZeroPaddedBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Protects: reads past the end fail without touching the output and mark the reader truncated.
TEST(ByteReader, ShortReadsFailAndAreRemembered)
{
    const uint8_t bytes[] = {0x01, 0x02, 0x03};
    tq::ByteReader r(bytes, sizeof bytes);
    uint16_t v16 = 0;
    ASSERT_TRUE(r.U16LE(v16));
    EXPECT_EQ(v16, 0x0201);
    uint32_t v32 = 0xDEADBEEF;
    EXPECT_FALSE(r.U32LE(v32));
    EXPECT_EQ(v32, 0xDEADBEEFu);
    EXPECT_TRUE(r.Truncated());
    EXPECT_EQ(r.Pos(), 2u);
    uint8_t v8 = 0;
    EXPECT_TRUE(r.U8(v8));
    EXPECT_EQ(v8, 3);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(r.Skip(1));
}

// Protects: both byte orders round-trip through writer and reader.
TEST(ByteReader, EndianRoundTrip)
{
    tq::ByteWriter w;
    w.U16BE(0x1234);
    w.U32LE(0xA1B2C3D4);
    w.U32BE(0xA1B2C3D4);
    w.I64LE(-5);
    w.F32LE(1.5f);
    const std::vector<uint8_t> expectedHead = {0x12, 0x34, 0xD4, 0xC3, 0xB2, 0xA1, 0xA1, 0xB2, 0xC3, 0xD4};
    ASSERT_GE(w.Size(), expectedHead.size());
    EXPECT_EQ(std::vector<uint8_t>(w.Data().begin(), w.Data().begin() + 10), expectedHead);
    tq::ByteReader r(w.Data());
    uint16_t a;
    uint32_t b, c;
    int64_t d;
    float e;
    ASSERT_TRUE(r.U16BE(a) && r.U32LE(b) && r.U32BE(c) && r.I64LE(d) && r.F32LE(e));
    EXPECT_EQ(a, 0x1234);
    EXPECT_EQ(b, 0xA1B2C3D4u);
    EXPECT_EQ(c, 0xA1B2C3D4u);
    EXPECT_EQ(d, -5);
    EXPECT_EQ(e, 1.5f);
    EXPECT_FALSE(w.PatchU32LE(w.Size() - 2, 1));
}

// Protects: wide text is stored as UTF-16LE code units, cut or padded, and read back as UTF-8.
TEST(ByteReader, Utf16TextFields)
{
    tq::ByteWriter w;
    w.Utf16LE("A\xE4\xB8\xAD", 4); // "A" and one CJK character
    ASSERT_EQ(w.Size(), 8u);
    EXPECT_EQ(w.Data()[0], 'A');
    EXPECT_EQ(w.Data()[2], 0x2D);
    EXPECT_EQ(w.Data()[3], 0x4E);
    EXPECT_EQ(w.Data()[4], 0);
    tq::ByteReader r(w.Data());
    std::string text;
    ASSERT_TRUE(r.Utf16LE(text, 4));
    EXPECT_EQ(text, "A\xE4\xB8\xAD");
    EXPECT_TRUE(r.AtEnd());
    tq::ByteReader shortReader(w.Data().data(), 3);
    EXPECT_FALSE(shortReader.Utf16LE(text, 2));
}

// Protects: a zero-padded view reads zeros past its end (also inside a cut value) and never outside its bytes.
TEST(ZeroPaddedBytes, ReadsPastTheEndAsZero)
{
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    const tq::ZeroPaddedBytes v(bytes, 3);
    EXPECT_EQ(v.Size(), 3u);
    EXPECT_EQ(v.U8(2), 0x03);
    EXPECT_EQ(v.U8(3), 0);
    EXPECT_EQ(v.U16LE(0), 0x0201);
    EXPECT_EQ(v.U16LE(2), 0x0003);
    EXPECT_EQ(v.U32LE(0), 0x00030201u);
    EXPECT_EQ(v.U64LE(1), 0x0000000000000302ull);
    EXPECT_EQ(v.U32LE(size_t(1) << 40), 0u);
    uint8_t out[5];
    std::memset(out, 0xEE, sizeof out);
    v.Copy(1, out, sizeof out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 5), (std::vector<uint8_t>{0x02, 0x03, 0, 0, 0}));

    const tq::ZeroPaddedBytes whole(bytes, sizeof bytes);
    EXPECT_EQ(whole.From(4).U16LE(0), 0x0605);
    EXPECT_EQ(whole.From(6).Size(), 0u);
    EXPECT_EQ(whole.From(7).Size(), 0u);
    EXPECT_EQ(whole.From(7).U8(0), 0);
    EXPECT_EQ(whole.Limit(2).U32LE(0), 0x00000201u);
    EXPECT_EQ(whole.Limit(100).Size(), sizeof bytes);
    EXPECT_EQ(tq::ZeroPaddedBytes(nullptr, 10).Size(), 0u);
    EXPECT_EQ(tq::ZeroPaddedBytes(nullptr, 10).U8(0), 0);

    const uint8_t oneAndHalf[] = {0x00, 0x00, 0xC0, 0x3F};
    EXPECT_EQ(tq::ZeroPaddedBytes(oneAndHalf, 4).F32LE(0), 1.5f);
}
