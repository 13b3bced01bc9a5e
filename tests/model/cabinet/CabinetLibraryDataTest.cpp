// The cabinet library: package order through deletion, re-import and the
// restore of the defaults; which record cabinets of a type use; gamut and
// size of a type; defaults for absent packages and indexes.
#include <gtest/gtest.h>

#include <limits>

#include "CabinetFixture.h"
#include "VelmoraTQModel/PackedValue.h"

using namespace cabtest;

namespace {

SCabinetPackInfo Package(uint32_t n, int32_t order, bool builtIn = false)
{
    SCabinetPackInfo p;
    p.PackId = Id(n);
    p.order = order;
    p.BuiltIn = builtIn;
    p.Name = "P" + std::to_string(n);
    return p;
}

} // namespace

// Deleting a package closes the gap in the order values; index access
// follows package ids, not order values.
TEST(CabinetLibraryDataTest, DeletingClosesTheOrderGap)
{
    CCabinetLibraryData lib;
    SCabinetPackInfo a = Package(9, 0);
    SCabinetPackInfo b = Package(4, 1);
    SCabinetPackInfo c = Package(6, 2);
    lib.AddPackage(a);
    lib.AddPackage(b);
    lib.AddPackage(c);
    lib.AddPackageParam(TypeRecord(1, Id(9)));
    EXPECT_TRUE(lib.DeletePackage(Id(9)));
    EXPECT_FALSE(lib.DeletePackage(Id(9)));
    EXPECT_EQ(lib.GetPackageZOrder(Id(4)), 0);
    EXPECT_EQ(lib.GetPackageZOrder(Id(6)), 1);
    EXPECT_EQ(lib.GetPackageAt(0).PackId, Id(4));
    EXPECT_EQ(lib.GetPackage(Id(6)).Name, "P6");

    // The deleted package's type map stays, empty.
    CabinetTypeMap map;
    EXPECT_TRUE(lib.GetPackageMap(map));
    ASSERT_EQ(map.count(Id(9)), 1u);
    EXPECT_TRUE(map[Id(9)].empty());
    EXPECT_EQ(lib.GetCabinetTypeCount(), 0);
}

// A package imported again keeps its place and waits for its types anew.
TEST(CabinetLibraryDataTest, ReimportKeepsTheOrderAndEmptiesTypes)
{
    CCabinetLibraryData lib;
    SCabinetPackInfo p = Package(3, 2);
    lib.AddPackage(p);
    lib.AddPackageParam(TypeRecord(1, Id(3)));
    lib.AddPackageParam(TypeRecord(2, Id(3)));
    EXPECT_EQ(lib.GetPackageTypeCount(Id(3)), 2);

    SCabinetPackInfo again = Package(3, 7);
    again.Name = "renamed";
    EXPECT_TRUE(lib.AddPackage(again));
    EXPECT_EQ(again.order, 2);
    EXPECT_EQ(lib.GetPackageZOrder(Id(3)), 2);
    EXPECT_EQ(lib.GetPackage(Id(3)).Name, "renamed");
    EXPECT_EQ(lib.GetPackageTypeCount(Id(3)), 0);
    lib.AddPackageParam(TypeRecord(1, Id(3)));
    EXPECT_EQ(lib.GetPackageTypeCount(Id(3)), 1);
    EXPECT_EQ(lib.GetPackageRecordById(Id(3), 1).paramName, "type 1");
}

// Cabinets of a type use the selected record, else the first package's.
TEST(CabinetLibraryDataTest, SelectedRecordOfAType)
{
    CCabinetLibraryData lib;
    SCabinetParam first = TypeRecord(0x12, Id(1));
    first.bFirstUse = false;
    first.paramName = "first";
    SCabinetParam second = TypeRecord(0x12, Id(2));
    second.bFirstUse = true;
    second.paramName = "second";
    lib.AddPackageParam(first);
    lib.AddPackageParam(second);
    EXPECT_EQ(lib.GetPackageRecordAt(0x12).paramName, "second");

    EXPECT_TRUE(lib.SelectParamPackage(0x12, Id(1)));
    EXPECT_EQ(lib.GetPackageRecordAt(0x12).paramName, "first");
    EXPECT_FALSE(lib.GetPackageRecordById(Id(2), 0x12).bFirstUse);

    // Nothing selected: the first package in id order.
    lib.SelectParamPackage(0x12, Id(7));
    EXPECT_EQ(lib.GetPackageRecordAt(0x12).paramName, "first");
    EXPECT_EQ(lib.GetPackageRecordAt(0x13).paramID, 0u);
}

// The size of a type: the first defining package's, 128 x 128 otherwise.
TEST(CabinetLibraryDataTest, SizeOfAType)
{
    CCabinetLibraryData lib;
    EXPECT_EQ(lib.GetCabinetTypeSize(5), tqmodel::PackPair(128, 128));
    SCabinetParam p = TypeRecord(5, Id(2));
    p.width = 320;
    p.height = 160;
    lib.AddPackageParam(p);
    p.packID = Id(3);
    p.width = 1;
    lib.AddPackageParam(p);
    EXPECT_EQ(lib.GetCabinetTypeSize(5), tqmodel::PackPair(320, 160));
}

