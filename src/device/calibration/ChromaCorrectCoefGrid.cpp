// Conversions between the matrix store and the cell grids of the exchange
// files (nine or three floats, nine, three or four bytes per pixel).
#include "TQHVNDevice/ChromaCorrectCoef.h"

#include "TQHVNDevice/ProgressRange.h"
#include "tqcommon/MassiveBuf.h"
#include "tqcommon/ResultCodes.h"

#include <cmath>
#include <cstring>

namespace {

// Copies rectangles of 3 x 3 matrices between the store and a caller's grid, converting each pixel
// to or from one of five cell kinds. The public imports describe their rule in an SImport and hand
// it to Import, except for a whole-store nine-float copy; the exports go through ExportCells,
// which can also rotate. The offsets x0, y0 apply to the store only, as the grid is addressed from
// its cell (0, 0). A failure or cancel part way leaves what was already written.
enum class ECell { F9, F3, B9, B3, B4 };

// A new kind needs a case here, since the fallback 0 would give all its cells byte offset 0. No
// kind may exceed the 36-byte cell buffers of Import and ExportCells.
int32_t CellBytes(ECell kind)
{
    switch (kind) {
    case ECell::F9: return 36;
    case ECell::F3: return 12;
    case ECell::B9: return 9;
    case ECell::B3: return 3;
    case ECell::B4: return 4;
    }
    return 0;
}

constexpr uint32_t kAll = 0x1FF;
// Bit k stands for element k, here and in SImport::mask; this is 0x111.
constexpr uint32_t kDiagonal = (1u << 0) | (1u << 4) | (1u << 8);

// Element to byte: x 255 rounded half away from zero, saturating at 0 and 255
// (not a number gives 0).
uint8_t ToByteRounded(float v)
{
    const float s = v * 255.0f;
    // Negated so that a NaN, which fails every ordered comparison, also ends here and never
    // reaches the integer conversion, which is undefined for it.
    if (!(s > 0.0f))
        return 0;
    if (s >= 255.0f)
        return 255;
    // s lies between 0 and 255 here, so the result fits a byte: 0.5 gives 127.5 and then 128.
    return uint8_t(std::round(s));
}

// The same toward zero (the rotated 3-byte export).
uint8_t ToByteTruncated(float v)
{
    const float s = v * 255.0f;
    if (!(s > 0.0f))
        return 0;
    if (s >= 255.0f)
        return 255;
    return uint8_t(s);
}

float FromByte(uint8_t b) { return float(b) / 255.0f; }

// The grid can be read or written at cells (0..w-1, 0..h-1).
bool GridHolds(const CMassiveBuf& grid, int32_t w, int32_t h, int32_t cellBytes)
{
    // A width beyond the grid's would run into the next row. The buffer must back the grid's full
    // declared size, not just the rectangle: a 10 x 10 grid of 9-byte cells needs 900 bytes even
    // for a 2 x 2 region.
    return w <= grid.GridWidth() && h <= grid.GridHeight() &&
           grid.TotalSize() >= int64_t(grid.GridWidth()) * grid.GridHeight() * cellBytes;
}

// Rows lie one after another, GridWidth cells each: with a width of 100 and 36-byte cells, cell
// (3, 2) starts at (200 + 3) x 36 = 7308.
bool ReadCell(const CMassiveBuf& grid, int32_t i, int32_t j, int32_t cellBytes, uint8_t* cell)
{
    return grid.Read((int64_t(j) * grid.GridWidth() + i) * cellBytes, cell, cellBytes);
}

bool WriteCell(CMassiveBuf& grid, int32_t i, int32_t j, int32_t cellBytes, const uint8_t* cell)
{
    return grid.Write((int64_t(j) * grid.GridWidth() + i) * cellBytes, cell, cellBytes);
}

// Decodes a cell into the nine element values it carries; false for the
// elements a cell of that kind has none of.
void DecodeCell(ECell kind, const uint8_t* cell, float values[9])
{
    // Elements the kind does not carry keep what values held before, so an import mask must not
    // select them.
    switch (kind) {
    case ECell::F9:
        std::memcpy(values, cell, 36);
        break;
    case ECell::F3: {
        float v[3];
        std::memcpy(v, cell, 12);
        values[0] = v[0];
        values[4] = v[1];
        values[8] = v[2];
        break;
    }
    case ECell::B9:
        for (int k = 0; k < 9; ++k)
            values[k] = FromByte(cell[k]);
        break;
    case ECell::B3:
    case ECell::B4:
        values[0] = FromByte(cell[0]);
        values[4] = FromByte(cell[1]);
        values[8] = FromByte(cell[2]);
        break;
    }
}

// truncate matters only to the byte kinds; the float kinds copy bit patterns, so negative values
// and values above 1 survive there.
void EncodeCell(ECell kind, bool truncate, const SCoefMatrix& m, uint8_t* cell)
{
    auto byte = [truncate](float v) { return truncate ? ToByteTruncated(v) : ToByteRounded(v); };
    switch (kind) {
    case ECell::F9:
        std::memcpy(cell, m.e, 36);
        break;
    case ECell::F3: {
        const float v[3] = {m.e[0], m.e[4], m.e[8]};
        std::memcpy(cell, v, 12);
        break;
    }
    case ECell::B9:
        for (int k = 0; k < 9; ++k)
            cell[k] = byte(m.e[k]);
        break;
    case ECell::B3:
        cell[0] = byte(m.e[0]);
        cell[1] = byte(m.e[4]);
        cell[2] = byte(m.e[8]);
        break;
    case ECell::B4:
        cell[0] = byte(m.e[8]);
        cell[1] = byte(m.e[4]);
        cell[2] = byte(m.e[0]);
        cell[3] = 255;
        break;
    }
}

// Where source pixel (i, j) of a w x h rectangle lands for a layout type, and the destination size.
bool RotatedSize(int32_t type, int32_t w, int32_t h, int32_t& dw, int32_t& dh)
{
    switch (type) {
    case 1:
    case 3: dw = h; dh = w; return true;
    case 2: dw = w; dh = h; return true;
    default: return false;
    }
}

// For a 3 x 2 rectangle, source (0, 0) goes to (1, 0) with type 1, (2, 1) with type 2 and (0, 2)
// with type 3. The default branch serves type 3 alone because ExportCells has RotatedSize turn
// away unknown types first.
void Rotate(int32_t type, int32_t w, int32_t h, int32_t i, int32_t j, int32_t& di, int32_t& dj)
{
    switch (type) {
    case 1: di = h - 1 - j; dj = i; break;
    case 2: di = w - 1 - i; dj = h - 1 - j; break;
    default: di = j; dj = w - 1 - i; break; // 3
    }
}

// Decides the fate of each element: one selected by mask takes the cell's value; otherwise an
// off-diagonal one becomes 0 if zeroOffDiagonal is set, and the rest stay as they are.
struct SImport {
    ECell kind;
    uint32_t mask;       // elements taken from the cell
    bool zeroOffDiagonal; // the six off-diagonal elements become 0
};

} // namespace

