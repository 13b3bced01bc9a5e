#include "tqcommon/MassiveBuf.h"

#include "tqcommon/Assert.h"
#include "tqcommon/DataBuf.h"
#include "tqcommon/ResultCodes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>

SMassiveChunk::SMassiveChunk(int32_t size)
{
    if (size > 0) {
        lpBuf = new (std::nothrow) uint8_t[size_t(size)];
        if (lpBuf)
            bufSize = size;
    }
}

SMassiveChunk::~SMassiveChunk() { delete[] lpBuf; }

CMassiveBuf::CMassiveBuf(int32_t chunkSize) : m_chunkSize(chunkSize > 0 ? chunkSize : 1) {}

CMassiveBuf::~CMassiveBuf() { Clear(); }

void CMassiveBuf::AddBuf(SMassiveChunk* chunk)
{
    if (!(chunk && chunk->bufSize > 0 && chunk->lpBuf != nullptr)) {
        tq::ReportAssert("pBuf && pBuf->bufSize>0 && pBuf->lpBuf!=nullptr", "MassiveBuf", __LINE__);
        delete chunk;
        return;
    }
    m_chunks.push_back(chunk);
    m_totalSize += chunk->bufSize;
}

SMassiveChunk* CMassiveBuf::RemoveBuf(int index)
{
    if (!(index >= 0 && index < int(m_chunks.size()))) {
        tq::ReportAssert("index>=0 && index<m_bufCount", "MassiveBuf", __LINE__);
        return nullptr;
    }
    SMassiveChunk* chunk = m_chunks[size_t(index)];
    m_chunks.erase(m_chunks.begin() + index);
    m_totalSize -= chunk->bufSize;
    m_cachedChunk = -1;
    return chunk;
}

void CMassiveBuf::DeleteBuf(int index) { delete RemoveBuf(index); }

bool CMassiveBuf::AddEmptyChunk()
{
    auto* chunk = new (std::nothrow) SMassiveChunk(m_chunkSize);
    if (!chunk || !chunk->lpBuf) {
        delete chunk;
        return false;
    }
    AddBuf(chunk);
    return true;
}

void CMassiveBuf::Clear()
{
    for (auto* c : m_chunks)
        delete c;
    m_chunks.clear();
    m_totalSize = 0;
    m_cachedChunk = -1;
    m_cachedOffset = 0;
}

const SMassiveChunk* CMassiveBuf::Chunk(int index) const
{
    if (index < 0 || index >= int(m_chunks.size()))
        return nullptr;
    return m_chunks[size_t(index)];
}

void CMassiveBuf::Swap(CMassiveBuf& other)
{
    std::swap(m_chunkSize, other.m_chunkSize);
    std::swap(m_totalSize, other.m_totalSize);
    m_chunks.swap(other.m_chunks);
    std::swap(m_cachedChunk, other.m_cachedChunk);
    std::swap(m_cachedOffset, other.m_cachedOffset);
    std::swap(m_gridWidth, other.m_gridWidth);
    std::swap(m_gridHeight, other.m_gridHeight);
}

bool CMassiveBuf::SetSize(int64_t size)
{
    if (size == m_totalSize)
        return true;
    Clear();
    if (size <= 0)
        return false;
    const int64_t full = size / m_chunkSize;
    const int64_t rest = size % m_chunkSize;
    for (int64_t i = 0; i < full; ++i) {
        if (!AddEmptyChunk()) {
            Clear();
            return false;
        }
    }
    if (rest > 0) {
        auto* chunk = new (std::nothrow) SMassiveChunk(int32_t(rest));
        if (!chunk || !chunk->lpBuf) {
            delete chunk;
            Clear();
            return false;
        }
        AddBuf(chunk);
    }
    return true;
}

namespace {
// Index of the chunk holding byte `pos` and that chunk's first byte.
template <typename Chunks>
size_t findChunk(const Chunks& chunks, int64_t pos, int64_t& chunkStart)
{
    size_t idx = 0;
    chunkStart = 0;
    while (idx < chunks.size() && chunkStart + chunks[idx]->bufSize <= pos) {
        chunkStart += chunks[idx]->bufSize;
        ++idx;
    }
    return idx;
}
} // namespace

bool CMassiveBuf::Write(int64_t pos, const void* bytes, int64_t length)
{
    if (pos < 0 || length < 0 || pos > m_totalSize || length > m_totalSize - pos || (length > 0 && !bytes))
        return false;
    const auto* src = static_cast<const uint8_t*>(bytes);
    int64_t chunkStart = 0;
    size_t idx = findChunk(m_chunks, pos, chunkStart);
    int64_t done = 0;
    while (done < length && idx < m_chunks.size()) {
        SMassiveChunk* c = m_chunks[idx];
        const int64_t off = pos + done - chunkStart;
        const int64_t n = std::min<int64_t>(c->bufSize - off, length - done);
        std::memcpy(c->lpBuf + off, src + done, size_t(n));
        done += n;
        chunkStart += c->bufSize;
        ++idx;
    }
    return done == length;
}

