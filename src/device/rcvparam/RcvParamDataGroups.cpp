// Parameter set: the output data swap (which physical output carries which
// data group), the colour-exchange byte and the data groups handed to the
// multi-module and shaped-module data.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvlayout/shape/ShapeModuleData.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Fills the swap entries that come into use when the count grows from one number to a larger one.
// Nothing happens when the count stays, shrinks or starts above 64.
void CHWParamRcvGeneral::ChangeSwapData(int from, int to)
{
    if (from >= to || from > 64)
        return;
    const auto identity = [this](int first, int last) {
        for (int i = first; i <= last; ++i)
            dataSwap[i] = uint8_t(i);
    };
    if (from <= 16) {
        // Every entry from 16 up is reset to its own index, whatever the new count is.
        identity(16, 127);
    } else if (from <= 32) {
        // New entries repeat the group 16 places earlier: going from 20 to 24 sets entries 20 to
        // 23 to 4 to 7. When the count passes 32, the entries below 32 stay as they are.
        if (to <= 32) {
            for (int i = from; i < to; ++i)
                dataSwap[i] = uint8_t(i - 16);
        }
        identity(32, 63);
    } else {
        // Here the repeat distance is 32, so going from 40 to 48 sets entries 40 to 47 to 8 to 15.
        if (to <= 64) {
            for (int i = from; i < to; ++i)
                dataSwap[i] = uint8_t(i - 32);
        }
        identity(64, 127);
    }
}

int CHWParamRcvGeneral::GetColorSwap() const
{
    if (colorKind == 0)
        return int(int8_t(0xC6));
    // Each selector takes two bits, and one outside 1 to 3 counts as 0. Selectors 2, 1, 0 and 3
    // pack to 0xC6, the fixed value above, returned as -58 because the byte is signed.
    const auto field = [](int32_t selector) { return selector >= 1 && selector <= 3 ? selector : 0; };
    const int value = field(colorSwap0) | (field(colorSwap1) << 2) | (field(colorSwap2) << 4) | (field(colorSwap3) << 6);
    return int(int8_t(value));
}

// Checks that each group needed by the current split occurs exactly once among the outputs in use.
// Splits other than 1, 2 and 4 pass without a check.
bool CHWParamRcvGeneral::IsValidSwapOneOneCorresponding()
{
    const int b = GetOutputCount();
    const int n = uint8_t(GetModuleCountVertLineDir());
    std::vector<int> groups;
    switch (GetSplitSegment()) {
    case 1:
        for (int g = 0; g < std::min(n, b); ++g)
            groups.push_back(g);
        break;
    case 2: {
        // Each half of the outputs serves one segment, so groups are needed in pairs: 16 outputs
        // and 4 modules require 0 to 3 and 8 to 11.
        const int h = b / 2;
        const int m = std::min(n, h);
        for (int g = 0; g < m; ++g) {
            groups.push_back(g);
            groups.push_back(h + g);
        }
        break;
    }
    case 4:
        for (int g = 0; g < b; ++g)
            groups.push_back(g);
        break;
    default:
        return true;
    }
    for (int g : groups) {
        const long found = std::count(dataSwap, dataSwap + b, uint8_t(g));
        if (found != 1)
            return false;
    }
    return true;
}

// Finds the output that carries a group. A swap that isn't one-to-one gives -1 even if the group
// occurs in it, and so does a group that isn't found.
int CHWParamRcvGeneral::FindOutputAddress(unsigned char group)
{
    if (!IsValidSwapOneOneCorresponding())
        return -1;
    const int b = GetOutputCount();
    for (int i = 0; i < b; ++i) {
        if (dataSwap[i] == group)
            return i;
    }
    return -1;
}

int CHWParamRcvGeneral::GetGroupIndexFromDataSwap(int group, const unsigned char* table) const
{
    const int count = GetOutputCountEx();
    if (count <= 0 || !table)
        return -1;
    // The limit of 128 is the size of the tables passed in, whatever the output count says. The
    // first match wins.
    for (int i = 0; i < count && i < 128; ++i) {
        if (table[i] == group)
            return i;
    }
    return -1;
}

// One side of the grid is the split and the other the modules needed to cover the card, limited by
// the outputs per segment. An unknown line direction leaves both arguments alone, so the caller
// must preset them.
void CHWParamRcvGeneral::GetNormalModuleRowCol(int& rows, int& cols)
{
    const int s = GetSplitSegment();
    const int E = GetOutputCountEx();
    const auto roundUp = [](int a, int d) { return d == 0 ? 0 : a / d + (a % d > 0 ? 1 : 0); };
    if (lineDir == 0 || lineDir == 1) {
        cols = s;
        // A started module counts as a whole one: height 100 with modules of 32 gives 4 rows. A
        // module height of 0 gives one row instead of a division by zero.
        rows = std::min(E / s, std::max(1, roundUp(GetRcvMaxHeight(), moduleHeight)));
    } else if (lineDir == 2 || lineDir == 3) {
        rows = s;
        cols = std::min(E / s, std::max(1, roundUp(GetRcvMaxWidth(), moduleWidth)));
    }
}