namespace coefgrid {

// Shared body of every import: checks, then column by column with optional progress.
int32_t Import(CChromaCorrectCoef& store, const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h,
               const SImport& how, SProgressRange* progress)
{
    if (!grid)
        return hvn::E_BAD_ARG;
    const int32_t cellBytes = CellBytes(how.kind);
    if (w < 0 || h < 0)
        return hvn::E_BAD_ARG;
    // With w at 0 the checks on position, grid and pixels are skipped and the loop does not run,
    // so a 5 x 0 region at x0 = -3 succeeds.
    if (h == 0)
        w = 0; // an empty region: nothing to place, wherever it lies
    // The sums are widened because x0 + w could overflow 32 bits and slip past the limit.
    if (w > 0 && (x0 < 0 || y0 < 0 || int64_t(x0) + w > store.GetWidth() || int64_t(y0) + h > store.GetHeight() ||
                  !GridHolds(*grid, w, h, cellBytes)))
        return hvn::E_BAD_ARG;
    if (w > 0 && !store.HasPixels())
        return E_FAIL;
    IProgressSink* sink = progress ? progress->pSink : nullptr;
    const uint32_t id = progress ? progress->id1 : 0, subId = progress ? progress->id2 : 0;
    if (sink)
        sink->OnStarted(id, subId);
    uint8_t cell[36];
    float values[9] = {};
    for (int32_t i = 0; i < w; ++i) {
        for (int32_t j = 0; j < h; ++j) {
            if (!ReadCell(*grid, i, j, cellBytes, cell))
                return E_FAIL;
            DecodeCell(how.kind, cell, values);
            SCoefMatrix* p = store.GetPixel(x0 + i, y0 + j);
            // A pixel the store gives no pointer for is skipped, and the import goes on.
            if (!p)
                continue;
            for (int k = 0; k < 9; ++k) {
                if (how.mask & (1u << k))
                    p->e[k] = values[k];
                else if (how.zeroOffDiagonal && (kDiagonal & (1u << k)) == 0)
                    p->e[k] = 0.0f;
            }
        }
        if (sink) {
            // Asked once per column, after the column is written: a cancel at i = 2 leaves columns
            // 0 to 2 changed.
            if (sink->IsCoefCancelled(id, subId, 0)) {
                sink->OnFinished(id, subId, E_FAIL, 0, 0);
                return E_FAIL;
            }
            // With w = 4 the reports are 0, 0.25, 0.5 and 0.75; completion is told by OnFinished
            // alone.
            sink->OnProgress(id, subId, float(double(i) / double(w)), 0);
        }
    }
    if (sink)
        sink->OnFinished(id, subId, 0, 0, 0);
    return 0;
}

} // namespace coefgrid

