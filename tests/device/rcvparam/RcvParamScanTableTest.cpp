// Scan tables of the parameter set: the scan-table text file, the default
// table with its chip-family branches and row orders, the double-buffer and
// MBI5124-type records, the SC6618-multi switch pass, the multi-refresh
// styles with their rearrangement and the flat calibration table.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chip/AXS6018Lib.h"
#include "chip/SC6618MultiLib.h"
#include "platform/UserFolders.h"
#include "chipcalc/scan/ScanCalculator.h"
#include "rcvparam/ScanTableText.h"
#include "support/AssertCapture.h"
#include "support/ChipParamSet.h"
#include "support/FakeChipLibFolder.h"
#include "support/TempHome.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtest::ChipParamSet;
using namespace scantext;
using Steps = std::vector<std::pair<int, uint32_t>>;
using Groups = std::vector<std::pair<int, int>>;


Steps StepsOf(const SScanTable& t, int count)
{
    Steps out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(StepBit(t, i), StepDuration(t, i));
    return out;
}

Groups GroupsOf(const SScanTable& t, int count)
{
    Groups out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(GroupFirst(t, i), GroupLast(t, i));
    return out;
}

std::vector<int> OrderOf(const SScanTable& t, int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(t.order[i]);
    return out;
}

void Read(const std::string& text, SScanTable& t)
{
    ReadScanTableText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), t);
}

