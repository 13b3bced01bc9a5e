// Protects processor mode with two processors on one network, as a process
// on the virtual display: the program ("--simulators 0") runs in the host
// namespace of a bridge, "a-v1" (model 12: two cards on port 0, three on
// port 1) and "a-v2" (model 22: four on port 0, two on port 2) in
// namespaces of their own behind it, each with its own HOME.
//
// "Select processor" lists both, each by its name and address; each chosen
// in turn lists its own cards (serials from its state files) and the
// receiver count follows. With a row of "a-v1" selected, "a-v1" is killed:
// the drop-down lists it no longer than a refresh or two; from the moment
// it no longer does, no row of it is listed,
// the drop-down shows "a-v2", a notice names "a-v2" and that "a-v1" no
// longer answers, and the cards of "a-v2" come without a press of the
// detect button. The old row cannot be picked any more; the row of "a-v2"
// at the same place takes the receiver's brightness calibration and a
// cabinet S/N: register 64 and block 0xF2 of that card change, no other card
// of "a-v2" does. Screenshots are saved per state.
//
// While a configuration of "a-v1"'s cards runs, "a-v2" is killed: it leaves
// the drop-down within the refreshes a stopped processor is listed, while
// the configuration still runs, and the configuration ends with its cards
// holding the type. "a-v1" killed in the cards' restart wait of its own
// configuration: the rows say no step beyond the one it stopped in, the
// configuration ends within the processor watch's time with the count of
// the cards that stopped answering, and the cards of "a-v2" listed then at
// the same ports and places show no result of it, before and after Detect;
// "a-v2" was sent nothing. And the side panel after the reset of the error
// counters with another card selected while the cards are read again: it
// shows that card and its brightness reaches that card alone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <map>
#include <set>
#include <vector>

#include "CardReadback.h"
#include "PackImport.h"
#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "SimCard.h"
#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "rcvop/ProcessorWatch.h"
#include "support/TwoVProcessors.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/SavedParameterPackage.h"
#include "tqcommon/ByteReader.h"

