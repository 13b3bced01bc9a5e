#pragma once
// The screen a calibration table test sends and the card byte layouts it
// reads each card's stored bytes back with: four simulated cards of 64 x 32
// placed two by two on a 128 x 64 screen, out of their chain order, and a
// coefficient object whose every pixel says where it belongs (its column
// within its half of the screen, its row and the number of its quarter, one
// in each diagonal channel). The layouts are written out here from the
// cards' formats, not taken from the builders.
#include "CardFlashAreas.h"
#include "CardModules.h"
#include "SimCard.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace coefplace {

using Bytes = std::vector<uint8_t>;

inline constexpr int kCards = 4;
inline constexpr int kCardW = 64;
inline constexpr int kCardH = 32;
inline constexpr int kScreenW = 2 * kCardW;
inline constexpr int kScreenH = 2 * kCardH;
inline constexpr int kModules = 4;
inline constexpr int kModuleW = kCardW / kModules;

// Where each card of the chain sits on the screen: never in chain order.
inline constexpr int kPlaceX[kCards] = {64, 0, 64, 0};
inline constexpr int kPlaceY[kCards] = {32, 0, 0, 32};

// --- the coefficients: each pixel names its screen place --------------------------------

// The three six-bit values of screen pixel (x, y): the column within its
// half, the row, and its quarter (1..4; a neutral pixel decodes as 63).
struct SPlace {
    int a = 0, b = 0, c = 0;
    bool operator==(const SPlace& o) const { return a == o.a && b == o.b && c == o.c; }
};
inline SPlace ScreenValue(int x, int y) { return {x % kCardW, y, 1 + x / kCardW + 2 * (y / kCardH)}; }
inline std::ostream& operator<<(std::ostream& s, const SPlace& p)
{
    return s << "(" << p.a << "," << p.b << "," << p.c << ")";
}

// The 3x3 matrices of the screen rectangle (x0, y0, w, h): the three values
// over 63 on the diagonal, the quarter over 255 in element 3 (a cross term
// the second chroma image carries).
inline std::vector<float> Matrices(int x0, int y0, int w, int h)
{
    std::vector<float> m(size_t(w) * size_t(h) * 9, 0.0f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const SPlace v = ScreenValue(x0 + x, y0 + y);
            float* cell = &m[(size_t(y) * size_t(w) + size_t(x)) * 9];
            cell[0] = float(v.a) / 63.0f;
            cell[4] = float(v.b) / 63.0f;
            cell[8] = float(v.c) / 63.0f;
            cell[3] = float(v.c) / 255.0f;
        }
    }
    return m;
}

// --- the card byte layouts -------------------------------------------------------------

// A 16-bit coefficient word as a six-bit value (the scale the object took it
// in: value x 65535 / 63).
inline int SixOfWord(double w) { return int(std::lround(w * 63.0 / 65535.0)); }
// A byte that is a word over 257.
inline int SixOfByte(int b) { return SixOfWord(double(b) * 257.0); }
// A word kept as its bits 15..10 (low six bits of `hi`) and 9..2 (`lo`).
inline int SixOfSplitWord(uint8_t hi, uint8_t lo) { return SixOfWord(double(uint32_t(hi & 0x3F) << 10 | uint32_t(lo) << 2)); }

// How a card keeps one pixel; each gives the values of the first, second
// and third diagonal gain (coefficient order).
enum class EForm {
    Bytes4,     // bytes 2, 1, 0: the three gains over 257; byte 3 other
    Words8,     // gains as split words at bytes 0-1, 4-5, 6-7
    Fixed4,     // three 10-bit signed 3.6 codes of gain x 14 - 7 after two zero bits
    Six3,       // bytes 2, 1, 0: the six-bit gains
    Six4,       // the same and a fourth byte
    BigWords8,  // big-endian words of the third, second, first gain at 0, 2, 4
    Shifted8,   // six-bit gains x 4 at bytes 4, 2, 0
};

inline size_t FormBytes(EForm f)
{
    switch (f) {
    case EForm::Bytes4:
    case EForm::Fixed4:
    case EForm::Six4:
        return 4;
    case EForm::Six3:
        return 3;
    default:
        return 8;
    }
}

inline int SixOfFixed(uint32_t code)
{
    const int s = code >= 512 ? int(code) - 1024 : int(code);
    const double gain = (double(s) / 64.0 + 7.0) / 14.0;
    return int(std::lround(gain * 63.0));
}

inline SPlace DecodePixel(EForm f, const uint8_t* p)
{
    switch (f) {
    case EForm::Bytes4:
        return {SixOfByte(p[2]), SixOfByte(p[1]), SixOfByte(p[0])};
    case EForm::Words8:
        return {SixOfSplitWord(p[0], p[1]), SixOfSplitWord(p[4], p[5]), SixOfSplitWord(p[6], p[7])};
    case EForm::Fixed4: {
        const uint32_t bits = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        return {SixOfFixed((bits >> 20) & 0x3FF), SixOfFixed((bits >> 10) & 0x3FF), SixOfFixed(bits & 0x3FF)};
    }
    case EForm::Six3:
    case EForm::Six4:
        return {p[2] & 0x3F, p[1] & 0x3F, p[0] & 0x3F};
    case EForm::BigWords8:
        return {SixOfWord(double(p[4] << 8 | p[5])), SixOfWord(double(p[2] << 8 | p[3])),
                SixOfWord(double(p[0] << 8 | p[1]))};
    case EForm::Shifted8:
        return {p[4] / 4, p[2] / 4, p[0] / 4};
    }
    return {};
}

