// The float and byte exchange files (9f, 3f, 9B, 3B): a 24-byte header and
// one zlib stream of a cell grid. Readers take the file as untrusted: the
// header is checked before anything is allocated by it, and inflation stops at
// the size the header promises.
#include "TQHVNDevice/ChromaCorrectCoef.h"

#include "calibration/CoefFileMagic.h"
#include "platform/WholeFileWriter.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ByteWriter.h"
#include "tqcommon/MassiveBuf.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>

namespace {

// 16 bytes of magic, a 32-bit version, then 16-bit width and height, all numbers little-endian.
// WriteExchange and ReadExchangeHeader must keep to the same order.
constexpr size_t kHeaderSize = 24;

const GUID& Magic(ECoefGridKind kind)
{
    switch (kind) {
    case ECoefGridKind::F9: return coefmagic::k9f;
    case ECoefGridKind::F3: return coefmagic::k3f;
    case ECoefGridKind::B9: return coefmagic::k9B;
    default: return coefmagic::k3B;
    }
}

// Nine or three floats, or nine or three single bytes, per pixel. The loader multiplies this by
// the header's dimensions to get the exact payload size it accepts.
int32_t CellBytes(ECoefGridKind kind)
{
    switch (kind) {
    case ECoefGridKind::F9: return 36;
    case ECoefGridKind::F3: return 12;
    case ECoefGridKind::B9: return 9;
    default: return 3;
    }
}

// A grid of the kind's cells, in blocks of 2^18 cells.
std::unique_ptr<CMassiveBuf> NewGrid(ECoefGridKind kind)
{
    return std::unique_ptr<CMassiveBuf>(new CMassiveBuf(int32_t(CellBytes(kind) * CChromaCorrectCoef::kBlockCells)));
}

// Each kind has its own sizing call. A false result means the grid must not be used, and the
// callers turn it into E_FAIL.
bool SizeGrid(CMassiveBuf& grid, ECoefGridKind kind, int32_t w, int32_t h)
{
    switch (kind) {
    case ECoefGridKind::F9: return grid.SetGridSize36(w, h);
    case ECoefGridKind::F3: return grid.SetGridSize12(w, h);
    case ECoefGridKind::B9: return grid.SetGridSize9(w, h);
    default: return grid.SetGridSize3(w, h);
    }
}

int32_t OpenAndReadHeader(const char* path, ECoefGridKind kind, int32_t* width, int32_t* height)
{
    if (!path)
        return hvn::E_BAD_ARG;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return hvn::E_FILE_OPEN;
    return ReadExchangeHeader(in, kind, width, height);
}

} // namespace

// On success the stream stands right behind the 24 bytes, where LoadExchangeStream takes up the
// payload. The outputs are written only on success and either may be null.
int32_t ReadExchangeHeader(std::istream& in, ECoefGridKind kind, int32_t* width, int32_t* height)
{
    uint8_t head[kHeaderSize] = {};
    in.read(reinterpret_cast<char*>(head), sizeof(head));
    const std::streamsize got = in.gcount();
    // A file too short for the header gets the same code as a wrong magic. The first length test
    // makes sure that all 16 magic bytes were really read before they are compared.
    if (got < 16 || !coefmagic::Matches(Magic(kind), head) || got < std::streamsize(kHeaderSize))
        return hvn::E_BAD_MAGIC;
    tq::ByteReader r(head + 16, kHeaderSize - 16);
    uint32_t version = 0;
    uint16_t w = 0, h = 0;
    // The three reads consume 4 + 2 + 2 bytes, exactly the 8 left after the magic, and the length
    // was checked above. Their results therefore need no test.
    r.U32LE(version);
    r.U16LE(w);
    r.U16LE(h);
    // Files up to the current version are accepted. A newer one is refused with the bad-magic
    // code.
    if (version > CChromaCorrectCoef::kVersion)
        return hvn::E_BAD_MAGIC;
    if (width)
        *width = w;
    if (height)
        *height = h;
    return 0;
}

