#include "CaliCardSeed.h"

#include "SimCard.h"
#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <QFile>

#include <memory>
#include <string>

namespace tqtest {

namespace {

constexpr uint8_t kSeedSerialSector = 0xF4;
constexpr size_t kSeedBlockContentBytes = 252;  // then the CRC of these

} // namespace

bool SeedModuleSerials(ProgramRun& run, const QString& chain, int cards, int cardWidth, int cardHeight,
                       std::vector<std::vector<SSeededModule>>* seeded)
{
    if (seeded)
        seeded->clear();
    for (int c = 0; c < cards; ++c) {
        const QString path = run.CardChainFolder(chain) + QString::fromStdString(cardsim::CardStateFileName(c));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        file.close();
        cardsim::SSimCard sim;
        if (!cardsim::LoadCard(std::vector<uint8_t>(bytes.begin(), bytes.end()), sim))
            return false;
        auto modules = cardsim::LoadModules(sim);
        std::vector<SSeededModule> cardModules;
        const std::vector<cardsim::SModulePlace> places = cardsim::ModulePlaces(sim);
        int n = 0;
        for (auto& entry : modules) {
            cardsim::Page page;
            page.fill(0);
            const std::string serial = "MOD" + std::to_string(c) + std::to_string(n++);
            std::copy(serial.begin(), serial.end(), page.begin());
            tq::StoreU32LE(page.data() + kSeedBlockContentBytes, Crc32(page.data(), kSeedBlockContentBytes));
            entry.second.pages[uint16_t(kSeedSerialSector << 8)] = page;
            for (const cardsim::SModulePlace& p : places) {
                if (cardsim::ModuleKey(p.index, p.group) == entry.first)
                    cardModules.push_back({QString::fromStdString(serial), p});
            }
        }
        if (modules.empty())
            return false;
        cardsim::StoreModules(sim, modules);
        // Brightness and the chroma images' first and second halves.
        const struct {
            int pixelBytes;
            uint32_t address;
        } images[] = {{4, 0x010000}, {4, 0x030000}, {8, 0x080000}, {8, 0x150000}};
        for (const auto& at : images) {
            std::vector<uint8_t> image(size_t(cardWidth) * size_t(cardHeight) * size_t(at.pixelBytes));
            for (size_t i = 0; i < image.size(); ++i)
                image[i] = uint8_t(0x40 + (i * 7 + size_t(c) * 13) % 64);
            if (!cardsim::CutIntoModules(sim, image, cardWidth, cardHeight, at.pixelBytes, at.address))
                return false;
        }
        const std::vector<uint8_t> out = cardsim::SaveCard(sim);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(out.data()), qint64(out.size())) != qint64(out.size()))
            return false;
        if (seeded)
            seeded->push_back(cardModules);
    }
    return true;
}

std::vector<float> FileCoefs(const QString& path, bool chroma, int x0, int y0, int w, int h, int cardWidth,
                             int cardHeight)
{
    CCaliOperationData data(65536);
    std::unique_ptr<CColorCorrectCoef> coef;
    if (chroma)
        coef = std::make_unique<CCNewChromaCorrectCoef>(&data);
    else
        coef = std::make_unique<CCNewBrightCorrectCoef>(&data);
    coef->SetSize(cardWidth, cardHeight);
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

} // namespace tqtest
