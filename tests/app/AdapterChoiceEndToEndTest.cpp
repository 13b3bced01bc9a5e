// Protects the adapter list with two chains of simulated cards, end to end:
// the real program on a virtual display, in a network namespace of its own
// with the chains "cards" (four cards) and "big" and a fresh HOME, started
// on "cards". The two entries of "Select network interface" tell the chains
// apart; choosing "big" lists its cards without a press of the detect
// button, and choosing "cards" again lists those. The chain whose cards are
// listed stopped while the cabinet library dialog is open: from the moment
// the tool bar has taken the other chain no card of the stopped one is
// listed, and a serial number written to a row picked from the old list
// never reaches the card at that place of the other chain (its state file
// tells). The chain listed last stopping while its cards are shown (idle or
// during a detection) leaves the other chain shown, its cards listed and
// the detect button detecting them. Screenshots are saved per state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <vector>

#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "SimCard.h"
#include "TQHVNDevice/CardFlashBlocks.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 30000;
const QString kCards = QStringLiteral("cards");
const QString kBig = QStringLiteral("big");
const QString kSimulated = QStringLiteral("Simulated receiving cards(1000M)");

// The serials the simulator gives the first `count` cards of a chain.
QStringList ChainSerials(const QString& chain, int count)
{
    QStringList serials;
    for (int i = 0; i < count; ++i)
        serials << QString::fromStdString(cardsim::DefaultSerialNumber(chain.toStdString(), i));
    return serials;
}

QStringList Serials(const SCardList& list) { return tqtest::ColumnCells(list, QStringLiteral("S/N")); }

// The tool bar's adapter drop-down as the probe's dump shows it.
struct SAdapterDropDown {
    QString shown;
    QStringList entries;
};

class AdapterChoiceEndToEnd : public tqtest::DisplayRunTest {
protected:
    static void Shot(ProgramRun& run, const QString& name)
    {
        tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), name);
    }

    // The drop-down of the tool bar that has entries (in network-interface
    // mode the processor drop-down has none).
    static SAdapterDropDown AdapterDropDown(const QStringList& dump)
    {
        const QString prefix = QStringLiteral("dropdown QWidget/CTQToolBar/ | ");
        for (const QString& line : dump) {
            if (!line.startsWith(prefix))
                continue;
            const QStringList parts = line.mid(prefix.size()).split(QStringLiteral(" | "));
            if (parts.size() == 2 && !parts.at(1).isEmpty())
                return {parts.at(0), parts.at(1).split(QLatin1Char(';'))};
        }
        return {};
    }

    // The adapter the control works on (its device path).
    static QString AdapterInUse(ProgramRun& run)
    {
        return ProgramRun::Field(run.Dump(), QStringLiteral("adapter-current "));
    }

    static SCardList WaitForSerials(ProgramRun& run, const QStringList& serials)
    {
        return tqtest::WaitForCardList(run, [&](const SCardList& l) { return Serials(l) == serials; }, kWaitMs);
    }

    static void Start(ProgramRun& run)
    {
        run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kCards});
        ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
        const SCardList list = WaitForSerials(run, ChainSerials(kCards, 4));
        ASSERT_EQ(Serials(list).join(',').toStdString(), ChainSerials(kCards, 4).join(',').toStdString())
            << run.StandardError().toStdString();
    }
};

