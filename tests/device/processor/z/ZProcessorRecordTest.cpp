// Z-family processor record layout: the byte position of every group is
// what other programs reading the record by pointer rely on.
#include "TQHVNDevice/ZProcessorRecord.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>

namespace {

// The record's fields in order with their widths in bytes, written out from
// the record's published layout (not from the struct). Lists and groups are
// one row each; "-" rows are reserved bytes.
struct Row {
    const char* name;
    size_t width;
};

const Row kLayout[] = {
    {"processorNumber", 4},
    {"typeCode", 4},
    {"firmwareVersion", 2},
    {"listACount", 1},
    {"listBCount", 1},
    {"listCCount", 1},
    {"-", 1},
    {"listA", 16 * 16},
    {"-", 2},
    {"listB", 16 * 20},
    {"listC", 16 * 4},
    // naming
    {"naming", 96},
    {"productTypeFlag0", 1},
    {"productTypeFlag1", 1},
    {"customProductType", 16},
    {"namingByte", 1},
    {"namingBytes", 12},
    {"-", 1},
    {"block4Value", 8},
    // picture settings
    {"picture", 8},
    {"pictureWord2", 8},
    {"colourTemperature", 2},
    {"pictureByte28", 1},
    {"pictureFlag26", 1},
    {"pictureGroups29", 48},
    {"pictureByte81", 1},
    {"-", 3},
    {"pictureValues82", 32},
    {"pictureByte114", 1},
    {"-", 1},
    {"pictureValue115", 2},
    {"pictureFlag125", 1},
    {"pictureByte130", 1},
    {"-", 2},
    {"pictureGroups131", 48},
    // port map and areas
    {"portMap", 3},
    {"portAttributes", 45},
    {"portValues", 44 * 2},
    {"portMapExtra", 1},
    {"-", 1},
    {"portAreas", 44 * 8},
    // inputs
    {"inputCount", 1},
    {"inputKinds", 21},
    {"inputs", 32 * 28},
    {"block9", 32 * 12},
    {"block12", 4 * 64},
    // block 13
    {"block13", 2},
    {"-", 2},
    {"block13U32At10", 4},
    {"block13Byte14", 1},
    {"-", 1},
    {"block13U32At15", 4},
    {"block13Bytes28", 8},
    {"-", 2},
    {"block10", 32 * 20},
    {"detail37", 32 * 8},
    // block 14
    {"block14", 1},
    {"-", 3},
    {"block14U32s", 12},
    {"block14U16", 2},
    {"-", 2},
    // block 15
    {"block15", 2},
    {"block15Masks", 4},
    {"block15Bytes", 16},
    {"block15U16At35", 2},
    {"block15U32At27", 4},
    {"outputs", 33 * 268},
    {"-", 20},
    {"block17", 1},
    {"-", 3},
    {"block17Bytes", 16},
    {"block18", 44 * 4},
    {"-", 80},
    {"detail19", 16 * 48},
    {"detail20Count", 1},
    {"detail20", 16 * 40},
    {"-", 1},
    {"statusByteAt73", 2},
    {"statusByteAt74", 2},
    {"block25Count", 2},
    {"block25", 4 * 14},
    // detail 35
    {"detail35", 1},
    {"-", 1},
    {"detail35Values", 4},
    {"detail35Bytes", 128},
    {"-", 2},
    {"block33", 8},
    // detail 38
    {"detail38", 1},
    {"detail38Bytes", 48},
    {"detail38Byte57", 1},
    {"detail38Flags", 6},
    {"detail38Byte64", 1},
    {"detail38Flag65", 1},
    {"detail38U16", 2},
    {"detail38Byte68", 1},
    {"-", 3},
    {"detail39ByteAt8", 4},
    {"detail39ByteAt9", 4},
    {"detail39", 4 * 96},
    {"detail46ByteAt8", 12},
    {"detail46", 16 * 188},
    {"detail47U32At8", 4},
    {"detail47U16At12", 4},
    {"detail47", 4 * 272},
    {"-", 5},
    {"detail48U32At13", 4},
    {"detail48ByteAt17", 1},
    {"-", 2},
    {"detail48", 10 * 16},
    {"block41", 32 * 4},
    // detail 43
    {"detail43", 1},
    {"-", 1},
    {"detail43Length", 2},
    {"detail43Data", 32},
    // detail 44
    {"detail44", 2},
    {"detail44Bytes", 256},
    {"detail44U16At266", 2},
    {"detail44U32At268", 4},
    {"detail44Entries", 64 * 12},
    // detail 45
    {"detail45", 1},
    {"-", 1},
    {"detail45Entries", 64 * 16},
    {"detail19Value", 4},
    {"block10Value", 4},
    {"-", 2},
    // status
    {"status", 8},
    {"statusWordB", 8},
    {"portCount", 1},
    {"statusU32At33", 4},
    {"statusU16At37", 2},
    {"statusFlag39", 1},
    {"statusU16At40", 2},
    {"statusBytes42", 8},
    {"bitDepthCode", 1},
    {"-", 1},
    {"statusU32At51", 4},
    {"statusU16At55", 2},
    {"frameRateIndex", 1},
    {"-", 1},
    {"statusByteAt57", 2},
    {"statusU16At59", 2},
    {"statusU32At61", 4},
    {"statusByte94", 1},
    {"-", 3},
    {"statusU32At65", 4},
    {"statusByte103", 1},
    {"-", 3},
    {"statusU32At90", 4},
    {"statusU32At75", 4},
    {"statusByte89", 1},
    {"-", 1},
    {"statusByte98", 1},
    {"statusByte100", 1},
    {"statusU16At101", 2},
    // detail 49
    {"detail49", 1},
    {"-", 1},
    {"detail49Bytes", 8},
    {"detail49U32", 4},
    // detail 21
    {"detail21", 8},
    {"detail21U32s", 8},
    {"detail21Flag", 1},
    {"detail21Bytes", 8},
    {"detail21U32At41", 4},
    {"detail21U16At45", 2},
    {"detail21Byte47", 1},
    {"detail21U32At48", 4},
    {"reserved13", 13},
    {"statusByteAt110", 1},
    {"flags", 58},
    {"statusByte108Set", 1},
    {"statusByte113Set", 1},
    {"-", 2},
};

std::map<std::string, size_t> ExpectedOffsets(size_t* total)
{
    std::map<std::string, size_t> at;
    size_t pos = 0;
    for (const Row& row : kLayout) {
        if (std::string(row.name) != "-")
            at[row.name] = pos;
        pos += row.width;
    }
    *total = pos;
    return at;
}

} // namespace

