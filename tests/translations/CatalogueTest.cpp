// Protects the interface's two languages: a text marked for translation in
// the sources but missing or unfinished in the Chinese catalogue (or absent
// from the English one) fails here, before a user sees English in a Chinese
// window; a text that counts has its plural forms (two in English, one in
// Chinese) so that one card reads as one; and the one Chinese word each for
// the processor, the read-back and the cabinet pack. When the first fails,
// run
//   lupdate -locations none -no-obsolete src platform/hwbridge platform/meter -ts translations/VelmoraTQ_zh_CN.ts translations/VelmoraTQ_en_CN.ts
// and fill in the new entries.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

using Key = QPair<QString, QString>;  // context, source

struct Entry {
    QString translation;  // a text that counts: its forms joined
    QStringList forms;    // a text that counts: its plural forms
    bool numerus = false;
    QString type;  // "unfinished", "vanished", "obsolete" or empty
};

// Reads a catalogue; false when it cannot be read or is not well-formed.
bool ReadCatalogue(const QString& path, QMap<Key, Entry>& out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    QString context;
    Key key;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == QLatin1String("message"))
                out.insert(key, entry);
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            key = Key(context, QString());
            entry = Entry();
            entry.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (xml.name() == QLatin1String("source")) {
            key.second = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            if (!entry.numerus) {
                entry.translation = xml.readElementText();
                continue;
            }
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("numerusform"))
                    entry.forms << xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
            entry.translation = entry.forms.join(QString());
        }
    }
    return !xml.hasError();
}

QString Describe(const Key& key) { return key.first + QStringLiteral(": \"") + key.second + QStringLiteral("\""); }

class CatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString scan = dir.filePath(QStringLiteral("scan.ts"));
        QProcess lupdate;
        lupdate.start(QStringLiteral(TQ_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral(TQ_SOURCE_DIR "/src"),
                       // The texts of the receiver-parameter tool's adapter
                       // and of the meter's measurement dialog.
                       QStringLiteral(TQ_SOURCE_DIR "/platform/hwbridge"),
                       QStringLiteral(TQ_SOURCE_DIR "/platform/meter"), QStringLiteral("-ts"), scan});
        ASSERT_TRUE(lupdate.waitForFinished(60000)) << "lupdate did not finish";
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().constData();
        ASSERT_TRUE(ReadCatalogue(scan, s_sources));
        ASSERT_FALSE(s_sources.isEmpty());
    }

    static QMap<Key, Entry> s_sources;
};

QMap<Key, Entry> CatalogueTest::s_sources;

TEST_F(CatalogueTest, EverySourceTextHasAFinishedChineseTranslation)
{
    QMap<Key, Entry> chinese;
    ASSERT_TRUE(ReadCatalogue(QStringLiteral(TQ_SOURCE_DIR "/translations/VelmoraTQ_zh_CN.ts"), chinese));
    QStringList missing;
    QStringList unfinished;
    for (auto it = s_sources.cbegin(); it != s_sources.cend(); ++it) {
        const auto found = chinese.constFind(it.key());
        if (found == chinese.cend())
            missing << Describe(it.key());
        else if (!found->type.isEmpty() || found->translation.isEmpty() || found->numerus != it->numerus ||
                 (found->numerus && (found->forms.size() != 1 || found->forms.front().isEmpty())))
            unfinished << Describe(it.key());
    }
    EXPECT_TRUE(missing.isEmpty()) << "missing in the Chinese catalogue:\n  "
                                   << missing.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(unfinished.isEmpty()) << "unfinished in the Chinese catalogue:\n  "
                                      << unfinished.join(QStringLiteral("\n  ")).toStdString();
}

// The English catalogue is installed over the Chinese one when the user
// switches back, so it must answer every text, and with the text itself.
TEST_F(CatalogueTest, EnglishCatalogueMapsEveryTextToItself)
{
    QMap<Key, Entry> english;
    ASSERT_TRUE(ReadCatalogue(QStringLiteral(TQ_SOURCE_DIR "/translations/VelmoraTQ_en_CN.ts"), english));
    // The language menu is always titled in the other language.
    const QMap<Key, QString> exceptions = {
        {Key(QStringLiteral("CTQMenuBar"), QStringLiteral("Language")), QString::fromUtf8("语言")},
    };
    QStringList wrong;
    for (auto it = s_sources.cbegin(); it != s_sources.cend(); ++it) {
        const auto found = english.constFind(it.key());
        const QString expected = exceptions.value(it.key(), it.key().second);
        if (found == english.cend() || !found->type.isEmpty() || found->numerus != it->numerus)
            wrong << Describe(it.key());
        else if (!found->numerus && found->translation != expected)
            wrong << Describe(it.key());
        // A text that counts: its singular, then its plural, which is the
        // source with "(s)" made "s" ("%n cabinet(s) of %1" reads "1
        // cabinet of 4" and "3 cabinets of 4").
        else if (found->numerus && (found->forms.size() != 2 || found->forms.front().isEmpty() ||
                                    found->forms.back() != QString(expected).replace(QLatin1String("(s)"),
                                                                                     QLatin1String("s"))))
            wrong << Describe(it.key()) + QStringLiteral(" -> ") + found->forms.join(QStringLiteral(" | "));
    }
    EXPECT_TRUE(wrong.isEmpty()) << "missing or not itself in the English catalogue:\n  "
                                 << wrong.join(QStringLiteral("\n  ")).toStdString();
}