bool AllZero(const uint8_t* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The sections of the text file: steps with a repeated duration, groups
// with "0,0" pairs skipped, scan order with out-of-range rows counted but
// not stored, blanks removed, lines before the first keyword ignored.
TEST(ScanTableText, SectionsOfTheFile)
{
    SScanTable t{};
    Read("Field\n0,12\n1,24\nSwitch\n1\n0,1\nScan\n0\n1\n", t);
    EXPECT_EQ(StepsOf(t, 3), (Steps{{0, 12}, {1, 24}, {0, 0}}));
    EXPECT_EQ(t.subFrameCount, 1);
    EXPECT_EQ(GroupsOf(t, 2), (Groups{{0, 1}, {0, 0}}));
    EXPECT_EQ(t.orderCount, 2);
    EXPECT_EQ(OrderOf(t, 2), (std::vector<int>{0, 1}));

    SScanTable s{};
    s.order[2] = 9;
    Read("Scan\n3\n1\n70\n2\n", s);
    EXPECT_EQ(s.orderCount, 4);
    EXPECT_EQ(OrderOf(s, 4), (std::vector<int>{3, 1, 9, 2}));

    SScanTable g{};
    Read("7,7\nSwitch\n2\n0,0\n1 , 2\n\n   \n0,0\n3,4\n", g);
    EXPECT_EQ(g.subFrameCount, 2);
    EXPECT_EQ(GroupsOf(g, 3), (Groups{{1, 2}, {3, 4}, {0, 0}}));

    // A step without a duration repeats the previous one (0 at first);
    // bit and duration keep their low 8 and 24 bits; CRLF lines.
    SScanTable f{};
    Read("Field\r\n5\r\n 0, 7\r\n1\r\n300,16777217\r\n", f);
    EXPECT_EQ(StepsOf(f, 4), (Steps{{5, 0}, {0, 7}, {1, 7}, {44, 1}}));
}

// A line past 29 characters is read as its first 29 and ends the file; the
// lines before it stay.
TEST(ScanTableText, LongLineEndsTheFile)
{
    SScanTable t{};
    const std::string longLine = "2,48" + std::string(36, ' ');
    ASSERT_EQ(longLine.size(), 40u);
    Read("Field\n0,12\n1,24\n" + longLine + "\n3,96\nScan\n0\n", t);
    EXPECT_EQ(StepsOf(t, 4), (Steps{{0, 12}, {1, 24}, {2, 48}, {0, 0}}));
    EXPECT_EQ(t.orderCount, 0);

    // Cut inside the number: "1,1234...": 29 characters keep 27 digits.
    SScanTable u{};
    Read("Field\n1," + std::string(38, '1') + "\n", u);
    EXPECT_EQ(StepBit(u, 0), 1);
    EXPECT_EQ(StepDuration(u, 0), uint32_t(0x7FFFFFFF) & 0xFFFFFF);
}

// Counts past the record's limits are skipped without touching the fields
// behind the steps and groups.
TEST(ScanTableText, LimitsOfTheRecord)
{
    std::string text = "Field\n";
    for (int i = 0; i < 240; ++i)
        text += std::to_string(i % 16) + ",1\n";
    text += "Switch\n40\n";
    for (int i = 0; i < 40; ++i)
        text += std::to_string(i + 1) + "," + std::to_string(i + 1) + "\n";
    text += "Scan\n";
    for (int i = 0; i < 40; ++i)
        text += std::to_string(i) + "\n";
    SScanTable t{};
    std::memset(t.secondPage + 2, 0xEE, sizeof t.secondPage - 2);
    Read(text, t);
    EXPECT_EQ(StepsOf(t, 231).back(), std::make_pair(230 % 16, uint32_t(1)));
    EXPECT_EQ(t.tableKind, 0);
    EXPECT_EQ(t.reserved, 0);
    EXPECT_EQ(t.subFrameCount, 40);
    EXPECT_EQ(GroupsOf(t, 33).back(), std::make_pair(33, 33));
    EXPECT_EQ(t.secondPage[2], 0xEE);
    EXPECT_EQ(t.orderCount, 40);
    EXPECT_EQ(t.order[31], 31);
}

// A missing file clears steps, groups 0-31 and the order of the previous
// count, keeps the group count, and says the file could not be opened; a
// null path changes nothing.
TEST(ScanTableText, LoadFromFile)
{
    tqtest::TempDir dir;
    auto p = std::make_unique<CHWParamRcvGeneral>();
    SScanTable t{};
    Read("Field\n0,12\nSwitch\n3\n0,0\n0,1\nScan\n4\n5\n", t);
    const SScanTable before = t;
    EXPECT_EQ(p->LoadFromFile(nullptr, &t), E_FAIL);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);

    const std::string path = dir.Path() + "/scan.txt";
    WriteText(path, "Field\n1,30\nScan\n7\n");
    EXPECT_EQ(p->LoadFromFile(path.c_str(), &t), 0);
    EXPECT_EQ(StepsOf(t, 2), (Steps{{1, 30}, {0, 0}}));
    EXPECT_EQ(GroupsOf(t, 1), (Groups{{0, 0}}));
    EXPECT_EQ(t.orderCount, 1);
    EXPECT_EQ(t.order[0], 7);

    EXPECT_EQ(p->LoadFromFile((dir.Path() + "/missing.txt").c_str(), &t), hvn::E_FILE_CANNOT_OPEN);
    EXPECT_TRUE(AllZero(t.fieldRecords, sizeof t.fieldRecords));
    EXPECT_TRUE(AllZero(t.switchPairs, sizeof t.switchPairs));
    EXPECT_EQ(t.orderCount, 0);
    EXPECT_EQ(t.order[0], 0);
    EXPECT_EQ(t.subFrameCount, 3);
}

// Row order of the default table by scan style, at most 32 entries stored.
TEST(RcvParamScanTable, RowOrderByStyle)
{
    const struct {
        int style;
        int n;
        int count;
        std::vector<int> order;
    } cases[] = {
        {1, 5, 5, {0, 2, 4, 1, 3}},
        {0, 4, 4, {0, 1, 2, 3}},
        {2, 3, 6, {0, 1, 2, 2, 1, 0}},
        {2, 20, 40, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                     16, 17, 18, 19, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,  8}},
    };
    for (const auto& c : cases) {
        ChipParamSet p;
        p.Chip(0).Scan(c.n).Gray(12);
        p->hrScanStyle = c.style;
        SScanTable t{};
        p->CalScanTalbeDefault(t);
        EXPECT_EQ(t.orderCount, c.count) << c.style << "/" << c.n;
        EXPECT_EQ(OrderOf(t, int(c.order.size())), c.order) << c.style << "/" << c.n;
    }
}

