// Protects the side panel's two long operations on every shape of
// selection in both modes, driven as the panel drives them (the update's
// card mask and check, the firmware of the chosen pack, the progress
// polled to the end, the detection after it, the rows' results): the
// firmware update leaves every selected card running the pack's image, held
// byte for byte in its program area, and the cabinet configuration leaves
// every selected card holding the cabinet type's parameters, identifiers
// and luminance; the cards not selected keep what they held; a row says
// "Succeeded" exactly for the cards that hold it.
#include "CellRunner.h"
#include "FirmwareUpdate.h"

#include <algorithm>

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/SavedParameterPackage.h"
#include "tqcommon/ByteReader.h"

using namespace selection;

namespace {

class CFirmwareUpdateOperation : public CFirmwareUpdate {};

class CConfigureOperation : public COperation {
public:
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        tqtest::SFixturePackage package;
        tqtest::GiveParameterPackage(package.cabinets.front(), kCardWidth, kCardHeight);
        ASSERT_FALSE(package.cabinets.front().parameters.isEmpty());
        ASSERT_TRUE(scene.Install(package));
        const SCabinetParam cabinet = scene.Library().GetCabinetType(package.cabinets.front().TypeKey());
        ASSERT_EQ(cabinet.paramID, package.cabinets.front().TypeKey());

        // As the side panel's Configure with "Configure cabinet parameters" ticked.
        CRcvOperationControl& op = scene.Control();
        op.InitRcvProgress();
        op.StartCabinetConfig(cabinet, true);
        ASSERT_TRUE(scene.Follow(false)) << "the configuration did not end";
        scene.Detect();
        op.UpdateConfigProgress();
        for (const SRcvCardKey& key : selected)
            results[key] = op.GetRcvOperationResult(key) == 0;
    }
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong;
        // The type's identifiers in the colour block: maker 0x000A, family
        // 0x03, then the product (0x45), or 0 where every module took it.
        const std::vector<uint8_t> ids = MemoryBytes(after, cardflash::kColorBlock, 0, 6);
        if (!(ids[0] == 0x0A && ids[1] == 0 && ids[2] == 0x03 && ids[3] == 0 && (ids[4] == 0x45 || ids[4] == 0) &&
              ids[5] == 0))
            wrong.push_back("the colour block does not hold the type's identifiers");
        // The type's luminance, 1500 nits.
        const std::vector<uint8_t> luminance = MemoryBytes(after, cardflash::kColorBlock2, 0, 2);
        if (tq::LoadU16LE(luminance.data()) != 1500)
            wrong.push_back("the card does not hold the type's luminance");
        // Its area is the type's card size, at (0, 0) as the layout gives it.
        const uint8_t* area = after.detect.bytes + rcvdetect::kAreaLeftBE;
        if (tq::LoadU16BE(area) != 0 || tq::LoadU16BE(area + 2) != 0 || tq::LoadU16BE(area + 4) != kCardWidth ||
            tq::LoadU16BE(area + 6) != kCardHeight)
            wrong.push_back("the card's area is not the type's card size");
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
        return MemoryBytes(a, cardflash::kParamAreaBlock, 32, 2576) == MemoryBytes(b, cardflash::kParamAreaBlock, 32, 2576);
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
