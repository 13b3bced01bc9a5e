// Protects the program's runs end to end, on a virtual display, each in a
// network namespace of its own with only loopback and a fresh HOME:
// - the run command as a newcomer types it (scripts/run.sh, its build
//   steps skipped): the program starts on the card chain the script starts
//   beside it (--adapter, no simulated processors), shows its four cards in
//   the receiver-count line and as four rows of the card list and saves a
//   screenshot; the script has installed the built configuration-folder
//   files, so Help/About shows the build number and time of the built
//   "versioninfo.xml" (not the built-in texts) and Help/User manual hands
//   the installed manual to the desktop's opener (a recording xdg-open
//   first on PATH) without a message; closing the window ends
//   the script with 0 and stops the chain;
// - a run with "--simulators 2": the two simulated processors are found and
//   registered (processor list and device registry hold exactly those two,
//   in the simulators' tree) and keep their identities over further
//   refresh cycles; the tool bar's processor choice lists the processor
//   tree only, so no simulator appears in it; closing the window ends the
//   program with 0 and leaves no simulator running.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

#include "ProbeClient.h"
#include "ProgramRun.h"

namespace {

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
    Dump dump;
    const QStringList lines = run.Dump();
    if (lines.isEmpty())
        return dump;
    for (const QString& line : lines) {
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

// Saves a screenshot of the main window and checks it is a picture.
void TakeScreenshot(ProgramRun& run, const QString& shot)
{
    QFile::remove(shot);
    run.Command(QStringLiteral("shot ") + shot);
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("shot ") + shot, 10000));
    EXPECT_TRUE(run.HasLine(QStringLiteral("shot %1 ok").arg(shot)));
    const QImage picture(shot);
    EXPECT_FALSE(picture.isNull());
}

// The arguments a process was started with.
QStringList CommandLineOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (pid <= 0 || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray& part : file.readAll().split('\0'))
        arguments << QString::fromLocal8Bit(part);
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    return arguments;
}

// Runs on the test run's virtual display only.
class EndToEnd : public tqtest::DisplayRunTest {
protected:
};

// The build number and the commit time (UTC) of a built "versioninfo.xml".
struct SBuiltVersion {
    QString revision;
    QDateTime commitTime;
};

SBuiltVersion ReadBuiltVersion(const QString& path)
{
    SBuiltVersion version;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return version;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("entry"))
            version.revision = xml.attributes().value(QLatin1String("revision")).toString();
        else if (xml.name() == QLatin1String("date"))
            version.commitTime = QDateTime::fromString(xml.readElementText().left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    version.commitTime.setTimeSpec(Qt::UTC);
    return version;
}

