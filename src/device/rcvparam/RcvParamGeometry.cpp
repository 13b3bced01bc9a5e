// Parameter set: module geometry, colour exchange, data swap and the
// maximum card size with its void lines.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <algorithm>
#include <cstring>

// Bit 2 takes priority and means four segments; with bit 0 clear there is one. Otherwise the upper
// five bits hold the count, where 0 stands for two: 0x19 gives 3, 0x01 gives 2. The result is
// never 0, so it can serve as a divisor.
int CHWParamRcvGeneral::GetSplitSegment()
{
    const uint8_t s = splitStyle;
    if (s & 0x04)
        return 4;
    if (!(s & 0x01))
        return 1;
    const int segments = s >> 3;
    return segments == 0 ? 2 : segments;
}

bool CHWParamRcvGeneral::IsHasColorExchange() const
{
    // 2, 1, 0 is the order without an exchange; colorSwap3 is not looked at.
    return colorSwap0 != 2 || colorSwap1 != 1 || colorSwap2 != 0;
}

void CHWParamRcvGeneral::SetColorSource(int a, int b, int c, int d)
{
    // The first argument lands in colorSwap3, not colorSwap0, so (a, 2, 1, 0) means no exchange
    // whatever a is.
    colorSwap3 = a;
    colorSwap0 = b;
    colorSwap1 = c;
    colorSwap2 = d;
}

void CHWParamRcvGeneral::ResetSwapData()
{
    for (int i = 0; i < 128; ++i)
        dataSwap[i] = uint8_t(i);
    for (int i = 0; i < 96; ++i)
        dataSwapEx[i] = uint8_t(i);
}

void CHWParamRcvGeneral::ResetPixelSequence()
{
    const int count = std::min(int(GetMoudleWidth()) * int(GetMoudleHeight()), kPixelSeqEntries);
    const int scan = GetScanMode();
    int per = scan > 0 ? count / scan : 0;
    if (per == 0)
        per = 1;
    if (!pixelSequence.empty())
        std::memset(pixelSequence.data(), 0, pixelSequence.size() * sizeof(SPixelSeqEntry));
    // Entry i is line i / per, position i % per.
    int line = 0, position = 0;
    for (int i = 0; i < count; ++i) {
        pixelSequence[size_t(i)] = SPixelSeqEntry{uint8_t(line), uint16_t(position)};
        if (++position == per) {
            position = 0;
            ++line;
        }
    }
}

namespace {

// Void lines added to an extent E (Algorithms of the maximum card size).
// `alwaysOneBelowModule` is the height-by-row variant that takes one
// insertion whenever E is below the module size.
int AddVoidLines(int extent, int moduleSize, int start, int interval, int count, bool alwaysOneBelowModule)
{
    int n = 0;
    if (extent < start) {
        n = 0;
    } else if (interval == 0 || extent < start + interval) {
        // Interval 0 ends here too, which keeps it out of the division below.
        n = 1;
    } else if (extent < moduleSize && (alwaysOneBelowModule || moduleSize <= start + interval + count)) {
        n = 1;
    } else {
        // Rounds up when start is a multiple of interval + count; otherwise it is the whole
        // intervals plus one. Extent 64, module 64, start 16, interval 16 and count 2 give q = 3,
        // then 4 because 16 % 18 is not 0, and the result is 64 + 2 * 4 = 72.
        int q = (extent - start) / interval;
        if (start % (interval + count) != 0)
            ++q;
        n = (interval * q >= extent - start) ? q : q + 1;
    }
    return extent + count * n;
}

} // namespace

int CHWParamRcvGeneral::GetRcvMaxWidth()
{
    if (rcvMaxSize)
        return rcvMaxSize->GetRcvMaxWidth();
    return int16_t(GetMaxWidthByVoidCol(maxWidth));
}

int CHWParamRcvGeneral::GetRcvMaxHeight()
{
    if (rcvMaxSize)
        return rcvMaxSize->GetRcvMaxHeight();
    // The last byte of the table's first half is added to heights, the last byte of the whole
    // table to widths.
    if (customVoidLineEnabled)
        return int16_t(maxHeight + voidLineTable[kVoidLineTableBytes / 2 - 1]);
    if (IsVoidLineByCol() || GetVoidLineCount() == 0)
        return int16_t(maxHeight);
    return int16_t(AddVoidLines(maxHeight, moduleHeight, GetVoidLineStart(), GetVoidLineInterval(), GetVoidLineCount(), false));
}

int CHWParamRcvGeneral::GetMaxWidthByVoidCol(int width)
{
    if (customVoidLineEnabled)
        return width + voidLineTable[kVoidLineTableBytes - 1];
    if (!IsVoidLineByCol() || GetVoidLineCount() == 0)
        return width;
    return AddVoidLines(width, moduleWidth, GetVoidLineStart(), GetVoidLineInterval(), GetVoidLineCount(), false);
}

int CHWParamRcvGeneral::GetMaxHeightByVoidRow(int height)
{
    if (customVoidLineEnabled)
        return height + voidLineTable[kVoidLineTableBytes / 2 - 1];
    if (IsVoidLineByCol() || GetVoidLineCount() == 0)
        return height;
    // Passing true makes this differ from GetRcvMaxHeight below the module size: height 24, module
    // 32, start 8, interval 8 and count 1 give 25 here and 27 there.
    return AddVoidLines(height, moduleHeight, GetVoidLineStart(), GetVoidLineInterval(), GetVoidLineCount(), true);
}

bool CHWParamRcvGeneral::IsMaxSizeValid(int width, int height) const
{
    // The extent along the line direction alone is compared; the other argument has no effect.
    if (unsigned(lineDir) < 2)
        return maxWidth >= width;
    return maxHeight >= height;
}

int CHWParamRcvGeneral::GetMaxInLineDirEx(short extent)
{
    const int a = extent;
    if (customVoidLineEnabled) {
        if (lineDir == 0 || lineDir == 1)
            return a + voidLineTable[kVoidLineTableBytes - 1];
        if (lineDir == 2 || lineDir == 3)
            return a + voidLineTable[kVoidLineTableBytes / 2 - 1];
        return a;
    }
    const bool byCol = IsVoidLineByCol();
    const bool horizontal = lineDir == 0 || lineDir == 1;
    const bool vertical = lineDir == 2 || lineDir == 3;
    // Void columns lengthen horizontal lines and void rows vertical ones; other pairings return
    // the extent unchanged.
    if (GetVoidLineCount() == 0 || (byCol && !horizontal) || (!byCol && !vertical))
        return a;
    return AddVoidLines(a, byCol ? moduleWidth : moduleHeight, GetVoidLineStart(), GetVoidLineInterval(),
                        GetVoidLineCount(), false);
}

bool CHWParamRcvGeneral::IsRcvWidthValid1(int width)
{
    if (GetSplitSegment() != 1)
        return true;
    if (IsLS9929Series() || IsLS9961Type() || IsLS9917Series())
        return true;
    // Both limits come to the same product, 1024 * 8 = 512 * 16 = 8192. Other scan counts have no
    // limit here.
    const int scan = GetScanMode();
    if (scan == 8)
        return width <= 1024;
    if (scan == 16)
        return width <= 512;
    return true;
}
