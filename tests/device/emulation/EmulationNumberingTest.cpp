// Frame numbers of the emulation export: one ascending sequence from 77 in
// the order of the sections, the y-index markers reserving theirs whether
// or not their data is there.
#include "EmulationTestSupport.h"
#include "emulation/MarkerSubstitution.h"
#include "support/FakeEmulationSource.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace emulation;
using emutest::ReadFrames;
using emutest::Texts;
using tqtest::CFakeEmulationSource;

namespace {

// 1 card, 2 routing packs, 3 EEPROM packs, 6 calibration packs, 4
// anti-void packs, 2 anti-pixel packs, 1 remapping pack, 2 XM11202G packs
// and 1 T anti-routing pack.
void SetSmallWall(CFakeEmulationSource& s)
{
    s.validCards = 1;
    s.moduleWidth = 16;
    s.moduleHeight = 17;
    s.routeCount = 2;
    s.eepromCount = 3;
    s.caliCount = 6;
    s.antiVoidCount = 4;
    s.antiPixelLength = 300;
    s.antiPixelCount = 2;
    s.remappingCount = 1;
    s.xm11202g = true;
    s.xm11202gCount = 2;
    s.tAntiRouteCount = 1;
}

std::vector<int> FrameNumbers(const std::string& text)
{
    std::vector<int> numbers;
    for (const emutest::SFrame& f : ReadFrames(text))
        numbers.push_back(f.y);
    return numbers;
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> r;
    for (int y = first; y <= last; ++y)
        r.push_back(y);
    return r;
}

} // namespace

// Protects the numbering order of every section and every y-index marker.
TEST(EmulationNumbering, EverySectionInTurn)
{
    CFakeEmulationSource source;
    SetSmallWall(source);
    const SEmulationTexts texts = Texts(source);

    const struct {
        EMarker marker;
        int first, last;
    } frames[] = {
        {kCardArea, 77, 77},
        {kBasicRoute, 78, 79},
        {kGammaTableHdr10, 80, 87},
        {kGammaTableHdr8, 88, 88},
        {kGammaTableHlg10, 89, 96},
        {kGammaTableHlg8, 97, 97},
        {kGamma10Table, 98, 105},
        {kEepromParam, 107, 109},
        {kVoidRowColParam, 114, 117},
        {kGammaCalibrationGray, 118, 123},
        {kGammaCalibrationDelta, 124, 129},
        {kAntiVoidRowColParam, 130, 133},
        {kAntiPixelSequenceParam, 135, 136},
        {kDataRemappingTableParam, 137, 137},
        {kChipRealtimeParam, 138, 139},
        {kBasicParam02Frame, 140, 140},
        {kTAntiRouteTable, 141, 141},
    };
    for (const auto& f : frames)
        EXPECT_EQ(FrameNumbers(texts[f.marker]), Range(f.first, f.last)) << kMarkerNames[f.marker];

    const std::pair<EMarker, const char*> indexes[] = {
        {kGammaYIndex, "106"},
        {kScanScheduleYIndex, "110"},
        {kScanScheduleYIndex2, "111"},
        {kChipCustomPlusParamYIndex, "112"},
        {kBasicParamYIndex, "113"},
        {kVoidTableYIndex, "134"},
        {kSwitchFrameYIndex, "142"},
        {kLeftYIndex, "143"},
    };
    for (const auto& [marker, number] : indexes)
        EXPECT_EQ(texts[marker], number) << kMarkerNames[marker];
    EXPECT_EQ(texts[kBasicScan], "");
}

// Protects the start of the sequence without cards, the index of a
// template of one marker and the reservation of an empty second scan page.
TEST(EmulationNumbering, StartAndReservations)
{
    CFakeEmulationSource noCards;
    SetSmallWall(noCards);
    noCards.validCards = 0;
    const SEmulationTexts empty = Texts(noCards);
    EXPECT_EQ(empty[kCardArea], "");
    EXPECT_EQ(FrameNumbers(empty[kBasicRoute]), Range(77, 78));

    CFakeEmulationSource wall;
    SetSmallWall(wall);
    const SEmulationTexts texts = Texts(wall);
    EXPECT_EQ(SubstituteTemplate("#-GAMA_Y_INDEX-#", texts), "106\n");
    EXPECT_EQ(SubstituteTemplate("#-SCANSCHEDULE_Y_INDEX-# #-SCANSCHEDULE_Y_INDEX_2-#\n", texts), "110 111\n");

    // One scan page: the second marker is empty, its number still taken.
    ASSERT_EQ(wall.scanCount, 1);
    EXPECT_NE(texts[kScanSchedule], "");
    EXPECT_EQ(texts[kScanSchedule2], "");
    EXPECT_EQ(texts[kScanScheduleYIndex2], "111");
    EXPECT_EQ(texts[kChipCustomPlusParamYIndex], "112");
}
