// Where each section's record bytes go, how many frames and lines it
// writes, and the caps at the record buffers. The fake source fills every
// record byte the export does not preset with its buffer offset mod 251.
#include "EmulationTestSupport.h"
#include "support/FakeEmulationSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace emulation;
using emutest::CountLines;
using emutest::FakeByte;
using emutest::Lines;
using emutest::ReadFrames;
using emutest::SFrame;
using emutest::Texts;
using tqtest::CFakeEmulationSource;

namespace {

// x = firstX .. lastX carry bytes firstByte.. of record r (records of `size`).
void ExpectRecordBytes(const SFrame& frame, int firstX, int lastX, size_t size, int r, size_t firstByte)
{
    // A failed ASSERT leaves this helper alone, so the calling test runs on to its next check. An
    // x that the frame lacks fails in its own right and is told apart from a wrong value.
    for (int x = firstX; x <= lastX; ++x) {
        const auto it = frame.bytes.find(x);
        ASSERT_NE(it, frame.bytes.end()) << "x = " << x;
        // x and the byte number rise together: with firstX 42 and firstByte 4, x = 50 must hold
        // byte 12 of record r.
        ASSERT_EQ(it->second, FakeByte(size, r, firstByte + size_t(x - firstX))) << "x = " << x;
    }
}

void ExpectZeros(const SFrame& frame, int firstX, int lastX)
{
    // The lookup comes first so that an x without a line fails; reading a missing x as 0 would let
    // an absent zero byte pass.
    for (int x = firstX; x <= lastX; ++x) {
        const auto it = frame.bytes.find(x);
        ASSERT_NE(it, frame.bytes.end()) << "x = " << x;
        ASSERT_EQ(it->second, 0) << "x = " << x;
    }
}

// The map is sorted, so its last key is the highest x. Range lines such as "elsif x>51 and ..."
// are not read into it, so a fill does not move this value. A frame without bytes gives -1.
int LastX(const SFrame& frame) { return frame.bytes.empty() ? -1 : frame.bytes.rbegin()->first; }

std::vector<SFrame> FramesOf(CFakeEmulationSource& source, EMarker marker, int32_t flag = 0)
{
    // The texts are built anew on each call, so a test can change the source and call again to see
    // the effect.
    return ReadFrames(Texts(source, flag)[marker]);
}

// The text stops after the opening quote; the caller appends two hex digits, the closing quote and
// the semicolon. CountLines compares literally, so the missing blank after "=" matters here, while
// ReadAssignments accepts both spellings.
const char kSubframeLine[] = "elsif x =41 then P0_RXD <= X\"";

} // namespace

// Protects the control area: frames by 128 cards, 10 bytes a card, the fill
// after a short last frame and the 16-frame cap.
TEST(EmulationSections, ControlArea)
{
    // The frame count is cards / 128, rounded up and held to 16: 129 cards give 2 frames with 1
    // card in the last, while 5000 cards would need 40 frames and stop at 16 full ones.
    const struct {
        int cards, frames, lastCards;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {128, 1, 128}, {129, 2, 1}, {2048, 16, 128}, {2049, 16, 128}, {5000, 16, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cards);
        CFakeEmulationSource source;
        source.validCards = c.cards;
        const std::vector<SFrame> frames = FramesOf(source, kCardArea);
        ASSERT_EQ(int(frames.size()), c.frames);
        // Without cards there is no last frame, and back() on an empty vector is undefined.
        if (!c.frames)
            continue;
        const SFrame& last = frames.back();
        const int i = c.frames - 1;
        // One hex digit is enough because i stops at 15: the sixteenth frame must read X"0F".
        EXPECT_EQ(CountLines(last, std::string(kSubframeLine) + "0" + "0123456789ABCDEF"[i] + "\";"), 1);
        // One card takes x = 42 to 51, and 128 cards reach x = 1321. The 1284-byte record is 4
        // leading bytes plus 128 x 10.
        ExpectRecordBytes(last, 42, 41 + 10 * c.lastCards, 1284, i, 4);
        EXPECT_EQ(LastX(last), 41 + 10 * c.lastCards);
        const int fills = CountLines(last, "and x<41+1280 then");
        if (c.lastCards < 128) {
            EXPECT_EQ(fills, 1);
            // With 1 card the fill must start above x = 51, directly after the last card byte. A
            // full frame already reaches 41 + 1280, which leaves nothing to fill.
            const std::string fill = "elsif x>" + std::to_string(10 * c.lastCards + 41) +
                                     " and x<41+1280 then P0_RXD <= X\"00\";";
            EXPECT_EQ(CountLines(last, fill), 1);
        } else {
            EXPECT_EQ(fills, 0);
        }
    }
}

