// Protects the reading of calibration data end to end: the real program on
// a virtual display, in a network namespace of its own with a chain of four
// simulated cards of two modules each and a fresh HOME, started on the
// chain's adapter; the modules' serial numbers and coefficients are seeded
// into the cards' state. Tools -> "Read/Write brightness calibration data"
// -> "Read..." lists the eight modules and, in cabinet mode, the four
// cabinets; the header's box checks them all and Read writes one file per
// row under "CalibrationParam/Normal/" of the chosen folder, named by the
// serial numbers the cards report, and every row shows "Succeeded" in
// green. Each file, loaded with the device library's coefficient class at
// its module's place or the card's size, holds value for value what the
// test put into that module's flash or into the card's own coefficient
// images. With the dialog open the chain restarts with its fourth card
// silent: the next read leaves that card's file out, keeps the others and
// shows "Fail" in red on that card's row alone; with module data garbled
// on the way each row read has a file of what its module holds, each row
// failed none, and none claims that its module holds no data. The chroma
// entry, the fault off, reads ".9wCoef" files of modules and cabinets
// likewise. A chain stopped in the
// middle of a read leaves the cabinets read before and fails the others,
// saying that the cards' adapter has gone. A screenshot per state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CaliCardSeed.h"
#include "CardModules.h"
#include "ProbeClient.h"
#include "ProgramRun.h"
#include "SimCard.h"
#include "support/CardImageCoefs.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 60000;
constexpr int kCardWidth = 64;
constexpr int kCardHeight = 32;
const QString kChain = QStringLiteral("caliread");
const QStringList kChainShape = {QStringLiteral("--modules=2"), QStringLiteral("--width=64"),
                                 QStringLiteral("--height=32")};

// Where a card of the byte format that serves no flash requests (these
// cards: page reads only) keeps its own brightness image, which is also the
// first chroma image, and the second chroma image.
constexpr uint32_t kCardFirstImageAt = 0x030000;
constexpr uint32_t kCardSecondImageAt = 0x050000;
constexpr size_t kCardImagePixelBytes = 4;

// Byte `k` of the pixel at (x, y) of card `card`'s image number `image`:
// not a plain function of the pixel's offset, so that pixels taken from
// another module, row, card or image show as other bytes.
uint8_t SeededByte(int image, int card, int x, int y, size_t k)
{
    const uint32_t v = uint32_t(x * 131 + y * 197 + card * 71 + int(k) * 29 + image * 53) ^ uint32_t(x * y * 7);
    return uint8_t(v ^ (v >> 5));
}

std::vector<uint8_t> SeededImage(int image, int card, size_t pixelBytes)
{
    std::vector<uint8_t> bytes(size_t(kCardWidth) * kCardHeight * pixelBytes);
    for (int y = 0; y < kCardHeight; ++y)
        for (int x = 0; x < kCardWidth; ++x)
            for (size_t k = 0; k < pixelBytes; ++k)
                bytes[(size_t(y) * kCardWidth + size_t(x)) * pixelBytes + k] = SeededByte(image, card, x, y, k);
    return bytes;
}

// What the test put into one card: the two card images of 4-byte pixels cut
// into its modules (the first is the module brightness image and the first
// chroma image, the second the second chroma image), the card's own two
// images, and the place on the card of each module by its serial number.
struct SSeededCard {
    std::vector<uint8_t> moduleFirst;
    std::vector<uint8_t> moduleSecond;
    std::vector<uint8_t> cardFirst;
    std::vector<uint8_t> cardSecond;
    std::map<std::string, cardsim::SModulePlace> modules;
};

// `bytes` written into the card's own memory from byte address `address`.
void PutIntoCardFlash(cardsim::SSimCard& sim, const std::vector<uint8_t>& bytes, uint32_t address)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint32_t at = address + uint32_t(i);
        const uint16_t key = uint16_t(at >> 8);
        if (sim.flash.count(key) == 0)
            sim.flash[key].fill(0xFF);
        sim.flash[key][at & 0xFF] = bytes[i];
    }
}

