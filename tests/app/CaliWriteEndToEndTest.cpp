// Protects the write-calibration dialog end to end: the real program on a
// virtual display, in a network namespace of its own with a chain of four
// simulated cards of two modules each, started on the chain's adapter.
// Tools -> "Read/Write brightness calibration data" -> "Write...": a folder
// of cabinet files made with the device library's writer for the cards'
// serials (other coefficients per card) matches every row; Write -> Yes:
// every row "Succeeded", and what "Read..." then reads from the cards
// equals the files. Module files for two modules (the modules' serials
// and coefficients seeded into the cards' state): those two rows alone are
// checked and written, and read back module by module they hold their files
// while every other module holds what it held. Chroma files likewise. With
// the dialog open the chain restarts with its fourth card silent: that
// card's row fails and says the card does not answer, the others are
// written. A chain stopped in the middle of a write, and a simulated V
// processor stopped in the middle of one in processor mode (on a test
// network of two namespaces), leave the rows written before and fail the
// others with what went silent: the adapter, the processor, or a card
// behind a processor that answers. A screenshot per state.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "CaliCardSeed.h"
#include "CardModules.h"
#include "ProbeClient.h"
#include "ProgramRun.h"
#include "SimCard.h"
#include "support/NamespacePair.h"
#include "support/VSimChild.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 60000;
constexpr int kCards = 4;
constexpr int kCardWidth = 64;
constexpr int kCardHeight = 32;
constexpr int kCardSerialColumn = 2;
const QString kWriteChain = QStringLiteral("caliwrite");
const QString kCardSilent = QStringLiteral("The receiving card does not answer.");
const QString kAdapterGone = QStringLiteral("The network adapter of the receiving cards is gone or cannot be used.");
const QString kProcessorSilent = QStringLiteral("The processor does not answer.");
// A card keeps a coefficient within one step of its byte image.
constexpr float kCoefStep = 1.0f / 255 + 1.0f / 4096;

QStringList CardArgs(const QStringList& more = {})
{
    return QStringList{QStringLiteral("--modules=2"), QStringLiteral("--width=%1").arg(kCardWidth),
                       QStringLiteral("--height=%1").arg(kCardHeight)} +
           more;
}

// The coefficient a file of pattern `seed` holds at (x, y), element e.
float PatternCoef(int x, int y, int e, int seed)
{
    const int k = (x * 7 + y * 13 + e * 5 + seed * 19) % 32;
    return e % 4 == 0 ? 0.5f + float(k) / 64.0f : float(k) / 160.0f;
}

struct SArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// A coefficient file of the pattern over the area, with the serial in its
// header and the module flag.
bool WritePatternFile(const QString& path, bool chroma, const SArea& a, int seed, const QString& serial, bool module)
{
    tqtest::SCoefStore s(chroma);
    s.coef->SetSize(a.x + a.width, a.y + a.height);
    std::vector<float> cells(size_t(a.width) * size_t(a.height) * 9, 0.0f);
    for (int j = 0; j < a.height; ++j)
        for (int i = 0; i < a.width; ++i)
            for (int e = 0; e < 9; ++e)
                cells[(size_t(j) * size_t(a.width) + size_t(i)) * 9 + size_t(e)] =
                    chroma || e % 4 == 0 ? PatternCoef(a.x + i, a.y + j, e, seed) : 0.0f;
    uint8_t text[16];
    std::fill(std::begin(text), std::end(text), uint8_t(0));
    const QByteArray bytes = serial.toUtf8().left(16);
    std::copy(bytes.begin(), bytes.end(), text);
    const SRect rect{a.x, a.y, a.x + a.width, a.y + a.height};
    return s.coef->SetCoef(a.x, a.y, a.width, a.height, cells.data()) == 0 &&
           s.coef->SaveCoefFile(QFile::encodeName(path).constData(), &rect, text, module ? 1 : 0) == 0;
}

std::vector<float> FileCoefs(const QString& path, bool chroma, const SArea& a)
{
    return tqtest::FileCoefs(path, chroma, a.x, a.y, a.width, a.height, kCardWidth, kCardHeight);
}

// Values of the area that are off the pattern by more than a card's step
// (-1 when the file gave none).
int OffPattern(const std::vector<float>& values, bool chroma, const SArea& a, int seed)
{
    if (values.size() != size_t(a.width) * size_t(a.height) * 9)
        return -1;
    int off = 0;
    size_t n = 0;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
            for (int e = 0; e < 9; ++e, ++n) {
                if ((chroma || e % 4 == 0) && std::fabs(values[n] - PatternCoef(x, y, e, seed)) > kCoefStep)
                    ++off;
            }
    return off;
}

// The rows of the active window's list ("w row <path> <n> | cells... | sel").
QList<QStringList> ListRows(const QStringList& window)
{
    QList<QStringList> rows;
    for (const QString& line : window) {
        if (!line.startsWith(QLatin1String("w row ")))
            continue;
        QStringList cells = line.split(QStringLiteral(" | "));
        cells.removeFirst();
        cells.removeLast();
        rows << cells;
    }
    return rows;
}

QStringList AllSucceeded()
{
    QStringList all;
    for (int c = 0; c < kCards; ++c)
        all << QStringLiteral("Succeeded");
    return all;
}

// Orange pixels in the band of a dialog shot that holds the tabs: the
// selected tab's underline, and the failure icon beside a tab's name.
int TabBandOrangePixels(const QString& shotName)
{
    const QImage shot(QStringLiteral(TQ_SHOT_FOLDER "/") + shotName + QStringLiteral(".png"));
    int n = 0;
    for (int y = 75; y < std::min(shot.height(), 130); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            n += c.red() > 200 && c.green() > 90 && c.green() < 190 && c.blue() < 90 ? 1 : 0;
        }
    }
    return n;
}

