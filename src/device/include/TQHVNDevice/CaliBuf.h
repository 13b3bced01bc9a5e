#pragma once
// The tiled store of a coefficient object's pixel records. The pixel plane is
// cut into tiles of 256 x 128 pixels (tile (y / 128) x 512 + x / 256, record
// (y % 128) x 256 + x % 256 inside it); only the tiles inside the size cost
// memory. The store writes its tiles as a stream of LZ4-compressed word planes
// and reads such a stream back at any position.
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

struct SRect;

// One allocated tile.
struct SCaliTile {
    uint32_t index = 0;
    int32_t left = 0;      // a multiple of 256
    int32_t top = 0;       // a multiple of 128
    uint32_t byteSize = 0; // record size x 32768
    std::unique_ptr<uint8_t[]> records;
};

// One entry of a tile stream's block table.
struct SBlockHeader {
    uint32_t index = 0;
    int32_t left = 0;
    int32_t top = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t compressedSize = 0;
    uint32_t planeLengths[12] = {};
};

class TQHVNDEVICE_EXPORT CCaliBuf {
public:
    static constexpr int32_t kTileWidth = 256;
    static constexpr int32_t kTileHeight = 128;
    static constexpr int32_t kTileRecords = kTileWidth * kTileHeight;
    static constexpr int32_t kTileColumns = 512;
    static constexpr int32_t kTileRows = 512;
    static constexpr uint32_t kMaxTileIndex = 0x3FFFF;
    static constexpr uint32_t kTileCount = kMaxTileIndex + 1;
    static constexpr uint32_t kDefaultBudget = 755000320u; // 0x2D006400
    static constexpr uint32_t kLargeBudget = 1258342400u;  // 0x4B00C800
    static constexpr uint32_t kTileOverhead = 24;          // charged per tile beside its records
    static constexpr size_t kStreamHeaderSize = 168;      // the file header a stream follows

    explicit CCaliBuf(uint16_t recordSize);
    virtual ~CCaliBuf();
    CCaliBuf(const CCaliBuf&) = delete;
    CCaliBuf& operator=(const CCaliBuf&) = delete;

    // Only while the store holds no tile.
    void SetRecordSize(uint16_t recordSize);
    uint16_t GetRecordSize() const { return m_recordSize; }
    // Number of plane lengths per block in the stream: 12 for 8- and 24-byte records, else 9.
    int32_t GetPlaneTableLength() const { return m_planeTableLength; }
    // Words per record (3, 4, 9 or 12; 0 for an unknown size).
    int32_t GetWordCount() const { return m_recordSize / 2; }

    void SetLargeMemory(bool large);
    // The budget in force; tests lower it to count tiles without the memory.
    void SetMemoryBudget(uint32_t bytes) { m_budget = bytes; }
    uint32_t GetMemoryBudget() const { return m_budget; }
    uint32_t GetUsedBytes() const { return m_usedBytes; }
    // Tiles of a record size that one budget holds.
    static uint32_t TilesWithinBudget(uint16_t recordSize, uint32_t budget);

