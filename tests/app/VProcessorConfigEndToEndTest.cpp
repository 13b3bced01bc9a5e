// Protects the cabinet configuration in processor mode end to end: the real
// program on the virtual display in the first of two namespaces, a
// simulated V processor with three cards on port 1 and two on port 0 in
// the second, the processor's five cards listed, a cabinet pack imported
// through the library dialog.
//
// All five configured with the pack's type, whose receiving-card parameter
// file is no parameter file: the refusal says why, every row keeps what it
// showed, and not one card's state file changed: the cards were sent
// nothing. With a valid pack, a close asked for during the configuration
// (termination signals, the window's close) is answered once and done when
// the configuration has ended. Pictures are saved.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <csignal>
#include <functional>
#include <map>

#include "PackImport.h"
#include "ProbeClient.h"
#include "SimCard.h"
#include "TQHVNDevice/CardFlashBlocks.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "support/NamespacePair.h"
#include "support/VSimChild.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/SavedParameterPackage.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 30000;
// The parameter sends of a configuration (some 30 s on an idle machine).
constexpr int kSendsWaitMs = 120000;
constexpr int kCards = 5;
const QString kEntry = QStringLiteral("velmora-v(192.0.2.2)");
const std::vector<std::string> kSimArguments = {"--chain=1:3", "--chain=0:2"};
// (port, card) of the five cards.
const std::vector<std::pair<int, int>> kPlaces = {{1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}};

class VProcessorConfigEndToEnd : public tqtest::DisplayRunTest {
protected:
    void SetUp() override
    {
        tqtest::DisplayRunTest::SetUp();
        if (IsSkipped())
            return;
        m_pair = std::make_unique<tqtest::CNamespacePair>();
        if (!m_pair->SkipReason().empty())
            GTEST_SKIP() << m_pair->SkipReason();
    }

    void TearDown() override { m_sim.Stop(); }

    static void Shot(ProgramRun& run, const QString& name)
    {
        const QString shot = QStringLiteral(TQ_SHOT_FOLDER "/") + name + QStringLiteral(".png");
        QDir().mkpath(QStringLiteral(TQ_SHOT_FOLDER));
        QFile::remove(shot);
        EXPECT_EQ(run.Ask(QStringLiteral("windowshot ") + shot, QStringLiteral("windowshot "), 10000),
                  QStringLiteral("windowshot %1 ok").arg(shot));
        EXPECT_FALSE(QImage(shot).isNull());
    }

    // The line of the main window's report for the widget of that object
    // name or text.
    static QString MainLine(ProgramRun& run, const QString& key)
    {
        for (const QString& line : tqtest::Window(run, true)) {
            if (line.contains(QLatin1Char('#') + key + QStringLiteral(" | ")) ||
                line.contains(QStringLiteral(" | ") + key + QStringLiteral(" | ")))
                return line;
        }
        return QString();
    }

    static int Column(const SCardList& list, const QString& title)
    {
        return int(list.titles.indexOf(title));
    }

    // The program started in the first namespace, the processor's five cards
    // listed (detect pressed once the processor is).
    SCardList StartWithCards(ProgramRun& run)
    {
        run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
        if (!run.WaitForLine(QStringLiteral("expose "), kStartMs))
            return {};
        return tqtest::WaitForCardList(
            run,
            [&](const SCardList& l) {
                if (l.rows.size() == kCards)
                    return true;
                for (const QString& line : run.Dump()) {
                    if (line.startsWith(QLatin1String("dropdown ")) && line.contains(kEntry))
                        run.PressDetect();
                }
                return false;
            },
            kWaitMs);
    }

    // The fixture pack imported through the library dialog, whatever the
    // import box says: its parameter file no parameter file, or (`valid`)
    // one the parameter set saved.
    void ImportPack(ProgramRun& run, bool valid = false)
    {
        tqtest::SFixturePackage package;
        if (valid)
            tqtest::GiveParameterPackage(package.cabinets.front(), 128, 128);
        const QString packageFile = TestFolder() + QStringLiteral("/stage.cbp");
        ASSERT_TRUE(tqtest::WriteFixturePackageFile(packageFile, package));
        tqtest::ImportPackThroughLibrary(run, packageFile, kWaitMs);
    }