// Protects the routing table: a 16 x 17 module gives 256 and 16 triple
// lines, record bytes from 4; packs beyond the pixels carry no line; the
// count is held to the 64 records.
TEST(EmulationSections, RoutingTable)
{
    CFakeEmulationSource source;
    source.moduleWidth = 16;
    source.moduleHeight = 17;
    source.routeCount = 3;
    const std::vector<SFrame> frames = FramesOf(source, kBasicRoute);
    // The frame count follows routeCount: 272 pixels need just two packs, yet the third frame is
    // still expected. ASSERT also guards the indexing below.
    ASSERT_EQ(frames.size(), 3u);
    // The leading semicolon matches where another assignment follows on the same line. CountLines
    // counts such a line once however many matches it holds, so the result is the number of triple
    // lines: 272 pixels split into 256, 16 and 0.
    EXPECT_EQ(CountLines(frames[0], ";elsif x = "), 256);
    EXPECT_EQ(CountLines(frames[1], ";elsif x = "), 16);
    EXPECT_EQ(CountLines(frames[2], ";elsif x = "), 0);
    // Index 0 is the line after the "elsif y" line, so this pins the position of the first triple
    // as well as its blanks. The values 04 to 06 are bytes 4 to 6 of record 0.
    EXPECT_EQ(frames[0].lines[24],
              "elsif x = 42  then P0_RXD <= X\"04\";elsif x = 43  then P0_RXD <= X\"05\";elsif x = 44  then P0_RXD <= X\"06\";");
    // 256 triples run from x = 42 to 809, and their 768 bytes with the 4 leading ones make up the
    // 772-byte record.
    ExpectRecordBytes(frames[0], 42, 42 + 3 * 256 - 1, 772, 0, 4);
    ExpectRecordBytes(frames[1], 42, 42 + 3 * 16 - 1, 772, 1, 4);
    EXPECT_EQ(LastX(frames[1]), 89);
    // A frame with no triples ends at the subframe byte, x = 41.
    EXPECT_EQ(LastX(frames[2]), 41);
    EXPECT_EQ(CountLines(frames[1], "elsif x =41 then P0_RXD <= X\"01\";"), 1);

    // 65536 pixels would fill 256 packs, so the module size no longer limits anything and the 64
    // below comes from the record cap alone.
    source.moduleWidth = 256;
    source.moduleHeight = 256;
    source.routeCount = 100;
    EXPECT_EQ(FramesOf(source, kBasicRoute).size(), 64u);
    // A negative count must act like zero and not turn into a huge unsigned one.
    source.routeCount = -5;
    EXPECT_EQ(FramesOf(source, kBasicRoute).size(), 0u);
}

