// The text of an emulated frame: frame line, preamble, section lines and
// tail, each section's title, type byte and type comment, and the two
// heads with extra lines.
#include "EmulationTestSupport.h"
#include "support/FakeEmulationSource.h"

#include <gtest/gtest.h>

#include <string>

using namespace emulation;
using emutest::Lines;
using emutest::ReadFrames;
using emutest::Texts;
using tqtest::CFakeEmulationSource;

namespace {

// Reception is idle up to x = 17, then x = 18 to 24 carry seven bytes of 55 and x = 25 the D5, the
// lead-in that Ethernet puts before a frame. The two six-byte runs 11 to 66 fill x = 26 to 37,
// where Ethernet has its destination and source addresses. These are 20 lines of text, so x = 38,
// the type byte, is the first that differs between sections.
const char kPreamble[] = "if x <= 17 then\n"
                         "P0_RXDV <= '0';\n"
                         "P0_RXD <= X\"00\";\n"
                         "test_crc <= X\"00\";\n"
                         "elsif x > 17 and x <= 24 then\n"
                         "P0_RXDV <= '1';\n"
                         "P0_RXD <= X\"55\";\n"
                         "elsif x = 25 then P0_RXD <= X\"D5\";\n"
                         "elsif x = 26 then P0_RXD <= X\"11\";\n"
                         "elsif x = 27 then P0_RXD <= X\"22\";\n"
                         "elsif x = 28 then P0_RXD <= X\"33\";\n"
                         "elsif x = 29 then P0_RXD <= X\"44\";\n"
                         "elsif x = 30 then P0_RXD <= X\"55\";\n"
                         "elsif x = 31 then P0_RXD <= X\"66\";\n"
                         "elsif x = 32 then P0_RXD <= X\"11\";\n"
                         "elsif x = 33 then P0_RXD <= X\"22\";\n"
                         "elsif x = 34 then P0_RXD <= X\"33\";\n"
                         "elsif x = 35 then P0_RXD <= X\"44\";\n"
                         "elsif x = 36 then P0_RXD <= X\"55\";\n"
                         "elsif x = 37 then P0_RXD <= X\"66\";\n";

// Every section with frames at least once.
CFakeEmulationSource EverySection()
{
    // Counts that are not assigned here keep the fake's defaults. SectionHeads also expects
    // calibration, void and anti-void frames, so it leans on those defaults as well as on the
    // values below.
    CFakeEmulationSource s;
    s.validCards = 1;
    s.moduleWidth = 16;
    s.moduleHeight = 16;
    s.routeCount = 1;
    s.eepromCount = 1;
    s.eepromLengths = {2};
    s.antiPixelLength = 10;
    s.antiPixelCount = 1;
    s.remappingCount = 1;
    // The flag and the count below are set together so that kChipRealtimeParam gets its frame.
    s.xm11202g = true;
    s.xm11202gCount = 1;
    s.tAntiRouteCount = 1;
    return s;
}

} // namespace

// Protects the exact text of a whole frame: the control area of one card.
TEST(EmulationFrameText, OneCardControlAreaVerbatim)
{
    CFakeEmulationSource source = EverySection();
    const SEmulationTexts texts = Texts(source);
    // The section text opens with a line end, which gives the empty first line, and its last line
    // has none, because the template copy adds that itself. With one valid card this section takes
    // 77, the first frame number.
    std::string expected = "\nelsif y = 77 then    --Write to the control area, 10 bytes per card\n";
    expected += kPreamble;
    // The data bytes show their own place in the record: the value is x - 38, so x = 42 gives 04
    // and x = 51 gives 0D. One card fills ten bytes, x = 42 to 51, and the range line sends zeros
    // for x = 52 to 1320. The comparison is exact, so spacing such as "x =41" counts too.
    expected += "elsif x = 38 then P0_RXD <= X\"02\";    --02 Represents the control area\n"
                "elsif x = 39 then P0_RXD <= X\"00\";    --serial number\n"
                "elsif x = 40 then P0_RXD <= X\"00\";\n"
                "elsif x =41 then P0_RXD <= X\"00\";    --Subframe number\n"
                "elsif x = 42 then P0_RXD <= X\"04\";\n"
                "elsif x = 43 then P0_RXD <= X\"05\";\n"
                "elsif x = 44 then P0_RXD <= X\"06\";\n"
                "elsif x = 45 then P0_RXD <= X\"07\";\n"
                "elsif x = 46 then P0_RXD <= X\"08\";\n"
                "elsif x = 47 then P0_RXD <= X\"09\";\n"
                "elsif x = 48 then P0_RXD <= X\"0A\";\n"
                "elsif x = 49 then P0_RXD <= X\"0B\";\n"
                "elsif x = 50 then P0_RXD <= X\"0C\";\n"
                "elsif x = 51 then P0_RXD <= X\"0D\";\n"
                "elsif x>51 and x<41+1280 then P0_RXD <= X\"00\";\n"
                "else\n"
                "P0_RXDV <= '0';\n"
                "end if;";
    EXPECT_EQ(texts[kCardArea], expected);
}

