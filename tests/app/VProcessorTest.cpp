// Protects processor mode on a test network, as a process: the program
// ("--simulators 0") runs in the first of two namespaces joined by a veth
// pair, a simulated V processor with three cards on port 1 in the second.
// Within a bounded wait the tool bar's processor choice holds the one entry
// "velmora-v(192.0.2.2)" (the address in its own form), tree 0 the one
// processor with its device, tree 1 nothing; its ports 0-3 are stored, only
// port 1 connected with its order flag; the cards of port 1 come with the
// serials and types their state files hold, none elsewhere. A test pattern
// set on card 2 reaches that card's state file alone and shows in the next
// detection. Stopped, the processor leaves the list at the next refresh;
// started again, it is back with its cards as they were.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <functional>

#include "ProgramRun.h"
#include "SimCard.h"
#include "support/NamespacePair.h"
#include "support/VSimChild.h"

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

    // Stopped: the next refresh empties the list. Every datagram the program
    // sent was one the processor knows.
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
