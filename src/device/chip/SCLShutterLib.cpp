// Shutter-sync timing fields by frame rate and shutter angle.
#include "chip/SCLShutterLib.h"

namespace {

struct AngleRow {
    int angle;
    int x50;   // 25, 50 and 59.94 Hz
    int x60;   // 60 Hz
};

const AngleRow kAngles[] = {
    {45, 614, 613},  {72, 279, 277},  {90, 614, 614},   {105, 899, 898}, {120, 60, 60},
    {135, 197, 195}, {144, 278, 280}, {172, 548, 547},  {173, 548, 547}, {180, 614, 613},
    {225, 1030, 1030}, {240, 60, 60}, {270, 197, 197},  {288, 278, 281},
};

int tableX(double angle, bool sixty)
{
    // The angle counts in whole degrees, cut towards zero; angles beyond
    // any table row take the default.
    const int whole = (angle > -1000.0 && angle < 1000.0) ? int(angle) : -1;
    for (const AngleRow& row : kAngles)
        if (row.angle == whole)
            return sixty ? row.x60 : row.x50;
    return sixty ? 50 : 60;
}

} // namespace

int CSCLShutterLib::CalChipDataByFrameRate(const int words[24], double frameRate, double angle, double, int,
                                           int selector) const
{
    const int currentX = words[16] >> 5;
    const int currentY = words[2] >> 5;
    int x;
    int y = currentY;
    const bool film = (frameRate >= 24.9 && frameRate < 25.9) || (frameRate >= 49.9 && frameRate < 50.9)
                      || (frameRate >= 59.0 && frameRate < 60.0);
    if (film) {
        x = tableX(angle, false);
    } else if (frameRate >= 60.0 && frameRate <= 60.1) {
        x = tableX(angle, true);
        if (angle == 135.0)
            y = 2047;
        else if (angle == 45.0)
            y = 1900;
    } else {
        // Kept as the chip family does it: an unsupported rate steps X on.
        x = currentX + 1;
    }
    if (selector == 0)
        return x;
    if (selector == 1)
        return y;
    return 0;
}
