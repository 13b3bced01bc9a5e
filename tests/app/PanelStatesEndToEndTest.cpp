// Protects what the side panel and the card list show as the cards change
// behind them, end to end: the real program on a virtual display, in a
// network namespace of its own with a chain of four simulated cards and a
// fresh HOME whose cabinet library holds a fixture package of the cards'
// type, started on the chain's adapter. With two rows selected, the
// calibration mode chosen in the gamut dialog shows in the panel at once,
// while the dialog is still open, and again after the dialog closed and a
// detection ran; the cards hold it (their state files). All four configured
// ("Succeeded" in every row), a language switch to Chinese and back shows
// the panel's boxes and labels in the language of the moment and keeps the
// list's results, told in that language. The "Configure cabinet
// parameters" box keeps its tick through selections and the configuration.
// A screenshot is saved per state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include "CardReadback.h"
#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "SimCard.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "support/control/CabinetPackFixture.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStatesStartMs = 30000;
constexpr int kStatesWaitMs = 30000;
const QString kStatesChain = QStringLiteral("states");
constexpr int kStatesSerialColumn = 2;
constexpr int kStatesProgressColumn = 5;
const QString kGamutEntryPath = QStringLiteral("Tools/Read/Write cabinet gamut data...");

class PanelStatesEndToEnd : public tqtest::DisplayRunTest {
protected:
    static void Shot(ProgramRun& run, const QString& name)
    {
        tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), name);
    }

    // A picture of the active window (a dialog over the main window).
    static void WindowShot(ProgramRun& run, const QString& name)
    {
        const QString shot = QStringLiteral(TQ_SHOT_FOLDER "/") + name + QStringLiteral(".png");
        QDir().mkpath(QStringLiteral(TQ_SHOT_FOLDER));
        QFile::remove(shot);
        EXPECT_EQ(run.Ask(QStringLiteral("windowshot ") + shot, QStringLiteral("windowshot ")),
                  QStringLiteral("windowshot %1 ok").arg(shot));
        EXPECT_FALSE(QImage(shot).isNull());
    }

    // The main window's report line of the widget of that object name (or,
    // for a button, of that text): "w <kind> <path> | <text> | ...".
    static QString MainLine(ProgramRun& run, const QString& name)
    {
        for (const QString& line : tqtest::Window(run, true)) {
            if (line.contains(QLatin1Char('#') + name + QStringLiteral(" | ")) ||
                (line.startsWith(QLatin1String("w button ")) && line.section(QStringLiteral(" | "), 1, 1) == name))
                return line;
        }
        return QString();
    }

    static QString ShownText(ProgramRun& run, const QString& name)
    {
        return MainLine(run, name).section(QStringLiteral(" | "), 1, 1);
    }

    // Waits until the panel's drop-down shows the text; the text it shows then.
    static QString WaitForShown(ProgramRun& run, const QString& name, const QString& text)
    {
        QString shown;
        tqtest::WaitUntil(
            [&]() {
                shown = ShownText(run, name);
                return shown == text || !run.Running();
            },
            kStatesWaitMs);
        return shown;
    }

    // The labels of the side panel, top to bottom as reported.
    static QStringList PanelLabels(ProgramRun& run)
    {
        QStringList labels;
        for (const QString& line : tqtest::Window(run, true)) {
            if (line.startsWith(QLatin1String("w label ")) && line.contains(QLatin1String("TQSidePanel")))
                labels << line.section(QStringLiteral(" | "), 1, 1);
        }
        return labels;
    }

    // Scrolls the card list right by a page of its horizontal bar, so that
    // a picture of the narrow test screen shows the progress column.
    static void ScrollListRight(ProgramRun& run)
    {
        run.Ask(QStringLiteral("click QScrollBar | -12,4"), QStringLiteral("click "));
    }

    static QStringList ProgressCells(const SCardList& list)
    {
        QStringList cells;
        for (const QStringList& row : list.rows)
            cells << row.value(kStatesProgressColumn);
        return cells;
    }

    static bool Answered(ProgramRun& run, const QString& command, const QString& reply)
    {
        const QString prefix = command.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ');
        return run.Ask(command, prefix, 10000) == reply;
    }

    // The cards' calibration state bytes, read from their state files while
    // the chain is stopped; the chain started again and detected anew.
    static QList<int> StoredCalibration(ProgramRun& run)
    {
        QList<int> states;
        if (!run.SetModalDialogOpen(true) || !run.StopCardChain(kStatesChain))
            return states;
        for (int index = 0; index < 4; ++index) {
            QFile file(run.CardChainFolder(kStatesChain) + QString::fromStdString(cardsim::CardStateFileName(index)));
            cardsim::SSimCard card;
            if (!file.open(QIODevice::ReadOnly))
                return {};
            const QByteArray bytes = file.readAll();
            if (!cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), card))
                return {};
            SRcvDetectData shown = card.detect;
            cardsim::ApplyReadback(card, shown);
            states << int(shown.bytes[rcvdetect::kCaliState]);
        }
        if (!run.StartCardChain(kStatesChain, 4) || !run.SetModalDialogOpen(false))
            return {};
        return states;
    }

    // The list keeps the four rows of before while the chain is detected
    // again: each press is waited out, so that the detection has ended
    // before the test goes on (an operation started meanwhile would run
    // beside it).
    static SCardList DetectFour(ProgramRun& run)
    {
        SCardList list;
        for (int press = 0; press < 3 && list.rows.size() != 4; ++press) {
            tqtest::WaitUntil([&]() { return run.PressDetect() || !run.Running(); }, 5000);
            tqtest::WaitUntil([&]() { return tqtest::DetectButtonEnabled(run) || !run.Running(); }, kStatesWaitMs);
            list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 4; }, 10000);
        }
        return list;
    }
};