// A measured gamut goes into the first defining package's record only.
TEST(CabinetLibraryDataTest, GamutOfAType)
{
    CCabinetLibraryData lib;
    SPColorGamutInfo gamut;
    EXPECT_FALSE(lib.SetCabinetTypeGamut(5, gamut));
    lib.AddPackageParam(TypeRecord(5, Id(2)));
    lib.AddPackageParam(TypeRecord(5, Id(3)));
    EXPECT_TRUE(lib.SetCabinetTypeGamut(5, gamut));
    EXPECT_FALSE(lib.SetCabinetTypeGamut(5, gamut));
    EXPECT_EQ(lib.GetPackageRecordById(Id(2), 5).colorSpace.achievaleGreenL, double(gamut.gb));
    EXPECT_EQ(lib.GetPackageRecordById(Id(3), 5).colorSpace.achievaleGreenL, 100.0);

    // A value that is not a number refuses the gamut whole.
    SPColorGamutInfo broken = gamut;
    broken.wy = std::numeric_limits<float>::quiet_NaN();
    broken.gb = gamut.gb + 1.0f;
    EXPECT_FALSE(lib.SetCabinetTypeGamut(5, broken));
    EXPECT_EQ(lib.GetPackageRecordById(Id(2), 5).colorSpace.achievaleGreenL, double(gamut.gb));
    EXPECT_EQ(lib.GetPackageRecordById(Id(2), 5).colorSpace.achievaleWhiteY, double(gamut.wy));
}

// Restoring the defaults keeps the built-in packages, numbered by their old
// order; equal order values keep package-id order.
TEST(CabinetLibraryDataTest, RestoreDefaultPackages)
{
    CCabinetLibraryData lib;
    SCabinetPackInfo x = Package(1, 2, true);
    SCabinetPackInfo y = Package(2, 0, false);
    SCabinetPackInfo z = Package(3, 5, true);
    for (SCabinetPackInfo* p : {&x, &y, &z})
        lib.AddPackage(*p);
    lib.AddPackageParam(TypeRecord(8, Id(2)));
    EXPECT_TRUE(lib.RestoreDefaultPackages());
    EXPECT_EQ(lib.GetPackageCount(), 2);
    EXPECT_EQ(lib.GetPackageZOrder(Id(1)), 0);
    EXPECT_EQ(lib.GetPackageZOrder(Id(3)), 1);
    EXPECT_EQ(lib.GetPackage(Id(2)).PackId, SUUID());
    EXPECT_EQ(lib.GetPackageTypeCount(Id(2)), 0);

    // Two built-in packages with one order value both stay, in id order.
    SCabinetPackInfo w = Package(2, 1, true);
    SCabinetPackInfo v = Package(9, 1, true);
    lib.AddPackage(v);
    lib.AddPackage(w);
    EXPECT_TRUE(lib.RestoreDefaultPackages());
    EXPECT_EQ(lib.GetPackageCount(), 4);
    EXPECT_EQ(lib.GetPackageZOrder(Id(1)), 0);
    EXPECT_EQ(lib.GetPackageZOrder(Id(2)), 1);
    EXPECT_EQ(lib.GetPackageZOrder(Id(3)), 2);
    EXPECT_EQ(lib.GetPackageZOrder(Id(9)), 3);
}

// Absent packages and indexes out of range give defaults and create nothing.
TEST(CabinetLibraryDataTest, AbsentPackagesGiveDefaults)
{
    CCabinetLibraryData lib;
    EXPECT_FALSE(lib.ClearPackages());
    SCabinetPackInfo p = Package(1, 0);
    lib.AddPackage(p);
    for (int32_t index : {-1, 1, 1000}) {
        const SCabinetPackInfo none = lib.GetPackageAt(index);
        EXPECT_EQ(none.PackId, SUUID()) << index;
        EXPECT_TRUE(none.Name.empty());
    }
    EXPECT_EQ(lib.GetPackage(Id(5)).PackId, SUUID());
    EXPECT_FALSE(lib.SetPackageZOrder(Id(5), 3));
    EXPECT_TRUE(lib.SetPackageZOrder(Id(1), 0));  // true whenever it exists
    EXPECT_EQ(lib.GetPackageZOrder(Id(5)), 0);
    EXPECT_EQ(lib.GetPackageTypeCount(Id(5)), 0);
    EXPECT_EQ(lib.GetPackageRecordById(Id(5), 1).paramID, 0u);
    EXPECT_EQ(lib.GetPackageRecordById(Id(5), 1).width, 128);
    EXPECT_EQ(lib.GetPackageCount(), 1);
    CabinetTypeMap map;
    lib.GetPackageMap(map);
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(lib.Touch());
    EXPECT_EQ(lib.Reserved(), 0);
    EXPECT_TRUE(lib.ClearPackages());
    EXPECT_EQ(lib.GetPackageCount(), 0);
}
