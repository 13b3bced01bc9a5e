// Protects processor mode on a test network, as a process: the program
// ("--simulators 0") runs in the first of two namespaces joined by a veth
// pair, a simulated V processor with three cards on port 1 in the second.
// Within a bounded wait the tool bar's processor choice holds the one entry
// "velmora-v(192.0.2.2)" (the address in its own form), its cards listed
// once Detect is pressed (a start detects none by itself), tree 0 the one
// processor with its device, tree 1 nothing; its ports 0-3 are stored, only
// port 1 connected with its order flag; the cards of port 1 come with the
// serials and types their state files hold, none elsewhere. A test pattern
// set on card 2 reaches that card's state file alone and shows in the next
// detection. Stopped, the processor leaves the list at the next refresh;
// started again, it is back with its cards as they were.
//
// Also what the operator gets from Update firmware on the processor's five
// cards (three on port 1, two on port 0): with every card answering the
// update goes ahead and ends in its success message, each card's state
// file holding the raised FPGA version.
//
// Started in network-interface mode and switched to processor mode, the
// program lists the processor's cards without a press of Detect.
//
// A cabinet pack added in processor mode, which the V processor does not
// take, is imported here and told as a warning that says so. Its type
// configured onto one card writes the type's luminance into that card
// alone, and the card list then names its type; the brightness set for
// that card and a card of the old maximum
// shows as it was set, and the same after a restart. After the restart
// the library of the processor, which keeps no packs, lists none; the
// pack's file is still in the library folder. Within a run, a pack kept so
// is listed again when the processor stops and comes back, under its id.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

#include "CardReadback.h"
#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "SimCard.h"
#include "support/NamespacePair.h"
#include "support/VSimChild.h"
#include "support/control/CabinetPackFixture.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Guid.h"

#include <vector>

