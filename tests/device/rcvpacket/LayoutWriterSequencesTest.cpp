// The layout writer's three write sequences as the processors and cards get
// them on the scripted command path, its progress total, the S sending-card
// block it rebuilds, and what it does with a layout it cannot walk.
#include "LayoutWriterRig.h"

#include "link/SendControl.h"
#include "rcvparam/HWParamSendingCard.h"
#include "support/AssertCapture.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ProcessorSRecords.h"

#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <set>

using namespace layoutrig;

// Reaches into a writer for the fault a layout cannot produce: a missing
// port card list.
struct SRcvLayoutWriterAccess {
    static void AddMissingList(CRcvLayoutSendAndWriter& w) { w.m_lists.emplace_back(nullptr); }
};

namespace {

// Processor commands of the families.
constexpr uint32_t kFlags = 0x8023;        // S and Z backup-port flags
constexpr uint32_t kAreas = 0x8005;        // S and Z port areas
constexpr uint32_t kTableS = 0x8067;
constexpr uint32_t kTableZ = 0x8034;
constexpr uint32_t kSave = 0x8033;         // S and Z
constexpr uint32_t kCard = 0x8082;         // every card frame

// The real S operations, with the sending-card block recorded and answered
// as the test says instead of going out.
class CRecordingSOP : public CProcessorSOP {
public:
    using CProcessorSOP::CProcessorSOP;
    int32_t SendSendingCardParam(int32_t id, const SSSendingCardParam& param) override
    {
        ids.push_back(id);
        blocks.push_back(param);
        return answer;
    }
    std::vector<int32_t> ids;
    std::vector<SSSendingCardParam> blocks;
    int32_t answer = 0;
};

CRecordingSOP* UseRecordingS(Rig& rig)
{
    auto op = std::make_unique<CRecordingSOP>(rig.info.get(), rig.path.get(), &rig.table);
    CRecordingSOP* raw = op.get();
    rig.Rebuild(std::move(op));
    return raw;
}

// Command words sent, each once.
std::set<uint32_t> Commands(Rig& rig)
{
    std::set<uint32_t> out;
    for (const SPathCommand& c : rig.path->Commands())
        out.insert(c.cmd);
    return out;
}

// Kinds of the card frames sent.
std::set<uint8_t> CardKinds(Rig& rig)
{
    std::set<uint8_t> out;
    for (const SPathCommand& c : rig.Sent(kCard))
        if (!c.data.empty())
            out.insert(c.data[0]);
    return out;
}

int32_t Write(Rig& rig, CRcvLayout& layout, int32_t senderCount, bool sendPortAreas, bool sendOnly)
{
    SProgressRange range;
    return rig.writer->SendAndWriteLayout(&layout, &range, senderCount, sendPortAreas, sendOnly, true);
}

bool Reported(const tqtest::AssertCapture& capture, const std::string& message)
{
    for (const tq::AssertReport& r : capture.Reports())
        if (r.expression == message)
            return true;
    return false;
}

} // namespace

// Protects the send-only write with no sender for card tables: the frames
// (area tables and offset packs), the port areas and the backup flags go
// out, no card record is built and nothing is stored.
TEST(LayoutWriterSequences, SendOnlyWithoutSenders)
{
    Rig rig(kZ, 20);
    rig.AddZ(0, 4);
    CRcvLayout layout;
    Fill(layout, Row(2, 0, 1), 1, 4);
    ASSERT_TRUE(layout.SetBackupPort(0, 1, 3));
    EXPECT_EQ(Write(rig, layout, 0, true, true), 0);
    EXPECT_EQ(Commands(rig), (std::set<uint32_t>{kFlags, kAreas, kCard}));
    EXPECT_EQ(CardKinds(rig), (std::set<uint8_t>{cardpack::kKindAreaTable, cardpack::kKindOutputOffset}));
    EXPECT_TRUE(rig.writer->ForwardRecords().empty());
    EXPECT_FLOAT_EQ(rig.table.GetProgress(CRcvLayoutSendAndWriter::kOperationKind), 1.0f);
}

// Protects the card tables of a single sender: they go to the first port
// card list that holds a card, whatever its sender index.
TEST(LayoutWriterSequences, OneSenderTakesTheFirstListWithCards)
{
    Rig rig(kS, 7);
    rig.AddS(0, 4);
    rig.AddS(1, 4);
    CRcvLayout layout;
    Fill(layout, Row(2, 1, 0), 2, 4);
    EXPECT_EQ(Write(rig, layout, 1, false, false), 0);
    const auto tables = rig.Sent(kTableS);
    ASSERT_FALSE(tables.empty());
    for (const SPathCommand& t : tables)
        EXPECT_EQ(t.target, 1);
}

