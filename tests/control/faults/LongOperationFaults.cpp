// Protects the side panel's two long operations while the cards' answers
// are lost, late, garbled or doubled, in both modes, driven as the panel
// drives them: a row says "Succeeded" only for a card that holds what was
// sent (the pack's image in its program area, running; the cabinet type's
// identifiers, luminance and area), the other cards keep what they held,
// the operation ends within its time-outs and succeeds once the fault is off.
#include "FaultCell.h"

#include <QFile>

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/SavedParameterPackage.h"
#include "tqcommon/ByteReader.h"

using namespace selection;
using faults::CFaultOperation;

namespace {

constexpr uint32_t kFirmwareBytes = 0x20000;
constexpr uint32_t kSectionAreas = 0x41455241;      // "AREA"
constexpr uint32_t kSectionAreaOrder = 0x44524F41;  // "AORD"
// Program area 4: byte 6 of its flash packs 4, bytes 7 and 14 0.
constexpr uint32_t kProgramAreaKey = 4u << 16;

// The kept flash areas of a card, decoded from its state file's section
// "AREA": a 32-bit count, then per area its key, its 32-bit length and its
// bytes.
std::map<uint32_t, std::vector<uint8_t>> FlashAreasOf(const cardsim::SSimCard& card)
{
    std::map<uint32_t, std::vector<uint8_t>> areas;
    const auto section = card.sections.find(kSectionAreas);
    if (section == card.sections.end())
        return areas;
    tq::ByteReader in(section->second);
    uint32_t count = 0;
    if (!in.U32LE(count))
        return {};
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t key = 0;
        uint32_t length = 0;
        std::vector<uint8_t> bytes;
        if (!in.U32LE(key) || !in.U32LE(length) || !in.Bytes(bytes, length))
            return {};
        areas[key] = std::move(bytes);
    }
    return areas;
}

class CFirmwareUpdateOperation : public CFaultOperation {
public:
    std::chrono::seconds Bound() const override { return std::chrono::seconds(150); }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        SReceiverStatus first;
        ASSERT_TRUE(scene.Status(selected.front(), first));
        tqtest::SFixturePackage package;
        package.cabinets.front().cardType = first.type;
        package.firmware = tqtest::FixtureFirmware(kFirmwareBytes);
        m_image.assign(package.firmware.begin(), package.firmware.end());
        ASSERT_TRUE(scene.Install(package));

        // As the side panel's Update firmware; a refused check (the cards'
        // answers lost) fails every row.
        CRcvOperationControl& op = scene.Control();
        op.InitRcvProgress();
        op.SendRcvPreUpgradePack(scene.Link(), 0xFFFF);
        uint32_t expected = 0;
        if (op.CheckRcvUpgrade(expected) != 0) {
            for (const SRcvCardKey& key : selected)
                results[key] = false;
            return;
        }
        QFile file(QString::fromStdString(op.GetRcvFirmwarePath(package.cabinets.front().TypeKey(),
                                                                ToQUuid(package.id))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ASSERT_EQ(file.size(), qint64(expected)) << "the cards ask for an image of another size";
        const QByteArray image = file.readAll();
        op.StartRcvUpgrade(reinterpret_cast<const uint8_t*>(image.constData()), uint32_t(image.size()));
        ASSERT_TRUE(scene.Follow(true)) << "the update did not end";
        scene.Detect();
        op.UpdateUpgradeProgress();
        for (const SRcvCardKey& key : selected)
            results[key] = op.GetRcvOperationResult(key) == 0;
    }
    // The card keeps the image in its program area byte for byte, runs it
    // and tells an FPGA minor version above the one it had (one above for
    // each update it took); nothing else of it changes.
    std::vector<std::string> Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong;
        std::map<uint32_t, std::vector<uint8_t>> areas = FlashAreasOf(after);
        const auto program = areas.find(kProgramAreaKey);
        if (program == areas.end())
            wrong.push_back("no program area kept");
        else if (program->second != m_image)
            wrong.push_back("the program area does not hold the image (" + std::to_string(program->second.size()) +
                            " bytes)");
        if (program != areas.end())
            areas.erase(program);
        if (areas != FlashAreasOf(before))
            wrong.push_back("flash areas other than the program area changed");
        const uint8_t status = after.detect.bytes[rcvdetect::kStatusFlags];
        if ((status & 0x03) != 0x03)
            wrong.push_back("the card does not run its program: status " + std::to_string(status));
        const uint8_t minor = after.detect.bytes[rcvdetect::kFpgaMinor];
        if (minor <= before.detect.bytes[rcvdetect::kFpgaMinor])
            wrong.push_back("the card tells the FPGA version it had");
        cardsim::SSimCard expected = before;
        expected.detect.bytes[rcvdetect::kFpgaMinor] = minor;
        expected.detect.bytes[rcvdetect::kStatusFlags] = status;
        for (uint32_t kind : {kSectionAreas, kSectionAreaOrder}) {
            const auto held = after.sections.find(kind);
            if (held != after.sections.end())
                expected.sections[kind] = held->second;
        }
        const std::vector<std::string> rest = Differences(expected, after);
        wrong.insert(wrong.end(), rest.begin(), rest.end());
        return wrong;
    }

private:
    std::vector<uint8_t> m_image;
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
