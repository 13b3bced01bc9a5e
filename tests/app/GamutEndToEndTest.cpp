// Protects the cabinet gamut dialog end to end: the real program on a
// virtual display, in a network namespace of its own with a chain of four
// simulated cards of two modules each and a fresh HOME, started on the
// chain's adapter. With two rows of the card list selected, Tools →
// "Read/Write cabinet gamut data..." shows the gamuts the cards' modules
// hold once the read-back is done; a gamut file imported and written, and
// a red x edited and written, are what the next read-back of the cards
// shows; with every answer lost the entry says so and shows no value, and
// with the cards answering again it shows what they hold; an exported file imported over an edit restores the tables;
// files without "After", not XML, with a value out of range, an element
// missing, a text that is no number, an empty text or cut short are refused,
// each saying why, and change nothing; "Chroma(from receiver)" is the calibration mode the cards report
// at their next detection; Measure opens our meter, which finds no meter. A
// screenshot is saved per state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>
#include <iostream>
#include <ostream>

#include "ToolWindows.h"
#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using tqtest::ProgramRun;
using tqtest::ButtonState;
using tqtest::GamutFileBytes;
using tqtest::GamutRows;
using tqtest::SCardList;

constexpr int kGamutStartMs = 30000;
constexpr int kGamutWaitMs = 30000;
// How long the entry is tried on a chain just fallen silent: a detection
// under way holds it off for seconds; once one has ended, the cards have
// left the list and the entry stays off.
constexpr int kSilentEntryMs = 15000;
const QString kGamutChain = QStringLiteral("gamut");
const QString kGamutEntry = QStringLiteral("Tools/Read/Write cabinet gamut data...");
constexpr int kGamutSerialColumn = 2;

// The text the window's first drop-down shows.
QString DropDownText(const QStringList& window)
{
    for (const QString& line : window) {
        if (line.startsWith(QLatin1String("w dropdown ")))
            return line.section(QStringLiteral(" | "), 1, 1);
    }
    return QStringLiteral("missing");
}

class GamutEndToEnd : public tqtest::DisplayRunTest {
protected:
    static void Shot(ProgramRun& run, const QString& name)
    {
        tqtest::TakeWindowShot(run, QStringLiteral(TQ_SHOT_FOLDER), name);
    }

    static QStringList WaitForWindow(ProgramRun& run, const std::function<bool(const QStringList&)>& cond)
    {
        QStringList window;
        tqtest::WaitUntil(
            [&]() {
                window = tqtest::Window(run);
                return cond(window) || !run.Running();
            },
            kGamutWaitMs);
        return window;
    }

    // The gamut dialog once it has read the cabinets and both tables show
    // their eight rows.
    static QStringList WaitForGamutDialog(ProgramRun& run, const std::function<bool(const QStringList&)>& rows)
    {
        return WaitForWindow(run, [&](const QStringList& w) {
            return w.value(0).startsWith(QLatin1String("window CRWChromaDataDialog")) && !tqtest::ShowsOverlay(w) &&
                   tqtest::GamutImportState(w) == QLatin1String("enabled") && GamutRows(w).size() == 8 &&
                   rows(GamutRows(w));
        });
    }

    // Opens the dialog from the Tools menu; its report once it shows rows.
    static QStringList OpenGamutDialog(ProgramRun& run,
                                       const std::function<bool(const QStringList&)>& rows = [](const QStringList&) {
                                           return true;
                                       })
    {
        // The entry is on once cards are selected and no detection runs.
        tqtest::WaitUntil(
            [&]() {
                return tqtest::EntryState(tqtest::Menus(run), kGamutEntry).startsWith(QLatin1String("enabled")) ||
                       !run.Running();
            },
            kGamutWaitMs);
        if (!tqtest::TriggerMenu(run, kGamutEntry)) {
            ADD_FAILURE() << "the gamut entry could not be triggered";
            return {};
        }
        return WaitForGamutDialog(run, rows);
    }

    // Closes the dialog with Escape; true once the main window is active.
    static bool CloseGamutDialog(ProgramRun& run)
    {
        run.Ask(QStringLiteral("key Escape"), QStringLiteral("key Escape"));
        const QStringList w = WaitForWindow(
            run, [](const QStringList& w) { return w.value(0).startsWith(QLatin1String("window CVelmoraTQ")); });
        return w.value(0).startsWith(QLatin1String("window CVelmoraTQ"));
    }