// Protects direct mode: in the standard sequence the processors get no card
// tables but still the save; in the Z mirrored-port sequence it changes
// nothing. Send-only in direct mode ends before the tables with 0.
TEST(LayoutWriterSequences, DirectMode)
{
    struct Case {
        const char* name;
        int32_t family, model;
        bool sendOnly;
        uint32_t table;
        bool tables, save;
    };
    const Case cases[] = {
        {"S standard", kS, 7, false, kTableS, false, true},
        {"S standard send-only", kS, 7, true, kTableS, false, false},
        {"Z standard", kZ, 20, false, kTableZ, false, true},
        {"Z mirrored", kZ, 44, false, kTableZ, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.family, c.model);
        rig.AddSender(c.family, 0, 4, uint32_t(c.model));
        CRcvLayout layout;
        Fill(layout, Row(2, 0, 0), 1, 4);
        rig.writer->SetDirectMode(true);
        EXPECT_EQ(Write(rig, layout, 1, false, c.sendOnly), 0);
        EXPECT_EQ(!rig.Sent(c.table).empty(), c.tables);
        EXPECT_EQ(!rig.Sent(kSave).empty(), c.save);
    }
}

// Protects the port areas of the Z mirrored-port models: they always go out,
// whatever the caller's port-area switch says; other models follow it.
TEST(LayoutWriterSequences, MirroredZModelAlwaysGetsPortAreas)
{
    for (int32_t model : {44, 20}) {
        for (bool sendPortAreas : {false, true}) {
            SCOPED_TRACE(testing::Message() << model << " " << sendPortAreas);
            Rig rig(kZ, model);
            rig.AddZ(0, 4, uint32_t(model));
            CRcvLayout layout;
            Fill(layout, Row(2, 0, 0), 1, 4);
            EXPECT_EQ(Write(rig, layout, 1, sendPortAreas, false), 0);
            EXPECT_EQ(!rig.Sent(kAreas).empty(), model == 44 || sendPortAreas);
        }
    }
}

// Protects the MV260 copy: on that model a layout whose sender 0 has
// several cards is written from a private copy in which each card is a
// sender of its own; the caller's layout is left as it was.
TEST(LayoutWriterSequences, Mv260WritesAPrivateCopy)
{
    for (int32_t model : {52, 7}) {
        SCOPED_TRACE(model);
        Rig rig(kS, model);
        for (int32_t id = 0; id < 3; ++id)
            rig.AddS(id, 1);
        CRcvLayout layout;
        Fill(layout, Row(3, 0, 0), 1, 1);
        std::vector<uint8_t> before(size_t(layout.GetFileLength(true)));
        int length = int(before.size());
        ASSERT_EQ(layout.SaveToBufferEx(before.data(), length, true), 0);

        EXPECT_EQ(Write(rig, layout, 3, false, false), 0);
        CRcvLayout* working = rig.writer->WorkingLayout();
        std::set<int32_t> tableTargets;
        for (const SPathCommand& t : rig.Sent(kTableS))
            if (t.data.size() >= 17 && Bytes(t.data.begin() + 7, t.data.begin() + 17) != Bytes(10, 0))
                tableTargets.insert(t.target);
        if (model == 52) {
            ASSERT_NE(working, &layout);
            EXPECT_EQ(working->GetSenderInfoCount(), 3);
            EXPECT_EQ(tableTargets, (std::set<int32_t>{0, 1, 2}));
        } else {
            EXPECT_EQ(working, &layout);
            EXPECT_EQ(tableTargets, (std::set<int32_t>{0}));
        }
        std::vector<uint8_t> after(before.size());
        length = int(after.size());
        ASSERT_EQ(layout.SaveToBufferEx(after.data(), length, true), 0);
        EXPECT_EQ(after, before);
    }
}