// Protects each section's frame line title, type byte and type comment,
// the 23 preamble lines and the three tail lines of every frame.
TEST(EmulationFrameText, SectionHeads)
{
    CFakeEmulationSource source = EverySection();
    const SEmulationTexts texts = Texts(source);
    // The titles and type lines are compared character for character, double spaces and the
    // closing "param-#" included, so a change of wording in the export has to be repeated here.
    // The five gamma sections share type byte 76 and are told apart by their titles.
    const struct {
        EMarker marker;
        const char* title;
        const char* typeLine;
    } heads[] = {
        {kCardArea, "--Write to the control area, 10 bytes per card",
         "elsif x = 38 then P0_RXD <= X\"02\";    --02 Represents the control area"},
        {kBasicRoute, "--Write routing table", "elsif x = 38 then P0_RXD <= X\"03\";    --03 Represents the routing table"},
        {kGammaTableHdr10, "--Write 10bit HDR", "elsif x = 38 then P0_RXD <= X\"76\";    --76 Represents the gamma table"},
        {kGammaTableHdr8, "--Write 8bit HDR", "elsif x = 38 then P0_RXD <= X\"76\";    --76 Represents the gamma table"},
        {kGammaTableHlg10, "--Write 10bit HLG", "elsif x = 38 then P0_RXD <= X\"76\";    --76 Represents the gamma table"},
        {kGammaTableHlg8, "--Write 8bit HLG", "elsif x = 38 then P0_RXD <= X\"76\";    --76 Represents the gamma table"},
        {kGamma10Table, "--Write 10bit gamma table",
         "elsif x = 38 then P0_RXD <= X\"76\";    --76 Represents the gamma table"},
        {kEepromParam, "--Write 0x1B frame parameters",
         "elsif x = 38 then P0_RXD <= X\"1B\";    --1B Represents eeprom parameters"},
        {kVoidRowColParam, "--Write void line information",
         "elsif x = 38 then P0_RXD <= X\"1F\";    --0x1F Represents void line information"},
        {kGammaCalibrationGray, "--Write Gamma calibration  gray table",
         "elsif x = 38 then P0_RXD <= X\"7B\";    --7B Represents Gamma calibration  gray table"},
        {kGammaCalibrationDelta, "--Write Gamma Calibration Refinement Table",
         "elsif x = 38 then P0_RXD <= X\"7F\";    --7F Represents Gamma Calibration Refinement Table"},
        {kAntiVoidRowColParam, "--Write anti-void line information table",
         "elsif x = 38 then P0_RXD <= X\"32\";    --0x32 Represents anti-void line information table"},
        {kAntiPixelSequenceParam, "--Write Anti Pixel Sequence table",
         "elsif x = 38 then P0_RXD <= X\"83\";    --83 Represents the Anti routing table"},
        {kDataRemappingTableParam, "--Write data remapping table",
         "elsif x = 38 then P0_RXD <= X\"41\";    --41 Represents the data remapping table"},
        {kChipRealtimeParam, "--Write XM11202G Register Param",
         "elsif x = 38 then P0_RXD <= X\"1C\";    --1C Represents chip real-time param-#"},
        {kBasicParam02Frame, "--Write basic parameters 02 frame",
         "elsif x = 38 then P0_RXD <= X\"05\";    --05 Represents basic parameter"},
        {kTAntiRouteTable, "--Write T AntiRounteTable",
         "elsif x = 38 then P0_RXD <= X\"37\";    --37 Represents T AntiRounteTable"},
    };
    // Taking 2 off sizeof drops the terminating null and the last line end, so the split text ends
    // with the x = 37 line and not with a line end.
    const std::vector<std::string> preamble = Lines(std::string(kPreamble).substr(0, sizeof kPreamble - 2));
    for (const auto& h : heads) {
        SCOPED_TRACE(kMarkerNames[h.marker]);
        const std::vector<std::string> lines = Lines(texts[h.marker]);
        // The head takes 25 lines and the tail 3, so more than 30 means the section has lines of
        // its own in between. An empty section stops the test here, before the fixed indexes below
        // reach past the end.
        ASSERT_GT(lines.size(), 30u);
        // An empty line, the frame line, the preamble, x = 38 to 40.
        EXPECT_EQ(lines[0], "");
        EXPECT_EQ(lines[1].substr(0, 10), "elsif y = ");
        // Comparing from " then" onwards leaves out the frame number, which differs per section.
        // If " then" were missing, substr would throw and the test would fail.
        EXPECT_EQ(lines[1].substr(lines[1].find(" then")), std::string(" then    ") + h.title);
        for (size_t k = 0; k < preamble.size(); ++k)
            EXPECT_EQ(lines[2 + k], preamble[k]) << k;
        // Two lines before the preamble and its 20 lines put x = 38 at index 22; from here on,
        // index k holds x = k + 16.
        EXPECT_EQ(lines[22], h.typeLine);
        EXPECT_EQ(lines[23], "elsif x = 39 then P0_RXD <= X\"00\";    --serial number");
        EXPECT_EQ(lines[24], "elsif x = 40 then P0_RXD <= X\"00\";");
        // Sections differ in length, so the tail is counted from the end.
        const size_t n = lines.size();
        EXPECT_EQ(lines[n - 3], "else");
        EXPECT_EQ(lines[n - 2], "P0_RXDV <= '0';");
        EXPECT_EQ(lines[n - 1], "end if;");
    }
}

