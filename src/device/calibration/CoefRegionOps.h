#pragma once
// The region operations every coefficient class runs the same way over its
// own record type: one word as a float image, gains through a byte mask,
// the deltas of a gradient and a 3 x 3 colour transform of the matrices.
// A tile missing inside the walk is reported and skipped; the operation
// then answers E_POINTER, whatever the later tiles did.
#include "TQHVNDevice/CoefMask.h"
#include "TQHVNDevice/GradientCoef.h"
#include "calibration/CoefTileOps.h"
#include "calibration/CoefWordRules.h"
#include "tqcommon/Matrix.h"

#include <cmath>
#include <memory>
#include <new>

namespace tqcoef {

// A double product as a word: not-a-number gives 0, values outside the
// word saturate; `round` rounds halves away from zero, else truncates.
inline uint16_t WordFromDouble(double v, bool round)
{
    if (std::isnan(v) || v <= 0.0)
        return 0;
    if (v >= 65535.0)
        return 0xFFFF;
    return uint16_t(round ? std::round(v) : std::trunc(v));
}

// A double as an integer held in a range where halving and sums stay exact
// enough (not-a-number gives 0), rounded halves away from zero.
inline int64_t HeldRound(double v)
{
    if (std::isnan(v))
        return 0;
    if (v > 1e12)
        return int64_t(1000000000000);
    if (v < -1e12)
        return -int64_t(1000000000000);
    return int64_t(std::round(v));
}

template <class Kind>
struct CRegionOps {
    using Tiles = CCoefTiles<Kind>;
    using Rec = typename Kind::Record;
    static constexpr int32_t kWords = Kind::kWords;
    static constexpr int32_t kColumns = Kind::kColumns;
    static constexpr size_t kSize = sizeof(Rec);