// Protects the progress total: the sum of the step weights the sequence
// gives, on one fixture per family (sender 0 with 3 cards on port 0 and 2 on
// port 1: 2 used ports, 1 list, 2 frames, 5 records, B image blocks), and
// once with a backup port (port 0 also fed from port 2: one more frame,
// 3 backup records, one backup destination). The call ends with the done
// weight at the total and progress 1.
TEST(LayoutWriterSequences, ProgressTotalByFamily)
{
    struct Case {
        const char* name;
        int32_t family, model;
        bool backup;
        float fixed, perBlock;   // total = fixed + perBlock x B
    };
    // Without backup: 5 P + 3000 + 40 R + 20 (F + N) + (25 P + 10) B
    //   = 10 + 3000 + 200 + 60 + 60 B; Z adds 1000 N, V 6000.
    // With backup: plus 40 K twice, 20 more for the frame, and for the
    //   destination 5 M + 3000 + (25 M + 10) B: 6535 + 95 B.
    const Case cases[] = {
        {"S", kS, 7, false, 3270.0f, 60.0f},
        {"Z", kZ, 20, false, 4270.0f, 60.0f},
        {"V", kV, 0x20002, false, 9270.0f, 60.0f},
        {"network adapter", kNic, 0, false, 3270.0f, 60.0f},
        {"S with a backup port", kS, 7, true, 6535.0f, 95.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.family, c.model);
        if (c.family == kS)
            UseRecordingS(rig);   // the sending-card block is taken as sent
        rig.AddSender(c.family, 0);
        CRcvLayout layout;
        Fill(layout, Join(Row(3, 0, 0), Row(2, 0, 1, 0, 32)), 1, 4);
        if (c.backup) {
            ASSERT_TRUE(layout.SetBackupPort(0, 0, 2));
        }
        EXPECT_EQ(Write(rig, layout, 1, true, false), 0);
        const float blocks = float(rig.writer->FlashImage().size() / CRcvLayoutSendAndWriter::kImageBlock);
        ASSERT_GT(blocks, 0.0f);
        EXPECT_EQ(rig.writer->UsedPortCount(), 2);
        EXPECT_EQ(rig.writer->ForwardCount(), 5);
        EXPECT_EQ(rig.writer->BackupCount(), c.backup ? 3 : 0);
        EXPECT_FLOAT_EQ(rig.writer->TotalWeight(), c.fixed + c.perBlock * blocks);
        EXPECT_FLOAT_EQ(rig.writer->DoneWeight(), rig.writer->TotalWeight());
        EXPECT_FLOAT_EQ(rig.table.GetProgress(CRcvLayoutSendAndWriter::kOperationKind), 1.0f);
    }
}

// Protects the rebuilt S sending-card block: settings carried over from
// the processor's record (the date and time as BCD), port areas from the
// layout with the 128 x 128 minimum, the backup mask from the layout or,
// when the record does not ask for it, the record's own; one second after
// each block. A refused block gives 0xE0831220.
TEST(LayoutWriterSendingCard, BlockFromRecordAndLayout)
{
    for (bool layoutMask : {true, false}) {
        SCOPED_TRACE(layoutMask);
        Rig rig(kS, 7);
        CRecordingSOP* sop = UseRecordingS(rig);
        SRcvLayoutSenderRecord* r = rig.AddS(0, 4);
        uint8_t* bytes = reinterpret_cast<uint8_t*>(r);
        const uint16_t date[7] = {2024, 5, 5, 17, 10, 8, 3};   // offsets 222 .. 234
        for (int k = 0; k < 7; ++k)
            tq::StoreU16LE(bytes + 222 + 2 * k, date[k]);
        bytes[286] = layoutMask ? 0x04 : 0x00;
        bytes[324] = 0x21;
        CRcvLayout layout;
        Fill(layout, {Card(0, 0, 1, 10, 20, 64, 64)}, 1, 4);
        ASSERT_TRUE(layout.SetBackupPort(0, 1, 3));
        rig.writer->PrepareLayout(&layout, false, true);
        const int64_t before = rig.clock.TotalSleptUs();
        ASSERT_EQ(rig.writer->FillSendingCardParam(true), 0);
        EXPECT_EQ(rig.clock.TotalSleptUs() - before, 1000000);
        ASSERT_EQ(sop->blocks.size(), 1u);
        EXPECT_EQ(sop->ids, (std::vector<int32_t>{0}));
        const SSSendingCardParam& p = sop->blocks[0];
        EXPECT_EQ(p.length, 105u);
        EXPECT_EQ(Bytes(p.block + 85, p.block + 93), (Bytes{0x00, 0x24, 0x05, 0x17, 0x10, 0x08, 0x03, 0x05}));
        EXPECT_EQ(Bytes(p.block + 105, p.block + 1024), Bytes(1024 - 105, 0));
        CHWParamSendingCard block;
        ASSERT_EQ(block.LoadFromBuffer(p.block, int(p.length)), 0);
        EXPECT_EQ(block.GetBackupPortMask(), layoutMask ? 0x08 : 0x21);
        // Port 1: y, height, x, width from the lowest 16 bits up.
        const uint64_t area = block.GetPortArea(1);
        EXPECT_EQ(area & 0xFFFF, 20u);
        EXPECT_EQ((area >> 16) & 0xFFFF, 128u);
        EXPECT_EQ((area >> 32) & 0xFFFF, 10u);
        EXPECT_EQ((area >> 48) & 0xFFFF, 128u);

        sop->answer = hvn::E_NO_PRC_ANSWER;
        EXPECT_EQ(rig.writer->FillSendingCardParam(true), hvn::E_SENDER_PARAM);
    }
}

