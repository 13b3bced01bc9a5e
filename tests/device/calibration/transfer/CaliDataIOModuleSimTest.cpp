// Module programming end to end: two simulated cards of four modules each
// behind the card simulator program take their modules' blocks by module
// packs (cards without flash reads), through the selectors, in 8- and 14-bit
// brightness and chroma, and give them back by the module read-backs within
// the layout's step; cards with flash reads take the card images by flash
// packs and cut them into their modules (brightness, chroma, card layout). The progress is sampled at every virtual sleep; the
// cards' state files tell that no module was left switched on, also when a
// transfer ends midway. Also the reads of a card's raw one-byte area.
#include "calibration/transfer/CaliDataIO.h"

#include "CardModules.h"
#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "receiver/ReceiverOP.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSimCardWidth = 64;
constexpr int32_t kSimCardHeight = 32;

SRcvModuleStateEntry SimModuleEntry(uint8_t index, int32_t l, int32_t t, int32_t r, int32_t b)
{
    SRcvModuleStateEntry e{};
    e.bytes[rcvmodulestate::kModuleIndex] = index;
    e.bytes[rcvmodulestate::kPresent] = 1;
    tq::StoreU32LE(e.bytes + rcvmodulestate::kLeft, uint32_t(l));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kTop, uint32_t(t));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kRight, uint32_t(r));
    tq::StoreU32LE(e.bytes + rcvmodulestate::kBottom, uint32_t(b));
    return e;
}

// A virtual clock that calls a probe before every sleep.
class CProbedClock : public tq::IClock {
public:
    int64_t NowUs() override { return m_clock.NowUs(); }
    void SleepUs(int64_t us) override
    {
        if (probe)
            probe();
        m_clock.SleepUs(us);
    }
    std::function<void()> probe;

private:
    tq::VirtualClock m_clock;
};