// Gives every module of the chain's cards a serial number in its flash
// ("MOD<card><n>"), as a module that was labelled holds it, coefficients
// where the module reads find them, and each card coefficients of its own
// where the card reads find them; the chain is stopped. False when a state
// file cannot be read or written.
bool SeedCards(ProgramRun& run, int cards, std::vector<SSeededCard>& seeded)
{
    seeded.assign(size_t(cards), SSeededCard{});
    return tqtest::SeedCardStates(run, kChain, cards, [&](tqtest::SCardSeed& card) {
        const int c = card.card;
        SSeededCard& seed = seeded[size_t(c)];
        for (const tqtest::SSeededModule& m : card.modules)
            seed.modules[m.serial.toStdString()] = m.place;
        if (seed.modules.size() != card.moduleCount)
            return false;
        // The module images: 4-byte pixels where cards of the byte format
        // read them, and 8-byte ones of other bytes where cards of the word
        // format would read them (a read of the wrong area shows).
        seed.moduleFirst = SeededImage(0, c, kCardImagePixelBytes);
        seed.moduleSecond = SeededImage(1, c, kCardImagePixelBytes);
        if (!tqtest::CutModuleImages(card.sim, seed.moduleFirst, seed.moduleSecond, SeededImage(2, c, 8),
                                     SeededImage(3, c, 8), kCardWidth, kCardHeight))
            return false;
        seed.cardFirst = SeededImage(4, c, kCardImagePixelBytes);
        seed.cardSecond = SeededImage(5, c, kCardImagePixelBytes);
        PutIntoCardFlash(card.sim, seed.cardFirst, kCardFirstImageAt);
        PutIntoCardFlash(card.sim, seed.cardSecond, kCardSecondImageAt);
        return true;
    });
}

// The cell the test's images give for pixel (x, y) of the card: brightness
// from the first image, chroma from both.
tqtest::CoefCell SeededCell(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second, bool chroma, int x,
                            int y)
{
    const size_t at = (size_t(y) * kCardWidth + size_t(x)) * kCardImagePixelBytes;
    return chroma ? tqtest::ChromaBytesCell(first.data() + at, second.data() + at)
                  : tqtest::BrightBytesCell(first.data() + at);
}

