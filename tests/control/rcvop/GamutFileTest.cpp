// Protects the colour-gamut file: the written document byte for byte
// (0.687 as 0.68699998, 244 as 244); what a reader takes from a document
// (either order, a missing field as 0, atof's leading number) and what it
// refuses with both records untouched (no "Origin", no "After", no XML,
// more than 1 MiB), and what the whole-file read refuses besides (a field
// missing, a text that is not one finite number), each refusal with what it
// is told as; round trips to eight
// significant digits also under a comma-decimal locale and through a path
// of any characters; a failed
// export keeps the old file; imports running at once each read their own
// file and leave no working copy behind.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <thread>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "RcvOpScene.h"
#include "cabinetlib/LibraryFolder.h"
#include "rcvop/GamutFile.h"
#include "support/ScopedCommaLocale.h"

namespace {

using tqtest::CRcvOpScene;

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A gamut whose every field differs from the record's defaults.
SPColorGamutInfo Marked(float base)
{
    SPColorGamutInfo g;
    float* fields[] = {&g.rb, &g.rx, &g.ry, &g.gb, &g.gx, &g.gy, &g.bb, &g.bx, &g.by, &g.wb, &g.wx, &g.wy};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = base + float(i) * 0.125f;
    return g;
}

const char kFixedImage[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Origin>\n"
    "    <id>0</id>\n"
    "    <rb>244</rb>\n"
    "    <rx>0.68699998</rx>\n"
    "    <ry>0.31279999</ry>\n"
    "    <gb>584</gb>\n"
    "    <gx>0.18799999</gx>\n"
    "    <gy>0.71100003</gy>\n"
    "    <bb>55</bb>\n"
    "    <bx>0.13699999</bx>\n"
    "    <by>0.050999999</by>\n"
    "    <wb>883</wb>\n"
    "    <wx>0.3127</wx>\n"
    "    <wy>0.32949999</wy>\n"
    "</Origin>\n"
    "\n"
    "<After>\n"
    "    <id>1</id>\n"
    "    <rb>300.5</rb>\n"
    "    <rx>0.64999998</rx>\n"
    "    <ry>0.33000001</ry>\n"
    "    <gb>-1</gb>\n"
    "    <gx>0.30000001</gx>\n"
    "    <gy>0.60000002</gy>\n"
    "    <bb>1e-07</bb>\n"
    "    <bx>0.15000001</bx>\n"
    "    <by>0.059999999</by>\n"
    "    <wb>123456.79</wb>\n"
    "    <wx>0.3127</wx>\n"
    "    <wy>0.329</wy>\n"
    "</After>\n";

SPColorGamutInfo FixedAfter()
{
    SPColorGamutInfo a;
    a.rb = 300.5f;
    a.rx = 0.65f;
    a.ry = 0.33f;
    a.gb = -1.0f;
    a.gx = 0.3f;
    a.gy = 0.6f;
    a.bb = 1e-7f;
    a.bx = 0.15f;
    a.by = 0.06f;
    a.wb = 123456.789f;
    a.wx = 0.3127f;
    a.wy = 0.329f;
    return a;
}

class GamutFile : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    // The working folders the imports leave in the library folder.
    QStringList WorkingFolders() const
    {
        return QDir(tqctl::CabinetLibraryFolder()).entryList({QStringLiteral("gamut-*")}, QDir::AllEntries);
    }

    CRcvOpScene scene;
    CRcvOperationControl& control = *scene.control;
    QTemporaryDir dir;
};

TEST_F(GamutFile, ExportWritesTheDocumentByteForByte)
{
    const QString path = Path(QStringLiteral("fixed.tqcgf"));
    ASSERT_TRUE(control.ExportColorGamut(path, SPColorGamutInfo(), FixedAfter()));
    EXPECT_EQ(ReadAll(path).toStdString(), std::string(kFixedImage));
    // Only the file itself is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("fixed.tqcgf")});

    SPColorGamutInfo origin = Marked(9.0f), after = Marked(9.0f);
    ASSERT_TRUE(control.ImportColorGamut(path, origin, after));
    EXPECT_EQ(origin, SPColorGamutInfo());
    EXPECT_EQ(origin.rx, float(0.68699998));
    EXPECT_EQ(after.wb, 123456.79f);
    EXPECT_EQ(after.bb, 1e-7f);
    EXPECT_EQ(after.gb, -1.0f);
    EXPECT_TRUE(WorkingFolders().isEmpty());
}

TEST_F(GamutFile, ReadingTakesEitherOrderAndTheLeadingNumberOfEachField)
{
    struct Row {
        const char* name;
        const char* document;
        float originRb, afterRb, afterWy;
    } rows[] = {
        {"After before Origin", "<After><rb>2</rb><wy>0.25</wy></After><Origin><rb>1</rb></Origin>", 1, 2, 0.25f},
        {"no wy in After", "<Origin><rb>1</rb></Origin><After><rb>2</rb></After>", 1, 2, 0},
        {"letters after the number", "<Origin><rb>0.5abc</rb></Origin><After><rb>abc</rb></After>", 0.5f, 0, 0},
        {"blanks and a sign", "<Origin><rb>  +7.25</rb></Origin><After><rb>-3e2</rb></After>", 7.25f, -300, 0},
        {"the first element of a name", "<Origin><rb>1</rb><rb>9</rb></Origin><After/><After><rb>5</rb></After>",
         1, 0, 0},
        {"other elements and the id ignored",
         "<?xml version=\"1.0\"?><!-- c --><Note/><Origin><id>7</id><x>1</x><rb>4</rb></Origin>"
         "<After><id>0</id><rb>&#56;</rb></After>",
         4, 8, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = Path(QStringLiteral("read.tqcgf"));
        ASSERT_TRUE(WriteAll(path, r.document));
        SPColorGamutInfo origin = Marked(9.0f), after = Marked(9.0f);
        ASSERT_TRUE(control.ImportColorGamut(path, origin, after));
        EXPECT_EQ(origin.rb, r.originRb);
        EXPECT_EQ(after.rb, r.afterRb);
        EXPECT_EQ(after.wy, r.afterWy);
        // Every field the document does not name reads as 0.
        EXPECT_EQ(origin.gx, 0.0f);
        EXPECT_EQ(after.bx, 0.0f);
    }
}

// The whole-file read takes every file written here and what an editor may
// add around it (blanks around a number, entities, other elements, either
// order), and refuses a field that is missing or is not one finite number,
// where the lenient read gives 0 or the leading number.
TEST_F(GamutFile, WholeReadRefusesMissingFieldsAndTextsThatAreNoNumber)
{
    const QByteArray fixed(kFixedImage);
    const QString path = Path(QStringLiteral("whole.tqcgf"));
    ASSERT_TRUE(WriteAll(path, fixed));
    SPColorGamutInfo origin = Marked(9.0f), after = Marked(9.0f);
    ASSERT_TRUE(control.ImportWholeColorGamut(path, origin, after));
    EXPECT_EQ(origin, SPColorGamutInfo());
    EXPECT_EQ(after, FixedAfter());
    ASSERT_TRUE(control.ExportColorGamut(path, Marked(1.0f), Marked(2.0f)));
    ASSERT_TRUE(control.ImportWholeColorGamut(path, origin, after));
    EXPECT_EQ(origin, Marked(1.0f));
    EXPECT_EQ(after, Marked(2.0f));

    // Each row replaces After's wy ("<wy>0.329</wy>") or reorders the file.
    const QByteArray afterWy = "<wy>0.329</wy>";
    ASSERT_EQ(fixed.count(afterWy), 1);
    struct Row {
        const char* name;
        QByteArray wy;
        bool taken;
        float value;  // wy as read when taken
        int32_t fault = IRcvOperationControl::enGamutImportDone;
    } rows[] = {
        {"blanks around", "<wy>\n  0.25\t</wy>", true, 0.25f},
        {"a sign and an exponent", "<wy>+25e-2</wy>", true, 0.25f},
        {"an entity", "<wy>0.&#50;5</wy>", true, 0.25f},
        {"an element beside", "<Note>x</Note><wy>0.25</wy>", true, 0.25f},
        {"missing", "", false, 0, IRcvOperationControl::enGamutImportMissing},
        {"empty text", "<wy></wy>", false, 0, IRcvOperationControl::enGamutImportNotNumber},
        {"empty element", "<wy/>", false, 0, IRcvOperationControl::enGamutImportNotNumber},
        {"blanks only", "<wy>  </wy>", false, 0, IRcvOperationControl::enGamutImportNotNumber},
        {"letters", "<wy>abc</wy>", false, 0, IRcvOperationControl::enGamutImportNotNumber},
        {"letters after the number", "<wy>0.5abc</wy>", false, 0, IRcvOperationControl::enGamutImportNotNumber},
        {"two numbers", "<wy>0.5 0.6</wy>", false, 0, IRcvOperationControl::enGamutImportNotNumber},
        {"a comma", "<wy>0,5</wy>", false, 0, IRcvOperationControl::enGamutImportNotNumber},
        {"two signs", "<wy>--0.5</wy>", false, 0, IRcvOperationControl::enGamutImportNotNumber},
        {"not a number", "<wy>nan</wy>", false, 0, IRcvOperationControl::enGamutImportNotNumber},
        {"infinity", "<wy>inf</wy>", false, 0, IRcvOperationControl::enGamutImportNotNumber},
        {"beyond a float", "<wy>1e39</wy>", false, 0, IRcvOperationControl::enGamutImportNotNumber},
        {"hexadecimal", "<wy>0x1p-2</wy>", false, 0, IRcvOperationControl::enGamutImportNotNumber},
        {"a child element instead of text", "<wy><v>0.5</v></wy>", false, 0,
         IRcvOperationControl::enGamutImportNotNumber},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QByteArray bytes = fixed;
        bytes.replace(afterWy, r.wy);
        ASSERT_TRUE(WriteAll(path, bytes));
        origin = Marked(9.0f);
        after = Marked(20.0f);
        ASSERT_EQ(control.ImportWholeColorGamut(path, origin, after), r.taken);
        EXPECT_EQ(control.GetGamutImportFault(), r.fault);
        if (r.taken) {
            EXPECT_EQ(origin, SPColorGamutInfo());
            EXPECT_EQ(after.wy, r.value);
            EXPECT_EQ(after.rb, 300.5f);
        } else {
            EXPECT_EQ(origin, Marked(9.0f));
            EXPECT_EQ(after, Marked(20.0f));
            // The lenient read still takes the file.
            EXPECT_TRUE(control.ImportColorGamut(path, origin, after));
        }
    }
    // A field missing from Origin, After before Origin, and the refusals of
    // the lenient read.
    QByteArray noOriginRb = fixed;
    noOriginRb.replace("<rb>244</rb>", "");
    const int afterAt = fixed.indexOf("<After>");
    const QByteArray swapped = fixed.mid(afterAt) + fixed.mid(fixed.indexOf("<Origin>"), afterAt - fixed.indexOf("<Origin>"));
    struct Whole {
        const char* name;
        QByteArray bytes;
        bool taken;
        int32_t fault;
    } files[] = {
        {"no rb in Origin", noOriginRb, false, IRcvOperationControl::enGamutImportMissing},
        {"After first", swapped, true, IRcvOperationControl::enGamutImportDone},
        {"no After", fixed.left(afterAt), false, IRcvOperationControl::enGamutImportNoGamut},
        {"cut short", fixed.left(fixed.size() - 20), false, IRcvOperationControl::enGamutImportCutShort},
        {"not XML", "gamut", false, IRcvOperationControl::enGamutImportNoGamut},
    };
    for (const Whole& w : files) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(WriteAll(path, w.bytes));
        origin = Marked(9.0f);
        after = Marked(20.0f);
        ASSERT_EQ(control.ImportWholeColorGamut(path, origin, after), w.taken);
        EXPECT_EQ(control.GetGamutImportFault(), w.fault);
        EXPECT_EQ(origin, w.taken ? SPColorGamutInfo() : Marked(9.0f));
        EXPECT_EQ(after, w.taken ? FixedAfter() : Marked(20.0f));
    }
    EXPECT_FALSE(control.ImportWholeColorGamut(Path(QStringLiteral("missing.tqcgf")), origin, after));
    EXPECT_EQ(control.GetGamutImportFault(), IRcvOperationControl::enGamutImportUnreadable);
    EXPECT_TRUE(WorkingFolders().isEmpty());
}

TEST_F(GamutFile, RefusedFilesLeaveBothRecordsUntouched)
{
    const QByteArray good = "<Origin><rb>1</rb></Origin><After><rb>2</rb></After>";
    QByteArray huge = good;
    huge += "<!--" + QByteArray(1 << 20, ' ') + "-->";
    // Each with what it is told as.
    constexpr int32_t kNoGamut = IRcvOperationControl::enGamutImportNoGamut;
    struct Row {
        const char* name;
        QByteArray bytes;
        int32_t fault;
    } rows[] = {
        {"no Origin", "<After><rb>2</rb></After><Origins/>", kNoGamut},
        {"no After", "<Origin><rb>1</rb></Origin>", kNoGamut},
        {"Origin only nested", "<Root><Origin/><After/></Root>", kNoGamut},
        {"cut short", good.left(40), IRcvOperationControl::enGamutImportCutShort},
        {"damaged mark-up", "\xEF\xBB\xBF <Origin><rb>1</rx></Origin><After/>",
         IRcvOperationControl::enGamutImportCutShort},
        {"not XML", QByteArray("\x00\x01\x02 gamut", 9), kNoGamut},
        {"empty", "", kNoGamut},
        {"over 1 MiB", huge, kNoGamut},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = Path(QStringLiteral("bad.tqcgf"));
        ASSERT_TRUE(WriteAll(path, r.bytes));
        SPColorGamutInfo origin = Marked(9.0f), after = Marked(20.0f);
        EXPECT_FALSE(control.ImportColorGamut(path, origin, after));
        EXPECT_EQ(control.GetGamutImportFault(), r.fault);
        EXPECT_EQ(origin, Marked(9.0f));
        EXPECT_EQ(after, Marked(20.0f));
    }
    SPColorGamutInfo origin = Marked(9.0f), after = Marked(20.0f);
    for (const QString& unreadable : {Path(QStringLiteral("missing.tqcgf")), dir.path(), QString()}) {
        EXPECT_FALSE(control.ImportColorGamut(unreadable, origin, after)) << unreadable.toStdString();
        EXPECT_EQ(control.GetGamutImportFault(), IRcvOperationControl::enGamutImportUnreadable);
    }
    EXPECT_EQ(origin, Marked(9.0f));
    EXPECT_EQ(after, Marked(20.0f));
    EXPECT_TRUE(WorkingFolders().isEmpty());
}

TEST_F(GamutFile, RoundTripKeepsEightDigitsUnderACommaLocaleAndAnyPath)
{
    tqtest::ScopedCommaLocale comma;
    if (!comma.Ok())
        GTEST_SKIP() << tqtest::ScopedCommaLocale::kName << " is not generated here";
    const SPColorGamutInfo origin = FixedAfter();
    SPColorGamutInfo after = Marked(0.001f);
    after.wb = 3.4e38f;
    after.wx = -0.0f;
    after.by = 1.17549435e-38f;
    const QString path = Path(QString::fromUtf8("Gamut \xC3\xBC \xE8\x89\xB2 [1].tqcgf"));
    ASSERT_TRUE(control.ExportColorGamut(path, origin, after));
    const QByteArray text = ReadAll(path);
    EXPECT_TRUE(text.contains("<rx>0.64999998</rx>"));
    EXPECT_FALSE(text.contains(','));

    SPColorGamutInfo o, a;
    ASSERT_TRUE(control.ImportColorGamut(path, o, a));
    const float* sent[] = {&origin.rb, &after.rb, &after.wb, &after.by};
    const float* back[] = {&o.rb, &a.rb, &a.wb, &a.by};
    auto eightDigits = [](float sentValue, float backValue) {
        return std::fabs(double(backValue) - double(sentValue)) <= 5e-8 * std::fabs(double(sentValue));
    };
    for (size_t i = 0; i < std::size(sent); ++i)
        EXPECT_TRUE(eightDigits(*sent[i], *back[i])) << i << ": " << *sent[i] << " came back as " << *back[i];
    EXPECT_TRUE(eightDigits(origin.wb, o.wb));
    EXPECT_TRUE(eightDigits(origin.bb, o.bb));
    EXPECT_TRUE(eightDigits(after.gy, a.gy));
    EXPECT_TRUE(std::signbit(a.wx));
}

// A write that cannot finish (a file-size limit below the document's size,
// which holds for root too) keeps the file that was there, and nothing else
// is left beside it; an export into a missing folder fails.
TEST_F(GamutFile, AFailedExportKeepsTheOldFile)
{
    const QString path = Path(QStringLiteral("kept.tqcgf"));
    ASSERT_TRUE(control.ExportColorGamut(path, Marked(1.0f), Marked(2.0f)));
    const QByteArray before = ReadAll(path);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 200;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = control.ExportColorGamut(path, Marked(5.0f), Marked(6.0f));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.tqcgf")});
    EXPECT_FALSE(control.ExportColorGamut(Path(QStringLiteral("no/such/folder.tqcgf")), Marked(1.0f), Marked(2.0f)));
    EXPECT_FALSE(control.ExportColorGamut(QString(), Marked(1.0f), Marked(2.0f)));
}

// With one working file shared by every call, imports running at once read
// each other's copies; each call has its own.
TEST_F(GamutFile, ImportsAtOnceEachReadTheirOwnFile)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 25;
    for (int t = 0; t < kThreads; ++t)
        ASSERT_TRUE(control.ExportColorGamut(Path(QStringLiteral("f%1.tqcgf").arg(t)), Marked(float(t)),
                                             Marked(float(t) + 0.5f)));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const QString path = Path(QStringLiteral("f%1.tqcgf").arg(t));
            for (int i = 0; i < kRounds; ++i) {
                SPColorGamutInfo origin, after;
                if (!control.ImportColorGamut(path, origin, after) || origin.rb != float(t) ||
                    after.rb != float(t) + 0.5f)
                    ++wrong;
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(WorkingFolders().isEmpty());
}

} // namespace
