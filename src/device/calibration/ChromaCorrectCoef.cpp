// The float matrix store: sizing, pixels, rectangles and element operations.
#include "TQHVNDevice/ChromaCorrectCoef.h"

#include "tqcommon/Assert.h"
#include "tqcommon/MassiveBuf.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>

namespace {

// Nine 4-byte floats. GetPixel casts raw chunk bytes to SCoefMatrix, so this must stay equal to
// sizeof(SCoefMatrix).
constexpr int32_t kCellBytes = 36;
// Element c stands in row c / 3 and column c % 3, which puts the diagonal at 0, 4 and 8.
constexpr SCoefMatrix kIdentity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

bool ValidElement(int32_t c) { return c >= 0 && c < chroma_Component_max; }
bool Diagonal(int32_t c) { return c == 0 || c == 4 || c == 8; }
// Adds up the column that holds element c: for c = 5 that is e[2] + e[5] + e[8]. The limited
// operations below keep this sum from being raised above 1.
float ColumnSum(const SCoefMatrix& m, int32_t c)
{
    const int32_t col = c % 3;
    return m.e[col] + m.e[col + 3] + m.e[col + 6];
}

} // namespace

// One chunk holds kBlockCells matrices, so no matrix is split between two chunks. The separate
// identity matrix is what GetPixelOrIdentity hands out for coordinates without a pixel.
CChromaCorrectCoef::CChromaCorrectCoef()
    : m_pCaliCoef(new CMassiveBuf(int32_t(kCellBytes * kBlockCells))), m_pIdentity(new SCoefMatrix(kIdentity))
{
}

CChromaCorrectCoef::~CChromaCorrectCoef() = default;

CChromaCorrectCoef& CChromaCorrectCoef::operator=(const CChromaCorrectCoef& source)
{
    Release();
    return CopyFrom(source);
}

// Earlier pixels are dropped, not carried over to the new size. Success is not reported, so
// callers test HasPixels afterwards.
void CChromaCorrectCoef::SetSize(int32_t width, int32_t height)
{
    Release();
    if (width > 0 && height > 0) {
        m_width = uint16_t(width);
        m_height = uint16_t(height);
        Allocate();
    }
}

bool CChromaCorrectCoef::Allocate()
{
    if (!m_pCaliCoef->SetGridSize36(m_width, m_height)) {
        // A failed sizing clears the grid, so that HasPixels does not take a half-built one for
        // usable pixels. The requested m_width and m_height stay as they are.
        m_pCaliCoef->ClearGrid();
        return false;
    }
    ResetIdentity();
    return true;
}

void CChromaCorrectCoef::ResetIdentity()
{
    if (HasPixels() && m_width != 0)
        m_pCaliCoef->FillIdentity36();
}

// Gives up the pixels but leaves m_width and m_height alone. A store can therefore have a size and
// no pixels, which is why the accessors ask HasPixels and not just the dimensions.
void CChromaCorrectCoef::Release()
{
    m_pCaliCoef->ClearGrid();
}

CChromaCorrectCoef& CChromaCorrectCoef::CopyFrom(const CChromaCorrectCoef& source)
{
    if (&source == this)
        return *this;
    Release();
    // Version and size are taken over even when the source has no pixels or the allocation fails.
    // The copy then has a size without pixels.
    m_version = source.m_version;
    m_width = source.m_width;
    m_height = source.m_height;
    if (source.HasPixels() && Allocate()) {
        // AdoptGridSize puts the width, height and cell size on the copied bytes, since HasPixels
        // compares the grid's dimensions with the store's. If either step fails, the pixels are
        // released, so no partial copy remains.
        if (!m_pCaliCoef->CopyFrom(*source.m_pCaliCoef) || !m_pCaliCoef->AdoptGridSize(m_width, m_height, kCellBytes))
            Release();
    }
    return *this;
}

bool CChromaCorrectCoef::HasPixels() const
{
    // The grid must agree with the store's own size. Otherwise the row arithmetic in GetPixel
    // would address the wrong cells.
    return m_pCaliCoef->TotalSize() > 0 && m_pCaliCoef->GridWidth() == m_width &&
           m_pCaliCoef->GridHeight() == m_height;
}