namespace {

using tqtest::ProgramRun;

constexpr int kStartMs = 20000;
// A few refresh periods (3 s each) with a card detection behind them.
constexpr int kFoundMs = 30000;
const QString kEntry = QStringLiteral("velmora-v(192.0.2.2)");

struct SView {
    QStringList entries;   // the tool bar's drop-down entries naming the processor
    QStringList tree0;
    QStringList tree1;
    QStringList registry;
    QString ports;         // the tree-0 processor's ports
    QStringList cards;
};

SView Look(ProgramRun& run)
{
    SView view;
    const QStringList dump = run.Dump();
    for (const QString& line : dump) {
        if (line.startsWith(QLatin1String("dropdown ")) && line.contains(QLatin1String("CTQToolBar"))) {
            for (const QString& entry : line.section(QStringLiteral(" | "), 2).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                if (entry.contains(QLatin1String("velmora-v")) || entry.contains(QLatin1String("192.0")))
                    view.entries << entry;
            }
        }
    }
    view.tree0 = ProgramRun::Field(dump, QStringLiteral("tree0 ")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    view.tree1 = ProgramRun::Field(dump, QStringLiteral("tree1 ")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    view.registry = ProgramRun::Field(dump, QStringLiteral("registry ")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (view.tree0.size() == 1)
        view.ports = ProgramRun::Field(dump, QStringLiteral("ports ") + view.tree0.front() + QLatin1Char(' '));
    view.cards = ProgramRun::Field(dump, QStringLiteral("cards ")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return view;
}

QByteArray FileBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

cardsim::SSimCard CardState(const QString& home, int card)
{
    const QByteArray bytes = FileBytes(tqtest::VSimCardFile(home.toStdString(), "velmora-v", 1, card));
    cardsim::SSimCard state;
    EXPECT_TRUE(cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), state)) << card;
    return state;
}

// "1:<card>:<type>:<serial>" of the three cards as their state files hold
// them (the card list adds the test mode and its rate).
QStringList StateCards(const QString& home)
{
    QStringList cards;
    for (int card = 0; card < 3; ++card) {
        const cardsim::SSimCard state = CardState(home, card);
        const char* serial = reinterpret_cast<const char*>(state.detect.bytes + rcvdetect::kSerialNumber);
        cards << QStringLiteral("1:%1:%2:%3")
                     .arg(card)
                     .arg(state.detect.bytes[rcvdetect::kTypeCode])
                     .arg(QString::fromLatin1(serial, int(rcvdetect::kSerialNumberSize)));
    }
    return cards;
}

QStringList WithoutTestMode(const QStringList& cards)
{
    QStringList out;
    for (const QString& card : cards)
        out << card.section(QLatin1Char(':'), 0, 3);
    return out;
}

class VProcessorRun : public tqtest::ProgramRunTest {};

TEST_F(VProcessorRun, TheProcessorAndItsCardsAreListedAndComeBackAsTheyWere)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    tqtest::VSimChild sim;
    const std::vector<std::string> simArguments = {"--chain=1:3"};
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), simArguments)) << sim.Log();

    ProgramRun run(place, QStringLiteral("vprocessor"), QString::fromStdString(pair.FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();

    SView view;
    auto waitFor = [&](const std::function<bool(const SView&)>& cond) {
        return tqtest::WaitUntil(
            [&]() {
                view = Look(run);
                return cond(view) || !run.Running();
            },
            kFoundMs)
               && run.Running();
    };
    const QStringList stateCards = StateCards(place.home);
    // The operator presses detect once the processor is listed (choosing
    // the entry that is shown already detects nothing).
    auto detected = [&](const std::function<bool(const SView&)>& cond) {
        return waitFor([&](const SView& v) {
            if (cond(v))
                return true;
            if (!v.entries.isEmpty())
                run.PressDetect();
            return false;
        });
    };
    auto listed = [&](const SView& v) { return v.entries == QStringList{kEntry} && WithoutTestMode(v.cards) == stateCards; };
    // A start shows the first processor found and detects nothing by
    // itself (as the manual tells): its cards wait for Detect over the
    // refreshes after it is shown.
    ASSERT_TRUE(waitFor([](const SView& v) { return !v.entries.isEmpty(); })) << run.StandardError().toStdString();
    EXPECT_EQ(view.entries, QStringList{kEntry});
    ASSERT_TRUE(run.WaitForRefreshes(run.Refreshes(), 2, kFoundMs));
    EXPECT_TRUE(Look(run).cards.isEmpty()) << Look(run).cards.join(QLatin1Char(';')).toStdString();
    ASSERT_TRUE(detected(listed)) << view.entries.join(QLatin1Char(';')).toStdString() << " | " << view.ports.toStdString()
                                  << " | " << view.cards.join(QLatin1Char(';')).toStdString() << "\n"
                                  << run.StandardError().toStdString() << sim.Log();
    ASSERT_EQ(view.tree0.size(), 1);
    EXPECT_TRUE(view.tree1.isEmpty());
    EXPECT_EQ(view.registry, view.tree0);
    EXPECT_EQ(view.ports, QStringLiteral("0:0:0 1:1:1 2:0:0 3:0:0"));
    for (const QString& card : view.cards)
        EXPECT_TRUE(card.endsWith(QLatin1String(":0:0.00"))) << card.toStdString();

    // Red (4) at 60 Hz on card 2 of port 1: its state file alone changes.
    const QByteArray card0 = FileBytes(tqtest::VSimCardFile(place.home.toStdString(), "velmora-v", 1, 0));
    const QByteArray card1 = FileBytes(tqtest::VSimCardFile(place.home.toStdString(), "velmora-v", 1, 1));
    const uint8_t before = CardState(place.home, 2).detect.bytes[rcvdetect::kTestMode];
    const QString set = run.Ask(QStringLiteral("card-test-mode 1 2 4 60"), QStringLiteral("card-test-mode "));
    ASSERT_TRUE(set.startsWith(QLatin1String("card-test-mode 1 2 4 60 "))) << set.toStdString();
    EXPECT_GE(set.section(QLatin1Char(' '), -1).toInt(), 0) << set.toStdString();
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() { return CardState(place.home, 2).detect.bytes[rcvdetect::kTestMode] != before; }, 5000));
    EXPECT_EQ(FileBytes(tqtest::VSimCardFile(place.home.toStdString(), "velmora-v", 1, 0)), card0);
    EXPECT_EQ(FileBytes(tqtest::VSimCardFile(place.home.toStdString(), "velmora-v", 1, 1)), card1);
    ASSERT_TRUE(run.PressDetect());
    const QString red = stateCards.at(2) + QStringLiteral(":4:60.00");
    EXPECT_TRUE(waitFor([&](const SView& v) { return v.cards.size() == 3 && v.cards.at(2) == red; }))
        << view.cards.join(QLatin1Char(';')).toStdString();

    // Stopped: the second refresh without its answer empties the list.
    // Every datagram the program sent was one the processor knows.
    ASSERT_EQ(sim.Stop(), 0) << sim.Log();
    EXPECT_NE(sim.Log().find(" (0 ignored, 0 of them from other networks)"), std::string::npos) << sim.Log();
    EXPECT_TRUE(waitFor([](const SView& v) { return v.entries.isEmpty() && v.tree0.isEmpty(); }))
        << view.entries.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(view.registry.isEmpty());

    // Started again: back, with its cards as they were.
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), simArguments)) << sim.Log();
    EXPECT_TRUE(detected([&](const SView& v) { return listed(v) && v.cards.at(2) == red; }))
        << view.entries.join(QLatin1Char(';')).toStdString() << " | " << view.cards.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(view.ports, QStringLiteral("0:0:0 1:1:1 2:0:0 3:0:0"));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(kStartMs));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

