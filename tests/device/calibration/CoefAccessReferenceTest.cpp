// The rectangle operations of the four coefficient classes against a
// pixel-by-pixel reference: random rectangles on objects whose sizes sit
// around the tile borders, every raw setter, fill and getter (and the float,
// matrix and byte setters of the brightness and chroma classes) compared
// with the same work done one pixel at a time.
#include "CoefClasses.h"

#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"
#include "tqcommon/ResultCodes.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

using coefclasses::SharedData;

// The pixels a store of a size holds: every tile covering the size.
struct SExtent {
    // Sizes round up to whole tiles of 256 by 128: 257 by 129 gives extents of 512 by 256, while
    // 256 by 128 stays as it is.
    int64_t width, height, extW, extH;
    SExtent(int64_t w, int64_t h) : width(w), height(h), extW((w + 255) / 256 * 256), extH((h + 127) / 128 * 128) {}
    bool Holds(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < extW && y < extH; }
    // The writers' clipping; false where they refuse.
    bool Clip(int64_t x, int64_t y, int64_t& w, int64_t& h) const
    {
        // Only a start strictly past the size is refused. A start exactly on the edge passes and
        // clips to nothing: width 255 with x 255 gives w 0, so the writer is expected to return 0
        // and change no pixel. On refusal w and h keep their values, and the caller must pass a
        // non-negative x and y.
        if (x > width || y > height)
            return false;
        w = std::min(w, width - x);
        h = std::min(h, height - y);
        return true;
    }
};

// Expected contents of a store, one record per pixel in row order over the full tile extents, so
// pixels past the size but inside the tiles are tracked too.
template <class Rec>
struct SModel {
    SExtent ext;
    std::vector<Rec> px;
    SModel(const SExtent& e, const Rec& neutral) : ext(e), px(size_t(e.extW * e.extH), neutral) {}
    // No range check here: callers clip the coordinates or test them with Holds first.
    Rec& At(int64_t x, int64_t y) { return px[size_t(y * ext.extW + x)]; }
};

// Compares raw bytes, so equality is exact and Rec must be free of padding.
template <class Rec>
bool SameRecord(const Rec& a, const Rec& b)
{
    return std::memcmp(&a, &b, sizeof(Rec)) == 0;
}

// What one class offers for its own record type.
template <class Rec>
struct SRecordOps {
    // All three rectangle calls take x, y, w, h. The two writers clip that rectangle to the size,
    // the reader does not.
    std::function<int32_t(int32_t, int32_t, int32_t, int32_t, const Rec&)> fill;
    std::function<int32_t(int32_t, int32_t, int32_t, int32_t, const Rec*)> setData;
    std::function<int32_t(int32_t, int32_t, int32_t, int32_t, Rec*)> getData;
    std::function<Rec(int32_t, int32_t)> getPixel;
    std::function<int32_t(int32_t, int32_t, const Rec&)> setPixel;
};

// The seed is fixed, so a failing run repeats with the same standard library. Each draw advances
// the one generator, so adding or moving a draw changes all the values after it.
struct SRandom {
    std::mt19937 gen;
    explicit SRandom(uint32_t seed) : gen(seed) {}
    // Both bounds are included.
    int32_t Int(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(gen); }
    uint16_t Word() { return uint16_t(Int(0, 0xFFFF)); }
    template <class Rec>
    Rec Record()
    {
        Rec r;
        for (uint16_t& w : r.w)
            w = Word();
        return r;
    }
};

template <class Rec>
void ExpectModel(SModel<Rec>& model, const SRecordOps<Rec>& ops, const char* what)
{
    // Reads the full tile extents in one call rather than just the rectangle last touched, so a
    // write that strays outside its rectangle also shows up as a mismatch.
    std::vector<Rec> all(model.px.size());
    ASSERT_EQ(0, ops.getData(0, 0, int32_t(model.ext.extW), int32_t(model.ext.extH), all.data())) << what;
    // A failing index is turned back into coordinates for the message: with extents 512 wide,
    // index 600 is pixel 88,1.
    for (size_t i = 0; i < all.size(); ++i)
        ASSERT_TRUE(SameRecord(all[i], model.px[i]))
            << what << " pixel " << i % model.ext.extW << "," << i / model.ext.extW;
}

