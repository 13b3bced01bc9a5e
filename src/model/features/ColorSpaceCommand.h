#pragma once
// Fills the colour-space fields of a difference payload (input signal or
// dynamic gamut): the selections as they are, every double times the
// payload's scale.
#include "VelmoraTQModel/ColorSpaceRecords.h"
#include "features/ScaledValue.h"

namespace tqmodel {

template <class Command>
void FillColorSpaceCommand(Command& cmd, const SInputColorSpace& c, double scale)
{
    cmd.enQuickSet = c.enQuickSet;
    cmd.enRedColorSpace = c.enRedColorSpace;
    cmd.redTargetX = ScaleToInt(c.redTargetX, scale);
    cmd.redTargetY = ScaleToInt(c.redTargetY, scale);
    cmd.enGreenColorSpace = c.enGreenColorSpace;
    cmd.greenTargetX = ScaleToInt(c.greenTargetX, scale);
    cmd.greenTargetY = ScaleToInt(c.greenTargetY, scale);
    cmd.enBlueColorSpace = c.enBlueColorSpace;
    cmd.blueTargetX = ScaleToInt(c.blueTargetX, scale);
    cmd.blueTargetY = ScaleToInt(c.blueTargetY, scale);
    cmd.enWhitePointType = c.enWhitePointType;
    cmd.whiteTargetX = ScaleToInt(c.whiteTargetX, scale);
    cmd.whiteTargetY = ScaleToInt(c.whiteTargetY, scale);
    cmd.colorTemperature = ScaleToInt(c.colorTemperature, scale);
    cmd.bHDMInfoframe = c.bHDMInfoframe;
}

} // namespace tqmodel
