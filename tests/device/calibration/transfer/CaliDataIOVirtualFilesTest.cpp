// Virtual-pixel coefficient files for a caller's buffer: a rectangle saved
// and loaded back equal, the argument checks that come before any file is
// touched, and a failed load that leaves the buffer alone.
#include "calibration/transfer/CaliDataIO.h"

#include "support/TempHome.h"

#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

template <typename TRecord>
std::vector<TRecord> Pattern(int32_t width, int32_t height)
{
    constexpr size_t kWords = sizeof(TRecord) / 2;
    std::vector<TRecord> out(size_t(width) * size_t(height));
    for (size_t p = 0; p < out.size(); ++p) {
        for (size_t w = 0; w < kWords; ++w)
            out[p].w[w] = uint16_t(0x1000 + 97 * p + 13 * w);
    }
    return out;
}

template <typename TRecord>
bool SameRecords(const TRecord& a, const TRecord& b)
{
    for (size_t w = 0; w < sizeof(TRecord) / 2; ++w) {
        if (a.w[w] != b.w[w])
            return false;
    }
    return true;
}

} // namespace

// A rectangle that touches the buffer's right and bottom edges is saved,
// its size read from the file, and loaded back equal, for both classes.
TEST(CaliDataIOVirtualFiles, RoundTripToTheEdges)
{
    tqtest::TempDir dir;
    const int32_t W = 7;
    const int32_t H = 5;
    const int32_t x = 3;
    const int32_t y = 2;
    const int32_t w = W - x;
    const int32_t h = H - y;

    const std::string chromaPath = dir.Path() + "/chroma.coef";
    const auto chroma = Pattern<S12WordCoef>(W, H);
    ASSERT_EQ(0, CaliDataIO::CaliSaveVirtualChromaCoefToFile(chroma.data(), W, H, x, y, w, h, chromaPath.c_str()));
    int32_t fw = 0;
    int32_t fh = 0;
    ASSERT_EQ(0, CaliDataIO::CaliGetSizeFromVirtualCoefFile(chromaPath.c_str(), &fw, &fh, true));
    EXPECT_EQ(w, fw);
    EXPECT_EQ(h, fh);
    std::vector<S12WordCoef> chromaBack(size_t(w) * size_t(h));
    ASSERT_EQ(0, CaliDataIO::CaliLoadVirtualChromaCoefFromFile(chromaBack.data(), w, h, chromaPath.c_str()));
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            SCOPED_TRACE(j * 100 + i);
            EXPECT_TRUE(SameRecords(chroma[size_t((y + j) * W + x + i)], chromaBack[size_t(j * w + i)]));
        }
    }

    const std::string brightPath = dir.Path() + "/bright.coef";
    const auto bright = Pattern<S4WordCoef>(W, H);
    ASSERT_EQ(0, CaliDataIO::CaliSaveVirtualBrightCoefToFile(bright.data(), W, H, x, y, w, h, brightPath.c_str()));
    ASSERT_EQ(0, CaliDataIO::CaliGetSizeFromVirtualCoefFile(brightPath.c_str(), &fw, &fh, false));
    EXPECT_EQ(w, fw);
    std::vector<S4WordCoef> brightBack(size_t(w) * size_t(h));
    ASSERT_EQ(0, CaliDataIO::CaliLoadVirtualBrightCoefFromFile(brightBack.data(), w, h, brightPath.c_str()));
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i)
            EXPECT_TRUE(SameRecords(bright[size_t((y + j) * W + x + i)], brightBack[size_t(j * w + i)]));
    }
    // Each class reads only its own files.
    EXPECT_LT(CaliDataIO::CaliGetSizeFromVirtualCoefFile(brightPath.c_str(), &fw, &fh, true), 0);
}

