// The shaped-module and small-card tables of the parameter writer under the
// real card operations on a scripted command path and the virtual clock:
// the stored table (pieces, units, the completions' pipeline, the closing
// wait), the broadcast of a send-only write, and the preparation of the
// shaped-module data.
#include "ParamWriterRig.h"

#include "../rcvlayout/shape/ShapeTestModels.h"

#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <vector>

using paramrig::IsFlashPack;
using paramrig::Rig;
using paramrig::SSent;
using W = CBasicParamSendAndWriter;

namespace {

uint32_t Address(const SSent& s) { return (uint32_t(s.Pack()[7]) << 16) | (uint32_t(s.Pack()[8]) << 8) | s.Pack()[9]; }
uint32_t Length(const SSent& s) { return tq::LoadU32BE(s.Pack().data() + 10); }

Bytes Table(size_t n)
{
    Bytes t(n);
    for (size_t i = 0; i < n; ++i)
        t[i] = uint8_t(i * 5 + i / 1024);
    return t;
}

} // namespace

// Protects: a stored table of 70000 bytes: U = 2, one open, 69 data packs
// (the last of 368 bytes) at the mapping table's addresses, the completion
// 3 s after the open, then 2000 ms in 20 counted sleeps of 100 ms.
TEST(ParamWriterShapeTables, StoredTableOfTwoUnits)
{
    Rig rig;
    rig.writer->SetTarget(paramrig::kSender, paramrig::kPort, {0xFFFF});
    const Bytes table = Table(70000);
    SFlashTableBlock block;
    block.data = table.data();
    block.length = int32_t(table.size());
    block.base = 0x400000;
    block.region = 13;
    ASSERT_EQ(0, rig.writer->WriteShapeTable(block));

    const std::vector<SSent> packs = rig.Packs();
    ASSERT_EQ(71u, packs.size());
    EXPECT_EQ(5, packs.front().Command());
    EXPECT_EQ((Bytes{15, 0}), Bytes(packs.front().Pack().begin() + 6, packs.front().Pack().begin() + 8));
    EXPECT_EQ(70000u, Length(packs.front()));
    for (size_t i = 0; i < 69; ++i) {
        const SSent& s = packs[1 + i];
        EXPECT_EQ(1, s.Command());
        EXPECT_EQ(0x400000u + 1024u * uint32_t(i), Address(s));
        EXPECT_EQ(i < 68 ? 1024u : 368u, Length(s));
        EXPECT_EQ(0xFFFF, s.Card());
    }
    EXPECT_EQ(Bytes(table.end() - 368, table.end()), Bytes(packs[69].Pack().begin() + 14, packs[69].Pack().begin() + 14 + 368));
    EXPECT_EQ(3, packs.back().Command());
    EXPECT_EQ(3000, packs.back().ms);
    EXPECT_EQ(5000, rig.NowMs());
    EXPECT_FLOAT_EQ(2000.0f, rig.writer->ProgressDone());
}

// Protects: the completions' pipeline over three cards: a card is completed
// as soon as more than U seconds have passed since the first card's open,
// the rest once U + 1 seconds have passed since the last card's open, in
// list order; sends taking no time complete all three 2 s after the third
// open.
TEST(ParamWriterShapeTables, CompletionsInListOrder)
{
    for (int64_t pieceMs : {0, 500}) {
        SCOPED_TRACE(pieceMs);
        Rig rig;
        rig.writer->SetTarget(0, 0, {1, 2, 3});
        rig.fail = [&rig, pieceMs](const SSent& s, int) {
            if (s.Kind() == 26 && s.Command() == 1)
                rig.clock.AdvanceUs(pieceMs * 1000);
            return 0;
        };
        const Bytes table = Table(2000);
        SFlashTableBlock block;
        block.data = table.data();
        block.length = int32_t(table.size());
        ASSERT_EQ(0, rig.writer->WriteFlashBlockTimed(block));
        std::vector<std::pair<int, int64_t>> opens, closes;
        for (const SSent& s : rig.Packs(IsFlashPack)) {
            if (s.Command() == 5)
                opens.push_back({s.Card(), s.ms});
            if (s.Command() == 3)
                closes.push_back({s.Card(), s.ms});
        }
        if (pieceMs == 0) {
            EXPECT_EQ((std::vector<std::pair<int, int64_t>>{{1, 0}, {2, 0}, {3, 0}}), opens);
            EXPECT_EQ((std::vector<std::pair<int, int64_t>>{{1, 2000}, {2, 2000}, {3, 2000}}), closes);
        } else {
            // Each card's data takes 1 s: card 1 is completed after card 2's
            // data (2 s since its open), card 2 after card 3's, card 3 2 s
            // after its own open.
            EXPECT_EQ((std::vector<std::pair<int, int64_t>>{{1, 0}, {2, 1000}, {3, 2000}}), opens);
            EXPECT_EQ((std::vector<std::pair<int, int64_t>>{{1, 2000}, {2, 3000}, {3, 4000}}), closes);
        }
    }
}