namespace {

using tqtest::CTwoVProcessors;
using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
// A few refresh periods (3 s each) with a card detection behind them.
constexpr int kWaitMs = 30000;
constexpr uint8_t kCaliRegister = 64;
constexpr uint8_t kBrightnessCorrection = 0x77;
const QString kFirst = QStringLiteral("a-v1(192.0.2.2)");
const QString kSecond = QStringLiteral("a-v2(192.0.2.3)");
// A processor that stops answering is listed at most this many refreshes
// (one before datagram loss was allowed for, two since).
constexpr int kRefreshesListedUnanswered = 2;
// A configuration's parameter sends and the cards' restart (some 30 s on
// an idle machine), and its card writes after them.
constexpr int kConfigureMs = 180000;
// The first bytes of a card's colour block once it holds the fixture
// pack's type (maker 0x000A, family 0x03).
const std::vector<uint8_t> kTypeHeld = {0x0A, 0x00, 0x03, 0x00};

// The processor drop-down as the probe's dump shows it.
struct SProcessors {
    QString shown;
    QStringList entries;
};

SProcessors ProcessorDropDown(ProgramRun& run)
{
    SProcessors found;
    for (const QString& line : run.Dump()) {
        if (!line.startsWith(QLatin1String("dropdown ")) || !line.contains(QLatin1String("CTQToolBar")))
            continue;
        const QStringList entries =
            line.section(QStringLiteral(" | "), 2).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (entries.filter(QStringLiteral("(192.0.2.")).isEmpty() &&
            !line.section(QStringLiteral(" | "), 1, 1).contains(QLatin1String("(192.0.2.")))
            continue;
        found.shown = line.section(QStringLiteral(" | "), 1, 1);
        found.entries = entries;
    }
    return found;
}

QStringList Serials(const SCardList& list) { return tqtest::ColumnCells(list, QStringLiteral("S/N")); }

// "port/position/serial" of every row, ports and positions as the list
// shows them (from 1).
QStringList Places(const SCardList& list)
{
    const QStringList ports = tqtest::ColumnCells(list, QStringLiteral("Port"));
    const QStringList positions = tqtest::ColumnCells(list, QStringLiteral("String position"));
    const QStringList serials = Serials(list);
    QStringList places;
    for (int i = 0; i < serials.size(); ++i)
        places << ports.value(i) + QLatin1Char('/') + positions.value(i) + QLatin1Char('/') + serials.at(i);
    places.sort();
    return places;
}

// The same of a processor's cards, from its simulator's state files.
QStringList StatePlaces(const CTwoVProcessors& scene, int which)
{
    QStringList places;
    for (const CTwoVProcessors::SChain& chain : CTwoVProcessors::Described(which).chains) {
        for (int card = 0; card < chain.cards; ++card) {
            cardsim::SSimCard state;
            if (!scene.LoadCard(which, chain.port, card, state))
                continue;
            const char* serial = reinterpret_cast<const char*>(state.detect.bytes + rcvdetect::kSerialNumber);
            places << QStringLiteral("%1/%2/%3")
                          .arg(chain.port + 1)
                          .arg(card + 1)
                          .arg(QString::fromLatin1(serial, int(strnlen(serial, rcvdetect::kSerialNumberSize))));
        }
    }
    places.sort();
    return places;
}

QString Serial(const CTwoVProcessors& scene, int which, int port, int card)
{
    cardsim::SSimCard state;
    if (!scene.LoadCard(which, port, card, state))
        return QString();
    const char* serial = reinterpret_cast<const char*>(state.detect.bytes + rcvdetect::kSerialNumber);
    return QString::fromLatin1(serial, int(strnlen(serial, rcvdetect::kSerialNumberSize)));
}

// What was written into each card of a processor: its registers and its
// pages (its frame counters move with every query it answers).
struct SWritten {
    int port = 0;
    int card = 0;
    std::vector<uint8_t> registers;
    std::map<uint16_t, cardsim::Page> flash;
};
std::vector<SWritten> WrittenOf(const CTwoVProcessors& scene, int which)
{
    std::vector<SWritten> all;
    for (const CTwoVProcessors::SChain& chain : CTwoVProcessors::Described(which).chains) {
        for (int card = 0; card < chain.cards; ++card) {
            cardsim::SSimCard state;
            SWritten written;
            written.port = chain.port;
            written.card = card;
            if (scene.LoadCard(which, chain.port, card, state)) {
                written.registers.assign(state.registers.begin(), state.registers.end());
                written.registers.insert(written.registers.end(), state.registersB.begin(), state.registersB.end());
                written.flash = state.flash;
            }
            all.push_back(written);
        }
    }
    return all;
}

std::vector<uint8_t> TypeBytes(const CTwoVProcessors& scene, int which, int port, int card)
{
    cardsim::SSimCard state;
    if (!scene.LoadCard(which, port, card, state))
        return {};
    const cardsim::Page page = state.ReadPage(uint16_t(cardflash::kColorBlock << 8));
    return std::vector<uint8_t>(page.begin(), page.begin() + 4);
}

QStringList ProgressCells(const SCardList& list) { return tqtest::ColumnCells(list, QStringLiteral("Progress")); }

QStringList Repeated(const QString& text, int times)
{
    QStringList out;
    for (int i = 0; i < times; ++i)
        out << text;
    return out;
}

// The progress cells ("<state> <percent> <text>") of the rows with those
// serials, in that order; an empty cell for a serial not listed.
QStringList ProgressOf(const SCardList& list, const QStringList& serials)
{
    const QStringList listed = Serials(list);
    const QStringList cells = ProgressCells(list);
    QStringList out;
    for (const QString& serial : serials)
        out << cells.value(listed.indexOf(serial));
    return out;
}

// The line of the main window's report for the widget of that object name.
QString WidgetLine(ProgramRun& run, const QString& name)
{
    for (const QString& line : tqtest::Window(run, true)) {
        if (line.contains(QLatin1Char('#') + name + QStringLiteral(" | ")))
            return line;
    }
    return QString();
}

// A 16-bit field of a card's detection record as the card answers it.
uint16_t DetectU16(const CTwoVProcessors& scene, int which, int port, int card, size_t at)
{
    cardsim::SSimCard state;
    if (!scene.LoadCard(which, port, card, state))
        return 0;
    SRcvDetectData record = state.detect;
    cardsim::ApplyReadback(state, record);
    return tq::LoadU16LE(record.bytes + at);
}

class TwoProcessorsRun : public tqtest::DisplayRunTest {
protected:
    static void Shot(ProgramRun& run, const QString& name)
    {
        tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), name);
    }

    // The program started on the scene's network, the processors started
    // listed, `which` shown and its cards listed as its state files hold
    // them.
    static void StartWithCards(CTwoVProcessors& scene, ProgramRun& run, const std::set<QString>& listed, int which)
    {
        ASSERT_TRUE(run.HasNamespace());
        run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
        ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
        SProcessors processors;
        ASSERT_TRUE(tqtest::WaitUntil(
            [&]() {
                processors = ProcessorDropDown(run);
                return std::set<QString>(processors.entries.begin(), processors.entries.end()) == listed ||
                       !run.Running();
            },
            kWaitMs))
            << processors.entries.join(QLatin1Char(';')).toStdString() << "\n"
            << run.StandardError().toStdString() << scene.Logs();
        const QString entry = which == 0 ? kFirst : kSecond;
        if (processors.shown != entry) {
            ASSERT_EQ(run.Ask(QStringLiteral("choose ") + entry, QStringLiteral("choose ")).toStdString(),
                      QStringLiteral("choose %1 chosen").arg(entry).toStdString());
        }
        // A detection the processor answered late (a loaded machine) is run
        // again, as the operator would press Detect again.
        const QStringList expected = StatePlaces(scene, which);
        SCardList list;
        for (int press = 0; press < 3 && Places(list) != expected; ++press) {
            ASSERT_TRUE(tqtest::DetectAndWait(run, kWaitMs));
            list = tqtest::WaitForCardList(run, [&](const SCardList& l) { return Places(l) == expected; }, 10000);
        }
        ASSERT_EQ(Places(list).join(QLatin1Char(',')).toStdString(), expected.join(QLatin1Char(',')).toStdString());
    }

    // The fixture pack (its parameter file one the parameter set saved)
    // imported, the cards with those serials selected, its type chosen,
    // the parameter sends on; then Configure pressed and the rows seen
    // running.
    void Configure(ProgramRun& run, const QStringList& serials)
    {
        tqtest::SFixturePackage package;
        tqtest::GiveParameterPackage(package.cabinets.front(), 128, 128);
        const QString packageFile = TestFolder() + QStringLiteral("/stage.cbp");
        ASSERT_TRUE(tqtest::WriteFixturePackageFile(packageFile, package));
        ASSERT_NO_FATAL_FAILURE(tqtest::ImportPackThroughLibrary(run, packageFile, kWaitMs));
        const QString selection = serials.join(QLatin1Char(';'));
        ASSERT_EQ(run.Ask(QStringLiteral("rows ") + selection, QStringLiteral("rows "), 10000),
                  QStringLiteral("rows %1 selected %2").arg(selection).arg(serials.size()));
        ASSERT_EQ(run.Ask(QStringLiteral("choose CabinetTypeDropDown | P2.6"), QStringLiteral("choose "), 10000),
                  QStringLiteral("choose CabinetTypeDropDown | P2.6 chosen"));
        // The check box starts ticked.
        const QString sends =
            tqtest::Window(run, true).filter(QStringLiteral(" | Configure cabinet parameters | ")).value(0);
        ASSERT_TRUE(sends.endsWith(QLatin1String("| checked"))) << sends.toStdString();
        ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure")));
        const SCardList running = tqtest::WaitForCardList(
            run,
            [&](const SCardList& l) {
                return ProgressOf(l, serials).filter(QRegularExpression(QStringLiteral("^2 "))).size() == serials.size();
            },
            kWaitMs);
        ASSERT_EQ(ProgressOf(running, serials).filter(QRegularExpression(QStringLiteral("^2 "))).size(), serials.size())
            << ProgressCells(running).join(QLatin1Char(',')).toStdString();
    }
};