// Gives direct access to all matrices as one array, which works only while they fit in the first
// chunk. A 512 x 512 store has 262144 cells and just fits; one more row makes the result null.
SCoefMatrix* CChromaCorrectCoef::GetBuffer()
{
    const int64_t cells = int64_t(m_width) * m_height;
    TQ_ASSERT_MSG(cells <= kBlockCells, "ONE_BLOCK_COEF_PIXEL_COUNT>=m_width*m_height");
    if (cells > kBlockCells || !HasPixels())
        return nullptr;
    return reinterpret_cast<SCoefMatrix*>(m_pCaliCoef->Chunk(0)->lpBuf);
}

SCoefMatrix* CChromaCorrectCoef::GetPixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || !HasPixels())
        return nullptr;
    // Cells are numbered row by row, in 64 bits because 65535 x 65535 exceeds 32. With width 1920,
    // pixel (100, 200) has index 384100: chunk 1, cell 121956 within it, byte offset 4390416.
    const int64_t index = int64_t(y) * m_width + x;
    const SMassiveChunk* chunk = m_pCaliCoef->Chunk(int(index >> 18));
    if (!chunk)
        return nullptr;
    return reinterpret_cast<SCoefMatrix*>(chunk->lpBuf + (index & (kBlockCells - 1)) * kCellBytes);
}

// The result is not null: a coordinate outside the store, or a store without pixels, reads as the
// identity. The copy functions rely on this when a source rectangle reaches past the edge.
const SCoefMatrix* CChromaCorrectCoef::GetPixelOrIdentity(int32_t x, int32_t y) const
{
    const SCoefMatrix* p = GetPixel(x, y);
    return p ? p : m_pIdentity.get();
}

// Asserts that the pixel exists but still returns null if execution goes on, so callers have to
// test the result as GetComponentChecked does.
SCoefMatrix* CChromaCorrectCoef::GetPixelChecked(int32_t x, int32_t y) const
{
    SCoefMatrix* p = GetPixel(x, y);
    TQ_ASSERT_MSG(p, "x>=0&&y>=0&&x<m_width&&y<m_height && m_pCaliCoef->NotEmpty()");
    return p;
}

// Writes outside the store are dropped silently, which is how the copy functions clip at their
// destination. The memmove allows matrix to point into the store itself.
void CChromaCorrectCoef::SetPixel(int32_t x, int32_t y, const SCoefMatrix* matrix)
{
    SCoefMatrix* p = GetPixel(x, y);
    if (p && matrix)
        std::memmove(p, matrix, sizeof(SCoefMatrix));
}

float CChromaCorrectCoef::GetComponent(int32_t c, int32_t x, int32_t y) const
{
    TQ_ASSERT_MSG(ValidElement(c), "component>=0 && component<chroma_Component_max");
    // Outside the store this gives the identity's element, 1 for c = 0, 4 or 8 and 0 for the rest.
    // GetComponentChecked gives 0 there for each element.
    return ValidElement(c) ? GetPixelOrIdentity(x, y)->e[c] : 0.0f;
}

float CChromaCorrectCoef::GetComponentChecked(int32_t c, int32_t x, int32_t y) const
{
    TQ_ASSERT_MSG(ValidElement(c), "component>=0 && component<chroma_Component_max");
    const SCoefMatrix* p = GetPixelChecked(x, y);
    return p && ValidElement(c) ? p->e[c] : 0.0f;
}

void CChromaCorrectCoef::SetComponent(int32_t c, int32_t x, int32_t y, float value)
{
    TQ_ASSERT_MSG(ValidElement(c), "component>=0 && component<chroma_Component_max");
    SCoefMatrix* p = GetPixel(x, y);
    if (p && ValidElement(c))
        p->e[c] = value;
}

// Returns true when the stored value had to differ from the requested one to hold the column at 1.
// With the other two elements at 0.7 in total, asking for 0.5 stores 0.3 and returns true, while
// 0.2 is stored as it is. False also covers a bad element or a missing pixel, where nothing is
// written.
bool CChromaCorrectCoef::SetComponentLimited(int32_t c, int32_t x, int32_t y, float value)
{
    TQ_ASSERT_MSG(ValidElement(c), "component>=0 && component<chroma_Component_max");
    SCoefMatrix* p = GetPixel(x, y);
    if (!p || !ValidElement(c))
        return false;
    const float others = ColumnSum(*p, c) - p->e[c];
    // The other two elements already exceed 1, so 1 - others would be negative. Zero is the
    // closest value allowed.
    if (others > 1.0f) {
        p->e[c] = 0.0f;
        return true;
    }
    if (value + others > 1.0f) {
        p->e[c] = 1.0f - others;
        return true;
    }
    p->e[c] = value;
    return false;
}