    // Presses Write with the message box answered; the box's texts.
    static QString WriteAndAnswer(ProgramRun& run)
    {
        const int before = run.LogLines().size();
        EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
        EXPECT_EQ(run.Ask(QStringLiteral("press Write"), QStringLiteral("press Write")),
                  QStringLiteral("press Write clicked"));
        QString shown;
        tqtest::WaitUntil(
            [&]() {
                const QStringList lines = run.LogLines();
                for (int i = before; i < lines.size(); ++i) {
                    if (lines.at(i).startsWith(QLatin1String("msgbox-shown ")))
                        shown = lines.at(i);
                }
                return !shown.isEmpty() || !run.Running();
            },
            kGamutWaitMs);
        EXPECT_TRUE(run.WaitForLine(QStringLiteral("msgbox-answered OK"), kGamutWaitMs));
        return shown;
    }
};

TEST_F(GamutEndToEnd, ReadWriteFilesCalibrationModeAndMeterOnTheSimulatedCards)
{
    ProgramRun run(place, QStringLiteral("gamut"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(kGamutChain, 4, {QStringLiteral("--modules=2")}));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kGamutChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kGamutStartMs)) << run.StandardError().toStdString();
    SCardList list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 4; }, kGamutWaitMs);
    ASSERT_EQ(list.rows.size(), 4) << run.StandardError().toStdString();

    // Two rows selected, then the tools entry: the dialog after the read-back.
    const QString pick = list.rows.at(1).at(kGamutSerialColumn) + QLatin1Char(';') + list.rows.at(2).at(kGamutSerialColumn);
    ASSERT_EQ(run.Ask(QStringLiteral("rows ") + pick, QStringLiteral("rows ")),
              QStringLiteral("rows %1 selected 2").arg(pick));
    QStringList window = OpenGamutDialog(run);
    const QStringList first = GamutRows(window);
    ASSERT_EQ(first.size(), 8) << window.join('\n').toStdString();
    // Modules never written hold no gamut: every value is missing, and
    // neither Export nor Write is offered.
    for (const QString& row : first)
        EXPECT_EQ(row.section(QStringLiteral(" | "), 1), QStringLiteral("-- | -- | --"));
    EXPECT_EQ(ButtonState(window, QStringLiteral("Write")), QStringLiteral("disabled"));
    Shot(run, QStringLiteral("gamut-read"));

    // A gamut file imported and written: every module of both cards holds it.
    const QList<double> origin = {250, 0.68, 0.32, 590, 0.19, 0.7, 60, 0.14, 0.05, 900, 0.31, 0.33};
    const QList<double> after = {200, 0.66, 0.33, 500, 0.2, 0.69, 50, 0.15, 0.06, 750, 0.3127, 0.329};
    const QString input = TestFolder() + QStringLiteral("/input.tqcgf");
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GamutFileBytes(origin, after));
    }
    EXPECT_EQ(run.Ask(QStringLiteral("file open ") + input, QStringLiteral("file open ")),
              QStringLiteral("file open queued"));
    EXPECT_EQ(run.Ask(QStringLiteral("press Import"), QStringLiteral("press Import")),
              QStringLiteral("press Import clicked"));
    const QStringList imported = tqtest::ExpectedGamutRows(origin, after);
    window = WaitForGamutDialog(run, [&](const QStringList& rows) { return rows == imported; });
    ASSERT_EQ(GamutRows(window), imported);
    EXPECT_EQ(ButtonState(window, QStringLiteral("Write")), QStringLiteral("enabled"));
    Shot(run, QStringLiteral("gamut-imported"));
    EXPECT_TRUE(WriteAndAnswer(run).contains(QLatin1String("Successfully wrote gamut data to cabinet.")));

    // A red x edited and written, then the dialog opened again: the cards'
    // next read-back shows what was written.
    EXPECT_EQ(run.Ask(QStringLiteral("cell CRWChromaDataTableWidget | 0,2 | 0.695"), QStringLiteral("cell ")),
              QStringLiteral("cell CRWChromaDataTableWidget | 0,2 | 0.695 done 0.6950"));
    EXPECT_TRUE(WriteAndAnswer(run).contains(QLatin1String("Successfully wrote gamut data to cabinet.")));
    Shot(run, QStringLiteral("gamut-written"));
    ASSERT_TRUE(CloseGamutDialog(run));

    // Every answer lost: the entry's read is told, and the window shows no
    // value of what it did not read (the records still hold the values
    // written). With the cards answering again the same entry shows them.
    // The entry's read must come while the cards are still listed: the
    // program's next detection finds none and empties the list, which
    // turns the entry off. On a crowded machine that detection can come
    // first; the chain then answers again and is detected again, the two
    // rows are chosen again and the step is tried again, three times at
    // most.
    const int beforeLost = run.LogLines().size();
    EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
    bool reached = false;
    for (int attempt = 0; attempt < 3 && !reached; ++attempt) {
        if (attempt > 0) {
            ASSERT_TRUE(run.RestartCardChain(kGamutChain, 4, {QStringLiteral("--modules=2")}));
            // The program's own detection may have run before the chain
            // answered: where the four cards are not listed again, Detect
            // is pressed (twice at most) and its detection waited for, so
            // that it is over before the chain falls silent.
            const auto four = [](const SCardList& l) { return l.rows.size() == 4; };
            list = tqtest::WaitForCardList(run, four, kGamutWaitMs / 3);
            for (int press = 0; press < 2 && list.rows.size() != 4; ++press) {
                tqtest::WaitUntil([&]() { return run.PressDetect() || !run.Running(); }, kSilentEntryMs);
                tqtest::WaitUntil([&]() { return tqtest::DetectButtonEnabled(run) || !run.Running(); }, kGamutWaitMs);
                list = tqtest::WaitForCardList(run, four, kGamutWaitMs / 3);
            }
            ASSERT_EQ(list.rows.size(), 4);
            ASSERT_EQ(run.Ask(QStringLiteral("rows ") + pick, QStringLiteral("rows ")),
                      QStringLiteral("rows %1 selected 2").arg(pick));
        }
        ASSERT_TRUE(
            run.RestartCardChain(kGamutChain, 4, {QStringLiteral("--modules=2"), QStringLiteral("--silent-from=0")}));
        reached = tqtest::TriggerMenu(run, kGamutEntry, kSilentEntryMs);
    }
    ASSERT_TRUE(reached) << "the gamut entry could not be triggered while the silent cards were listed";
    window = WaitForGamutDialog(run, [](const QStringList& rows) {
        return rows.filter(QStringLiteral("-- | -- | --")).size() == rows.size();
    });
    for (const QString& row : GamutRows(window))
        EXPECT_EQ(row.section(QStringLiteral(" | "), 1), QStringLiteral("-- | -- | --"));
    EXPECT_TRUE(run.WaitForLine(QStringLiteral("msgbox-answered OK"), kGamutWaitMs));
    EXPECT_FALSE(run.LogLines()
                     .mid(beforeLost)
                     .filter(QStringLiteral("Failed to read gamut data from cabinet.\\n2 cabinets of 2 do not answer "
                                            "the gamut read. No values are shown."))
                     .isEmpty());
    ASSERT_TRUE(CloseGamutDialog(run));
    ASSERT_TRUE(run.RestartCardChain(kGamutChain, 4, {QStringLiteral("--modules=2")}));
    QList<double> edited = origin;
    edited[1] = 0.695;
    const QStringList written = tqtest::ExpectedGamutRows(edited, after);
    window = OpenGamutDialog(run, [&](const QStringList& rows) { return rows == written; });
    EXPECT_EQ(GamutRows(window), written);
    EXPECT_EQ(ButtonState(window, QStringLiteral("Write")), QStringLiteral("disabled"));
    Shot(run, QStringLiteral("gamut-reread"));

    // Exported, edited, imported back: the tables as exported.
    const QString exported = TestFolder() + QStringLiteral("/roundtrip.tqcgf");
    EXPECT_EQ(run.Ask(QStringLiteral("file save ") + exported, QStringLiteral("file save ")),
              QStringLiteral("file save queued"));
    EXPECT_EQ(run.Ask(QStringLiteral("press Export"), QStringLiteral("press Export")),
              QStringLiteral("press Export clicked"));
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return QFile::exists(exported); }, kGamutWaitMs));
    EXPECT_EQ(run.Ask(QStringLiteral("cell CRWChromaDataTableWidget | 0,1 | 300"), QStringLiteral("cell ")),
              QStringLiteral("cell CRWChromaDataTableWidget | 0,1 | 300 done 300.000"));
    EXPECT_EQ(run.Ask(QStringLiteral("file open ") + exported, QStringLiteral("file open ")),
              QStringLiteral("file open queued"));
    EXPECT_EQ(run.Ask(QStringLiteral("press Import"), QStringLiteral("press Import")),
              QStringLiteral("press Import clicked"));
    window = WaitForGamutDialog(run, [&](const QStringList& rows) { return rows == written; });
    EXPECT_EQ(GamutRows(window), written);

    // Files the program cannot take: no "After", not XML, a value out of
    // range, an element missing, a text that is no number, an empty text,
    // a file cut short (the origin's values, so a file taken would change
    // the tables). Each is told, with what is wrong on a second line; the
    // tables stay.
    const QByteArray whole = GamutFileBytes(origin, after);
    const QString notGamut = QStringLiteral("The file is not a gamut file.");
    const QString noNumber = QStringLiteral("A field of the gamut data is not a number.");
    const QStringList bad = {
        QStringLiteral("<?xml version=\"1.0\"?>\n<Origin><id>0</id><rb>250</rb></Origin>\n"),
        QStringLiteral("not a gamut file"),
        QString::fromLatin1(GamutFileBytes({250, 0.95, 0.32, 590, 0.19, 0.7, 60, 0.14, 0.05, 900, 0.31, 0.33}, after)),
        QString::fromLatin1(QByteArray(whole).replace("    <wy>0.329</wy>\n", "")),
        QString::fromLatin1(QByteArray(whole).replace("<gx>0.2</gx>", "<gx>abc</gx>")),
        QString::fromLatin1(QByteArray(whole).replace("<bb>50</bb>", "<bb></bb>")),
        QString::fromLatin1(whole.left(whole.size() - 40)),
    };
    const QStringList reasons = {
        notGamut,
        notGamut,
        QStringLiteral("A value is out of range: Lv takes 0 to 9999, x 0 to 0.8 and y 0 to 0.9."),
        QStringLiteral("A field of the gamut data is missing."),
        noNumber,
        noNumber,
        QStringLiteral("The file is cut short or damaged."),
    };
    ASSERT_EQ(reasons.size(), bad.size());
    for (const QString& file : bad.mid(3))
        ASSERT_NE(file.toLatin1(), whole);
    for (int i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        const QString path = TestFolder() + QStringLiteral("/bad%1.tqcgf").arg(i);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bad.at(i).toUtf8());
        }
        const int before = run.LogLines().size();
        EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
        EXPECT_EQ(run.Ask(QStringLiteral("file open ") + path, QStringLiteral("file open ")),
                  QStringLiteral("file open queued"));
        EXPECT_EQ(run.Ask(QStringLiteral("press Import"), QStringLiteral("press Import")),
                  QStringLiteral("press Import clicked"));
        EXPECT_TRUE(tqtest::WaitUntil(
            [&]() {
                const QStringList lines = run.LogLines();
                for (int k = before; k < lines.size(); ++k) {
                    // The probe writes the line break as "\\n".
                    if (lines.at(k).startsWith(QLatin1String("msgbox-shown ")) &&
                        lines.at(k).contains(QStringLiteral("Fail to import the file.\\n") + reasons.at(i)))
                        return true;
                }
                return !run.Running();
            },
            kGamutWaitMs));
        EXPECT_TRUE(run.WaitForLine(QStringLiteral("msgbox-answered OK"), kGamutWaitMs));
        window = WaitForGamutDialog(run, [](const QStringList&) { return true; });
        EXPECT_EQ(GamutRows(window), written);
    }

    // The longest entry, chosen, reads whole in the drop-down.
    EXPECT_EQ(run.Ask(QStringLiteral("choose Brightness(from receiver)"), QStringLiteral("choose ")),
              QStringLiteral("choose Brightness(from receiver) chosen"));
    window = WaitForWindow(run, [](const QStringList& w) {
        return DropDownText(w) == QLatin1String("Brightness(from receiver)");
    });
    EXPECT_EQ(DropDownText(window), QStringLiteral("Brightness(from receiver)")) << window.join('\n').toStdString();

    // "Chroma(from receiver)": the cards report it at their next detection.
    EXPECT_EQ(run.Ask(QStringLiteral("choose Chroma(from receiver)"), QStringLiteral("choose ")),
              QStringLiteral("choose Chroma(from receiver) chosen"));
    ASSERT_TRUE(CloseGamutDialog(run));
    // The cards stay listed while it runs: the rows are chosen once it ended.
    ASSERT_TRUE(tqtest::DetectAndWait(run, kGamutWaitMs));
    list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 4; }, kGamutWaitMs);
    ASSERT_EQ(run.Ask(QStringLiteral("rows ") + pick, QStringLiteral("rows ")),
              QStringLiteral("rows %1 selected 2").arg(pick));
    window = OpenGamutDialog(run);
    EXPECT_EQ(DropDownText(window), QStringLiteral("Chroma(from receiver)"))
        << window.join('\n').toStdString();
    Shot(run, QStringLiteral("gamut-mode"));

    // Measure: our meter finds none and says so; the tables stay.
    // The measure button sits in the origin table's header.
    EXPECT_EQ(run.Ask(QStringLiteral("click BGTransparent | 16,10"), QStringLiteral("click ")),
              QStringLiteral("click BGTransparent | 16,10 clicked"));
    window = WaitForWindow(run, [](const QStringList& w) {
        return w.value(0).startsWith(QLatin1String("window CChromaMeasureDlg"));
    });
    EXPECT_TRUE(window.join('\n').contains(QLatin1String("| Failed to connect a colorimeter.")))
        << window.join('\n').toStdString();
    Shot(run, QStringLiteral("gamut-meter"));
    EXPECT_EQ(run.Ask(QStringLiteral("press OK"), QStringLiteral("press OK")), QStringLiteral("press OK clicked"));
    window = WaitForGamutDialog(run, [&](const QStringList& rows) { return rows == written; });
    EXPECT_EQ(GamutRows(window), written);
    ASSERT_TRUE(CloseGamutDialog(run));

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
