#include "about/VersionInfo.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QXmlStreamReader>

#include <cstdio>

namespace tqabout {

SVersionInfo ReadVersionInfo(const QString& path)
{
    // A pipe or a device under that name would never end.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxVersionFileBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray document = file.read(kMaxVersionFileBytes + 1);
    if (document.size() > kMaxVersionFileBytes)
        return {};
    return ParseVersionInfo(document);
}

// Read as a stream, so depth and size cost no stack; a document that turns
// out not to be well-formed anywhere counts as no document at all.
SVersionInfo ParseVersionInfo(const QByteArray& document)
{
    QXmlStreamReader xml(document);
    xml.setNamespaceProcessing(false);
    SVersionInfo found;
    int depth = 0;
    bool entrySeen = false, inEntry = false;
    bool commitSeen = false, inCommit = false;
    bool dateSeen = false, inDate = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            const QStringRef name = xml.qualifiedName();
            if (depth == 1 && name != QLatin1String("info")) {
                return {};
            } else if (depth == 2 && !entrySeen && name == QLatin1String("entry")) {
                entrySeen = inEntry = true;
                found.revision = xml.attributes().value(QLatin1String("revision")).toString();
            } else if (depth == 3 && inEntry && !commitSeen && name == QLatin1String("commit")) {
                commitSeen = inCommit = true;
            } else if (depth == 4 && inCommit && !dateSeen && name == QLatin1String("date")) {
                dateSeen = inDate = true;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (depth == 4)
                inDate = false;
            else if (depth == 3)
                inCommit = false;
            else if (depth == 2)
                inEntry = false;
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // The element's text, also of elements inside it; text that is
            // only white space between elements is no text.
            if (inDate && !xml.isWhitespace())
                found.commitDate += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return {};
    found.usable = true;
    return found;
}

QString LocalBuildTime(const QString& utcText)
{
    int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    const QByteArray text = utcText.toUtf8();
    // Widths as the stored form has them; whatever follows the seconds is
    // not read.
    std::sscanf(text.constData(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hours, &minutes, &seconds);
    const QDateTime utc(QDate(year, month, day), QTime(hours, minutes, seconds, 0), Qt::UTC);
    if (!utc.isValid())
        return QString();
    // A year the four-digit form cannot show (a sign read as part of it, or
    // one the time zone moves past 9999) is no build time.
    const QDateTime local = utc.toLocalTime();
    if (local.date().year() < 1 || local.date().year() > 9999)
        return QString();
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace tqabout
