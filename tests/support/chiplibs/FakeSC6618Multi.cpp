// Fake SC6618-multi configuration library: the entries the tests exercise.
#include "FakeRecorder.h"

#include <cstdint>
#include <cstdio>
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
// The scan-table text file the library writes when it generates its data.
std::string g_scanTxtPath;
const char kScanTxt[] = "Field\n0,10\n1,20\n2,40\n3,40\n2,40\n3,40\nSwitch\n2\n0,2\n3,5\nScan\n0\n1\n";

FAKE_EXPORT int SetScanTxtPath(const char16_t* path)
{
    g_scanTxtPath = narrow(path);
    return FAKE_CALL("SetScanTxtPath", g_scanTxtPath);
}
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

// Also writes the scan-table text file unless "ScanTxt.skip" is scripted.
FAKE_EXPORT int GetGenParamToBuf6619(unsigned char* buffer, int length)
{
    if (!g_scanTxtPath.empty() && fakechip::Value("ScanTxt.skip", 0) == 0) {
        if (FILE* f = std::fopen(g_scanTxtPath.c_str(), "wb")) {
            std::fputs(kScanTxt, f);
            std::fclose(f);
        }
    }
    return fakechip::WriteBlock("GetGenParamToBuf6619", buffer, length);
}

FAKE_EXPORT int GetRowReverseFlag(int* flag)
{
    *flag = int(fakechip::Value("GetRowReverseFlag", 0));
    return FAKE_CALL("GetRowReverseFlag");
}

// The fourth number (the switch count) is scripted; the others are 0.
FAKE_EXPORT int GetControlInfor(int* a, int* b, int* c, int* d)
{
    *a = *b = *c = 0;
    *d = int(fakechip::Value("GetControlInfor", 1));
    return FAKE_CALL("GetControlInfor");
}

// The group step is scripted; the 100-entry list holds its index.
FAKE_EXPORT int GetHighBitsNumList(int* list, int* step, int* count)
{
    for (int i = 0; i < 100; ++i)
        list[i] = i;
    *step = int(fakechip::Value("GetHighBitsNumList", 2));
    *count = 100;
    return FAKE_CALL("GetHighBitsNumList");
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

// Gamma settings: scripted values, defaults brightness 100, maximum 4095,
// start 10, step 20.
FAKE_EXPORT int GetBrightBF(int* v)
{
    *v = int(fakechip::Value("GetBrightBF", 100));
    return FAKE_CALL("GetBrightBF");
}

FAKE_EXPORT int GetGammaMax6619(int* v)
{
    *v = int(fakechip::Value("GetGammaMax6619", 4095));
    return FAKE_CALL("GetGammaMax6619");
}

FAKE_EXPORT int GetGammaStart6619(int* v)
{
    *v = int(fakechip::Value("GetGammaStart6619", 10));
    return FAKE_CALL("GetGammaStart6619");
}

FAKE_EXPORT int GetGammaStep6619(int* v)
{
    *v = int(fakechip::Value("GetGammaStep6619", 20));
    return FAKE_CALL("GetGammaStep6619");
}

// Records the arguments and fills the three 256-entry colour planes from
// the scripted curve (a 768-value script gives each plane its own values).
FAKE_EXPORT int CreateGammaTable6619(double gamma, int start, int step, int max, int mode, int* curve)
{
    fakechip::FillCurve(curve, 768);
    return FAKE_CALL("CreateGammaTable6619", gamma, start, step, max, mode);
}

FAKE_EXPORT int SetScanNum6619(int scan) { return FAKE_CALL("SetScanNum6619", scan); }

FAKE_EXPORT int GetRowPullVoltage(int* a, int* b, int* c)
{
    *a = *b = *c = 1;
    return FAKE_CALL("GetRowPullVoltage");
}

FAKE_EXPORT int GetFirstLine9929(int* a, int* b, int* c)
{
    *a = *b = *c = 2;
    return FAKE_CALL("GetFirstLine9929");
}

// The fixed value is scripted (default 0), its factor 0.25.
FAKE_EXPORT int GetFixValue(int* value, double* factor)
{
    *value = int(fakechip::Value("GetFixValue", 0));
    *factor = 0.25;
    return FAKE_CALL("GetFixValue");
}

FAKE_EXPORT int SetFixValue(int value, double factor) { return FAKE_CALL("SetFixValue", value, factor); }

// Refresh queries: the start list reports 1920, the final list the scripted
// rate; the brightness utilisation in percent is scripted.
FAKE_EXPORT int GetStartRefreshRateList(int* list, int* rate, int* second)
{
    list[0] = 1920;
    *rate = 1920;
    *second = 1;
    return FAKE_CALL("GetStartRefreshRateList");
}
FAKE_EXPORT int GetBrightUtilization6619(int* percent)
{
    *percent = int(fakechip::Value("GetBrightUtilization6619", 75));
    return FAKE_CALL("GetBrightUtilization6619");
}
FAKE_EXPORT int GetRefreshRateList6619(int* list, int* rate, int* second)
{
    *rate = int(fakechip::Value("GetRefreshRateList6619", 3840));
    *second = 2;
    return FAKE_CALL("GetRefreshRateList6619", list[0]);
}