// Protects: a failed send ends the block writer at once: the later cards
// get nothing.
TEST(ParamWriterShapeTables, FailedSendStopsTheBlock)
{
    Rig rig;
    rig.writer->SetTarget(0, 0, {1, 2});
    rig.fail = [](const SSent& s, int) { return s.Kind() == 26 && s.Command() == 1 && s.Card() == 1 ? E_FAIL : 0; };
    const Bytes table = Table(3000);
    SFlashTableBlock block;
    block.data = table.data();
    block.length = int32_t(table.size());
    EXPECT_EQ(E_FAIL, rig.writer->WriteFlashBlockTimed(block));
    const std::vector<SSent> packs = rig.Packs();
    ASSERT_EQ(2u, packs.size());
    for (const SSent& s : packs)
        EXPECT_EQ(1, s.Card());
}

// Protects: the broadcast of an extended layout: the mapping table goes out
// as data only, the index table ends with the completion of type 14 (region
// code 7) carrying the value 1; every pack to every card, no pause.
TEST(ParamWriterShapeTables, ExtendedBroadcast)
{
    Rig rig;
    CHWParamRcvGeneral param;
    param.cabinetKind = 2;
    param.serialType = 0x11;
    ASSERT_NE(0, param.GetSerialType());
    CShapeModuleData& d = *param.shapeModuleData;
    d.Reset();
    d.SetMode(1);
    d.SetScanMode(1);
    CShapeModuleTypeEx row = ExType(1, 100, 1, 0, 0);
    for (int i = 0; i < 100; ++i)
        row.cells[size_t(i)] = SShapeCell{0, uint16_t(i), int16_t(i), 0};
    d.GetLayoutEx()->GetTypeList()->Add(row);
    for (int g = 1; g <= 6; ++g)
        d.GetLayoutEx()->GetModuleList()->Add(ModuleEx(1, 0, g - 1, g, 1, 16, 100));
    ASSERT_EQ(0, d.DoDataConversion());
    const int64_t mapBytes = d.GetLayoutEx()->GetMapTableSize();
    const int64_t indexBytes = d.GetLayoutEx()->GetIndexTableSize();
    ASSERT_GT(mapBytes, 0);
    ASSERT_GT(indexBytes, 0);

    rig.writer->SetParamSet(&param);
    rig.writer->SetTarget(-1, 0xFF, {0xFFFF});
    ASSERT_EQ(0, rig.writer->BroadcastShapeTables());
    int64_t mapData = 0, indexData = 0;
    std::vector<SSent> closes;
    for (const SSent& s : rig.Packs()) {
        EXPECT_EQ(26, s.Kind());
        EXPECT_EQ(0xFFFF, s.Card());
        EXPECT_EQ(-1, s.command.target);
        if (s.Command() == 1) {
            ((Address(s) & 0xC00000) == 0x400000 ? mapData : indexData) += Length(s);
        } else {
            EXPECT_EQ(3, s.Command());
            closes.push_back(s);
        }
    }
    EXPECT_EQ(mapBytes, mapData);
    EXPECT_EQ(indexBytes, indexData);
    ASSERT_EQ(1u, closes.size());
    EXPECT_EQ((Bytes{7, 1}), Bytes(closes[0].Pack().begin() + 6, closes[0].Pack().begin() + 8));
    EXPECT_EQ(uint32_t(indexBytes), Length(closes[0]));
    EXPECT_EQ(0, rig.NowMs());
    EXPECT_FLOAT_EQ(1000.0f * float((mapBytes + 65534) / 65535 + (indexBytes + 65534) / 65535),
                    rig.writer->EstimateShapeTableTime());
}

// Protects: preparing the shaped-module data: nothing for other module
// kinds, 0xE0830001 without shaped-module data, otherwise the card's layout
// index kept and the data converted; the stored tables refuse without the
// data, and an empty standard table sends nothing.
TEST(ParamWriterShapeTables, PreparationAndMissingData)
{
    Rig rig;
    paramrig::SCaps caps;
    caps.shapeLayoutEx = true;
    rig.AddCard(0, 0, 4, caps);
    CHWParamRcvGeneral param;
    W& w = *rig.writer;
    w.SetParamSet(&param);
    w.SetTarget(0, 0, {4});
    EXPECT_EQ(0, w.PrepareShapeModuleData());
    EXPECT_EQ(0, param.shapeModuleData->GetLayoutExIndex());

    param.cabinetKind = 2;
    ASSERT_EQ(0, w.PrepareShapeModuleData());
    EXPECT_EQ(1, param.shapeModuleData->GetLayoutExIndex());
    EXPECT_EQ(0, w.WriteShapeTables());   // an empty standard table
    EXPECT_TRUE(rig.Sent().empty());

    CShapeModuleData* kept = param.shapeModuleData;
    param.shapeModuleData = nullptr;
    EXPECT_EQ(hvn::E_NULL_ARG, w.PrepareShapeModuleData());
    EXPECT_EQ(hvn::E_NULL_ARG, w.WriteShapeTables());
    EXPECT_EQ(hvn::E_NULL_ARG, w.BroadcastShapeTables());
    EXPECT_EQ(hvn::E_NULL_ARG, w.RegenSC6618MultiParam());
    EXPECT_FLOAT_EQ(0.0f, w.EstimateShapeTableTime());
    param.shapeModuleData = kept;
    EXPECT_TRUE(rig.Sent().empty());
}
