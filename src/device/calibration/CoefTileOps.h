#pragma once
// The tile-level work the four coefficient classes share: pixel lookup on the
// tile grid, the rectangle walk over tile parts, the word conversions, and
// the record operations every class runs the same way over its own record
// type (gains for the brightness classes, 3-row matrices for the chroma
// classes). Tile memory is a byte array; records and words are moved with
// memcpy.
//
// Off the tile grid (negative coordinates, x >= 131072, y >= 65536, a far
// edge past the grid) a pixel or a part of a rectangle is treated like a
// missing tile: it never reaches another tile.
#include "TQHVNDevice/CaliBuf.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/ColorCorrectCoef.h"
#include "tqcommon/Assert.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tqcoef {

constexpr int64_t kTileW = CCaliBuf::kTileWidth;
constexpr int64_t kTileH = CCaliBuf::kTileHeight;
constexpr int64_t kGridWidth = kTileW * CCaliBuf::kTileColumns; // 131072
constexpr int64_t kGridHeight = kTileH * CCaliBuf::kTileRows;   // 65536
constexpr int32_t kTableValues = 65536;                         // inputs per operation-table row
constexpr int32_t kLastOperation = CCaliOperationData::kOperationCount - 1;

// ---- word conversions --------------------------------------------------

// Keeps a converted value in a range where int64 arithmetic cannot overflow
// (NaN becomes 0). The results then saturate at the word's limits.
inline int64_t HeldValue(float v)
{
    if (std::isnan(v))
        return 0;
    if (v > 1e12f)
        return int64_t(1000000000000);
    if (v < -1e12f)
        return -int64_t(1000000000000);
    return static_cast<int64_t>(v);
}

// 65535 x value in single precision, rounded to nearest, halves away from zero.
inline int64_t RoundScaled(float value) { return HeldValue(std::round(65535.0f * value)); }
// 65535 x value in single precision, truncated toward zero.
inline int64_t TruncScaled(float value) { return HeldValue(std::trunc(65535.0f * value)); }
// word x factor in single precision, truncated toward zero.
inline int64_t TruncProduct(uint16_t word, float factor) { return HeldValue(std::trunc(float(word) * factor)); }

inline uint16_t SaturateWord(int64_t v) { return v < 0 ? uint16_t(0) : v > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(v); }

// A 6-bit byte (0..63) as a word: (b x 65535) / 63 in single precision, truncated.
inline uint16_t ByteToWord(uint8_t b)
{
    return SaturateWord(HeldValue(std::trunc(float(int32_t(b) * 65535) / 63.0f)));
}

// ---- records in tile memory ---------------------------------------------

inline uint16_t GetWord(const uint8_t* rec, int32_t k)
{
    uint16_t v;
    std::memcpy(&v, rec + 2 * k, sizeof v);
    return v;
}
inline void SetWord(uint8_t* rec, int32_t k, uint16_t v) { std::memcpy(rec + 2 * k, &v, sizeof v); }

template <class Rec>
Rec LoadRecord(const uint8_t* p)
{
    Rec r;
    std::memcpy(&r, p, sizeof r);
    return r;
}
template <class Rec>
void StoreRecord(uint8_t* p, const Rec& r)
{
    std::memcpy(p, &r, sizeof r);
}

// ---- the rectangle walk ----------------------------------------------

// One part of a rectangle that falls into one tile, or a stretch off the grid.
struct STilePart {
    uint8_t* tile = nullptr;  // the tile's records; null for an absent tile or a stretch off the grid
    int32_t left = 0;         // inside the tile
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int64_t col = 0;          // the part's top-left pixel relative to the rectangle
    int64_t row = 0;
    int64_t number = 0;       // visiting order, from 0
};

