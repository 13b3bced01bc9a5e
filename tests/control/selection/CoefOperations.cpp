#include "CoefOperations.h"
#include "CoefClassFile.h"
#include "ModuleBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "TQHVNDevice/RcvLayoutTypes.h"
#include "VelmoraTQControl/RcvOperationRecords.h"
#include "support/CardImageCoefs.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"
#include "calibration/CaliFailureText.h"

using namespace selection;

namespace {

// Card bytes of a pixel: red its column, green its row, blue its card.
uint8_t RedAt(int32_t x) { return uint8_t(4 * x + 1); }
uint8_t GreenAt(int32_t y) { return uint8_t(8 * y + 3); }
uint8_t BlueOf(const SRcvCardKey& key) { return uint8_t(16 * (4 * key.sPortMask.globalPortIndex + key.index) + 8); }
// The gain a file holds for a card byte: a quarter into the byte's step, so
// that the byte comes back whether the card form rounds or cuts (the
// file's 16-bit word moves it by far less than the quarter).
float GainOf(uint8_t byte) { return (float(byte) + 0.25f) / 255.0f; }

uint64_t CardSize() { return uint64_t(uint32_t(kCardWidth)) | uint64_t(uint32_t(kCardHeight)) << 32; }

// The card's tag: 1 + 4 x port + card.
int CardTag(const SRcvCardKey& key) { return 1 + 4 * key.sPortMask.globalPortIndex + key.index; }

// The six-bit off-diagonal values of a chroma pixel (x, y), elements 1, 2,
// 3, 5, 6 and 7.
const int kOffDiagonal[] = {1, 2, 3, 5, 6, 7};
int OffDiagonalAt(int element, int32_t x, int32_t y, int tag)
{
    switch (element) {
    case 1: return x;
    case 2: return y;
    case 3: return tag;
    case 5: return (x + y) % 64;
    case 6: return 63 - x;
    default: return 31 - y;
    }
}

// A coefficient file of the card `key` over (x0, y0, w, h) of the card.
bool WriteCardFile(const QString& path, bool chroma, const SRcvCardKey& key, int32_t x0, int32_t y0, int32_t w,
                   int32_t h)
{
    SCoefClassFile file;
    file.chroma = chroma;
    file.Size(x0, y0, w, h);
    for (int32_t y = y0; y < y0 + h; ++y)
        for (int32_t x = x0; x < x0 + w; ++x) {
            file.SetValue(tqtest::kRedElement, x, y, GainOf(RedAt(x)));
            file.SetValue(tqtest::kGreenElement, x, y, GainOf(GreenAt(y)));
            file.SetValue(tqtest::kBlueElement, x, y, GainOf(BlueOf(key)));
            if (chroma) {
                for (int e : kOffDiagonal)
                    file.SetValue(e, x, y, GainOf(uint8_t(OffDiagonalAt(e, x, y, CardTag(key)))));
            }
        }
    return SaveCoefClassFile(path, file);
}

// A pixel's card bytes: blue, green, red.
struct SPixel {
    uint8_t blue = 0, green = 0, red = 0;
};

// How many pixels of the file's rectangle hold gains other than their
// bytes' (a gain within half a byte's step of the byte over 255); -1 when
// the file cannot be read or is not of the rectangle.
template <class Expected>
int PixelsOff(const QString& path, const SRect& rect, Expected expected)
{
    SCoefClassFile file;
    std::string why;
    if (path.isEmpty() || !LoadCoefClassFile(path, false, file, why) || file.width != rect.right - rect.left ||
        file.height != rect.bottom - rect.top)
        return -1;
    const float tolerance = 0.5f / 255.0f;
    // The file's rectangle as the program loads it: at the rectangle's origin.
    auto off = [&](int element, int32_t x, int32_t y, uint8_t byte) {
        const float value = file.Value(element, file.x + (x - rect.left), file.y + (y - rect.top));
        return std::fabs(value - float(byte) / 255.0f) > tolerance;
    };
    int count = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        for (int32_t x = rect.left; x < rect.right; ++x) {
            const SPixel p = expected(x, y);
            if (off(tqtest::kRedElement, x, y, p.red) || off(tqtest::kGreenElement, x, y, p.green) ||
                off(tqtest::kBlueElement, x, y, p.blue))
                ++count;
        }
    return count;
}

// A module's image as a module write leaves it in the module's flash from
// 0x010000: its rectangle row by row, 4 bytes a pixel (blue, green, red,
// unused), each row closed by its CRC-32.
constexpr uint32_t kModuleImage = 0x010000;
SPixel ModulePixel(const SModuleMemory& module, const SModuleEntry& m, int32_t column, int32_t row)
{
    const uint32_t at = kModuleImage + uint32_t(row) * (uint32_t(m.width) * 4 + 4) + uint32_t(column) * 4;
    auto byte = [&](uint32_t address) { return module.ReadPage(uint16_t(address >> 8))[address & 0xFF]; };
    return SPixel{byte(at), byte(at + 1), byte(at + 2)};
}

// Whether every row of the module's image closes with the CRC-32 of its
// bytes: the module holds coefficients that pass their checks.
bool ModuleRowsHold(const SModuleMemory& module, const SModuleEntry& m)
{
    const size_t rowBytes = size_t(m.width) * 4;
    for (int r = 0; r < m.height; ++r) {
        std::vector<uint8_t> row;
        for (uint32_t at = kModuleImage + uint32_t(r) * uint32_t(rowBytes + 4); row.size() < rowBytes + 4; ++at)
            row.push_back(module.ReadPage(uint16_t(at >> 8))[at & 0xFF]);
        if (tq::LoadU32LE(row.data() + rowBytes) != Crc32(row.data(), rowBytes))
            return false;
    }
    return true;
}

std::string CodeText(int32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(code));
    return text;
}

