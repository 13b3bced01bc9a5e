#pragma once
// The operator's manual as a PDF file, laid out by Qt's text document from
// Markdown and written by Qt's PDF writer on A4 pages with their numbers
// at the foot. The paragraph that holds only the contents mark becomes the
// list of the sections (the level-two headings after it) with the page
// each begins on. The same text and moment give the same bytes: the
// writer's own creation time and document identity are replaced by ones
// derived from the moment and the text.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tqmanual {

struct SManual {
    QString title;      // the document's title (its metadata)
    QString markdown;   // the whole text, title heading included
    QDateTime moment;   // stands for the creation time (UTC)
};

// The PDF's bytes; empty when the writer failed.
QByteArray ManualPdf(const SManual& manual);

// Replaces the creation and modification times in `pdf` by `moment` and
// every document identity (32 hexadecimal digits in the trailer's /ID, a
// UUID in the metadata) by ones taken from `seed`, keeping every length,
// so the cross-reference offsets stay right.
void MakeReproducible(QByteArray& pdf, const QDateTime& moment, const QByteArray& seed);

} // namespace tqmanual
