#pragma once
// Shaped (irregular) modules: the module types (cell grids, line maps or
// chain entries) and the modules placed in a cabinet, for the standard and
// the extended layout.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#pragma pack(push, 1)
// One pixel of a module type's grid. A cell is mapped when x or y is not -1.
struct SShapeCell {
    uint8_t line = 0;
    uint16_t index = 0;
    int16_t x = -1;
    int16_t y = -1;
};
// One position of a module's part of the chip chain (extended layout).
struct SShapeChainEntry {
    uint8_t line = 0;            // 0xFF: empty
    uint16_t pixelIndex = 0;     // 0xFFFF: a void position
    uint16_t chainIndex = 0xFFFF; // 0xFFFF: empty
    uint16_t colour = 0xFFFF;
    uint16_t subColumn = 0xFFFF; // 3 x column + colour
    uint16_t row = 0xFFFF;
};
#pragma pack(pop)
static_assert(sizeof(SShapeCell) == 7, "a cell is 7 bytes");
static_assert(sizeof(SShapeChainEntry) == 11, "a chain entry is 11 bytes");

constexpr int kShapeLineMapBytes = 16384;
constexpr uint8_t kShapeEnabled = 0x01;

class CShapeModuleType {
public:
    int32_t id = 0;
    uint8_t flags = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t description[32] = {};
    int32_t lineCount = 0;
    int32_t groupAdvance = 0;
    std::vector<SShapeCell> cells;        // width x height, index y x width + x
    std::vector<uint8_t> lineMaps;        // lineCount x 16384: 0 pixel, 1 void, 0xFF none
    std::vector<int32_t> lineValuesA, lineValuesB;

    bool IsEnabled() const { return flags & kShapeEnabled; }
    // Makes the arrays anew for the current sizes (maps 0xFF, new cells).
    void MakeArrays();
    int64_t BodyBytes() const;
    void Rotate(int code);
};

class CShapeModuleTypeEx {
public:
    int32_t id = 0;
    uint8_t flags = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t description[32] = {};
    int32_t entryRows = 0;
    int32_t entryCols = 0;
    int32_t spare = 0;
    std::vector<SShapeCell> cells;          // width x height; used up to the first unmapped
    std::vector<SShapeChainEntry> entries;  // entryRows x entryCols

    bool IsEnabled() const { return flags & kShapeEnabled; }
    void MakeArrays();
    int64_t BodyBytes() const;
    void Rotate(int code);
};

struct CShapeModuleInfo {
    int32_t typeId = 0;
    int32_t order = 0;
    uint8_t flags = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint16_t groupIndex = 0;   // 1..128; 0 none
    uint16_t orderInGroup = 0;
    int32_t chainLength = 0;

    bool IsEnabled() const { return flags & kShapeEnabled; }
    uint16_t GetDataGroupIndex() const { return groupIndex; }
};

struct CShapeModuleInfoEx : CShapeModuleInfo {
    int32_t pixelsPerLine = 0;
    int32_t spare = 0;
};

template <typename Type>
class CShapeTypeListT {
public:
    int GetCount() const { return int(m_types.size()); }
    Type* GetAt(int pos) const { return pos >= 0 && pos < GetCount() ? m_types[size_t(pos)].get() : nullptr; }
    Type* FindById(int id) const
    {
        for (const auto& t : m_types)
            if (t->id == id)
                return t.get();
        return nullptr;
    }
    // Appends a copy, marked enabled.
    void Add(const Type& t)
    {
        m_types.push_back(std::make_unique<Type>(t));
        m_types.back()->flags |= kShapeEnabled;
    }
    void RemoveById(int id);
    void NumberIds();
    int GetEnabledCount() const;
    void SortById();
    void Clear() { m_types.clear(); }
    void CopyFrom(const CShapeTypeListT& src);
    std::vector<std::unique_ptr<Type>>& Items() { return m_types; }
    const std::vector<std::unique_ptr<Type>>& Items() const { return m_types; }

private:
    std::vector<std::unique_ptr<Type>> m_types;
};

using CShapeModuleTypeList = CShapeTypeListT<CShapeModuleType>;
using CShapeModuleTypeListEx = CShapeTypeListT<CShapeModuleTypeEx>;

template <typename Info>
class CShapeModuleListT {
public:
    static constexpr int kMaxGroups = 128;

    int GetCount() const { return int(m_modules.size()); }
    Info* GetModule(int pos) const { return pos >= 0 && pos < GetCount() ? m_modules[size_t(pos)].get() : nullptr; }
    void Add(const Info& m)
    {
        m_modules.push_back(std::make_unique<Info>(m));
        m_modules.back()->flags |= kShapeEnabled;
    }
    Info* Find(int typeId, int order) const;
    void RemoveModule(int typeId, int order);
    void RemoveModulesOfType(int typeId);
    void Clear() { m_modules.clear(); }
    int GetGroupRank(int g) const;
    int GetGroupChainLength(int g) const;
    // GetGroupRank and GetGroupChainLength of every data group 1 to 128 in
    // one pass over the modules (entry 0 is 0).
    std::array<int, kMaxGroups + 1> GetGroupRanks() const;
    std::array<int, kMaxGroups + 1> GetGroupChainLengths() const;
    void SortByGroup();
    void SortByType();
    void NumberByType(int typeId);
    void GetModuleRange(int& right, int& bottom) const;
    // Turns every module's rectangle inside the list's range (codes 1 to 3).
    void RotateModules(int code);
    void CopyFrom(const CShapeModuleListT& src);
    std::vector<std::unique_ptr<Info>>& Items() { return m_modules; }
    const std::vector<std::unique_ptr<Info>>& Items() const { return m_modules; }

    int32_t groupLength = 0; // L
    int32_t groupCount = 0;  // G

protected:
    // Chain-length sums of the 128 data groups of the enabled modules.
    std::vector<int64_t> GroupSums(bool pixels) const;
    std::vector<std::unique_ptr<Info>> m_modules;
};

class CShapeModuleList : public CShapeModuleListT<CShapeModuleInfo> {
public:
    void Regroup();
};

class CShapeModuleListEx : public CShapeModuleListT<CShapeModuleInfoEx> {
public:
    void Regroup(int channels);
    int GetGroupPixelCount(int g) const;
    int32_t entriesPerGroup = 0; // M
    uint8_t channelAlign = 0;
};

// Rotation index of a layout and the turn between two of them.
int ShapeRotationDegrees(unsigned index);
uint8_t ShapeRotationIndex(int degrees);