// The reason the calibration windows give for a failed read or write (the
// row's tool tip), in the operator's words.
QString WindowReason(int32_t code, bool module, bool read)
{
    return CCaliFailureText::Reason(code, module, read);
}

// What a failed transfer's reason claims that the program cannot know of
// the card under a fault on the line: any cause but the card or the
// processor not answering (or, where `also` says so, one of those texts).
std::vector<std::string> UnknowableCause(const QString& reason, const std::vector<QString>& also)
{
    if (reason == QLatin1String("The receiving card does not answer.") ||
        reason == QLatin1String("The processor does not answer.") ||
        std::find(also.begin(), also.end(), reason) != also.end())
        return {};
    return {"fails with \"" + reason.toStdString() + "\", a cause the program cannot know of the card"};
}

// The module read's reason for rows that keep failing their checks, which
// says it may be the line.
QString KeepsFailingText() { return WindowReason(hvn::E_CHECK_FAILED, true, true); }

// The cabinet read's reason for reads that stayed unanswered while the card
// answers.
QString LeavesReadsUnansweredText() { return WindowReason(E_FAIL, false, true); }

// Whether a read's reason says the card or module holds no calibration data.
bool ClaimsNoData(const QString& reason) { return reason.startsWith(QLatin1String("No calibration data on")); }

QString CardFileName(const SRcvCardKey& key, const char* suffix)
{
    return QStringLiteral("C_P%1C%2.%3").arg(key.sPortMask.globalPortIndex).arg(key.index).arg(QLatin1String(suffix));
}

