// Float coefficient files for a caller's buffer of 3x3 matrices: a
// rectangle to the buffer's edges saved and read back, one pixel more
// refused before any file is made, loads clipped to the buffer or leaving
// identity matrices outside the file, and failed loads that keep the buffer.
#include "calibration/transfer/CaliDataIO.h"

#include "support/TempHome.h"

#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr size_t kFileCellFloats = 9;

// Distinct values of every element of every pixel, in 0..1.
std::vector<float> FileTestMatrices(int32_t width, int32_t height)
{
    std::vector<float> out(size_t(width) * size_t(height) * kFileCellFloats);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = float((i * 37) % 1000) / 1000.0f;
    return out;
}

const float* FileCell(const std::vector<float>& cells, int32_t width, int32_t x, int32_t y)
{
    return cells.data() + (size_t(y) * size_t(width) + size_t(x)) * kFileCellFloats;
}

} // namespace

// A rectangle that ends on the buffer's right and bottom edges is saved; the
// size reader gives the rectangle's size and a load gives its matrices back
// (all nine elements of a 9f file, the diagonal of a 3f file).
TEST(CaliDataIOCoefFiles, RectangleToTheEdgesRoundTrips)
{
    tqtest::TempDir dir;
    const int32_t W = 6;
    const int32_t H = 5;
    const int32_t x = 2;
    const int32_t y = 1;
    const int32_t w = W - x;
    const int32_t h = H - y;
    const std::vector<float> source = FileTestMatrices(W, H);
    for (bool chroma : {true, false}) {
        SCOPED_TRACE(chroma);
        const std::string path = dir.Path() + (chroma ? "/c.9f" : "/b.3f");
        ASSERT_EQ(0, CaliDataIO::CaliSaveCoefToFile(source.data(), W, H, x, y, w, h, chroma, path.c_str()));
        int32_t fw = 0;
        int32_t fh = 0;
        ASSERT_EQ(0, CaliDataIO::CaliGetSizeFromCoefFile(path.c_str(), &fw, &fh, chroma));
        EXPECT_EQ(w, fw);
        EXPECT_EQ(h, fh);
        std::vector<float> back(size_t(w) * size_t(h) * kFileCellFloats, -1.0f);
        ASSERT_GE(CaliDataIO::CaliLoadCoefFromFile(back.data(), w, h, chroma, path.c_str()), 0);
        for (int32_t j = 0; j < h; ++j) {
            for (int32_t i = 0; i < w; ++i) {
                const float* want = FileCell(source, W, x + i, y + j);
                const float* got = FileCell(back, w, i, j);
                for (int k = 0; k < 9; ++k) {
                    if (!chroma && k % 4 != 0)
                        continue;
                    EXPECT_NEAR(want[k], got[k], 1e-6f) << i << "," << j << " element " << k;
                }
            }
        }
    }
}

// Every refused argument answers 0xE0830000 and makes no file.
TEST(CaliDataIOCoefFiles, RefusedArgumentsMakeNoFile)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/refused.9f";
    const std::vector<float> source = FileTestMatrices(4, 4);
    struct SRow {
        const void* buffer;
        int32_t W, H, x, y, w, h;
        const char* path;
    };
    const SRow rows[] = {
        {source.data(), 4, 4, 1, 0, 4, 4, path.c_str()},   // x + w one past the buffer
        {source.data(), 4, 4, 0, 2, 4, 3, path.c_str()},   // y + h one past
        {source.data(), 4, 4, 4, 0, 1, 1, path.c_str()},   // x on the right edge
        {source.data(), 4, 4, 0, 0, 5, 1, path.c_str()},   // wider than the buffer
        {source.data(), 4, 4, -1, 0, 2, 2, path.c_str()},
        {source.data(), 4, 4, 0, 0, 2, 0, path.c_str()},
        {source.data(), 4, -4, 0, 0, 1, 1, path.c_str()},
        {source.data(), 4, 4, 0x7FFFFFFF, 0, 2, 2, path.c_str()},
        {nullptr, 4, 4, 0, 0, 2, 2, path.c_str()},
        {source.data(), 4, 4, 0, 0, 2, 2, nullptr},
    };
    for (const SRow& r : rows) {
        SCOPED_TRACE(&r - rows);
        for (bool chroma : {true, false})
            EXPECT_EQ(hvn::E_BAD_ARG,
                      CaliDataIO::CaliSaveCoefToFile(r.buffer, r.W, r.H, r.x, r.y, r.w, r.h, chroma, r.path));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    int32_t w = 0;
    int32_t h = 0;
    std::vector<float> out(16 * kFileCellFloats);
    EXPECT_EQ(hvn::E_BAD_ARG, CaliDataIO::CaliGetSizeFromCoefFile(nullptr, &w, &h, true));
    EXPECT_EQ(hvn::E_BAD_ARG, CaliDataIO::CaliGetSizeFromCoefFile(nullptr, &w, &h, false));
    EXPECT_EQ(hvn::E_BAD_ARG, CaliDataIO::CaliLoadCoefFromFile(nullptr, 2, 2, true, path.c_str()));
    EXPECT_EQ(hvn::E_BAD_ARG, CaliDataIO::CaliLoadCoefFromFile(out.data(), 0, 2, false, path.c_str()));
    EXPECT_EQ(hvn::E_BAD_ARG, CaliDataIO::CaliLoadCoefFromFile(out.data(), 2, 2, false, nullptr));
}

