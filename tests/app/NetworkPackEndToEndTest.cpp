// Protects a cabinet pack's way in network-interface mode end to end: the
// real program on a virtual display, in a network namespace of its own
// with a chain of four simulated cards and a fresh HOME, started on the
// chain's adapter (no processor, only the stand-in for the adapter's
// cards). "Settings/Cabinet library..." -> "Manage packs" -> Add, answered
// with a package file: the pack is listed, in the library and its folder,
// and no failure is told. All four cards then configured with the pack's
// type, whose receiving-card parameter file is no parameter file: a
// message says the parameters were not sent and why, the card rows keep
// what they showed, and the panel keeps the chosen type. A pack whose
// cabinet type holds a pixel count no card drives, and one whose type's
// receiving-card parameter file is for cards of another size, are refused
// at Add with their reasons, and nothing of them is kept. A picture is
// saved per state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>

#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/SavedParameterPackage.h"
#include "tqcommon/Guid.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 30000;
constexpr int kCards = 4;
const QString kChain = QStringLiteral("netpack");

// The package header's Add button.
const QString kAddButton = tqtest::PackageHeaderButton(0);

class NetworkPackEndToEnd : public tqtest::DisplayRunTest {
protected:
    static void Shot(ProgramRun& run, const QString& name, const QString& windowClass = QString())
    {
        const QString shot = QStringLiteral(TQ_SHOT_FOLDER "/") + name + QStringLiteral(".png");
        QDir().mkpath(QStringLiteral(TQ_SHOT_FOLDER));
        QFile::remove(shot);
        const QString selector = windowClass.isEmpty() ? QString() : windowClass + QStringLiteral(" | ");
        EXPECT_EQ(run.Ask(QStringLiteral("windowshot ") + selector + shot, QStringLiteral("windowshot "), 10000),
                  QStringLiteral("windowshot %1 ok").arg(shot));
        EXPECT_FALSE(QImage(shot).isNull());
    }

    static QStringList WaitForWindow(ProgramRun& run, const std::function<bool(const QStringList&)>& cond)
    {
        return tqtest::WaitForWindow(run, cond, kWaitMs);
    }

    // The rows a list of that class shows, each as its cells joined by " | ".
    static QStringList Rows(const QStringList& window, const QString& listClass)
    {
        QStringList rows;
        for (const QString& line : window) {
            if (line.startsWith(QLatin1String("w row ")) && line.section(QStringLiteral(" | "), 0, 0).contains(listClass))
                rows << line.section(QStringLiteral(" | "), 1, -2);
        }
        return rows;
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

    static QStringList BoxesShown(ProgramRun& run) { return run.LogLines().filter(QStringLiteral("msgbox-shown ")); }
};

TEST_F(NetworkPackEndToEnd, PackImportedAndConfigurationWithItsInvalidParameterFileTellsWhy)
{
    const tqtest::SFixturePackage package;
    const QString packageFile = TestFolder() + QStringLiteral("/stage.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(packageFile, package));
    const QString idText = QString::fromStdString(tq::GuidToText(package.id));
    const QString libraryFolder = place.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/CabinetLibrary/");

    ProgramRun run(place, QStringLiteral("netpack"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(kChain, kCards));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    SCardList list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == kCards; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), kCards) << run.StandardError().toStdString();

    // The import: listed, kept, and no failure told.
    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Settings/Cabinet library...")));
    QStringList window = WaitForWindow(run, [](const QStringList& w) {
        return w.value(0).startsWith(QLatin1String("window CCabinetLibraryDialog"));
    });
    ASSERT_TRUE(window.value(0).startsWith(QLatin1String("window CCabinetLibraryDialog"))) << window.join('\n').toStdString();
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Manage packs")));
    WaitForWindow(run, [](const QStringList& w) { return w.contains(QStringLiteral("w button QPushButton | Back | enabled | -")); });
    EXPECT_EQ(run.Ask(QStringLiteral("file open ") + packageFile, QStringLiteral("file open ")),
              QStringLiteral("file open queued"));
    EXPECT_EQ(run.Ask(kAddButton, QStringLiteral("click ")), kAddButton + QStringLiteral(" clicked"));
    window = WaitForWindow(run, [](const QStringList& w) { return !Rows(w, QStringLiteral("CPackageTreeView")).isEmpty(); });
    const QStringList packs = Rows(window, QStringLiteral("CPackageTreeView"));
    ASSERT_EQ(packs.size(), 1) << window.join('\n').toStdString();
    EXPECT_TRUE(packs.front().startsWith(QStringLiteral("Stage line | "))) << packs.front().toStdString();
    // One more round through the probe: a box the import raised is shown by now.
    EXPECT_EQ(tqtest::AskBlock(run, QStringLiteral("library"), QStringLiteral("library-end")),
              QStringList{QStringLiteral("library-pack %1 | Stage line").arg(idText)});
    EXPECT_TRUE(window.value(0).startsWith(QLatin1String("window CCabinetLibraryDialog"))) << window.value(0).toStdString();
    EXPECT_TRUE(BoxesShown(run).isEmpty()) << BoxesShown(run).join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(libraryFolder + idText + QStringLiteral(".cbp")));
    Shot(run, QStringLiteral("pack-imported"));
    EXPECT_EQ(run.Ask(QStringLiteral("key Escape"), QStringLiteral("key ")), QStringLiteral("key Escape sent"));
    window = WaitForWindow(run, [](const QStringList& w) { return w.value(0).startsWith(QLatin1String("window CVelmoraTQ")); });
    ASSERT_TRUE(window.value(0).startsWith(QLatin1String("window CVelmoraTQ"))) << window.value(0).toStdString();

