#include "manual/ManualPdf.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace tqmanual {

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
        // The text document keeps margins of its own on each page.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setResolution(300);

        QTextDocument document;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        document.setDefaultFont(font);
        document.setMarkdown(QStringLiteral("# ") + manual.title + QStringLiteral("\n\n") + manual.subtitle +
                             QStringLiteral("\n\n") + manual.markdown + QLatin1Char('\n'));
        // Code in a font of fixed pitch. The Markdown reader names the
        // platform's fixed font on code, and only there, which without a
        // desktop is no font of fixed pitch.
        QTextCursor cursor(&document);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid() || fragment.charFormat().fontFamily().isEmpty())
                    continue;
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                QTextCharFormat code;
                code.setFontFamily(QStringLiteral("DejaVu Sans Mono"));
                code.setFontFamilies({QStringLiteral("DejaVu Sans Mono")});
                code.setFontFixedPitch(true);
                cursor.mergeCharFormat(code);
            }
        }
        document.print(&writer);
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
