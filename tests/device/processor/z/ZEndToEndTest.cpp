// End to end over real sockets on loopback: a local search finds a fake S
// processor and a fake cascade of two Z processors, and the device manager
// gets one device set per record, built as its detection runs build them;
// each device set hands out its own family's information,
// operations and upgrade views (the other families' are null), detection
// through the base fills both, and the records answer port count, port
// load and version text.
#include "support/DiscoveryTestSupport.h"
#include "support/FakeDevices.h"
#include "support/ZReplyBlocks.h"

#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/IProcessorZInfo.h"
#include "TQHVNDevice/IProcessorZOP.h"
#include "discovery/DetectParsers.h"
#include "discovery/DetectionRuns.h"
#include "discovery/DeviceDiscovery.h"
#include "discovery/DiscoveryRecord.h"
#include "core/DeviceLink.h"
#include "assembly/DeviceManager.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using fakedev::Bytes;
namespace zb = tqtest::zblocks;

namespace {

constexpr uint8_t kZType = 35;
constexpr uint8_t kSType = 7;

// A fake Z cascade of two: the S request gets an S reply with the Z mark;
// the 62-byte information query is answered by its target number (bytes
// 6-7), the second processor ending the cascade.
fakedev::Responder ZCascade()
{
    return [](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 262) {
            out.push_back(disctest::SReply(0, 0, true, 0, 300));
        } else if (request.size() == 62 && request[0] == 0x01) {
            const int target = request[6] | request[7] << 8;
            if (target > 1)
                return out;
            zb::SInfo info;
            info.typeCode = kZType;
            info.firmware = 0x0103;
            info.portCount = 8;
            info.endOfCascade = target == 1;
            info.listB = {zb::SEntry{0, 0, 0, 2, 5}};
            out.push_back(zb::InfoFrame(info));
        }
        return out;
    };
}

// One S processor, the last of its chain.
fakedev::Responder SProcessor()
{
    return [](const Bytes& request) {
        std::vector<Bytes> out;
        if (request.size() == 262 && request[0] == 0xAA && request[1] == 0x44 && request[2] == 0x00)
            out.push_back(disctest::SReply(kSType, 0, false, 1));
        return out;
    };
}

} // namespace

TEST(ZFamilyEndToEnd, SAndZDeviceSetsFromOneSearch)
{
    disctest::ScopedTestParsers parsers(&ProcessorSDetectTypeCode, GetZDetectReplyParser());
    fakedev::UdpResponder sDevice(SProcessor());
    fakedev::UdpResponder sSearch(fakedev::SearchAnswer(sDevice.Port(), 0, 0));
    fakedev::UdpResponder zDevice(ZCascade());
    fakedev::UdpResponder zSearch(fakedev::SearchAnswer(zDevice.Port(), 0, 0));

    disctest::FakeHost host;
    // The search answers come from threads of this process, which a loaded
    // machine may hold past the search's reply window: the ports go in with
    // the retry flag, as the manager adds a simulator's port.
    host.localPorts = {{sSearch.Port(), true}, {zSearch.Port(), true}};
    host.altClass = false;
    disctest::FakePlatform platform;
    platform.realChains = true;
    platform.localsResult = hvn::E_HOST_NO_ADDRESS; // never the machine's adapters
    CDeviceDiscovery discovery("h", &host, &platform);
    EXPECT_EQ(discovery.Search(true, nullptr), hvn::E_SEARCH_RAN);
    ASSERT_EQ(discovery.Records().size(), 2u);

    // The manager's own first search finds nothing; the sets are built from
    // the records as its detection runs build them.
    COperationTable table;
    CDeviceManager manager(&table);
    manager.SetDetectionRuns(std::make_unique<CDetectionRuns>(&manager, &platform));
    ASSERT_EQ(manager.SearchAllDevice(true, nullptr), 0);
    ASSERT_TRUE(manager.DeviceSetList().empty());
    for (const SDiscoveryRecord* record : discovery.Records()) {
        SDeviceLink link;
        link.deviceClass = record->classCode;
        link.processorType = record->processorType;
        link.subType = record->subType;
        link.typeCode = record->typeCode;
        link.pChain = record->pChain;
        link.pDetectData = new uint8_t[kDetectDataSize];
        std::memcpy(link.pDetectData, &record->info, size_t(kDetectDataSize));
        manager.DeviceSetList().push_back(new CDeviceSet(link));
    }

    int found = 0;
    for (CDeviceSet* set : std::vector<CDeviceSet*>(manager.DeviceSetList())) {
        const GUID id = set->GetDeviceId();
        ASSERT_EQ(manager.SetCurDevice(&id), 0);
        IProcessorOP* op = manager.GetProcessorOP();
        IProcessorInfo* info = manager.GetProcessorInfo();
        ASSERT_NE(op, nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(manager.GetProcessorVOP(), nullptr);
        EXPECT_EQ(manager.GetProcessorVInfo(), nullptr);
        if (set->GetTypeCode() == kZType) {
            ++found;
            ASSERT_NE(manager.GetProcessorZOP(), nullptr);
            ASSERT_NE(manager.GetProcessorZUpgrade(), nullptr);
            ASSERT_NE(manager.GetProcessorZInfo(), nullptr);
            EXPECT_EQ(manager.GetProcessorSOP(), nullptr);
            EXPECT_EQ(manager.GetProcessorSUpgrade(), nullptr);
            EXPECT_EQ(manager.GetProcessorSInfo(), nullptr);

            EXPECT_EQ(op->DetectAll(1), 0);
            ASSERT_EQ(info->GetDeviceCount(), 2);
            EXPECT_EQ(info->GetIdByIndex(1), 1);
            EXPECT_EQ(info->GetPortCount(1, 0), 4);
            EXPECT_EQ(info->GetPortCount(1, 1), 8);
            EXPECT_NEAR(info->GetPortUsePercent(1, 1920, 1080), 3.164, 0.0005);
            char text[64] = {};
            int32_t length = sizeof(text);
            manager.GetProcessorZInfo()->GetVersionText(1, text, &length);
            EXPECT_EQ(std::string(text), " 1.03( Main-FPGA1:2.05)");
        } else {
            ++found;
            EXPECT_EQ(set->GetTypeCode(), kSType);
            ASSERT_NE(manager.GetProcessorSOP(), nullptr);
            ASSERT_NE(manager.GetProcessorSUpgrade(), nullptr);
            ASSERT_NE(manager.GetProcessorSInfo(), nullptr);
            EXPECT_EQ(manager.GetProcessorZOP(), nullptr);
            EXPECT_EQ(manager.GetProcessorZUpgrade(), nullptr);
            EXPECT_EQ(manager.GetProcessorZInfo(), nullptr);

            EXPECT_EQ(op->DetectAll(1), 0);
            ASSERT_EQ(info->GetDeviceCount(), 1);
            EXPECT_EQ(info->GetPortCount(0, 0), 4);
            EXPECT_NEAR(info->GetPortUsePercent(0, 1920, 1080), 3.164, 0.0005);
            char text[64] = {};
            int32_t length = sizeof(text);
            info->GetTypeNameAndVersion(0, text, &length);
            EXPECT_FALSE(std::string(text).empty());
        }
    }
    EXPECT_EQ(found, 2);
    for (CDeviceSet* set : manager.DeviceSetList())
        delete set;
    manager.DeviceSetList().clear();
}