// Loads a coefficient file with the device library's coefficient class at
// (x0, y0, w, h) of a store of the card's size and compares every value of
// every pixel there with the cell `expected` gives for that pixel of the
// card (the brightness class's gains 0, 1 and 2 with the red, green and blue
// of the diagonal), within one step of the file's words. Reports the first
// few values that differ and their count.
void ExpectFileHolds(const QString& path, bool chroma, int x0, int y0, int w, int h,
                     const std::function<tqtest::CoefCell(int, int)>& expected)
{
    SCOPED_TRACE(path.toStdString());
    const std::vector<float> values = tqtest::FileCoefs(path, chroma, x0, y0, w, h, kCardWidth, kCardHeight);
    ASSERT_EQ(values.size(), size_t(w) * size_t(h) * 9) << "the file does not load";
    const std::vector<int> brightElements = {tqtest::kRedElement, tqtest::kGreenElement, tqtest::kBlueElement};
    constexpr float kTolerance = tqtest::kCoefFileStep + 1e-6f;
    int wrong = 0;
    size_t pixel = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x, ++pixel) {
            const tqtest::CoefCell want = expected(x, y);
            for (int e = 0; e < (chroma ? 9 : 3); ++e) {
                const float value = values[pixel * 9 + size_t(e)];
                const float wanted = want[size_t(chroma ? e : brightElements[size_t(e)])];
                if (std::abs(value - wanted) <= kTolerance)
                    continue;
                if (++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") value " << e << ": " << value << ", wanted "
                                  << wanted;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "values that differ from what the card keeps";
}

// The rows of a picture that hold pixels of the status texts' green
// ("Succeeded") or red ("Fail"): the smallest and largest y, -1 for none.
// The accent orange of the check boxes and the locate icon is neither.
std::pair<int, int> StatusRowsOf(const QImage& image, bool green)
{
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int lead = green ? c.green() : c.red();
            const int a = green ? c.red() : c.green();
            const int b = c.blue();
            if (lead > 120 && a < 110 && b < 110 && std::abs(a - b) < 25) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
    }
    return {top, bottom};
}

QStringList Sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

class CaliReadEndToEnd : public tqtest::DisplayRunTest {
protected:
    static QImage Shot(ProgramRun& run, const QString& name)
    {
        const QString shot = tqtest::RequestWindowShot(run, QStringLiteral(TQ_SHOT_FOLDER), name);
        EXPECT_TRUE(run.WaitForLine(QStringLiteral("windowshot ") + shot, 10000));
        EXPECT_TRUE(run.HasLine(QStringLiteral("windowshot %1 ok").arg(shot)));
        const QImage image(shot);
        EXPECT_FALSE(image.isNull());
        return image;
    }

    // A screenshot `name` of the dialog after a read of `rows` rows: every
    // row shows "Succeeded" in green (rows of 30 pixels), none "Fail" in red.
    static void ExpectEveryRowSucceeded(ProgramRun& run, const QString& name, int rows)
    {
        const QImage image = Shot(run, name);
        const auto green = StatusRowsOf(image, true);
        EXPECT_GE(green.second - green.first, (rows - 1) * 30) << name.toStdString();
        EXPECT_EQ(StatusRowsOf(image, false).first, -1) << name.toStdString();
    }

    // The S/N cells of the dialog's list in the active window's report.
    static QStringList Serials(const QStringList& window)
    {
        QStringList serials;
        for (const QString& line : window) {
            if (line.startsWith(QLatin1String("w row ")))
                serials << line.section(QStringLiteral(" | "), 1, 1);
        }
        return serials;
    }
    // Whether the list takes input (it does not while a read runs).
    static bool ListEnabled(const QStringList& window)
    {
        for (const QString& line : window) {
            if (line.startsWith(QLatin1String("w list ")))
                return line.endsWith(QLatin1String("| enabled"));
        }
        return false;
    }

    static QStringList WaitForWindow(ProgramRun& run, const std::function<bool(const QStringList&)>& cond)
    {
        return tqtest::WaitForWindow(run, cond, kWaitMs);
    }

    static QStringList Open(ProgramRun& run, const QString& kind, int rows)
    {
        return tqtest::OpenFromTools(run, QStringLiteral("Read/Write %1 calibration data/Read...").arg(kind),
                                     "CReadCaliDataDialog", rows, kWaitMs);
    }

    static QStringList SwitchMode(ProgramRun& run, const QString& mode, int rows)
    {
        EXPECT_TRUE(tqtest::Press(run, mode));
        return WaitForWindow(run, [&](const QStringList& w) { return Serials(w).size() == rows; });
    }

    // Checks every row by the header's box (unless they stay checked from
    // the read before), answers the folder question with `folder` and
    // reads; waits until the read has ended.
    static void ReadInto(ProgramRun& run, const QString& folder, bool checkAll = true)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        if (checkAll) {
            EXPECT_EQ(run.Ask(QStringLiteral("click CReadCaliListHeader | 20,17"), QStringLiteral("click ")),
                      QStringLiteral("click CReadCaliListHeader | 20,17 clicked"));
        }
        EXPECT_EQ(run.Ask(QStringLiteral("file folder ") + folder, QStringLiteral("file ")),
                  QStringLiteral("file folder queued"));
        EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Read")));
        // The list is held while the read runs and taken back at its end.
        tqtest::WaitUntil([&]() { return !ListEnabled(tqtest::Window(run)) || !run.Running(); }, 5000);
        const QStringList window = WaitForWindow(run, [](const QStringList& w) { return ListEnabled(w); });
        EXPECT_TRUE(ListEnabled(window)) << window.join('\n').toStdString();
    }

    // The file names of `serials` with `prefix` and the type `type`, sorted.
    static QStringList FileNames(const QStringList& serials, const QString& prefix, const QString& type)
    {
        QStringList names;
        for (const QString& serial : serials)
            names << prefix + serial + QLatin1Char('.') + type;
        return Sorted(names);
    }

    static QStringList FilesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    // The module files of every card in `folder` ("M_<serial>.3wCoef" or
    // ".9wCoef"), each against the module images at its module's place.
    static void ExpectModuleFiles(const QString& folder, const std::vector<SSeededCard>& seeded, bool chroma)
    {
        for (const SSeededCard& card : seeded) {
            for (const auto& [serial, m] : card.modules) {
                const QString name = QStringLiteral("M_") + QString::fromStdString(serial) +
                                     (chroma ? QStringLiteral(".9wCoef") : QStringLiteral(".3wCoef"));
                ExpectFileHolds(folder + QLatin1Char('/') + name, chroma, m.x, m.y, m.width, m.height,
                                [&card, chroma](int x, int y) {
                                    return SeededCell(card.moduleFirst, card.moduleSecond, chroma, x, y);
                                });
            }
        }
    }
    // The cabinet files of the first `cards` cards in `folder`, each named
    // by its card's serial number, against the card's own images.
    static void ExpectCabinetFiles(const QString& folder, const std::vector<SSeededCard>& seeded, bool chroma,
                                   int cards)
    {
        for (int c = 0; c < cards; ++c) {
            const SSeededCard& card = seeded[size_t(c)];
            const QString name = QStringLiteral("C_") +
                                 QString::fromStdString(cardsim::DefaultSerialNumber(kChain.toStdString(), c)) +
                                 (chroma ? QStringLiteral(".9wCoef") : QStringLiteral(".3wCoef"));
            ExpectFileHolds(folder + QLatin1Char('/') + name, chroma, 0, 0, kCardWidth, kCardHeight,
                            [&card, chroma](int x, int y) {
                                return SeededCell(card.cardFirst, card.cardSecond, chroma, x, y);
                            });
        }
    }

    static void CloseDialog(ProgramRun& run)
    {
        EXPECT_EQ(run.Ask(QStringLiteral("key Escape"), QStringLiteral("key ")), QStringLiteral("key Escape sent"));
        const QStringList window = WaitForWindow(
            run, [](const QStringList& w) { return w.value(0).startsWith(QLatin1String("window CVelmoraTQ")); });
        EXPECT_TRUE(window.value(0).startsWith(QLatin1String("window CVelmoraTQ"))) << window.value(0).toStdString();
    }
};

