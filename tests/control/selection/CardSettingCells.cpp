// Protects the side panel's settings of the selected cards (brightness,
// test pattern, calibration mode) and its cabinet serial number, on every
// shape of selection in both modes: each selected card holds the setting in
// its state file, the cards not selected keep theirs, and the program tells
// success exactly for the cards that hold it.
#include "CellRunner.h"

#include <cstring>

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "tqcommon/ByteReader.h"
#include "CardChain.h"

using namespace selection;

namespace {

// --- brightness ----------------------------------------------------------------------

// 750 nits of the cards' 1000: a ratio the cards' 4096 steps hold exactly.
constexpr float kBrightnessRatio = 0.75f;
constexpr uint16_t kBrightnessWord = 3072;

class CBrightnessOperation : public COperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        const int32_t result = scene.Control().SetCurBrightness(selected, kBrightnessRatio);
        for (const SRcvCardKey& key : selected)
            results[key] = result == 0;
    }
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        // Every module of the card at the ratio (red, green and blue words),
        // and the card's brightness with them.
        cardsim::SSimCard expected = before;
        std::vector<uint8_t> entries(cardpack::kBrightRatioModules * cardpack::kBrightRatioEntryBytes, 0);
        for (size_t m = 0; m < cardpack::kBrightRatioModules; ++m)
            for (size_t c = 0; c < 3; ++c)
                tq::StoreU16LE(entries.data() + m * cardpack::kBrightRatioEntryBytes + 2 * c, kBrightnessWord);
        expected.sections[cardsim::kSectionBrightRatios] = entries;
        tq::StoreU16LE(expected.detect.bytes + rcvdetect::kCurrentBrightness, kBrightnessWord);
        return Differences(expected, after);
    }
};

// --- test pattern --------------------------------------------------------------------

// "Red" of the side panel's list (pattern number 4): card code 2, at the
// panel's 60 Hz: 2083333 ticks of the cards' 125 MHz clock.
constexpr int32_t kRedPattern = 4;
constexpr uint8_t kRedCode = 2;
constexpr uint32_t kSixtyHertzTicks = 2083333;

class CTestPatternOperation : public COperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the side panel sends a picked pattern: the beacon off, then the pattern.
        const int32_t beacon = scene.Control().SetBeaconEnable(selected, false);
        const int32_t pattern = scene.Control().SetRcvTestMode(selected, kRedPattern, 60.0f);
        for (const SRcvCardKey& key : selected)
            results[key] = beacon == 0 && pattern == 0;
    }
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        cardsim::SSimCard expected = before;
        uint8_t* r = expected.detect.bytes;
        r[rcvdetect::kTestMode] = uint8_t(1 | 0x04 | (kRedCode << 3));
        r[rcvdetect::kTestPeriodBE] = uint8_t(kSixtyHertzTicks >> 16);
        tq::StoreU16BE(r + rcvdetect::kTestPeriodBE + 1, uint16_t(kSixtyHertzTicks));
        expected.markPosition = 0;
        return Differences(expected, after);
    }
};

// --- calibration mode ------------------------------------------------------------------

// "Chroma(from receiver)": colour correction (register 64 = 0x99) from the
// card's own coefficients (register 75 = 0).
constexpr uint32_t kCaliSwitchRegister = 64;
constexpr uint32_t kCaliSourceRegister = 75;

class CCalibrationModeOperation : public COperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        const bool done = scene.Control().SetRcvCaliMode(selected, enRcvColorCabi, 0);
        for (const SRcvCardKey& key : selected)
            results[key] = done;
    }
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        cardsim::SSimCard expected = before;
        expected.registers[kCaliSwitchRegister] = 0x99;
        expected.registers[kCaliSourceRegister] = 0;
        return Differences(expected, after);
    }
};

// --- cabinet serial number ---------------------------------------------------------------

// A serial of the card's own place: 16 letters and digits, as the side
// panel's field takes them.
QString SerialOf(const SRcvCardKey& key)
{
    return QStringLiteral("CAB2026P%1C%2SEL").arg(key.sPortMask.globalPortIndex).arg(key.index);
}

class CCabinetSerialOperation : public COperation {
public:
    // The side panel offers the serial number field for one selected card.
    std::string Refusal(const CScene&, ESelection selection) override
    {
        switch (selection) {
        case ESelection::CardOneAlone:
        case ESelection::AMiddleCardAlone:
        case ESelection::TheLastCardAlone: return {};
        default:
            return "no text: the side panel's serial-number field is disabled unless exactly one card is selected "
                   "(the side panel's own tests check the field)";
        }
    }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // As the side panel's Write: the write, the card detected again, and
        // the serial it reads back compared with the text.
        for (const SRcvCardKey& key : selected) {
            const int32_t port = key.sPortMask.globalPortIndex;
            const QString text = SerialOf(key);
            bool told = scene.Control().WriteCabinetSN(port, key.index, text) >= 0;
            if (told) {
                scene.Control().DetectOneReceiver(port, key.index);
                SReceiverStatus read;
                told = scene.Status(key, read) && read.sSerialNum == text.toStdString();
            }
            results[key] = told;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong;
        const std::string text = SerialOf(key).toStdString();
        const std::vector<uint8_t> held = MemoryBytes(after, cardflash::kSerialNumberBlock, 0, text.size());
        if (std::string(held.begin(), held.end()) != text)
            wrong.push_back("serial block holds \"" + std::string(held.begin(), held.end()) + "\", not \"" + text + "\"");
        // Nothing else changes: the serial block is the card's alone.
        cardsim::SSimCard expected = before;
        const uint16_t page = uint16_t(cardflash::kSerialNumberBlock << 8);
        if (after.flash.count(page))
            expected.flash[page] = after.flash.at(page);
        for (const std::string& line : Differences(expected, after))
            wrong.push_back(line);
        return wrong;
    }
};

} // namespace