class CaliWriteEndToEnd : public tqtest::DisplayRunTest {
protected:
    static void Shot(ProgramRun& run, const QString& name)
    {
        const QString shot = tqtest::RequestWindowShot(run, QStringLiteral(TQ_SHOT_FOLDER), name);
        ASSERT_TRUE(run.WaitForLine(QStringLiteral("windowshot ") + shot, 10000));
        EXPECT_TRUE(run.HasLine(QStringLiteral("windowshot %1 ok").arg(shot)));
        EXPECT_FALSE(QImage(shot).isNull());
    }

    static QStringList WaitForWindow(ProgramRun& run, const std::function<bool(const QStringList&)>& cond)
    {
        return tqtest::WaitForWindow(run, cond, kWaitMs);
    }

    static bool IsWindow(const QStringList& w, const char* dialogClass)
    {
        return tqtest::IsWindow(w, dialogClass);
    }

    // Opens a calibration-data dialog from the Tools menu (after its
    // module serial pass) and waits for its list of `rows`.
    static QStringList Open(ProgramRun& run, const QString& entry, const char* dialogClass, int rows)
    {
        return tqtest::OpenFromTools(run, entry, dialogClass, rows, kWaitMs);
    }

    // Escape until the main window is active again (a dialog refuses to
    // close while its run lasts).
    static void CloseDialog(ProgramRun& run)
    {
        bool closed = false;
        for (int attempt = 0; attempt < 30 && !closed && run.Running(); ++attempt) {
            EXPECT_EQ(run.Ask(QStringLiteral("key Escape"), QStringLiteral("key ")), QStringLiteral("key Escape sent"));
            closed = tqtest::WaitUntil([&]() { return IsWindow(tqtest::Window(run), "CVelmoraTQ"); }, 2000);
        }
        EXPECT_TRUE(closed);
    }

    // Reads every cabinet's (or every module's) data through the read entry
    // into `folder`: true when each expected file is there.
    static bool ReadBack(ProgramRun& run, const QString& entry, bool modules, const QString& folder,
                         const QStringList& paths)
    {
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder))
            return false;
        Open(run, entry, "CReadCaliDataDialog", kCards * 2);
        EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Cabinet")));
        WaitForWindow(run, [](const QStringList& w) { return ListRows(w).size() == kCards; });
        if (modules) {
            EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Module")));
            WaitForWindow(run, [](const QStringList& w) { return ListRows(w).size() == kCards * 2; });
        }
        Ok(run, QStringLiteral("click CReadCaliListHeader | 20,18"), QStringLiteral("click CReadCaliListHeader | 20,18 clicked"));
        Ok(run, QStringLiteral("file folder ") + folder, QStringLiteral("file folder queued"));
        EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Read")));
        const bool all = tqtest::WaitUntil(
            [&]() {
                for (const QString& path : paths) {
                    if (!QFile::exists(path))
                        return !run.Running();
                }
                return true;
            },
            kWaitMs);
        if (!all) {
            QStringList found;
            QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next();
            ADD_FAILURE() << "read files: " << found.join(QLatin1Char(' ')).toStdString() << "\n"
                          << tqtest::Window(run).join(QLatin1Char('\n')).toStdString() << "\n"
                          << run.LogLines().mid(run.LogLines().size() - 40).join(QLatin1Char('\n')).toStdString();
        }
        CloseDialog(run);
        return all && run.Running();
    }

    static void Ok(ProgramRun& run, const QString& command, const QString& reply)
    {
        const QString word = command.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ');
        EXPECT_EQ(run.Ask(command, word), reply) << command.toStdString();
    }

    // The target of the active dialog, then the folder through Browse; the
    // list's rows once `rows` of them show a file.
    static QStringList Import(ProgramRun& run, const QString& target, const QString& folder, int found)
    {
        EXPECT_TRUE(tqtest::Press(run, target));
        Ok(run, QStringLiteral("file folder ") + folder, QStringLiteral("file folder queued"));
        EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Browse")));
        return WaitForWindow(run, [&](const QStringList& w) {
            int n = 0;
            for (const QStringList& row : ListRows(w))
                n += row.value(row.size() - 2).endsWith(QLatin1String("Coef")) ? 1 : 0;
            return n == found;
        });
    }

    // Checks every row with the header's box, answers Yes to the question
    // of the button and waits until `rows` rows show their result.
    static QStringList CheckAllAndPress(ProgramRun& run, const char* header, const QString& button, int rows)
    {
        Ok(run, QStringLiteral("click %1 | 20,18").arg(QLatin1String(header)),
           QStringLiteral("click %1 | 20,18 clicked").arg(QLatin1String(header)));
        Ok(run, QStringLiteral("msgbox Yes"), QStringLiteral("msgbox Yes queued"));
        EXPECT_TRUE(tqtest::Press(run, button));
        return WaitForWindow(run, [&](const QStringList& w) {
            int done = 0;
            for (const QStringList& row : ListRows(w)) {
                const QString status = row.value(row.size() - 1);
                done += status == QLatin1String("Succeeded") || status == QLatin1String("Fail") ? 1 : 0;
            }
            return done == rows;
        });
    }

    static QStringList Statuses(const QStringList& window)
    {
        QStringList out;
        for (const QStringList& row : ListRows(window))
            out << row.value(row.size() - 1);
        return out;
    }

    // Presses the write button (the rows checked already), answers Yes and
    // waits until the overlay has shown at least `stopAt` percent; then
    // `stop` runs, and the wait goes on until the run has ended (the overlay
    // gone, every row with its result). The list's rows then.
    static QStringList WriteAndStopAt(ProgramRun& run, const QString& button, int rows, int stopAt,
                                      const std::function<void()>& stop)
    {
        Ok(run, QStringLiteral("msgbox Yes"), QStringLiteral("msgbox Yes queued"));
        EXPECT_TRUE(tqtest::Press(run, button));
        const QStringList during = WaitForWindow(
            run, [&](const QStringList& w) { return tqtest::OverlayPercent(w) >= stopAt; });
        EXPECT_GE(tqtest::OverlayPercent(during), stopAt) << during.join('\n').toStdString();
        stop();
        return WaitForWindow(run, [&](const QStringList& w) {
            int done = 0;
            for (const QString& status : Statuses(w))
                done += status == QLatin1String("Succeeded") || status == QLatin1String("Fail") ? 1 : 0;
            return tqtest::OverlayPercent(w) < 0 && done == rows;
        });
    }

    // The chain started and stopped once so that its modules get serials and
    // coefficients of their own in the state files (`seeded`), then started
    // again with the program on its adapter; the cards' serials once the
    // list shows every card. False (a failure added) when any step failed.
    static bool StartSeeded(ProgramRun& run, std::vector<std::vector<tqtest::SSeededModule>>& seeded,
                            QStringList& serials)
    {
        if (!run.StartCardChain(kWriteChain, kCards, CardArgs()) || !run.StopCardChain(kWriteChain) ||
            !tqtest::SeedModuleSerials(run, kWriteChain, kCards, kCardWidth, kCardHeight, &seeded) ||
            seeded.size() != size_t(kCards) || !run.StartCardChain(kWriteChain, kCards, CardArgs())) {
            ADD_FAILURE() << "the seeded chain did not start";
            return false;
        }
        run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kWriteChain});
        if (!run.WaitForLine(QStringLiteral("expose "), kStartMs)) {
            ADD_FAILURE() << run.StandardError().toStdString();
            return false;
        }
        const SCardList list =
            tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == kCards; }, kWaitMs);
        if (list.rows.size() != kCards) {
            ADD_FAILURE() << run.StandardError().toStdString();
            return false;
        }
        serials.clear();
        for (const QStringList& row : list.rows)
            serials << row.value(kCardSerialColumn);
        return true;
    }

    // Each row's status and its tool tip, in list order.
    static QStringList Results(ProgramRun& run, const QStringList& window)
    {
        const QList<QStringList> tips = tqtest::RowTips(run, QStringLiteral("CCaliDataListView"));
        const QList<QStringList> rows = ListRows(window);
        QStringList out;
        for (int r = 0; r < rows.size(); ++r) {
            const int status = rows[r].size() - 1;
            out << rows[r].value(status) + QLatin1Char(' ') + tips.value(r).value(status);
        }
        return out;
    }

    // The results of a write stopped part way: the rows before the stop
    // succeeded, every later row failed saying `why`; the row under way
    // at the stop may have done either, or failed saying `orWhy`.
    static void ExpectStoppedWrite(const QStringList& results, int written, const QString& why, const QString& orWhy)
    {
        ASSERT_GT(results.size(), written + 1);
        int r = 0;
        for (; r < written; ++r)
            EXPECT_EQ(results[r].toStdString(), "Succeeded ") << r;
        if (results[r] == QStringLiteral("Succeeded ") || results[r] == QStringLiteral("Fail ") + orWhy)
            ++r;
        for (; r < results.size(); ++r)
            EXPECT_EQ(results[r].toStdString(), (QStringLiteral("Fail ") + why).toStdString()) << r;
    }
};

