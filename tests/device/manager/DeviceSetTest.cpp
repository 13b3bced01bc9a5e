// Tests of the device set and of its information and operation objects.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIONet.h"
#include "manager/DeviceSetIOUSB.h"
#include "support/ScriptedChain.h"

using tqtest::CScriptedChain;

namespace {

SDeviceLink MakeLink(int32_t deviceClass, bool altClass, CDeviceChainIO* chain = nullptr)
{
    SDeviceLink link;
    link.altClass = altClass;
    link.deviceClass = deviceClass;
    link.processorType = 4;
    link.subType = 2;
    link.typeCode = 22;
    link.pChain = chain;
    return link;
}

// Class 18 and 34 read as 17 and 33 unless the alternative class was in force; only 68 is information only.
TEST(DeviceInfo, ClassRulesAndInfoOnly)
{
    struct Case {
        int32_t cls;
        bool alt;
        int32_t stored;
        bool infoOnly;
    } cases[] = {{18, false, 17, false}, {18, true, 18, false}, {34, false, 33, false}, {34, true, 34, false},
                 {17, true, 17, false},  {0, false, 0, false},  {51, true, 51, false},  {68, false, 68, true}};
    for (const Case& c : cases) {
        SDeviceLink link = MakeLink(c.cls, c.alt);
        CDeviceInfo info(link);
        EXPECT_EQ(c.stored, info.GetDeviceClass()) << c.cls;
        EXPECT_EQ(c.infoOnly, info.IsInfoOnly()) << c.cls;
        EXPECT_EQ(4, info.GetProcessorType());
        EXPECT_EQ(2, info.GetSubType());
        EXPECT_EQ(22, info.GetTypeCode());
    }
}

// The information object takes over the detect-data block; without one it holds a zeroed block.
TEST(DeviceInfo, DetectDataOwnership)
{
    SDeviceLink link = MakeLink(17, false);
    link.pDetectData = new uint8_t[kDetectDataSize]();
    link.pDetectData[370] = 9;
    uint8_t* block = link.pDetectData;
    CDeviceInfo info(link);
    EXPECT_EQ(nullptr, link.pDetectData);
    EXPECT_EQ(block, info.GetDetectData());
    EXPECT_EQ(9, info.GetDetectData()[370]);

    SDeviceLink bare = MakeLink(17, false);
    CDeviceInfo zero(bare);
    ASSERT_NE(nullptr, zero.GetDetectData());
    for (int i = 0; i < kDetectDataSize; ++i)
        ASSERT_EQ(0, zero.GetDetectData()[i]);
    // The clean-ups are safe while the families are absent.
    zero.ClearProcessorDetectData();
    zero.ClearReceiverDetectData();
    zero.ClearFuncCardDetectData();
    zero.ClearModuleStateData();
    zero.ClearModuleMonitorData();
}

// The command path follows the class: single connection for 0 and 51, none for 68, network otherwise.
TEST(DeviceSet, CommandPathByClass)
{
    CScriptedChain chain(inet_addr("10.0.0.1"), 5200, 9099);
    for (int32_t cls : {0, 51, 17, 18, 33, 34, 68}) {
        SDeviceLink link = MakeLink(cls, true, &chain);
        CDeviceSet set(link);
        CDeviceSetIO* io = set.GetSetIO();
        if (cls == 68) {
            EXPECT_EQ(nullptr, io);
            EXPECT_EQ(nullptr, set.GetDeviceOP());
            EXPECT_EQ(0, set.GetChainIps(nullptr));
            EXPECT_FALSE(set.IsNetConnected());
            continue;
        }
        ASSERT_NE(nullptr, io) << cls;
        EXPECT_NE(nullptr, set.GetDeviceOP());
        if (cls == 0 || cls == 51)
            EXPECT_NE(nullptr, dynamic_cast<CDeviceSetIOUSB*>(io)) << cls;
        else
            EXPECT_NE(nullptr, dynamic_cast<CDeviceSetIONet*>(io)) << cls;
        if (auto* net = dynamic_cast<CDeviceSetIONet*>(io)) {
            EXPECT_EQ(cls == 18 || cls == 34, net->IsAltClass()) << cls;
        }
        EXPECT_EQ(inet_addr("10.0.0.1"), io->GetLinkId());
        uint32_t ip = 0;
        EXPECT_EQ(1, set.GetChainIps(&ip));
        EXPECT_EQ(inet_addr("10.0.0.1"), ip);
        uint32_t addr = 0;
        int32_t channel = 0;
        EXPECT_EQ(1, set.GetChainAddresses(&addr, &channel));
        EXPECT_EQ(9099, channel);
        EXPECT_TRUE(set.IsNetConnected());
        EXPECT_TRUE(set.IsChainConnected(inet_addr("10.0.0.1")));
        EXPECT_FALSE(set.IsChainConnected(inet_addr("10.0.0.2")));
        EXPECT_EQ(set.GetDeviceInfo()->GetTypeCode(), set.GetTypeCode());
    }
}

// A set without connections is not connected; identities are unique and stable.
TEST(DeviceSet, NoConnectionAndIdentity)
{
    SDeviceLink a = MakeLink(17, false);
    SDeviceLink b = MakeLink(17, false);
    CDeviceSet first(a);
    CDeviceSet second(b);
    EXPECT_FALSE(first.IsNetConnected());
    EXPECT_NE(first.GetDeviceId(), second.GetDeviceId());
    EXPECT_EQ(first.GetDeviceId(), first.GetDeviceId());
    EXPECT_FALSE(tq::IsNullGuid(first.GetDeviceId()));
}

// A destroyed set leaves no notification sink behind on the connections it borrowed.
TEST(DeviceSet, DestructionDetachesNotifySink)
{
    CScriptedChain chain(inet_addr("10.0.0.1"), 5200, 9099);
    {
        SDeviceLink link = MakeLink(17, false, &chain);
        CDeviceSet set(link);
        set.GetSetIO()->SetNotifySink(reinterpret_cast<IPelorinAsyncRecallBack*>(0x10));
        EXPECT_NE(nullptr, chain.NotifySink());
    }
    EXPECT_EQ(nullptr, chain.NotifySink());
}

} // namespace

namespace {

// Every device, of any family, has a Pelorin operation object; only the Pelorin processor has the Pelorin analyser.
TEST(DeviceSet, EveryDeviceHasPelorinOperations)
{
    CScriptedChain chain(inet_addr("10.0.0.1"), 5200, 9099);
    struct Case {
        int32_t type, subType;
    } cases[] = {{1, 0}, {1, 1}, {2, 0}, {4, 0}, {4, 2}, {16, 0}};
    for (const Case& c : cases) {
        SDeviceLink link = MakeLink(c.type == 16 ? 51 : 17, false, &chain);
        link.processorType = c.type;
        link.subType = c.subType;
        CDeviceSet set(link);
        ASSERT_NE(nullptr, set.GetDeviceOP());
        EXPECT_NE(nullptr, set.GetDeviceOP()->GetPelorinOP()) << c.type;
        if (c.type == 4 && c.subType == 2) {
            EXPECT_NE(nullptr, set.GetSetIO()->GetAnalysis());
        }
    }
}

} // namespace
