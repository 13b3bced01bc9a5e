// Protects the side panel end to end: the real program on a virtual
// display, in a network namespace of its own with a chain of four
// simulated cards and a fresh HOME whose cabinet library holds a fixture
// package (its firmware sized to the cards' program area), started on the
// chain's adapter. One row selected: the panel shows the card's serial
// number and brightness; "Red", "Identify", "Brightness(from receiver)" and
// half brightness, each with its own card selected, reach the cards' state;
// a serial number written shows in the list and in the card. All four selected and the
// package's type chosen: Configure and Update firmware run every card's bar
// in the list to "Succeeded", the update ending in its message and the
// cards' raised FPGA version, menus and the detect button locked
// meanwhile, and no timing lines of the configuration on standard error.
// A screenshot is saved per step.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include "CardReadback.h"
#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "SimCard.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "support/control/CabinetPackFixture.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Guid.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 30000;
const QString kPanelChain = QStringLiteral("panel");
constexpr int kPanelSerialColumn = 2;
constexpr int kPanelFirmwareColumn = 3;
constexpr int kPanelProgressColumn = 5;

// The cards' program area filled, the marker byte and the big-endian
// CRC-32 of what lies before it at its end.
QByteArray PanelFirmware() { return tqtest::FixtureFirmware(0x20000); }

class SidePanelEndToEnd : public tqtest::DisplayRunTest {
protected:
    static void Shot(ProgramRun& run, const QString& name)
    {
        tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), name);
    }

    // The chain's cards as they hold them, read while the chain is stopped
    // (the program's adapter list kept meanwhile); the chain started again
    // and detected anew.
    static bool StoredCards(ProgramRun& run, std::vector<SRcvDetectData>& shown)
    {
        if (!run.SetModalDialogOpen(true) || !run.StopCardChain(kPanelChain))
            return false;
        bool ok = true;
        shown.assign(4, SRcvDetectData{});
        for (int index = 0; index < 4; ++index) {
            QFile file(run.CardChainFolder(kPanelChain) + QString::fromStdString(cardsim::CardStateFileName(index)));
            cardsim::SSimCard card;
            if (!file.open(QIODevice::ReadOnly)) {
                ok = false;
                continue;
            }
            const QByteArray bytes = file.readAll();
            if (!cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), card)) {
                ok = false;
                continue;
            }
            shown[size_t(index)] = card.detect;
            cardsim::ApplyReadback(card, shown[size_t(index)]);
        }
        if (!run.StartCardChain(kPanelChain, 4) || !run.SetModalDialogOpen(false))
            return false;
        // The list may still show the four while the detection runs: each
        // press is waited out, so the next step never acts on a list about
        // to be refilled.
        SCardList list;
        for (int press = 0; press < 3 && list.rows.size() != 4; ++press) {
            tqtest::WaitUntil([&]() { return tqtest::DetectAndWait(run, kWaitMs) || !run.Running(); }, kWaitMs);
            list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 4; }, 10000);
        }
        return ok && list.rows.size() == 4;
    }

    // The line of the main window's report for a widget of that object name.
    static QString WidgetLine(ProgramRun& run, const QString& name)
    {
        for (const QString& line : tqtest::Window(run, true)) {
            if (line.contains(QLatin1Char('#') + name + QStringLiteral(" | ")))
                return line;
        }
        return QString();
    }

    static QStringList ProgressCells(const SCardList& list)
    {
        QStringList cells;
        for (const QStringList& row : list.rows)
            cells << row.value(kPanelProgressColumn);
        return cells;
    }

    // The list once a card's bar runs (its progress cell in state 2).
    static SCardList WaitForRunningBars(ProgramRun& run)
    {
        return tqtest::WaitForCardList(
            run,
            [](const SCardList& l) {
                for (const QString& cell : ProgressCells(l)) {
                    if (cell.startsWith(QLatin1String("2 ")))
                        return true;
                }
                return false;
            },
            kWaitMs);
    }

    // The highest percentage of a running bar ("2 <p> <p>%"); -1 for none.
    static int HighestRunningBar(const SCardList& list)
    {
        int highest = -1;
        for (const QString& cell : ProgressCells(list)) {
            const QStringList words = cell.split(QLatin1Char(' '));
            bool ok = false;
            const int percent = words.value(1).toInt(&ok);
            if (words.size() == 3 && words.at(0) == QLatin1String("2") && ok)
                highest = std::max(highest, percent);
        }
        return highest;
    }

    static bool Answered(ProgramRun& run, const QString& command, const QString& reply)
    {
        const QString prefix = command.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ');
        return run.Ask(command, prefix, 10000) == reply;
    }
};

