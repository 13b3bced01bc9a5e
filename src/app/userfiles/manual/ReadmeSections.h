#pragma once
// The parts of a Markdown text that the operator's manual is made of: the
// first paragraph under the title, and whole sections named by their
// "## " headings (each with its own lower-level headings, up to the next
// heading of level one or two).
#include <QString>
#include <QStringList>

namespace tqmanual {

// The first paragraph after the "# " title line; empty when there is none.
QString IntroParagraph(const QString& markdown);

// The section under the heading "## <heading>", its heading line included;
// a null text when the text has no such heading.
QString Section(const QString& markdown, const QString& heading);

} // namespace tqmanual
