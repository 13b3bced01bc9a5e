// The media-player functions read the current device's processor
// information, each through its own accessor.
#include <cstring>

#include "FlatFixture.h"

namespace flattest {
namespace {

// Protects: each text function calls its own accessor with the caller's
// buffer and size and returns its result; a buffer too small gets the
// accessor's error and an empty text.
TEST_F(FlatFixture, CastPodTextsComeFromTheirOwnAccessors)
{
    prcInfo.serial = "SN-0042";
    prcInfo.ipAddr = "192.168.7.9";
    prcInfo.type = "CP-406";
    prcInfo.name = "Lobby";
    prcInfo.versionString = "2.1.15";
    const struct {
        const char* function;
        int (*call)(char*, int);
        const char* slot;
        const char* text;
    } cases[] = {
        {"HVNCastPodGetSerial", &HVNCastPodGetSerial, "GetSerial", "SN-0042"},
        {"HVNCastPodGetIPAddr", &HVNCastPodGetIPAddr, "GetIPAddr", "192.168.7.9"},
        {"HVNCastPodGetType", &HVNCastPodGetType, "GetType", "CP-406"},
        {"HVNCastPodGetName", &HVNCastPodGetName, "GetName", "Lobby"},
        {"HVNCastPodGetVersionString", &HVNCastPodGetVersionString, "GetVersionString", "2.1.15"},
    };
    for (const auto& c : cases) {
        char text[32];
        std::memset(text, 'x', sizeof text);
        prcInfo.log.Clear();
        EXPECT_EQ(c.call(text, 32), 0) << c.function;
        EXPECT_STREQ(text, c.text) << c.function;
        ExpectOneCall(prcInfo.log, c.slot, {Same(text), Val<int32_t>(32)}, c.function);

        char small[4];
        std::memset(small, 'x', sizeof small);
        EXPECT_EQ(c.call(small, 4), prcInfo.textError) << c.function;
        EXPECT_EQ(small[0], '\0') << c.function;
    }
}

// Protects: the USB flag, the model's port count and the version number are
// the information object's answers.
TEST_F(FlatFixture, CastPodValuesForward)
{
    prcInfo.usbConnected = 1;
    prcInfo.detectPortCount = 6;
    prcInfo.version = 2115;
    EXPECT_EQ(HVNCastPodGetIsUSBConnected(), 1);
    EXPECT_EQ(HVNCastPodGetPortCount(), 6);
    EXPECT_EQ(HVNCastPodGetVersion(), 2115);
    EXPECT_EQ(prcInfo.log.Names(), (std::vector<std::string>{"GetIsUSBConnected", "GetDetectPortCount", "GetVersion"}));
}

} // namespace
} // namespace flattest
