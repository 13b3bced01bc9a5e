// The tiled coefficient store and its LZ4 tile stream.
#include "TQHVNDevice/CaliBuf.h"

#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ByteWriter.h"
#include "tqcommon/ResultCodes.h"

#include <lz4.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <istream>
#include <mutex>
#include <new>
#include <ostream>
#include <system_error>
#include <thread>

namespace {

constexpr size_t kBlockFixedBytes = 20;

int32_t PlaneTableLengthFor(uint16_t recordSize) { return (recordSize & ~0x10) == 8 ? 12 : 9; }

const void* NeutralRecord(uint16_t recordSize)
{
    switch (recordSize) {
    case 6: return &kNeutral3WordCoef;
    case 8: return &kNeutral4WordCoef;
    case 18: return &kNeutral9WordCoef;
    case 24: return &kNeutral12WordCoef;
    default: return nullptr;
    }
}

// What a tile costs of the memory budget.
uint64_t TileCharge(uint16_t recordSize)
{
    return uint64_t(recordSize) * CCaliBuf::kTileRecords + CCaliBuf::kTileOverhead;
}

// A tile's records all neutral: the neutral record once, then the filled part
// doubled until the tile is full.
void FillNeutral(SCaliTile& tile, const void* neutral, uint16_t recordSize)
{
    uint8_t* p = tile.records.get();
    std::memcpy(p, neutral, recordSize);
    for (size_t filled = recordSize; filled < tile.byteSize;) {
        const size_t n = std::min<size_t>(filled, tile.byteSize - filled);
        std::memcpy(p + filled, p, n);
        filled += n;
    }
}

// ceil(a / b) taken on the single-precision quotient, as the grid counts are.
int64_t CeilDiv(int64_t a, int32_t b) { return static_cast<int64_t>(std::ceil(static_cast<float>(a) / float(b))); }

// Floor division for the (possibly large) shifted block positions.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Word planes are kept a little apart in the scratch memory: at exactly
// 64 KiB apart, the nine or twelve planes one pass reads or writes would
// compete for the same cache sets.
constexpr size_t kPlaneSkew = 64;

size_t PlaneStride(int32_t count) { return size_t(count) + kPlaneSkew; }

// Words of `count` records (little-endian in the records) gathered into one
// plane per word, in a single pass over the records. `Fixed` gives the
// common word counts loops of their own, each record read whole; 0 takes
// `words` as it comes.
template <int Fixed>
void SplitPlanes(int32_t words, const uint8_t* records, int32_t count, uint16_t* planes)
{
    const size_t stride = PlaneStride(count);
    if (Fixed == 0) {
        for (size_t k = 0; k < size_t(count); ++k, records += 2 * words) {
            for (int32_t w = 0; w < words; ++w)
                planes[size_t(w) * stride + k] = uint16_t(records[2 * w] | (records[2 * w + 1] << 8));
        }
        return;
    }
    uint8_t rec[2 * (Fixed ? Fixed : 1)];
    for (size_t k = 0; k < size_t(count); ++k, records += sizeof rec) {
        std::memcpy(rec, records, sizeof rec);
#pragma GCC unroll 12
        for (int w = 0; w < Fixed; ++w)
            planes[size_t(w) * stride + k] = uint16_t(rec[2 * w] | (rec[2 * w + 1] << 8));
    }
}

// The reverse: the planes' words written into the records, record by record.
template <int Fixed>
void JoinPlanes(int32_t words, const uint16_t* planes, int32_t count, uint8_t* records)
{
    const size_t stride = PlaneStride(count);
    if (Fixed == 0) {
        for (size_t k = 0; k < size_t(count); ++k, records += 2 * words) {
            for (int32_t w = 0; w < words; ++w) {
                const uint16_t v = planes[size_t(w) * stride + k];
                records[2 * w] = uint8_t(v);
                records[2 * w + 1] = uint8_t(v >> 8);
            }
        }
        return;
    }
    uint8_t rec[2 * (Fixed ? Fixed : 1)];
    for (size_t k = 0; k < size_t(count); ++k, records += sizeof rec) {
#pragma GCC unroll 12
        for (int w = 0; w < Fixed; ++w) {
            const uint16_t v = planes[size_t(w) * stride + k];
            rec[2 * w] = uint8_t(v);
            rec[2 * w + 1] = uint8_t(v >> 8);
        }
        std::memcpy(records, rec, sizeof rec);
    }
}

void SplitPlanes(int32_t words, const uint8_t* records, int32_t count, uint16_t* planes)
{
    switch (words) {
    case 3: return SplitPlanes<3>(words, records, count, planes);
    case 4: return SplitPlanes<4>(words, records, count, planes);
    case 9: return SplitPlanes<9>(words, records, count, planes);
    case 12: return SplitPlanes<12>(words, records, count, planes);
    default: return SplitPlanes<0>(words, records, count, planes);
    }
}

void JoinPlanes(int32_t words, const uint16_t* planes, int32_t count, uint8_t* records)
{
    switch (words) {
    case 3: return JoinPlanes<3>(words, planes, count, records);
    case 4: return JoinPlanes<4>(words, planes, count, records);
    case 9: return JoinPlanes<9>(words, planes, count, records);
    case 12: return JoinPlanes<12>(words, planes, count, records);
    default: return JoinPlanes<0>(words, planes, count, records);
    }
}

// Cores this process may run on (a CPU affinity mask narrows them), at least one.
unsigned CoresAvailable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return unsigned(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

constexpr size_t kNone = size_t(-1);

// Scratch memory for the word planes of a whole tile (close to a megabyte for
// the larger records), kept between loads and saves: taken afresh, it would
// be zeroed and faulted in again for every thread of every load. The pool
// keeps as many as a load's threads use at most; a lease takes one (or an
// empty one, sized by its first use) and gives it back when it ends.
class PlaneScratchPool {
public:
    std::vector<uint16_t> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_count == 0)
            return {};
        return std::move(m_free[--m_count]);
    }
    void give(std::vector<uint16_t>&& planes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!planes.empty() && m_count < m_free.size())
            m_free[m_count++] = std::move(planes);
    }

