#pragma once
// Preview rendering shared by the coefficient classes: the coefficients of a
// screen rectangle drawn into caller images without changing them, either
// as the colour a reference pixel takes on the corrected screen (colour
// mode) or as the coefficient words packed into pixels (raw mode).
//
// Images: colour images and the brightness classes' raw image hold 32-bit
// 0xAARRGGBB pixels; the matrix classes' raw images hold 64-bit pixels of
// four 16-bit lanes (lane 3 in the top bits). Every image has row stride
// imageWidth; screen pixel (px, py) goes to entry (py - y) x imageWidth +
// (px - x).
#include "TQHVNDevice/CoefMask.h"
#include "TQHVNDevice/CoefPixelRules.h"
#include "TQHVNDevice/Gamma.h"
#include "TQHVNDevice/GradientCoef.h"
#include "calibration/CoefTileOps.h"
#include "calibration/CoefWordRules.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <memory>
#include <new>

namespace tqcoef {

struct SPreviewArea {
    int32_t originX = 0; // screen position of the image's first pixel
    int32_t originY = 0;
    int32_t x = 0; // the screen rectangle to render
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    int32_t reserved = 0;
    void* image = nullptr;
    void* image2 = nullptr;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
};

// Clears the object's "preview done" byte for the lifetime of a rendering.
class CPreviewDoneMark {
public:
    explicit CPreviewDoneMark(uint8_t& flag) : m_flag(flag) { m_flag = 0; }
    ~CPreviewDoneMark() { m_flag = 1; }
    CPreviewDoneMark(const CPreviewDoneMark&) = delete;
    CPreviewDoneMark& operator=(const CPreviewDoneMark&) = delete;

private:
    uint8_t& m_flag;
};

template <class Kind>
struct CPreview {
    using Rec = typename Kind::Record;
    static constexpr int32_t kWords = Kind::kWords;
    static constexpr int32_t kColumns = Kind::kColumns;
    static constexpr bool kMatrix = kColumns != 0;
    static constexpr bool kVirtual = kWords == 4 || kWords == 12;
    static constexpr int32_t kReportEvery = 600; // tile parts between progress reports

    // What a preview shows of a record: three gains (red, chosen green,
    // blue) or the 3 x 3 matrix of the columns red, chosen green and blue.
    struct SView {
        uint16_t v[9] = {};
    };
    // The reference pixel: its alpha and its channels in linear light.
    struct SReference {
        uint32_t alpha = 0;
        float r = 0.0f, g = 0.0f, b = 0.0f;
    };

    // ---- the three renderings --------------------------------------------

