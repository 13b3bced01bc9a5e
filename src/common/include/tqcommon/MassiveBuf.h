#pragma once
// Large byte ranges (whole-screen coefficient planes) held as a list of
// separately allocated chunks, with byte access across chunk borders, raw and
// zlib-compressed streams, and use as a grid of fixed-size cells.
#include <cstdint>
#include <iosfwd>
#include <vector>

struct SMassiveChunk {
    explicit SMassiveChunk(int32_t size);
    ~SMassiveChunk();
    SMassiveChunk(const SMassiveChunk&) = delete;
    SMassiveChunk& operator=(const SMassiveChunk&) = delete;
    uint8_t* lpBuf = nullptr;
    int32_t bufSize = 0;
};

class CMassiveBuf {
public:
    // Upper bound of what LoadCompressed inflates when the caller states no size.
    static constexpr int64_t kMaxInflatedBytes = int64_t(4) << 30;

    explicit CMassiveBuf(int32_t chunkSize);
    ~CMassiveBuf();
    CMassiveBuf(const CMassiveBuf&) = delete;
    CMassiveBuf& operator=(const CMassiveBuf&) = delete;

    // Chunk list
    void AddBuf(SMassiveChunk* chunk);
    SMassiveChunk* RemoveBuf(int index);
    void DeleteBuf(int index);
    bool AddEmptyChunk();
    void Clear();
    bool SetSize(int64_t size);

    int32_t ChunkSize() const { return m_chunkSize; }
    int64_t TotalSize() const { return m_totalSize; }
    int32_t ChunkCount() const { return int32_t(m_chunks.size()); }
    const SMassiveChunk* Chunk(int index) const;
    void Swap(CMassiveBuf& other);

    // Byte access
    bool Write(int64_t pos, const void* bytes, int64_t length);
    bool Read(int64_t pos, void* buffer, int64_t length) const;
    bool CopyFrom(const CMassiveBuf& other);
    void FillPattern(const uint8_t* pattern, int32_t length);

    // Streams
    bool WriteRawToStream(std::ostream& out) const;
    bool ReadRawFromStream(std::istream& in);
    int32_t SaveCompressed(std::ostream& out);
    // Inflates `compressedCount` bytes of the stream. The result must not
    // exceed `expectedSize` bytes (when given, >= 0) or kMaxInflatedBytes.
    // On any failure the buffer keeps what it held before.
    int32_t LoadCompressed(std::istream& in, int64_t compressedCount, int64_t expectedSize = -1);

    // Grids
    bool SetGridSize3(int32_t width, int32_t height) { return setGrid(width, height, 3); }
    bool SetGridSize4(int32_t width, int32_t height) { return setGrid(width, height, 4); }
    bool SetGridSize9(int32_t width, int32_t height) { return setGrid(width, height, 9); }
    bool SetGridSize12(int32_t width, int32_t height) { return setGrid(width, height, 12); }
    void SetGridSize18(int32_t width, int32_t height) { setGrid(width, height, 18); }
    bool SetGridSize36(int32_t width, int32_t height) { return setGrid(width, height, 36); }
    // Names the bytes held as a width x height grid of `cellSize`-byte cells
    // (after a load); false, and nothing changes, when the sizes disagree.
    bool AdoptGridSize(int32_t width, int32_t height, int32_t cellSize);
    // Frees every chunk and forgets the grid's width and height.
    void ClearGrid();
    int32_t GridWidth() const { return m_gridWidth; }
    int32_t GridHeight() const { return m_gridHeight; }
    void FillInvalid18();
    void FillIdentity36();
    bool CopyGridRect18(const CMassiveBuf* source, int32_t x, int32_t y, int32_t srcWidth, int32_t srcHeight);
    bool CopyGridRect(const CMassiveBuf* source, int32_t x, int32_t y, int32_t srcWidth, int32_t srcHeight);
    bool CopyGridRectStep(const uint8_t* cells, int32_t x, int32_t y, int32_t width, int32_t height);

    // Cell i of a grid with cells of `cellSize` bytes: chunk i / 2^18, offset (i mod 2^18) * cellSize.
    static constexpr int64_t kCellsPerChunk = int64_t(1) << 18;

private:
    bool setGrid(int32_t width, int32_t height, int32_t cellSize);
    bool copyGridRect(const CMassiveBuf* source, int32_t x, int32_t y, int32_t srcWidth, int32_t srcHeight,
                      int32_t cellSize);
    bool readCell(int64_t index, int32_t cellSize, uint8_t* out) const;
    bool writeCell(int64_t index, int32_t cellSize, const uint8_t* in);

    int32_t m_chunkSize;
    int64_t m_totalSize = 0;
    std::vector<SMassiveChunk*> m_chunks;
    mutable int32_t m_cachedChunk = -1;
    mutable int32_t m_cachedOffset = 0;
    int32_t m_gridWidth = 0;
    int32_t m_gridHeight = 0;
};
