#include "TQHVNDevice/RcvLayoutSenderRecord.h"

#include <cstring>

SRcvLayoutSenderRecord DefaultRcvLayoutSenderRecord()
{
    SRcvLayoutSenderRecord r;
    std::memset(&r, 0, sizeof(r));
    r.statusFlags = 1;
    r.typeCode = 3;
    r.portCount = 2;
    r.portAreas[0][2] = 1280;
    r.portAreas[0][3] = 512;
    r.portAreas[1][1] = 512;
    r.portAreas[1][2] = 1280;
    r.portAreas[1][3] = 512;
    r.brightness = 255;
    r.level2 = 255;
    r.colourLevelB = 1.0f;
    r.colourLevelC = 1.0f;
    return r;
}

SRcvLayoutSenderRecord NicRcvLayoutSenderRecord()
{
    SRcvLayoutSenderRecord r = DefaultRcvLayoutSenderRecord();
    r.typeCode = 0;
    r.portCount = 1;
    return r;
}