    static int32_t Preview(CColorCorrectCoef& owner, bool hasOperation, CCaliBuf* buf, const SPreviewArea& a,
                           bool raw)
    {
        if (!hasOperation || !AreaValid(a) || !a.image || (raw && kMatrix && !a.image2))
            return hvn::E_BAD_ARG;
        const int32_t gsel = kVirtual && owner.IsShowSecondGreen() ? 2 : 1;
        SReference ref;
        if (!raw && !ReadReference(owner, a, ref))
            return hvn::E_BAD_ARG;
        if (!buf)
            return 0;
        // The two renderings that take longest report progress.
        const bool report = raw != kMatrix;
        Walk(owner, buf, a, report, [&](const STilePart& p) {
            ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t i, int64_t j) {
                const SView s = ViewOf(LoadRecord<Rec>(rec).w, gsel);
                Put(owner, a, Index(a, i, j), s, raw, ref, 0xFF, false);
            });
        });
        return 0;
    }

    static int32_t MaskPreview(CColorCorrectCoef& owner, bool hasOperation, CCaliBuf* buf, const SCoefMask* mask,
                               const SPreviewArea& a, bool flagA, bool flagB, bool raw)
    {
        if (!mask || !hasOperation || !AreaValid(a))
            return hvn::E_BAD_ARG;
        const bool maskOnly = raw && !flagA && !flagB;
        if ((kMatrix && maskOnly) ? !a.image2 : (!a.image || (raw && kMatrix && !a.image2)))
            return hvn::E_BAD_ARG;
        SReference ref;
        if (!raw && (!mask->pGain || !ReadReference(owner, a, ref)))
            return hvn::E_BAD_ARG;
        if (!buf)
            return 0;
        uint32_t* image32 = static_cast<uint32_t*>(a.image);
        Walk(owner, buf, a, false, [&](const STilePart& p) {
            if (!mask->pMask) {
                ReportMissingTile();
                return;
            }
            if (maskOnly) {
                for (int32_t r = 0; r < p.height; ++r) {
                    const size_t first = Index(a, p.col, p.row + r);
                    if constexpr (kMatrix) {
                        WriteChromaMaskRow(static_cast<uint64_t*>(a.image2), mask, int64_t(first), p.width);
                    } else {
                        for (size_t k = first; k < first + size_t(p.width); ++k)
                            image32[k] = (image32[k] & 0x00FFFFFFu) | uint32_t(mask->pMask[k]) << 24;
                    }
                }
                return;
            }
            ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t i, int64_t j) {
                const size_t index = Index(a, i, j);
                const uint8_t k = mask->pMask[index];
                Rec r = LoadRecord<Rec>(rec);
                if (raw) {
                    Put(owner, a, index, ViewOf(r.w, 1), true, ref, k, true);
                    return;
                }
                const float g = mask->pGain[k];
                if constexpr (kMatrix) {
                    GainWords(r.w, kWords, kColumns, g);
                    Put(owner, a, index, ViewOf(r.w, 1), false, ref, 0, false);
                } else {
                    const SView s = ViewOf(r.w, 1);
                    float f[3];
                    for (int32_t c = 0; c < 3; ++c)
                        f[c] = std::min(1.0f, float(s.v[c]) * g / 65535.0f);
                    image32[index] = ColourOf(*owner.GetGamma(), ref, f);
                }
            });
        });
        return 0;
    }

    static int32_t GradientPreview(CColorCorrectCoef& owner, bool hasOperation, CCaliBuf* buf,
                                   const CGradientCoef* gradient, const SPreviewArea& a, bool withCoefficients,
                                   bool raw)
    {
        static_assert(kWords == 3 || kWords == 9, "gradients apply to the brightness and chroma records");
        if (!gradient || !hasOperation || !AreaValid(a) || !a.image || (raw && kMatrix && !a.image2))
            return hvn::E_BAD_ARG;
        SReference ref;
        if (!raw && !ReadReference(owner, a, ref))
            return hvn::E_BAD_ARG;
        if ((raw && !withCoefficients) || !buf)
            return 0;
        constexpr int32_t perPixel = kMatrix ? 9 : 3;
        std::unique_ptr<float[]> deltas(new (std::nothrow) float[size_t(kTileW * kTileH * perPixel)]);
        if (!deltas)
            return E_FAIL;
        Walk(owner, buf, a, false, [&](const STilePart& p) {
            std::fill(deltas.get(), deltas.get() + size_t(p.width) * size_t(p.height) * perPixel, 0.0f);
            const int32_t sx = int32_t(a.x + p.col), sy = int32_t(a.y + p.row);
            if constexpr (kMatrix)
                gradient->ComputeMatrixDeltas(sx, sy, p.width, p.height, deltas.get());
            else
                gradient->ComputeDiagonalDeltas(sx, sy, p.width, p.height, deltas.get());
            ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t i, int64_t j) {
                const float* d = deltas.get() + size_t((j - p.row) * p.width + (i - p.col)) * perPixel;
                Rec r = LoadRecord<Rec>(rec);
                if constexpr (kMatrix)
                    ChromaDeltaWords(r.w, d);
                else
                    BrightDeltaWords(r.w, d);
                Put(owner, a, Index(a, i, j), ViewOf(r.w, 1), raw, ref, 0xFF, false);
            });
        });
        return 0;
    }