// The double-buffer record: group count k + 1, the order list behind the
// segment records and the line time; the MBI5124-type record the same list.
TEST(RcvParamScanTable, DoubleBufferAndMbi5124Records)
{
    ChipParamSet p;
    p.Chip(0).Scan(16).Gray(14);
    p->refreshMultipleIndex = 3;
    p->hrScanStyle = 0;
    p->hrMinOE = 100.0f;
    p->hrBaseRefresh = 3840.0f;
    SScanTableEx ex{};
    ex.bytes[0] = 0x80;
    ex.bytes[9] = 1;
    ex.bytes[12] = 3;
    p->CalScanTalbeDefault(ex);
    EXPECT_EQ(ex.bytes[7], 0x00);
    EXPECT_EQ(ex.bytes[8], 0x04);
    EXPECT_EQ(ex.bytes[3], 16);
    EXPECT_EQ(ex.bytes[4], 1);
    EXPECT_EQ(ex.bytes[5] << 8 | ex.bytes[6], 68);
    EXPECT_EQ(ex.bytes[15] << 8 | ex.bytes[16], 15666);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ex.bytes[68 + i], i);

    p->hrScanStyle = 2;
    p->refreshMultipleIndex = 255;
    tqtest::AssertCapture noTable;
    SScanTableEx_5124 ex5124{};
    p->CalScanTalbeDefault(ex5124);
    EXPECT_EQ(ex5124.bytes[7] << 8 | ex5124.bytes[8], 256);
    EXPECT_EQ(ex5124.bytes[3], 32);
    // 256 groups put the order list past the record: it is dropped, not
    // written beyond the record.
    EXPECT_EQ(ex5124.bytes[5] << 8 | ex5124.bytes[6], 256 * 12 + 20);
}

// Each chip family reaches its own calculator with the settings of the set.
TEST(RcvParamScanTable, ChipFamilyBranches)
{
    tqtest::TempHome home;
    tqtest::AssertCapture asserts;
    struct SCase {
        const char* name;
        int type;
        std::function<void(CHWParamRcvGeneral&, SScanTable&)> expected;
    };
    CScanCalculator calc;
    const SCase cases[] = {
        {"FM6128", 120,
         [&](CHWParamRcvGeneral& p, SScanTable& t) {
             calc.CalScanTable(&t, 60.0f, 32, 8, p.GetCardScanLen() / p.GetSplitSegment(), 0, 4, 24.0f, 1.0f);
         }},
        {"DP3263", 116, [&](CHWParamRcvGeneral&, SScanTable& t) { calc.SelectGrayTable(&t, 50, 2); }},
        {"D8027", 117, [&](CHWParamRcvGeneral&, SScanTable& t) { calc.FillScanTableItems(&t, true, 13); }},
        {"GW6808", 122, [&](CHWParamRcvGeneral&, SScanTable& t) { calc.FillScanTableItems(&t, true, 13); }},
        {"ICND2263", 280, [&](CHWParamRcvGeneral&, SScanTable& t) { calc.FinishScanTable(&t); }},
        {"conventional", 0,
         [&](CHWParamRcvGeneral& p, SScanTable& t) {
             SGraySegTable segments{};
             calc.CalSegmentTime(32, p.GetGrayLevel(), p.hrMinOE, p.GetCardScanLenExtra(), 4, 24.0f, 8,
                                 p.HR_GetHighRefreshStyle(), &segments);
             calc.CalGraySegTable(&t, &segments);
         }},
    };
    for (const SCase& c : cases) {
        ChipParamSet p;
        p.Chip(c.type).Scan(8).Gray(13).Clock(4);
        p->refreshMultipleIndex = 31;
        p->luminanceLevelDec = 3;
        p->scanScaleRatio = 1.0f;
        p->sumChipCurrent = 50;
        p->chipCustomPlus.bytes[25] = 0x04;
        p->hrStyleFlags = 0x10;
        p->hrMinOE = 200.0f;
        p->moduleWidth = 32;
        p->moduleHeight = 16;
        SScanTable t{};
        p->CalScanTalbeDefault(t);
        SScanTable expected{};
        c.expected(*p, expected);
        EXPECT_EQ(std::memcmp(expected.fieldRecords, t.fieldRecords, sizeof t.fieldRecords), 0) << c.name;
        EXPECT_EQ(std::memcmp(expected.switchPairs, t.switchPairs, sizeof t.switchPairs), 0) << c.name;
        EXPECT_EQ(expected.subFrameCount, t.subFrameCount) << c.name;
        EXPECT_EQ(expected.tableKind, t.tableKind) << c.name;
        EXPECT_EQ(OrderOf(t, 8), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << c.name;
    }
}

// The AXS6018 branch takes its bit order from the chip library; without the
// library the table holds no steps.
TEST(RcvParamScanTable, Axs6018BitOrderFromTheLibrary)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_axs6018", CAXS6018Lib::kLibraryPath);
    ChipParamSet p;
    p.Chip(263).Scan(4).Gray(13);
    ASSERT_TRUE(p->IsAXS6018Series());
    SScanTable none{};
    p->CalScanTalbeDefault(none);
    EXPECT_EQ(none.subFrameCount, 0);
    EXPECT_TRUE(AllZero(none.fieldRecords, 8));

    ASSERT_EQ(p->CreateAXS6018Lib(), 1);
    SScanTable t{};
    p->CalScanTalbeDefault(t);
    EXPECT_EQ(StepsOf(t, 6), (Steps{{1, 0}, {2, 0}, {3, 0}, {23, 0}, {24, 0}, {25, 0}}));
    EXPECT_EQ(GroupsOf(t, 2), (Groups{{0, 2}, {3, 5}}));
    EXPECT_EQ(OrderOf(t, 4), (std::vector<int>{0, 1, 2, 3}));
}