// Visits the rectangle (x, y, w, h) tile by tile: tile rows top to bottom,
// inside each the tile columns left to right, each part the piece of the
// rectangle inside that tile. A stretch off the grid is visited as one part
// without a tile where it falls in that order. `visit` returns false to stop;
// the walk then returns false.
template <class F>
bool WalkRect(const CCaliBuf& buf, int64_t x, int64_t y, int64_t w, int64_t h, F&& visit)
{
    if (w <= 0 || h <= 0)
        return true;
    const int64_t right = x + w;
    const int64_t bottom = y + h;
    const int64_t gx0 = std::max<int64_t>(x, 0), gx1 = std::min<int64_t>(right, kGridWidth);
    const int64_t gy0 = std::max<int64_t>(y, 0), gy1 = std::min<int64_t>(bottom, kGridHeight);
    int64_t number = 0;
    auto offGrid = [&]() {
        STilePart p;
        p.number = number++;
        return visit(static_cast<const STilePart&>(p));
    };
    if (y < 0 && !offGrid())
        return false;
    if (gy0 < gy1) {
        for (int64_t ty = gy0 / kTileH; ty <= (gy1 - 1) / kTileH; ++ty) {
            const int64_t py0 = std::max(gy0, ty * kTileH), py1 = std::min(gy1, ty * kTileH + kTileH);
            if (x < 0 && !offGrid())
                return false;
            if (gx0 < gx1) {
                for (int64_t tx = gx0 / kTileW; tx <= (gx1 - 1) / kTileW; ++tx) {
                    const int64_t px0 = std::max(gx0, tx * kTileW), px1 = std::min(gx1, tx * kTileW + kTileW);
                    STilePart p;
                    p.tile = buf.GetTile(uint32_t(ty * CCaliBuf::kTileColumns + tx));
                    p.left = int32_t(px0 - tx * kTileW);
                    p.top = int32_t(py0 - ty * kTileH);
                    p.width = int32_t(px1 - px0);
                    p.height = int32_t(py1 - py0);
                    p.col = px0 - x;
                    p.row = py0 - y;
                    p.number = number++;
                    if (!visit(static_cast<const STilePart&>(p)))
                        return false;
                }
            }
            if (right > kGridWidth && !offGrid())
                return false;
        }
    }
    if (bottom > kGridHeight && !offGrid())
        return false;
    return true;
}

// Calls fn(record, i, j) for every pixel of a part, row by row; (i, j) is the
// pixel's position relative to the rectangle.
template <class Rec, class F>
void ForEachPixel(const STilePart& p, F&& fn)
{
    for (int32_t r = 0; r < p.height; ++r) {
        uint8_t* rec = p.tile + (size_t(p.top + r) * size_t(kTileW) + size_t(p.left)) * sizeof(Rec);
        for (int32_t c = 0; c < p.width; ++c, rec += sizeof(Rec))
            fn(rec, p.col + c, p.row + r);
    }
}

// Shortens a rectangle to the store's size. False (the writers' E_FAIL) when
// x or y lies beyond the width or height; x equal to the width leaves nothing.
inline bool ClipToSize(const CCaliBuf& buf, int64_t x, int64_t y, int64_t& w, int64_t& h)
{
    const int64_t width = buf.GetWidth(), height = buf.GetHeight();
    if (x > width || y > height)
        return false;
    if (x + w > width)
        w = width - x;
    if (y + h > height)
        h = height - y;
    return true;
}

inline void ReportMissingStore() { TQ_ASSERT_MSG(false, "m_pCaliBuf"); }
inline void ReportMissingTile() { TQ_ASSERT_MSG(false, "0"); }

// ---- record kinds --------------------------------------------------------

// Columns 0: one gain per word, elements taken modulo the word count.
// Columns c: a matrix of 3 rows by c columns, elements 0 .. 3c - 1; the three
// words of a column stay at a sum of at most 0xFFFF when one is set.
template <class R, int32_t Words, int32_t Columns>
struct SCoefKind {
    using Record = R;
    static constexpr int32_t kWords = Words;
    static constexpr int32_t kColumns = Columns;
    static_assert(sizeof(R) == 2 * Words, "record of whole words");
    static_assert(Columns == 0 || Words == 3 * Columns, "three rows of Columns words");
};
using SBrightKind = SCoefKind<S3WordCoef, 3, 0>;
using SChromaKind = SCoefKind<S9WordCoef, 9, 3>;
using SVirtualBrightKind = SCoefKind<S4WordCoef, 4, 0>;
using SVirtualChromaKind = SCoefKind<S12WordCoef, 12, 4>;

