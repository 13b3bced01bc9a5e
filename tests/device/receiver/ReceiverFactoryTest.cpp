// Tests of the store and the card operations as the device set builds them:
// the clean-ups the processor detections call reach the store's lists; which
// families get card operations.
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSet.h"
#include "receiver/ReceiverInfo.h"
#include "receiver/ReceiverOP.h"
#include "support/ScriptedCommandPath.h"

#include "TQHVNDevice/IDeviceOP.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// The device set's operations carry card operations for the S, Z, raw-Ethernet
// and V families, one object behind both interfaces; a Pelorin link has none
// but keeps its store.
TEST(ReceiverFactory, CardOperationsByFamily)
{
    struct SRow {
        int32_t processorType;
        int32_t subType;
        bool operations;
    };
    for (const SRow& row : {SRow{1, 0, true}, SRow{1, 1, true}, SRow{2, 0, true}, SRow{16, 0, true},
                            SRow{4, 0, true}, SRow{4, 1, true}, SRow{4, 2, false}}) {
        SCOPED_TRACE(std::to_string(row.processorType) + "/" + std::to_string(row.subType));
        SDeviceLink link;
        link.deviceClass = row.processorType == 16 ? kClassRawProcessor : kClassNetTcp;
        link.processorType = row.processorType;
        link.subType = row.subType;
        link.typeCode = 12;
        CDeviceSet set(link, std::make_unique<tqtest::CScriptedCommandPath>());
        IDeviceOP* op = set.GetDeviceOP();
        ASSERT_NE(nullptr, op);
        EXPECT_NE(nullptr, set.GetDeviceInfo()->GetReceiverInfo());
        if (!row.operations) {
            EXPECT_EQ(nullptr, op->GetReceiverOP());
            EXPECT_EQ(nullptr, op->GetReceiverUpgrade());
            continue;
        }
        auto* operations = dynamic_cast<CReceiverOP*>(op->GetReceiverOP());
        ASSERT_NE(nullptr, operations);
        EXPECT_EQ(static_cast<IReceiverUpgrade*>(operations), op->GetReceiverUpgrade());
    }
}
