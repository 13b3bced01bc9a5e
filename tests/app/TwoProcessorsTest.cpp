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
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <map>
#include <set>
#include <vector>

#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "SimCard.h"
#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "support/TwoVProcessors.h"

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

// What was written into each card of "a-v2": its registers and its pages
// (its frame counters move with every query it answers).
struct SWritten {
    int port = 0;
    int card = 0;
    std::vector<uint8_t> registers;
    std::map<uint16_t, cardsim::Page> flash;
};
std::vector<SWritten> WrittenOfSecond(const CTwoVProcessors& scene)
{
    std::vector<SWritten> all;
    for (const CTwoVProcessors::SChain& chain : CTwoVProcessors::Described(1).chains) {
        for (int card = 0; card < chain.cards; ++card) {
            cardsim::SSimCard state;
            SWritten written;
            written.port = chain.port;
            written.card = card;
            if (scene.LoadCard(1, chain.port, card, state)) {
                written.registers.assign(state.registers.begin(), state.registers.end());
                written.registers.insert(written.registers.end(), state.registersB.begin(), state.registersB.end());
                written.flash = state.flash;
            }
            all.push_back(written);
        }
    }
    return all;
}

class TwoProcessorsRun : public tqtest::DisplayRunTest {
protected:
    static void Shot(ProgramRun& run, const QString& name)
    {
        tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), name);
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
    const std::vector<SWritten> before = WrittenOfSecond(scene);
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
    const std::vector<SWritten> after = WrittenOfSecond(scene);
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
