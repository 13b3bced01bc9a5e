// Timing and geometry formulas of the parameter set at the limits of the
// fields they read: 16-bit module sides, scan lengths and DCLK settings whose
// products leave the int range. The expected numbers are worked out by hand
// in 64-bit arithmetic (and in single precision where the formula uses it).
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "rcvparam/ScanTableText.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// A card of modules laid right to left (line direction 0) with no void
// columns, so the modules along the line are maxWidth / moduleWidth rounded up.
struct SLine {
    int chip;           // 0 conventional, 1 conventional serial (length x 3)
    int width, height;  // moduleWidth, moduleHeight
    int scan;           // scanMode
    int voids;          // voidPointCount
    int cardWidth;      // maxWidth
    int splitStyle;     // 0x01: two segments, 0x04: four
    int sclk;           // serialClockFrequency
};

void Configure(CHWParamRcvGeneral& p, const SLine& l)
{
    p.chipType = uint16_t(l.chip);
    p.chipTypeEx = 0;
    p.scanMethod = 0;
    p.lineDir = 0;
    p.cabinetKind = 0;
    p.moduleWidth = uint16_t(l.width);
    p.moduleHeight = uint16_t(l.height);
    p.scanMode = uint8_t(l.scan);
    p.voidPointCount = uint16_t(l.voids);
    p.maxWidth = uint16_t(l.cardWidth);
    p.maxHeight = uint16_t(l.height);
    p.splitStyle = uint8_t(l.splitStyle);
    p.serialClockFrequency = uint16_t(l.sclk);
    p.luminanceLevelDec = 0;
    p.minOEWidth = 1;
    p.decodingFlags = 0;
}

// The longest line a serial chip can have at the slowest clock: 256 x 255
// pixels at scan 1 plus 255 void points is a card scan length of 65535,
// tripled for the serial chip, times the DCLK setting 65535.
const SLine kLongestSerialLine = {1, 256, 255, 1, 255, 256, 0, 65535};

} // namespace

// Shift ticks of one line: (L / split) x sclk in 64 bits; the int accessor
// holds at the int range instead of wrapping to a negative time.
TEST(RcvParamWideFormula, TranTimeAtTheFieldLimits)
{
    struct Row {
        SLine line;
        int cardScanLenExtra;
        long long wide;
        int narrow;
    };
    const Row rows[] = {
        {kLongestSerialLine, 65535, 12884508675LL, INT_MAX},
        {{0, 256, 255, 1, 255, 256, 0, 65535}, 65535, 4294836225LL, INT_MAX},
        {{0, 256, 255, 1, 255, 256, 0, 32768}, 65535, 2147450880LL, 2147450880},
        {{1, 256, 255, 1, 255, 256, 0, 0}, 65535, 0, 0},
        // Two segments: 65535 / 2 = 32767, x 3 = 98301, / 2 = 49150.
        {{1, 256, 255, 1, 255, 256, 0x01, 65535}, 32767, 3221045250LL, INT_MAX},
        // An ordinary card: 16 x 16 at scan 16, four modules, four segments.
        {{1, 16, 16, 16, 0, 64, 0x04, 100}, 16, 1200, 1200},
    };
    for (const Row& r : rows) {
        CHWParamRcvGeneral p;
        Configure(p, r.line);
        SCOPED_TRACE(testing::Message() << "chip " << r.line.chip << " sclk " << r.line.sclk << " split style "
                                        << r.line.splitStyle);
        ASSERT_EQ(p.GetSerialClockFrequency(), r.line.sclk);
        ASSERT_EQ(p.GetCardScanLenExtra(), r.cardScanLenExtra);
        EXPECT_EQ(p.GetTranTimeWide(), r.wide);
        EXPECT_EQ(p.GetTranTime(), r.narrow);
    }
}

// Scan lengths: the module side product is taken wide and a length past 16
// bits holds at 65535 (a 256 x 256 module at scan 1 is not 0 pixels a line).
TEST(RcvParamWideFormula, ScanLengthsHoldAt16Bits)
{
    struct Row {
        SLine line;
        int one, card, extra;
    };
    const Row rows[] = {
        {{0, 65535, 65535, 1, 0, 32767, 0, 1}, 65535, 65535, 65535},
        // 65535 x 65535 / 255 = 16842495.
        {{0, 65535, 65535, 255, 0, 32767, 0, 1}, 65535, 65535, 65535},
        {{0, 256, 256, 1, 0, 256, 0, 1}, 65535, 65535, 65535},
        // 32767 modules of one column: 65535 x 32767 and 131070 x 32767.
        {{0, 1, 65535, 1, 65535, 32767, 0, 1}, 65535, 65535, 65535},
        // 64 x 32 at scan 16, four modules, 2 void points, two segments.
        {{0, 64, 32, 16, 2, 256, 0x01, 1}, 128, 512, 260},
        // A scan count of 0 counts as one line.
        {{0, 16, 8, 0, 0, 64, 0, 1}, 128, 512, 512},
    };
    for (const Row& r : rows) {
        CHWParamRcvGeneral p;
        Configure(p, r.line);
        SCOPED_TRACE(testing::Message() << r.line.width << " x " << r.line.height << " scan " << r.line.scan);
        EXPECT_EQ(p.GetOneScanLen(), r.one);
        EXPECT_EQ(p.GetCardScanLen(), r.card);
        EXPECT_EQ(p.GetCardScanLenExtra(), r.extra);
    }
}

