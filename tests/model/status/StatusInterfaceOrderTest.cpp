// The card-status and progress interfaces cross into the control library by
// their table of virtual operations: the order of the slots is the contract.
#include <gtest/gtest.h>

#include "VelmoraTQModel/IProgressData.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "support/InterfaceSlot.h"

using tqtest::Slot;

TEST(StatusInterfaceOrderTest, RcvStatusDataSlots)
{
    // Slots count from 0 in declaration order, so one operation added or removed shifts every
    // later one. An extra one between SetRcvStatus (2) and SetRcvStatusList (6) would leave the
    // first two checks passing and turn the 6 into 7, the 11 into 12 and so on.
    EXPECT_EQ(Slot(&IRcvStatusData::ClearPortRcvStatus), 0);
    EXPECT_EQ(Slot(&IRcvStatusData::SetRcvStatus), 2);
    EXPECT_EQ(Slot(&IRcvStatusData::SetRcvStatusList), 6);
    EXPECT_EQ(Slot(&IRcvStatusData::GetRcvStatusByIndex), 11);
    EXPECT_EQ(Slot(&IRcvStatusData::ConvertRcvIndex), 13);
    EXPECT_EQ(Slot(&IRcvStatusData::SetRcvColorGamut), 20);
    EXPECT_EQ(Slot(&IRcvStatusData::SetModuleColorGamut), 27);
    EXPECT_EQ(Slot(&IRcvStatusData::SetAllAdvSeamEnable), 29);
    EXPECT_EQ(Slot(&IRcvStatusData::GetRcvStatusCount), 30);
    EXPECT_EQ(Slot(&IRcvStatusData::GetPortRcvStatusCount), 31);
}

TEST(StatusInterfaceOrderTest, ProgressDataSlots)
{
    // The checked operations are spread from slot 0 to slot 29, so the first failing line narrows
    // down where the table changed: if 3 holds and 11 fails, the change lies after
    // SetRcvUpgradeProgress.
    EXPECT_EQ(Slot(&IProgressData::InitProgressList), 0);
    EXPECT_EQ(Slot(&IProgressData::SetRcvUpgradeProgress), 3);
    EXPECT_EQ(Slot(&IProgressData::GetRcvUpgradePhase), 11);
    EXPECT_EQ(Slot(&IProgressData::SetRcvConfigCheckProgress), 17);
    EXPECT_EQ(Slot(&IProgressData::SetRcvFinished), 22);
    EXPECT_EQ(Slot(&IProgressData::GetRcvRetryCount), 29);
}
