// The cabinet interfaces cross into the control library by their table of
// virtual operations: the order of the slots is the contract.
#include <gtest/gtest.h>

#include "support/InterfaceSlot.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/ICabinetLibrary.h"

using tqtest::Slot;

// Each line pins one operation to its place in the virtual table, counted from zero. AddLayer at 0
// means no virtual function, not even a destructor, is declared ahead of it. An operation inserted
// before GetLayerList would turn its 5 into 6 and shift each later number by one as well; since
// EXPECT_EQ carries on after a failure, the first line reported shows between which two pinned
// operations the order changed.
TEST(CabinetInterfaceOrderTest, CabinetLayoutSlots)
{
    EXPECT_EQ(Slot(&ICabinetLayout::AddLayer), 0);
    EXPECT_EQ(Slot(&ICabinetLayout::GetLayerList), 5);
    EXPECT_EQ(Slot(&ICabinetLayout::GetLayersShow), 11);
    EXPECT_EQ(Slot(&ICabinetLayout::AddGroup), 12);
    EXPECT_EQ(Slot(&ICabinetLayout::SetGroupMarked), 19);
    EXPECT_EQ(Slot(&ICabinetLayout::SetGroupColor), 23);
    EXPECT_EQ(Slot(&ICabinetLayout::SetGroupPositon), 27);
    EXPECT_EQ(Slot(&ICabinetLayout::GetGroupOverrideGain), 32);
    EXPECT_EQ(Slot(&ICabinetLayout::GetCabinetRcvStatus), 33);
    EXPECT_EQ(Slot(&ICabinetLayout::AddCabinet), 36);
    EXPECT_EQ(Slot(&ICabinetLayout::GetCabinetsRect), 44);
    EXPECT_EQ(Slot(&ICabinetLayout::SetCabinetMarked), 46);
    EXPECT_EQ(Slot(&ICabinetLayout::SetCabinetParamType), 54);
    EXPECT_EQ(Slot(&ICabinetLayout::GetCabinetOverrideGain), 65);
    EXPECT_EQ(Slot(&ICabinetLayout::GetCabinetParamList), 66);
    EXPECT_EQ(Slot(&ICabinetLayout::UpdateCabinetFromRcvStatus), 69);
    EXPECT_EQ(Slot(&ICabinetLayout::SetCabinetTypeFlag), 72);
    EXPECT_EQ(Slot(&ICabinetLayout::GetCabinetCountOfParam), 73);
}

TEST(CabinetInterfaceOrderTest, CabinetLibrarySlots)
{
    EXPECT_EQ(Slot(&ICabinetLibrary::Touch), 0);
    EXPECT_EQ(Slot(&ICabinetLibrary::AddPackage), 4);
    EXPECT_EQ(Slot(&ICabinetLibrary::GetPackageTypeCount), 10);
    EXPECT_EQ(Slot(&ICabinetLibrary::GetPackageMap), 14);
    EXPECT_EQ(Slot(&ICabinetLibrary::SetCabinetTypeGamut), 16);
    // Reserved takes up a slot like the others: without it RestoreDefaultPackages would move from
    // 19 to 18.
    EXPECT_EQ(Slot(&ICabinetLibrary::Reserved), 18);
    EXPECT_EQ(Slot(&ICabinetLibrary::RestoreDefaultPackages), 19);
}
