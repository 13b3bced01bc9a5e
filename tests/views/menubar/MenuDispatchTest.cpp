// Protects what the menu bar's switches do: each send mode checks its own
// entry only, stores the mode and tells the window once; a language choice
// is stored and installed even when it is the one shown; the temperature
// unit stores the new check state and tells the view; the manual of the
// stored language is handed to the desktop as a file URL, also when its
// path holds spaces and Chinese, and a missing manual is told in a message
// naming the file (nothing handed to the desktop); and the start-up
// import offers the library folder's regular "*.cbp" files, in name order,
// before any action exists.
#include "MenuBarFixture.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"
#include "support/gui/UrlRecorder.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QObject>
#include <QSignalSpy>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using tqtest::ControlCallLog;
using tqtest::MenuBarTest;

TEST_F(MenuBarTest, EachSendModeChecksItselfStoresTheModeAndTellsTheWindowOnce)
{
    preference.networkMode = true;
    CTQMenuBar& bar = Make();
    QSignalSpy modeChanged(&bar, &CTQMenuBar::ModeChanged);
    const struct {
        int id;
        bool network;
    } steps[] = {{7, false}, {7, false}, {6, true}, {6, true}, {7, false}};
    int expectedSignals = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.id);
        ControlCallLog::Clear();
        // Triggering the checked entry unchecks it first; it ends checked.
        bar.Action(step.id)->trigger();
        EXPECT_EQ(bar.Action(7)->isChecked(), !step.network);
        EXPECT_EQ(bar.Action(6)->isChecked(), step.network);
        EXPECT_EQ(preference.networkMode, step.network);
        EXPECT_EQ(ControlCallLog::CountOf("Preference.SetDefaultNetworkMode"), 1);
        EXPECT_EQ(modeChanged.count(), ++expectedSignals);
    }
}

TEST_F(MenuBarTest, ALanguageChoiceIsStoredAndInstalledAlsoWhenItIsShown)
{
    preference.useEnglish = true;
    CTQMenuBar& bar = Make();
    const struct {
        int id;
        bool english;
    } steps[] = {{22, true}, {23, false}, {23, false}, {22, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.id);
        ControlCallLog::Clear();
        preference.lastLanguage = -1;
        bar.Action(step.id)->trigger();
        EXPECT_EQ(bar.IsEnglish(), step.english);
        EXPECT_EQ(bar.Action(22)->isChecked(), step.english);
        EXPECT_EQ(bar.Action(23)->isChecked(), !step.english);
        EXPECT_EQ(ControlCallLog::CountOf("Preference.SetLanguage"), 1);
        EXPECT_EQ(preference.lastLanguage, step.english ? 1 : 0);
        EXPECT_EQ(preference.useEnglish, step.english);  // stored
    }
}

TEST_F(MenuBarTest, FahrenheitStoresTheNewCheckStateAndRedrawsTheView)
{
    preference.useFahrenheit = false;
    CTQMenuBar& bar = Make();
    QSignalSpy shown(&bar, &CTQMenuBar::ShowFahrenheit);
    for (bool expected : {true, false, true}) {
        bar.Action(CTQMenuBar::enActFahrenheit)->trigger();
        EXPECT_EQ(bar.Action(CTQMenuBar::enActFahrenheit)->isChecked(), expected);
        EXPECT_EQ(preference.useFahrenheit, expected);
    }
    EXPECT_EQ(shown.count(), 3);
    EXPECT_EQ(ControlCallLog::CountOf("Preference.SetUseFahrenheit"), 3);
}

// Points HOME (and with it the Documents folder) at a folder for a scope.
class ScopedHome {
public:
    explicit ScopedHome(const QString& path) : m_old(qgetenv("HOME")), m_oldXdg(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir().mkpath(path);
        qputenv("HOME", QFile::encodeName(path));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path + QStringLiteral("/.config")));
    }
    ~ScopedHome()
    {
        qputenv("HOME", m_old);
        qputenv("XDG_CONFIG_HOME", m_oldXdg);
    }

private:
    QByteArray m_old;
    QByteArray m_oldXdg;
};

