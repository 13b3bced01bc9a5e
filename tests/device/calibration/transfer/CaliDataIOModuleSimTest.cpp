// Module programming end to end: two simulated cards of four modules each
// behind the card simulator program take their modules' blocks by module
// packs (cards without flash reads), through the selectors, in 8- and 14-bit
// brightness and chroma, and give them back by the module read-backs
// within the layout's step.
#include "calibration/transfer/CaliDataIO.h"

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
#include "manager/OperationTable.h"
#include "receiver/ReceiverOP.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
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

} // namespace

// Protects: every layout programmed through ProgramModules8 and
// ProgramModules14 into the simulated modules (four a card, group 0, 16 x 32
// each) reads back equal within one step of the layout on both
// cards; 14-bit cards use the high module address (sectors 8 and 21).
TEST(CaliDataIOModuleSim, ProgrammedThroughTheSelectors)
{
    struct SRow {
        const char* name;
        bool chroma;
        bool words;
        float step;
    };
    const SRow rows[] = {
        {"bright8", false, false, 1.0f / 255 + 2e-5f},
        {"chroma8", true, false, 1.0f / 255 + 2e-5f},
        {"bright14", false, true, 1.0f / 4096},
        {"chroma14", true, true, 1.0f / 4096},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        tqtest::TempHome home;
        tqtest::CardSimChild sim;
        tqtest::CCardSimSet set;
        COperationTable table;
        tq::VirtualClock clock;
        std::vector<std::string> args = {"--cards=2", "--width=64", "--height=32", "--modules=4"};
        if (row.words)
            args.push_back("--record=0x70:0x08");   // the high module address
        const std::string name = std::string("modsim") + row.name;
        ASSERT_TRUE(sim.Start(name, args));
        ASSERT_TRUE(set.Open(name));
        ASSERT_NE(nullptr, set.Set()->GetDeviceOP());
        auto op = std::make_unique<CReceiverOP>(set.Set()->GetDeviceOP()->GetProcessorOP(),
                                                set.Set()->GetInfoObject(), set.Set()->GetSetIO(), &table);
        CaliDataIO& io = *op->GetCaliDataIO();
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = RCV_DETECT_RESULT_ENTRIES;
        ASSERT_EQ(0, op->DetectAll(-1, -1, block));
        ASSERT_EQ(2, block.count);
        ASSERT_EQ(0, io.SetSenderIndex(0));
        tq::ScopedClock scoped(&clock);

        ASSERT_EQ(0, io.CaliInit(2 * kSimCardWidth, kSimCardHeight, 0, row.chroma, false));
        std::vector<float> source(size_t(2 * kSimCardWidth) * kSimCardHeight * 9);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = float((i * 7919 + 13) % 1000) / 1000.0f;
        ASSERT_EQ(0, io.SetCaliCoefRegion(source.data(), 0, 0, 2 * kSimCardWidth, kSimCardHeight));

        IReceiverInfo* store = set.Set()->GetInfoObject()->GetReceiverInfo();
        io.SelectCards(0, -1);
        ASSERT_EQ(2u, io.CardRecords().size());
        ASSERT_EQ(row.words, io.IsHighModuleAddress());
        for (int32_t k = 0; k < 2; ++k) {
            auto* record = new SRcvModuleStateRecord;
            record->rcvIndex = k;
            record->right = kSimCardWidth;
            record->bottom = kSimCardHeight;
            const SRect card{k * kSimCardWidth, 0, (k + 1) * kSimCardWidth, kSimCardHeight};
            io.Items().SetItem(0, k, card, 0);
            io.SecondItems().SetItem(0, k, card, 0);
            // The simulated cards' modules side by side, 16 x 32 each.
            for (int m = 0; m < 4; ++m) {
                const int32_t x = m * 16;
                const uint8_t index = uint8_t(modulestate::ModuleAtPosition(m));
                record->entries.push_back(SimModuleEntry(index, x, 0, x + 16, kSimCardHeight));
                const SRect area{k * kSimCardWidth + x, 0, k * kSimCardWidth + x + 16, kSimCardHeight};
                const uint32_t length = uint32_t(kSimCardHeight * (16 * (row.words ? 8 : 4) + 4));
                io.Items().AddModuleItem(0, k, index, 0, area, length);
                io.SecondItems().AddModuleItem(0, k, index, 0, area, length);
                io.ModulePairs().Add(index, 0);
            }
            store->AddModuleState(record);
        }
        io.AddPendingPort(0);
        ASSERT_EQ(0, row.words ? io.ProgramModules14(row.chroma, false, 0, 0) : io.ProgramModules8(row.chroma, false));

        for (int32_t k = 0; k < 2; ++k) {
            std::vector<float> got(size_t(kSimCardWidth) * kSimCardHeight * 9, -1.0f);
            const int32_t read = row.chroma ? (row.words ? io.ReadModuleChroma14(0, k, got.data())
                                                         : io.ReadModuleChroma8(0, k, got.data()))
                                            : (row.words ? io.ReadModuleBright14(0, k, got.data())
                                                         : io.ReadModuleBright8(0, k, got.data()));
            ASSERT_EQ(0, read);
            // The object's own words, as the blocks were built from them.
            CColorCorrectCoef* coef = io.GetCoef();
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
    }
}