bool CMassiveBuf::Read(int64_t pos, void* buffer, int64_t length) const
{
    if (pos < 0 || length < 0 || pos > m_totalSize || length > m_totalSize - pos || (length > 0 && !buffer))
        return false;
    auto* dst = static_cast<uint8_t*>(buffer);
    int64_t chunkStart = 0;
    size_t idx = findChunk(m_chunks, pos, chunkStart);
    int64_t done = 0;
    while (done < length && idx < m_chunks.size()) {
        const SMassiveChunk* c = m_chunks[idx];
        const int64_t off = pos + done - chunkStart;
        const int64_t n = std::min<int64_t>(c->bufSize - off, length - done);
        std::memcpy(dst + done, c->lpBuf + off, size_t(n));
        done += n;
        chunkStart += c->bufSize;
        ++idx;
    }
    return done == length;
}

bool CMassiveBuf::CopyFrom(const CMassiveBuf& other)
{
    if (&other == this)
        return true;
    Clear();
    m_chunkSize = other.m_chunkSize;
    for (const auto* src : other.m_chunks) {
        auto* chunk = new (std::nothrow) SMassiveChunk(src->bufSize);
        if (!chunk || !chunk->lpBuf) {
            delete chunk;
            Clear();
            return false;
        }
        std::memcpy(chunk->lpBuf, src->lpBuf, size_t(src->bufSize));
        AddBuf(chunk);
    }
    return true;
}

void CMassiveBuf::FillPattern(const uint8_t* pattern, int32_t length)
{
    if (!pattern || length <= 0 || m_chunks.empty())
        return;
    if (length == 1) {
        for (auto* c : m_chunks)
            std::memset(c->lpBuf, pattern[0], size_t(c->bufSize));
        return;
    }
    // Fill the first chunk by doubling, then continue seamlessly chunk by
    // chunk: byte k of the buffer is pattern[k mod length].
    SMassiveChunk* first = m_chunks[0];
    if (first->bufSize < 2 * length) {
        // A short first chunk (a buffer smaller than one chunk, or chunks
        // added by hand): fill byte by byte.
        int64_t k = 0;
        for (auto* c : m_chunks)
            for (int32_t j = 0; j < c->bufSize; ++j, ++k)
                c->lpBuf[j] = pattern[k % length];
        return;
    }
    int32_t filled = std::min(length, first->bufSize);
    std::memcpy(first->lpBuf, pattern, size_t(filled));
    while (filled < first->bufSize) {
        const int32_t n = std::min(filled, first->bufSize - filled);
        std::memcpy(first->lpBuf + filled, first->lpBuf, size_t(n));
        filled += n;
    }
    int64_t start = first->bufSize;
    for (size_t i = 1; i < m_chunks.size(); ++i) {
        SMassiveChunk* c = m_chunks[i];
        int32_t done = 0;
        while (done < c->bufSize) {
            // The first chunk holds pattern phase p at offset p, and it is
            // longer than two periods, so every step copies at least one.
            const int32_t phase = int32_t((start + done) % length);
            const int32_t n = std::min(c->bufSize - done, first->bufSize - phase);
            std::memcpy(c->lpBuf + done, first->lpBuf + phase, size_t(n));
            done += n;
        }
        start += c->bufSize;
    }
}

bool CMassiveBuf::WriteRawToStream(std::ostream& out) const
{
    for (const auto* c : m_chunks)
        out.write(reinterpret_cast<const char*>(c->lpBuf), c->bufSize);
    return bool(out);
}

bool CMassiveBuf::ReadRawFromStream(std::istream& in)
{
    for (auto* c : m_chunks) {
        if (in.peek() == std::char_traits<char>::eof())
            return false;
        in.read(reinterpret_cast<char*>(c->lpBuf), c->bufSize);
        if (in.gcount() != c->bufSize)
            return false;
    }
    return true;
}

int32_t CMassiveBuf::SaveCompressed(std::ostream& out)
{
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    zs.data_type = Z_UNKNOWN;
    if (deflateInit(&zs, 1) != Z_OK)
        return E_FAIL;
    SDataBuf block(4096);
    int status = Z_OK;
    for (size_t idx = 0; idx <= m_chunks.size() && status == Z_OK; ++idx) {
        const bool last = idx == m_chunks.size();
        if (!last) {
            zs.next_in = m_chunks[idx]->lpBuf;
            zs.avail_in = uInt(m_chunks[idx]->bufSize);
        } else {
            zs.next_in = nullptr;
            zs.avail_in = 0;
        }
        do {
            zs.next_out = block.data;
            zs.avail_out = uInt(block.length);
            status = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR)
                break;
            const auto produced = std::streamsize(block.length - int32_t(zs.avail_out));
            if (produced > 0)
                out.write(reinterpret_cast<const char*>(block.data), produced);
            if (status == Z_BUF_ERROR)
                status = Z_OK; // no progress possible this round; more input follows
        } while (status == Z_OK && (zs.avail_out == 0 || (last && status != Z_STREAM_END)));
    }
    deflateEnd(&zs);
    return (status == Z_STREAM_END && out) ? 0 : E_FAIL;
}