// SC6618 chips read "scantable.txt" from the data folder; a missing file
// leaves the steps cleared.
TEST(RcvParamScanTable, Sc6618ReadsTheDataFolderFile)
{
    tqtest::TempHome home;
    ChipParamSet p;
    p.Chip(145).Scan(2).Gray(12);
    SScanTable t{};
    p->CalScanTalbeDefault(t);
    EXPECT_TRUE(AllZero(t.fieldRecords, sizeof t.fieldRecords));
    WriteText(GetUserDataDirectory() + "scantable.txt", "Field\n3,33\nSwitch\n1\n0,0\n0,1\n");
    p->CalScanTalbeDefault(t);
    EXPECT_EQ(StepsOf(t, 2), (Steps{{3, 33}, {0, 0}}));
    EXPECT_EQ(GroupsOf(t, 1), (Groups{{0, 1}}));
    EXPECT_EQ(t.subFrameCount, 1);
    EXPECT_EQ(t.orderCount, 2);
}

// SC6618-multi: the table comes from the file the library writes in this
// computation, followed by the switch pass and the library's row reversal.
// A file left by an earlier computation is never read: without a library,
// or when the library writes none, the steps stay cleared.
TEST(RcvParamScanTable, Sc6618MultiTableFromTheLibrary)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6618multi", CSC6618MultiLib::kLibraryPath);
    const std::string file = GetUserDataDirectory() + "scantable_6618Multi.txt";
    ChipParamSet p;
    p.Chip(150).Scan(4).Gray(12);
    ASSERT_TRUE(p->IsSC6618MultiChip());

    WriteText(file, "Field\n9,99\n");
    SScanTable stale{};
    p->CalScanTalbeDefault(stale);
    EXPECT_TRUE(AllZero(stale.fieldRecords, sizeof stale.fieldRecords));
    EXPECT_EQ(OrderOf(stale, 4), (std::vector<int>{0, 1, 2, 3}));

    ASSERT_EQ(p->CreateBasicSC6618MultiLib(150, true), 1);
    folder.Reset(CSC6618MultiLib::kLibraryPath);
    folder.SetValue(CSC6618MultiLib::kLibraryPath, "GetRowReverseFlag", 1);
    SScanTable t{};
    p->CalScanTalbeDefault(t);
    EXPECT_EQ(StepsOf(t, 7), (Steps{{0, 10}, {1, 20}, {2, 40}, {3, 40}, {2, 40}, {3, 40}, {0, 0}}));
    EXPECT_EQ(GroupsOf(t, 2), (Groups{{0, 2}, {3, 5}}));
    // One switch (the fake's default): the largest bit of steps 0 and 1.
    EXPECT_EQ(t.tableKind, 1);
    EXPECT_EQ(t.orderCount, 4);
    EXPECT_EQ(OrderOf(t, 4), (std::vector<int>{3, 2, 1, 0}));
    const std::vector<std::string> calls = folder.Calls(CSC6618MultiLib::kLibraryPath);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "SetScanTxtPath(" + file + ")");

    folder.SetValue(CSC6618MultiLib::kLibraryPath, "ScanTxt.skip", 1);
    WriteText(file, "Field\n9,99\n");
    SScanTable skipped{};
    p->CalScanTalbeDefault(skipped);
    EXPECT_TRUE(AllZero(skipped.fieldRecords, sizeof skipped.fieldRecords));
}