class CCabinetCoefWrite : public CCoefWrite {
public:
    explicit CCabinetCoefWrite(bool chroma) : m_chroma(chroma) {}
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        SCaliCoefFileOption option;
        option.bChroma = m_chroma;
        option.bNormal = true;
        const double step = 100.0 / double(selected.size());
        for (const SRcvCardKey& key : selected) {
            const QString path = scene.FilePath(CardFileName(key, m_chroma ? "9wCoef" : "3wCoef"));
            ASSERT_TRUE(WriteCardFile(path, m_chroma, key, 0, 0, kCardWidth, kCardHeight));
            const SRcvCardKey row{SOutputMask{0, 0, 0, key.sPortMask.globalPortIndex}, key.index};
            Keep(key, scene.Control().WriteCabinetCaliCoef(row, CardSize(), path, option, step), false);
        }
    }
    // "Does not hold the file" only of a card that does not hold it.
    std::vector<std::string> ReasonsAgainst(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                            const cardsim::SSimCard& after) override
    {
        const QString reason = Reason(key);
        if (reason.isEmpty())
            return {};
        if (reason.startsWith(QLatin1String("The receiving card does not hold the file"))) {
            if (Check(key, before, after).empty())
                return {"told \"" + reason.toStdString() + "\", while the card holds the file"};
            return {};
        }
        return UnknowableCause(reason, {});
    }
    // The card keeps its image in card memory from 0x030000 (block 3), row
    // by row, 4 bytes a pixel (blue, green, red, then for chroma element 1
    // in the low six bits); chroma's second image from 0x050000 (block 5):
    // a little-endian word a pixel of six-bit fields (bits 0-5 element 7,
    // 6-11 element 6, 12-17 element 5, 18-23 element 3, 24-29 element 2).
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong;
        const size_t pixels = size_t(kCardWidth) * size_t(kCardHeight);
        const std::vector<uint8_t> held = MemoryBytes(after, kImageBlock, 0, pixels * 4);
        const std::vector<uint8_t> second = MemoryBytes(after, kSecondImageBlock, 0, pixels * 4);
        size_t off = 0;
        for (size_t i = 0; i < pixels; ++i) {
            const int32_t x = int32_t(i % size_t(kCardWidth));
            const int32_t y = int32_t(i / size_t(kCardWidth));
            const uint8_t* p = held.data() + 4 * i;
            bool same = p[0] == BlueOf(key) && p[1] == GreenAt(y) && p[2] == RedAt(x);
            if (m_chroma) {
                const uint8_t* q = second.data() + 4 * i;
                const uint32_t word = uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
                const int tag = CardTag(key);
                same = same && (p[3] & 0x3F) == OffDiagonalAt(1, x, y, tag) &&
                       int(word & 0x3F) == OffDiagonalAt(7, x, y, tag) &&
                       int((word >> 6) & 0x3F) == OffDiagonalAt(6, x, y, tag) &&
                       int((word >> 12) & 0x3F) == OffDiagonalAt(5, x, y, tag) &&
                       int((word >> 18) & 0x3F) == OffDiagonalAt(3, x, y, tag) &&
                       int((word >> 24) & 0x3F) == OffDiagonalAt(2, x, y, tag);
            }
            if (!same && off++ == 0)
                wrong.push_back("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is not its file's");
        }
        if (off > 1)
            wrong.push_back(std::to_string(off - 1) + " more pixels are not their file's");
        cardsim::SSimCard rest = before;
        TakeBlock(rest, after, kImageBlock);
        if (m_chroma)
            TakeBlock(rest, after, kSecondImageBlock);
        const std::vector<std::string> more = Differences(rest, after);
        wrong.insert(wrong.end(), more.begin(), more.end());
        return wrong;
    }

private:
    static constexpr uint8_t kImageBlock = 3;
    static constexpr uint8_t kSecondImageBlock = 5;
    bool m_chroma;
};

// A module's key in the module table and the card's module memory.
uint16_t ModuleKey(int jxIndex, int inIndex) { return uint16_t(jxIndex << 8 | inIndex); }

// The first `count` modules of a card's status, in module number order.
std::vector<SPModuleInfo> FirstModules(const SReceiverStatus& status, size_t count)
{
    std::vector<SPModuleInfo> modules;
    for (const auto& entry : status.moduleInfos) {
        if (modules.size() == count)
            break;
        modules.push_back(entry.second);
    }
    return modules;
}

// Whether the module `m` is one of those an operation limited to `limit`
// modules took, of which it recorded `taken`: a module left out is one
// beyond a limit that was reached.
template <class Keys>
bool Taken(const Keys& taken, size_t limit, const SModuleEntry& m)
{
    return taken.size() < limit || taken.count(ModuleKey(m.index, m.group)) != 0;
}

