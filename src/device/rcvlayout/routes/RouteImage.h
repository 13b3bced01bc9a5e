#pragma once
// Shared field helpers of the route, data-group and module images.
#include "rcvlayout/routes/PixelOffset.h"

#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/RoomClampedFields.h"

// Pixel positions are 11 bits wide, so no route type, route, data group or
// item of a real layout reaches past 2048 pixels. Sizes and rectangles read
// from an image are checked against that once, where they are read (the
// ends summed in 64 bits); an image holding anything else is refused, and
// the turns, extents and offsets computed later stay far inside int.
constexpr int64_t kLayoutPixels = 2048;

inline bool SizeInLayout(int64_t v)
{
    return v >= 0 && v <= kLayoutPixels;
}

inline bool RectInLayout(const SRouteRect& r)
{
    return r.x >= 0 && r.y >= 0 && SizeInLayout(r.width) && SizeInLayout(r.height) &&
           int64_t(r.x) + r.width <= kLayoutPixels && int64_t(r.y) + r.height <= kLayoutPixels;
}

inline void WriteRect(tq::RoomClampedWriter& w, const SRouteRect& r)
{
    w.Field(r.x);
    w.Field(r.y);
    w.Field(r.width);
    w.Field(r.height);
}

inline void ReadRect(tq::RoomClampedReader& r, SRouteRect& out)
{
    r.Field(out.x);
    r.Field(out.y);
    r.Field(out.width);
    r.Field(out.height);
}

// A stored count of 4-byte entries, lowered to what the bytes left can hold
// (a last entry cut by the end still counts); negative counts read as 0.
inline int EntriesPresent(const tq::RoomClampedReader& r, int count)
{
    if (count <= 0)
        return 0;
    const int64_t present = (r.Left() + 3) / 4;
    return count < present ? count : int(present);
}

inline void WritePixels(tq::RoomClampedWriter& w, const CPixelOffsetArray& arr, int count)
{
    for (int i = 0; i < count && w.Left() > 0; ++i)
        w.Field(arr.At(i).word);
}

// Frees the array, allocates count empty entries and reads them.
inline void ReadPixels(tq::RoomClampedReader& r, CPixelOffsetArray& arr, int count)
{
    arr.Alloc(count);
    SPixelOffset* data = arr.Data();
    for (int i = 0; i < arr.Size(); ++i)
        r.Field(data[i].word);
}