// This and the three functions after it read only the header, so a size can be learned without
// inflating the payload. Each accepts just the magic of its own kind.
int32_t GetSizeFrom9fCoefFile(const char* path, int32_t* width, int32_t* height)
{
    return OpenAndReadHeader(path, ECoefGridKind::F9, width, height);
}
int32_t GetSizeFrom3fCoefFile(const char* path, int32_t* width, int32_t* height)
{
    return OpenAndReadHeader(path, ECoefGridKind::F3, width, height);
}
int32_t GetSizeFrom9BCoefFile(const char* path, int32_t* width, int32_t* height)
{
    return OpenAndReadHeader(path, ECoefGridKind::B9, width, height);
}
int32_t GetSizeFrom3BCoefFile(const char* path, int32_t* width, int32_t* height)
{
    return OpenAndReadHeader(path, ECoefGridKind::B3, width, height);
}

// Loaders

int32_t CChromaCorrectCoef::LoadExchangeStream(std::istream& in, ECoefGridKind kind, ELoad mode, SRect* rect,
                                               bool useRect, uint32_t flags, SProgressRange* progress)
{
    // Only masked loads use the rectangle. Its origin places the file in the store and must not be
    // negative; its right and bottom edges matter only with useRect.
    if (mode == ELoad::Masked) {
        if (!rect || rect->left < 0 || rect->top < 0)
            return hvn::E_BAD_ARG;
        if (useRect && (rect->right <= rect->left || rect->bottom <= rect->top))
            return hvn::E_BAD_ARG;
    }
    // Loading does not size the store. The caller must have given it pixels before, because the
    // file is clipped to the store and not the other way round.
    if (!HasPixels())
        return E_FAIL;
    int32_t fileW = 0, fileH = 0;
    const int32_t rc = ReadExchangeHeader(in, kind, &fileW, &fileH);
    if (rc != 0)
        return rc;

    // The payload runs to the end of the stream.
    const std::streampos start = in.tellg();
    // The payload length comes from seeking to the end and back, so the stream must be seekable.
    // tellg reports failure as -1, which is tested before the subtraction. A header with nothing
    // behind it is refused too.
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.seekg(start);
    if (start == std::streampos(-1) || end == std::streampos(-1) || end <= start)
        return E_FAIL;
    const int64_t payload = int64_t(end - start);
    // Computed in 64 bits: a 65535 x 65535 grid of 36-byte cells is about 154.6 billion bytes.
    const int64_t expected = int64_t(fileW) * fileH * CellBytes(kind);

    // The file is inflated into a grid of its own and must yield exactly the promised size. Up to
    // this point no pixel of the store has changed, so a damaged stream leaves the old contents in
    // place.
    std::unique_ptr<CMassiveBuf> grid = NewGrid(kind);
    if (grid->LoadCompressed(in, payload, expected) != 0 || grid->TotalSize() != expected)
        return E_FAIL;
    // A file with a zero side has no cells to give dimensions to. It goes on with an empty region.
    if (expected > 0 && !grid->AdoptGridSize(fileW, fileH, CellBytes(kind)))
        return E_FAIL;

    // The region: the file at its origin, limited by the rectangle and clipped to the store.
    const int32_t x0 = mode == ELoad::Masked ? rect->left : 0;
    // The file's first pixel lands on the rectangle's top left corner; without a mask it lands on
    // the store's origin.
    const int32_t y0 = mode == ELoad::Masked ? rect->top : 0;
    int64_t w = expected > 0 ? fileW : 0;
    int64_t h = expected > 0 ? fileH : 0;
    // The rectangle can only shrink the region, not stretch the file. For a store 1920 wide, a
    // file 1000 wide and a rectangle from 1500 to 2200, the width goes from 1000 to 700 here and
    // to 420 by the clipping below.
    if (mode == ELoad::Masked && useRect) {
        w = std::min<int64_t>(w, int64_t(rect->right) - rect->left);
        h = std::min<int64_t>(h, int64_t(rect->bottom) - rect->top);
    }
    // An origin beyond the store's edge makes the difference negative, and the max turns that into
    // an empty region.
    w = std::max<int64_t>(0, std::min<int64_t>(w, int64_t(m_width) - x0));
    h = std::max<int64_t>(0, std::min<int64_t>(h, int64_t(m_height) - y0));
    // If one side is empty both become 0, so the region reported back has no extent in either
    // direction.
    if (w == 0 || h == 0)
        w = h = 0;

    // Bit k of flags selects matrix element k, the order in which Flags packs them.
    const auto f = [flags](int k) { return (flags >> k & 1u) != 0; };
    int32_t result = 0;
    const int32_t iw = int32_t(w), ih = int32_t(h);
    // A diagonal load is a masked import of elements 0, 4 and 8. The three-component kinds hold
    // just those, so they have no separate diagonal case, and their masks use bits 0, 4 and 8 as
    // well. Progress is passed on only by the 9f diagonal and the unmasked 3f import.
    switch (kind) {
    case ECoefGridKind::F9:
        if (mode == ELoad::Whole)
            result = ImportFrom9fGrid(grid.get(), x0, y0, iw, ih);
        else if (mode == ELoad::Diagonal)
            result = ImportFrom9fGridMasked(grid.get(), x0, y0, iw, ih, true, false, false, false, true, false, false,
                                            false, true, progress);
        else
            result = ImportFrom9fGridMasked(grid.get(), x0, y0, iw, ih, f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7),
                                            f(8), nullptr);
        break;
    case ECoefGridKind::F3:
        if (mode == ELoad::Masked)
            result = ImportFrom3fGridMasked(grid.get(), x0, y0, iw, ih, f(0), f(4), f(8));
        else
            result = ImportFrom3fGrid(grid.get(), x0, y0, iw, ih, progress);
        break;
    case ECoefGridKind::B9:
        if (mode == ELoad::Whole)
            result = ImportFrom9BGrid(grid.get(), x0, y0, iw, ih);
        else if (mode == ELoad::Diagonal)
            result = ImportFrom9BGridMasked(grid.get(), x0, y0, iw, ih, true, false, false, false, true, false, false,
                                            false, true);
        else
            result = ImportFrom9BGridMasked(grid.get(), x0, y0, iw, ih, f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7),
                                            f(8));
        break;
    case ECoefGridKind::B3:
        if (mode == ELoad::Masked)
            result = ImportFrom3BGridMasked(grid.get(), x0, y0, iw, ih, f(0), f(4), f(8));
        else
            result = ImportFrom3BGrid(grid.get(), x0, y0, iw, ih);
        break;
    }
    // The caller's rectangle is replaced by the region actually covered, in the example above 1500
    // to 1920. This happens whatever the import returned, while the earlier error returns leave
    // the rectangle unchanged.
    if (mode == ELoad::Masked)
        *rect = SRect{x0, y0, int32_t(x0 + w), int32_t(y0 + h)};
    return result;
}