// Arguments are checked before any file is made: one pixel past the
// buffer, negative origins, empty sizes and null pointers.
TEST(CaliDataIOVirtualFiles, ArgumentsCheckedFirst)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/refused.coef";
    const auto chroma = Pattern<S12WordCoef>(4, 4);
    struct SRow {
        const void* buffer;
        int32_t W, H, x, y, w, h;
        const char* path;
    };
    const SRow rows[] = {
        {chroma.data(), 4, 4, 1, 0, 4, 4, path.c_str()},  // x + w = W + 1
        {chroma.data(), 4, 4, 0, 1, 4, 4, path.c_str()},  // y + h = H + 1
        {chroma.data(), 4, 4, -1, 0, 2, 2, path.c_str()},
        {chroma.data(), 4, 4, 0, 0, 0, 2, path.c_str()},
        {chroma.data(), 0, 4, 0, 0, 1, 1, path.c_str()},
        {nullptr, 4, 4, 0, 0, 2, 2, path.c_str()},
        {chroma.data(), 4, 4, 0, 0, 2, 2, nullptr},
        {chroma.data(), 4, 4, 0x7FFFFFFF, 0, 2, 2, path.c_str()},
    };
    for (const SRow& r : rows) {
        SCOPED_TRACE(&r - rows);
        EXPECT_EQ(hvn::E_BAD_ARG, CaliDataIO::CaliSaveVirtualChromaCoefToFile(r.buffer, r.W, r.H, r.x, r.y, r.w,
                                                                              r.h, r.path));
        EXPECT_EQ(hvn::E_BAD_ARG, CaliDataIO::CaliSaveVirtualBrightCoefToFile(r.buffer, r.W, r.H, r.x, r.y, r.w,
                                                                              r.h, r.path));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    std::vector<S12WordCoef> out(4);
    int32_t w = 0;
    int32_t h = 0;
    EXPECT_EQ(hvn::E_BAD_ARG, CaliDataIO::CaliLoadVirtualChromaCoefFromFile(nullptr, 2, 2, path.c_str()));
    EXPECT_EQ(hvn::E_BAD_ARG, CaliDataIO::CaliLoadVirtualChromaCoefFromFile(out.data(), 0, 2, path.c_str()));
    EXPECT_EQ(hvn::E_BAD_ARG, CaliDataIO::CaliLoadVirtualBrightCoefFromFile(out.data(), 2, 2, nullptr));
    EXPECT_EQ(hvn::E_BAD_ARG, CaliDataIO::CaliGetSizeFromVirtualCoefFile(nullptr, &w, &h, true));
    EXPECT_EQ(hvn::E_BAD_ARG, CaliDataIO::CaliGetSizeFromVirtualCoefFile(path.c_str(), nullptr, &h, false));
}

// A file that is missing, or not a coefficient file, loads as E_FAIL and
// the caller's buffer keeps what it held.
TEST(CaliDataIOVirtualFiles, FailedLoadLeavesTheBuffer)
{
    tqtest::TempDir dir;
    const std::string missing = dir.Path() + "/missing.coef";
    const std::string junk = dir.Path() + "/junk.coef";
    {
        std::FILE* f = std::fopen(junk.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs("not a coefficient file at all, just text", f);
        std::fclose(f);
    }
    for (const std::string& path : {missing, junk}) {
        SCOPED_TRACE(path);
        auto chroma = Pattern<S12WordCoef>(3, 3);
        const auto chromaBefore = chroma;
        EXPECT_EQ(E_FAIL, CaliDataIO::CaliLoadVirtualChromaCoefFromFile(chroma.data(), 3, 3, path.c_str()));
        for (size_t p = 0; p < chroma.size(); ++p)
            EXPECT_TRUE(SameRecords(chromaBefore[p], chroma[p]));
        auto bright = Pattern<S4WordCoef>(3, 3);
        const auto brightBefore = bright;
        EXPECT_EQ(E_FAIL, CaliDataIO::CaliLoadVirtualBrightCoefFromFile(bright.data(), 3, 3, path.c_str()));
        for (size_t p = 0; p < bright.size(); ++p)
            EXPECT_TRUE(SameRecords(brightBefore[p], bright[p]));
    }
}
