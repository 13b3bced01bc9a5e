// The card-level coefficient sends end to end: two simulated cards of
// 256 x 256 behind the card simulator program's virtual adapter, every
// member of the byte-pack, word-pack and flash families and the block
// writer, on a virtual clock. Once the simulator has stopped, its state
// files must hold exactly the builders' images of each card's own area:
// in the card memory pages for the packs and blocks, in a kept flash area
// per member. The progress sampled at every sleep never falls and stays in
// the caller's window. And the picture write, whose card stays busy.
#include "calibration/CoefBufPair.h"
#include "calibration/transfer/CaliDataIO.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include "CardFlashAreas.h"

#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "receiver/ReceiverOP.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kSide = 256;
constexpr int32_t kPixels = kSide * kSide;
constexpr int32_t kWindowStart = 20;
constexpr int32_t kWindowEnd = 80;

// A virtual clock that samples the send's progress at every sleep.
class CSamplingClock : public tq::IClock {
public:
    explicit CSamplingClock(COperationTable& table) : m_table(table) {}
    int64_t NowUs() override { return m_clock.NowUs(); }
    void SleepUs(int64_t us) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_samples.push_back(m_table.GetProgress(CaliDataIO::kOpSendCoef));
        }
        m_clock.SleepUs(us);
    }
    std::vector<float> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<float> out;
        out.swap(m_samples);
        return out;
    }

private:
    COperationTable& m_table;
    tq::VirtualClock m_clock;
    std::mutex m_mutex;
    std::vector<float> m_samples;
};

// What a card must keep: flash areas by name, card memory pages by key.
struct SExpected {
    std::map<uint32_t, Bytes> areas;
    std::map<uint16_t, Bytes> pages;
};

// The area key of a flash send's erase and save packs.
uint32_t Area(uint8_t b6, uint8_t b7, uint8_t b14 = 0)
{
    return cardsim::FlashAreaKey(b6, b7, b14);
}

class CardSends : public ::testing::Test {
protected:
    CardSends() : clock(table) {}

    // Two 256 x 256 cards whose second chroma image lies right after the
    // first word image (offset code 4: 0x80000), serving flash reads.
    bool Start(const std::string& name, std::vector<std::string> extra = {})
    {
        m_name = name;
        for (const char* a : {"--cards=2", "--width=256", "--height=256", "--record=0x51:4", "--record=0x85:0x04"})
            extra.push_back(a);
        if (!sim.Start(name, extra) || !set.Open(name) || !set.Set()->GetDeviceOP())
            return false;
        op = std::make_unique<CReceiverOP>(set.Set()->GetDeviceOP()->GetProcessorOP(), set.Set()->GetInfoObject(),
                                           set.Set()->GetSetIO(), &table);
        io = op->GetCaliDataIO();
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = RCV_DETECT_RESULT_ENTRIES;
        if (op->DetectAll(-1, -1, block) != 0 || block.count != 2)
            return false;
        window.startPercent = kWindowStart;
        window.endPercent = kWindowEnd;
        io->SetProgressRange(&window);
        return io->SetSenderIndex(0) == 0;
    }

