#pragma once
// Answers the file and folder questions of the widget library's file-dialog
// helper from a script for the lifetime of a test. A question the script
// does not expect (wrong kind, or none left) fails the test and is answered
// as cancelled; answers left over at the end fail it too.
#include "TQCustomControl/FileDialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tqtest {

class ScriptedFileDialogs : public IFileDialogProvider {
public:
    enum Kind { OpenFile, OpenFiles, SaveFile, Directory };
    struct Question {
        Kind kind;
        QString caption;
        QString dir;
        QString filter;
    };

    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    // Queues the answer of the next question of that kind (an empty answer
    // is a cancelled question).
    ScriptedFileDialogs& Answer(Kind kind, const QStringList& answer);
    ScriptedFileDialogs& Answer(Kind kind, const QString& answer) { return Answer(kind, QStringList{answer}); }

    const QList<Question>& Asked() const { return m_asked; }

    QString OpenFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter) override;
    QStringList OpenFileNames(QWidget*, const QString& caption, const QString& dir, const QString& filter) override;
    QString SaveFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter) override;
    QString ExistingDirectory(QWidget*, const QString& caption, const QString& dir) override;

private:
    QStringList Take(Kind kind, const QString& caption, const QString& dir, const QString& filter);

    struct Scripted {
        Kind kind;
        QStringList answer;
    };
    QList<Scripted> m_script;
    QList<Question> m_asked;
    IFileDialogProvider* m_previous = nullptr;
};

} // namespace tqtest
