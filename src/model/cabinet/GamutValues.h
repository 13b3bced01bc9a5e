#pragma once
// A measured gamut (brightness and x, y of red, green, blue and white)
// against the achievable values of a cabinet type's colour space.
#include <cmath>

#include "VelmoraTQModel/CabinetRecords.h"
#include "tqcommon/DevicesDataDefine.h"

namespace tqmodel {

// True when every one of the twelve values lies within 1e-6 of the
// achievable luminance, x and y of the same colour.
inline bool SameAchievableGamut(const SCabinetColorSpace& space, const SPColorGamutInfo& g)
{
    const double held[12] = {space.achievaleRedL,   space.achievaleRedX,   space.achievaleRedY,
                             space.achievaleGreenL, space.achievaleGreenX, space.achievaleGreenY,
                             space.achievaleBlueL,  space.achievaleBlueX,  space.achievaleBlueY,
                             space.achievaleWhiteL, space.achievaleWhiteX, space.achievaleWhiteY};
    const float given[12] = {g.rb, g.rx, g.ry, g.gb, g.gx, g.gy, g.bb, g.bx, g.by, g.wb, g.wx, g.wy};
    for (int i = 0; i < 12; ++i) {
        if (!SameWithin(held[i], double(given[i])))
            return false;
    }
    return true;
}

// Stores the gamut as the achievable values (brightness into luminance)
// when it differs; true then. A gamut with a value that is not a number is
// refused whole (false, nothing stored): such a value would compare equal
// to anything.
inline bool StoreAchievableGamut(SCabinetColorSpace& space, const SPColorGamutInfo& g)
{
    const float given[12] = {g.rb, g.rx, g.ry, g.gb, g.gx, g.gy, g.bb, g.bx, g.by, g.wb, g.wx, g.wy};
    for (float v : given)
        if (std::isnan(v))
            return false;
    if (SameAchievableGamut(space, g))
        return false;
    space.achievaleRedL = g.rb;
    space.achievaleRedX = g.rx;
    space.achievaleRedY = g.ry;
    space.achievaleGreenL = g.gb;
    space.achievaleGreenX = g.gx;
    space.achievaleGreenY = g.gy;
    space.achievaleBlueL = g.bb;
    space.achievaleBlueX = g.bx;
    space.achievaleBlueY = g.by;
    space.achievaleWhiteL = g.wb;
    space.achievaleWhiteX = g.wx;
    space.achievaleWhiteY = g.wy;
    return true;
}

} // namespace tqmodel