int32_t CMassiveBuf::LoadCompressed(std::istream& in, int64_t compressedCount, int64_t expectedSize)
{
    if (compressedCount <= 0)
        return E_FAIL;
    const int64_t limit = expectedSize >= 0 ? std::min(expectedSize, kMaxInflatedBytes) : kMaxInflatedBytes;

    // Inflate into a scratch buffer; this one changes only on success.
    CMassiveBuf scratch(m_chunkSize);
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK)
        return E_FAIL;

    SDataBuf block(4096);
    int64_t consumed = 0;
    int64_t produced = 0;
    int32_t chunkOffset = 0; // fill level of the last chunk
    int status = Z_OK;
    bool failed = false;
    while (consumed < compressedCount && status == Z_OK && !failed) {
        const auto want = std::streamsize(std::min<int64_t>(block.length, compressedCount - consumed));
        in.read(reinterpret_cast<char*>(block.data), want);
        const auto got = in.gcount();
        if (got <= 0) {
            failed = true; // the stream ended before the stated count
            break;
        }
        consumed += got;
        zs.next_in = block.data;
        zs.avail_in = uInt(got);
        while (zs.avail_in > 0 && status == Z_OK) {
            if (scratch.ChunkCount() == 0 || chunkOffset == scratch.m_chunks.back()->bufSize) {
                if (produced >= limit) {
                    failed = true; // more output than stated
                    break;
                }
                if (!scratch.AddEmptyChunk()) {
                    failed = true;
                    break;
                }
                chunkOffset = 0;
            }
            SMassiveChunk* c = scratch.m_chunks.back();
            zs.next_out = c->lpBuf + chunkOffset;
            zs.avail_out = uInt(c->bufSize - chunkOffset);
            const uInt before = zs.avail_out;
            status = inflate(&zs, Z_NO_FLUSH);
            const int32_t n = int32_t(before - zs.avail_out);
            chunkOffset += n;
            produced += n;
            if (produced > limit)
                failed = true;
            if (status == Z_BUF_ERROR && n == 0 && zs.avail_in == 0)
                status = Z_OK;
            else if (status == Z_BUF_ERROR)
                status = Z_OK;
        }
        if (status == Z_STREAM_END)
            break;
    }
    inflateEnd(&zs);
    if (failed || status != Z_STREAM_END)
        return E_FAIL;

    // Trim the last chunk to the bytes produced.
    if (scratch.ChunkCount() > 0) {
        SMassiveChunk* lastChunk = scratch.m_chunks.back();
        if (chunkOffset == 0) {
            scratch.DeleteBuf(scratch.ChunkCount() - 1);
        } else if (chunkOffset < lastChunk->bufSize) {
            auto* exact = new (std::nothrow) SMassiveChunk(chunkOffset);
            if (!exact || !exact->lpBuf) {
                delete exact;
                return E_FAIL;
            }
            std::memcpy(exact->lpBuf, lastChunk->lpBuf, size_t(chunkOffset));
            scratch.DeleteBuf(scratch.ChunkCount() - 1);
            scratch.AddBuf(exact);
        }
    }
    if (expectedSize >= 0 && scratch.TotalSize() != expectedSize)
        return E_FAIL;
    scratch.m_gridWidth = m_gridWidth;
    scratch.m_gridHeight = m_gridHeight;
    Swap(scratch);
    return 0;
}

bool CMassiveBuf::AdoptGridSize(int32_t width, int32_t height, int32_t cellSize)
{
    if (width <= 0 || height <= 0 || cellSize <= 0 || int64_t(width) * height * cellSize != m_totalSize)
        return false;
    m_gridWidth = width;
    m_gridHeight = height;
    return true;
}

void CMassiveBuf::ClearGrid()
{
    Clear();
    m_gridWidth = 0;
    m_gridHeight = 0;
}

bool CMassiveBuf::setGrid(int32_t width, int32_t height, int32_t cellSize)
{
    Clear();
    m_cachedChunk = -1;
    m_cachedOffset = 0;
    if (width <= 0 || height <= 0)
        return false;
    const int64_t size = int64_t(width) * int64_t(height) * cellSize;
    if (!SetSize(size))
        return false;
    m_gridWidth = width;
    m_gridHeight = height;
    return true;
}

