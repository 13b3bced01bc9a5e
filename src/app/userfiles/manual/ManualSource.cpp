/*
 * Finds the headings of a Markdown text and turns its references and place holders into plain
 * text. Title and HeadingIds share one test for a heading line, and ResolveReferences accepts a
 * link only when its id is among those HeadingIds returns. No result is kept between calls.
 */
#include "manual/ManualSource.h"

#include <QRegularExpression>
#include <QSet>

namespace tqmanual {

const char* const kContentsMark = "{{contents}}";

namespace {

// "## Heading" and the like: the heading's level and text, level 0 for
// any other line.
int HeadingLevel(const QString& line, QString* text = nullptr)
{
    int level = 0;
    while (level < line.size() && line.at(level) == QLatin1Char('#'))
        ++level;
    // Seven marks, or "##Text" without a blank, make no heading. A line of marks alone stops at
    // the size test, before at() would read past its end.
    if (level == 0 || level > 6 || level >= line.size() || line.at(level) != QLatin1Char(' '))
        return 0;
    if (text)
        *text = line.mid(level + 1).trimmed();
    return level;
}

} // namespace

QString Title(const QString& markdown)
{
    const QString first = markdown.section(QLatin1Char('\n'), 0, 0);
    QString text;
    if (HeadingLevel(first, &text) != 1 || text.isEmpty())
        return QString();
    return text;
}

QString HeadingId(const QString& heading)
{
    QString id;
    for (const QChar c : heading.trimmed().toLower()) {
        // "Step 2: Set-up" gives "step-2-set-up"; two blanks in a row give two hyphens, as runs
        // are not merged.
        if (c.isLetterOrNumber() || c == QLatin1Char('_'))
            id += c;
        else if (c == QLatin1Char(' ') || c == QLatin1Char('-'))
            id += QLatin1Char('-');
    }
    return id;
}

QStringList HeadingIds(const QString& markdown)
{
    QStringList ids;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        QString text;
        if (HeadingLevel(line, &text) > 0)
            ids << HeadingId(text);
    }
    return ids;
}

QString ResolveReferences(const QString& markdown, QString& error)
{
    const QStringList list = HeadingIds(markdown);
    const QSet<QString> ids(list.cbegin(), list.cend());
    // The id may be empty here, so "[text](#)" is checked like the others instead of slipping
    // through as ordinary text.
    static const QRegularExpression reference(QStringLiteral("\\[([^\\]]+)\\]\\(#([^)\\s]*)\\)"));
    QString out;
    int from = 0;
    for (auto it = reference.globalMatch(markdown); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!ids.contains(match.captured(2))) {
            error = QStringLiteral("the reference \"%1\" names no heading of the text").arg(match.captured(0));
            return QString();
        }
        // Copies what lies between the previous match and this one: "See [A](#a) now" adds "See ",
        // then "A", and the return adds " now".
        out += markdown.mid(from, match.capturedStart() - from);
        out += match.captured(1);
        from = match.capturedEnd();
    }
    return out + markdown.mid(from);
}

QString FillBuild(const QString& markdown, const QString& build, const QString& date)
{
    QString out = markdown;
    out.replace(QLatin1String("{{build}}"), build);
    out.replace(QLatin1String("{{date}}"), date);
    return out;
}

} // namespace tqmanual