TEST_F(CaliWriteEndToEnd, CoefficientFilesWrittenIntoCabinetsAndModulesAndReadBack)
{
    ProgramRun run(place, QStringLiteral("caliwrite"));
    ASSERT_TRUE(run.HasNamespace());
    std::vector<std::vector<tqtest::SSeededModule>> seeded;
    QStringList serials;
    ASSERT_TRUE(StartSeeded(run, seeded, serials));
    QStringList allModules;
    for (const auto& card : seeded) {
        ASSERT_EQ(card.size(), 2u);
        for (const tqtest::SSeededModule& m : card)
            allModules << m.serial;
    }

    const QString files = TestFolder() + QStringLiteral("/files/");
    const QString cabinets = files + QStringLiteral("cabinets");
    const QString modules = files + QStringLiteral("modules");
    const QString chroma = files + QStringLiteral("chroma");
    const QString back = TestFolder() + QStringLiteral("/back");
    for (const QString& folder : {cabinets, modules, chroma, back})
        ASSERT_TRUE(QDir().mkpath(folder));
    const SArea whole{0, 0, kCardWidth, kCardHeight};
    for (int c = 0; c < kCards; ++c) {
        ASSERT_TRUE(WritePatternFile(cabinets + QStringLiteral("/cabinet%1.3wCoef").arg(c), false, whole, c + 1,
                                     serials[c], false));
        ASSERT_TRUE(WritePatternFile(chroma + QStringLiteral("/cabinet%1.9wCoef").arg(c), true, whole, c + 11,
                                     serials[c], false));
    }

    // Cabinets: every row matched, written and read back equal.
    QStringList window = Open(run, QStringLiteral("Read/Write brightness calibration data/Write..."),
                              "CWriteCaliDataDialog", kCards * 2);
    ASSERT_TRUE(IsWindow(window, "CWriteCaliDataDialog")) << window.join('\n').toStdString();
    // The module rows: every module by its serial.
    QStringList moduleSerials;
    for (const QStringList& row : ListRows(window))
        moduleSerials << row.value(0);
    moduleSerials.sort();
    EXPECT_EQ(moduleSerials, allModules);
    window = Import(run, QStringLiteral("Cabinet"), cabinets, kCards);
    ASSERT_EQ(ListRows(window).size(), kCards) << window.join('\n').toStdString();
    Shot(run, QStringLiteral("cabinet-files-matched"));
    window = CheckAllAndPress(run, "CCaliDataListHeader", QStringLiteral("Write to cabinet"), kCards);
    EXPECT_EQ(Statuses(window), AllSucceeded()) << window.join('\n').toStdString();
    Shot(run, QStringLiteral("cabinets-written"));
    CloseDialog(run);

    const QString readFolder = back + QStringLiteral("/CalibrationParam/Normal/");
    auto readPaths = [&](const char* suffix) {
        QStringList paths;
        for (const QString& serial : serials)
            paths << readFolder + QStringLiteral("C_") + serial + QLatin1String(suffix);
        return paths;
    };
    const QStringList brightPaths = readPaths(".3wCoef");
    ASSERT_TRUE(ReadBack(run, QStringLiteral("Read/Write brightness calibration data/Read..."), false, back, brightPaths));
    for (int c = 0; c < kCards; ++c)
        EXPECT_EQ(OffPattern(FileCoefs(brightPaths[c], false, whole), false, whole, c + 1), 0) << c;

    // Modules: what every module holds first, then files for the first
    // module of cards 0 and 2 only; those two rows alone can be checked and
    // are written, and read back they hold their files, every other module
    // what it held.
    QStringList modulePaths;
    for (const auto& card : seeded)
        for (const tqtest::SSeededModule& m : card)
            modulePaths << readFolder + QStringLiteral("M_") + m.serial + QStringLiteral(".3wCoef");
    const QString before = TestFolder() + QStringLiteral("/before");
    ASSERT_TRUE(ReadBack(run, QStringLiteral("Read/Write brightness calibration data/Read..."), true, back, modulePaths));
    ASSERT_TRUE(QDir().rename(back, before));
    auto areaOf = [](const tqtest::SSeededModule& m) {
        return SArea{m.place.x, m.place.y, m.place.width, m.place.height};
    };
    for (int card : {0, 2}) {
        const tqtest::SSeededModule& m = seeded[size_t(card)][0];
        ASSERT_TRUE(WritePatternFile(modules + QStringLiteral("/module-%1.3wCoef").arg(m.serial), false, areaOf(m),
                                     30 + card, m.serial, true));
    }
    window = Open(run, QStringLiteral("Read/Write brightness calibration data/Write..."), "CWriteCaliDataDialog",
                  kCards * 2);
    window = Import(run, QStringLiteral("Module"), modules, 2);
    window = CheckAllAndPress(run, "CCaliDataListHeader", QStringLiteral("Write to module"), 2);
    QStringList moduleResults;
    QStringList expectedResults;
    for (const QStringList& row : ListRows(window))
        moduleResults << row.value(0) + QLatin1Char(' ') + row.value(row.size() - 1);
    for (const QString& serial : allModules) {
        const bool isWritten = serial == seeded[0][0].serial || serial == seeded[2][0].serial;
        expectedResults << serial + (isWritten ? QStringLiteral(" Succeeded") : QStringLiteral(" "));
    }
    EXPECT_EQ(moduleResults, expectedResults) << window.join('\n').toStdString();
    Shot(run, QStringLiteral("modules-written"));
    CloseDialog(run);

    ASSERT_TRUE(ReadBack(run, QStringLiteral("Read/Write brightness calibration data/Read..."), true, back, modulePaths));
    int path = 0;
    for (int c = 0; c < kCards; ++c) {
        for (size_t m = 0; m < seeded[size_t(c)].size(); ++m, ++path) {
            const SArea area = areaOf(seeded[size_t(c)][m]);
            const std::vector<float> now = FileCoefs(modulePaths[path], false, area);
            if ((c == 0 || c == 2) && m == 0) {
                EXPECT_EQ(OffPattern(now, false, area, 30 + c), 0) << "card " << c << " module " << m;
            } else {
                const std::vector<float> was = FileCoefs(QString(modulePaths[path]).replace(back, before), false, area);
                EXPECT_FALSE(was.empty()) << "card " << c << " module " << m;
                EXPECT_EQ(now, was) << "card " << c << " module " << m;
            }
        }
    }

    // Chroma cabinets likewise.
    window = Open(run, QStringLiteral("Read/Write chroma calibration data/Write..."), "CWriteCaliDataDialog",
                  kCards * 2);
    window = Import(run, QStringLiteral("Cabinet"), chroma, kCards);
    window = CheckAllAndPress(run, "CCaliDataListHeader", QStringLiteral("Write to cabinet"), kCards);
    EXPECT_EQ(Statuses(window), AllSucceeded()) << window.join('\n').toStdString();
    Shot(run, QStringLiteral("chroma-written"));
    CloseDialog(run);
    const QStringList chromaPaths = readPaths(".9wCoef");
    ASSERT_TRUE(ReadBack(run, QStringLiteral("Read/Write chroma calibration data/Read..."), false, back, chromaPaths));
    for (int c = 0; c < kCards; ++c)
        EXPECT_EQ(OffPattern(FileCoefs(chromaPaths[c], true, whole), true, whole, c + 11), 0) << c;

    // The fourth card stops answering while the dialog is open: its row
    // alone fails, the other three are written.
    window = Open(run, QStringLiteral("Read/Write brightness calibration data/Write..."), "CWriteCaliDataDialog",
                  kCards * 2);
    window = Import(run, QStringLiteral("Cabinet"), cabinets, kCards);
    ASSERT_TRUE(run.RestartCardChain(kWriteChain, kCards, CardArgs({QStringLiteral("--silent-from=3")})));
    window = CheckAllAndPress(run, "CCaliDataListHeader", QStringLiteral("Write to cabinet"), kCards);
    QStringList silentResults;
    QStringList expectedSilent;
    for (const QStringList& row : ListRows(window))
        silentResults << row.value(0) + QLatin1Char(' ') + row.value(row.size() - 1);
    for (int c = 0; c < kCards; ++c)
        expectedSilent << serials[c] + (c == 3 ? QStringLiteral(" Fail") : QStringLiteral(" Succeeded"));
    silentResults.sort();
    expectedSilent.sort();
    EXPECT_EQ(silentResults, expectedSilent) << window.join('\n').toStdString();
    // The failed row says why.
    const QList<QStringList> silentRows = ListRows(window);
    const QStringList silentResultsWithTips = Results(run, window);
    for (int r = 0; r < silentRows.size(); ++r) {
        if (silentRows[r].value(0) == serials[3]) {
            EXPECT_EQ(silentResultsWithTips.value(r).toStdString(),
                      (QStringLiteral("Fail ") + kCardSilent).toStdString());
        }
    }
    Shot(run, QStringLiteral("cabinet-card-silent"));
    // The tab's failure icon (its tool tip is not in the probe's report):
    // more orange in the tab band than after the write that failed nowhere.
    EXPECT_GT(TabBandOrangePixels(QStringLiteral("cabinet-card-silent")),
              TabBandOrangePixels(QStringLiteral("cabinets-written")) + 20);
    CloseDialog(run);

    tqtest::ExpectProgramClosesCleanly(run);
}

