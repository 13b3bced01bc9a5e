// The timed command lists of the command manager: the switch lists with the
// changes they make, the colour blocks with their CRC, the save list's
// steps (flash areas, the main image's segments, the EEPROM items, the
// closing commands), the full list refused without a write past the array,
// and progress flags that only the last entry of a list carries.
#include "rcvpacket/RcvCommandManager.h"

#include "PackTestSupport.h"
#include "support/FakeDeviceManager.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using tqtest::Bytes;

constexpr int32_t kTimedBadArg = int32_t(0xE0830000);
constexpr int32_t kTimedNullArg = int32_t(0xE0830001);

// A summary of one entry: kind, command, card register (register packs) or
// area (parameter packs), wait.
using TimedRow = std::tuple<int, int, int, int>;

TimedRow TimedRowOf(const SRcvTimedCommand& e)
{
    const uint8_t* p = e.payload;
    const int kind = p[0];
    const int place = (kind == 25 || kind == 27) ? int(tq::LoadU32BE(p + 6)) : p[7];
    return TimedRow{kind, p[5], place, e.wait};
}

// Save lists with small images: every area one page of its own pattern,
// the main image with a segment at offset 0x300 for each entry (2 pages,
// entries 6 and 7 too), the page count of `emptyArea` 0, an EEPROM image
// of the given L.
class CSmallImages : public CRcvCommandManager {
public:
    using CRcvCommandManager::CRcvCommandManager;

    int emptyArea = -1;
    int eepromLength = 6;
    std::vector<int> areasAsked;

protected:
    int GetFlashImage(int area, int32_t, SFlashImage& image) override
    {
        areasAsked.push_back(area);
        image.dataBytes = 65536;
        image.bytes.assign(65536 + 62, 0);
        for (size_t i = 0; i < 65536; ++i)
            image.bytes[i] = uint8_t(area + i / 256);
        image.pages = area == emptyArea ? 0 : 1;
        if (area == 7) {
            for (int entry = 0; entry < 15; ++entry) {
                uint8_t* e = image.bytes.data() + 65536 + 4 * entry;
                tq::StoreU16LE(e, uint16_t(0x1000 * entry + 0x300));
                e[3] = 2;
            }
        }
        return 0;
    }
    int GetEepromImage(SRcvParamBufForEeprom& image) override
    {
        for (int i = 0; i < 128; ++i)
            image.bytes[i] = uint8_t(0x80 + i);
        tq::StoreU16LE(image.bytes + 126, uint16_t(eepromLength));
        return 0;
    }
};

struct SFixture {
    explicit SFixture(int chip = 0)
    {
        param->chipType = uint16_t(chip);
    }
    std::unique_ptr<CHWParamRcvGeneral> param = std::make_unique<CHWParamRcvGeneral>();
    tqtest::CFakeDeviceManager devices;
    CSmallImages manager{&devices, param.get()};
    std::vector<SRcvTimedCommand> entries = std::vector<SRcvTimedCommand>(2000);

    std::vector<TimedRow> Rows(int count) const
    {
        std::vector<TimedRow> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(TimedRowOf(entries[size_t(i)]));
        return rows;
    }
    const uint8_t* Payload(int i) const { return entries[size_t(i)].payload; }
};

// Only the last entry carries the progress flag.
void ExpectProgressOnLast(const std::vector<SRcvTimedCommand>& entries, int count)
{
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(i == count - 1 ? 1 : 0, entries[size_t(i)].progress) << i;
}

Bytes SaveSelection(const uint8_t* p) { return Bytes(p + 10, p + 15); }

} // namespace