    // Every card selected, the pack's type chosen, the parameter sends on
    // or off.
    void ChooseAll(ProgramRun& run, const SCardList& list, bool sends)
    {
        ASSERT_TRUE(list.titles.contains(QStringLiteral("S/N"))) << list.titles.join(QLatin1Char(';')).toStdString();
        const QStringList serials = tqtest::ColumnCells(list, QStringLiteral("S/N"));
        const QString selection = serials.join(QLatin1Char(';'));
        ASSERT_EQ(run.Ask(QStringLiteral("rows ") + selection, QStringLiteral("rows "), 10000),
                  QStringLiteral("rows %1 selected %2").arg(selection).arg(kCards));
        ASSERT_EQ(run.Ask(QStringLiteral("choose CabinetTypeDropDown | P2.6"), QStringLiteral("choose "), 10000),
                  QStringLiteral("choose CabinetTypeDropDown | P2.6 chosen"));
        const bool checked =
            MainLine(run, QStringLiteral("Configure cabinet parameters")).endsWith(QLatin1String("| checked"));
        if (checked != sends) {
            ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure cabinet parameters")));
        }
    }

    QStringList ProgressCells(const SCardList& list)
    {
        const int column = Column(list, QStringLiteral("Progress"));
        QStringList cells;
        for (const QStringList& row : list.rows)
            cells << row.value(column);
        return cells;
    }

    std::map<std::pair<int, int>, QByteArray> StateFiles()
    {
        std::map<std::pair<int, int>, QByteArray> files;
        for (const auto& place : kPlaces) {
            QFile file(QString::fromStdString(
                tqtest::VSimCardFile(this->place.home.toStdString(), "velmora-v", place.first, place.second)));
            files[place] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        return files;
    }

    std::unique_ptr<tqtest::CNamespacePair> m_pair;
    tqtest::VSimChild m_sim;
};

TEST_F(VProcessorConfigEndToEnd, InvalidParameterFileIsRefusedBeforeAnyCardIsSentAnything)
{
    ASSERT_TRUE(m_sim.Start(m_pair->SecondPath(), place.home.toStdString(), kSimArguments)) << m_sim.Log();
    ProgramRun run(place, QStringLiteral("vconfig"), QString::fromStdString(m_pair->FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    const SCardList list = StartWithCards(run);
    ASSERT_EQ(list.rows.size(), kCards) << run.StandardError().toStdString() << m_sim.Log();
    ASSERT_NO_FATAL_FAILURE(ImportPack(run));
    ASSERT_NO_FATAL_FAILURE(ChooseAll(run, list, true));
    const auto before = StateFiles();
    for (const auto& file : before)
        ASSERT_FALSE(file.second.isEmpty());

    const QStringList rowsBefore = ProgressCells(tqtest::CardList(run));
    ASSERT_EQ(rowsBefore.size(), kCards);
    const int boxes = run.LogLines().filter(QStringLiteral("msgbox-shown ")).size();
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure")));
    ASSERT_TRUE(tqtest::WaitUntil(
        [&]() { return run.LogLines().filter(QStringLiteral("msgbox-shown ")).size() > boxes || !run.Running(); },
        60000))
        << run.StandardError().toStdString();
    const QString box = run.LogLines().filter(QStringLiteral("msgbox-shown ")).value(boxes);
    EXPECT_TRUE(box.contains(QStringLiteral("The cabinet parameters were not sent to the receiving cards.")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("The receiving-card parameter file of P2.6 is invalid: it does not load.")))
        << box.toStdString();
    Shot(run, QStringLiteral("vconfig-refused"));
    EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox ")), QStringLiteral("msgbox OK queued"));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox-answered OK"), kWaitMs));

    // Refused before anything was sent: every row shows what it showed.
    EXPECT_EQ(ProgressCells(tqtest::CardList(run)).join(',').toStdString(), rowsBefore.join(',').toStdString());
    tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), QStringLiteral("vconfig-rows-kept"));

    tqtest::CloseProgram(run);
    ASSERT_EQ(m_sim.Stop(), 0) << m_sim.Log();
    EXPECT_EQ(StateFiles(), before) << "the cards were sent nothing";
}