// Read into a folder, write back choosing the same folder: the write
// dialog finds the read's files in its "CalibrationParam/Normal/" and every
// cabinet is written. Failures say why in the rows' tool tips: the modules
// of a card without coefficient data on the read, and on the write a file
// cut short (it matches, then fails) and one too short for its header
// (named after its cabinet, it is said to be unreadable, not missing).
TEST_F(CaliWriteEndToEnd, ReadIntoAFolderWrittenBackFromItAndFailuresSayWhy)
{
    ProgramRun run(place, QStringLiteral("caliroundtrip"));
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(kWriteChain, kCards, CardArgs()));
    ASSERT_TRUE(run.StopCardChain(kWriteChain));
    // Coefficients for the modules of the cards in `cards`; every module a serial.
    const auto seed = [&](const std::vector<int>& cards) {
        return tqtest::SeedCardStates(run, kWriteChain, kCards, [&](tqtest::SCardSeed& card) {
            if (std::find(cards.begin(), cards.end(), card.card) == cards.end())
                return true;
            std::vector<uint8_t> narrow(size_t(kCardWidth) * kCardHeight * 4), wide(narrow.size() * 2);
            for (size_t i = 0; i < wide.size(); ++i) {
                const uint8_t v = uint8_t(0x40 + (i * 5 + size_t(card.card) * 11) % 64);
                wide[i] = v;
                if (i < narrow.size())
                    narrow[i] = v;
            }
            return tqtest::CutModuleImages(card.sim, narrow, narrow, wide, wide, kCardWidth, kCardHeight);
        });
    };
    ASSERT_TRUE(seed({0, 1, 2}));
    ASSERT_TRUE(run.StartCardChain(kWriteChain, kCards, CardArgs()));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kWriteChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    SCardList list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == kCards; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), kCards) << run.StandardError().toStdString();
    QStringList serials;
    for (const QStringList& row : list.rows)
        serials << row.value(kCardSerialColumn);

    // The modules: the last card's two say there is no data on them.
    const QString modules = TestFolder() + QStringLiteral("/modules");
    ASSERT_TRUE(QDir().mkpath(modules));
    QStringList window =
        Open(run, QStringLiteral("Read/Write brightness calibration data/Read..."), "CReadCaliDataDialog", kCards * 2);
    ASSERT_TRUE(IsWindow(window, "CReadCaliDataDialog")) << window.join('\n').toStdString();
    Ok(run, QStringLiteral("click CReadCaliListHeader | 20,18"), QStringLiteral("click CReadCaliListHeader | 20,18 clicked"));
    Ok(run, QStringLiteral("file folder ") + modules, QStringLiteral("file folder queued"));
    EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Read")));
    const QString noData = QStringLiteral("No calibration data on the module.");
    QList<QStringList> tips;
    tqtest::WaitUntil(
        [&]() {
            tips = tqtest::RowTips(run, QStringLiteral("CReadCaliListView"));
            int told = 0;
            for (const QStringList& row : tips)
                told += row.value(6).isEmpty() ? 0 : 1;
            return told == 2 || !run.Running();
        },
        kWaitMs);
    ASSERT_EQ(tips.size(), kCards * 2);
    for (int r = 0; r < tips.size(); ++r)
        EXPECT_EQ(tips[r].value(6), r >= 6 ? noData : QString()) << "row " << r;
    Shot(run, QStringLiteral("modules-without-data"));
    CloseDialog(run);

    // The last card gets its coefficients; its cabinet is read with the others.
    ASSERT_TRUE(run.SetModalDialogOpen(true));
    ASSERT_TRUE(run.StopCardChain(kWriteChain));
    ASSERT_TRUE(seed({3}));
    ASSERT_TRUE(run.StartCardChain(kWriteChain, kCards, CardArgs()));
    ASSERT_TRUE(run.SetModalDialogOpen(false));
    for (int press = 0; press < 3 && list.rows.size() != kCards; ++press) {
        tqtest::WaitUntil([&]() { return run.PressDetect() || !run.Running(); }, 5000);
        list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == kCards; }, 10000);
    }
    list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == kCards; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), kCards);
    const QString folder = TestFolder() + QStringLiteral("/wall");
    const QString normal = folder + QStringLiteral("/CalibrationParam/Normal/");
    QStringList read;
    for (const QString& serial : serials)
        read << normal + QStringLiteral("C_") + serial + QStringLiteral(".3wCoef");
    ASSERT_TRUE(ReadBack(run, QStringLiteral("Read/Write brightness calibration data/Read..."), false, folder, read));

    // Written back from the folder chosen for the read.
    window = Open(run, QStringLiteral("Read/Write brightness calibration data/Write..."), "CWriteCaliDataDialog",
                  kCards * 2);
    window = Import(run, QStringLiteral("Cabinet"), folder, kCards);
    QStringList files;
    for (const QStringList& row : ListRows(window))
        files << row.value(0) + QLatin1Char(' ') + row.value(row.size() - 2);
    QStringList expectedFiles;
    for (const QString& serial : serials)
        expectedFiles << serial + QStringLiteral(" C_") + serial + QStringLiteral(".3wCoef");
    files.sort();
    expectedFiles.sort();
    EXPECT_EQ(files, expectedFiles) << window.join('\n').toStdString();
    window = CheckAllAndPress(run, "CCaliDataListHeader", QStringLiteral("Write to cabinet"), kCards);
    EXPECT_EQ(Statuses(window), AllSucceeded()) << window.join('\n').toStdString();
    Shot(run, QStringLiteral("read-folder-written-back"));
    CloseDialog(run);

    // One file cut short, one shorter than its header.
    QFile cut(read[1]);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    ASSERT_GT(cut.size(), 168 + 64);
    ASSERT_TRUE(cut.resize(cut.size() - 64));
    cut.close();
    ASSERT_TRUE(QFile::resize(read[2], 100));
    window = Open(run, QStringLiteral("Read/Write brightness calibration data/Write..."), "CWriteCaliDataDialog",
                  kCards * 2);
    window = Import(run, QStringLiteral("Cabinet"), folder, kCards);
    const QString unreadable = QStringLiteral("Cannot be read: C_") + serials[2] + QStringLiteral(".3wCoef");
    int serialAt = -1;
    const QList<QStringList> rows = ListRows(window);
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].value(0) == serials[2])
            serialAt = r;
    }
    ASSERT_GE(serialAt, 0) << window.join('\n').toStdString();
    EXPECT_EQ(rows[serialAt].value(rows[serialAt].size() - 2), unreadable);
    tips = tqtest::RowTips(run, QStringLiteral("CCaliDataListView"));
    ASSERT_EQ(tips.size(), kCards);
    EXPECT_EQ(tips[serialAt].value(4), read[2] + QStringLiteral(" cannot be read: it cannot be opened, or it is no "
                                                                 "calibration file or is damaged."));
    Shot(run, QStringLiteral("damaged-files-matched"));
    window = CheckAllAndPress(run, "CCaliDataListHeader", QStringLiteral("Write to cabinet"), kCards - 1);
    tips = tqtest::RowTips(run, QStringLiteral("CCaliDataListView"));
    QStringList results;
    const QList<QStringList> written = ListRows(window);
    for (int r = 0; r < written.size(); ++r) {
        const QStringList& row = written[r];
        results << row.value(0) + QLatin1Char(' ') + row.value(row.size() - 1) + QLatin1Char(' ') + tips.value(r).value(5);
    }
    QStringList expectedResults;
    expectedResults << serials[0] + QStringLiteral(" Succeeded ")
                    << serials[1] + QStringLiteral(" Fail The file is cut short or damaged: its coefficients do not load.")
                    << serials[2] + QStringLiteral("  ") << serials[3] + QStringLiteral(" Succeeded ");
    results.sort();
    expectedResults.sort();
    EXPECT_EQ(results, expectedResults) << results.join('\n').toStdString() << "\n" << window.join('\n').toStdString();
    Shot(run, QStringLiteral("damaged-files-written"));
    CloseDialog(run);

    tqtest::ExpectProgramClosesCleanly(run);
}


