// Parameter set: the largest width and height a card can drive with the
// chip, scan and clock settings in force, and whether a width or height can
// be configured.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/ChipMath.h"
#include "chipcalc/ChipTimingCalculator.h"
#include "tqcommon/WideMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxCardExtent = 2048;
constexpr float kEpsilon = 0.000001f;

float Quotient(float a, float b)
{
    return b == 0.0f ? 0.0f : a / b;
}

} // namespace

int CHWParamRcvGeneral::GetCardScanCapacity()
{
    int length = -1;
    if (!(normalScanMethodOn && IsSupportNormalScanMethod()))
        length = CChipTimingCalculator(this).CalMaxSizeByChip();
    if (length == -1)
        length = IsPWMChip() ? GetPWMMaxLen(60.0f) : GetMaxCardScanLenEx();
    if (!IsPWMChip() && IsSerialChipEx() && !IsLampChip())
        length /= 3;
    return length;
}

int CHWParamRcvGeneral::GetMaxExtentByCal(bool width)
{
    const int split = GetSplitSegment();
    const bool vertical = unsigned(lineDir) > 1;
    if (width == vertical) {
        const int module = width ? moduleWidth : moduleHeight;
        const int outputs = split != 0 ? GetOutputCountEx() / split : 0;
        return std::min(module * outputs, kMaxCardExtent);
    }

    const int length = GetCardScanCapacity();
    const int w = moduleWidth;
    const int h = moduleHeight;
    const uint16_t e = tq::SaturateTo<uint16_t>(scanMode != 0 ? (long long)w * h / scanMode : 0);
    const float f = e != 0 ? float(e) : 1.0f;
    const uint16_t divisor = uint16_t(std::max<int>(e, 1) + voidPointCount);
    const int g = chipcalc::Trunc(double(Quotient(float(length) * f, float(divisor))));
    // Along the line direction: pixels per scan line over the module's
    // extent across it.
    const float along = float(width ? w : h);
    const float across = float(width ? h : w);
    int extent = 0;
    if (moduleAuxByte1 & 0x01) {
        const float r = Quotient(f, across);
        const int l = r - kEpsilon > 0.0f ? chipcalc::Trunc(double(float(g) / r)) : g;
        float o = Quotient(float(split) * along, across);
        if (o > -kEpsilon && o < kEpsilon)
            o = 1.0f;
        extent = chipcalc::Trunc(double(o * float(l)));
    } else {
        const float r = Quotient(f, along);
        const int l = r - kEpsilon > 0.0f ? chipcalc::Trunc(double(float(g) / r)) : g;
        extent = tq::SatInt(tq::SatMul64(l, split));
    }
    if (IsPWMChip() && IsSerialChipEx() && !IsSC6618MultiChip() && !IsSC6618SeriesChip() && !IsSC6660SeriesChip())
        extent /= 3;
    return std::min(extent, kMaxCardExtent);
}

int CHWParamRcvGeneral::GetMaxWidthByCal()
{
    return GetMaxExtentByCal(true);
}

int CHWParamRcvGeneral::GetMaxHeightByCal()
{
    return GetMaxExtentByCal(false);
}

bool CHWParamRcvGeneral::IsRcvWidthValid(int width)
{
    if (width < 1 || width > GetMaxWidthByCal())
        return false;
    int extent = GetMaxWidthByVoidCol(width);
    if (unsigned(lineDir) < 2) {
        const int split = GetSplitSegment();
        if (split == 0 || extent % split != 0)
            return false;
        extent /= split;
    }
    return moduleWidth != 0 && extent % moduleWidth == 0;
}

bool CHWParamRcvGeneral::IsRcvHeightValid(int height)
{
    if (height < 1 || height > GetMaxHeightByCal())
        return false;
    int extent = GetMaxHeightByVoidRow(height);
    if (unsigned(lineDir) > 1) {
        const int split = GetSplitSegment();
        if (split == 0 || extent % split != 0)
            return false;
        extent /= split;
    }
    return moduleHeight != 0 && extent % moduleHeight == 0;
}
