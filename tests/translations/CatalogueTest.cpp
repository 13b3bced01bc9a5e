// Protects the interface's two languages: a text marked for translation in
// the sources but missing or unfinished in the Chinese catalogue (or absent
// from the English one) fails here, before a user sees English in a Chinese
// window; and the one Chinese word for the processor. When the first
// fails, run
//   lupdate -locations none -no-obsolete src platform/hwbridge -ts translations/VelmoraTQ_zh_CN.ts translations/VelmoraTQ_en_CN.ts
// and fill in the new entries.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

using Key = QPair<QString, QString>;  // context, source

struct Entry {
    QString translation;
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
        } else if (xml.name() == QLatin1String("source")) {
            key.second = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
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
                       // The texts of the receiver-parameter tool's adapter.
                       QStringLiteral(TQ_SOURCE_DIR "/platform/hwbridge"), QStringLiteral("-ts"), scan});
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
        else if (!found->type.isEmpty() || found->translation.isEmpty())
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
        if (found == english.cend() || !found->type.isEmpty() || found->translation != expected)
            wrong << Describe(it.key());
    }
    EXPECT_TRUE(wrong.isEmpty()) << "missing or not itself in the English catalogue:\n  "
                                 << wrong.join(QStringLiteral("\n  ")).toStdString();
}

// The processor has one Chinese word, the one the mode, the tool bar and the
// notices use: no Chinese text of the program, its receiver-parameter tool
// or the Chinese manual calls it by another.
TEST(ChineseTexts, NameTheProcessorWithOneWord)
{
    const QString word = QString::fromUtf8("主控");
    const QString other = QString::fromUtf8("处理器");
    QMap<Key, Entry> chinese;
    ASSERT_TRUE(ReadCatalogue(QStringLiteral(TQ_SOURCE_DIR "/translations/VelmoraTQ_zh_CN.ts"), chinese));
    QStringList wrong;
    int named = 0;
    for (auto it = chinese.cbegin(); it != chinese.cend(); ++it) {
        if (it->translation.contains(other))
            wrong << Describe(it.key()) + QStringLiteral(" -> ") + it->translation;
        named += it->translation.contains(word) ? 1 : 0;
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_GT(named, 0);

    QFile manual(QStringLiteral(TQ_SOURCE_DIR "/docs/manual/manual_zh_CN.md"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(manual.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_FALSE(lines.at(i).contains(other)) << "manual_zh_CN.md line " << i + 1;
}

// The built catalogues sit where the preference control loads them from.
TEST(BuiltCatalogues, AreResourcesOfTheProgram)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    struct Case {
        const char* resource;
        QString expected;
    };
    const Case cases[] = {
        {":/language/VelmoraTQ_zh_CN.qm", QString::fromUtf8("接收卡数量：%1")},
        {":/language/VelmoraTQ_en_CN.qm", QStringLiteral("Receiver count: %1")},
    };
    for (const Case& c : cases) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString::fromLatin1(c.resource))) << c.resource;
        EXPECT_EQ(translator.translate("CVelmoraTQ", "Receiver count: %1"), c.expected) << c.resource;
    }
}

} // namespace