TEST_F(PanelStatesEndToEnd, CalibrationModeAndLanguageReachThePanelAtOnceAndResultsStay)
{
    ProgramRun run(place, QStringLiteral("panelstates"));
    ASSERT_TRUE(run.HasNamespace());
    tqtest::SFixturePackage package;
    package.cabinets.front().cardType = 84;  // the simulated cards' type
    const QString library = place.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/CabinetLibrary/");
    ASSERT_TRUE(QDir().mkpath(library));
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(library + QStringLiteral("fixture.cbp"), package));

    ASSERT_TRUE(run.StartCardChain(kStatesChain, 4));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kStatesChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStatesStartMs)) << run.StandardError().toStdString();
    SCardList list =
        tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 4; }, kStatesWaitMs);
    ASSERT_EQ(list.rows.size(), 4) << run.StandardError().toStdString();
    QStringList serials;
    for (const QStringList& row : list.rows)
        serials << row.value(kStatesSerialColumn);

    // No card selected: the box is off and still ticked.
    EXPECT_EQ(MainLine(run, QStringLiteral("Configure cabinet parameters")).section(QStringLiteral(" | "), 2),
              QStringLiteral("disabled | checked"));
    Shot(run, QStringLiteral("no-card"));

    // Two rows, their calibration off as the cards start.
    const QString two = serials.at(1) + QLatin1Char(';') + serials.at(2);
    ASSERT_TRUE(Answered(run, QStringLiteral("rows ") + two, QStringLiteral("rows %1 selected 2").arg(two)));
    EXPECT_EQ(WaitForShown(run, QStringLiteral("CalibrationDropDown"), QStringLiteral("Disable")),
              QStringLiteral("Disable"));
    EXPECT_EQ(MainLine(run, QStringLiteral("Configure cabinet parameters")).section(QStringLiteral(" | "), 2),
              QStringLiteral("enabled | checked"));
    Shot(run, QStringLiteral("two-cards"));

    // The gamut dialog's mode: in the panel while the dialog is open.
    tqtest::WaitUntil(
        [&]() {
            return tqtest::EntryState(tqtest::Menus(run), kGamutEntryPath).startsWith(QLatin1String("enabled")) ||
                   !run.Running();
        },
        kStatesWaitMs);
    ASSERT_TRUE(tqtest::TriggerMenu(run, kGamutEntryPath));
    ASSERT_TRUE(tqtest::WaitUntil(
        [&]() {
            return tqtest::Window(run).value(0).startsWith(QLatin1String("window CRWChromaDataDialog")) ||
                   !run.Running();
        },
        kStatesWaitMs));
    ASSERT_TRUE(Answered(run, QStringLiteral("choose Chroma(from receiver)"),
                         QStringLiteral("choose Chroma(from receiver) chosen")));
    EXPECT_TRUE(tqtest::Window(run).value(0).startsWith(QLatin1String("window CRWChromaDataDialog")))
        << "the dialog is still open";
    EXPECT_EQ(WaitForShown(run, QStringLiteral("CalibrationDropDown"), QStringLiteral("Chroma(from receiver)")),
              QStringLiteral("Chroma(from receiver)"));
    Shot(run, QStringLiteral("gamut-mode-panel"));
    WindowShot(run, QStringLiteral("gamut-mode-dialog"));

    // Closed, detected again: the panel shows what the cards report, and
    // the two cards hold the mode (the others not).
    run.Ask(QStringLiteral("key Escape"), QStringLiteral("key Escape"));
    ASSERT_TRUE(tqtest::WaitUntil(
        [&]() { return tqtest::Window(run).value(0).startsWith(QLatin1String("window CVelmoraTQ")) || !run.Running(); },
        kStatesWaitMs));
    const QList<int> stored = StoredCalibration(run);
    EXPECT_EQ(stored, (QList<int>{0, 2, 2, 0})) << "chroma from the receiving card on cards 1 and 2";
    list = DetectFour(run);
    ASSERT_EQ(list.rows.size(), 4);
    EXPECT_EQ(WaitForShown(run, QStringLiteral("CalibrationDropDown"), QStringLiteral("Chroma(from receiver)")),
              QStringLiteral("Chroma(from receiver)"));
    Shot(run, QStringLiteral("after-detection"));

    // All four: red, the package's type, configured without the parameter
    // sends; every row "Succeeded", the box as the operator left it.
    const QString all = serials.join(QLatin1Char(';'));
    ASSERT_TRUE(Answered(run, QStringLiteral("rows ") + all, QStringLiteral("rows %1 selected 4").arg(all)));
    ASSERT_TRUE(Answered(run, QStringLiteral("choose TestPatternDropDown | Red"),
                         QStringLiteral("choose TestPatternDropDown | Red chosen")));
    ASSERT_TRUE(Answered(run, QStringLiteral("choose CabinetTypeDropDown | P2.6"),
                         QStringLiteral("choose CabinetTypeDropDown | P2.6 chosen")));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure cabinet parameters")));
    EXPECT_EQ(MainLine(run, QStringLiteral("Configure cabinet parameters")).section(QStringLiteral(" | "), 2),
              QStringLiteral("enabled | unchecked"));
    const QString succeeded = QStringLiteral("4 100 Succeeded");
    const QStringList allSucceeded = {succeeded, succeeded, succeeded, succeeded};
    // The button is back once the panel has taken the chosen type (slower
    // under the sanitizers than the clicks above).
    tqtest::WaitUntil(
        [&]() {
            return MainLine(run, QStringLiteral("Configure")).section(QStringLiteral(" | "), 2, 2) ==
                       QStringLiteral("enabled") ||
                   !run.Running();
        },
        kStatesWaitMs);
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure"))) << MainLine(run, QStringLiteral("Configure")).toStdString();
    list = tqtest::WaitForCardList(run, [&](const SCardList& l) { return ProgressCells(l) == allSucceeded; }, 60000);
    ASSERT_EQ(ProgressCells(list), allSucceeded) << run.StandardError().toStdString();
    EXPECT_EQ(WaitForShown(run, QStringLiteral("TestPatternDropDown"), QStringLiteral("Red")), QStringLiteral("Red"));
    // Two cards in chroma, two off: no common mode.
    EXPECT_EQ(ShownText(run, QStringLiteral("CalibrationDropDown")), QString());
    EXPECT_EQ(MainLine(run, QStringLiteral("Configure cabinet parameters")).section(QStringLiteral(" | "), 2),
              QStringLiteral("enabled | unchecked"));
    ScrollListRight(run);
    Shot(run, QStringLiteral("configured"));

    // Two cards of one mode again, so both boxes show a text to translate.
    ASSERT_TRUE(Answered(run, QStringLiteral("rows ") + two, QStringLiteral("rows %1 selected 2").arg(two)));
    EXPECT_EQ(WaitForShown(run, QStringLiteral("CalibrationDropDown"), QStringLiteral("Chroma(from receiver)")),
              QStringLiteral("Chroma(from receiver)"));
    EXPECT_EQ(ShownText(run, QStringLiteral("TestPatternDropDown")), QStringLiteral("Red"));
    list = tqtest::CardList(run);
    EXPECT_EQ(ProgressCells(list), allSucceeded) << "a new selection keeps the results";

    // Chinese: labels, boxes and the list's results in Chinese.
    ASSERT_TRUE(tqtest::TriggerMenu(run, QString::fromUtf8("语言/中文")));
    EXPECT_EQ(WaitForShown(run, QStringLiteral("CalibrationDropDown"), QString::fromUtf8("色度校正（来自接收卡）")),
              QString::fromUtf8("色度校正（来自接收卡）"));
    EXPECT_EQ(ShownText(run, QStringLiteral("TestPatternDropDown")), QString::fromUtf8("红"));
    EXPECT_TRUE(PanelLabels(run).contains(QString::fromUtf8("校正模式"))) << PanelLabels(run).join(',').toStdString();
    const QString chineseSucceeded = QString::fromUtf8("4 100 成功");
    list = tqtest::WaitForCardList(
        run, [&](const SCardList& l) { return ProgressCells(l).count(chineseSucceeded) == 4; }, kStatesWaitMs);
    EXPECT_EQ(ProgressCells(list), (QStringList{chineseSucceeded, chineseSucceeded, chineseSucceeded, chineseSucceeded}));
    ScrollListRight(run);
    Shot(run, QStringLiteral("chinese"));

    // English again.
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Language/English")));
    EXPECT_EQ(WaitForShown(run, QStringLiteral("CalibrationDropDown"), QStringLiteral("Chroma(from receiver)")),
              QStringLiteral("Chroma(from receiver)"));
    EXPECT_EQ(ShownText(run, QStringLiteral("TestPatternDropDown")), QStringLiteral("Red"));
    EXPECT_TRUE(PanelLabels(run).contains(QStringLiteral("Calibration mode"))) << PanelLabels(run).join(',').toStdString();
    list = tqtest::WaitForCardList(run, [&](const SCardList& l) { return ProgressCells(l) == allSucceeded; },
                                   kStatesWaitMs);
    EXPECT_EQ(ProgressCells(list), allSucceeded);
    ScrollListRight(run);
    Shot(run, QStringLiteral("english"));

    tqtest::CloseProgram(run);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
