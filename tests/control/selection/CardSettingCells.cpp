// Protects the side panel's settings of the selected cards (brightness,
// test pattern, calibration mode) and its cabinet serial number, on every
// shape of selection in both modes: each selected card holds the setting in
// its state file, the cards not selected keep theirs, and the program tells
// success exactly for the cards that hold it.
#include "CardSettings.h"
#include "CellRunner.h"

#include <cstring>

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "tqcommon/ByteReader.h"
#include "CardChain.h"

using namespace selection;

namespace {

// --- brightness, test pattern, calibration mode (CardSettings.h) ----------------------

class CBrightnessOperation : public CBrightness {};
class CTestPatternOperation : public CTestPattern {};
class CCalibrationModeOperation : public CCalibrationMode {};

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