class ModuleSim : public ::testing::Test {
protected:
    // Two cards of 64 x 32 with four 16 x 32 modules side by side; 14-bit
    // cards have the high module address.
    // A card item length of 0 is the card image's bytes.
    void Start(const std::string& name, bool chroma, bool words, const std::vector<std::string>& extra = {},
               int32_t cardItemBytes = 0)
    {
        m_name = name;
        std::vector<std::string> args = {"--cards=2", "--width=64", "--height=32", "--modules=4"};
        args.insert(args.end(), extra.begin(), extra.end());
        if (words)
            args.push_back("--record=0x70:0x08");
        ASSERT_TRUE(sim.Start(name, args));
        ASSERT_TRUE(set.Open(name));
        ASSERT_NE(nullptr, set.Set()->GetDeviceOP());
        op = std::make_unique<CReceiverOP>(set.Set()->GetDeviceOP()->GetProcessorOP(), set.Set()->GetInfoObject(),
                                           set.Set()->GetSetIO(), &table);
        io = op->GetCaliDataIO();
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = RCV_DETECT_RESULT_ENTRIES;
        ASSERT_EQ(0, op->DetectAll(-1, -1, block));
        ASSERT_EQ(2, block.count);
        ASSERT_EQ(0, io->SetSenderIndex(0));
        tq::SetClock(&clock);

        ASSERT_EQ(0, io->CaliInit(2 * kSimCardWidth, kSimCardHeight, 0, chroma, false));
        std::vector<float> source(size_t(2 * kSimCardWidth) * kSimCardHeight * 9);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = float((i * 7919 + 13) % 1000) / 1000.0f;
        ASSERT_EQ(0, io->SetCaliCoefRegion(source.data(), 0, 0, 2 * kSimCardWidth, kSimCardHeight));

        IReceiverInfo* store = set.Set()->GetInfoObject()->GetReceiverInfo();
        io->SelectCards(0, -1);
        ASSERT_EQ(2u, io->CardRecords().size());
        ASSERT_EQ(words, io->IsHighModuleAddress());
        for (int32_t k = 0; k < 2; ++k) {
            auto* record = new SRcvModuleStateRecord;
            record->rcvIndex = k;
            record->right = kSimCardWidth;
            record->bottom = kSimCardHeight;
            const SRect card{k * kSimCardWidth, 0, (k + 1) * kSimCardWidth, kSimCardHeight};
            // Card items as the card-assisted sends take them too.
            const int32_t cardBytes =
                cardItemBytes > 0 ? cardItemBytes : kSimCardWidth * kSimCardHeight * (words ? 8 : 4);
            io->Items().SetItem(0, k, card, cardBytes);
            io->SecondItems().SetItem(0, k, card, cardBytes);
            for (int m = 0; m < 4; ++m) {
                const int32_t x = m * 16;
                const uint8_t index = uint8_t(modulestate::ModuleAtPosition(m));
                record->entries.push_back(SimModuleEntry(index, x, 0, x + 16, kSimCardHeight));
                const SRect area{k * kSimCardWidth + x, 0, k * kSimCardWidth + x + 16, kSimCardHeight};
                const uint32_t length = uint32_t(kSimCardHeight * (16 * (words ? 8 : 4) + 4));
                io->Items().AddModuleItem(0, k, index, 0, area, length);
                io->SecondItems().AddModuleItem(0, k, index, 0, area, length);
                io->ModulePairs().Add(index, 0);
            }
            store->AddModuleState(record);
        }
        io->AddPendingPort(0);
        ASSERT_EQ(0, io->BeginModuleSendProgress(chroma, false));
        // The progress never falls.
        clock.probe = [this] {
            EXPECT_GE(io->ProgressDone(), m_lastDone);
            m_lastDone = io->ProgressDone();
            ++m_sleeps;
            if (onSleep)
                onSleep(m_sleeps);
        };
    }
    // Stops the simulator; the modules switched on in the cards' state.
    int ModulesLeftOn()
    {
        clock.probe = nullptr;
        set.Close();
        EXPECT_EQ(0, sim.Stop());
        int on = 0;
        for (int k = 0; k < 2; ++k) {
            cardsim::SSimCard card;
            EXPECT_TRUE(tqtest::LoadCardState(m_name, k, card));
            for (const auto& entry : cardsim::LoadModules(card))
                on += entry.second.pathOn ? 1 : 0;
        }
        return on;
    }
    // Both cards read back by the card loops (by flash request) against the
    // object's brightness words.
    void CheckCardLoops(bool words)
    {
        for (int32_t k = 0; k < 2; ++k) {
            std::vector<float> got(size_t(kSimCardWidth) * kSimCardHeight * 9, -1.0f);
            ASSERT_EQ(0, words ? io->ReadCardModulesBrightEx(0, k, got.data(), false, false)
                               : io->ReadCardModulesBright(0, k, got.data()));
            std::vector<S3WordCoef> c3(size_t(kSimCardWidth) * kSimCardHeight);
            ASSERT_LE(0, io->GetCoef()->GetBrightCoefData(k * kSimCardWidth, 0, kSimCardWidth, kSimCardHeight,
                                                          c3.data()));
            const float step = words ? 1.0f / 4096 : 1.0f / 255 + 2e-5f;
            size_t bad = 0;
            for (size_t p = 0; p < c3.size(); ++p)
                for (int e = 0; e < 3; ++e) {
                    const float want = float(c3[p].w[e]) / 65535.0f;
                    if (std::fabs(want - got[p * 9 + size_t(e) * 4]) > step && bad++ < 3)
                        ADD_FAILURE() << "card " << k << " pixel " << p << ": " << got[p * 9 + size_t(e) * 4]
                                      << " for " << want;
                }
            EXPECT_EQ(0u, bad);
        }
    }
    // Both cards' chroma read back by the card loops (by flash request)
    // against the object's chroma words; the byte form keeps the elements
    // off the diagonal to six bits.
    void CheckCardChromaLoops(bool words)
    {
        for (int32_t k = 0; k < 2; ++k) {
            std::vector<float> got(size_t(kSimCardWidth) * kSimCardHeight * 9, -1.0f);
            ASSERT_EQ(0, words ? io->ReadCardModulesChromaEx(0, k, got.data(), false)
                               : io->ReadCardModulesChroma(0, k, got.data()));
            std::vector<S9WordCoef> c9(size_t(kSimCardWidth) * kSimCardHeight);
            ASSERT_LE(0, io->GetCoef()->GetChromaCoefData(k * kSimCardWidth, 0, kSimCardWidth, kSimCardHeight,
                                                          c9.data()));
            const float step = words ? 1.0f / 4096 : 1.0f / 255 + 2e-5f;
            size_t bad = 0;
            for (size_t p = 0; p < c9.size(); ++p)
                for (int e = 0; e < 9; ++e) {
                    float want = float(c9[p].w[e]) / 65535.0f;
                    if (!words && e % 4 != 0)
                        want = std::min(want, 63.0f / 255.0f);
                    if (std::fabs(want - got[p * 9 + size_t(e)]) > step && bad++ < 3)
                        ADD_FAILURE() << "card " << k << " pixel " << p << " element " << e << ": "
                                      << got[p * 9 + size_t(e)] << " for " << want;
                }
            EXPECT_EQ(0u, bad);
        }
    }
    void TearDown() override { tq::SetClock(nullptr); }

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    CProbedClock clock;
    std::unique_ptr<CReceiverOP> op;
    CaliDataIO* io = nullptr;
    std::function<void(int)> onSleep;

private:
    std::string m_name;
    float m_lastDone = 0.0f;
    int m_sleeps = 0;
};

