// Fake CNS gamma-curve library: one entry.
#include "FakeRecorder.h"

FAKE_EXPORT int GeneratedGammaCurve(double* curve, double gamma, int refresh, int bright, int model, int mode)
{
    curve[0] = gamma;
    return FAKE_CALL("GeneratedGammaCurve", gamma, refresh, bright, model, mode);
}
