// Fake CNS gamma-curve library: one entry.
#include "FakeRecorder.h"

// Fills the scripted curve (at most the 512 values of the caller's
// buffer); without a script entry 0 is the gamma.
FAKE_EXPORT int GeneratedGammaCurve(double* curve, double gamma, int refresh, int bright, int model, int mode)
{
    if (!fakechip::FillCurve(curve, 512))
        curve[0] = gamma;
    return FAKE_CALL("GeneratedGammaCurve", gamma, refresh, bright, model, mode);
}