// Started in network-interface mode (a fresh home), switched to processor
// mode through the menu: the processor is listed and its cards with it,
// as the state files hold them, without a press of Detect (the entry is
// shown already, so choosing it would do nothing).
TEST_F(VProcessorRun, ASwitchIntoProcessorModeListsTheCardsWithoutDetect)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    tqtest::VSimChild sim;
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), {"--chain=1:3"})) << sim.Log();
    ProgramRun run(place, QStringLiteral("switch"), QString::fromStdString(pair.FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    // The start's detection on the namespace's adapter holds the entries
    // off while it runs.
    const QString network = QStringLiteral("Send mode/Network interface mode");
    QString state;
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() {
            state = tqtest::EntryState(tqtest::Menus(run), network);
            return state == QLatin1String("enabled | checked") || !run.Running();
        },
        kFoundMs));
    ASSERT_EQ(state, QStringLiteral("enabled | checked"));
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Send mode/Processor mode")));
    const QStringList stateCards = StateCards(place.home);
    SView view;
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() {
            view = Look(run);
            return (view.entries == QStringList{kEntry} && WithoutTestMode(view.cards) == stateCards) ||
                   !run.Running();
        },
        kFoundMs))
        << view.entries.join(QLatin1Char(';')).toStdString() << " | " << view.cards.join(QLatin1Char(';')).toStdString()
        << "\n" << run.StandardError().toStdString() << sim.Log();
    EXPECT_EQ(WithoutTestMode(view.cards), stateCards);
    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(kStartMs));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

class VProcessorDisplayRun : public tqtest::DisplayRunTest {};

TEST_F(VProcessorDisplayRun, UpdateFirmwareOfEveryAnsweringCardGoesAhead)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    tqtest::VSimChild sim;
    const std::vector<std::string> chains = {"--chain=1:3", "--chain=0:2"};
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), chains)) << sim.Log();
    // The cards as their state files hold them before the update, by port.
    const std::vector<std::pair<int, int>> places = {{1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}};
    std::vector<cardsim::SSimCard> before;
    for (const auto& [port, card] : places) {
        const QByteArray bytes = FileBytes(tqtest::VSimCardFile(place.home.toStdString(), "velmora-v", port, card));
        cardsim::SSimCard state;
        ASSERT_TRUE(cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), state));
        before.push_back(state);
    }

    // A pack whose P2.6 has firmware for the cards' type, sized to their
    // program area.
    tqtest::SFixturePackage package;
    package.cabinets.front().cardType = before.front().detect.bytes[rcvdetect::kTypeCode];
    package.firmware = tqtest::FixtureFirmware(0x20000);
    const QString packageFile = TestFolder() + QStringLiteral("/stage.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(packageFile, package));

    ProgramRun run(place, QStringLiteral("vprocessor-update"), QString::fromStdString(pair.FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    SView view;
    const bool listed = tqtest::WaitUntil(
        [&]() {
            view = Look(run);
            if (view.cards.size() == 5 || !run.Running())
                return true;
            if (!view.entries.isEmpty())
                run.PressDetect();
            return false;
        },
        kFoundMs);
    ASSERT_TRUE(listed && run.Running()) << view.cards.join(QLatin1Char(';')).toStdString() << "\n"
                                         << run.StandardError().toStdString() << sim.Log();

    // The pack imported through the cabinet library dialog ("Manage packs",
    // the header's Add button), whatever the box says of the processor
    // taking it.
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Settings/Cabinet library...")));
    QStringList window = tqtest::WaitForWindow(
        run, [](const QStringList& w) { return tqtest::IsWindow(w, "CCabinetLibraryDialog"); }, kStartMs);
    ASSERT_TRUE(tqtest::IsWindow(window, "CCabinetLibraryDialog")) << window.join('\n').toStdString();
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Manage packs")));
    run.Command(QStringLiteral("file open ") + packageFile);
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("file open queued"), 5000));
    run.Command(QStringLiteral("msgbox OK"));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox OK queued"), 5000));
    // The header's Add button: the first of its buttons, 140 pixels left of
    // the last section's right edge, 26 pixels each.
    const QString add = tqtest::PackageHeaderButton(0);
    ASSERT_EQ(run.Ask(add, QStringLiteral("click ")).toStdString(), (add + QStringLiteral(" clicked")).toStdString());
    window = tqtest::WaitForWindow(
        run,
        [](const QStringList& w) {
            return w.filter(QRegularExpression(QStringLiteral("^w row .*CPackageTreeView.* \\| Stage line \\| "))).size() == 1;
        },
        kStartMs);
    ASSERT_EQ(window.filter(QRegularExpression(QStringLiteral("^w row .*CPackageTreeView.* \\| Stage line \\| "))).size(), 1)
        << window.join('\n').toStdString();
    tqtest::WaitUntil([&]() { return tqtest::IsWindow(tqtest::Window(run), "CCabinetLibraryDialog"); }, kStartMs);
    ASSERT_EQ(run.Ask(QStringLiteral("key Escape"), QStringLiteral("key ")).toStdString(), "key Escape sent");
    window = tqtest::WaitForWindow(run, [](const QStringList& w) { return tqtest::IsWindow(w, "CVelmoraTQ"); }, kStartMs);
    ASSERT_TRUE(tqtest::IsWindow(window, "CVelmoraTQ")) << window.value(0).toStdString();

    // Every card selected (by its serial number), the pack's type chosen.
    QStringList serials;
    for (const QString& card : view.cards)
        serials << card.section(QLatin1Char(':'), 3, 3);
    serials.removeDuplicates();
    const QString rows = QStringLiteral("rows ") + serials.join(QLatin1Char(';'));
    ASSERT_EQ(run.Ask(rows, QStringLiteral("rows "), 10000).toStdString(), (rows + QStringLiteral(" selected 5")).toStdString());
    ASSERT_EQ(run.Ask(QStringLiteral("choose CabinetTypeDropDown | P2.6"), QStringLiteral("choose "), 10000).toStdString(),
              "choose CabinetTypeDropDown | P2.6 chosen");
    const auto boxes = [&run]() { return run.LogLines().filter(QStringLiteral("msgbox-shown ")); };
    const int shown = boxes().size();
    run.Command(QStringLiteral("msgbox OK"));
    ASSERT_TRUE(tqtest::WaitUntil([&]() { return run.LogLines().filter(QStringLiteral("msgbox OK queued")).size() == 2; }, 5000));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Update firmware")));
    ASSERT_TRUE(tqtest::WaitUntil([&]() { return boxes().size() > shown; }, 120000)) << run.StandardError().toStdString();
    EXPECT_TRUE(boxes().last().contains(
        QStringLiteral("Update firmware;Cabinet firmware has been updated successfully. Please power off and restart.")))
        << boxes().last().toStdString();
    tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), QStringLiteral("updated"));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(kStartMs));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    ASSERT_EQ(sim.Stop(), 0) << sim.Log();
    for (size_t i = 0; i < places.size(); ++i) {
        const auto& [port, card] = places[i];
        SCOPED_TRACE(std::to_string(port) + ":" + std::to_string(card));
        const QByteArray bytes = FileBytes(tqtest::VSimCardFile(place.home.toStdString(), "velmora-v", port, card));
        cardsim::SSimCard state;
        ASSERT_TRUE(cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), state));
        EXPECT_EQ(state.detect.bytes[rcvdetect::kFpgaMajor], before[i].detect.bytes[rcvdetect::kFpgaMajor]);
        EXPECT_EQ(state.detect.bytes[rcvdetect::kFpgaMinor], before[i].detect.bytes[rcvdetect::kFpgaMinor] + 1);
    }
}

