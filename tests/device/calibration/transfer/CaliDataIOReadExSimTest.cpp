// The extended read-back end to end: two simulated cards of 64 x 64 behind
// the card simulator program's virtual adapter, card 0 of the byte form and
// card 1 of the word form. Card images stored by the card-level flash send
// come back through the flash request, pages written by the block writers
// through the parameter-pack queries, each within one step of its form; a
// reply cut short leaves the caller's cells as they were.
#include "calibration/transfer/CaliDataIO.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "receiver/ReceiverOP.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kExSide = 64;
constexpr int32_t kExPixels = kExSide * kExSide;

class CardReadsEx : public ::testing::Test {
protected:
    // Card 0 of the byte form, card 1 of the word form; `features` is the
    // feature byte both have besides (flash reads or none).
    bool Start(const std::string& name, uint8_t features, std::vector<std::string> extra = {})
    {
        const std::string side = std::to_string(kExSide);
        for (const std::string& a : {std::string("--cards=2"), "--width=" + side, "--height=" + side,
                                     "--record=0x85:" + std::to_string(features),
                                     "--record=0x85:" + std::to_string(features | 0x80) + "@1"})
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
        if (io->SetSenderIndex(0) != 0 || io->CaliInit(2 * kExSide, kExSide, 0, false, false) != 0)
            return false;
        source.resize(size_t(2 * kExSide) * kExSide * 9);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = float((i * 7919 + 13) % 1000) / 1000.0f;
        return io->SetCaliCoefRegion(source.data(), 0, 0, 2 * kExSide, kExSide) == 0;
    }
    static SRect AreaOf(int k) { return {k * kExSide, 0, (k + 1) * kExSide, kExSide}; }
    // Card k alone in hand and in the lists, `bytes` a pixel.
    void Only(int k, int32_t bytesPerPixel)
    {
        io->ClearAllItems();
        io->SelectCards(0, k);
        ASSERT_EQ(1u, io->CardRecords().size());
        io->Items().SetItem(0, k, AreaOf(k), kExPixels * bytesPerPixel);
        io->SecondItems().SetItem(0, k, AreaOf(k), kExPixels * bytesPerPixel);
        io->AddPendingPort(0);
    }
    // Card k read back: the diagonal of its half of the object within
    // `step`, the other elements untouched.
    void ExpectReadBack(const char* what, int k, bool sixBit, float step)
    {
        SCOPED_TRACE(what);
        std::vector<float> cells(size_t(kExPixels) * 9, -5.0f);
        ASSERT_EQ(0, io->ReadbackCaliCoefEx(nullptr, 0, k, cells.data(), false, sixBit));
        size_t bad = 0;
        for (int32_t y = 0; y < kExSide; ++y) {
            for (int32_t x = 0; x < kExSide; ++x) {
                const size_t from = (size_t(y) * 2 * kExSide + size_t(k * kExSide + x)) * 9;
                const size_t at = (size_t(y) * kExSide + size_t(x)) * 9;
                for (int e = 0; e < 9; ++e) {
                    const bool diagonal = e % 4 == 0;
                    const float got = cells[at + size_t(e)];
                    const bool ok = diagonal ? std::fabs(source[from + size_t(e)] - got) <= step + 2.0f / 65535
                                             : got == -5.0f;
                    if (!ok && bad++ < 3)
                        ADD_FAILURE() << "card " << k << " pixel " << x << "," << y << " element " << e << ": "
                                      << got << " for " << source[from + size_t(e)];
                }
            }
        }
        EXPECT_EQ(0u, bad);
    }

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    tq::VirtualClock clock;
    std::unique_ptr<CReceiverOP> op;
    CaliDataIO* io = nullptr;
    std::vector<float> source;
};

} // namespace

