// Protects the reading of calibration data end to end: the real program on
// a virtual display, in a network namespace of its own with a chain of four
// simulated cards of two modules each and a fresh HOME, started on the
// chain's adapter; the modules' serial numbers and coefficients are seeded
// into the cards' state. Tools -> "Read/Write brightness calibration data"
// -> "Read..." lists the eight modules and, in cabinet mode, the four
// cabinets; the header's box checks them all and Read writes one file per
// row under "CalibrationParam/Normal/" of the chosen folder, named by the
// serial numbers the cards report, each a coefficient file the device
// library loads at its module's place or the card's size, the modules'
// holding their card's coefficients, and every row shows "Succeeded" in
// green. With the dialog open the chain restarts with its fourth card
// silent: the next read leaves that card's file out, keeps the others and
// shows "Fail" in red on that card's row alone. The chroma entry reads ".9wCoef" files
// likewise. A screenshot per state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "CardModules.h"
#include "ProbeClient.h"
#include "ProgramRun.h"
#include "SimCard.h"
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

namespace {

using tqtest::ProgramRun;
using tqtest::SCardList;

constexpr int kStartMs = 30000;
constexpr int kWaitMs = 60000;
constexpr int kSerialColumn = 2;
constexpr int kCardWidth = 64;
constexpr int kCardHeight = 32;
const QString kChain = QStringLiteral("caliread");
const QStringList kChainShape = {QStringLiteral("--modules=2"), QStringLiteral("--width=64"),
                                 QStringLiteral("--height=32")};

constexpr uint8_t kSerialSector = 0xF4;
constexpr size_t kBlockContentBytes = 252;  // then the CRC of these

// Gives every module of the chain's cards a serial number in its flash
// ("MOD<card><n>"), as a module that was labelled holds it; the chain is
// stopped. False when a state file cannot be read or written.
bool SeedModuleSerials(ProgramRun& run, int cards)
{
    for (int c = 0; c < cards; ++c) {
        const QString path = run.CardChainFolder(kChain) + QString::fromStdString(cardsim::CardStateFileName(c));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        file.close();
        cardsim::SSimCard sim;
        if (!cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), sim))
            return false;
        auto modules = cardsim::LoadModules(sim);
        int n = 0;
        for (auto& entry : modules) {
            cardsim::Page page;
            page.fill(0);
            const std::string serial = "MOD" + std::to_string(c) + std::to_string(n++);
            std::copy(serial.begin(), serial.end(), page.begin());
            tq::StoreU32LE(page.data() + kBlockContentBytes, Crc32(page.data(), kBlockContentBytes));
            entry.second.pages[uint16_t(kSerialSector << 8)] = page;
        }
        if (modules.empty())
            return false;
        cardsim::StoreModules(sim, modules);
        // And coefficients in the modules' flash where the module reads find
        // them: the card image of 4-byte and of 8-byte pixels cut into the
        // modules (a pattern by card and pixel).
        // Brightness and the chroma images' first and second halves.
        const struct {
            int pixelBytes;
            uint32_t address;
        } images[] = {{4, 0x010000}, {4, 0x030000}, {8, 0x080000}, {8, 0x150000}};
        for (const auto& at : images) {
            std::vector<uint8_t> image(size_t(kCardWidth) * kCardHeight * size_t(at.pixelBytes));
            for (size_t i = 0; i < image.size(); ++i)
                image[i] = uint8_t(0x40 + (i * 7 + size_t(c) * 13) % 64);
            if (!cardsim::CutIntoModules(sim, image, kCardWidth, kCardHeight, at.pixelBytes, at.address))
                return false;
        }
        const std::vector<uint8_t> out = cardsim::SaveCard(sim);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(out.data()), qint64(out.size())) != qint64(out.size()))
            return false;
    }
    return true;
}

