// Fake AXS6018 configuration library. The variant without
// axs6018_GetMaxWidth serves the missing-entry paths.
#include "FakeRecorder.h"

#include "TQHVNDevice/ChipRecords.h"

#ifndef FAKE_OMIT_axs6018_GetMaxWidth
FAKE_EXPORT int axs6018_GetMaxWidth(structParamAxs6018* p)
{
    return FAKE_CALL("axs6018_GetMaxWidth", p->scanMode, p->words ? p->words[0] : -1);
}
#endif

FAKE_EXPORT void axs6018_GetFreshFreq(structParamAxs6018* p, int* refresh, float* utilisation)
{
    *refresh = int(fakechip::Value("axs6018_GetFreshFreq", 1920));
    if (utilisation)
        *utilisation = 87.5f;
    fakechip::Record(fakechip::Call("axs6018_GetFreshFreq", p->frameRate));
}

// Two groups of three and the scripted lists 1, 2, 3 ... and 20, 21, 22 ...
FAKE_EXPORT void axs6018_GetBitsOrder(int scan, int gray, int* first, int* second, int* firstList, int* secondList)
{
    *first = 2;
    *second = 3;
    for (int i = 0; i < 16; ++i) {
        firstList[i] = i + 1;
        secondList[i] = i + 20;
    }
    fakechip::Record(fakechip::Call("axs6018_GetBitsOrder", scan, gray));
}

// Records the arguments; the curve is the scripted one plus the colour
// byte, so each colour's curve shows which byte chose it.
FAKE_EXPORT void axs6018_GetGamma(int gray, float gamma, int byte48, int colourByte, int byte49, int* curve)
{
    fakechip::FillCurve(curve, 256, colourByte);
    fakechip::Record(fakechip::Call("axs6018_GetGamma", gray, gamma, byte48, colourByte, byte49));
}