// A file of another size than its cabinet or module is refused before
// anything is sent and says both sizes; the cards keep what they held.
// Cabinets of 64 x 32 written with their files first; then a folder with a
// 32 x 32 file for the first, a 64 x 64 one for the second, one whose header
// says 70000 pixels wide for the third and 3000 random bytes named like a
// cabinet file: the random file is named in the box of files that cannot be
// read, the three rows fail saying why, and read back every cabinet holds
// its first file. Modules of 32 x 32: the first card's two modules get one
// right-sized file and one of 16 x 32; both rows fail (the card's modules
// are written together), each saying why, and read back both modules hold
// what they held.
TEST_F(CaliWriteEndToEnd, AFileOfAnotherSizeIsRefusedAndTheCardsKeepWhatTheyHeld)
{
    ProgramRun run(place, QStringLiteral("calisize"));
    ASSERT_TRUE(run.HasNamespace());
    std::vector<std::vector<tqtest::SSeededModule>> seeded;
    QStringList serials;
    ASSERT_TRUE(StartSeeded(run, seeded, serials));
    ASSERT_EQ(seeded[0].size(), 2u);

    const QString right = TestFolder() + QStringLiteral("/right");
    const QString wrong = TestFolder() + QStringLiteral("/wrong");
    const QString back = TestFolder() + QStringLiteral("/back");
    for (const QString& folder : {right, wrong, back})
        ASSERT_TRUE(QDir().mkpath(folder));
    const SArea whole{0, 0, kCardWidth, kCardHeight};
    for (int c = 0; c < kCards; ++c)
        ASSERT_TRUE(WritePatternFile(right + QStringLiteral("/cabinet%1.3wCoef").arg(c), false, whole, c + 1,
                                     serials[c], false));
    QStringList window = Open(run, QStringLiteral("Read/Write brightness calibration data/Write..."),
                              "CWriteCaliDataDialog", kCards * 2);
    window = Import(run, QStringLiteral("Cabinet"), right, kCards);
    window = CheckAllAndPress(run, "CCaliDataListHeader", QStringLiteral("Write to cabinet"), kCards);
    EXPECT_EQ(Statuses(window), AllSucceeded()) << window.join('\n').toStdString();

    // The files of other sizes, and one that is no calibration file.
    ASSERT_TRUE(WritePatternFile(wrong + QStringLiteral("/small.3wCoef"), false, SArea{0, 0, 32, 32}, 21, serials[0],
                                 false));
    ASSERT_TRUE(WritePatternFile(wrong + QStringLiteral("/tall.3wCoef"), false, SArea{0, 0, 64, 64}, 22, serials[1],
                                 false));
    ASSERT_TRUE(WritePatternFile(wrong + QStringLiteral("/wide.3wCoef"), false, whole, 23, serials[2], false));
    QFile wide(wrong + QStringLiteral("/wide.3wCoef"));
    ASSERT_TRUE(wide.open(QIODevice::ReadWrite));
    ASSERT_TRUE(wide.seek(28));
    const char width70000[4] = {char(0x70), char(0x11), char(0x01), char(0x00)};
    ASSERT_EQ(wide.write(width70000, 4), 4);
    wide.close();
    QByteArray noise(3000, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char(uint8_t((uint32_t(i) * 2654435761u) >> 13));
    QFile random(wrong + QStringLiteral("/C_random.3wCoef"));
    ASSERT_TRUE(random.open(QIODevice::WriteOnly));
    ASSERT_EQ(random.write(noise), noise.size());
    random.close();

    const int before = run.LogLines().size();
    Ok(run, QStringLiteral("msgbox OK"), QStringLiteral("msgbox OK queued"));
    Ok(run, QStringLiteral("file folder ") + wrong, QStringLiteral("file folder queued"));
    EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Browse")));
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("msgbox-answered OK"), kWaitMs));
    QString box;
    const QStringList lines = run.LogLines();
    for (int i = before; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(QLatin1String("msgbox-shown ")))
            box = lines.at(i);
    }
    // One such file: told in the singular.
    EXPECT_TRUE(box.contains(QStringLiteral("This file cannot be read: it cannot be opened, or it is no "
                                            "calibration file or is damaged.")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("C_random.3wCoef"))) << box.toStdString();
    window = WaitForWindow(run, [&](const QStringList& w) {
        int n = 0;
        for (const QStringList& row : ListRows(w))
            n += row.value(row.size() - 2).endsWith(QLatin1String("Coef")) ? 1 : 0;
        return n == 3;
    });
    window = CheckAllAndPress(run, "CCaliDataListHeader", QStringLiteral("Write to cabinet"), 3);
    QStringList results;
    const QStringList withTips = Results(run, window);
    const QList<QStringList> rows = ListRows(window);
    for (int r = 0; r < rows.size(); ++r)
        results << rows[r].value(0) + QLatin1Char(' ') + withTips.value(r);
    QStringList expected{
        serials[0] + QStringLiteral(" Fail The file holds 32 x 32 pixels, the cabinet 64 x 32: nothing was written to it."),
        serials[1] + QStringLiteral(" Fail The file holds 64 x 64 pixels, the cabinet 64 x 32: nothing was written to it."),
        serials[2] + QStringLiteral(" Fail The file gives 70000 x 32 pixels, a size no receiving card or module can "
                                    "have: nothing was written."),
        serials[3] + QStringLiteral("  "),
    };
    results.sort();
    expected.sort();
    EXPECT_EQ(results.join('\n').toStdString(), expected.join('\n').toStdString());
    Shot(run, QStringLiteral("files-of-other-sizes"));
    CloseDialog(run);

    const QString readFolder = back + QStringLiteral("/CalibrationParam/Normal/");
    QStringList cabinetPaths;
    for (const QString& serial : serials)
        cabinetPaths << readFolder + QStringLiteral("C_") + serial + QStringLiteral(".3wCoef");
    ASSERT_TRUE(
        ReadBack(run, QStringLiteral("Read/Write brightness calibration data/Read..."), false, back, cabinetPaths));
    for (int c = 0; c < kCards; ++c)
        EXPECT_EQ(OffPattern(FileCoefs(cabinetPaths[c], false, whole), false, whole, c + 1), 0) << c;

    // The first card's modules: what they hold, then one right-sized file
    // and one of 16 x 32.
    const tqtest::SSeededModule& first = seeded[0][0];
    const tqtest::SSeededModule& second = seeded[0][1];
    auto areaOf = [](const tqtest::SSeededModule& m) {
        return SArea{m.place.x, m.place.y, m.place.width, m.place.height};
    };
    ASSERT_EQ(second.place.width, 32);
    const QStringList modulePaths{readFolder + QStringLiteral("M_") + first.serial + QStringLiteral(".3wCoef"),
                                  readFolder + QStringLiteral("M_") + second.serial + QStringLiteral(".3wCoef")};
    const QString held = TestFolder() + QStringLiteral("/held");
    ASSERT_TRUE(ReadBack(run, QStringLiteral("Read/Write brightness calibration data/Read..."), true, back,
                         modulePaths));
    ASSERT_TRUE(QDir().rename(back, held));
    const QString modules = TestFolder() + QStringLiteral("/modules");
    ASSERT_TRUE(QDir().mkpath(modules));
    ASSERT_TRUE(WritePatternFile(modules + QStringLiteral("/first.3wCoef"), false, areaOf(first), 41, first.serial, true));
    SArea narrow = areaOf(second);
    narrow.width = 16;
    ASSERT_TRUE(WritePatternFile(modules + QStringLiteral("/second.3wCoef"), false, narrow, 42, second.serial, true));
    window = Open(run, QStringLiteral("Read/Write brightness calibration data/Write..."), "CWriteCaliDataDialog",
                  kCards * 2);
    window = Import(run, QStringLiteral("Module"), modules, 2);
    window = CheckAllAndPress(run, "CCaliDataListHeader", QStringLiteral("Write to module"), 2);
    const QStringList moduleTips = Results(run, window);
    const QList<QStringList> moduleRows = ListRows(window);
    QStringList moduleResults;
    for (int r = 0; r < moduleRows.size(); ++r) {
        if (moduleRows[r].value(0) == first.serial || moduleRows[r].value(0) == second.serial)
            moduleResults << moduleRows[r].value(0) + QLatin1Char(' ') + moduleTips.value(r);
    }
    QStringList expectedModules{
        first.serial + QStringLiteral(" Fail The file of another module of this receiving card is not of its "
                                      "module's size: nothing was written to the card's modules."),
        second.serial + QStringLiteral(" Fail The file holds 16 x 32 pixels, the module 32 x 32: nothing was "
                                       "written to the receiving card's modules."),
    };
    moduleResults.sort();
    expectedModules.sort();
    EXPECT_EQ(moduleResults.join('\n').toStdString(), expectedModules.join('\n').toStdString());
    Shot(run, QStringLiteral("module-file-of-another-size"));
    CloseDialog(run);
    ASSERT_TRUE(ReadBack(run, QStringLiteral("Read/Write brightness calibration data/Read..."), true, back,
                         modulePaths));
    for (const tqtest::SSeededModule* m : {&first, &second}) {
        const QString path = readFolder + QStringLiteral("M_") + m->serial + QStringLiteral(".3wCoef");
        const std::vector<float> now = FileCoefs(path, false, areaOf(*m));
        const std::vector<float> was = FileCoefs(QString(path).replace(back, held), false, areaOf(*m));
        EXPECT_FALSE(was.empty()) << m->serial.toStdString();
        EXPECT_EQ(now, was) << m->serial.toStdString();
    }

    tqtest::ExpectProgramClosesCleanly(run);
}

