// A port's coefficients stored end to end: two simulated cards of 64 x 20
// side by side behind the card simulator program's virtual adapter, on a
// virtual clock. The direct way's frames in the simulator's journal carry
// every card's rows and pixels; the block way's pages read back equal with
// the card operations' block read, also after the simulator was started
// anew; the pack way leaves each card's image in its pack-way area.
#include "calibration/transfer/CaliDataIO.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include "CardFlashAreas.h"

#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "receiver/ReceiverOP.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kStoreWidth = 64;
constexpr int32_t kStoreHeight = 20;
constexpr size_t kStoreAddressHead = 12;

class CardStoreSim : public ::testing::Test {
protected:
    bool Start(const std::string& name, std::vector<std::string> extra = {})
    {
        m_name = name;
        m_args = extra;
        for (const char* a : {"--cards=2", "--width=64", "--height=20"})
            m_args.push_back(a);
        if (!sim.Start(name, m_args) || !set.Open(name) || !set.Set()->GetDeviceOP())
            return false;
        op = std::make_unique<CReceiverOP>(set.Set()->GetDeviceOP()->GetProcessorOP(), set.Set()->GetInfoObject(),
                                           set.Set()->GetSetIO(), &table);
        io = op->GetCaliDataIO();
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = RCV_DETECT_RESULT_ENTRIES;
        if (op->DetectAll(-1, -1, block) != 0 || block.count != 2)
            return false;
        return io->SetSenderIndex(0) == 0;
    }
    bool Restart()
    {
        return sim.Stop() == 0 && sim.Start(m_name, m_args) && set.Reconnect();
    }
    // A coefficient object over both cards, every word its own.
    void MakeCoef(bool chroma)
    {
        ASSERT_EQ(0, io->CaliInit(2 * kStoreWidth, kStoreHeight, 0, chroma, false));
        std::vector<float> m(size_t(2 * kStoreWidth) * kStoreHeight * 9);
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = float((i * 7919 + 13) % 1000) / 1000.0f;
        ASSERT_EQ(0, io->SetCaliCoefRegion(m.data(), 0, 0, 2 * kStoreWidth, kStoreHeight));
    }
    // Card k's brightness image as the builders make it (3 or 8 bytes a pixel).
    Bytes CardImage(int k, size_t pixelBytes)
    {
        io->SelectCards(0, -1);   // the cards' form decides the image's
        std::vector<S3WordCoef> s3(size_t(kStoreWidth) * kStoreHeight);
        Bytes image(s3.size() * pixelBytes, 0);
        EXPECT_LE(0, io->BuildBrightCardImage(image.data(), s3.data(), k * kStoreWidth, 0, kStoreWidth, kStoreHeight,
                                              false, false));
        return image;
    }

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    tq::VirtualClock clock;
    std::unique_ptr<CReceiverOP> op;
    CaliDataIO* io = nullptr;
    std::string m_name;
    std::vector<std::string> m_args;
};

} // namespace

// Every card's 20 rows by the direct way (bands of 16 and 4): the journal
// holds each row once, at the card's columns, with the card's pixels.
TEST_F(CardStoreSim, DirectFramesInTheJournal)
{
    ASSERT_TRUE(Start("storedirect", {"--journal"}));
    tq::ScopedClock scoped(&clock);
    MakeCoef(false);
    EXPECT_EQ(0, io->SendOrSaveCaliCoefByRcvEx(nullptr, false, 255, 0xFFFF, false, false));
    EXPECT_FLOAT_EQ(1.0f, table.GetProgress(CaliDataIO::kOpSendCoef));
    ASSERT_EQ(0, sim.Stop());
    std::vector<Bytes> frames;
    ASSERT_TRUE(tqtest::ReadCardJournal(m_name, frames));
    // (row, column) -> pixels.
    std::map<std::pair<int, int>, Bytes> taken;
    for (const Bytes& f : frames) {
        if (f.size() <= kStoreAddressHead || f[kStoreAddressHead] != CaliDataIO::kDirectBrightKind)
            continue;
        ASSERT_EQ(kStoreAddressHead + 1500, f.size());
        const uint8_t* p = f.data() + kStoreAddressHead;
        const uint16_t count = tq::LoadU16BE(p + 5);
        ASSERT_LE(count, 497);
        const auto key = std::make_pair(int(tq::LoadU16BE(p + 1)), int(tq::LoadU16BE(p + 3)));
        EXPECT_EQ(0u, taken.count(key));
        taken[key] = Bytes(p + 9, p + 9 + size_t(count) * 3);
    }
    ASSERT_EQ(size_t(2 * kStoreHeight), taken.size());
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const Bytes image = CardImage(k, 3);
        for (int row = 0; row < kStoreHeight; ++row) {
            const auto it = taken.find({row, k * kStoreWidth});
            ASSERT_NE(taken.end(), it) << row;
            EXPECT_TRUE(Bytes(image.begin() + row * kStoreWidth * 3, image.begin() + (row + 1) * kStoreWidth * 3)
                        == it->second)
                << row;
        }
    }
}