// Protects the gamma sections: builder, frame count, the three constants
// at x = 42 to 44 and the 384 triple lines of table bytes; the 8-bit HDR
// and HLG frames take record 0 only.
TEST(EmulationSections, GammaTables)
{
    const struct {
        EMarker marker;
        const char* builder;
        int frames;
        const char* x42;
        const char* x43;
    } cases[] = {
        {kGammaTableHdr10, "GetHDR10bitGammaTablePack(hdr)", 8, "X\"02\";    --02 Represents 10bit",
         "X\"02\";    --02 Represents HDR"},
        {kGammaTableHdr8, "GetHDRGammaTablePack(hdr)", 1, "X\"00\";    --00 Represents 8bit",
         "X\"02\";    --02 Represents HDR"},
        {kGammaTableHlg10, "GetHDR10bitGammaTablePack(hlg)", 8, "X\"02\";    --02 Represents 10bit",
         "X\"03\";    --03 Represents HLG"},
        {kGammaTableHlg8, "GetHDRGammaTablePack(hlg)", 1, "X\"00\";    --00 Represents 8bit",
         "X\"03\";    --03 Represents HLG"},
        {kGamma10Table, "Get10bitGammaTablePack", 8, "X\"02\";    --02 Represents 10bit", "X\"00\";"},
    };
    CFakeEmulationSource source;
    // One export serves all the cases, so the call counts below are for a single run.
    const SEmulationTexts texts = Texts(source);
    for (const auto& c : cases) {
        SCOPED_TRACE(kMarkerNames[c.marker]);
        // The whole call string is compared, argument included, so the hdr and hlg calls of the
        // same builder are counted apart.
        EXPECT_EQ(std::count(source.calls.begin(), source.calls.end(), c.builder), 1);
        const std::vector<SFrame> frames = ReadFrames(texts[c.marker]);
        ASSERT_EQ(int(frames.size()), c.frames);
        for (int i = 0; i < c.frames; ++i) {
            const SFrame& f = frames[size_t(i)];
            EXPECT_EQ(f.lines[24], std::string("elsif x = 42 then P0_RXD <= ") + c.x42);
            EXPECT_EQ(f.lines[25], std::string("elsif x = 43 then P0_RXD <= ") + c.x43);
            EXPECT_EQ(f.lines[26], "elsif x = 44 then P0_RXD <= X\"00\";");
            // 384 triples are 1152 bytes, x = 45 to 1196, taken from bytes 7 to 1158 of a
            // 1159-byte record.
            EXPECT_EQ(CountLines(f, ";elsif x = "), 384);
            ExpectRecordBytes(f, 45, 1196, 1159, i, 7);
            EXPECT_EQ(LastX(f), 1196);
        }
    }
    // The 8-bit table's data: record 0 only, no frame line of its own.
    const std::vector<SFrame> data = ReadFrames(texts[kGammaTable]);
    ASSERT_EQ(data.size(), 1u);
    // With no "elsif y = " line in the text, ReadFrames opens a frame at the first data line and
    // leaves y at -1.
    EXPECT_EQ(data[0].y, -1);
    EXPECT_EQ(data[0].bytes.begin()->first, 45);
    ExpectRecordBytes(data[0], 45, 1196, 1159, 0, 7);
    // The range check above proves that x = 45 to 1196 are all there; a size of 1196 - 45 + 1 =
    // 1152 proves that there is no other x.
    EXPECT_EQ(data[0].bytes.size(), 1152u);
    // Lines returns an empty entry after a final newline, so exactly 384 also means that the text
    // has no newline at its end.
    EXPECT_EQ(Lines(texts[kGammaTable]).size(), 384u);
}

// Protects the EEPROM frames: address, length and L data bytes as double
// lines from x = 44; L clamped to the record's 256 bytes; the FF presets.
TEST(EmulationSections, EepromFrames)
{
    CFakeEmulationSource source;
    source.eepromCount = 4;
    // One ordinary length, two that must give no data, and one above the 256 data bytes of a
    // record.
    source.eepromLengths = {5, 0, -3, 300};
    const std::vector<SFrame> frames = FramesOf(source, kEepromParam);
    ASSERT_EQ(frames.size(), 4u);
    // Both ranges keep the same distance, byte = x - 38: x = 44 is byte 6 and x = 52 is byte 14.
    // Between them lies the length, whose last byte at x = 51 holds the 5.
    ExpectRecordBytes(frames[0], 44, 47, 270, 0, 6);
    ExpectRecordBytes(frames[0], 52, 56, 270, 0, 14);
    EXPECT_EQ(frames[0].bytes.at(51), 5);
    EXPECT_EQ(LastX(frames[0]), 56);
    // 8 lines for x = 44 to 51 plus 5 data lines. The two blanks before "then" are part of the
    // match, which keeps lines of other spellings out of the count.
    EXPECT_EQ(CountLines(frames[0], "  then P0_RXD"), 13);
    // Lengths 0 and -3 both end the frame at the length field, x = 51.
    EXPECT_EQ(LastX(frames[1]), 51);
    EXPECT_EQ(LastX(frames[2]), 51);
    // Length 300 is cut to 256, so the data ends at x = 307, with byte 269 as the last of the
    // 270-byte record.
    EXPECT_EQ(LastX(frames[3]), 51 + 256);
    ExpectRecordBytes(frames[3], 52, 307, 270, 3, 14);

    // These presets sit ahead of byte 6, the first byte checked in the frames above, so they are
    // checked on the record itself.
    const std::vector<uint8_t>& record = source.received.at("GetEepromPack");
    EXPECT_EQ(record[0], 0x1B);
    EXPECT_EQ(record[3], 0xFF);
    EXPECT_EQ(record[4], 0xFF);

    // The cap on the number of records is separate from the cap on their length: 300 records give
    // 256 frames.
    source.eepromCount = 300;
    source.eepromLengths.clear();
    EXPECT_EQ(FramesOf(source, kEepromParam).size(), 256u);
}