// The chain stops while a write of eight cabinets runs: the cabinets written
// before stay "Succeeded", every later row fails and says that the cards'
// adapter has gone (not an error number).
TEST_F(CaliWriteEndToEnd, AChainStoppedMidWriteFailsTheRestSayingTheAdapterHasGone)
{
    const QString chain = QStringLiteral("caligone");
    constexpr int kMany = 8;
    ProgramRun run(place, chain);
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(chain, kMany, CardArgs()));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + chain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const SCardList list =
        tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == kMany; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), kMany) << run.StandardError().toStdString();
    const QString folder = TestFolder() + QStringLiteral("/gone");
    ASSERT_TRUE(QDir().mkpath(folder));
    const SArea whole{0, 0, kCardWidth, kCardHeight};
    for (int c = 0; c < kMany; ++c)
        ASSERT_TRUE(WritePatternFile(folder + QStringLiteral("/cabinet%1.3wCoef").arg(c), false, whole, c + 1,
                                     list.rows[c].value(kCardSerialColumn), false));

    QStringList window = Open(run, QStringLiteral("Read/Write brightness calibration data/Write..."),
                              "CWriteCaliDataDialog", kMany * 2);
    window = Import(run, QStringLiteral("Cabinet"), folder, kMany);
    Ok(run, QStringLiteral("click CCaliDataListHeader | 20,18"),
       QStringLiteral("click CCaliDataListHeader | 20,18 clicked"));
    // Two of eight written (25 %), then the chain stops.
    window = WriteAndStopAt(run, QStringLiteral("Write to cabinet"), kMany, 25,
                            [&]() { EXPECT_TRUE(run.StopCardChain(chain)); });
    const QStringList results = Results(run, window);
    ExpectStoppedWrite(results, 2, kAdapterGone, kCardSilent);
    EXPECT_EQ(results.last().toStdString(), (QStringLiteral("Fail ") + kAdapterGone).toStdString());
    Shot(run, QStringLiteral("cabinet-chain-stopped"));
    CloseDialog(run);

    tqtest::ExpectProgramClosesCleanly(run);
}

