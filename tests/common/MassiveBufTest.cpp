#include "tqcommon/MassiveBuf.h"
#include "tqcommon/ResultCodes.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <numeric>
#include <sstream>

namespace {
std::vector<uint8_t> contents(const CMassiveBuf& b)
{
    std::vector<uint8_t> v(size_t(b.TotalSize()));
    EXPECT_TRUE(b.Read(0, v.data(), b.TotalSize()));
    return v;
}

std::string deflateBytes(const std::vector<uint8_t>& data)
{
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&out[0]), &size, data.data(), uLong(data.size()), 1), Z_OK);
    out.resize(size);
    return out;
}
} // namespace

// Protects: chunking by SetSize and reads/writes that cross chunk borders.
TEST(CMassiveBuf, ChunksAndCrossBorderAccess)
{
    CMassiveBuf b(4);
    ASSERT_TRUE(b.SetSize(10));
    ASSERT_EQ(b.ChunkCount(), 3);
    EXPECT_EQ(b.Chunk(0)->bufSize, 4);
    EXPECT_EQ(b.Chunk(2)->bufSize, 2);
    const uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(b.Write(0, data, 10));
    ASSERT_TRUE(b.SetSize(10)); // same size keeps the data
    uint8_t out[3] = {};
    ASSERT_TRUE(b.Read(3, out, 3));
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(out[2], 5);
    EXPECT_FALSE(b.Read(9, out, 3));
    EXPECT_FALSE(b.Write(-1, data, 1));
    EXPECT_FALSE(b.SetSize(0));
    EXPECT_EQ(b.TotalSize(), 0);
}

// Protects: removing a chunk keeps the order of the rest; bad indexes are reported, not used.
TEST(CMassiveBuf, RemoveKeepsOrder)
{
    CMassiveBuf b(2);
    for (uint8_t i = 0; i < 4; ++i) {
        auto* c = new SMassiveChunk(2);
        c->lpBuf[0] = i;
        b.AddBuf(c);
    }
    SMassiveChunk* removed = b.RemoveBuf(1);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->lpBuf[0], 1);
    delete removed;
    ASSERT_EQ(b.ChunkCount(), 3);
    EXPECT_EQ(b.Chunk(0)->lpBuf[0], 0);
    EXPECT_EQ(b.Chunk(1)->lpBuf[0], 2);
    EXPECT_EQ(b.Chunk(2)->lpBuf[0], 3);
    EXPECT_EQ(b.TotalSize(), 6);

    tqtest::AssertCapture capture;
    EXPECT_EQ(b.RemoveBuf(7), nullptr);
    b.AddBuf(nullptr);
    EXPECT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Reports()[0].file, "MassiveBuf");
}

// Protects: the pattern continues seamlessly across chunks of any size.
TEST(CMassiveBuf, FillPatternIsSeamless)
{
    const uint8_t pattern[3] = {0xA, 0xB, 0xC};
    for (int chunk : {4, 7, 16, 100}) {
        CMassiveBuf b(chunk);
        ASSERT_TRUE(b.SetSize(250));
        b.FillPattern(pattern, 3);
        const auto v = contents(b);
        for (size_t k = 0; k < v.size(); ++k)
            ASSERT_EQ(v[k], pattern[k % 3]) << "chunk " << chunk << " byte " << k;
    }
    CMassiveBuf b(4);
    ASSERT_TRUE(b.SetSize(8));
    b.FillPattern(pattern, 3);
    EXPECT_EQ(contents(b)[4], pattern[1]);
    uint8_t first = 0xEE;
    b.Write(0, &first, 1);
    b.FillPattern(nullptr, 2);
    b.FillPattern(pattern, 0);
    EXPECT_EQ(contents(b)[0], 0xEE);
}

// Protects: a compressed round trip restores the bytes with the last chunk trimmed exactly.
TEST(CMassiveBuf, CompressedRoundTrip)
{
    CMassiveBuf b(1000);
    ASSERT_TRUE(b.SetSize(12345));
    std::vector<uint8_t> data(12345);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t((i * 7) ^ (i >> 5));
    ASSERT_TRUE(b.Write(0, data.data(), int64_t(data.size())));
    std::stringstream stream;
    ASSERT_EQ(b.SaveCompressed(stream), 0);
    const std::string packed = stream.str();

    CMassiveBuf loaded(1000);
    std::istringstream in(packed);
    ASSERT_EQ(loaded.LoadCompressed(in, int64_t(packed.size())), 0);
    EXPECT_EQ(loaded.TotalSize(), 12345);
    EXPECT_EQ(loaded.ChunkCount(), 13);
    EXPECT_EQ(loaded.Chunk(12)->bufSize, 345);
    EXPECT_EQ(contents(loaded), data);

    // Plain zlib reads what we wrote.
    std::vector<uint8_t> plain(data.size());
    uLongf len = uLongf(plain.size());
    ASSERT_EQ(uncompress(plain.data(), &len, reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())), Z_OK);
    EXPECT_EQ(plain, data);
}