// The switch pass: with one switch the largest bit of the first g steps;
// with m switches the step before the first column whose m bits differ;
// LS9917 chips regroup by the library's step, groups from 32 on in the
// second half of the table.
TEST(RcvParamScanTable, SwitchPass)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6618multi", CSC6618MultiLib::kLibraryPath);
    ChipParamSet p;
    p.Chip(150).Scan(4).Gray(12);
    ASSERT_EQ(p->CreateBasicSC6618MultiLib(150, true), 1);

    const auto table = [](const std::vector<int>& bits, int groups) {
        SScanTable t{};
        for (size_t i = 0; i < bits.size(); ++i)
            SetStep(t, int(i), bits[i], 1);
        t.subFrameCount = uint8_t(groups);
        return t;
    };
    const struct {
        int m;
        std::vector<int> bits;
        int groups;
        int switchBit;
    } cases[] = {
        {1, {2, 7, 3, 9}, 3, 7},          // largest of steps 0-2 only
        {0, {4, 1}, 2, 4},
        {2, {5, 6, 7, 8, 5, 6, 9, 8}, 8, 6}, // b = 4: column 2 differs (7, 9)
        {2, {5, 6, 7, 8, 5, 6, 7, 8}, 8, 0}, // all columns agree
        {4, {1, 2, 3, 4}, 4, 0},             // b = 1: nothing
    };
    for (const auto& c : cases) {
        folder.SetValue(CSC6618MultiLib::kLibraryPath, "GetControlInfor", c.m);
        SScanTable t = table(c.bits, c.groups);
        p->CalScanTalbeSwitchInfo(&t);
        EXPECT_EQ(t.tableKind, c.switchBit) << c.m;
    }
    folder.SetValue(CSC6618MultiLib::kLibraryPath, "GetControlInfor", 1);
    folder.SetResult(CSC6618MultiLib::kLibraryPath, "GetControlInfor", -1);
    SScanTable failed = table({3, 4}, 2);
    p->CalScanTalbeSwitchInfo(&failed);
    EXPECT_EQ(failed.tableKind, 0);
    folder.SetResult(CSC6618MultiLib::kLibraryPath, "GetControlInfor", 0);
    p->CalScanTalbeSwitchInfo(nullptr);

    p.Chip(153);
    ASSERT_TRUE(p->IsLS9917Series());
    folder.SetValue(CSC6618MultiLib::kLibraryPath, "GetHighBitsNumList", 2);
    SScanTable ls = table({}, 34);
    p->CalScanTalbeSwitchInfo(&ls);
    EXPECT_EQ(GroupsOf(ls, 2), (Groups{{0, 1}, {2, 3}}));
    EXPECT_EQ(GroupFirst(ls, 31), 62);
    EXPECT_EQ(ls.secondPage[0], 64);
    EXPECT_EQ(ls.secondPage[1], 65);
    EXPECT_EQ(ls.secondPage[2], 66);
    EXPECT_EQ(ls.secondPage[3], 67);
    EXPECT_EQ(ls.secondPage[4], 0);
    folder.SetValue(CSC6618MultiLib::kLibraryPath, "GetHighBitsNumList", 1);
    SScanTable one = table({}, 2);
    p->CalScanTalbeSwitchInfo(&one);
    EXPECT_EQ(GroupsOf(one, 2), (Groups{{0, 1}, {1, 2}}));
}

// A parameter set whose line shift takes t serial clocks (a module t wide
// and one row a scan line, one module a line); returns e, an eighth of the
// minimum OE in force.
uint32_t ShiftOf(ChipParamSet& p, int t)
{
    p.Clock(4);
    p->lineDir = 0;
    p->moduleWidth = uint16_t(t);
    p->moduleHeight = t > 0 ? std::max<uint8_t>(p->scanMode, 1) : 0;
    p->maxWidth = uint16_t(t);
    p->minOEWidth = 1;
    EXPECT_EQ(p->GetTranTime() / p->GetSerialClockFrequency(), t);
    const uint32_t e = uint32_t(p->GetMinOE() / 8);
    EXPECT_GT(e, 0u);
    return e;
}