private:
    // Sizes and the reserved value must be positive.
    static bool AreaValid(const SPreviewArea& a)
    {
        return a.w > 0 && a.h > 0 && a.reserved > 0 && a.imageWidth > 0 && a.imageHeight > 0;
    }

    static size_t Index(const SPreviewArea& a, int64_t i, int64_t j)
    {
        return size_t(j) * size_t(a.imageWidth) + size_t(i);
    }

    // The screen pixels x <= px < x + min(w, imageWidth) and y <= py <
    // y + min(h, imageHeight): the rectangle cut to what the image holds
    // from its first entry on. Tile part by tile part; parts without a
    // tile (also those off the screen) are reported and skipped. With `report` and a progress sink on the
    // object, every 600th part (from the first) reports n x 600 / tiles and
    // pauses 10 ms for the receiver.
    template <class OnPart>
    static void Walk(CColorCorrectCoef& owner, CCaliBuf* buf, const SPreviewArea& a, bool report, OnPart&& onPart)
    {
        const int64_t right = int64_t(a.x) + std::min(a.w, a.imageWidth);
        const int64_t bottom = int64_t(a.y) + std::min(a.h, a.imageHeight);
        report = report && owner.HasProgressSink();
        float step = 0.0f;
        if (report) {
            const uint32_t tiles = buf->GetTileCount();
            if (tiles == 0)
                ReportMissingTile();
            else
                step = float(kReportEvery) / float(tiles);
        }
        int64_t reports = 0;
        WalkRect(*buf, a.x, a.y, right - a.x, bottom - a.y, [&](const STilePart& p) {
            if (report && p.number % kReportEvery == 0) {
                owner.ReportProgress(float(reports++) * step, false);
                tq::SleepMs(10);
            }
            if (!p.tile)
                ReportMissingTile();
            else
                onPart(p);
            return true;
        });
    }

    static SView ViewOf(const uint16_t* w, int32_t gsel)
    {
        SView s;
        if constexpr (kMatrix) {
            const int32_t cols[3] = {0, gsel, kColumns - 1};
            for (int32_t r = 0; r < 3; ++r)
                for (int32_t c = 0; c < 3; ++c)
                    s.v[3 * r + c] = w[kColumns * r + cols[c]];
        } else {
            s.v[0] = w[0];
            s.v[1] = w[gsel];
            s.v[2] = w[kWords - 1];
        }
        return s;
    }

    // Reads the reference pixel at (x - originX, y - originY) of the image
    // (false when that lies outside it) and decodes its channels through the
    // secondary gamma curves, loading them first if nothing has.
    static bool ReadReference(CColorCorrectCoef& owner, const SPreviewArea& a, SReference& ref)
    {
        const int64_t rx = int64_t(a.x) - a.originX, ry = int64_t(a.y) - a.originY;
        if (rx < 0 || ry < 0 || rx >= a.imageWidth || ry >= a.imageHeight)
            return false;
        if (!owner.IsSecondaryGammaLoaded())
            owner.LoadSecondaryGamma();
        const CGamma& gamma = *owner.GetGamma();
        const uint32_t p = static_cast<const uint32_t*>(a.image)[size_t(ry) * size_t(a.imageWidth) + size_t(rx)];
        ref.alpha = p >> 24;
        ref.r = gamma.GetForward2(uint8_t(p >> 16));
        ref.g = gamma.GetForward2(uint8_t(p >> 8));
        ref.b = gamma.GetForward2(uint8_t(p));
        return true;
    }

    // Gains: channel c is f[c] times the reference channel. Matrices: output
    // channel c sums column c weighted by the reference channels.
    static uint32_t ColourOf(const CGamma& gamma, const SReference& ref, const float* f)
    {
        float r, g, b;
        if constexpr (kMatrix) {
            r = f[0] * ref.r + f[3] * ref.g + f[6] * ref.b;
            g = f[1] * ref.r + f[4] * ref.g + f[7] * ref.b;
            b = f[2] * ref.r + f[5] * ref.g + f[8] * ref.b;
        } else {
            r = f[0] * ref.r;
            g = f[1] * ref.g;
            b = f[2] * ref.b;
        }
        return ref.alpha << 24 | uint32_t(gamma.GetInverse2(r)) << 16 | uint32_t(gamma.GetInverse2(g)) << 8 |
               uint32_t(gamma.GetInverse2(b));
    }

    static uint32_t Hi(uint16_t w) { return uint32_t(w >> 8); }
    static uint64_t Lanes(uint32_t l3, uint16_t l2, uint16_t l1, uint16_t l0)
    {
        return uint64_t(l3 & 0xFFFF) << 48 | uint64_t(l2) << 32 | uint64_t(l1) << 16 | uint64_t(l0);
    }

    // Writes one rendered pixel. Raw mode: gains as `alpha`, hi(red),
    // hi(green), hi(blue); matrices as lanes (hi(m00) x 256 + hi(m11), m01,
    // m02, m10) and (hi(m22) x 256 + mark, m12, m20, m21), `mark` being the
    // mask byte where one is shown.
    static void Put(CColorCorrectCoef& owner, const SPreviewArea& a, size_t index, const SView& s, bool raw,
                    const SReference& ref, uint8_t alpha, bool markLane)
    {
        if (!raw) {
            float f[9];
            for (int32_t k = 0; k < (kMatrix ? 9 : 3); ++k)
                f[k] = float(s.v[k]) / 65535.0f;
            static_cast<uint32_t*>(a.image)[index] = ColourOf(*owner.GetGamma(), ref, f);
            return;
        }
        if constexpr (kMatrix) {
            const uint32_t mark = markLane ? alpha : 0;
            static_cast<uint64_t*>(a.image)[index] = Lanes(Hi(s.v[0]) * 256 + Hi(s.v[4]), s.v[1], s.v[2], s.v[3]);
            static_cast<uint64_t*>(a.image2)[index] = Lanes(Hi(s.v[8]) * 256 + mark, s.v[5], s.v[6], s.v[7]);
        } else {
            static_cast<uint32_t*>(a.image)[index] =
                uint32_t(alpha) << 24 | Hi(s.v[0]) << 16 | Hi(s.v[1]) << 8 | Hi(s.v[2]);
        }
    }
};

} // namespace tqcoef