using coefgrid::Import;

// The block copy needs store, region and grid to match exactly, total bytes included. In other
// cases, bad arguments among them, Import does the checks and works cell by cell.
int32_t CChromaCorrectCoef::ImportFrom9fGrid(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    // The whole store from a grid of its own size: one block-level copy.
    if (grid && x0 == 0 && y0 == 0 && w == m_width && h == m_height && w == grid->GridWidth() &&
        h == grid->GridHeight() && w > 0 && h > 0 && HasPixels() && grid->TotalSize() == int64_t(w) * h * 36)
        return m_pCaliCoef->CopyGridRect(grid, 0, 0, w, h) ? 0 : E_FAIL;
    return Import(*this, grid, x0, y0, w, h, {ECell::F9, kAll, false}, nullptr);
}

int32_t CChromaCorrectCoef::ImportFrom9fGridMasked(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w,
                                                   int32_t h, bool f0, bool f1, bool f2, bool f3, bool f4, bool f5,
                                                   bool f6, bool f7, bool f8, SProgressRange* progress)
{
    const bool f[9] = {f0, f1, f2, f3, f4, f5, f6, f7, f8};
    uint32_t mask = 0;
    // Flag k becomes bit k: f0 and f4 alone give 0x11. With no flag set no element changes, yet
    // the checks and progress calls still run.
    for (int k = 0; k < 9; ++k)
        mask |= f[k] ? (1u << k) : 0u;
    return Import(*this, grid, x0, y0, w, h, {ECell::F9, mask, false}, progress);
}

int32_t CChromaCorrectCoef::ImportFrom3fGrid(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h,
                                             SProgressRange* progress)
{
    return Import(*this, grid, x0, y0, w, h, {ECell::F3, kDiagonal, true}, progress);
}

int32_t CChromaCorrectCoef::ImportFrom3fGridMasked(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w,
                                                   int32_t h, bool f0, bool f4, bool f8)
{
    // A cleared flag leaves that diagonal element as it was, but the six off-diagonal ones become
    // 0 whatever the flags: f4 alone gives mask 0x10 and keeps elements 0 and 8.
    const uint32_t mask = (f0 ? 1u : 0u) | (f4 ? 1u << 4 : 0u) | (f8 ? 1u << 8 : 0u);
    return Import(*this, grid, x0, y0, w, h, {ECell::F3, mask, true}, nullptr);
}

int32_t CChromaCorrectCoef::ImportFrom9BGrid(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    // FromByte yields values from 0 to 1, so byte grids cannot bring in negative elements or ones
    // above 1.
    return Import(*this, grid, x0, y0, w, h, {ECell::B9, kAll, false}, nullptr);
}

int32_t CChromaCorrectCoef::ImportFrom9BGridMasked(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w,
                                                   int32_t h, bool f0, bool f1, bool f2, bool f3, bool f4, bool f5,
                                                   bool f6, bool f7, bool f8)
{
    const bool f[9] = {f0, f1, f2, f3, f4, f5, f6, f7, f8};
    uint32_t mask = 0;
    for (int k = 0; k < 9; ++k)
        mask |= f[k] ? (1u << k) : 0u;
    return Import(*this, grid, x0, y0, w, h, {ECell::B9, mask, false}, nullptr);
}

int32_t CChromaCorrectCoef::ImportFrom3BGrid(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    return Import(*this, grid, x0, y0, w, h, {ECell::B3, kDiagonal, true}, nullptr);
}