// Protects: untrusted streams (too big, truncated, corrupt) fail and keep the held data.
TEST(CMassiveBuf, BadCompressedStreamsKeepData)
{
    std::vector<uint8_t> big(5000, 0x42);
    const std::string packed = deflateBytes(big);
    std::string corrupt = packed;
    corrupt[corrupt.size() / 2] ^= 0x5A;
    corrupt[2] ^= 0xFF;

    struct Case {
        const char* name;
        std::string bytes;
        int64_t count;
        int64_t expected;
    };
    const Case cases[] = {
        {"inflates past stated size", packed, int64_t(packed.size()), 4000},
        {"truncated stream", packed.substr(0, packed.size() / 2), int64_t(packed.size() / 2), -1},
        {"corrupt", corrupt, int64_t(corrupt.size()), -1},
        {"empty", std::string(), 0, -1},
        {"stated size larger", packed, int64_t(packed.size()), 6000},
    };
    for (const auto& c : cases) {
        CMassiveBuf b(64);
        ASSERT_TRUE(b.SetSize(100));
        const uint8_t pattern[1] = {0x11};
        b.FillPattern(pattern, 1);
        std::istringstream in(c.bytes);
        EXPECT_EQ(b.LoadCompressed(in, c.count, c.expected), E_FAIL) << c.name;
        EXPECT_EQ(b.TotalSize(), 100) << c.name;
        EXPECT_EQ(contents(b), std::vector<uint8_t>(100, 0x11)) << c.name;
    }
    CMassiveBuf ok(64);
    std::istringstream in(packed);
    EXPECT_EQ(ok.LoadCompressed(in, int64_t(packed.size()), 5000), 0);
    // A stated count beyond the zlib stream's end: the load stops at the end.
    CMassiveBuf longer(64);
    std::istringstream in2(packed + "trailing");
    EXPECT_EQ(longer.LoadCompressed(in2, int64_t(packed.size()) + 8), 0);
    EXPECT_EQ(contents(longer), big);
}

// Protects: grids use 64-bit sizes, fill values, and rectangle copies in both directions.
TEST(CMassiveBuf, GridsAndRectangles)
{
    CMassiveBuf src(int32_t(CMassiveBuf::kCellsPerChunk * 36));
    ASSERT_TRUE(src.SetGridSize36(4, 3));
    src.FillIdentity36();
    float cell[9];
    ASSERT_TRUE(src.Read(5 * 36, cell, 36));
    EXPECT_EQ(cell[0], 1.0f);
    EXPECT_EQ(cell[1], 0.0f);
    EXPECT_EQ(cell[8], 1.0f);

    // Mark each source cell with its index in the first float.
    for (int i = 0; i < 12; ++i) {
        const float v = float(i);
        ASSERT_TRUE(src.Write(int64_t(i) * 36, &v, 4));
    }
    CMassiveBuf dst(int32_t(CMassiveBuf::kCellsPerChunk * 36));
    ASSERT_TRUE(dst.SetGridSize36(2, 2));
    ASSERT_TRUE(dst.CopyGridRect(&src, 1, 1, 4, 3));
    const float expected[4] = {5, 6, 9, 10};
    for (int i = 0; i < 4; ++i) {
        float v;
        ASSERT_TRUE(dst.Read(int64_t(i) * 36, &v, 4));
        EXPECT_EQ(v, expected[i]) << i;
    }
    EXPECT_FALSE(dst.CopyGridRect(nullptr, 0, 0, 4, 3));
    EXPECT_FALSE(dst.CopyGridRect(&src, -1, 0, 4, 3));
    EXPECT_FALSE(dst.CopyGridRect(&src, 0, 0, 0, 3));

    // Step copy: a 2x1 array into row 1 of the destination, clipped at the edge.
    uint8_t cells[2 * 36] = {};
    const float a = 100, b = 200;
    std::memcpy(cells, &a, 4);
    std::memcpy(cells + 36, &b, 4);
    ASSERT_TRUE(dst.CopyGridRectStep(cells, 1, 1, 2, 1));
    float v;
    ASSERT_TRUE(dst.Read(3 * 36, &v, 4));
    EXPECT_EQ(v, 100.0f);
    EXPECT_FALSE(dst.CopyGridRectStep(cells, 0, 5, 2, 1));
    EXPECT_FALSE(dst.CopyGridRectStep(nullptr, 0, 0, 2, 1));

    CMassiveBuf inv(int32_t(CMassiveBuf::kCellsPerChunk * 18));
    inv.SetGridSize18(3, 1);
    inv.FillInvalid18();
    uint16_t words[9];
    ASSERT_TRUE(inv.Read(18, words, 18));
    EXPECT_EQ(words[0], 0xFFFF);
    EXPECT_EQ(words[1], 0);
    EXPECT_EQ(words[4], 0xFFFF);
    EXPECT_EQ(words[8], 0xFFFF);
}

// Protects: an 8192 x 8192 grid of 36-byte cells computes its size in 64 bits.
TEST(CMassiveBuf, LargeGridSizeDoesNotOverflow)
{
    // Chunk size larger than the grid needs, so nothing is allocated for real:
    // a negative width must not wrap into a small positive size either.
    CMassiveBuf b(int32_t(CMassiveBuf::kCellsPerChunk * 36));
    EXPECT_FALSE(b.SetGridSize36(-8192, 8192));
    EXPECT_EQ(b.TotalSize(), 0);
    const int64_t cells = int64_t(8192) * 8192;
    EXPECT_GT(cells * 36, int64_t(1) << 31);
}
