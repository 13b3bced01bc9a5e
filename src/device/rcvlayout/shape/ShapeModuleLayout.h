#pragma once
// The two shaped-module layouts with their stored block and card tables.
//
// Block: a 45-byte header (block word 0xD00A002D, block length, layout kind,
// 16-byte format id, compressed and plain lengths, type and module counts,
// rotation index), the payload (enabled type headers, their bodies, enabled
// module records; zlib-compressed once the block reaches 65536 bytes) and the
// CRC (no final complement) of everything before it.
//
// Tables: the standard layout's mapping table (S x L x G entries of 3 bytes,
// groups taking turns in runs of 8 positions); the extended layout's mapping
// table (S x G x M entries) and index table (S x L x G big-endian words).
#include "rcvlayout/shape/ShapeModuleTypes.h"

#include <cstdint>
#include <vector>

struct SShapeSlot {
    int32_t x = -1;
    int32_t y = -1;
};

// One data group in one scan line of the standard table.
struct CLayoutCardItem {
    int32_t rank = 0;
    int64_t base = 0; // the group advances of the modules before, summed whole
    int32_t used = 0;
    std::vector<SShapeSlot> slots; // 2 x L
};

struct CShapeScanLine {
    int32_t line = 0;
    std::vector<CLayoutCardItem> items; // one per group rank
};

struct CShapeMapBuilder {
    int32_t groupLength = 0; // L
    int32_t scanCount = 0;   // S
    int32_t groupCount = 0;  // G
    int32_t channels = 16;   // C
    uint8_t sendType = 0;
    std::vector<CShapeScanLine> lines;
};

// One chain position of a data group in one scan line (extended layout).
struct SShapeChainRecord {
    int32_t colour = 3;
    int32_t rank = -1;
    int32_t line = -1;
    int32_t index = -1;
    int32_t position = -1;
    int32_t pixelIndex = -1;
    int32_t column = -1;
    int32_t row = -1;
    int32_t emitted = -1;
};

struct CLayoutPortItem {
    int32_t rank = 0;
    int32_t line = 0;
    std::vector<SShapeSlot> slots;           // M
    std::vector<SShapeChainRecord> records;  // L
};

struct CShapeScanLineEx {
    int32_t line = 0;
    std::vector<CLayoutPortItem> items;
};

struct CShapeMapBuilderEx {
    int32_t entriesPerGroup = 0; // M
    int32_t groupLength = 0;     // L
    int32_t scanCount = 0;       // S
    int32_t groupCount = 0;      // G
    uint8_t sendType = 0;
    std::vector<CShapeScanLineEx> lines;
};

// Settings both layouts keep.
struct SShapeLayoutSettings {
    int32_t scanCount = 16;
    int32_t chipChannels = 16;
    uint8_t sendType = 0;
    uint8_t rotation = 0;
};

class CShapeModuleLayout {
public:
    static constexpr uint8_t kKind = 1;

    SShapeLayoutSettings settings;

    CShapeModuleList* GetModuleList() { return &m_modules; }
    CShapeModuleTypeList* GetTypeList() { return &m_types; }
    const CShapeMapBuilder& GetBuilder() const { return m_builder; }
    void Clear();
    void CopyFrom(const CShapeModuleLayout& src);

    int64_t GetBufferLength() const;
    int SaveToBuffer(uint8_t* dst, int& length) const;
    int LoadFromBuffer(const uint8_t* block, int length);

    int DoDataConversion();
    int64_t GetMapTableSize() const;
    void FillMapTable(uint8_t* dst, int64_t length) const;
    void Rotate(int code);

private:
    CShapeModuleTypeList m_types;
    CShapeModuleList m_modules;
    CShapeMapBuilder m_builder;
};

class CShapeModuleLayoutEx {
public:
    static constexpr uint8_t kKind = 2;

    SShapeLayoutSettings settings;
    uint8_t channelAlign = 0;

    CShapeModuleListEx* GetModuleList() { return &m_modules; }
    CShapeModuleTypeListEx* GetTypeList() { return &m_types; }
    const CShapeMapBuilderEx& GetBuilder() const { return m_builder; }
    void Clear();
    void CopyFrom(const CShapeModuleLayoutEx& src);

    int64_t GetBufferLength() const;
    int SaveToBuffer(uint8_t* dst, int& length) const;
    int LoadFromBuffer(const uint8_t* block, int length);

    int DoDataConversion();
    int64_t GetMapTableSize() const;
    void FillMapTable(uint8_t* dst) const;
    int64_t GetIndexTableSize() const;
    void FillIndexTable(uint8_t* dst);
    void Rotate(int code);

private:
    CShapeModuleTypeListEx m_types;
    CShapeModuleListEx m_modules;
    CShapeMapBuilderEx m_builder;
};

// Shared limits of the stored block and the builders.
namespace shapeblock {
constexpr int kHeaderBytes = 45;
constexpr int kStandardTypeHeaderBytes = 69;
constexpr int kExtendedTypeHeaderBytes = 65;
constexpr int kStandardModuleBytes = 33;
constexpr int kExtendedModuleBytes = 41;
constexpr int kCompressFrom = 65536;
// Largest plain payload a stored block may announce.
constexpr int64_t kMaxPlainBytes = int64_t(64) << 20;
// Largest builder a conversion makes (slots and records over all lines).
constexpr int64_t kMaxBuilderCells = int64_t(1) << 24;
} // namespace shapeblock
