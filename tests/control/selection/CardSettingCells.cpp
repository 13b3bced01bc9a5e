// Protects the side panel's settings of the selected cards (brightness,
// test pattern, calibration mode) and its cabinet serial number, on every
// shape of selection in both modes: each selected card holds the setting in
// its state file, the cards not selected keep theirs, and the program tells
// success exactly for the cards that hold it.
#include "CardSettings.h"
#include "CellRunner.h"
#include "ModuleOperations.h"

#include <cstring>

#include "tqcommon/ByteReader.h"
#include "CardChain.h"

using namespace selection;

namespace {

// --- brightness, test pattern, calibration mode (CardSettings.h) ----------------------

class CBrightnessOperation : public CBrightness {};
// Run and Check are inherited unchanged. The beacon call and the pattern call each take the whole
// selection, so one outcome goes to each selected card, and it is a pass only when both calls
// return 0.
class CTestPatternOperation : public CTestPattern {};
// Inherited whole as well: one bool from the control stands for all selected cards, while Check
// looks at each card by itself and expects registers 64 and 75 set and the rest as before.
class CCalibrationModeOperation : public CCalibrationMode {};

// --- cabinet serial number ---------------------------------------------------------------

// A serial of the card's own place, of this table's own tag.
QString SerialOf(const SRcvCardKey& key) { return CabinetSerialOf(key, QStringLiteral("SEL")); }

// Unlike the settings above, which send one command for the whole selection, the serial is written
// card by card through the panel's field, and each card gets a result of its own. Refusal names
// the selections where the panel must not offer the field; Refused tests that the panel really
// holds back there.
class CCabinetSerialOperation : public COperation {
public:
    // The side panel offers the serial number field for one selected card.
    std::string Refusal(const CScene&, ESelection selection) override
    {
        // The three selections of a single card return an empty string, which means no refusal.
        // Everything else lands in the default, EveryCard included, so a new single-card selection
        // has to be added here or it counts as refused.
        switch (selection) {
        case ESelection::CardOneAlone:
        case ESelection::AMiddleCardAlone:
        case ESelection::TheLastCardAlone: return {};
        default:
            return "the side panel's S/N field and Write are off unless exactly one card is selected";
        }
    }
    // The field and Write stay off for the selection, and Write clicked
    // anyway sends nothing and says nothing.
    void Refused(CScene& scene, const std::vector<SRcvCardKey>&) override
    {
        // One attempt gives all three answers. They are checked with EXPECT, so a field wrongly
        // offered does not hide a wrong button or a box that came up.
        const SPanelRefusal refusal = TryCabinetSerialInPanel(scene.Control());
        EXPECT_FALSE(refusal.fieldEnabled) << "the S/N field is offered";
        EXPECT_FALSE(refusal.writeEnabled) << "Write is offered";
        EXPECT_FALSE(refusal.boxShown) << "Write clicked anyway shows a box";
    }
    // Records what the panel told for each card; whether the card really holds the serial is left
    // to Check, so a false success and a false failure can both be seen.
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        // The serial is made from the card's key, so a serial that lands on another card shows up
        // as a difference there instead of passing for that card's own.
        for (const SRcvCardKey& key : selected) {
            const SPanelAnswer answer = WriteCabinetSerial(scene, SerialOf(key));
            // EXPECT lets the loop go on: a card whose field was not offered still gets its entry
            // in the results.
            EXPECT_TRUE(answer.offered) << "the panel offers no S/N field for " << Place(key);
            // Keyed by the selected card's own key, the same one the serial was made from.
            results[key] = answer.passed;
        }
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        // The expected serial is worked out again from the key, not kept from Run, so SerialOf
        // must give the same text for the same key each time. The state before is passed along
        // with the one after, for the comparison.
        return CabinetSerialDifferences(SerialOf(key).toStdString(), before, after);
    }
};

} // namespace

// The tables below list each operation in both modes, Network and Processor. The three settings
// have eight selections per mode; the cabinet serial has seven, without
// EveryCardBesideASilentCard. That makes 3 x 2 x 8 + 2 x 7 = 62 cells. The serial's selections of
// several cards stay in the table because they are the ones its Refusal answers with a reason.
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