// A configuration of one card, its closing detection included; generous
// for a machine crowded with other tests.
constexpr int kOperationMs = 120000;

// The progress cell of the card with that serial number ("<state>
// <percent> <text>"); empty when the list does not hold it.
QString ProgressOfCard(const tqtest::SCardList& list, const QString& serial)
{
    return tqtest::ColumnCells(list, QStringLiteral("Progress"))
        .value(tqtest::ColumnCells(list, QStringLiteral("S/N")).indexOf(serial));
}

QStringList SortedSerials(QStringList serials)
{
    serials.sort();
    return serials;
}

QStringList SortedSerials(const tqtest::SCardList& list)
{
    return SortedSerials(tqtest::ColumnCells(list, QStringLiteral("S/N")));
}

// The brightness spin box's text in the main window ("750 nits").
QString BrightnessShown(ProgramRun& run)
{
    for (const QString& line : tqtest::Window(run, true)) {
        if (line.startsWith(QLatin1String("w field ")) && line.contains(QLatin1String("BrightnessSpinBox")))
            return line.section(QStringLiteral(" | "), 1, 1);
    }
    return QString();
}

// A 16-bit field of the card's detection record as the card answers it
// (its written blocks applied, as the luminance block to the maximum).
uint16_t StateU16(const QString& home, int card, size_t at)
{
    const cardsim::SSimCard state = CardState(home, card);
    SRcvDetectData record = state.detect;
    cardsim::ApplyReadback(state, record);
    return tq::LoadU16LE(record.bytes + at);
}

