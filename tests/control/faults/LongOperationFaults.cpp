// Protects the side panel's two long operations while the cards' answers
// are lost, late, garbled or doubled, in both modes, driven as the panel
// drives them: a row says "Succeeded" only for a card that holds what was
// sent (the pack's image in its program area, running; the cabinet type's
// identifiers, luminance and area), the other cards keep what they held,
// the operation ends within its time-outs and succeeds once the fault is off.
#include "FaultCell.h"
#include "FirmwareUpdate.h"

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/SavedParameterPackage.h"
#include "tqcommon/ByteReader.h"

using namespace selection;
using faults::CFaultOperation;

namespace {

class CFirmwareUpdateOperation : public CForwardedOperation<CFaultOperation> {
public:
    CFirmwareUpdateOperation() : CForwardedOperation(std::make_unique<CFirmwareUpdate>(true)) {}
    std::chrono::seconds Bound() const override { return std::chrono::seconds(150); }
};

class CConfigureOperation : public CFaultOperation {
public:
    std::chrono::seconds Bound() const override { return std::chrono::seconds(150); }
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
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard&,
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
        // Its area is the type's card size, at (0, 0).
        const uint8_t* area = after.detect.bytes + rcvdetect::kAreaLeftBE;
        if (tq::LoadU16BE(area) != 0 || tq::LoadU16BE(area + 2) != 0 || tq::LoadU16BE(area + 4) != kCardWidth ||
            tq::LoadU16BE(area + 6) != kCardHeight)
            wrong.push_back("the card's area is not the type's card size");
        return wrong;
    }
};

} // namespace

#define LONG_FAULT_ROWS(FAULT)                                                                                        \
    FAULT_CELL(FAULT, Network, FirmwareUpdate)                                                                        \
    FAULT_CELL(FAULT, Network, Configure)                                                                             \
    FAULT_CELL(FAULT, Processor, FirmwareUpdate)                                                                      \
    FAULT_CELL(FAULT, Processor, Configure)

// The long operations take some 25 s a cell: they run under the faults
// that strike them differently (answers lost at the higher rate, late past
// their waits, doubled, none at all); the lower rate, the short delay, the
// garbled answers and the silent card strike them as the higher rate or no
// answer does, and the short operations' rows cover those.
LONG_FAULT_ROWS(DropForty)
LONG_FAULT_ROWS(LateLong)
LONG_FAULT_ROWS(Doubled)
LONG_FAULT_ROWS(AllLost)
