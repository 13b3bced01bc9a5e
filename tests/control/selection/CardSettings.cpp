#include "CardSettings.h"

#include "CardChain.h"
#include "tqcommon/ByteReader.h"
#include "support/CardStateLayout.h"

namespace selection {
namespace {

// 750 nits of the cards' 1000: a ratio the cards' 4096 steps hold exactly.
constexpr float kBrightnessRatio = 0.75f;
constexpr uint16_t kBrightnessWord = CBrightness::kSentSteps;

// "Red" of the side panel's list (pattern number 4): card code 2, at the
// panel's 60 Hz: 2083333 ticks of the cards' 125 MHz clock.
constexpr int32_t kRedPattern = 4;
constexpr uint8_t kRedCode = 2;
constexpr uint32_t kSixtyHertzTicks = 2083333;

// "Chroma(from receiver)": colour correction (register 64 = 0x99) from the
// card's own coefficients (register 75 = 0).
constexpr uint32_t kCaliSwitchRegister = 64;
constexpr uint32_t kCaliSourceRegister = 75;

} // namespace

// --- brightness ----------------------------------------------------------------------

void CBrightness::Run(CScene& scene, const std::vector<SRcvCardKey>& selected)
{
    const int32_t result = scene.Control().SetCurBrightness(selected, kBrightnessRatio);
    for (const SRcvCardKey& key : selected)
        results[key] = result == 0;
}

std::vector<std::string> CBrightness::Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                            const cardsim::SSimCard& after)
{
    // Every module of the card at the ratio (red, green and blue words),
    // and the card's brightness with them.
    cardsim::SSimCard expected = before;
    std::vector<uint8_t> entries(cardlayout::kRatioModules * cardlayout::kRatioEntryBytes, 0);
    for (size_t m = 0; m < cardlayout::kRatioModules; ++m)
        for (size_t c = 0; c < 3; ++c)
            tq::StoreU16LE(entries.data() + m * cardlayout::kRatioEntryBytes + 2 * c, kBrightnessWord);
    expected.sections[cardsim::kSectionBrightRatios] = entries;
    tq::StoreU16LE(expected.detect.bytes + cardlayout::kRecordBrightness, kBrightnessWord);
    return Differences(expected, after);
}

// --- test pattern --------------------------------------------------------------------

void CTestPattern::Run(CScene& scene, const std::vector<SRcvCardKey>& selected)
{
    // As the side panel sends a picked pattern: the beacon off, then the pattern.
    const int32_t beacon = scene.Control().SetBeaconEnable(selected, false);
    const int32_t pattern = scene.Control().SetRcvTestMode(selected, kRedPattern, 60.0f);
    for (const SRcvCardKey& key : selected)
        results[key] = beacon == 0 && pattern == 0;
}

std::vector<std::string> CTestPattern::Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                             const cardsim::SSimCard& after)
{
    cardsim::SSimCard expected = before;
    uint8_t* r = expected.detect.bytes;
    r[cardlayout::kRecordTestMode] = uint8_t(1 | 0x04 | (kRedCode << 3));
    r[cardlayout::kRecordTestPeriod] = uint8_t(kSixtyHertzTicks >> 16);
    tq::StoreU16BE(r + cardlayout::kRecordTestPeriod + 1, uint16_t(kSixtyHertzTicks));
    expected.markPosition = 0;
    return Differences(expected, after);
}

// --- calibration mode ------------------------------------------------------------------

void CCalibrationMode::Run(CScene& scene, const std::vector<SRcvCardKey>& selected)
{
    const bool done = scene.Control().SetRcvCaliMode(selected, enRcvColorCabi, 0);
    for (const SRcvCardKey& key : selected)
        results[key] = done;
}

std::vector<std::string> CCalibrationMode::Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                                 const cardsim::SSimCard& after)
{
    cardsim::SSimCard expected = before;
    expected.registers[kCaliSwitchRegister] = 0x99;
    expected.registers[kCaliSourceRegister] = 0;
    return Differences(expected, after);
}

} // namespace selection