private:
    std::mutex m_mutex;
    std::array<std::vector<uint16_t>, CCaliBuf::kMaxDecodeThreads> m_free;
    size_t m_count = 0;
};

PlaneScratchPool& PlaneScratch()
{
    static PlaneScratchPool pool;
    return pool;
}

struct PlaneScratchLease {
    std::vector<uint16_t> planes = PlaneScratch().take();
    PlaneScratchLease() = default;
    PlaneScratchLease(const PlaneScratchLease&) = delete;
    PlaneScratchLease& operator=(const PlaneScratchLease&) = delete;
    ~PlaneScratchLease() { PlaneScratch().give(std::move(planes)); }
};

} // namespace

// One part of a shifted block that falls into one tile of this store.
struct CCaliBuf::Piece {
    uint32_t tile;
    int64_t left, top, right, bottom; // absolute pixels, right and bottom exclusive
};

// A block of a load that lands on tiles of this store, decoded into records
// of its own before any tile changes.
struct CCaliBuf::StagedBlock {
    enum Outcome : uint8_t { Pending, Decoded, Failed, WrongSize };
    size_t block = 0;
    std::unique_ptr<uint8_t[]> records;
    std::vector<Piece> pieces;
    Outcome outcome = Pending;
};

// The hand-over between the thread reading a stream and those decoding its
// blocks: the reader fills a free slot with a block's compressed bytes and
// queues it; a decoder frees the slot once the block is decoded. A few
// slots per thread keep the memory small and reused from block to block.
struct CCaliBuf::LoadPipeline {
    struct Job {
        size_t staged;
        size_t slot;
    };
    std::mutex mutex;
    std::condition_variable jobQueued; // decoders wait here for a job or the end of reading
    std::condition_variable slotFreed; // the reader waits here for a free slot
    std::vector<Job> jobs;             // a queue: taken from the front
    size_t nextJob = 0;
    std::vector<size_t> freeSlots;
    std::vector<std::vector<uint8_t>> slots;
    bool readingDone = false;
    bool failed = false; // a block failed to decode: reading further is pointless

    // The next queued job; false when none is queued.
    bool take(Job& job)
    {
        if (nextJob == jobs.size())
            return false;
        job = jobs[nextJob++];
        return true;
    }
};

// The tile index grows with the highest tile added (up to kTileCount
// entries): a store of a few tiles at the grid's start keeps a short one
// instead of an entry for every tile of the grid.
CCaliBuf::CCaliBuf(uint16_t recordSize) { SetRecordSize(recordSize); }

CCaliBuf::~CCaliBuf() { Clear(); }

void CCaliBuf::SetRecordSize(uint16_t recordSize)
{
    TQ_ASSERT(m_tileList.empty());
    m_recordSize = recordSize;
    m_planeTableLength = PlaneTableLengthFor(recordSize);
}