struct SSimLayout {
    const char* name;
    bool chroma;
    bool words;
    float step;
};

class ModuleSimLayouts : public ModuleSim, public ::testing::WithParamInterface<SSimLayout> {};

} // namespace

// Protects: every layout programmed through ProgramModules8 and
// ProgramModules14 into the simulated modules (four a card, group 0, 16 x 32
// each) reads back equal within one step of the layout on both cards; the
// progress never falls; no module is left switched on.
TEST_P(ModuleSimLayouts, ProgrammedThroughTheSelectors)
{
    const SSimLayout row = GetParam();
    Start(std::string("modsim") + row.name, row.chroma, row.words);
    ASSERT_EQ(0, row.words ? io->ProgramModules14(row.chroma, false, 0, 0) : io->ProgramModules8(row.chroma, false));

    for (int32_t k = 0; k < 2; ++k) {
        std::vector<float> got(size_t(kSimCardWidth) * kSimCardHeight * 9, -1.0f);
        const int32_t read = row.chroma ? (row.words ? io->ReadModuleChroma14(0, k, got.data())
                                                     : io->ReadModuleChroma8(0, k, got.data()))
                                        : (row.words ? io->ReadModuleBright14(0, k, got.data())
                                                     : io->ReadModuleBright8(0, k, got.data()));
        ASSERT_EQ(0, read);
        // The object's own words, as the blocks were built from them.
        CColorCorrectCoef* coef = io->GetCoef();
        std::vector<S9WordCoef> c9(size_t(kSimCardWidth) * kSimCardHeight);
        std::vector<S3WordCoef> c3(c9.size());
        if (row.chroma)
            ASSERT_LE(0, coef->GetChromaCoefData(k * kSimCardWidth, 0, kSimCardWidth, kSimCardHeight, c9.data()));
        else
            ASSERT_LE(0, coef->GetBrightCoefData(k * kSimCardWidth, 0, kSimCardWidth, kSimCardHeight, c3.data()));
        size_t bad = 0;
        for (size_t p = 0; p < c9.size(); ++p) {
            for (int e = 0; e < 9; ++e) {
                const bool diagonal = e % 4 == 0;
                if (!row.chroma && !diagonal)
                    continue;
                float want = row.chroma ? float(c9[p].w[e]) / 65535.0f : float(c3[p].w[e / 4]) / 65535.0f;
                if (row.chroma && !row.words && !diagonal)
                    want = std::min(want, 63.0f / 255.0f);
                if (std::fabs(want - got[p * 9 + size_t(e)]) > row.step && bad++ < 3)
                    ADD_FAILURE() << "card " << k << " pixel " << p << " element " << e << ": "
                                  << got[p * 9 + size_t(e)] << " for " << want;
            }
        }
        EXPECT_EQ(0u, bad);
    }
    EXPECT_EQ(0, ModulesLeftOn());
}

INSTANTIATE_TEST_SUITE_P(Layouts, ModuleSimLayouts,
                         ::testing::Values(SSimLayout{"bright8", false, false, 1.0f / 255 + 2e-5f},
                                           SSimLayout{"chroma8", true, false, 1.0f / 255 + 2e-5f},
                                           SSimLayout{"bright14", false, true, 1.0f / 4096},
                                           SSimLayout{"chroma14", true, true, 1.0f / 4096}),
                         [](const ::testing::TestParamInfo<SSimLayout>& info) { return info.param.name; });

// Protects: the card-assisted path (cards with flash reads): the card image
// sent by flash packs between the switches of every module is cut by the
// cards into their modules, and the card loops read every module back by
// flash request (14-bit words on new-format cards, 8-bit bytes on the
// others) within the layout's step; no module is left on.
TEST_F(ModuleSim, CardAssistedWords)
{
    Start("modsimcaw", false, true, {"--record=0x85:0x44"});
    ASSERT_TRUE(io->IsFlashReadAvailable());
    ASSERT_TRUE(io->IsNewCoefFormat());
    ASSERT_EQ(0, io->ProgramModules14(false, true, 0, 0));
    CheckCardLoops(true);
    EXPECT_EQ(0, ModulesLeftOn());
}