// The block way from block 16 (181 on word-format cards): the pages read
// back equal the card images with the block read, and so they do after the
// simulator was started anew.
class CardStoreSimBlocks : public CardStoreSim {
protected:
    void Run(bool word)
    {
        std::vector<std::string> extra;
        if (word)
            extra.push_back("--record=0x85:0x80");
        ASSERT_TRUE(Start(word ? "storeblockw" : "storeblock", extra));
        tq::ScopedClock scoped(&clock);
        MakeCoef(false);
        SProgressRange range;
        if (word) {
            EXPECT_EQ(0, io->SendOrSaveCaliCoefByRcv(&range, 0, 0xFFFF, false, false, false));
        } else {
            // Through the card operations' launcher: the first entry, brightness.
            SSendOrSaveCaliCoefParam param;
            param.progress = &range;
            const int32_t port = 0;
            const int32_t cards = 0xFFFF;
            EXPECT_EQ(0, op->RunCaliCoefTransferByRcv(&port, &cards, 1, param));
            op->JoinWorker();
            EXPECT_EQ(0, table.GetResult(CReceiverOP::kOpCaliSend));
        }
        EXPECT_FLOAT_EQ(1.0f, table.GetProgress(CaliDataIO::kOpSendCoef));
        const size_t pixelBytes = word ? 8 : 3;
        const uint8_t first = word ? 181 : 16;
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            if (pass == 1) {
                ASSERT_TRUE(Restart());
            }
            for (int k = 0; k < 2; ++k) {
                const Bytes image = CardImage(k, pixelBytes);
                Bytes back((image.size() + 255) / 256 * 256, 0xEE);
                ASSERT_EQ(0, op->ReadRcvBlock(0, 0, k, first, 0, int32_t(back.size()), back.data()));
                EXPECT_TRUE(std::equal(image.begin(), image.end(), back.begin())) << k;
                EXPECT_TRUE(
                    std::all_of(back.begin() + long(image.size()), back.end(), [](uint8_t v) { return v == 0; }));
            }
        }
    }
};

TEST_F(CardStoreSimBlocks, ByteImages)
{
    Run(false);
}

TEST_F(CardStoreSimBlocks, WordImages)
{
    Run(true);
}

// The pack way: each card's 4-byte image in its pack-way area.
TEST_F(CardStoreSim, PackWayAreas)
{
    ASSERT_TRUE(Start("storepacks"));
    tq::ScopedClock scoped(&clock);
    MakeCoef(false);
    // Through the card operations' launcher (kind 11, on this thread): the
    // second entry (option 1), brightness, the pack way.
    SSendOrSaveCaliCoefParam param;
    param.option1 = 1;
    param.option4 = 1;
    const int32_t port = 255;
    const int32_t cards = 0xFFFF;
    EXPECT_EQ(0, op->RunCaliCoefTransferByRcv(&port, &cards, 1, param));
    EXPECT_EQ(0, table.GetResult(CReceiverOP::kOpCaliSend));
    EXPECT_TRUE(table.IsIdle(CReceiverOP::kOpCaliSend));
    std::vector<Bytes> images;
    for (int k = 0; k < 2; ++k) {
        std::vector<S3WordCoef> s3(size_t(kStoreWidth) * kStoreHeight);
        Bytes image(s3.size() * 4);
        ASSERT_LE(0, io->BuildBrightSixBitRecords(image.data(), s3.data(), k * kStoreWidth, 0, kStoreWidth, kStoreHeight));
        images.push_back(image);
    }
    ASSERT_EQ(0, sim.Stop());
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        cardsim::SSimCard card;
        ASSERT_TRUE(tqtest::LoadCardState(m_name, k, card));
        const cardsim::FlashAreas areas = cardsim::LoadFlashAreas(card);
        ASSERT_EQ(1u, areas.count(cardsim::kPackWayAreaKey));
        EXPECT_TRUE(images[size_t(k)] == areas.at(cardsim::kPackWayAreaKey));
    }
}
