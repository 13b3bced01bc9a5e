// Protects the program's texts on a real display: the program on the
// virtual display, in a network namespace of its own with a chain of four
// simulated cards and a cabinet library holding a fixture package, started
// on the chain's adapter. The four cards configured (every progress cell
// "Succeeded"), the module serial-number dialog (its view choice showing
// the whole view name) and the meter's measurement dialog are pictured in
// English, the list and the module dialog again in Chinese, then the About
// box in Chinese and in English. A picture of the whole display is saved per
// state, for the reviewer's eye; what the pictures show is measured by the
// offscreen text-fit test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include "ProbeClient.h"
#include "ProgramRun.h"
#include "support/control/CabinetPackFixture.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 30000;
const QString kFitChain = QStringLiteral("fit");
constexpr int kFitSerialColumn = 2;
constexpr int kFitProgressColumn = 5;

class TextFitEndToEnd : public tqtest::DisplayRunTest {
protected:
    // A picture of the whole display (windows of their own included).
    static void Screen(ProgramRun& run, const QString& name)
    {
        const QString shot = QStringLiteral(TQ_SHOT_FOLDER "/") + name + QStringLiteral(".png");
        QDir().mkpath(QStringLiteral(TQ_SHOT_FOLDER));
        QFile::remove(shot);
        EXPECT_EQ(run.Ask(QStringLiteral("screen ") + shot, QStringLiteral("screen "), 10000),
                  QStringLiteral("screen %1 ok").arg(shot));
        EXPECT_FALSE(QImage(shot).isNull());
    }

    static QStringList WaitForClass(ProgramRun& run, const QString& windowClass)
    {
        return tqtest::WaitForWindow(
            run, [&](const QStringList& w) { return w.value(0).startsWith(QStringLiteral("window ") + windowClass); },
            kWaitMs);
    }

    // Closes the active dialog with Escape; true once it is no longer the
    // active window. A dialog still reading its card refuses to close, so
    // Escape is pressed again, a few times at most.
    static bool CloseDialog(ProgramRun& run, const QString& dialogClass)
    {
        const QString shown = QStringLiteral("window ") + dialogClass;
        for (int attempt = 0; attempt < 5; ++attempt) {
            run.Ask(QStringLiteral("key Escape"), QStringLiteral("key "));
            if (tqtest::WaitUntil(
                    [&]() { return !tqtest::Window(run).value(0).startsWith(shown) || !run.Running(); }, 5000))
                return true;
        }
        return false;
    }

    static bool Select(ProgramRun& run, const QStringList& serials)
    {
        const QString keys = serials.join(QLatin1Char(';'));
        return run.Ask(QStringLiteral("rows ") + keys, QStringLiteral("rows "), 10000) ==
               QStringLiteral("rows %1 selected %2").arg(keys).arg(serials.size());
    }

    static QStringList ProgressCells(const SCardList& list)
    {
        QStringList cells;
        for (const QStringList& row : list.rows)
            cells << row.value(kFitProgressColumn);
        return cells;
    }

    // The text the module dialog's view choice shows (a drop-down whose
    // menu holds the two views).
    static QString ViewChoice(const QStringList& window, const QString& front, const QString& back)
    {
        for (const QString& line : window) {
            if (line.startsWith(QLatin1String("w dropdown ")) &&
                line.section(QStringLiteral(" | "), 2, 2) == front + QLatin1Char(';') + back)
                return line.section(QStringLiteral(" | "), 1, 1);
        }
        return QString();
    }

    // The module serial-number dialog of one card, its view choice checked
    // and pictured.
    static void ModuleSerials(ProgramRun& run, const QString& entry, const QString& front, const QString& back,
                              const QString& name)
    {
        ASSERT_TRUE(tqtest::TriggerMenu(run, entry));
        const QStringList window = WaitForClass(run, QStringLiteral("CRWModuleUIDDialog"));
        ASSERT_TRUE(window.value(0).startsWith(QLatin1String("window CRWModuleUIDDialog")))
            << window.join('\n').toStdString();
        const QString shown = ViewChoice(window, front, back);
        EXPECT_TRUE(shown == front || shown == back) << "the whole view name, not " << shown.toStdString();
        Screen(run, name);
        EXPECT_TRUE(CloseDialog(run, QStringLiteral("CRWModuleUIDDialog")));
    }

    // The About box pictured. It is not modal and hides only when it loses
    // the focus, which other programs on the test display may hold: what
    // follows it works through the menus alone.
    static void About(ProgramRun& run, const QString& entry, const QString& name)
    {
        ASSERT_TRUE(tqtest::TriggerMenu(run, entry));
        const QStringList window = WaitForClass(run, QStringLiteral("CAboutDialog"));
        ASSERT_TRUE(window.value(0).startsWith(QLatin1String("window CAboutDialog"))) << window.join('\n').toStdString();
        Screen(run, name);
    }
};