inline S3WordCoef NeutralOf(const S3WordCoef*) { return kNeutral3WordCoef; }
inline S4WordCoef NeutralOf(const S4WordCoef*) { return kNeutral4WordCoef; }
inline S9WordCoef NeutralOf(const S9WordCoef*) { return kNeutral9WordCoef; }
inline S12WordCoef NeutralOf(const S12WordCoef*) { return kNeutral12WordCoef; }

template <class Kind>
class CCoefTiles {
public:
    using Rec = typename Kind::Record;
    static constexpr int32_t kWords = Kind::kWords;
    static constexpr int32_t kColumns = Kind::kColumns;
    static constexpr size_t kSize = sizeof(Rec);

    static Rec Neutral() { return NeutralOf(static_cast<const Rec*>(nullptr)); }

    // The word an element names; false for a refused element.
    static bool Element(int32_t element, int32_t& word)
    {
        if (element < 0 || (kColumns != 0 && element >= kWords))
            return false;
        word = element % kWords;
        return true;
    }

    // The record of pixel (x, y), or null off the grid, without a store or without the tile.
    static uint8_t* Pixel(CCaliBuf* buf, int64_t x, int64_t y)
    {
        if (!buf || x < 0 || y < 0 || x >= kGridWidth || y >= kGridHeight)
            return nullptr;
        uint8_t* tile = buf->GetTile(uint32_t((y / kTileH) * CCaliBuf::kTileColumns + x / kTileW));
        if (!tile)
            return nullptr;
        return tile + (size_t(y % kTileH) * size_t(kTileW) + size_t(x % kTileW)) * kSize;
    }

    // ---- sizing ----

    static int32_t SetSize(CCaliBuf* buf, int32_t width, int32_t height)
    {
        if (!buf) {
            ReportMissingStore();
            return E_FAIL;
        }
        return buf->SetSize(uint16_t(width), uint16_t(height));
    }

    // ---- single elements ----

    // An operation index above the table (or below 0) is reported and taken as 0.
    static int32_t CheckOperation(int32_t operation)
    {
        if (operation < 0 || operation > kLastOperation) {
            TQ_ASSERT_MSG(false, "opera<operationCount");
            return 0;
        }
        return operation;
    }
    static bool TableUsable(const CCaliOperationData* data)
    {
        return data && data->Count() >= kTableValues;
    }

    // The value operation 0 writes: rounded for gains and the first matrix row, truncated below it.
    static int64_t DirectValue(int32_t word, float value)
    {
        if (kColumns == 0 || word < kColumns)
            return RoundScaled(value);
        return TruncScaled(value);
    }

    // Column rule: g is stored when the column stays at most 0xFFFF, else
    // lowered to what is left (never below 0); true when it was lowered.
    static bool StoreInColumn(uint8_t* rec, int32_t word, int64_t g)
    {
        const int32_t column = word % (kColumns == 0 ? 1 : kColumns);
        int64_t others = 0;
        for (int32_t r = 0; r < 3; ++r) {
            const int32_t k = column + r * kColumns;
            if (k != word)
                others += GetWord(rec, k);
        }
        if (others + g <= 0xFFFF) {
            SetWord(rec, word, SaturateWord(g));
            return false;
        }
        SetWord(rec, word, SaturateWord(0xFFFF - others));
        return true;
    }