    // Word `index` of every pixel of the clipped rectangle as word / 65535
    // into the object-sized image (row stride: the object's width).
    static int32_t ChannelImage(bool hasOperation, CCaliBuf* buf, int32_t index, float* image, int32_t x, int32_t y,
                                int32_t w, int32_t h)
    {
        if (!hasOperation || !buf || x < 0 || y < 0 || w <= 0 || h <= 0)
            return E_FAIL;
        const int64_t width = buf->GetWidth(), height = buf->GetHeight();
        if (x >= width || y >= height)
            return E_FAIL;
        int32_t word = 0;
        if (!Tiles::Element(index, word))
            return E_FAIL;
        if (!image)
            return E_POINTER;
        const int64_t cw = std::min<int64_t>(w, width - x);
        const int64_t ch = std::min<int64_t>(h, height - y);
        int32_t rc = 0;
        WalkRect(*buf, x, y, cw, ch, [&](const STilePart& p) {
            if (!p.tile) {
                ReportMissingTile();
                rc = E_POINTER;
                return true;
            }
            ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t i, int64_t j) {
                image[size_t((y + j) * width + (x + i))] = float(GetWord(rec, word)) / 65535.0f;
            });
            return true;
        });
        return rc;
    }

    // Every pixel whose mask byte m is not 128 gets its class's gain rule
    // with g = pGain[m]; the mask has the object's geometry.
    static int32_t AdjustByMask(bool hasOperation, CCaliBuf* buf, const uint8_t* mask, const SCoefMask* param)
    {
        if (!mask || !param || !param->pGain || !hasOperation)
            return E_POINTER;
        if (!buf)
            return 0;
        const int64_t width = buf->GetWidth();
        return WalkWhole(buf, [&](const STilePart& p) {
            ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t i, int64_t j) {
                const uint8_t m = mask[size_t(j * width + i)];
                if (m == 128)
                    return;
                Rec r = LoadRecord<Rec>(rec);
                GainWords(r.w, kWords, kColumns, param->pGain[m]);
                StoreRecord(rec, r);
            });
        });
    }

    // Adds the gradient's deltas of each tile part to its pixels (gains:
    // the diagonal deltas; matrices: all nine).
    static int32_t ApplyGradient(bool hasOperation, CCaliBuf* buf, const CGradientCoef* gradient)
    {
        static_assert(kWords == 3 || kWords == 9, "gradients apply to the brightness and chroma records");
        if (!gradient || !hasOperation)
            return E_POINTER;
        if (!buf)
            return 0;
        constexpr int32_t perPixel = kColumns == 0 ? 3 : 9;
        std::unique_ptr<float[]> deltas(new (std::nothrow) float[size_t(kTileW * kTileH * perPixel)]);
        if (!deltas)
            return E_FAIL;
        return WalkWhole(buf, [&](const STilePart& p) {
            const size_t count = size_t(p.width) * size_t(p.height) * perPixel;
            std::fill(deltas.get(), deltas.get() + count, 0.0f);
            const int32_t sx = int32_t(p.col), sy = int32_t(p.row); // the whole walk starts at the origin
            bool any = false;
            if constexpr (kColumns == 0)
                any = gradient->ComputeDiagonalDeltas(sx, sy, p.width, p.height, deltas.get());
            else
                any = gradient->ComputeMatrixDeltas(sx, sy, p.width, p.height, deltas.get());
            if (!any)
                return; // no region there: every delta is 0
            ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t i, int64_t j) {
                const float* d = deltas.get() + size_t((j - p.row) * p.width + (i - p.col)) * perPixel;
                Rec r = LoadRecord<Rec>(rec);
                if constexpr (kColumns == 0)
                    BrightDeltaWords(r.w, d);
                else
                    ChromaDeltaWords(r.w, d);
                StoreRecord(rec, r);
            });
        });
    }

    // S' = V x S for every pixel of the clipped rectangle; see the class
    // forms below. Products outside 0..1 saturate.
    static int32_t ApplyColorMatrix(CColorCorrectCoef& owner, bool hasOperation, CCaliBuf* buf, int32_t x, int32_t y,
                                    int32_t w, int32_t h, const float* m, SProgressRange* progress)
    {
        static_assert(kColumns == 3 || kColumns == 4, "colour transforms apply to the matrix records");
        if (!hasOperation)
            return E_POINTER;
        if (x < 0 || y < 0 || owner.GetWidth() < x || owner.GetHeight() < y)
            return hvn::E_BAD_ARG;
        if (!m)
            return E_POINTER;
        if (progress)
            owner.SetProgress(progress);
        if (!buf) {
            ReportMissingStore();
            return E_POINTER;
        }
        const int64_t width = owner.GetWidth(), height = owner.GetHeight();
        const int64_t cw = std::min<int64_t>(w, width - x);
        const int64_t ch = std::min<int64_t>(h, height - y);
        if (cw <= 0 || ch <= 0)
            return 0;

        constexpr int32_t n = kColumns; // 3 x 3 for the chroma class, widened 4 x 4 for the virtual one
        CMatrix<double> v(n, n), s(n, n), out(n, n);
        BuildTransform(v, m);
        // Progress counts the tile parts the walk visits, so the last report
        // is 1.0 wherever the rectangle starts.
        const double divisor = double((x + cw - 1) / kTileW - x / kTileW + 1) *
                               double((y + ch - 1) / kTileH - y / kTileH + 1);
        int64_t done = 0;
        bool missing = false;
        int32_t cancelled = 0;
        WalkRect(*buf, x, y, cw, ch, [&](const STilePart& p) {
            if (!p.tile || p.width <= 0 || p.height <= 0) {
                ReportMissingTile();
                missing = true;
            } else {
                ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t, int64_t) {
                    Rec r = LoadRecord<Rec>(rec);
                    ToMatrix(r, s);
                    v.Multiply(s, out);
                    FromMatrix(out, r);
                    StoreRecord(rec, r);
                });
            }
            ++done;
            if (progress) {
                const int32_t report = owner.ReportProgress(float(double(done) / divisor), true);
                if (report < 0) {
                    cancelled = report;
                    return false;
                }
            }
            return true;
        });
        if (cancelled)
            return cancelled;
        return missing ? E_POINTER : 0;
    }