void CChromaCorrectCoef::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, const SCoefMatrix* matrix)
{
    if (!matrix || x < 0 || y < 0 || x >= m_width || y >= m_height || !HasPixels())
        return;
    const SCoefMatrix m = *matrix;
    ForEachClipped(x, y, w, h, [&](SCoefMatrix& p) { p = m; });
}

void CChromaCorrectCoef::FillRectComponent(int32_t c, int32_t x, int32_t y, int32_t w, int32_t h, float value)
{
    TQ_ASSERT_MSG(ValidElement(c), "component>=0 && component<chroma_Component_max");
    TQ_ASSERT_MSG(x < m_width && y < m_height, "x<m_width&&y<m_height");
    if (!ValidElement(c) || x < 0 || y < 0 || x >= m_width || y >= m_height || !HasPixels())
        return;
    // The value is stored as given, without the clamping or column limit that AssignComponent
    // applies.
    ForEachClipped(x, y, w, h, [&](SCoefMatrix& p) { p.e[c] = value; });
}

template <typename F>
void CChromaCorrectCoef::ForEachClipped(int32_t x, int32_t y, int32_t w, int32_t h, F f) const
{
    // The origin must lie inside the store. A negative x or y rejects the whole rectangle and is
    // not clipped to 0.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x >= m_width || y >= m_height)
        return;
    // Only the right and bottom edges are clipped: width 100 with x = 90 and w = 20 visits columns
    // 90 to 99. The sum is formed in 64 bits, so a very large w cannot overflow.
    const int32_t xe = int32_t(std::min<int64_t>(int64_t(x) + w, m_width));
    const int32_t ye = int32_t(std::min<int64_t>(int64_t(y) + h, m_height));
    for (int32_t j = y; j < ye; ++j)
        for (int32_t i = x; i < xe; ++i)
            if (SCoefMatrix* p = GetPixel(i, j))
                f(*p);
}

// Runs from the top down and left to right. Within one store an overlapping copy is correct if the
// destination lies above the source, or in the same rows further left. The two variants below
// serve the other directions.
int32_t CChromaCorrectCoef::CopyRect(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h)
{
    if (dstX < 0 || dstY < 0 || srcX < 0 || srcY < 0 || w <= 0 || h <= 0)
        return hvn::E_BAD_ARG;
    for (int64_t j = 0; j < h; ++j)
        for (int64_t i = 0; i < w; ++i) {
            // The matrix is copied by value before it is written. Source pixels outside the store
            // arrive as the identity, and destinations outside are skipped, so the call still
            // returns 0.
            const SCoefMatrix m = *GetPixelOrIdentity(int32_t(srcX + i), int32_t(srcY + j));
            SetPixel(int32_t(dstX + i), int32_t(dstY + j), &m);
        }
    return 0;
}

int32_t CChromaCorrectCoef::CopyRectRightToLeft(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w,
                                                int32_t h)
{
    if (dstX < 0 || dstY < 0 || srcX < 0 || srcY < 0 || w <= 0 || h <= 0)
        return hvn::E_BAD_ARG;
    // For an overlapping move to the right within the same rows. Moving three pixels from column 0
    // to column 1 copies 2 to 3, 1 to 2, then 0 to 1; left to right, pixel 0 would be overwriting
    // each later source before it is read.
    for (int64_t j = 0; j < h; ++j)
        for (int64_t i = w - 1; i >= 0; --i) {
            const SCoefMatrix m = *GetPixelOrIdentity(int32_t(srcX + i), int32_t(srcY + j));
            SetPixel(int32_t(dstX + i), int32_t(dstY + j), &m);
        }
    return 0;
}

int32_t CChromaCorrectCoef::CopyRectBottomUp(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w,
                                             int32_t h)
{
    if (dstX < 0 || dstY < 0 || srcX < 0 || srcY < 0 || w <= 0 || h <= 0)
        return hvn::E_BAD_ARG;
    // For an overlapping move downwards: each source row is read before the copy reaches it as a
    // destination.
    for (int64_t j = h - 1; j >= 0; --j)
        for (int64_t i = 0; i < w; ++i) {
            const SCoefMatrix m = *GetPixelOrIdentity(int32_t(srcX + i), int32_t(srcY + j));
            SetPixel(int32_t(dstX + i), int32_t(dstY + j), &m);
        }
    return 0;
}

