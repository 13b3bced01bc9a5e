/*
 * Keeps one byte per pixel of a card's area in a tagged section of the card and copies rectangles
 * in and out of it. CardArea derives the area's size from the detection record; the other
 * functions take that size as arguments and compare it with the one in the section's 4-byte head,
 * so a plane stored for another size reads as new. SeamPlane hands out a copy, which WriteSeamRect
 * alters and stores back whole and ReadSeamRect crops.
 */
#include "SeamPlane.h"

#include "tqcommon/ByteReader.h"

#include <algorithm>

namespace cardsim {
namespace {

constexpr size_t kPlaneHead = 4;

// The plane's bytes, or an empty vector when the section does not hold a
// plane of this size (never written, or the card's area changed).
const std::vector<uint8_t>* StoredPlane(const SSimCard& card, int width, int height)
{
    const auto it = card.sections.find(kSectionSeamPlane);
    // The length test comes first so that the two loads find their four bytes. Both sides are
    // compared as well, because 64 x 128 and 128 x 64 planes are equally long.
    if (it == card.sections.end() || it->second.size() != kPlaneHead + size_t(width) * size_t(height)
        || tq::LoadU16LE(it->second.data()) != width || tq::LoadU16LE(it->second.data() + 2) != height)
        return nullptr;
    return &it->second;
}

} // namespace

void CardArea(const SSimCard& card, int& width, int& height)
{
    const uint8_t* r = card.detect.bytes;
    width = int(tq::LoadU16BE(r + rcvdetect::kAreaRightBE)) - int(tq::LoadU16BE(r + rcvdetect::kAreaLeftBE));
    height = int(tq::LoadU16BE(r + rcvdetect::kAreaBottomBE)) - int(tq::LoadU16BE(r + rcvdetect::kAreaTopBE));
}

std::vector<uint8_t> SeamPlane(const SSimCard& card, int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (const std::vector<uint8_t>* stored = StoredPlane(card, width, height))
        return std::vector<uint8_t>(stored->begin() + long(kPlaneHead), stored->end());
    return std::vector<uint8_t>(size_t(width) * size_t(height), kSeamNew);
}

void WriteSeamRect(SSimCard& card, int width, int height, const SSeamRect& rect, const uint8_t* bytes)
{
    // The head holds each side in 16 bits, so a larger side is refused rather than cut.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || bytes == nullptr)
        return;
    std::vector<uint8_t> plane = SeamPlane(card, width, height);
    for (int row = 0; row < rect.height; ++row) {
        const int y = rect.top + row;
        if (y < 0 || y >= height)
            continue;
        for (int col = 0; col < rect.width; ++col) {
            const int x = rect.left + col;
            // Dropped pixels still use up source bytes: with left -2 and width 4, bytes 0 and 1 of
            // a row are skipped and bytes 2 and 3 land at x 0 and 1.
            if (x >= 0 && x < width)
                plane[size_t(y) * size_t(width) + size_t(x)] = bytes[size_t(row) * size_t(rect.width) + size_t(col)];
        }
    }
    std::vector<uint8_t> section(kPlaneHead);
    tq::StoreU16LE(section.data(), static_cast<uint16_t>(width));
    tq::StoreU16LE(section.data() + 2, static_cast<uint16_t>(height));
    section.insert(section.end(), plane.begin(), plane.end());
    card.sections[kSectionSeamPlane] = std::move(section);
}

std::vector<uint8_t> ReadSeamRect(const SSimCard& card, int width, int height, const SSeamRect& rect)
{
    const std::vector<uint8_t> plane = SeamPlane(card, width, height);
    // Pixels outside the area keep this 0, while unwritten ones inside it read as 255.
    std::vector<uint8_t> out(size_t(std::max(0, rect.width)) * size_t(std::max(0, rect.height)), 0);
    for (int row = 0; row < rect.height; ++row) {
        const int y = rect.top + row;
        if (y < 0 || y >= height)
            continue;
        for (int col = 0; col < rect.width; ++col) {
            const int x = rect.left + col;
            if (x >= 0 && x < width)
                out[size_t(row) * size_t(rect.width) + size_t(col)] = plane[size_t(y) * size_t(width) + size_t(x)];
        }
    }
    return out;
}

void EraseSeamPlane(SSimCard& card)
{
    card.sections.erase(kSectionSeamPlane);
}

} // namespace cardsim
