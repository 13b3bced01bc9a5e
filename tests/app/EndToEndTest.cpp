// Protects the newcomer's first run, end to end: the real program on a
// virtual display, in a network namespace of its own with only loopback and
// a fresh HOME, started with "--simulators 2". The two simulated processors
// are found and registered (processor list and device registry hold exactly
// those two, in the simulators' tree) and keep their identities over further
// refresh cycles; the tool bar's processor choice lists the processor tree
// only, so no simulator appears in it; a screenshot is saved; closing the
// window ends the program with 0 and leaves no simulator running.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include "ProgramRun.h"

namespace {

using tqtest::ProgramPlace;
using tqtest::ProgramRun;

struct Dump {
    QStringList tree0;
    QStringList tree1;
    QStringList registry;
    QStringList toolBarEntries;  // every entry of the tool bar's drop-downs
    bool complete = false;
};

QStringList IdsAfter(const QString& line, const QString& prefix)
{
    return line.mid(prefix.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The identities of the simulated processors that run for this HOME: each
// keeps a data folder named by its identity text (groups 8-4-4-16).
QStringList SimulatorIdentities(const QString& home)
{
    QStringList ids;
    const QDir folder(home + QStringLiteral("/Documents/Halvane/Velmora/Simulators/Processor"));
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name.size() != 35 || name.count(QLatin1Char('-')) != 3)
            continue;
        QString text = name.toLower();
        text.insert(23, QLatin1Char('-'));  // the standard form splits the last group 4-12
        ids << text;
    }
    ids.sort();
    return ids;
}

// Asks the probe for a report and reads it (bounded).
Dump TakeDump(ProgramRun& run)
{
    const int before = run.LogLines().count(QStringLiteral("dump-end"));
    run.Command(QStringLiteral("dump"));
    QElapsedTimer clock;
    clock.start();
    Dump dump;
    while (clock.elapsed() < 5000) {
        const QStringList lines = run.LogLines();
        if (lines.count(QStringLiteral("dump-end")) > before) {
            // The last block: from the line after the previous dump-end.
            int end = lines.lastIndexOf(QStringLiteral("dump-end"));
            int begin = lines.lastIndexOf(QStringLiteral("dump-end"), end - 1) + 1;
            for (int i = begin; i < end; ++i) {
                const QString& line = lines.at(i);
                if (line.startsWith(QLatin1String("tree0")))
                    dump.tree0 = IdsAfter(line, QStringLiteral("tree0"));
                else if (line.startsWith(QLatin1String("tree1")))
                    dump.tree1 = IdsAfter(line, QStringLiteral("tree1"));
                else if (line.startsWith(QLatin1String("registry")))
                    dump.registry = IdsAfter(line, QStringLiteral("registry"));
                else if (line.startsWith(QLatin1String("dropdown ")) && line.contains(QLatin1String("CTQToolBar"))) {
                    const QString entries = line.section(QStringLiteral(" | "), 2);
                    dump.toolBarEntries << entries.split(QLatin1Char(';'), Qt::SkipEmptyParts);
                }
            }
            dump.complete = true;
            return dump;
        }
        QThread::msleep(50);
    }
    return dump;
}

TEST(EndToEnd, TwoSimulatorsFoundRegisteredAndKeptOutOfTheProcessorChoice)
{
    const QString reason = tqtest::NamespaceSkipReason();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display (run under the xvfb fixture)";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ProgramPlace place = tqtest::MakePlace(dir.path());
    ASSERT_FALSE(place.home.isEmpty());

    ProgramRun run(place, QStringLiteral("e2e"));
    run.Start({QStringLiteral("--simulators"), QStringLiteral("2")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), 30000)) << run.StandardError().toStdString();

    // Found and registered within a bounded wait (the simulators start
    // after the first expose, detection runs every three seconds).
    Dump found;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && run.Running()) {
        found = TakeDump(run);
        if (found.tree1.size() == 2 && found.registry.size() == 2)
            break;
        QThread::msleep(500);
    }
    ASSERT_EQ(found.tree1.size(), 2) << run.StandardError().toStdString();
    QStringList registered = found.registry;
    QStringList listed = found.tree1;
    registered.sort();
    listed.sort();
    EXPECT_EQ(registered, listed);
    EXPECT_TRUE(found.tree0.isEmpty());
    // Found means the simulators themselves, not stand-ins for them.
    EXPECT_EQ(listed, SimulatorIdentities(place.home));

    // Two more refresh cycles of the tool bar (3 s each): the same two.
    QThread::msleep(6500);
    Dump later = TakeDump(run);
    ASSERT_TRUE(later.complete);
    QStringList laterListed = later.tree1;
    QStringList laterRegistered = later.registry;
    laterListed.sort();
    laterRegistered.sort();
    EXPECT_EQ(laterListed, listed);
    EXPECT_EQ(laterRegistered, listed);
    EXPECT_TRUE(later.tree0.isEmpty());
    EXPECT_EQ(laterListed, SimulatorIdentities(place.home));
    // The processor choice shows the processor tree, which is empty here.
    for (const QString& entry : later.toolBarEntries)
        EXPECT_FALSE(entry.contains(QLatin1String("127.0.0.1"))) << entry.toStdString();

    const QString shot = QStringLiteral(TQ_SCREENSHOT);
    QFile::remove(shot);
    run.Command(QStringLiteral("shot ") + shot);
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("shot ") + shot, 10000));
    EXPECT_TRUE(run.HasLine(QStringLiteral("shot %1 ok").arg(shot)));
    const QImage picture(shot);
    EXPECT_FALSE(picture.isNull());

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_TRUE(run.ExitedNormally());
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return tqtest::SimulatorsWithHome(place.home) == 0; }, 5000));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