void CCaliBuf::SetLargeMemory(bool large) { m_budget = large ? kLargeBudget : kDefaultBudget; }

uint32_t CCaliBuf::TilesWithinBudget(uint16_t recordSize, uint32_t budget)
{
    return static_cast<uint32_t>(budget / TileCharge(recordSize));
}

void CCaliBuf::Clear()
{
    for (uint32_t index : m_tileList)
        m_tiles[index].reset();
    m_tileList.clear();
    m_usedBytes = 0;
}

int32_t CCaliBuf::SetSize(uint16_t width, uint16_t height)
{
    // A tile held so far at a place the new size covers stays in the index
    // and is refilled instead of freed and taken afresh (sizing anew to the
    // same size then takes no memory); the others are freed first. The new
    // tiles are charged and listed in the same order as if all were added
    // afresh; held tiles left out of the list are freed on every way out.
    struct DropUnlisted {
        std::vector<std::unique_ptr<SCaliTile>>& tiles;
        const std::vector<uint32_t>& list; // ascending
        std::vector<uint32_t> held;
        ~DropUnlisted()
        {
            for (uint32_t index : held)
                if (!std::binary_search(list.begin(), list.end(), index))
                    tiles[index].reset();
        }
    } drop{m_tiles, m_tileList, std::move(m_tileList)};
    m_tileList.clear();
    m_usedBytes = 0;
    const void* neutral = NeutralRecord(m_recordSize);
    m_width = width;
    m_height = height;
    const int64_t rows = CeilDiv(height, kTileHeight);
    const int64_t cols = CeilDiv(width, kTileWidth);
    for (uint32_t index : drop.held) {
        if (int64_t(index / kTileColumns) >= rows || int64_t(index % kTileColumns) >= cols)
            m_tiles[index].reset();
    }
    if (rows > 0 && cols > 0) {
        m_tileList.reserve(size_t(rows * cols));
        m_tiles.reserve(size_t((rows - 1) * kTileColumns + cols));
    }
    for (int64_t i = 0; i < rows; ++i) {
        for (int64_t j = 0; j < cols; ++j) {
            const uint32_t index = uint32_t(i * kTileColumns + j);
            const int32_t left = int32_t(j * kTileWidth), top = int32_t(i * kTileHeight);
            SCaliTile* held = index < m_tiles.size() ? m_tiles[index].get() : nullptr;
            if (!held || !neutral) {
                const int32_t rc = AddTile(index, left, top);
                if (rc != 0)
                    return rc;
                continue;
            }
            const uint64_t charge = TileCharge(m_recordSize);
            if (uint64_t(m_usedBytes) + charge > m_budget)
                return hvn::E_UNKNOWN_SUBTYPE; // as AddTile answers
            held->left = left;
            held->top = top;
            FillNeutral(*held, neutral, m_recordSize);
            m_usedBytes += uint32_t(charge);
            m_tileList.push_back(index);
        }
    }
    return 0;
}

uint8_t* CCaliBuf::GetTile(uint32_t index) const
{
    const SCaliTile* tile = GetTileInfo(index);
    return tile ? tile->records.get() : nullptr;
}

const SCaliTile* CCaliBuf::GetTileInfo(uint32_t index) const
{
    if (index > kMaxTileIndex || index >= m_tiles.size())
        return nullptr;
    return m_tiles[index].get();
}

uint32_t CCaliBuf::GetRectTileCount(const SRect& rect) const
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return 0;
    const int64_t rows = CeilDiv(rect.bottom, kTileHeight) - rect.top / kTileHeight;
    const int64_t cols = CeilDiv(rect.right, kTileWidth) - rect.left / kTileWidth;
    if (rows <= 0 || cols <= 0)
        return 0;
    return static_cast<uint32_t>(rows * cols);
}

int32_t CCaliBuf::AddTile(uint32_t index, int32_t left, int32_t top)
{
    const void* neutral = NeutralRecord(m_recordSize);
    if (!neutral) {
        TQ_ASSERT_MSG(false, "0");
        return E_FAIL;
    }
    if (index > kMaxTileIndex || GetTileInfo(index))
        return hvn::E_BAD_ARG;
    const uint64_t charge = TileCharge(m_recordSize);
    if (uint64_t(m_usedBytes) + charge > m_budget)
        return hvn::E_UNKNOWN_SUBTYPE; // 0xE0830004: the tile memory budget would be exceeded
    auto tile = std::make_unique<SCaliTile>();
    tile->index = index;
    tile->left = left;
    tile->top = top;
    tile->byteSize = uint32_t(m_recordSize) * kTileRecords;
    tile->records.reset(new uint8_t[tile->byteSize]);
    FillNeutral(*tile, neutral, m_recordSize);
    if (index >= m_tiles.size())
        m_tiles.resize(size_t(index) + 1);
    m_usedBytes += uint32_t(charge);
    m_tiles[index] = std::move(tile);
    m_tileList.push_back(index);
    return 0;
}