// The record's size and the offset of at least one field of every group
// match the published layout.
TEST(ZProcessorRecord, LayoutMatchesPublishedTable)
{
    size_t total = 0;
    const std::map<std::string, size_t> at = ExpectedOffsets(&total);
    EXPECT_EQ(sizeof(SZProcessorRecord), total);

    struct Check {
        const char* name;
        size_t actual;
    };
    const Check checks[] = {
        {"processorNumber", offsetof(SZProcessorRecord, processorNumber)},
        {"typeCode", offsetof(SZProcessorRecord, typeCode)},
        {"firmwareVersion", offsetof(SZProcessorRecord, firmwareVersion)},
        {"listCCount", offsetof(SZProcessorRecord, listCCount)},
        {"listA", offsetof(SZProcessorRecord, listA)},
        {"listB", offsetof(SZProcessorRecord, listB)},
        {"listC", offsetof(SZProcessorRecord, listC)},
        {"naming", offsetof(SZProcessorRecord, naming)},
        {"customProductType", offsetof(SZProcessorRecord, naming) + offsetof(SZNamingGroup, customProductType)},
        {"namingBytes", offsetof(SZProcessorRecord, naming) + offsetof(SZNamingGroup, bytesAt122)},
        {"block4Value", offsetof(SZProcessorRecord, block4Value)},
        {"picture", offsetof(SZProcessorRecord, picture)},
        {"colourTemperature", offsetof(SZProcessorRecord, picture) + offsetof(SZPictureGroup, colourTemperature)},
        {"pictureValues82", offsetof(SZProcessorRecord, picture) + offsetof(SZPictureGroup, valuesAt82)},
        {"pictureValue115", offsetof(SZProcessorRecord, picture) + offsetof(SZPictureGroup, u16At115)},
        {"pictureGroups131", offsetof(SZProcessorRecord, picture) + offsetof(SZPictureGroup, groupsAt131)},
        {"portMap", offsetof(SZProcessorRecord, portMap)},
        {"portAttributes", offsetof(SZProcessorRecord, portMap) + offsetof(SZPortMap, attributes)},
        {"portValues", offsetof(SZProcessorRecord, portMap) + offsetof(SZPortMap, values)},
        {"portMapExtra", offsetof(SZProcessorRecord, portMap) + offsetof(SZPortMap, extraByte)},
        {"portAreas", offsetof(SZProcessorRecord, portAreas)},
        {"inputCount", offsetof(SZProcessorRecord, inputCount)},
        {"inputs", offsetof(SZProcessorRecord, inputs)},
        {"block9", offsetof(SZProcessorRecord, block9)},
        {"block12", offsetof(SZProcessorRecord, block12)},
        {"block13", offsetof(SZProcessorRecord, block13)},
        {"block13U32At15", offsetof(SZProcessorRecord, block13) + offsetof(SZBlock13Group, u32At15)},
        {"block10", offsetof(SZProcessorRecord, block10)},
        {"detail37", offsetof(SZProcessorRecord, detail37)},
        {"block14", offsetof(SZProcessorRecord, block14)},
        {"block14U16", offsetof(SZProcessorRecord, block14) + offsetof(SZBlock14Group, u16At21)},
        {"block15", offsetof(SZProcessorRecord, block15)},
        {"block15U32At27", offsetof(SZProcessorRecord, block15) + offsetof(SZBlock15Group, u32At27)},
        {"outputs", offsetof(SZProcessorRecord, outputs)},
        {"block17", offsetof(SZProcessorRecord, block17)},
        {"block18", offsetof(SZProcessorRecord, block18)},
        {"detail19", offsetof(SZProcessorRecord, detail19)},
        {"detail20Count", offsetof(SZProcessorRecord, detail20Count)},
        {"detail20", offsetof(SZProcessorRecord, detail20)},
        {"statusByteAt73", offsetof(SZProcessorRecord, statusByteAt73)},
        {"block25Count", offsetof(SZProcessorRecord, block25Count)},
        {"block25", offsetof(SZProcessorRecord, block25)},
        {"detail35", offsetof(SZProcessorRecord, detail35)},
        {"detail35Bytes", offsetof(SZProcessorRecord, detail35) + offsetof(SZDetail35Group, bytesAt15)},
        {"block33", offsetof(SZProcessorRecord, block33)},
        {"detail38", offsetof(SZProcessorRecord, detail38)},
        {"detail38Flags", offsetof(SZProcessorRecord, detail38) + offsetof(SZDetail38Group, bytes58Set)},
        {"detail38Byte68", offsetof(SZProcessorRecord, detail38) + offsetof(SZDetail38Group, byteAt68)},
        {"detail39ByteAt8", offsetof(SZProcessorRecord, detail39ByteAt8)},
        {"detail39", offsetof(SZProcessorRecord, detail39)},
        {"detail46ByteAt8", offsetof(SZProcessorRecord, detail46ByteAt8)},
        {"detail46", offsetof(SZProcessorRecord, detail46)},
        {"detail47U32At8", offsetof(SZProcessorRecord, detail47U32At8)},
        {"detail47", offsetof(SZProcessorRecord, detail47)},
        {"detail48U32At13", offsetof(SZProcessorRecord, detail48U32At13)},
        {"detail48", offsetof(SZProcessorRecord, detail48)},
        {"block41", offsetof(SZProcessorRecord, block41)},
        {"detail43", offsetof(SZProcessorRecord, detail43)},
        {"detail43Length", offsetof(SZProcessorRecord, detail43) + offsetof(SZDetail43Group, dataLength)},
        {"detail43Data", offsetof(SZProcessorRecord, detail43) + offsetof(SZDetail43Group, data)},
        {"detail44", offsetof(SZProcessorRecord, detail44)},
        {"detail44U32At268", offsetof(SZProcessorRecord, detail44) + offsetof(SZDetail44Group, u32At268)},
        {"detail44Entries", offsetof(SZProcessorRecord, detail44) + offsetof(SZDetail44Group, entries)},
        {"detail45", offsetof(SZProcessorRecord, detail45)},
        {"detail45Entries", offsetof(SZProcessorRecord, detail45) + offsetof(SZDetail45Group, entries)},
        {"detail19Value", offsetof(SZProcessorRecord, detail19Value)},
        {"block10Value", offsetof(SZProcessorRecord, block10Value)},
        {"status", offsetof(SZProcessorRecord, status)},
        {"portCount", offsetof(SZProcessorRecord, status) + offsetof(SZStatusGroup, portCount)},
        {"bitDepthCode", offsetof(SZProcessorRecord, status) + offsetof(SZStatusGroup, bitDepthCode)},
        {"frameRateIndex", offsetof(SZProcessorRecord, status) + offsetof(SZStatusGroup, frameRateIndex)},
        {"statusByte94", offsetof(SZProcessorRecord, status) + offsetof(SZStatusGroup, byteAt94)},
        {"statusU16At101", offsetof(SZProcessorRecord, status) + offsetof(SZStatusGroup, u16At101)},
        {"detail49", offsetof(SZProcessorRecord, detail49)},
        {"detail49U32", offsetof(SZProcessorRecord, detail49) + offsetof(SZDetail49Group, u32At17)},
        {"detail21", offsetof(SZProcessorRecord, detail21)},
        {"detail21Flag", offsetof(SZProcessorRecord, detail21) + offsetof(SZDetail21Group, byte32Bit0)},
        {"detail21U32At48", offsetof(SZProcessorRecord, detail21) + offsetof(SZDetail21Group, u32At48)},
        {"reserved13", offsetof(SZProcessorRecord, reserved21828)},
        {"statusByteAt110", offsetof(SZProcessorRecord, statusByteAt110)},
        {"flags", offsetof(SZProcessorRecord, flags)},
        {"statusByte108Set", offsetof(SZProcessorRecord, statusByte108Set)},
        {"statusByte113Set", offsetof(SZProcessorRecord, statusByte113Set)},
    };
    for (const Check& c : checks) {
        const auto it = at.find(c.name);
        ASSERT_NE(it, at.end()) << c.name;
        EXPECT_EQ(c.actual, it->second) << c.name;
    }
}