// Random raw fills, copies in and copies out; the model does each pixel alone.
template <class Rec>
void RunRecordOps(CColorCorrectCoef& coef, const SRecordOps<Rec>& ops, const Rec& neutral, uint32_t seed)
{
    tqtest::AssertCapture quiet;
    SRandom rnd(seed);
    // One short of a tile, exactly one tile, one past it in both directions (2 by 2 tiles), and
    // 300 by 257, which needs 2 by 3 tiles. The last size stays set on the object, and the tests
    // go on working with it after this function returns.
    const SExtent sizes[] = {{255, 127}, {256, 128}, {257, 129}, {300, 257}};
    for (const SExtent& ext : sizes) {
        // The model starts neutral for each size, so SetSize must reset every pixel, even from 255
        // by 127 to 256 by 128, where the tile extents stay the same.
        ASSERT_EQ(0, coef.SetSize(int32_t(ext.width), int32_t(ext.height)));
        SModel<Rec> model(ext, neutral);
        for (int round = 0; round < 40; ++round) {
            // Starts run up to three past the size, which covers ordinary rectangles, empty ones
            // on the edge and refused ones.
            const int32_t x = rnd.Int(0, int32_t(ext.width) + 3), y = rnd.Int(0, int32_t(ext.height) + 3);
            const int32_t w = rnd.Int(1, 400), h = rnd.Int(1, 200);
            // Clipping works on copies: the class gets the raw w and h and has to clip for itself,
            // while cw and ch say what it should have done.
            int64_t cw = w, ch = h;
            const bool inside = ext.Clip(x, y, cw, ch);
            switch (rnd.Int(0, 3)) {
            case 0: { // fill
                const Rec r = rnd.Record<Rec>();
                ASSERT_EQ(inside ? 0 : E_FAIL, ops.fill(x, y, w, h, r)) << "fill";
                // With inside in the loop condition, a refused call leaves the model as it was,
                // and the check after the switch then proves that the store did not change either.
                for (int64_t j = 0; inside && j < ch; ++j)
                    for (int64_t i = 0; i < cw; ++i)
                        model.At(x + i, y + j) = r;
                break;
            }
            case 1: { // raw records in, row stride the clipped width
                // At least one record is allocated, so data() is a real pointer even when the
                // rectangle clips to nothing.
                std::vector<Rec> src(size_t(std::max<int64_t>(cw, 1) * std::max<int64_t>(ch, 1)));
                for (Rec& r : src)
                    r = rnd.Record<Rec>();
                ASSERT_EQ(inside ? 0 : E_FAIL, ops.setData(x, y, w, h, src.data())) << "set data";
                // Source rows follow each other at the clipped width. With width 257, x 250 and w
                // 100, cw is 7, so the second row starts at src[7] and not at src[100].
                for (int64_t j = 0; inside && j < ch; ++j)
                    for (int64_t i = 0; i < cw; ++i)
                        model.At(x + i, y + j) = src[size_t(j * cw + i)];
                break;
            }
            case 2: { // raw records out: no clipping, a rectangle off the tiles fails
                std::vector<Rec> out(size_t(w) * size_t(h));
                // Testing the far corner is enough, since x and y are not negative and w and h are
                // at least 1. With width 257, x 250 and w 100 the last column is 349, inside the
                // 512 of the tiles, so all 100 columns are read where a writer would stop after 7.
                const bool onTiles = ext.Holds(x + w - 1, y + h - 1);
                const int32_t rc = ops.getData(x, y, w, h, out.data());
                // The literal does not fit a signed 32-bit value, so it is cast to compare equal
                // to the returned code.
                ASSERT_EQ(onTiles ? 0 : int32_t(0xE0830001), rc) << "get data";
                for (int64_t j = 0; onTiles && j < h; ++j)
                    for (int64_t i = 0; i < w; ++i)
                        ASSERT_TRUE(SameRecord(out[size_t(j * w + i)], model.At(x + i, y + j)));
                break;
            }
            default: { // single pixels, also past the size inside the tiles
                const Rec r = rnd.Record<Rec>();
                // The range ends three past the tile extents: at 256 wide, columns 256 to 259 must
                // be refused.
                const int32_t px = rnd.Int(0, int32_t(ext.extW) + 3), py = rnd.Int(0, int32_t(ext.extH) + 3);
                const bool held = ext.Holds(px, py);
                ASSERT_EQ(held ? 0 : E_FAIL, ops.setPixel(px, py, r));
                if (held)
                    model.At(px, py) = r;
                // A pixel off the tiles reads as the neutral record; a held one must give back
                // what was just written.
                ASSERT_TRUE(SameRecord(held ? r : neutral, ops.getPixel(px, py)));
                break;
            }
            }
            // Checking the whole store after each operation ties a mismatch to the operation that
            // caused it.
            ExpectModel(model, ops, "after a random operation");
        }
    }
}