QStringList LabelTexts(const QStringList& window)
{
    QStringList labels;
    for (const QString& line : window) {
        if (line.startsWith(QLatin1String("w label ")))
            labels << line.section(QStringLiteral(" | "), 1);
    }
    return labels;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(EndToEnd, RunCommandShowsTheFourCardsOfItsChain)
{
    const QString build = ProgramRun::MakeBuildFolder(TestFolder());
    ASSERT_FALSE(build.isEmpty());
    // The configuration-folder files the build made, and a recording opener.
    const QString made = QStringLiteral(TQ_USER_FILES);
    ASSERT_TRUE(QFile::link(made, build + QStringLiteral("/bin/Config")));
    const QString bin = TestFolder() + QStringLiteral("/opener");
    const QString opened = TestFolder() + QStringLiteral("/opened");
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile opener(bin + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$TQ_TEST_OPENED\"; done\n"
                 "echo end >> \"$TQ_TEST_OPENED\"\n");
    opener.close();
    ASSERT_TRUE(opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner));

    ProgramRun run(place, QStringLiteral("runsh"));
    run.StartScript(QStringLiteral(TQ_RUN_SCRIPT), {},
                    {QStringLiteral("TQ_RUN_NO_BUILD=1"), QStringLiteral("BUILD_DIR=") + build,
                     QStringLiteral("PATH=") + bin + QLatin1Char(':') + qEnvironmentVariable("PATH"),
                     QStringLiteral("TQ_TEST_OPENED=") + opened});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), 30000)) << run.StandardError().toStdString();
    const QStringList arguments = CommandLineOf(run.ProgramPid());
    ASSERT_FALSE(arguments.isEmpty());
    EXPECT_EQ(arguments.mid(1), QStringList({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-cards")}));
    EXPECT_TRUE(arguments.filter(QStringLiteral("--simulators")).isEmpty());

    EXPECT_TRUE(run.WaitForCount(QStringLiteral(" Receiver count: 4"), 30000)) << run.StandardError().toStdString();
    // The main view lists the four cards, one row each, by string position.
    const tqtest::SCardList list =
        tqtest::WaitForCardList(run, [](const tqtest::SCardList& l) { return l.rows.size() == 4; }, 30000);
    ASSERT_EQ(list.rows.size(), 4) << run.StandardError().toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.rows.at(i).value(0), QString::number(i + 1));
    TakeScreenshot(run, QStringLiteral(TQ_RUN_SCREENSHOT));

    // The script installed what the build made into the configuration folder.
    const QString config = place.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/Config/");
    for (const QString& name : {QStringLiteral("versioninfo.xml"), QStringLiteral("ThirdPartyLicense.txt"),
                                QStringLiteral("Velmora TQ User Manual V1.2.pdf"),
                                QString::fromUtf8("Velmora TQ用户手册V1.2.pdf")}) {
        const QByteArray installed = FileBytes(config + name);
        EXPECT_FALSE(installed.isEmpty()) << name.toStdString();
        EXPECT_EQ(installed, FileBytes(made + QLatin1Char('/') + name)) << name.toStdString();
    }
    // About: the built build number and the commit time in local time.
    const SBuiltVersion version = ReadBuiltVersion(made + QStringLiteral("/versioninfo.xml"));
    ASSERT_FALSE(version.revision.isEmpty());
    ASSERT_TRUE(version.commitTime.isValid());
    const QString shownTime = version.commitTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Help/About")));
    QStringList about;
    tqtest::WaitUntil(
        [&]() {
            about = tqtest::AskBlock(run, QStringLiteral("window of CAboutDialog"), QStringLiteral("window-end"));
            return LabelTexts(about).contains(shownTime) || !run.Running();
        },
        10000);
    const QStringList labels = LabelTexts(about);
    EXPECT_TRUE(labels.contains(version.revision)) << about.join('\n').toStdString();
    EXPECT_TRUE(labels.contains(shownTime)) << about.join('\n').toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("2022-06-8T01:23:02.458691Z"))) << "the built-in build time";
    const QString aboutShot = QStringLiteral(TQ_RUN_SCREENSHOT).replace(QStringLiteral(".png"), QStringLiteral("_about.png"));
    EXPECT_EQ(run.Ask(QStringLiteral("screen ") + aboutShot, QStringLiteral("screen ")),
              QStringLiteral("screen %1 ok").arg(aboutShot));
    // User manual: the installed English manual, to the desktop, no message.
    const int before = run.LogLines().size();
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Help/User manual")));
    EXPECT_TRUE(tqtest::WaitForFileLine(opened, QStringLiteral("end"), 10000));
    QStringList handed = tqtest::FileLines(opened);
    handed.removeAll(QStringLiteral("end"));
    EXPECT_EQ(handed, QStringList{QString::fromLatin1(
                          QUrl::fromLocalFile(config + QStringLiteral("Velmora TQ User Manual V1.2.pdf")).toEncoded())});
    for (const QString& line : run.LogLines().mid(before))
        EXPECT_FALSE(line.startsWith(QLatin1String("msgbox-shown "))) << line.toStdString();

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_TRUE(run.ExitedNormally());
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    // The script stopped its chain: it reported its frames on the way out.
    EXPECT_TRUE(run.StandardError().contains(QLatin1String("velmora_cardsim: stopped after")))
        << run.StandardError().toStdString();
}

TEST_F(EndToEnd, TwoSimulatorsFoundRegisteredAndKeptOutOfTheProcessorChoice)
{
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

    // Two more refreshes of the tool bar: the same two.
    ASSERT_TRUE(run.WaitForRefreshes(run.Refreshes(), 2, 60000));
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

    TakeScreenshot(run, QStringLiteral(TQ_SCREENSHOT));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_TRUE(run.ExitedNormally());
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return tqtest::SimulatorsWithHome(place.home) == 0; }, 5000));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
