// Protects the row record the calibration-data lists share: which fields
// make two rows equal (and hash alike), the status cell's value with its
// default, and which serial numbers may name a coefficient file.
#include "calibration/CaliRowInfo.h"
#include "calibration/CaliRows.h"

#include <QHash>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

namespace tqtest {
namespace {

SCaliRowInfo SampleCaliRow()
{
    SCaliRowInfo row;
    row.sType = "T";
    row.sCabinetSN = "C1";
    row.sModuleSN = "M1";
    row.iCabinetWidth = 256;
    row.iCabinetHeight = 64;
    row.iPort = 1;
    row.iStringPos = 2;
    row.iJxIndex = 3;
    row.iInIndex = 1;
    row.iOffsetX = 64;
    row.iOffsetY = 32;
    row.iModuleWidth = 64;
    row.iModuleHeight = 32;
    row.iModuleRow = 1;
    row.iModuleColumn = 1;
    row.strFileName = "f";
    row.strFilePath = "/p/f";
    row.iStatus = 1;
    row.strStatus = "Succeeded";
    return row;
}

// The check mark and the three list-wide flags do not count; every other
// field does, and equal rows hash alike.
TEST(CaliRowInfoTest, EqualityLeavesOutTheCheckMarkAndTheSharedFlags)
{
    const SCaliRowInfo base = SampleCaliRow();
    const std::function<void(SCaliRowInfo&)> ignored[] = {
        [](SCaliRowInfo& r) { r.bChecked = true; },
        [](SCaliRowInfo& r) { r.bFileFound = true; },
        [](SCaliRowInfo& r) { r.bFCCLChip = true; },
        [](SCaliRowInfo& r) { r.bFCCLChipSpecial = true; },
    };
    for (const auto& change : ignored) {
        SCaliRowInfo other = base;
        change(other);
        EXPECT_EQ(other, base);
        EXPECT_EQ(qHash(other), qHash(base));
    }
    const std::function<void(SCaliRowInfo&)> counted[] = {
        [](SCaliRowInfo& r) { r.sType = "U"; },          [](SCaliRowInfo& r) { r.sCabinetSN = "C2"; },
        [](SCaliRowInfo& r) { r.sModuleSN = "M2"; },     [](SCaliRowInfo& r) { r.iCabinetWidth = 1; },
        [](SCaliRowInfo& r) { r.iCabinetHeight = 1; },   [](SCaliRowInfo& r) { r.iPort = 0; },
        [](SCaliRowInfo& r) { r.iStringPos = 0; },       [](SCaliRowInfo& r) { r.bSupportMultiCali = true; },
        [](SCaliRowInfo& r) { r.iJxIndex = 0; },         [](SCaliRowInfo& r) { r.iInIndex = 0; },
        [](SCaliRowInfo& r) { r.iOffsetX = 0; },         [](SCaliRowInfo& r) { r.iOffsetY = 0; },
        [](SCaliRowInfo& r) { r.iModuleWidth = 1; },     [](SCaliRowInfo& r) { r.iModuleHeight = 1; },
        [](SCaliRowInfo& r) { r.iModuleRow = 0; },       [](SCaliRowInfo& r) { r.iModuleColumn = 0; },
        [](SCaliRowInfo& r) { r.strFileName = "g"; },    [](SCaliRowInfo& r) { r.strFilePath = "/q"; },
        [](SCaliRowInfo& r) { r.iStatus = 2; },          [](SCaliRowInfo& r) { r.strStatus = "Fail"; },
    };
    int index = 0;
    for (const auto& change : counted) {
        SCOPED_TRACE(index++);
        SCaliRowInfo other = base;
        change(other);
        EXPECT_NE(other, base);
    }
}

// Defaults as the lists expect them, and a cell value that is no status
// reads as {0, "N/A"}.
TEST(CaliRowInfoTest, DefaultsAndStatusCellValue)
{
    const SCaliRowInfo row;
    EXPECT_EQ(row.iStringPos, -1);
    EXPECT_EQ(row.iModuleRow, -1);
    EXPECT_EQ(row.iModuleColumn, -1);
    EXPECT_EQ(row.strStatus, "N/A");
    EXPECT_FALSE(row.bChecked);

    SCaliRowInfo failed = SampleCaliRow();
    failed.iStatus = 2;
    failed.strStatus = "Fail";
    const SRowStatusInfo back = tqcali::RowStatusOf(tqcali::RowStatusValue(failed));
    EXPECT_EQ(back.iStatus, 2);
    EXPECT_EQ(back.strText, "Fail");
    EXPECT_EQ(QMetaType::type("SRowStatusInfo"), qMetaTypeId<SRowStatusInfo>());
    for (const QVariant& other : {QVariant(), QVariant(7), QVariant(QStringLiteral("Fail"))}) {
        const SRowStatusInfo status = tqcali::RowStatusOf(other);
        EXPECT_EQ(status.iStatus, 0);
        EXPECT_EQ(status.strText, "N/A");
    }
}

// Serial numbers come from the cards and become file names.
TEST(CaliRowInfoTest, OnlyPlainSerialNumbersNameFiles)
{
    const struct {
        const char* serial;
        bool safe;
    } cases[] = {
        {"AB-12_x", true}, {"0", true},     {"", false},   {"../x", false}, {"a/b", false},
        {"..", false},     {"a b", false},  {"a.b", false}, {"\xc3\xa9", false}, {"a\\b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(tqcali::IsFileSafeSerial(c.serial), c.safe);
    }
}

} // namespace
} // namespace tqtest
