/*
 * Splits Markdown into lines and walks forward through them to cut out one paragraph or section,
 * with one shared test for where a section ends.
 */
#include "manual/ReadmeSections.h"

namespace tqmanual {

namespace {

// A heading of level one or two ends a section; code is indented, so a
// line that starts with "#" is a heading.
bool EndsSection(const QString& line)
{
    return line.startsWith(QLatin1String("# ")) || line.startsWith(QLatin1String("## "));
}

} // namespace

QString IntroParagraph(const QString& markdown)
{
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    int i = 0;
    while (i < lines.size() && !lines.at(i).startsWith(QLatin1String("# ")))
        ++i;
    // Steps over the title. Without one, the index is now past the end, and the bound tested first
    // in both loops leaves the result empty.
    ++i;
    while (i < lines.size() && lines.at(i).trimmed().isEmpty())
        ++i;
    QStringList paragraph;
    for (; i < lines.size() && !lines.at(i).trimmed().isEmpty() && !EndsSection(lines.at(i)); ++i)
        paragraph << lines.at(i);
    return paragraph.join(QLatin1Char('\n'));
}

QString Section(const QString& markdown, const QString& heading)
{
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    const QString wanted = QStringLiteral("## ") + heading;
    int i = 0;
    while (i < lines.size() && lines.at(i).trimmed() != wanted)
        ++i;
    if (i == lines.size())
        return QString();
    QStringList section{lines.at(i)};
    // Moves on before testing, since the section's own heading would end it at once.
    for (++i; i < lines.size() && !EndsSection(lines.at(i)); ++i)
        section << lines.at(i);
    // The heading line is not blank, so it remains even when the section has no body.
    while (!section.isEmpty() && section.last().trimmed().isEmpty())
        section.removeLast();
    return section.join(QLatin1Char('\n'));
}

} // namespace tqmanual
