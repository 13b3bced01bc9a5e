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
// Reports the scripted second-IP-version answer through out.
FAKE_EXPORT int SetIPVersion(int version, int* out)
{
    if (out)
        *out = int(fakechip::Value("SetIPVersion", 0));
    return FAKE_CALL("SetIPVersion", version);
}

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

// Fills the configuration with the low byte of its index.
FAKE_EXPORT int getConfigBuffer6619(uint8_t* image, int length)
{
    for (int i = 0; i < length; ++i)
        image[i] = uint8_t(i);
    return FAKE_CALL("getConfigBuffer6619", length);
}

FAKE_EXPORT int GetGenParamBufLen6619(int capacity, int* lengths, int* count)
{
    return fakechip::ReportSections("GetGenParamBufLen6619", capacity, lengths, count);
}

FAKE_EXPORT int GetGenParamToBuf6619(unsigned char* buffer, int length)
{
    return fakechip::WriteBlock("GetGenParamToBuf6619", buffer, length);
}

FAKE_EXPORT int SetControlCardID(int id) { return FAKE_CALL("SetControlCardID", id); }
FAKE_EXPORT int SetGammaBits(int bits) { return FAKE_CALL("SetGammaBits", bits); }

FAKE_EXPORT int GetJianMode(int* mode)
{
    *mode = int(fakechip::Value("GetJianMode", 0));
    return FAKE_CALL("GetJianMode");
}

FAKE_EXPORT int GetDefaultPhase9929(int* phase)
{
    *phase = 3;
    return FAKE_CALL("GetDefaultPhase9929");
}

FAKE_EXPORT int GetDefaultRowPhase9929(int* phase)
{
    *phase = 4;
    return FAKE_CALL("GetDefaultRowPhase9929");
}

FAKE_EXPORT int GetDefaultDeltaK9929(void* value) { return FAKE_CALL("GetDefaultDeltaK9929"); }