TEST_F(CaliReadEndToEnd, ModulesAndCabinetsReadIntoFilesNamedByTheirSerials)
{
    ProgramRun run(place, kChain);
    ASSERT_TRUE(run.HasNamespace());
    // The modules' serial numbers are put into the cards' state once the
    // chain has made it.
    ASSERT_TRUE(run.StartCardChain(kChain, 4, kChainShape));
    ASSERT_TRUE(run.StopCardChain(kChain));
    std::vector<SSeededCard> seeded;
    ASSERT_TRUE(SeedCards(run, 4, seeded));
    ASSERT_TRUE(run.StartCardChain(kChain, 4, kChainShape));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const SCardList list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 4; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), 4) << run.StandardError().toStdString();
    const QStringList cards = tqtest::ColumnCells(list, QStringLiteral("S/N"));

    // Modules first (the dialog opens in module mode), then the cabinets.
    QStringList window = Open(run, QStringLiteral("brightness"), 8);
    const QStringList modules = Serials(window);
    ASSERT_EQ(modules.size(), 8) << window.join('\n').toStdString();
    EXPECT_EQ(Sorted(modules), (QStringList{"MOD00", "MOD01", "MOD10", "MOD11", "MOD20", "MOD21", "MOD30", "MOD31"}));
    Shot(run, QStringLiteral("brightness-modules"));
    window = SwitchMode(run, QStringLiteral("Cabinet"), 4);
    EXPECT_EQ(Sorted(Serials(window)), Sorted(cards)) << window.join('\n').toStdString();
    Shot(run, QStringLiteral("brightness-cabinets"));
    window = SwitchMode(run, QStringLiteral("Module"), 8);
    ASSERT_EQ(Sorted(Serials(window)), Sorted(modules));

    const QString base = TestFolder() + QStringLiteral("/export");
    ReadInto(run, base + QStringLiteral("/modules"));
    const QString moduleFiles = base + QStringLiteral("/modules/CalibrationParam/Normal");
    EXPECT_EQ(FilesIn(moduleFiles), FileNames(modules, QStringLiteral("M_"), QStringLiteral("3wCoef")))
        << run.StandardError().toStdString();
    // Each module file, loaded at its module's place, holds what that
    // module's flash keeps.
    ExpectModuleFiles(moduleFiles, seeded, false);
    ExpectEveryRowSucceeded(run, QStringLiteral("brightness-modules-read"), 8);

    SwitchMode(run, QStringLiteral("Cabinet"), 4);
    ReadInto(run, base + QStringLiteral("/cabinets"));
    const QString cabinetFiles = base + QStringLiteral("/cabinets/CalibrationParam/Normal");
    QStringList expected = FileNames(cards, QStringLiteral("C_"), QStringLiteral("3wCoef"));
    EXPECT_EQ(FilesIn(cabinetFiles), expected);
    // Each cabinet file holds what its card keeps in its own images.
    ExpectCabinetFiles(cabinetFiles, seeded, false, 4);
    ExpectEveryRowSucceeded(run, QStringLiteral("brightness-cabinets-read"), 4);

    // The fourth card stops answering while the dialog is open: only its
    // read fails (no file); the rows stay checked.
    ASSERT_TRUE(run.RestartCardChain(kChain, 4, kChainShape + QStringList{QStringLiteral("--silent-from=3")}));
    ReadInto(run, base + QStringLiteral("/silent"), false);
    const QString silentFiles = base + QStringLiteral("/silent/CalibrationParam/Normal");
    expected.removeAll(QStringLiteral("C_%1.3wCoef")
                           .arg(QString::fromStdString(cardsim::DefaultSerialNumber(kChain.toStdString(), 3))));
    EXPECT_EQ(FilesIn(silentFiles), expected) << run.StandardError().toStdString();
    ExpectCabinetFiles(silentFiles, seeded, false, 3);
    // The fourth row alone shows "Fail", below the three that succeeded.
    const QImage silent = Shot(run, QStringLiteral("brightness-card-silent"));
    const auto green = StatusRowsOf(silent, true);
    const auto red = StatusRowsOf(silent, false);
    ASSERT_GE(red.first, 0);
    EXPECT_LT(red.second - red.first, 30);
    EXPECT_GT(red.first, green.second);
    EXPECT_GE(green.second - green.first, 2 * 30);

    // Module data garbled on the way (the first 20 answers that carry it,
    // more than a row's repeats mend): a row told read has a file of what
    // its module holds; a failed row leaves no file and says that what came
    // back failed its checks or that the card did not answer, never that
    // the module holds no valid data (it does).
    ASSERT_TRUE(run.RestartCardChain(kChain, 4, kChainShape + QStringList{QStringLiteral("--corrupt-rows=20")}));
    SwitchMode(run, QStringLiteral("Module"), 8);
    ReadInto(run, base + QStringLiteral("/garbled"));
    const QString garbledFiles = base + QStringLiteral("/garbled/CalibrationParam/Normal/");
    const QList<QStringList> garbledRows = tqtest::RowTips(run, QStringLiteral("CReadCaliListView"));
    ASSERT_EQ(garbledRows.size(), 8);
    int failed = 0;
    for (const QStringList& row : garbledRows) {
        const QString serial = row.value(0);
        const QString why = row.value(6);
        SCOPED_TRACE(serial.toStdString());
        EXPECT_EQ(QFile::exists(garbledFiles + QStringLiteral("M_") + serial + QStringLiteral(".3wCoef")), why.isEmpty());
        if (why.isEmpty())
            continue;
        ++failed;
        EXPECT_TRUE(why == QStringLiteral("The calibration data read from the module keeps failing its checks: the "
                                          "module holds no valid data, or its answers are lost or damaged on the way.") ||
                    why == QStringLiteral("The receiving card does not answer."))
            << why.toStdString();
    }
    EXPECT_GT(failed, 0) << "the garbled answers struck no row";
    EXPECT_LT(failed, 8) << "the rows after the garbled answers are read";
    for (const SSeededCard& card : seeded) {
        for (const auto& [serial, m] : card.modules) {
            const QString file = garbledFiles + QStringLiteral("M_") + QString::fromStdString(serial) +
                                 QStringLiteral(".3wCoef");
            if (QFile::exists(file)) {
                ExpectFileHolds(file, false, m.x, m.y, m.width, m.height, [&card](int x, int y) {
                    return SeededCell(card.moduleFirst, card.moduleSecond, false, x, y);
                });
            }
        }
    }
    CloseDialog(run);

    // Chroma, the fault off: the same modules, ".9wCoef" files.
    ASSERT_TRUE(run.RestartCardChain(kChain, 4, kChainShape));
    window = Open(run, QStringLiteral("chroma"), 8);
    ASSERT_EQ(Sorted(Serials(window)), Sorted(modules)) << window.join('\n').toStdString();
    ReadInto(run, base + QStringLiteral("/chroma"));
    const QString chromaFiles = base + QStringLiteral("/chroma/CalibrationParam/Normal");
    EXPECT_EQ(FilesIn(chromaFiles), FileNames(modules, QStringLiteral("M_"), QStringLiteral("9wCoef")));
    ExpectModuleFiles(chromaFiles, seeded, true);
    ExpectEveryRowSucceeded(run, QStringLiteral("chroma-modules-read"), 8);
    // And the cabinets' chroma from the cards' own two images.
    SwitchMode(run, QStringLiteral("Cabinet"), 4);
    ReadInto(run, base + QStringLiteral("/chroma-cabinets"));
    const QString chromaCabinetFiles = base + QStringLiteral("/chroma-cabinets/CalibrationParam/Normal");
    EXPECT_EQ(FilesIn(chromaCabinetFiles), FileNames(cards, QStringLiteral("C_"), QStringLiteral("9wCoef")));
    ExpectCabinetFiles(chromaCabinetFiles, seeded, true, 4);
    ExpectEveryRowSucceeded(run, QStringLiteral("chroma-cabinets-read"), 4);
    CloseDialog(run);

    tqtest::ExpectProgramClosesCleanly(run);
}


