// Makes the operator's manual from the README at build time:
//   tq_operator_manual --readme README.md --versioninfo versioninfo.xml
//     --out FILE.pdf --title TITLE --section HEADING...
// The manual is the README's first paragraph and the sections named, in
// that order, under the title and a line with the version and the build
// (number and time, from the build information the About box reads; its
// time also stands for the PDF's creation time). A section the README
// does not hold fails the run, so a renamed heading cannot drop a section
// unnoticed.
#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>

#include "manual/ManualPdf.h"
#include "manual/ReadmeSections.h"

namespace {

int Fail(const QString& text)
{
    std::fprintf(stderr, "tq_operator_manual: %s\n", text.toLocal8Bit().constData());
    return 1;
}

struct SBuild {
    QString revision;
    QDateTime moment;
};

// The build number and time of the build information file.
SBuild ReadBuild(const QString& path)
{
    SBuild build;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return build;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("entry"))
            build.revision = xml.attributes().value(QLatin1String("revision")).toString();
        else if (xml.name() == QLatin1String("date"))
            build.moment = QDateTime::fromString(xml.readElementText(), Qt::ISODateWithMs);
    }
    return build;
}

} // namespace

int main(int argc, char** argv)
{
    // The PDF writer lists its fonts in hash order: a fixed seed keeps it
    // the same from run to run.
    qSetGlobalQHashSeed(0);
    // Fonts and the PDF writer need a GUI application, no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A build has no session: a private run-time folder for this run keeps
    // Qt from warning about the missing one.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption readme(QStringLiteral("readme"), QStringLiteral("The README."), QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The PDF to write."), QStringLiteral("file"));
    const QCommandLineOption title(QStringLiteral("title"), QStringLiteral("The title."), QStringLiteral("text"));
    const QCommandLineOption versioninfo(QStringLiteral("versioninfo"), QStringLiteral("The build information."),
                                         QStringLiteral("file"));
    const QCommandLineOption section(QStringLiteral("section"), QStringLiteral("A heading of the README."),
                                     QStringLiteral("heading"));
    parser.addOptions({readme, versioninfo, out, title, section});
    parser.process(app);
    if (!parser.isSet(readme) || !parser.isSet(versioninfo) || !parser.isSet(out) || !parser.isSet(title))
        return Fail(QStringLiteral("--readme, --versioninfo, --out and --title are needed"));
    const SBuild build = ReadBuild(parser.value(versioninfo));
    if (build.revision.isEmpty() || !build.moment.isValid())
        return Fail(QStringLiteral("%1 holds no build number and time").arg(parser.value(versioninfo)));

    QFile file(parser.value(readme));
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1").arg(file.fileName()));
    const QString markdown = QString::fromUtf8(file.readAll());

    QStringList parts{tqmanual::IntroParagraph(markdown)};
    for (const QString& heading : parser.values(section)) {
        const QString part = tqmanual::Section(markdown, heading);
        if (part.isNull())
            return Fail(QStringLiteral("the README has no section \"%1\"").arg(heading));
        parts << part;
    }

    tqmanual::SManual manual;
    manual.title = parser.value(title);
    manual.moment = build.moment.toUTC();
    manual.subtitle = QStringLiteral("Version 1.2, build %1 of %2 UTC")
                          .arg(build.revision, manual.moment.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    manual.markdown = parts.join(QStringLiteral("\n\n"));

    QByteArray pdf = tqmanual::ManualPdf(manual);
    if (pdf.isEmpty())
        return Fail(QStringLiteral("the PDF writer wrote nothing"));
    tqmanual::MakeReproducible(pdf, manual.moment, (manual.title + manual.subtitle + manual.markdown).toUtf8());

    QSaveFile target(parser.value(out));
    if (!target.open(QIODevice::WriteOnly) || target.write(pdf) != pdf.size() || !target.commit())
        return Fail(QStringLiteral("cannot write %1").arg(target.fileName()));
    return 0;
}
