#include "FirmwareUpdate.h"

#include <map>

#include <QFile>

#include "support/control/CabinetPackFixture.h"
#include "tqcommon/ByteReader.h"
#include "support/CardStateLayout.h"

namespace selection {
namespace {

constexpr uint32_t kFirmwareBytes = 0x20000;
constexpr uint32_t kSectionAreas = 0x41455241;      // "AREA"
constexpr uint32_t kSectionAreaOrder = 0x44524F41;  // "AORD": the order the areas were saved in

} // namespace

// The section "AREA": a 32-bit count, then per area its key (byte 6 << 16 |
// byte 7 << 8 | byte 14 of its packs), its 32-bit length and its bytes.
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

void CFirmwareUpdate::Run(CScene& scene, const std::vector<SRcvCardKey>& selected)
{
    SReceiverStatus first;
    ASSERT_TRUE(scene.Status(selected.front(), first));
    tqtest::SFixturePackage package;
    package.cabinets.front().cardType = first.type;
    package.firmware = tqtest::FixtureFirmware(kFirmwareBytes);
    m_image.assign(package.firmware.begin(), package.firmware.end());
    ASSERT_TRUE(scene.Install(package));

    // As the side panel's Update firmware.
    CRcvOperationControl& op = scene.Control();
    op.InitRcvProgress();
    op.SendRcvPreUpgradePack(scene.Link(), 0xFFFF);
    uint32_t expected = 0;
    ASSERT_EQ(op.CheckRcvUpgrade(expected), 0) << "the update was refused";
    QFile file(QString::fromStdString(op.GetRcvFirmwarePath(package.cabinets.front().TypeKey(), ToQUuid(package.id))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    ASSERT_EQ(file.size(), qint64(expected)) << "the cards ask for an image of another size";
    const QByteArray image = file.readAll();
    op.StartRcvUpgrade(reinterpret_cast<const uint8_t*>(image.constData()), uint32_t(image.size()));
    ASSERT_TRUE(scene.Follow(true)) << "the update did not end";
    // The panel detects the cards again, then shows the rows' results.
    listedAfter = scene.Detect();
    op.UpdateUpgradeProgress();
    for (const SRcvCardKey& key : selected)
        results[key] = op.GetRcvOperationResult(key) == 0;
}

bool CFirmwareUpdate::HoldsImage(const cardsim::SSimCard& card) const
{
    const std::map<uint32_t, std::vector<uint8_t>> areas = FlashAreasOf(card);
    const auto program = areas.find(kProgramAreaKey);
    return program != areas.end() && program->second == m_image;
}

// The card keeps the image in its program area (area code 4) byte for
// byte, runs it (status bits 0 and 1) and tells the FPGA minor version one
// above the one it had (one above for each update it took, under faults);
// nothing else of it changes.
std::vector<std::string> CFirmwareUpdate::Check(const SRcvCardKey&, const cardsim::SSimCard& before,
                                                const cardsim::SSimCard& after)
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
    // The areas beside it as they were (a program area the card had before
    // is the one replaced).
    std::map<uint32_t, std::vector<uint8_t>> had = FlashAreasOf(before);
    had.erase(kProgramAreaKey);
    if (areas != had)
        wrong.push_back("flash areas other than the program area changed");
    const uint8_t status = after.detect.bytes[cardlayout::kRecordStatus];
    if ((status & 0x03) != 0x03)
        wrong.push_back("the card does not run its program: status " + std::to_string(status));
    const uint8_t was = before.detect.bytes[cardlayout::kRecordFpgaMinor];
    const uint8_t minor = after.detect.bytes[cardlayout::kRecordFpgaMinor];
    if (m_underFaults ? minor <= was : minor != uint8_t(was + 1))
        wrong.push_back("the card tells FPGA minor version " + std::to_string(minor) + " after " +
                        std::to_string(was));
    cardsim::SSimCard expected = before;
    expected.detect.bytes[cardlayout::kRecordFpgaMinor] = minor;
    expected.detect.bytes[cardlayout::kRecordStatus] = status;
    for (uint32_t kind : {kSectionAreas, kSectionAreaOrder}) {
        const auto held = after.sections.find(kind);
        if (held != after.sections.end())
            expected.sections[kind] = held->second;
    }
    const std::vector<std::string> rest = Differences(expected, after);
    wrong.insert(wrong.end(), rest.begin(), rest.end());
    return wrong;
}

} // namespace selection
