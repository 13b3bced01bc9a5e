// Protects the menu bar end to end: the real program on a virtual display,
// in a network namespace of its own with a chain of four simulated cards
// and a fresh HOME whose cabinet library folder holds a package beside
// broken ones (cut short, not an archive, a member outside the package, a
// pipe). The package is in the library once the window is up and the broken
// ones are not; with the chain's adapter chosen in the tool bar the two
// calibration-data entries are enabled once the four cards are counted;
// Processor mode shows the tool bar's processor choice and, like the
// temperature unit, is still set after a restart; Network interface mode
// goes back; 中文 retitles every menu and the tool bar, English back; the
// user manual of each language reaches the desktop's opener (a recording
// xdg-open first on PATH) as one file URL, and a missing one is told in a
// message naming the file; closing ends the program with 0
// and leaves no simulator running. A screenshot is saved per state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include <sys/stat.h>

#include "ProbeClient.h"
#include "ProgramRun.h"
#include "ProgramShot.h"
#include "support/control/CabinetPackFixture.h"
#include "tqcommon/Guid.h"

namespace {

using tqtest::ProgramRun;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 30000;

class MenuBarEndToEnd : public tqtest::ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display (run under the xvfb fixture)";
        documents = place.home + QStringLiteral("/Documents");
        opened = place.home + QStringLiteral("/opened");
        bin = place.home + QStringLiteral("/bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        QFile opener(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$TQ_TEST_OPENED\"; done\n"
                     "echo end >> \"$TQ_TEST_OPENED\"\n");
        opener.close();
        ASSERT_TRUE(opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner));
    }

    QStringList Environment() const
    {
        return {QStringLiteral("PATH=") + bin + QLatin1Char(':') + qEnvironmentVariable("PATH"),
                QStringLiteral("TQ_TEST_OPENED=") + opened};
    }

    void StartAndWait(ProgramRun& run)
    {
        run.Start({}, Environment());
        ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    }

    static void Shot(ProgramRun& run, const QString& name)
    {
        tqtest::TakeShot(run, QStringLiteral(TQ_SHOT_FOLDER), name);
    }

    // A picture of a menu of the bar, opened.
    static void MenuShot(ProgramRun& run, const QString& title, const QString& name)
    {
        const QString shot = QStringLiteral(TQ_SHOT_FOLDER "/") + name + QStringLiteral(".png");
        QFile::remove(shot);
        EXPECT_EQ(run.Ask(QStringLiteral("menushot %1 | %2").arg(title, shot), QStringLiteral("menushot ")),
                  QStringLiteral("menushot %1 ok").arg(shot));
        EXPECT_FALSE(QImage(shot).isNull());
    }

    static void Close(ProgramRun& run)
    {
        run.Command(QStringLiteral("close"));
        ASSERT_TRUE(run.WaitForExit(20000));
        EXPECT_TRUE(run.ExitedNormally());
        EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
    }

    // The packages of the cabinet library, as "<id> | <name>".
    static QStringList Library(ProgramRun& run)
    {
        QStringList packs;
        for (const QString& line : tqtest::AskBlock(run, QStringLiteral("library"), QStringLiteral("library-end"))) {
            if (line.startsWith(QLatin1String("library-pack ")))
                packs << line.mid(13);
        }
        return packs;
    }

    // The texts of the tool bar's labels the main window shows.
    static QStringList ToolBarLabels(ProgramRun& run)
    {
        QStringList labels;
        for (const QString& line : tqtest::Window(run, true)) {
            if (line.startsWith(QLatin1String("w label ")) && line.section(QStringLiteral(" | "), 0, 0).contains("CTQToolBar"))
                labels << line.section(QStringLiteral(" | "), 1);
        }
        return labels;
    }

    // Waits until the menus report holds the entry in that state.
    static bool WaitForEntry(ProgramRun& run, const QString& path, const QString& state)
    {
        return tqtest::WaitUntil([&]() { return tqtest::EntryState(tqtest::Menus(run), path) == state || !run.Running(); },
                                 kWaitMs) &&
               tqtest::EntryState(tqtest::Menus(run), path) == state;
    }

    // Opens the user manual from the menu; the arguments the opener got.
    QStringList OpenManual(ProgramRun& run, const QString& path)
    {
        QFile::remove(opened);
        if (!tqtest::TriggerMenu(run, path))
            return {};
        tqtest::WaitForFileLine(opened, QStringLiteral("end"), kWaitMs);
        QStringList arguments = tqtest::FileLines(opened);
        arguments.removeAll(QStringLiteral("end"));
        return arguments;
    }

    QString ManualUrl(const QString& file) const
    {
        return QString::fromLatin1(
            QUrl::fromLocalFile(documents + QStringLiteral("/Halvane/VelmoraTQ/Config/") + file).toEncoded());
    }

    QString documents;
    QString opened;
    QString bin;
};

