#include "manual/ManualPdf.h"

#include "manual/ManualSource.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextTable>
#include <QVector>

namespace tqmanual {

namespace {

constexpr int kResolution = 300;  // dots per inch of the layout
constexpr qreal kMarginMm = 20;   // around the text of every page
constexpr qreal kFootMm = 10;     // from the foot of the page to the page number
constexpr int kContentsPasses = 4;

// Where the painter draws: dots of the layout's resolution.
qreal Dots(qreal millimetres) { return millimetres / 25.4 * kResolution; }

// Margins, paddings and rules of the text document: the layout scales them
// from 96 to the dots of its paint device itself.
qreal Units(qreal millimetres) { return millimetres / 25.4 * 96; }

// Latin text in DejaVu, Chinese in WenQuanYi: the first family that has a
// character's glyph draws it.
QFont BodyFont(qreal points, bool fixedPitch)
{
    QFont font(fixedPitch ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    font.setFamilies({font.family(), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSizeF(points);
    font.setFixedPitch(fixedPitch);
    // No ligatures (the shaper leaves them out when letters are spaced):
    // "fi" stays two letters, so a search for "firmware" in a PDF viewer,
    // or its copied text, finds the word.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return font;
}

// Code in a font of fixed pitch. The Markdown reader names the platform's
// fixed font on code, and only there, which without a desktop is no font
// of fixed pitch.
void UseFixedPitchForCode(QTextDocument& document)
{
    const QFont fixed = BodyFont(9, true);
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.charFormat().fontFamily().isEmpty())
                continue;
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat code;
            code.setFontFamily(fixed.family());
            code.setFontFamilies(fixed.families());
            code.setFontFixedPitch(true);
            cursor.mergeCharFormat(code);
        }
    }
}

// Tables drawn with thin grey rules and some room in their cells.
void FormatTables(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextTable* table = QTextCursor(block).currentTable();
        if (!table || table->format().property(QTextFormat::UserProperty).toBool())
            continue;
        QTextTableFormat format = table->format();
        format.setBorder(Units(0.2));
        format.setBorderBrush(QColor(0x99, 0x99, 0x99));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setCellSpacing(0);
        format.setCellPadding(Units(1.2));
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setProperty(QTextFormat::UserProperty, true);
        table->setFormat(format);
    }
}

// Room above the headings and between the paragraphs; the Markdown reader
// leaves little of either.
void SpaceBlocks(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        if (cursor.currentTable())
            continue;
        QTextBlockFormat format = block.blockFormat();
        switch (format.headingLevel()) {
        case 1:
            format.setBottomMargin(Units(2));
            break;
        case 2:
            format.setTopMargin(Units(6));
            format.setBottomMargin(Units(2));
            break;
        case 3:
            format.setTopMargin(Units(4));
            format.setBottomMargin(Units(1.5));
            break;
        default:
            if (!block.textList())
                format.setBottomMargin(Units(1.8));
            break;
        }
        cursor.setBlockFormat(format);
    }
}

struct SContents {
    QTextTable* table = nullptr;
    QVector<QTextBlock> sections;  // the level-two headings, in order
};

// The paragraph of the contents mark replaced by a table of the level-two
// headings after it, each with a page number still to be filled in; the
// first of them begins a page.
SContents MakeContents(QTextDocument& document)
{
    SContents contents;
    QTextBlock mark = document.begin();
    while (mark.isValid() && mark.text().trimmed() != QLatin1String(kContentsMark))
        mark = mark.next();
    if (!mark.isValid())
        return contents;
    QStringList titles;
    for (QTextBlock block = mark.next(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 2) {
            contents.sections << block;
            titles << block.text();
        }
    }
    QTextCursor cursor(mark);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (titles.isEmpty())
        return contents;
    // The title and the contents have the first page to themselves.
    QTextCursor first(contents.sections.front());
    QTextBlockFormat breaking = first.blockFormat();
    breaking.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    first.setBlockFormat(breaking);
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellSpacing(0);
    format.setCellPadding(Units(0.6));
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 90), QTextLength(QTextLength::PercentageLength, 10)});
    format.setProperty(QTextFormat::UserProperty, true);
    contents.table = cursor.insertTable(titles.size(), 2, format);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    for (int row = 0; row < titles.size(); ++row) {
        contents.table->cellAt(row, 0).firstCursorPosition().insertText(titles.at(row));
        QTextCursor page = contents.table->cellAt(row, 1).firstCursorPosition();
        page.setBlockFormat(right);
        page.insertText(QStringLiteral("0"));
    }
    return contents;
}

