// Protects the cabinet library dialog and the About box end to end: the
// real program on a virtual display, in a network namespace of its own
// with a fresh HOME. "Settings/Cabinet library..." opens the dialog with an
// empty library; in "Manage packs" the header's Add button, answered with a
// package file, brings the package into the list, its cabinet types into
// the type tree and its package file into the library folder; Export
// writes the package's bytes where the operator chose; Delete, answered
// Yes, empties the list and the library folder. "Help/About" shows the
// built-in build texts, and after a restart with a "versioninfo.xml" in the
// configuration folder its revision and its commit time in local time. A
// picture is saved per state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>

#include "ProbeClient.h"
#include "ProgramRun.h"
#include "support/control/CabinetPackFixture.h"
#include "tqcommon/Guid.h"

namespace {

using tqtest::ProgramRun;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 15000;

class CabinetLibraryEndToEnd : public tqtest::ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display (run under the xvfb fixture)";
        documents = place.home + QStringLiteral("/Documents");
        libraryFolder = documents + QStringLiteral("/Halvane/VelmoraTQ/CabinetLibrary/");
        configFolder = documents + QStringLiteral("/Halvane/VelmoraTQ/Config/");
    }

    void StartAndWait(ProgramRun& run)
    {
        run.Start({}, {QStringLiteral("TZ=Asia/Shanghai")});
        ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    }

    static void Close(ProgramRun& run)
    {
        run.Command(QStringLiteral("close"));
        ASSERT_TRUE(run.WaitForExit(20000));
        EXPECT_TRUE(run.ExitedNormally());
        EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    }

    // A picture of the active window, or of the first window of a class.
    static void Shot(ProgramRun& run, const QString& name, const QString& windowClass = QString())
    {
        const QString shot = QStringLiteral(TQ_SHOT_FOLDER "/") + name + QStringLiteral(".png");
        QDir().mkpath(QStringLiteral(TQ_SHOT_FOLDER));
        QFile::remove(shot);
        const QString selector = windowClass.isEmpty() ? QString() : windowClass + QStringLiteral(" | ");
        EXPECT_EQ(run.Ask(QStringLiteral("windowshot ") + selector + shot, QStringLiteral("windowshot ")),
                  QStringLiteral("windowshot %1 ok").arg(shot));
        EXPECT_FALSE(QImage(shot).isNull());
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

    static QStringList Labels(const QStringList& window)
    {
        QStringList labels;
        for (const QString& line : window) {
            if (line.startsWith(QLatin1String("w label ")))
                labels << line.section(QStringLiteral(" | "), 1);
        }
        return labels;
    }

    // Waits until the active window's report satisfies the condition.
    static QStringList WaitForWindow(ProgramRun& run, const std::function<bool(const QStringList&)>& cond)
    {
        QStringList window;
        tqtest::WaitUntil(
            [&]() {
                window = tqtest::Window(run);
                return cond(window) || !run.Running();
            },
            kWaitMs);
        return window;
    }

    // Opens the About box from the menu; its report once it shows that label.
    static QStringList OpenAbout(ProgramRun& run, const QString& label)
    {
        QStringList about;
        if (!tqtest::TriggerMenu(run, QStringLiteral("Help/About"))) {
            ADD_FAILURE() << "Help/About could not be triggered";
            return about;
        }
        tqtest::WaitUntil(
            [&]() {
                about = tqtest::AskBlock(run, QStringLiteral("window of CAboutDialog"), QStringLiteral("window-end"));
                return Labels(about).contains(label) || !run.Running();
            },
            kWaitMs);
        return about;
    }

    QStringList LibraryFolderEntries() const
    {
        return QDir(libraryFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QString documents;
    QString libraryFolder;
    QString configFolder;
};

TEST_F(CabinetLibraryEndToEnd, PacksAddedExportedAndDeletedThroughTheDialogAndTheAboutBox)
{
    const QString input = TestFolder() + QStringLiteral("/input");
    const QString output = TestFolder() + QStringLiteral("/output");
    ASSERT_TRUE(QDir().mkpath(input));
    ASSERT_TRUE(QDir().mkpath(output));
    const tqtest::SFixturePackage package;
    const QString packageFile = input + QStringLiteral("/stage.cbp");
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(packageFile, package));
    // The file's own bytes: a pack built again a moment later carries
    // another time in its archive entries.
    QFile written(packageFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    ASSERT_FALSE(bytes.isEmpty());
    const QString idText = QString::fromStdString(tq::GuidToText(package.id));

    {
        ProgramRun run(place, QStringLiteral("library"));
        StartAndWait(run);
        ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Settings/Cabinet library...")));
        QStringList window = WaitForWindow(run, [](const QStringList& w) {
            return w.value(0).startsWith(QLatin1String("window CCabinetLibraryDialog"));
        });
        ASSERT_TRUE(window.value(0).startsWith(QLatin1String("window CCabinetLibraryDialog"))) << window.join('\n').toStdString();
        EXPECT_TRUE(Labels(window).contains(QStringLiteral("Cabinet library"))) << window.join('\n').toStdString();
        EXPECT_TRUE(window.contains(QStringLiteral("w button QPushButton | Manage packs | enabled | -")))
            << window.join('\n').toStdString();
        EXPECT_TRUE(Labels(window).contains(QStringLiteral("Source pack")));
        EXPECT_TRUE(Rows(window, QStringLiteral("CLibraryTreeView")).isEmpty());
        Shot(run, QStringLiteral("library-empty"));

        ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Manage packs")));
        window = WaitForWindow(run, [](const QStringList& w) {
            return w.contains(QStringLiteral("w button QPushButton | Back | enabled | -"));
        });
        EXPECT_TRUE(window.contains(QStringLiteral("w button QPushButton | Back | enabled | -")));
        EXPECT_TRUE(Rows(window, QStringLiteral("CPackageTreeView")).isEmpty());

        // Add, answered with the package file.
        EXPECT_EQ(run.Ask(QStringLiteral("file open ") + packageFile, QStringLiteral("file open ")),
                  QStringLiteral("file open queued"));
        EXPECT_EQ(run.Ask(tqtest::PackageHeaderButton(0), QStringLiteral("click ")), tqtest::PackageHeaderButton(0) + QStringLiteral(" clicked"));
        window = WaitForWindow(run, [](const QStringList& w) { return !Rows(w, QStringLiteral("CPackageTreeView")).isEmpty(); });
        const QStringList packs = Rows(window, QStringLiteral("CPackageTreeView"));
        ASSERT_EQ(packs.size(), 1) << window.join('\n').toStdString();
        EXPECT_TRUE(packs.front().startsWith(QStringLiteral("Stage line | "))) << packs.front().toStdString();
        EXPECT_TRUE(run.HasLine(QStringLiteral("file-question open | Add... |  | *.cbp -> ") + packageFile));
        EXPECT_TRUE(LibraryFolderEntries().contains(idText + QStringLiteral(".cbp"))) << LibraryFolderEntries().join(',').toStdString();

        // The pack made current: its cabinet types below.
        EXPECT_EQ(run.Ask(QStringLiteral("rows CPackageTreeView | Stage line"), QStringLiteral("rows ")),
                  QStringLiteral("rows CPackageTreeView | Stage line selected 1"));
        window = WaitForWindow(run, [](const QStringList& w) { return !Rows(w, QStringLiteral("CCabinetTreeView")).isEmpty(); });
        const QStringList types = Rows(window, QStringLiteral("CCabinetTreeView"));
        ASSERT_EQ(types.size(), 3) << window.join('\n').toStdString();
        EXPECT_TRUE(types.at(1).startsWith(QStringLiteral("p1.9 | "))) << types.join('\n').toStdString();
        EXPECT_TRUE(types.at(2).startsWith(QStringLiteral("P2.6 | "))) << types.join('\n').toStdString();
        Shot(run, QStringLiteral("pack-added"));

        // Back in the library view: the pack's types under their maker, the
        // one pack of a type shown as its source, with nothing to choose.
        ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Back")));
        EXPECT_EQ(run.Ask(QStringLiteral("rows CLibraryTreeView | P2.6"), QStringLiteral("rows ")),
                  QStringLiteral("rows CLibraryTreeView | P2.6 selected 1"));
        window = WaitForWindow(run, [](const QStringList& w) {
            return w.contains(QStringLiteral("w button CDropDownCombox#DropDownBtn | Stage lineV3.1 | disabled | -"));
        });
        EXPECT_TRUE(window.contains(QStringLiteral("w button CDropDownCombox#DropDownBtn | Stage lineV3.1 | disabled | -")))
            << window.join('\n').toStdString();
        const QStringList library = Rows(window, QStringLiteral("CLibraryTreeView"));
        ASSERT_EQ(library.size(), 3) << window.join('\n').toStdString();
        EXPECT_TRUE(library.at(2).startsWith(QStringLiteral("P2.6 | V3.1 | "))) << library.at(2).toStdString();
        Shot(run, QStringLiteral("library-with-pack"));
        ASSERT_TRUE(tqtest::Press(run, QStringLiteral("Manage packs")));
        EXPECT_EQ(run.Ask(QStringLiteral("rows CPackageTreeView | Stage line"), QStringLiteral("rows ")),
                  QStringLiteral("rows CPackageTreeView | Stage line selected 1"));

        // Export into a folder of the operator's choice.
        const QString exported = output + QStringLiteral("/copy.of.stage.cbp");
        EXPECT_EQ(run.Ask(QStringLiteral("file save ") + exported, QStringLiteral("file save ")),
                  QStringLiteral("file save queued"));
        EXPECT_EQ(run.Ask(tqtest::PackageHeaderButton(2), QStringLiteral("click ")), tqtest::PackageHeaderButton(2) + QStringLiteral(" clicked"));
        ASSERT_TRUE(tqtest::WaitUntil([&]() { return QFile(exported).size() == bytes.size(); }, kWaitMs));
        EXPECT_TRUE(run.HasLine(QStringLiteral("file-question save | Export... | ") + place.home +
                                QStringLiteral("/Desktop/Stage line | File(*.cbp) -> ") + exported));
        QFile copy(exported);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), bytes);
        EXPECT_EQ(QDir(output).entryList(QDir::Files), QStringList{QStringLiteral("copy.of.stage.cbp")});

        // Delete, answered Yes.
        EXPECT_EQ(run.Ask(QStringLiteral("msgbox Yes"), QStringLiteral("msgbox Yes")), QStringLiteral("msgbox Yes queued"));
        EXPECT_EQ(run.Ask(tqtest::PackageHeaderButton(1), QStringLiteral("click ")), tqtest::PackageHeaderButton(1) + QStringLiteral(" clicked"));
        ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox-answered Yes"), kWaitMs)) << run.StandardError().toStdString();
        window = WaitForWindow(run, [](const QStringList& w) {
            return w.value(0).startsWith(QLatin1String("window CCabinetLibraryDialog")) &&
                   Rows(w, QStringLiteral("CPackageTreeView")).isEmpty();
        });
        EXPECT_TRUE(Rows(window, QStringLiteral("CPackageTreeView")).isEmpty()) << window.join('\n').toStdString();
        EXPECT_TRUE(Rows(window, QStringLiteral("CCabinetTreeView")).isEmpty());
        EXPECT_TRUE(LibraryFolderEntries().isEmpty()) << LibraryFolderEntries().join(',').toStdString();
        Shot(run, QStringLiteral("pack-deleted"));

        // Closed with Escape; the main window is active again.
        EXPECT_EQ(run.Ask(QStringLiteral("key Escape"), QStringLiteral("key ")), QStringLiteral("key Escape sent"));
        window = WaitForWindow(run, [](const QStringList& w) { return w.value(0).startsWith(QLatin1String("window CVelmoraTQ")); });
        EXPECT_TRUE(window.value(0).startsWith(QLatin1String("window CVelmoraTQ"))) << window.value(0).toStdString();

        // About, without a version file: the built-in texts.
        const QStringList about = OpenAbout(run, QStringLiteral("5613"));
        const QStringList labels = Labels(about);
        EXPECT_TRUE(labels.contains(QStringLiteral("5613"))) << about.join('\n').toStdString();
        EXPECT_TRUE(labels.contains(QStringLiteral("2022-06-8T01:23:02.458691Z")));
        EXPECT_TRUE(labels.contains(QStringLiteral("Build number")));
        Shot(run, QStringLiteral("about-built-in"), QStringLiteral("CAboutDialog"));
        Close(run);
    }

    // A version file placed before the start.
    ASSERT_TRUE(QDir().mkpath(configFolder));
    QFile version(configFolder + QStringLiteral("versioninfo.xml"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("<?xml version=\"1.0\"?>\n<info>\n  <entry revision=\"6021\">\n    <commit>\n"
                  "      <date>2023-03-14T07:05:09.123456Z</date>\n    </commit>\n  </entry>\n</info>\n");
    version.close();
    ProgramRun run(place, QStringLiteral("about"));
    StartAndWait(run);
    const QStringList about = OpenAbout(run, QStringLiteral("6021"));
    EXPECT_TRUE(Labels(about).contains(QStringLiteral("6021"))) << about.join('\n').toStdString();
    EXPECT_TRUE(Labels(about).contains(QStringLiteral("2023-03-14 15:05:09")));
    Shot(run, QStringLiteral("about-version"), QStringLiteral("CAboutDialog"));
    Close(run);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