namespace {

// Common end of the public loaders: it separates a null path from a file that cannot be opened and
// leaves the rest to LoadExchangeStream.
int32_t LoadFile(CChromaCorrectCoef& store, const char* path, ECoefGridKind kind, CChromaCorrectCoef::ELoad mode,
                 SRect* rect, bool useRect, uint32_t flags, SProgressRange* progress)
{
    if (!path)
        return hvn::E_BAD_ARG;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return hvn::E_FILE_OPEN;
    return store.LoadExchangeStream(in, kind, mode, rect, useRect, flags, progress);
}

uint32_t Flags(bool f0, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8)
{
    // Element k becomes bit k, so the diagonal alone packs to 1 + 16 + 256 = 273.
    const bool f[9] = {f0, f1, f2, f3, f4, f5, f6, f7, f8};
    uint32_t out = 0;
    for (int k = 0; k < 9; ++k)
        out |= f[k] ? (1u << k) : 0u;
    return out;
}

} // namespace

int32_t CChromaCorrectCoef::LoadFrom9fCoefFile(const char* path)
{
    return LoadFile(*this, path, ECoefGridKind::F9, ELoad::Whole, nullptr, false, 0, nullptr);
}
// Takes elements 0, 4 and 8 from a full matrix file; the other six are masked out of the import.
int32_t CChromaCorrectCoef::LoadDiagonalFrom9fCoefFile(const char* path, SProgressRange* progress)
{
    return LoadFile(*this, path, ECoefGridKind::F9, ELoad::Diagonal, nullptr, false, 0, progress);
}
int32_t CChromaCorrectCoef::LoadFrom3fCoefFile(const char* path)
{
    return LoadFile(*this, path, ECoefGridKind::F3, ELoad::Whole, nullptr, false, 0, nullptr);
}
// Opens the file for reading only, like every other loader.
int32_t CChromaCorrectCoef::LoadFrom3fCoefFile(const char* path, SProgressRange* progress)
{
    return LoadFile(*this, path, ECoefGridKind::F3, ELoad::Whole, nullptr, false, 0, progress);
}
int32_t CChromaCorrectCoef::LoadWholeFrom9BCoefFile(const char* path)
{
    return LoadFile(*this, path, ECoefGridKind::B9, ELoad::Whole, nullptr, false, 0, nullptr);
}
int32_t CChromaCorrectCoef::LoadDiagonalFrom9BCoefFile(const char* path)
{
    return LoadFile(*this, path, ECoefGridKind::B9, ELoad::Diagonal, nullptr, false, 0, nullptr);
}
int32_t CChromaCorrectCoef::LoadWholeFrom3BCoefFile(const char* path)
{
    return LoadFile(*this, path, ECoefGridKind::B3, ELoad::Whole, nullptr, false, 0, nullptr);
}
// rect is both input and output: it gives the position and, with useRect, the limit, and comes
// back as the region covered. Callers that reuse it for another file must set it again.
int32_t CChromaCorrectCoef::LoadFrom9fCoefFileMasked(const char* path, SRect& rect, bool useRect, bool f0, bool f1,
                                                     bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8)
{
    return LoadFile(*this, path, ECoefGridKind::F9, ELoad::Masked, &rect, useRect,
                    Flags(f0, f1, f2, f3, f4, f5, f6, f7, f8), nullptr);
}
int32_t CChromaCorrectCoef::LoadFrom3fCoefFileMasked(const char* path, SRect& rect, bool useRect, bool f0, bool f4,
                                                     bool f8)
{
    // The three flags are placed at bits 0, 4 and 8, where the loader looks for them, and not at
    // bits 0 to 2.
    return LoadFile(*this, path, ECoefGridKind::F3, ELoad::Masked, &rect, useRect,
                    Flags(f0, false, false, false, f4, false, false, false, f8), nullptr);
}
int32_t CChromaCorrectCoef::LoadFrom9BCoefFile(const char* path, SRect& rect, bool useRect, bool f0, bool f1, bool f2,
                                               bool f3, bool f4, bool f5, bool f6, bool f7, bool f8)
{
    return LoadFile(*this, path, ECoefGridKind::B9, ELoad::Masked, &rect, useRect,
                    Flags(f0, f1, f2, f3, f4, f5, f6, f7, f8), nullptr);
}
// The byte file follows the same rule as the 3f one: three flags at the diagonal positions, and
// rect updated to the region covered.
int32_t CChromaCorrectCoef::LoadFrom3BCoefFile(const char* path, SRect& rect, bool useRect, bool f0, bool f4, bool f8)
{
    return LoadFile(*this, path, ECoefGridKind::B3, ELoad::Masked, &rect, useRect,
                    Flags(f0, false, false, false, f4, false, false, false, f8), nullptr);
}