// Writes the page each section begins on into the contents; true when
// every number already stood there.
bool FillPages(QTextDocument& document, const SContents& contents)
{
    const qreal pageHeight = document.pageSize().height();
    bool unchanged = true;
    for (int row = 0; row < contents.sections.size(); ++row) {
        // The heading's first line: a heading at the foot of a page is
        // moved to the next one line by line, its block stays.
        const QTextBlock heading = contents.sections.at(row);
        qreal top = document.documentLayout()->blockBoundingRect(heading).top();
        if (heading.layout() && heading.layout()->lineCount() > 0)
            top = heading.layout()->position().y() + heading.layout()->lineAt(0).y();
        const QString page = QString::number(int(top / pageHeight) + 1);
        QTextTableCell cell = contents.table->cellAt(row, 1);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        if (cursor.selectedText() == page)
            continue;
        cursor.insertText(page);
        unchanged = false;
    }
    return unchanged;
}

void PrintPages(QTextDocument& document, QPdfWriter& writer)
{
    QPainter painter(&writer);
    const QSizeF page = document.pageSize();
    const int pages = document.pageCount();
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            writer.newPage();
        const QRectF view(0, index * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(BodyFont(9, false));
        painter.setPen(Qt::black);
        const QRectF foot(0, page.height() - Dots(kFootMm) - Dots(5), page.width(), Dots(5));
        painter.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom, QString::number(index + 1));
    }
}

} // namespace

QByteArray ManualPdf(const SManual& manual)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(manual.title);
        writer.setCreator(QStringLiteral("VelmoraTQ"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        // The text document keeps the margins itself, on every page.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setResolution(kResolution);

        QTextDocument document;
        document.documentLayout()->setPaintDevice(&writer);
        document.setDefaultFont(BodyFont(10, false));
        document.setDocumentMargin(Units(kMarginMm));
        document.setPageSize(QSizeF(writer.width(), writer.height()));
        document.setMarkdown(manual.markdown);
        UseFixedPitchForCode(document);
        SpaceBlocks(document);
        FormatTables(document);
        const SContents contents = MakeContents(document);
        // A number that gets longer can move what follows it.
        for (int pass = 0; contents.table && pass < kContentsPasses; ++pass) {
            if (FillPages(document, contents))
                break;
        }
        PrintPages(document, writer);
    }
    buffer.close();
    return bytes;
}

void MakeReproducible(QByteArray& pdf, const QDateTime& moment, const QByteArray& seed)
{
    const QByteArray stamp = moment.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    const QByteArray hex = QCryptographicHash::hash(seed, QCryptographicHash::Md5).toHex();
    // Byte for character; the streams hold NUL bytes.
    QString text = QString::fromLatin1(pdf.constData(), pdf.size());
    // "D:20261229031500+00'00'" and the like: the digits of the time.
    static const QRegularExpression dates(QStringLiteral("D:(\\d{14})"));
    // ISO times in the metadata ("2026-12-29T03:15:00+00:00").
    static const QRegularExpression isoTimes(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"));
    static const QRegularExpression uuids(
        QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"));
    static const QRegularExpression ids(QStringLiteral("<[0-9a-fA-F]{32}>"));
    const QString iso = moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const QString uuid = QString::fromLatin1(hex.left(8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' +
                                             hex.mid(16, 4) + '-' + hex.mid(20, 12));
    text.replace(dates, QStringLiteral("D:") + QString::fromLatin1(stamp));
    text.replace(isoTimes, iso);
    text.replace(uuids, uuid);
    text.replace(ids, QLatin1Char('<') + QString::fromLatin1(hex) + QLatin1Char('>'));
    const QByteArray fixed = text.toLatin1();
    if (fixed.size() == pdf.size())
        pdf = fixed;
}

} // namespace tqmanual
