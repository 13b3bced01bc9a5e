/*
 * Drives the import by sending one probe command at a time and waiting until the window report or
 * the log shows its effect. Later steps rely on earlier ones: the package path is queued before
 * the button is clicked, and a raised box is answered before Escape is sent. Whether a box came up
 * is told by counting log lines, not by looking at the window.
 */
#include "PackImport.h"

#include <gtest/gtest.h>

#include "ProbeClient.h"

namespace tqtest {

// The timeout applies to each wait separately, so the whole import may take several times as long.
// A fatal failure returns only from this function; a caller that must stop has to check for it.
void ImportPackThroughLibrary(ProgramRun& run, const QString& packageFile, int timeoutMs)
{
    // The menus are locked while a detection runs.
    WaitUntil(
        [&]() {
            return EntryState(Menus(run), QStringLiteral("Settings/Cabinet library...")).startsWith(QLatin1String("enabled"));
        },
        timeoutMs);
    ASSERT_TRUE(TriggerMenu(run, QStringLiteral("Settings/Cabinet library..."))) << Menus(run).join(QLatin1Char('\n')).toStdString();
    QStringList window = WaitForWindow(
        run, [](const QStringList& w) { return w.value(0).startsWith(QLatin1String("window CCabinetLibraryDialog")); },
        timeoutMs);
    ASSERT_TRUE(window.value(0).startsWith(QLatin1String("window CCabinetLibraryDialog")));
    ASSERT_TRUE(Press(run, QStringLiteral("Manage packs")));
    WaitForWindow(
        run, [](const QStringList& w) { return w.contains(QStringLiteral("w button QPushButton | Back | enabled | -")); },
        timeoutMs);
    EXPECT_EQ(run.Ask(QStringLiteral("file open ") + packageFile, QStringLiteral("file open ")),
              QStringLiteral("file open queued"));
    // Counted before the click, since the log still holds boxes from earlier steps: with two
    // logged already, only a third means that this import raised one.
    const int boxes = run.LogLines().filter(QStringLiteral("msgbox-shown ")).size();
    const QString add = PackageHeaderButton(0);
    EXPECT_EQ(run.Ask(add, QStringLiteral("click ")), add + QStringLiteral(" clicked"));
    WaitForWindow(
        run,
        [&](const QStringList& w) {
            // Either outcome ends the wait: a row with this text, or a new box. A package whose
            // row lacks the text and that raises no box uses up the timeout, and the steps below
            // run all the same.
            for (const QString& line : w) {
                if (line.startsWith(QLatin1String("w row ")) && line.contains(QLatin1String("Stage line")))
                    return true;
            }
            return run.LogLines().filter(QStringLiteral("msgbox-shown ")).size() > boxes;
        },
        timeoutMs);
    // One more round through the probe: a box the import raised is shown by now.
    AskBlock(run, QStringLiteral("library"), QStringLiteral("library-end"));
    // Counted afresh, because the wait may have ended on the row before a box was logged. The
    // reply to the command says only "queued", so the answered line is awaited before Escape is
    // sent.
    if (run.LogLines().filter(QStringLiteral("msgbox-shown ")).size() > boxes) {
        EXPECT_EQ(run.Ask(QStringLiteral("msgbox OK"), QStringLiteral("msgbox ")), QStringLiteral("msgbox OK queued"));
        ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox-answered OK"), timeoutMs));
    }
    EXPECT_EQ(run.Ask(QStringLiteral("key Escape"), QStringLiteral("key ")), QStringLiteral("key Escape sent"));
    window = WaitForWindow(
        run, [](const QStringList& w) { return w.value(0).startsWith(QLatin1String("window CVelmoraTQ")); }, timeoutMs);
    ASSERT_TRUE(window.value(0).startsWith(QLatin1String("window CVelmoraTQ"))) << window.value(0).toStdString();
}

} // namespace tqtest
