// Protects the program's road to simulated receiving cards, as a process:
// chains of the card simulator started in the run's network namespace are
// the program's adapters there; "--adapter NAME" starts network-interface
// mode on the named chain (never sending to another one listed first), the
// tool bar's detection counts its cards in the main window's receiver-count
// line, and a chain restarted with more cards is counted anew once the
// detect button is pressed. Beside "--simulators" the run starts in
// processor mode and the named chain serves after the switch; the stored
// mode preference stays as it was. A name no adapter has costs one line; a namespace the test made itself holds the
// program and the chains of the run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "ProgramRun.h"
#include "support/VethPairNamespace.h"

namespace {

using tqtest::ProgramRun;

constexpr int kStartMs = 20000;
// The first adapter refresh comes one refresh period (3 s) after start.
constexpr int kFirstCountMs = 20000;
const QString kCards = QStringLiteral("cards");
const QString kCardsAdapter = QStringLiteral("\\Device\\NPF_velmora-cards-cards");
const QString kFour = QStringLiteral(" Receiver count: 4");

class CardChainTest : public tqtest::ProgramRunTest {
protected:
    // Presses the detect button until the count reads `text` (a press right
    // after the chain came back may lose its first frame to the reconnect).
    static bool DetectUntilCount(ProgramRun& run, const QString& text)
    {
        for (int press = 0; press < 3; ++press) {
            tqtest::WaitUntil([&]() { return run.PressDetect() || !run.Running(); }, 5000);
            if (run.WaitForCount(text, 5000))
                return true;
        }
        return false;
    }

    static void Close(ProgramRun& run)
    {
        run.Command(QStringLiteral("close"));
        ASSERT_TRUE(run.WaitForExit(kStartMs));
        EXPECT_TRUE(run.ExitedNormally());
        EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    }