// Multi-refresh tables: the low bits doubling from e, the top bits split
// into groups of single steps of the last low duration.
TEST(RcvParamScanTable, MultiRefreshStyles)
{
    ChipParamSet p;
    p.Chip(0).Scan(1).Gray(12);
    const uint32_t e = ShiftOf(p, 0);
    ASSERT_EQ(p->GetGrayLevel(), 12);
    SScanTable t{};
    p->CalScanTalbeStyle5(t);
    Steps expected;
    for (int i = 0; i < 11; ++i)
        expected.emplace_back(i, e << i);
    expected.emplace_back(11, 1024 * e);
    expected.emplace_back(11, 1024 * e);
    expected.emplace_back(0, 0);
    EXPECT_EQ(StepsOf(t, 14), expected);
    EXPECT_EQ(GroupsOf(t, 5), (Groups{{0, 9}, {10, 10}, {11, 11}, {12, 12}, {0, 0}}));
    EXPECT_EQ(t.subFrameCount, 4);

    p.Gray(14);
    p->CalScanTalbeStyle1(t);
    EXPECT_EQ(StepsOf(t, 26).back(), std::make_pair(0, uint32_t(0)));
    EXPECT_EQ(StepsOf(t, 25).back(), std::make_pair(13, 1024 * e));
    EXPECT_EQ(StepBit(t, 12), 11);
    EXPECT_EQ(StepBit(t, 13), 12);
    EXPECT_EQ(StepBit(t, 17), 13);
    EXPECT_EQ(t.subFrameCount, 16);
    EXPECT_EQ(GroupsOf(t, 17).back(), std::make_pair(0, 0));
    EXPECT_EQ(GroupsOf(t, 16).back(), std::make_pair(24, 24));

    // A long line shift (100 clocks: p = 7) keeps 7 low bits.
    ChipParamSet q;
    q.Chip(0).Scan(1).Gray(9);
    const uint32_t f = ShiftOf(q, 100);
    q->CalScanTalbeStyle1(t);
    EXPECT_EQ(StepsOf(t, 8), (Steps{{0, f}, {1, 2 * f}, {2, 4 * f}, {3, 8 * f}, {4, 16 * f}, {5, 32 * f},
                                   {6, 64 * f}, {7, 64 * f}}));
    EXPECT_EQ(StepsOf(t, 13).back(), std::make_pair(8, 64 * f));
    EXPECT_EQ(StepsOf(t, 14).back(), std::make_pair(0, 0u));
    EXPECT_EQ(t.subFrameCount, 8);

    // More split bits than grey bits: no low part, durations 0.
    ChipParamSet d;
    d.Chip(CHWParamRcvGeneral::GetChipType(CHWParamRcvGeneral::FindChipName("SM16188"))->id).Scan(1).Gray(1);
    ShiftOf(d, 0);
    ASSERT_EQ(d->GetGrayLevel(), 1);
    d->CalScanTalbeStyle1(t);
    EXPECT_EQ(GroupsOf(t, 4), (Groups{{0, 0xFE}, {0xFF, 0xFF}, {0, 0}, {1, 1}}));
    EXPECT_EQ(StepsOf(t, 3), (Steps{{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(t.subFrameCount, 4);
}

// Rearrangement interleaves long and short steps in four lanes, regroups
// them and leaves the mirror image in the destination.
TEST(RcvParamScanTable, RearrangeInterleavesAndMirrors)
{
    ChipParamSet p;
    SScanTable src{};
    for (int i = 0; i < 8; ++i)
        SetStep(src, i, i, uint32_t(10 * i));
    src.subFrameCount = 2;
    SetGroup(src, 0, 0, 5);
    SetGroup(src, 1, 6, 7);
    SScanTable dst{};
    p->RearraneScanTalbe(src, dst);
    // Positions 1, 5: 7, 6; 3, 7: 5, 4; 0, 4: 0, 2; 2, 6: 3, 1.
    const std::vector<int> lanes = {0, 7, 3, 5, 2, 6, 1, 4};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(StepBit(src, i), lanes[i]) << i;
        EXPECT_EQ(StepDuration(src, i), uint32_t(10 * lanes[i])) << i;
        EXPECT_EQ(StepBit(dst, 7 - i), lanes[i]) << i;
    }
    // Groups end at every step whose bit is at least 5 (the last step of
    // the first group); the group count stays.
    EXPECT_EQ(GroupsOf(src, 4), (Groups{{0, 1}, {2, 3}, {4, 5}, {0, 0}}));
    EXPECT_EQ(src.subFrameCount, 2);
    EXPECT_EQ(GroupsOf(dst, 2), (Groups{{4, 5}, {6, 7}}));
    EXPECT_EQ(dst.subFrameCount, 2);

    // The even styles hand the caller the mirror of the rearranged table.
    p.Chip(0).Scan(1).Gray(12);
    ShiftOf(p, 0);
    SScanTable plain{};
    p->CalScanTalbeStyle5(plain);
    SScanTable copy = plain;
    SScanTable mirror{};
    p->RearraneScanTalbe(copy, mirror);
    SScanTable styled{};
    p->CalScanTalbeStyle6(styled);
    EXPECT_EQ(std::memcmp(&styled, &mirror, 1024), 0);
}

// The flat calibration table: every grey bit the line shift time times the
// factor, a group of its own, the rows in order.
TEST(RcvParamScanTable, CalibrationTable)
{
    ChipParamSet p;
    p.Chip(0).Scan(3).Gray(10);
    ShiftOf(p, 25);
    ASSERT_EQ(p->GetTranTime(), 100);
    SScanTable t{};
    p->CalScanTalbeForCalibration(t, 1.5f);
    EXPECT_EQ(StepsOf(t, 11), (Steps{{0, 150}, {1, 150}, {2, 150}, {3, 150}, {4, 150}, {5, 150}, {6, 150},
                                     {7, 150}, {8, 150}, {9, 150}, {0, 0}}));
    EXPECT_EQ(GroupsOf(t, 3), (Groups{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(GroupsOf(t, 10).back(), std::make_pair(9, 9));
    EXPECT_EQ(t.subFrameCount, 10);
    EXPECT_EQ(t.orderCount, 3);
    EXPECT_EQ(OrderOf(t, 3), (std::vector<int>{0, 1, 2}));
    // A negative or huge factor stays inside the 24-bit field.
    p->CalScanTalbeForCalibration(t, -2.0f);
    EXPECT_EQ(StepDuration(t, 0), 0u);
    p->CalScanTalbeForCalibration(t, 1e9f);
    EXPECT_EQ(StepDuration(t, 0), 0xFFFFFFu);
}

// A refresh multiple the OE in force cannot reach leaves the table cleared;
// otherwise the segment table of the OE found fills it.
TEST(RcvParamScanTable, RefreshMultipleTable)
{
    ChipParamSet p;
    p.Chip(0).Scan(8).Gray(12);
    ShiftOf(p, 16);
    p->minOEWidth = 0;
    p->hrMinOE = 0.0f;
    SScanTable t{};
    SetStep(t, 0, 1, 1);
    p->CalScanTalbeMulti(t, 4);
    CScanCalculator calc;
    const float oe = calc.CalMinOEFromSegment(240, 4, p->HR_GetHighRefreshStyle(), 12, p->GetCardScanLenExtra(), 4,
                                              0.0f, 8);
    ASSERT_GE(oe, 8.0f * float(p->GetMinOE()));
    SScanTable expected{};
    SGraySegTable segments{};
    calc.CalSegmentTime(4, 12, oe, p->GetCardScanLenExtra(), 4, 0.0f, 8, p->HR_GetHighRefreshStyle(), &segments);
    calc.CalGraySegTable(&expected, &segments);
    EXPECT_EQ(std::memcmp(&expected, &t, 1024), 0);
    EXPECT_NE(t.subFrameCount, 0);

    p->minOEWidth = 100;
    p->hrMinOE = 1000.0f;
    ASSERT_LT(oe, 8.0f * float(p->GetMinOE()));
    p->CalScanTalbeMulti(t, 4);
    EXPECT_TRUE(AllZero(t.fieldRecords, sizeof t.fieldRecords));
    EXPECT_EQ(t.subFrameCount, 0);
}

} // namespace