int32_t CCaliBuf::CompressTile(const uint8_t* records, int32_t width, int32_t height, uint8_t* out,
                               size_t outCapacity, uint32_t* planeLengths, uint32_t* total) const
{
    PlaneScratchLease scratch;
    return compressRecords(records, width, height, out, outCapacity, planeLengths, total, scratch.planes);
}

size_t CCaliBuf::planeScratchWords() const { return size_t(GetWordCount()) * PlaneStride(kTileRecords); }

int32_t CCaliBuf::compressRecords(const uint8_t* records, int32_t width, int32_t height, uint8_t* out,
                                  size_t outCapacity, uint32_t* planeLengths, uint32_t* total,
                                  std::vector<uint16_t>& planes) const
{
    if (!records || !out || !planeLengths || !total)
        return hvn::E_NULL_ARG;
    *total = 0;
    const int32_t words = GetWordCount();
    if (!NeutralRecord(m_recordSize)) {
        TQ_ASSERT_MSG(false, "0");
        return E_FAIL;
    }
    if (width <= 0 || height <= 0 || width > kTileWidth || height > kTileHeight)
        return E_FAIL;
    const int32_t count = width * height;
    if (planes.size() < planeScratchWords())
        planes.resize(planeScratchWords());
    SplitPlanes(words, records, count, planes.data());
    size_t used = 0;
    for (int32_t i = 0; i < m_planeTableLength; ++i)
        planeLengths[i] = 0;
    for (int32_t w = 0; w < words; ++w) {
        const char* plane = reinterpret_cast<const char*>(planes.data() + size_t(w) * PlaneStride(count));
        const int srcBytes = count * 2;
        const size_t room = outCapacity - used;
        const int capacity = static_cast<int>(std::min<size_t>(room, size_t(LZ4_compressBound(srcBytes))));
        const int len =
            capacity > 0 ? LZ4_compress_fast(plane, reinterpret_cast<char*>(out + used), srcBytes, capacity, 1) : 0;
        if (len <= 0) {
            TQ_ASSERT_MSG(false, "pressClrLen > 0");
            return E_FAIL;
        }
        planeLengths[w] = uint32_t(len);
        used += size_t(len);
    }
    *total = uint32_t(used);
    return 0;
}

int32_t CCaliBuf::DecompressTile(const SBlockHeader& header, const uint8_t* data, size_t dataSize,
                                 uint8_t* records) const
{
    PlaneScratchLease scratch;
    bool wrongSize = false;
    const int32_t rc = decompressRecords(header, data, dataSize, records, scratch.planes, &wrongSize);
    if (wrongSize)
        TQ_ASSERT_MSG(false, "destLenTemp == pBlockHeader->width*pBlockHeader->height*sizeof(WORD)");
    return rc;
}

int32_t CCaliBuf::decompressRecords(const SBlockHeader& header, const uint8_t* data, size_t dataSize,
                                    uint8_t* records, std::vector<uint16_t>& planes, bool* wrongSize) const
{
    *wrongSize = false;
    if (!data || !records)
        return hvn::E_NULL_ARG;
    const int32_t words = GetWordCount();
    const int32_t count = int32_t(header.width) * header.height;
    if (words == 0 || count <= 0 || count > kTileRecords)
        return E_FAIL;
    const int expected = count * 2;
    if (planes.size() < planeScratchWords())
        planes.resize(planeScratchWords());
    // Every plane inflates before the first record is written.
    size_t pos = 0;
    for (int32_t w = 0; w < words; ++w) {
        const uint32_t len = header.planeLengths[w];
        if (len > dataSize - pos || len > uint32_t(INT32_MAX))
            return E_FAIL;
        char* plane = reinterpret_cast<char*>(planes.data() + size_t(w) * PlaneStride(count));
        const int got = LZ4_decompress_safe(reinterpret_cast<const char*>(data + pos), plane, int(len), expected);
        if (got != expected) {
            *wrongSize = got >= 0;
            return E_FAIL;
        }
        pos += len;
    }
    JoinPlanes(words, planes.data(), count, records);
    return 0;
}