    // Standard-error lines of the run that contain the text.
    static int LinesWith(ProgramRun& run, const QString& text)
    {
        return run.StandardError().split(QLatin1Char('\n')).filter(text).size();
    }
};

// Entries of the tool bar's adapter drop-down in a dump.
QStringList AdapterEntries(const QStringList& dump)
{
    QStringList entries;
    for (const QString& line : dump) {
        if (line.startsWith(QLatin1String("dropdown ")) && line.contains(QLatin1String("CTQToolBar")))
            entries << line.section(QStringLiteral(" | "), 2).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return entries;
}

TEST_F(CardChainTest, StartAdapterIsCountedAndTheChainListedFirstIsNeverSentTo)
{
    ProgramRun run(place, QStringLiteral("adapter"));
    ASSERT_TRUE(run.HasNamespace());
    // "zzz" is listed before "cards" (the list runs by name, last first).
    ASSERT_TRUE(run.StartCardChain(QStringLiteral("zzz"), 2, {QStringLiteral("--journal")}));
    ASSERT_TRUE(run.StartCardChain(kCards, 4));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-cards")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const QString ours = tqtest::NamespaceOfFile(run.NamespacePath());
    ASSERT_FALSE(ours.isEmpty());
    EXPECT_EQ(tqtest::NamespaceOf(run.ProgramPid()), ours);
    EXPECT_EQ(tqtest::NamespaceOf(run.CardChainPid(kCards)), ours);
    EXPECT_NE(tqtest::NamespaceOf(QCoreApplication::applicationPid()), ours);

    ASSERT_TRUE(run.WaitForCount(kFour, kFirstCountMs)) << run.StandardError().toStdString();
    const QStringList dump = run.Dump();
    EXPECT_EQ(ProgramRun::Field(dump, QStringLiteral("adapters ")).split(QLatin1Char(';')),
              QStringList({QStringLiteral("\\Device\\NPF_velmora-cards-zzz"), kCardsAdapter}));
    EXPECT_EQ(ProgramRun::Field(dump, QStringLiteral("adapter-current ")), kCardsAdapter);
    EXPECT_EQ(ProgramRun::Field(dump, QStringLiteral("netmode ")), QStringLiteral("network"));

    // Restarted between two adapter refreshes (a tool dialog holds them), so
    // the tool bar never sees the adapter gone.
    ASSERT_TRUE(run.SetModalDialogOpen(true));
    ASSERT_TRUE(run.RestartCardChain(kCards, 6));
    ASSERT_TRUE(run.SetModalDialogOpen(false));
    EXPECT_TRUE(DetectUntilCount(run, QStringLiteral(" Receiver count: 6"))) << run.StandardError().toStdString();
    // The chain keeps a state file per card.
    EXPECT_EQ(QDir(run.CardChainFolder(kCards)).entryList({QStringLiteral("card-*.state")}, QDir::Files).size(), 6);
    Close(run);
    EXPECT_EQ(LinesWith(run, QStringLiteral("no network adapter is named")), 0);

    // Stopped, the chain listed first shows it never took a frame.
    ASSERT_TRUE(run.StopCardChain(QStringLiteral("zzz")));
    EXPECT_EQ(run.CardJournalFrames(QStringLiteral("zzz")), 0);
}

TEST_F(CardChainTest, SimulatorsHoldProcessorModeAndTheAdapterServesAfterTheSwitch)
{
    ProgramRun run(place, QStringLiteral("switch"));
    ASSERT_TRUE(run.StartCardChain(kCards, 4));
    run.Start({QStringLiteral("--simulators"), QStringLiteral("1"), QStringLiteral("--adapter"),
               QStringLiteral("velmora-cards-cards")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();

    // Processor mode: the simulated processor is found (in the simulators'
    // tree); no card is counted.
    QStringList dump;
    tqtest::WaitUntil(
        [&]() {
            dump = run.Dump();
            return !ProgramRun::Field(dump, QStringLiteral("tree1 ")).isEmpty() || !run.Running();
        },
        30000);
    EXPECT_EQ(ProgramRun::Field(dump, QStringLiteral("netmode ")), QStringLiteral("processor"));
    ASSERT_EQ(ProgramRun::Field(dump, QStringLiteral("tree1 ")).split(QLatin1Char(' ')).size(), 1)
        << run.StandardError().toStdString();
    EXPECT_FALSE(run.Count().shown);

    // The switch clears the processors from the models; the chain's cards
    // come within a bounded wait.
    ASSERT_TRUE(run.SwitchMode(true));
    ASSERT_TRUE(run.WaitForCount(kFour, kFirstCountMs)) << run.StandardError().toStdString();
    dump = run.Dump();
    EXPECT_EQ(ProgramRun::Field(dump, QStringLiteral("netmode ")), QStringLiteral("network"));
    EXPECT_EQ(ProgramRun::Field(dump, QStringLiteral("adapter-current ")), kCardsAdapter);
    EXPECT_TRUE(ProgramRun::Field(dump, QStringLiteral("tree1 ")).isEmpty());
    Close(run);
}

// A user who stored processor mode: "--adapter" runs this session in
// network-interface mode and leaves the stored preference as it was.
TEST_F(CardChainTest, AdapterRunLeavesTheStoredProcessorMode)
{
    const QString config = place.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/Config");
    ASSERT_TRUE(QDir().mkpath(config));
    QFile stored(config + QStringLiteral("/Preference.cfg"));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write("<bDefaultNetworkMode>false</bDefaultNetworkMode>\n");
    stored.close();

    ProgramRun run(place, QStringLiteral("stored"));
    ASSERT_TRUE(run.StartCardChain(kCards, 4));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-cards")});
    ASSERT_TRUE(run.WaitForCount(kFour, kFirstCountMs)) << run.StandardError().toStdString();
    EXPECT_EQ(ProgramRun::Field(run.Dump(), QStringLiteral("netmode ")), QStringLiteral("network"));
    Close(run);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray kept = stored.readAll();
    // Written again by the program as it closed, with the mode it had stored.
    EXPECT_TRUE(kept.contains("<MoveMode>")) << kept.toStdString();
    EXPECT_TRUE(kept.contains("<bDefaultNetworkMode>false</bDefaultNetworkMode>")) << kept.toStdString();
}

TEST_F(CardChainTest, UnlistedAdapterCostsOneLineAndTheFirstAdapterServes)
{
    ProgramRun run(place, QStringLiteral("unlisted"));
    ASSERT_TRUE(run.StartCardChain(kCards, 4));
    run.Start({QStringLiteral("--adapter=velmora-cards-gone")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    ASSERT_TRUE(run.WaitForCount(kFour, kFirstCountMs)) << run.StandardError().toStdString();
    EXPECT_EQ(ProgramRun::Field(run.Dump(), QStringLiteral("adapter-current ")), kCardsAdapter);
    Close(run);
    EXPECT_EQ(LinesWith(run, QStringLiteral("velmora-cards-gone")), 1) << run.StandardError().toStdString();
}

// The namespace a test hands over (here one with a veth pair of its own,
// listed before the chain) is where the program and the chain run.
TEST_F(CardChainTest, NamespaceHandedOverHoldsTheProgramAndTheChain)
{
    tqtest::CVethPairNamespace ns;
    if (!ns.SkipReason().empty())
        GTEST_SKIP() << ns.SkipReason();
    const QString path = QStringLiteral("/var/run/netns/") + QString::fromStdString(ns.Name());
    ProgramRun run(place, QStringLiteral("handed"), path);
    ASSERT_TRUE(run.StartCardChain(kCards, 4));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-cards")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const QString handed = tqtest::NamespaceOfFile(path);
    ASSERT_FALSE(handed.isEmpty());
    EXPECT_EQ(tqtest::NamespaceOf(run.ProgramPid()), handed);
    EXPECT_EQ(tqtest::NamespaceOf(run.CardChainPid(kCards)), handed);

    ASSERT_TRUE(run.WaitForCount(kFour, kFirstCountMs)) << run.StandardError().toStdString();
    const QStringList entries = AdapterEntries(run.Dump());
    const QString endA = QString::fromStdString(ns.EndA());
    const QString endB = QString::fromStdString(ns.EndB());
    ASSERT_EQ(entries.size(), 3) << entries.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(entries.filter(QRegularExpression(QStringLiteral("^(%1|%2)\\(").arg(endA, endB))).size(), 2)
        << entries.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(entries.at(2).startsWith(QLatin1String("Simulated receiving cards")));
    Close(run);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