TEST_F(AdapterChoiceEndToEnd, TheEntriesTellTheChainsApartAndAChoiceListsTheChosenChainsCards)
{
    ProgramRun run(place, QStringLiteral("adapters"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(kCards, 4));
    ASSERT_TRUE(run.StartCardChain(kBig, 6));
    Start(run);
    if (HasFatalFailure())
        return;

    // Listed in the adapter list's order, each with the device name that
    // tells it apart; the one in use is shown.
    const QString cardsEntry = kSimulated + QStringLiteral(" [velmora-cards-cards]");
    const QString bigEntry = kSimulated + QStringLiteral(" [velmora-cards-big]");
    SAdapterDropDown dropDown = AdapterDropDown(run.Dump());
    ASSERT_EQ(dropDown.entries.join(';').toStdString(), (cardsEntry + ';' + bigEntry).toStdString());
    EXPECT_TRUE(dropDown.shown.endsWith(QLatin1String("-cards]"))) << dropDown.shown.toStdString();
    Shot(run, QStringLiteral("two-chains"));

    // Choosing "big": its six cards, without a press of the detect button.
    EXPECT_EQ(run.Ask(QStringLiteral("choose ") + bigEntry, QStringLiteral("choose ")).toStdString(),
              QStringLiteral("choose %1 chosen").arg(bigEntry).toStdString());
    SCardList list = WaitForSerials(run, ChainSerials(kBig, 6));
    EXPECT_EQ(Serials(list).join(',').toStdString(), ChainSerials(kBig, 6).join(',').toStdString());
    EXPECT_TRUE(run.WaitForCount(QStringLiteral(" Receiver count: 6"), kWaitMs));
    EXPECT_EQ(AdapterInUse(run).toStdString(), "\\Device\\NPF_velmora-cards-big");
    dropDown = AdapterDropDown(run.Dump());
    EXPECT_TRUE(dropDown.shown.endsWith(QLatin1String("-big]"))) << dropDown.shown.toStdString();
    Shot(run, QStringLiteral("big-chosen"));

    // And back.
    EXPECT_EQ(run.Ask(QStringLiteral("choose ") + cardsEntry, QStringLiteral("choose ")).toStdString(),
              QStringLiteral("choose %1 chosen").arg(cardsEntry).toStdString());
    list = WaitForSerials(run, ChainSerials(kCards, 4));
    EXPECT_EQ(Serials(list).join(',').toStdString(), ChainSerials(kCards, 4).join(',').toStdString());
    EXPECT_EQ(AdapterInUse(run).toStdString(), "\\Device\\NPF_velmora-cards-cards");

    tqtest::CloseProgram(run);
}

TEST_F(AdapterChoiceEndToEnd, AChainStoppedBehindADialogLeavesNoneOfItsCardsListed)
{
    ProgramRun run(place, QStringLiteral("adapter-gone"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(kCards, 4));
    // Late answers make the detection of "big" take a few seconds.
    constexpr int kBigCards = 16;
    ASSERT_TRUE(run.StartCardChain(kBig, kBigCards, {QStringLiteral("--late=30")}));
    Start(run);
    if (HasFatalFailure())
        return;
    const QStringList gone = ChainSerials(kCards, 4);
    const auto noneGone = [&](const SCardList& l) {
        for (const QString& serial : Serials(l)) {
            if (gone.contains(serial))
                return false;
        }
        return true;
    };

    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Settings/Cabinet library...")));
    const QStringList dialog = tqtest::WaitForWindow(
        run, [](const QStringList& w) { return tqtest::IsWindow(w, "CCabinetLibraryDialog"); }, 10000);
    ASSERT_TRUE(tqtest::IsWindow(dialog, "CCabinetLibraryDialog")) << dialog.value(0).toStdString();
    ASSERT_TRUE(run.StopCardChain(kCards));

    // The tool bar takes "big", the adapter now at the place of "cards".
    const QString big = QStringLiteral("\\Device\\NPF_velmora-cards-big");
    ASSERT_TRUE(tqtest::WaitUntil([&]() { return AdapterInUse(run) == big || !run.Running(); }, kWaitMs));
    SCardList list = tqtest::CardList(run);
    EXPECT_TRUE(list.answered);
    EXPECT_TRUE(noneGone(list)) << Serials(list).join(',').toStdString();

    EXPECT_EQ(run.Ask(QStringLiteral("key Escape"), QStringLiteral("key ")), QStringLiteral("key Escape sent"));
    const QStringList main = tqtest::WaitForWindow(
        run, [](const QStringList& w) { return tqtest::IsWindow(w, "CVelmoraTQ"); }, 10000);
    ASSERT_TRUE(tqtest::IsWindow(main, "CVelmoraTQ")) << main.value(0).toStdString();
    list = tqtest::CardList(run);
    EXPECT_TRUE(noneGone(list)) << Serials(list).join(',').toStdString();
    Shot(run, QStringLiteral("dialog-closed"));

    // The operator picks the second card of the old list and writes a
    // serial number to it: no row of it is there to pick.
    const QString stray = QStringLiteral("STRAYWRITE000001");
    const QString picked = run.Ask(QStringLiteral("rows ") + gone.at(1), QStringLiteral("rows "), 10000);
    const QString pickedOne = QStringLiteral("rows %1 selected 1").arg(gone.at(1));
    EXPECT_NE(picked.toStdString(), pickedOne.toStdString());
    if (picked == pickedOne) {
        run.Ask(QStringLiteral("type CabinetSerial | ") + stray, QStringLiteral("type "));
        run.Ask(QStringLiteral("press Write"), QStringLiteral("press "), 20000);
    }

    // Every list on the way to the cards of "big" holds none of "cards".
    const QStringList bigSerials = ChainSerials(kBig, kBigCards);
    bool mixed = false;
    list = tqtest::WaitForCardList(
        run,
        [&](const SCardList& l) {
            mixed = mixed || !noneGone(l);
            return Serials(l) == bigSerials;
        },
        kWaitMs);
    EXPECT_FALSE(mixed);
    EXPECT_EQ(Serials(list).join(',').toStdString(), bigSerials.join(',').toStdString());
    EXPECT_TRUE(run.WaitForCount(QStringLiteral(" Receiver count: 16"), kWaitMs));
    Shot(run, QStringLiteral("big-listed"));
    tqtest::CloseProgram(run);

    // The second card of "big" keeps the serial number it had.
    ASSERT_TRUE(run.StopCardChain(kBig));
    QFile file(run.CardChainFolder(kBig) + QString::fromStdString(cardsim::CardStateFileName(1)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    cardsim::SSimCard card;
    ASSERT_TRUE(cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), card));
    const auto page = card.flash.find(uint16_t(cardflash::kSerialNumberBlock << 8));
    if (page != card.flash.end()) {
        const QByteArray written(reinterpret_cast<const char*>(page->second.data()), stray.size());
        EXPECT_NE(written.toStdString(), stray.toStdString()) << "the serial number reached the card of the other chain";
    }
}

// The last-listed chain stops while its cards are shown, once idle and
// once while a detection of them runs: the tool bar shows the adapter that
// is left (the one the program now works on) and lists its cards, and the
// detect button detects them.
TEST_F(AdapterChoiceEndToEnd, TheShownChainStoppingLastInTheListLeavesTheOtherShownAndDetected)
{
    const QString bigEntry = kSimulated + QStringLiteral(" [velmora-cards-big]");
    const QString cardsAdapter = QStringLiteral("\\Device\\NPF_velmora-cards-cards");
    const struct {
        const char* name;
        bool duringDetection;
    } cases[] = {{"idle", false}, {"detecting", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run(place, QStringLiteral("adapter-last-gone-") + QLatin1String(c.name));
        ASSERT_TRUE(run.HasNamespace());
        ASSERT_TRUE(run.StartCardChain(kCards, 4));
        // Late answers keep a detection of "big" running for a few seconds.
        constexpr int kBigCards = 16;
        ASSERT_TRUE(run.StartCardChain(kBig, kBigCards, {QStringLiteral("--late=30")}));
        Start(run);
        if (HasFatalFailure())
            return;

        // "big", the second entry, is shown and its cards listed.
        ASSERT_EQ(run.Ask(QStringLiteral("choose ") + bigEntry, QStringLiteral("choose ")).toStdString(),
                  QStringLiteral("choose %1 chosen").arg(bigEntry).toStdString());
        const SCardList big = WaitForSerials(run, ChainSerials(kBig, kBigCards));
        ASSERT_EQ(Serials(big).join(',').toStdString(), ChainSerials(kBig, kBigCards).join(',').toStdString());
        if (c.duringDetection) {
            ASSERT_TRUE(tqtest::WaitUntil([&]() { return run.PressDetect() || !run.Running(); }, kWaitMs));
        }
        ASSERT_TRUE(run.StopCardChain(kBig));

        // The tool bar shows "cards", the one adapter left, and its cards
        // are listed without a press of the detect button.
        SAdapterDropDown dropDown;
        ASSERT_TRUE(tqtest::WaitUntil(
            [&]() {
                dropDown = AdapterDropDown(run.Dump());
                return dropDown.entries == QStringList{kSimulated} || !run.Running();
            },
            kWaitMs))
            << dropDown.entries.join(';').toStdString();
        SCardList list = WaitForSerials(run, ChainSerials(kCards, 4));
        EXPECT_EQ(Serials(list).join(',').toStdString(), ChainSerials(kCards, 4).join(',').toStdString());
        dropDown = AdapterDropDown(run.Dump());
        EXPECT_EQ(dropDown.shown.toStdString(), kSimulated.toStdString());
        EXPECT_EQ(AdapterInUse(run).toStdString(), cardsAdapter.toStdString());
        EXPECT_TRUE(run.WaitForCount(QStringLiteral(" Receiver count: 4"), kWaitMs));
        Shot(run, QStringLiteral("last-gone-") + QLatin1String(c.name));

        // Detect detects them again (the four stay listed while it runs:
        // its end is waited for).
        ASSERT_TRUE(tqtest::WaitUntil([&]() { return tqtest::DetectAndWait(run, kWaitMs) || !run.Running(); }, kWaitMs));
        list = WaitForSerials(run, ChainSerials(kCards, 4));
        EXPECT_EQ(Serials(list).join(',').toStdString(), ChainSerials(kCards, 4).join(',').toStdString());
        tqtest::CloseProgram(run);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