void CMassiveBuf::FillInvalid18()
{
    uint8_t cell[18] = {};
    const uint16_t words[9] = {0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
    for (int i = 0; i < 9; ++i) {
        cell[2 * i] = uint8_t(words[i]);
        cell[2 * i + 1] = uint8_t(words[i] >> 8);
    }
    FillPattern(cell, 18);
}

void CMassiveBuf::FillIdentity36()
{
    uint8_t cell[36] = {};
    const float values[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(cell, values, sizeof cell); // host floats are little-endian IEEE
    FillPattern(cell, 36);
}

bool CMassiveBuf::readCell(int64_t index, int32_t cellSize, uint8_t* out) const
{
    const int64_t chunk = index / kCellsPerChunk;
    const int64_t offset = (index % kCellsPerChunk) * cellSize;
    if (chunk >= int64_t(m_chunks.size()))
        return false;
    const SMassiveChunk* c = m_chunks[size_t(chunk)];
    if (offset + cellSize > c->bufSize)
        return false;
    std::memcpy(out, c->lpBuf + offset, size_t(cellSize));
    m_cachedChunk = int32_t(chunk);
    m_cachedOffset = int32_t(offset);
    return true;
}

bool CMassiveBuf::writeCell(int64_t index, int32_t cellSize, const uint8_t* in)
{
    const int64_t chunk = index / kCellsPerChunk;
    const int64_t offset = (index % kCellsPerChunk) * cellSize;
    if (chunk >= int64_t(m_chunks.size()))
        return false;
    SMassiveChunk* c = m_chunks[size_t(chunk)];
    if (offset + cellSize > c->bufSize)
        return false;
    std::memcpy(c->lpBuf + offset, in, size_t(cellSize));
    return true;
}

bool CMassiveBuf::copyGridRect(const CMassiveBuf* source, int32_t x, int32_t y, int32_t srcWidth,
                               int32_t srcHeight, int32_t cellSize)
{
    if (!source || x < 0 || y < 0 || srcWidth <= 0 || srcHeight <= 0)
        return false;
    if (x == 0 && y == 0 && srcWidth == m_gridWidth && srcHeight == m_gridHeight) {
        const int32_t w = m_gridWidth, h = m_gridHeight;
        if (!CopyFrom(*source))
            return false;
        m_gridWidth = w;
        m_gridHeight = h;
        return true;
    }
    const int64_t srcCells = int64_t(srcWidth) * srcHeight;
    const int32_t cols = std::min<int64_t>(m_gridWidth, int64_t(x) + srcWidth) > 0
                             ? int32_t(std::min<int64_t>(m_gridWidth, int64_t(x) + srcWidth))
                             : 0;
    const int32_t rows = int32_t(std::min<int64_t>(m_gridHeight, int64_t(y) + srcHeight));
    uint8_t cell[36];
    for (int32_t col = 0; col < cols; ++col) {
        for (int32_t row = 0; row < rows; ++row) {
            const int64_t srcIndex = (int64_t(y) + row) * srcWidth + x + col;
            if (srcIndex >= srcCells)
                return false;
            if (!source->readCell(srcIndex, cellSize, cell))
                return false;
            if (!writeCell(int64_t(row) * m_gridWidth + col, cellSize, cell))
                return false;
        }
    }
    return true;
}

bool CMassiveBuf::CopyGridRect18(const CMassiveBuf* source, int32_t x, int32_t y, int32_t srcWidth, int32_t srcHeight)
{
    return copyGridRect(source, x, y, srcWidth, srcHeight, 18);
}

bool CMassiveBuf::CopyGridRect(const CMassiveBuf* source, int32_t x, int32_t y, int32_t srcWidth, int32_t srcHeight)
{
    return copyGridRect(source, x, y, srcWidth, srcHeight, 36);
}

bool CMassiveBuf::CopyGridRectStep(const uint8_t* cells, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!cells || x < 0)
        return false;
    if (width <= 0 || y < 0 || y >= m_gridHeight || height <= 0 || x >= m_gridWidth)
        return false;
    if (x == 0 && y == 0 && width == m_gridWidth && height == m_gridHeight)
        return Write(0, cells, int64_t(width) * height * 36);
    const int32_t xEnd = int32_t(std::min<int64_t>(m_gridWidth, int64_t(x) + width));
    const int32_t yEnd = int32_t(std::min<int64_t>(m_gridHeight, int64_t(y) + height));
    for (int32_t row = y; row < yEnd; ++row) {
        for (int32_t col = x; col < xEnd; ++col) {
            const int64_t srcIndex = int64_t(row - y) * width + (col - x);
            if (!writeCell(int64_t(row) * m_gridWidth + col, 36, cells + srcIndex * 36))
                return false;
        }
    }
    return true;
}