// Protects the calibration switch: on with mode 1, command-102 flag 1 and
// source 0 on an SCL8080 gives register 64 = 0x99, register 75 = 0, the
// save of mask 1, command 102 = 1 and the save of mask 16, with their
// waits; off gives three entries with register 64 = 0. The flags and the
// source stay in the set.
TEST(RcvCommandTimedLists, CalibrationSwitch)
{
    SFixture f(26);
    SRcvSwitchCmdRequest on{0x0102, 1, 1, 0, 1, f.entries.data(), 100};
    ASSERT_EQ(0, f.manager.GetCaliSwitchCMDData(&on));
    ASSERT_EQ(5, on.count);
    EXPECT_EQ(f.Rows(5), (std::vector<TimedRow>{{25, 133, 64, 100}, {25, 133, 75, 100}, {6, 0x77, 0, 500},
                                           {6, 0x66, 0, 500}, {6, 0x77, 0, 500}}));
    EXPECT_EQ(270, f.entries[0].length);
    EXPECT_EQ(1u, tq::LoadU32BE(f.Payload(0) + 10));
    EXPECT_EQ(0x99, f.Payload(0)[14]);
    EXPECT_EQ(0x00, f.Payload(1)[14]);
    EXPECT_EQ(0x0102, tq::LoadU16BE(f.Payload(0) + 3));
    EXPECT_EQ(266, f.entries[2].length);
    EXPECT_EQ(Bytes({0, 1, 1, 0, 0}), SaveSelection(f.Payload(2)));
    EXPECT_EQ(1, f.Payload(3)[10]);
    EXPECT_EQ(Bytes({1, 1, 1, 0, 1}), SaveSelection(f.Payload(4)));
    ExpectProgressOnLast(f.entries, 5);
    EXPECT_EQ(0, f.param->imageOptions.markerFlag1);
    EXPECT_EQ(1, f.param->imageOptions.markerFlag2);

    // Mode 0 with source 1: marker 0x77, command 102 with 0 (not source 0).
    SRcvSwitchCmdRequest mode0{3, 1, 0, 1, 1, f.entries.data(), 100};
    ASSERT_EQ(0, f.manager.GetCaliSwitchCMDData(&mode0));
    EXPECT_EQ(0x77, f.Payload(0)[14]);
    EXPECT_EQ(1, f.Payload(1)[14]);
    EXPECT_EQ(0, f.Payload(3)[10]);

    SRcvSwitchCmdRequest off{3, 0, 1, 0, 1, f.entries.data(), 100};
    ASSERT_EQ(0, f.manager.GetCaliSwitchCMDData(&off));
    ASSERT_EQ(3, off.count);
    EXPECT_EQ(0, f.Payload(0)[14]);
    EXPECT_EQ(0, f.param->imageOptions.markerFlag1 | f.param->imageOptions.markerFlag2);
}

// Protects a full entry array: one free entry refuses at the second with
// 0xE0830000, the count keeps its input, the flags are already changed, and
// the entry past the array stays as it was; a null array changes nothing.
TEST(RcvCommandTimedLists, FullArrayAndNullArray)
{
    SFixture f(26);
    f.entries[1].wait = 4242;
    SRcvSwitchCmdRequest one{0, 1, 1, 0, 1, f.entries.data(), 1};
    EXPECT_EQ(kTimedBadArg, f.manager.GetCaliSwitchCMDData(&one));
    EXPECT_EQ(1, one.count);
    EXPECT_EQ(1, f.param->imageOptions.markerFlag2);
    EXPECT_EQ(4242, f.entries[1].wait);

    SFixture g(26);
    SRcvSwitchCmdRequest none{0, 1, 1, 0, 1, nullptr, 5};
    EXPECT_EQ(kTimedNullArg, g.manager.GetCaliSwitchCMDData(&none));
    EXPECT_EQ(0, g.param->imageOptions.markerFlag2);
    EXPECT_EQ(kTimedNullArg, g.manager.GetGammaCaliCMDData(&none));
    EXPECT_EQ(0, g.param->gammaCaliFlags);
    EXPECT_EQ(kTimedNullArg, g.manager.GetSaveCMDData(nullptr));
}