// A file larger than the buffer fills it with the file's top-left pixels; a
// smaller one leaves identity matrices where it has no pixels.
TEST(CaliDataIOCoefFiles, LoadsAreCutToTheBuffer)
{
    tqtest::TempDir dir;
    const std::vector<float> ten = FileTestMatrices(10, 10);
    const std::string big = dir.Path() + "/big.9f";
    ASSERT_EQ(0, CaliDataIO::CaliSaveCoefToFile(ten.data(), 10, 10, 0, 0, 10, 10, true, big.c_str()));
    std::vector<float> four(16 * kFileCellFloats, -1.0f);
    ASSERT_GE(CaliDataIO::CaliLoadCoefFromFile(four.data(), 4, 4, true, big.c_str()), 0);
    for (int32_t j = 0; j < 4; ++j) {
        for (int32_t i = 0; i < 4; ++i) {
            for (int k = 0; k < 9; ++k)
                EXPECT_NEAR(FileCell(ten, 10, i, j)[k], FileCell(four, 4, i, j)[k], 1e-6f) << i << "," << j;
        }
    }

    const std::vector<float> two = FileTestMatrices(2, 2);
    const std::string small = dir.Path() + "/small.3f";
    ASSERT_EQ(0, CaliDataIO::CaliSaveCoefToFile(two.data(), 2, 2, 0, 0, 2, 2, false, small.c_str()));
    std::fill(four.begin(), four.end(), -1.0f);
    ASSERT_GE(CaliDataIO::CaliLoadCoefFromFile(four.data(), 4, 4, false, small.c_str()), 0);
    for (int32_t j = 0; j < 4; ++j) {
        for (int32_t i = 0; i < 4; ++i) {
            const float* got = FileCell(four, 4, i, j);
            if (i < 2 && j < 2) {
                for (int k = 0; k < 9; k += 4)
                    EXPECT_NEAR(FileCell(two, 2, i, j)[k], got[k], 1e-6f) << i << "," << j;
                continue;
            }
            for (int k = 0; k < 9; ++k)
                EXPECT_EQ(k % 4 == 0 ? 1.0f : 0.0f, got[k]) << i << "," << j << " element " << k;
        }
    }
}

// A 9f file through the 3f bridge, a missing file or junk: the loader's
// code, and the buffer keeps what it held.
TEST(CaliDataIOCoefFiles, FailedLoadKeepsTheBuffer)
{
    tqtest::TempDir dir;
    const std::vector<float> source = FileTestMatrices(3, 3);
    const std::string chroma = dir.Path() + "/c.9f";
    ASSERT_EQ(0, CaliDataIO::CaliSaveCoefToFile(source.data(), 3, 3, 0, 0, 3, 3, true, chroma.c_str()));
    const std::string junk = dir.Path() + "/junk.3f";
    {
        std::FILE* f = std::fopen(junk.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs("junk", f);
        std::fclose(f);
    }
    const std::string missing = dir.Path() + "/missing.3f";
    for (const std::string& path : {chroma, junk, missing}) {
        SCOPED_TRACE(path);
        std::vector<float> out(9 * kFileCellFloats, 0.25f);
        int32_t w = 0;
        int32_t h = 0;
        const int32_t sized = CaliDataIO::CaliGetSizeFromCoefFile(path.c_str(), &w, &h, false);
        const int32_t loaded = CaliDataIO::CaliLoadCoefFromFile(out.data(), 3, 3, false, path.c_str());
        EXPECT_LT(loaded, 0);
        EXPECT_LT(sized, 0);
        for (float v : out)
            EXPECT_EQ(0.25f, v);
    }
}