    // All four cards, the pack's type, the parameters sent too.
    const QStringList serials = tqtest::ColumnCells(list, QStringLiteral("S/N"));
    const QString selection = serials.join(QLatin1Char(';'));
    ASSERT_EQ(run.Ask(QStringLiteral("rows ") + selection, QStringLiteral("rows "), 10000),
              QStringLiteral("rows %1 selected 4").arg(selection));
    ASSERT_EQ(run.Ask(QStringLiteral("choose CabinetTypeDropDown | P2.6"), QStringLiteral("choose "), 10000),
              QStringLiteral("choose CabinetTypeDropDown | P2.6 chosen"));
    if (MainLine(run, QStringLiteral("Configure cabinet parameters")).contains(QLatin1String("| unchecked"))) {
        ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure cabinet parameters")));
    }
    EXPECT_TRUE(MainLine(run, QStringLiteral("Configure cabinet parameters")).endsWith(QLatin1String("| checked")))
        << MainLine(run, QStringLiteral("Configure cabinet parameters")).toStdString();
    list = tqtest::CardList(run);
    const QStringList progressBefore = tqtest::ColumnCells(list, QStringLiteral("Progress"));
    ASSERT_EQ(progressBefore.size(), kCards) << list.titles.join(',').toStdString();
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Configure")));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox-shown "), 60000)) << run.StandardError().toStdString();
    const QString box = run.LineStarting(QStringLiteral("msgbox-shown "));
    EXPECT_TRUE(box.contains(QStringLiteral("The cabinet parameters were not sent to the receiving cards.")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("The receiving-card parameter file of P2.6 is invalid: it does not load.")))
        << box.toStdString();
    Shot(run, QStringLiteral("configure-refused"));
    EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox ")), QStringLiteral("msgbox OK queued"));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox-answered OK"), kWaitMs));

    // Refused before anything was sent: the rows show what they showed.
    list = tqtest::CardList(run);
    EXPECT_EQ(tqtest::ColumnCells(list, QStringLiteral("Progress")).join(',').toStdString(),
              progressBefore.join(',').toStdString());

    // The choice stays for another try.
    const QString type = MainLine(run, QStringLiteral("CabinetTypeDropDown"));
    EXPECT_TRUE(type.contains(QStringLiteral(" | P2.6 | "))) << type.toStdString();
    EXPECT_TRUE(MainLine(run, QStringLiteral("Configure")).contains(QLatin1String("| enabled")))
        << MainLine(run, QStringLiteral("Configure")).toStdString();
    tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), QStringLiteral("configure-type-kept"));

    tqtest::CloseProgram(run);
}