private:
    // The whole-object walk of (0, 0, W, H): parts without a tile are
    // reported and make the result E_POINTER.
    template <class F>
    static int32_t WalkWhole(CCaliBuf* buf, F&& onTile)
    {
        int32_t rc = 0;
        WalkRect(*buf, 0, 0, int64_t(buf->GetWidth()), int64_t(buf->GetHeight()), [&](const STilePart& p) {
            if (!p.tile) {
                ReportMissingTile();
                rc = E_POINTER;
            } else {
                onTile(p);
            }
            return true;
        });
        return rc;
    }

    static void CheckSquare4(const CMatrix<double>& mat)
    {
        const SMatrixDim& mulSize = mat.Dim();
        TQ_ASSERT_MSG(4 == mulSize.cx && 4 == mulSize.cy, "4 == mulSize.cx && 4 == mulSize.cy");
    }

    // V[r][k] = m[3r + k]; the virtual form widens V to the four sub-pixels
    // (R, G1, G2, B), each green row taking its own green column.
    static void BuildTransform(CMatrix<double>& v, const float* m)
    {
        if constexpr (kColumns == 3) {
            for (int32_t r = 0; r < 3; ++r)
                for (int32_t k = 0; k < 3; ++k)
                    v.At(r, k) = double(m[3 * r + k]);
        } else {
            CheckSquare4(v);
            const double rows[4][4] = {
                {m[0], m[1], m[1], m[2]},
                {m[3], m[4], 0.0, m[5]},
                {m[3], 0.0, m[4], m[5]},
                {m[6], m[7], m[7], m[8]},
            };
            for (int32_t r = 0; r < 4; ++r)
                for (int32_t k = 0; k < 4; ++k)
                    v.At(r, k) = rows[r][k];
        }
    }

    // The record as a matrix of word / 65535. The virtual form splits the
    // green row into one row per green sub-pixel, each without the other
    // green's column.
    static void ToMatrix(const Rec& r, CMatrix<double>& s)
    {
        if constexpr (kColumns == 3) {
            for (int32_t row = 0; row < 3; ++row)
                for (int32_t c = 0; c < 3; ++c)
                    s.At(row, c) = double(r.w[3 * row + c]) / 65535.0;
        } else {
            CheckSquare4(s);
            for (int32_t c = 0; c < 4; ++c) {
                const double green = double(r.w[4 + c]) / 65535.0;
                s.At(0, c) = double(r.w[c]) / 65535.0;
                s.At(1, c) = c == 2 ? 0.0 : green;
                s.At(2, c) = c == 1 ? 0.0 : green;
                s.At(3, c) = double(r.w[8 + c]) / 65535.0;
            }
        }
    }

    // Back to words: the chroma class truncates, the virtual one rounds and
    // joins the two green rows again (the red and blue sub-pixels' green
    // word is half the joined value, halved on the whole integer).
    static void FromMatrix(const CMatrix<double>& s, Rec& r)
    {
        if constexpr (kColumns == 3) {
            for (int32_t row = 0; row < 3; ++row)
                for (int32_t c = 0; c < 3; ++c)
                    r.w[3 * row + c] = WordFromDouble(s.At(row, c) * 65535.0, false);
        } else {
            CheckSquare4(s);
            for (int32_t c = 0; c < 4; ++c) {
                r.w[c] = WordFromDouble(s.At(0, c) * 65535.0, true);
                const int64_t green = HeldRound((s.At(1, c) + s.At(2, c)) * 65535.0);
                if (c == 1 || c == 2)
                    r.w[4 + c] = SaturateWord(green);
                else
                    r.w[4 + c] = SaturateWord(HeldValue(std::round(float(green) * 0.5f)));
                r.w[8 + c] = WordFromDouble(s.At(3, c) * 65535.0, true);
            }
        }
    }
};

} // namespace tqcoef
