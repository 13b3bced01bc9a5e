#include "CabinetConfigure.h"

#include "support/control/CabinetPackFixture.h"
#include "support/control/SavedParameterPackage.h"
#include "tqcommon/ByteReader.h"
#include "support/CardStateLayout.h"

namespace selection {

void ConfigureCabinetType(CScene& scene, std::vector<SRcvCardKey>* listed)
{
    tqtest::SFixturePackage package;
    tqtest::GiveParameterPackage(package.cabinets.front(), kCardWidth, kCardHeight);
    ASSERT_FALSE(package.cabinets.front().parameters.isEmpty());
    ASSERT_TRUE(scene.Install(package));
    const SCabinetParam cabinet = scene.Library().GetCabinetType(package.cabinets.front().TypeKey());
    ASSERT_EQ(cabinet.paramID, package.cabinets.front().TypeKey());

    CRcvOperationControl& op = scene.Control();
    op.InitRcvProgress();
    op.StartCabinetConfig(cabinet, true);
    ASSERT_TRUE(scene.Follow(false)) << "the configuration did not end";
    const std::vector<SRcvCardKey> found = scene.Detect();
    if (listed)
        *listed = found;
    op.UpdateConfigProgress();
}

std::vector<std::string> CabinetTypeDifferences(const cardsim::SSimCard& after)
{
    std::vector<std::string> wrong;
    // The type's identifiers in the colour block: maker 0x000A, family
    // 0x03, then the product (0x45), or 0 where every module took it.
    const std::vector<uint8_t> ids = MemoryBytes(after, cardlayout::kColourBlock, 0, 6);
    if (!(ids[0] == 0x0A && ids[1] == 0 && ids[2] == 0x03 && ids[3] == 0 && (ids[4] == 0x45 || ids[4] == 0) &&
          ids[5] == 0))
        wrong.push_back("the colour block does not hold the type's identifiers");
    // The type's luminance, 1500 nits.
    const std::vector<uint8_t> luminance = MemoryBytes(after, cardlayout::kColourBlock2, 0, 2);
    if (tq::LoadU16LE(luminance.data()) != 1500)
        wrong.push_back("the card does not hold the type's luminance");
    // Its area is the type's card size, at (0, 0) as the layout gives it.
    const uint8_t* area = after.detect.bytes + cardlayout::kRecordArea;
    if (tq::LoadU16BE(area) != 0 || tq::LoadU16BE(area + 2) != 0 || tq::LoadU16BE(area + 4) != kCardWidth ||
        tq::LoadU16BE(area + 6) != kCardHeight)
        wrong.push_back("the card's area is not the type's card size");
    return wrong;
}

} // namespace selection