int32_t CCaliBuf::writeTable(std::ostream& out, std::streampos tablePos, const std::vector<SBlockHeader>& headers,
                             size_t entries) const
{
    tq::ByteWriter w(entries * BlockEntrySize());
    for (size_t i = 0; i < entries; ++i) {
        SBlockHeader h;
        if (i < headers.size())
            h = headers[i];
        w.U32LE(h.index);
        w.I32LE(h.left);
        w.I32LE(h.top);
        w.U16LE(h.width);
        w.U16LE(h.height);
        w.U32LE(h.compressedSize);
        for (int32_t k = 0; k < m_planeTableLength; ++k)
            w.U32LE(h.planeLengths[k]);
    }
    out.seekp(tablePos);
    out.write(reinterpret_cast<const char*>(w.Data().data()), std::streamsize(w.Size()));
    return out ? 0 : E_FAIL;
}

void CCaliBuf::copyOut(const SCaliTile& tile, int32_t left, int32_t top, int32_t width, int32_t height,
                       uint8_t* dst) const
{
    const size_t rowBytes = size_t(width) * m_recordSize;
    for (int32_t r = 0; r < height; ++r) {
        const size_t at = (size_t(top - tile.top + r) * kTileWidth + size_t(left - tile.left)) * m_recordSize;
        std::memcpy(dst + size_t(r) * rowBytes, tile.records.get() + at, rowBytes);
    }
}

std::streampos CCaliBuf::reserveTable(std::ostream& out, size_t entries) const
{
    const std::streampos tablePos = out.tellp();
    if (tablePos == std::streampos(-1))
        return tablePos;
    const std::vector<char> zeros(entries * BlockEntrySize(), 0);
    out.write(zeros.data(), std::streamsize(zeros.size()));
    return out ? tablePos : std::streampos(-1);
}

int32_t CCaliBuf::writeBlock(std::ostream& out, const uint8_t* records, SBlockHeader& h,
                             std::vector<uint8_t>& buffer, std::vector<uint16_t>& planes) const
{
    const int32_t rc = compressRecords(records, h.width, h.height, buffer.data(), buffer.size(), h.planeLengths,
                                       &h.compressedSize, planes);
    if (rc != 0)
        return rc;
    out.write(reinterpret_cast<const char*>(buffer.data()), std::streamsize(h.compressedSize));
    return out ? 0 : E_FAIL;
}

int32_t CCaliBuf::SaveToStream(std::ostream& out) const
{
    if (!NeutralRecord(m_recordSize))
        return E_FAIL;
    const size_t n = m_tileList.size();
    const std::streampos tablePos = reserveTable(out, n);
    if (tablePos == std::streampos(-1))
        return E_FAIL;
    std::vector<uint8_t> buffer(size_t(m_recordSize) * 65536);
    PlaneScratchLease scratch;
    std::vector<uint16_t>& planes = scratch.planes;
    std::vector<SBlockHeader> headers;
    headers.reserve(n);
    for (uint32_t index : m_tileList) {
        const SCaliTile& tile = *m_tiles[index];
        SBlockHeader h;
        h.index = index;
        h.left = tile.left;
        h.top = tile.top;
        h.width = kTileWidth;
        h.height = kTileHeight;
        const int32_t rc = writeBlock(out, tile.records.get(), h, buffer, planes);
        if (rc != 0)
            return rc;
        headers.push_back(h);
    }
    return writeTable(out, tablePos, headers, n);
}

