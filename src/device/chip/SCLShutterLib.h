#pragma once
// Timing fields of the shutter-sync driver chips, computed from the frame
// rate and shutter angle of the camera that films the wall.
#include "TQHVNDevice/TQHVNDeviceExport.h"

class TQHVNDEVICE_EXPORT CSCLShutterLib {
public:
    CSCLShutterLib() = default;
    virtual ~CSCLShutterLib() = default;

    // words: the 24 register words of one register group (see the parameter
    // set's shutter update for their order); only words[2] (field Y) and
    // words[16] (field X) count. Selector 0 gives the new X, 1 the new Y,
    // anything else 0. clockFactor and count do not change the result.
    int CalChipDataByFrameRate(const int words[24], double frameRate, double angle, double clockFactor, int count,
                               int selector) const;
};