TEST_F(MenuBarEndToEnd, PackagesModesUnitLanguagesAndManualThroughTheMenus)
{
    // The library folder: one package and the broken files beside it.
    const QString folder = documents + QStringLiteral("/Halvane/VelmoraTQ/CabinetLibrary/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const tqtest::SFixturePackage good;
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(folder + QStringLiteral("stage.cbp"), good));
    const QByteArray bytes = tqtest::FixturePackageBytes(good);
    ASSERT_FALSE(bytes.isEmpty());
    tqtest::SFixturePackage escaping;
    tq::GuidFromText("0A0B0C0D-1122-3344-5566778899AABBDD", escaping.id);
    escaping.name = QStringLiteral("Escaping");
    escaping.extraEntries = {{"../escaped.txt", "out"}};
    ASSERT_TRUE(tqtest::WriteFixturePackageFile(folder + QStringLiteral("escaping.cbp"), escaping));
    for (const auto& file : {std::make_pair("cut.cbp", bytes.left(bytes.size() / 2)),
                             std::make_pair("text.cbp", QByteArray("not an archive\n"))}) {
        QFile out(folder + QLatin1String(file.first));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.second);
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("pipe.cbp")).constData(), 0644), 0);
    const QString stageLine = QString::fromStdString(tq::GuidToText(good.id)) + QStringLiteral(" | Stage line");

    {
        ProgramRun run(place, QStringLiteral("first"));
        ASSERT_TRUE(run.StartCardChain(QStringLiteral("cards"), 4));
        StartAndWait(run);
        EXPECT_EQ(Library(run), QStringList{stageLine});
        EXPECT_FALSE(QFile::exists(documents + QStringLiteral("/Halvane/VelmoraTQ/escaped.txt")));

        // The chain's adapter, chosen in the tool bar once it is listed.
        QString entry;
        tqtest::WaitUntil(
            [&]() {
                for (const QString& line : tqtest::Window(run, true)) {
                    if (!line.startsWith(QLatin1String("w dropdown ")) || !line.contains("CTQToolBar"))
                        continue;
                    for (const QString& e : line.section(QStringLiteral(" | "), 2, 2).split(';')) {
                        if (e.startsWith(QLatin1String("Simulated receiving cards")))
                            entry = e;
                    }
                }
                return !entry.isEmpty() || !run.Running();
            },
            kWaitMs);
        ASSERT_FALSE(entry.isEmpty()) << run.StandardError().toStdString();
        EXPECT_EQ(run.Ask(QStringLiteral("choose ") + entry, QStringLiteral("choose ")),
                  QStringLiteral("choose %1 chosen").arg(entry));
        ASSERT_TRUE(run.WaitForCount(QStringLiteral(" Receiver count: 4"), kWaitMs)) << run.StandardError().toStdString();
        EXPECT_TRUE(WaitForEntry(run, QStringLiteral("Tools/Read/Write brightness calibration data"),
                                 QStringLiteral("enabled | - | submenu")));
        EXPECT_TRUE(WaitForEntry(run, QStringLiteral("Tools/Read/Write chroma calibration data"),
                                 QStringLiteral("enabled | - | submenu")));
        // No card is selected: the entries for one card stay off.
        EXPECT_EQ(tqtest::EntryState(tqtest::Menus(run), QStringLiteral("Tools/Read/Write module S/N...")),
                  QStringLiteral("disabled | -"));
        Shot(run, QStringLiteral("cards"));
        MenuShot(run, QStringLiteral("Tools"), QStringLiteral("cards-tools-menu"));

        ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Send mode/Processor mode")));
        EXPECT_TRUE(WaitForEntry(run, QStringLiteral("Send mode/Processor mode"), QStringLiteral("enabled | checked")));
        EXPECT_EQ(tqtest::EntryState(tqtest::Menus(run), QStringLiteral("Send mode/Network interface mode")),
                  QStringLiteral("enabled | unchecked"));
        EXPECT_EQ(ToolBarLabels(run), QStringList{QStringLiteral("Select processor")});
        Shot(run, QStringLiteral("processor-mode"));

        ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Settings/Show Fahrenheit(ºF)")));
        EXPECT_TRUE(WaitForEntry(run, QStringLiteral("Settings/Show Fahrenheit(ºF)"), QStringLiteral("enabled | checked")));
        Shot(run, QStringLiteral("fahrenheit"));
        Close(run);
        EXPECT_TRUE(run.StopCardChain(QStringLiteral("cards")));
    }

    ProgramRun run(place, QStringLiteral("second"));
    StartAndWait(run);
    const QStringList menus = tqtest::Menus(run);
    EXPECT_EQ(tqtest::EntryState(menus, QStringLiteral("Send mode/Processor mode")), QStringLiteral("enabled | checked"));
    EXPECT_EQ(tqtest::EntryState(menus, QStringLiteral("Settings/Show Fahrenheit(ºF)")),
              QStringLiteral("enabled | checked"));
    EXPECT_EQ(ToolBarLabels(run), QStringList{QStringLiteral("Select processor")});
    // The library's own copy of the package comes in again as the same one.
    EXPECT_EQ(Library(run), QStringList{stageLine});
    Shot(run, QStringLiteral("restarted"));

    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Send mode/Network interface mode")));
    EXPECT_TRUE(WaitForEntry(run, QStringLiteral("Send mode/Network interface mode"), QStringLiteral("enabled | checked")));
    EXPECT_EQ(ToolBarLabels(run), QStringList{QStringLiteral("Select network interface")});

    // Missing: a message names the file, the opener is not started.
    const QString manuals = documents + QStringLiteral("/Halvane/VelmoraTQ/Config/");
    const QString englishManual = manuals + QStringLiteral("Velmora TQ User Manual V1.2.pdf");
    ASSERT_FALSE(QFile::exists(englishManual));
    {
        QFile::remove(opened);
        const int before = run.LogLines().size();
        EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK")), QStringLiteral("msgbox OK queued"));
        ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Help/User manual")));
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
            kWaitMs);
        EXPECT_TRUE(shown.contains(QStringLiteral("The file %1 does not exist.").arg(englishManual))) << shown.toStdString();
        EXPECT_TRUE(run.WaitForLine(QStringLiteral("msgbox-answered OK"), kWaitMs));
        EXPECT_FALSE(QFile::exists(opened)) << "nothing handed to the desktop";
    }
    // There: one argument, the file's URL.
    const auto putManual = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0;
    };
    ASSERT_TRUE(putManual(englishManual));
    EXPECT_EQ(OpenManual(run, QStringLiteral("Help/User manual")),
              QStringList{ManualUrl(QStringLiteral("Velmora TQ User Manual V1.2.pdf"))});
    ASSERT_TRUE(putManual(manuals + QString::fromUtf8("Velmora TQ用户手册V1.2.pdf")));

    // The English catalogue titles the language menu in Chinese.
    ASSERT_TRUE(tqtest::TriggerMenu(run, QString::fromUtf8("语言/中文")));
    const QStringList chinese = {QString::fromUtf8("发送模式"), QString::fromUtf8("设置"), QString::fromUtf8("工具"),
                                 QStringLiteral("Language"), QString::fromUtf8("帮助")};
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return tqtest::MenuTitles(tqtest::Menus(run)) == chinese; }, kWaitMs))
        << tqtest::MenuTitles(tqtest::Menus(run)).join(',').toStdString();
    EXPECT_EQ(tqtest::EntryState(tqtest::Menus(run), QString::fromUtf8("Language/中文")),
              QStringLiteral("enabled | checked"));
    EXPECT_EQ(ToolBarLabels(run), QStringList{QString::fromUtf8("选择网络接口")});
    Shot(run, QStringLiteral("chinese"));
    MenuShot(run, QString::fromUtf8("工具"), QStringLiteral("chinese-tools-menu"));
    EXPECT_EQ(OpenManual(run, QString::fromUtf8("帮助/用户手册")),
              QStringList{ManualUrl(QString::fromUtf8("Velmora TQ用户手册V1.2.pdf"))});

    ASSERT_TRUE(tqtest::TriggerMenu(run, QStringLiteral("Language/English")));
    const QStringList english = {QStringLiteral("Send mode"), QStringLiteral("Settings"), QStringLiteral("Tools"),
                                 QString::fromUtf8("语言"), QStringLiteral("Help")};
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return tqtest::MenuTitles(tqtest::Menus(run)) == english; }, kWaitMs))
        << tqtest::MenuTitles(tqtest::Menus(run)).join(',').toStdString();
    EXPECT_EQ(ToolBarLabels(run), QStringList{QStringLiteral("Select network interface")});
    Shot(run, QStringLiteral("english"));

    Close(run);
    EXPECT_TRUE(tqtest::WaitUntil([&]() { return tqtest::SimulatorsWithHome(place.home) == 0; }, 5000));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