// The pack file added with Settings -> Cabinet library... -> Manage packs
// while the V processor is current: the processor does not take it, the
// pack is here, and the warning says both; the dialog closed again.
void AddPackThroughTheDialog(ProgramRun& run, const QString& packFile)
{
    // A card detection holds the menus disabled while it runs.
    const QString entry = QStringLiteral("Settings/Cabinet library...");
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() { return tqtest::EntryState(tqtest::Menus(run), entry).startsWith(QLatin1String("enabled")) || !run.Running(); },
        kStartMs));
    ASSERT_TRUE(tqtest::TriggerMenu(run, entry));
    EXPECT_TRUE(tqtest::WaitForWindow(
                    run, [](const QStringList& w) { return tqtest::IsWindow(w, "CCabinetLibraryDialog"); }, kStartMs)
                    .size() > 0);
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Manage packs")));
    EXPECT_EQ(run.Ask(QStringLiteral("file open ") + packFile, QStringLiteral("file open ")),
              QStringLiteral("file open queued"));
    const QString add = tqtest::PackageHeaderButton(0);
    EXPECT_EQ(run.Ask(add, QStringLiteral("click ")), add + QStringLiteral(" clicked"));
    const QString told = QStringLiteral(
        "msgbox-shown Cabinet library;The cabinet pack was imported here, but the processor did not take it.\\n"
        "After a restart, processor mode lists only the packs the processor holds. | OK");
    EXPECT_TRUE(run.WaitForLine(told, kStartMs)) << run.LogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.LineStarting(QStringLiteral("msgbox-shown Cabinet library;Failed")).isEmpty());
    EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
    EXPECT_EQ(tqtest::AskBlock(run, QStringLiteral("library"), QStringLiteral("library-end")).size(), 1);
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Back")));
    EXPECT_EQ(run.Ask(QStringLiteral("key Escape"), QStringLiteral("key ")), QStringLiteral("key Escape sent"));
    ASSERT_TRUE(tqtest::WaitForWindow(
                    run, [](const QStringList& w) { return tqtest::IsWindow(w, "CVelmoraTQ"); }, kStartMs)
                    .size() > 0);
}

