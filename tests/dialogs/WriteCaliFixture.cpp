/*
 * Builds the wall of cards and coefficient files for the write-calibration tests, then drives the
 * dialog through its own buttons. Disk files stay empty, as kind and serial are registered with
 * the fake under the file's path. Answers to modal windows are set up before the click that opens
 * them.
 */
#include "WriteCaliFixture.h"

#include "TQModuleDialog/WriteCaliDataDialog.h"
#include "calibration/CaliDataListView.h"

#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QThreadPool>

namespace tqtest {

void WriteCaliTest::TearDown()
{
    ReadCaliTest::TearDown();
    files.reset();
}

QString WriteCaliTest::FolderPath(const QString& folder) const
{
    return temp.path() + QLatin1Char('/') + folder;
}

QString WriteCaliTest::CoefFile(const QString& folder, const QString& name, int kind, const QString& serial)
{
    QDir().mkpath(FolderPath(folder));
    const QString path = FolderPath(folder) + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The path is the key, so it must equal the one the dialog builds. Kind 1 is a module file, 0
    // a cabinet file, 255 a header that cannot be read.
    rcvOp.SetCoefFile(path, kind, serial);
    return path;
}

void WriteCaliTest::WallOfCards(int count, bool multiCali)
{
    QList<SReceiverStatus> cards;
    for (int i = 0; i < count; ++i) {
        const std::string serial = "C" + std::to_string(i);
        // For i = 1 this gives card C1 with modules C1-M0 and C1-M1 side by side, numbered from 1.
        SReceiverStatus card = CaliCard(0, i, serial,
                                        {CaliModule(1, 0, serial + "-M0", 0, 0), CaliModule(2, 0, serial + "-M1", 1, 0)});
        card.bSupportMultiCali = multiCali;
        cards << card;
    }
    receivers.wall.SetCards(cards);
}

std::unique_ptr<CWriteCaliDataDialog> WriteCaliTest::MakeDialog(bool chroma)
{
    return std::make_unique<CWriteCaliDataDialog>(chroma, nullptr);
}

void WriteCaliTest::Browse(CWriteCaliDataDialog& dialog, const QString& folder)
{
    files->Answer(ScriptedFileDialogs::Directory, folder);
    dialog.Button(CWriteCaliDataDialog::enBtnBrowse)->click();
}

void WriteCaliTest::CheckAll(CWriteCaliDataDialog& dialog)
{
    dialog.ListView()->OnSelectAll(true);
}

std::shared_ptr<WriteCaliTest::SBoxSeen> WriteCaliTest::AnswerBox(bool yes)
{
    // Shared with the callback, which fills it in after this method has returned.
    auto seen = std::make_shared<SBoxSeen>();
    ModalAnswer::Then([seen, yes](QDialog* box) {
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->objectName() == QLatin1String("Header"))
                seen->title = label->text();
            else if (!label->text().isEmpty())
                seen->texts << label->text();
        }
        seen->answered = true;
        if (yes)
            box->accept();
        else
            box->reject();
    });
    return seen;
}

bool WriteCaliTest::WriteAll(CWriteCaliDataDialog& dialog)
{
    auto box = AnswerBox(true);
    dialog.Button(CWriteCaliDataDialog::enBtnWrite)->click();
    // Without a question the result is false at once, with no wait.
    return box->answered && WaitFor([&]() { return !dialog.IsWriting(); });
}

} // namespace tqtest