void CChromaCorrectCoef::CopyRectFrom(const CChromaCorrectCoef* pSourceCoef, int32_t dstX, int32_t dstY, int32_t srcX,
                                      int32_t srcY, int32_t w, int32_t h)
{
    TQ_ASSERT(pSourceCoef);
    // Negative coordinates are not rejected here, unlike in CopyRect. They read as the identity at
    // the source and are skipped at the destination.
    if (!pSourceCoef || w <= 0 || h <= 0)
        return;
    for (int64_t i = 0; i < w; ++i)
        for (int64_t j = 0; j < h; ++j) {
            const SCoefMatrix m = *pSourceCoef->GetPixelOrIdentity(int32_t(srcX + i), int32_t(srcY + j));
            SetPixel(int32_t(dstX + i), int32_t(dstY + j), &m);
        }
}

void CChromaCorrectCoef::CopyRectToBuffer(int32_t x, int32_t y, int32_t w, int32_t h, SCoefMatrix* lpBuf) const
{
    TQ_ASSERT(lpBuf);
    if (!lpBuf || w <= 0 || h <= 0)
        return;
    // Rows are packed with a stride of w, not of the store's width, so lpBuf must have room for w
    // * h matrices. Parts outside the store are filled with the identity.
    for (int64_t j = 0; j < h; ++j)
        for (int64_t i = 0; i < w; ++i)
            lpBuf[i + j * w] = *GetPixelOrIdentity(int32_t(x + i), int32_t(y + j));
}

bool CChromaCorrectCoef::CopyToBuffer(void* destination) const
{
    if (!destination || !HasPixels())
        return false;
    // The caller's memory must hold m_width * m_height * 36 bytes. The product is taken in 64
    // bits, as a large store exceeds 32.
    return m_pCaliCoef->Read(0, destination, int64_t(m_width) * m_height * kCellBytes);
}

int32_t CChromaCorrectCoef::CopyFromBuffer(const SCoefMatrix* source, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!source || x < 0 || y < 0 || w <= 0 || h <= 0)
        return hvn::E_BAD_ARG;
    return m_pCaliCoef->CopyGridRectStep(reinterpret_cast<const uint8_t*>(source), x, y, w, h) ? 0 : E_FAIL;
}

int32_t CChromaCorrectCoef::CopyFromGrid(const CMassiveBuf* grid, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!grid || x < 0 || y < 0 || w <= 0 || h <= 0)
        return hvn::E_BAD_ARG;
    return m_pCaliCoef->CopyGridRect(grid, x, y, w, h) ? 0 : E_FAIL;
}

int32_t CChromaCorrectCoef::CopyFromStore(const CChromaCorrectCoef* pParamCorrection, int32_t x, int32_t y)
{
    TQ_ASSERT(pParamCorrection);
    if (!pParamCorrection)
        return hvn::E_BAD_ARG;
    // The other store's full size serves as the rectangle, so a source of zero width or height
    // ends in E_BAD_ARG.
    return CopyFromGrid(pParamCorrection->m_pCaliCoef.get(), x, y, pParamCorrection->m_width,
                        pParamCorrection->m_height);
}

void CChromaCorrectCoef::GetComponentPlane(int32_t c, float* plane, int32_t x, int32_t y, int32_t w, int32_t h) const
{
    if (!plane || !ValidElement(c) || x < 0 || y < 0 || w <= 0 || h <= 0 || x >= m_width || y >= m_height)
        return;
    const int32_t xe = int32_t(std::min<int64_t>(int64_t(x) + w, m_width));
    const int32_t ye = int32_t(std::min<int64_t>(int64_t(y) + h, m_height));
    // The plane is addressed by store coordinates, not relative to the rectangle, so it must be
    // laid out for the store's full width. With width 100, pixel (10, 2) goes to plane[210].
    // Entries outside the rectangle are left untouched.
    for (int32_t j = y; j < ye; ++j)
        for (int32_t i = x; i < xe; ++i)
            if (const SCoefMatrix* p = GetPixel(i, j))
                plane[size_t(j) * m_width + size_t(i)] = p->e[c];
}

