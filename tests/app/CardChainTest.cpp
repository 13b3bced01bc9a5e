// Protects the program's road to simulated receiving cards, as a process:
// chains of the card simulator started in the run's network namespace are
// the program's adapters there, the tool bar's detection counts their cards
// in the main window's receiver-count line, and a chain restarted with more
// cards is counted anew once the detect button is pressed; a namespace the
// test made itself holds the program and the chains of the run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ProgramRun.h"
#include "support/VethPairNamespace.h"

namespace {

using tqtest::ProgramPlace;
using tqtest::ProgramRun;

constexpr int kStartMs = 20000;
// The first adapter refresh comes one refresh period (3 s) after start.
constexpr int kFirstCountMs = 20000;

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

};

// A fresh HOME is network-interface mode; with one chain the program finds
// its four cards, and the program and the chain share the run's namespace.
TEST_F(CardChainTest, ChainOfTheRunsNamespaceIsCountedAndCountedAgainAfterARestart)
{
    ProgramRun run(place, QStringLiteral("chain"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(QStringLiteral("cards"), 4));
    run.Start({});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const QString ours = tqtest::NamespaceOfFile(run.NamespacePath());
    ASSERT_FALSE(ours.isEmpty());
    EXPECT_EQ(tqtest::NamespaceOf(run.ProgramPid()), ours);
    EXPECT_EQ(tqtest::NamespaceOf(run.CardChainPid(QStringLiteral("cards"))), ours);
    EXPECT_NE(tqtest::NamespaceOf(QCoreApplication::applicationPid()), ours);

    ASSERT_TRUE(run.WaitForCount(QStringLiteral(" Receiver count: 4"), kFirstCountMs))
        << run.StandardError().toStdString();

    // Restarted between two adapter refreshes (a tool dialog holds them), so
    // the tool bar never sees the adapter gone.
    ASSERT_TRUE(run.SetModalDialogOpen(true));
    ASSERT_TRUE(run.RestartCardChain(QStringLiteral("cards"), 6));
    ASSERT_TRUE(run.SetModalDialogOpen(false));
    EXPECT_TRUE(DetectUntilCount(run, QStringLiteral(" Receiver count: 6"))) << run.StandardError().toStdString();
    Close(run);
}

// Entries of the tool bar's adapter drop-down, from the probe's dump.
QStringList AdapterEntries(ProgramRun& run)
{
    const int before = run.LogLines().size();
    if (run.Ask(QStringLiteral("dump"), QStringLiteral("dump-end")).isEmpty())
        return {};
    const QStringList lines = run.LogLines().mid(before);
    QStringList entries;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("dropdown ")) && line.contains(QLatin1String("CTQToolBar"))) {
            entries << line.section(QStringLiteral(" | "), 2).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
    }
    return entries;
}

// The namespace a test hands over (here one with a veth pair of its own)
// is where the program and the chain run: the program lists the pair's two
// ends beside the chain's adapter.
TEST_F(CardChainTest, NamespaceHandedOverHoldsTheProgramAndTheChain)
{
    tqtest::CVethPairNamespace ns;
    if (!ns.SkipReason().empty())
        GTEST_SKIP() << ns.SkipReason();
    const QString path = QStringLiteral("/var/run/netns/") + QString::fromStdString(ns.Name());
    ProgramRun run(place, QStringLiteral("handed"), path);
    ASSERT_TRUE(run.StartCardChain(QStringLiteral("cards"), 4));
    run.Start({});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const QString handed = tqtest::NamespaceOfFile(path);
    ASSERT_FALSE(handed.isEmpty());
    EXPECT_EQ(tqtest::NamespaceOf(run.ProgramPid()), handed);
    EXPECT_EQ(tqtest::NamespaceOf(run.CardChainPid(QStringLiteral("cards"))), handed);

    QStringList entries;
    tqtest::WaitUntil([&]() { entries = AdapterEntries(run); return entries.size() >= 3 || !run.Running(); },
                      kFirstCountMs);
    const QString endA = QString::fromStdString(ns.EndA());
    const QString endB = QString::fromStdString(ns.EndB());
    ASSERT_EQ(entries.size(), 3) << entries.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(entries.filter(QRegularExpression(QStringLiteral("^(%1|%2)\\(").arg(endA, endB))).size(), 2)
        << entries.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(entries.filter(QStringLiteral("Simulated receiving cards")).size(), 1);
    Close(run);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
