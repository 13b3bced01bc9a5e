// Fake SC6618 configuration library: the entries the tests exercise.
#include "FakeRecorder.h"

#include <cstdint>

#ifndef FAKE_OMIT_iniDLL6618
FAKE_EXPORT int iniDLL6618(int mode) { return FAKE_CALL("iniDLL6618", mode); }
#endif
#ifndef FAKE_OMIT_uniniDLL6618
FAKE_EXPORT int uniniDLL6618(int arg) { return FAKE_CALL("uniniDLL6618", arg); }
#endif

// Records the length and the first, second and last 16-bit words.
FAKE_EXPORT int loadConfigBuffer6618(const uint8_t* image, int length)
{
    const auto word = [image](int i) { return unsigned(image[2 * i] | (image[2 * i + 1] << 8)); };
    const int last = length / 2 - 1;
    return FAKE_CALL("loadConfigBuffer6618", length, word(0), word(1), last >= 0 ? word(last) : 0u);
}

FAKE_EXPORT int GetGammaMax6618(int* max)
{
    *max = int(fakechip::Value("GetGammaMax6618", 4095));
    return FAKE_CALL("GetGammaMax6618");
}

FAKE_EXPORT int GetShiftClock6618(double* mhz)
{
    *mhz = fakechip::Value("GetShiftClock6618", 12.5);
    return FAKE_CALL("GetShiftClock6618");
}

FAKE_EXPORT int SetScanNum6618(int scan) { return FAKE_CALL("SetScanNum6618", scan); }

// Fills the configuration with the low byte of its index.
FAKE_EXPORT int getConfigBuffer6618(uint8_t* image, int length)
{
    for (int i = 0; i < length; ++i)
        image[i] = uint8_t(i);
    return FAKE_CALL("getConfigBuffer6618", length);
}

FAKE_EXPORT int GetGenParamBufLen6618(int capacity, int* lengths, int* count)
{
    return fakechip::ReportSections("GetGenParamBufLen6618", capacity, lengths, count);
}

FAKE_EXPORT int GetGenParamToBuf6618(unsigned char* buffer, int length)
{
    return fakechip::WriteBlock("GetGenParamToBuf6618", buffer, length);
}

// Gamma settings: scripted values, defaults brightness 100, start 10,
// step 20 (the maximum above).
FAKE_EXPORT int GetBrightBF(int* v)
{
    *v = int(fakechip::Value("GetBrightBF", 100));
    return FAKE_CALL("GetBrightBF");
}

FAKE_EXPORT int GetGammaStart6618(int* v)
{
    *v = int(fakechip::Value("GetGammaStart6618", 10));
    return FAKE_CALL("GetGammaStart6618");
}

FAKE_EXPORT int GetGammaStep6618(int* v)
{
    *v = int(fakechip::Value("GetGammaStep6618", 20));
    return FAKE_CALL("GetGammaStep6618");
}

// Records the arguments and fills 256 entries from the scripted curve.
FAKE_EXPORT int CreateGammaTable6618(double gamma, int start, int step, int max, int mode, int* curve)
{
    fakechip::FillCurve(curve, 256);
    return FAKE_CALL("CreateGammaTable6618", gamma, start, step, max, mode);
}