TEST_F(ModuleSim, CardAssistedBytes)
{
    Start("modsimcab", false, false, {"--record=0x85:0x04"});
    ASSERT_TRUE(io->IsFlashReadAvailable());
    ASSERT_FALSE(io->IsNewCoefFormat());
    ASSERT_EQ(0, io->ProgramModules8(false, true));
    CheckCardLoops(false);
    EXPECT_EQ(0, ModulesLeftOn());
}

// Protects: the card-assisted chroma path: both chroma images of each card,
// sent by flash packs between the switches (the second at the card's
// second-image offset, here code 1 = 128 KiB on, for the word form; 256 KiB
// on for the byte form), are cut by the cards into their modules, and the
// chroma card loops read every module's two images back by flash request
// within the layout's step; no module is left on. A second image sent to
// the wrong place, or a first image cut as the second, fails the read-back.
TEST_F(ModuleSim, CardAssistedChromaWords)
{
    Start("modsimccw", true, true, {"--record=0x85:0x44", "--record=0x51:0x01"}, 0x20000);
    ASSERT_TRUE(io->IsFlashReadAvailable());
    ASSERT_TRUE(io->IsNewCoefFormat());
    ASSERT_EQ(0, io->ProgramModules14(true, true, 0, 0));
    CheckCardChromaLoops(true);
    EXPECT_EQ(0, ModulesLeftOn());
}

TEST_F(ModuleSim, CardAssistedChromaBytes)
{
    Start("modsimccb", true, false, {"--record=0x85:0x04"}, 0x40000);
    ASSERT_TRUE(io->IsFlashReadAvailable());
    ASSERT_FALSE(io->IsNewCoefFormat());
    ASSERT_EQ(0, io->ProgramModules8(true, true));
    CheckCardChromaLoops(false);
    EXPECT_EQ(0, ModulesLeftOn());
}

// Protects: the card layout by the card-assisted path: the marked card image
// sent by flash packs between the switches (8-byte pixels on cards of the
// word format, 6-bit bytes on the others) is cut by the cards into their
// modules, and the card-layout read of every module gives its diagonal
// back within the layout's step; no module is left on.
namespace {

struct SSimCardLayout {
    const char* name;
    const char* flags;
    int32_t pixelBytes;
    float step;
};

class ModuleSimCardLayouts : public ModuleSim, public ::testing::WithParamInterface<SSimCardLayout> {};

} // namespace

TEST_P(ModuleSimCardLayouts, CardAssisted)
{
    const SSimCardLayout row = GetParam();
    Start(std::string("modsim") + row.name, false, false, {row.flags},
          kSimCardWidth * kSimCardHeight * row.pixelBytes);
    ASSERT_TRUE(io->IsFlashReadAvailable());
    ASSERT_EQ(row.pixelBytes == 8, io->IsWordCoefFormat());
    ASSERT_EQ(0, io->SendMarkedCoefToFlash(true, true, false));
    // Each module read is a progress of its own.
    clock.probe = nullptr;
    for (int32_t k = 0; k < 2; ++k) {
        std::vector<S3WordCoef> c3(size_t(kSimCardWidth) * kSimCardHeight);
        ASSERT_LE(0, io->GetCoef()->GetBrightCoefData(k * kSimCardWidth, 0, kSimCardWidth, kSimCardHeight,
                                                      c3.data()));
        size_t bad = 0;
        for (int m = 0; m < 4; ++m) {
            const uint16_t id = uint16_t(modulestate::ModuleAtPosition(m) << 8);
            std::vector<float> got(size_t(16) * kSimCardHeight * 9, -1.0f);
            ASSERT_EQ(0, io->ReadModuleCardLayout(0, k, id, 16, kSimCardHeight, got.data(), 0, 0));
            for (int32_t y = 0; y < kSimCardHeight; ++y)
                for (int32_t x = 0; x < 16; ++x)
                    for (int e = 0; e < 3; ++e) {
                        const size_t p = size_t(y) * kSimCardWidth + size_t(m * 16 + x);
                        const float want = float(c3[p].w[e]) / 65535.0f;
                        const float v = got[(size_t(y) * 16 + size_t(x)) * 9 + size_t(e) * 4];
                        if (std::fabs(want - v) > row.step && bad++ < 3)
                            ADD_FAILURE() << "card " << k << " module " << m << " pixel " << x << "," << y
                                          << ": " << v << " for " << want;
                    }
        }
        EXPECT_EQ(0u, bad);
    }
    EXPECT_EQ(0, ModulesLeftOn());
}

