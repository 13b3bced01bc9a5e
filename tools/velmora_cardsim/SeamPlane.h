#pragma once
// A card's seam coefficients: one byte a pixel of its area, 255 on a new
// card, kept in a section of the state file. Region packs (kind 88) write a
// rectangle (command 133; bytes outside the area are dropped), read one
// (command 68, answered under 0xFF59), or set every byte back to 255
// (command 35); the save (119) and the seam values (116) change nothing the
// simulator keeps.
#include "SimCard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cardsim {

constexpr uint32_t kSectionSeamPlane = 0x4D414553; // "SEAM": 16-bit width, 16-bit height, the bytes row by row
constexpr uint8_t kSeamNew = 0xFF;

// Region pack: byte 5 command, 6-7 left, 8-9 top, 10-11 width, 12-13 height
// (big-endian), the bytes from 14.
constexpr size_t kRegionHead = 14;
constexpr uint8_t kRegionWrite = 133;
constexpr uint8_t kRegionRead = 68;
constexpr uint8_t kRegionErase = 35;
constexpr uint8_t kRegionSave = 119;
constexpr uint8_t kRegionValues = 116;
// Reply of a region read: type 0x59, bytes 13-14 non-zero, the rectangle
// row by row from byte 15 (pixels outside the area read as 0).
constexpr uint8_t kReplySeamRegion = 0x59;
constexpr size_t kReplySeamData = 15;
// Largest rectangle a reply carries (the frame stays within 2048 bytes).
constexpr size_t kMaxSeamReadBytes = 2048 - kReplySeamData;

struct SSeamRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// Width and height of the card's area, from its detection record.
void CardArea(const SSimCard& card, int& width, int& height);
// The card's plane (width x height bytes); 255 everywhere when never written.
std::vector<uint8_t> SeamPlane(const SSimCard& card, int width, int height);
// Writes `bytes` (rect.width x rect.height, row by row) into the plane.
void WriteSeamRect(SSimCard& card, int width, int height, const SSeamRect& rect, const uint8_t* bytes);
// The rectangle's bytes as a read hands them out.
std::vector<uint8_t> ReadSeamRect(const SSimCard& card, int width, int height, const SSeamRect& rect);
// Every byte back to 255.
void EraseSeamPlane(SSimCard& card);

} // namespace cardsim
