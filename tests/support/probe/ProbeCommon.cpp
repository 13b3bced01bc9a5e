/*
 * Holds the helpers the probe's parts share; with no TQ_PROBE_LOG path set, every reported line is
 * dropped silently.
 */
#include "ProbeCommon.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace tqprobe {

QString Env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

void Report(const QString& line)
{
    const QString path = Env("TQ_PROBE_LOG");
    if (path.isEmpty())
        return;
    QFile file(path);
    // Opened and closed for each line, so the line has left the program's buffer when Report
    // returns.
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        QString flat = line;
        flat.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        // As the operator reads it: the word joiners that keep a name on
        // one line take no room.
        flat.remove(QChar(0x2060));
        file.write(flat.toUtf8() + '\n');
    }
}

QWidget* MainWindow()
{
    // Read once, on the first call; later changes of the variable have no effect.
    static const QByteArray mainClass =
        qEnvironmentVariableIsEmpty("TQ_PROBE_MAIN_CLASS") ? QByteArray("CVelmoraTQ") : qgetenv("TQ_PROBE_MAIN_CLASS");
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Compares the exact class name, so a subclass with its own Q_OBJECT doesn't match.
        if (mainClass == w->metaObject()->className())
            return w;
    }
    return nullptr;
}

QString PlainText(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // "&Save && exit" becomes "Save & exit".
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                plain += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        plain += text.at(i);
    }
    return plain;
}

} // namespace tqprobe