// Protects the families and the switch the block depends on: without port
// areas, or on a Z or V processor, nothing is sent and the result is 0.
TEST(LayoutWriterSendingCard, OnlySProcessorsWithPortAreas)
{
    {
        Rig rig(kS, 7);
        CRecordingSOP* sop = UseRecordingS(rig);
        rig.AddS(0, 4);
        CRcvLayout layout;
        Fill(layout, Row(2, 0, 0), 1, 4);
        rig.writer->PrepareLayout(&layout, false, true);
        EXPECT_EQ(rig.writer->FillSendingCardParam(false), 0);
        EXPECT_TRUE(sop->blocks.empty());
    }
    for (int32_t family : {kZ, kV}) {
        Rig rig(family, family == kZ ? 20 : 0x20002);
        rig.AddSender(family, 0);
        CRcvLayout layout;
        Fill(layout, Row(2, 0, 0), 1, 4);
        rig.writer->PrepareLayout(&layout, false, true);
        rig.path->ClearCommands();
        EXPECT_EQ(rig.writer->FillSendingCardParam(true), 0) << family;
        EXPECT_TRUE(rig.path->Commands().empty()) << family;
    }
}

// Protects the tables' own limits: a Z table carries at most 128 records of
// a port (counted 128), a V table 128 entries with the whole port counted.
TEST(LayoutWriterTables, TablesStopAt128Entries)
{
    for (int32_t family : {kZ, kV}) {
        SCOPED_TRACE(family);
        Rig rig(family, family == kZ ? 20 : 0x20002);
        rig.AddSender(family, 0);
        CRcvLayout layout;
        Fill(layout, Row(130, 0, 0, 0, 0, 4, 4), 1, 4);
        rig.writer->PrepareLayout(&layout, true, true);
        ASSERT_EQ(rig.writer->CountCardRecords(), 0);
        ASSERT_EQ(rig.writer->BuildCardRecords(), 0);
        ASSERT_EQ(rig.writer->ForwardCount(), 130);
        rig.path->ClearCommands();
        const auto tables = family == kZ ? (rig.writer->SendCardTableZ(0), rig.Sent(kTableZ))
                                         : (rig.writer->SendCardTableV(0), rig.Sent(0x0B33));
        ASSERT_EQ(tables.size(), 1u);
        const Bytes& t = tables[0].data;
        // On the wire the count is at 3 (Z) or 5 (V), little-endian, the
        // entries from 8 or 10; entry 127 is card 127 (x0 = 4 x 127).
        const size_t count = family == kZ ? 3 : 5;
        const size_t entries = family == kZ ? 8 : 10;
        EXPECT_EQ(tq::LoadU16LE(t.data() + count), family == kZ ? 128u : 130u);
        EXPECT_EQ(tq::LoadU16BE(t.data() + entries + 10 * 127), 4u * 127);
    }
}

// Protects the refusals of what cannot be walked: a null layout or watcher,
// a card whose region is gone and a missing port card list are reported and
// end the call with 0xE0830001.
TEST(LayoutWriterSequences, WhatCannotBeWalkedIsRefused)
{
    Rig rig(kS, 7);
    rig.AddS(0, 4);
    CRcvLayout layout;
    Fill(layout, Row(3, 0, 0), 1, 4);
    SProgressRange range;
    {
        tqtest::AssertCapture capture;
        EXPECT_EQ(rig.writer->SendAndWriteLayout(nullptr, &range, 1, true, false, true), hvn::E_NULL_ARG);
        EXPECT_EQ(rig.writer->SendAndWriteLayout(&layout, nullptr, 1, true, false, true), hvn::E_NULL_ARG);
        EXPECT_TRUE(Reported(capture, "pRcvLayout && pWatcher"));
        EXPECT_TRUE(rig.path->Commands().empty());
    }
    {
        // The lists were taken while the layout had three cards.
        rig.writer->PrepareLayout(&layout, false, true);
        ASSERT_EQ(rig.writer->CountCardRecords(), 0);
        layout.ChangeTotalCount(1);
        tqtest::AssertCapture capture;
        EXPECT_EQ(rig.writer->BuildCardRecords(), hvn::E_NULL_ARG);
        EXPECT_TRUE(Reported(capture, "bOk"));
    }
    {
        Fill(layout, Row(3, 0, 0), 1, 4);
        rig.writer->PrepareLayout(&layout, false, true);
        ASSERT_EQ(rig.writer->CountCardRecords(), 0);
        SRcvLayoutWriterAccess::AddMissingList(*rig.writer);
        tqtest::AssertCapture capture;
        EXPECT_EQ(rig.writer->BuildCardRecords(), hvn::E_NULL_ARG);
        EXPECT_EQ(rig.writer->SendPortAreas(), hvn::E_NULL_ARG);
        EXPECT_TRUE(Reported(capture, "pRcvList"));
    }
}