    void Clear();
    // Clears, stores the size and allocates every covering tile, row by row,
    // filled with the neutral record. 0, 0xE0830004 when the budget runs out
    // (the tiles added so far stay), E_FAIL for an unknown record size.
    int32_t SetSize(uint16_t width, uint16_t height);
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }

    // The records of a tile, or null for an absent tile or an index above 0x3FFFF.
    uint8_t* GetTile(uint32_t index) const;
    const SCaliTile* GetTileInfo(uint32_t index) const;
    uint32_t GetTileCount() const { return static_cast<uint32_t>(m_tileList.size()); }
    const std::vector<uint32_t>& GetTileList() const { return m_tileList; }
    // Tiles a rectangle {left, top, right, bottom} spans; 0 for an empty or inverted one.
    uint32_t GetRectTileCount(const SRect& rect) const;

    int32_t AddTile(uint32_t index, int32_t left, int32_t top);

    // Compresses width x height records (row by row) as one LZ4 block per word
    // plane, appended to `out` (capacity `outCapacity`). 0xE0830001 for a null
    // argument, E_FAIL for an unknown record size, a size over one tile or a
    // plane that does not fit.
    int32_t CompressTile(const uint8_t* records, int32_t width, int32_t height, uint8_t* out, size_t outCapacity,
                         uint32_t* planeLengths, uint32_t* total) const;
    // Restores header.width x header.height records from the block's planes.
    // Every plane must inflate to exactly width x height words. `dataSize` is
    // the number of bytes at `data`.
    int32_t DecompressTile(const SBlockHeader& header, const uint8_t* data, size_t dataSize, uint8_t* records) const;

    // Writes the block table and then every allocated tile; the stream is left
    // at the end of the table. 0, or E_FAIL when a tile or a write fails.
    int32_t SaveToStream(std::ostream& out) const;
    // Writes the part of the store inside the rectangle. E_FAIL for an empty,
    // inverted, negative or off-grid rectangle, or a failed tile or write. An
    // absent tile gets a zeroed table entry, which loaders skip.
    int32_t SaveRectToStream(std::ostream& out, const SRect& rect) const;
    // Reads the 168-byte header and the tile stream after it and places the
    // stored rectangle's top-left corner at (x, y). The whole stream is checked
    // and decoded before the first tile changes: on any failure the store is
    // left as it was. Blocks on absent tiles are dropped. The blocks are
    // decoded on a few threads while the calling thread reads the stream.
    int32_t LoadFromStream(std::istream& in, int32_t x, int32_t y);

    // Threads a load decodes on: 0 (the default) takes the cores this process
    // may run on, at most kMaxDecodeThreads; 1 decodes on the calling thread.
    static constexpr unsigned kMaxDecodeThreads = 8;
    void SetDecodeThreads(unsigned threads) { m_decodeThreads = threads; }
    unsigned GetDecodeThreads() const { return m_decodeThreads; }

    // Size of one block-table entry in the stream.
    size_t BlockEntrySize() const { return 20 + 4 * size_t(m_planeTableLength); }

private:
    struct Piece;
    struct StagedBlock;
    struct LoadPipeline;
    // Writes zeroed room for `entries` table entries; their position, or -1 when the stream fails.
    std::streampos reserveTable(std::ostream& out, size_t entries) const;
    // Compresses the block's records (h.width x h.height), fills its lengths and appends its data.
    int32_t writeBlock(std::ostream& out, const uint8_t* records, SBlockHeader& h, std::vector<uint8_t>& buffer,
                       std::vector<uint16_t>& planes) const;
    // CompressTile and DecompressTile with the word planes in scratch memory
    // the caller keeps from tile to tile.
    int32_t compressRecords(const uint8_t* records, int32_t width, int32_t height, uint8_t* out, size_t outCapacity,
                            uint32_t* planeLengths, uint32_t* total, std::vector<uint16_t>& planes) const;
    // `wrongSize` is set when a plane is sound LZ4 but inflates to another size.
    int32_t decompressRecords(const SBlockHeader& header, const uint8_t* data, size_t dataSize, uint8_t* records,
                              std::vector<uint16_t>& planes, bool* wrongSize) const;
    // Decodes one staged block of a load into records of its own.
    void decodeStaged(StagedBlock& s, const SBlockHeader& h, const std::vector<uint8_t>& data,
                      std::vector<uint16_t>& planes) const;
    // Scratch words for the planes of one whole tile.
    size_t planeScratchWords() const;
    int32_t writeTable(std::ostream& out, std::streampos tablePos, const std::vector<SBlockHeader>& headers,
                       size_t entries) const;
    void copyOut(const SCaliTile& tile, int32_t left, int32_t top, int32_t width, int32_t height,
                 uint8_t* dst) const;

    uint32_t m_usedBytes = 0;
    uint16_t m_recordSize = 18;
    int32_t m_planeTableLength = 9;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<std::unique_ptr<SCaliTile>> m_tiles; // up to kTileCount entries (as far as the highest tile added), null where absent
    std::vector<uint32_t> m_tileList;
    uint32_t m_budget = kDefaultBudget;
    unsigned m_decodeThreads = 0;
};