TEST_F(VProcessorRun, PackKeptHereAndBrightnessFromTheWrittenMaximumAcrossARestart)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    tqtest::VSimChild sim;
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), {"--chain=1:3"})) << sim.Log();
    const QString packFile = TestFolder() + QStringLiteral("/stage.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(packFile));
    const QString packName = QString::fromStdString(tq::GuidToText(tqtest::SFixturePackage().id)) + ".cbp";
    const QString libraryFolder = place.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/CabinetLibrary/");
    const QStringList serials = [&]() {
        QStringList out;
        for (const QString& card : StateCards(place.home))
            out << card.section(QLatin1Char(':'), 3, 3);
        return out;
    }();

    // Started, in processor mode, with the cards of port 1 detected.
    auto start = [&](ProgramRun& run) {
        run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
        ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
        ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Send mode/Processor mode")));
        SView view;
        const bool found = tqtest::WaitUntil(
            [&]() {
                view = Look(run);
                if (view.cards.size() == 3 || !run.Running())
                    return true;
                if (!view.entries.isEmpty())
                    run.PressDetect();
                return false;
            },
            kFoundMs);
        ASSERT_TRUE(found && view.cards.size() == 3) << view.cards.join(QLatin1Char(';')).toStdString() << "\n"
                                                     << run.StandardError().toStdString() << sim.Log();
    };
    // Cards 0 and 1 of port 1 selected: their brightness as the panel shows it.
    // The list may be taking a detection's cards anew as the rows are
    // chosen (one the tool bar started on its own): chosen again until both
    // are, within the bound.
    auto shownForTwo = [&](ProgramRun& run) {
        const QString rows = QStringLiteral("rows CReceiverListView | ") + serials.at(0) + ';' + serials.at(1);
        QString chosen;
        tqtest::WaitUntil(
            [&]() {
                chosen = run.Ask(rows, QStringLiteral("rows "));
                return chosen == rows + QStringLiteral(" selected 2") || !run.Running();
            },
            kFoundMs);
        EXPECT_EQ(chosen, rows + QStringLiteral(" selected 2"));
        return BrightnessShown(run);
    };

    {
        ProgramRun run(place, QStringLiteral("packs"), QString::fromStdString(pair.FirstPath()));
        ASSERT_TRUE(run.HasNamespace());
        start(run);
        if (HasFatalFailure())
            return;

        // Added through the dialog: the processor does not take it, the
        // pack is here; a warning says both.
        ASSERT_NO_FATAL_FAILURE(AddPackThroughTheDialog(run, packFile));
        EXPECT_TRUE(QFile::exists(libraryFolder + packName));

        // P2.6 (luminance 1500) configured onto card 1 alone, parameters
        // not sent: its luminance block, and no other card's, says 1500.
        const QString one = QStringLiteral("rows CReceiverListView | ") + serials.at(1);
        EXPECT_EQ(run.Ask(one, QStringLiteral("rows ")), one + QStringLiteral(" selected 1"));
        EXPECT_EQ(run.Ask(QStringLiteral("choose CabinetTypeDropDown | P2.6"), QStringLiteral("choose ")),
                  QStringLiteral("choose CabinetTypeDropDown | P2.6 chosen"));
        ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure cabinet parameters")));
        ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure")));
        // The configuration's own end: card 1's row shows its result once
        // the detection that closes it has listed the cards again (a slow
        // machine only takes longer).
        const tqtest::SCardList configured = tqtest::WaitForCardList(
            run,
            [&](const tqtest::SCardList& l) {
                const QString cell = ProgressOfCard(l, serials.at(1));
                return l.enabled && (cell.endsWith(QLatin1String("Succeeded")) || cell.endsWith(QLatin1String("Failed")));
            },
            kOperationMs);
        ASSERT_EQ(ProgressOfCard(configured, serials.at(1)).toStdString(), "4 100 Succeeded")
            << tqtest::ColumnCells(configured, QStringLiteral("Progress")).join(QLatin1Char(';')).toStdString();
        EXPECT_EQ(SortedSerials(configured), SortedSerials(serials));
        EXPECT_TRUE(tqtest::WaitUntil(
            [&]() { return StateU16(place.home, 1, rcvdetect::kMaxBrightness) == 1500 || !run.Running(); }, kFoundMs))
            << run.LogLines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(StateU16(place.home, 0, rcvdetect::kMaxBrightness), 1000);
        EXPECT_EQ(StateU16(place.home, 2, rcvdetect::kMaxBrightness), 1000);
        // The card list names the type the card was configured with (its
        // product read back from its modules), the others their model.
        const auto typeOf = [&](const tqtest::SCardList& list, const QString& serial) {
            const QStringList serialCells = tqtest::ColumnCells(list, QStringLiteral("S/N"));
            const int row = serialCells.indexOf(serial);
            return row < 0 ? QString() : tqtest::ColumnCells(list, QStringLiteral("Type")).value(row);
        };
        EXPECT_EQ(typeOf(configured, serials.at(1)).toStdString(), "P2.6");
        EXPECT_EQ(typeOf(configured, serials.at(0)).toStdString(), "TQ-R84");

        // Cards 0 (1000 nits at most) and 1 (1500), both at the full ratio:
        // 1500, card 1's new maximum taken. Mid-travel of the larger
        // maximum is 750, the ratio 0.5 the cards take, and 750 it shows.
        EXPECT_EQ(shownForTwo(run).toStdString(), "1500 nits");
        EXPECT_EQ(run.Ask(QStringLiteral("type BrightnessSpinBox | 750"), QStringLiteral("type ")),
                  QStringLiteral("type BrightnessSpinBox | 750 done 750 nits"));
        // Entered: a typed value goes with Return.
        EXPECT_EQ(run.Ask(QStringLiteral("key Return"), QStringLiteral("key ")), QStringLiteral("key Return sent"));
        EXPECT_TRUE(tqtest::WaitUntil(
            [&]() {
                return (StateU16(place.home, 0, rcvdetect::kCurrentBrightness) == 2048 &&
                        StateU16(place.home, 1, rcvdetect::kCurrentBrightness) == 2048) ||
                       !run.Running();
            },
            kFoundMs));
        // Detected again, to its end: the list holds the three cards anew.
        ASSERT_TRUE(tqtest::DetectAndWait(run, kFoundMs));
        EXPECT_EQ(Look(run).cards.size(), 3);
        EXPECT_EQ(shownForTwo(run).toStdString(), "750 nits");

        run.Command(QStringLiteral("close"));
        ASSERT_TRUE(run.WaitForExit(kStartMs));
        EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    }

    // Restarted: the same cards show the same nits; the processor keeps no
    // packs, so its library lists none, and the file is still there.
    ProgramRun again(place, QStringLiteral("again"), QString::fromStdString(pair.FirstPath()));
    start(again);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(shownForTwo(again).toStdString(), "750 nits");
    const QString alone = QStringLiteral("rows CReceiverListView | ") + serials.at(0);
    EXPECT_EQ(again.Ask(alone, QStringLiteral("rows ")), alone + QStringLiteral(" selected 1"));
    EXPECT_EQ(BrightnessShown(again).toStdString(), "500 nits");
    EXPECT_TRUE(tqtest::AskBlock(again, QStringLiteral("library"), QStringLiteral("library-end")).isEmpty());
    EXPECT_TRUE(QFile::exists(libraryFolder + packName));
    again.Command(QStringLiteral("close"));
    ASSERT_TRUE(again.WaitForExit(kStartMs));
    EXPECT_EQ(again.ExitCode(), 0) << again.StandardError().toStdString();
}

