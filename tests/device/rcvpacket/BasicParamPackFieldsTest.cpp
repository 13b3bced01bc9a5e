// Fields of the basic parameter pack one by one: geometry, timing, output
// widths, chip codes, switches, the output mapping and the CRC's coverage.
#include "support/AssertCapture.h"
#include "BasicPackSupport.h"
#include "support/ChipParamSet.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "rcvlayout/smallcard/SmallCardData.h"
#include "rcvlayout/smallcard/SmallCardTypeInfo.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <numeric>
#include <vector>

using tqtest::BasicPackOf;
using tqtest::BE16;
using tqtest::ChipParamSet;

namespace {

// Keeps the process-wide customer id for one test.
class CustomerId {
public:
    // The old id is read in the initializer, before the body overwrites it. The destructor puts it
    // back on every way out of the scope, including the early return of a failed ASSERT, so later
    // tests do not inherit a foreign customer.
    explicit CustomerId(int id) : m_old(g_GetCustomID()) { g_SetCustomID(id); }
    ~CustomerId() { g_SetCustomID(m_old); }

private:
    int m_old;
};

// The common starting point: 16 scans, grey 14, a 64 x 32 module and line direction 0. Callers
// apply their own settings afterwards, so a case overrides these values; changing one here shifts
// the expected bytes of cases that do not set it themselves.
ChipParamSet Plain(int chip = 0, int ex = 0)
{
    ChipParamSet s;
    s.Chip(chip, ex).Scan(16).Clock(10).Gray(14).Module(64, 32).LineDir(0);
    return s;
}

// Covers the 252 bytes from offset 4 to 255. The four head bytes lie outside, and so does the
// stored CRC, which begins at 256.
uint32_t ZlibCrc(const std::vector<uint8_t>& pack)
{
    return uint32_t(crc32(0L, pack.data() + 4, 252));
}

// Each byte is widened to uint32_t before its shift, because a byte of 0x80 or more shifted by 24
// as a plain int would run into the sign bit.
uint32_t StoredCrc(const std::vector<uint8_t>& pack)
{
    return uint32_t(pack[256]) | uint32_t(pack[257]) << 8 | uint32_t(pack[258]) << 16 | uint32_t(pack[259]) << 24;
}

} // namespace

