// Protects the slot order of the interfaces that cross library boundaries
// and the sizes of the records they carry.
#include <gtest/gtest.h>

#include <cstring>

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "TQHVNDevice/IHostCallBack.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/IProcessorSInfo.h"
#include "TQHVNDevice/IProcessorSOP.h"
#include "TQHVNDevice/IProcessorZOP.h"
#include "core/OperationTable.h"
#include "support/NullHostCallBack.h"
#include "support/InterfaceSlot.h"

namespace {

using tqtest::Slot;

// The device manager's operations keep their numbers (the lock first, as the control layer counts them).
TEST(InterfaceLayout, DeviceManagerSlots)
{
    EXPECT_EQ(0, Slot(&IDeviceManager::Lock));
    EXPECT_EQ(2, Slot(&IDeviceManager::TryLock));
    EXPECT_EQ(3, Slot(&IDeviceManager::SetHostType));
    EXPECT_EQ(4, Slot(&IDeviceManager::AddLocalPorts));
    EXPECT_EQ(5, Slot(&IDeviceManager::RemoveLocalPort));
    EXPECT_EQ(7, Slot(&IDeviceManager::GetTcpPortByUdpPort));
    EXPECT_EQ(8, Slot(&IDeviceManager::SearchAllDevice));
    EXPECT_EQ(10, Slot(&IDeviceManager::SearchDevicesByAddress));
    EXPECT_EQ(11, Slot(&IDeviceManager::RemoveDeviceByAddress));
    EXPECT_EQ(13, Slot(&IDeviceManager::SetHostCallBack));
    EXPECT_EQ(25, Slot(&IDeviceManager::SetSearchIpListEx));
    EXPECT_EQ(26, Slot(&IDeviceManager::GetSearchIpList));
    EXPECT_EQ(35, Slot(&IDeviceManager::GetCurDeviceSet));
    EXPECT_EQ(42, Slot(&IDeviceManager::GetCurDeviceInfo));
    EXPECT_EQ(46, Slot(&IDeviceManager::GetProcessorVInfo));
    EXPECT_EQ(47, Slot(&IDeviceManager::GetReceiverInfo));
    EXPECT_EQ(55, Slot(&IDeviceManager::GetProcessorVOP));
    EXPECT_EQ(57, Slot(&IDeviceManager::GetPelorinOP));
    EXPECT_EQ(58, Slot(&IDeviceManager::GetReceiverOP));
    EXPECT_EQ(59, Slot(&IDeviceManager::GetReceiverUpgrade));
    EXPECT_EQ(63, Slot(&IDeviceManager::GetFiberSRUpgrade));
    EXPECT_EQ(66, Slot(&IDeviceManager::GetRcvUpgradeCmdManager));
    EXPECT_EQ(67, Slot(&IDeviceManager::BeginOperation));
    EXPECT_EQ(74, Slot(&IDeviceManager::IsAllIdle));
}

// The host sink keeps its 71 slots in order.
TEST(InterfaceLayout, HostCallBackSlots)
{
    EXPECT_EQ(0, Slot(&IHostCallBack::SetStatusFlag));
    EXPECT_EQ(2, Slot(&IHostCallBack::OnPrcDetected));
    EXPECT_EQ(19, Slot(&IHostCallBack::OnPrcTemperature));
    EXPECT_EQ(21, Slot(&IHostCallBack::OnPrcCustomColorGamut));
    EXPECT_EQ(32, Slot(&IHostCallBack::CompareBkImage));
    EXPECT_EQ(34, Slot(&IHostCallBack::CompareFrameImages));
    EXPECT_EQ(41, Slot(&IHostCallBack::OnPrcDisconnected));
    EXPECT_EQ(42, Slot(&IHostCallBack::OnPrcSlotInfos));
    EXPECT_EQ(55, Slot(&IHostCallBack::OnReceiverStatus));
    EXPECT_EQ(57, Slot(&IHostCallBack::OnPortReceiversUpdate));
    EXPECT_EQ(67, Slot(&IHostCallBack::OnPrcTransferProgress));
    EXPECT_EQ(70, Slot(&IHostCallBack::OnTaskStatus));
    tqtest::CNullHostCallBack sink; // every slot implemented
    EXPECT_FALSE(sink.GetStatusFlag());
}

// The device interfaces keep the positions the manager's accessors rely on.
TEST(InterfaceLayout, DeviceInterfaceSlots)
{
    EXPECT_EQ(6, Slot(&IDeviceSet::GetChainAddresses));
    EXPECT_EQ(10, Slot(&IDeviceSet::GetDeviceOP));
    EXPECT_EQ(8, Slot(&IDeviceInfo::GetFiberSRInfo));
    EXPECT_EQ(11, Slot(&IDeviceInfo::GetDetectData)); // after the two destructor slots
    EXPECT_EQ(7, Slot(&IDeviceOP::GetPelorinOP));
    EXPECT_EQ(2, Slot(&IProcessorInfo::GetProcessorVInfo));
    EXPECT_EQ(3, Slot(&IProcessorInfo::ClearDetectData));
    EXPECT_EQ(5, Slot(&IProcessorOP::GetProcessorVUpgrade));
    EXPECT_EQ(1, Slot(&IProgressSink::OnProgress));
}

// The processor interfaces: the base class's own operations follow the
// destructor, so callers holding the interface reach them.
TEST(InterfaceLayout, ProcessorInterfaceSlots)
{
    EXPECT_EQ(9, Slot(&IProcessorInfo::GetPortCount));
    EXPECT_EQ(15, Slot(&IProcessorInfo::GetPortArea));
    EXPECT_EQ(23, Slot(&IProcessorInfo::GetDetectPortCount));
    EXPECT_EQ(27, Slot(&IProcessorInfo::GetIdByIndex));
    EXPECT_EQ(31, Slot(&IProcessorInfo::GetPortRect));
    EXPECT_EQ(33, Slot(&IProcessorInfo::GetReservedC));
    EXPECT_EQ(6, Slot(&IProcessorOP::DetectAll));
    EXPECT_EQ(7, Slot(&IProcessorOP::DetectOne));
    EXPECT_EQ(10, Slot(&IProcessorOP::InsertDelay));
    EXPECT_EQ(12, Slot(&IProcessorOP::ShowScreen));
    EXPECT_EQ(0, Slot(&IProcessorSInfo::GetInfo));
    EXPECT_EQ(11, Slot(&IProcessorSInfo::GetPortUsePercent));
    EXPECT_EQ(14, Slot(&IProcessorSInfo::GetStatusBit4));
    EXPECT_EQ(1, Slot(&IProcessorSOP::DetectOne));
    EXPECT_EQ(2, Slot(&IProcessorZOP::DetectOne));
    EXPECT_EQ(40u, sizeof(SPrcSVersionInfo));
}

// Records crossing the interfaces have their documented sizes.
TEST(InterfaceLayout, RecordSizes)
{
    EXPECT_EQ(40u, sizeof(SDeviceBrief));
    EXPECT_EQ(12u, sizeof(SOperationState));
    EXPECT_EQ(32u + sizeof(void*), sizeof(SProgressRange));
    EXPECT_EQ(16u, offsetof(SProgressRange, reserved));
    EXPECT_EQ(28u, offsetof(SDeviceBrief, typeCode));
    EXPECT_EQ(32u, offsetof(SDeviceBrief, address));
}

} // namespace