// The chain stops while eight cabinets are read: the cabinets read before
// keep their files and "Succeeded", every later row fails and says that the
// cards' adapter has gone (not an error number), and no file is left of it.
TEST_F(CaliReadEndToEnd, AChainStoppedMidReadFailsTheRestSayingTheAdapterHasGone)
{
    const QString chain = QStringLiteral("calireadgone");
    constexpr int kMany = 8;
    // Cards four times the others' size, so that the read takes a while.
    const QStringList shape = {QStringLiteral("--modules=2"), QStringLiteral("--width=128"),
                               QStringLiteral("--height=64")};
    ProgramRun run(place, chain);
    ASSERT_TRUE(run.HasNamespace());
    ASSERT_TRUE(run.StartCardChain(chain, kMany, shape));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + chain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const SCardList list =
        tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == kMany; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), kMany) << run.StandardError().toStdString();
    Open(run, QStringLiteral("brightness"), kMany * 2);
    QStringList window = SwitchMode(run, QStringLiteral("Cabinet"), kMany);
    const QString folder = TestFolder() + QStringLiteral("/gone");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(run.Ask(QStringLiteral("click CReadCaliListHeader | 20,17"), QStringLiteral("click ")),
              QStringLiteral("click CReadCaliListHeader | 20,17 clicked"));
    EXPECT_EQ(run.Ask(QStringLiteral("file folder ") + folder, QStringLiteral("file ")),
              QStringLiteral("file folder queued"));
    EXPECT_TRUE(tqtest::Press(run, QStringLiteral("Read")));
    window = WaitForWindow(run, [](const QStringList& w) { return tqtest::OverlayPercent(w) >= 25; });
    ASSERT_GE(tqtest::OverlayPercent(window), 25) << window.join('\n').toStdString();
    ASSERT_TRUE(run.StopCardChain(chain));
    window = WaitForWindow(run, [](const QStringList& w) { return tqtest::OverlayPercent(w) < 0 && ListEnabled(w); });
    ASSERT_TRUE(ListEnabled(window)) << window.join('\n').toStdString();
    // Two of eight read (25 %): those keep their files and have no reason;
    // the one under way at the stop may have done either; every later one
    // failed for the adapter and left no file.
    const QString adapterGone = QStringLiteral("The network adapter of the receiving cards is gone or cannot be used.");
    const QString files = folder + QStringLiteral("/CalibrationParam/Normal/");
    const QList<QStringList> tips = tqtest::RowTips(run, QStringLiteral("CReadCaliListView"));
    ASSERT_EQ(tips.size(), kMany);
    for (int r = 0; r < kMany; ++r) {
        const QString serial = tips[r].value(0);
        const QString why = tips[r].value(4);
        if (r < 2) {
            EXPECT_EQ(why.toStdString(), "") << r;
        } else if (r > 2) {
            EXPECT_EQ(why.toStdString(), adapterGone.toStdString()) << r;
        } else {
            EXPECT_TRUE(why.isEmpty() || why == adapterGone ||
                        why == QStringLiteral("The receiving card does not answer."))
                << why.toStdString();
        }
        EXPECT_EQ(QFile::exists(files + QStringLiteral("C_") + serial + QStringLiteral(".3wCoef")), why.isEmpty()) << r;
    }
    // Failed rows in red below the two that succeeded.
    const QImage stopped = Shot(run, QStringLiteral("cabinets-chain-stopped"));
    const auto green = StatusRowsOf(stopped, true);
    const auto red = StatusRowsOf(stopped, false);
    ASSERT_GE(green.first, 0);
    ASSERT_GE(red.first, 0);
    EXPECT_GT(red.first, green.second);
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