// Protects the one-byte switches: each changes its byte in the set and
// writes it as an EEPROM pack (kind 27, wait 6), then a register pack
// (kind 25, wait 100), to its register.
TEST(RcvCommandTimedLists, OneByteSwitches)
{
    SFixture f;
    f.param->gammaCaliFlags = 0xF4;
    const struct {
        const char* name;
        int32_t (CRcvCommandManager::*list)(SRcvSwitchCmdRequest*);
        uint8_t on;
        int reg;
        uint8_t value;
    } cases[] = {
        {"gamma calibration on", &CRcvCommandManager::GetGammaCaliCMDData, 1, 111, 0xF6},
        {"gamma calibration off", &CRcvCommandManager::GetGammaCaliCMDData, 0, 111, 0xF4},
        {"Gradix on", &CRcvCommandManager::GetGradixSwitchCMDData, 1, 253, 0x85},
        {"Gradix off", &CRcvCommandManager::GetGradixSwitchCMDData, 0, 253, 0x07},
        {"seam on", &CRcvCommandManager::GetSeamSwitchCMDData, 1, 76, 2},
        {"seam off", &CRcvCommandManager::GetSeamSwitchCMDData, 0, 76, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SRcvSwitchCmdRequest request{5, c.on, 0, 0, 0, f.entries.data(), 10};
        ASSERT_EQ(0, (f.manager.*c.list)(&request));
        ASSERT_EQ(2, request.count);
        EXPECT_EQ(f.Rows(2), (std::vector<TimedRow>{{27, 133, c.reg, 6}, {25, 133, c.reg, 100}}));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(1u, tq::LoadU32BE(f.Payload(i) + 10));
            EXPECT_EQ(c.value, f.Payload(i)[14]);
            EXPECT_EQ(5, tq::LoadU16BE(f.Payload(i) + 3));
        }
        ExpectProgressOnLast(f.entries, 2);
    }
    EXPECT_EQ(0, f.param->frameParamBlock.byteB);
}

// Protects the colour blocks: the card's areas 0xF1 and 0xF0 erased and
// written (value low byte first, the 14-byte record), and the modules'
// areas 0xF2 and 0xF3 between the module switch commands, each data pack
// sealed with the CRC-32 of its bytes 12-263.
TEST(RcvCommandTimedLists, ColourBlocks)
{
    SFixture f;
    SColorBlockRecord record;
    for (int i = 0; i < 8; ++i)
        record.colorData[i] = uint8_t(0x10 + i);
    record.value = 0x44332211;
    record.value16 = 0x6655;
    SRcvColorBlockRequest card{-1, 0xBEEF, record, f.entries.data(), 10};
    ASSERT_EQ(0, f.manager.GetColorBlockCMDData(&card));
    ASSERT_EQ(4, card.count);
    EXPECT_EQ(f.Rows(4), (std::vector<TimedRow>{{38, 0xED, 0xF1, 200}, {38, 0x85, 0xF1, 10}, {38, 0xED, 0xF0, 200},
                                           {38, 0x85, 0xF0, 10}}));
    EXPECT_EQ(0xFFFF, tq::LoadU16BE(f.Payload(1) + 3));
    EXPECT_EQ(Bytes({0xEF, 0xBE, 0}), Bytes(f.Payload(1) + 10, f.Payload(1) + 13));
    EXPECT_EQ(Bytes({0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0}),
              Bytes(f.Payload(3) + 10, f.Payload(3) + 25));

    SRcvModuleColorBlockRequest modules{2, 0x105, 0x207, 0x1234, record, f.entries.data(), 10};
    ASSERT_EQ(0, f.manager.GetModuleColorBlockCMDData(&modules));
    ASSERT_EQ(8, modules.count);
    const std::vector<std::pair<int, int>> commands = {{0x34, 0},    {0xED, 0xF2}, {0x85, 0xF2}, {0x33, 0},
                                                       {0x34, 0},    {0xED, 0xF3}, {0x85, 0xF3}, {0x33, 0}};
    const std::vector<int> waits = {20, 200, 20, 20, 20, 200, 20, 20};
    for (int i = 0; i < 8; ++i) {
        const uint8_t* p = f.Payload(i);
        EXPECT_EQ(268, f.entries[size_t(i)].length);
        EXPECT_EQ(Bytes({15, 0, 0, 0, 2, uint8_t(commands[size_t(i)].first), 0, 0x05, 0x07,
                         uint8_t(commands[size_t(i)].second)}),
                  Bytes(p, p + 10))
            << i;
        EXPECT_EQ(waits[size_t(i)], f.entries[size_t(i)].wait);
    }
    for (int i : {2, 6}) {
        const uint8_t* p = f.Payload(i);
        EXPECT_EQ(Crc32(p + 12, 252), tq::LoadU32LE(p + 264)) << i;
    }
    EXPECT_EQ(Bytes({0x34, 0x12}), Bytes(f.Payload(2) + 12, f.Payload(2) + 14));
    EXPECT_EQ(0x10, f.Payload(6)[12]);
    EXPECT_EQ(0u, tq::LoadU32LE(f.Payload(0) + 264));
    ExpectProgressOnLast(f.entries, 8);
}