// Writers

int32_t CChromaCorrectCoef::WriteExchange(const char* path, ECoefGridKind kind, uint16_t width, uint16_t height,
                                          CMassiveBuf& grid) const
{
    // Header and payload go through one writer, and Commit is reached only after the payload was
    // compressed without error. Failures before that return without committing.
    CWholeFileWriter file;
    if (!file.Open(path))
        return hvn::E_FILE_OPEN;
    uint8_t magic[16];
    coefmagic::ToBytes(Magic(kind), magic);
    // The header is assembled in memory so that its byte order does not depend on the machine.
    // kVersion is written, which is also the highest version the reader accepts.
    tq::ByteWriter w(kHeaderSize);
    w.Bytes(magic, sizeof(magic));
    w.U32LE(kVersion);
    w.U16LE(width);
    w.U16LE(height);
    std::ofstream& out = file.Stream();
    out.write(reinterpret_cast<const char*>(w.Data().data()), std::streamsize(w.Size()));
    if (grid.SaveCompressed(out) != 0)
        return E_FAIL;
    return file.Commit() ? 0 : E_FAIL;
}

// Without a source the store's own pixels are saved. A source is a grid of 36-byte matrices that
// takes their place, while the store still decides the width and height of the file.
int32_t CChromaCorrectCoef::SaveWhole(const char* path, const CMassiveBuf* source, ECoefGridKind kind) const
{
    if (!path || m_width == 0 || m_height == 0)
        return hvn::E_BAD_ARG;
    if (!source && !HasPixels())
        return E_FAIL;
    const int64_t cells = int64_t(m_width) * m_height;
    if (kind == ECoefGridKind::F9) {
        // The 9f payload is the grid as it stands, with no conversion that could skip surplus
        // cells, so the source must have exactly the store's size.
        if (source && (source->TotalSize() != cells * 36))
            return hvn::E_BAD_ARG;
        // Compressed in place: saving only reads the chunks.
        CMassiveBuf& grid = const_cast<CMassiveBuf&>(source ? *source : *m_pCaliCoef);
        return WriteExchange(path, kind, m_width, m_height, grid);
    }
    // The other kinds need a second grid with smaller cells, into which the export functions
    // convert the matrices.
    std::unique_ptr<CMassiveBuf> grid = NewGrid(kind);
    if (!SizeGrid(*grid, kind, m_width, m_height))
        return E_FAIL;
    if (!source) {
        int32_t rc = 0;
        switch (kind) {
        case ECoefGridKind::F3: rc = ExportTo3fGrid(grid.get(), 0, 0, m_width, m_height); break;
        case ECoefGridKind::B9: rc = ExportTo9BGrid(grid.get(), 0, 0, m_width, m_height); break;
        default: rc = ExportTo3BGrid(grid.get(), 0, 0, m_width, m_height); break;
        }
        if (rc != 0)
            return rc;
    } else {
        // The source is a grid of matrices of its own row length, at least the store's size.
        if (source->GridWidth() < m_width || source->GridHeight() < m_height ||
            source->TotalSize() < int64_t(source->GridWidth()) * source->GridHeight() * 36)
            return hvn::E_BAD_ARG;
        // The export functions read from a store, so the source is first brought into a temporary
        // one. Saving that one with a null source takes the branch above, and the recursion ends
        // after one step.
        CChromaCorrectCoef staging;
        staging.SetSize(m_width, m_height);
        if (!staging.HasPixels())
            return E_FAIL;
        SCoefMatrix m;
        for (int32_t j = 0; j < m_height; ++j)
            for (int32_t i = 0; i < m_width; ++i) {
                // The offset uses the source's own row length, which may be longer than the
                // store's. With a grid width of 2000, pixel (5, 3) is cell 6005 and starts at byte
                // 216180; columns beyond m_width are skipped.
                if (!source->Read((int64_t(j) * source->GridWidth() + i) * 36, &m, 36))
                    return E_FAIL;
                staging.SetPixel(i, j, &m);
            }
        return staging.SaveWhole(path, nullptr, kind);
    }
    return WriteExchange(path, kind, m_width, m_height, *grid);
}