int32_t CChromaCorrectCoef::ImportFrom3BGridMasked(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w,
                                                   int32_t h, bool f0, bool f4, bool f8)
{
    const uint32_t mask = (f0 ? 1u : 0u) | (f4 ? 1u << 4 : 0u) | (f8 ? 1u << 8 : 0u);
    return Import(*this, grid, x0, y0, w, h, {ECell::B3, mask, true}, nullptr);
}

int32_t CChromaCorrectCoef::ImportFrom4BGrid(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    return Import(*this, grid, x0, y0, w, h, {ECell::B4, kDiagonal, true}, nullptr);
}

namespace {

int32_t ExportCells(const CChromaCorrectCoef& store, ECell kind, bool truncate, int32_t type, CMassiveBuf* grid,
                    int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    if (!grid)
        return hvn::E_BAD_ARG;
    const int32_t cellBytes = CellBytes(kind);
    // Checked before the layout type, so a bad region gives E_BAD_ARG even when the type is
    // unknown.
    if (x0 < 0 || y0 < 0 || w < 0 || h < 0 || int64_t(x0) + w > store.GetWidth() ||
        int64_t(y0) + h > store.GetHeight())
        return hvn::E_BAD_ARG;
    int32_t dw = w, dh = h;
    if (type != 0 && !RotatedSize(type, w, h, dw, dh))
        return 0; // an unknown layout writes nothing
    // Tested on the turned size: a 4 x 2 region with type 1 needs a grid at least 2 wide and 4
    // high.
    if (!GridHolds(*grid, dw, dh, cellBytes))
        return hvn::E_BAD_ARG;
    if (w > 0 && h > 0 && !store.HasPixels())
        return E_FAIL;
    uint8_t cell[36];
    for (int32_t i = 0; i < w; ++i)
        for (int32_t j = 0; j < h; ++j) {
            EncodeCell(kind, truncate, *store.GetPixelOrIdentity(x0 + i, y0 + j), cell);
            int32_t di = i, dj = j;
            if (type != 0)
                Rotate(type, w, h, i, j, di, dj);
            if (!WriteCell(*grid, di, dj, cellBytes, cell))
                return E_FAIL;
        }
    return 0;
}

} // namespace

int32_t CChromaCorrectCoef::ExportTo9fGrid(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h) const
{
    return ExportCells(*this, ECell::F9, false, 0, grid, x0, y0, w, h);
}
int32_t CChromaCorrectCoef::ExportTo3fGrid(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h) const
{
    return ExportCells(*this, ECell::F3, false, 0, grid, x0, y0, w, h);
}
int32_t CChromaCorrectCoef::ExportTo9BGrid(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h) const
{
    // Elements below 0 are stored as 0 and those above 1 as 255, so negative off-diagonal elements
    // are lost.
    return ExportCells(*this, ECell::B9, false, 0, grid, x0, y0, w, h);
}
int32_t CChromaCorrectCoef::ExportTo3BGrid(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h) const
{
    return ExportCells(*this, ECell::B3, false, 0, grid, x0, y0, w, h);
}
int32_t CChromaCorrectCoef::ExportTo4BGrid(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h) const
{
    return ExportCells(*this, ECell::B4, false, 0, grid, x0, y0, w, h);
}

// Rotated exports: layout types 1 to 3; any other type writes nothing.
int32_t CChromaCorrectCoef::ExportTo9fGridRotated(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h,
                                                  int32_t type) const
{
    // Type 0 is stopped here because ExportCells takes it as the unrotated layout; it returns 0
    // before the grid or region is checked.
    return type == 0 ? 0 : ExportCells(*this, ECell::F9, false, type, grid, x0, y0, w, h);
}
int32_t CChromaCorrectCoef::ExportTo3fGridRotated(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h,
                                                  int32_t type) const
{
    return type == 0 ? 0 : ExportCells(*this, ECell::F3, false, type, grid, x0, y0, w, h);
}
int32_t CChromaCorrectCoef::ExportTo9BGridRotated(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h,
                                                  int32_t type) const
{
    return type == 0 ? 0 : ExportCells(*this, ECell::B9, false, type, grid, x0, y0, w, h);
}
int32_t CChromaCorrectCoef::ExportTo3BGridRotated(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h,
                                                  int32_t type) const
{
    // The one export that truncates: an element of 0.5 becomes 127 here and 128 in ExportTo3BGrid.
    return type == 0 ? 0 : ExportCells(*this, ECell::B3, true, type, grid, x0, y0, w, h);
}