// Frame time and spare time from a line shift length past the int range:
// the frame holds at the largest int, the spare time is the negative value
// of the single-precision formula, held at the smallest int.
TEST(RcvParamWideFormula, FrameTimeAndSpareTimeOfLongLines)
{
    CHWParamRcvGeneral p;
    // S = 65535 x 65535 / 1 = 4294836225 DCLK cycles.
    Configure(p, {0, 65535, 65535, 1, 0, 32767, 0, 3});
    p.grayLevel = 5;
    ASSERT_EQ(p.GetGrayLevel(), 5);
    p.luminanceLevelDec = 10;
    // 8 x 3 x (5 x 4294836225 + 10) x 1 = 515380347240.
    EXPECT_EQ(p.GetOneFrameTime(40, false), INT_MAX);
    p.decodingFlags = 0x01;
    EXPECT_EQ(p.GetOneFrameTime(40, false), INT_MAX);
    p.decodingFlags = 0;
    p.luminanceLevelDec = 0;
    p.serialClockFrequency = 65535;
    // W = 4294836225 x 65535 in single precision, U = 5 W: about -2.8e14.
    EXPECT_EQ(p.CalDelta(1000), INT_MIN);

    // S = 65535 x 65535 / 255 = 16842495 fits, the side product does not:
    // W = 16842496 (single precision), U = 84212480, spare
    // floor((125000 - 255 U) / 255 / 5) = -16842398, minus 36.
    Configure(p, {0, 65535, 65535, 255, 0, 32767, 0, 1});
    p.grayLevel = 5;
    ASSERT_EQ(p.GetGrayLevel(), 5);
    EXPECT_EQ(p.CalDelta(1000), -16842434);
}

// The scan tables and the calibration refresh take the wide shift time:
// a negative wrapped time would give durations of 0, a split of the
// short-line case and an efficiency above 1.
TEST(RcvParamWideFormula, ScanTablesAndRefreshUseTheWideShiftTime)
{
    CHWParamRcvGeneral p;
    Configure(p, kLongestSerialLine);
    ASSERT_EQ(p.GetTranTimeWide(), 12884508675LL);
    const int gray = p.GetGrayLevel();
    ASSERT_GE(gray, 2);
    ASSERT_LE(gray, 17);

    // ceil(12884508672 x 0.0001) in single precision: 1288451; factor 1
    // holds at the 24-bit duration 0xFFFFFF.
    const struct {
        float factor;
        uint32_t duration;
    } calibration[] = {{0.0001f, 1288451u}, {1.0f, 0xFFFFFFu}, {0.0f, 0u}};
    for (const auto& c : calibration) {
        SScanTable t{};
        p.CalScanTalbeForCalibration(t, c.factor);
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(scantext::StepDuration(t, 0), c.duration);
        EXPECT_EQ(scantext::StepDuration(t, gray - 1), c.duration);
        EXPECT_EQ(t.subFrameCount, gray);
    }

    // T = 12884508675 / 65535 = 196605 DCLK cycles: p = 18 (2^18 >= T), and
    // with one split bit p + 1 >= every grey depth up to 17: all bits low,
    // none split, group count 2^(0 + 1) = 2.
    SScanTable multi{};
    p.CalScanTalbeStyle5(multi);
    EXPECT_EQ(multi.subFrameCount, 2);

    // Calibration refresh, 1/1 scan, no dead time: G = 8 x 12884508675 x b,
    // H = b x (8 x 65535 + 192) + G + 2080, efficiency G / H = 0.99999493.
    p.scanMethod = 2;
    p.scanMode = 1;
    p.hrCalibrationMode = 1;
    p.hrCalibrationFactor = 1.0f;
    ASSERT_TRUE(p.IsHighRefreshValid());
    float effic = -1.0f;
    p.CalRefreshFreq(&effic);
    EXPECT_FLOAT_EQ(effic, 0.9999949336051941f);
}