// Protects the scan-table data: one page fills the first marker, two both,
// any other count neither.
TEST(EmulationSections, ScanTable)
{
    const struct {
        int count;
        bool first, second;
    } cases[] = {{1, true, false}, {2, true, true}, {3, false, false}, {0, false, false}, {-1, false, false}};
    // A count of 3 must leave both markers empty; it is not cut down to two pages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        CFakeEmulationSource source;
        source.scanCount = c.count;
        const SEmulationTexts texts = Texts(source);
        ASSERT_EQ(texts[kScanSchedule].empty(), !c.first);
        ASSERT_EQ(texts[kScanSchedule2].empty(), !c.second);
        for (int page = 0; page < 2; ++page) {
            const std::string& text = texts[page ? kScanSchedule2 : kScanSchedule];
            if (text.empty())
                continue;
            // The text has no "elsif y" line, so all its data is read as one frame; at(0) throws
            // if nothing was read.
            const SFrame data = ReadFrames(text).at(0);
            EXPECT_EQ(data.bytes.size(), 1024u);
            // The page number doubles as the record index, so the second marker fails if it
            // repeats the first page. The 1024 bytes from byte 4 complete the 1028-byte record.
            ExpectRecordBytes(data, 42, 1065, 1028, page, 4);
        }
    }
}