// The coefficients of a file as the device library's coefficient class
// loads it at (x0, y0, w, h) of a store of the card's size, pixel by pixel;
// empty when it does not load.
std::vector<float> FileCoefs(const QString& path, bool chroma, int x0, int y0, int w, int h)
{
    CCaliOperationData data(65536);
    std::unique_ptr<CColorCorrectCoef> coef;
    if (chroma)
        coef = std::make_unique<CCNewChromaCorrectCoef>(&data);
    else
        coef = std::make_unique<CCNewBrightCorrectCoef>(&data);
    coef->SetSize(kCardWidth, kCardHeight);
    SRect rect{x0, y0, x0 + w, y0 + h};
    if (coef->LoadCoefFile(QFile::encodeName(path).constData(), &rect, 1) != 0)
        return {};
    std::vector<float> values;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            for (int e = 0; e < 9; ++e)
                values.push_back(coef->GetCoefValue(e, x, y));
    return values;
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
        const QString shot = QStringLiteral(TQ_SHOT_FOLDER "/") + name + QStringLiteral(".png");
        QDir().mkpath(QStringLiteral(TQ_SHOT_FOLDER));
        QFile::remove(shot);
        run.Command(QStringLiteral("windowshot ") + shot);
        EXPECT_TRUE(run.WaitForLine(QStringLiteral("windowshot ") + shot, 10000));
        EXPECT_TRUE(run.HasLine(QStringLiteral("windowshot %1 ok").arg(shot)));
        const QImage image(shot);
        EXPECT_FALSE(image.isNull());
        return image;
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
        QStringList window;
        tqtest::WaitUntil(
            [&]() {
                window = tqtest::Window(run);
                return cond(window) || !run.Running();
            },
            kWaitMs);
        return window;
    }

    static QStringList Open(ProgramRun& run, const QString& kind, int rows)
    {
        const QString entry = QStringLiteral("Tools/Read/Write %1 calibration data/Read...").arg(kind);
        if (!tqtest::TriggerMenu(run, entry)) {
            ADD_FAILURE() << entry.toStdString() << " could not be triggered";
            return {};
        }
        return WaitForWindow(run, [&](const QStringList& w) {
            return w.value(0).startsWith(QLatin1String("window CReadCaliDataDialog")) && Serials(w).size() == rows;
        });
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

    static QStringList FilesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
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
    ASSERT_TRUE(SeedModuleSerials(run, 4));
    ASSERT_TRUE(run.StartCardChain(kChain, 4, kChainShape));
    run.Start({QStringLiteral("--adapter"), QStringLiteral("velmora-cards-") + kChain});
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("expose "), kStartMs)) << run.StandardError().toStdString();
    const SCardList list = tqtest::WaitForCardList(run, [](const SCardList& l) { return l.rows.size() == 4; }, kWaitMs);
    ASSERT_EQ(list.rows.size(), 4) << run.StandardError().toStdString();
    QStringList cards;
    for (const QStringList& row : list.rows)
        cards << row.value(kSerialColumn);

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
    QStringList expected;
    for (const QString& m : modules)
        expected << QStringLiteral("M_") + m + QStringLiteral(".3wCoef");
    const QString moduleFiles = base + QStringLiteral("/modules/CalibrationParam/Normal");
    EXPECT_EQ(FilesIn(moduleFiles), Sorted(expected)) << run.StandardError().toStdString();
    // Each module file loads at its module's place (two 32 x 32 modules side
    // by side, the second serial's on the right) and holds its card's
    // coefficients: the pattern seeded differs from card to card.
    std::vector<std::vector<float>> firstModules;
    for (int c = 0; c < 4; ++c) {
        for (int m = 0; m < 2; ++m) {
            const QString name = QStringLiteral("M_MOD%1%2.3wCoef").arg(c).arg(m);
            const std::vector<float> values = FileCoefs(moduleFiles + QLatin1Char('/') + name, false, 32 * m, 0, 32, 32);
            EXPECT_EQ(values.size(), size_t(32 * 32 * 9)) << name.toStdString();
            if (m == 0)
                firstModules.push_back(values);
        }
    }
    for (int c = 1; c < 4; ++c)
        EXPECT_NE(firstModules[size_t(c)], firstModules[0]) << c;
    const QImage modulesRead = Shot(run, QStringLiteral("brightness-modules-read"));
    const auto greenModules = StatusRowsOf(modulesRead, true);
    EXPECT_GE(greenModules.second - greenModules.first, 7 * 30);
    EXPECT_EQ(StatusRowsOf(modulesRead, false).first, -1);

    SwitchMode(run, QStringLiteral("Cabinet"), 4);
    ReadInto(run, base + QStringLiteral("/cabinets"));
    const QString cabinetFiles = base + QStringLiteral("/cabinets/CalibrationParam/Normal");
    expected.clear();
    for (const QString& c : cards)
        expected << QStringLiteral("C_") + c + QStringLiteral(".3wCoef");
    EXPECT_EQ(FilesIn(cabinetFiles), Sorted(expected));
    for (const QString& name : FilesIn(cabinetFiles))
        EXPECT_EQ(FileCoefs(cabinetFiles + QLatin1Char('/') + name, false, 0, 0, kCardWidth, kCardHeight).size(),
                  size_t(kCardWidth * kCardHeight * 9))
            << name.toStdString();
    // Every row shows "Succeeded" in green, none "Fail" in red.
    const QImage read = Shot(run, QStringLiteral("brightness-cabinets-read"));
    const auto greenRead = StatusRowsOf(read, true);
    EXPECT_GE(greenRead.second - greenRead.first, 3 * 30);
    EXPECT_EQ(StatusRowsOf(read, false).first, -1);

    // The fourth card stops answering while the dialog is open: only its
    // read fails (no file); the rows stay checked.
    ASSERT_TRUE(run.RestartCardChain(kChain, 4, kChainShape + QStringList{QStringLiteral("--silent-from=3")}));
    ReadInto(run, base + QStringLiteral("/silent"), false);
    const QString silentFiles = base + QStringLiteral("/silent/CalibrationParam/Normal");
    expected.removeAt(3);
    EXPECT_EQ(FilesIn(silentFiles), Sorted(expected)) << run.StandardError().toStdString();
    // The fourth row alone shows "Fail", below the three that succeeded.
    const QImage silent = Shot(run, QStringLiteral("brightness-card-silent"));
    const auto green = StatusRowsOf(silent, true);
    const auto red = StatusRowsOf(silent, false);
    ASSERT_GE(red.first, 0);
    EXPECT_LT(red.second - red.first, 30);
    EXPECT_GT(red.first, green.second);
    EXPECT_GE(green.second - green.first, 2 * 30);
    CloseDialog(run);

    // Chroma: the same modules, ".9wCoef" files.
    ASSERT_TRUE(run.RestartCardChain(kChain, 4, kChainShape));
    window = Open(run, QStringLiteral("chroma"), 8);
    ASSERT_EQ(Sorted(Serials(window)), Sorted(modules)) << window.join('\n').toStdString();
    ReadInto(run, base + QStringLiteral("/chroma"));
    expected.clear();
    for (const QString& m : modules)
        expected << QStringLiteral("M_") + m + QStringLiteral(".9wCoef");
    const QString chromaFiles = base + QStringLiteral("/chroma/CalibrationParam/Normal");
    EXPECT_EQ(FilesIn(chromaFiles), Sorted(expected));
    for (const QString& name : FilesIn(chromaFiles)) {
        const int m = name.at(name.indexOf(QLatin1Char('.')) - 1).digitValue();
        EXPECT_EQ(FileCoefs(chromaFiles + QLatin1Char('/') + name, true, 32 * m, 0, 32, 32).size(), size_t(32 * 32 * 9))
            << name.toStdString();
    }
    const QImage chromaRead = Shot(run, QStringLiteral("chroma-modules-read"));
    const auto greenChroma = StatusRowsOf(chromaRead, true);
    EXPECT_GE(greenChroma.second - greenChroma.first, 7 * 30);
    EXPECT_EQ(StatusRowsOf(chromaRead, false).first, -1);
    CloseDialog(run);

    run.Command(QStringLiteral("close"));
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