// Protects the two heads with lines after x = 40: the EEPROM frame's target
// card and subcommand, and the subframe of basic-parameter frame 2.
TEST(EmulationFrameText, ExtendedHeads)
{
    CFakeEmulationSource source = EverySection();
    const SEmulationTexts texts = Texts(source);
    const std::vector<std::string> eeprom = Lines(texts[kEepromParam]);
    EXPECT_EQ(eeprom[25], "elsif x = 41 then P0_RXD <= X\"00\";    --Target card number");
    EXPECT_EQ(eeprom[26], "elsif x = 42 then P0_RXD <= X\"00\";");
    EXPECT_EQ(eeprom[27], "elsif x = 43 then P0_RXD <= X\"00\";    --Subcommand");
    // The first byte after the subcommand comes from the record: 06 is 44 - 38. The two spaces
    // before "then" are part of the expected text.
    EXPECT_EQ(eeprom[28], "elsif x = 44  then P0_RXD <= X\"06\";");

    const std::vector<std::string> frame2 = Lines(texts[kBasicParam02Frame]);
    EXPECT_EQ(frame2[25], "elsif x = 41 then P0_RXD <= X\"02\";    --Subframe number");
    // The preset swap bytes 40 to 7F go out at x = 42 to 105 (the fake
    // leaves them), the builder's bytes after them up to x = 265.
    EXPECT_EQ(frame2[26], "elsif x = 42 then P0_RXD <= X\"40\";");
    // 64 preset bytes run from 40 to 7F, so the last one is at x = 42 + 63 = 105.
    EXPECT_EQ(frame2[26 + 63], "elsif x = 105 then P0_RXD <= X\"7F\";");
    // From here the value is again the place in the record: 106 - 38 = 68, which is 44 in hex, and
    // at x = 265 it is 227, or E3.
    EXPECT_EQ(frame2[26 + 64], "elsif x = 106 then P0_RXD <= X\"44\";");
    EXPECT_EQ(frame2[26 + 223], "elsif x = 265 then P0_RXD <= X\"E3\";");
    // The tail follows the last byte directly; unlike the control area, this frame has no range
    // line of zeros.
    EXPECT_EQ(frame2[26 + 224], "else");
    // x = 25 to 265, each once.
    const emutest::SFrame frame = ReadFrames(texts[kBasicParam02Frame]).front();
    EXPECT_EQ(frame.bytes.begin()->first, 25);
    EXPECT_EQ(frame.bytes.rbegin()->first, 265);
    // 265 - 25 + 1 = 241, so with both ends checked above there is no gap in x.
    EXPECT_EQ(frame.bytes.size(), 241u);
    // The bytes are keyed by x, so a second line for the same x would not change the size; this
    // count is what reveals it.
    EXPECT_EQ(frame.repeated, 0);
}
