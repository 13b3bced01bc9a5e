// The driver-IC table: ids, names, look-ups by id, index and name, the ids
// without a record, name changes and the list of supported chips.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

std::string NameAt(int index)
{
    return CHWParamRcvGeneral::GetChiNameByType(CHWParamRcvGeneral::GetChipType(index)->id);
}

} // namespace

// 275 records, unique ids 0..309, exactly the 35 ids without a record.
TEST(ChipTypeTable, IdsAndMissingIds)
{
    ASSERT_EQ(CHWParamRcvGeneral::GetChipTypeCount(), 275);
    std::set<int> ids;
    for (int i = 0; i < 275; ++i)
        ids.insert(CHWParamRcvGeneral::GetChipType(i)->id);
    EXPECT_EQ(ids.size(), 275u);
    const std::set<int> missing = {7, 36, 37, 38, 56, 75, 77, 84, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
        112, 126, 127, 128, 144, 145, 146, 147, 166, 195, 202, 227, 236, 254, 255, 304, 306};
    for (int id = 0; id <= 309; ++id) {
        EXPECT_EQ(ids.count(id) == 0, missing.count(id) == 1) << id;
        EXPECT_EQ(CHWParamRcvGeneral::FindClipType(id) < 0, missing.count(id) == 1) << id;
    }
    EXPECT_EQ(CHWParamRcvGeneral::FindClipType(0), 0);
    EXPECT_EQ(CHWParamRcvGeneral::FindClipType(10), 274);
    EXPECT_EQ(CHWParamRcvGeneral::FindClipType(7), -1);
    EXPECT_EQ(CHWParamRcvGeneral::FindClipType(310), -1);
    EXPECT_EQ(CHWParamRcvGeneral::FindClipType(-1), -1);
    EXPECT_EQ(CHWParamRcvGeneral::GetChipType(275), nullptr);
    EXPECT_EQ(CHWParamRcvGeneral::GetChipType(-1), nullptr);
}

// Names by id and by index, and exact, case-sensitive search by name.
TEST(ChipTypeTable, NamesAndNameSearch)
{
    const struct {
        int id;
        const char* name;
    } samples[] = {{0, "Conventional chip"}, {1, "Conventional serial(RGB)"}, {14, "Single & Double Color"},
        {133, "ICN2053"}, {247, "FM6356"}, {211, "SM16813P/SCICT2023"}, {279, "ICND2153P/ICND2159"},
        {309, "ICND3065"}, {10, "MY9868"}, {240, "Intelligent Setting"}};
    for (const auto& s : samples) {
        EXPECT_EQ(CHWParamRcvGeneral::GetChiNameByType(s.id), s.name);
        const int index = CHWParamRcvGeneral::FindChipName(s.name);
        ASSERT_GE(index, 0) << s.name;
        EXPECT_EQ(CHWParamRcvGeneral::GetChipType(index)->id, s.id);
    }
    EXPECT_EQ(NameAt(CHWParamRcvGeneral::FindClipType(133)), "ICN2053");
    EXPECT_EQ(CHWParamRcvGeneral::FindChipName("icn2053"), -1);
    EXPECT_EQ(CHWParamRcvGeneral::FindChipName("ICN205"), -1);
    EXPECT_EQ(CHWParamRcvGeneral::FindChipName(nullptr), -1);
    EXPECT_EQ(CHWParamRcvGeneral::GetChiNameByType(255), "");
    EXPECT_EQ(CHWParamRcvGeneral::GetChiNameByType(-4), "");
}

// The set names itself after its extended type, else its chip type.
TEST(ChipTypeTable, ParameterSetChipName)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 133;
    p->chipTypeEx = 247;
    EXPECT_EQ(p->GetChipTypeName(), "FM6356");
    p->chipTypeEx = 0;
    EXPECT_EQ(p->GetChipTypeName(), "ICN2053");
    p->chipType = 7;
    EXPECT_EQ(p->GetChipTypeName(), "");

    p->chipType = 133;
    char buffer[16];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(p->GetShowChipTypeName(buffer, 4), 0);
    EXPECT_EQ(std::string(buffer, 5), "ICN2x");
    std::memset(buffer, 0, sizeof(buffer));
    EXPECT_EQ(p->GetShowChipTypeName(buffer, 15), 0);
    EXPECT_STREQ(buffer, "ICN2053");
    EXPECT_EQ(p->GetShowChipTypeName(nullptr, 4), int(0xE0830000u));
    EXPECT_EQ(p->GetShowChipTypeName(buffer, -1), int(0xE0830000u));
}

// Replacing a name lasts for the process, takes up to 62 units, empties the
// name when longer, and ignores bad indexes and null names; the process
// locale is never touched.
TEST(ChipTypeTable, InitChipName)
{
    const char* localeBefore = std::setlocale(LC_ALL, nullptr);
    const std::string before = localeBefore ? localeBefore : "";
    const int index = CHWParamRcvGeneral::FindClipType(133);
    const std::string name62(62, 'A');
    CHWParamRcvGeneral::InitChipName(index, name62.c_str());
    EXPECT_EQ(NameAt(index), name62);
    CHWParamRcvGeneral::InitChipName(index, "Ünïcödé 2053");
    EXPECT_EQ(NameAt(index), "Ünïcödé 2053");
    EXPECT_EQ(CHWParamRcvGeneral::FindChipName("Ünïcödé 2053"), index);
    CHWParamRcvGeneral::InitChipName(index, std::string(63, 'B').c_str());
    EXPECT_EQ(NameAt(index), "");
    CHWParamRcvGeneral::InitChipName(index, nullptr);
    CHWParamRcvGeneral::InitChipName(275, "X");
    CHWParamRcvGeneral::InitChipName(-1, "X");
    EXPECT_EQ(NameAt(274), "MY9868");
    CHWParamRcvGeneral::InitChipName(index, "ICN2053");
    EXPECT_EQ(NameAt(index), "ICN2053");
    const char* localeAfter = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(before, localeAfter ? localeAfter : "");
}

// Supported-chip lists: serial group shown once without its bracket, a
// comma for every entry after the first that adds text, 0xFE escapes.
TEST(ChipTypeTable, SupportChipNames)
{
    const unsigned char serial[] = {0, 1, 2};
    EXPECT_EQ(CHWParamRcvGeneral::GetSupportChipNames(serial, 3), "Conventional chip,Conventional serial");
    const unsigned char escaped[] = {0xFE, 0x01, 0x35};
    EXPECT_EQ(CHWParamRcvGeneral::GetSupportChipNames(escaped, 1), "ICND3065");
    const unsigned char missingFirst[] = {7, 133};
    EXPECT_EQ(CHWParamRcvGeneral::GetSupportChipNames(missingFirst, 2), ",ICN2053");
    const unsigned char serialLater[] = {3, 2};
    EXPECT_EQ(CHWParamRcvGeneral::GetSupportChipNames(serialLater, 2), "Conventional serial");
    EXPECT_EQ(CHWParamRcvGeneral::GetSupportChipNames(serial, 0), "");
    EXPECT_EQ(CHWParamRcvGeneral::GetSupportChipNames(nullptr, 3), "");
    // The bounded form stops at the end of the list instead of reading past it.
    const unsigned char cut[] = {133, 0xFE, 0x01};
    EXPECT_EQ(CHWParamRcvGeneral::GetSupportChipNames(cut, 2, sizeof(cut)), "ICN2053");
    EXPECT_EQ(CHWParamRcvGeneral::GetSupportChipNames(cut, 5, 1), "ICN2053");
}