TEST_F(SidePanelEndToEnd, OneCardsSettingsThenConfigurationAndUpdateOfAll)
{
    ProgramRun run(place, QStringLiteral("sidepanel"));
    ASSERT_TRUE(run.HasNamespace());
    // The cabinet library of the run's HOME holds the fixture package.
    tqtest::SFixturePackage package;
    package.cabinets.front().cardType = 84;  // the simulated cards' type
    package.firmware = PanelFirmware();
    const QString library = place.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/CabinetLibrary/");
    ASSERT_TRUE(QDir().mkpath(library));
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(library + QStringLiteral("fixture.cbp"), package));

    ASSERT_TRUE(run.StartCardChain(kPanelChain, 4));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kPanelChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    SCardList list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 4; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), 4) << run.StandardError().toStdString();
    QStringList serials;
    QStringList firmware;
    for (const QStringList& row : list.rows) {
        serials << row.value(kPanelSerialColumn);
        firmware << row.value(kPanelFirmwareColumn);
    }

    // One row: its serial number and brightness in the panel.
    ASSERT_TRUE(Answered(run, QStringLiteral("rows ") + serials.at(0),
                         QStringLiteral("rows %1 selected 1").arg(serials.at(0))));
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() { return WidgetLine(run, QStringLiteral("CabinetSerial")).contains(serials.at(0)); }, 10000))
        << tqtest::Window(run, true).join(QLatin1Char('\n')).toStdString();
    const QString brightness = WidgetLine(run, QStringLiteral("BrightnessSpinBox"));
    EXPECT_TRUE(brightness.contains(QStringLiteral(" nits"))) << brightness.toStdString();
    Shot(run, QStringLiteral("one-card"));

    // Red on the first card, the beacon on the second, the receiver's
    // brightness calibration and half the brightness on the third, a serial
    // number written into the fourth (shown in the list at once).
    const auto selectOne = [&](int card) {
        return Answered(run, QStringLiteral("rows ") + serials.at(card),
                        QStringLiteral("rows %1 selected 1").arg(serials.at(card)));
    };
    ASSERT_TRUE(Answered(run, QStringLiteral("choose TestPatternDropDown | Red"),
                         QStringLiteral("choose TestPatternDropDown | Red chosen")));
    Shot(run, QStringLiteral("red"));
    ASSERT_TRUE(selectOne(1));
    ASSERT_TRUE(Answered(run, QStringLiteral("choose TestPatternDropDown | Identify"),
                         QStringLiteral("choose TestPatternDropDown | Identify chosen")));
    Shot(run, QStringLiteral("identify"));
    ASSERT_TRUE(selectOne(2));
    ASSERT_TRUE(Answered(run, QStringLiteral("choose CalibrationDropDown | Brightness(from receiver)"),
                         QStringLiteral("choose CalibrationDropDown | Brightness(from receiver) chosen")));
    const QString shownBrightness =
        WidgetLine(run, QStringLiteral("BrightnessSpinBox")).section(QStringLiteral(" | "), 1, 1);
    const int full = shownBrightness.section(QStringLiteral(" nits"), 0, 0).toInt();
    ASSERT_GT(full, 0) << shownBrightness.toStdString();
    const QString half = QString::number(full / 2);
    run.Command(QStringLiteral("type BrightnessSpinBox | ") + half);
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("type BrightnessSpinBox | ") + half + QLatin1Char(' '), 10000));
    // Entered: a typed value goes with Return.
    EXPECT_EQ(run.Ask(QStringLiteral("key Return"), QStringLiteral("key ")), QStringLiteral("key Return sent"));
    Shot(run, QStringLiteral("calibration-brightness"));
    ASSERT_TRUE(selectOne(3));
    run.Command(QStringLiteral("type CabinetSerial | E2E0001"));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("type CabinetSerial | E2E0001 "), 10000));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Write")));
    list = tqtest::WaitForCardList(
        run, [](const SCardList& l) { return l.rows.value(3).value(kPanelSerialColumn) == QLatin1String("E2E0001"); },
        kWaitMs);
    EXPECT_EQ(list.rows.value(3).value(kPanelSerialColumn), QStringLiteral("E2E0001"));
    serials[3] = QStringLiteral("E2E0001");
    Shot(run, QStringLiteral("serial"));

    std::vector<SRcvDetectData> stored;
    ASSERT_TRUE(StoredCards(run, stored));
    const uint8_t red = stored[0].bytes[rcvdetect::kTestMode];
    EXPECT_TRUE((red & 0x04) != 0 && (red >> 3) == 2) << "the card's red pattern: " << int(red);
    EXPECT_EQ(stored[1].bytes[rcvdetect::kTestMode] & 3, rcvdetect::kTestModeIdentify) << "the beacon";
    EXPECT_EQ(stored[2].bytes[rcvdetect::kCaliState], 1) << "brightness calibration from the card";
    EXPECT_NEAR(tq::LoadU16LE(stored[2].bytes + rcvdetect::kCurrentBrightness), 2048, 4) << "half the brightness";
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(stored[3].bytes + rcvdetect::kSerialNumber), 7),
              QByteArray("E2E0001"));

    // All four, the package's type: configure without the parameter sends.
    ASSERT_TRUE(Answered(run, QStringLiteral("rows ") + serials.join(QLatin1Char(';')),
                         QStringLiteral("rows %1 selected 4").arg(serials.join(QLatin1Char(';')))));
    ASSERT_TRUE(Answered(run, QStringLiteral("choose CabinetTypeDropDown | P2.6"),
                         QStringLiteral("choose CabinetTypeDropDown | P2.6 chosen")));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure cabinet parameters")));
    const QString succeeded = QStringLiteral("4 100 Succeeded");
    const auto everyCard = [&succeeded](const SCardList& l) {
        return l.rows.size() == 4 && ProgressCells(l) == QStringList{succeeded, succeeded, succeeded, succeeded};
    };
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure")));
    Shot(run, QStringLiteral("configuring"));
    list = tqtest::WaitForCardList(run, everyCard, 60000);
    EXPECT_EQ(ProgressCells(list), (QStringList{succeeded, succeeded, succeeded, succeeded}));
    Shot(run, QStringLiteral("configured"));

    // The update of all four: the list's bars, the message, the new firmware.
    run.Command(QStringLiteral("msgbox OK"));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox OK queued"), 5000));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Update firmware")));
    // While the cards take the image: their bars run, the menus are locked.
    list = WaitForRunningBars(run);
    ASSERT_FALSE(list.rows.isEmpty());
    EXPECT_TRUE(ProgressCells(list).join(QLatin1Char(',')).contains(QLatin1String("2 "))) << run.StandardError().toStdString();
    const QStringList menus = tqtest::Menus(run);
    EXPECT_TRUE(tqtest::EntryState(menus, QStringLiteral("Settings/Show Fahrenheit(ºF)")).startsWith(QLatin1String("disabled")))
        << menus.join('\n').toStdString();
    EXPECT_FALSE(list.enabled) << "no sorting meanwhile";
    EXPECT_EQ(run.Ask(QStringLiteral("detect"), QStringLiteral("detect ")), QStringLiteral("detect disabled"));
    Shot(run, QStringLiteral("updating"));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox-shown "), 120000)) << run.StandardError().toStdString();
    EXPECT_TRUE(run.LineStarting(QStringLiteral("msgbox-shown "))
                    .contains(QStringLiteral("Cabinet firmware has been updated successfully. Please power off and restart.")));
    list = tqtest::WaitForCardList(run, everyCard, kWaitMs);
    EXPECT_EQ(ProgressCells(list), (QStringList{succeeded, succeeded, succeeded, succeeded}));
    for (int i = 0; i < list.rows.size(); ++i)
        EXPECT_NE(list.rows.at(i).value(kPanelFirmwareColumn), firmware.value(i)) << "a new FPGA version";
    Shot(run, QStringLiteral("updated"));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    // The configuration and the update said nothing on standard error.
    EXPECT_FALSE(run.StandardError().contains(QLatin1String("SetModuleCabinetInfo"))) << run.StandardError().toStdString();
}