// Module rows: one file a module, its module's rectangle of the card.
class CModuleCoefWriteOperation : public CCoefWrite {
public:
    explicit CModuleCoefWriteOperation(size_t modules) : m_modules(modules) {}
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        SCaliCoefFileOption option;
        option.bNormal = true;
        const double step = 100.0 / double(selected.size());
        for (const SRcvCardKey& key : selected) {
            SReceiverStatus status;
            ASSERT_TRUE(scene.Status(key, status));
            QList<SModuleCoefFile> modules;
            std::set<uint16_t>& written = m_written[PlaceOf(key)];
            written.clear();
            for (const SPModuleInfo& m : FirstModules(status, m_modules)) {
                written.insert(ModuleKey(m.jxIndex, m.inIndex));
                const QString path = scene.FilePath(QStringLiteral("M_P%1C%2M%3G%4.3wCoef")
                                                        .arg(key.sPortMask.globalPortIndex)
                                                        .arg(key.index)
                                                        .arg(m.jxIndex)
                                                        .arg(m.inIndex));
                ASSERT_TRUE(WriteCardFile(path, false, key, m.offsetX, m.offsetY, m.width, m.height));
                modules << SModuleCoefFile{m.offsetX, m.offsetY, m.width, m.height, m.jxIndex, m.inIndex,
                                           path.toStdString()};
            }
            const SRcvCardKey row{SOutputMask{0, 0, 0, key.sPortMask.globalPortIndex}, key.index};
            Keep(key, scene.Control().WriteModuleCaliCoef(row, CardSize(), modules, option, step), true);
        }
    }
    // "Does not hold the file" only of a module that does not hold it.
    std::vector<std::string> ReasonsAgainst(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                            const cardsim::SSimCard& after) override
    {
        const QString reason = Reason(key);
        if (reason.isEmpty())
            return {};
        if (reason.startsWith(QLatin1String("The module does not hold the file"))) {
            if (Check(key, before, after).empty())
                return {"told \"" + reason.toStdString() + "\", while the modules hold their files"};
            return {};
        }
        return UnknowableCause(reason, {});
    }
    // Each module written keeps its part of the card image in its own flash
    // from 0x010000: its rectangle row by row, 4 bytes a pixel as the card
    // image has them (blue, green, red, unused), each row closed by the
    // CRC-32 of its bytes, least significant byte first. The card's other
    // modules keep what they held.
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong;
        const Modules held = ModulesOf(after);
        Modules expected = ModulesOf(before);
        const std::set<uint16_t>& written = m_written[PlaceOf(key)];
        for (const SModuleEntry& m : ModuleTableOf(before)) {
            if (!Taken(written, m_modules, m))
                continue;
            const std::string name = "module " + std::to_string(m.index) + "/" + std::to_string(m.group);
            const auto module = held.find(uint16_t(m.index << 8 | m.group));
            if (module == held.end()) {
                wrong.push_back(name + " is gone");
                continue;
            }
            const size_t rowBytes = size_t(m.width) * 4;
            std::vector<uint8_t> bytes;
            for (uint32_t at = kModuleImage; bytes.size() < (rowBytes + 4) * size_t(m.height); ++at)
                bytes.push_back(module->second.ReadPage(uint16_t(at >> 8))[at & 0xFF]);
            int off = 0;
            for (int r = 0; r < m.height; ++r) {
                const uint8_t* row = bytes.data() + size_t(r) * (rowBytes + 4);
                if (tq::LoadU32LE(row + rowBytes) != Crc32(row, rowBytes))
                    ++off;
                for (int c = 0; c < m.width; ++c) {
                    const uint8_t* p = row + 4 * size_t(c);
                    if (p[0] != BlueOf(key) || p[1] != GreenAt(m.y + r) || p[2] != RedAt(m.x + c))
                        ++off;
                }
            }
            if (off)
                wrong.push_back(name + ": " + std::to_string(off) + " pixels or row checks are not its file's");
            // The image's sectors are the module's to take; the rest stays.
            for (const auto& [page, content] : module->second.pages) {
                if (page >= kModuleImage >> 8 && page < (kModuleImage + bytes.size() + 255) >> 8)
                    expected[module->first].pages[page] = content;
            }
        }
        const std::vector<std::string> modules = ModuleDifferences(expected, held);
        wrong.insert(wrong.end(), modules.begin(), modules.end());
        const std::vector<std::string> rest = DifferencesBesideModules(before, after);
        wrong.insert(wrong.end(), rest.begin(), rest.end());
        return wrong;
    }

private:
    static constexpr uint32_t kModuleImage = 0x010000;
    size_t m_modules;
    std::map<SRcvCardKey, std::set<uint16_t>> m_written;   // by place
};