// A pack whose cabinet type holds a pixel count no card can drive, and one
// whose type is 4096 x 96 pixels while its receiving-card parameter file is
// for cards of 160 x 96: Add says it was not imported and why, and nothing
// of it is kept (not listed, not in the library, no file in the library
// folder).
TEST_F(NetworkPackEndToEnd, PacksTheCardsCannotTakeAreRefusedWithTheirReasons)
{
    tqtest::SFixturePackage wide;
    wide.cabinets[0].physical = {{QStringLiteral("HorizontalPixels"), QStringLiteral("99999")},
                                 {QStringLiteral("VerticalPixels"), QStringLiteral("96")}};
    tqtest::SFixturePackage otherCards;
    otherCards.cabinets[0].parameters = tqtest::SavedParameterPackage(160, 96);
    otherCards.cabinets[0].physical = {{QStringLiteral("HorizontalPixels"), QStringLiteral("4096")},
                                       {QStringLiteral("VerticalPixels"), QStringLiteral("96")}};
    ASSERT_FALSE(otherCards.cabinets[0].parameters.isEmpty());
    const struct {
        const char* file;
        const tqtest::SFixturePackage& package;
        QString reason;
        const char* shot;
    } packs[] = {
        {"wide.cbp", wide,
         QStringLiteral("The cabinet type P2.6 gives HorizontalPixels as 99999; it must lie between 1 and 4096."),
         "wide-pack-refused"},
        {"othercards.cbp", otherCards,
         QStringLiteral("The cabinet type P2.6 is 4096 x 96 pixels, but its receiving-card parameter file is for "
                        "cards of 160 x 96 pixels."),
         "other-cards-pack-refused"},
    };
    const QString libraryFolder = place.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/CabinetLibrary/");

    ProgramRun run(place, QStringLiteral("widepack"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(kChain, kCards));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();

    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Settings/Cabinet library...")));
    QStringList window = WaitForWindow(run, [](const QStringList& w) {
        return w.value(0).startsWith(QLatin1String("window CCabinetLibraryDialog"));
    });
    ASSERT_TRUE(window.value(0).startsWith(QLatin1String("window CCabinetLibraryDialog"))) << window.join('\n').toStdString();
    ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Manage packs")));
    WaitForWindow(run, [](const QStringList& w) { return w.contains(QStringLiteral("w button QPushButton | Back | enabled | -")); });
    for (const auto& pack : packs) {
        SCOPED_TRACE(pack.file);
        const QString packageFile = TestFolder() + QStringLiteral("/") + QLatin1String(pack.file);
        ASSERT_TRUE(tqtest::WriteFixturePackageFile(packageFile, pack.package));
        EXPECT_EQ(run.Ask(QStringLiteral("file open ") + packageFile, QStringLiteral("file open ")),
                  QStringLiteral("file open queued"));
        // The box this Add opens: the first one the log gains after the click.
        const QString box = run.Ask(kAddButton, QStringLiteral("msgbox-shown "), kWaitMs);
        ASSERT_FALSE(box.isEmpty()) << run.StandardError().toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("Failed to import the cabinet pack."))) << box.toStdString();
        EXPECT_TRUE(box.contains(pack.reason)) << box.toStdString();
        Shot(run, QLatin1String(pack.shot));
        const QString answered = run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox-answered "), kWaitMs);
        ASSERT_TRUE(answered.startsWith(QLatin1String("msgbox-answered OK"))) << answered.toStdString();

        window = tqtest::Window(run);
        EXPECT_TRUE(Rows(window, QStringLiteral("CPackageTreeView")).isEmpty()) << window.join('\n').toStdString();
        EXPECT_TRUE(tqtest::AskBlock(run, QStringLiteral("library"), QStringLiteral("library-end")).isEmpty());
        const QStringList files =
            QDir(libraryFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        EXPECT_TRUE(files.isEmpty()) << files.join(',').toStdString();
    }
    tqtest::CloseProgram(run);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