// Processor mode, the simulated V processor with six cards on a test
// network: with its last two cards silent those rows say the card does not
// answer and the others are written; stopped while the next write runs, the
// cabinets written before stay "Succeeded" and every later row says the
// processor does not answer.
TEST_F(CaliWriteEndToEnd, AProcessorStoppedMidWriteFailsTheRestSayingItDoesNotAnswer)
{
    tqtest::CNamespacePair pair;
    if (!pair.SkipReason().empty())
        GTEST_SKIP() << pair.SkipReason();
    constexpr int kMany = 6;
    const std::vector<std::string> shape = {"--chain=1:6", "--width=64", "--height=32", "--modules=2"};
    std::vector<std::string> silent = shape;
    silent.push_back("--silent-from=4");
    tqtest::VSimChild sim;
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), shape)) << sim.Log();
    ProgramRun run(place, QStringLiteral("calivstop"), QString::fromStdString(pair.FirstPath()));
    ASSERT_TRUE(run.HasNamespace());
    run.Start({QStringLiteral("--simulators"), QStringLiteral("0")});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    // Detect once the processor is listed (a few refresh periods).
    SCardList list;
    for (int press = 0; press < 20 && list.rows.size() != kMany && run.Running(); ++press) {
        run.PressDetect();
        list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == kMany; }, 3000);
    }
    ASSERT_EQ(list.rows.size(), kMany) << run.StandardError().toStdString() << sim.Log();

    QStringList window = Open(run, QStringLiteral("Read/Write brightness calibration data/Write..."),
                              "CWriteCaliDataDialog", kMany * 2);
    EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Cabinet")));
    window = WaitForWindow(run, [](const QStringList& w) { return ListRows(w).size() == kMany; });
    const QList<QStringList> rows = ListRows(window);
    ASSERT_EQ(rows.size(), kMany);
    const QString folder = TestFolder() + QStringLiteral("/vcabinets");
    ASSERT_TRUE(QDir().mkpath(folder));
    const SArea whole{0, 0, kCardWidth, kCardHeight};
    for (int c = 0; c < kMany; ++c)
        ASSERT_TRUE(WritePatternFile(folder + QStringLiteral("/cabinet%1.3wCoef").arg(c), false, whole, c + 1,
                                     rows[c].value(0), false));
    window = Import(run, QStringLiteral("Cabinet"), folder, kMany);

    // The last two cards silent behind a processor that answers.
    ASSERT_EQ(sim.Stop(), 0) << sim.Log();
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), silent)) << sim.Log();
    window = CheckAllAndPress(run, "CCaliDataListHeader", QStringLiteral("Write to cabinet"), kMany);
    QStringList expected;
    for (int c = 0; c < kMany; ++c)
        expected << (c < 4 ? QStringLiteral("Succeeded ") : QStringLiteral("Fail ") + kCardSilent);
    EXPECT_EQ(Results(run, window).join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
    Shot(run, QStringLiteral("processor-cards-silent"));

    // Every card answers again; the processor stops after two of six (33 %).
    ASSERT_EQ(sim.Stop(), 0) << sim.Log();
    ASSERT_TRUE(sim.Start(pair.SecondPath(), place.home.toStdString(), shape)) << sim.Log();
    window = WriteAndStopAt(run, QStringLiteral("Write to cabinet"), kMany, 33,
                            [&]() { EXPECT_EQ(sim.Stop(), 0) << sim.Log(); });
    const QStringList results = Results(run, window);
    ExpectStoppedWrite(results, 2, kProcessorSilent, kCardSilent);
    EXPECT_EQ(results.last().toStdString(), (QStringLiteral("Fail ") + kProcessorSilent).toStdString());
    Shot(run, QStringLiteral("processor-stopped"));
    CloseDialog(run);

    tqtest::ExpectProgramClosesCleanly(run);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
