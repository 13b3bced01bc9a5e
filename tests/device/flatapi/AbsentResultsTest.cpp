// What the flat functions answer when the family object they need is
// absent: no current device at all, or a current device of the V family.
#include <cstring>

#include "FlatFixture.h"

namespace flattest {
namespace {

// Protects: without a current device every operation returns 0xE0830040
// and sends nothing, every getter its neutral value, the type-name
// functions a length of 0 (and no write through a null length), and no out
// value or buffer is touched.
TEST_F(FlatFixture, NothingWithoutADevice)
{
    NoDevice();
    const std::vector<const CCallLog*> logs = {&cardOp.log, &cardInfo.log, &prcInfo.log, &prcOp.log,
                                               &sOp.log,    &sInfo.log,    &zOp.log,     &zInfo.log};
    ExpectAbsent(FuncCardRows(), logs);
    ExpectAbsent(ProcessorSRows(), logs);
    ExpectAbsent(ProcessorZRows(), logs);

    EXPECT_EQ(HVNSearchAllDevice(), kNoObject);
    EXPECT_EQ(HVNGetDeviceCounts(), 0);
    int family = 77;
    EXPECT_EQ(HVNGetDeviceClass(&family), kNoObject);
    EXPECT_EQ(family, 77);
    EXPECT_EQ(HVNGetDeviceIsNetConnected(), 0);
    int addresses[2] = {-1, -1};
    EXPECT_EQ(HVNGetAllDeviceIp(addresses), 0);
    EXPECT_EQ(addresses[0], -1);

    EXPECT_EQ(HVNFuncCardGetInfo(0), nullptr);
    EXPECT_EQ(HVNFuncCardGetInfoEx(-1, -1, -1), nullptr);
    EXPECT_EQ(HVNFuncCardGetCount(), 0);
    EXPECT_EQ(HVNProcessorSGetInfo(0), nullptr);
    EXPECT_EQ(HVNProcessorSGetPortCount(0), 0);
    EXPECT_EQ(HVNProcessorSGetPortUsePercent(0, 640, 480), 0.0);
    EXPECT_EQ(HVNProcessorZGetInfo(0), nullptr);
    EXPECT_EQ(HVNProcessorZGetPortCount(0, 1), 0);
    EXPECT_EQ(HVNProcessorZGetPortUsePercent(0, 640, 480), 0.0);
    EXPECT_EQ(HVNCastPodGetIsUSBConnected(), 0);
    EXPECT_EQ(HVNCastPodGetPortCount(), 0);
    EXPECT_EQ(HVNCastPodGetVersion(), 0);

    void (*const typeTexts[])(unsigned int, char*, int*) = {&HVNProcessorZGetTypeName,
                                                            &HVNProcessorZGetTypeNameAndVersion};
    for (auto typeText : typeTexts) {
        char text[8] = "keep";
        int length = 8;
        typeText(3, text, &length);
        EXPECT_EQ(length, 0);
        EXPECT_STREQ(text, "keep");
        typeText(3, text, nullptr);
    }
    char text[8] = "keep";
    int length = 8;
    HVNProcessorSGetTypeNameAndVersion(3, text, &length);
    EXPECT_EQ(length, 0);
    EXPECT_STREQ(text, "keep");
    HVNProcessorSGetTypeNameAndVersion(3, text, nullptr);

    int (*const playerTexts[])(char*, int) = {&HVNCastPodGetSerial, &HVNCastPodGetIPAddr, &HVNCastPodGetType,
                                              &HVNCastPodGetName, &HVNCastPodGetVersionString};
    for (auto playerText : playerTexts) {
        EXPECT_EQ(playerText(text, 8), kNoObject);
        EXPECT_STREQ(text, "keep");
    }
    for (const CCallLog* log : logs)
        EXPECT_TRUE(log->Calls().empty()) << log->Text();
}

// Protects: with a V-family processor current (its S and Z views null) the
// S and Z functions give their absent results while the function-card
// functions still forward.
TEST_F(FlatFixture, VProcessorLeavesSAndZAbsent)
{
    manager.SetProcessorS(nullptr, nullptr);
    manager.SetProcessorZ(nullptr, nullptr);
    set.SetProcessorType(4);

    const std::vector<const CCallLog*> logs = {&sOp.log, &sInfo.log, &zOp.log, &zInfo.log};
    ExpectAbsent(ProcessorSRows(), logs);
    ExpectAbsent(ProcessorZRows(), logs);
    EXPECT_EQ(HVNProcessorSGetInfo(0), nullptr);
    EXPECT_EQ(HVNProcessorZGetInfo(0), nullptr);
    int length = 5;
    HVNProcessorZGetTypeName(0, nullptr, &length);
    EXPECT_EQ(length, 0);
    length = 5;
    HVNProcessorSGetTypeNameAndVersion(0, nullptr, &length);
    EXPECT_EQ(length, 0);

    cardOp.result = 3;
    ExpectForwarded(FuncCardRows(), cardOp.log, 3);
}

} // namespace
} // namespace flattest