    // A coefficient object over both cards, every word its own.
    void MakeCoef(bool chroma, int32_t height = kSide)
    {
        ASSERT_EQ(0, io->CaliInit(2 * kSide, height, 0, chroma, false));
        std::vector<float> m(size_t(2 * kSide) * size_t(height) * 9);
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = float((i * 7919 + 13) % 1000) / 1000.0f;
        ASSERT_EQ(0, io->SetCaliCoefRegion(m.data(), 0, 0, 2 * kSide, height));
    }
    static SRect AreaOf(int k) { return {k * kSide, 0, (k + 1) * kSide, kSide}; }
    // Each card's item over its own half of the object, `bytes` a pixel, in
    // both lists; the cards in hand anew (a wait re-detects them).
    void Items(int32_t bytesPerPixel)
    {
        io->ClearAllItems();
        io->SelectCards(0, -1);
        ASSERT_EQ(2u, io->CardRecords().size());
        for (int k = 0; k < 2; ++k) {
            io->Items().SetItem(0, k, AreaOf(k), kPixels * bytesPerPixel);
            io->SecondItems().SetItem(0, k, AreaOf(k), kPixels * bytesPerPixel);
        }
        io->AddPendingPort(0);
    }
    // Runs one member: its result, and the progress at every sleep rising
    // within the window.
    void Run(const char* name, bool chroma, bool flash, const std::function<int32_t()>& send)
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(0, io->EstimateByteSendUnits(chroma, flash));
        table.SetProgress(CaliDataIO::kOpSendCoef, float(kWindowStart) / 100.0f);
        clock.Take();
        EXPECT_EQ(0, send());
        std::vector<float> samples = clock.Take();
        samples.push_back(table.GetProgress(CaliDataIO::kOpSendCoef));
        for (size_t i = 0; i < samples.size(); ++i) {
            EXPECT_GE(samples[i], float(kWindowStart) / 100.0f) << i;
            EXPECT_LE(samples[i], float(kWindowEnd) / 100.0f) << i;
            if (i > 0) {
                EXPECT_GE(samples[i], samples[i - 1]) << i;
            }
        }
    }

    // The builders' images of card k's area.
    using Build = std::function<int32_t(const SRect&, SCoefBufPair&)>;
    std::pair<Bytes, Bytes> Images(int k, size_t bytes, const Build& build)
    {
        SCoefBufPair pair;
        EXPECT_TRUE(pair.Allocate(bytes));
        EXPECT_LE(0, build(AreaOf(k), pair));
        return {Bytes(pair.first, pair.first + bytes), Bytes(pair.second, pair.second + bytes)};
    }
    // Image bytes as card memory pages of the regions `region` gives.
    static void Pages(SExpected& e, const Bytes& image, const std::function<int(size_t)>& region)
    {
        for (size_t k = 0; k * 256 < image.size(); ++k)
            e.pages[uint16_t(region(k / 256) << 8 | (k % 256))] = Bytes(image.begin() + long(k * 256),
                                                                         image.begin() + long(k * 256 + 256));
    }
    static Bytes Joined(const Bytes& a, const Bytes& b)
    {
        Bytes out = a;
        out.insert(out.end(), b.begin(), b.end());
        return out;
    }

    // Stops the simulator and compares each card's state with what it must keep.
    void Compare(const SExpected (&expected)[2])
    {
        ASSERT_EQ(0, sim.Stop());
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            cardsim::SSimCard card;
            ASSERT_TRUE(tqtest::LoadCardState(m_name, k, card));
            const cardsim::FlashAreas areas = cardsim::LoadFlashAreas(card);
            EXPECT_EQ(expected[k].areas.size(), areas.size());
            for (const auto& [key, bytes] : expected[k].areas) {
                SCOPED_TRACE(key);
                const auto it = areas.find(key);
                ASSERT_NE(areas.end(), it);
                EXPECT_TRUE(it->second == bytes);
            }
            // Beside them only the pages a new card holds.
            cardsim::SChainShape shape;
            shape.cards = 2;
            shape.width = kSide;
            shape.height = kSide;
            const cardsim::SSimCard fresh = cardsim::MakeDefaultCard(m_name, k, shape);
            for (const auto& [key, page] : card.flash) {
                if (expected[k].pages.count(key) == 0) {
                    EXPECT_TRUE(fresh.flash.count(key) == 1 && fresh.flash.at(key) == page) << key;
                }
            }
            size_t differing = 0;
            for (const auto& [key, page] : expected[k].pages) {
                const cardsim::Page held = card.ReadPage(key);
                if (!std::equal(page.begin(), page.end(), held.begin()))
                    ++differing;
            }
            EXPECT_EQ(0u, differing);
        }
    }

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    CSamplingClock clock;
    SProgressRange window;
    std::unique_ptr<CReceiverOP> op;
    CaliDataIO* io = nullptr;

private:
    std::string m_name;
};

} // namespace