int32_t CChromaCorrectCoef::SaveWholeTo9fCoefFile(const char* path, const CMassiveBuf* source) const
{
    return SaveWhole(path, source, ECoefGridKind::F9);
}
int32_t CChromaCorrectCoef::SaveWholeTo3fCoefFile(const char* path, const CMassiveBuf* source) const
{
    return SaveWhole(path, source, ECoefGridKind::F3);
}
int32_t CChromaCorrectCoef::SaveWholeTo9BCoefFile(const char* path, const CMassiveBuf* source) const
{
    return SaveWhole(path, source, ECoefGridKind::B9);
}
int32_t CChromaCorrectCoef::SaveWholeTo3BCoefFile(const char* path, const CMassiveBuf* source) const
{
    return SaveWhole(path, source, ECoefGridKind::B3);
}

namespace {

// Right and bottom are exclusive, so right may equal the width. A rectangle that passes is not
// empty and its sides fit in 16 bits, which the header casts in SaveRect and SaveRotated depend
// on.
bool InsideStore(const SRect& r, uint16_t width, uint16_t height)
{
    return r.left >= 0 && r.top >= 0 && r.right > r.left && r.bottom > r.top && r.right <= width &&
           r.bottom <= height;
}

} // namespace

int32_t CChromaCorrectCoef::SaveRect(const char* path, const SRect* rect, ECoefGridKind kind) const
{
    if (!path || !rect || m_width == 0 || m_height == 0)
        return hvn::E_BAD_ARG;
    if (!HasPixels())
        return E_FAIL;
    // Checked before the sides are computed: once all edges lie within the store, the subtractions
    // below cannot overflow.
    if (!InsideStore(*rect, m_width, m_height))
        return hvn::E_BAD_ARG;
    const int32_t w = rect->right - rect->left, h = rect->bottom - rect->top;
    std::unique_ptr<CMassiveBuf> grid = NewGrid(kind);
    if (!SizeGrid(*grid, kind, w, h))
        return E_FAIL;
    int32_t rc = 0;
    // The grid was sized to the rectangle, so the export reads from the rectangle's corner in the
    // store and fills the grid completely. Only then is the file opened.
    switch (kind) {
    case ECoefGridKind::F3: rc = ExportTo3fGrid(grid.get(), rect->left, rect->top, w, h); break;
    case ECoefGridKind::B9: rc = ExportTo9BGrid(grid.get(), rect->left, rect->top, w, h); break;
    case ECoefGridKind::B3: rc = ExportTo3BGrid(grid.get(), rect->left, rect->top, w, h); break;
    default: rc = ExportTo9fGrid(grid.get(), rect->left, rect->top, w, h); break;
    }
    if (rc != 0)
        return rc;
    return WriteExchange(path, kind, uint16_t(w), uint16_t(h), *grid);
}

