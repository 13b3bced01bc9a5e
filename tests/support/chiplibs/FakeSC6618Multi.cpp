// Fake SC6618-multi configuration library: the entries the tests exercise.
#include "FakeRecorder.h"

#include <cstdint>
#include <string>

namespace {
std::string narrow(const char16_t* text)
{
    std::string s;
    for (; text && *text; ++text)
        s.push_back(*text < 0x80 ? char(*text) : '?');
    return s;
}
} // namespace

FAKE_EXPORT int iniDLL6619(int mode) { return FAKE_CALL("iniDLL6619", mode); }
FAKE_EXPORT int uniniDLL6619(int arg) { return FAKE_CALL("uniniDLL6619", arg); }
FAKE_EXPORT int SetScanTxtPath(const char16_t* path) { return FAKE_CALL("SetScanTxtPath", narrow(path)); }
FAKE_EXPORT int SetTempFilePath(const char16_t* path) { return FAKE_CALL("SetTempFilePath", narrow(path)); }
FAKE_EXPORT int SetIPVersion(int version, int* out) { return FAKE_CALL("SetIPVersion", version); }

FAKE_EXPORT int GetShiftClock6619(double* mhz)
{
    *mhz = fakechip::Value("GetShiftClock6619", 25.0);
    return FAKE_CALL("GetShiftClock6619");
}

FAKE_EXPORT int SetShiftClock6619(double mhz) { return FAKE_CALL("SetShiftClock6619", mhz); }

FAKE_EXPORT int loadConfigBuffer6619(const uint8_t* image, int length)
{
    const auto word = [image](int i) { return unsigned(image[2 * i] | (image[2 * i + 1] << 8)); };
    const int last = length / 2 - 1;
    return FAKE_CALL("loadConfigBuffer6619", length, length > 0 ? word(0) : 0u, last >= 0 ? word(last) : 0u);
}

FAKE_EXPORT int GetMaxShiftLen(int* length)
{
    *length = int(fakechip::Value("GetMaxShiftLen", 512));
    return FAKE_CALL("GetMaxShiftLen");
}
