// Driver-IC lookups (family, channels, largest scan, grey-level calculation,
// data send type, register type, serial type, compatible chips) over all
// chip ids, against tables written from the descriptions by chip name.
#include "ExpectedLookups.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int IdOf(const expected::Chip& chip)
{
    if (chip.id >= 0)
        return chip.id;
    const int index = CHWParamRcvGeneral::FindChipName(chip.name.c_str());
    EXPECT_GE(index, 0) << "no record named " << chip.name;
    return index < 0 ? -1 : CHWParamRcvGeneral::GetChipType(index)->id;
}

// Code of `id` in a table of rows, or the fallback.
int ExpectedCode(const std::vector<expected::NamedRow>& rows, int id, int fallback)
{
    for (const auto& row : rows)
        for (const auto& chip : row.chips)
            if (IdOf(chip) == id)
                return row.code;
    return fallback;
}

std::vector<int> LookupIds()
{
    std::vector<int> ids;
    for (int id = 0; id <= 319; ++id)
        ids.push_back(id);
    ids.push_back(65535);
    return ids;
}

} // namespace

// Family codes of every id, including ids without a record.
TEST(ChipLookup, FamilyCodes)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    for (int id = -3; id <= 320; ++id) {
        int want = -1;
        for (const auto& [code, ids] : expected::FamilyCodes())
            if (ids.count(id))
                want = code;
        EXPECT_EQ(p->GetChipBaseType(id), want) << id;
    }
    EXPECT_EQ(p->GetChipBaseType(309), 1);
    EXPECT_EQ(p->GetChipBaseType(310), -1);
    EXPECT_EQ(p->GetChipBaseType(7), 3);
    EXPECT_EQ(p->GetChipBaseType(240), 15);
}

// Channels, largest scan, grey-level type, data send and register types.
TEST(ChipLookup, CodeTablesOverAllChipTypes)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    for (int id : LookupIds()) {
        p->chipType = uint16_t(id);
        EXPECT_EQ(p->GetChipChannals(), ExpectedCode(expected::ChannelRows(), id, 16)) << id;
        EXPECT_EQ(p->GetChipMaxScanMode(), ExpectedCode(expected::MaxScanRows(), id, 64)) << id;
        const int gray = id == 277 ? 16 : ExpectedCode(expected::GrayCalRows(), id, 29);
        EXPECT_EQ(p->GetGrayLevelCalType(), gray) << id;
        EXPECT_EQ(p->GetChipDataSendType(), ExpectedCode(expected::DataSendRows(), id, 0)) << id;
        EXPECT_EQ(p->GetChipRegisterType(), ExpectedCode(expected::RegisterTypeRows(), id, 0)) << id;
        int serial = 0;
        if (id == 1 || id == 2)
            serial = id;
        else if (id == 3 || id == 131 || id == 197 || id == 199)
            serial = 3;
        EXPECT_EQ(p->GetChipSerialType(), serial) << id;
        const int doubleBuf = id == 184 ? 3 : (id == 162 || id == 238) ? 2 : 0;
        EXPECT_EQ(p->GetDoubleBufRegCount(), doubleBuf) << id;
    }
    for (int id : {0, 25, 298, 309}) {
        p->chipType = uint16_t(id);
        EXPECT_EQ(p->GetChipChannals(), 16);
    }
    p->chipType = 26;
    EXPECT_EQ(p->GetChipChannals(), 40);
    p->chipType = 297;
    EXPECT_EQ(p->GetChipChannals(), 1);
}

// The extended chip type overrides some lookups.
TEST(ChipLookup, ExtendedTypeOverrides)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 16;
    EXPECT_EQ(p->GetChipMaxScanMode(), 1);
    const std::vector<std::pair<int, int>> maxScan = {{63, 1}, {113, 64}, {135, 64}, {225, 64}, {246, 64}, {258, 64},
        {260, 64}, {265, 64}, {266, 64}, {279, 64}, {287, 64}, {121, 128}, {208, 8}, {212, 16}, {233, 16}, {62, 1}};
    for (const auto& [ex, want] : maxScan) {
        p->chipTypeEx = uint16_t(ex);
        EXPECT_EQ(p->GetChipMaxScanMode(), want) << ex;
    }
    p->chipType = 0;
    p->chipTypeEx = 121;
    EXPECT_EQ(p->GetChipMaxScanMode(), 128);

    p->chipType = 118;
    p->chipTypeEx = 0;
    EXPECT_EQ(p->GetGrayLevelCalType(), 29);
    p->chipTypeEx = 118;
    EXPECT_EQ(p->GetGrayLevelCalType(), 16);
    // Without their library objects the SC66xx chips fall through to the table.
    p->chipTypeEx = 0;
    p->chipType = 148;
    EXPECT_EQ(p->GetGrayLevelCalType(), 29);

    p->chipType = 16;
    EXPECT_EQ(p->GetChipDataSendType(), 1);
    p->chipTypeEx = 87;
    EXPECT_EQ(p->GetChipDataSendType(), 2);
    p->chipTypeEx = 230;
    EXPECT_EQ(p->GetChipDataSendType(), 2);
    p->chipType = 7;
    EXPECT_EQ(p->GetChipDataSendType(), 0);
    p->chipType = 32;
    EXPECT_EQ(p->GetChipDataSendType(), 2);

    p->chipTypeEx = 0;
    p->chipType = 6;
    EXPECT_EQ(p->GetChipRegisterType(), 2);
    p->chipTypeEx = 63;
    EXPECT_EQ(p->GetChipRegisterType(), 3);
    p->chipType = 47;
    p->chipTypeEx = 0;
    EXPECT_EQ(p->GetChipRegisterType(), 4);
    p->chipTypeEx = 258;
    EXPECT_EQ(p->GetChipRegisterType(), 3);
}

// Compatible chips map to the table position of their base chip; every
// other id leaves the position alone.
TEST(ChipLookup, CompatibleChipPositions)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    ASSERT_EQ(expected::CompatibleChips().size(), 67u);
    for (int id = -2; id <= 320; ++id) {
        int base = -1;
        for (const auto& [real, b] : expected::CompatibleChips())
            if (real == id)
                base = b;
        int index = 12345;
        const int result = p->GetChipTypeExPosition(id, index);
        if (base < 0) {
            EXPECT_EQ(index, 12345) << id;
            EXPECT_EQ(result, 12345) << id;
        } else {
            ASSERT_GE(index, 0) << id;
            EXPECT_EQ(CHWParamRcvGeneral::GetChipType(index)->id, base) << id;
            EXPECT_EQ(result, index) << id;
        }
    }
}