// Protects what the operator is told when an update cannot go on: a type
// whose pack holds no firmware for the cards' type says so on its first
// line, naming that card type; an update whose chain is stopped while the cards take the
// image ends with a message that counts the cards which stopped answering
// (their rows are gone with the chain), not in silence, their bars holding
// about where they were meanwhile, and the cards,
// listed again once the chain is back, show the update's failure.
TEST_F(SidePanelEndToEnd, AnUpdateCutOffTellsHowManyCardsStoppedAnswering)
{
    ProgramRun run(place, QStringLiteral("sidepanel-cut"));
    ASSERT_TRUE(run.HasNamespace());
    tqtest::SFixturePackage package;
    package.cabinets.front().cardType = 84;  // the simulated cards' type; p1.9 is for type 5
    package.firmware = PanelFirmware();
    const QString library = place.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/CabinetLibrary/");
    ASSERT_TRUE(QDir().mkpath(library));
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(library + QStringLiteral("fixture.cbp"), package));

    const QString chain = QStringLiteral("cut");
    constexpr int kCards = 6;
    ASSERT_TRUE(run.StartCardChain(chain, kCards));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + chain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    SCardList list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == kCards; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), kCards) << run.StandardError().toStdString();
    QStringList serials;
    for (const QStringList& row : list.rows)
        serials << row.value(kPanelSerialColumn);
    ASSERT_TRUE(Answered(run, QStringLiteral("rows ") + serials.join(QLatin1Char(';')),
                         QStringLiteral("rows %1 selected %2").arg(serials.join(QLatin1Char(';'))).arg(kCards)));
    const auto boxes = [&run]() { return run.LogLines().filter(QStringLiteral("msgbox-shown ")); };

    // No firmware in the pack for type 84: the first line says so, naming
    // the card type.
    ASSERT_TRUE(Answered(run, QStringLiteral("choose CabinetTypeDropDown | p1.9"),
                         QStringLiteral("choose CabinetTypeDropDown | p1.9 chosen")));
    run.Command(QStringLiteral("msgbox OK"));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox OK queued"), 5000));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Update firmware")));
    ASSERT_TRUE(tqtest::WaitUntil([&]() { return boxes().size() == 1; }, kWaitMs)) << run.StandardError().toStdString();
    EXPECT_TRUE(boxes().at(0).contains(QStringLiteral(
        "Update firmware;The cabinet pack holds no firmware for receiving cards of type TQ-R84 (84).")))
        << boxes().at(0).toStdString();
    Shot(run, QStringLiteral("no-firmware-for-type"));

    // The update of every card, its chain stopped while the bars run.
    ASSERT_TRUE(Answered(run, QStringLiteral("choose CabinetTypeDropDown | P2.6"),
                         QStringLiteral("choose CabinetTypeDropDown | P2.6 chosen")));
    run.Command(QStringLiteral("msgbox OK"));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox OK queued"), 5000));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Update firmware")));
    list = WaitForRunningBars(run);
    ASSERT_TRUE(ProgressCells(list).join(QLatin1Char(',')).contains(QLatin1String("2 ")))
        << run.StandardError().toStdString();
    const int atStop = HighestRunningBar(list);
    ASSERT_TRUE(run.StopCardChain(chain));
    // The bars of the silent cards stay about where they were (the image's
    // frames still to go out), never running on towards 100 %.
    int highest = atStop;
    ASSERT_TRUE(tqtest::WaitUntil(
        [&]() {
            highest = std::max(highest, HighestRunningBar(tqtest::CardList(run)));
            return boxes().size() == 2;
        },
        120000))
        << run.StandardError().toStdString();
    EXPECT_LE(highest, atStop + 10) << "at the stop " << atStop;
    EXPECT_TRUE(boxes().at(1).contains(
        QStringLiteral("%1 receiving cards of %1 were not updated because they stopped answering.").arg(kCards)))
        << boxes().at(1).toStdString();
    list = tqtest::CardList(run);
    EXPECT_TRUE(list.rows.isEmpty()) << "the cards are gone with their chain";
    EXPECT_FALSE(run.Count().shown) << run.Count().text.toStdString() << ": a count of cards no longer listed";
    Shot(run, QStringLiteral("update-cut-off"));

    // The chain back and detected: its cards, not running the new image,
    // are listed with the update's failure mark.
    ASSERT_TRUE(run.StartCardChain(chain, kCards));
    for (int press = 0; press < 3 && list.rows.size() != kCards; ++press) {
        tqtest::WaitUntil([&]() { return run.PressDetect() || !run.Running(); }, 5000);
        list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == kCards; }, 10000);
    }
    ASSERT_EQ(list.rows.size(), kCards);
    for (const QString& cell : ProgressCells(list))
        EXPECT_TRUE(cell.startsWith(QLatin1String("3 ")) && cell.endsWith(QLatin1String(" Failed"))) << cell.toStdString();
    Shot(run, QStringLiteral("update-cut-off-listed-again"));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