// One element as floats over a clipped rectangle, against the pixel getter.
void RunElementReads(CColorCorrectCoef& coef, int32_t elements, const std::function<uint16_t(int32_t, int32_t, int32_t)>& word,
                     uint32_t seed)
{
    SRandom rnd(seed);
    // Works on the size and contents the object already has, so the caller must have set and
    // filled it before.
    const SExtent ext(coef.GetWidth(), coef.GetHeight());
    for (int round = 0; round < 20; ++round) {
        const int32_t x = rnd.Int(0, int32_t(ext.width) + 2), y = rnd.Int(0, int32_t(ext.height) + 2);
        const int32_t w = rnd.Int(1, 400), h = rnd.Int(1, 200), e = rnd.Int(0, elements - 1);
        int64_t cw = w, ch = h;
        const bool inside = ext.Clip(x, y, cw, ch);
        // The prefill of -1 can't come from a word divided by 65535, so an element left unwritten
        // fails the comparison. The buffer has room for the unclipped rectangle, but results are
        // packed at the clipped width.
        std::vector<float> out(size_t(w) * size_t(h), -1.0f);
        ASSERT_EQ(inside ? 0 : E_FAIL, coef.GetRectCoefValue(e, x, y, w, h, out.data()));
        // Floats are compared exactly: the class must produce the same value as word / 65535.0f,
        // so 65535 reads as 1.0.
        for (int64_t j = 0; inside && j < ch; ++j)
            for (int64_t i = 0; i < cw; ++i)
                ASSERT_EQ(float(word(e, int32_t(x + i), int32_t(y + j))) / 65535.0f, out[size_t(j * cw + i)]);
    }
}

} // namespace

