#pragma once
// The coefficient files the calibration windows send and save (".3wCoef"
// for brightness, ".9wCoef" for chroma), written and read here from their
// file layout apart from the program's coefficient classes: a 168-byte
// header (the class's magic, version 1, the saved rectangle's x, y, width
// and height, the block count, at 69 a 16-byte S/N and at 85 a module flag)
// and a tile stream: a table of blocks (tile index, left, top, 16-bit width
// and height, the compressed size and nine 32-bit plane lengths), then each
// block's planes, one a word of the pixel records (brightness: red, green
// and blue; chroma: the 3 x 3 matrix row by row), each a raw LZ4 block of
// the block's 16-bit words, left to right and top to bottom. The tiles are
// 256 x 128 pixels of the card.
#include <cstdint>
#include <string>
#include <vector>

#include <QString>

namespace selection {

struct SCoefClassFile {
    bool chroma = false;
    // The saved rectangle of the card.
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::string serial;   // up to 16 characters
    bool module = false;
    // Words of each pixel of the rectangle, row by row (3 or 9 a pixel);
    // a word is the value x 65535.
    std::vector<uint16_t> words;

    size_t WordsPerPixel() const { return chroma ? 9 : 3; }
    // Element k (0..8) of the 3 x 3 matrix of pixel (px, py) of the card
    // (inside the rectangle); brightness files hold the diagonal only.
    float Value(int element, int32_t px, int32_t py) const;
    void SetValue(int element, int32_t px, int32_t py, float value);
    // The rectangle sized, every word 0.
    void Size(int32_t left, int32_t top, int32_t w, int32_t h);
};

// False when the file cannot be written.
bool SaveCoefClassFile(const QString& path, const SCoefClassFile& file);
// False, with `why` set, when the file is missing, of another kind than
// asked, or its blocks do not decode to the rectangle it names.
bool LoadCoefClassFile(const QString& path, bool chroma, SCoefClassFile& file, std::string& why);

} // namespace selection
