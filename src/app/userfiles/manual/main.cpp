// Makes the operator's manual at build time, from its source text in the
// repository:
//   tq_operator_manual --manual docs/manual/manual_en.md
//     --versioninfo versioninfo.xml --out FILE.pdf
// The title is the text's first line ("# ..."); the build number and time
// come from the build information the About box reads (its time also
// stands for the PDF's creation time). A text without a title, or with a
// reference to a section it does not hold, fails the run and writes no
// file.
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
#include "manual/ManualSource.h"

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
    const QCommandLineOption source(QStringLiteral("manual"), QStringLiteral("The manual's Markdown text."),
                                    QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The PDF to write."), QStringLiteral("file"));
    const QCommandLineOption versioninfo(QStringLiteral("versioninfo"), QStringLiteral("The build information."),
                                         QStringLiteral("file"));
    parser.addOptions({source, versioninfo, out});
    parser.process(app);
    if (!parser.isSet(source) || !parser.isSet(versioninfo) || !parser.isSet(out))
        return Fail(QStringLiteral("--manual, --versioninfo and --out are needed"));
    const SBuild build = ReadBuild(parser.value(versioninfo));
    if (build.revision.isEmpty() || !build.moment.isValid())
        return Fail(QStringLiteral("%1 holds no build number and time").arg(parser.value(versioninfo)));

    QFile file(parser.value(source));
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1").arg(file.fileName()));
    const QString text = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r'));

    tqmanual::SManual manual;
    manual.title = tqmanual::Title(text);
    if (manual.title.isNull())
        return Fail(QStringLiteral("%1 does not begin with its title (\"# ...\")").arg(file.fileName()));
    QString error;
    const QString resolved = tqmanual::ResolveReferences(text, error);
    if (resolved.isNull())
        return Fail(QStringLiteral("%1: %2").arg(file.fileName(), error));
    manual.moment = build.moment.toUTC();
    manual.markdown = tqmanual::FillBuild(resolved, build.revision,
                                          manual.moment.toString(QStringLiteral("yyyy-MM-dd HH:mm")));

    QByteArray pdf = tqmanual::ManualPdf(manual);
    if (pdf.isEmpty())
        return Fail(QStringLiteral("the PDF writer wrote nothing"));
    tqmanual::MakeReproducible(pdf, manual.moment, manual.markdown.toUtf8());

    QSaveFile target(parser.value(out));
    if (!target.open(QIODevice::WriteOnly) || target.write(pdf) != pdf.size() || !target.commit())
        return Fail(QStringLiteral("cannot write %1").arg(target.fileName()));
    return 0;
}