TEST_F(TextFitEndToEnd, ListDialogsAndMeterInBothLanguages)
{
    ProgramRun run(place, QStringLiteral("textfit"));
    ASSERT_TRUE(run.HasNamespace());
    tqtest::SFixturePackage package;
    package.cabinets.front().cardType = 33;
    const QString library = place.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/CabinetLibrary/");
    ASSERT_TRUE(QDir().mkpath(library));
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(library + QStringLiteral("fixture.cbp"), package));

    ASSERT_TRUE(run.StartCardChain(kFitChain, 4));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kFitChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    SCardList list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 4; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), 4) << run.StandardError().toStdString();
    QStringList serials;
    for (const QStringList& row : list.rows)
        serials << row.value(kFitSerialColumn);

    // All four configured without the parameter sends: "Succeeded" in every
    // progress cell, the list taking clicks again once the detection that
    // ends the configuration has listed the cards.
    ASSERT_TRUE(Select(run, serials));
    ASSERT_EQ(run.Ask(QStringLiteral("choose CabinetTypeDropDown | P2.6"), QStringLiteral("choose ")),
              QStringLiteral("choose CabinetTypeDropDown | P2.6 chosen"));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure cabinet parameters")));
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure")));
    const QString succeeded = QStringLiteral("4 100 Succeeded");
    const QStringList everyCard = {succeeded, succeeded, succeeded, succeeded};
    list = tqtest::WaitForCardList(
        run, [&](const SCardList& l) { return l.enabled && ProgressCells(l) == everyCard; }, 60000);
    EXPECT_EQ(ProgressCells(list), everyCard);
    EXPECT_TRUE(list.enabled);
    Screen(run, QStringLiteral("english-cards"));

    ASSERT_TRUE(Select(run, {serials.at(0)}));
    ModuleSerials(run, QStringLiteral("Tools/Read/Write module S/N..."), QStringLiteral("View from front"),
                  QStringLiteral("View from back"), QStringLiteral("english-module-serials"));

    // The meter, from the gamut dialog's origin table: our meter finds none.
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Tools/Read/Write cabinet gamut data...")));
    ASSERT_TRUE(WaitForClass(run, QStringLiteral("CRWChromaDataDialog")).value(0).startsWith(
        QLatin1String("window CRWChromaDataDialog")));
    EXPECT_EQ(run.Ask(QStringLiteral("click BGTransparent | 16,10"), QStringLiteral("click ")),
              QStringLiteral("click BGTransparent | 16,10 clicked"));
    const QStringList meter = WaitForClass(run, QStringLiteral("CChromaMeasureDlg"));
    EXPECT_TRUE(meter.join('\n').contains(QLatin1String("| Failed to connect a colorimeter.")))
        << meter.join('\n').toStdString();
    Screen(run, QStringLiteral("english-meter"));
    EXPECT_EQ(run.Ask(QStringLiteral("press OK"), QStringLiteral("press OK")), QStringLiteral("press OK clicked"));
    ASSERT_TRUE(WaitForClass(run, QStringLiteral("CRWChromaDataDialog")).value(0).startsWith(
        QLatin1String("window CRWChromaDataDialog")));
    EXPECT_TRUE(CloseDialog(run, QStringLiteral("CRWChromaDataDialog")));

    // Chinese: the list with all four selected, the About box, the module
    // dialog.
    ASSERT_TRUE(tqtest::TriggerMenu(run, QString::fromUtf8("语言/中文")));
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() { return tqtest::MenuTitles(tqtest::Menus(run)).contains(QString::fromUtf8("帮助")) || !run.Running(); },
        kWaitMs));
    ASSERT_TRUE(Select(run, serials));
    Screen(run, QStringLiteral("chinese-cards"));
    ASSERT_TRUE(Select(run, {serials.at(0)}));
    ModuleSerials(run, QString::fromUtf8("工具/读/写模组S/N..."), QString::fromUtf8("正视图"),
                  QString::fromUtf8("背视图"), QStringLiteral("chinese-module-serials"));

    // Last, the About box in both languages (the same box shown again).
    About(run, QString::fromUtf8("帮助/关于"), QStringLiteral("chinese-about"));
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Language/English")));
    EXPECT_TRUE(tqtest::WaitUntil(
        [&]() { return tqtest::MenuTitles(tqtest::Menus(run)).contains(QStringLiteral("Help")) || !run.Running(); },
        kWaitMs));
    About(run, QStringLiteral("Help/About"), QStringLiteral("english-about"));

    tqtest::CloseProgram(run);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
