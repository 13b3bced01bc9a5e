#pragma once
// The write-calibration list and dialog over the recording fakes: the
// read list's wall of cards and cabinet library, plus the receiving-card
// operation fake that describes the coefficient files (kind and serial in
// their header) and records the writes. Files are empty files in a
// temporary folder; their headers are the fake's.
#include "ReadCaliFixture.h"

#include "support/gui/FakeControls.h"
#include "support/gui/ScriptedFileDialogs.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class CWriteCaliDataDialog;

namespace tqtest {

class WriteCaliTest : public ReadCaliTest {
protected:
    void TearDown() override;

    // An empty file in a folder below the temporary one (made when
    // missing), whose header the fake describes; its path.
    QString CoefFile(const QString& folder, const QString& name, int kind, const QString& serial);
    QString FolderPath(const QString& folder) const;
    // Cards 0 to n - 1 on port 0 with serials "C0".., two modules each
    // ("C<i>-M0", "C<i>-M1").
    void WallOfCards(int count, bool multiCali = false);

    std::unique_ptr<CWriteCaliDataDialog> MakeDialog(bool chroma = false);
    // Chooses the folder for the dialog's current tab through its browse
    // button.
    void Browse(CWriteCaliDataDialog& dialog, const QString& folder);
    // Checks every row of the current tab (the header's select-all).
    static void CheckAll(CWriteCaliDataDialog& dialog);
    // Answers the next message box (Yes: accept, else reject) and keeps
    // its title and texts.
    struct SBoxSeen {
        bool answered = false;
        QString title;
        QStringList texts;
    };
    std::shared_ptr<SBoxSeen> AnswerBox(bool yes);
    // Presses Write, answers Yes and waits for the run's end to be handled.
    bool WriteAll(CWriteCaliDataDialog& dialog);

    CFakeRcvOpControl rcvOp;
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvOp};
    QTemporaryDir temp;
    std::unique_ptr<ScriptedFileDialogs> files{new ScriptedFileDialogs};
};

} // namespace tqtest