// The 9f rectangle may reach past the store: pixels outside it are written as the identity.
int32_t CChromaCorrectCoef::SaveTo9fCoefFile(const char* path, const SRect* rect) const
{
    if (!path || !rect || m_width == 0 || m_height == 0 || rect->left < 0 || rect->top < 0)
        return hvn::E_BAD_ARG;
    // The edges are not bounded by the store here, so the sides are computed in 64 bits. The limit
    // of 65535 below is what the header's 16-bit fields can hold.
    const int64_t w = int64_t(rect->right) - rect->left, h = int64_t(rect->bottom) - rect->top;
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return hvn::E_BAD_ARG;
    if (!HasPixels())
        return E_FAIL;
    CChromaCorrectCoef part;
    part.SetSize(int32_t(w), int32_t(h));
    if (!part.HasPixels())
        return E_FAIL;
    // CopyRectFrom reads missing pixels as the identity, which is what fills the overhang. With a
    // store 100 wide and a rectangle from 90 to 110, the file is 20 wide and its last ten columns
    // are identity matrices.
    part.CopyRectFrom(this, 0, 0, rect->left, rect->top, int32_t(w), int32_t(h));
    return part.SaveWholeTo9fCoefFile(path, nullptr);
}

// Unlike the 9f version, this and the two byte versions go through SaveRect, which refuses a
// rectangle that reaches past the store.
int32_t CChromaCorrectCoef::SaveTo3fCoefFile(const char* path, const SRect* rect) const
{
    return SaveRect(path, rect, ECoefGridKind::F3);
}
int32_t CChromaCorrectCoef::SaveTo9BCoefFile(const char* path, const SRect* rect) const
{
    return SaveRect(path, rect, ECoefGridKind::B9);
}
int32_t CChromaCorrectCoef::SaveTo3BCoefFile(const char* path, const SRect* rect) const
{
    return SaveRect(path, rect, ECoefGridKind::B3);
}