INSTANTIATE_TEST_SUITE_P(Layouts, ModuleSimCardLayouts,
                         ::testing::Values(SSimCardLayout{"layout4", "--record=0x85:0x04", 4, 1.0f / 63 + 1e-6f},
                                           SSimCardLayout{"layout8", "--record=0x85:0x84", 8, 1.0f / 4096}),
                         [](const ::testing::TestParamInfo<SSimCardLayout>& info) { return info.param.name; });

// Protects: a module whose image cannot be built ends the transfer midway
// with the builder's failure, and a cancel of the read-back kind (kind 11
// idle) ends it with 0xE0831021; neither leaves a module switched on.
TEST_F(ModuleSim, EndedMidwayLeavesNoModuleOn)
{
    Start("modsimbuild", false, false);
    io->Items().GetItem(1)->m_itemMoudleDatas[2]->rect = {96, 0, 96, 32};   // no pixels
    EXPECT_GT(0, io->ProgramModules8(false, false));
    EXPECT_EQ(0, ModulesLeftOn());
}

TEST_F(ModuleSim, CancelledLeavesNoModuleOn)
{
    Start("modsimcancel", true, true);
    ASSERT_EQ(0, table.Begin(CaliDataIO::kOpReadCoef));
    onSleep = [this](int sleeps) {
        if (sleeps == 40)   // among the pages of the first image
            table.Cancel(CaliDataIO::kOpReadCoef);
    };
    EXPECT_EQ(hvn::E_CANCELLED, io->ProgramModules14(true, false, 0, 0));
    table.End(CaliDataIO::kOpReadCoef, true);
    EXPECT_EQ(0, ModulesLeftOn());
}

// Protects: a card's raw one-byte area (its seam plane) read by one flash
// request on cards that serve them and by region packs on cards that do
// not: both give the bytes written by a seam region write as gains (0, 1,
// (v + 128) / 256), the untouched bytes as 1.0.
TEST(ModuleSimRaw, RawAreaByFlashAndByRegions)
{
    for (const bool flash : {true, false}) {
        SCOPED_TRACE(flash);
        tqtest::TempHome home;
        tqtest::CardSimChild sim;
        tqtest::CCardSimSet set;
        COperationTable table;
        const std::string name = flash ? "modsimrawf" : "modsimrawr";
        std::vector<std::string> args = {"--cards=1", "--width=300", "--height=8"};
        if (flash)
            args.push_back("--record=0x85:0x04");
        ASSERT_TRUE(sim.Start(name, args));
        ASSERT_TRUE(set.Open(name));
        auto op = std::make_unique<CReceiverOP>(set.Set()->GetDeviceOP()->GetProcessorOP(),
                                                set.Set()->GetInfoObject(), set.Set()->GetSetIO(), &table);
        CaliDataIO& io = *op->GetCaliDataIO();
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = RCV_DETECT_RESULT_ENTRIES;
        ASSERT_EQ(0, op->DetectAll(-1, -1, block));
        ASSERT_EQ(0, io.SetSenderIndex(0));
        io.SelectCards(0, 0);
        ASSERT_EQ(flash, io.IsFlashReadAvailable());

        // Rows 2 and 3: bytes 0, 1, 2, ... 255, 0, ...
        std::vector<uint8_t> bytes(300 * 2);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i);
        SSeamRegionData region;
        region.rtRect = {0, 2, 300, 4};
        region.data = bytes.data();
        ASSERT_EQ(0, op->SetRegionSeamCoef(0, 0, 0, &region));

        std::vector<float> values(300 * 8, -1.0f);
        ASSERT_EQ(0, io.ReadRcvRawCoef(0, 0, int32_t(values.size()), values.data()));
        for (size_t i = 0; i < values.size(); ++i) {
            const size_t row = i / 300;
            const uint8_t v = row == 2 || row == 3 ? bytes[i - 600] : 255;
            const float want = v == 0 ? 0.0f : (v == 255 ? 1.0f : (float(v) + 128.0f) / 256.0f);
            ASSERT_EQ(want, values[i]) << i;
        }
        set.Close();
        sim.Stop();
    }
}
