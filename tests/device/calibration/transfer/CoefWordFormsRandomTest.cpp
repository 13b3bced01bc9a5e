// The word forms over random coefficients and areas that cross tile
// borders: every field of every word is decoded back from the images with
// this test's own bit table, the marker bits hold the form's marker and
// every other bit is zero; row checks close the rows of the module images.
#include "CoefImageFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using coeftest::Crc;
using coeftest::ImageFixture;

namespace {

// Bits wordHi..wordLo of word `word` lie in image `image`, byte `byte`, from
// bit byteHi down.
struct Field {
    int word;
    int wordHi;
    int wordLo;
    int image;
    int byte;
    int byteHi;
};

const std::vector<Field> kChromaWord = {
    {1, 15, 14, 0, 0, 7}, {0, 15, 10, 0, 0, 5}, {0, 9, 2, 0, 1, 7},   {2, 15, 8, 0, 2, 7},  {2, 7, 2, 0, 3, 5},
    {1, 13, 12, 0, 4, 7}, {4, 15, 10, 0, 4, 5}, {4, 9, 2, 0, 5, 7},   {1, 11, 10, 0, 6, 7}, {8, 15, 10, 0, 6, 5},
    {8, 9, 2, 0, 7, 7},   {1, 9, 8, 1, 0, 7},   {3, 15, 10, 1, 0, 5}, {3, 9, 2, 1, 1, 7},   {1, 7, 6, 1, 2, 7},
    {5, 15, 10, 1, 2, 5}, {5, 9, 2, 1, 3, 7},   {1, 5, 4, 1, 4, 7},   {6, 15, 10, 1, 4, 5}, {6, 9, 2, 1, 5, 7},
    {1, 3, 2, 1, 6, 7},   {7, 15, 10, 1, 6, 5}, {7, 9, 2, 1, 7, 7},
};
const std::vector<Field> kBrightWord = {
    {0, 15, 10, 0, 0, 5}, {0, 9, 2, 0, 1, 7}, {1, 15, 10, 0, 4, 5},
    {1, 9, 2, 0, 5, 7},   {2, 15, 10, 0, 6, 5}, {2, 9, 2, 0, 7, 7},
};
const std::vector<Field> kChromaSplit = {
    {0, 15, 12, 0, 0, 3}, {0, 11, 4, 0, 1, 7},  {4, 15, 8, 0, 2, 7},  {4, 7, 4, 0, 3, 5},  {8, 15, 12, 0, 4, 3},
    {8, 11, 4, 0, 5, 7},  {1, 15, 8, 0, 6, 7},  {1, 7, 6, 0, 7, 7},   {2, 15, 14, 0, 7, 1}, {6, 15, 14, 1, 1, 7},
    {7, 15, 14, 1, 1, 5}, {3, 15, 14, 1, 1, 3}, {5, 15, 14, 1, 1, 1}, {2, 13, 6, 1, 3, 7},  {6, 13, 6, 1, 4, 7},
    {7, 13, 6, 1, 5, 7},  {3, 13, 6, 1, 6, 7},  {5, 13, 6, 1, 7, 7},
};

struct Form {
    const char* name;
    bool chroma;
    const std::vector<Field>* fields;
    const char* markers; // pixels 0..7 of the area: '0' none, '1' 01, 'o' option
    bool rowCheck;
};

// Checks every pixel of the images of a width x height area against the
// words; the marker pattern follows the pixel index.
void CheckImages(const Form& f, const std::vector<std::vector<uint16_t>>& words, int32_t width, int32_t height,
                 const uint8_t* const images[2], uint8_t option)
{
    const size_t stride = size_t(width) * 8 + (f.rowCheck ? 4 : 0);
    const int planes = f.chroma ? 2 : 1;
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t x = 0; x < width; ++x) {
            const size_t i = size_t(r) * size_t(width) + size_t(x);
            uint8_t covered[2][8] = {};
            for (const Field& fd : *f.fields) {
                const int n = fd.wordHi - fd.wordLo + 1;
                const uint8_t b = images[fd.image][size_t(r) * stride + size_t(x) * 8 + size_t(fd.byte)];
                const uint32_t got = (uint32_t(b) >> (fd.byteHi - n + 1)) & ((1u << n) - 1);
                const uint32_t want = (uint32_t(words[i][size_t(fd.word)]) >> fd.wordLo) & ((1u << n) - 1);
                ASSERT_EQ(want, got) << f.name << " pixel " << i << " word " << fd.word << " bits " << fd.wordHi
                                     << ".." << fd.wordLo;
                covered[fd.image][fd.byte] |= uint8_t(((1u << n) - 1) << (fd.byteHi - n + 1));
            }
            const uint8_t* first = images[0] + size_t(r) * stride + size_t(x) * 8;
            const char m = i < 8 ? f.markers[i] : '0';
            const uint32_t marker = m == 'o' ? uint32_t(option & 3) : uint32_t(m - '0');
            ASSERT_EQ(marker, uint32_t(first[3] >> 6)) << f.name << " pixel " << i;
            covered[0][3] |= 0xC0;
            for (int p = 0; p < planes; ++p)
                for (int k = 0; k < 8; ++k)
                    ASSERT_EQ(0, images[p][size_t(r) * stride + size_t(x) * 8 + size_t(k)] & ~covered[p][k])
                        << f.name << " pixel " << i << " image " << p << " byte " << k << ": stray bits";
        }
        if (f.rowCheck) {
            for (int p = 0; p < planes; ++p) {
                const uint8_t* row = images[p] + size_t(r) * stride;
                ASSERT_EQ(Crc(row, size_t(width) * 8), tq::LoadU32LE(row + size_t(width) * 8))
                    << f.name << " row " << r << " image " << p;
            }
        }
    }
}

} // namespace