TEST_F(MenuBarTest, UserManualOfTheStoredLanguageReachesTheDesktopAsOneFileUrl)
{
    tqtest::UrlRecorder desktop;
    CTQMenuBar& bar = Make();
    const QString base = QString::fromStdString(home.Path());
    const struct {
        QString home;
        bool english;
        QString file;
    } cases[] = {
        {base, true, "Velmora TQ User Manual V1.2.pdf"},
        {base, false, QString::fromUtf8("Velmora TQ用户手册V1.2.pdf")},
        {base + QString::fromUtf8("/a home 用户"), true, "Velmora TQ User Manual V1.2.pdf"},
        {base + QString::fromUtf8("/a home 用户"), false, QString::fromUtf8("Velmora TQ用户手册V1.2.pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home.toStdString() + (c.english ? " English" : " Chinese"));
        ScopedHome scopedHome(c.home);
        // The stored preference counts, not the language the bar started in.
        preference.useEnglish = c.english;
        desktop.urls.clear();
        const QString expected = c.home + QStringLiteral("/Documents/Halvane/VelmoraTQ/Config/") + c.file;
        ASSERT_FALSE(QFile::exists(expected));
        // Missing: the message names the file; the desktop gets nothing.
        auto told = std::make_shared<QStringList>();
        tqtest::ModalAnswer::Then([told](QDialog* box) {
            for (QLabel* label : box->findChildren<QLabel*>())
                *told << label->text();
            if (QAbstractButton* ok = tqtest::FindButton(box, QStringLiteral("OK")))
                ok->click();
            else
                box->reject();
        });
        bar.Action(CTQMenuBar::enActUserManual)->trigger();
        ASSERT_TRUE(tqtest::WaitFor([&]() { return !told->isEmpty(); }));
        EXPECT_TRUE(told->contains(QStringLiteral("The file %1 does not exist.").arg(expected)))
            << told->join('|').toStdString();
        EXPECT_TRUE(told->contains(QStringLiteral("User manual"))) << "the box's title";
        EXPECT_TRUE(desktop.urls.isEmpty());

        // There: handed to the desktop, no message.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(expected).path()));
        {
            QFile manual(expected);
            ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
            manual.write("%PDF-1.4\n");
        }
        bar.Action(CTQMenuBar::enActUserManual)->trigger();
        ASSERT_EQ(desktop.urls.size(), 1);
        const QUrl url = desktop.urls.front();
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(url.toLocalFile(), expected);
        // Encoded it is one word, as the desktop's opener takes it.
        EXPECT_FALSE(url.toEncoded().contains(' '));
        EXPECT_EQ(QUrl::fromEncoded(url.toEncoded()).toLocalFile(), expected);
        ASSERT_TRUE(QFile::remove(expected));
    }
}

// A manual that is there but that no program of the desktop opens is told,
// not left to a line on standard error.
TEST_F(MenuBarTest, UserManualThatNoProgramOpensIsTold)
{
    CTQMenuBar& bar = Make();
    const QString base = QString::fromStdString(home.Path());
    ScopedHome scopedHome(base);
    preference.useEnglish = true;
    const QString manual = base + QStringLiteral("/Documents/Halvane/VelmoraTQ/Config/Velmora TQ User Manual V1.2.pdf");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(manual).path()));
    {
        QFile file(manual);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    // No handler and no opener on the search path: the desktop takes nothing.
    const QByteArray oldPath = qgetenv("PATH");
    const QString empty = base + QStringLiteral("/no-programs");
    ASSERT_TRUE(QDir().mkpath(empty));
    qputenv("PATH", QFile::encodeName(empty));
    auto told = std::make_shared<QStringList>();
    tqtest::ModalAnswer::Then([told](QDialog* box) {
        for (QLabel* label : box->findChildren<QLabel*>())
            *told << label->text();
        if (QAbstractButton* ok = tqtest::FindButton(box, QStringLiteral("OK")))
            ok->click();
        else
            box->reject();
    });
    bar.Action(CTQMenuBar::enActUserManual)->trigger();
    qputenv("PATH", oldPath);
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !told->isEmpty(); }));
    EXPECT_TRUE(told->contains(QStringLiteral("No program on this system opens %1.").arg(manual)))
        << told->join('|').toStdString();
    EXPECT_TRUE(told->contains(QStringLiteral("User manual"))) << "the box's title";
}

// Entries that only open a submenu, and ids of no entry, do nothing.
TEST_F(MenuBarTest, SubmenuEntriesAndUnknownIdsDoNothing)
{
    receivers.cardCount = 3;
    CTQMenuBar& bar = Make();
    QSignalSpy modeChanged(&bar, &CTQMenuBar::ModeChanged);
    QSignalSpy fahrenheit(&bar, &CTQMenuBar::ShowFahrenheit);
    QSignalSpy refresh(&bar, &CTQMenuBar::RefreshSidePanel);
    ControlCallLog::Clear();
    runtime.ClearCalls();
    bar.Action(15)->trigger();
    bar.Action(18)->trigger();
    for (int id : {-1, 0, 4, 5, 24})
        bar.DealMenuBar(id);
    EXPECT_TRUE(ControlCallLog::Calls().empty());
    EXPECT_TRUE(runtime.Calls().empty());
    EXPECT_EQ(modeChanged.count() + fahrenheit.count() + refresh.count(), 0);
}

