/*
 * Answers file questions without opening a dialog. Queue registers the object as provider and
 * stores answers by kind; the overrides each hand their kind to Take, which removes the oldest
 * answer of that kind, reports the question and returns a list.
 */
#include "ProbeFileDialogs.h"

#include "ProbeCommon.h"

namespace tqprobe {

namespace {
const QStringList kKinds = {QStringLiteral("open"), QStringLiteral("files"), QStringLiteral("save"),
                            QStringLiteral("folder")};
} // namespace

bool CProbeFileDialogs::IsKind(const QString& kind)
{
    return kKinds.contains(kind);
}

void CProbeFileDialogs::Queue(const QString& kind, const QString& answer)
{
    if (!m_installed) {
        CFileDialogs::SetProvider(this);
        m_installed = true;
    }
    m_answers[kind].enqueue(answer);
}

QStringList CProbeFileDialogs::Take(const QString& kind, const QString& caption, const QString& dir,
                                    const QString& filter)
{
    QString shown = QStringLiteral("unanswered");
    QStringList answer;
    // A reference, so that dequeuing changes the stored queue; a kind not seen before gets an
    // empty one.
    QQueue<QString>& queued = m_answers[kind];
    if (!queued.isEmpty()) {
        const QString text = queued.dequeue();
        // Only a question for several files takes several answers.
        if (kind == QLatin1String("files"))
            answer = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if (!text.isEmpty())
            answer << text;
        // Judged by the list, not the text: ";" for "files" leaves no parts and counts as
        // cancelled too.
        shown = answer.isEmpty() ? QStringLiteral("cancelled") : text;
    }
    Report(QStringLiteral("file-question %1 | %2 | %3 | %4 -> %5").arg(kind, caption, dir, filter, shown));
    return answer;
}

QString CProbeFileDialogs::OpenFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter)
{
    // An empty list gives a null string here, the result of a cancelled question.
    return Take(QStringLiteral("open"), caption, dir, filter).value(0);
}

QStringList CProbeFileDialogs::OpenFileNames(QWidget*, const QString& caption, const QString& dir,
                                             const QString& filter)
{
    return Take(QStringLiteral("files"), caption, dir, filter);
}

QString CProbeFileDialogs::SaveFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter)
{
    return Take(QStringLiteral("save"), caption, dir, filter).value(0);
}

QString CProbeFileDialogs::ExistingDirectory(QWidget*, const QString& caption, const QString& dir)
{
    return Take(QStringLiteral("folder"), caption, dir, QString()).value(0);
}

} // namespace tqprobe