// Protects the chip-custom-plus, basic-parameter and void-point data: their
// presets, bytes from 4 as single lines from x = 42, and the rest fill.
TEST(EmulationSections, DataOnlyTexts)
{
    CFakeEmulationSource source;
    const SEmulationTexts texts = Texts(source);
    const struct {
        EMarker marker;
        const char* builder;
        size_t size;
        int lastX;
        std::vector<std::pair<size_t, uint8_t>> presets;
    } cases[] = {
        {kChipCustomPlusParam, "GetChipCustomPlusParamPack", 260, 297, {{0, 0x05}, {1, 0}, {2, 0}, {3, 0x01}}},
        {kBasicParam, "GetBasicParamPack", 260, 297, {{0, 0x05}, {10, 0x01}, {30, 0x80}}},
        {kVoidTable, "GetVoidPointInfoPack", 1028, 1065, {{0, 0x10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kMarkerNames[c.marker]);
        const std::vector<uint8_t>& record = source.received.at(c.builder);
        // Offsets 0 to 3 never reach the text, which starts at byte 4, so presets there can be
        // checked only on the record.
        for (const auto& [at, value] : c.presets)
            EXPECT_EQ(record[at], value) << at;
        const std::vector<std::string> lines = Lines(texts[c.marker]);
        EXPECT_EQ(lines.front().substr(0, 20), "elsif x = 42 then P0");
        // The fill must be the last line, as it takes every x above the data.
        EXPECT_EQ(lines.back(), "elsif x > " + std::to_string(c.lastX) + " then P0_RXD <= X\"00\";");
        const SFrame data = ReadFrames(texts[c.marker]).at(0);
        // x = 42 to 297 is 256 bytes and x = 42 to 1065 is 1024, each 4 less than its record.
        EXPECT_EQ(int(data.bytes.size()), c.lastX - 41);
        for (int x = 42; x <= c.lastX; ++x) {
            // x = 42 is byte 4. The basic-parameter presets at offsets 10 and 30 therefore show up
            // at x = 48 and x = 68, where the preset value is expected in place of the fake byte.
            const size_t k = size_t(x - 38);
            const auto preset = std::find_if(c.presets.begin(), c.presets.end(), [&](auto& p) { return p.first == k; });
            ASSERT_EQ(data.bytes.at(x), preset != c.presets.end() ? preset->second : FakeByte(c.size, 0, k)) << x;
        }
    }
}

// Protects the line tables and the calibration tables: four void-line
// frames whatever the builder filled, the counts of the calibration and
// anti-void tables held to their records, six refinement frames.
TEST(EmulationSections, LineAndCalibrationTables)
{
    CFakeEmulationSource source;
    // The builder fills two of the four records, so frames 2 and 3 must come out with zero data
    // and not be dropped.
    source.voidLineFilled = 2;
    // Both counts are above their caps: 30 is held to 24 and 9 to 8.
    source.caliCount = 30;
    source.antiVoidCount = 9;
    const SEmulationTexts texts = Texts(source);

    const std::vector<SFrame> voidLines = ReadFrames(texts[kVoidRowColParam]);
    ASSERT_EQ(voidLines.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const SFrame& f = voidLines[size_t(i)];
        // x = 42 to 45 are zero even in the filled frames. Record data starts at x = 46 with byte
        // 8, and its 1024 bytes end at byte 1031, short of the record's end at 1035.
        ExpectZeros(f, 42, 45);
        EXPECT_EQ(CountLines(f, "  then P0_RXD"), 1024);
        if (i < 2)
            ExpectRecordBytes(f, 46, 1069, 1036, i, 8);
        else
            ExpectZeros(f, 46, 1069);
        EXPECT_EQ(LastX(f), 1069);
    }

    const struct {
        EMarker marker;
        size_t frames;
        size_t size;
        int firstX, lastX;
        size_t firstByte;
    } tables[] = {
        {kGammaCalibrationGray, 24, 1029, 43, 1066, 5},
        {kGammaCalibrationDelta, 6, 1029, 43, 1066, 5},
        {kAntiVoidRowColParam, 8, 1036, 46, 1069, 8},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(kMarkerNames[t.marker]);
        const std::vector<SFrame> frames = ReadFrames(texts[t.marker]);
        ASSERT_EQ(frames.size(), t.frames);
        for (size_t i = 0; i < t.frames; ++i) {
            // The zero head is as long as firstX says: x = 42 alone for the calibration tables, x
            // = 42 to 45 for the anti-void table.
            ExpectZeros(frames[i], 42, t.firstX - 1);
            ExpectRecordBytes(frames[i], t.firstX, t.lastX, t.size, int(i), t.firstByte);
            EXPECT_EQ(LastX(frames[i]), t.lastX);
            EXPECT_EQ(CountLines(frames[i], "  then P0_RXD"), 1024);
        }
    }
    // Counts below the caps must pass through unchanged; otherwise a fixed 24 and 8 would satisfy
    // the checks above.
    source.caliCount = 6;
    source.antiVoidCount = 4;
    const SEmulationTexts fewer = Texts(source);
    EXPECT_EQ(ReadFrames(fewer[kGammaCalibrationGray]).size(), 6u);
    EXPECT_EQ(ReadFrames(fewer[kAntiVoidRowColParam]).size(), 4u);
}

// Protects the anti-pixel sequence: Q entries cut in frames of 256 triple
// lines from x = 46, the head bytes at 42 to 45, the subframe at "x = 41".
TEST(EmulationSections, AntiPixelSequence)
{
    CFakeEmulationSource source;
    // 300 entries split into 256, 44 and 0. The frame count comes from antiPixelCount, so the
    // third frame is written with its head alone.
    source.antiPixelLength = 300;
    source.antiPixelCount = 3;
    const std::vector<SFrame> frames = FramesOf(source, kAntiPixelSequenceParam);
    ASSERT_EQ(frames.size(), 3u);
    const int lines[] = {256, 44, 0};
    for (int i = 0; i < 3; ++i) {
        const SFrame& f = frames[size_t(i)];
        EXPECT_EQ(CountLines(f, ";elsif x = "), lines[i]);
        EXPECT_EQ(f.lines[23], "elsif x = 41 then P0_RXD <= X\"0" + std::to_string(i) + "\";    --Subframe number");
        // Head and triples are consecutive record bytes, so one range covers both: frame 0 runs
        // from x = 42 to 813 with bytes 4 to 775, frame 2 from x = 42 to 45.
        ExpectRecordBytes(f, 42, 45 + 3 * lines[i], 776, i, 4);
        EXPECT_EQ(LastX(f), 45 + 3 * lines[i]);
    }
    source.antiPixelCount = 65;
    EXPECT_EQ(FramesOf(source, kAntiPixelSequenceParam).size(), 64u);
}

// Protects the remapping frames: the FF presets at x = 41 and 42, the
// subframe at 43, the sheet value at 44 and bytes 7 to 1053 from x = 45.
TEST(EmulationSections, DataRemapping)
{
    CFakeEmulationSource source;
    source.remappingCount = 2;
    const std::vector<SFrame> frames = FramesOf(source, kDataRemappingTableParam);
    ASSERT_EQ(frames.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const SFrame& f = frames[size_t(i)];
        EXPECT_EQ(f.bytes.at(41), 0xFF);
        EXPECT_EQ(f.bytes.at(42), 0xFF);
        EXPECT_EQ(f.lines[25], "elsif x = 43 then P0_RXD <= X\"0" + std::to_string(i) + "\";    --Subframe number");
        EXPECT_EQ(f.bytes.at(44), FakeByte(1054, i, 6));
        // x = 45 to 1091 are 1047 bytes, up to byte 1053, the last of the 1054-byte record.
        ExpectRecordBytes(f, 45, 1091, 1054, i, 7);
        EXPECT_EQ(LastX(f), 1091);
    }
    source.remappingCount = 65;
    EXPECT_EQ(FramesOf(source, kDataRemappingTableParam).size(), 64u);
}

// Protects the remapping size handed to the sheet builder, from the first
// card's capacity byte (its low four bits).
TEST(EmulationSections, RemappingSize)
{
    // The sizes listed double from 16 at value 1 to 512 at value 6 and then grow by 128 a step: 7
    // gives 640 and 15 gives 512 + 9 x 128 = 1664. 0xF7 counts as 7 and 0x10 as 0. Without a card
    // the value 7 is ignored.
    const struct {
        bool card;
        uint8_t value;
        int size;
    } cases[] = {{false, 7, 0}, {true, 0, 0}, {true, 1, 16}, {true, 2, 32}, {true, 6, 512}, {true, 7, 640},
                 {true, 15, 1664}, {true, 0xF7, 640}, {true, 0x10, 0}};
    for (const auto& c : cases) {
        CFakeEmulationSource source;
        source.hasCard = c.card;
        source.remappingByte = c.value;
        // The texts are not needed here; the export runs so that the source notes the size it is
        // handed.
        Texts(source);
        EXPECT_EQ(source.remappingSize, c.size) << c.card << " " << int(c.value);
    }
}

// Protects the choice of the chip variant (the first that applies, in
// order), its frame count and its lines.
TEST(EmulationSections, ChipRegisterVariants)
{
    // The values index titles and builders below, so the order here and in those arrays must stay
    // the same.
    enum EVariant { kNone, kXm, kMulti, kSC6618, kSC6660 };
    const struct {
        const char* name;
        std::function<void(CFakeEmulationSource&)> setup;
        EVariant variant;
        int frames;
    } cases[] = {
        {"no chip of the four", [](CFakeEmulationSource&) {}, kNone, 0},
        {"XM11202G", [](CFakeEmulationSource& s) { s.xm11202g = true; s.xm11202gCount = 2; }, kXm, 2},
        {"XM11202G before SC6618 multi",
         [](CFakeEmulationSource& s) {
             s.xm11202g = true;
             // 70 is above the 64 records, so this case checks the cap along with the precedence.
             s.xm11202gCount = 70;
             s.sc6618Multi = s.hasSC6618MultiLib = true;
         },
         kXm, 64},
        {"SC6618 multi, 2048 + 1500 + 4096 bytes",
         [](CFakeEmulationSource& s) {
             s.sc6618Multi = s.hasSC6618MultiLib = true;
             // The sum is 7644 bytes and 7 x 1024 is 7168; the 476 bytes left over get no frame of
             // their own.
             s.sc6618MultiLengths = {2048, 1500, 4096};
         },
         kMulti, 7},
        {"SC6618 multi, over 16 KiB",
         [](CFakeEmulationSource& s) {
             s.sc6618Multi = s.hasSC6618MultiLib = true;
             // 24576 bytes would make 24 frames, but 16 is the limit.
             s.sc6618MultiLengths = {8192, 8192, 8192};
         },
         kMulti, 16},
        {"SC6618 multi, negative lengths count nothing",
         [](CFakeEmulationSource& s) {
             s.sc6618Multi = s.hasSC6618MultiLib = true;
             // Adding -4096 as it stands would bring the total below zero; skipping it leaves 3072
             // bytes, or 3 frames.
             s.sc6618MultiLengths = {-4096, 3072};
         },
         kMulti, 3},
        {"SC6618 multi, more blocks than room",
         [](CFakeEmulationSource& s) {
             s.sc6618Multi = s.hasSC6618MultiLib = true;
             s.sc6618MultiLengths.assign(40, 1024);
         },
         kMulti, 16},
        {"SC6618 multi chip without its library",
         [](CFakeEmulationSource& s) {
             // The multi variant needs both the chip and its library. With the library absent, the
             // choice moves on to the SC6618 series test.
             s.sc6618Multi = true;
             s.sc6618Series = s.hasSC6618Lib = true;
         },
         kSC6618, 8},
        {"SC6618 multi library, chip not multi",
         [](CFakeEmulationSource& s) {
             s.hasSC6618MultiLib = true;
             s.sc6618Series = s.hasSC6618Lib = true;
         },
         kSC6618, 8},
        {"SC6618 without library falls to the SC6660 test",
         [](CFakeEmulationSource& s) {
             s.sc6618Series = true;
             s.sc6660Series = s.hasSC6660Lib = s.sc6660Ready = true;
         },
         kSC6660, 16},
        {"SC6660 not ready",
         [](CFakeEmulationSource& s) { s.sc6660Series = s.hasSC6660Lib = true; }, kNone, 0},
        {"SC6660 ready without library",
         [](CFakeEmulationSource& s) { s.sc6660Series = s.sc6660Ready = true; }, kNone, 0},
    };
    const char* titles[] = {"", "--Write XM11202G Register Param", "--Write SC6618MultiChip Register Param",
                            "--Write SC6618SeriesChip Register Param", "--Write SC6660SeriesChip Register Param"};
    const char* builders[] = {"", "GetXM11202GParamPack", "GetSC6618MultiParamPack", "GetSC6618ParamPack",
                              "GetSC6660ParamPack"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeEmulationSource source;
        c.setup(source);
        const SEmulationTexts texts = Texts(source);
        const std::vector<SFrame> frames = ReadFrames(texts[kChipRealtimeParam]);
        ASSERT_EQ(int(frames.size()), c.frames);
        // The chosen builder must run exactly once and the other three not at all; for kNone all
        // four counts are 0. The loop starts at kXm because entry 0 is a placeholder.
        for (int v = kXm; v <= kSC6660; ++v)
            EXPECT_EQ(std::count(source.calls.begin(), source.calls.end(), builders[v]), v == c.variant ? 1 : 0)
                << builders[v];
        for (int i = 0; i < c.frames; ++i) {
            const SFrame& f = frames[size_t(i)];
            EXPECT_EQ(f.title, titles[c.variant]);
            EXPECT_EQ(f.bytes.at(41), uint8_t(i));
            // The XM11202G record carries 1024 bytes after its 4 leading ones, the other variants
            // 1025, so their frames end one x later.
            if (c.variant == kXm) {
                ExpectRecordBytes(f, 42, 1065, 1028, i, 4);
                EXPECT_EQ(LastX(f), 1065);
            } else {
                ExpectRecordBytes(f, 42, 1066, 1029, i, 4);
                EXPECT_EQ(LastX(f), 1066);
            }
        }
    }
}

// Protects the T anti-routing frames: type, subframe, index and total at
// x = 41 to 44, ten head bytes, 256 triple lines from x = 55; 32 at most.
TEST(EmulationSections, TAntiRouting)
{
    CFakeEmulationSource source;
    source.tAntiRouteCount = 2;
    const std::vector<SFrame> frames = FramesOf(source, kTAntiRouteTable);
    ASSERT_EQ(frames.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const SFrame& f = frames[size_t(i)];
        // The lengths 11 and 17 are those of the two trailing remarks; only the line ends are
        // compared here, as the values are checked next.
        EXPECT_EQ(f.lines[23].substr(f.lines[23].size() - 11), "--Data type");
        EXPECT_EQ(f.lines[24].substr(f.lines[24].size() - 17), "--Subframe number");
        // One range covers all parts: x = 41 to 44 are bytes 3 to 6, x = 45 to 54 bytes 7 to 16,
        // and the triples end at x = 822 with byte 784 of 789.
        ExpectRecordBytes(f, 41, 822, 789, i, 3);
        EXPECT_EQ(CountLines(f, ";elsif x = "), 256);
        EXPECT_EQ(LastX(f), 822);
    }
    EXPECT_EQ(frames[0].lines[23 + 4 + 10], "elsif x = 55  then P0_RXD <= X\"11\";elsif x = 56  then P0_RXD <= X\"12\";"
                                            "elsif x = 57  then P0_RXD <= X\"13\";");
    source.tAntiRouteCount = 40;
    EXPECT_EQ(FramesOf(source, kTAntiRouteTable).size(), 32u);
}

// Protects the two switch-frame texts; only the flag's low byte counts.
TEST(EmulationSections, SwitchFrame)
{
    // The whole text is compared, so blanks, remarks and line order all count. It ends in an open
    // "then" without a newline, leaving that branch to whatever follows the marker.
    const std::string on = "elsif x = 39 then P0_RXD <= X\"00\";    --serial number\n"
                           "elsif x = 40 then P0_RXD <= X\"23\";\n"
                           "elsif x = 41 then P0_RXD <= X\"00\";\n"
                           "elsif x = 42 then P0_RXD <= X\"FF\";\n"
                           "elsif x = 43 then P0_RXD <= X\"FF\";\n"
                           "elsif x = 44 then P0_RXD <= X\"FF\";\n"
                           "elsif x = 45 then P0_RXD <= X\"00\";\n"
                           "elsif x = 46 then P0_RXD <= X\"00\";\n"
                           "elsif x = 47 then P0_RXD <= X\"00\";\n"
                           "elsif x = 48 then P0_RXD <= X\"00\";\n"
                           "elsif x = 49 then P0_RXD <= X\"00\";\n"
                           "elsif x = 50 then P0_RXD <= X\"00\";\n"
                           "elsif x = 51 then P0_RXD <= X\"00\";\n"
                           "elsif x = 52 then P0_RXD <= X\"01\";\n"
                           "elsif x = 53 then P0_RXD <= X\"00\";\n"
                           "elsif x = 54 then P0_RXD <= X\"00\";\n"
                           "elsif x = 55 then P0_RXD <= X\"00\";\n"
                           "elsif x = 56 then P0_RXD <= X\"00\";\n"
                           "elsif x = 57 then P0_RXD <= X\"01\";\n"
                           "elsif x = 58 then P0_RXD <= X\"1E\";\n"
                           "elsif x = 59 then P0_RXD <= X\"00\";\n"
                           "elsif x = 60 then P0_RXD <= X\"00\";\n"
                           "elsif x = 61 then P0_RXD <= X\"FF\";\n"
                           "elsif x = 62 then P0_RXD <= X\"00\";\n"
                           "elsif x = 63 then P0_RXD <= X\"00\";\n"
                           "elsif x = 64 then P0_RXD <= X\"FF\";\n"
                           "elsif x = 65 then P0_RXD <= X\"FF\";\n"
                           "elsif x = 66 then P0_RXD <= X\"FF\";\n"
                           "elsif x = 67 then P0_RXD <= X\"00\";\n"
                           "elsif x = 68 then P0_RXD <= X\"00\";\n"
                           "elsif x = 69 then P0_RXD <= X\"00\";\n"
                           "elsif x = 70 then P0_RXD <= X\"00\";\n"
                           "elsif x = 71 then P0_RXD <= X\"00\";\n"
                           "elsif x = 72 then P0_RXD <= X\"00\";\n"
                           "elsif x = 73 then P0_RXD <= X\"00\";\n"
                           "elsif x > 73 and x <= 256 + 73 then P0_RXD <= X\"00\";\n"
                           "elsif x > 256 + 73 then";
    const std::string off = "elsif x = 39 then P0_RXD <= X\"00\";    --serial number\n"
                            "elsif x = 40 then P0_RXD <= X\"00\";\n"
                            "elsif x = 41 then P0_RXD <= X\"00\";\n"
                            "elsif x > 41 and x <= 256 + 41 then P0_RXD <= X\"00\";\n"
                            "elsif x > 256 + 41 then";
    const struct {
        int32_t flag;
        // This is a reference, so on and off must outlive the table.
        const std::string& text;
    } cases[] = {{1, on}, {0x101, on}, {-1, on}, {0, off}, {256, off}, {0x7FFFFF00, off}};
    // Any low byte other than 0 selects the first text: 0x101 leaves 01 and -1 leaves FF. 256 and
    // 0x7FFFFF00 leave 00 and select the second, though the flags themselves are not zero.
    for (const auto& c : cases) {
        CFakeEmulationSource source;
        EXPECT_EQ(Texts(source, c.flag)[kSwitchFrameParam], c.text) << c.flag;
    }
}