// A pack added while the V processor is current, which the processor does
// not take, is listed again when the processor has stopped and come back
// (under the id it had, at the same address, with the same name and model): the
// library lists it and the side panel offers its cabinet type.
TEST_F(VProcessorRun, APackKeptHereIsListedAgainWhenTheProcessorComesBack)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    tqtest::VSimChild sim;
    const std::vector<std::string> simArguments = {"--chain=1:3"};
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), simArguments)) << sim.Log();
    const QString packFile = TestFolder() + QStringLiteral("/stage.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(packFile));
    QStringList serials;
    for (const QString& card : StateCards(place.home))
        serials << card.section(QLatin1Char(':'), 3, 3);

    ProgramRun run(place, QStringLiteral("returning"), QString::fromStdString(pair.FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    SView view;
    auto detected = [&]() {
        return tqtest::WaitUntil(
                   [&]() {
                       view = Look(run);
                       if ((view.entries == QStringList{kEntry} && view.cards.size() == 3) || !run.Running())
                           return true;
                       if (!view.entries.isEmpty())
                           run.PressDetect();
                       return false;
                   },
                   kFoundMs) &&
               view.cards.size() == 3;
    };
    ASSERT_TRUE(detected()) << run.StandardError().toStdString() << sim.Log();
    const QString before = view.tree0.join(QLatin1Char(' '));
    ASSERT_NO_FATAL_FAILURE(AddPackThroughTheDialog(run, packFile));

    ASSERT_EQ(sim.Stop(), 0) << sim.Log();
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() {
            view = Look(run);
            return (view.entries.isEmpty() && view.tree0.isEmpty()) || !run.Running();
        },
        kFoundMs));
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), simArguments)) << sim.Log();
    ASSERT_TRUE(detected()) << view.entries.join(QLatin1Char(';')).toStdString() << sim.Log();
    EXPECT_EQ(view.tree0.join(QLatin1Char(' ')), before) << "listed under the id it had";

    EXPECT_EQ(tqtest::AskBlock(run, QStringLiteral("library"), QStringLiteral("library-end")).size(), 1);
    const QString one = QStringLiteral("rows CReceiverListView | ") + serials.at(1);
    EXPECT_EQ(run.Ask(one, QStringLiteral("rows ")), one + QStringLiteral(" selected 1"));
    EXPECT_EQ(run.Ask(QStringLiteral("choose CabinetTypeDropDown | P2.6"), QStringLiteral("choose ")),
              QStringLiteral("choose CabinetTypeDropDown | P2.6 chosen"));
    tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), QStringLiteral("returned"));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(kStartMs));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

// Beside the program's own processor simulator ("--simulators 1", the same
// type code as the processor on the network) the processor is listed alone
// in the tool bar's choice, the simulator in tree 1, and the processor's
// cards come once Detect is pressed, with the receiver count.
TEST_F(VProcessorRun, TheProcessorIsListedBesideTheProgramsOwnSimulator)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    tqtest::VSimChild sim;
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), {"--model=12", "--chain=1:3"})) << sim.Log();
    ProgramRun run(place, QStringLiteral("besidesims"), QString::fromStdString(pair.FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({QStringLiteral("--simulators"), QStringLiteral("1")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const QStringList stateCards = StateCards(place.home);
    SView view;
    ASSERT_TRUE(tqtest::WaitUntil(
        [&]() {
            view = Look(run);
            if ((view.entries == QStringList{kEntry} && view.tree1.size() == 1 &&
                 WithoutTestMode(view.cards) == stateCards) ||
                !run.Running())
                return true;
            if (!view.entries.isEmpty())
                run.PressDetect();
            return false;
        },
        kFoundMs))
        << view.entries.join(QLatin1Char(';')).toStdString() << " | tree1 " << view.tree1.size() << " | "
        << view.cards.join(QLatin1Char(';')).toStdString() << "\n" << run.StandardError().toStdString() << sim.Log();
    EXPECT_EQ(view.entries, QStringList{kEntry});
    EXPECT_EQ(view.tree0.size(), 1);
    EXPECT_EQ(view.tree1.size(), 1);
    EXPECT_TRUE(run.WaitForCount(QStringLiteral(" Receiver count: 3"), kFoundMs)) << run.StandardError().toStdString();
    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(kStartMs));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return tqtest::SimulatorsWithHome(place.home) == 0; }, 5000));
}

// A processor that answers 400 ms late is listed but describes no port (its
// port queries wait 50 ms, three times at most): no card is found, and the
// line under the empty card list says that the processor does not answer in
// time.
TEST_F(VProcessorRun, ALateProcessorIsToldUnderTheEmptyCardList)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    tqtest::VSimChild sim;
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), {"--chain=1:3", "--late=400"})) << sim.Log();
    ProgramRun run(place, QStringLiteral("late"), QString::fromStdString(pair.FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const QString told = QStringLiteral("The processor does not answer its card queries in time.");
    auto toldLine = [&]() {
        for (const QString& line : tqtest::Window(run, true)) {
            if (line.startsWith(QLatin1String("w label ")) && line.contains(told))
                return line;
        }
        return QString();
    };
    SView view;
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() {
            view = Look(run);
            if ((view.entries == QStringList{kEntry} && !toldLine().isEmpty()) || !run.Running())
                return true;
            if (!view.entries.isEmpty())
                run.PressDetect();
            return false;
        },
        kFoundMs))
        << view.entries.join(QLatin1Char(';')).toStdString() << "\n" << sim.Log();
    EXPECT_TRUE(view.cards.isEmpty());
    EXPECT_TRUE(toldLine().contains(QLatin1String("Receiver count: 0"))) << toldLine().toStdString();
    tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), QStringLiteral("late-processor"));
    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(kStartMs));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