// Protects the save list's steps: each area erased then written page by
// page from offset 0 (kind 38 above area 8), an area of page count 0 left
// out, the main image erased once and written by its segments without
// entries 6 and 7, then the EEPROM items, the current information and the
// closing saves; the list's last entry alone completes it.
TEST(RcvCommandTimedLists, SaveListSteps)
{
    SFixture f;
    f.manager.emptyArea = 9;
    SRcvSaveCmdRequest request{-1, -1, 3, 0, f.entries.data(), 2000};
    ASSERT_EQ(0, f.manager.GetSaveCMDData(&request));
    const int n = request.count;
    const std::vector<TimedRow> rows = f.Rows(n);
    // The areas of a default set, in order (9 asked, empty: no entry).
    EXPECT_EQ(f.manager.areasAsked, (std::vector<int>{9, 7, 57, 233, 59, 231, 214, 28}));
    std::vector<TimedRow> expected;
    auto area = [&](int a) {
        expected.push_back({a > 8 ? 38 : 6, 0x23, a, 3000});
        expected.push_back({a > 8 ? 38 : 6, 0x85, a, 6});
    };
    expected.push_back({6, 0x23, 7, 3000});
    for (int k = 0; k < 13 * 2; ++k)   // 13 segments of 2 pages
        expected.push_back({6, 0x85, 7, 6});
    for (int a : {57, 233, 59, 231, 214, 28})
        area(a);
    for (int reg : {64, 75})
        expected.push_back({25, 133, reg, 6});
    for (int reg : {77, 85, 111, 113, 124, 178, 206, 226})
        expected.push_back({25, 134, reg, 6});
    expected.push_back({25, 135, 0, 100});
    expected.push_back({25, 137, 256, 6});
    expected.push_back({25, 137, 295, 6});
    expected.push_back({25, 138, 0, 450});
    expected.push_back({6, 0x77, 0, 500});
    ASSERT_EQ(expected, rows);

    // Segment pages: entry e at offset 0x1000 e + 0x300, pages 0x10 e + 3 on.
    std::vector<int> pages;
    for (int i = 1; i <= 26; ++i)
        pages.push_back(f.Payload(i)[8]);
    std::vector<int> expectedPages;
    for (int entry : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14})
        for (int k = 0; k < 2; ++k)
            expectedPages.push_back(0x10 * entry + 3 + k);
    EXPECT_EQ(expectedPages, pages);
    EXPECT_EQ(Bytes(256, uint8_t(7 + 0x13)), Bytes(f.Payload(3) + 10, f.Payload(3) + 266));   // entry 1, first page
    EXPECT_EQ(3, tq::LoadU16BE(f.Payload(0) + 3));
    EXPECT_EQ(Bytes({0, 0, 1, 0, 0}), SaveSelection(f.Payload(n - 1)));
    ExpectProgressOnLast(f.entries, n);
}