// The cards' own images seeded into card memory block 3 (as a cabinet
// write leaves them); the read gives each selected card's file.
class CBrightnessCoefReadOperation : public CCoefRead {
public:
    Seed Seeding() override
    {
        return [](const SRcvCardKey& key, cardsim::SSimCard& card) {
            std::vector<uint8_t> image(size_t(kCardWidth) * size_t(kCardHeight) * 4, 0);
            for (size_t i = 0; i < image.size() / 4; ++i) {
                image[4 * i] = BlueOf(key);
                image[4 * i + 1] = GreenAt(int32_t(i / size_t(kCardWidth)));
                image[4 * i + 2] = RedAt(int32_t(i % size_t(kCardWidth)));
            }
            for (size_t p = 0; p < image.size() / cardsim::Page().size(); ++p) {
                cardsim::Page page;
                std::copy(image.begin() + std::ptrdiff_t(p * page.size()),
                          image.begin() + std::ptrdiff_t((p + 1) * page.size()), page.begin());
                card.flash[uint16_t(3 << 8 | p)] = page;
            }
        };
    }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        const double step = 100.0 / double(selected.size());
        for (const SRcvCardKey& key : selected) {
            SReceiverStatus status;
            ASSERT_TRUE(scene.Status(key, status));
            SCaliCoefFileOption option;
            option.bNormal = true;
            option.strSN = status.sSerialNum;
            const QString path = scene.FilePath(QStringLiteral("C_%1.3wCoef").arg(QString::fromStdString(status.sSerialNum)));
            const SRcvCardKey row{SOutputMask{0, 0, 0, key.sPortMask.globalPortIndex}, key.index};
            const int32_t code = scene.Control().ReadCabinetCaliCoef(row, CardSize(), path, option, step);
            results[key] = code >= 0;
            m_files[PlaceOf(key)] = path;
            m_failures[PlaceOf(key)] = std::min(code, 0);
        }
    }
    // The card keeps what it held; its file holds the card's bytes at their
    // places (a gain within half a byte's step of the byte over 255).
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong = Differences(before, after);
        const int off = PixelsOff(File(key), SRect{0, 0, kCardWidth, kCardHeight}, [&key](int32_t x, int32_t y) {
            return SPixel{BlueOf(key), GreenAt(y), RedAt(x)};
        });
        if (off < 0)
            wrong.push_back("no coefficient file was read from the card");
        else if (off > 0)
            wrong.push_back(std::to_string(off) + " pixels of the file are not the card's");
        return wrong;
    }
    // The file against the card's image in card memory block 3, 4 bytes a
    // pixel row by row (blue, green, red).
    std::vector<std::string> FilesAgainst(const SRcvCardKey& key, const cardsim::SSimCard& card) const override
    {
        const std::vector<uint8_t> image =
            MemoryBytes(card, kImageBlock, 0, size_t(kCardWidth) * size_t(kCardHeight) * 4);
        const int off = PixelsOff(File(key), SRect{0, 0, kCardWidth, kCardHeight}, [&image](int32_t x, int32_t y) {
            const uint8_t* p = image.data() + 4 * (size_t(y) * size_t(kCardWidth) + size_t(x));
            return SPixel{p[0], p[1], p[2]};
        });
        if (off < 0)
            return {"no coefficient file was read from the card"};
        if (off > 0)
            return {std::to_string(off) + " pixels of the file read are not what the card holds"};
        return {};
    }
    // A card told to hold no calibration data while its image is there,
    // or a cause the program cannot know.
    std::vector<std::string> ReasonsAgainst(const SRcvCardKey& key, const cardsim::SSimCard& card) const override
    {
        const auto failure = m_failures.find(PlaceOf(key));
        if (failure == m_failures.end() || failure->second >= 0)
            return {};
        const QString reason = WindowReason(failure->second, false, true);
        if (!ClaimsNoData(reason))
            return UnknowableCause(reason, {QStringLiteral("The calibration data read from the cabinet fails its check."),
                                            LeavesReadsUnansweredText()});
        const std::vector<uint8_t> image =
            MemoryBytes(card, kImageBlock, 0, size_t(kCardWidth) * size_t(kCardHeight) * 4);
        if (std::all_of(image.begin(), image.end(), [](uint8_t b) { return b == 0xFF; }))
            return {};
        return {"told \"" + reason.toStdString() + "\" (" + CodeText(failure->second) +
                "), while the card holds its image"};
    }

private:
    static constexpr uint8_t kImageBlock = 3;
    std::map<SRcvCardKey, int32_t> m_failures;   // by place: the read's code when it failed, else 0
    QString File(const SRcvCardKey& key) const
    {
        const auto file = m_files.find(PlaceOf(key));
        return file == m_files.end() ? QString() : file->second;
    }
    std::map<SRcvCardKey, QString> m_files;
};

