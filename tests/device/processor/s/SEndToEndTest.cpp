// End to end over real sockets on 127.0.0.1: a chain of two fake S
// processors is searched by address, its device set hands out the S views,
// detection through the base fills the S information, and a setting reaches
// the device as its payload.
#include "support/DiscoveryTestSupport.h"
#include "support/FakeDevices.h"

#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/IProcessorSOP.h"
#include "discovery/DetectParsers.h"
#include "discovery/DetectionRuns.h"
#include "discovery/DeviceDiscovery.h"
#include "discovery/DiscoveryRecord.h"
#include "core/DeviceLink.h"
#include "assembly/DeviceManager.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "processor/base/ModelNames.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <string>

using fakedev::Bytes;

// Two S processors behind one address: processor 0 (target byte 0x00) and
// the last of the chain, processor 1 (0x10, byte 0x8A set).
TEST(SFamilyEndToEnd, DetectAndOperateAChainOfTwo)
{
    disctest::ScopedTestParsers parsers(&ProcessorSDetectTypeCode, GetZDetectReplyParser());
    fakedev::UdpResponder device([](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 262 && request[0] == 0xAA && request[1] == 0x44) {
            if (request[2] == 0x00)
                out.push_back(disctest::SReply(7, 0, false, 0));
            else if (request[2] == 0x10)
                out.push_back(disctest::SReply(7, 0, false, 1));
        }
        return out;
    });
    fakedev::UdpResponder search(fakedev::SearchAnswer(device.Port(), 0, 0));

    // Detection in local mode finds the chain; the set is built from its
    // record as the manager's detection runs build it.
    disctest::FakeHost host;
    host.localPorts = {{search.Port(), false}};
    host.altClass = false;
    disctest::FakePlatform platform;
    platform.realChains = true;
    CDeviceDiscovery discovery("h", &host, &platform);
    EXPECT_EQ(discovery.Search(true, nullptr), hvn::E_SEARCH_RAN);
    ASSERT_EQ(discovery.Records().size(), 1u);
    const SDiscoveryRecord* record = discovery.Records()[0];
    EXPECT_EQ(record->processorType, kProcessorS);
    EXPECT_EQ(record->classCode, kClassNetUdp);
    SDeviceLink link;
    link.deviceClass = record->classCode;
    link.processorType = record->processorType;
    link.subType = record->subType;
    link.typeCode = record->typeCode;
    link.pChain = record->pChain;
    link.pDetectData = new uint8_t[kDetectDataSize];
    std::memcpy(link.pDetectData, &record->info, size_t(kDetectDataSize));

    // The manager's own first search runs on a platform without adapters and finds nothing.
    disctest::FakePlatform quiet;
    quiet.localsResult = hvn::E_HOST_NO_ADDRESS;
    COperationTable table;
    CDeviceManager manager(&table);
    manager.SetDetectionRuns(std::make_unique<CDetectionRuns>(&manager, &quiet));
    ASSERT_EQ(manager.SearchAllDevice(true, nullptr), 0);
    ASSERT_TRUE(manager.DeviceSetList().empty());
    manager.DeviceSetList().push_back(new CDeviceSet(link));
    const GUID id = manager.DeviceSetList()[0]->GetDeviceId();
    ASSERT_EQ(manager.SetCurDevice(&id), 0);

    ASSERT_NE(manager.GetProcessorSOP(), nullptr);
    ASSERT_NE(manager.GetProcessorSUpgrade(), nullptr);
    ASSERT_NE(manager.GetProcessorSInfo(), nullptr);
    EXPECT_EQ(manager.GetProcessorZOP(), nullptr);
    EXPECT_EQ(manager.GetProcessorVOP(), nullptr);
    EXPECT_EQ(manager.GetProcessorZInfo(), nullptr);
    EXPECT_EQ(manager.GetProcessorVInfo(), nullptr);

    IProcessorOP* op = manager.GetProcessorOP();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->DetectAll(1), 0);
    IProcessorInfo* info = manager.GetProcessorInfo();
    ASSERT_EQ(info->GetDeviceCount(), 2);
    EXPECT_EQ(info->GetIdByIndex(0), 0);
    EXPECT_EQ(info->GetIdByIndex(1), 1);
    EXPECT_EQ(info->GetPortCount(1, 0), 4);
    EXPECT_NEAR(info->GetPortUsePercent(1, 1920, 1080), 3.164, 0.0005);
    char text[64] = {};
    int32_t length = sizeof(text);
    info->GetTypeNameAndVersion(0, text, &length);
    EXPECT_EQ(std::string(text).rfind(GetSFamilyDisplayName(7), 0), 0u) << text;

    const size_t before = device.Requests().size();
    EXPECT_EQ(manager.GetProcessorSOP()->SetScreenLocked(1, 1), 0);
    std::vector<Bytes> requests;
    for (int i = 0; i < 200 && requests.size() <= before; ++i) {
        requests = device.Requests();
        if (requests.size() <= before)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(requests.size(), before);
    EXPECT_EQ(requests.back(), (Bytes{0x84, 0x11, 0x22, 0x33, 0x44, 0x01, 0x10, 0x00}));
    CDeviceSet* set = manager.DeviceSetList()[0];
    manager.DeviceSetList().clear();
    delete set;
}