// Brightness by every member: byte and word packs, the card image, the word
// images and their half form, the byte images, the marked images by the
// module path, and the block writer. The cards answer one query not ready
// after each kept area, so the waits poll again.
TEST_F(CardSends, BrightnessByEveryMember)
{
    ASSERT_TRUE(Start("sendbright", {"--save-busy=1"}));
    tq::ScopedClock scoped(&clock);
    MakeCoef(false);
    std::vector<S3WordCoef> s3(kPixels);
    SExpected e[2];

    Items(4);
    Run("byte packs", false, false, [&] { return io->SendBrightBytePacks(); });
    Items(8);
    Run("word packs", false, false, [&] { return io->SendBrightWordPacks(); });
    Items(3);
    Run("card images", false, true, [&] { return io->SendCardCoefToFlash(false, false, false); });
    Items(8);
    Run("word images", false, true, [&] { return io->SendCardCoefToFlashEx(false, false, 0, 0); });
    Run("half form", false, true, [&] { return io->SendCardCoefToFlashEx(false, true, 0, 0); });
    Items(4);
    Run("byte images", false, true, [&] { return io->SendBrightCoefToFlash(false, 1); });
    Run("marked images", false, true, [&] { return io->SendMarkedCoefToFlash(true, false, false); });
    Items(3);
    Run("blocks", false, false, [&] {
        const int32_t first = io->WriteCardCoefBlocks(0, false, false);
        return first != 0 ? first : io->WriteCardCoefBlocks(1, false, false);
    });

    io->SelectCards(0, -1);
    for (int k = 0; k < 2; ++k) {
        const Bytes bytes = Images(k, kPixels * 4, [&](const SRect& a, SCoefBufPair& p) {
            return io->BuildBrightBytePixels(p, s3.data(), a, false);
        }).first;
        Pages(e[k], bytes, [](size_t u) { return int(u + 3); });
        const Bytes words = Images(k, kPixels * 8, [&](const SRect& a, SCoefBufPair& p) {
            return io->BuildBrightWordPixels(p, s3.data(), a, false, false);
        }).first;
        Pages(e[k], words, [](size_t u) { return int(64 + u); });
        const Bytes card = Images(k, kPixels * 3, [&](const SRect& a, SCoefBufPair& p) {
            return io->BuildBrightCardImage(p.first, s3.data(), a.left, a.top, kSide, kSide, false, false);
        }).first;
        Pages(e[k], card, [](size_t u) { return int(16 + u); });
        e[k].areas[Area(8, 0)] = card;
        e[k].areas[Area(1, 0)] = words;
        e[k].areas[Area(11, 0)] = Images(k, kPixels * 4, [&](const SRect& a, SCoefBufPair& p) {
            return io->BuildBrightWordPixels(p, s3.data(), a, false, true);
        }).first;
        e[k].areas[Area(1, 32)] = bytes;
        e[k].areas[Area(10, 0)] = Images(k, kPixels * 4, [&](const SRect& a, SCoefBufPair& p) {
            return io->BuildBrightMarkedImage(p, s3.data(), a, true, true, false, false);
        }).first;
    }
    Compare(e);
}