// Every card of port 1 given a maximum of 1500 nits in its state file (the
// simulator stopped), as a card whose luminance was written says.
bool SeedMaximum(const QString& home, int cards, uint16_t nits)
{
    for (int card = 0; card < cards; ++card) {
        cardsim::SSimCard state = CardState(home, card);
        tq::StoreU16LE(state.detect.bytes + rcvdetect::kMaxBrightness, nits);
        const std::vector<uint8_t> bytes = cardsim::SaveCard(state);
        QFile file(QString::fromStdString(tqtest::VSimCardFile(home.toStdString(), "velmora-v", 1, card)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
            return false;
    }
    return true;
}

// Brightness typed for some of the three cards (each at most 1500 nits):
// those cards alone take it, each on the nearest of its 4096 steps (600
// nits 1638, 1000 nits 2731), and after a detection the box shows what was
// typed.
TEST_F(VProcessorRun, BrightnessTypedReachesTheSelectedCardsAloneAndComesBackAsTyped)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    tqtest::VSimChild sim;
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), {"--chain=1:3"})) << sim.Log();
    ASSERT_EQ(sim.Stop(), 0) << sim.Log();
    ASSERT_TRUE(SeedMaximum(place.home, 3, 1500));
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), {"--chain=1:3"})) << sim.Log();
    QStringList serials;
    for (const QString& card : StateCards(place.home))
        serials << card.section(QLatin1Char(':'), 3, 3);

    ProgramRun run(place, QStringLiteral("brightness"), QString::fromStdString(pair.FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    auto detected = [&](ProgramRun& program) {
        return tqtest::WaitUntil(
            [&]() {
                const SView view = Look(program);
                if (view.cards.size() == 3 || !program.Running())
                    return true;
                if (!view.entries.isEmpty())
                    program.PressDetect();
                return false;
            },
            kFoundMs) &&
               Look(program).cards.size() == 3;
    };
    ASSERT_TRUE(detected(run)) << run.StandardError().toStdString() << sim.Log();
    auto select = [&](ProgramRun& program, const QStringList& rows) {
        const QString command = QStringLiteral("rows CReceiverListView | ") + rows.join(QLatin1Char(';'));
        EXPECT_EQ(program.Ask(command, QStringLiteral("rows ")),
                  command + QStringLiteral(" selected %1").arg(rows.size()));
    };
    auto steps = [&](int card) { return StateU16(place.home, card, rcvdetect::kCurrentBrightness); };

    select(run, {serials.at(1)});
    EXPECT_EQ(BrightnessShown(run).toStdString(), "1500 nits");
    EXPECT_EQ(run.Ask(QStringLiteral("type BrightnessSpinBox | 600"), QStringLiteral("type ")),
              QStringLiteral("type BrightnessSpinBox | 600 done 600 nits"));
    // Entered: a typed value goes with Return.
    EXPECT_EQ(run.Ask(QStringLiteral("key Return"), QStringLiteral("key ")), QStringLiteral("key Return sent"));
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return steps(1) == 1638 || !run.Running(); }, kFoundMs)) << steps(1);
    select(run, {serials.at(0), serials.at(2)});
    EXPECT_EQ(run.Ask(QStringLiteral("type BrightnessSpinBox | 1000"), QStringLiteral("type ")),
              QStringLiteral("type BrightnessSpinBox | 1000 done 1000 nits"));
    // Entered: a typed value goes with Return.
    EXPECT_EQ(run.Ask(QStringLiteral("key Return"), QStringLiteral("key ")), QStringLiteral("key Return sent"));
    EXPECT_TRUE(
        tqtest::WaitUntil([&]() { return (steps(0) == 2731 && steps(2) == 2731) || !run.Running(); }, kFoundMs))
        << steps(0) << " " << steps(2);
    EXPECT_EQ(steps(1), 1638);

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(kStartMs));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();

    // Started again: what the cards hold, shown in nits.
    ProgramRun again(place, QStringLiteral("brightness-again"), QString::fromStdString(pair.FirstPath()));
    again.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
    ASSERT_TRUE(again.WaitForLine(QStringLiteral("expose "), kStartMs)) << again.StandardError().toStdString();
    ASSERT_TRUE(detected(again)) << again.StandardError().toStdString() << sim.Log();
    select(again, {serials.at(1)});
    EXPECT_EQ(BrightnessShown(again).toStdString(), "600 nits");
    select(again, {serials.at(2)});
    EXPECT_EQ(BrightnessShown(again).toStdString(), "1000 nits");
    tqtest::TakeShot(again, QStringLiteral(TQ_SHOT_FOLDER), QStringLiteral("brightness"));
    again.Command(QStringLiteral("close"));
    ASSERT_TRUE(again.WaitForExit(kStartMs));
    EXPECT_EQ(again.ExitCode(), 0) << again.StandardError().toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