int32_t CCaliBuf::SaveRectToStream(std::ostream& out, const SRect& rect) const
{
    if (!NeutralRecord(m_recordSize))
        return E_FAIL;
    if (rect.left < 0 || rect.top < 0 || rect.right <= rect.left || rect.bottom <= rect.top ||
        rect.right > kTileColumns * kTileWidth || rect.bottom > kTileRows * kTileHeight)
        return E_FAIL;
    const uint32_t n = GetRectTileCount(rect);
    const std::streampos tablePos = reserveTable(out, n);
    if (tablePos == std::streampos(-1))
        return E_FAIL;
    std::vector<uint8_t> buffer(size_t(m_recordSize) * 65536);
    std::vector<uint8_t> work(size_t(m_recordSize) * kTileRecords);
    PlaneScratchLease scratch;
    std::vector<uint16_t>& planes = scratch.planes;
    std::vector<SBlockHeader> headers;
    headers.reserve(n);
    const int64_t colEnd = CeilDiv(rect.right, kTileWidth);
    const int64_t rowEnd = CeilDiv(rect.bottom, kTileHeight);
    for (int64_t col = rect.left / kTileWidth; col < colEnd; ++col) {
        for (int64_t row = rect.top / kTileHeight; row < rowEnd; ++row) {
            const uint32_t index = uint32_t(col + row * kTileColumns);
            const SCaliTile* tile = GetTileInfo(index);
            if (!tile) {
                TQ_ASSERT_MSG(false, "0");
                headers.push_back(SBlockHeader{}); // zeroed entry: loaders skip it
                continue;
            }
            SBlockHeader h;
            h.index = index;
            h.left = std::max(rect.left, tile->left);
            h.top = std::max(rect.top, tile->top);
            const int32_t right = std::min(rect.right, tile->left + kTileWidth);
            const int32_t bottom = std::min(rect.bottom, tile->top + kTileHeight);
            h.width = uint16_t(right - h.left);
            h.height = uint16_t(bottom - h.top);
            const uint8_t* src = tile->records.get();
            if (h.width != kTileWidth || h.height != kTileHeight) {
                copyOut(*tile, h.left, h.top, h.width, h.height, work.data());
                src = work.data();
            }
            const int32_t rc = writeBlock(out, src, h, buffer, planes);
            if (rc != 0)
                return rc;
            headers.push_back(h);
        }
    }
    return writeTable(out, tablePos, headers, n);
}