int CHWParamRcvGeneral::GetModuleIndexFromActualPos(int index, int line, int segment)
{
    const int s = GetSplitSegment();
    const int E = GetOutputCountEx();
    if (s == 2)
        return line + (GetRealOutPutCount() * segment) / 2;
    if (s == 1)
        return line;
    // Outputs that don't divide evenly are left out first: 32 outputs in 3 segments use 30, so
    // segment 2 starts at 20.
    if (s >= 3 && s <= 12)
        return line + (std::min(E, s * (E / s)) * segment) / s;
    return index;
}

// Appends a regular grid of data groups to the multi-module data and gives each group its output
// from the swap table. The answer is 0 in every case.
int CHWParamRcvGeneral::DealNormalDataGroup()
{
    if (!multiModuleData)
        return 0;
    int rows = 1;
    int cols = 1;
    GetNormalModuleRowCol(rows, cols);
    // Groups are numbered by their place in the list: the new grid follows
    // whatever the list held before.
    const int base = multiModuleData->GetDataGroupCount();
    multiModuleData->DealNormalDataGroup(0, 0, 0, rows, cols);
    uint8_t table[128];
    std::memcpy(table, dataSwap, sizeof(table));
    const bool symmetric = (splitStyle & 0x02) != 0;
    const int s = GetSplitSegment();
    const int half = GetOutputCountEx() / 2;
    if (unsigned(lineDir) > 3)
        return 0;
    for (int i = 0; i < cols; ++i) {
        for (int j = 0; j < rows; ++j) {
            // Groups are numbered down the columns: with 4 rows, column 1 and row 2 make group 6.
            const int f = j + i * rows;
            int line = 0;
            int segment = 0;
            // Directions 0 and 1 take the row as the line and the column as the segment; 2 and 3
            // exchange the two. Directions 1 and 3 count the columns from the far side.
            switch (lineDir) {
            case 0: line = j; segment = i; break;
            case 1: line = j; segment = cols - 1 - i; break;
            case 2: line = i; segment = j; break;
            default: line = cols - 1 - i; segment = j; break;
            }
            const int m = GetModuleIndexFromActualPos(f, line, segment);
            // A position that no output carries gives -1, which is handed on as the group's
            // output.
            const int output = GetGroupIndexFromDataSwap(m, table);
            multiModuleData->SetGroupItemOutput(base + f, 0, output);
            // The second half of a symmetric split runs the mirrored route
            // type.
            if (s == 2 && symmetric && m >= half)
                multiModuleData->SetGroupRouteType(base + f, 1);
        }
    }
    return 0;
}

// Rebuilds the swap from the groups the shaped modules use: used groups are numbered without gaps
// in rising order and the rest get 0xFF. Groups 2 and 5 alone make entry 1 equal 0 and entry 4
// equal 1.
void CHWParamRcvGeneral::ResetShapeModuleDataGroup()
{
    if (!shapeModuleData)
        return;
    uint8_t table[128];
    std::memset(table, 0xFF, sizeof(table));
    const auto mark = [&table](unsigned group) {
        // Group numbers start at 1 and table entries at 0; numbers outside 1 to 128 are ignored.
        if (group >= 1 && group <= 128)
            table[group - 1] = 0;
    };
    // The mode decides which of the two layouts is read. A missing layout returns before the swap
    // is touched, while a missing module list marks every entry unused.
    if (shapeModuleData->GetMode()) {
        CShapeModuleLayoutEx* layout = shapeModuleData->GetLayoutEx();
        if (!layout)
            return;
        if (const CShapeModuleListEx* list = layout->GetModuleList()) {
            for (int i = 0; i < list->GetCount(); ++i)
                mark(list->GetModule(i)->GetDataGroupIndex());
        }
    } else {
        CShapeModuleLayout* layout = shapeModuleData->GetLayout();
        if (!layout)
            return;
        if (const CShapeModuleList* list = layout->GetModuleList()) {
            for (int i = 0; i < list->GetCount(); ++i)
                mark(list->GetModule(i)->GetDataGroupIndex());
        }
    }
    uint8_t next = 0;
    // Runs after all marks are set, because the numbers follow the table order and not the order
    // of the modules. The highest possible number is 127, so none can be mistaken for 0xFF.
    for (uint8_t& entry : table) {
        if (entry != 0xFF)
            entry = next++;
    }
    std::memcpy(dataSwap, table, sizeof(table));
}

// Multiplies the scan length, including the void points, by the number of modules one segment
// holds along the line direction. An unknown direction gives 0.
int CHWParamRcvGeneral::GetOneDataGroupDataLen()
{
    if (unsigned(lineDir) > 3)
        return 0;
    const int L = int16_t(GetMaxInLineDir());
    int d = lineDir <= 1 ? moduleWidth : moduleHeight;
    if (d == 0)
        d = 1;
    int modules = L / d;
    // A partly used module counts in full: length 100 with modules of 32 gives 4.
    if (d * modules != L)
        ++modules;
    const uint8_t k = uint8_t(modules);
    const int s = GetSplitSegment();
    // The modules are shared among the segments and a remainder is dropped, so 5 modules in 2
    // segments count as 2.
    const uint8_t per = uint8_t(k / std::max(s, 1));
    const uint16_t extra = uint16_t(GetOneScanLen() + voidPointCount);
    return int(extra) * per;
}