TEST_F(TwoProcessorsRun, EachIsListedAndAStoppedOnesRowsLeaveAtOnceAndTakeNoWrite)
{
    CTwoVProcessors scene;
    if (!scene.SkipReason().empty())
        GTEST_SKIP() << scene.SkipReason();
    ASSERT_TRUE(scene.StartBoth(22)) << scene.Logs();

    ProgramRun run(place, QStringLiteral("twoprocessors"), QString::fromStdString(scene.HostPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();

    // Both listed, each by its name and address.
    SProcessors processors;
    const std::set<QString> both = {kFirst, kSecond};
    ASSERT_TRUE(tqtest::WaitUntil(
        [&]() {
            processors = ProcessorDropDown(run);
            return std::set<QString>(processors.entries.begin(), processors.entries.end()) == both || !run.Running();
        },
        kWaitMs))
        << processors.entries.join(QLatin1Char(';')).toStdString() << "\n"
        << run.StandardError().toStdString() << scene.Logs();
    ASSERT_TRUE(run.Running());

    // Each chosen in turn lists its own cards, and the count follows.
    SCardList list;
    for (int which : {1, 0}) {
        const QString entry = which == 0 ? kFirst : kSecond;
        SCOPED_TRACE(entry.toStdString());
        const QStringList expected = StatePlaces(scene, which);
        if (ProcessorDropDown(run).shown == entry) {
            ASSERT_TRUE(tqtest::DetectAndWait(run, kWaitMs));
        } else {
            ASSERT_EQ(run.Ask(QStringLiteral("choose ") + entry, QStringLiteral("choose ")).toStdString(),
                      QStringLiteral("choose %1 chosen").arg(entry).toStdString());
        }
        list = tqtest::WaitForCardList(run, [&](const SCardList& l) { return Places(l) == expected; }, kWaitMs);
        EXPECT_EQ(Places(list).join(QLatin1Char(',')).toStdString(), expected.join(QLatin1Char(',')).toStdString());
        EXPECT_TRUE(run.WaitForCount(QStringLiteral(" Receiver count: %1").arg(expected.size()), kWaitMs));
        Shot(run, which == 0 ? QStringLiteral("first-listed") : QStringLiteral("second-listed"));
    }
    EXPECT_TRUE(run.LineStarting(QStringLiteral("msgbox-shown ")).isEmpty())
        << run.LineStarting(QStringLiteral("msgbox-shown ")).toStdString();

    // A row of "a-v1" selected: card 2 of port 1 (the card behind both
    // processors' first port).
    const QString firstRow = Serial(scene, 0, 0, 1);
    const QString pickFirst = QStringLiteral("rows ") + firstRow;
    ASSERT_EQ(run.Ask(pickFirst, QStringLiteral("rows "), 10000).toStdString(),
              (pickFirst + QStringLiteral(" selected 1")).toStdString());
    const QStringList firstSerials = Serials(list);

    // Killed: once the drop-down no longer lists it, none of its rows is
    // listed either.
    const std::vector<SWritten> before = WrittenOf(scene, 1);
    const int refreshesBefore = run.Refreshes();
    ASSERT_GE(refreshesBefore, 0);
    scene.Sim(0).Kill();
    bool stale = false;
    ASSERT_TRUE(tqtest::WaitUntil(
        [&]() {
            processors = ProcessorDropDown(run);
            const bool switched = !processors.entries.contains(kFirst);
            list = tqtest::CardList(run);
            if (switched) {
                for (const QString& serial : Serials(list))
                    stale = stale || firstSerials.contains(serial);
            }
            return switched || !run.Running();
        },
        kWaitMs));
    EXPECT_FALSE(stale);
    // The drop-down lists the stopped processor only until the second
    // processor detection that searched after it stopped without its answer:
    // the one under way when it stopped and the next, the two after it, or
    // (a detection that ran long on a busy machine) one later.
    EXPECT_LE(run.Refreshes() - refreshesBefore, 4);
    EXPECT_EQ(processors.entries, QStringList{kSecond});
    EXPECT_EQ(processors.shown, kSecond);
    const QString told = QStringLiteral("msgbox-shown Select processor;The card list now shows the cards of %1.\n"
                                        "%2 no longer answers. | OK")
                             .arg(kSecond, kFirst);
    EXPECT_TRUE(run.WaitForLine(told.left(told.indexOf(QLatin1Char('\n'))), kWaitMs))
        << run.LogLines().filter(QStringLiteral("msgbox")).join(QLatin1Char('\n')).toStdString();
    const QStringList second = StatePlaces(scene, 1);
    list = tqtest::WaitForCardList(
        run,
        [&](const SCardList& l) {
            for (const QString& serial : Serials(l))
                stale = stale || firstSerials.contains(serial);
            return Places(l) == second;
        },
        kWaitMs);
    EXPECT_FALSE(stale);
    EXPECT_EQ(Places(list).join(QLatin1Char(',')).toStdString(), second.join(QLatin1Char(',')).toStdString());
    EXPECT_TRUE(run.WaitForCount(QStringLiteral(" Receiver count: %1").arg(second.size()), kWaitMs));
    Shot(run, QStringLiteral("second-in-place"));
    // The notice, pictured on its own.
    const QString notice = QStringLiteral(TQ_SHOT_FOLDER "/notice.png");
    EXPECT_EQ(run.Ask(QStringLiteral("windowshot CMessageBox | ") + notice, QStringLiteral("windowshot ")),
              QStringLiteral("windowshot %1 ok").arg(notice));
    EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));

    // The old row is gone: it cannot be picked.
    EXPECT_NE(run.Ask(pickFirst, QStringLiteral("rows "), 10000).toStdString(),
              (pickFirst + QStringLiteral(" selected 1")).toStdString());

    // The row of "a-v2" at the same place takes the calibration mode and a
    // cabinet S/N; the card files show it, and no other card of "a-v2" moved.
    const QString secondRow = Serial(scene, 1, 0, 1);
    const QString pickSecond = QStringLiteral("rows ") + secondRow;
    ASSERT_EQ(run.Ask(pickSecond, QStringLiteral("rows "), 10000).toStdString(),
              (pickSecond + QStringLiteral(" selected 1")).toStdString());
    ASSERT_EQ(run.Ask(QStringLiteral("choose CalibrationDropDown | Brightness(from receiver)"), QStringLiteral("choose "),
                      10000)
                  .toStdString(),
              "choose CalibrationDropDown | Brightness(from receiver) chosen");
    const QString written = QStringLiteral("TWOPROCESSORS002");
    run.Command(QStringLiteral("type CabinetSerial | ") + written);
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("type CabinetSerial | ") + written + QLatin1Char(' '), 10000));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Write")));
    list = tqtest::WaitForCardList(run, [&](const SCardList& l) { return Serials(l).contains(written); }, kWaitMs);
    EXPECT_TRUE(Serials(list).contains(written));
    Shot(run, QStringLiteral("second-written"));
    tqtest::CloseProgram(run);

    ASSERT_EQ(scene.Sim(1).Stop(), 0) << scene.Logs();
    const std::vector<SWritten> after = WrittenOf(scene, 1);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i].port == 0 && after[i].card == 1)
            continue;
        EXPECT_TRUE(after[i].registers == before[i].registers && after[i].flash == before[i].flash)
            << "port " << after[i].port << " card " << after[i].card;
    }
    cardsim::SSimCard card;
    ASSERT_TRUE(scene.LoadCard(1, 0, 1, card));
    EXPECT_EQ(card.registers[kCaliRegister], kBrightnessCorrection);
    const cardsim::Page page = card.ReadPage(uint16_t(cardflash::kSerialNumberBlock << 8));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(page.data()), written.size()), written.toLatin1());
}