// Protects an update of some cards and the pack it takes its image from:
// two packs of the cabinet type P2.6 in the library, "Pack for 84" with
// firmware for the cards' type and "Pack for 33" with firmware only for
// type 33. "Pack for 33" chosen: the update is refused, naming the cards'
// type, and no card takes anything. "Pack for 84" chosen and row 2 alone
// selected: the row ends "Succeeded" with the success message, Detect
// lists all four cards again, and only card 2 runs the new image.
TEST_F(SidePanelEndToEnd, ASecondCardAloneTakesTheChosenPacksImageAndTheChainStaysDetectable)
{
    ProgramRun run(place, QStringLiteral("sidepanel-one"));
    ASSERT_TRUE(run.HasNamespace());
    tqtest::SFixturePackage forCards;
    forCards.name = QStringLiteral("Pack for 84");
    forCards.cabinets.front().cardType = 84;  // the simulated cards' type
    forCards.firmware = PanelFirmware();
    tqtest::SFixturePackage forOthers;
    forOthers.name = QStringLiteral("Pack for 33");
    tq::GuidFromText("0A0B0C0E-1122-3344-5566778899AABBCC", forOthers.id);
    forOthers.cabinets.front().cardType = 33;
    forOthers.firmware = tqtest::FixtureFirmware(0x20000, 9);
    const QString library = place.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/CabinetLibrary/");
    ASSERT_TRUE(QDir().mkpath(library));
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(library + QStringLiteral("for84.cbp"), forCards));
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(library + QStringLiteral("for33.cbp"), forOthers));

    ASSERT_TRUE(run.StartCardChain(kPanelChain, 4));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kPanelChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    SCardList list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 4; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), 4) << run.StandardError().toStdString();
    QStringList serials;
    QStringList firmware;
    for (const QStringList& row : list.rows) {
        serials << row.value(kPanelSerialColumn);
        firmware << row.value(kPanelFirmwareColumn);
    }
    const auto boxes = [&run]() { return run.LogLines().filter(QStringLiteral("msgbox-shown ")); };

    // The pack without firmware for the cards' type: refused.
    ASSERT_TRUE(Answered(run, QStringLiteral("rows ") + serials.at(1),
                         QStringLiteral("rows %1 selected 1").arg(serials.at(1))));
    ASSERT_TRUE(Answered(run, QStringLiteral("choose CabinetTypeDropDown | P2.6"),
                         QStringLiteral("choose CabinetTypeDropDown | P2.6 chosen")));
    ASSERT_TRUE(Answered(run, QStringLiteral("choose CabinetPackDropDown | Pack for 33"),
                         QStringLiteral("choose CabinetPackDropDown | Pack for 33 chosen")));
    run.Command(QStringLiteral("msgbox OK"));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox OK queued"), 5000));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Update firmware")));
    ASSERT_TRUE(tqtest::WaitUntil([&]() { return boxes().size() == 1; }, kWaitMs)) << run.StandardError().toStdString();
    EXPECT_TRUE(boxes().at(0).contains(QStringLiteral(
        "Update firmware;The cabinet pack holds no firmware for receiving cards of type TQ-R84 (84).")))
        << boxes().at(0).toStdString();
    Shot(run, QStringLiteral("pack-for-another-type"));

    // The pack for the cards' type, row 2 alone.
    ASSERT_TRUE(Answered(run, QStringLiteral("choose CabinetPackDropDown | Pack for 84"),
                         QStringLiteral("choose CabinetPackDropDown | Pack for 84 chosen")));
    run.Command(QStringLiteral("msgbox OK"));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox OK queued"), 5000));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Update firmware")));
    ASSERT_TRUE(tqtest::WaitUntil([&]() { return boxes().size() == 2; }, 120000)) << run.StandardError().toStdString();
    EXPECT_TRUE(boxes().at(1).contains(
        QStringLiteral("Cabinet firmware has been updated successfully. Please power off and restart.")))
        << boxes().at(1).toStdString();
    list = tqtest::WaitForCardList(
        run,
        [](const SCardList& l) {
            return l.rows.size() == 4 && l.rows.at(1).value(kPanelProgressColumn) == QLatin1String("4 100 Succeeded");
        },
        kWaitMs);
    ASSERT_EQ(list.rows.size(), 4);
    EXPECT_EQ(list.rows.at(1).value(kPanelProgressColumn), QStringLiteral("4 100 Succeeded"));
    Shot(run, QStringLiteral("second-card-updated"));

    // Detect: the whole chain, card 2 with its new firmware.
    tqtest::WaitUntil([&]() { return run.PressDetect() || !run.Running(); }, 5000);
    list = tqtest::WaitForCardList(
        run, [&](const SCardList& l) { return l.rows.size() == 4 && l.rows.at(1).value(kPanelFirmwareColumn) != firmware.at(1); },
        kWaitMs);
    ASSERT_EQ(list.rows.size(), 4) << "every card answers after the update";
    for (int i = 0; i < 4; ++i) {
        if (i == 1)
            EXPECT_NE(list.rows.at(i).value(kPanelFirmwareColumn), firmware.at(i)) << "a new FPGA version";
        else
            EXPECT_EQ(list.rows.at(i).value(kPanelFirmwareColumn), firmware.at(i)) << i;
    }
    Shot(run, QStringLiteral("after-detect"));

    // The cards themselves: card 2 runs and is ready, one minor version up;
    // the others were sent nothing of either pack.
    std::vector<SRcvDetectData> stored;
    ASSERT_TRUE(StoredCards(run, stored));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(stored[size_t(k)].bytes[rcvdetect::kStatusFlags], 0x03) << "running and ready";
        const QString shown = QStringLiteral("%1.%2")
                                  .arg(stored[size_t(k)].bytes[rcvdetect::kFpgaMajor])
                                  .arg(stored[size_t(k)].bytes[rcvdetect::kFpgaMinor], 2, 10, QLatin1Char('0'));
        EXPECT_EQ(shown == firmware.at(k), k != 1) << shown.toStdString();
    }

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
