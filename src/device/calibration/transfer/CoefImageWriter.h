#pragma once
// Lays out the images of one area from the records read out of the
// coefficient object: row by row from the top, every row left to right,
// optionally closed by the CRC-32 of its pixel bytes (least significant byte
// first), with the markers of the form placed on the first image.
#include "calibration/transfer/CoefPixelForms.h"
#include "calibration/transfer/ImageBuildProgress.h"

#include "TQHVNDevice/RcvLayoutTypes.h"
#include "tqcommon/Crc32.h"

#include <cstddef>
#include <cstdint>
#include <climits>

namespace coefimage {

// What one image form needs besides its pixel encoder.
struct SImageShape {
    size_t pixelBytes = 8;
    bool rowCheck = false;
    const SMarkerTable* markers = nullptr; // null: the form has no marker
    size_t markerByte = 3;                 // in the first image's pixel
    uint8_t option = 0;                    // the transfer option
    SModuleLayout layout;                  // markers per module when set
};

// Width and height of an area as the coefficient object reads them; false
// when either is not positive or does not fit its 32-bit argument.
inline bool AreaSize(const SRect& area, int32_t& width, int32_t& height)
{
    const int64_t w = int64_t(area.right) - area.left;
    const int64_t h = int64_t(area.bottom) - area.top;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX)
        return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

// Bytes of one image of the shape for a width x height area.
inline size_t ImageBytes(const SImageShape& shape, int64_t width, int64_t height)
{
    return size_t(height) * (size_t(width) * shape.pixelBytes + (shape.rowCheck ? 4 : 0));
}

namespace detail {

inline void PutCrc(uint8_t* at, const uint8_t* row, size_t length)
{
    const uint32_t crc = Crc32(row, length);
    at[0] = uint8_t(crc);
    at[1] = uint8_t(crc >> 8);
    at[2] = uint8_t(crc >> 16);
    at[3] = uint8_t(crc >> 24);
}

// Markers of row r of the first image. Without a module layout only the
// first eight pixels of the area can carry one (pixel index i = r x width + x
// is the position); with a layout the first row of every band of mh rows
// does, at positions x mod mw.
inline void MarkRow(uint8_t* row, int64_t r, int64_t width, const SImageShape& shape)
{
    const SMarkerTable& table = *shape.markers;
    if (!shape.layout.IsSet()) {
        const int64_t first = r * width;
        for (int64_t x = 0; x < width && first + x < 8; ++x) {
            const int64_t p = first + x;
            if (table.at[p] != kNoMarker)
                PutMarker(row[size_t(x) * shape.pixelBytes + shape.markerByte], MarkerBits(table, p, shape.option));
        }
        return;
    }
    if (r % shape.layout.mh != 0)
        return;
    for (int64_t x = 0; x < width; ++x) {
        const int64_t p = x % shape.layout.mw;
        if (p < 8 && table.at[p] != kNoMarker)
            PutMarker(row[size_t(x) * shape.pixelBytes + shape.markerByte], MarkerBits(table, p, shape.option));
    }
}

} // namespace detail

// Writes the image(s) of `records` (width x height, row by row). `encode`
// is called as encode(record, first pixel, second pixel or null). Each row
// done is published to the thread's build progress, if any.
template <typename Rec, typename Encode>
void WriteImages(const Rec* records, int64_t width, int64_t height, const SImageShape& shape, uint8_t* first,
                 uint8_t* second, Encode encode)
{
    const size_t rowBytes = size_t(width) * shape.pixelBytes;
    const size_t stride = rowBytes + (shape.rowCheck ? 4 : 0);
    const Rec* record = records;
    for (int64_t r = 0; r < height; ++r) {
        uint8_t* a = first + size_t(r) * stride;
        uint8_t* b = second ? second + size_t(r) * stride : nullptr;
        for (int64_t x = 0; x < width; ++x, ++record) {
            const size_t at = size_t(x) * shape.pixelBytes;
            encode(*record, a + at, b ? b + at : nullptr);
        }
        if (shape.markers)
            detail::MarkRow(a, r, width, shape);
        if (shape.rowCheck) {
            detail::PutCrc(a + rowBytes, a, rowBytes);
            if (b)
                detail::PutCrc(b + rowBytes, b, rowBytes);
        }
        PublishBuiltBytes(int64_t(size_t(r + 1) * stride));
    }
}

} // namespace coefimage
