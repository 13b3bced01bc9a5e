/*
 * Writes serials and test images into the state files of simulated cards, and reads back what a
 * test checks: coefficient files, window reports and exit codes. SeedModuleSerials drives
 * SeedCardStates, which loads each card, hands it to a callback and saves it; that callback cuts
 * the images through CutModuleImages. The remaining helpers work on a running program or on window
 * reports already fetched as lines of text.
 */
#include "CaliCardSeed.h"

#include "ProbeClient.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>

namespace tqtest {

namespace {

constexpr uint8_t kSeedSerialSector = 0xF4;
constexpr size_t kSeedBlockContentBytes = 252;  // then the CRC of these

} // namespace

// Cards are handled one at a time, so a false return leaves the cards before the failing one
// already rewritten. A card without modules counts as a failure, and so does a false from fill; in
// both cases its file is left as it was.
bool SeedCardStates(ProgramRun& run, const QString& chain, int cards,
                    const std::function<bool(SCardSeed&)>& fill)
{
    for (int c = 0; c < cards; ++c) {
        const QString path = run.CardChainFolder(chain) + QString::fromStdString(cardsim::CardStateFileName(c));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        file.close();
        SCardSeed seed;
        seed.card = c;
        if (!cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), seed.sim))
            return false;
        auto modules = cardsim::LoadModules(seed.sim);
        const std::vector<cardsim::SModulePlace> places = cardsim::ModulePlaces(seed.sim);
        int n = 0;
        for (auto& entry : modules) {
            cardsim::Page page;
            page.fill(0);
            // The number counts modules within one card, in the map's order: the third module of
            // card 1 gets "MOD12".
            const std::string serial = "MOD" + std::to_string(c) + std::to_string(n++);
            std::copy(serial.begin(), serial.end(), page.begin());
            // The CRC also covers the zero padding after the serial, so it has to come after the
            // copy. It fills bytes 252 to 255, low byte first.
            tq::StoreU32LE(page.data() + kSeedBlockContentBytes, Crc32(page.data(), kSeedBlockContentBytes));
            entry.second.pages[uint16_t(kSeedSerialSector << 8)] = page;
            for (const cardsim::SModulePlace& p : places) {
                if (cardsim::ModuleKey(p.index, p.group) == entry.first)
                    seed.modules.push_back({QString::fromStdString(serial), p});
            }
        }
        if (modules.empty())
            return false;
        seed.moduleCount = modules.size();
        // Stored before fill runs, so the callback sees the serial pages in the card and its own
        // changes are the last ones before saving.
        cardsim::StoreModules(seed.sim, modules);
        if (!fill(seed))
            return false;
        const std::vector<uint8_t> out = cardsim::SaveCard(seed.sim);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(out.data()), qint64(out.size())) != qint64(out.size()))
            return false;
    }
    return true;
}

// Stops at the first image that fails; the ones before it are already in the card.
bool CutModuleImages(cardsim::SSimCard& sim, const std::vector<uint8_t>& first4, const std::vector<uint8_t>& second4,
                     const std::vector<uint8_t>& first8, const std::vector<uint8_t>& second8, int cardWidth,
                     int cardHeight)
{
    const struct {
        const std::vector<uint8_t>& image;
        int pixelBytes;
        uint32_t address;
    } images[] = {{first4, 4, 0x010000}, {second4, 4, 0x030000}, {first8, 8, 0x080000}, {second8, 8, 0x150000}};
    for (const auto& at : images) {
        if (!cardsim::CutIntoModules(sim, at.image, cardWidth, cardHeight, at.pixelBytes, at.address))
            return false;
    }
    return true;
}

// When given, seeded is emptied first and then gets one entry per card, so its index is the card
// number.
bool SeedModuleSerials(ProgramRun& run, const QString& chain, int cards, int cardWidth, int cardHeight,
                       std::vector<std::vector<SSeededModule>>* seeded)
{
    if (seeded)
        seeded->clear();
    auto pattern = [&](int card, int pixelBytes) {
        std::vector<uint8_t> image(size_t(cardWidth) * size_t(cardHeight) * size_t(pixelBytes));
        // Bytes stay within 0x40 to 0x7F and differ between neighbouring cards: byte 10 of card 1
        // is 0x40 + (70 + 13) % 64 = 0x53.
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = uint8_t(0x40 + (i * 7 + size_t(card) * 13) % 64);
        return image;
    };
    return SeedCardStates(run, chain, cards, [&](SCardSeed& seed) {
        const std::vector<uint8_t> narrow = pattern(seed.card, 4);
        const std::vector<uint8_t> wide = pattern(seed.card, 8);
        if (!CutModuleImages(seed.sim, narrow, narrow, wide, wide, cardWidth, cardHeight))
            return false;
        if (seeded)
            seeded->push_back(seed.modules);
        return true;
    });
}

