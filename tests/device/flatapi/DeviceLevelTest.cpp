// The device-level flat functions against the fake manager.
#include <stdexcept>

#include "FlatFixture.h"
#include "support/AssertCapture.h"

namespace flattest {
namespace {

constexpr int32_t kRefused = int32_t(0xE083123B);

// Protects: the search runs with search mode false and no progress window,
// and its result is dropped: the processors' detection (flag 1) decides,
// also after a refused search.
TEST_F(FlatFixture, SearchAllDeviceReturnsTheDetectionResult)
{
    manager.SetSearchResult(kRefused);
    prcOp.result = 7;
    EXPECT_EQ(HVNSearchAllDevice(), 7);
    const auto searches = manager.AllSearches();
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_FALSE(searches[0].first);
    EXPECT_EQ(searches[0].second, nullptr);
    ExpectOneCall(prcOp.log, "DetectAll", {Val<uint8_t>(1)}, "HVNSearchAllDevice");

    // Without a processor operations object: searched all the same.
    manager.SetProcessor(&prcInfo, nullptr);
    EXPECT_EQ(HVNSearchAllDevice(), kNoObject);
    EXPECT_EQ(manager.AllSearches().size(), 2u);
}

// Protects: the family code is written only when there is a current device;
// a null out pointer is refused instead of written through.
TEST_F(FlatFixture, DeviceClassIsTheProcessorFamily)
{
    set.SetProcessorType(16);
    int family = -5;
    EXPECT_EQ(HVNGetDeviceClass(&family), 0);
    EXPECT_EQ(family, 16);
    EXPECT_EQ(HVNGetDeviceClass(nullptr), int32_t(0xE0830001));
    NoDevice();
    family = -5;
    EXPECT_EQ(HVNGetDeviceClass(&family), kNoObject);
    EXPECT_EQ(family, -5);
}

// Protects: network classes count as net-connected, the alternative codes
// 18 and 34 (on by default) included; USB, raw Ethernet and information-only
// devices do not.
TEST_F(FlatFixture, NetConnectedByDeviceClass)
{
    const struct {
        int32_t deviceClass;
        unsigned char connected;
    } cases[] = {{0, 0}, {17, 1}, {18, 1}, {33, 1}, {34, 1}, {16, 0}, {51, 0}, {68, 0}};
    for (const auto& c : cases) {
        set.SetDeviceClass(c.deviceClass);
        EXPECT_EQ(HVNGetDeviceIsNetConnected(), c.connected) << c.deviceClass;
    }
    NoDevice();
    EXPECT_EQ(HVNGetDeviceIsNetConnected(), 0);
}

// Protects: the current address comes from the manager through the caller's
// pointer with the manager's result.
TEST_F(FlatFixture, CurrentDeviceIpIsTheManagers)
{
    int address = 0;
    manager.SetCurDeviceIpAnswer(int32_t(0xE0831032), 0);
    EXPECT_EQ(HVNGetCurDeviceIp(&address), int32_t(0xE0831032));
    manager.SetCurDeviceIpAnswer(0, 0x0100007F);
    EXPECT_EQ(HVNGetCurDeviceIp(&address), 0);
    EXPECT_EQ(address, 0x0100007F);
    const auto pointers = manager.CurDeviceIpPointers();
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(static_cast<void*>(pointers[1]), static_cast<void*>(&address));
}

// Protects: every device's address is reported in the manager's order
// however many devices there are (more than the 64 a fixed work array
// holds), both calls under the manager's lock; a null array asks the count.
TEST_F(FlatFixture, AllDeviceIpFitsEveryDevice)
{
    std::vector<SDeviceBrief> briefs(70);
    for (size_t i = 0; i < briefs.size(); ++i)
        briefs[i].address = uint32_t(0x0A000000u + i);
    manager.SetDeviceBriefs(briefs);
    std::vector<int> addresses(71, -1);
    EXPECT_EQ(HVNGetAllDeviceIp(addresses.data()), 70);
    for (size_t i = 0; i < 70; ++i)
        EXPECT_EQ(uint32_t(addresses[i]), 0x0A000000u + i) << i;
    EXPECT_EQ(addresses[70], -1);
    ASSERT_EQ(manager.DeviceBriefLockDepths().size(), 2u);
    for (int depth : manager.DeviceBriefLockDepths())
        EXPECT_GE(depth, 1);
    EXPECT_EQ(manager.LockDepth(), 0);
    EXPECT_EQ(HVNGetAllDeviceIp(nullptr), 70);

    manager.SetDeviceBriefs({});
    std::fill(addresses.begin(), addresses.end(), -1);
    EXPECT_EQ(HVNGetAllDeviceIp(addresses.data()), 0);
    EXPECT_EQ(addresses[0], -1);
}

// Protects: disconnection reaches the manager.
TEST_F(FlatFixture, DisconnectAllDeviceForwards)
{
    EXPECT_EQ(HVNDisconnectAllDevice(), 0);
    EXPECT_EQ(manager.CountOf("DisconnectAllDevice"), 1u);
}

// Protects: an exception leaving an operation stops at the flat function:
// reported, E_FAIL for an operation, the absent result for a getter.
TEST_F(FlatFixture, ExceptionsStopAtTheBoundary)
{
    tqtest::AssertCapture reports;
    manager.OnSearchAll([] { throw std::runtime_error("search broke"); });
    EXPECT_EQ(HVNSearchAllDevice(), E_FAIL);
    zOp.log.onCall = [](const std::string&) { throw std::bad_alloc(); };
    EXPECT_EQ(HVNProcessorZSetScreenLocked(zList, 3, 1), E_FAIL);
    cardInfo.log.onCall = [](const std::string&) { throw 42; };
    EXPECT_EQ(HVNFuncCardGetCount(), 0);
    zInfo.log.onCall = [](const std::string&) { throw std::logic_error("text"); };
    int length = 9;
    char text[9];
    HVNProcessorZGetTypeName(1, text, &length);
    EXPECT_EQ(length, 0);
    ASSERT_EQ(reports.Count(), 4u);
    EXPECT_NE(reports.Reports()[0].expression.find("HVNSearchAllDevice"), std::string::npos);
    EXPECT_NE(reports.Reports()[0].expression.find("search broke"), std::string::npos);
}

// Protects: GetHwDeviceManager gives one manager for the process.
TEST(FlatManager, OneManagerPerProcess)
{
    IDeviceManager* first = GetHwDeviceManager();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(GetHwDeviceManager(), first);
    EXPECT_EQ(hvnflat::Manager(), first);
}

} // namespace
} // namespace flattest
