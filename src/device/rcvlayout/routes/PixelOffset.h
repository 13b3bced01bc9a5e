#pragma once
// The packed pixel position of route, scan and table data, and the owned
// arrays of them that routes, module routes and module infos keep.
//
// Word layout (little-endian wherever it is stored): row in bits 0-10,
// column in bits 11-21, a 2-bit tag in bits 22-23 (0 ordinary, 1 and 2
// marked, 3 empty), bits 24-31 spare. The empty word is 0x00FFFFFF.
#include <cstddef>
#include <cstdint>
#include <vector>

struct SPixelOffset {
    static constexpr uint32_t kEmpty = 0x00FFFFFF;
    static constexpr uint32_t kCoordMask = 0x7FF;

    uint32_t word = kEmpty;

    static SPixelOffset Make(int row, int column, int tag)
    {
        SPixelOffset p;
        p.word = (uint32_t(row) & kCoordMask) | ((uint32_t(column) & kCoordMask) << 11) | ((uint32_t(tag) & 3u) << 22);
        return p;
    }
    int Row() const { return int(word & kCoordMask); }
    int Column() const { return int((word >> 11) & kCoordMask); }
    int Tag() const { return int((word >> 22) & 3u); }
    uint8_t Byte2() const { return uint8_t(word >> 16); }
    // Byte 2 of 192 or more: no pixel. Below 64: an ordinary (tag 0) entry.
    bool IsEmpty() const { return Byte2() >= 192; }
    bool IsOrdinary() const { return Byte2() < 64; }
    // New row and column, each taken to 11 bits; tag and spare bits stay.
    void SetRowColumn(int row, int column)
    {
        word = (word & ~((kCoordMask << 11) | kCoordMask)) | (uint32_t(row) & kCoordMask) |
            ((uint32_t(column) & kCoordMask) << 11);
    }
};
static_assert(sizeof(SPixelOffset) == 4, "SPixelOffset is one 32-bit word");

// An owned array of pixel positions that is either absent or allocated with
// a number of entries, all empty when allocated. The count fields of the
// classes that hold one are kept apart from it: every access goes through
// the array's own size.
class CPixelOffsetArray {
public:
    bool IsPresent() const { return m_present; }
    int Size() const { return int(m_entries.size()); }
    // The entries, borrowed; null while absent or without entries.
    SPixelOffset* Data() { return m_present && !m_entries.empty() ? m_entries.data() : nullptr; }
    const SPixelOffset* Data() const { return m_present && !m_entries.empty() ? m_entries.data() : nullptr; }

    void Alloc(int count)
    {
        m_present = true;
        m_entries.assign(count > 0 ? size_t(count) : 0, SPixelOffset{});
    }
    void Free()
    {
        m_present = false;
        m_entries.clear();
        m_entries.shrink_to_fit();
    }
    // Entry i, or the empty entry outside the array.
    SPixelOffset At(int i) const { return i >= 0 && i < Size() ? m_entries[size_t(i)] : SPixelOffset{}; }
    void Set(int i, SPixelOffset v)
    {
        if (i >= 0 && i < Size())
            m_entries[size_t(i)] = v;
    }
    // Allocates count entries and copies what the source holds of them.
    void CopyFrom(const CPixelOffsetArray& src, int count)
    {
        Alloc(count);
        for (int i = 0; i < Size() && i < src.Size(); ++i)
            m_entries[size_t(i)] = src.m_entries[size_t(i)];
    }
    // Entry by entry equality over count entries (entries past an array read empty).
    bool SameEntries(const CPixelOffsetArray& other, int count) const
    {
        for (int i = 0; i < count; ++i)
            if (At(i).word != other.At(i).word)
                return false;
        return true;
    }

private:
    bool m_present = false;
    std::vector<SPixelOffset> m_entries;
};

// A rectangle of a route area, group or item: x, y, width (columns), height (rows).
struct SRouteRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Turns a rectangle inside a W x H area: 1 a quarter turn clockwise, 2 a half
// turn, 3 three quarter turns, 4 a mirror left to right; other codes keep it.
SRouteRect TurnRect(const SRouteRect& r, int code, int areaWidth, int areaHeight);
