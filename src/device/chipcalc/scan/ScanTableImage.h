#pragma once
// Field access of the double-buffer and MBI5124-type scan-table images.
#include <cstdint>

namespace tqscan {

constexpr int kImageBytes = 2048;
constexpr int kRecordsStart = 20;
constexpr int kRecordsPerSubFrame = 3;

inline int SubFrameCount(const uint8_t* image)
{
    return (image[7] << 8) | image[8];
}

inline int Mode(const uint8_t* image)
{
    return image[9] & 7;
}

// Writes a record (bit, 24-bit time) at record index; false past the image.
bool PutRecord(uint8_t* image, int index, int bit, double time);
// The 24-bit time of a record, 0 past the image.
int RecordTime(const uint8_t* image, int index);

} // namespace tqscan