// Entries of the lists keep their own published sizes and field positions.
TEST(ZProcessorRecord, ListEntryLayouts)
{
    EXPECT_EQ(offsetof(SZListAEntry, u16At1), 2u);
    EXPECT_EQ(offsetof(SZListAEntry, u16At13), 14u);
    EXPECT_EQ(offsetof(SZListBEntry, u32At9), 12u);
    EXPECT_EQ(offsetof(SZListBEntry, u16At13), 16u);
    EXPECT_EQ(offsetof(SZInputRecord, frameRate), 16u);
    EXPECT_EQ(offsetof(SZInputRecord, statusBit1), 22u);
    EXPECT_EQ(offsetof(SZBlock12Group, subEntries), 8u);
    EXPECT_EQ(offsetof(SZBlock10Entry, floatAt1), 4u);
    EXPECT_EQ(offsetof(SZOutputRecord, byte7Bit3), 10u);
    EXPECT_EQ(offsetof(SZOutputRecord, data), 12u);
    EXPECT_EQ(offsetof(SZBlock25Entry, bytesAt6), 5u);
    EXPECT_EQ(offsetof(SZDetail39Group, u16At20), 24u);
    EXPECT_EQ(offsetof(SZDetail47Entry, bytesAt7), 16u);
    EXPECT_EQ(offsetof(SZDetail48Entry, u32At16), 12u);
    EXPECT_EQ(offsetof(SZDetail44Entry, u16At6), 6u);
    EXPECT_EQ(offsetof(SZFeatureFlags, a6), 5u);
    EXPECT_EQ(offsetof(SZFeatureFlags, notA32), 28u);
    EXPECT_EQ(offsetof(SZFeatureFlags, b34), 50u);
}