void CChromaCorrectCoef::AddComponent(bool limited, float delta, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Without the column limit only diagonal elements may be raised, and they stop at 1. With the
    // limit any element may be.
    if (!ValidElement(c) || (!limited && !Diagonal(c)))
        return;
    ForEachClipped(x, y, w, h, [&](SCoefMatrix& p) {
        if (!limited) {
            p.e[c] = std::min(1.0f, p.e[c] + delta);
            return;
        }
        const float s = ColumnSum(p, c);
        // Only the room left in the column is added: with a sum of 0.9, a delta of 0.25 becomes
        // 0.1. If the sum is already above 1 the room is negative, and the max below leaves the
        // element unchanged.
        const float added = delta + s <= 1.0f ? delta : 1.0f - s;
        p.e[c] = p.e[c] + std::max(0.0f, added);
    });
}

void CChromaCorrectCoef::SubtractComponent(float delta, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!ValidElement(c))
        return;
    // Lowering an element cannot push its column over 1, so there is no column check, just a floor
    // at 0.
    ForEachClipped(x, y, w, h, [&](SCoefMatrix& p) { p.e[c] = std::max(0.0f, p.e[c] - delta); });
}

void CChromaCorrectCoef::IncreaseComponentPercent(bool limited, float percent, int32_t c, int32_t x, int32_t y,
                                                  int32_t w, int32_t h)
{
    if (!ValidElement(c) || (!limited && !Diagonal(c)))
        return;
    const float f = (percent + 100.0f) / 100.0f;
    ForEachClipped(x, y, w, h, [&](SCoefMatrix& p) {
        if (!limited) {
            p.e[c] = std::min(1.0f, p.e[c] * f);
            return;
        }
        const float scaled = p.e[c] * f;
        // The scaled value must be stored before ColumnSum reads the matrix, and the excess is
        // then taken off this element alone. With 0.8, others of 0.15 and 10 percent, the element
        // becomes 0.88, the sum 1.03 and the result 0.85.
        p.e[c] = scaled;
        const float s = ColumnSum(p, c);
        if (s > 1.0f)
            p.e[c] = scaled - (s - 1.0f);
    });
}

void CChromaCorrectCoef::DecreaseComponentPercent(float percent, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!ValidElement(c))
        return;
    // 25 percent turns 0.8 into 0.6. Above 100 percent the factor is negative, and the floor gives
    // 0 for a positive element.
    ForEachClipped(x, y, w, h,
                   [&](SCoefMatrix& p) { p.e[c] = std::max(0.0f, p.e[c] * (100.0f - percent) / 100.0f); });
}

void CChromaCorrectCoef::AssignComponent(bool limited, float value, int32_t c, int32_t x, int32_t y, int32_t w,
                                         int32_t h)
{
    if (!ValidElement(c) || (!limited && !Diagonal(c)))
        return;
    ForEachClipped(x, y, w, h, [&](SCoefMatrix& p) {
        if (!limited) {
            p.e[c] = std::min(1.0f, value);
            return;
        }
        const float others = ColumnSum(p, c) - p.e[c];
        // The small margin over 1 keeps float rounding in the sum from altering a value that fits
        // exactly. With others at 0.7, a value of 0.5 becomes 0.3; with others above 1 the
        // difference is negative and the next line makes it 0.
        float e = value + others > 1.000001f ? 1.0f - others : value;
        p.e[c] = std::max(0.0f, e);
    });
}

void CChromaCorrectCoef::NormalizeCoef(SCoefLine& line)
{
    // Elements are brought into range first, so that the column sums below contain no NaN,
    // negative or infinite terms.
    for (float& v : line.m) {
        if (!(v >= 0.00001f)) // also not a number
            v = 0.0f;
        if (v > 1.00001f)
            v = 1.0f;
    }
    for (int32_t c = 0; c < 3; ++c) {
        const float s = line.m[c] + line.m[c + 3] + line.m[c + 6];
        // Only columns over the limit are scaled, which keeps the ratios within them: 0.9, 0.6, 0
        // sums to 1.5 and becomes 0.6, 0.4, 0. Smaller sums are not scaled up.
        if (s > 1.00001f) {
            line.m[c] /= s;
            line.m[c + 3] /= s;
            line.m[c + 6] /= s;
        }
    }
}
