// Protects the side panel's two long operations on every shape of
// selection in both modes, driven as the panel drives them (the update's
// card mask and check, the firmware of the chosen pack, the progress
// polled to the end, the detection after it, the rows' results): the
// firmware update leaves every selected card running the pack's image, held
// byte for byte in its program area, and the cabinet configuration leaves
// every selected card holding the cabinet type's parameters, identifiers
// and luminance; the cards not selected keep what they held; a row says
// "Succeeded" exactly for the cards that hold it.
#include "CabinetConfigure.h"
#include "CellRunner.h"
#include "FirmwareUpdate.h"
#include "support/CardStateLayout.h"


using namespace selection;

namespace {

class CFirmwareUpdateOperation : public CFirmwareUpdate {};

class CConfigureOperation : public COperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        std::vector<SRcvCardKey> listed;
        ASSERT_NO_FATAL_FAILURE(ConfigureCabinetType(scene, &listed));
        listedAfter = listed;
        for (const SRcvCardKey& key : selected)
            results[key] = scene.Control().GetRcvOperationResult(key) == 0;
    }
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong = CabinetTypeDifferences(after);
        // The parameters: the same on every selected card, and new to it.
        if (after.registers == before.registers)
            wrong.push_back("the card's registers hold no parameters");
        if (m_reference.empty())
            m_reference.push_back(after);
        if (!SameParameters(m_reference.front(), after))
            wrong.push_back("the card holds other parameters than the other selected cards");
        return wrong;
    }

private:
    // Registers and card memory apart from the card's own area and records.
    static bool SameParameters(const cardsim::SSimCard& a, const cardsim::SSimCard& b)
    {
        for (size_t r = 0; r < a.registers.size(); ++r) {
            const bool own = (r >= 2 && r < 44) || (r >= 146 && r < 178);
            const bool name = r >= kNameRegister && r < kNameRegister + kNameBytes;
            if (!own && !name && a.registers[r] != b.registers[r])
                return false;
        }
        return MemoryBytes(a, cardlayout::kParameterAreaBlock, 32, 2576) == MemoryBytes(b, cardlayout::kParameterAreaBlock, 32, 2576);
    }

    // Each card's own name, which a configuration leaves alone.
    static constexpr size_t kNameRegister = 90;
    static constexpr size_t kNameBytes = 20;
    std::vector<cardsim::SSimCard> m_reference;   // the first selected card checked
};

} // namespace

SELECTION_SUITE(FirmwareUpdate, Network)
SELECTION_CELL(FirmwareUpdate, Network, CardOneAlone)
SELECTION_CELL(FirmwareUpdate, Network, AMiddleCardAlone)
SELECTION_CELL(FirmwareUpdate, Network, TheLastCardAlone)
SELECTION_CELL(FirmwareUpdate, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(FirmwareUpdate, Network, TwoCardsWithCardOne)
SELECTION_CELL(FirmwareUpdate, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(FirmwareUpdate, Network, EveryCard)
SELECTION_CELL(FirmwareUpdate, Network, EveryCardBesideASilentCard)

SELECTION_SUITE(FirmwareUpdate, Processor)
SELECTION_CELL(FirmwareUpdate, Processor, CardOneAlone)
SELECTION_CELL(FirmwareUpdate, Processor, AMiddleCardAlone)
SELECTION_CELL(FirmwareUpdate, Processor, TheLastCardAlone)
SELECTION_CELL(FirmwareUpdate, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(FirmwareUpdate, Processor, TwoCardsWithCardOne)
SELECTION_CELL(FirmwareUpdate, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(FirmwareUpdate, Processor, EveryCard)
SELECTION_CELL(FirmwareUpdate, Processor, EveryCardBesideASilentCard)

SELECTION_SUITE(Configure, Network)
SELECTION_CELL(Configure, Network, CardOneAlone)
SELECTION_CELL(Configure, Network, AMiddleCardAlone)
SELECTION_CELL(Configure, Network, TheLastCardAlone)
SELECTION_CELL(Configure, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(Configure, Network, TwoCardsWithCardOne)
SELECTION_CELL(Configure, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(Configure, Network, EveryCard)
SELECTION_CELL(Configure, Network, EveryCardBesideASilentCard)

SELECTION_SUITE(Configure, Processor)
SELECTION_CELL(Configure, Processor, CardOneAlone)
SELECTION_CELL(Configure, Processor, AMiddleCardAlone)
SELECTION_CELL(Configure, Processor, TheLastCardAlone)
SELECTION_CELL(Configure, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(Configure, Processor, TwoCardsWithCardOne)
SELECTION_CELL(Configure, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(Configure, Processor, EveryCard)
SELECTION_CELL(Configure, Processor, EveryCardBesideASilentCard)