TEST_F(TwoProcessorsRun, AnotherProcessorStoppingLeavesTheListWhileAConfigurationRuns)
{
    CTwoVProcessors scene;
    if (!scene.SkipReason().empty())
        GTEST_SKIP() << scene.SkipReason();
    // One device set with a connection to each processor.
    ASSERT_TRUE(scene.StartBoth(12)) << scene.Logs();
    ProgramRun run(place, QStringLiteral("twoprocessors"), QString::fromStdString(scene.HostPath()));
    ASSERT_NO_FATAL_FAILURE(StartWithCards(scene, run, {kFirst, kSecond}, 0));

    // Both cards of port 0 of "a-v1" (a whole port), its port-1 cards kept
    // out.
    const QStringList chosen = {Serial(scene, 0, 0, 0), Serial(scene, 0, 0, 1)};
    ASSERT_NO_FATAL_FAILURE(Configure(run, chosen));

    // "a-v2" stops: it leaves the drop-down within the refreshes a stopped
    // processor is listed, the configuration still running meanwhile.
    const int refreshesBefore = run.Refreshes();
    ASSERT_GE(refreshesBefore, 0);
    scene.Sim(1).Kill();
    SProcessors processors;
    ASSERT_TRUE(tqtest::WaitUntil(
        [&]() {
            processors = ProcessorDropDown(run);
            return !processors.entries.contains(kSecond) || !run.Running();
        },
        kWaitMs))
        << processors.entries.join(QLatin1Char(';')).toStdString();
    const int refreshes = run.Refreshes() - refreshesBefore;
    const QStringList whileRunning = ProgressOf(tqtest::CardList(run), chosen);
    // The refresh under way when it stopped may not have asked it again yet,
    // and one more on a busy machine.
    EXPECT_LE(refreshes, kRefreshesListedUnanswered + 2);
    EXPECT_EQ(processors.entries, QStringList{kFirst});
    EXPECT_EQ(processors.shown, kFirst);
    EXPECT_EQ(whileRunning.filter(QRegularExpression(QStringLiteral("^2 "))).size(), chosen.size())
        << "the configuration ran on: " << whileRunning.join(QLatin1Char(',')).toStdString();
    Shot(run, QStringLiteral("other-dropped-while-configuring"));

    // The configuration ends for the cards chosen, on "a-v1".
    const QStringList succeeded = Repeated(QStringLiteral("4 100 Succeeded"), chosen.size());
    const SCardList done = tqtest::WaitForCardList(
        run, [&](const SCardList& l) { return ProgressOf(l, chosen) == succeeded; }, kConfigureMs);
    EXPECT_EQ(ProgressOf(done, chosen).join(QLatin1Char(',')).toStdString(), succeeded.join(QLatin1Char(',')).toStdString())
        << run.LogLines().filter(QStringLiteral("msgbox-shown")).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.LineStarting(QStringLiteral("msgbox-shown Configure;")).isEmpty())
        << run.LineStarting(QStringLiteral("msgbox-shown Configure;")).toStdString();
    EXPECT_EQ(ProcessorDropDown(run).shown, kFirst);
    Shot(run, QStringLiteral("configured-with-the-other-gone"));
    tqtest::CloseProgram(run);

    ASSERT_EQ(scene.Sim(0).Stop(), 0) << scene.Logs();
    for (int card = 0; card < 2; ++card)
        EXPECT_EQ(TypeBytes(scene, 0, 0, card), kTypeHeld) << "port 0 card " << card;
}

