// The device, registry and per-processor interfaces cross into the control
// library by their table of virtual operations: the order is the contract.
#include <gtest/gtest.h>

#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "support/InterfaceSlot.h"

using tqtest::Slot;

// The pins are spread through the table, not set on each operation. Adding or dropping a virtual
// operation shifts the ones declared after it, so the last expectation that holds and the first
// that fails bracket the place of the change.
TEST(DeviceInterfaceOrder, DeviceBaseSlots)
{
    EXPECT_EQ(Slot(&IDeviceBase::QueryInterface), 0);
    EXPECT_EQ(Slot(&IDeviceBase::CopyTo), 1);
    EXPECT_EQ(Slot(&IDeviceBase::GetDifferences), 3);
    EXPECT_EQ(Slot(&IDeviceBase::Release), 4);
    EXPECT_EQ(Slot(&IDeviceBase::LoadProjectFromBuffer), 6);
    EXPECT_EQ(Slot(&IDeviceBase::GetDeviceId), 9);
    EXPECT_EQ(Slot(&IDeviceBase::GetDeviceType), 11);
    EXPECT_EQ(Slot(&IDeviceBase::ImportCabinetPackage), 16);
    EXPECT_EQ(Slot(&IDeviceBase::TakeModified), 17);
    EXPECT_EQ(Slot(&IDeviceBase::SetModified), 18);
    EXPECT_EQ(Slot(&IDeviceBase::LoadParamListXml), 22);
    // The virtual destructor takes two slots in this ABI.
    EXPECT_EQ(Slot(&IDeviceBase::RenameProjectArchive), 25);
    // The number in a reserved name is not a slot everywhere: here it agrees, but slot 10 of
    // IDevicesData is GetCurDevice, not the registry's Reserved10.
    EXPECT_EQ(Slot(&IDeviceBase::Reserved26), 26);
}

// The member addresses are taken without a cast, so overloading a pinned name makes the expression
// ambiguous and stops the build.
TEST(DeviceInterfaceOrder, DevicesDataSlots)
{
    EXPECT_EQ(Slot(&IDevicesData::AddDevice), 0);
    EXPECT_EQ(Slot(&IDevicesData::GetDeviceIdAt), 4);
    EXPECT_EQ(Slot(&IDevicesData::GetDevice), 7);
    EXPECT_EQ(Slot(&IDevicesData::GetCurDevice), 10);
    EXPECT_EQ(Slot(&IDevicesData::QueryDeviceInterface), 12);
    EXPECT_EQ(Slot(&IDevicesData::CreateDevice), 14);
    EXPECT_EQ(Slot(&IDevicesData::GetDeviceByRecord), 15);
}

TEST(DeviceInterfaceOrder, PrcRuntimeDataSlots)
{
    EXPECT_EQ(Slot(&IPrcRuntimeData::GetPrcValueA), 0);
    EXPECT_EQ(Slot(&IPrcRuntimeData::SetCabinetParam), 9);
    EXPECT_EQ(Slot(&IPrcRuntimeData::SetPrcValueE), 27);
    // Slots 27 and 28 are pinned as neighbours, as are 39 and 40, so nothing fits between them.
    // One operation added after slot 28 and before GetHistoryCount would leave the checks up to
    // here passing and report GetHistoryCount at 40.
    EXPECT_EQ(Slot(&IPrcRuntimeData::GetUndoDifferences), 28);
    EXPECT_EQ(Slot(&IPrcRuntimeData::GetHistoryCount), 39);
    EXPECT_EQ(Slot(&IPrcRuntimeData::GetPrcTextFlags), 40);
    EXPECT_EQ(Slot(&IPrcRuntimeData::PushViewId), 45);
    EXPECT_EQ(Slot(&IPrcRuntimeData::GetViewSelection), 56);
    EXPECT_EQ(Slot(&IPrcRuntimeData::CheckCurrentLayer), 65);
    EXPECT_EQ(Slot(&IPrcRuntimeData::StoreCardBuffer), 66);
    EXPECT_EQ(Slot(&IPrcRuntimeData::NeedsWorkerThread), 75);
    EXPECT_EQ(Slot(&IPrcRuntimeData::InvokeSecondWorker), 81);
    EXPECT_EQ(Slot(&IPrcRuntimeData::SetPrcValuePair), 86);
    EXPECT_EQ(Slot(&IPrcRuntimeData::GetPrcFlagG), 91);
}
