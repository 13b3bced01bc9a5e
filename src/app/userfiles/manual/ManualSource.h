#pragma once
// The operator's manual as it is kept in the repository: a Markdown text
// whose first line is the title ("# ..."), with place holders for the
// build ("{{build}}", "{{date}}") and for the list of contents
// ("{{contents}}", a paragraph of its own), and references to its own
// sections written as links to their headings ("[text](#heading-id)").
// The PDF has no links of its own: each reference becomes its text, and a
// reference to a heading the text does not hold is an error, so no
// reference points nowhere.
#include <QString>
#include <QStringList>

namespace tqmanual {

// The line that stands for the list of contents until the PDF is laid out.
extern const char* const kContentsMark;

// The title, the text of the first line when it is a "# " heading; a
// null text otherwise.
QString Title(const QString& markdown);

// The id a heading is referred to by: its text in lower case, letters and
// digits (of any script) kept, blanks and hyphens as hyphens, anything
// else left out ("Test pattern, calibration mode" gives
// "test-pattern-calibration-mode").
QString HeadingId(const QString& heading);

// The ids of every heading of the text, of any level.
QStringList HeadingIds(const QString& markdown);

// Replaces every reference "[text](#id)" by its text.
// A reference to an id that no heading has leaves the text as it is,
// sets `error` to a sentence naming it and returns a null text.
QString ResolveReferences(const QString& markdown, QString& error);

// Fills in the build number and the build date.
QString FillBuild(const QString& markdown, const QString& build, const QString& date);

} // namespace tqmanual