// Protects the EEPROM items: the register-64 bytes are the image's from
// byte 19 for L bytes, register 75 takes one byte (two with the EEPROM
// option flag), and the reordered items.
TEST(RcvCommandTimedLists, EepromItems)
{
    SFixture f;
    f.manager.eepromLength = 20;
    f.param->frameParamBlock.flags = 1;
    SRcvSaveCmdRequest request{-1, -1, 0, 0, f.entries.data(), 2000};
    ASSERT_EQ(0, f.manager.GetSaveCMDData(&request));
    int first = -1;
    for (int i = 0; i < request.count && first < 0; ++i)
        if (TimedRowOf(f.entries[size_t(i)]) == TimedRow{25, 133, 64, 6})
            first = i;
    ASSERT_GE(first, 0);
    auto data = [&](int item) {
        const uint8_t* p = f.Payload(first + item);
        const uint32_t length = tq::LoadU32BE(p + 10);
        return Bytes(p + 14, p + 14 + length);
    };
    auto image = [](std::initializer_list<int> at) {
        Bytes out;
        for (int i : at)
            out.push_back(uint8_t(0x80 + i));
        return out;
    };
    Bytes reg64;
    for (int i = 19; i <= 38; ++i)
        reg64.push_back(uint8_t(0x80 + i));
    EXPECT_EQ(reg64, data(0));
    EXPECT_EQ(image({25, 88}), data(1));
    EXPECT_EQ(image({27, 28, 29, 30, 33, 32, 35, 34, 36, 37, 38, 39, 40}), data(2));
    EXPECT_EQ(Bytes({0xA4, 0xA5, 0, 0, 0}), data(3));
    EXPECT_EQ(image({42}), data(4));
    EXPECT_EQ(image({122}), data(5));
    EXPECT_EQ(image({123, 95, 98, 101, 100}), data(6));
    EXPECT_EQ(image({75, 118, 119, 120, 121}), data(7));
    EXPECT_EQ(image({103, 102, 105, 104, 107, 106, 109, 108, 111, 110, 113, 112, 115, 114, 117, 116}), data(8));
    Bytes reg226 = image({66, 67, 68, 69, 70, 71, 72, 73, 74, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87,
                          89, 90, 91, 92, 93});
    reg226.push_back(0);
    reg226.push_back(0x80 + 94);
    EXPECT_EQ(reg226, data(9));
    EXPECT_EQ(Bytes(), data(10));
}

