// Fake SC6660 configuration library: the entries the tests exercise.
#include "FakeRecorder.h"

#include <cstdint>

FAKE_EXPORT int iniDLL(int mode) { return FAKE_CALL("iniDLL", mode); }
FAKE_EXPORT int uniniDLL(int arg) { return FAKE_CALL("uniniDLL", arg); }

// Records the length and image words 0, 1 and 511 (32-bit, little-endian).
FAKE_EXPORT int loadConfigBuffer(const uint8_t* image, int length)
{
    const auto word = [image](int i) {
        return unsigned(image[4 * i] | (image[4 * i + 1] << 8) | (image[4 * i + 2] << 16))
               | (unsigned(image[4 * i + 3]) << 24);
    };
    return FAKE_CALL("loadConfigBuffer", length, word(0), word(1), word(511));
}

FAKE_EXPORT int GetRefreshRate(int* rate)
{
    *rate = int(fakechip::Value("GetRefreshRate", 3840));
    return FAKE_CALL("GetRefreshRate");
}

FAKE_EXPORT int GetGenParamBufLen(int capacity, int* lengths, int* count)
{
    return fakechip::ReportSections("GetGenParamBufLen", capacity, lengths, count);
}

FAKE_EXPORT int GetGenParamToBuf(unsigned char* buffer, int length)
{
    return fakechip::WriteBlock("GetGenParamToBuf", buffer, length);
}

// Gamma settings: scripted values, defaults brightness 100, limit 100,
// maximum 4095, start 10, step 20.
FAKE_EXPORT int GetBrightness(int* v)
{
    *v = int(fakechip::Value("GetBrightness", 100));
    return FAKE_CALL("GetBrightness");
}

FAKE_EXPORT int GetBrightnessLimit(int* v)
{
    *v = int(fakechip::Value("GetBrightnessLimit", 100));
    return FAKE_CALL("GetBrightnessLimit");
}

FAKE_EXPORT int GetGammaMax(int* v)
{
    *v = int(fakechip::Value("GetGammaMax", 4095));
    return FAKE_CALL("GetGammaMax");
}

FAKE_EXPORT int GetGammaStart(int* v)
{
    *v = int(fakechip::Value("GetGammaStart", 10));
    return FAKE_CALL("GetGammaStart");
}

FAKE_EXPORT int GetGammaStep(int* v)
{
    *v = int(fakechip::Value("GetGammaStep", 20));
    return FAKE_CALL("GetGammaStep");
}

// Records the arguments and fills 256 entries from the scripted curve.
FAKE_EXPORT int CreateGammaTable(double gamma, int start, int step, int max, int mode, int* curve)
{
    fakechip::FillCurve(curve, 256);
    return FAKE_CALL("CreateGammaTable", gamma, start, step, max, mode);
}
