// The GUI test harness itself: the modal watchdog and the scripted file
// dialogs behind the widget library's file-dialog helper.
#include "TQCustomControl/FileDialogs.h"
#include "TQCustomControl/MessageBox.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalWatchdog.h"
#include "support/gui/ScriptedFileDialogs.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Protects: a modal dialog nobody answers fails the test within the
// watchdog's time-out and is closed, so the test does not hang.
TEST(Harness, WatchdogFailsAndClosesForgottenModal)
{
    tqtest::ModalWatchdog::Instance().SetTimeoutMs(100);
    QElapsedTimer clock;
    clock.start();
    int result = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            QDialog dlg;
            dlg.setWindowTitle("Forgotten");
            result = dlg.exec();
        },
        "stayed open past 100 ms");
    EXPECT_EQ(result, 0);
    EXPECT_LT(clock.elapsed(), 3000);
}

// Protects: scripted answers reach callers in order; an unscripted question
// fails and is answered as cancelled; the real dialogs come back afterwards.
TEST(Harness, ScriptedFileDialogs)
{
    {
        tqtest::ScriptedFileDialogs files;
        files.Answer(tqtest::ScriptedFileDialogs::Directory, "/tmp/out")
            .Answer(tqtest::ScriptedFileDialogs::OpenFiles, QStringList{"/a", "/b"})
            .Answer(tqtest::ScriptedFileDialogs::SaveFile, QString());
        EXPECT_EQ(CFileDialogs::GetExistingDirectory(nullptr, "Export to"), "/tmp/out");
        EXPECT_EQ(CFileDialogs::GetOpenFileNames(nullptr, "Pick", "/d", "*.cbp"), QStringList({"/a", "/b"}));
        EXPECT_TRUE(CFileDialogs::GetSaveFileName(nullptr, "Save").isEmpty());
        ASSERT_EQ(files.Asked().size(), 3);
        EXPECT_EQ(files.Asked().at(1).filter, "*.cbp");
        EXPECT_EQ(files.Asked().at(0).caption, "Export to");

        QString answer = "x";
        EXPECT_NONFATAL_FAILURE(answer = CFileDialogs::GetOpenFileName(nullptr, "Unexpected"),
                                "unscripted open file question");
        EXPECT_TRUE(answer.isEmpty());
    }
    EXPECT_NONFATAL_FAILURE(
        {
            tqtest::ScriptedFileDialogs left;
            left.Answer(tqtest::ScriptedFileDialogs::OpenFile, "/never");
        },
        "never asked for");
    EXPECT_EQ(CFileDialogs::SetProvider(nullptr), nullptr) << "Qt's dialogs are back in place";
}

} // namespace
