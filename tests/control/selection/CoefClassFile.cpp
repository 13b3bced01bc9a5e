/*
 * Turns a rectangle of 16-bit coefficient words into a tiled file and back. Saving cuts the
 * rectangle along the card's tile grid, splits each piece into one byte plane per word and wraps
 * each plane as an uncompressed LZ4 block. Loading also accepts blocks with matches, and puts
 * every plane back at its place in the rectangle. Both directions share the offsets and magics
 * below, so a layout change has to be made on both sides. Pixel positions are card coordinates
 * throughout and become indexes only by subtracting the rectangle's origin.
 */
#include "CoefClassFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <QFile>

namespace selection {
namespace {

constexpr size_t kHeaderBytes = 168;
constexpr size_t kPlaneSlots = 9;
// An entry is 56 bytes for both kinds of file: brightness fills three of the nine length slots and
// leaves the others zero.
constexpr size_t kBlockEntryBytes = 20 + 4 * kPlaneSlots;
constexpr int32_t kTileWidth = 256;
constexpr int32_t kTileHeight = 128;
constexpr size_t kSerialAt = 69;
constexpr size_t kModuleFlagAt = 85;

const uint8_t kBrightnessMagic[16] = {0x7f, 0x5d, 0x55, 0x81, 0x30, 0x5a, 0x58, 0x49,
                                      0xb7, 0x65, 0x9e, 0x3d, 0x63, 0xb7, 0x28, 0xe8};
const uint8_t kChromaMagic[16] = {0x8f, 0xb0, 0x2e, 0x6f, 0x95, 0xc3, 0x16, 0x40,
                                  0x84, 0x20, 0xfb, 0xc1, 0x66, 0x14, 0xb3, 0x0a};

// Writes in place, so the buffer must already reach four bytes past the offset.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v)
{
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}
// Assembled byte by byte, so neither the pointer's alignment nor the host's byte order matters: 00
// 01 00 00 reads as 256.
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// A raw LZ4 block of literals alone (one last sequence): what any LZ4
// decoder takes.
std::vector<uint8_t> LiteralBlock(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out;
    const size_t n = bytes.size();
    // The token's high half holds the literal count up to 14; 15 says that more length bytes
    // follow.
    out.push_back(uint8_t(std::min<size_t>(n, 15) << 4));
    if (n >= 15) {
        size_t rest = n - 15;
        for (; rest >= 255; rest -= 255)
            out.push_back(255);
        // This last byte is needed even when it is 0, because a 255 tells the decoder to read on.
        // 300 bytes give the token 0xF0, then 255 and 30; 270 bytes give 0xF0, then 255 and 0.
        out.push_back(uint8_t(rest));
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// A raw LZ4 block decoded into exactly `expected` bytes; false for a block
// that runs past its input or output or does not fill the output.
bool DecodeBlock(const uint8_t* in, size_t size, size_t expected, std::vector<uint8_t>& out)
{
    out.clear();
    size_t i = 0;
    // Extends a four-bit length of 15 by the bytes that follow, up to and including the first that
    // is not 255. It moves the shared read position, so literals and match must be asked for in
    // stream order.
    auto length = [&](size_t base, size_t& value) {
        value = base;
        if (base != 15)
            return true;
        for (;;) {
            if (i >= size)
                return false;
            const uint8_t b = in[i++];
            value += b;
            if (b != 255)
                return true;
        }
    };
    while (i < size) {
        const uint8_t token = in[i++];
        size_t literals = 0;
        // The count is held against what is left of the input, not added to the position, so a
        // huge length cannot wrap around.
        if (!length(token >> 4, literals) || literals > size - i || out.size() + literals > expected)
            return false;
        out.insert(out.end(), in + i, in + i + literals);
        i += literals;
        if (i == size)
            break;   // the last sequence has no match
        if (size - i < 2)
            return false;
        const size_t offset = size_t(in[i]) | size_t(in[i + 1]) << 8;
        i += 2;
        size_t match = 0;
        if (!length(token & 0x0F, match))
            return false;
        // LZ4 stores match lengths less four, its shortest match.
        match += 4;
        if (offset == 0 || offset > out.size() || out.size() + match > expected)
            return false;
        const size_t from = out.size() - offset;
        // Copied one byte at a time because a match may overlap its own output: offset 1 with
        // length 6 repeats the last byte six times.
        for (size_t k = 0; k < match; ++k)
            out.push_back(out[from + k]);
    }
    return out.size() == expected;
}

// Where element k of the matrix sits among a pixel's words (-1: a
// brightness file does not hold it).
int WordOf(bool chroma, int element)
{
    if (chroma)
        return element;
    // A brightness file keeps only the diagonal, so elements 0, 4 and 8 map to words 0, 1 and 2.
    switch (element) {
    case 0: return 0;
    case 4: return 1;
    case 8: return 2;
    default: return -1;
    }
}

} // namespace

void SCoefClassFile::Size(int32_t left, int32_t top, int32_t w, int32_t h)
{
    x = left;
    y = top;
    width = w;
    height = h;
    // The count depends on `chroma`, which must be set before sizing: 64 x 32 pixels take 6144
    // words for brightness and 18432 for chroma.
    words.assign(size_t(w) * size_t(h) * WordsPerPixel(), 0);
}

// A pixel outside the rectangle, or an element a brightness file lacks, reads as 0, which looks
// the same as a stored 0.
float SCoefClassFile::Value(int element, int32_t px, int32_t py) const
{
    const int word = WordOf(chroma, element);
    if (word < 0 || px < x || py < y || px >= x + width || py >= y + height)
        return 0.0f;
    // With the rectangle at (64, 32) and 64 wide, element 4 of brightness pixel (66, 33) is word
    // (1 x 64 + 2) x 3 + 1 = 199.
    const size_t at = (size_t(py - y) * size_t(width) + size_t(px - x)) * WordsPerPixel() + size_t(word);
    return float(words[at]) / 65535.0f;
}

void SCoefClassFile::SetValue(int element, int32_t px, int32_t py, float value)
{
    const int word = WordOf(chroma, element);
    if (word < 0 || px < x || py < y || px >= x + width || py >= y + height)
        return;
    const size_t at = (size_t(py - y) * size_t(width) + size_t(px - x)) * WordsPerPixel() + size_t(word);
    // Clamping comes first, since a value above 1 would otherwise wrap in 16 bits. 0.5 becomes
    // 32767.5 and is stored as 32768.
    words[at] = uint16_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 65535.0f));
}

bool SaveCoefClassFile(const QString& path, const SCoefClassFile& file)
{
    const size_t per = file.WordsPerPixel();
    // The blocks: the rectangle cut by the tile grid, column by column.
    struct SBlock {
        uint32_t index;
        int32_t left, top;
        uint16_t width, height;
        std::vector<std::vector<uint8_t>> planes;
    };
    std::vector<SBlock> blocks;
    const int32_t right = file.x + file.width;
    const int32_t bottom = file.y + file.height;
    // Starts at the tile holding the left edge, so edge tiles give narrower blocks: x 200 with
    // width 100 yields 56 pixels from column 0 and 44 from column 1.
    for (int32_t column = file.x / kTileWidth; column * kTileWidth < right; ++column) {
        for (int32_t row = file.y / kTileHeight; row * kTileHeight < bottom; ++row) {
            SBlock block;
            block.index = uint32_t(row * 512 + column);
            block.left = std::max(file.x, column * kTileWidth);
            block.top = std::max(file.y, row * kTileHeight);
            block.width = uint16_t(std::min(right, (column + 1) * kTileWidth) - block.left);
            block.height = uint16_t(std::min(bottom, (row + 1) * kTileHeight) - block.top);
            for (size_t w = 0; w < per; ++w) {
                std::vector<uint8_t> plane;
                for (int32_t j = 0; j < block.height; ++j)
                    for (int32_t i = 0; i < block.width; ++i) {
                        const size_t at = (size_t(block.top + j - file.y) * size_t(file.width) +
                                           size_t(block.left + i - file.x)) * per + w;
                        plane.push_back(uint8_t(file.words[at]));
                        plane.push_back(uint8_t(file.words[at] >> 8));
                    }
                block.planes.push_back(LiteralBlock(plane));
            }
            blocks.push_back(std::move(block));
        }
    }
    std::vector<uint8_t> out(kHeaderBytes, 0);
    std::memcpy(out.data(), file.chroma ? kChromaMagic : kBrightnessMagic, 16);
    Put32(out, 16, 1);
    Put32(out, 20, uint32_t(file.x));
    Put32(out, 24, uint32_t(file.y));
    Put32(out, 28, uint32_t(file.width));
    Put32(out, 32, uint32_t(file.height));
    Put32(out, 36, uint32_t(blocks.size()));
    // A full 16-character serial has no closing zero, and a shorter one is padded by the zeroed
    // header; the loader's search is bounded to match.
    std::copy_n(file.serial.begin(), std::min<size_t>(file.serial.size(), 16), out.begin() + kSerialAt);
    out[kModuleFlagAt] = file.module ? 1 : 0;
    for (const SBlock& block : blocks) {
        const size_t at = out.size();
        out.resize(at + kBlockEntryBytes, 0);
        Put32(out, at, block.index);
        Put32(out, at + 4, uint32_t(block.left));
        Put32(out, at + 8, uint32_t(block.top));
        Put16(out, at + 12, block.width);
        Put16(out, at + 14, block.height);
        uint32_t total = 0;
        for (size_t w = 0; w < block.planes.size(); ++w) {
            Put32(out, at + 20 + 4 * w, uint32_t(block.planes[w].size()));
            total += uint32_t(block.planes[w].size());
        }
        Put32(out, at + 16, total);
    }
    // The table stores lengths but no offsets, so the planes must follow in exactly the order of
    // its entries.
    for (const SBlock& block : blocks)
        for (const std::vector<uint8_t>& plane : block.planes)
            out.insert(out.end(), plane.begin(), plane.end());
    std::ofstream stream(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return stream.good();
}

// `file` is filled as parsing goes on, so its contents count only when true is returned.
bool LoadCoefClassFile(const QString& path, bool chroma, SCoefClassFile& file, std::string& why)
{
    std::ifstream stream(QFile::encodeName(path).toStdString(), std::ios::binary);
    if (!stream) {
        why = "no such file";
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (bytes.size() < kHeaderBytes) {
        why = "shorter than a header";
        return false;
    }
    if (std::memcmp(bytes.data(), chroma ? kChromaMagic : kBrightnessMagic, 16) != 0) {
        why = std::string("not a ") + (chroma ? "chroma" : "brightness") + " coefficient file";
        return false;
    }
    file.chroma = chroma;
    const int32_t width = int32_t(Get32(bytes.data() + 28));
    const int32_t height = int32_t(Get32(bytes.data() + 32));
    // Checked before Size, which allocates by these numbers.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        why = "a rectangle of " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    file.Size(int32_t(Get32(bytes.data() + 20)), int32_t(Get32(bytes.data() + 24)), width, height);
    const char* serial = reinterpret_cast<const char*>(bytes.data() + kSerialAt);
    file.serial.assign(serial, std::find(serial, serial + 16, '\0'));
    file.module = bytes[kModuleFlagAt] != 0;
    const uint32_t count = Get32(bytes.data() + 36);
    const size_t per = file.WordsPerPixel();
    if (bytes.size() < kHeaderBytes + size_t(count) * kBlockEntryBytes) {
        why = "its block table is cut short";
        return false;
    }
    // Plane data starts right behind the table: two blocks put it at 168 + 2 x 56 = 280.
    size_t data = kHeaderBytes + size_t(count) * kBlockEntryBytes;
    std::vector<bool> covered(size_t(width) * size_t(height), false);
    for (uint32_t b = 0; b < count; ++b) {
        const uint8_t* entry = bytes.data() + kHeaderBytes + size_t(b) * kBlockEntryBytes;
        const int32_t left = int32_t(Get32(entry + 4));
        const int32_t top = int32_t(Get32(entry + 8));
        const int32_t w = Get16(entry + 12);
        const int32_t h = Get16(entry + 14);
        if (left < file.x || top < file.y || left + w > file.x + width || top + h > file.y + height) {
            why = "block " + std::to_string(b) + " lies outside the file's rectangle";
            return false;
        }
        for (size_t word = 0; word < per; ++word) {
            const size_t length = Get32(entry + 20 + 4 * word);
            std::vector<uint8_t> plane;
            // `data` never passes the end of the bytes, so the subtraction cannot wrap. A full
            // tile's plane must decode to 256 x 128 x 2 = 65536 bytes.
            if (length > bytes.size() - data || !DecodeBlock(bytes.data() + data, length, size_t(w) * size_t(h) * 2, plane)) {
                why = "block " + std::to_string(b) + " plane " + std::to_string(word) + " does not decode";
                return false;
            }
            data += length;
            for (int32_t j = 0; j < h; ++j)
                for (int32_t i = 0; i < w; ++i) {
                    const size_t pixel = size_t(top + j - file.y) * size_t(width) + size_t(left + i - file.x);
                    file.words[pixel * per + word] = Get16(plane.data() + 2 * (size_t(j) * size_t(w) + size_t(i)));
                    covered[pixel] = true;
                }
        }
    }
    // Overlapping blocks pass, the later one winning, but a gap fails; a file with no blocks ends
    // here too.
    if (std::find(covered.begin(), covered.end(), false) != covered.end()) {
        why = "its blocks do not cover its rectangle";
        return false;
    }
    return true;
}

} // namespace selection