// Random words in random areas across the tile borders of an object larger
// than one tile; module images and card-level pixels of every word form.
TEST(CoefWordFormsRandom, EveryFieldLandsWhereItsTableSays)
{
    std::mt19937 rng(20261218);
    constexpr int32_t kObjW = 300;
    constexpr int32_t kObjH = 150;
    const Form forms[] = {
        {"chroma word images", true, &kChromaWord, "111o0000", true},
        {"chroma word pixels", true, &kChromaWord, "111o0000", false},
        {"chroma split images", true, &kChromaSplit, "111o0000", true},
        {"bright word image", false, &kBrightWord, "101o0000", true},
        {"bright word pixels", false, &kBrightWord, "101o0000", false},
    };
    for (int round = 0; round < 4; ++round) {
        // Areas across x = 256 and y = 128.
        const int32_t left = 200 + int32_t(rng() % 56);
        const int32_t top = 90 + int32_t(rng() % 38);
        const int32_t width = 257 - left + int32_t(rng() % (kObjW - 257));
        const int32_t height = 129 - top + int32_t(rng() % (kObjH - 129));
        const uint8_t option = uint8_t(rng());
        const size_t n = size_t(width) * size_t(height);
        for (const Form& f : forms) {
            ImageFixture s(f.chroma, false, kObjW, kObjH);
            s.io->SetTransferOption(option);
            std::vector<std::vector<uint16_t>> words(n, std::vector<uint16_t>(f.chroma ? 9 : 3));
            for (auto& w : words)
                for (auto& v : w)
                    v = uint16_t(rng());
            SCoefBufPair pair;
            ASSERT_TRUE(pair.Allocate(size_t(height) * (size_t(width) * 8 + 4)));
            int32_t result = -1;
            const SRect area{left, top, left + width, top + height};
            const std::string name = f.name;
            if (f.chroma) {
                std::vector<S9WordCoef> records(n);
                for (size_t i = 0; i < n; ++i)
                    for (int k = 0; k < 9; ++k)
                        records[i].w[k] = words[i][size_t(k)];
                ASSERT_EQ(0, s.Coef().SetChromaCoefData(left, top, width, height, records.data()));
                std::vector<S9WordCoef> scratch(n);
                if (name == "chroma word images")
                    result = s.io->BuildChromaWordImages(pair, scratch.data(), area);
                else if (name == "chroma word pixels")
                    result = s.io->BuildChromaWordPixels(pair, scratch.data(), area, false);
                else
                    result = s.io->BuildChromaSplitImages(pair, scratch.data(), area);
            } else {
                std::vector<S3WordCoef> records(n);
                for (size_t i = 0; i < n; ++i)
                    for (int k = 0; k < 3; ++k)
                        records[i].w[k] = words[i][size_t(k)];
                ASSERT_EQ(0, s.Coef().SetBrightCoefData(left, top, width, height, records.data()));
                std::vector<S3WordCoef> scratch(n);
                if (name == "bright word image")
                    result = s.io->BuildBrightWordImage(pair, scratch.data(), area);
                else
                    result = s.io->BuildBrightWordPixels(pair, scratch.data(), area, false, false);
            }
            ASSERT_EQ(0, result) << f.name;
            const uint8_t* const images[2] = {pair.first, pair.second};
            CheckImages(f, words, width, height, images, option);
            if (HasFatalFailure())
                return;
        }
    }
}