// A text that counts cards, cabinets, modules or answers takes its number
// through Qt's plural forms: a plain place holder before the counted noun
// ("%1 of %2 cabinets do not answer") reads as a plural for one. Every
// translation keeps the place holders of its source.
TEST_F(CatalogueTest, TextsThatCountUsePluralFormsAndKeepTheirPlaceHolders)
{
    const QRegularExpression counted(QStringLiteral(
        "%\\d( of %\\d)? (\\w+ )?(cards|cabinets|modules|answers|packs|processors|ports|files|rows)\\b"));
    const QRegularExpression marker(QStringLiteral("%[0-9n]"));
    auto markers = [&](const QString& text) {
        QStringList found;
        for (auto m = marker.globalMatch(text); m.hasNext();)
            found << m.next().captured();
        found.removeDuplicates();
        found.sort();
        return found;
    };
    QStringList plain;
    for (auto it = s_sources.cbegin(); it != s_sources.cend(); ++it) {
        if (counted.match(it.key().second).hasMatch() && !it->numerus)
            plain << Describe(it.key());
    }
    EXPECT_TRUE(plain.isEmpty()) << "counts without plural forms:\n  " << plain.join(QStringLiteral("\n  ")).toStdString();

    QStringList lost;
    for (const char* path : {TQ_SOURCE_DIR "/translations/VelmoraTQ_zh_CN.ts",
                             TQ_SOURCE_DIR "/translations/VelmoraTQ_en_CN.ts"}) {
        QMap<Key, Entry> catalogue;
        ASSERT_TRUE(ReadCatalogue(QString::fromLatin1(path), catalogue)) << path;
        for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it) {
            const QStringList forms = it->numerus ? it->forms : QStringList{it->translation};
            for (const QString& form : forms) {
                if (markers(form) != markers(it.key().second))
                    lost << Describe(it.key()) + QStringLiteral(" -> ") + form;
            }
        }
    }
    EXPECT_TRUE(lost.isEmpty()) << "place holders differ:\n  " << lost.join(QStringLiteral("\n  ")).toStdString();
}

// One Chinese word each for the processor, the read-back and the cabinet
// pack, the ones the mode, the tool bar and the notices use: no Chinese
// text of the program, its receiver-parameter tool or the Chinese manual
// says another. Chinese has one plural form, so a text that counts reads
// right for one as for many: it never says 它们 ("they").
TEST(ChineseTexts, OneWordForEachThingAndCountsThatReadRightForOne)
{
    struct Rule {
        QString word;
        QStringList others;
    };
    const Rule rules[] = {
        {QString::fromUtf8("主控"), {QString::fromUtf8("处理器")}},
        {QString::fromUtf8("回读"), {QString::fromUtf8("读回")}},
        {QString::fromUtf8("箱体包"), {QString::fromUtf8("参数包"), QString::fromUtf8("箱体参数包")}},
    };
    QMap<Key, Entry> chinese;
    ASSERT_TRUE(ReadCatalogue(QStringLiteral(TQ_SOURCE_DIR "/translations/VelmoraTQ_zh_CN.ts"), chinese));
    QFile manual(QStringLiteral(TQ_SOURCE_DIR "/docs/manual/manual_zh_CN.md"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(manual.readAll()).split(QLatin1Char('\n'));
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.word.toStdString());
        QStringList wrong;
        int named = 0;
        for (auto it = chinese.cbegin(); it != chinese.cend(); ++it) {
            for (const QString& other : rule.others) {
                if (it->translation.contains(other))
                    wrong << Describe(it.key()) + QStringLiteral(" -> ") + it->translation;
            }
            named += it->translation.contains(rule.word) ? 1 : 0;
        }
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("\n  ")).toStdString();
        EXPECT_GT(named, 0);
        for (int i = 0; i < lines.size(); ++i) {
            for (const QString& other : rule.others)
                EXPECT_FALSE(lines.at(i).contains(other)) << "manual_zh_CN.md line " << i + 1;
        }
    }
    QStringList plural;
    for (auto it = chinese.cbegin(); it != chinese.cend(); ++it) {
        if (it->numerus && it->translation.contains(QString::fromUtf8("它们")))
            plural << Describe(it.key()) + QStringLiteral(" -> ") + it->translation;
    }
    EXPECT_TRUE(plural.isEmpty()) << plural.join(QStringLiteral("\n  ")).toStdString();
}

// The built catalogues sit where the preference control loads them from.
TEST(BuiltCatalogues, AreResourcesOfTheProgram)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // A text that counts, once for one answer and once for two: the form
    // the program shows for each number.
    const char* late = "Some cards answer too late: %n answer(s) came after the wait.";
    struct Case {
        const char* resource;
        QString expected;
        QString one;
        QString two;
    };
    const Case cases[] = {
        {":/language/VelmoraTQ_zh_CN.qm", QString::fromUtf8("接收卡数量：%1"),
         QString::fromUtf8("有接收卡应答过迟：1 个应答在等待结束后才到达。"),
         QString::fromUtf8("有接收卡应答过迟：2 个应答在等待结束后才到达。")},
        {":/language/VelmoraTQ_en_CN.qm", QStringLiteral("Receiver count: %1"),
         QStringLiteral("A card answers too late: 1 answer came after the wait."),
         QStringLiteral("Some cards answer too late: 2 answers came after the wait.")},
    };
    for (const Case& c : cases) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString::fromLatin1(c.resource))) << c.resource;
        EXPECT_EQ(translator.translate("CVelmoraTQ", "Receiver count: %1"), c.expected) << c.resource;
        ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
        EXPECT_EQ(QCoreApplication::translate("CVelmoraTQ", late, nullptr, 1), c.one) << c.resource;
        EXPECT_EQ(QCoreApplication::translate("CVelmoraTQ", late, nullptr, 2), c.two) << c.resource;
        QCoreApplication::removeTranslator(&translator);
    }
}

} // namespace