// Raw records of the brightness class, then its gain, matrix and byte setters and element reads.
TEST(CoefAccessReference, Brightness)
{
    CCNewBrightCorrectCoef coef(&SharedData());
    // The lambdas hold coef by reference, so ops must not be used after coef is gone.
    SRecordOps<S3WordCoef> ops;
    ops.fill = [&](int32_t x, int32_t y, int32_t w, int32_t h, const S3WordCoef& r) { return coef.FillBrightCoef(x, y, w, h, &r); };
    ops.setData = [&](int32_t x, int32_t y, int32_t w, int32_t h, const S3WordCoef* r) { return coef.SetBrightCoefData(x, y, w, h, r); };
    ops.getData = [&](int32_t x, int32_t y, int32_t w, int32_t h, S3WordCoef* r) { return coef.GetBrightCoefData(x, y, w, h, r); };
    ops.getPixel = [&](int32_t x, int32_t y) { return coef.GetPixelBrightCoefData(x, y); };
    ops.setPixel = [&](int32_t x, int32_t y, const S3WordCoef& r) { return coef.SetPixelBrightCoefData(x, y, &r); };
    RunRecordOps(coef, ops, kNeutral3WordCoef, 11);

    // Gains (no clipping: pixels past the size inside the tiles are written),
    // matrices (diagonal, clipped) and bytes (clipped), each against one pixel at a time.
    tqtest::AssertCapture quiet;
    SRandom rnd(12);
    const SExtent ext(coef.GetWidth(), coef.GetHeight());
    SModel<S3WordCoef> model(ext, kNeutral3WordCoef);
    std::vector<S3WordCoef> all(model.px.size());
    ASSERT_EQ(0, coef.GetBrightCoefData(0, 0, int32_t(ext.extW), int32_t(ext.extH), all.data()));
    // The rounds below start from whatever the random record operations left behind, not from
    // neutral, so pixels they should leave alone hold varied values.
    model.px = all;
    for (int round = 0; round < 30; ++round) {
        const int32_t x = rnd.Int(0, int32_t(ext.width) + 2), y = rnd.Int(0, int32_t(ext.height) + 2);
        const int32_t w = rnd.Int(1, 400), h = rnd.Int(1, 200);
        int64_t cw = w, ch = h;
        const bool inside = ext.Clip(x, y, cw, ch);
        const int kind = round % 3;
        // Size and row stride of the source: gains are laid out for the full w by h, matrices and
        // bytes for the clipped rectangle.
        const int64_t sw = kind == 0 ? w : cw, sh = kind == 0 ? h : ch;
        // Sized for the largest layout, nine floats per pixel. Gains and bytes use three values
        // per pixel and leave the rest unread.
        std::vector<float> f(size_t(std::max<int64_t>(sw, 1) * std::max<int64_t>(sh, 1)) * 9);
        std::vector<uint8_t> b(f.size());
        // Values reach 70000 / 65535, about 1.07, so that some gains exceed 1 and have to
        // saturate.
        for (float& v : f)
            v = float(rnd.Int(0, 70000)) / 65535.0f;
        for (uint8_t& v : b)
            v = uint8_t(rnd.Int(0, 63));
        int32_t rc = 0;
        if (kind == 0)
            rc = coef.SetBrightCoef(x, y, w, h, f.data());
        else if (kind == 1)
            rc = coef.SetCoef(x, y, w, h, f.data());
        else
            rc = coef.SetCoefFromBytes(x, y, w, h, b.data());
        // Reads as (kind == 0 || inside) ? 0 : E_FAIL: gains succeed even when they start past the
        // size.
        ASSERT_EQ(kind == 0 || inside ? 0 : E_FAIL, rc);
        for (int64_t j = 0; rc == 0 && j < sh; ++j) {
            for (int64_t i = 0; i < sw; ++i) {
                // Gains can run off the tiles, where they are dropped without an error. Skipping
                // here also keeps At within its range.
                if (!ext.Holds(x + i, y + j))
                    continue;
                const size_t k = size_t(j * sw + i);
                S3WordCoef& m = model.At(x + i, y + j);
                for (int c = 0; c < 3; ++c) {
                    // Gains are three floats in a row. A matrix has nine, of which the diagonal at
                    // 0, 4 and 8 is taken and the other six have no effect.
                    const float v = kind == 0 ? f[k * 3 + c] : f[k * 9 + 4 * c];
                    // Truncated to 64 bits before the limit is applied: about 70000 must become
                    // 65535, whereas narrowing straight to 16 bits would wrap it to about 4464.
                    const int64_t t = int64_t(std::trunc(65535.0f * v));
                    // Bytes scale from 0..63 to the full word and are cut, not rounded: 31 gives
                    // 2031585 / 63 = 32247.38, so 32247, and 63 gives 65535.
                    m.w[c] = kind == 2 ? uint16_t(std::trunc(float(b[k * 3 + c] * 65535) / 63.0f))
                                       : uint16_t(std::min<int64_t>(t, 0xFFFF));
                }
            }
        }
        ExpectModel(model, ops, kind == 0 ? "gains" : kind == 1 ? "matrices" : "bytes");
    }
    // The pixel getter can serve as the reference because the record operations above have already
    // checked it against written values.
    RunElementReads(coef, 3, [&](int32_t e, int32_t x, int32_t y) { return coef.GetPixelBrightCoefData(x, y).w[e]; }, 13);
}