// Protects the closing commands: an XM11202G without calibration flags
// closes with the saves of masks 3 and 16; calibration flags add command
// 102 = 0; the cabinet flag adds the size registers and the save of mask 4.
TEST(RcvCommandTimedLists, SaveListClosing)
{
    const struct {
        int chip;
        uint8_t flagA, cabinet;
        std::vector<TimedRow> tail;
    } cases[] = {
        {114, 0, 0, {{25, 138, 0, 450}, {6, 0x77, 0, 500}, {6, 0x77, 0, 500}}},
        {0, 1, 0, {{25, 138, 0, 450}, {6, 0x77, 0, 500}, {6, 0x66, 0, 500}}},
        {0, 0, 1, {{6, 0x77, 0, 500}, {25, 133, 2, 100}, {25, 133, 146, 100}, {6, 0x77, 0, 500}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        SFixture f(c.chip);
        f.param->imageOptions.markerFlag1 = c.flagA;
        f.param->maxWidth = 0x0140;
        f.param->maxHeight = 0x00B4;
        SRcvSaveCmdRequest request{-1, -1, 0, c.cabinet, f.entries.data(), 2000};
        ASSERT_EQ(0, f.manager.GetSaveCMDData(&request));
        const int n = request.count;
        const std::vector<TimedRow> rows = f.Rows(n);
        ASSERT_GE(rows.size(), c.tail.size());
        EXPECT_EQ(c.tail, std::vector<TimedRow>(rows.end() - long(c.tail.size()), rows.end()));
        if (c.chip == 114) {
            EXPECT_EQ(Bytes({0, 0, 1, 0, 0}), SaveSelection(f.Payload(n - 2)));
            EXPECT_EQ(Bytes({1, 1, 1, 0, 1}), SaveSelection(f.Payload(n - 1)));
        }
        if (c.cabinet) {
            const uint8_t* size = f.Payload(n - 3);
            EXPECT_EQ(42u, tq::LoadU32BE(size + 10));
            EXPECT_EQ(Bytes({0, 0, 0, 0, 0x01, 0x40, 0x00, 0xB4, 0}), Bytes(size + 14, size + 23));
            EXPECT_EQ(32u, tq::LoadU32BE(f.Payload(n - 2) + 10));
            EXPECT_EQ(Bytes({1, 1, 0, 0, 0}), SaveSelection(f.Payload(n - 1)));
        }
    }
}

// Protects a save list that runs out of entries in the EEPROM step: with 12
// free entries there, the step takes its 11, the current information its
// first, and the second is refused; the count keeps its input and nothing
// is written past the array.
TEST(RcvCommandTimedLists, SaveListRunsOutInTheEepromStep)
{
    SFixture whole;
    SRcvSaveCmdRequest all{-1, -1, 0, 0, whole.entries.data(), 2000};
    ASSERT_EQ(0, whole.manager.GetSaveCMDData(&all));
    int step15 = -1;
    for (int i = 0; i < all.count && step15 < 0; ++i)
        if (TimedRowOf(whole.entries[size_t(i)]) == TimedRow{25, 133, 64, 6})
            step15 = i;
    ASSERT_GT(step15, 0);

    SFixture f;
    const int room = step15 + 12;
    f.entries[size_t(room)].wait = 777;
    f.entries[size_t(room)].payload[0] = 0xAB;
    SRcvSaveCmdRequest request{-1, -1, 0, 0, f.entries.data(), room};
    EXPECT_EQ(kTimedBadArg, f.manager.GetSaveCMDData(&request));
    EXPECT_EQ(room, request.count);
    EXPECT_EQ((TimedRow{25, 135, 0, 100}), TimedRowOf(f.entries[size_t(step15 + 10)]));
    EXPECT_EQ((TimedRow{25, 137, 256, 6}), TimedRowOf(f.entries[size_t(step15 + 11)]));
    EXPECT_EQ(777, f.entries[size_t(room)].wait);
    EXPECT_EQ(0xAB, f.entries[size_t(room)].payload[0]);
}

// Protects the save list of a real default parameter set: every flash
// area it writes is erased first, its pages are numbered from 0 and carry
// the set's image, and the list ends with the closing save.
TEST(RcvCommandTimedLists, SaveListOfARealSet)
{
    auto param = std::make_unique<CHWParamRcvGeneral>();
    tqtest::CFakeDeviceManager devices;
    CRcvCommandManager manager(&devices, param.get());
    std::vector<SRcvTimedCommand> entries(3000);
    SRcvSaveCmdRequest request{-1, -1, 0xFFFF, 0, entries.data(), 3000};
    ASSERT_EQ(0, manager.GetSaveCMDData(&request));
    ASSERT_GT(request.count, 20);
    auto gamma = tqtest::ClearedImage<SRcvGammaTableBufForSPIFlash>();
    ASSERT_EQ(0, param->GetRcvGammaTableBufForSPIFlash(gamma.get(), true));
    ASSERT_GT(gamma->PageCount(), 0);
    EXPECT_EQ((TimedRow{38, 0x23, 9, 3000}), TimedRowOf(entries[0]));
    for (int page = 0; page < gamma->PageCount(); ++page) {
        const SRcvTimedCommand& e = entries[size_t(1 + page)];
        ASSERT_EQ((TimedRow{38, 0x85, 9, 6}), TimedRowOf(e)) << page;
        EXPECT_EQ(page, e.payload[8]);
        EXPECT_EQ(Bytes(gamma->data + 256 * page, gamma->data + 256 * page + 256), Bytes(e.payload + 10, e.payload + 266));
    }
    EXPECT_EQ((TimedRow{6, 0x77, 0, 500}), TimedRowOf(entries[size_t(request.count - 1)]));
    ExpectProgressOnLast(entries, request.count);
}