// Each module's part of the card's own image seeded into the module's flash
// from 0x010000, as a module write leaves it; the read gives one file a
// module of each selected card.
class CModuleCoefReadOperation : public CCoefRead {
public:
    explicit CModuleCoefReadOperation(size_t modules) : m_modules(modules) {}
    Seed Seeding() override
    {
        return [](const SRcvCardKey& key, cardsim::SSimCard& card) {
            Modules modules = ModulesOf(card);
            for (const SModuleEntry& m : ModuleTableOf(card)) {
                SModuleMemory& module = modules[uint16_t(m.index << 8 | m.group)];
                std::vector<uint8_t> bytes;
                for (int r = 0; r < m.height; ++r) {
                    std::vector<uint8_t> row;
                    for (int c = 0; c < m.width; ++c)
                        row.insert(row.end(), {BlueOf(key), GreenAt(m.y + r), RedAt(m.x + c), 0});
                    uint8_t crc[4];
                    tq::StoreU32LE(crc, Crc32(row.data(), row.size()));
                    row.insert(row.end(), crc, crc + 4);
                    bytes.insert(bytes.end(), row.begin(), row.end());
                }
                for (size_t i = 0; i < bytes.size(); ++i) {
                    const uint32_t at = 0x010000 + uint32_t(i);
                    auto page = module.pages.find(uint16_t(at >> 8));
                    if (page == module.pages.end()) {
                        cardsim::Page erased;
                        erased.fill(0xFF);
                        page = module.pages.emplace(uint16_t(at >> 8), erased).first;
                    }
                    page->second[at & 0xFF] = bytes[i];
                }
            }
            StoreModules(card, modules);
        };
    }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        for (const SRcvCardKey& key : selected) {
            SReceiverStatus status;
            ASSERT_TRUE(scene.Status(key, status));
            const std::vector<SPModuleInfo> chosen = FirstModules(status, m_modules);
            const double step = 100.0 / double(selected.size() * std::max<size_t>(1, chosen.size()));
            bool read = !chosen.empty();
            m_files[PlaceOf(key)].clear();
            m_failures[PlaceOf(key)].clear();
            for (const SPModuleInfo& m : chosen) {
                SCaliCoefFileOption option;
                option.bNormal = true;
                option.strSN = status.sSerialNum;
                const QString path = scene.FilePath(QStringLiteral("M_P%1C%2M%3G%4.3wCoef")
                                                        .arg(key.sPortMask.globalPortIndex)
                                                        .arg(key.index)
                                                        .arg(m.jxIndex)
                                                        .arg(m.inIndex));
                const SModuleCoefRegion region{m.offsetX, m.offsetY, m.width, m.height, m.jxIndex, m.inIndex, {}};
                const SRcvCardKey row{SOutputMask{0, 0, 0, key.sPortMask.globalPortIndex}, key.index};
                const int32_t code = scene.Control().ReadModuleCaliCoef(row, CardSize(), path, region, option, step);
                read = code >= 0 && read;
                m_files[PlaceOf(key)][ModuleKey(m.jxIndex, m.inIndex)] = path;
                if (code < 0)
                    m_failures[PlaceOf(key)][ModuleKey(m.jxIndex, m.inIndex)] = code;
            }
            results[key] = read;
        }
    }
    // The card keeps what it held; each module's file holds its pixels.
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        std::vector<std::string> wrong = Differences(before, after);
        for (const SModuleEntry& m : ModuleTableOf(before)) {
            if (!Read(key, m))
                continue;
            const int off = PixelsOff(File(key, m), SRect{m.x, m.y, m.x + m.width, m.y + m.height},
                                      [&key](int32_t x, int32_t y) { return SPixel{BlueOf(key), GreenAt(y), RedAt(x)}; });
            Tell(wrong, m, off, "pixels of its file are not the module's");
        }
        return wrong;
    }
    // Each module's file against the image its module holds.
    std::vector<std::string> FilesAgainst(const SRcvCardKey& key, const cardsim::SSimCard& card) const override
    {
        std::vector<std::string> wrong;
        const Modules modules = ModulesOf(card);
        for (const SModuleEntry& m : ModuleTableOf(card)) {
            const auto module = modules.find(uint16_t(m.index << 8 | m.group));
            if (module == modules.end() || !Read(key, m))
                continue;
            const int off = PixelsOff(File(key, m), SRect{m.x, m.y, m.x + m.width, m.y + m.height},
                                      [&](int32_t x, int32_t y) { return ModulePixel(module->second, m, x - m.x, y - m.y); });
            Tell(wrong, m, off, "pixels of its file read are not what the module holds");
        }
        return wrong;
    }
    // A module told to hold no calibration data while its every row holds
    // its check, or a cause the program cannot know.
    std::vector<std::string> ReasonsAgainst(const SRcvCardKey& key, const cardsim::SSimCard& card) const override
    {
        const auto failures = m_failures.find(PlaceOf(key));
        if (failures == m_failures.end())
            return {};
        std::vector<std::string> wrong;
        const Modules modules = ModulesOf(card);
        for (const SModuleEntry& m : ModuleTableOf(card)) {
            const auto failure = failures->second.find(ModuleKey(m.index, m.group));
            const auto module = modules.find(ModuleKey(m.index, m.group));
            if (failure == failures->second.end() || module == modules.end())
                continue;
            const std::string name = "module " + std::to_string(m.index) + "/" + std::to_string(m.group) + ": ";
            const QString reason = WindowReason(failure->second, true, true);
            if (!ClaimsNoData(reason)) {
                for (const std::string& line : UnknowableCause(reason, {KeepsFailingText()}))
                    wrong.push_back(name + line);
            } else if (ModuleRowsHold(module->second, m)) {
                wrong.push_back(name + "told \"" + reason.toStdString() + "\" (" + CodeText(failure->second) +
                                "), while its every row holds its check");
            }
        }
        return wrong;
    }

