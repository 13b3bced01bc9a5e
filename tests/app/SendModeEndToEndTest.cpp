// Protects a send-mode round trip end to end: the real program on a virtual
// display, in a network namespace of its own with a chain of four simulated
// cards and a fresh HOME whose cabinet library folder holds a package file,
// started on the chain's adapter. Send mode -> Processor mode, then Send
// mode -> Network interface mode, through the menu entries: the four cards
// come back into the list with their count without a press of the detect
// button, the cabinet library holds the folder's package again, and a
// selected card is offered the package's cabinet type, as after the start.
// A picture of the card list is saved before and after the round trip.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <string>

#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "support/control/CabinetPackFixture.h"
#include "tqcommon/Guid.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 30000;
constexpr int kCards = 4;
constexpr int kSerialColumn = 2;
const QString kChain = QStringLiteral("sendmode");
const QString kFour = QStringLiteral(" Receiver count: 4");

class SendModeEndToEnd : public tqtest::DisplayRunTest {
protected:
    // The packages of the current cabinet library, one line each.
    static std::string Library(ProgramRun& run)
    {
        return tqtest::AskBlock(run, QStringLiteral("library"), QStringLiteral("library-end")).join('\n').toStdString();
    }

    // Selects the first card of the list and picks the package's type in the
    // side panel; the probe's answer ("... chosen", or why not).
    static QString ChooseTypeForFirstCard(ProgramRun& run, const SCardList& list)
    {
        const QString serial = list.rows.value(0).value(kSerialColumn);
        const QString selected = run.Ask(QStringLiteral("rows ") + serial, QStringLiteral("rows "), 10000);
        if (selected != QStringLiteral("rows %1 selected 1").arg(serial))
            return selected;
        return run.Ask(QStringLiteral("choose CabinetTypeDropDown | P2.6"), QStringLiteral("choose "), 10000);
    }

    // Triggers a send-mode entry and waits until the menu shows it checked.
    static bool SwitchTo(ProgramRun& run, const QString& entry)
    {
        const QString path = QStringLiteral("Send mode/") + entry;
        if (!tqtest::TriggerMenu(run, path))
            return false;
        return tqtest::WaitUntil(
            [&]() {
                return tqtest::EntryState(tqtest::Menus(run), path) == QStringLiteral("enabled | checked") ||
                       !run.Running();
            },
            kWaitMs) &&
               run.Running();
    }
};

TEST_F(SendModeEndToEnd, ARoundTripThroughProcessorModeKeepsTheLibraryAndDetectsTheCards)
{
    const tqtest::SFixturePackage package;
    const QString idText = QString::fromStdString(tq::GuidToText(package.id));
    const QString libraryFolder = place.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/CabinetLibrary/");
    ASSERT_TRUE(QDir().mkpath(libraryFolder));
    // As an earlier import left it: the package file under its id.
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(libraryFolder + idText + QStringLiteral(".cbp"), package));
    const std::string held = QStringLiteral("library-pack %1 | Stage line").arg(idText).toStdString();

    ProgramRun run(place, QStringLiteral("sendmode"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(kChain, kCards));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const auto four = [](const SCardList& l) { return l.rows.size() == kCards; };
    SCardList list = tqtest::WaitForCardList(run, four, kWaitMs);
    ASSERT_EQ(list.rows.size(), kCards) << run.StandardError().toStdString();
    EXPECT_TRUE(run.WaitForCount(kFour, kWaitMs));
    EXPECT_EQ(Library(run), held);
    EXPECT_EQ(ChooseTypeForFirstCard(run, list).toStdString(), "choose CabinetTypeDropDown | P2.6 chosen");
    tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), QStringLiteral("before-round-trip"));

    ASSERT_TRUE(SwitchTo(run, QStringLiteral("Processor mode")));
    // The adapter's cards are gone with the stand-in processor.
    list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.isEmpty(); }, kWaitMs);
    EXPECT_TRUE(list.rows.isEmpty());

    ASSERT_TRUE(SwitchTo(run, QStringLiteral("Network interface mode"))) << run.StandardError().toStdString();
    // No press of the detect button from here on.
    list = tqtest::WaitForCardList(run, four, kWaitMs);
    ASSERT_EQ(list.rows.size(), kCards) << run.StandardError().toStdString();
    EXPECT_TRUE(run.WaitForCount(kFour, kWaitMs)) << run.Count().text.toStdString();
    EXPECT_EQ(Library(run), held);
    EXPECT_EQ(ChooseTypeForFirstCard(run, list).toStdString(), "choose CabinetTypeDropDown | P2.6 chosen");
    tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), QStringLiteral("after-round-trip"));

    tqtest::CloseProgram(run);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
