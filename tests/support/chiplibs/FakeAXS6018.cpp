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
