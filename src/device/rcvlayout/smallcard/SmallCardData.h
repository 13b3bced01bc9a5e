#pragma once
// The small-card part of a receiving-card parameter set: the small-card types
// and, derived from them by DoDataConversion, the group table from which the
// card's pixel mapping table is filled.
//
// Mapping table: E (entries of one type, big-endian u16) at 0, the type count
// at 2, zeros to 1024, then the E entries of the type numbered 0, three bytes
// each, most significant first.
#include "rcvlayout/smallcard/SmallCardTypeInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

// One scan slot of a data group: L entries in shift order. The entries
// before `setFrom` and from `setTo` on are empty (kEmptyEntry).
struct SSmallCardScanSlot {
    int32_t number = -1;
    int32_t entryCount = 0;
    std::vector<uint32_t> entries;
    int32_t setFrom = 0;
    int32_t setTo = 0;
};

// One data group of a type map: P x S slots (slot p x S + s is plane p, line s).
// A group no item fills keeps number 0 and no slots.
struct SSmallCardDataGroup {
    int32_t number = 0;
    int32_t x = 0, y = 0;
    int32_t moduleType = -1, width = 0, height = 0;
    std::vector<SSmallCardScanSlot> slots;
};

class CSmallCardGroupTable {
public:
    int32_t cardScanLen = 16;  // L
    int32_t scanCount = 0;     // S
    int32_t groupCount = 0;    // G
    int32_t typeCount = 0;     // T
    int32_t channels = 16;
    uint8_t mode = 0;
    uint8_t sendType = 0;
    // Type map n for the small-card type numbered n, each with G data groups.
    std::vector<std::vector<SSmallCardDataGroup>> typeMaps;

    int Planes() const { return mode ? 1 : 3; }
    // Entries of one type: L x G x S x P, in 64 bits.
    int64_t EntriesPerType() const;
    void CopyFrom(const CSmallCardGroupTable* src);
};

class CSmallCardData {
public:
    // Largest table a conversion builds (entries over all type maps).
    static constexpr int64_t kMaxMapEntries = int64_t(1) << 24;
    // Most scan slots a conversion builds (groups x scans x planes over all
    // type maps): each is a list of its own, so they have their own cap.
    static constexpr int64_t kMaxMapSlots = int64_t(1) << 20;
    static constexpr int kHeaderBytes = 1024;

    CSmallCardData() = default;
    CSmallCardData(const CSmallCardData&) = delete;
    CSmallCardData& operator=(const CSmallCardData&) = delete;

    void Reset();
    void Release();
    void CopyFrom(CSmallCardData* src);

    void SetScanMode(int v) { m_scanCount = v; }
    void SetChipChannels(int v) { m_channels = v; }
    void SetMode(uint8_t v) { m_mode = v; }
    void SetDataSendType(uint8_t v) { m_sendType = v; }

    int GetTypeCount() const { return m_types ? int(m_types->size()) : 0; }
    CSmallCardTypeInfo* GetType(int n) const;
    CSmallCardTypeInfo* GetTypeAt(int pos) const;
    void ClearTypes();
    void AddType(CSmallCardTypeInfo* type);
    // Removes the type numbered n; the types above it move down by one.
    void RemoveType(int n);
    void SetTypeName(int n, const char* name, int len);

    int GetDataGroupCount() const;
    int GetCardScanLen();
    int64_t GetBufferLength() const;
    int SaveToBuffer(uint8_t* buf);
    int LoadFromBuffer(const uint8_t* buf, int count, int64_t length);

    int DoDataConversion();
    int64_t GetMapTableSize() const;
    int FillMapTable(uint8_t* out, int64_t size) const;
    const CSmallCardGroupTable* GetGroupTable() const { return m_groups.get(); }

private:
    using TypeList = std::vector<std::unique_ptr<CSmallCardTypeInfo>>;

    int32_t m_scanCount = 0;
    int32_t m_channels = 0;
    uint8_t m_mode = 0;
    uint8_t m_sendType = 0;
    std::unique_ptr<TypeList> m_types;
    std::unique_ptr<CSmallCardGroupTable> m_groups;
};