int32_t CChromaCorrectCoef::SaveRotated(const char* path, const SRect* rect, int32_t type, ECoefGridKind kind) const
{
    if (!path || !rect || m_width == 0 || m_height == 0 || type < 1 || type > 3)
        return hvn::E_BAD_ARG;
    if (!HasPixels())
        return E_FAIL;
    if (!InsideStore(*rect, m_width, m_height))
        return hvn::E_BAD_ARG;
    const int32_t w = rect->right - rect->left, h = rect->bottom - rect->top;
    // Types 1 and 3 swap the sides and type 2 keeps them: a rectangle of 300 x 200 gives a file of
    // 200 x 300 for type 1. The grid and the header use the swapped sides, while the export
    // functions get the unswapped ones and the type.
    const int32_t dw = type == 2 ? w : h, dh = type == 2 ? h : w;
    std::unique_ptr<CMassiveBuf> grid = NewGrid(kind);
    if (!SizeGrid(*grid, kind, dw, dh))
        return E_FAIL;
    int32_t rc = 0;
    switch (kind) {
    case ECoefGridKind::F9: rc = ExportTo9fGridRotated(grid.get(), rect->left, rect->top, w, h, type); break;
    case ECoefGridKind::F3: rc = ExportTo3fGridRotated(grid.get(), rect->left, rect->top, w, h, type); break;
    case ECoefGridKind::B9: rc = ExportTo9BGridRotated(grid.get(), rect->left, rect->top, w, h, type); break;
    default: rc = ExportTo3BGridRotated(grid.get(), rect->left, rect->top, w, h, type); break;
    }
    if (rc != 0)
        return rc;
    return WriteExchange(path, kind, uint16_t(dw), uint16_t(dh), *grid);
}

// The rotated 9f save also requires the rectangle to lie inside the store; the identity overhang
// of SaveTo9fCoefFile does not apply here.
int32_t CChromaCorrectCoef::SaveTo9fCoefFileRotated(const char* path, const SRect* rect, int32_t type) const
{
    return SaveRotated(path, rect, type, ECoefGridKind::F9);
}
int32_t CChromaCorrectCoef::SaveTo3fCoefFileRotated(const char* path, const SRect* rect, int32_t type) const
{
    return SaveRotated(path, rect, type, ECoefGridKind::F3);
}
int32_t CChromaCorrectCoef::SaveTo9BCoefFileRotated(const char* path, const SRect* rect, int32_t type) const
{
    return SaveRotated(path, rect, type, ECoefGridKind::B9);
}
int32_t CChromaCorrectCoef::SaveTo3BCoefFileRotated(const char* path, const SRect* rect, int32_t type) const
{
    return SaveRotated(path, rect, type, ECoefGridKind::B3);
}