private:
    bool Read(const SRcvCardKey& key, const SModuleEntry& m) const
    {
        const auto card = m_files.find(PlaceOf(key));
        return card == m_files.end() || Taken(card->second, m_modules, m);
    }
    QString File(const SRcvCardKey& key, const SModuleEntry& m) const
    {
        const auto card = m_files.find(PlaceOf(key));
        if (card == m_files.end())
            return {};
        const auto file = card->second.find(uint16_t(m.index << 8 | m.group));
        return file == card->second.end() ? QString() : file->second;
    }
    static void Tell(std::vector<std::string>& wrong, const SModuleEntry& m, int off, const char* what)
    {
        const std::string name = "module " + std::to_string(m.index) + "/" + std::to_string(m.group);
        if (off < 0)
            wrong.push_back(name + ": no file was read");
        else if (off > 0)
            wrong.push_back(name + ": " + std::to_string(off) + " " + what);
    }
    size_t m_modules;
    std::map<SRcvCardKey, std::map<uint16_t, QString>> m_files;      // by place, then module
    std::map<SRcvCardKey, std::map<uint16_t, int32_t>> m_failures;   // the codes of the modules that failed
};

class CBrightnessCoefWriteOperation : public CCabinetCoefWrite {
public:
    CBrightnessCoefWriteOperation() : CCabinetCoefWrite(false) {}
};

class CChromaCoefWriteOperation : public CCabinetCoefWrite {
public:
    CChromaCoefWriteOperation() : CCabinetCoefWrite(true) {}
};

} // namespace

namespace selection {

QString CCoefWrite::Reason(const SRcvCardKey& key) const
{
    const auto reason = m_reasons.find(PlaceOf(key));
    return reason == m_reasons.end() ? QString() : reason->second;
}

void CCoefWrite::Keep(const SRcvCardKey& key, int32_t code, bool module)
{
    results[key] = code >= 0;
    m_reasons[PlaceOf(key)] = code >= 0 ? QString() : WindowReason(code, module, false);
}

std::unique_ptr<CCoefWrite> MakeBrightnessCoefWrite() { return std::make_unique<CBrightnessCoefWriteOperation>(); }
std::unique_ptr<CCoefWrite> MakeChromaCoefWrite() { return std::make_unique<CChromaCoefWriteOperation>(); }
std::unique_ptr<CCoefWrite> MakeModuleCoefWrite(size_t modules)
{
    return std::make_unique<CModuleCoefWriteOperation>(modules);
}
std::unique_ptr<CCoefRead> MakeBrightnessCoefRead() { return std::make_unique<CBrightnessCoefReadOperation>(); }
std::unique_ptr<CCoefRead> MakeModuleCoefRead(size_t modules)
{
    return std::make_unique<CModuleCoefReadOperation>(modules);
}

} // namespace selection