// The quarter a second chroma image carries (element 3 over 255): bits
// 18-23 of the byte form's little-endian word, the split word at bytes 0-1
// of the word form.
inline int QuarterOfSecond(EForm f, const uint8_t* p)
{
    if (f == EForm::Bytes4) {
        const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        return int((v >> 18) & 0x3F);
    }
    return int(std::lround(double(uint32_t(p[0] & 0x3F) << 10 | uint32_t(p[1]) << 2) / 257.0));
}

// --- where a card keeps an image ---------------------------------------------------------

enum class EStore {
    Pages,     // card memory from page (first << 8), pages in a row
    Area,      // the one flash area the send kept
    PackArea,  // the area of data packs sent without an open
    Modules,   // each module's memory from sector `first`, rows closed by a 4-byte check
};

struct SImageAt {
    EStore store = EStore::Area;
    EForm form = EForm::Bytes4;
    int first = 0;       // first page block / sector
    int second = -1;     // chroma: the second image's block or sector (-1: not checked)
};

// The card's pixels (row by row) decoded from where it keeps them; false
// (with a message) when the store holds no such image.
inline bool CardPixels(const cardsim::SSimCard& card, const SImageAt& at, std::vector<SPlace>& pixels,
                std::vector<int>& quarters, std::string& why)
{
    const size_t pb = FormBytes(at.form);
    pixels.assign(size_t(kCardW * kCardH), SPlace{-1, -1, -1});
    quarters.assign(size_t(kCardW * kCardH), -1);
    const auto linear = [&](const Bytes& bytes, const Bytes* second) {
        if (bytes.size() < pb * kCardW * kCardH) {
            why = "image of " + std::to_string(bytes.size()) + " bytes";
            return false;
        }
        for (size_t i = 0; i < size_t(kCardW * kCardH); ++i) {
            pixels[i] = DecodePixel(at.form, bytes.data() + i * pb);
            if (second && second->size() >= (i + 1) * pb)
                quarters[i] = QuarterOfSecond(at.form, second->data() + i * pb);
        }
        return true;
    };
    const auto pages = [&](int block) {
        Bytes out;
        const size_t need = pb * kCardW * kCardH;
        for (int k = 0; out.size() < need; ++k) {
            const cardsim::Page page = card.ReadPage(uint16_t((block + k / 256) << 8 | (k % 256)));
            out.insert(out.end(), page.begin(), page.end());
        }
        return out;
    };
    switch (at.store) {
    case EStore::Pages: {
        const Bytes first = pages(at.first);
        if (at.second < 0)
            return linear(first, nullptr);
        const Bytes second = pages(at.second);
        return linear(first, &second);
    }
    case EStore::Area:
    case EStore::PackArea: {
        const cardsim::FlashAreas areas = cardsim::LoadFlashAreas(card);
        const Bytes* found = nullptr;
        for (const auto& [key, bytes] : areas) {
            if ((key == cardsim::kPackWayAreaKey) != (at.store == EStore::PackArea))
                continue;
            if (found) {
                why = "more than one area";
                return false;
            }
            found = &bytes;
        }
        if (!found) {
            why = "no area";
            return false;
        }
        return linear(*found, nullptr);
    }
    case EStore::Modules: {
        const std::map<uint16_t, cardsim::SSimModule> modules = cardsim::LoadModules(card);
        for (const cardsim::SModulePlace& m : cardsim::ModulePlaces(card)) {
            const auto it = modules.find(cardsim::ModuleKey(m.index, m.group));
            if (it == modules.end()) {
                why = "no module memory";
                return false;
            }
            const size_t row = size_t(m.width) * pb + 4;
            const auto memory = [&](int sector) {
                Bytes out;
                for (int k = 0; out.size() < row * size_t(m.height); ++k) {
                    const cardsim::Page page = it->second.ReadPage(uint16_t((sector + k / 256) << 8 | (k % 256)));
                    out.insert(out.end(), page.begin(), page.end());
                }
                return out;
            };
            const Bytes first = memory(at.first);
            const Bytes second = at.second >= 0 ? memory(at.second) : Bytes();
            for (int y = 0; y < m.height; ++y) {
                for (int x = 0; x < m.width; ++x) {
                    const size_t i = size_t(m.y + y) * kCardW + size_t(m.x + x);
                    const size_t off = size_t(y) * row + size_t(x) * pb;
                    pixels[i] = DecodePixel(at.form, first.data() + off);
                    if (at.second >= 0)
                        quarters[i] = QuarterOfSecond(at.form, second.data() + off);
                }
            }
        }
        return true;
    }
    }
    return false;
}


} // namespace coefplace