// Raw records of the chroma class, then its matrix and byte setters and element reads.
TEST(CoefAccessReference, Chroma)
{
    CCNewChromaCorrectCoef coef(&SharedData());
    SRecordOps<S9WordCoef> ops;
    ops.fill = [&](int32_t x, int32_t y, int32_t w, int32_t h, const S9WordCoef& r) { return coef.FillChromaCoef(x, y, w, h, &r, nullptr); };
    ops.setData = [&](int32_t x, int32_t y, int32_t w, int32_t h, const S9WordCoef* r) { return coef.SetChromaCoefData(x, y, w, h, r); };
    ops.getData = [&](int32_t x, int32_t y, int32_t w, int32_t h, S9WordCoef* r) { return coef.GetChromaCoefData(x, y, w, h, r); };
    ops.getPixel = [&](int32_t x, int32_t y) { return coef.GetPixelChromaCoefData(x, y); };
    ops.setPixel = [&](int32_t x, int32_t y, const S9WordCoef& r) { return coef.SetPixelCoefData(x, y, &r); };
    RunRecordOps(coef, ops, kNeutral9WordCoef, 21);

    SRandom rnd(22);
    const SExtent ext(coef.GetWidth(), coef.GetHeight());
    SModel<S9WordCoef> model(ext, kNeutral9WordCoef);
    // Loads the current store straight into the model, so words that a byte round leaves alone are
    // compared with their real earlier values.
    ASSERT_EQ(0, coef.GetChromaCoefData(0, 0, int32_t(ext.extW), int32_t(ext.extH), model.px.data()));
    for (int round = 0; round < 20; ++round) {
        const int32_t x = rnd.Int(0, int32_t(ext.width) + 2), y = rnd.Int(0, int32_t(ext.height) + 2);
        const int32_t w = rnd.Int(1, 400), h = rnd.Int(1, 200);
        int64_t cw = w, ch = h;
        const bool inside = ext.Clip(x, y, cw, ch);
        // Even rounds set matrices, odd rounds bytes.
        const bool bytes = round % 2 == 1;
        std::vector<float> f(size_t(std::max<int64_t>(cw, 1) * std::max<int64_t>(ch, 1)) * 9);
        std::vector<uint8_t> b(f.size());
        // Stays at or below 1.0, so the expected words need no upper limit here.
        for (float& v : f)
            v = float(rnd.Int(0, 65535)) / 65535.0f;
        for (uint8_t& v : b)
            v = uint8_t(rnd.Int(0, 63));
        const int32_t rc = bytes ? coef.SetCoefFromBytes(x, y, w, h, b.data()) : coef.SetCoef(x, y, w, h, f.data());
        ASSERT_EQ(inside ? 0 : E_FAIL, rc);
        for (int64_t j = 0; inside && j < ch; ++j) {
            for (int64_t i = 0; i < cw; ++i) {
                const size_t k = size_t(j * cw + i);
                S9WordCoef& m = model.At(x + i, y + j);
                if (bytes) {
                    // A byte record changes just the diagonal words 0, 4 and 8; the other six must
                    // keep what they held. Clearing them would fail the check below.
                    for (int c = 0; c < 3; ++c)
                        m.w[4 * c] = uint16_t(std::trunc(float(b[k * 3 + c] * 65535) / 63.0f));
                } else {
                    // Here all nine floats are stored, in the same order, each truncated.
                    for (int c = 0; c < 9; ++c)
                        m.w[c] = uint16_t(std::trunc(65535.0f * f[k * 9 + c]));
                }
            }
        }
        ExpectModel(model, ops, bytes ? "bytes" : "matrices");
    }
    RunElementReads(coef, 9, [&](int32_t e, int32_t x, int32_t y) { return coef.GetPixelChromaCoefData(x, y).w[e]; }, 23);
}