std::vector<std::pair<QString, bool>> Offered(const std::vector<std::pair<QString, bool>>& imports,
                                              const QString& folder)
{
    std::vector<std::pair<QString, bool>> names;
    for (const auto& import : imports) {
        EXPECT_TRUE(import.first.startsWith(folder)) << import.first.toStdString();
        names.emplace_back(import.first.mid(folder.size()), import.second);
    }
    return names;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST_F(MenuBarTest, MissingLibraryFolderIsCreatedAndImportsNothing)
{
    ASSERT_FALSE(QDir(Documents()).exists());
    Make();
    EXPECT_TRUE(QDir(LibraryFolder()).exists());
    EXPECT_TRUE(library.Imports().empty());
}

// A switch into network-interface mode fills the new stand-in processor's
// library from the folder as the start did: after the window was told of
// the switch (the tool bar makes the stand-in then), and only when the mode
// changed.
TEST_F(MenuBarTest, ASwitchIntoNetworkModeImportsTheLibraryFolderAgain)
{
    const QString folder = LibraryFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("a.cbp"), "package"));
    preference.networkMode = true;
    CTQMenuBar& bar = Make();
    ASSERT_EQ(library.Imports().size(), 1u);
    std::vector<size_t> importsWhenTold;
    QObject::connect(&bar, &CTQMenuBar::ModeChanged, [&]() { importsWhenTold.push_back(library.Imports().size()); });
    const struct {
        int id;
        size_t imports;
    } steps[] = {{7, 1}, {7, 1}, {6, 2}, {6, 2}, {7, 2}, {6, 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.id);
        const size_t before = library.Imports().size();
        bar.Action(step.id)->trigger();
        EXPECT_EQ(importsWhenTold.back(), before);
        EXPECT_EQ(library.Imports().size(), step.imports);
    }
    EXPECT_EQ(Offered(library.Imports(), folder),
              (std::vector<std::pair<QString, bool>>{{"a.cbp", true}, {"a.cbp", true}, {"a.cbp", true}}));
}

TEST_F(MenuBarTest, RegularPackageFilesAreImportedInNameOrderBeforeAnyActionExists)
{
    const QString folder = LibraryFolder();
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("folder.cbp")));
    for (const char* name : {"b.cbp", "A.CBP", "c.cbp", "notes.txt", "d.cbp.old", "e.cbpx"})
        ASSERT_TRUE(WriteFile(folder + QLatin1String(name), "package"));
    // Names of packages that are no regular file: nothing to read, or a
    // read that would never end and hold up the start.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("pipe.cbp")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("zero.cbp")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("gone"), folder + QStringLiteral("dangling.cbp")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("c.cbp"), folder + QStringLiteral("link.cbp")));
    std::vector<std::pair<QString, bool>> expected = {
        {"A.CBP", true}, {"b.cbp", true}, {"c.cbp", true}, {"link.cbp", true}};
    // Root reads every file whatever its mode.
    if (::geteuid() != 0) {
        ASSERT_TRUE(WriteFile(folder + QStringLiteral("closed.cbp"), "package"));
        ASSERT_EQ(::chmod(QFile::encodeName(folder + QStringLiteral("closed.cbp")).constData(), 0), 0);
    }
    library.changeResult = false;  // a refused package stops nothing

    Make();
    EXPECT_EQ(Offered(library.Imports(), folder), expected);

    // Imported before the entries were made (their states read the
    // preference and the receiver control) and before the language.
    const std::vector<std::string> calls = ControlCallLog::Calls();
    const auto at = [&calls](const char* call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    const auto lastImport = calls.rend() - std::find(calls.rbegin(), calls.rend(), "CabinetLib.ImportPackFile") - 1;
    ASSERT_LT(at("Receiver.GetRcvCount"), static_cast<long>(calls.size()));
    EXPECT_LT(lastImport, at("Preference.GetUseFahrenheit"));
    EXPECT_LT(lastImport, at("Receiver.GetRcvCount"));
    EXPECT_LT(at("Receiver.GetRcvCount"), at("Preference.SetLanguage"));
}

} // namespace