    // One element of one pixel, directly (operation 0) or through the
    // operation table. Gains: true when the direct value exceeded 0xFFFF (it
    // is stored as 0xFFFF). Matrices: true when the column rule lowered it.
    static bool SetValue(CCaliBuf* buf, const CCaliOperationData* data, int32_t element, int32_t x, int32_t y,
                         float value, int32_t operation)
    {
        int32_t word = 0;
        if (!Element(element, word))
            return false;
        operation = CheckOperation(operation);
        uint8_t* rec = Pixel(buf, x, y);
        if (!rec) {
            ReportMissingTile();
            return false;
        }
        int64_t g = 0;
        if (operation > 0) {
            if (!TableUsable(data))
                return false;
            g = data->Entry(operation, GetWord(rec, word));
        } else {
            g = DirectValue(word, value);
        }
        if (kColumns != 0)
            return StoreInColumn(rec, word, g);
        SetWord(rec, word, SaturateWord(g));
        return operation == 0 && g > 0xFFFF;
    }

    // One element over a rectangle (no clipping; tiles that are missing are
    // reported and skipped). Operations 35 to 44 recompute their pair of table
    // rows with the value first. The matrix kinds report progress when given a
    // record: after every 600th tile, pausing 10 ms. True when the walk ran.
    static bool SetRectValue(CColorCorrectCoef& owner, CCaliBuf* buf, CCaliOperationData* data, int32_t element,
                             int32_t x, int32_t y, int32_t w, int32_t h, float value, int32_t operation,
                             SProgressRange* progress)
    {
        if (w <= 0 || h <= 0)
            return false;
        int32_t word = 0;
        if (!Element(element, word))
            return false;
        if (!buf) {
            ReportMissingStore();
            return false;
        }
        const bool report = kColumns != 0 && progress != nullptr;
        float step = 0.0f;
        if (report) {
            owner.SetProgress(progress);
            const uint32_t tiles = buf->GetTileCount();
            if (tiles == 0)
                ReportMissingTile();
            else
                step = (1.0f / float(tiles)) * 600.0f;
        }
        operation = CheckOperation(operation);
        if (operation > 0 && !TableUsable(data))
            return false;
        const int64_t direct = DirectValue(word, value);
        bool parameterSet = false;
        int64_t reports = 0;
        WalkRect(*buf, x, y, w, h, [&](const STilePart& p) {
            if (!p.tile) {
                ReportMissingTile();
            } else {
                // The parameter rows depend only on the value: once for the walk is enough.
                if (operation >= 35 && operation <= kLastOperation && !parameterSet) {
                    data->SetParameter(operation, value);
                    parameterSet = true;
                }
                ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t, int64_t) {
                    const int64_t g = operation > 0 ? data->Entry(operation, GetWord(rec, word)) : direct;
                    if (kColumns != 0)
                        StoreInColumn(rec, word, g);
                    else
                        SetWord(rec, word, SaturateWord(g));
                });
            }
            if (report && p.number % 600 == 0) {
                owner.ReportProgress(float(reports) * step, false);
                ++reports;
                tq::SleepMs(10);
            }
            return true;
        });
        return true;
    }

    // ---- rectangle writers ----

    // Clips the rectangle to the size (when asked; w and h are shortened in
    // place) and walks it: onTile(part) for every part whose tile exists,
    // missing tiles reported (when asked) and skipped, after(part) following
    // every part. E_FAIL without a store or when x or y lies beyond the size.
    template <class OnTile, class After>
    static int32_t WalkParts(CCaliBuf* buf, int32_t x, int32_t y, int64_t& w, int64_t& h, bool clip,
                             bool reportMissing, OnTile&& onTile, After&& after)
    {
        if (!buf) {
            ReportMissingStore();
            return E_FAIL;
        }
        if (clip && !ClipToSize(*buf, x, y, w, h))
            return E_FAIL;
        WalkRect(*buf, x, y, w, h, [&](const STilePart& p) {
            if (p.tile)
                onTile(p);
            else if (reportMissing)
                ReportMissingTile();
            after(p);
            return true;
        });
        return 0;
    }
    template <class OnTile>
    static int32_t WalkParts(CCaliBuf* buf, int32_t x, int32_t y, int64_t& w, int64_t& h, bool clip,
                             bool reportMissing, OnTile&& onTile)
    {
        return WalkParts(buf, x, y, w, h, clip, reportMissing, onTile, [](const STilePart&) {});
    }

    // Runs fn(record, index) for every pixel of the rectangle whose tile
    // exists, `index` being j x w + i in the caller's buffer (w after
    // clipping); after(part) follows every visited part. E_FAIL for an empty
    // size, no store, or (clipping) x or y beyond the size.
    template <class F, class After>
    static int32_t Write(CCaliBuf* buf, int32_t x, int32_t y, int32_t w, int32_t h, bool clip, F&& fn,
                         After&& after)
    {
        int64_t cw = w, ch = h;
        if (cw <= 0 || ch <= 0)
            return E_FAIL;
        return WalkParts(
            buf, x, y, cw, ch, clip, true,
            [&](const STilePart& p) {
                ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t i, int64_t j) { fn(rec, j * cw + i); });
            },
            after);
    }
    template <class F>
    static int32_t Write(CCaliBuf* buf, int32_t x, int32_t y, int32_t w, int32_t h, bool clip, F&& fn)
    {
        return Write(buf, x, y, w, h, clip, fn, [](const STilePart&) {});
    }

    // Copies raw records (row stride: the clipped width) into the clipped rectangle.
    static int32_t SetData(CCaliBuf* buf, int32_t x, int32_t y, int32_t w, int32_t h, const Rec* records)
    {
        int64_t cw = w, ch = h;
        if (!records || cw <= 0 || ch <= 0)
            return E_FAIL;
        const uint8_t* src = reinterpret_cast<const uint8_t*>(records);
        return WalkParts(buf, x, y, cw, ch, true, true, [&](const STilePart& p) {
            for (int32_t r = 0; r < p.height; ++r)
                std::memcpy(p.tile + (size_t(p.top + r) * size_t(kTileW) + size_t(p.left)) * kSize,
                            src + size_t((p.row + r) * cw + p.col) * kSize, size_t(p.width) * kSize);
        });
    }

    // Fills the clipped rectangle with one record. With a progress record:
    // after every tenth of the store's tiles (every tile when it has fewer
    // than ten) a report, never above 1.0.
    static int32_t Fill(CColorCorrectCoef& owner, CCaliBuf* buf, int32_t x, int32_t y, int32_t w, int32_t h,
                        const Rec& record, SProgressRange* progress)
    {
        const bool report = progress != nullptr;
        if (report)
            owner.SetProgress(progress);
        const uint32_t tiles = buf ? buf->GetTileCount() : 0;
        const int64_t step = tiles / 10;
        int64_t reports = 0;
        return Write(
            buf, x, y, w, h, true, [&](uint8_t* rec, int64_t) { StoreRecord(rec, record); },
            [&](const STilePart& p) {
                if (!report)
                    return;
                float fraction = 0.0f;
                if (step > 0) {
                    if (p.number % step != 0)
                        return;
                    fraction = 0.1f * float(++reports);
                } else {
                    fraction = float(p.number + 1) / float(std::max<uint32_t>(tiles, 1));
                }
                owner.ReportProgress(std::min(fraction, 1.0f), false);
            });
    }

    // Multiplies every word of the clipped rectangle by the factor at its
    // place in the factor buffer (aligned with the rectangle's top-left
    // corner); pixels outside the factor buffer stay. Products saturate at
    // 0 and 0xFFFF; the matrix kinds then scale down every column whose sum
    // exceeds 0xFFFF. A width or height of 0 writes nothing and succeeds.
    static int32_t Scale(CCaliBuf* buf, int32_t x, int32_t y, int32_t w, int32_t h, int32_t factorWidth,
                         int32_t factorHeight, const float* factors)
    {
        int64_t cw = w, ch = h;
        if (!factors || factorWidth <= 0 || factorHeight <= 0 || cw < 0 || ch < 0)
            return E_FAIL;
        return WalkParts(buf, x, y, cw, ch, true, true, [&](const STilePart& p) {
            ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t i, int64_t j) {
                if (i < factorWidth && j < factorHeight)
                    ScaleRecord(rec, factors[size_t(j) * size_t(factorWidth) + size_t(i)]);
            });
        });
    }

    static void ScaleRecord(uint8_t* rec, float factor)
    {
        for (int32_t k = 0; k < kWords; ++k)
            SetWord(rec, k, SaturateWord(TruncProduct(GetWord(rec, k), factor)));
        for (int32_t c = 0; c < kColumns; ++c) {
            const int64_t sum = int64_t(GetWord(rec, c)) + GetWord(rec, c + kColumns) + GetWord(rec, c + 2 * kColumns);
            if (sum <= 0xFFFF)
                continue;
            const float s = 65535.0f / float(sum);
            for (int32_t r = 0; r < 3; ++r) {
                const int32_t k = c + r * kColumns;
                SetWord(rec, k, SaturateWord(HeldValue(std::trunc(float(GetWord(rec, k)) * s))));
            }
        }
    }

    // ---- readers ----

    // Copies the rectangle out as raw records (no clipping). 0xE0830001 for a
    // null destination or no store, 0xE0830000 for an empty size; reaching a
    // missing tile ends the copy with 0xE0830001 (what was copied stays).
    static int32_t Read(CCaliBuf* buf, int32_t x, int32_t y, int32_t w, int32_t h, Rec* out)
    {
        if (!out)
            return hvn::E_NULL_ARG;
        if (!buf) {
            ReportMissingStore();
            return hvn::E_NULL_ARG;
        }
        if (w <= 0 || h <= 0)
            return hvn::E_BAD_ARG;
        int32_t rc = 0;
        uint8_t* dst = reinterpret_cast<uint8_t*>(out);
        WalkRect(*buf, x, y, w, h, [&](const STilePart& p) {
            if (!p.tile) {
                ReportMissingTile();
                rc = hvn::E_NULL_ARG;
                return false;
            }
            for (int32_t r = 0; r < p.height; ++r)
                std::memcpy(dst + size_t((p.row + r) * int64_t(w) + p.col) * kSize,
                            p.tile + (size_t(p.top + r) * size_t(kTileW) + size_t(p.left)) * kSize,
                            size_t(p.width) * kSize);
            return true;
        });
        return rc;
    }

    // One element of the clipped rectangle as floats (word / 65535). E_FAIL
    // for a refused element, a null output, an empty size, no store or x or
    // y beyond the size. Missing tiles are skipped (reported when asked).
    static int32_t ReadValues(CCaliBuf* buf, int32_t element, int32_t x, int32_t y, int32_t w, int32_t h,
                              float* out, bool reportMissing)
    {
        int32_t word = 0;
        int64_t cw = w, ch = h;
        if (!Element(element, word) || !out || cw < 1 || ch < 1)
            return E_FAIL;
        return WalkParts(buf, x, y, cw, ch, true, reportMissing, [&](const STilePart& p) {
            ForEachPixel<Rec>(p, [&](uint8_t* rec, int64_t i, int64_t j) {
                out[size_t(j * cw + i)] = float(GetWord(rec, word)) / 65535.0f;
            });
        });
    }

    // ---- single pixels ----

    // The pixel's record; the neutral record (reported) without a store or tile.
    static Rec GetPixel(CCaliBuf* buf, int32_t x, int32_t y)
    {
        const uint8_t* rec = Pixel(buf, x, y);
        if (!rec) {
            ReportMissingTile();
            return Neutral();
        }
        return LoadRecord<Rec>(rec);
    }

    // Writes the pixel's record wherever its tile exists (also beyond the size): 0, or E_FAIL without the tile.
    static int32_t SetPixel(CCaliBuf* buf, int32_t x, int32_t y, const Rec& record)
    {
        uint8_t* rec = Pixel(buf, x, y);
        if (!rec) {
            ReportMissingTile();
            return E_FAIL;
        }
        StoreRecord(rec, record);
        return 0;
    }

    // ---- copies ----

    enum class ECopyOrder { Forward, RightToLeft, BottomUp };

    // Copies a rectangle within the store pixel by pixel in the given order:
    // a pixel without a tile reads as the neutral record, and a destination
    // without a tile is not written. Only destinations on the store's tiles
    // are visited. 0xE0830000 for a negative coordinate or an empty size.
    static int32_t CopyRect(CCaliBuf* buf, int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w,
                            int32_t h, ECopyOrder order)
    {
        if (dstX < 0 || dstY < 0 || srcX < 0 || srcY < 0 || w <= 0 || h <= 0)
            return hvn::E_BAD_ARG;
        if (!buf) {
            ReportMissingStore();
            return 0;
        }
        // Destinations beyond the tiles of the size would only fail one by one.
        const int64_t extentW = (int64_t(buf->GetWidth()) + kTileW - 1) / kTileW * kTileW;
        const int64_t extentH = (int64_t(buf->GetHeight()) + kTileH - 1) / kTileH * kTileH;
        const int64_t cw = std::min<int64_t>(w, extentW - dstX);
        const int64_t ch = std::min<int64_t>(h, extentH - dstY);
        if (cw < w || ch < h)
            ReportMissingTile();
        if (cw <= 0 || ch <= 0)
            return 0;
        auto copyOne = [&](int64_t i, int64_t j) {
            const uint8_t* s = Pixel(buf, int64_t(srcX) + i, int64_t(srcY) + j);
            Rec r = Neutral();
            if (s)
                r = LoadRecord<Rec>(s);
            else
                ReportMissingTile();
            uint8_t* d = Pixel(buf, int64_t(dstX) + i, int64_t(dstY) + j);
            if (d)
                StoreRecord(d, r);
            else
                ReportMissingTile();
        };
        for (int64_t n = 0; n < ch; ++n) {
            const int64_t j = order == ECopyOrder::BottomUp ? ch - 1 - n : n;
            if (order == ECopyOrder::RightToLeft) {
                for (int64_t i = cw - 1; i >= 0; --i)
                    copyOne(i, j);
            } else {
                for (int64_t i = 0; i < cw; ++i)
                    copyOne(i, j);
            }
        }
        return 0;
    }

    // Copies every tile of this store's size (the records inside the size)
    // to (toOther) or from another store of the same record size and size.
    // E_POINTER for a null other store; 0xE0830000 for another record size
    // or size; a tile missing on either side is skipped and E_POINTER returned.
    static int32_t CopyCoef(CCaliBuf* mine, CCaliBuf* other, bool toOther)
    {
        if (!other)
            return E_POINTER;
        if (!mine) {
            ReportMissingStore();
            return 0;
        }
        if (other->GetRecordSize() != kSize || other->GetWidth() != mine->GetWidth() ||
            other->GetHeight() != mine->GetHeight())
            return hvn::E_BAD_ARG;
        if (other == mine)
            return 0;
        const int64_t width = mine->GetWidth(), height = mine->GetHeight();
        int32_t rc = 0;
        for (int64_t ty = 0; ty * kTileH < height; ++ty) {
            for (int64_t tx = 0; tx * kTileW < width; ++tx) {
                const uint32_t index = uint32_t(ty * CCaliBuf::kTileColumns + tx);
                uint8_t* a = mine->GetTile(index);
                uint8_t* b = other->GetTile(index);
                if (!a || !b) {
                    ReportMissingTile();
                    rc = E_POINTER;
                    continue;
                }
                uint8_t* dst = toOther ? b : a;
                const uint8_t* src = toOther ? a : b;
                const int64_t rows = std::min(kTileH, height - ty * kTileH);
                const size_t bytes = size_t(std::min(kTileW, width - tx * kTileW)) * kSize;
                for (int64_t r = 0; r < rows; ++r)
                    std::memcpy(dst + size_t(r) * size_t(kTileW) * kSize, src + size_t(r) * size_t(kTileW) * kSize,
                                bytes);
            }
        }
        return rc;
    }
};

} // namespace tqcoef