int32_t CCaliBuf::LoadFromStream(std::istream& in, int32_t x, int32_t y)
{
    const int32_t words = GetWordCount();
    if (!NeutralRecord(m_recordSize))
        return E_FAIL;

    // Bytes left in the stream, where it can tell.
    int64_t remaining = -1;
    const std::streampos start = in.tellg();
    if (start != std::streampos(-1)) {
        in.seekg(0, std::ios::end);
        const std::streampos end = in.tellg();
        in.seekg(start);
        if (end != std::streampos(-1) && end >= start)
            remaining = int64_t(end - start);
        if (!in)
            return E_FAIL;
    }
    auto take = [&](void* dst, size_t n) -> bool {
        if (remaining >= 0) {
            if (uint64_t(remaining) < n)
                return false;
            remaining -= int64_t(n);
        }
        in.read(static_cast<char*>(dst), std::streamsize(n));
        return bool(in);
    };

    uint8_t head[kStreamHeaderSize];
    if (!take(head, sizeof(head)))
        return E_FAIL;
    tq::ByteReader hr(head, sizeof(head));
    int32_t x0 = 0, y0 = 0;
    uint32_t n = 0;
    hr.Seek(20);
    hr.I32LE(x0);
    hr.I32LE(y0);
    hr.Seek(36);
    hr.U32LE(n);
    const int64_t dx = int64_t(x) - x0;
    const int64_t dy = int64_t(y) - y0;

    // The block table: its whole length must be in the stream.
    const size_t entry = BlockEntrySize();
    if (remaining >= 0 && uint64_t(n) * entry > uint64_t(remaining))
        return E_FAIL;
    std::vector<SBlockHeader> table;
    std::vector<uint8_t> raw(entry);
    uint64_t dataTotal = 0;
    const uint32_t maxCompressed = uint32_t(m_recordSize) * 65536u;
    for (uint32_t i = 0; i < n; ++i) {
        if (!take(raw.data(), entry))
            return E_FAIL;
        tq::ByteReader r(raw);
        SBlockHeader h;
        r.U32LE(h.index);
        r.I32LE(h.left);
        r.I32LE(h.top);
        r.U16LE(h.width);
        r.U16LE(h.height);
        r.U32LE(h.compressedSize);
        uint64_t sum = 0;
        for (int32_t k = 0; k < m_planeTableLength; ++k) {
            r.U32LE(h.planeLengths[k]);
            sum += h.planeLengths[k];
            if (k >= words && h.planeLengths[k] != 0)
                return E_FAIL;
        }
        if (h.width > kTileWidth || h.height > kTileHeight || h.compressedSize > maxCompressed ||
            sum != h.compressedSize)
            return E_FAIL;
        if ((h.width == 0 || h.height == 0) && h.compressedSize != 0)
            return E_FAIL;
        dataTotal += h.compressedSize;
        table.push_back(h);
    }
    if (remaining >= 0 && dataTotal > uint64_t(remaining))
        return E_FAIL;

    // Where each block lands: the tiles of this store it covers, from the table alone.
    std::vector<StagedBlock> staged;
    std::vector<size_t> stagedOf(table.size(), kNone);
    for (size_t b = 0; b < table.size(); ++b) {
        const SBlockHeader& h = table[b];
        if (h.width == 0 || h.height == 0)
            continue;
        const int64_t left = int64_t(h.left) + dx;
        const int64_t top = int64_t(h.top) + dy;
        if (left < 0 || top < 0)
            continue;
        const int64_t right = left + h.width;
        const int64_t bottom = top + h.height;
        std::vector<Piece> pieces;
        for (int64_t col = FloorDiv(left, kTileWidth); col <= (right - 1) / kTileWidth; ++col) {
            for (int64_t row = FloorDiv(top, kTileHeight); row <= (bottom - 1) / kTileHeight; ++row) {
                // Columns or rows past the grid have no tile (their index would alias another row).
                if (col >= kTileColumns || row >= kTileRows)
                    continue;
                const uint32_t index = uint32_t(row * kTileColumns + col);
                if (!GetTileInfo(index))
                    continue;
                Piece p;
                p.tile = index;
                p.left = std::max<int64_t>(left, col * kTileWidth);
                p.top = std::max<int64_t>(top, row * kTileHeight);
                p.right = std::min<int64_t>(right, (col + 1) * kTileWidth);
                p.bottom = std::min<int64_t>(bottom, (row + 1) * kTileHeight);
                pieces.push_back(p);
            }
        }
        if (pieces.empty())
            continue;
        stagedOf[b] = staged.size();
        staged.emplace_back();
        staged.back().block = b;
        staged.back().pieces = std::move(pieces);
    }

    // Every block is read in table order (each must be in the stream) and
    // every staged one decoded before the first tile changes. Decoders beside
    // this thread take the blocks it has read; where none runs, or all slots
    // wait to be decoded, this thread decodes too.
    unsigned threads = m_decodeThreads ? m_decodeThreads : std::min(CoresAvailable(), kMaxDecodeThreads);
    threads = unsigned(std::max<size_t>(1, std::min<size_t>(threads, staged.size())));
    LoadPipeline pipe;
    pipe.slots.resize(threads > 1 ? 2 * size_t(threads) : 1);
    for (size_t i = pipe.slots.size(); i-- > 0;)
        pipe.freeSlots.push_back(i);
    pipe.jobs.reserve(staged.size());

    // Decodes one queued job and frees its slot; the lock is held on entry and on return.
    auto runJob = [&](std::unique_lock<std::mutex>& lock, const LoadPipeline::Job& job,
                      std::vector<uint16_t>& planes) {
        const bool skip = pipe.failed; // the load fails anyway: the records would go unused
        lock.unlock();
        StagedBlock& s = staged[job.staged];
        if (skip)
            s.outcome = StagedBlock::Failed;
        else
            decodeStaged(s, table[s.block], pipe.slots[job.slot], planes);
        lock.lock();
        if (s.outcome != StagedBlock::Decoded)
            pipe.failed = true;
        pipe.freeSlots.push_back(job.slot);
        pipe.slotFreed.notify_one();
    };
    auto decoder = [&] {
        PlaneScratchLease scratch;
        std::vector<uint16_t>& planes = scratch.planes;
        std::unique_lock<std::mutex> lock(pipe.mutex);
        for (;;) {
            LoadPipeline::Job job;
            if (pipe.take(job)) {
                runJob(lock, job, planes);
                continue;
            }
            if (pipe.readingDone)
                return;
            pipe.jobQueued.wait(lock);
        }
    };
    std::vector<std::thread> decoders;
    // Ends reading and joins the decoders on every way out, a throwing stream's too.
    struct Joiner {
        LoadPipeline& pipe;
        std::vector<std::thread>& threads;
        ~Joiner()
        {
            {
                std::lock_guard<std::mutex> lock(pipe.mutex);
                pipe.readingDone = true;
            }
            pipe.jobQueued.notify_all();
            for (std::thread& t : threads)
                t.join();
        }
    } joiner{pipe, decoders};
    try {
        decoders.reserve(threads - 1);
        for (unsigned i = 1; i < threads; ++i)
            decoders.emplace_back(decoder);
    } catch (const std::system_error&) {
        // as many as could be started; this thread decodes what they leave
    } catch (const std::bad_alloc&) {
    }

    PlaneScratchLease scratch;
    std::vector<uint16_t>& planes = scratch.planes;
    std::vector<uint8_t> skipped; // the bytes of blocks that land on no tile
    size_t readFailure = kNone;   // the block whose bytes the stream could not give
    for (size_t b = 0; b < table.size(); ++b) {
        const uint32_t size = table[b].compressedSize;
        if (stagedOf[b] == kNone) {
            skipped.resize(size);
            if (size && !take(skipped.data(), size)) {
                readFailure = b;
                break;
            }
            continue;
        }
        size_t slot = 0;
        {
            std::unique_lock<std::mutex> lock(pipe.mutex);
            while (pipe.freeSlots.empty() && !pipe.failed) {
                LoadPipeline::Job job;
                if (pipe.take(job))
                    runJob(lock, job, planes);
                else
                    pipe.slotFreed.wait(lock);
            }
            if (pipe.failed)
                break;
            slot = pipe.freeSlots.back();
            pipe.freeSlots.pop_back();
        }
        // The block's records are taken here, on the loading thread: memory
        // the previous load gave back is then reused instead of fresh memory
        // taken (and faulted in) for each decoder thread.
        StagedBlock& s = staged[stagedOf[b]];
        const SBlockHeader& h = table[b];
        s.records.reset(new (std::nothrow) uint8_t[size_t(h.width) * h.height * m_recordSize]);
        std::vector<uint8_t>& data = pipe.slots[slot];
        data.resize(size);
        const bool read = !size || take(data.data(), size);
        std::lock_guard<std::mutex> lock(pipe.mutex);
        if (!read) {
            pipe.freeSlots.push_back(slot);
            readFailure = b;
            break;
        }
        pipe.jobs.push_back({stagedOf[b], slot});
        pipe.jobQueued.notify_one();
    }
    {
        // Reading is over: this thread helps with what is still queued.
        std::unique_lock<std::mutex> lock(pipe.mutex);
        pipe.readingDone = true;
        pipe.jobQueued.notify_all();
        LoadPipeline::Job job;
        while (pipe.take(job))
            runJob(lock, job, planes);
    }
    for (std::thread& t : decoders)
        t.join();
    decoders.clear();

    // The load fails at its first failure in table order, as a reading that
    // decoded each block before reading the next would: a decoding failure
    // before the block the stream could not give, else the read.
    for (const StagedBlock& s : staged) {
        if (readFailure != kNone && s.block >= readFailure)
            return E_FAIL;
        if (s.outcome == StagedBlock::WrongSize)
            TQ_ASSERT_MSG(false, "destLenTemp == pBlockHeader->width*pBlockHeader->height*sizeof(WORD)");
        if (s.outcome != StagedBlock::Decoded)
            return E_FAIL;
    }
    if (readFailure != kNone)
        return E_FAIL;

    // Every block decoded: place them in table order.
    for (StagedBlock& s : staged) {
        const SBlockHeader& h = table[s.block];
        const int64_t left = int64_t(h.left) + dx;
        const int64_t top = int64_t(h.top) + dy;
        for (const Piece& p : s.pieces) {
            SCaliTile& tile = *m_tiles[p.tile];
            if (left == tile.left && top == tile.top && h.width == kTileWidth && h.height == kTileHeight) {
                // The decoded block is exactly this tile: it takes the block's records over.
                std::swap(tile.records, s.records);
                continue;
            }
            const size_t rowBytes = size_t(p.right - p.left) * m_recordSize;
            for (int64_t row = p.top; row < p.bottom; ++row) {
                const size_t src = (size_t(row - top) * h.width + size_t(p.left - left)) * m_recordSize;
                const size_t dst = (size_t(row - tile.top) * kTileWidth + size_t(p.left - tile.left)) * m_recordSize;
                std::memcpy(tile.records.get() + dst, s.records.get() + src, rowBytes);
            }
        }
    }
    return 0;
}

void CCaliBuf::decodeStaged(StagedBlock& s, const SBlockHeader& h, const std::vector<uint8_t>& data,
                            std::vector<uint16_t>& planes) const
{
    // The records are memory of the block's own (the store's tiles stay
    // untouched until the whole stream is decoded); none, where the memory
    // could not be had, fails the load. This runs on decoder threads, where
    // nothing may be thrown: scratch memory that cannot be had fails it too.
    bool wrongSize = false;
    int32_t rc = E_FAIL;
    try {
        if (s.records)
            rc = decompressRecords(h, data.data(), data.size(), s.records.get(), planes, &wrongSize);
    } catch (const std::bad_alloc&) {
        rc = E_FAIL;
    }
    if (rc != 0) {
        s.records.reset();
        s.outcome = wrongSize ? StagedBlock::WrongSize : StagedBlock::Failed;
        return;
    }
    s.outcome = StagedBlock::Decoded;
}
