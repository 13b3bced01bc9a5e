/*
 * Stands in as the provider of CFileDialogs and answers its questions from a queue of scripted
 * replies. Every override goes through Take, which logs the question and hands out the front
 * answer if its kind fits. The constructor keeps the provider it replaces and the destructor puts
 * it back, so overlapping instances must be destroyed in reverse order.
 */
#include "support/gui/ScriptedFileDialogs.h"

#include <gtest/gtest.h>

namespace tqtest {

namespace {
const char* KindName(ScriptedFileDialogs::Kind kind)
{
    switch (kind) {
    case ScriptedFileDialogs::OpenFile:
        return "open file";
    case ScriptedFileDialogs::OpenFiles:
        return "open files";
    case ScriptedFileDialogs::SaveFile:
        return "save file";
    case ScriptedFileDialogs::Directory:
        return "folder";
    }
    return "?";
}
} // namespace

ScriptedFileDialogs::ScriptedFileDialogs()
{
    m_previous = CFileDialogs::SetProvider(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    CFileDialogs::SetProvider(m_previous);
    for (const Scripted& s : m_script)
        ADD_FAILURE() << "a scripted " << KindName(s.kind) << " answer was never asked for";
}

ScriptedFileDialogs& ScriptedFileDialogs::Answer(Kind kind, const QStringList& answer)
{
    m_script.append(Scripted{kind, answer});
    return *this;
}

QStringList ScriptedFileDialogs::Take(Kind kind, const QString& caption, const QString& dir,
                                      const QString& filter)
{
    // Logged before the check, so Asked() also lists questions that had no answer.
    m_asked.append(Question{kind, caption, dir, filter});
    // Only the front entry is compared, so the script must follow the order of the questions
    // across all kinds. With a save answer in front, an open question fails and gets an empty
    // list; the save answer stays queued for a later question.
    if (m_script.isEmpty() || m_script.first().kind != kind) {
        ADD_FAILURE() << "unscripted " << KindName(kind) << " question \"" << caption.toStdString() << "\"";
        return {};
    }
    return m_script.takeFirst().answer;
}

QString ScriptedFileDialogs::OpenFileName(QWidget*, const QString& caption, const QString& dir,
                                          const QString& filter)
{
    // An empty list gives a null string here, the same as a cancelled dialog.
    return Take(OpenFile, caption, dir, filter).value(0);
}

QStringList ScriptedFileDialogs::OpenFileNames(QWidget*, const QString& caption, const QString& dir,
                                               const QString& filter)
{
    QStringList answer = Take(OpenFiles, caption, dir, filter);
    // The single-string Answer wraps an empty string into a list of one entry; removing it leaves
    // the empty list that means cancelled.
    answer.removeAll(QString());
    return answer;
}

QString ScriptedFileDialogs::SaveFileName(QWidget*, const QString& caption, const QString& dir,
                                          const QString& filter)
{
    return Take(SaveFile, caption, dir, filter).value(0);
}

QString ScriptedFileDialogs::ExistingDirectory(QWidget*, const QString& caption, const QString& dir)
{
    return Take(Directory, caption, dir, QString()).value(0);
}

} // namespace tqtest