SCoefStore::SCoefStore(bool chroma)
{
    if (chroma)
        coef = std::make_unique<CCNewChromaCorrectCoef>(&data);
    else
        coef = std::make_unique<CCNewBrightCorrectCoef>(&data);
}

// Returns nine values per pixel, row by row, or an empty vector if the load fails. With w = 4,
// value 3 of the pixel one right and two down from the corner is at (2 * 4 + 1) * 9 + 3 = 84.
std::vector<float> FileCoefs(const QString& path, bool chroma, int x0, int y0, int w, int h, int cardWidth,
                             int cardHeight)
{
    SCoefStore s(chroma);
    s.coef->SetSize(cardWidth, cardHeight);
    SRect rect{x0, y0, x0 + w, y0 + h};
    if (s.coef->LoadCoefFile(QFile::encodeName(path).constData(), &rect, 1) != 0)
        return {};
    std::vector<float> values;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            for (int e = 0; e < 9; ++e)
                values.push_back(s.coef->GetCoefValue(e, x, y));
    return values;
}

int ListRowCount(const QStringList& window)
{
    int rows = 0;
    for (const QString& line : window)
        rows += line.startsWith(QLatin1String("w row ")) ? 1 : 0;
    return rows;
}

// Gives 45 for a label whose text is "45%". A text that is no whole number is passed over, and -1
// means no label matched.
int OverlayPercent(const QStringList& window)
{
    for (const QString& line : window) {
        if (!line.startsWith(QLatin1String("w label ")) || !line.contains(QLatin1String("CMainOperationProgressBar")) ||
            !line.endsWith(QLatin1Char('%')))
            continue;
        bool number = false;
        const int percent = line.section(QStringLiteral(" | "), 1).chopped(1).toInt(&number);
        if (number)
            return percent;
    }
    return -1;
}

// The row count must match exactly. The menu step and the window wait each get the full timeout. A
// menu failure is recorded without ending the test, and the result is then empty.
QStringList OpenFromTools(ProgramRun& run, const QString& entry, const char* dialogClass, int rows, int timeoutMs)
{
    const QString path = QStringLiteral("Tools/") + entry;
    if (!TriggerMenuWhenReachable(run, path, timeoutMs)) {
        ADD_FAILURE() << path.toStdString() << " could not be triggered";
        return {};
    }
    // The read window keeps its list off while it reads the cards it opened
    // on, and a mode chosen meanwhile is refused: it counts as open once the
    // list is on.
    const auto listOn = [](const QStringList& w) {
        for (const QString& line : w) {
            if (line.startsWith(QLatin1String("w list ")) && line.endsWith(QLatin1String("| disabled")))
                return false;
        }
        return true;
    };
    return WaitForWindow(
        run,
        [&](const QStringList& w) { return IsWindow(w, dialogClass) && ListRowCount(w) == rows && listOn(w); },
        timeoutMs);
}

QString RequestWindowShot(ProgramRun& run, const QString& folder, const QString& name)
{
    const QString shot = folder + QStringLiteral("/") + name + QStringLiteral(".png");
    QDir().mkpath(folder);
    // An old picture is removed so that it can't pass for the new one. The command's outcome isn't
    // checked here, so the returned path alone doesn't prove that the file exists.
    QFile::remove(shot);
    run.Command(QStringLiteral("windowshot ") + shot);
    return shot;
}

void ExpectProgramClosesCleanly(ProgramRun& run)
{
    run.Command(QStringLiteral("close"));
    // A failed assert leaves only this function, so the exit code isn't read from a program still
    // running, but the calling test goes on.
    ASSERT_TRUE(run.WaitForExit(20000));
    EXPECT_EQ(run.ExitCode(), 0) << run.StandardError().toStdString();
}

} // namespace tqtest