// One table of single fields: each case changes the plain set and names
// the bytes it must give.
TEST(BasicParamPackFields, FieldTable)
{
    // The setup function works on a fresh plain set, and only the bytes listed in the case are
    // compared. A change to any other byte passes unnoticed here.
    struct Case {
        const char* name;
        std::function<void(ChipParamSet&)> setUp;
        std::vector<std::pair<size_t, uint8_t>> expected;
    };
    // Bytes 0x08 and 0x09 hold the two module sizes in the order the line direction gives, and a
    // size used up by void lines is sent as 1, not 0 (32 - 32 columns). Sizes above 255 put their
    // upper bits in 0x13: from bit 6 for the size in 0x08, from bit 4 for the one in 0x09, with
    // the grey code below. So 300 = 0x12C gives 0x2C and, with code 3, 0x43 or 0x13; a height of
    // 600 = 0x258 with code 0 gives 0x80.
    const Case cases[] = {
        {"constants", [](ChipParamSet&) {}, {{0x04, 0xA8}, {0x90, 0x01}}},
        {"column void lines as wide as the module, rows first",
         [](ChipParamSet& s) { s.Module(32, 16).VoidLines(32, true).LineDir(0); },
         {{0x08, 16}, {0x09, 1}}},
        {"column void lines as wide as the module, columns first",
         [](ChipParamSet& s) { s.Module(32, 16).VoidLines(32, true).LineDir(2); },
         {{0x08, 1}, {0x09, 16}}},
        {"row void lines", [](ChipParamSet& s) { s.Module(32, 16).VoidLines(4, false).LineDir(2); },
         {{0x08, 32}, {0x09, 12}}},
        {"300 x 32, grey option 1, direction 2",
         [](ChipParamSet& s) { s.Module(300, 32).GrayOption(1).LineDir(2); },
         {{0x08, 0x2C}, {0x09, 0x20}, {0x13, 0x43}}},
        {"300 x 32, grey option 1, direction 0",
         [](ChipParamSet& s) { s.Module(300, 32).GrayOption(1).LineDir(0); },
         {{0x08, 0x20}, {0x09, 0x2C}, {0x13, 0x13}}},
        {"grey option with bit 2 set gives code 0",
         [](ChipParamSet& s) { s.Module(32, 600).GrayOption(4).LineDir(0); },
         {{0x13, 0x80}}},
        {"SM16188 inverts bit 0 of the direction: width rule",
         [](ChipParamSet& s) {
             // Direction 0 becomes 1, as byte 0x21 shows, and the word at 0x3F-0x40 then takes the
             // maximum width. Width and height differ so that the byte tells which of them was
             // chosen.
             s.Chip(180).LineDir(0);
             s->SetMaxWidth(200);
             s->SetMaxHeight(100);
         },
         {{0x21, 1}, {0x3F, 0}, {0x40, 200}}},
        {"SM16188 inverts bit 0 of the direction: height rule",
         [](ChipParamSet& s) {
             // Direction 3 becomes 2, and the same word now takes the maximum height, 100, instead
             // of the width.
             s.Chip(180).LineDir(3);
             s->SetMaxWidth(200);
             s->SetMaxHeight(100);
         },
         {{0x21, 2}, {0x3F, 0}, {0x40, 100}}},
        {"high refresh, minimum OE below 4 ns", [](ChipParamSet& s) { s.Chip(160).MinOE(3.9f); },
         {{0x18, 0x00}, {0x19, 0x01}}},
        {"high refresh, minimum OE 84 ns", [](ChipParamSet& s) { s.Chip(160).MinOE(84.0f); },
         {{0x18, 0x00}, {0x19, 0x0B}}},
        {"brightness step word without high refresh", [](ChipParamSet& s) {
             // Bytes 0x18-0x19 have two sources. With high refresh they count the minimum OE in 8
             // ns ticks, so 84 ns is 10.5 and gives 11, while 3.9 ns still gives 1. Without it, as
             // here, they carry minOEWidth unchanged, high byte first.
             s.Chip(17);
             s->minOEWidth = 0x1234;
         },
         {{0x18, 0x12}, {0x19, 0x34}}},
        {"C12020 sends 8 bits even with 16-bit sending", [](ChipParamSet& s) { s.Chip(92, 230); }, {{0x0C, 8}}},
        {"16-bit sending", [](ChipParamSet& s) { s.Chip(0, 230); }, {{0x0C, 16}}},
        {"output count byte 1, 64 pixels, one segment", [](ChipParamSet& s) { s.Module(64, 64).Outputs(1); },
         {{0x2B, 1}, {0x92, 0x08}, {0x93, 0x00}}},
        {"output count byte 0", [](ChipParamSet& s) { s.Module(64, 64).Outputs(0); },
         {{0x2B, 0}, {0x92, 0x04}, {0x93, 0x00}}},
        {"output count byte 3", [](ChipParamSet& s) { s.Module(64, 64).Outputs(3); },
         {{0x2B, 3}, {0x92, 0x10}, {0x93, 0x00}}},
        {"output count byte 5", [](ChipParamSet& s) { s.Module(64, 64).Outputs(5); },
         {{0x92, 0x20}, {0x93, 0x00}}},
        {"extended output, count byte 0", [](ChipParamSet& s) { s.Module(64, 64).Outputs(0, 0x01); },
         {{0x2B, 1}, {0x39, 0x01}, {0x92, 0x08}}},
        {"extended output, count byte 2", [](ChipParamSet& s) { s.Outputs(2, 0x01); }, {{0x2B, 3}}},
        {"output model 2 sets bit 0 of 0x39", [](ChipParamSet& s) { s.Module(64, 64).Outputs(0, 0x04); },
         {{0x2B, 0}, {0x39, 0x05}, {0x92, 0x08}}},
        {"output model 6", [](ChipParamSet& s) { s.Module(64, 64).Outputs(0, 0x0C); },
         {{0x39, 0x0D}, {0x92, 0x10}}},
        {"chip code of extended type 266", [](ChipParamSet& s) { s.Chip(226, 266); },
         {{0x1F, 0xFE}, {0xEB, 0x01}, {0xEC, 0x0A}}},
        {"chip code of extended type 115", [](ChipParamSet& s) { s.Chip(88, 115); },
         {{0x1F, 88}, {0xEB, 0}, {0xEC, 0}}},
        {"chip type 309", [](ChipParamSet& s) { s.Chip(309); }, {{0x1F, 0xFE}, {0xEB, 0x01}, {0xEC, 0x35}}},
        {"chip type 45", [](ChipParamSet& s) { s.Chip(45); }, {{0x1F, 0x2B}, {0xEB, 0}, {0xEC, 0}}},
        {"chip type 242", [](ChipParamSet& s) { s.Chip(242); }, {{0x1F, 0x2B}}},
        {"chip type 17", [](ChipParamSet& s) { s.Chip(17); }, {{0x1F, 17}}},
        {"interval time and low-grey mode of the HX8863", [](ChipParamSet& s) {
             // Both values are sent because of this chip; the next case sets the same interval
             // time on the plain chip and expects 0.
             s.Chip(293);
             s->SetIntervalTime(0x21);
             s->SetRemoveLowGrayMode(0x03);
         },
         {{0xFC, 0x21}, {0xFD, 0x03}}},
        {"interval time of another chip stays 0", [](ChipParamSet& s) { s->SetIntervalTime(0x21); }, {{0xFC, 0}}},
        {"MBI5265 register indexes", [](ChipParamSet& s) { s.Chip(295); },
         {{0xAE, 0x0B}, {0xAF, 0x0C}, {0xB0, 0x0E}, {0xB1, 0x0F}, {0xB2, 0x10}, {0xB3, 0x11},
          {0xD8, 0x16}, {0xD9, 0x09}, {0xDA, 0x0A}, {0xE3, 0x18}, {0xE4, 0x12}, {0xE5, 0x13}, {0xE6, 0x14},
          {0xFF, 0x19}}},
        {"MBI5251 register indexes", [](ChipParamSet& s) { s.Chip(200, 208); }, {{0xD9, 0x21}, {0xDA, 0x20}}},
        {"bit 3 of the sum current kept for the DP3263 only",
         [](ChipParamSet& s) { s->SetSumChipCurrent(0x0F); }, {{0xD8, 0x07}}},
        {"bit 3 of the sum current, DP3263", [](ChipParamSet& s) {
             // The same input, 0x0F, loses bit 3 on the plain chip and becomes 0x07; this chip
             // keeps all four bits.
             s.Chip(116);
             s->SetSumChipCurrent(0x0F);
         },
         {{0xD8, 0x0F}}},
        {"option bytes", [](ChipParamSet& s) {
             // Most values equal the offset of the byte they must land in, so a misplaced field
             // shows at once in the failure text. Of optionD only the low byte, 0x1D, is sent, and
             // basicWord60 goes out low byte first, 0x84 at offset 0x84 up to 0x87.
             SBasicPackOptions& o = s.PackOptions();
             o.optionM = 0x48;
             o.optionA = 0x16;
             o.optionB = 0x17;
             o.optionO1 = 0x2A;
             o.optionO2 = 0x38;
             o.optionH = 0x49;
             o.optionB2 = 0xDB;
             o.optionD = 0x1234561D;
             o.splitOption = 0x28;
             o.optionE = 1;
             s->thirdRegLow = 0x05;
             s->thirdRegHigh = 0x06;
             s->basicByte46 = 0x07;
             s->basicWord60 = 0x87868584;
             s->colorKindBytes[0] = 0xA9;
         },
         {{0x05, 0x05}, {0x06, 0x06}, {0x07, 0x07}, {0x16, 0x16}, {0x17, 0x17}, {0x1C, 0x02}, {0x1D, 0x1D},
          {0x28, 0x28}, {0x2A, 0x2A}, {0x38, 0x38}, {0x48, 0x48}, {0x49, 0x49}, {0x84, 0x84}, {0x85, 0x85},
          {0x86, 0x86}, {0x87, 0x87}, {0xA9, 0xA9}, {0xDB, 0xDB}}},
        {"decoding type word", [](ChipParamSet& s) { s->moduleCountCode = 2; }, {{0x1C, 0x01}}},
        {"byte 0x22", [](ChipParamSet& s) {
             SBasicPackOptions& o = s.PackOptions();
             o.optionP0 = 1;
             o.optionP1 = 0;
             o.optionQ0 = 0x0D;  // only its low 3 bits count
             o.optionQ1 = 3;
         },
         {{0x22, 0x77}}},
        {"thermal calibration", [](ChipParamSet& s) {
             // Both switches are on to show which wins: option R alone gives 0x77, as the next
             // case checks, but thermal calibration replaces it with 0x99.
             s->thermalCaliEnable = 1;
             s.PackOptions().optionR = 1;
         },
         {{0x15, 0x99}}},
        {"option R", [](ChipParamSet& s) { s.PackOptions().optionR = 1; }, {{0x15, 0x77}}},
        {"option group L", [](ChipParamSet& s) {
             // The low bytes of the two group words have places of their own: 0x0503 gives 0x03 at
             // 0xF9 and 0x0207 gives 0x07 at 0xFA.
             SBasicPackOptions& o = s.PackOptions();
             o.groupFlag = 3;
             o.groupL1 = 0xFB;
             o.groupL2 = 2;
             o.groupWord1 = 0x0503;
             o.groupWord2 = 0x0207;
         },
         {{0xF8, 0x59}, {0xF9, 0x03}, {0xFA, 0x07}, {0xFB, 0xFB}}},
        {"option S", [](ChipParamSet& s) { s.PackOptions().optionS = 9; }, {{0x3C, 0x04}}},
        {"clock words", [](ChipParamSet& s) { s->SetSerialClockFrequency(0x0305); },
         {{0x0D, 0x03}, {0x0E, 0x05}, {0x30, 0x01}, {0x31, 0x82}, {0x32, 0x03}, {0x33, 0x05}}},
        {"grey compensation pair", [](ChipParamSet& s) {
             s->grayCompensation[0] = 0x21;
             s->grayCompensation[1] = 0x43;
         },
         {{0x2C, 0x21}, {0x2D, 0x43}}},
        {"increased refresh", [](ChipParamSet& s) { s->SetIsIncreaseRefresh(1); }, {{0xFE, 0x02}}},
        {"decoding-chip scan block", [](ChipParamSet& s) {
             // With the flag set, the block's values replace those derived from the set's own
             // geometry: 0x0B becomes 48 although the plain set has 16 scans. The words go out
             // high byte first, and every value is different so that swapped fields are noticed.
             SDecodingScanBlock& d = s.PackOptions().decodingScan;
             d.flag = 1;
             d.voidPointCount = 0x0123;
             d.cardScanLen = 0x0456;
             d.segmentScanLen = 0x0789;
             d.oneScanLen = 0x0ABC;
             d.moduleCount = 7;
             d.modulesPerSegment = 3;
             d.scan = 48;
         },
         {{0x23, 0x01}, {0x24, 0x23}, {0x11, 0x04}, {0x12, 0x56}, {0x3D, 0x07}, {0x3E, 0x89}, {0x0F, 0x0A},
          {0x10, 0xBC}, {0x0A, 7}, {0x29, 3}, {0x0B, 48}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set for every case, since building a pack can write values back into the set and
        // would otherwise carry over into the next case.
        ChipParamSet s = Plain();
        c.setUp(s);
        const std::vector<uint8_t> pack = BasicPackOf(s.Get());
        // The casts to int make a failure print numbers; gtest would show a uint8_t as a
        // character.
        for (const auto& e : c.expected)
            EXPECT_EQ(int(pack[e.first]), int(e.second)) << "byte 0x" << std::hex << e.first;
    }
}

// The TX1816ZC's two clock words are a third and two thirds of its clock.
TEST(BasicParamPackFields, Tx1816zcClockWords)
{
    ChipParamSet s = Plain(125);
    s.Clock(100);
    // The expected words come from the clock the set reports, not from the 100 passed in, so the
    // test does not depend on how the helper stores it. The plain chip sends half the clock at
    // 0x30 instead, as in the table: 0x0305 gives 0x0182.
    const unsigned clock = s->GetSerialClockFrequency();
    const std::vector<uint8_t> pack = BasicPackOf(s.Get());
    EXPECT_EQ(BE16(pack, 0x0D), clock);
    EXPECT_EQ(BE16(pack, 0x30), clock / 3);
    // Multiplying before dividing matters for rounding: a clock of 101 gives 202 / 3 = 67, while
    // twice a third would give 66.
    EXPECT_EQ(BE16(pack, 0x32), clock * 2 / 3);
}

// The caller's head and marker bytes stay as prepared.
TEST(BasicParamPackFields, CallerBytesStay)
{
    ChipParamSet s = Plain(17);
    std::vector<uint8_t> pack = tqtest::PreparedBasicPack();
    // Bytes 1 to 3 lie before the CRC's range, but 0x1E lies inside it. A caller must therefore
    // set 0x1E before the pack is built, or the stored CRC no longer matches.
    pack[1] = 0x11;
    pack[2] = 0x22;
    pack[3] = 0x33;
    pack[0x1E] = 0x5E;
    // The builder is called directly because BasicPackOf prepares a pack of its own and would not
    // keep these marks.
    ASSERT_EQ(CSendAndSaveRcvParam(s.Get()).GetBasicParamPack(pack.data()), 0);
    EXPECT_EQ(pack[0], 0x05);
    EXPECT_EQ(pack[1], 0x11);
    EXPECT_EQ(pack[2], 0x22);
    EXPECT_EQ(pack[3], 0x33);
    EXPECT_EQ(pack[0x1E], 0x5E);
}

// Close time split into its blanking parts, with the inserted black added
// to the third part in frame mode 2.
TEST(BasicParamPackFields, CloseTimeSplit)
{
    ChipParamSet s = Plain();
    const unsigned base = s->GetRcvtCloseTime();
    // The level adds one for one to the close time, so it is moved by the distance to 1000. With a
    // base of 300 and a level of 20, the new level is 720 and the total 280 + 720 = 1000. The cast
    // wraps at 16 bits if the base is above 1000, which is why the check below masks the sum.
    s->SetLuminanceLevelDec(uint16_t(1000 - base + s->GetLuminanceLevelDec()));
    ASSERT_EQ(s->GetRcvtCloseTime() & 0xFFFF, 1000u);
    s->blankingOpenRatio = 0.1f;
    s->blankingTailRatio = 0.2f;
    s->blankingShiftRatio = 0.3f;
    std::vector<uint8_t> pack = BasicPackOf(s.Get());
    const std::vector<uint8_t> split(pack.begin() + 0x4C, pack.begin() + 0x54);
    // The parts are 100, 210, 490 and 200, and add up to 1000. Open and tail are 0.1 and 0.2 of
    // the total; the shift takes 0.3 of the 700 left between them, 210, and the third part is the
    // remaining 490.
    EXPECT_EQ(split, (std::vector<uint8_t>{0x00, 0x64, 0x00, 0xD2, 0x01, 0xEA, 0x00, 0xC8}));
    EXPECT_EQ(BE16(pack, 0x1A), 1000u);

    s->shutterFrameMode = 2;
    s->insertBlackValue = 16;
    pack = BasicPackOf(s.Get());
    // 490 + 16 = 506 = 0x01FA.
    EXPECT_EQ(BE16(pack, 0x50), 0x01FAu);

    // With an SL9739 decoder the four close-time words replace the split.
    s->SetIsSL9739Enabled(true, false, 0);
    // The words are compared only when the set reports the decoder after the call above.
    if (s->IsHasSL9739()) {
        pack = BasicPackOf(s.Get());
        EXPECT_EQ(BE16(pack, 0x4C), s->GetCloseTimeEnable4051());
        EXPECT_EQ(BE16(pack, 0x4E), s->GetCloseTimeSwitch());
        EXPECT_EQ(BE16(pack, 0x50), s->GetCloseTimeDisable4051());
        EXPECT_EQ(BE16(pack, 0x52), s->GetCloseTimeEnd());
    }
}

// Customer 13 sets bit 1 of 0x3C only together with its switch; the switch
// alone does nothing for other customers.
TEST(BasicParamPackFields, Customer13Switch)
{
    struct Case {
        int customer;
        int sw;
        uint8_t expected;
    };
    // One case with both conditions met and one with each of them missing. The plain set leaves
    // option S alone, which shares byte 0x3C, so the customer's bit is seen by itself.
    for (const Case& c : {Case{13, 1, 0x02}, Case{13, 0, 0x00}, Case{12, 1, 0x00}}) {
        // Declared before the set, so the id is in force while the set is created and packed, and
        // is restored last at the end of each round.
        CustomerId id(c.customer);
        ChipParamSet s = Plain();
        s.PackOptions().customer13Switch = uint8_t(c.sw);
        EXPECT_EQ(BasicPackOf(s.Get())[0x3C], c.expected) << c.customer << " " << c.sw;
    }
}

// Customer 31 alone takes the small-card group sizes.
TEST(BasicParamPackFields, SmallCardGroupsForCustomer31)
{
    // Both rounds build the same small-card data; only the customer id differs, so any difference
    // in the pack comes from the id.
    for (int customer : {31, 30}) {
        SCOPED_TRACE(customer);
        CustomerId id(customer);
        ChipParamSet s = Plain();
        ASSERT_NE(s->smallCardData, nullptr);
        CSmallCardTypeInfo type;
        type.SetSmallCardType(0);
        CSmallCardModuleType moduleType;
        moduleType.SetNumber(0);
        moduleType.AddScanLine(0, 24);
        type.AddModuleType(&moduleType);
        CSmallCardModuleItem item;
        item.SetIndex(0);
        item.SetModuleType(0);
        // Group numbers start at 0: the highest one in use is 2, so three groups are expected in
        // byte 0x2E.
        item.SetDataGroup(2);
        type.AddItem(&item);
        s->smallCardData->AddType(&type);
        // Confirms that the layout gives the length of its single scan line, 24. Without this, a
        // wrong word at 0xE7 could come from the layout as well as from the pack.
        ASSERT_EQ(s->smallCardData->GetCardScanLen(), 24);
        const std::vector<uint8_t> pack = BasicPackOf(s.Get());
        EXPECT_EQ(BE16(pack, 0xE7), customer == 31 ? 24u : 0u);
        EXPECT_EQ(pack[0x2E], customer == 31 ? 3 : 0);
    }
}

// The output mapping is split over three places; the SM16188 reverses the
// first outputs for columns-first modules, never past the 64 entries.
TEST(BasicParamPackFields, OutputMapping)
{
    // The entries run from 100 to 163: all different, none zero and none equal to its own index,
    // so both a shifted and an unwritten entry show up.
    std::vector<uint8_t> table(64);
    std::iota(table.begin(), table.end(), uint8_t(100));
    struct Case {
        const char* name;
        int chip, dir, countByte;
        // Follows from the output count, 16, 32 or 128 for count bytes 0, 1 and 5, but is limited
        // to the 64 entries of the table.
        int reversed;  // entries reversed from the start
    };
    const Case cases[] = {
        {"plain", 0, 2, 0, 0},
        {"SM16188 rows first", 180, 0, 1, 0},
        {"SM16188 32 outputs", 180, 2, 1, 32},
        {"SM16188 16 outputs", 180, 3, 0, 16},
        {"SM16188 128 outputs", 180, 2, 5, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipParamSet s = Plain(c.chip);
        s.LineDir(c.dir).Outputs(c.countByte).OutputMapping(table);
        const std::vector<uint8_t> pack = BasicPackOf(s.Get());
        std::vector<uint8_t> expected = table;
        // With 16 outputs, entry 0 becomes 115, entry 15 becomes 100, and entry 16 keeps 116.
        std::reverse(expected.begin(), expected.begin() + c.reversed);
        // The places are not in table order: entries 0-15 go to 0x64, entries 16-31 lie before
        // them at 0x54, and entries 32-63 follow at 0xB4.
        EXPECT_EQ(std::vector<uint8_t>(pack.begin() + 0x64, pack.begin() + 0x74),
                  std::vector<uint8_t>(expected.begin(), expected.begin() + 16));
        EXPECT_EQ(std::vector<uint8_t>(pack.begin() + 0x54, pack.begin() + 0x64),
                  std::vector<uint8_t>(expected.begin() + 16, expected.begin() + 32));
        EXPECT_EQ(std::vector<uint8_t>(pack.begin() + 0xB4, pack.begin() + 0xD4),
                  std::vector<uint8_t>(expected.begin() + 32, expected.end()));
        // The reversal has to work on a copy. Reversed in place, the table would flip back with
        // every second pack built from the same set.
        EXPECT_TRUE(std::equal(table.begin(), table.end(), s->dataSwap)) << "the set's table is not changed";
    }
}

// The CRC is taken before the chip code, bytes 0xFC-0xFD and the decoding
// scan block are written, so it covers them as zeros (the cards' firmware
// checks it that way); it is zlib's CRC-32, low byte first.
TEST(BasicParamPackFields, CrcIsTakenBeforeTheLateFields)
{
    // Chosen so that all the late fields are filled: chip type 293 sends bytes 0xFC-0xFD, and an
    // extended type above 255 puts 0xFE in 0x1F with the code itself in 0xEB-0xEC.
    ChipParamSet s = Plain(293, 266);
    s->SetIntervalTime(0x21);
    s->SetRemoveLowGrayMode(0x03);
    SDecodingScanBlock& d = s.PackOptions().decodingScan;
    d.flag = 1;
    d.cardScanLen = 0x0456;
    d.moduleCount = 7;
    BasicPackOf(s.Get());  // settles what the pack writes back into the set
    std::vector<uint8_t> pack = BasicPackOf(s.Get());
    // If the late fields were zero, clearing them below would change nothing and the CRC
    // comparison would not prove the order.
    ASSERT_EQ(pack[0x1F], 0xFE);
    ASSERT_EQ(pack[0xFC], 0x21);

    // Undo the late fields: chip code, 0xFC-0xFD, and the scan fields as the
    // set gives them without the block.
    d.flag = 0;
    // The same set without the block supplies the scan bytes as they stood when the CRC was
    // calculated; they come from the geometry and are not zero, so they cannot simply be cleared.
    const std::vector<uint8_t> early = BasicPackOf(s.Get());
    std::vector<uint8_t> before = pack;
    before[0x1F] = before[0xEB] = before[0xEC] = before[0xFC] = before[0xFD] = 0;
    // These are the bytes the decoding block overwrites, the same ones as in its case of the field
    // table. A field added to the block must be added here too.
    for (size_t at : {0x0A, 0x0B, 0x0F, 0x10, 0x11, 0x12, 0x23, 0x24, 0x29, 0x3D, 0x3E})
        before[at] = early[at];
    EXPECT_EQ(StoredCrc(pack), ZlibCrc(before));
    // Shows that the late bytes lie inside the covered range: a CRC over the finished pack does
    // not give the stored value.
    EXPECT_NE(StoredCrc(pack), ZlibCrc(pack));
    // The two packs differ only in the block's fields, which are written after the CRC, so both
    // carry the same CRC.
    EXPECT_EQ(StoredCrc(early), StoredCrc(pack));
}

// The normal scan method sends no chip code.
TEST(BasicParamPackFields, NormalScanMethodClearsTheChipCode)
{
    // Looks for the first chip type that supports the method, tests that one and returns. The skip
    // at the end is reached only if none up to 309 does.
    for (int chip = 0; chip < 310; ++chip) {
        ChipParamSet s = Plain(chip);
        if (!s->IsSupportNormalScanMethod())
            continue;
        s->normalScanMethodOn = 1;
        const std::vector<uint8_t> pack = BasicPackOf(s.Get());
        EXPECT_EQ(pack[0x1F], 0) << chip;
        EXPECT_EQ(pack[0xEB], 0) << chip;
        EXPECT_EQ(pack[0xEC], 0) << chip;
        return;
    }
    GTEST_SKIP() << "no chip supports the normal scan method";
}

// A null pack is reported and refused.
TEST(BasicParamPackFields, NullPack)
{
    ChipParamSet s = Plain();
    // Must exist before the call so that the failed assertion is recorded.
    tqtest::AssertCapture capture;
    EXPECT_EQ(CSendAndSaveRcvParam(s.Get()).GetBasicParamPack(nullptr), hvn::E_NULL_ARG);
    // A fatal check, because the next line reads the first report. That line compares the asserted
    // expression as text, so renaming the parameter in the builder breaks this test.
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "pBasicParam");
}

// Protects the HLG gain words (0xF0-0xF3): only with the HLG switch, the
// one the gamma images go by; 256 / g of the HLG maxima in 16 bits.
TEST(BasicParamPackFields, HlgGainFollowsTheHlgSwitch)
{
    // Source 2 takes the second gain from the 10-bit maximum, source 0 from the 8-bit one; the
    // first gain uses the 8-bit maximum in both.
    for (const uint8_t source : {0, 2}) {
        ChipParamSet s = Plain();
        s->videoSourceBit = source;
        std::vector<uint8_t> pack = BasicPackOf(s.Get());
        // With the switch off both gain words stay 0.
        EXPECT_EQ(BE16(pack, 0xF0), 0u);
        EXPECT_EQ(BE16(pack, 0xF2), 0u);

        s->gammaSwitchB = 1;
        // The maxima are read after both tables have been calculated, and must be above 0 because
        // the expected gain divides by them.
        s->CalHLG8bitGamaTable();
        s->CalHLG10bitGamaTable();
        const int g1 = s->GetGammaMaxValue_HLG(8);
        const int g2 = s->GetGammaMaxValue_HLG(source == 2 ? 10 : 8);
        ASSERT_GT(g1, 0);
        ASSERT_GT(g2, 0);
        pack = BasicPackOf(s.Get());
        // A maximum of 256 gives exactly 65535 and 512 gives 32767, the fraction being cut off. A
        // smaller one such as 128 would give 131070, so the gain is limited to 65535 to fit the
        // word.
        EXPECT_EQ(BE16(pack, 0xF0), std::min(65535u, unsigned(256.0 / g1 * 65535.0))) << int(source);
        EXPECT_EQ(BE16(pack, 0xF2), std::min(65535u, unsigned(256.0 / g2 * 65535.0))) << int(source);
    }
}