SELECTION_SUITE(Brightness, Network)
SELECTION_CELL(Brightness, Network, CardOneAlone)
SELECTION_CELL(Brightness, Network, AMiddleCardAlone)
SELECTION_CELL(Brightness, Network, TheLastCardAlone)
SELECTION_CELL(Brightness, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(Brightness, Network, TwoCardsWithCardOne)
SELECTION_CELL(Brightness, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(Brightness, Network, EveryCard)
SELECTION_CELL(Brightness, Network, EveryCardBesideASilentCard)

SELECTION_SUITE(Brightness, Processor)
SELECTION_CELL(Brightness, Processor, CardOneAlone)
SELECTION_CELL(Brightness, Processor, AMiddleCardAlone)
SELECTION_CELL(Brightness, Processor, TheLastCardAlone)
SELECTION_CELL(Brightness, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(Brightness, Processor, TwoCardsWithCardOne)
SELECTION_CELL(Brightness, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(Brightness, Processor, EveryCard)
SELECTION_CELL(Brightness, Processor, EveryCardBesideASilentCard)

SELECTION_SUITE(TestPattern, Network)
SELECTION_CELL(TestPattern, Network, CardOneAlone)
SELECTION_CELL(TestPattern, Network, AMiddleCardAlone)
SELECTION_CELL(TestPattern, Network, TheLastCardAlone)
SELECTION_CELL(TestPattern, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(TestPattern, Network, TwoCardsWithCardOne)
SELECTION_CELL(TestPattern, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(TestPattern, Network, EveryCard)
SELECTION_CELL(TestPattern, Network, EveryCardBesideASilentCard)

SELECTION_SUITE(TestPattern, Processor)
SELECTION_CELL(TestPattern, Processor, CardOneAlone)
SELECTION_CELL(TestPattern, Processor, AMiddleCardAlone)
SELECTION_CELL(TestPattern, Processor, TheLastCardAlone)
SELECTION_CELL(TestPattern, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(TestPattern, Processor, TwoCardsWithCardOne)
SELECTION_CELL(TestPattern, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(TestPattern, Processor, EveryCard)
SELECTION_CELL(TestPattern, Processor, EveryCardBesideASilentCard)

SELECTION_SUITE(CalibrationMode, Network)
SELECTION_CELL(CalibrationMode, Network, CardOneAlone)
SELECTION_CELL(CalibrationMode, Network, AMiddleCardAlone)
SELECTION_CELL(CalibrationMode, Network, TheLastCardAlone)
SELECTION_CELL(CalibrationMode, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(CalibrationMode, Network, TwoCardsWithCardOne)
SELECTION_CELL(CalibrationMode, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(CalibrationMode, Network, EveryCard)
SELECTION_CELL(CalibrationMode, Network, EveryCardBesideASilentCard)

SELECTION_SUITE(CalibrationMode, Processor)
SELECTION_CELL(CalibrationMode, Processor, CardOneAlone)
SELECTION_CELL(CalibrationMode, Processor, AMiddleCardAlone)
SELECTION_CELL(CalibrationMode, Processor, TheLastCardAlone)
SELECTION_CELL(CalibrationMode, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(CalibrationMode, Processor, TwoCardsWithCardOne)
SELECTION_CELL(CalibrationMode, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(CalibrationMode, Processor, EveryCard)
SELECTION_CELL(CalibrationMode, Processor, EveryCardBesideASilentCard)

SELECTION_SUITE(CabinetSerial, Network)
SELECTION_CELL(CabinetSerial, Network, CardOneAlone)
SELECTION_CELL(CabinetSerial, Network, AMiddleCardAlone)
SELECTION_CELL(CabinetSerial, Network, TheLastCardAlone)
SELECTION_CELL(CabinetSerial, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(CabinetSerial, Network, TwoCardsWithCardOne)
SELECTION_CELL(CabinetSerial, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(CabinetSerial, Network, EveryCard)

SELECTION_SUITE(CabinetSerial, Processor)
SELECTION_CELL(CabinetSerial, Processor, CardOneAlone)
SELECTION_CELL(CabinetSerial, Processor, AMiddleCardAlone)
SELECTION_CELL(CabinetSerial, Processor, TheLastCardAlone)
SELECTION_CELL(CabinetSerial, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(CabinetSerial, Processor, TwoCardsWithCardOne)
SELECTION_CELL(CabinetSerial, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(CabinetSerial, Processor, EveryCard)