// Raw records of the virtual brightness class, also filled from 12-word records, and element reads.
TEST(CoefAccessReference, VirtualBrightness)
{
    CVirtualGreenBrightCorrectCoef coef(&SharedData());
    // The pixel getter returns four words packed in 64 bits, with word 0 lowest:
    // 0x0004000300020001 unpacks to 1, 2, 3, 4.
    auto unpack = [](uint64_t v) {
        S4WordCoef r;
        for (int k = 0; k < 4; ++k)
            r.w[k] = uint16_t(v >> (16 * k));
        return r;
    };
    SRecordOps<S4WordCoef> ops;
    ops.fill = [&](int32_t x, int32_t y, int32_t w, int32_t h, const S4WordCoef& r) { return coef.FillVirtualBrightCoef(x, y, w, h, r); };
    ops.setData = [&](int32_t x, int32_t y, int32_t w, int32_t h, const S4WordCoef* r) { return coef.SetVirtualBrightCoefData(x, y, w, h, r); };
    ops.getData = [&](int32_t x, int32_t y, int32_t w, int32_t h, S4WordCoef* r) { return coef.GetVirtualBrightCoefData(x, y, w, h, r); };
    ops.getPixel = [&](int32_t x, int32_t y) { return unpack(coef.GetPixelVirtualBrightCoefData(x, y)); };
    ops.setPixel = [&](int32_t x, int32_t y, const S4WordCoef& r) { return coef.SetPixelVirtualBrightCoefData(x, y, r); };
    RunRecordOps(coef, ops, kNeutral4WordCoef, 31);

    SRandom rnd(32);
    const SExtent ext(coef.GetWidth(), coef.GetHeight());
    SModel<S4WordCoef> model(ext, kNeutral4WordCoef);
    ASSERT_EQ(0, coef.GetVirtualBrightCoefData(0, 0, int32_t(ext.extW), int32_t(ext.extH), model.px.data()));
    for (int round = 0; round < 20; ++round) {
        const int32_t x = rnd.Int(0, int32_t(ext.width) + 2), y = rnd.Int(0, int32_t(ext.height) + 2);
        const int32_t w = rnd.Int(1, 400), h = rnd.Int(1, 200);
        int64_t cw = w, ch = h;
        const bool inside = ext.Clip(x, y, cw, ch);
        // These source records have twelve words although the store keeps four; their rows too are
        // packed at the clipped width.
        std::vector<S12WordCoef> src(size_t(std::max<int64_t>(cw, 1) * std::max<int64_t>(ch, 1)));
        for (S12WordCoef& r : src)
            r = rnd.Record<S12WordCoef>();
        ASSERT_EQ(inside ? 0 : E_FAIL, coef.SetVirtualChromaCoefData(x, y, w, h, src.data()));
        for (int64_t j = 0; inside && j < ch; ++j) {
            for (int64_t i = 0; i < cw; ++i) {
                const S12WordCoef& s = src[size_t(j * cw + i)];
                // Words 0, 5, 6 and 11 become words 0 to 3 of the stored record, and the other
                // eight are ignored. Since all twelve are random, picking a wrong word would
                // almost surely show.
                model.At(x + i, y + j) = S4WordCoef{{s.w[0], s.w[5], s.w[6], s.w[11]}};
            }
        }
        ExpectModel(model, ops, "12-word records");
    }
    RunElementReads(coef, 4, [&](int32_t e, int32_t x, int32_t y) { return unpack(coef.GetPixelVirtualBrightCoefData(x, y)).w[e]; }, 33);
}

// Raw records of the virtual chroma class and element reads.
TEST(CoefAccessReference, VirtualChroma)
{
    CVirtualGreenChromaCorrectCoef coef(&SharedData());
    SRecordOps<S12WordCoef> ops;
    ops.fill = [&](int32_t x, int32_t y, int32_t w, int32_t h, const S12WordCoef& r) { return coef.FillVirtualChromaCoef(x, y, w, h, &r, nullptr); };
    ops.setData = [&](int32_t x, int32_t y, int32_t w, int32_t h, const S12WordCoef* r) { return coef.SetVirtualChromaCoefData(x, y, w, h, r); };
    ops.getData = [&](int32_t x, int32_t y, int32_t w, int32_t h, S12WordCoef* r) { return coef.GetVirtualChromaCoefData(x, y, w, h, r); };
    ops.getPixel = [&](int32_t x, int32_t y) { return coef.GetPixelVirtualChromaCoefData(x, y); };
    ops.setPixel = [&](int32_t x, int32_t y, const S12WordCoef& r) { return coef.SetPixelVirtualChromaCoefData(x, y, &r); };
    RunRecordOps(coef, ops, kNeutral12WordCoef, 41);
    // Covers all twelve elements of the records left in the 300 by 257 store, with a seed of its
    // own so the rectangles differ from those of the other tests.
    RunElementReads(coef, 12, [&](int32_t e, int32_t x, int32_t y) { return coef.GetPixelVirtualChromaCoefData(x, y).w[e]; }, 43);
}