// Card images by the card-level flash send (six-bit and rounded bytes on
// card 0; plain and scaled words on card 1) read back by one flash request
// each. The first request is answered cut short: the cells stay as they were.
TEST_F(CardReadsEx, FlashImagesRoundTrip)
{
    ASSERT_TRUE(Start("readexflash", 0x04, {"--short-reply=1"}));
    tq::ScopedClock scoped(&clock);
    std::vector<float> untouched(size_t(kExPixels) * 9, 0.25f);
    EXPECT_EQ(hvn::E_READBACK_LENGTH, io->ReadbackCaliCoefEx(nullptr, 0, 1, untouched.data(), false, false));
    EXPECT_EQ(std::vector<float>(size_t(kExPixels) * 9, 0.25f), untouched);

    struct SRow {
        const char* name;
        int card;
        int32_t bytes;
        bool sixBitSend, shifted, sixBitRead;
        float step;
    };
    const SRow rows[] = {
        {"six-bit bytes", 0, 3, true, false, false, 1.0f / 63},
        {"rounded bytes", 0, 3, false, false, false, 1.0f / 63},
        {"plain words", 1, 8, false, false, false, 1.0f / 65535},
        {"scaled words", 1, 8, false, true, true, 1.0f / 63},
    };
    for (const SRow& row : rows) {
        Only(row.card, row.bytes);
        ASSERT_EQ(0, io->EstimateByteSendUnits(false, true)) << row.name;
        ASSERT_EQ(0, io->SendCardCoefToFlash(false, row.sixBitSend, row.shifted)) << row.name;
        ExpectReadBack(row.name, row.card, row.sixBitRead, row.step);
    }
}

// Pages written by the card block writer (byte form, card 0) and by the
// block writes of the card operations (a word image from block 181, card 1)
// read back by 1 KiB parameter-pack queries.
TEST_F(CardReadsEx, PagesRoundTrip)
{
    ASSERT_TRUE(Start("readexpages", 0x00));
    tq::ScopedClock scoped(&clock);
    Only(0, 3);
    ASSERT_EQ(0, io->WriteCardCoefBlocks(0, false, false));
    ExpectReadBack("byte form", 0, false, 1.0f / 63);

    Only(1, 8);
    std::vector<uint8_t> image(size_t(kExPixels) * 8);
    std::vector<S3WordCoef> scratch(kExPixels);
    ASSERT_GE(io->BuildBrightCardImage(image.data(), scratch.data(), kExSide, 0, kExSide, kExSide, false, false), 0);
    for (size_t p = 0; p * 256 < image.size(); ++p)
        ASSERT_EQ(0, op->WriteRcvBlock(0, 0, 1, uint8_t(181 + p / 256), uint8_t(p % 256), image.data() + p * 256))
            << p;
    ExpectReadBack("word form", 1, false, 1.0f / 65535);
}

// Answers garbled in their data on the way: a block read by a
// parameter-pack query carries no check of its bytes, so each is read until
// two readings agree; every answer garbled, the read fails its check and
// leaves the caller's cells as they were.
TEST_F(CardReadsEx, PagesUnderGarbledAnswersReadTheCardsBytes)
{
    ASSERT_TRUE(Start("readexgarbled", 0x00, {"--corrupt-where=payload", "--corrupt-rate=25", "--fault-seed=3"}));
    tq::ScopedClock scoped(&clock);
    Only(0, 3);
    ASSERT_EQ(0, io->WriteCardCoefBlocks(0, false, false));
    ExpectReadBack("a quarter garbled", 0, false, 1.0f / 63);
}

TEST_F(CardReadsEx, PagesWhoseEveryAnswerIsGarbledFailTheirCheck)
{
    // Every answer to a parameter pack (the page reads; the writes are
    // not answered) garbled in its data.
    ASSERT_TRUE(Start("readexallgarbled", 0x00, {"--corrupt-where=payload", "--corrupt=38"}));
    tq::ScopedClock scoped(&clock);
    Only(0, 3);
    ASSERT_EQ(0, io->WriteCardCoefBlocks(0, false, false));
    std::vector<float> untouched(size_t(kExPixels) * 9, 0.25f);
    EXPECT_EQ(hvn::E_CHECK_FAILED, io->ReadbackCaliCoefEx(nullptr, 0, 0, untouched.data(), false, false));
    EXPECT_EQ(std::vector<float>(size_t(kExPixels) * 9, 0.25f), untouched);
    // The first block was read six times, and no more was asked.
    ASSERT_EQ(0, sim.Stop());
    std::ifstream faults(tqtest::CardSimFolder("readexallgarbled") + "faults");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(faults, line))
        lines.push_back(line);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "answers-garbled=" + std::to_string(CaliDataIO::kBlockReadings)),
              lines.end());
}
