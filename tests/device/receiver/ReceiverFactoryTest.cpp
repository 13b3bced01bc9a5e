// Tests of the store as the device information builds it: the clean-ups the
// processor detections call reach the store's lists.
#include "manager/DeviceInfo.h"
#include "manager/DeviceLink.h"
#include "receiver/ReceiverInfo.h"

#include <gtest/gtest.h>

#include "StoreRecords.h"

using storetest::NewCard;
using storetest::NewModule;

// Every device information holds a store (a Pelorin link too); its four hooks act on that store.
TEST(ReceiverFactory, DeviceInfoHooksActOnTheStore)
{
    for (int32_t processorType : {1, 2, 4, 16}) {
        SDeviceLink link;
        link.deviceClass = 17;
        link.processorType = processorType;
        link.subType = processorType == 4 ? 2 : 0;
        link.typeCode = 22;
        CDeviceInfo device(link);
        IReceiverInfo* info = device.GetReceiverInfo();
        ASSERT_NE(nullptr, info) << processorType;
        ASSERT_NE(nullptr, dynamic_cast<CReceiverInfo*>(info));

        for (int32_t sc : {0, 1, 2}) {
            info->AddReceiver(NewCard(sc, 0, 0));
            info->AddReceiver(NewCard(sc, 1, 0));
        }
        info->AddModuleState(NewModule<SRcvModuleStateRecord>(0, 0, 0));
        info->AddModuleMonitor(NewModule<SRcvModuleDataRecord>(0, 0, 0));
        info->AddModuleCabinet(NewModule<SRcvModuleDataRecord>(0, 0, 0));

        device.RemoveReceivers(1, -1, -1);
        EXPECT_EQ(4, info->GetCount());
        EXPECT_EQ(0, info->GetCountEx2(1, -1));
        device.RemoveReceivers(2, 1, -1);
        EXPECT_EQ(3, info->GetCount());

        device.ClearModuleStateData();
        EXPECT_EQ(0, info->GetModuleCount());
        EXPECT_NE(nullptr, info->GetModuleMonitorInfo(0));
        device.ClearModuleMonitorData();
        EXPECT_EQ(nullptr, info->GetModuleMonitorInfo(0));
        EXPECT_EQ(3, info->GetCount());
        device.ClearReceiverDetectData();
        EXPECT_EQ(0, info->GetCount());
        EXPECT_NE(nullptr, info->GetModuleCabinetInfo(0)); // the detections' clean-ups leave the module data
    }
}