// Routes, void-point positions and module positions of modules whose side
// product leaves the int range.
TEST(RcvParamWideFormula, GeometryOfTheLargestModules)
{
    CHWParamRcvGeneral p;
    Configure(p, {0, 65535, 65535, 1, 0, 64, 0, 1});
    p.maxHeight = 8;
    ASSERT_EQ(p.GetChipChannals(), 16);
    // 65535 points a line (held at 16 bits): ceil(65535 / 16) = 4096 passes.
    int passes = 0, groupPasses = 0, w = 0, h = 0;
    ASSERT_EQ(p.InitNormalRouteType(passes, groupPasses, w, h), 0);
    EXPECT_EQ(passes, 4096);

    // Positions of the void-point map past the int range hold at INT_MAX:
    // 1-pixel lines with 65534 void points (65535 positions a line), and
    // 65535-pixel lines with 2 void points (65537 kept to 16 bits: 1).
    std::memset(p.voidPointMap, 0, sizeof(p.voidPointMap));
    p.voidPointMode = 2;
    p.moduleWidth = 1;
    p.moduleHeight = 1;
    p.voidPointCount = 65534;
    EXPECT_EQ(p.RealPointToVoidPoint(INT_MAX), INT_MAX);
    p.moduleWidth = 65535;
    p.voidPointCount = 2;
    EXPECT_EQ(p.VoidPointToRealPoint(INT_MAX), INT_MAX);

    // 65535 x 65535 modules of 1 x 1 are far more than a card holds.
    CHWParamRcvGeneral q;
    q.physicalModuleWidth = 1;
    q.physicalModuleHeight = 1;
    q.maxWidth = 65535;
    q.maxHeight = 65535;
    q.lineDir = 0;
    int count = -1;
    std::vector<SModulePos> positions(64);
    EXPECT_EQ(q.GetDefaultModulePos(&count, positions.data()), E_FAIL);
    EXPECT_EQ(count, 0);
}

// A parameter file holding the longest serial line at the slowest clock
// loads, and the load's refresh rebuild (which runs the calibration table)
// leaves the same fields and the wide shift time.
TEST(RcvParamWideFormula, LongestLineFileLoads)
{
    CHWParamRcvGeneral saved;
    Configure(saved, kLongestSerialLine);
    saved.hrCalibrationMode = 1;
    saved.hrCalibrationFactor = 1.0f;
    int length = saved.GetFileLength(true);
    std::vector<uint8_t> image(static_cast<size_t>(length), 0);
    ASSERT_EQ(saved.SaveToBuffer(image.data(), length, true), 0);
    image.resize(size_t(length));

    CHWParamRcvGeneral loaded;
    ASSERT_EQ(loaded.LoadFromBuffer(image.data(), (unsigned long)image.size(), false), 0);
    EXPECT_EQ(loaded.moduleWidth, 256);
    EXPECT_EQ(loaded.moduleHeight, 255);
    EXPECT_EQ(loaded.voidPointCount, 255);
    EXPECT_EQ(loaded.serialClockFrequency, 65535);
    EXPECT_EQ(loaded.GetCardScanLenExtra(), 65535);
    EXPECT_EQ(loaded.GetTranTimeWide(), 12884508675LL);
    EXPECT_EQ(loaded.GetTranTime(), INT_MAX);
}

// The gamma code byte of the gamma image header and of the EEPROM image
// (integer part x 16 + tenths digit) holds at 0 and 0xFF for gamma values a
// file can hold but the byte cannot, instead of wrapping.
TEST(RcvParamWideFormula, GammaCodesHoldAtTheByte)
{
    const struct {
        float gamma;
        uint8_t code;
    } rows[] = {{2.2f, 0x22}, {15.9f, 0xF9}, {16.0f, 0xFF}, {1e10f, 0xFF}, {-1.5f, 0x00}, {0.0f, 0x00}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.gamma);
        CHWParamRcvGeneral p;
        p.chipControlFactor = r.gamma;
        CSendAndSaveRcvParam builder(&p);
        std::vector<SRcvGammaTableBufForSPIFlash> gamma(1);
        std::memset(gamma.data(), 0, sizeof(SRcvGammaTableBufForSPIFlash));
        builder.GetRcvGammaTableBufForSPIFlash(gamma.data(), true);
        EXPECT_EQ(gamma[0].data[0], r.code);
        SRcvParamBufForEeprom eeprom{};
        ASSERT_EQ(builder.GetRcvParamBufForEeprom(&eeprom), 0);
        EXPECT_EQ(eeprom.bytes[27], r.code);
    }
}