TEST_F(TwoProcessorsRun, AProcessorStoppedInItsConfigurationEndsItAndLeavesNoResultOnTheOthersCards)
{
    CTwoVProcessors scene;
    if (!scene.SkipReason().empty())
        GTEST_SKIP() << scene.SkipReason();
    ASSERT_TRUE(scene.StartBoth(22)) << scene.Logs();
    ProgramRun run(place, QStringLiteral("twoprocessors"), QString::fromStdString(scene.HostPath()));
    ASSERT_NO_FATAL_FAILURE(StartWithCards(scene, run, {kFirst, kSecond}, 0));
    const std::vector<SWritten> secondBefore = WrittenOf(scene, 1);

    // The two cards of port 0 of "a-v1": "a-v2" has cards at the same two
    // places.
    const QStringList chosen = {Serial(scene, 0, 0, 0), Serial(scene, 0, 0, 1)};
    ASSERT_NO_FATAL_FAILURE(Configure(run, chosen));
    const SCardList restarting = tqtest::WaitForCardList(
        run,
        [&](const SCardList& l) {
            return ProgressOf(l, chosen).filter(QStringLiteral("Restarting")).size() == chosen.size();
        },
        kConfigureMs);
    const QStringList atStop = ProgressOf(restarting, chosen);
    ASSERT_EQ(atStop.filter(QStringLiteral("Restarting")).size(), chosen.size()) << atStop.join(',').toStdString();

    // Killed while its cards restart: the rows tell nothing beyond that
    // step, and the configuration ends within the processor watch's time
    // (and the closing detection of the processor that does not answer),
    // counting the cards that stopped answering.
    QElapsedTimer sinceStop;
    sinceStop.start();
    scene.Sim(0).Kill();
    const QString told = QStringLiteral("msgbox-shown Configure;2 receiving cards of 2 are not known to be configured: "
                                        "they stopped answering. | OK");
    QStringList seen;
    const bool ended = tqtest::WaitUntil(
        [&]() {
            for (const QString& cell : ProgressOf(tqtest::CardList(run), chosen)) {
                if (!cell.isEmpty() && !seen.contains(cell))
                    seen << cell;
            }
            return run.HasLine(told) || !run.Running();
        },
        kConfigureMs);
    const qint64 endedAfter = sinceStop.elapsed();
    ASSERT_TRUE(ended && run.HasLine(told)) << run.LogLines().filter(QStringLiteral("msgbox")).join('\n').toStdString();
    EXPECT_LE(endedAfter, tqctl::CProcessorWatch::kSilentAfterMs + 20000);
    // A row still running names the step it stopped in, below a full bar
    // (an ask the processor answered just before it stopped may still move
    // the bar up to the plateau); else it tells the failure.
    const QRegularExpression running(QStringLiteral("^2 (\\d+) \\1% Restarting$"));
    for (const QString& cell : seen) {
        const QRegularExpressionMatch match = running.match(cell);
        const bool stillRestarting = match.hasMatch() && match.captured(1).toInt() < 100;
        EXPECT_TRUE(stillRestarting || cell.startsWith(QLatin1String("3 ")) || atStop.contains(cell))
            << "told after the stop: " << cell.toStdString() << " (at the stop " << atStop.join(',').toStdString()
            << ")";
    }
    EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));

    // "a-v2" is shown then, its cards listed without any result of the
    // configuration of "a-v1", before and after Detect.
    const QStringList second = StatePlaces(scene, 1);
    SCardList list = tqtest::WaitForCardList(run, [&](const SCardList& l) { return Places(l) == second; }, kWaitMs);
    ASSERT_EQ(Places(list).join(QLatin1Char(',')).toStdString(), second.join(QLatin1Char(',')).toStdString());
    EXPECT_EQ(ProcessorDropDown(run).shown, kSecond);
    const QStringList noResult = Repeated(QStringLiteral("0 0 N/A"), second.size());
    EXPECT_EQ(ProgressCells(list).join(QLatin1Char(',')).toStdString(), noResult.join(QLatin1Char(',')).toStdString());
    Shot(run, QStringLiteral("second-after-first-stopped-configuring"));
    ASSERT_TRUE(tqtest::DetectAndWait(run, kWaitMs));
    list = tqtest::WaitForCardList(run, [&](const SCardList& l) { return Places(l) == second; }, kWaitMs);
    EXPECT_EQ(ProgressCells(list).join(QLatin1Char(',')).toStdString(), noResult.join(QLatin1Char(',')).toStdString());
    tqtest::CloseProgram(run);

    ASSERT_EQ(scene.Sim(1).Stop(), 0) << scene.Logs();
    const std::vector<SWritten> secondAfter = WrittenOf(scene, 1);
    ASSERT_EQ(secondAfter.size(), secondBefore.size());
    for (size_t i = 0; i < secondAfter.size(); ++i) {
        EXPECT_TRUE(secondAfter[i].registers == secondBefore[i].registers && secondAfter[i].flash == secondBefore[i].flash)
            << "port " << secondAfter[i].port << " card " << secondAfter[i].card;
    }
}