// A close asked for while a configuration runs, by termination signals and
// the window's close: the question is answered once, the program stays
// until the configuration has ended, then ends by itself (exit code 0),
// the cards configured. While the cards restart, each row says so.
TEST_F(VProcessorConfigEndToEnd, CloseDuringAConfigurationEndsTheProgramOnceItHasEnded)
{
    ASSERT_TRUE(m_sim.Start(m_pair->SecondPath(), place.home.toStdString(), kSimArguments)) << m_sim.Log();
    ProgramRun run(place, QStringLiteral("vconfig"), QString::fromStdString(m_pair->FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    const SCardList list = StartWithCards(run);
    ASSERT_EQ(list.rows.size(), kCards) << run.StandardError().toStdString() << m_sim.Log();
    ASSERT_NO_FATAL_FAILURE(ImportPack(run, true));
    ASSERT_NO_FATAL_FAILURE(ChooseAll(run, list, true));
    const qint64 program = run.ProgramPid();
    ASSERT_GT(program, 0);

    // With the sends the cards restart for ten seconds: time enough.
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure")));
    const SCardList running = tqtest::WaitForCardList(
        run, [&](const SCardList& l) { return ProgressCells(l).filter(QRegularExpression(QStringLiteral("^2 "))).size() == kCards; },
        kWaitMs);
    ASSERT_EQ(ProgressCells(running).filter(QRegularExpression(QStringLiteral("^2 "))).size(), kCards)
        << ProgressCells(running).join(QLatin1Char(',')).toStdString();
    // Once the parameters are out, every row stands at 98 % and says that
    // the cards restart.
    QStringList restarting;
    for (int i = 0; i < kCards; ++i)
        restarting << QStringLiteral("2 98 98% Restarting");
    const SCardList waiting =
        tqtest::WaitForCardList(run, [&](const SCardList& l) { return ProgressCells(l) == restarting; }, kSendsWaitMs);
    EXPECT_EQ(ProgressCells(waiting).join(QLatin1Char(',')).toStdString(), restarting.join(QLatin1Char(',')).toStdString());
    Shot(run, QStringLiteral("vconfig-restarting"));
    const auto asked = [&]() {
        return run.LogLines().filter(QStringLiteral("msgbox-shown Configure;Cabinet configuration is in progress.")).size();
    };
    ASSERT_EQ(::kill(pid_t(program), SIGTERM), 0);
    ASSERT_TRUE(tqtest::WaitUntil([&]() { return asked() > 0 || !run.Running(); }, kWaitMs))
        << run.LogLines().filter(QStringLiteral("msgbox")).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.LineStarting(QStringLiteral("msgbox-shown Configure;"))
                    .contains(QStringLiteral("Cabinet configuration is in progress.\\nThe program closes when it has ended.")))
        << run.LineStarting(QStringLiteral("msgbox-shown Configure;")).toStdString();
    Shot(run, QStringLiteral("vconfig-close-asked"));
    // Asked again, by a signal and by the window's close: nothing more.
    ASSERT_EQ(::kill(pid_t(program), SIGTERM), 0);
    run.Command(QStringLiteral("close"));
    EXPECT_FALSE(tqtest::WaitUntil([&]() { return !run.Running(); }, 1000))
        << "the program ended while the configuration ran";

    ASSERT_TRUE(run.WaitForExit(90000)) << run.StandardError().toStdString();
    EXPECT_TRUE(run.ExitedNormally());
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    EXPECT_EQ(asked(), 1);

    // The configuration ran to its end: every card holds the type (maker
    // 0x000A, family 0x03).
    ASSERT_EQ(m_sim.Stop(), 0) << m_sim.Log();
    for (const auto& place : kPlaces) {
        cardsim::SSimCard state;
        QFile file(QString::fromStdString(
            tqtest::VSimCardFile(this->place.home.toStdString(), "velmora-v", place.first, place.second)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), state));
        const cardsim::Page page = state.ReadPage(uint16_t(cardflash::kColorBlock << 8));
        EXPECT_EQ(std::vector<uint8_t>(page.begin(), page.begin() + 4), (std::vector<uint8_t>{0x0A, 0x00, 0x03, 0x00}))
            << place.first << ":" << place.second;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
