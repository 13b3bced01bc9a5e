#pragma once
// The four coefficient classes side by side in tests: one name for each,
// construction, and the words of a pixel read and written whatever the
// class.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/GradientCoef.h"
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace coefclasses {

inline CCaliOperationData& SharedData()
{
    static CCaliOperationData data(65536);
    return data;
}

enum class EClass { B, C, VB, VC };
inline const char* Name(EClass k)
{
    switch (k) {
    case EClass::B: return "B";
    case EClass::C: return "C";
    case EClass::VB: return "VB";
    default: return "VC";
    }
}

inline std::unique_ptr<CColorCorrectCoef> Make(EClass k, CCaliOperationData* data = &SharedData())
{
    switch (k) {
    case EClass::B: return std::make_unique<CCNewBrightCorrectCoef>(data);
    case EClass::C: return std::make_unique<CCNewChromaCorrectCoef>(data);
    case EClass::VB: return std::make_unique<CVirtualGreenBrightCorrectCoef>(data);
    default: return std::make_unique<CVirtualGreenChromaCorrectCoef>(data);
    }
}

// The words of pixel (x, y) whatever the class.
inline std::vector<uint16_t> Words(EClass k, CColorCorrectCoef& c, int32_t x, int32_t y)
{
    switch (k) {
    case EClass::B: { const S3WordCoef r = c.GetPixelBrightCoefData(x, y); return {r.w, r.w + 3}; }
    case EClass::C: { const S9WordCoef r = c.GetPixelChromaCoefData(x, y); return {r.w, r.w + 9}; }
    case EClass::VB: {
        const uint64_t v = c.GetPixelVirtualBrightCoefData(x, y);
        return {uint16_t(v), uint16_t(v >> 16), uint16_t(v >> 32), uint16_t(v >> 48)};
    }
    default: { const S12WordCoef r = c.GetPixelVirtualChromaCoefData(x, y); return {r.w, r.w + 12}; }
    }
}

// Writes words into pixel (x, y) whatever the class.
inline void SetWords(EClass k, CColorCorrectCoef& c, int32_t x, int32_t y, const std::vector<uint16_t>& w)
{
    switch (k) {
    case EClass::B: { S3WordCoef r; std::memcpy(r.w, w.data(), sizeof r); ASSERT_EQ(0, c.SetPixelBrightCoefData(x, y, &r)); break; }
    case EClass::C: { S9WordCoef r; std::memcpy(r.w, w.data(), sizeof r); ASSERT_EQ(0, c.SetPixelCoefData(x, y, &r)); break; }
    case EClass::VB: { S4WordCoef r; std::memcpy(r.w, w.data(), sizeof r); ASSERT_EQ(0, c.SetPixelVirtualBrightCoefData(x, y, r)); break; }
    default: { S12WordCoef r; std::memcpy(r.w, w.data(), sizeof r); ASSERT_EQ(0, c.SetPixelVirtualChromaCoefData(x, y, &r)); break; }
    }
}

inline std::vector<uint16_t> Neutral(EClass k)
{
    switch (k) {
    case EClass::B: return {0xFFFF, 0xFFFF, 0xFFFF};
    case EClass::C: return {0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
    case EClass::VB: return {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    default: return {0xFFFF, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0xFFFF};
    }
}

// A fresh object of the class, sized.
inline std::unique_ptr<CColorCorrectCoef> Sized(EClass k, int32_t width, int32_t height)
{
    auto c = Make(k);
    EXPECT_EQ(0, c->SetSize(width, height));
    return c;
}

// Every word of every pixel, row by row.
inline std::vector<uint16_t> Snapshot(EClass k, CColorCorrectCoef& c, int32_t width, int32_t height)
{
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const std::vector<uint16_t> w = Words(k, c, x, y);
            out.insert(out.end(), w.begin(), w.end());
        }
    return out;
}

// A region whose value `value` is v everywhere (linear mode: middle-top and
// middle-bottom points carry v, middle-left and middle-right 0).
inline CGradientCoef FlatGradient(int32_t x, int32_t y, int32_t w, int32_t h, int32_t value, float v)
{
    CGradientCoef g;
    g.SetRange(-1, 1);
    SGradientRegion r;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    g.AddRegion(r);
    EXPECT_TRUE(g.AdjustPointValue(0, 1, value, v, 4));
    EXPECT_TRUE(g.AdjustPointValue(0, 7, value, v, 4));
    return g;
}

// True when a consistency check reported exactly this text.
inline bool HasMessage(const tqtest::AssertCapture& cap, const std::string& text)
{
    for (const tq::AssertReport& r : cap.Reports())
        if (r.expression == text)
            return true;
    return false;
}

} // namespace coefclasses
