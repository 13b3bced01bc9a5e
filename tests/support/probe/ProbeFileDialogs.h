#pragma once
// Answers the program's file and folder questions (the widget library's
// file-dialog helper) from answers queued by probe commands, in place of
// Qt's dialogs. Every question is reported:
//   file-question <kind> | <caption> | <dir> | <filter> -> <answer>
// with "cancelled" for an empty answer and "unanswered" when no answer of
// that kind was queued (the question is then cancelled). Kinds: open,
// files (several, ";" between them), save, folder.
#include "TQCustomControl/FileDialogs.h"

#include <QMap>
#include <QQueue>
#include <QString>
#include <QStringList>

namespace tqprobe {

class CProbeFileDialogs : public IFileDialogProvider {
public:
    static bool IsKind(const QString& kind);
    // Queues the answer of the next question of that kind; the first call
    // puts the probe in place of Qt's dialogs for the rest of the run.
    void Queue(const QString& kind, const QString& answer);

    QString OpenFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter) override;
    QStringList OpenFileNames(QWidget*, const QString& caption, const QString& dir, const QString& filter) override;
    QString SaveFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter) override;
    QString ExistingDirectory(QWidget*, const QString& caption, const QString& dir) override;

private:
    QStringList Take(const QString& kind, const QString& caption, const QString& dir, const QString& filter);

    QMap<QString, QQueue<QString>> m_answers;
    bool m_installed = false;
};

} // namespace tqprobe