TEST_F(TwoProcessorsRun, AfterTheCountersResetThePanelShowsTheCardSelectedMeanwhile)
{
    CTwoVProcessors scene;
    if (!scene.SkipReason().empty())
        GTEST_SKIP() << scene.SkipReason();
    ASSERT_TRUE(scene.Start(0)) << scene.Logs();
    ProgramRun run(place, QStringLiteral("twoprocessors"), QString::fromStdString(scene.HostPath()));
    ASSERT_NO_FATAL_FAILURE(StartWithCards(scene, run, {kFirst}, 0));

    const QString first = Serial(scene, 0, 0, 0);
    const QString second = Serial(scene, 0, 0, 1);
    const auto select = [&](const QString& serial) {
        return run.Ask(QStringLiteral("rows ") + serial, QStringLiteral("rows "), 10000) ==
               QStringLiteral("rows %1 selected 1").arg(serial);
    };
    const auto panelSerial = [&]() { return WidgetLine(run, QStringLiteral("CabinetSerial")).section(QStringLiteral(" | "), 1, 1); };
    ASSERT_TRUE(select(first));
    ASSERT_TRUE(tqtest::WaitUntil([&]() { return panelSerial() == first; }, 10000)) << panelSerial().toStdString();

    // The reset, and at once the next card chosen while the cards are read
    // again: once the list's counters are read, the panel shows that card.
    const uint16_t firstBrightness = DetectU16(scene, 0, 0, 0, rcvdetect::kCurrentBrightness);
    ASSERT_EQ(run.Ask(QStringLiteral("cardreset"), QStringLiteral("cardreset ")), QStringLiteral("cardreset pressed"));
    ASSERT_TRUE(select(second));
    const auto shownReady = [&]() {
        const QStringList window = tqtest::Window(run, true);
        const auto line = [&window](const QString& name) {
            return window.filter(QLatin1Char('#') + name + QStringLiteral(" | ")).value(0);
        };
        return line(QStringLiteral("CabinetSerial")).section(QStringLiteral(" | "), 1, 1) == second &&
               line(QStringLiteral("BrightnessSpinBox")).contains(QLatin1String("| enabled")) &&
               line(QStringLiteral("TestPatternDropDown")).contains(QLatin1String("| enabled"));
    };
    EXPECT_TRUE(tqtest::WaitUntil(shownReady, kWaitMs))
        << tqtest::Window(run, true).join(QLatin1Char('\n')).toStdString();
    Shot(run, QStringLiteral("panel-after-reset"));

    // A brightness typed goes to the card shown, and to it alone.
    EXPECT_EQ(run.Ask(QStringLiteral("type BrightnessSpinBox | 500"), QStringLiteral("type ")),
              QStringLiteral("type BrightnessSpinBox | 500 done 500 nits"));
    // Entered: a typed value goes with Return.
    EXPECT_EQ(run.Ask(QStringLiteral("key Return"), QStringLiteral("key ")), QStringLiteral("key Return sent"));
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() { return DetectU16(scene, 0, 0, 1, rcvdetect::kCurrentBrightness) == 2048 || !run.Running(); }, kWaitMs))
        << DetectU16(scene, 0, 0, 1, rcvdetect::kCurrentBrightness);
    tqtest::CloseProgram(run);
    ASSERT_EQ(scene.Sim(0).Stop(), 0) << scene.Logs();
    EXPECT_EQ(DetectU16(scene, 0, 0, 1, rcvdetect::kCurrentBrightness), 2048);
    EXPECT_EQ(DetectU16(scene, 0, 0, 0, rcvdetect::kCurrentBrightness), firstBrightness);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