// Chroma by every member: byte and word packs (both images), the card
// image, both byte images by the two lists, the word images by the module
// path, together, and apart; the block writer refuses an object of half the
// rows.
TEST_F(CardSends, ChromaByEveryMember)
{
    ASSERT_TRUE(Start("sendchroma"));
    tq::ScopedClock scoped(&clock);
    MakeCoef(true);
    std::vector<S9WordCoef> s9(kPixels);
    SExpected e[2];

    Items(4);
    Run("byte packs", true, false, [&] { return io->SendChromaBytePacks(); });
    Items(8);
    Run("word packs", true, false, [&] { return io->SendChromaWordPacks(); });
    Items(3);
    Run("card images", true, true, [&] { return io->SendCardCoefToFlash(true, false, false); });
    Items(4);
    Run("byte images", true, true, [&] { return io->SendChromaCoefToFlash(false, 0); });
    Items(8);
    Run("word images, module path", true, true, [&] { return io->SendChromaCoefToFlash2(true); });
    const int32_t size = kPixels * 8;
    Items(8);
    Run("together", true, true, [&] { return io->FlashChromaImages(io->Items(), size, kSide, kSide, false, 1, 0); });
    Run("first", true, true, [&] { return io->FlashChromaFirstImage(io->Items(), size, kSide, kSide, false, 0, 0); });
    Run("second", true, true, [&] { return io->FlashChromaSecondImage(io->Items(), size, kSide, kSide, false, 0, 0); });

    for (int k = 0; k < 2; ++k) {
        const auto bytes = Images(k, kPixels * 4, [&](const SRect& a, SCoefBufPair& p) {
            return io->BuildChromaBytePixels(p, s9.data(), a, false);
        });
        Pages(e[k], bytes.first, [](size_t u) { return int(u <= 1 ? u + 3 : u + 22); });
        Pages(e[k], bytes.second, [](size_t u) { return int(u <= 1 ? u + 5 : u + 24); });
        const auto words = Images(k, kPixels * 8, [&](const SRect& a, SCoefBufPair& p) {
            return io->BuildChromaWordPixels(p, s9.data(), a, false);
        });
        Pages(e[k], words.first, [](size_t u) { return int(64 + u); });
        Pages(e[k], words.second, [](size_t u) { return int(111 + u); });
        e[k].areas[Area(8, 0)] = Images(k, kPixels * 3, [&](const SRect& a, SCoefBufPair& p) {
            return io->BuildChromaCardImage(p.first, s9.data(), a.left, a.top, kSide, kSide, false);
        }).first;
        e[k].areas[Area(1, 1)] = Joined(bytes.first, bytes.second);
        const auto moduleWords = Images(k, kPixels * 8, [&](const SRect& a, SCoefBufPair& p) {
            return io->BuildChromaWordPixels(p, s9.data(), a, true);
        });
        e[k].areas[Area(2, 1)] = Joined(moduleWords.first, moduleWords.second);
        e[k].areas[Area(1, 3)] = Joined(words.first, words.second);
        e[k].areas[Area(1, 1, 1)] = words.first;
        e[k].areas[Area(1, 1, 0x81)] = words.second;
    }

    // The block writer takes at most 768 blocks, 256 x 128 of chroma: less
    // than these cards. An object of half the rows does not hold them: both
    // are refused and keep nothing of it.
    MakeCoef(true, kSide / 2);
    Items(6);
    EXPECT_EQ(hvn::E_COEF_NOT_HELD, io->WriteCardCoefBlocks(0, true, false));
    EXPECT_EQ(hvn::E_COEF_NOT_HELD, io->WriteCardCoefBlocks(1, true, false));
    Compare(e);
}

// The picture write through the card operations: stored, and the card back
// once it has stored it; a card that stays busy gives 0xE083120E for the
// picture operation, the picture kept all the same.
TEST(CardPictures, StoredAndBusy)
{
    tqtest::TempHome home;
    Bytes picture(3000);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint8_t(i * 7 + 1);
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy);
        const std::string name = busy ? "picbusy" : "picstored";
        tqtest::CardSimChild sim;
        tqtest::CCardSimSet set;
        ASSERT_TRUE(sim.Start(name, {"--cards=1", busy ? "--save-busy=never" : "--save-busy=3"}));
        ASSERT_TRUE(set.Open(name));
        COperationTable table;
        CReceiverOP op(set.Set()->GetDeviceOP()->GetProcessorOP(), set.Set()->GetInfoObject(), set.Set()->GetSetIO(),
                       &table);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        SPictureSaveParam param;
        param.number = 3;
        param.data = picture.data();
        param.length = int32_t(picture.size());
        const int32_t expected = busy ? hvn::E_CARD_NOT_FINISHED : 0;
        EXPECT_EQ(expected, op.SavePicture(0, 0, 0, param));
        EXPECT_EQ(expected, table.GetResult(CReceiverOP::kOpPicture));
        EXPECT_EQ(70, param.percent);
        // Ready after the fourth poll, or never within the two seconds.
        EXPECT_EQ(busy ? 2000000 : 800000, clock.TotalSleptUs());
        ASSERT_EQ(0, sim.Stop());
        cardsim::SSimCard card;
        ASSERT_TRUE(tqtest::LoadCardState(name, 0, card));
        const cardsim::FlashAreas areas = cardsim::LoadFlashAreas(card);
        ASSERT_EQ(1u, areas.count(Area(11, 0, 3)));
        EXPECT_EQ(picture, areas.at(Area(11, 0, 3)));
    }
}
