#pragma once
// Small shaped-module models for the tests.
#include "rcvlayout/shape/ShapeModuleData.h"

#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A standard type of w x h cells with `lines` line maps, all unmapped and empty.
inline CShapeModuleType StdType(int id, int w, int h, int lines, int advance = 0)
{
    CShapeModuleType t;
    t.id = id;
    t.flags = kShapeEnabled;
    t.width = w;
    t.height = h;
    t.lineCount = lines;
    t.groupAdvance = advance;
    t.MakeArrays();
    return t;
}

// The row type of the mapping examples: w x 1 cells (line 0, index i, x i, y 0)
// and line 0 holding w pixel bytes from position 0.
inline CShapeModuleType RowType(int id, int w, int lines, int advance)
{
    CShapeModuleType t = StdType(id, w, 1, lines, advance);
    for (int i = 0; i < w; ++i) {
        t.cells[size_t(i)] = SShapeCell{0, uint16_t(i), int16_t(i), 0};
        t.lineMaps[size_t(i)] = 0;
    }
    return t;
}

inline CShapeModuleInfo Module(int typeId, int x, int y, int w, int h, int group, int orderInGroup, int chain)
{
    CShapeModuleInfo m;
    m.typeId = typeId;
    m.flags = kShapeEnabled;
    m.x = x, m.y = y, m.width = w, m.height = h;
    m.groupIndex = uint16_t(group);
    m.orderInGroup = uint16_t(orderInGroup);
    m.chainLength = chain;
    return m;
}

inline CShapeModuleInfoEx ModuleEx(int typeId, int x, int y, int group, int orderInGroup, int chain, int pixels)
{
    CShapeModuleInfoEx m;
    static_cast<CShapeModuleInfo&>(m) = Module(typeId, x, y, 1, 1, group, orderInGroup, chain);
    m.pixelsPerLine = pixels;
    return m;
}

inline CShapeModuleTypeEx ExType(int id, int w, int h, int rows, int cols)
{
    CShapeModuleTypeEx t;
    t.id = id;
    t.flags = kShapeEnabled;
    t.width = w;
    t.height = h;
    t.entryRows = rows;
    t.entryCols = cols;
    t.MakeArrays();
    return t;
}

// Decoded 3-byte table entry: x, y, or (-1, -1) for FF FF FF.
inline std::pair<int, int> Pixel(const Bytes& table, size_t entry)
{
    const uint8_t* p = table.data() + 3 * entry;
    if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF)
        return {-1, -1};
    const uint32_t v = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    return {int((v >> 11) & 0x7FF), int(v & 0x7FF)};
}
